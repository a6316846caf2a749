// The runner's "attack" scenario: side 0's midfielder starts with the ball in
// open play and both teams are run by their AI; each attack ends when the
// ball goes out, side 1 wins it or time runs out, and the next starts from
// the same set-up. Over a few seeds the carriers dribble and pass; every
// attack is accounted for with its passes, dribbles, shots and goals; the
// same seed prints the same account.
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

class RunnerAttack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new std::vector<RunResult>();
        for (int seed = 1; seed <= kSeeds; ++seed)
            s_runs->push_back(SharedRunRunner("--scenario attack --summary --seed " + std::to_string(seed)));
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
    // The totals of a result key over all seeds.
    static int Total(const char* key)
    {
        int sum = 0;
        for (const RunResult& r : *s_runs)
            sum += Count(Results(r.out), key);
        return sum;
    }
    enum { kSeeds = 5 };
    static std::vector<RunResult>* s_runs;
};

std::vector<RunResult>* RunnerAttack::s_runs = nullptr;

TEST_F(RunnerAttack, EveryAttackIsAccountedForAndTheTotalsAddUp)
{
    for (const RunResult& r : *s_runs) {
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
        const auto res = Results(r.out);
        const int attacks = Count(res, "attacks");
        ASSERT_GT(attacks, 0) << r.out;
        int lines = 0, passes = 0, completed = 0, dribbles = 0;
        for (const std::string& line : Lines(r.out)) {
            if (line.rfind("attack ", 0) != 0 || line.find(" s, passes ") == std::string::npos)
                continue;
            ++lines;
            int n = 0, p = 0, c = 0, d = 0;
            double t = 0;
            ASSERT_EQ(5, std::sscanf(line.c_str(), "attack %d: %lf s, passes %d (completed %d), dribbles %d", &n, &t,
                                     &p, &c, &d))
                << line;
            EXPECT_EQ(lines, n);
            EXPECT_GT(t, 0.0);
            EXPECT_LE(t, 25.5);
            EXPECT_LE(c, p) << line;
            passes += p;
            completed += c;
            dribbles += d;
            // How it ended.
            const bool ended = line.find("; goal") != std::string::npos ||
                               line.find("; side 1 won the ball") != std::string::npos ||
                               line.find("; ball out of play") != std::string::npos ||
                               line.find("; side 1 scored") != std::string::npos ||
                               line.find("; time up") != std::string::npos;
            EXPECT_TRUE(ended) << line;
        }
        EXPECT_EQ(attacks, lines) << r.out;
        EXPECT_EQ(passes, Count(res, "passes"));
        EXPECT_EQ(completed, Count(res, "completed"));
        EXPECT_EQ(dribbles, Count(res, "dribbles"));
        EXPECT_GE(Count(res, "shots-on"), 0);
        EXPECT_GE(Count(res, "shots-off"), 0);
        EXPECT_GE(Count(res, "goals"), 0);
    }
}

TEST_F(RunnerAttack, OverTheSeedsCarriersDribbleAndPass)
{
    EXPECT_GT(Total("dribbles"), 0);
    EXPECT_GT(Total("passes"), 0);
    EXPECT_GT(Total("completed"), 0);
}

// Shots on and off target, and most passes reaching a team-mate.
TEST_F(RunnerAttack, OverTheSeedsThereAreShotsAndMostPassesArrive)
{
    EXPECT_GT(Total("shots-on") + Total("shots-off"), 0);
    EXPECT_GT(2 * Total("completed"), Total("passes"));
}

TEST_F(RunnerAttack, TheSameSeedPrintsTheSameAccount)
{
    const RunResult again = RunRunner("--scenario attack --summary --seed 1");
    EXPECT_EQ(s_runs->at(0).out, again.out);
    const RunResult full = RunRunner("--scenario attack --seed 2");
    const RunResult fullAgain = RunRunner("--scenario attack --seed 2");
    EXPECT_EQ(0, full.status);
    EXPECT_EQ(full.out, fullAgain.out);
    EXPECT_NE(std::string::npos, full.out.find("on the ball at")) << full.out;
    EXPECT_EQ(std::string::npos, full.out.find("result:")) << full.out;
    EXPECT_EQ(std::string::npos, full.out.find("sample data missing")) << full.out;
}

}  // namespace
