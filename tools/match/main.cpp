// tolvane_match: watch a computer-against-computer match without a screen.
//   tolvane_match --home ID --away ID --seed N [--length L] [--cup] [--summary]
//                 [--home-formation F] [--away-formation F]
//       a whole match (--frames K stops after K logic frames); the exit code
//       is 1 when a match run to its end does not finish
//   tolvane_match --table [--set S] [--seeds N] [--pairs P] [--length L|mixed] [--cup] [--jobs J]
//       the checker over a table of whole matches (see MatchTable.h)
//   tolvane_match --teams                    (the database's teams with their strength)
//   tolvane_match --scenario NAME [args...]   (a scripted scenario, see Scenario.h)
//   tolvane_match --ball-test [args...]       (the same as --scenario ball-test)
// The data directory comes from TOLVANE_DATA_DIR, as for the game.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "src/game/CoreData.h"
#include "src/system/Paths.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/MatchTable.h"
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
                     "usage: tolvane_match [--home ID] [--away ID] [--seed N] [--length L] [--cup] [--frames K] "
                     "[--to-end] [--ai-type T] [--summary] [--plays] [--jumps] [--stall-after MS] [--home-formation F] "
                     "[--away-formation F]\n"
                     "       tolvane_match --table [--set fixed|random|strength|self|all|formation] [--seeds N] "
                     "[--pairs P] "
                     "[--length L|mixed] [--cup] [--jobs J] [--jumps]\n"
                     "       tolvane_match --teams\n"
                     "       tolvane_match --scenario NAME [args...]\n");
        return 2;
    }
    // A match without its data would wait for ever for a kick nobody can
    // play: check the data first, as the game does, and refuse to run.
    const std::string pathProblem = InitPathRoots();
    if (!pathProblem.empty()) {
        std::fprintf(stderr, "tolvane_match: %s\n", pathProblem.c_str());
        return 2;
    }
    const std::string dataProblem = CoreData::CheckMatchData();
    if (!dataProblem.empty()) {
        std::fprintf(stderr, "tolvane_match: %s\n", dataProblem.c_str());
        return 2;
    }
    if (options.teams)
        return ListTeams(stdout);
    if (options.table) {
        // The table plays some matches again in a fresh process of this program.
        char self[PATH_MAX] = {};
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        return RunMatchTable(options, n > 0 ? self : nullptr, stdout);
    }
    return RunMatch(options, stdout);
}
