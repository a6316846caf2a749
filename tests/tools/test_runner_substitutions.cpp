// Substitutions as the match's event log tells them, for whole matches the
// headless runner plays with the computer managing both sides: each player
// who goes off was on the pitch, each player who comes on was not, and the
// log leaves each side eleven players (a sent-off player counts among them). The matches are
// ones where the managers change players several times at one stoppage.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

struct MatchCase {
    int home, away, seed;
};

const MatchCase kMatches[] = {{3, 58, 9}, {10, 11, 10}, {45, 16, 15}, {23, 18, 29}};

TEST(RunnerSubstitutions, WhoGoesOffWasOnThePitchAndWhoComesOnWasNot)
{
    int changes = 0;
    for (const MatchCase& m : kMatches) {
        const std::string args = "--home " + std::to_string(m.home) + " --away " + std::to_string(m.away) +
                                 " --seed " + std::to_string(m.seed) + " --length 3 --summary";
        SCOPED_TRACE(args);
        char path[] = "/tmp/runner_substitutions_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        const RunResult r = RunCommandLine("TOLVANE_DEBUG_EVENTS='" + std::string(path) + "' TOLVANE_DATA_DIR='" +
                                           DataDir() + "' " + RunnerPath() + " " + args + " 2>/dev/null");
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
        std::set<int> onPitch[2];
        std::string faults;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string ms, frame, what, kind;
            int side = -1, id = -1;
            ls >> ms >> frame >> what >> kind;
            if (what != "event" || !(ls >> side >> id) || (side != 0 && side != 1))
                continue;
            if (kind == "started") {
                onPitch[side].insert(id);
            } else if (kind == "went_off") {
                if (!onPitch[side].erase(id))
                    faults += line + " (not on the pitch)\n";
            } else if (kind == "came_on") {
                ++changes;
                if (!onPitch[side].insert(id).second)
                    faults += line + " (already on the pitch)\n";
            }
        }
        std::remove(path);
        EXPECT_EQ("", faults);
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(11u, onPitch[s].size()) << "side " << s;
    }
    EXPECT_GE(changes, 8) << "the matches made too few substitutions to tell";
}

}  // namespace
