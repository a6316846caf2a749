// The league cup on a small database: the bracket of 32 clubs over five
// rounds, the table, level results the user records, a list of clubs with
// repeats, the ranking and bracket queries, the awards and the record saved
// and reloaded round by round.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/CupRules.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// Plays the league cup ruler through its five knockout rounds and checks that 32 distinct clubs go
// in, that a winner comes out and that no slot stays empty on the way. The fixture loads 48 clubs
// with full squads and seeds the random numbers, and Clubs gives a fixed draw list. Each test then
// goes round by round, either recording the user's result or letting GotoNextRound simulate it,
// and reads the bracket, the table and the rankings. Round indexes run from 0 to 4, so a current
// round of 5 means the cup is over.
const uint16_t kNone = 0xFFFF;
// Clubs 83-130 hold eleven players each; club t has the rank 60 + t % 13.
enum { kFirstClub = 83, kClubCount = 48, kSquad = 11, kUser = 100 };

class LeagueCupTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        // Indexed by team id, so the vector needs all 406 entries although just 83-130 get
        // players.
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = kFirstClub; t < kFirstClub + kClubCount; ++t)
            for (int k = 0; k < kSquad; ++k) {
                // Player ids are consecutive without gaps: club 100 starts at (100 - 83) * 11 =
                // 187, and the last id is 527.
                const int id = (t - kFirstClub) * kSquad + k;
                tools::DbPlayer p;
                p.name = "P" + std::to_string(id);
                p.positions = k == 0 ? 0x1 : k < 5 ? 0x2 : k < 8 ? 0x40 : 0x400;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)id);
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        // Only 13 different ranks, 60-72, so many clubs are equally strong and ties are common.
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(60 + t % 13);
        ASSERT_TRUE(LoadDatabase(teams, players));
        // Seeded after loading, so each test starts from the same point of the random sequence.
        // Tests that need other draws seed again.
        Math::SeedRandom(13);
    }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // 32 clubs in a draw order: 130, 128, ..., then the odd ones.
    static std::vector<uint16_t> Clubs()
    {
        std::vector<uint16_t> list;
        // 130 down to 84 gives the 24 even clubs; the second loop adds the eight odd ones from 129
        // to 115.
        for (int t = kFirstClub + kClubCount - 1; t >= kFirstClub && list.size() < 32; t -= 2)
            list.push_back((uint16_t)t);
        for (int t = kFirstClub + kClubCount - 2; t >= kFirstClub && list.size() < 32; t -= 2)
            list.push_back((uint16_t)t);
        // The user's club 100 is already in, at index 15. This matters only if kUser is changed to
        // a club outside the list, which then takes the last place.
        if (std::find(list.begin(), list.end(), (uint16_t)kUser) == list.end())
            list.back() = kUser;
        return list;
    }

};

// Opens the round counter and the table to the tests. The table is the ruler's own, so its order
// changes whenever the ruler sorts it.
class TestLeagueCup : public CLeagueCupRuler {
public:
    using CMatchRuler::m_nCurRound;
    using CMatchRuler::m_table;
};

