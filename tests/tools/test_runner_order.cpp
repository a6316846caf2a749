// The runner's "order" scenario: scripted orders to a few players play a
// move out (pass, receive and trap, run, turn, shoot) and a short pass
// between two team-mates. The scenario reports each step; this test checks
// the steps that the match plays by now, that every step is reported, and
// that the same seed prints the same account.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

class RunnerOrder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_run = new RunResult(RunRunner("--scenario order --seed 1"));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static RunResult* s_run;
};

RunResult* RunnerOrder::s_run = nullptr;

TEST_F(RunnerOrder, EveryStepIsReportedAndTheSameSeedPrintsTheSameAccount)
{
    ASSERT_EQ(0, s_run->status) << "runner at " << RunnerPath() << ", data " << DataDir();
    EXPECT_NE(std::string::npos, s_run->out.find("key frames loaded")) << s_run->out;
    const auto results = Results(s_run->out);
    for (const char* step : {"pass-played", "receive", "trap", "run", "turn", "shoot", "kick-on-key-frame",
                             "shot-reaches-goal-area", "pass-on-key-frame", "pass-arrives", "pass-trapped"}) {
        ASSERT_TRUE(results.count(step)) << step << "\n" << s_run->out;
        const std::string& v = results.at(step);
        EXPECT_TRUE(v == "yes" || v == "no") << step << ": " << v;
    }
    // Each step line says done or why not.
    int steps = 0;
    for (const std::string& line : Lines(s_run->out))
        if (line.rfind("step ", 0) == 0) {
            ++steps;
            EXPECT_TRUE(line.find(": done") != std::string::npos || line.find(": did not happen (") != std::string::npos)
                << line;
        }
    EXPECT_EQ(11, steps);
    const RunResult again = RunRunner("--scenario order --seed 1");
    EXPECT_EQ(s_run->out, again.out);
}

TEST_F(RunnerOrder, TheForwardShootsOnTheKeyFrameAndTheShotReachesTheGoalArea)
{
    ASSERT_EQ(0, s_run->status);
    const auto results = Results(s_run->out);
    EXPECT_EQ("yes", results.at("shoot")) << s_run->out;
    EXPECT_EQ("yes", results.at("kick-on-key-frame")) << s_run->out;
    EXPECT_EQ("yes", results.at("shot-reaches-goal-area")) << s_run->out;
    // The kick line names the Shoot state and its clip time next to the key frame.
    bool kickLine = false;
    for (const std::string& line : Lines(s_run->out))
        if (line.find("kicks the ball (shot) in state Shoot") != std::string::npos &&
            line.find("on the key frame") != std::string::npos && line.find("NOT") == std::string::npos)
            kickLine = true;
    EXPECT_TRUE(kickLine) << s_run->out;
}

TEST_F(RunnerOrder, ThePassesLeaveTheFootOnTheKeyFrame)
{
    ASSERT_EQ(0, s_run->status);
    const auto results = Results(s_run->out);
    EXPECT_EQ("yes", results.at("pass-played")) << s_run->out;
    EXPECT_EQ("yes", results.at("pass-on-key-frame")) << s_run->out;
}

TEST_F(RunnerOrder, TheForwardRunsWithTheBall)
{
    ASSERT_EQ(0, s_run->status);
    EXPECT_EQ("yes", Results(s_run->out).at("run")) << s_run->out;
}

// The receptions and the turn with the ball: a standing player traps a pass
// once it is four ball steps away, and a dribbler's 45-degree turn is chosen
// right after a push, so both rely on clips whose contact comes soon after
// they are entered (the generated controls 4 frames, those turns 6).
TEST_F(RunnerOrder, TheForwardReceivesThePassTrapsItAndTurnsWithTheBall)
{
    ASSERT_EQ(0, s_run->status);
    const auto results = Results(s_run->out);
    EXPECT_EQ("yes", results.at("receive")) << s_run->out;
    EXPECT_EQ("yes", results.at("trap")) << s_run->out;
    EXPECT_EQ("yes", results.at("turn")) << s_run->out;
    // The reception is the Trap state's and the ball becomes his in it.
    EXPECT_NE(std::string::npos, s_run->out.find("team0 #9 (forward) takes the ball (state Trap")) << s_run->out;
}

TEST_F(RunnerOrder, AShortPassBetweenTeamMatesArrivesAndIsTrapped)
{
    ASSERT_EQ(0, s_run->status);
    const auto results = Results(s_run->out);
    EXPECT_EQ("yes", results.at("pass-arrives")) << s_run->out;
    EXPECT_EQ("yes", results.at("pass-trapped")) << s_run->out;
    EXPECT_NE(std::string::npos, s_run->out.find("team0 #8 (receiver) takes the ball (state Trap")) << s_run->out;
}

}  // namespace
