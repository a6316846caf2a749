// The national-team cup on a small database: the draws of the five cups
// around the user's team, the group fixtures and tables, the pairing after
// the group stage, computer results that are never level, level results the
// user records in a knockout round, the third-place match, the stage and
// bracket queries, and the record saved and reloaded round by round.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/CupRules.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// 0xFFFF fills any slot without a value: a team not yet known and the goals of a match not yet
// played both read as kNone.
const uint16_t kNone = 0xFFFF;
enum { kNationalTeams = 74, kSquad = 11 };

// Every national team holds eleven players (a keeper and ten outfield
// players); team t has the rank 55 + t % 25.
class CupRulerTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    // Builds 406 teams, but only the first 74 get players; the others have just a rank. Being
    // fatal, a failed load keeps the test body from running on an empty database.
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = 0; t < kNationalTeams; ++t)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(t * kSquad + k);
                // The squad splits 1-4-3-3: index 0 gets 0x1, 1 to 4 get 0x2, 5 to 7 get 0x40 and
                // 8 to 10 get 0x400.
                p.positions = k == 0 ? 0x1 : k < 5 ? 0x2 : k < 8 ? 0x40 : 0x400;
                players.push_back(p);
                // A player's id is his index in players, so the ids must follow the push order:
                // team 2's player 3 is 2 * 11 + 3 = 25. Shirts count from 1.
                teams[(size_t)t].ids.push_back((int16_t)(t * kSquad + k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(55 + t % 25);
        ASSERT_TRUE(LoadDatabase(teams, players));
        // Gives tests that do not seed for themselves a fixed starting point, so their draws
        // repeat from run to run.
        Math::SeedRandom(11);
    }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

};

// Opens the protected state for the tests.
class TestCup : public CCupRuler {
public:
    using CMatchRuler::m_nCurRound;
    using CMatchRuler::m_table;
};

// The result indexes the four-element counters of the draw test: 0 Europe, 1 Asia, 2 America, 3
// Africa. An id in none of them gives -1, which callers must rule out before indexing.
int Continent(uint16_t id)
{
    if (CTeamGroup::IsEurope(id))
        return 0;
    if (CTeamGroup::IsAsia(id))
        return 1;
    if (CTeamGroup::IsAmerica(id))
        return 2;
    if (CTeamGroup::IsAfrica(id))
        return 3;
    return -1;
}

