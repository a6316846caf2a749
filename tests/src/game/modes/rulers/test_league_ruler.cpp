// The league ruler and the fixture tables on a database where every team has
// a squad: the tables' round-robin rules and opening rows, the real-season
// start in grade A and the grade-B start, the table before and after the
// first round, verdicts, the season-end list and the three moves, random
// cards, weather, awards, titles and the ruler record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/FixtureTable.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// Player ids run without gaps, twelve to a team, so id % kSquad gives the squad place back. The
// card test relies on this to tell starters from the bench.
enum { kSquad = 12 };

// Team 85, place 3 is 85 * 12 + 3 = 1023. The highest id is 405 * 12 + 11 = 4871, so neither this
// cast nor the int16_t cast in SetUp loses anything.
uint16_t PlayerOf(int team, int place) { return (uint16_t)(team * kSquad + place); }

// The rank of a team: varied so that the ability order is not the id order.
uint8_t RankOf(int team) { return (uint8_t)(40 + (team * 37) % 50); }

// Gives each test a freshly loaded database and a fixed seed. Tests that need other draws reseed
// or install their own source in the body.
class LeagueTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        // All 406 teams get a squad, because the tests start leagues from id 0 as well as from the
        // club ids, and the simulation needs players on both sides.
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = 0; t < 406; ++t) {
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(PlayerOf(t, k));
                // One position bit per place: 0 gets 0x1, 1-4 get 0x2, 5-7 get 0x40 and 8-11 get
                // 0x400. The first eleven places therefore form a full line-up and place 11 is the
                // spare.
                p.positions = k == 0 ? 0x1 : k <= 4 ? 0x2 : k <= 7 ? 0x40 : 0x400;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)PlayerOf(t, k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
            // Ranks run from 40 to 89. As 37 and 50 share no factor, any fifty neighbouring ids
            // get different ranks, so the teams of one grade are not level on rank.
            teams[(size_t)t].rank = RankOf(t);
        }
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
        // half-loaded database.
        ASSERT_TRUE(LoadDatabase(teams, players));
        // Fixed seed, so that simulated scores and random picks are the same on each run.
        Math::SeedRandom(7);
    }
    // Drops a scripted source even when a test left early. Such a source points to a local
    // variable of the test body, which is gone by now.
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

};

// Opens the protected state for the tests.
class TestLeague : public CLeagueRuler {
public:
    using CMatchRuler::m_nCurRound;
    using CMatchRuler::m_rounds;
    using CMatchRuler::m_table;
    using CLeagueRuler::m_bGameOver;
    using CLeagueRuler::m_bGradeB;
    using CLeagueRuler::m_nSeasonCounter;
};

// Consecutive ids counted up from first: Range(83, 3) is 83, 84, 85.
std::vector<uint16_t> Range(int first, int count)
{
    std::vector<uint16_t> v;
    for (int i = 0; i < count; ++i)
        v.push_back((uint16_t)(first + i));
    return v;
}

// Checks the double round robin rules on rounds of team values: every round
// pairs each of the teams exactly once, every ordered pair meets once, and
// there are 2(n-1) rounds.
template <class Rounds, class Home, class Away>
void ExpectDoubleRoundRobin(const std::set<int>& teams, const Rounds& rounds, Home home, Away away,
                            const std::string& what)
{
    const size_t n = teams.size();
    // ASSERT returns from this helper alone, so the caller carries on. A caller that then indexes
    // rounds has to check the size itself.
    ASSERT_EQ(2 * (n - 1), rounds.size()) << what;
    // The pairs are ordered, so the home leg and the away leg of two teams count as two different
    // entries.
    std::set<std::pair<int, int>> pairs;
    for (size_t r = 0; r < rounds.size(); ++r) {
        // A multiset keeps duplicates. With a plain set, a team that plays twice in a round would
        // be harder to tell from one that plays once.
        std::multiset<int> seen;
        for (const auto& m : rounds[r]) {
            seen.insert(home(m));
            seen.insert(away(m));
            // insert reports false in second when this home and away pairing was already met in an
            // earlier match.
            EXPECT_TRUE(pairs.insert({home(m), away(m)}).second) << what << " round " << r << " repeats a pairing";
        }
        // One comparison finds a team that is absent, a team that plays twice and a team that does
        // not belong to the league.
        EXPECT_EQ(std::multiset<int>(teams.begin(), teams.end()), seen) << what << " round " << r;
    }
    // For 20 teams this is 380 pairings, which is what 38 rounds of 10 matches hold, so no pairing
    // can be left out.
    EXPECT_EQ(n * (n - 1), pairs.size()) << what;
}

// Round r + R/2 is round r with home and away exchanged.
template <class Rounds, class Home, class Away>
void ExpectMirrored(const Rounds& rounds, Home home, Away away, const std::string& what)
{
    // With 38 rounds, half is 19, and round 0 is compared with round 19, round 1 with round 20 and
    // so on.
    const size_t half = rounds.size() / 2;
    for (size_t r = 0; r < half; ++r) {
        // The sizes must agree before the inner loop uses one index for both rounds.
        ASSERT_EQ(rounds[r].size(), rounds[r + half].size()) << what;
        for (size_t i = 0; i < rounds[r].size(); ++i) {
            // The place inside the round counts too: match i must be mirrored by match i, not just
            // by some match of the later round.
            EXPECT_EQ(home(rounds[r][i]), away(rounds[r + half][i])) << what << " round " << r;
            EXPECT_EQ(away(rounds[r][i]), home(rounds[r + half][i])) << what << " round " << r;
        }
    }
}

