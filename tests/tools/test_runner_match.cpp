// The runner's whole match: two computer sides from the sample database
// play a 10-minute match from the walk-out to full time. Over ten seeds the
// match has attacks: passes, most of them arriving, dribbles, shots on and
// off target, and goals in some matches; every match ends at full time.
// Shots are struck by outfield players only (a keeper's parry is no shot),
// each ends once, and the statistics' shots on target are those that went
// in or that the keeper stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

struct SideLine {
    int passes = 0, completed = 0, dribbles = 0, shotsOn = 0, shotsOff = 0, goals = 0;
};

// The two "side N: ..." lines of a summary.
bool ReadSides(const std::string& out, SideLine sides[2])
{
    int found = 0;
    for (const std::string& line : Lines(out)) {
        int n = -1;
        SideLine s;
        if (std::sscanf(line.c_str(),
                        "side %d: passes %d (completed %d), dribbles %d, shots on target %d, off target %d, goals %d",
                        &n, &s.passes, &s.completed, &s.dribbles, &s.shotsOn, &s.shotsOff, &s.goals) == 7 &&
            n >= 0 && n < 2) {
            sides[n] = s;
            ++found;
        }
    }
    return found == 2;
}

class RunnerMatch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_runs = new std::vector<RunResult>();
        for (int seed = 1; seed <= kSeeds; ++seed)
            s_runs->push_back(
                SharedRunRunner("--length 1 --to-end --frames 60000 --summary --plays --seed " + std::to_string(seed)));
    }
    static void TearDownTestSuite()
    {
        delete s_runs;
        s_runs = nullptr;
    }
    enum { kSeeds = 10 };
    static std::vector<RunResult>* s_runs;
};

std::vector<RunResult>* RunnerMatch::s_runs = nullptr;

TEST_F(RunnerMatch, EveryMatchEndsAtFullTime)
{
    for (const RunResult& r : *s_runs) {
        ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
        EXPECT_NE(std::string::npos, r.out.find(", full time\n")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("event period 1 -> 2")) << r.out;
    }
}

TEST_F(RunnerMatch, OverTheSeedsThereArePassesDribblesShotsAndGoals)
{
    SideLine total;
    int matchesWithGoals = 0;
    for (const RunResult& r : *s_runs) {
        SideLine sides[2];
        ASSERT_TRUE(ReadSides(r.out, sides)) << r.out;
        for (const SideLine& s : sides) {
            EXPECT_LE(s.completed, s.passes);
            total.passes += s.passes;
            total.completed += s.completed;
            total.dribbles += s.dribbles;
            total.shotsOn += s.shotsOn;
            total.shotsOff += s.shotsOff;
            total.goals += s.goals;
        }
        matchesWithGoals += sides[0].goals + sides[1].goals > 0;
    }
    EXPECT_GT(total.passes, 10 * kSeeds);
    EXPECT_GT(total.dribbles, 10 * kSeeds);
    EXPECT_GT(total.shotsOn, 0);
    EXPECT_GT(total.shotsOff, 0);
    EXPECT_GT(matchesWithGoals, 0);
    EXPECT_GT(2 * total.completed, total.passes) << total.completed << " of " << total.passes << " passes arrived";
}

TEST_F(RunnerMatch, EveryMatchGoesThroughThrowInsGoalKicksAndCorners)
{
    int throwIns = 0, goalKicks = 0, corners = 0;
    for (const RunResult& r : *s_runs) {
        int goal = 0, kickOff = 0, t = 0, g = 0, c = 0;
        const size_t at = r.out.find("restarts: ");
        ASSERT_NE(std::string::npos, at) << r.out;
        ASSERT_EQ(5, std::sscanf(r.out.c_str() + at,
                                 "restarts: goal %d, kick-off %d, throw-in %d, goal kick %d, corner %d", &goal,
                                 &kickOff, &t, &g, &c))
            << r.out.substr(at, 200);
        // Both halves start with a kick-off.
        EXPECT_GE(kickOff, 2);
        throwIns += t;
        goalKicks += g;
        corners += c;
    }
    EXPECT_GT(throwIns, kSeeds);
    EXPECT_GT(goalKicks, kSeeds);
    EXPECT_GT(corners, 0);
}

