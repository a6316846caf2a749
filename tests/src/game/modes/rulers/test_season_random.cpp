// The competitions' shared random draws, fed scripted numbers through the
// generator's test hook: how each number maps to a result, and how many
// numbers each operation draws with which bounds (later draws depend on it).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/rulers/SeasonRandom.h"

namespace {

// Answers Random(n) from a list of numbers and records every bound asked for.
// Installed for its lifetime.
class ScriptedRandom {
public:
    // The hook receives this object's address, so the object has to stay in place while installed.
    // That is why copying is deleted below.
    explicit ScriptedRandom(std::vector<int> values = {}) : m_values(std::move(values))
    {
        Math::SetRandomSource(&ScriptedRandom::Next, this);
    }
    // Passing null hands Random back to the real generator. It does not reinstate an earlier
    // source, so two scripts must not be alive at the same time.
    ~ScriptedRandom() { Math::SetRandomSource(nullptr, nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Starts a fresh script on the same installed object. Clearing the bounds lets each case in a
    // loop compare only its own draws.
    void Set(std::vector<int> values)
    {
        m_values = std::move(values);
        m_next = 0;
        bounds.clear();
    }
    // Becomes true once the script is used up and stays true after extra draws, because Next does
    // not advance past the end. Surplus draws show up in bounds instead.
    bool Exhausted() const { return m_next >= m_values.size(); }

    std::vector<int> bounds;

private:
    // Static because the hook is a plain function plus a context pointer, which comes back here as
    // self. The bound n is inclusive: Random(9) may give 0 to 9.
    static int Next(void* self, int n)
    {
        auto* s = static_cast<ScriptedRandom*>(self);
        // Recorded before the script is checked, so an unscripted draw is listed in bounds too.
        s->bounds.push_back(n);
        // A draw beyond the script is a fault of the test or of the code.
        EXPECT_LT(s->m_next, s->m_values.size()) << "unscripted draw with bound " << n;
        // EXPECT_LT does not stop the test, so a draw past the end still needs a value. It gets 0
        // and the index is left alone.
        return s->m_next < s->m_values.size() ? s->m_values[s->m_next++] : 0;
    }
    std::vector<int> m_values;
    size_t m_next = 0;
};

// A match record as the competitions hold it.
struct Record {
    uint16_t m_nTeamID[2];
    uint16_t m_nGoals[2];
};

TEST(SeasonRandomHook, ScriptedNumbersReachRandomAndTheGeneratorResumes)
{
    Math::SeedRandom(5);
    // Scripted draws must leave this state untouched, which is checked while the script is still
    // installed.
    uint64_t state = Math::GetRandomState();
    {
        // 3 fits 0..9 and passes unchanged; 250 modulo 100 gives 50. For the range 10..14 the hook
        // is asked with the width 4, and -1 wraps to 4, giving 10 + 4 = 14.
        ScriptedRandom script({3, 250, -1});
        EXPECT_EQ(Math::Random(9), 3);
        EXPECT_EQ(Math::Random(99), 50);       // reduced to 0..n
        EXPECT_EQ(Math::Random(10, 14), 14);   // a negative value wraps into the range
        EXPECT_EQ(script.bounds, (std::vector<int>{9, 99, 4}));
        EXPECT_EQ(Math::GetRandomState(), state);
    }
    // The script has gone out of scope, so this draw comes from the generator and moves its state.
    Math::Random(9);
    EXPECT_NE(Math::GetRandomState(), state);
}

TEST(SimulatedMatch, DrawsExactlyThreeNumbersForEveryDifference)
{
    ScriptedRandom script;
    // The values sit on both sides of the points where the outcome rule changes (10/11 and 16/17,
    // with their negatives) and at the ends of signed char.
    for (int d : {-128, -17, -16, -11, -10, -1, 0, 1, 10, 11, 16, 17, 127}) {
        script.Set({0, 0, 0});
        Record r{{4, 9}, {0xFFFF, 0xFFFF}};
        GetRandomResult((signed char)d, r);
        // One draw each for the outcome, the loser's goals and the winner's margin. All three are
        // made even when the match is drawn or the difference alone decides, so the draws that
        // follow do not shift with the result.
        EXPECT_EQ(script.bounds, (std::vector<int>{79, 174, 199})) << "d=" << d;
        EXPECT_TRUE(script.Exhausted());
        EXPECT_EQ(r.m_nTeamID[0], 4);
        EXPECT_EQ(r.m_nTeamID[1], 9);
    }
}

TEST(SimulatedMatch, ScriptedDrawsGiveTheMappedScore)
{
    struct Case {
        // win, lose and add are the scripted numbers in draw order; home and away are the expected
        // goals. For d = 0 and 50, 160, 199: 50 means an away win, 160 gives the loser 2 goals,
        // 199 a margin of 8, so 2:10. In a draw both sides get the loser's goals and the margin
        // number is ignored, as in 30, 80, 0 giving 1:1.
        int d, win, lose, add, home, away;
    };
    const Case cases[] = {
        // equal teams: home below 30, draw below 50, else away
        {0, 29, 0, 0, 1, 0},
        {0, 30, 80, 0, 1, 1},
        {0, 49, 174, 199, 4, 4},
        {0, 50, 160, 199, 2, 10},
        {0, 79, 79, 80, 0, 2},
        // d = 10: home below 60, draw below 80, never away
        {10, 59, 170, 160, 6, 3},
        {10, 60, 173, 179, 3, 3},
        {10, 79, 0, 0, 0, 0},
        // d = -10: never home, draw below 20, else away
        {-10, 0, 0, 180, 0, 0},
        {-10, 19, 0, 0, 0, 0},
        {-10, 20, 0, 189, 0, 4},
        // d = 11..16: home below 3d + 30, else draw, never away
        {11, 62, 0, 190, 5, 0},
        {11, 63, 0, 0, 0, 0},
        {16, 77, 0, 193, 5, 0},
        {16, 78, 1, 0, 0, 0},
        {16, 79, 0, 0, 0, 0},
        // d = -16..-11: draw below 3d + 50, else away, never home
        {-11, 16, 0, 0, 0, 0},
        {-11, 17, 0, 194, 0, 6},
        {-16, 1, 0, 0, 0, 0},
        {-16, 2, 0, 196, 0, 6},
        {-16, 0, 0, 0, 0, 0},
        // beyond 16 the difference decides alone
        {17, 79, 0, 197, 7, 0},
        {127, 79, 0, 198, 7, 0},
        {-17, 0, 0, 0, 0, 1},
        {-128, 0, 174, 199, 4, 12},
    };
    ScriptedRandom script;
    for (const Case& c : cases) {
        script.Set({c.win, c.lose, c.add});
        // Starting from 0xFFFF, which no case expects, makes a score that was never written fail
        // the checks.
        uint16_t home = 0xFFFF, away = 0xFFFF;
        GetRandomResult((signed char)c.d, home, away);
        EXPECT_EQ(home, c.home) << "d=" << c.d << " u=" << c.win << "," << c.lose << "," << c.add;
        EXPECT_EQ(away, c.away) << "d=" << c.d << " u=" << c.win << "," << c.lose << "," << c.add;
    }
}

TEST(SimulatedMatch, OutcomeShareOverAllEightyNumbers)
{
    struct Case {
        // Shares of the 80 possible numbers. For d = 5 home takes 3 * 5 + 30 = 45, the draw keeps
        // its 20 and away gets the remaining 15. From 11 to 16 the away share is gone and the draw
        // shrinks: d = 16 leaves 80 - 78 = 2.
        int d, home, draw, away;
    };
    const Case cases[] = {
        {0, 30, 20, 30}, {10, 60, 20, 0}, {-10, 0, 20, 60}, {5, 45, 20, 15},
        {11, 63, 17, 0}, {16, 78, 2, 0},  {-11, 0, 17, 63}, {-16, 0, 2, 78},
        {17, 80, 0, 0},  {-17, 0, 0, 80},
    };
    ScriptedRandom script;
    for (const Case& c : cases) {
        int count[3] = {0, 0, 0};
        for (int u = 0; u < 80; ++u) {
            script.Set({u});
            // The return value serves as the index: 0 home, 1 draw, 2 away. With one scripted
            // number, a second draw would fail in Next.
            ++count[GetWinByDiff((signed char)c.d)];
        }
        EXPECT_EQ(count[0], c.home) << "d=" << c.d;
        EXPECT_EQ(count[1], c.draw) << "d=" << c.d;
        EXPECT_EQ(count[2], c.away) << "d=" << c.d;
    }
}

TEST(SimulatedMatch, LoserGoalsAndWinnerMarginTables)
{
    // first number of each band, value
    const int lose[][2] = {{0, 0}, {79, 0}, {80, 1}, {159, 1}, {160, 2}, {169, 2}, {170, 3}, {173, 3}, {174, 4}};
    // Both ends of the wider bands are listed, so a shifted limit is noticed. The smallest margin
    // is 1, which keeps a decided match from ending level.
    const int add[][2] = {{0, 1},   {79, 1},  {80, 2},  {159, 2}, {160, 3}, {179, 3}, {180, 4}, {189, 4},
                          {190, 5}, {193, 5}, {194, 6}, {196, 6}, {197, 7}, {198, 7}, {199, 8}};
    ScriptedRandom script;
    for (const auto& c : lose) {
        script.Set({c[0]});
        EXPECT_EQ(GetLoseGoal(), c[1]) << "u=" << c[0];
        EXPECT_EQ(script.bounds, std::vector<int>{174});
    }
    for (const auto& c : add) {
        script.Set({c[0]});
        EXPECT_EQ(GetAdditionScore(), c[1]) << "u=" << c[0];
        EXPECT_EQ(script.bounds, std::vector<int>{199});
    }
}

TEST(SimulatedMatch, AbilityDifferenceIsTruncatedToEightBits)
{
    EXPECT_EQ(AbilityDifference(80, 70), 10);
    EXPECT_EQ(AbilityDifference(70, 80), -10);
    // 200 does not fit a signed 8-bit value and becomes 200 - 256 = -56; likewise -200 + 256 = 56.
    // A large gap can therefore change sign and favour the other team.
    EXPECT_EQ(AbilityDifference(200, 0), -56);
    EXPECT_EQ(AbilityDifference(0, 200), 56);

    // 200 - 0 truncates to -56: an away win even with u = 0.
    ScriptedRandom script({0, 0, 0});
    Record r{{1, 2}, {7, 7}};
    SetRandomMatchResult(r, 200, 0);
    EXPECT_EQ(r.m_nGoals[0], 0);
    EXPECT_EQ(r.m_nGoals[1], 1);
    EXPECT_EQ(r.m_nTeamID[0], 1);
    EXPECT_EQ(r.m_nTeamID[1], 2);
}

TEST(SeasonDraws, RandomSuccessOverAllHundredAndOneNumbers)
{
    ScriptedRandom script;
    for (int p : {0, 50, 100}) {
        int yes = 0;
        for (int u = 0; u <= 100; ++u) {
            script.Set({u});
            yes += RandomSuccess((unsigned short)p) ? 1 : 0;
            EXPECT_EQ(script.bounds, std::vector<int>{100});
        }
        // There are 101 numbers, 0 to 100, and p + 1 of them succeed. So p = 0 still succeeds for
        // one number, while p = 100 succeeds for all.
        EXPECT_EQ(yes, p + 1) << "p=" << p;
    }
}

TEST(SeasonDraws, WeatherAndDayNightShares)
{
    struct Case {
        int a, b, fine, rain, snow;
    };
    // a is the share of fine weather, b that of rain, and snow takes what is left of 100. When the
    // two exceed 100 rain is cut short: 10 and 95 give 10 fine, 90 rain and no snow.
    const Case cases[] = {{70, 25, 70, 25, 5}, {100, 0, 100, 0, 0}, {0, 0, 0, 0, 100}, {0, 100, 0, 100, 0}, {10, 95, 10, 90, 0}};
    ScriptedRandom script;
    for (const Case& c : cases) {
        int count[3] = {0, 0, 0};
        for (int u = 0; u < 100; ++u) {
            script.Set({u});
            ++count[GetWeatherRandom((unsigned char)c.a, (unsigned char)c.b)];
            EXPECT_EQ(script.bounds, std::vector<int>{99});
        }
        EXPECT_EQ(count[0], c.fine) << c.a << "/" << c.b;
        EXPECT_EQ(count[1], c.rain) << c.a << "/" << c.b;
        EXPECT_EQ(count[2], c.snow) << c.a << "/" << c.b;
    }
    for (int p : {0, 5, 100}) {
        int day = 0;
        for (int u = 0; u < 100; ++u) {
            script.Set({u});
            // A result of 0 means day. Here exactly p of 100 numbers count, unlike the p + 1 of
            // 101 in RandomSuccess.
            day += GetDayNightRandom((unsigned char)p) == 0 ? 1 : 0;
        }
        EXPECT_EQ(day, p);
    }
}

TEST(SeasonDraws, ShuffleTeamsSwapsWithEachDrawInOrder)
{
    ScriptedRandom script({0, 1, 0});
    std::vector<uint16_t> teams = {10, 20, 30, 40};
    ShuffleTeams(teams);
    EXPECT_EQ(script.bounds, (std::vector<int>{1, 2, 3}));
    // Position i, from 1 upwards, is swapped with the drawn index in 0..i. Draw 0 gives 20 10 30
    // 40, draw 1 gives 20 30 10 40, and draw 0 gives 40 30 10 20.
    EXPECT_EQ(teams, (std::vector<uint16_t>{40, 30, 10, 20}));

    // With no element or just one there is nothing to swap, so no number may be consumed.
    for (std::vector<uint16_t> small : {std::vector<uint16_t>{}, std::vector<uint16_t>{5}}) {
        script.Set({});
        std::vector<uint16_t> before = small;
        ShuffleTeams(small);
        EXPECT_TRUE(script.bounds.empty());
        EXPECT_EQ(small, before);
    }
}

TEST(SeasonDraws, PicksFromSetsOfIds)
{
    ScriptedRandom script;
    const std::set<uint16_t> s = {3, 7, 9};
    const uint16_t expect[] = {3, 7, 9};
    for (int u = 0; u < 3; ++u) {
        script.Set({u});
        // The number is an index into the set's ascending order, and the bound is the size minus
        // one.
        EXPECT_EQ(PickARandomElementOfSet(s), expect[u]);
        EXPECT_EQ(script.bounds, std::vector<int>{2});
    }

    // shrink to 2: three removals, bounds 4, 3, 2
    script.Set({0, 3, 1});
    std::set<uint16_t> shrink = {1, 2, 3, 4, 5};
    SelectFixedElesSet(2, shrink);
    // Each number indexes what is left: 0 removes 1, then 3 removes 5 from {2, 3, 4, 5}, then 1
    // removes 3 from {2, 3, 4}.
    EXPECT_EQ(shrink, (std::set<uint16_t>{2, 4}));
    EXPECT_EQ(script.bounds, (std::vector<int>{4, 3, 2}));

    // a destination already at its size draws nothing and keeps the source
    script.Set({});
    std::set<uint16_t> dst = {1, 2, 3, 4};
    std::set<uint16_t> src = {5, 6};
    SelectFixedElesFromSet(4, dst, src);
    EXPECT_TRUE(script.bounds.empty());
    EXPECT_EQ(src, (std::set<uint16_t>{5, 6}));

    script.Set({1, 0});
    dst = {1};
    src = {5, 6, 7};
    // The 3 is the final size of dst, counting the element it already holds, so two are moved.
    // Index 1 of {5, 6, 7} takes 6, then index 0 of {5, 7} takes 5; both leave src.
    SelectFixedElesFromSet(3, dst, src);
    EXPECT_EQ(dst, (std::set<uint16_t>{1, 5, 6}));
    EXPECT_EQ(src, (std::set<uint16_t>{7}));
    EXPECT_EQ(script.bounds, (std::vector<int>{2, 1}));

    // a source too small ends the loop instead of picking from an empty set
    script.Set({0});
    dst = {};
    src = {8};
    SelectFixedElesFromSet(3, dst, src);
    // dst ends with one element although three were asked for, so the requested size is not
    // guaranteed.
    EXPECT_EQ(dst, (std::set<uint16_t>{8}));
    EXPECT_TRUE(src.empty());

    script.Set({2, 0, 0});
    std::vector<uint16_t> v = GetShuffledVectorFromSet(s);
    EXPECT_EQ(v, (std::vector<uint16_t>{9, 3, 7}));
    // The last remaining element is drawn too, with bound 0, so a set of three costs three
    // numbers. ShuffleTeams would use two for as many teams.
    EXPECT_EQ(script.bounds, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(s, (std::set<uint16_t>{3, 7, 9}));
}

TEST(SquadMorale, InitMyTeamEnergyFillsThirtyEntriesAndDrawsEveryLevel)
{
    std::vector<uint16_t> squad;
    // 22 players are fewer than the list holds, so the entries behind them must carry the filler
    // ID.
    for (uint16_t i = 0; i < 22; ++i) squad.push_back((uint16_t)(500 + i));
    std::vector<int> levels;
    for (int i = 0; i < kMoraleListSize; ++i) levels.push_back(i % 5);
    ScriptedRandom script(levels);

    std::vector<MoraleEnergy> morale(3);  // whatever it held is replaced
    InitMyTeamEnergy(squad, morale);
    // ASSERT rather than EXPECT, because the loop below indexes the vector up to this size.
    ASSERT_EQ((int)morale.size(), kMoraleListSize);
    // Fillers draw a level as well, so the number of draws does not depend on the squad's size.
    EXPECT_EQ(script.bounds, std::vector<int>(kMoraleListSize, 4));
    for (int i = 0; i < kMoraleListSize; ++i) {
        EXPECT_EQ((int)morale[i].m_nPlayerID, i < 22 ? 500 + i : kMoraleFillerID) << i;
        EXPECT_EQ((int)morale[i].m_nMorale, i % 5) << i;
        EXPECT_EQ((int)morale[i].m_nReserved, 0);
        EXPECT_EQ((int)morale[i].m_nFatigue, 0);
    }
}

TEST(SquadMorale, GetMoraleStepsDownUpOrStaysWithOneDraw)
{
    struct Case {
        // result is 0 for won, 1 for draw, 2 for lost; d is the scripted number from 0 to 99.
        // After a win, 0-29 steps down, 30-69 steps up and 70-99 leaves the level. A level outside
        // 0-4 is pulled back even when no step applies: 7 becomes 4 and -2 becomes 0.
        int level, result, d, next;
    };
    const Case cases[] = {
        // won: 30 down, 40 up
        {2, 0, 0, 1}, {2, 0, 29, 1}, {2, 0, 30, 3}, {2, 0, 69, 3}, {2, 0, 70, 2}, {2, 0, 99, 2},
        // draw: 40 down, 30 up
        {2, 1, 39, 1}, {2, 1, 40, 3}, {2, 1, 69, 3}, {2, 1, 70, 2},
        // lost: 30 down, 30 up
        {2, 2, 29, 1}, {2, 2, 30, 3}, {2, 2, 59, 3}, {2, 2, 60, 2},
        // any other result: no change
        {2, 3, 0, 2}, {2, -1, 0, 2},
        // the level stays within 0-4
        {0, 0, 0, 0}, {4, 0, 30, 4}, {1, 2, 0, 0}, {3, 1, 40, 4}, {7, 3, 0, 4}, {-2, 3, 0, 0},
    };
    ScriptedRandom script;
    for (const Case& c : cases) {
        script.Set({c.d});
        EXPECT_EQ(GetMorale(c.level, c.result), c.next) << "level " << c.level << " result " << c.result << " d " << c.d;
        // The number is drawn even for an unknown result, where it has no effect.
        EXPECT_EQ(script.bounds, std::vector<int>{99});
    }
}

TEST(SquadMorale, UpdateMoraleDrawsOncePerEntryFillersIncluded)
{
    std::vector<MoraleEnergy> morale(kMoraleListSize);
    for (auto& e : morale) e.m_nMorale = 2;
    morale[0].m_nPlayerID = 9;
    // After a win 99 leaves the level as it is, so only the two entries changed below should move.
    std::vector<int> draws(kMoraleListSize, 99);
    draws[0] = 0;    // down
    draws[29] = 30;  // up
    ScriptedRandom script(draws);
    UpdateMorale(morale, 0);
    EXPECT_EQ(script.bounds.size(), (size_t)kMoraleListSize);
    EXPECT_EQ((int)morale[0].m_nMorale, 1);
    EXPECT_EQ((int)morale[1].m_nMorale, 2);
    // The last entry reacts to the last number, which holds only if the entries before it, fillers
    // included, took one draw each in list order.
    EXPECT_EQ((int)morale[29].m_nMorale, 3);
    EXPECT_EQ((int)morale[0].m_nPlayerID, 9);
}

}  // namespace