// A plain TEST without the fixture, so this draw is made without loading the 406-team database;
// only the seed and the user's id vary.
TEST(CupRulerDraw, WorldCupOverAThousandSeeds)
{
    // Users from every continent, fixed qualifiers among them, and a club
    // (which takes no part).
    const uint16_t users[] = {0, 2, 7, 12, 1, 20, 35, 37, 47, 36, 41, 51, 48, 61, 62, 66, 69, 73, 100};
    // How often each team takes the fifth African place, next to the four that are always drawn.
    std::map<uint16_t, int> africanFifth;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        // The seed also walks the 19 users in turn: seed 1 takes users[1], seed 19 wraps round to
        // users[0]. Each user therefore gets 52 or 53 of the 1000 seeds.
        const uint16_t user = users[seed % (sizeof users / sizeof users[0])];
        Math::SeedRandom(seed);
        const std::vector<uint16_t> list = CCupRuler::GetWorldCupTeams(user);
        // Fatal, because the group loop below reads list[0] to list[31] without another check.
        ASSERT_EQ(32u, list.size()) << seed;
        const std::set<uint16_t> distinct(list.begin(), list.end());
        ASSERT_EQ(32u, distinct.size()) << seed;
        EXPECT_EQ(user <= 73 ? 1 : 0, (int)std::count(list.begin(), list.end(), user)) << seed;
        int perContinent[4] = {0, 0, 0, 0};
        // Group g is the four consecutive entries from 4 * g. Each group has one American team,
        // groups 0 to 4 one African, and groups 0, 1, 5, 6 and 7 one Asian; Europe fills the rest.
        // That is one European team in groups 0 and 1 and two in the other six, hence 2 + 12 = 14
        // below.
        for (int g = 0; g < 8; ++g) {
            int n[4] = {0, 0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                const int c = Continent(list[(size_t)(4 * g + s)]);
                // Must come before the counters are touched: -1 would write in front of both
                // arrays.
                ASSERT_GE(c, 0) << seed;
                ++n[c];
                ++perContinent[c];
            }
            EXPECT_EQ(1, n[2]) << "seed " << seed << " group " << g;
            EXPECT_GE(n[0], 1) << "seed " << seed << " group " << g;
            EXPECT_EQ(g <= 4 ? 1 : 0, n[3]) << "seed " << seed << " group " << g;
            EXPECT_EQ(g <= 1 || g >= 5 ? 1 : 0, n[1]) << "seed " << seed << " group " << g;
        }
        EXPECT_EQ(14, perContinent[0]);
        EXPECT_EQ(5, perContinent[1]);
        EXPECT_EQ(8, perContinent[2]);
        EXPECT_EQ(5, perContinent[3]);
        // The fixed qualifiers are always there.
        for (uint16_t fixed : {0, 2, 7, 10, 12, 37, 38, 39, 51, 52, 53, 54})
            EXPECT_EQ(1, (int)distinct.count(fixed)) << "seed " << seed << " team " << fixed;
        // Africa: 62, 64, 65, 68 always; with an African user not among them
        // the user is the fifth, else 69 or a random African team.
        for (uint16_t fixed : {62, 64, 65, 68})
            EXPECT_EQ(1, (int)distinct.count(fixed)) << seed;
        std::set<uint16_t> africa;
        for (uint16_t id : list)
            if (Continent(id) == 3)
                africa.insert(id);
        // These three users are African but not among the four regulars, so they must take the
        // fifth place themselves. User 62 is already a regular and is kept out of the tally, which
        // then covers non-African users only.
        if (user == 66 || user == 69 || user == 73) {
            EXPECT_EQ((std::set<uint16_t>{62, 64, 65, 68, user}), africa) << seed;
        } else if (user != 62) {
            for (uint16_t id : africa)
                if (id != 62 && id != 64 && id != 65 && id != 68)
                    ++africanFifth[id];
        }
    }
    // Without an African user the fifth is 69 half of the time.
    ASSERT_FALSE(africanFifth.empty());
    int total = 0;
    for (const auto& e : africanFifth)
        total += e.second;
    // The tally holds 792 draws: 1000 less 52 for each of the four African users. Half would be
    // about 396, so the bound of 264 leaves wide room for chance. Note that operator[] adds the
    // key 69 if it is absent, which the size check after it would count.
    EXPECT_GT(africanFifth[69], total / 3);
    EXPECT_GT(africanFifth.size(), 2u);
}

// The user must be in the list even when his team is outside the cup's pool, as with 40 in the
// Europe cup or 47 and 3 in the Asia cup. Every other entry has to come from the pool.
TEST(CupRulerDraw, ContinentalCupsHoldTheUserOnceAndTheirPoolsOnly)
{
    // One row per cup: its static draw function, the expected list size, the inclusive id range of
    // the pool and three users to try.
    struct Case {
        std::vector<uint16_t> (*build)(uint16_t);
        size_t size;
        int first, last;
        uint16_t users[3];
    } cases[] = {
        {CCupRuler::GetEuropeCupTeamIds, 16, 0, 35, {0, 35, 40}},
        {CCupRuler::GetAsiaCupTeamIds, 8, 36, 46, {36, 47, 3}},
        {CCupRuler::GetAmericaCupTeamIds, 8, 48, 61, {48, 61, 0}},
        {CCupRuler::GetAfricaCupTeamIds, 8, 62, 73, {62, 73, 10}},
    };
    for (const Case& c : cases)
        for (uint16_t user : c.users)
            for (unsigned seed = 1; seed <= 200; ++seed) {
                Math::SeedRandom(seed);
                const std::vector<uint16_t> list = c.build(user);
                ASSERT_EQ(c.size, list.size());
                EXPECT_EQ(c.size, std::set<uint16_t>(list.begin(), list.end()).size());
                EXPECT_EQ(1, (int)std::count(list.begin(), list.end(), user));
                // The user is skipped because he may lie outside the range; the count above has
                // already shown that he appears exactly once.
                for (uint16_t id : list)
                    if (id != user) {
                        EXPECT_GE(id, c.first);
                        EXPECT_LE(id, c.last);
                    }
            }
}