// Every foul of the statistics comes from a tackle: the tackled player's
// reaction was judged a foul, and no tackle that won the ball first is one.
TEST_F(RunnerMatch, EveryFoulIsATackleThatDidNotWinTheBallFirst)
{
    int slides = 0, judged = 0;
    for (const RunResult& r : *s_runs) {
        struct Tackles {
            int slides = 0, slidesWon = 0, slideHits = 0, tackles = 0, tacklesWon = 0, tackleHits = 0;
            int tackled = 0, noCall = 0, fouls = 0;
        } t[2];
        int found = 0;
        for (const std::string& line : Lines(r.out)) {
            int n = -1;
            Tackles s;
            if (std::sscanf(line.c_str(),
                            "tackles side %d: slides %d (won %d, body hits %d), standing tackles %d (won %d, body "
                            "hits %d), tackled %d (no call %d, fouls %d)",
                            &n, &s.slides, &s.slidesWon, &s.slideHits, &s.tackles, &s.tacklesWon, &s.tackleHits,
                            &s.tackled, &s.noCall, &s.fouls) == 10 &&
                n >= 0 && n < 2) {
                t[n] = s;
                ++found;
            }
        }
        ASSERT_EQ(2, found) << r.out;
        int statFouls[2] = {-1, -1};
        const size_t at = r.out.find("\n  fouls ");
        ASSERT_NE(std::string::npos, at) << r.out;
        ASSERT_EQ(2, std::sscanf(r.out.c_str() + at, "\n  fouls %d %d", &statFouls[0], &statFouls[1]));
        for (int side = 0; side < 2; ++side) {
            const Tackles& s = t[side];
            EXPECT_LE(s.slidesWon, s.slides) << r.out;
            EXPECT_LE(s.slideHits, s.slides) << r.out;
            EXPECT_LE(s.tacklesWon, s.tackles) << r.out;
            EXPECT_LE(s.tackleHits, s.tackles) << r.out;
            // A reaction without a call (the ball was won first) is never a foul.
            EXPECT_LE(s.fouls, s.tackled - s.noCall) << r.out;
            // The fouls a side committed were judged on the other side's players.
            EXPECT_LE(statFouls[side], t[1 - side].fouls) << r.out;
            slides += s.slides;
            judged += s.fouls;
        }
    }
    EXPECT_GT(slides, kSeeds);
    EXPECT_GT(judged, 0);
}

TEST_F(RunnerMatch, ShotsAreStruckByOutfieldPlayersAndEachEndsOnce)
{
    enum { kGoal, kHeld, kParried, kBlocked, kWide, kOther, kResults };
    long results[kResults] = {};
    for (const RunResult& r : *s_runs) {
        int struck[2] = {0, 0}, ended[2] = {0, 0}, counted[2] = {0, 0}, reaching[2] = {0, 0};
        int found = 0;
        for (const std::string& line : Lines(r.out)) {
            int side = -1, slot = -1, metres = -1;
            if (std::sscanf(line.c_str(), "%*s play side %d #%d shoots from %d m", &side, &slot, &metres) == 3) {
                ASSERT_TRUE(side == 0 || side == 1) << line;
                // The keeper's parry or spill sends the ball on, but is no shot.
                EXPECT_NE(0, slot) << line;
                EXPECT_GE(metres, 0) << line;
                ++struck[side];
                continue;
            }
            if (line.find("'s shot: ") != std::string::npos &&
                std::sscanf(line.c_str(), "%*s play side %d #%d's shot: ", &side, &slot) == 2) {
                ASSERT_TRUE(side == 0 || side == 1) << line;
                ++ended[side];
                continue;
            }
            int n = -1, on = 0, off = 0, res[kResults] = {}, misjudged = 0;
            if (std::sscanf(line.c_str(),
                            "side %d: passes %*d (completed %*d), dribbles %*d, shots on target %d, off target %d, "
                            "goals %*d; shots ended: goal %d, held %d, parried %d, blocked %d, wide %d, other %d "
                            "(aim misjudged %d)",
                            &n, &on, &off, &res[kGoal], &res[kHeld], &res[kParried], &res[kBlocked], &res[kWide],
                            &res[kOther], &misjudged) == 10 &&
                (n == 0 || n == 1)) {
                ++found;
                counted[n] = on + off;
                int sum = 0;
                for (int k = 0; k < kResults; ++k) {
                    sum += res[k];
                    results[k] += res[k];
                }
                reaching[n] = res[kGoal] + res[kHeld] + res[kParried];
                EXPECT_EQ(ended[n], sum) << line;
                EXPECT_LE(misjudged, sum) << line;
            }
        }
        ASSERT_EQ(2, found) << r.out;
        int onTarget[2] = {-1, -1};
        const size_t at = r.out.find("\n  shots on target ");
        ASSERT_NE(std::string::npos, at) << r.out;
        ASSERT_EQ(2, std::sscanf(r.out.c_str() + at, "\n  shots on target %d %d", &onTarget[0], &onTarget[1]));
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(struck[side], counted[side]) << "side " << side;
            // Every shot ends, but the last one may still fly at the whistle.
            EXPECT_GE(ended[side], struck[side] - 1) << "side " << side;
            EXPECT_LE(ended[side], struck[side]) << "side " << side;
            EXPECT_EQ(reaching[side], onTarget[side]) << "side " << side;
        }
    }
    // Over the seeds the keepers both catch and parry.
    EXPECT_GT(results[kHeld], 0);
    EXPECT_GT(results[kParried], 0);
    EXPECT_GT(results[kWide], 0);
}

