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

void ExpectEveryHoldEnds(const Case& c)
{
    const RunResult r = RunRunner(std::string("--scenario idle-human --seed 1 --spells ") +
                                  std::to_string(c.spells) + " " + c.args);
    ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir() << "\n" << r.out;
    const auto res = Results(r.out);
    EXPECT_EQ(c.spells, Count(res, "spells")) << c.args << "\n" << r.out;
    EXPECT_LE(Count(res, "longest-hold-ms"), kLongestHoldMs) << c.args << "\n" << r.out;
}

TEST(RunnerIdleHuman, TheComputerTakesTheBallFromAUserWhoPressesNothing)
{
    const Case cases[] = {
        {"", 8},                  // 33 ms frames, the set-up's difficulty 2
        {"--difficulty 0", 8},    // the computer waits longest before it presses
        {"--difficulty 5", 8},
    };
    for (const Case& c : cases)
        ExpectEveryHoldEnds(c);
}

// A drawn match on a slow machine runs frames of 66-100 ms. There the
// presser at the lowest difficulty came to stand beside the owner, facing
// the ball but farther from it than a standing tackle reaches and nearer
// than the distance that counts as arrived, and waited as long as the owner
// did: the first spell lasted 146 s, until half-time. He now walks up to the
// ball and tackles.
TEST(RunnerIdleHuman, WithLongFramesThePresserDoesNotStandOutOfReach)
{
    const RunResult r = RunRunner("--scenario idle-human --seed 1 --spells 1 --frame-ms 100 --difficulty 0");
    ASSERT_EQ(0, r.status) << r.out;
    const auto res = Results(r.out);
    EXPECT_EQ(1, Count(res, "spells")) << r.out;
    EXPECT_LE(Count(res, "longest-hold-ms"), 60000) << r.out;
}

// A presser came to stand on the ball of an owner who stands still with it
// a step ahead, facing about the way the owner faces: no tackle is allowed
// from there and his point was where he stood, so he stood for as long as
// the owner did (spells of 95-145 s). He now goes round to the far side of
// the ball and comes back facing ball and owner. With long frames the
// computer's wait before it presses at the lowest difficulty (270 frames)
// alone lasts 18-27 s, so the bound there is that wait plus 13 s.
TEST(RunnerIdleHuman, TheComputerTakesTheBallWithLongFrames)
{
    struct LongCase {
        const char* args;
        int boundMs;
    };
    const LongCase cases[] = {
        {"--seed 3 --frame-ms 100 --difficulty 0", 270 * 100 + 13000},
        {"--seed 2 --frame-ms 66 --difficulty 0", 270 * 66 + 13000},
        {"--seed 2 --frame-ms 33 --difficulty 0", kLongestHoldMs},
        {"--seed 6 --frame-ms 33 --difficulty 0", kLongestHoldMs},
    };
    for (const LongCase& c : cases) {
        const RunResult r = RunRunner(std::string("--scenario idle-human --spells 8 ") + c.args);
        ASSERT_EQ(0, r.status) << r.out;
        const auto res = Results(r.out);
        EXPECT_EQ(8, Count(res, "spells")) << c.args << "\n" << r.out;
        EXPECT_LE(Count(res, "longest-hold-ms"), c.boundMs) << c.args << "\n" << r.out;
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
