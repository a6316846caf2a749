// A seed plays the same match in the game program as in the match runner:
// the program, with every frame counted as 33 ms and its match's random
// numbers started from the seed at the first logic frame, plays a
// CPU-versus-CPU friendly at the shortest length and writes its set-up
// record; the runner plays the same teams, seed and length headless from
// that set-up (the level, wind, temperature and the values the screens
// drew). Drawing, sound and the presentation's own random numbers do not
// enter the match: the logic's frame hash over the walk-out and the
// kick-off, over the whole first half and over the whole match (replays
// included: a replay's end puts the players back as it found them in both)
// is equal, as are the numbers of logic frames to those moments.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

std::string RunRunner(const std::string& args, const std::string& envPrefix)
{
    return walk::RunCommand(envPrefix + "'" + TOLVANE_MATCH_BIN + "' " + args + " 2>&1");
}

TEST(SameMatchProgramTest, ProgramAndRunnerPlayOneSeedAlike)
{
    const std::string setUp = testing::TempDir() + "samematch_setup_" + std::to_string(getpid()) + ".bin";
    std::remove(setUp.c_str());
    const std::string program =
        RunGameScenario("samematch", "TOLVANE_FIXED_FRAME_MS=33 TOLVANE_MATCH_SEED=1 TOLVANE_MATCH_TEAMS='12 1' "
                                     "TOLVANE_MATCH_SETUP_OUT='" + setUp + "' ");
    ASSERT_EQ(std::string::npos, program.find("TIMEOUT")) << program;
    ASSERT_NE(std::string::npos, program.find("every frame counts as 33 ms")) << program;
    ASSERT_NE(std::string::npos, program.find("matches start from seed 1")) << program;
    const std::string runner =
        RunRunner("--home 12 --away 1 --seed 1 --length 4 --summary", "TOLVANE_MATCH_SETUP_IN='" + setUp + "' ");
    std::remove(setUp.c_str());
    ASSERT_NE(std::string::npos, runner.find("match set-up from ")) << runner;

    // "kick-off: frame hash <16 hex digits> after <n> logic frames"
    const std::string programKickOff = walk::LineAfter(program, "kick-off: frame hash ");
    const std::string runnerKickOff = walk::LineAfter(runner, "kick-off: frame hash ");
    ASSERT_GT(programKickOff.size(), 16u) << program;
    ASSERT_GT(runnerKickOff.size(), 16u) << runner;
    EXPECT_EQ(runnerKickOff, programKickOff) << "runner:\n" << runner << "\nprogram:\n" << program;

    // "second half: frame hash <16 hex digits> after <n> logic frames"
    const std::string programHalf = walk::LineAfter(program, "second half: frame hash ");
    const std::string runnerHalf = walk::LineAfter(runner, "second half: frame hash ");
    ASSERT_GT(programHalf.size(), 16u) << program;
    EXPECT_EQ(runnerHalf, programHalf) << "runner:\n" << runner << "\nprogram:\n" << program;

    // The whole match: "full time: frame hash <hash> after <n> logic frames"
    // in the program; "end after <n> frames (...)" and "frame hash <hash>"
    // in the runner.
    const std::string programEnd = walk::LineAfter(program, "full time: frame hash ");
    ASSERT_GT(programEnd.size(), 16u) << program;
    const std::string runnerFrames = walk::LineAfter(runner, "\nend after ");
    const std::string runnerEnd =
        walk::LineAfter(runner, "\nframe hash ") + " after " + runnerFrames.substr(0, runnerFrames.find(' ')) + " logic frames";
    EXPECT_EQ(runnerEnd, programEnd) << "runner:\n" << runner << "\nprogram:\n" << program;
}

}  // namespace