// With the play events every pass says how long it was and how near the
// opponents stood when it was struck, and it ends exactly once: received by
// a team-mate (the side's completed passes), or lost, with what lost it.
TEST_F(RunnerMatch, EveryPassGivesItsLengthAndNearestOpponentsAndEndsOnce)
{
    long passes = 0, lost = 0;
    for (const RunResult& r : *s_runs) {
        int kicked[2] = {0, 0}, received[2] = {0, 0}, ended[2] = {0, 0}, open[2] = {0, 0};
        SideLine sides[2];
        ASSERT_TRUE(ReadSides(r.out, sides)) << r.out;
        for (const std::string& line : Lines(r.out)) {
            int side = -1, slot = -1, to = -2, state = -1, pool = -2;
            double length = -1, nearTo = -1, nearPath = -1, nearFrom = -1, x = 0;
            char kind[40] = {};
            if (line.find(" plays a") != std::string::npos &&
                std::sscanf(line.c_str(),
                            "%*s play side %d #%d plays a %39[^[][to #%d, %lf m, opponent %lf m from him, %lf m from "
                            "the path, %lf m from the passer, state %d, x %lf, his pool %d]",
                            &side, &slot, kind, &to, &length, &nearTo, &nearPath, &nearFrom, &state, &x, &pool) == 11) {
                ASSERT_TRUE(side == 0 || side == 1) << line;
                EXPECT_NE(slot, to) << line;
                EXPECT_GE(length, 0.0) << line;
                EXPECT_LT(length, 120.0) << line;
                EXPECT_GE(nearTo, 0.0) << line;
                EXPECT_GE(nearFrom, 0.0) << line;
                EXPECT_LE(std::abs(x), 60.0) << line;
                ++kicked[side];
                EXPECT_EQ(0, open[side]) << "a pass struck while another of the side is in flight: " << line;
                open[side] = 1;
                ++passes;
                continue;
            }
            const bool receives = line.find(" receives from #") != std::string::npos ||
                                  line.find(" takes the pass from #") != std::string::npos;
            if (receives && std::sscanf(line.c_str(), "%*s play side %d", &side) == 1) {
                ASSERT_TRUE(side == 0 || side == 1) << line;
                ++received[side];
                EXPECT_EQ(1, open[side]) << line;
                open[side] = 0;
                continue;
            }
            if (line.find("'s pass ends: ") != std::string::npos &&
                std::sscanf(line.c_str(), "%*s play side %d #%d's pass ends: ", &side, &slot) == 2) {
                ASSERT_TRUE(side == 0 || side == 1) << line;
                ++ended[side];
                ++lost;
                EXPECT_EQ(1, open[side]) << line;
                open[side] = 0;
            }
        }
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(sides[side].passes, kicked[side]) << "side " << side;
            EXPECT_EQ(sides[side].completed, received[side]) << "side " << side;
            // The last pass may still be in flight at the whistle.
            EXPECT_EQ(kicked[side], received[side] + ended[side] + open[side]) << "side " << side;
        }
    }
    EXPECT_GT(passes, 0);
    EXPECT_GT(lost, 0);
}

// The play events print the computer carrier's decisions: what he chose,
// in which field area, how far from the goal, and the weight and level of
// his shot. Only in the attacking centre and the middle third's centre
// (areas 2 and 3) is a shot weighed at all, and only there is one chosen.
TEST_F(RunnerMatch, CarriersWeighAndChooseShotsOnlyInTheCentreAreas)
{
    long decisions = 0, shotsChosen = 0;
    for (const RunResult& r : *s_runs)
        for (const std::string& line : Lines(r.out)) {
            int side = -1, slot = -1, type = -2, area = -1, weight = -1, level = -2;
            double metres = -1;
            if (line.find(" decides ") == std::string::npos ||
                std::sscanf(line.c_str(), "%*s play side %d #%d decides %d in area %d at %lf m (shot weight %d level %d)",
                            &side, &slot, &type, &area, &metres, &weight, &level) != 7)
                continue;
            ++decisions;
            ASSERT_TRUE(side == 0 || side == 1) << line;
            EXPECT_GE(type, -1) << line;
            EXPECT_LE(type, 9) << line;
            ASSERT_GE(area, 0) << line;
            ASSERT_LE(area, 6) << line;
            EXPECT_GE(metres, 0.0) << line;
            EXPECT_LT(metres, 120.0) << line;
            if (area != 2 && area != 3) {
                EXPECT_LE(weight, 0) << line;
                EXPECT_NE(4, type) << line;
            }
            shotsChosen += type == 4;
        }
    EXPECT_GT(decisions, 0);
    EXPECT_GT(shotsChosen, 0);
}

}  // namespace