// These accessors let the same two checks run on table positions and on the match records of a
// ruler.
int PairHome(const FixturePair& p) { return p.home; }
int PairAway(const FixturePair& p) { return p.away; }
// Index 0 of m_nTeamID is the home side and index 1 the away side.
int RecordHome(const MatchResult& m) { return m.m_nTeamID[0]; }
int RecordAway(const MatchResult& m) { return m.m_nTeamID[1]; }

// Turns a round into standard pairs, which gtest can compare as whole lists and print when they
// differ.
std::vector<std::pair<int, int>> AsPairs(const FixtureRound& round)
{
    std::vector<std::pair<int, int>> v;
    for (const FixturePair& p : round)
        v.push_back({p.home, p.away});
    return v;
}

// Reads the values two at a time as home and away: Flat({0, 1, 2, 3}) is (0, 1), (2, 3). The list
// must have an even length, since each step reads two values.
std::vector<std::pair<int, int>> Flat(std::initializer_list<int> values)
{
    std::vector<std::pair<int, int>> v;
    for (auto it = values.begin(); it != values.end(); it += 2)
        v.push_back({*it, *(it + 1)});
    return v;
}

// The generic tables number their teams 0 to n-1. A ruler puts real team ids in the place of these
// positions.
std::set<int> Positions(int n)
{
    std::set<int> s;
    for (int i = 0; i < n; ++i)
        s.insert(i);
    return s;
}