TEST_F(LeagueCupTest, BracketOfThirtyTwoClubsOverFiveRounds)
{
    TestLeagueCup r;
    std::vector<uint16_t> list = Clubs();
    // Kept apart from list, so the comparison below is with what was passed in even if InitTeams
    // changes its argument.
    const std::vector<uint16_t> given = list;
    r.InitTeams(list, kUser, CL_LEAGUE_CUP);
    EXPECT_EQ(CL_LEAGUE_CUP, r.GetCLType());
    std::vector<size_t> layout;
    for (const std::vector<MatchResult>& round : r.GetRounds())
        layout.push_back(round.size());
    EXPECT_EQ((std::vector<size_t>{16, 8, 4, 2, 1}), layout);
    EXPECT_EQ(given, r.GetEliminationTeams());
    // Before the first result: five clear vectors and the last bit clear.
    const std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
    std::vector<size_t> sizes;
    for (const std::vector<uint16_t>& bits : tree) {
        sizes.push_back(bits.size());
        EXPECT_EQ(0, std::count(bits.begin(), bits.end(), 1));
    }
    // One bit for each club slot of the five rounds, then a single one for the cup winner.
    EXPECT_EQ((std::vector<size_t>{32, 16, 8, 4, 2, 1}), sizes);
    // The table lists the clubs in ascending id order before any result.
    ASSERT_EQ(32u, r.m_table.size());
    r.SortTeamScore();
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap round for an empty
    // table.
    for (size_t i = 0; i + 1 < r.m_table.size(); ++i)
        EXPECT_LT(r.m_table[i].teamId, r.m_table[i + 1].teamId);
    EXPECT_TRUE(r.IsGrouped());
    EXPECT_TRUE(r.IsElimination());
    EXPECT_EQ(1, r.GetMatchType());
    EXPECT_EQ(-1, r.GroupEndRound());
    // The calls stand in the order of the expected numbers below, for example 40 for a win, 20 for
    // a draw and 0 for a loss.
    const int awards[8] = {r.ChampionAward(), r.WinAward(),         r.DrawAward(),         r.LoseAward(),
                           r.GoalAward(),     r.GoldenBootAward(), r.AssistLeaderAward(), r.MVPAward()};
    EXPECT_EQ((std::vector<int>{2000, 40, 20, 0, 15, 250, 250, 250}), std::vector<int>(awards, awards + 8));
}

TEST_F(LeagueCupTest, SimulatedCupsRunToAWinnerWithoutLevelResults)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        Math::SeedRandom(seed);
        TestLeagueCup r;
        std::vector<uint16_t> list = Clubs();
        r.InitTeams(list, kUser, CL_LEAGUE_CUP);
        while (r.GetCurRound() < r.GetTotalRound()) {
            EXPECT_FALSE(r.IsGameOver());
            // No result is recorded first, so the user's match is simulated along with the others.
            r.GotoNextRound();
            if (r.GetCurRound() == 1) {
                // After the first round's results the table is in ranking order.
                for (size_t i = 0; i + 1 < r.m_table.size(); ++i)
                    EXPECT_GE(r.m_table[i].points, r.m_table[i + 1].points);
            }
        }
        std::set<uint16_t> seen;
        for (const std::vector<MatchResult>& round : r.GetRounds())
            for (const MatchResult& m : round) {
                ASSERT_NE(kNone, m.m_nTeamID[0]);
                ASSERT_NE(kNone, m.m_nTeamID[1]);
                // A level result has no winner and would leave a slot of the next round empty, so
                // this and the two checks above guard the same rule from both ends.
                ASSERT_NE(m.m_nGoals[0], m.m_nGoals[1]);
            }
        // The last bit, clear at the start, is set once the final has a winner.
        EXPECT_EQ(1, r.GetEliminationTree().back()[0]);
        EXPECT_FALSE(r.IsGameOver());
        // The finalists' rankings.
        const MatchResult final_ = r.GetRounds()[4][0];
        const uint16_t loser = CupRules::MatchLoser(final_);
        // The ranking round of a beaten club is the index of the round it lost in, so 4 for the
        // final.
        EXPECT_EQ(4, r.GetRankingRound(loser));
        // Holds for either outcome: the user rarely wins all five simulated rounds, and then both
        // sides are false.
        EXPECT_EQ(r.IsWin(), CupRules::MatchWinner(final_) == kUser);
    }
}

TEST_F(LeagueCupTest, KnockoutResultInTheTable)
{
    TestLeagueCup r;
    std::vector<uint16_t> list = Clubs();
    r.InitTeams(list, kUser, CL_LEAGUE_CUP);
    // The draw decides whether the user is at home, so the opponent is taken from whichever side
    // is not his. This has to be read before the result moves the round on.
    const MatchResult mine = r.GetMyMatchResult(0);
    const uint16_t opponent = mine.m_nTeamID[0] == kUser ? mine.m_nTeamID[1] : mine.m_nTeamID[0];
    RecordMine(r, 3, 1);
    const TeamSortItem* me = r.GetMyTeamItem();
    EXPECT_EQ(3, me->points);
    EXPECT_EQ(1, me->wins);
    EXPECT_EQ(3, me->goalsFor);
    EXPECT_EQ(1, me->goalsAgainst);
    // Searched by id, since the table is sorted by points after the round and the row has no fixed
    // place.
    for (const TeamSortItem& row : r.m_table)
        if (row.teamId == opponent) {
            EXPECT_EQ(0, row.points);
            EXPECT_EQ(1, row.losses);
            EXPECT_EQ(1, row.goalsFor);
            EXPECT_EQ(3, row.goalsAgainst);
        }
    // Still in the cup after one win, so the user ranks by the round he has reached.
    EXPECT_EQ(1, r.GetRankingRound(kUser));
}

