// The runner's "restarts" scenario: stoppages of every kind are staged in a
// running match (the ball over each line, fouls outside and inside the area,
// an offside, a goal) and the match must reach the right restart and come
// back to open play from it; a drawn cup match then goes to a shoot-out that
// is decided; a whole match whose computer free-kick taker had his nearest
// team-mate far behind him goes on to full time.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

TEST(RunnerRestarts, EveryStoppageReachesItsRestartAndPlayResumes)
{
    // Each seed plays the match up to the stoppages differently, so the
    // players and the ball's kicks come out differently.
    for (const char* seed : {"1", "3", "4"}) {
        const RunResult r = RunRunner(std::string("--scenario restarts --summary --seed ") + seed);
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << ", seed " << seed;
        const char* const expected[] = {
            "result: ball over the touch line -> throw-in: yes",
            "result: ball over the goal line by the attack -> goal kick: yes",
            "result: ball over the goal line by the defence -> corner: yes",
            "result: foul outside the area -> foul free kick: yes",
            "result: foul inside the area -> penalty: yes",
            "result: offside -> offside free kick: yes",
            "result: goal -> goal (kick-off): yes",
        };
        for (const char* line : expected)
            EXPECT_NE(std::string::npos, r.out.find(line)) << "seed " << seed << ": " << line << "\n" << r.out;
        // Every stoppage line names the restart's side: the side that did
        // not put the ball out or offend.
        for (const char* side : {"restart throw-in for side 1", "restart goal kick for side 1", "restart corner for side 0",
                                 "restart offside free kick for side 1"})
            EXPECT_NE(std::string::npos, r.out.find(side)) << "seed " << seed << ": " << side << "\n" << r.out;
    }
}

TEST(RunnerRestarts, ADrawnCupMatchIsDecidedOnPenaltiesTheSameWayForASeed)
{
    const RunResult a = RunRunner("--scenario restarts --summary --seed 2");
    ASSERT_EQ(0, a.status);
    EXPECT_NE(std::string::npos, a.out.find("result: shoot-out decided: yes")) << a.out;
    EXPECT_NE(std::string::npos, a.out.find("shoot-out: decided after ")) << a.out;
    const RunResult b = RunRunner("--scenario restarts --summary --seed 2");
    EXPECT_EQ(a.out, b.out);
}

// In this match the away side's first foul free kick (9') once had no pass
// that scored, and the fallback receiver, the team-mate nearest to the ball,
// stood far behind the taker: a heel pass the computer refuses, so the kick
// was never taken and the runner stopped the match as stalled.
TEST(RunnerRestarts, AFreeKickWhoseNearestTeamMateIsFarBehindTheTakerIsTaken)
{
    const RunResult r = RunRunner("--home 125 --away 326 --seed 60 --length 0 --summary");
    EXPECT_EQ(0, r.status) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("stalled")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("full time: ")) << r.out;
}

}  // namespace
