// tolvane_match: watch a computer-against-computer match without a screen.
//   tolvane_match --home ID --away ID --seed N --frames K [--summary]
// The data directory comes from TOLVANE_DATA_DIR, as for the game.
#include <cstdio>

#include "tools/match/MatchRunner.h"

int main(int argc, char** argv)
{
    MatchRunnerOptions options;
    if (!ParseMatchRunnerArgs(argc, argv, options, stderr)) {
        std::fprintf(stderr,
                     "usage: tolvane_match [--home ID] [--away ID] [--seed N] [--frames K] [--ai-type T] "
                     "[--summary]\n");
        return 2;
    }
    return RunMatch(options, stdout);
}
