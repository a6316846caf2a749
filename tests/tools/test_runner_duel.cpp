// The runner's "duel" scenario: a scripted dribbler runs at the back line
// and the nearest defender tackles, standing or sliding. Over a table of
// seeds some tackles win the ball cleanly and some are fouls; every foul
// stops play with the restart it must set (free kick, or penalty in the
// fouler's area, to the fouled side); a defender already on a yellow card
// who fouls again is sent off and his side plays on with ten. A defender
// beside the dribbler's way tackles of his own accord and wins the ball, in
// the scenario's meetings and in whole matches. The same seed prints the
// same account.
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

class RunnerDuel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new std::vector<RunResult>();
        for (int seed = 1; seed <= kSeeds; ++seed)
            s_runs->push_back(SharedRunRunner("--scenario duel --summary --seed " + std::to_string(seed)));
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
    enum { kSeeds = 4 };
    static std::vector<RunResult>* s_runs;
};

std::vector<RunResult>* RunnerDuel::s_runs = nullptr;

TEST_F(RunnerDuel, OverTheSeedsSomeTacklesWinCleanlyAndSomeFoul)
{
    int clean = 0, fouls = 0, duels = 0;
    for (const RunResult& r : *s_runs) {
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
        const auto res = Results(r.out);
        ASSERT_GE(Count(res, "clean-wins"), 0) << r.out;
        ASSERT_GE(Count(res, "fouls"), 0) << r.out;
        clean += Count(res, "clean-wins");
        fouls += Count(res, "fouls");
        duels += Count(res, "clean-wins") + Count(res, "fouls") + Count(res, "misses");
        // The dribbler is met: most duels come to a tackle that wins the ball.
        EXPECT_GT(Count(res, "clean-wins"), 0) << r.out;
    }
    EXPECT_GT(clean, duels / 4);
    EXPECT_GT(fouls, 0);
}

TEST_F(RunnerDuel, ADefenderBesideTheDribblersWayTacklesOfHisOwnAndWinsTheBall)
{
    int meetings = 0, tackles = 0, won = 0;
    for (const RunResult& r : *s_runs) {
        const auto res = Results(r.out);
        meetings += Count(res, "meetings");
        tackles += Count(res, "meeting-tackles");
        won += Count(res, "meeting-tackles-won");
    }
    ASSERT_GT(meetings, 0);
    // He steps in when the ball comes within his reach, and his foot gets
    // there before his body meets the man.
    EXPECT_GE(tackles * 3, meetings) << tackles << " tackles in " << meetings << " meetings";
    EXPECT_GE(won * 5, tackles * 4) << won << " of " << tackles << " tackles won";
}

// Whole matches: the defenders' own decisions (standing, running, pressing)
// start standing tackles, and most of those win the ball.
TEST(RunnerTackles, InWholeMatchesStandingTacklesAreMadeAndMostWinTheBall)
{
    int tackles = 0, won = 0;
    for (int seed = 1; seed <= 2; ++seed) {
        const RunResult r = SharedRunRunner("--seed " + std::to_string(seed) + " --plays");
        ASSERT_EQ(0, r.status) << r.out;
        for (const std::string& line : Lines(r.out)) {
            // "tackles side N: slides S (...), standing tackles T (won W, ...), ..."
            int t = 0, w = 0;
            const size_t at = line.find("standing tackles ");
            if (line.rfind("tackles side ", 0) != 0 || at == std::string::npos ||
                std::sscanf(line.c_str() + at, "standing tackles %d (won %d", &t, &w) != 2)
                continue;
            tackles += t;
            won += w;
        }
    }
    EXPECT_GE(tackles, 8) << "standing tackles in two matches";
    EXPECT_GE(won * 3, tackles * 2) << won << " of " << tackles << " won";
}

TEST_F(RunnerDuel, EveryFoulStopsPlayWithTheRightRestart)
{
    int penalties = 0, freeKicks = 0;
    for (const RunResult& r : *s_runs) {
        EXPECT_EQ("yes", Results(r.out).at("restarts-right")) << r.out;
        for (const std::string& line : Lines(r.out)) {
            if (line.find(": foul by ") == std::string::npos)
                continue;
            EXPECT_NE(std::string::npos, line.find(": right")) << line;
            EXPECT_NE(std::string::npos, line.find("for side 1")) << line;  // the fouled side kicks
            const bool inArea = line.find("in his own area") != std::string::npos;
            EXPECT_NE(std::string::npos, line.find(inArea ? "restart penalty" : "restart free kick")) << line;
            (inArea ? penalties : freeKicks)++;
        }
    }
    EXPECT_GT(freeKicks, 0);
}

TEST_F(RunnerDuel, ABookedDefenderWhoFoulsAgainIsSentOffAndHisSidePlaysOnWithTen)
{
    for (const RunResult& r : *s_runs) {
        const auto res = Results(r.out);
        EXPECT_EQ("yes", res.at("sent-off")) << r.out;
        EXPECT_EQ(10, Count(res, "players-left")) << r.out;
        EXPECT_EQ("yes", res.at("plays-on-with-ten")) << r.out;
        bool red = false;
        for (const std::string& line : Lines(r.out))
            red = red || (line.find("foul by #2") != std::string::npos && line.find("card red") != std::string::npos);
        EXPECT_TRUE(red) << r.out;
    }
}

TEST_F(RunnerDuel, TheSameSeedPrintsTheSameAccount)
{
    const RunResult again = RunRunner("--scenario duel --summary --seed 1");
    EXPECT_EQ(s_runs->at(0).out, again.out);
    const RunResult full = RunRunner("--scenario duel --seed 1");
    EXPECT_EQ(0, full.status);
    EXPECT_NE(std::string::npos, full.out.find("order: defender")) << full.out;
    EXPECT_NE(std::string::npos, full.out.find("key frames loaded")) << full.out;
}

}  // namespace