// Compares the first two rounds literally, because the round-robin rules alone would accept many
// other schedules of the same size.
TEST(FixtureTable, GenericTablesAreMirroredDoubleRoundRobinsStartingWithTheGivenRows)
{
    // The first two rounds of every generic table, as given.
    std::map<int, std::vector<std::vector<std::pair<int, int>>>> given = {
        {12, {Flat({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), Flat({10, 3, 5, 2, 11, 0, 4, 7, 1, 9, 8, 6})}},
        {16,
         {Flat({4, 6, 13, 7, 2, 8, 15, 11, 5, 10, 12, 14, 3, 1, 9, 0}),
          Flat({7, 2, 6, 9, 1, 4, 14, 15, 0, 3, 10, 12, 8, 5, 11, 13})}},
        {18,
         {Flat({0, 2, 5, 11, 17, 7, 15, 4, 9, 12, 3, 10, 16, 8, 6, 1, 13, 14}),
          Flat({1, 9, 2, 15, 4, 5, 7, 13, 8, 6, 10, 16, 11, 0, 12, 17, 14, 3})}},
        {20,
         {Flat({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
          Flat({11, 0, 5, 10, 15, 4, 9, 18, 3, 14, 17, 6, 13, 8, 19, 12, 7, 16, 1, 2})}},
        {22,
         {Flat({0, 21, 1, 20, 2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12, 10, 11}),
          Flat({20, 0, 21, 19, 1, 18, 2, 17, 3, 16, 4, 15, 5, 14, 6, 13, 7, 12, 8, 11, 9, 10})}},
        {24,
         {Flat({0, 23, 1, 22, 2, 21, 3, 20, 4, 19, 5, 18, 6, 17, 7, 16, 8, 15, 9, 14, 10, 13, 11, 12}),
          Flat({22, 0, 23, 21, 1, 20, 2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12, 10, 11})}},
    };
    for (const auto& g : given) {
        const int n = g.first;
        const std::string what = "table of " + std::to_string(n);
        const FixtureRounds& t = CLeagueRuler::GetGenericTable(n);
        ExpectDoubleRoundRobin(Positions(n), t, PairHome, PairAway, what);
        ExpectMirrored(t, PairHome, PairAway, what);
        // The ASSERT inside the helper does not stop this loop, so the size is checked again
        // before t[0] and t[1] are read.
        ASSERT_GE(t.size(), 2u) << what;
        EXPECT_EQ(g.second[0], AsPairs(t[0])) << what;
        EXPECT_EQ(g.second[1], AsPairs(t[1])) << what;
    }
    // Sizes without a table give an empty list: nothing at all, even sizes outside the table set,
    // an odd size, and one above the largest.
    for (int n : {0, 2, 10, 14, 19, 26})
        EXPECT_TRUE(CLeagueRuler::GetGenericTable(n).empty()) << n;
}

TEST(FixtureTable, BuildsFromNoneOneOrTwoRoundsAndRefusesBadRounds)
{
    // With no fixed rounds the builder makes the whole schedule. The smallest case, n = 2, is two
    // rounds of one match each.
    for (int n = 2; n <= 24; n += 2) {
        const std::string what = "circle of " + std::to_string(n);
        const FixtureRounds t = FixtureTable::BuildDoubleRoundRobin(n, {});
        ExpectDoubleRoundRobin(Positions(n), t, PairHome, PairAway, what);
        ExpectMirrored(t, PairHome, PairAway, what);
        // The table's own checks must agree with the independent ones above, since the end of this
        // test uses them to recognise a broken table.
        EXPECT_TRUE(FixtureTable::IsDoubleRoundRobin(n, t)) << what;
        EXPECT_TRUE(FixtureTable::IsMirrored(t)) << what;
    }
    // One fixed round: pairs in reverse order, away first.
    FixtureRound one;
    // i = 0 gives 19 against 9 and i = 9 gives 10 against 0. Positions 10-19 are at home and 0-9
    // away, so each position plays once.
    for (int i = 0; i < 10; ++i)
        one.push_back({(uint16_t)(19 - i), (uint16_t)(9 - i)});
    const FixtureRounds t = FixtureTable::BuildDoubleRoundRobin(20, {one});
    ExpectDoubleRoundRobin(Positions(20), t, PairHome, PairAway, "one fixed round");
    // The fixed round must come back as round 0 with its match order and its home sides unchanged.
    // The builder may only add the rounds after it.
    EXPECT_EQ(AsPairs(one), AsPairs(t[0]));

    // A position twice in a round, a pair met twice, an odd size.
    FixtureRound twice = one;
    // Match 1 was 18 against 8. With its home side overwritten, position 19 plays twice and 18 not
    // at all.
    twice[1].home = twice[0].home;
    EXPECT_TRUE(FixtureTable::BuildDoubleRoundRobin(20, {twice}).empty());
    EXPECT_TRUE(FixtureTable::BuildDoubleRoundRobin(20, {one, one}).empty());
    // With an odd number of teams one of them would be without an opponent in each round, so the
    // builder answers with an empty list.
    EXPECT_TRUE(FixtureTable::BuildDoubleRoundRobin(7, {}).empty());
    // The checks see a broken table.
    FixtureRounds broken = t;
    // Turning one match of round 3 round makes it equal to its mirror in round 22. That pairing
    // then occurs twice and its reverse not at all, which breaks both rules.
    std::swap(broken[3][0].home, broken[3][0].away);
    EXPECT_FALSE(FixtureTable::IsDoubleRoundRobin(20, broken));
    EXPECT_FALSE(FixtureTable::IsMirrored(broken));
}

TEST(FixtureTable, RealListsAreDoubleRoundRobinsOverGradeA)
{
    // The numbers follow from the league size: 20 teams give 38 rounds of 10 matches, 18 teams 34
    // of 9, and 16 teams 30 of 8.
    struct Case {
        int type, rounds, matches;
    } cases[] = {{6, 38, 10}, {7, 38, 10}, {8, 38, 10}, {9, 38, 10},  {10, 34, 9},
                 {11, 30, 8}, {12, 38, 10}, {13, 38, 10}, {15, 34, 9}};
    for (const Case& c : cases) {
        const std::string what = "real list of type " + std::to_string(c.type);
        const FixtureRounds& coded = CLeagueRuler::GetRealList(c.type);
        // The list holds ids less 14.
        std::vector<std::vector<std::pair<int, int>>> ids;
        for (const FixtureRound& round : coded) {
            ids.push_back({});
            // The first match of type 6 is stored as 69 against 87 and becomes 83 against 101
            // here, so that it can be compared with real team ids.
            for (const FixturePair& p : round)
                ids.back().push_back({p.home + 14, p.away + 14});
        }
        // Must hold before ids[0] is read here and in the two literal checks below.
        ASSERT_EQ((size_t)c.rounds, ids.size()) << what;
        EXPECT_EQ((size_t)c.matches, ids[0].size()) << what;
        // The expected teams come from the grade-A set and not from the list itself, so a list
        // with a foreign or missing team fails.
        const std::set<uint16_t> a = GetCLTypeGradeATeamSet((CL_TYPE)c.type);
        ExpectDoubleRoundRobin(
            std::set<int>(a.begin(), a.end()), ids, [](const std::pair<int, int>& p) { return p.first; },
            [](const std::pair<int, int>& p) { return p.second; }, what);
        // The opening rounds of two leagues are compared literally, which shows that the ids are
        // decoded correctly and that the match order is kept.
        if (c.type == 6) {
            EXPECT_EQ(Flat({83, 101, 90, 84, 87, 86, 94, 102, 96, 89, 88, 93, 85, 99, 95, 98, 97, 92, 100, 91}), ids[0]);
        }
        if (c.type == 11) {
            EXPECT_EQ(Flat({291, 293, 300, 294, 289, 295, 302, 298, 292, 297, 299, 301, 290, 288, 296, 287}), ids[0]);
        }
    }
    // Types without a real list give an empty one.
    EXPECT_TRUE(CLeagueRuler::GetRealList(14).empty());
    EXPECT_TRUE(CLeagueRuler::GetRealList(16).empty());
}

TEST_F(LeagueTest, FirstGradeASeasonPlaysTheRealList)
{
    TestLeague r;
    // Team 85 is one of the grade-A ids 83-102, so the ruler starts in grade A and takes the real
    // list instead of a generic table.
    r.InitWithTrue(85, CL_ENGLAND_LEAGUE);
    EXPECT_FALSE(r.IsGradeB());
    EXPECT_EQ(0, r.GetSeasonCounter());
    EXPECT_EQ(0, r.GetCurRound());
    // Fatal, because the loop below indexes the ruler's rounds by the length of the real list.
    ASSERT_EQ(38, r.GetTotalRound());
    const FixtureRounds& real = CLeagueRuler::GetRealList(CL_ENGLAND_LEAGUE);
    for (size_t k = 0; k < real.size(); ++k)
        for (size_t i = 0; i < real[k].size(); ++i) {
            // Compared by round and by place in the round: the ruler keeps the order of the list.
            const MatchResult& m = r.GetRoundMatchResults((int)k)[i];
            EXPECT_EQ(real[k][i].home + 14, m.m_nTeamID[0]);
            EXPECT_EQ(real[k][i].away + 14, m.m_nTeamID[1]);
            // 0xFFFF is the mark of a match that has no score yet, so 0-0 stays a real result.
            EXPECT_EQ(0xFFFF, m.m_nGoals[0]);
            EXPECT_EQ(0xFFFF, m.m_nGoals[1]);
        }
    std::set<uint16_t> tableTeams;
    for (const TeamSortItem& t : r.GetTeamSorted())
        tableTeams.insert(t.teamId);
    EXPECT_EQ(GetCLTypeGradeATeamSet(CL_ENGLAND_LEAGUE), tableTeams);
    // One row for each squad member of each team in the table, 20 * 12 = 240.
    EXPECT_EQ(20u * kSquad, r.GetPlayerList().size());

    // Before the first match the table is in id order, after it the ranking.
    r.SortTeamScore();
    // Collects the ids in table order. Without any points the sort must leave them at 83 to 102.
    EXPECT_EQ(Range(83, 20), [&] {
        std::vector<uint16_t> v;
        for (const TeamSortItem& t : r.GetTeamSorted())
            v.push_back(t.teamId);
        return v;
    }());
    // Rankings count from 1: team 85 is third behind 83 and 84. A team that is not in this league
    // gives -1.
    EXPECT_EQ(3, r.GetRankingRound(85));
    EXPECT_EQ(-1, r.GetRankingRound(12));
    // Closes round 0 without a result from the user, so the scores come from the simulation.
    r.GotoNextRound();
    const std::vector<TeamSortItem> table = r.GetTeamSorted();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_GE(table[i - 1].points, table[i].points);
    // Ten draws would leave the whole table level. The fixed seed keeps this outcome from changing
    // between runs.
    EXPECT_GT(table[0].points, table.back().points);

    // Opponents in round order: the 19 others twice.
    const std::vector<uint16_t>& opponents = r.GetMyOpponentList();
    ASSERT_EQ(38u, opponents.size());
    std::map<uint16_t, int> count;
    for (size_t k = 0; k < opponents.size(); ++k) {
        ++count[opponents[k]];
        // The opponent list and the user's match records share the round index, whether the user
        // plays at home or away in that round.
        const MatchResult m = r.GetMyMatchResult((int)k);
        EXPECT_EQ(opponents[k], m.m_nTeamID[0] == 85 ? m.m_nTeamID[1] : m.m_nTeamID[0]);
    }
    // 38 rounds against 19 different teams, so each one must come up exactly twice.
    EXPECT_EQ(19u, count.size());
    for (const auto& c : count)
        EXPECT_EQ(2, c.second) << c.first;
}

// Each team here lies outside grade A of its league, so InitWithTrue has to choose grade B and a
// generic table of that size.
TEST_F(LeagueTest, StartsOutsideGradeAInGradeBWithTheGenericTable)
{
    struct Case {
        int type;
        uint16_t team;
        size_t teams;
    } cases[] = {{6, 110, 24}, {7, 150, 22}, {8, 200, 22}, {9, 240, 20}, {10, 270, 18}};
    for (const Case& c : cases) {
        TestLeague r;
        r.InitWithTrue(c.team, c.type);
        EXPECT_TRUE(r.IsGradeB()) << c.type;
        std::set<uint16_t> teams;
        for (const TeamSortItem& t : r.GetTeamSorted())
            teams.insert(t.teamId);
        EXPECT_EQ(GetCLTypeGradeBTeamSet((CL_TYPE)c.type), teams) << c.type;
        // The rounds are 2(n-1): 46 for 24 teams, 42 for 22, 38 for 20 and 34 for 18.
        ASSERT_EQ(2 * (c.teams - 1), r.GetTotalRound()) << c.type;
        // Runs on real team ids, so it also shows that each table position was given to one team
        // and no team was used twice.
        ExpectDoubleRoundRobin(std::set<int>(teams.begin(), teams.end()), r.m_rounds, RecordHome, RecordAway,
                               "grade B of type " + std::to_string(c.type));
        EXPECT_TRUE(r.HasMatch());
    }
    // A list of a size without a table leaves the ruler without rounds.
    TestLeague r;
    // There is no generic table for ten teams, so GetGenericTable gives an empty list and no
    // rounds can be built.
    std::vector<uint16_t> ten = Range(83, 10);
    r.InitTeams(ten, 83, CL_ENGLAND_LEAGUE);
    EXPECT_EQ(0, r.GetTotalRound());
    // InitTeams counts a new season even when it ends up without rounds, while InitWithTrue leaves
    // the counter at 0.
    EXPECT_EQ(1, r.GetSeasonCounter());
}

// A finished season's table with the user's team at position p of n.
void FinishAt(TestLeague& r, int type, bool gradeB, int n, int p, bool played = true)
{
    // Type 16 takes its teams from id 0, the others from the first grade-A id of their league.
    // GradeATeamSet starts at type 6, hence the shift.
    std::vector<uint16_t> teams = Range(type == 16 ? 0 : GradeATeamSet[type - 6][0], n);
    r.InitTeams(teams, teams[(size_t)p], type);
    // The grade is set by hand. The grade-B cases therefore run with grade-A ids, and the verdict
    // has to follow the flag and not the teams.
    r.m_bGradeB = gradeB;
    // Points fall from 100 by one per row. With no two rows level, sorting the table again cannot
    // move the user's team away from position p.
    for (int i = 0; i < n; ++i)
        r.m_table[(size_t)i].points = 100 - i;
    // A season counts as played out when the current round equals the number of rounds. Round 3
    // stands for one still running.
    r.m_nCurRound = played ? r.GetTotalRound() : 3;
}

// The top two of grade B go up. The bottom two go down from grade A where a grade B exists, and
// are out where there is none or they are already in grade B.
TEST_F(LeagueTest, SeasonVerdicts)
{
    // p counts from 0, so p = 18 of 20 is nineteenth place and the first of the bottom two.
    struct Case {
        int type;
        bool gradeB;
        int n, p;
        int verdict;
        bool gameOver;
    } cases[] = {
        {6, false, 20, 17, CLeagueRuler::RANKED_STAYS, false},      // third from bottom
        {6, false, 20, 18, CLeagueRuler::RANKED_RELEGATED, false},  // bottom two of grade A
        {10, false, 18, 17, CLeagueRuler::RANKED_RELEGATED, false},
        {6, false, 20, 0, CLeagueRuler::RANKED_STAYS, false},
        {6, true, 20, 1, CLeagueRuler::RANKED_PROMOTED, false},  // second in grade B
        {6, true, 20, 0, CLeagueRuler::RANKED_PROMOTED, false},
        {6, true, 20, 2, CLeagueRuler::RANKED_STAYS, false},
        {6, true, 20, 19, CLeagueRuler::RANKED_OUT, true},  // bottom two of grade B
        {11, false, 16, 14, CLeagueRuler::RANKED_OUT, true},
        {12, false, 20, 19, CLeagueRuler::RANKED_OUT, true},
        {13, false, 20, 18, CLeagueRuler::RANKED_OUT, true},
        {15, false, 18, 17, CLeagueRuler::RANKED_OUT, true},
        {16, false, 20, 18, CLeagueRuler::RANKED_OUT, true},
        {15, false, 18, 15, CLeagueRuler::RANKED_STAYS, false},
    };
    for (const Case& c : cases) {
        // A new ruler for each case, so that a game-over flag raised by one case cannot show up in
        // the next.
        TestLeague r;
        FinishAt(r, c.type, c.gradeB, c.n, c.p);
        EXPECT_EQ(c.verdict, r.GetGameRanked()) << c.type << " " << c.p;
        EXPECT_EQ(c.gameOver, r.IsGameOver()) << c.type << " " << c.p;
    }
    // Out before the season is played out: verdict 3 without the flag.
    TestLeague r;
    FinishAt(r, 12, false, 20, 19, false);
    EXPECT_EQ(CLeagueRuler::RANKED_OUT, r.GetGameRanked());
    EXPECT_FALSE(r.IsGameOver());
}

// Moves the user's row to position p of the table.
void PutUserAt(TestLeague& r, size_t p)
{
    // The whole row moves, points included, so the table may be out of points order afterwards. If
    // the loop meets the user's row again at p, it swaps it with itself, which changes nothing.
    for (TeamSortItem& row : r.m_table)
        if (row.teamId == r.GetMyTeamId())
            std::swap(row, r.m_table[p]);
}

// A set, because after a move the tests ask who is in the league and not in which order.
std::set<uint16_t> TeamsOf(CLeagueRuler& r)
{
    std::set<uint16_t> s;
    for (const TeamSortItem& t : r.GetTeamSorted())
        s.insert(t.teamId);
    return s;
}

TEST_F(LeagueTest, SeasonEndListsAndTheThreeMoves)
{
    // The picks from the other grade and their points are drawn, so one seed could hit the allowed
    // range by chance. Forty seasons make a wrong range likely to show.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        // Grade A of England, the user's team last: the table's last two go
        // down, two of the four strongest grade-B teams come up.
        {
            TestLeague r;
            r.InitWithTrue(90, CL_ENGLAND_LEAGUE);
            // Plays the whole season, so that the table carries real points and the verdict below
            // is a final one.
            while (r.GetCurRound() < r.GetTotalRound())
                r.GotoNextRound();
            PutUserAt(r, 19);
            std::vector<uint16_t> b(Range(103, 24));
            // 103-126 are the grade-B teams of this league. The comparison puts the strongest
            // first, so the first four are the candidates for promotion.
            std::stable_sort(b.begin(), b.end(), CDataBase::TeamAbilityComp);
            const std::set<uint16_t> strongest(b.begin(), b.begin() + 4);
            const std::vector<TeamSortItem> table = r.GetTeamSorted();
            // The order is fixed in both grades: items 0 and 1 go down, items 2 and 3 come up.
            // Teams from the played grade bring their table points with them.
            const std::vector<CLeagueRuler::GradeItem> items = r.GetUpDownGradeItems();
            ASSERT_EQ(4u, items.size());
            EXPECT_EQ(table[18].teamId, items[0].teamId);
            EXPECT_EQ(table[18].points, items[0].points);
            EXPECT_EQ(90, items[1].teamId);
            EXPECT_EQ(table[19].points, items[1].points);
            EXPECT_TRUE(strongest.count(items[2].teamId)) << items[2].teamId;
            EXPECT_TRUE(strongest.count(items[3].teamId)) << items[3].teamId;
            EXPECT_NE(items[2].teamId, items[3].teamId);
            // The grade that was not played has no table, so its points are drawn. The ranges
            // 41-66 and 37-40 do not overlap, which keeps the first team above the second.
            EXPECT_GE(items[2].points, 41);
            EXPECT_LE(items[2].points, 66);
            EXPECT_GE(items[3].points, 37);
            EXPECT_LE(items[3].points, 40);
            EXPECT_EQ(CLeagueRuler::RANKED_RELEGATED, r.GetGameRanked());

            // The user goes down: the new grade B holds the user's team.
            TestLeague down = r;
            // Works on a copy, so that the other move below starts from the same finished season.
            // The checks also need the copy to move the teams already listed and not to draw new
            // ones.
            down.Degrade();
            std::set<uint16_t> league = TeamsOf(down);
            EXPECT_TRUE(down.IsGradeB());
            // Two teams leave and two arrive, so the league keeps its 24 teams.
            EXPECT_EQ(24u, league.size());
            EXPECT_TRUE(league.count(90));
            EXPECT_TRUE(league.count(items[0].teamId));
            // A promoted team must be gone from here, or it would play in both grades.
            EXPECT_FALSE(league.count(items[2].teamId) || league.count(items[3].teamId));
            EXPECT_EQ(1, down.GetSeasonCounter());
            EXPECT_EQ(0, down.GetCurRound());
            // The new season has its fixtures at once: 2 * (24 - 1) = 46 rounds.
            EXPECT_EQ(46, down.GetTotalRound());
            EXPECT_TRUE(down.HasMatch());

            // Staying: the same number of teams, the four exchanged.
            TestLeague same = r;
            same.SameGrade();
            league = TeamsOf(same);
            EXPECT_FALSE(same.IsGradeB());
            EXPECT_EQ(20u, league.size());
            EXPECT_TRUE(league.count(items[2].teamId) && league.count(items[3].teamId));
            // Of the two relegated teams only item 0 is checked, because item 1 is the user's own
            // team.
            EXPECT_FALSE(league.count(items[0].teamId));
            EXPECT_EQ(38, same.GetTotalRound());
        }
        // Grade B of Italy, the user's team first: two of the weaker grade-A
        // teams (from the fifteenth strongest down) go down, the table's top
        // two come up.
        {
            TestLeague r;
            // Team 150 lies past the grade-A ids 127-146 of this league, so the season is played
            // in grade B.
            r.InitWithTrue(150, CL_ITALY_LEAGUE);
            while (r.GetCurRound() < r.GetTotalRound())
                r.GotoNextRound();
            PutUserAt(r, 0);
            std::vector<uint16_t> a(Range(127, 20));
            std::stable_sort(a.begin(), a.end(), CDataBase::TeamAbilityComp);
            // Index 14 is the fifteenth strongest of twenty, which leaves six candidates for
            // relegation.
            const std::set<uint16_t> weaker(a.begin() + 14, a.end());
            const std::vector<TeamSortItem> table = r.GetTeamSorted();
            const std::vector<CLeagueRuler::GradeItem> items = r.GetUpDownGradeItems();
            EXPECT_TRUE(weaker.count(items[0].teamId)) << items[0].teamId;
            EXPECT_TRUE(weaker.count(items[1].teamId)) << items[1].teamId;
            EXPECT_NE(items[0].teamId, items[1].teamId);
            // Again two ranges that do not overlap, 27-32 and 22-26, so the first of the two
            // always has more points.
            EXPECT_GE(items[0].points, 27);
            EXPECT_LE(items[0].points, 32);
            EXPECT_GE(items[1].points, 22);
            EXPECT_LE(items[1].points, 26);
            EXPECT_EQ(150, items[2].teamId);
            EXPECT_EQ(table[0].points, items[2].points);
            EXPECT_EQ(table[1].teamId, items[3].teamId);
            EXPECT_EQ(table[1].points, items[3].points);
            EXPECT_EQ(CLeagueRuler::RANKED_PROMOTED, r.GetGameRanked());

            // The user goes up: the new grade A holds the user's team.
            TestLeague up = r;
            // The move up is the reverse of Degrade above: items 2 and 3 join the new league and
            // items 0 and 1 must be missing from it.
            up.Upgrade();
            const std::set<uint16_t> league = TeamsOf(up);
            EXPECT_FALSE(up.IsGradeB());
            EXPECT_EQ(20u, league.size());
            EXPECT_TRUE(league.count(150) && league.count(items[3].teamId));
            EXPECT_FALSE(league.count(items[0].teamId) || league.count(items[1].teamId));
            EXPECT_EQ(38, up.GetTotalRound());

            // Staying in grade B: 22 teams again.
            TestLeague same = r;
            same.SameGrade();
            EXPECT_TRUE(same.IsGradeB());
            // The size is that of this grade B, 22 teams, and not the 24 of the league above.
            EXPECT_EQ(22u, TeamsOf(same).size());
        }
    }
}

TEST_F(LeagueTest, ComputerTeamsGetTheirCardsEachRound)
{
    // Over many rounds a computer match shows 3.5-4 yellow cards and
    // 0.1-0.2 red ones; a team gets at most four yellows and one red a round.
    for (int n : {12, 16, 20}) {
        int yellows = 0, reds = 0, matches = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Math::SeedRandom(seed);
            TestLeague r;
            // Teams 0 to n-1 with team 5 as the user's, so the same code runs for all three league
            // sizes.
            std::vector<uint16_t> teams = Range(0, n);
            r.InitTeams(teams, 5, CL_NATIONAL_LEAGUE);
            r.GotoNextRound();
            int playerYellows = 0, playerReds = 0, roundYellows = 0, roundReds = 0;
            for (const TeamSortItem& t : r.GetTeamSorted()) {
                roundYellows += t.yellowCards;
                roundReds += t.redCards;
                EXPECT_LE(t.yellowCards, 4);
                EXPECT_LE(t.redCards, 1);
                // The user's team must get no cards from the simulation when a round is closed
                // like this.
                if (t.teamId == 5) {
                    EXPECT_EQ(0, t.yellowCards + t.redCards);
                }
            }
            for (const PlayerGoalAssist& p : r.GetPlayerList()) {
                playerYellows += p.yellowTotal;
                playerReds += p.redTotal;
                // Ids are team * 12 + place, so place 11 is the one player outside the starting
                // eleven and must not be carded.
                if (p.yellowTotal || p.redTotal) {
                    EXPECT_LT(p.playerId % kSquad, 11) << "a starter";
                }
            }
            // The table and the player list record the same cards separately, so their sums have
            // to agree in each round.
            EXPECT_EQ(roundYellows, playerYellows) << n;
            EXPECT_EQ(roundReds, playerReds) << n;
            yellows += roundYellows;
            reds += roundReds;
            // The user's match is not a computer match and is left out: 20 teams give 10 - 1 = 9
            // matches a round.
            matches += n / 2 - 1;
        }
        // The limits are scaled to whole numbers. With n = 12 there are 5 * 40 = 200 matches,
        // which allows 700-800 yellow cards and 20-40 red ones.
        EXPECT_GE(yellows, matches * 35 / 10) << n;
        EXPECT_LE(yellows, matches * 4) << n;
        EXPECT_GE(reds * 10, matches) << n;
        EXPECT_LE(reds * 5, matches) << n;
    }
}

// Answers the scripted value for every draw.
int Scripted(void* context, int) { return *static_cast<int*>(context); }

TEST_F(LeagueTest, WeatherOddsByLeagueAndPhase)
{
    // fine and rain are percentages and the rest is snow: 70 and 25 leave 5. The rounds count from
    // 0 and mostly sit on both sides of a phase change, such as 12 and 13 or 23 and 24.
    struct Case {
        int type, round, fine, rain;
    } cases[] = {
        {6, 0, 70, 25},   {6, 12, 70, 25},  {6, 13, 50, 40},  {6, 23, 50, 40},  {6, 24, 60, 35},
        {7, 12, 75, 25},  {7, 13, 50, 45},  {7, 24, 65, 35},  {8, 12, 75, 25},  {8, 13, 70, 30},
        {8, 37, 70, 30},  {9, 12, 75, 25},  {9, 13, 65, 30},  {9, 24, 65, 35},  {10, 10, 70, 25},
        {10, 11, 60, 25}, {10, 22, 60, 25}, {10, 23, 60, 35}, {11, 9, 70, 25},  {11, 10, 60, 25},
        {11, 19, 60, 25}, {11, 20, 60, 35}, {12, 12, 60, 40}, {12, 13, 80, 20}, {12, 24, 65, 35},
        {13, 12, 60, 40}, {13, 13, 70, 30}, {13, 24, 60, 40}, {15, 0, 60, 40},  {15, 23, 70, 30},
        {15, 33, 60, 40}, {16, 12, 75, 25}, {16, 13, 60, 30}, {16, 24, 60, 35}, {14, 13, 70, 30},
        {3, 30, 75, 25},
    };
    for (const Case& c : cases) {
        TestLeague r;
        std::vector<uint16_t> teams = Range(0, 20);
        r.InitTeams(teams, 0, c.type);
        // Jumps straight to the round, since the weather depends on the type and the round and not
        // on results.
        r.m_nCurRound = c.round;
        // Fine below fine, rain below fine + rain, snow from there.
        const int probes[][2] = {{c.fine - 1, 0}, {c.fine, 1}, {c.fine + c.rain - 1, 1}, {c.fine + c.rain, 2}};
        for (const auto& probe : probes) {
            if (probe[0] > 99)
                continue;  // no snow when fine and rain make 100
            int value = probe[0];
            Math::SetRandomSource(Scripted, &value);
            EXPECT_EQ(probe[1], r.GetWeather()) << c.type << " round " << c.round << " draw " << value;
            // Taken out inside the loop, because the source points to value, which ends with this
            // pass, and the next ruler should be set up on normal draws.
            Math::SetRandomSource(nullptr, nullptr);
        }
    }
    // Day in 40 of 100 draws.
    TestLeague r;
    // 39 and 40 are the two sides of the limit, 0 and 99 the ends of the range.
    for (int value : {0, 39, 40, 99}) {
        Math::SetRandomSource(Scripted, &value);
        EXPECT_EQ(value < 40 ? 0 : 1, r.GetDayNight()) << value;
        Math::SetRandomSource(nullptr, nullptr);
    }
}

TEST_F(LeagueTest, TitlesAndAwards)
{
    // The user's team tops the table: no title before the last round.
    TestLeague r;
    FinishAt(r, 6, false, 20, 0, false);
    EXPECT_FALSE(r.IsWin());
    EXPECT_TRUE(r.GetResultInfos().empty());
    // The user's team already leads the table. Moving the round to the end is all it takes to turn
    // the lead into a title.
    r.m_nCurRound = r.GetTotalRound();
    r.m_nSeasonCounter = 4;
    EXPECT_TRUE(r.IsLastRound());
    EXPECT_TRUE(r.IsWin());
    const std::vector<SeasonResultInfo> infos = r.GetResultInfos();
    ASSERT_FALSE(infos.empty());
    // Despite its name, this field carries the season counter.
    EXPECT_EQ(4, infos[0].unused);
    EXPECT_EQ(6, infos[0].kind);
    EXPECT_EQ(6, infos[0].competition);
    EXPECT_EQ(83, infos[0].teamId);
    // The title goes to a team, so the player field holds the 0xFFFF mark.
    EXPECT_EQ(0xFFFF, infos[0].playerId);
    // A grade-B season reports nothing, whatever the position.
    r.m_bGradeB = true;
    EXPECT_TRUE(r.GetResultInfos().empty());

    // The awards depend on the number of teams: 12 get the lower amounts, 16 and 20 the higher
    // ones.
    struct Case {
        int n;
        int champion, win, draw, goal, boot, assists, mvp;
    } cases[] = {{12, 1000, 30, 10, 10, 150, 150, 150}, {20, 2000, 50, 30, 20, 250, 250, 250},
                 {16, 2000, 50, 30, 20, 250, 250, 250}};
    for (const Case& c : cases) {
        TestLeague a;
        std::vector<uint16_t> teams = Range(0, c.n);
        a.InitTeams(teams, 0, CL_NATIONAL_LEAGUE);
        EXPECT_EQ(c.champion, a.ChampionAward()) << c.n;
        EXPECT_EQ(c.win, a.WinAward()) << c.n;
        EXPECT_EQ(c.draw, a.DrawAward()) << c.n;
        EXPECT_EQ(0, a.LoseAward()) << c.n;
        EXPECT_EQ(c.goal, a.GoalAward()) << c.n;
        EXPECT_EQ(c.boot, a.GoldenBootAward()) << c.n;
        EXPECT_EQ(c.assists, a.AssistLeaderAward()) << c.n;
        EXPECT_EQ(c.mvp, a.MVPAward()) << c.n;
    }
}

std::vector<uint8_t> SaveBytes(CLeagueRuler& r, bool settingsOnly = false)
{
    // The stream is sized for the full record. A settings-only save fills just its beginning, so
    // the position and not the size tells how many bytes were written.
    CMemoryStream out(r.GetLeagueRecordSize());
    r.Save(out, settingsOnly);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

TEST_F(LeagueTest, RecordSavesAndReloadsTheSameState)
{
    TestLeague r;
    // Team 120 belongs to grade B, which makes the first byte of the record 1 and lets the test
    // see that the grade is restored.
    r.InitWithTrue(120, CL_ENGLAND_LEAGUE);
    for (int i = 0; i < 5; ++i)
        r.GotoNextRound();
    // 200 is above 127, so the signed reading gives 200 - 256 = -56.
    r.m_nSeasonCounter = 200;  // one byte, read back signed
    r.m_bGameOver = true;
    const std::vector<uint8_t> bytes = SaveBytes(r);
    ASSERT_EQ((size_t)r.GetLeagueRecordSize(), bytes.size());
    // The league's own prefix comes before the common record: grade, season counter and game-over
    // flag, one byte each.
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(200, bytes[1]);
    EXPECT_EQ(1, bytes[2]);

    // The target is a new ruler without teams, so whatever it holds afterwards must come from the
    // record.
    std::unique_ptr<IMatchRuler> fresh = RulerFactory::CreateTypeRuler(CL_ENGLAND_LEAGUE);
    CLeagueRuler* loaded = dynamic_cast<CLeagueRuler*>(fresh.get());
    ASSERT_NE(nullptr, loaded);
    CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
    loaded->Load(in, false, false);
    ASSERT_TRUE(loaded->LastLoadSucceeded());
    // The reader must consume exactly what was written, or whatever is read next from the stream
    // would start at the wrong byte.
    EXPECT_EQ((int)bytes.size(), in.GetPosition());
    EXPECT_TRUE(loaded->IsGradeB());
    EXPECT_TRUE(loaded->IsGameOver());
    EXPECT_EQ(-56, loaded->GetSeasonCounter());
    EXPECT_EQ(5, loaded->GetCurRound());
    EXPECT_EQ(r.GetMyOpponentList(), loaded->GetMyOpponentList());
    // Saving again and comparing the bytes covers the saved fields that are not checked one by
    // one.
    EXPECT_EQ(bytes, SaveBytes(*loaded));

    // The settings form: three bytes, the game-over byte read but not applied.
    TestLeague s;
    const std::vector<uint8_t> settings = SaveBytes(r, true);
    EXPECT_EQ((size_t)CLeagueRuler::kPrefixSize + CMatchRuler::kSettingsSize, settings.size());
    CMemoryStream sin(const_cast<uint8_t*>(settings.data()), (int)settings.size());
    s.Load(sin, true, false);
    EXPECT_TRUE(s.LastLoadSucceeded());
    EXPECT_FALSE(s.IsGameOver());
    EXPECT_TRUE(s.IsGradeB());
    EXPECT_EQ(-56, s.GetSeasonCounter());
    EXPECT_EQ(120, s.GetMyTeamId());

    // A record cut short leaves the ruler as it was.
    TestLeague cut;
    // Has another user team and another grade than the record, so a partly applied load would
    // change its saved bytes.
    cut.InitWithTrue(85, CL_ENGLAND_LEAGUE);
    const std::vector<uint8_t> before = SaveBytes(cut);
    // Only the last ten bytes are missing, so most of the record can be read before the failure
    // appears. Nothing of it may have been applied by then.
    CMemoryStream short_(const_cast<uint8_t*>(bytes.data()), (int)bytes.size() - 10);
    cut.Load(short_, false, false);
    EXPECT_FALSE(cut.LastLoadSucceeded());
    EXPECT_EQ(before, SaveBytes(cut));
}

}  // namespace