TEST_F(CupRulerTest, GroupFixturesAndTheLayoutOfEachCup)
{
    // The layout is the number of matches in each round. World cup: 32 teams play 16 matches in
    // each of three group rounds, then 16 teams go on to 8, 4, 2, 1. The eight-team cups start
    // directly with 4, and the league type yields no rounds at all.
    struct Case {
        int type;
        std::vector<size_t> layout;
    } cases[] = {
        {CL_WORLD_CUP, {16, 16, 16, 8, 4, 2, 1}}, {CL_EUROPE_CUP, {8, 8, 8, 4, 2, 1}}, {CL_ASIA_CUP, {4, 2, 1}},
        {CL_AMERICA_CUP, {4, 2, 1}},              {CL_AFRICA_CUP, {4, 2, 1}},         {CL_ENGLAND_LEAGUE, {}},
    };
    for (const Case& c : cases) {
        TestCup r;
        // Each continental cup gets a user from its own pool; the remaining types use team 5.
        r.InitTeams(c.type == CL_ASIA_CUP ? 40 : c.type == CL_AMERICA_CUP ? 50 : c.type == CL_AFRICA_CUP ? 70 : 5,
                    c.type);
        std::vector<size_t> layout;
        for (const std::vector<MatchResult>& round : r.GetRounds())
            layout.push_back(round.size());
        EXPECT_EQ(c.layout, layout) << c.type;
        EXPECT_EQ(c.type, r.GetCLType());
        EXPECT_EQ(0, r.GetCurRound());
    }
    // A group of the list form: t0-t1 t2-t3, t3-t0 t2-t1, t0-t2 t1-t3.
    TestCup r;
    // Ids equal to their list positions make the fixtures readable: group g holds 4 * g to 4 * g +
    // 3, so the user's team 4 opens the second group.
    std::vector<uint16_t> list;
    for (uint16_t id = 0; id < 16; ++id)
        list.push_back(id);
    r.InitTeams(list, 4, CL_EUROPE_CUP);
    // The second group's fixtures, one row per round, as home, away, home, away. Round 1 is t3-t0
    // and t2-t1, which gives 7-4 and 6-5.
    const uint16_t want[3][4] = {{4, 5, 6, 7}, {7, 4, 6, 5}, {4, 6, 5, 7}};
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 2; ++k) {
            // A group has two matches per round, so the second group owns matches 2 and 3.
            const MatchResult& m = r.GetRounds()[(size_t)round][(size_t)(2 + k)];
            EXPECT_EQ(want[round][2 * k], m.m_nTeamID[0]);
            EXPECT_EQ(want[round][2 * k + 1], m.m_nTeamID[1]);
            EXPECT_EQ(kNone, m.m_nGoals[0]);
        }
    // The knockout rounds exist from the start but hold no teams. The AND of two ids is 0xFFFF
    // only when both are 0xFFFF, so one comparison covers both sides.
    for (size_t round = 3; round < 6; ++round)
        for (const MatchResult& m : r.GetRounds()[round])
            EXPECT_EQ(kNone, m.m_nTeamID[0] & m.m_nTeamID[1]);
}

