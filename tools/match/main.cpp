// tolvane_match: watch a computer-against-computer match without a screen.
//   tolvane_match --home ID --away ID --seed N --frames K [--summary]
//   tolvane_match --scenario NAME [args...]   (a scripted scenario, see Scenario.h)
//   tolvane_match --ball-test [args...]       (the same as --scenario ball-test)
// The data directory comes from TOLVANE_DATA_DIR, as for the game.
#include <cstdio>
#include <cstring>

#include "tools/match/MatchRunner.h"
#include "tools/match/Scenario.h"

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--ball-test") == 0)
        return RunMatchScenario("ball-test", argc - 2, argv + 2, stdout, stderr);
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0)
        return RunMatchScenario(argv[2], argc - 3, argv + 3, stdout, stderr);
    MatchRunnerOptions options;
    if (!ParseMatchRunnerArgs(argc, argv, options, stderr)) {
        std::fprintf(stderr,
                     "usage: tolvane_match [--home ID] [--away ID] [--seed N] [--frames K] [--ai-type T] "
                     "[--summary]\n"
                     "       tolvane_match --scenario NAME [args...]\n");
        return 2;
    }
    return RunMatch(options, stdout);
}