TEST_F(LeagueCupTest, UsersLevelResultNeverLeavesAnEmptySlot)
{
    struct Case {
        int reported;  // 0 none, 1 the home club, 2 the away club
    } cases[] = {{0}, {1}, {2}};
    for (const Case& c : cases) {
        // The same seed for each case gives them the same random start, so the differences come
        // from the reported penalty winner.
        Math::SeedRandom(17);
        TestLeagueCup r;
        std::vector<uint16_t> list = Clubs();
        r.InitTeams(list, kUser, CL_LEAGUE_CUP);
        for (int round = 0; round < 5; ++round) {
            // The user can be knocked out on the way, for example as the away club when the home
            // club is reported. The remaining rounds are then simulated.
            if (!r.HasMatch()) {
                r.GotoNextRound();
                continue;
            }
            const MatchResult mine = r.GetMyMatchResult(round);
            const uint16_t home = mine.m_nTeamID[0], away = mine.m_nTeamID[1];
            // Reported before the round is closed, because IncRound is where the level result gets
            // settled. Case 0 reports nobody.
            if (c.reported)
                r.SetCurPenaltyWinner(c.reported == 1 ? home : away);
            r.SetCurMatchRecord(Result(home, away, 2, 2));
            MatchStatisticsInfo info;
            r.SetCurMatchStatisticsInfo(info);
            r.IncRound();
            // Read again, since the 2-2 in mine is the old value. Settling gives the winner one
            // more goal, 3-2 or 2-3, hence the sum of 5.
            const MatchResult settled = r.GetMyMatchResult(round);
            // Without a reported winner the home club goes through, the same outcome as in case 1.
            EXPECT_EQ(c.reported == 2 ? away : home, CupRules::MatchWinner(settled)) << round;
            EXPECT_EQ(5, settled.m_nGoals[0] + settled.m_nGoals[1]);
        }
        EXPECT_EQ(5, r.GetCurRound());
        for (const std::vector<MatchResult>& round : r.GetRounds())
            for (const MatchResult& m : round) {
                EXPECT_NE(kNone, m.m_nTeamID[0]);
                EXPECT_NE(kNone, m.m_nTeamID[1]);
            }
        EXPECT_NE(kNone, CupRules::MatchWinner(r.GetRounds()[4][0]));
    }
}