TEST_F(CupRulerTest, GroupStageTablesThenTheKnockoutPairs)
{
    for (int type : {CL_WORLD_CUP, CL_EUROPE_CUP})
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Math::SeedRandom(seed);
            TestCup r;
            r.InitTeams(3, type);
            // Two matches per group and round: 16 / 2 = 8 groups in the world cup, 8 / 2 = 4 in
            // the Europe cup.
            const size_t groups = r.GetRounds()[0].size() / 2;
            // Membership is taken before the first round, since later sorts move rows about inside
            // each group's slice of four.
            std::vector<std::set<uint16_t>> members(groups);
            for (size_t i = 0; i < 4 * groups; ++i)
                members[i / 4].insert(r.m_table[i].teamId);
            for (int round = 0; round < 3; ++round) {
                EXPECT_FALSE(r.IsGameOver()) << round;
                EXPECT_TRUE(r.IsGrouped());
                EXPECT_EQ(0, r.GetMatchType());
                r.GotoNextRound();
                // The rows stay in their group slice.
                for (size_t i = 0; i < 4 * groups; ++i)
                    ASSERT_EQ(1u, members[i / 4].count(r.m_table[i].teamId)) << seed << " round " << round;
                // In the group stage GetRankingRound is the 1-based place in
                // the whole table: the winner of group B is 5.
                if (round < 2) {
                    // Row 4 is the first of group B, so its place is 4 + 1. The check stops before
                    // the third round's result, after which the cup is in its knockout stage and
                    // this numbering no longer applies.
                    EXPECT_EQ(5, r.GetRankingRound(r.m_table[4].teamId));
                }
            }
            // Each group's slice is in ranking order.
            for (size_t g = 0; g < groups; ++g)
                for (size_t k = 0; k + 1 < 4; ++k)
                    EXPECT_GE(r.m_table[4 * g + k].points, r.m_table[4 * g + k + 1].points);
            // A1-B2, C1-D2, B1-A2, D1-C2 (then E1-F2, G1-H2, F1-E2, H1-G2).
            const int order[8][2] = {{0, 1}, {2, 3}, {1, 0}, {3, 2}, {4, 5}, {6, 7}, {5, 4}, {7, 6}};
            const std::vector<MatchResult>& knockout = r.GetRounds()[3];
            ASSERT_EQ(groups, knockout.size());
            for (size_t i = 0; i < groups; ++i) {
                // Group winners sit at row 4 * g and runners-up one row below. For i = 2 the pair
                // {1, 0} reads rows 4 and 1, which is B1 against A2. The Europe cup uses only the
                // first four pairs.
                EXPECT_EQ(r.m_table[(size_t)(4 * order[i][0])].teamId, knockout[i].m_nTeamID[0]) << seed << " " << i;
                EXPECT_EQ(r.m_table[(size_t)(4 * order[i][1] + 1)].teamId, knockout[i].m_nTeamID[1]) << seed << " " << i;
            }
            EXPECT_EQ(r.GetEliminationTeams().size(), 2 * groups);
            EXPECT_TRUE(r.IsElimination());
            EXPECT_EQ(1, r.GetMatchType());
            // The next sort orders the whole table.
            r.GotoNextRound();
            // From here the group slices are gone, so the pairings above had to be checked before
            // this round was played.
            for (size_t i = 0; i + 1 < r.m_table.size(); ++i)
                EXPECT_GE(r.m_table[i].points, r.m_table[i + 1].points);
            // The winners of matches 0 and 1 meet in the next round's match 0.
            EXPECT_EQ(CupRules::MatchWinner(r.GetRounds()[3][0]), r.GetRounds()[4][0].m_nTeamID[0]);
            EXPECT_EQ(CupRules::MatchWinner(r.GetRounds()[3][1]), r.GetRounds()[4][0].m_nTeamID[1]);
        }
}

TEST_F(CupRulerTest, ComputerMatchesAreNeverLevelAndEveryCupEndsWithAWinner)
{
    const int types[] = {CL_WORLD_CUP, CL_EUROPE_CUP, CL_ASIA_CUP, CL_AMERICA_CUP, CL_AFRICA_CUP};
    const uint16_t users[] = {9, 20, 40, 55, 66};
    for (int k = 0; k < 5; ++k)
        for (unsigned seed = 1; seed <= 30; ++seed) {
            Math::SeedRandom(seed);
            TestCup r;
            r.InitTeams(users[k], types[k]);
            // No result is ever recorded for the user, so his matches are played by the computer
            // too.
            while (r.GetCurRound() < r.GetTotalRound())
                r.GotoNextRound();
            for (const std::vector<MatchResult>& round : r.GetRounds())
                for (const MatchResult& m : round) {
                    ASSERT_NE(kNone, m.m_nTeamID[0]);
                    ASSERT_NE(kNone, m.m_nTeamID[1]);
                    // An unplayed match would fail here as well, because both of its goal fields
                    // hold kNone and are equal.
                    ASSERT_NE(m.m_nGoals[0], m.m_nGoals[1]);
                }
            EXPECT_TRUE(r.IsGameOver());
            EXPECT_NE(kNone, CupRules::MatchWinner(r.GetRounds().back()[0]));
        }
}

