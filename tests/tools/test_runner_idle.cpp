// The runner's "idle-human" scenario: the user plays the home side and
// presses nothing but the pass key at his side's restarts. Every time one of
// his players has the ball at his feet, the computer's side must come and
// take it: no spell of the user's side on the ball lasts long.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

// The longest a standing owner keeps the ball before the computer takes it:
// at the lowest difficulty the computer waits up to 270 frames before it
// presses (about 9 s at 33 ms a frame) and then needs a few seconds to get
// there and tackle.
constexpr int kLongestHoldMs = 20000;

struct Case {
    const char* args;
    int spells;
};

void ExpectEveryHoldEnds(const Case& c, int seed = 1)
{
    const RunResult r = RunRunner("--scenario idle-human --seed " + std::to_string(seed) + " --spells " +
                                  std::to_string(c.spells) + " " + c.args);
    ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << "\n" << r.out;
    const auto res = Results(r.out);
    EXPECT_EQ(c.spells, Count(res, "spells")) << c.args << " seed " << seed << "\n" << r.out;
    EXPECT_LE(Count(res, "longest-hold-ms"), kLongestHoldMs) << c.args << " seed " << seed << "\n" << r.out;
}

// A user who pressed nothing kept the ball for up to two minutes at the
// lowest difficulty while a presser stood beside him out of tackling reach.
// A presser who came to stand on the ball behind a standing owner now knocks
// it away, and every spell here ends within 12 s. The user takes a penalty
// of his side with the shoot key, the only key that kicks it.
TEST(RunnerIdleHuman, TheComputerTakesTheBallFromAUserWhoPressesNothing)
{
    const Case cases[] = {
        {"", 8},                  // 33 ms frames, the set-up's difficulty 2
        {"--difficulty 0", 8},    // the computer waits longest before it presses
        {"--difficulty 5", 8},
    };
    for (int seed = 1; seed <= 2; ++seed)
        for (const Case& c : cases)
            ExpectEveryHoldEnds(c, seed);
}

// A drawn match on a slow machine runs frames of 66-100 ms. There the
// presser at the lowest difficulty came to stand beside the owner, facing
// the ball but farther from it than a standing tackle reaches and nearer
// than the distance that counts as arrived, and waited as long as the owner
// did: the first spell lasted 146 s, until half-time. He now walks up to the
// ball and tackles.
TEST(RunnerIdleHuman, WithLongFramesThePresserDoesNotStandOutOfReach)
{
    for (int seed = 1; seed <= 3; ++seed) {
        const RunResult r = RunRunner("--scenario idle-human --spells 1 --frame-ms 100 --difficulty 0 --seed " +
                                      std::to_string(seed));
        ASSERT_EQ(0, r.status) << r.out;
        const auto res = Results(r.out);
        EXPECT_EQ(1, Count(res, "spells")) << "seed " << seed << "\n" << r.out;
        EXPECT_LE(Count(res, "longest-hold-ms"), 60000) << "seed " << seed << "\n" << r.out;
    }
}

// Every spell with long frames. The computer's waits before it presses are
// counted in logic frames whatever their length (a frame counts at most
// once), so with 100 ms frames the same wait lasts three times as long in
// seconds: the bound here is the 33 ms bound in frames.
TEST(RunnerIdleHuman, TheComputerTakesTheBallWithinAsManyFramesWithLongFrames)
{
    for (const char* args : {"--frame-ms 100 --difficulty 0", "--frame-ms 66 --difficulty 0"}) {
        const RunResult r = RunRunner(std::string("--scenario idle-human --seed 1 --spells 4 ") + args);
        ASSERT_EQ(0, r.status) << r.out;
        const auto res = Results(r.out);
        EXPECT_EQ(4, Count(res, "spells")) << args << "\n" << r.out;
        EXPECT_LE(Count(res, "longest-hold-frames"), kLongestHoldMs / 33) << args << "\n" << r.out;
    }
}

// After a goal the user's side kicks off with the pass key once the camera's
// kick-off zoom has ended. The runner did not move its camera, the zoom never
// ended, and the user's kick-off waited until the frame limit (over 2,000
// taps of the pass key). Every restart of a long idle match is taken within
// a few seconds of the first tap: the staging and the zoom take about 3 s.
TEST(RunnerIdleHuman, EveryRestartOfTheUserIsTakenWithThePassKey)
{
    constexpr int kLongestRestartFrames = 300;
    for (const char* args : {"--difficulty 2", "--difficulty 5"}) {
        const RunResult r = RunRunner(std::string("--scenario idle-human --seed 1 --spells 15 ") + args);
        ASSERT_EQ(0, r.status) << r.out;
        const auto res = Results(r.out);
        EXPECT_EQ(15, Count(res, "spells")) << args << "\n" << r.out;
        EXPECT_LE(Count(res, "longest-restart-frames"), kLongestRestartFrames) << args << "\n" << r.out;
    }
}

TEST(RunnerIdleHuman, BadArgumentsAreRefused)
{
    for (const char* args : {"--frame-ms 0", "--difficulty 6", "--spells 0", "--seed", "--nonsense 1", "--seed x"}) {
        const RunResult r = RunRunner(std::string("--scenario idle-human ") + args, true);
        EXPECT_EQ(2, r.status) << args << "\n" << r.out;
    }
}

}  // namespace
