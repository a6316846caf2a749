// The runner's "keeper" scenario: a table of shots (low and high, near and
// far post, from 11, 20 and 30 m) against a keeper of ability 50 and one of
// ability 99. Every shot must end as a save, a parry, a goal or a miss and
// the summary must say which; the better keeper must keep out more, and more
// than half of the shots on target from 20 m or farther.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

// One shot line of the summary.
struct ShotLine {
    int number = 0;
    int metres = 0;
    bool onTarget = false;
    std::string outcome[2];  // keeper 50, keeper 99
};

std::vector<ShotLine> ShotLines(const std::string& out)
{
    static const std::regex re(R"(^shot +(\d+): (\d+) m, .*(on target|off target) +keeper 50 (\w+) +\(.*\); keeper 99 (\w+) +\(.*\)$)");
    std::vector<ShotLine> shots;
    for (const std::string& line : Lines(out)) {
        std::smatch m;
        if (!std::regex_match(line, m, re))
            continue;
        ShotLine s;
        s.number = std::stoi(m[1]);
        s.metres = std::stoi(m[2]);
        s.onTarget = m[3] == "on target";
        s.outcome[0] = m[4];
        s.outcome[1] = m[5];
        shots.push_back(s);
    }
    return shots;
}

bool KeptOut(const std::string& outcome) { return outcome == "save" || outcome == "parry"; }

class RunnerKeeper : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_run = new RunResult(RunRunner("--scenario keeper --summary --seed 1")); }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static RunResult* s_run;
};

RunResult* RunnerKeeper::s_run = nullptr;

TEST_F(RunnerKeeper, EveryShotEndsAsASaveParryGoalOrMissAndTheSummaryPrintsIt)
{
    ASSERT_EQ(0, s_run->status) << "runner at " << RunnerPath() << ", data " << DataDir();
    const std::vector<ShotLine> shots = ShotLines(s_run->out);
    ASSERT_GE(shots.size(), 12u) << s_run->out;
    int distances[3] = {};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ((int)i + 1, shots[i].number);
        for (const std::string& o : shots[i].outcome)
            EXPECT_TRUE(o == "save" || o == "parry" || o == "goal" || o == "miss") << o;
        distances[0] += shots[i].metres == 11;
        distances[1] += shots[i].metres == 20;
        distances[2] += shots[i].metres == 30;
    }
    for (int d : distances)
        EXPECT_GE(d, 4) << "low, high, near post and far post from each distance";
    // The totals add up to the shots, for each keeper.
    static const std::regex total(R"(^total keeper (50|99): save (\d+) parry (\d+) goal (\d+) miss (\d+);.*$)");
    int totals = 0;
    for (const std::string& line : Lines(s_run->out)) {
        std::smatch m;
        if (!std::regex_match(line, m, total))
            continue;
        ++totals;
        const int k = m[1] == "50" ? 0 : 1;
        int sum = 0;
        for (int g = 2; g <= 5; ++g)
            sum += std::stoi(m[g]);
        EXPECT_EQ((int)shots.size(), sum) << line;
        static const char* const kNames[4] = {"save", "parry", "goal", "miss"};
        int counted[4] = {};
        for (const ShotLine& s : shots)
            for (int o = 0; o < 4; ++o)
                counted[o] += s.outcome[k] == kNames[o];
        for (int o = 0; o < 4; ++o)
            EXPECT_EQ(counted[o], std::stoi(m[2 + o])) << line;
    }
    EXPECT_EQ(2, totals) << s_run->out;
}

TEST_F(RunnerKeeper, TheSameSeedPlaysTheSameShotsAndWithoutSummaryEachShotIsFollowed)
{
    ASSERT_EQ(0, s_run->status);
    EXPECT_EQ(s_run->out, RunRunner("--scenario keeper --summary --seed 1").out);
    const RunResult detail = RunRunner("--scenario keeper --seed 1");
    ASSERT_EQ(0, detail.status);
    int outcomes = 0;
    for (const std::string& line : Lines(detail.out))
        outcomes += line.rfind("  outcome: ", 0) == 0;
    EXPECT_EQ(2 * (int)ShotLines(s_run->out).size(), outcomes);
}

TEST_F(RunnerKeeper, WithTheBallInHisHandsTheKeeperReleasesItFromHisSpot)
{
    ASSERT_EQ(0, s_run->status);
    static const std::regex re(
        R"(^distribution keeper (50|99): faces the attack after [0-9.]+ s, releases from x (-?\d+) after [0-9.]+ s: (kicks it upfield|throws it long|throws it short).*$)");
    int seen = 0;
    for (const std::string& line : Lines(s_run->out)) {
        std::smatch m;
        if (!std::regex_match(line, m, re))
            continue;
        ++seen;
        // Released inside his distribution band (102,400 to 114,944 from the centre).
        const int x = std::abs(std::stoi(m[2]));
        EXPECT_GE(x, 102400) << line;
        EXPECT_LE(x, 114944) << line;
    }
    EXPECT_EQ(2, seen) << s_run->out;
}

// A save here is a catch or a parry that keeps the ball out.
TEST_F(RunnerKeeper, TheBetterKeeperKeepsOutMoreAndMostShotsFromTwentyMetres)
{
    ASSERT_EQ(0, s_run->status);
    const std::vector<ShotLine> shots = ShotLines(s_run->out);
    ASSERT_FALSE(shots.empty()) << s_run->out;
    int kept[2] = {}, farOnTarget = 0, farKept99 = 0;
    for (const ShotLine& s : shots) {
        for (int k = 0; k < 2; ++k)
            kept[k] += KeptOut(s.outcome[k]);
        if (s.metres >= 20 && s.onTarget) {
            ++farOnTarget;
            farKept99 += KeptOut(s.outcome[1]);
        }
    }
    EXPECT_GT(kept[1], kept[0]) << s_run->out;
    ASSERT_GT(farOnTarget, 0) << s_run->out;
    EXPECT_GT(2 * farKept99, farOnTarget) << s_run->out;
}

}  // namespace
