// The match read per minute of open play, through the runner's table: the
// table prints fouls, cards, offsides, own goals, one-frame steps, the mean
// outfield speed, strength at each length and sides without a shot, each
// beside its target; standing tackles that reach the man before the ball
// knock him over (and so can be fouls); a kick's run-up is run, not leapt;
// a computer carrier near his own goal does not dribble into his net; and
// offsides are rare while players away from the play walk; the pass
// completion is also given by kind of pass.
// The full tables are the ctests labelled "slow".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

// The first line of the output that starts with prefix after its verdict
// ("  PASS ", "  FAIL " or "  ---- ") and holds also, without the verdict;
// empty when none.
std::string Measure(const std::string& out, const std::string& prefix, const std::string& also = std::string())
{
    for (const std::string& line : Lines(out))
        if (line.size() > 7 && line.compare(7, prefix.size(), prefix) == 0 && line.find(also) != std::string::npos)
            return line.substr(7);
    return std::string();
}

// The number that follows the first occurrence of key in line (-1 when none).
double After(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return -1.0;
    double v = -1.0;
    std::sscanf(line.c_str() + at + key.size(), "%lf", &v);
    return v;
}

// Two seeds of every set at the default length: six whole matches.
const RunResult& DefaultTable()
{
    static const RunResult r = SharedRunRunner("--table --set all --seeds 2 --length 0 --jobs 3");
    return r;
}

TEST(RunnerOpenPlay, TheTablePrintsEachOpenPlayMeasureBesideItsTarget)
{
    const RunResult& r = DefaultTable();
    ASSERT_NE(std::string::npos, r.out.find("result: table ")) << r.out;
    // Six matches of the 5-minute setting: each has about five minutes of
    // the ball in play.
    const std::string open = [&r] {
        for (const std::string& line : Lines(r.out))
            if (line.rfind("open play: ", 0) == 0)
                return line;
        return std::string();
    }();
    ASSERT_FALSE(open.empty()) << r.out;
    const double perMatch = After(open, "(");
    EXPECT_GT(perMatch, 3.0) << open;
    EXPECT_LT(perMatch, 8.0) << open;
    struct Case {
        const char* prefix;
        const char* result;
    };
    const Case cases[] = {
        {"fouls ", "foul_rate"},  // also "fouls in every match"
        {"matches with a foul at length 0", "foul_rate"},
        {"yellow cards ", "cards_per_foul"},
        {"offsides ", "offside_rate"},
        {"own goals at length 0", "own_goals"},
        {"steps over 0.5 m in one frame of open play", "jumps"},
        {"outfield players' mean speed in open play", "mean_speed"},
        {"correlation of goal difference and rank gap at length 0", "length_correlation"},
        {"sides without a shot", "shotless_sides"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Measure(r.out, c.prefix).empty()) << c.prefix;
        EXPECT_NE(std::string::npos, r.out.find(std::string("result: ") + c.result + " ")) << c.result;
    }
    // The figures are what they say: rates are not negative, a mean speed
    // lies between a walk and a sprint, and of twelve sides none or some
    // never shot.
    EXPECT_GE(After(Measure(r.out, "fouls ", "a minute"), "fouls "), 0.0);
    EXPECT_GE(After(Measure(r.out, "offsides ", "a minute"), "offsides "), 0.0);
    const double speed = After(Measure(r.out, "outfield players' mean speed"), "open play ");
    EXPECT_GT(speed, 1.0);
    EXPECT_LT(speed, 6.0);
    const std::string sides = Measure(r.out, "sides without a shot");
    EXPECT_NE(std::string::npos, sides.find(" of 12 ")) << sides;
}

