// Whole matches whose end statistics once disagreed with what happened on the
// pitch, or whose players left the stadium: per match, each side's saves are
// at most the opponent's shots its keeper stopped (held or parried), the
// score sheets' shots are the shots struck, and nobody stands outside the
// stadium in any frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

struct Match {
    const char* name;
    const char* args;
    const char* why;
};

// What the runner printed about one side's shots: on and off target as
// struck, held and parried as settled.
struct SideShots {
    int on = -1, off = -1, held = -1, parried = -1;
};

bool ReadSide(const std::string& out, int side, SideShots& s)
{
    const std::string head = "side " + std::to_string(side) + ": ";
    for (const std::string& line : Lines(out)) {
        if (line.rfind(head, 0) != 0)
            continue;
        const size_t on = line.find("shots on target "), ended = line.find("shots ended: ");
        if (on == std::string::npos || ended == std::string::npos)
            return false;
        int goal = 0;
        return std::sscanf(line.c_str() + on, "shots on target %d, off target %d", &s.on, &s.off) == 2 &&
               std::sscanf(line.c_str() + ended, "shots ended: goal %d, held %d, parried %d", &goal, &s.held,
                           &s.parried) == 3;
    }
    return false;
}

class RunnerStatistics : public ::testing::TestWithParam<Match> {};

TEST_P(RunnerStatistics, SavesShotsAndPlacesMeanWhatHappened)
{
    const Match& m = GetParam();
    const RunResult r = RunRunner(std::string(m.args) + " --summary");
    ASSERT_EQ(0, r.status) << m.why << "\n" << r.out;
    SideShots side[2];
    ASSERT_TRUE(ReadSide(r.out, 0, side[0]) && ReadSide(r.out, 1, side[1])) << r.out;
    int shots[2] = {}, saves[2] = {};
    ASSERT_TRUE(StatRow(r.out, "shots", shots[0], shots[1])) << r.out;
    ASSERT_TRUE(StatRow(r.out, "saves", saves[0], saves[1])) << r.out;
    for (int s = 0; s < 2; ++s) {
        const SideShots& against = side[1 - s];
        EXPECT_LE(saves[s], against.held + against.parried) << m.why << ": side " << s;
        EXPECT_EQ(side[s].on + side[s].off, shots[s]) << m.why << ": side " << s;
    }
    EXPECT_NE(std::string::npos, r.out.find("frames outside the stadium 0,")) << m.why;
}

const Match kMatches[] = {
    // A parry reaches the ball while a defender stands nearer it than the keeper.
    {"ParryBesideADefender", "--home 375 --away 173 --seed 38 --length 0", "a parry beside a defender"},
    // The keeper holds a shot from 5 m in the frame it is struck.
    {"ShotHeldAsItIsStruck", "--home 192 --away 267 --seed 26 --length 0", "a shot held as it is struck"},
    // A first-time shot whose touch is called offside.
    {"ShotCalledOffside", "--home 210 --away 173 --seed 18 --length 0", "a shot called offside"},
    // A shooter fouled in the frame of his kick: the shot was struck first.
    {"ShooterFouledAsHeKicks", "--home 355 --away 307 --seed 42 --length 0", "a shooter fouled as he kicks"},
    // A shooter fouled as he kicks who had been caught offside earlier on:
    // the shot was struck first, the offside is an old one.
    {"ShooterFouledAsHeKicksAfterAnOldOffside", "--home 0 --away 376 --seed 203 --length 0",
     "a shooter fouled as he kicks, caught offside before"},
    // The shooter is brought down for a penalty and the keeper gathers the
    // dead ball: no save.
    {"ShotGatheredAfterTheWhistle", "--home 0 --away 322 --seed 3 --length 0",
     "a shot the keeper gathers after the whistle"},
    // The keeper parries a shot from 5 m in the frame the referee gives a
    // penalty for a defender's foul on the shooter: a save all the same.
    {"SaveInTheFrameOfAPenalty", "--home 349 --away 180 --seed 41 --length 0",
     "a save in the frame a penalty is given"},
    // A defender plays on a header from a corner in the frame it is struck.
    {"ShotPlayedOnAsItIsStruck", "--home 12 --away 341 --seed 104 --length 1", "a shot played on as it is struck"},
    // A keeper who, after a corner against his side, ran beyond his goal line
    // and past the end boards under the wait command.
    {"KeeperAfterACornerStaysInTheStadium", "--home 197 --away 87 --seed 11 --length 2",
     "a keeper after a corner against his side"},
};

INSTANTIATE_TEST_SUITE_P(Matches, RunnerStatistics, ::testing::ValuesIn(kMatches),
                         [](const ::testing::TestParamInfo<Match>& info) { return std::string(info.param.name); });

}  // namespace