TEST_F(LeagueCupTest, ListWithRepeatsBecomesThirtyTwoDistinctClubs)
{
    // A full list with a repeat, a single club 32 times, a short list with a repeat and an empty
    // id, and no list at all.
    struct Case {
        std::vector<uint16_t> list;
    } cases[] = {
        {Clubs()},
        {std::vector<uint16_t>(32, kUser)},
        {std::vector<uint16_t>{kUser, 90, 90, 91, kNone}},
        {std::vector<uint16_t>()},
    };
    // Index 5 loses club 120 to a second 122. The added 84 is already at index 23, so 31 distinct
    // clubs remain and one has to be filled in.
    cases[0].list[5] = cases[0].list[4];  // one club twice
    cases[0].list.push_back(84);          // and a 33rd entry
    for (Case& c : cases) {
        TestLeagueCup r;
        std::vector<uint16_t> list = c.list;
        r.InitTeams(list, kUser, CL_LEAGUE_CUP);
        const std::vector<uint16_t> teams = r.GetEliminationTeams();
        ASSERT_EQ(32u, teams.size());
        EXPECT_EQ(32u, std::set<uint16_t>(teams.begin(), teams.end()).size());
        EXPECT_EQ(0, std::count(teams.begin(), teams.end(), kNone));
        ASSERT_EQ(32u, r.m_table.size());
        std::set<uint16_t> rows;
        for (const TeamSortItem& row : r.m_table)
            rows.insert(row.teamId);
        // The table must be built from the repaired list; a row for a club outside the bracket
        // would never get a result.
        EXPECT_EQ(std::set<uint16_t>(teams.begin(), teams.end()), rows);
        // The first distinct entries keep their places.
        std::vector<uint16_t> firsts;
        // Applies the expected rule to the original list: skip empty ids and repeats and stop at
        // 32. The third case gives 100, 90, 91 for the first three places, and the empty list
        // leaves nothing to compare.
        for (uint16_t id : c.list)
            if (id != kNone && std::find(firsts.begin(), firsts.end(), id) == firsts.end() && firsts.size() < 32)
                firsts.push_back(id);
        EXPECT_TRUE(std::equal(firsts.begin(), firsts.end(), teams.begin()));
        while (r.GetCurRound() < r.GetTotalRound())
            r.GotoNextRound();
        EXPECT_NE(kNone, CupRules::MatchWinner(r.GetRounds()[4][0]));
    }
    std::vector<uint16_t> good = Clubs();
    // False means the list was already in order and has been left as it was.
    EXPECT_FALSE(CLeagueCupRuler::MakeDistinctClubs(good));
    EXPECT_EQ(Clubs(), good);
}

TEST_F(LeagueCupTest, RankingRoundsOfTheKnockedOutAndTheWinner)
{
    Math::SeedRandom(5);
    TestLeagueCup r;
    std::vector<uint16_t> list = Clubs();
    r.InitTeams(list, kUser, CL_LEAGUE_CUP);
    int knockedOut = -1;
    while (r.GetCurRound() < r.GetTotalRound()) {
        if (r.HasMatch())
            RecordMine(r, 1, 0);
        else
            r.GotoNextRound();
        // At current round 3 the matches of round index 2 are complete. The first loser found is
        // kept, and the ranking must still name round 2 for it after the final.
        if (r.GetCurRound() == 3)
            for (const MatchResult& m : r.GetRounds()[2])
                if (knockedOut < 0)
                    knockedOut = CupRules::MatchLoser(m);
    }
    EXPECT_TRUE(r.IsWin());
    // One more than the finalist's 4: the winner has come through all five rounds.
    EXPECT_EQ(5, r.GetRankingRound(kUser));
    EXPECT_EQ(2, r.GetRankingRound((uint16_t)knockedOut));
    EXPECT_EQ(4, r.GetRankingRound(CupRules::MatchLoser(r.GetRounds()[4][0])));
    const std::vector<SeasonResultInfo> info = r.GetResultInfos();
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(CL_LEAGUE_CUP, info[0].kind);
}

TEST_F(LeagueCupTest, RecordSavesAndReloadsToTheSameStateEveryRound)
{
    Math::SeedRandom(23);
    TestLeagueCup r;
    std::vector<uint16_t> list = Clubs();
    r.InitTeams(list, kUser, CL_LEAGUE_CUP);
    while (r.GetCurRound() < r.GetTotalRound()) {
        // Level on purpose, so the saved record also covers results that had to be settled, and
        // the user may drop out on the way.
        if (r.HasMatch())
            RecordMine(r, 0, 0);
        else
            r.GotoNextRound();
        const std::vector<uint8_t> bytes = SaveBytes(r);
        // The stream takes a writable buffer, so it reads from a copy and bytes stays untouched
        // for the comparison.
        std::vector<uint8_t> copy = bytes;
        CMemoryStream in(copy.data(), (int)copy.size());
        TestLeagueCup back;
        ASSERT_TRUE(back.LoadRecord(in, false, false));
        // Saving the loaded cup again compares everything the record holds at once; the queries
        // after it check what is worked out from that state.
        EXPECT_EQ(bytes, SaveBytes(back));
        EXPECT_EQ(r.GetEliminationTree(), back.GetEliminationTree());
        EXPECT_EQ(r.IsWin(), back.IsWin());
        EXPECT_EQ(r.GetRankingRound(kUser), back.GetRankingRound(kUser));
    }
}

}  // namespace