// Beside the pass completion the table gives it by kind of pass (passes
// along the ground, long balls, through passes and crosses): the kinds add
// up to the passes of the table and their completions to its completion.
TEST(RunnerOpenPlay, ThePassCompletionIsGivenByKindOfPass)
{
    const RunResult& r = DefaultTable();
    const std::string perShot = Measure(r.out, "passes per shot ");
    ASSERT_FALSE(perShot.empty()) << r.out;
    const double passes = After(perShot, "(");
    const double completion = After(Measure(r.out, "pass completion "), "pass completion ");
    ASSERT_GT(passes, 0.0) << perShot;
    std::string kinds;
    for (const std::string& line : Lines(r.out))
        if (line.find("completed by kind: ") != std::string::npos)
            kinds = line;
    ASSERT_FALSE(kinds.empty()) << r.out;
    double counted = 0, completed = 0;
    for (const char* kind : {"passes ", "long balls ", "through passes ", "crosses "}) {
        const size_t at = kinds.find(kind);
        ASSERT_NE(std::string::npos, at) << kind << " in " << kinds;
        double pct = -1, n = -1;
        ASSERT_EQ(2, std::sscanf(kinds.c_str() + at + std::string(kind).size(), "%lf%% of %lf", &pct, &n)) << kinds;
        EXPECT_GE(pct, 0.0) << kinds;
        EXPECT_LE(pct, 100.0) << kinds;
        counted += n;
        completed += pct * n / 100.0;
    }
    EXPECT_EQ(passes, counted) << kinds;
    EXPECT_NEAR(completion, 100.0 * completed / counted, 0.2) << kinds;
}

TEST(RunnerOpenPlay, OffsidesAreRareAndPlayersAwayFromThePlayWalk)
{
    // Forwards stood beyond the line and were passed to (about 0.6 offsides
    // a minute), and players ran to every small change of their place (3.3
    // to 3.4 m/s on average).
    const RunResult& r = DefaultTable();
    const std::string offsides = Measure(r.out, "offsides ", "a minute");
    ASSERT_FALSE(offsides.empty()) << r.out;
    const double rate = After(offsides, "offsides ");
    ASSERT_GE(rate, 0.0) << offsides;
    EXPECT_LE(rate, 0.25) << offsides;
    const std::string speedLine = Measure(r.out, "outfield players' mean speed");
    const double speed = After(speedLine, "open play ");
    ASSERT_GT(speed, 1.0) << speedLine;
    EXPECT_LE(speed, 3.0) << speedLine;
}

TEST(RunnerOpenPlay, AKickersRunUpIsRunNotLeapt)
{
    // Kickers used to cover their run-up in a few frames, up to a metre a
    // frame; what little is left comes from body contact.
    const RunResult& r = DefaultTable();
    const std::string steps = Measure(r.out, "steps over 0.5 m in one frame of open play");
    ASSERT_FALSE(steps.empty()) << r.out;
    const double outfield = After(steps, "outfield ");
    ASSERT_GE(outfield, 0.0) << steps;
    EXPECT_LT(outfield, 0.4) << steps;
}

TEST(RunnerOpenPlay, StandingTacklesThatReachTheManFirstKnockHimOver)
{
    // "standing tackles N (won W, body hits B)" per side in the tally of each
    // match: over a few whole matches some standing tackles meet the man.
    int tackles = 0, bodyHits = 0;
    for (int seed = 1; seed <= 4; ++seed) {
        const RunResult r = RunRunner("--home 0 --away 35 --seed " + std::to_string(seed) + " --summary");
        ASSERT_EQ(0, r.status) << seed;
        for (const std::string& line : Lines(r.out)) {
            const size_t at = line.find("standing tackles ");
            if (line.rfind("tackles side ", 0) != 0 || at == std::string::npos)
                continue;
            int n = 0, won = 0, hits = 0;
            ASSERT_EQ(3, std::sscanf(line.c_str() + at, "standing tackles %d (won %d, body hits %d)", &n, &won, &hits))
                << line;
            tackles += n;
            bodyHits += hits;
        }
    }
    EXPECT_GT(tackles, 10);
    EXPECT_GT(bodyHits, 0) << tackles << " standing tackles";
}

TEST(RunnerOpenPlay, LongMatchesBringFewOwnGoals)
{
    // At the 15-minute setting a fifth of the goals were own goals (about
    // 0.6 a match), most of them a defender carrying the ball into his own
    // net.
    const RunResult r = SharedRunRunner("--table --set random --seeds 10 --length 2 --jobs 3");
    const std::string own = Measure(r.out, "own goals at length 2");
    ASSERT_FALSE(own.empty()) << r.out;
    const double goals = After(own, "% of ");
    const double perMatch = After(own, "goals, ");
    ASSERT_GT(goals, 10.0) << own;
    EXPECT_LE(perMatch, 0.2) << own;
}

}  // namespace