TEST_F(CupRulerTest, UsersLevelKnockoutResultNeverAdvancesAnEmptySlot)
{
    // No shoot-out winner reported: the home team goes through; a reported
    // shoot-out winner goes through whether it played home or away.
    for (int reported = 0; reported < 3; ++reported) {
        // The same seed for all three cases gives the same draw, so only the reported shoot-out
        // winner differs.
        Math::SeedRandom(4);
        TestCup r;
        r.InitTeams(40, CL_ASIA_CUP);
        // A copy, so the teams stay at hand after the result is recorded.
        const MatchResult mine = r.GetMyMatchResult(0);
        const uint16_t home = mine.m_nTeamID[0], away = mine.m_nTeamID[1];
        const uint16_t shootOut = reported == 0 ? kNone : reported == 1 ? home : away;
        // The shoot-out winner must be reported before the score: recording the score fills the
        // next round at once, and a level match needs its winner by then.
        if (shootOut != kNone)
            r.SetCurPenaltyWinner(shootOut);
        r.SetCurMatchRecord(Result(home, away, 1, 1));
        int index = 0;
        while (r.GetRounds()[0][(size_t)index].m_nTeamID[0] != home)
            ++index;
        // Match i feeds match i / 2 of the next round, on side i % 2. The winner of match 3 thus
        // becomes the away team of match 1.
        const uint16_t through = r.GetRounds()[1][(size_t)index / 2].m_nTeamID[index % 2];
        EXPECT_EQ(reported == 2 ? away : home, through) << reported;
        EXPECT_NE(kNone, CupRules::MatchWinner(r.GetRounds()[0][(size_t)index]));
        // Every slot is filled, not only the user's: recording his result also settles the other
        // matches of the round.
        for (const MatchResult& m : r.GetRounds()[1]) {
            EXPECT_NE(kNone, m.m_nTeamID[0]);
            EXPECT_NE(kNone, m.m_nTeamID[1]);
        }
    }
    // A level group result stays a draw.
    Math::SeedRandom(4);
    TestCup g;
    g.InitTeams(5, CL_EUROPE_CUP);
    const MatchResult mine = g.GetMyMatchResult(0);
    g.SetCurMatchRecord(Result(mine.m_nTeamID[0], mine.m_nTeamID[1], 1, 1));
    EXPECT_EQ(1, g.GetMyMatchResult(0).m_nGoals[0]);
    EXPECT_EQ(1, g.GetMyMatchResult(0).m_nGoals[1]);
    // This is the team's first match, so the single point of the draw is its whole total.
    EXPECT_EQ(1, g.GetMyTeamItem()->points);
}

TEST_F(CupRulerTest, ThirdPlaceMatchAndTheSeasonAccount)
{
    // The rows are third place, lost final and title. IsWin and the ranking follow the last match
    // played: winning it gives 7, the number of rounds, even when it was for third place, while
    // losing it gives 6, the index of that round. Only the title line and m_bPlaysFinal tell third
    // place from the title.
    struct Case {
        bool winSemi, winLast;
        int code;        // the title line
        int ranking;     // GetRankingRound of the user's team at the end
        uint8_t final_;  // m_bPlaysFinal
    } cases[] = {{false, true, 26, 7, 0}, {true, false, 25, 6, 1}, {true, true, CL_WORLD_CUP, 7, 1}};
    for (const Case& c : cases) {
        Math::SeedRandom(21);
        TestCup r;
        r.SetHas3rd(true);
        std::vector<uint16_t> list;
        for (uint16_t id = 0; id < 32; ++id)
            list.push_back(id);
        r.InitTeams(list, 0, CL_WORLD_CUP);
        // Straight to the semi-finals: 0-1 and 2-3.
        r.GetRounds()[5][0] = Result(0, 1, kNone, kNone);
        r.GetRounds()[5][1] = Result(2, 3, kNone, kNone);
        // Moving the round index by hand skips rounds 0 to 4, whose matches stay unplayed; only
        // the two semi-final pairs entered above matter from here on.
        r.m_nCurRound = 5;
        // The user's team 0 wins 1-0 or loses 0-1. The other semi-final is settled in the same
        // call, so its winner and loser can be read just below.
        RecordMine(r, c.winSemi ? 1 : 0, c.winSemi ? 0 : 1);
        EXPECT_EQ(c.final_, r.GetPlaysFinal());
        const MatchResult last = r.GetRounds()[6][0];
        const uint16_t other = CupRules::MatchWinner(r.GetRounds()[5][1]);
        // The last round has a single match, which serves as the final if the user won his
        // semi-final and as the third-place match if he lost. His opponent is accordingly the
        // winner or the loser of the other semi-final.
        if (c.winSemi) {
            EXPECT_EQ(0, last.m_nTeamID[0]);
            EXPECT_EQ(other, last.m_nTeamID[1]);
        } else {
            EXPECT_EQ(0, last.m_nTeamID[0]);
            EXPECT_EQ(CupRules::MatchLoser(r.GetRounds()[5][1]), last.m_nTeamID[1]);
        }
        EXPECT_FALSE(r.IsGameOver());
        RecordMine(r, c.winLast ? 3 : 0, c.winLast ? 0 : 3);
        EXPECT_EQ(c.winLast, r.IsWin());
        EXPECT_EQ(c.ranking, r.GetRankingRound(0));
        const std::vector<SeasonResultInfo> info = r.GetResultInfos();
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(c.code, info[0].kind);
        EXPECT_EQ(CL_WORLD_CUP, info[0].competition);
    }
}

TEST_F(CupRulerTest, StageQueriesAndTheBracketOfAnAsiaCup)
{
    Math::SeedRandom(8);
    TestCup r;
    r.InitTeams(40, CL_ASIA_CUP);
    EXPECT_TRUE(r.IsElimination());
    EXPECT_FALSE(r.IsGrouped());
    // -1 stands for a cup without a group stage.
    EXPECT_EQ(-1, r.GroupEndRound());
    EXPECT_EQ(8u, r.GetEliminationTeams().size());
    std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
    // One vector per round plus one for the champion: 8, 4, 2 and 1 entries. An entry turns to 1
    // once that team has won its match, so none is set before play.
    ASSERT_EQ(4u, tree.size());
    for (const std::vector<uint16_t>& bits : tree)
        EXPECT_EQ(0, std::count(bits.begin(), bits.end(), 1));
    while (r.GetCurRound() < r.GetTotalRound())
        r.GotoNextRound();
    tree = r.GetEliminationTree();
    const size_t sizes[4] = {8, 4, 2, 1};
    size_t k = 0;
    for (const std::vector<uint16_t>& bits : tree) {
        ASSERT_EQ(sizes[k], bits.size());
        if (k < 3) {
            // Neighbouring entries are the two sides of one match, so exactly one of each pair is
            // set after it has been played.
            for (size_t i = 0; i < bits.size(); i += 2)
                EXPECT_EQ(1, bits[i] + bits[i + 1]);
        }
        ++k;
    }
    EXPECT_EQ(1, tree.back()[0]);
    // The user's team was knocked out somewhere, or won.
    const int ranking = r.GetRankingRound(40);
    // The winner gets 3, the number of rounds; a beaten team gets a value from 0 to 2.
    EXPECT_TRUE(r.IsWin() ? ranking == 3 : ranking >= 0 && ranking <= 2);
    // A cup without rounds: only the last vector, set.
    TestCup none;
    none.InitTeams(40, CL_ENGLAND_LEAGUE);
    tree = none.GetEliminationTree();
    ASSERT_EQ(1u, tree.size());
    EXPECT_EQ(1, tree.front()[0]);
}

TEST_F(CupRulerTest, RecordSavesAndReloadsToTheSameStateEveryRound)
{
    for (int type : {CL_WORLD_CUP, CL_EUROPE_CUP, CL_AFRICA_CUP}) {
        Math::SeedRandom(31);
        TestCup r;
        r.InitTeams(type == CL_AFRICA_CUP ? 66 : 7, type);
        // Either branch moves the cup on by one round, so the loop ends. The user's 1-1 results
        // cover draws in the group stage and level knockout matches without a reported shoot-out
        // winner; once he is out, HasMatch is false and the round is simply played.
        while (r.GetCurRound() < r.GetTotalRound()) {
            if (r.HasMatch())
                RecordMine(r, 1, 1);
            else
                r.GotoNextRound();
            const std::vector<uint8_t> bytes = SaveBytes(r);
            // The stream is given a writable copy, which leaves bytes untouched for the comparison
            // after loading.
            std::vector<uint8_t> copy = bytes;
            CMemoryStream in(copy.data(), (int)copy.size());
            TestCup back;
            // The second ruler is never given teams through InitTeams, so all it knows comes from
            // the record.
            ASSERT_TRUE(back.LoadRecord(in, false, false));
            EXPECT_EQ(bytes, SaveBytes(back));
            EXPECT_EQ(r.IsGameOver(), back.IsGameOver());
            EXPECT_EQ(r.IsElimination(), back.IsElimination());
            EXPECT_EQ(r.GetEliminationTree(), back.GetEliminationTree());
            // In the Africa cup team 7 is neither the user nor in the pool, so the answer for a
            // team that takes no part has to survive the reload too.
            EXPECT_EQ(r.GetRankingRound(7), back.GetRankingRound(7));
        }
    }
}

TEST_F(CupRulerTest, FactoryCreatesTheNationalCups)
{
    for (int type : {CL_WORLD_CUP, CL_EUROPE_CUP, CL_ASIA_CUP, CL_AMERICA_CUP, CL_AFRICA_CUP}) {
        std::unique_ptr<IMatchRuler> r = RulerFactory::CreateTypeRuler(type);
        ASSERT_NE(nullptr, r) << type;
        // The factory returns the interface type, so the cast checks which ruler was really built.
        EXPECT_NE(nullptr, dynamic_cast<CCupRuler*>(r.get()));
    }
}

}  // namespace
