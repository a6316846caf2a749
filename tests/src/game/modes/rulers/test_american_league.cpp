// The conference league on a small database of its sixteen clubs: the
// regular-season schedule, the start, the conference tables, the play-off
// bracket and its winner rule, the end of the competition for the user and
// the ruler record with its two conference blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/AmericanLeague.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// The tests drive a conference league through 30 regular rounds and three play-off rounds and
// check its tables, draws and saved bytes. The fixture loads a database in which only clubs 343 to
// 358 have players; the first eight form the East and the last eight the West. PlayRound enters a
// result for the user or lets the ruler simulate the round, and StartPlayOff repeats it until the
// quarter-finals are drawn. Rounds count from 0, so round 30 is the quarter-final and 33 means
// that all is played. Random results come from a seeded shared source, so a test's outcome depends
// on its seed and the order of its calls.
enum { kFirst = 343, kLast = 358, kSquad = 16, kUser = 345 };
// The same value marks a place with no team yet and a match with no goals yet.
const uint16_t kNone = 0xFFFF;

// The ruler with its round counter in reach of the tests.
class TestLeague : public CAmericanLeague {
public:
    void SetRound(int round) { m_nCurRound = round; }
    // The reference lets the bracket test overwrite points in the ruler's own overall table.
    std::vector<TeamSortItem>& Table() { return m_table; }
};

// The table's order is kept, so comparing two results compares rankings as well as members.
std::vector<uint16_t> Ids(const std::vector<TeamSortItem>& table)
{
    std::vector<uint16_t> ids;
    for (const TeamSortItem& row : table)
        ids.push_back(row.teamId);
    return ids;
}

// GetRecordSize does not count the two conference blocks that Save adds, so the buffer has a fixed
// size with ample room instead.
std::vector<uint8_t> SaveOf(CAmericanLeague& r, bool settingsOnly)
{
    CMemoryStream out(20000);
    r.Save(out, settingsOnly);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

// The reserved byte is left out on purpose: a save writes it as 0, so a reloaded row may differ
// there and still be the same row.
bool SameRow(const TeamSortItem& a, const TeamSortItem& b)
{
    return a.teamId == b.teamId && a.points == b.points && a.wins == b.wins && a.draws == b.draws &&
           a.losses == b.losses && a.goalsFor == b.goalsFor && a.goalsAgainst == b.goalsAgainst &&
           a.yellowCards == b.yellowCards && a.redCards == b.redCards;
}

class AmericanLeagueTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        // Teams are found by their index, so the list must reach past 358 even though the other
        // entries have no players.
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = kFirst; t <= kLast; ++t)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                // Player ids run without gaps in the order the players are added: team 345 with k
                // = 3 gives 2 * 16 + 3 = 35, which is also its index in the list.
                const int id = (t - kFirst) * kSquad + k;
                p.name = "P" + std::to_string(id);
                // Each squad gets one player with 0x1, four with 0x2, three with 0x40 and eight
                // with 0x400.
                p.positions = k == 0 ? 0x1 : k <= 4 ? 0x2 : k <= 7 ? 0x40 : 0x400;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)id);
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(60 + t % 9);
        ASSERT_TRUE(LoadDatabase(teams, players));
        // A fixed seed makes the draw and the simulated results repeat from run to run.
        Math::SeedRandom(7);
    }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // Plays the current round: the user's match with the given result when
    // the user has one, else the round is closed as the hub closes it.
    static void PlayRound(TestLeague& r, uint16_t myGoals = 1, uint16_t otherGoals = 0)
    {
        // The goals are given from the user's side and turned round when the user plays away.
        // SetCurMatchRecord also fills in the other matches, so IncRound only has to move on;
        // without a user's match GotoNextRound does both.
        if (r.HasMatch()) {
            const uint32_t m = r.GetMyMatch();
            const bool home = (uint16_t)m == r.GetMyTeamId();
            r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), home ? myGoals : otherGoals,
                                       home ? otherGoals : myGoals));
            r.IncRound();
        } else {
            r.GotoNextRound();
        }
    }

    // A league whose quarter-finals are drawn, the user's team in the first.
    void StartPlayOff(TestLeague& r)
    {
        r.InitTeams(kUser, CL_USA_LEAGUE);
        // Thirty wins by 5-0 lift the user into the top places; tests that rely on this check
        // HasMatch afterwards.
        while (r.GetCurRound() < CAmericanLeague::kRegularRounds)
            PlayRound(r, 5, 0);
    }

};

// --- The schedule ----------------------------------------------------------

TEST(AmericanLeagueSchedule, DoubleRoundRobinWithMirroredHalvesStartingWithTheGivenRows)
{
    // The matrix is indexed by round, match and side, and holds list places from 0 to 15, not team
    // ids.
    const auto& s = CAmericanLeague::s_leagueMatrix16;
    std::set<std::pair<int, int>> pairs;
    for (int r = 0; r < 30; ++r) {
        std::set<int> seen;
        for (int k = 0; k < 8; ++k) {
            seen.insert(s[r][k][0]);
            seen.insert(s[r][k][1]);
            // The pair is ordered, home first, so a fixture may come back with the sides swapped
            // but not as it was.
            EXPECT_TRUE(pairs.insert({s[r][k][0], s[r][k][1]}).second) << "round " << r + 1 << " pair " << k;
            // The second half repeats the first with home and away exchanged: round 1 opens with
            // {0, 1}, so round 16 must open with {1, 0}.
            if (r < 15) {
                EXPECT_EQ(s[r][k][0], s[r + 15][k][1]) << "round " << r + 16 << " mirrors round " << r + 1;
                EXPECT_EQ(s[r][k][1], s[r + 15][k][0]) << "round " << r + 16 << " mirrors round " << r + 1;
            }
        }
        // Sixteen different numbers with 0 as the lowest and 15 as the highest mean that each club
        // plays exactly once in the round.
        EXPECT_EQ(16u, seen.size()) << "round " << r + 1;
        EXPECT_EQ(0, *seen.begin());
        EXPECT_EQ(15, *seen.rbegin());
    }
    // 16 clubs with 15 opponents each give 240 home fixtures, just what 30 rounds of 8 hold, so
    // with no repeats none can be missing.
    EXPECT_EQ(240u, pairs.size()) << "every ordered pair once";
    const int given[3][8][2] = {
        {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}},
        {{11, 0}, {5, 10}, {15, 4}, {9, 3}, {14, 6}, {13, 8}, {12, 7}, {1, 2}},
        {{0, 8}, {2, 4}, {9, 6}, {10, 7}, {5, 12}, {11, 14}, {13, 1}, {3, 15}},
    };
    // These are indices from 0, so the given rows are rounds 1, 2 and 30.
    const int at[3] = {0, 1, 29};
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(given[g][k][0], s[at[g]][k][0]) << "round " << at[g] + 1 << " pair " << k;
            EXPECT_EQ(given[g][k][1], s[at[g]][k][1]) << "round " << at[g] + 1 << " pair " << k;
        }
}

// --- The start -------------------------------------------------------------

TEST_F(AmericanLeagueTest, StartDrawsTheSixteenClubsAndBuildsTheRounds)
{
    // Each seed may give another list order, while the set of clubs and the shape of the rounds
    // must stay the same.
    for (uint32_t seed : {1u, 2u, 3u}) {
        Math::SeedRandom(seed);
        TestLeague r;
        r.InitTeams(kUser, CL_USA_LEAGUE);
        // The overall table is in list order until the first sort.
        const std::vector<uint16_t> list = Ids(r.Table());
        ASSERT_EQ(16u, list.size());
        std::vector<uint16_t> sorted(list);
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(kFirst + i, sorted[(size_t)i]);
        ASSERT_EQ(33, (int)r.GetTotalRound());
        for (int round = 0; round < 30; ++round) {
            ASSERT_EQ(8u, r.GetRoundMatchResults(round).size());
            for (int k = 0; k < 8; ++k) {
                const MatchResult& m = r.GetRoundMatchResults(round)[(size_t)k];
                EXPECT_EQ(list[CAmericanLeague::s_leagueMatrix16[round][k][0]], m.m_nTeamID[0]);
                EXPECT_EQ(list[CAmericanLeague::s_leagueMatrix16[round][k][1]], m.m_nTeamID[1]);
                EXPECT_EQ(kNone, m.m_nGoals[0]);
                EXPECT_EQ(kNone, m.m_nGoals[1]);
            }
        }
        // The play-off rounds exist from the start with their final number of matches, but without
        // teams or goals.
        const size_t playOff[3] = {4, 2, 1};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(playOff[k], r.GetRoundMatchResults(30 + k).size());
            for (const MatchResult& m : r.GetRoundMatchResults(30 + k))
                EXPECT_TRUE(m.m_nTeamID[0] == kNone && m.m_nTeamID[1] == kNone && m.m_nGoals[0] == kNone &&
                            m.m_nGoals[1] == kNone);
        }
        EXPECT_EQ(0, (int)r.GetCurRound());
        EXPECT_FALSE(r.IsElimination());
        EXPECT_FALSE(r.IsGameOver());
        EXPECT_FALSE(r.IsWin());
        // Before the first match all three tables stand by ascending id.
        EXPECT_EQ(1, r.GetRankingRound(kFirst));
        EXPECT_EQ(16, r.GetRankingRound(kLast));
        // Places count from 1, and a team outside the league gets -1.
        EXPECT_EQ(-1, r.GetRankingRound(12));
        const std::vector<uint16_t> east = Ids(r.GetTeamSortedEast()), west = Ids(r.GetTeamSortedWest());
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(kFirst + i, east[(size_t)i]);
            EXPECT_EQ(kFirst + 8 + i, west[(size_t)i]);
        }
    }
}

// --- The regular season ----------------------------------------------------

TEST_F(AmericanLeagueTest, ConferenceTablesHoldTheirClubsInRankingOrderAfterEveryRound)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    for (int round = 0; round < 30; ++round) {
        // The user's goals go 0, 1, 2 against a constant 1, so each run of three rounds is a loss,
        // a draw and a win.
        PlayRound(r, (uint16_t)(round % 3), 1);
        // Rows are looked up by team, since a club's place in its conference differs from its
        // overall place.
        std::map<uint16_t, TeamSortItem> overall;
        for (const TeamSortItem& row : r.GetTeamSorted())
            overall[row.teamId] = row;
        for (int side = 0; side < 2; ++side) {
            const std::vector<TeamSortItem>& table = side ? r.GetTeamSortedWest() : r.GetTeamSortedEast();
            std::vector<uint16_t> ids = Ids(table);
            std::sort(ids.begin(), ids.end());
            ASSERT_EQ(8u, ids.size());
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(kFirst + 8 * side + i, ids[(size_t)i]) << "round " << round + 1;
            for (size_t i = 0; i < table.size(); ++i) {
                EXPECT_TRUE(SameRow(overall[table[i].teamId], table[i])) << "round " << round + 1;
                // Only the order by points is checked here; rows level on points may stand either
                // way.
                if (i > 0) {
                    EXPECT_FALSE(table[i].points > table[i - 1].points) << "round " << round + 1;
                }
            }
        }
    }
    // Every club played 30 matches; the user's team won its ten matches of
    // two goals and drew the ten of one.
    for (const TeamSortItem& row : r.GetTeamSorted())
        EXPECT_EQ(30, row.wins + row.draws + row.losses) << row.teamId;
    const TeamSortItem* mine = r.GetMyTeamItem();
    EXPECT_EQ(10, (int)mine->wins);
    EXPECT_EQ(10, (int)mine->draws);
    EXPECT_EQ(10, (int)mine->losses);
    // Ten wins at three points and ten draws at one make 40.
    EXPECT_EQ(40, mine->points);
}

TEST_F(AmericanLeagueTest, UsersResultGoesInAndEveryOtherRecordIsSimulated)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    const uint32_t m = r.GetMyMatch();
    // A 7-7 draw reads the same from both sides, so it needs no check of who is at home. IncRound
    // is not called: recording the user's match alone must complete the round.
    r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), 7, 7));
    for (const MatchResult& rec : r.GetRoundMatchResults(0)) {
        const bool mine = rec.m_nTeamID[0] == kUser || rec.m_nTeamID[1] == kUser;
        EXPECT_NE(kNone, rec.m_nGoals[0]);
        EXPECT_NE(kNone, rec.m_nGoals[1]);
        if (mine) {
            EXPECT_EQ(7, rec.m_nGoals[0]);
            EXPECT_EQ(7, rec.m_nGoals[1]);
        }
    }
    EXPECT_EQ(1, r.GetMyTeamItem()->points);
    EXPECT_EQ(7, r.GetMyTeamItem()->goalsFor);
    // The quarter-finals stay empty until the regular season ends.
    for (const MatchResult& rec : r.GetRoundMatchResults(30))
        EXPECT_EQ(kNone, rec.m_nTeamID[0]);
}

// --- The play-off ----------------------------------------------------------

// The top sixteen of the overall table by conference (E or W, each in id
// order within its conference), and the quarter-finals that must follow:
// E1-E4, E2-E3, W1-W4, W2-W3 after four teams are put on each side.
struct BracketCase {
    // The character at index i is the conference of the club in place i + 1, and the nth E is
    // named E followed by n. Each two entries of bracket are one quarter-final, home team first.
    const char* ranking;
    const char* bracket[8];
};

TEST_F(AmericanLeagueTest, QuarterFinalsPairFourEastAndFourWestSlotsAfterBalancing)
{
    // A moved team ranks behind the clubs of the side it joins, whatever its overall place. In the
    // second case the top eight are W1 to W6, E1 and E2; W5 and W6 cross over, the East side
    // becomes E1, E2, W5, W6, and first against fourth gives E1-W6.
    const BracketCase cases[] = {
        // Four and four: no team moves.
        {"EWEWEWEWEWEWEWEW", {"E1", "E4", "E2", "E3", "W1", "W4", "W2", "W3"}},
        // Two East among the eight: the West's fifth and sixth come over.
        {"WWWWWWEEEEEEEEWW", {"E1", "W6", "E2", "W5", "W1", "W4", "W2", "W3"}},
        // Three East: the West's fifth comes over.
        {"WWWWWEEEEEEEEWWW", {"E1", "W5", "E2", "E3", "W1", "W4", "W2", "W3"}},
        // Five East: the East's fifth goes to the West.
        {"EEEEEWWWEEEWWWWW", {"E1", "E4", "E2", "E3", "W1", "E5", "W2", "W3"}},
        // Six East: the East's fifth and sixth go to the West.
        {"EEEEEEWWEEWWWWWW", {"E1", "E4", "E2", "E3", "W1", "E6", "W2", "E5"}},
        // One East in the top eight: the two conference leaders still
        // qualify, the seventh West team drops out.
        {"WWWWWWWEEEEEEEEW", {"E1", "W6", "E2", "W5", "W1", "W4", "W2", "W3"}},
        // No West team in the top eight.
        {"EEEEEEEEWWWWWWWW", {"E1", "E4", "E2", "E3", "W1", "E6", "W2", "E5"}},
    };
    for (const BracketCase& c : cases) {
        TestLeague r;
        r.InitTeams(kUser, CL_USA_LEAGUE);
        // One regular round is left unplayed, so the quarter-finals are not drawn until the test
        // has set the points and asks for the draw itself.
        for (int round = 0; round < 29; ++round)
            PlayRound(r);
        // Give every club its place in the overall table by points.
        std::map<std::string, uint16_t> named;
        std::map<uint16_t, int> points;
        int east = 0, west = 0;
        for (int i = 0; i < 16; ++i) {
            const bool isEast = c.ranking[i] == 'E';
            // The id uses the count before it is raised and the name the count after, so the first
            // E is club 343 and named E1, and the first W is 351 and W1.
            const uint16_t id = (uint16_t)(isEast ? kFirst + east : kFirst + 8 + west);
            named[std::string(1, c.ranking[i]) + std::to_string(isEast ? ++east : ++west)] = id;
            // Points fall from 100 to 85 without a tie, so no tie rule can disturb the wanted
            // ranking.
            points[id] = 100 - i;
        }
        // With sixteen letters, eight East clubs leave eight for the West.
        ASSERT_EQ(8, east) << c.ranking;
        // All three tables must agree, because the conference tables hold their own copies of the
        // rows.
        for (std::vector<TeamSortItem>* table : {&r.Table(), &r.GetTeamSortedEast(), &r.GetTeamSortedWest()})
            for (TeamSortItem& row : *table)
                row.points = points[row.teamId];
        // The sort has to come before the draw, which depends on the ranking the new points give.
        r.SortTeamScore();
        r.SetNextMatchList();
        const std::vector<uint16_t> qf = r.GetEliminationTeams();
        ASSERT_EQ(8u, qf.size());
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(named[c.bracket[k]], qf[(size_t)k]) << c.ranking << " slot " << k;
        for (const MatchResult& m : r.GetRoundMatchResults(30))
            EXPECT_TRUE(m.m_nGoals[0] == kNone && m.m_nGoals[1] == kNone);
    }
}

TEST_F(AmericanLeagueTest, SimulatedPlayOffMatchesNeverEndLevel)
{
    int played = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        TestLeague r;
        r.InitTeams(kUser, CL_USA_LEAGUE);
        while (r.GetCurRound() < 30)
            r.GotoNextRound();  // the user's matches simulated as well
        while (r.GetCurRound() < r.GetTotalRound()) {
            // The round number is kept before the ruler moves on, so the results read are those
            // just played.
            const int round = r.GetCurRound();
            r.GotoNextRound();
            for (const MatchResult& m : r.GetRoundMatchResults(round)) {
                EXPECT_NE(m.m_nGoals[0], m.m_nGoals[1]) << "seed " << seed << " round " << round;
                ++played;
            }
        }
    }
    // Each seed plays 4 + 2 + 1 = 7 matches; the total shows that no play-off round was skipped or
    // empty.
    EXPECT_EQ(40 * 7, played);
}

// A level play-off record sends the home team on: in the next round's draw,
// in the bracket bits and in the title.
TEST_F(AmericanLeagueTest, LevelPlayOffRecordSendsTheHomeTeamOnEverywhere)
{
    for (bool userAtHomeInFinal : {true, false}) {
        TestLeague r;
        StartPlayOff(r);
        ASSERT_EQ(30, (int)r.GetCurRound());
        ASSERT_TRUE(r.HasMatch()) << "five-goal wins qualify the user's team";
        // The pairings are copied before the result goes in, as they are needed afterwards to find
        // the user's match.
        const std::vector<uint16_t> qf = r.GetEliminationTeams();
        const uint32_t m = r.GetMyMatch();
        // A level quarter-final of the user's.
        r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), 2, 2));
        r.IncRound();
        size_t mine = 0;
        // Home teams stand in the even slots, so the match is found by comparing slot 2 * mine
        // with the home id.
        while (qf[2 * mine] != (uint16_t)m)
            ++mine;
        const uint16_t home = (uint16_t)m;
        const std::vector<MatchResult>& sf = r.GetRoundMatchResults(31);
        // The winner of quarter-final k enters semi-final k / 2 on side k % 2, so match 3 feeds
        // the away side of semi-final 1.
        EXPECT_EQ(home, sf[mine / 2].m_nTeamID[mine % 2]) << "the home team is drawn into the semi-final";
        // The first of the four levels has one entry for each quarter-finalist: 1 for a team that
        // goes on, 0 for one that is out.
        std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
        ASSERT_EQ(4u, tree.size());
        EXPECT_EQ(1, tree.front()[2 * mine]) << "the bracket marks the home team";
        EXPECT_EQ(0, tree.front()[2 * mine + 1]);
        if (home != kUser)
            break;  // the user's team was away and is out: nothing more to see
        // The semi-final, then a level final.
        PlayRound(r, 3, 0);
        ASSERT_EQ(32, (int)r.GetCurRound());
        MatchResult last = r.GetRoundMatchResults(32)[0];
        ASSERT_TRUE(last.m_nTeamID[0] == kUser || last.m_nTeamID[1] == kUser);
        // The draw decides who is at home in the final, so the sides are swapped when needed to
        // cover both a home and an away user.
        if ((last.m_nTeamID[0] == kUser) != userAtHomeInFinal)
            std::swap(last.m_nTeamID[0], last.m_nTeamID[1]);
        // The changed fixture is stored before the result, so the round's own record and the one
        // passed in name the same sides.
        r.GetRoundMatchResults(32)[0] = last;
        last.m_nGoals[0] = last.m_nGoals[1] = 1;
        r.SetCurMatchRecord(last);
        r.IncRound();
        EXPECT_TRUE(r.IsGameOver());
        EXPECT_EQ(userAtHomeInFinal, r.IsWin()) << "the home finalist wins a level final";
        tree = r.GetEliminationTree();
        EXPECT_EQ(1, tree.back()[0]);
        // The last level is the champion's single entry; taking it off leaves the final's pair at
        // the back.
        tree.pop_back();
        EXPECT_EQ(1, tree.back()[0]) << "the bracket marks the home finalist";
        EXPECT_EQ(0, tree.back()[1]);
    }
}

TEST_F(AmericanLeagueTest, WinnerOfTheFinalWinsTheTitle)
{
    TestLeague r;
    StartPlayOff(r);
    // A 1-0 win in each round keeps the user in, so HasMatch must hold up to the final, and the
    // title may not show before it is played.
    while (r.GetCurRound() < r.GetTotalRound()) {
        EXPECT_TRUE(r.IsElimination());
        EXPECT_FALSE(r.IsGameOver());
        EXPECT_FALSE(r.IsWin());
        ASSERT_TRUE(r.HasMatch());
        PlayRound(r, 1, 0);
    }
    EXPECT_TRUE(r.IsGameOver());
    EXPECT_TRUE(r.IsWin());
    const std::list<std::vector<uint16_t>> tree = r.GetEliminationTree();
    // There is a level for each of the three rounds and one for the champion.
    const size_t sizes[4] = {8, 4, 2, 1};
    size_t k = 0;
    for (const std::vector<uint16_t>& bits : tree) {
        ASSERT_EQ(sizes[k], bits.size());
        // The bound i + 1 skips the champion's level, which has no second entry to pair with.
        for (size_t i = 0; i + 1 < bits.size(); i += 2)
            EXPECT_EQ(1, bits[i] + bits[i + 1]) << "one team of each match goes on";
        ++k;
    }
    EXPECT_EQ(1, tree.back()[0]);
    std::vector<SeasonResultInfo> infos = r.GetResultInfos();
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ((int)CL_USA_LEAGUE, infos[0].kind);
}

TEST_F(AmericanLeagueTest, KnockedOutUserIsOverForTheRestOfThePlayOff)
{
    TestLeague r;
    StartPlayOff(r);
    PlayRound(r, 0, 1);  // the quarter-final lost
    // The user stays out while the others play on; 33 is the state after the final, so no further
    // round is played from there.
    for (int round = 31; round <= 33; ++round) {
        ASSERT_EQ(round, (int)r.GetCurRound());
        EXPECT_TRUE(r.IsGameOver()) << "round " << round;
        EXPECT_FALSE(r.IsWin());
        if (round < 33)
            r.GotoNextRound();
    }
    // A user's team that misses the play-off is over at its start.
    TestLeague out;
    out.InitTeams(kUser, CL_USA_LEAGUE);
    // Even a user who loses by nine each time is not over while regular rounds remain; that
    // changes only once the draw leaves the club out.
    while (out.GetCurRound() < 30) {
        EXPECT_FALSE(out.IsGameOver());
        PlayRound(out, 0, 9);
    }
    const std::vector<uint16_t> qf = out.GetEliminationTeams();
    ASSERT_EQ(qf.end(), std::find(qf.begin(), qf.end(), (uint16_t)kUser)) << "lost every match by nine";
    EXPECT_TRUE(out.IsGameOver());
}

// --- The record ------------------------------------------------------------

TEST_F(AmericanLeagueTest, RecordSavesAndReloadsToTheSameState)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    // The same league is played on from stop to stop: the start, mid-season, the drawn
    // quarter-finals, the eve of the final and the finished competition.
    for (int stop : {0, 12, 30, 32, 33}) {
        while (r.GetCurRound() < stop)
            PlayRound(r, 2, 1);
        // A reserved byte in memory is written as 0.
        r.GetTeamSortedEast()[0].reserved1 = 9;
        const std::vector<uint8_t> bytes = SaveOf(r, false);
        // Each conference block is eight rows of 20 bytes, 160 in all, and the two follow the base
        // record with the East first.
        ASSERT_EQ((size_t)r.GetRecordSize() + 2 * 160, bytes.size()) << "round " << stop;
        const uint8_t* east = bytes.data() + r.GetRecordSize();
        // A row starts with its team id, low byte first, and has the reserved byte at offset 11.
        EXPECT_EQ(r.GetTeamSortedEast()[0].teamId, east[0] | east[1] << 8);
        EXPECT_EQ(0, east[11]);
        EXPECT_EQ(r.GetTeamSortedWest()[0].teamId, east[160] | east[161] << 8);

        // The bytes go into a new ruler on which InitTeams was never called, so all that is
        // compared must come from the record.
        std::unique_ptr<IMatchRuler> fresh = RulerFactory::CreateTypeRuler(CL_USA_LEAGUE);
        CAmericanLeague* back = dynamic_cast<CAmericanLeague*>(fresh.get());
        ASSERT_NE(nullptr, back);
        CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
        back->Load(in, false, false);
        ASSERT_TRUE(back->LastLoadSucceeded());
        // The load has to use up the record exactly, conference blocks included.
        EXPECT_EQ((int)bytes.size(), in.GetPosition());
        EXPECT_EQ(bytes, SaveOf(*back, false)) << "round " << stop;
        ASSERT_EQ(8u, back->GetTeamSortedEast().size());
        ASSERT_EQ(8u, back->GetTeamSortedWest().size());
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(SameRow(r.GetTeamSortedEast()[i], back->GetTeamSortedEast()[i]));
            EXPECT_TRUE(SameRow(r.GetTeamSortedWest()[i], back->GetTeamSortedWest()[i]));
        }
        // The league in memory still holds 9 here, while the loaded one has the 0 that was
        // written.
        EXPECT_EQ(0, back->GetTeamSortedEast()[0].reserved1);
        EXPECT_EQ(r.GetCurRound(), back->GetCurRound());
        EXPECT_EQ(r.IsWin(), back->IsWin());
        EXPECT_EQ(r.IsGameOver(), back->IsGameOver());
        EXPECT_EQ(r.GetEliminationTeams(), back->GetEliminationTeams());
        EXPECT_EQ(r.GetEliminationTree(), back->GetEliminationTree());
    }
}

TEST_F(AmericanLeagueTest, SettingsOnlyRecordEndsWithTheBaseSettings)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    PlayRound(r);
    const std::vector<uint8_t> settings = SaveOf(r, true);
    // This size leaves no room for the conference blocks, so a settings load must not look for
    // them.
    EXPECT_EQ((size_t)CMatchRuler::kSettingsSize, settings.size());
    // Reading the settings leaves the conference tables alone.
    const std::vector<uint16_t> east = Ids(r.GetTeamSortedEast());
    CMemoryStream in(const_cast<uint8_t*>(settings.data()), (int)settings.size());
    r.Load(in, true, false);
    EXPECT_TRUE(r.LastLoadSucceeded());
    EXPECT_EQ(east, Ids(r.GetTeamSortedEast()));
    EXPECT_EQ(8u, r.GetTeamSortedWest().size());
}

TEST_F(AmericanLeagueTest, ShortConferenceTableIsFilledOutAndReadBackWithoutFillers)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    r.GetTeamSortedWest().pop_back();
    const std::vector<uint8_t> bytes = SaveOf(r, false);
    // The West block starts 160 bytes after the base record, and with seven clubs left its eighth
    // row, at 7 * 20 = 140, is the filler.
    const uint8_t* filler = bytes.data() + r.GetRecordSize() + 160 + 7 * 20;
    EXPECT_EQ(0xFF, filler[0]);
    EXPECT_EQ(0xFF, filler[1]);
    EXPECT_TRUE(std::all_of(filler + 2, filler + 20, [](uint8_t b) { return b == 0; }));
    TestLeague back;
    CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
    back.Load(in, false, false);
    ASSERT_TRUE(back.LastLoadSucceeded());
    // The filler is known by its id 0xFFFF and dropped, so seven rows come back, not eight.
    EXPECT_EQ(Ids(r.GetTeamSortedWest()), Ids(back.GetTeamSortedWest()));
}

TEST_F(AmericanLeagueTest, RecordWithoutWholeConferenceBlocksIsRefusedAndChangesNothing)
{
    TestLeague r;
    r.InitTeams(kUser, CL_USA_LEAGUE);
    PlayRound(r);
    const std::vector<uint8_t> bytes = SaveOf(r, false);
    TestLeague other;
    // The target has another user and no round played, so any part taken from the refused record
    // would change its saved bytes.
    other.InitTeams(kLast, CL_USA_LEAGUE);
    const std::vector<uint8_t> before = SaveOf(other, false);
    // The cuts take one byte, the whole West block, and both blocks. In the last case the base
    // record is complete, yet it must not be applied without the tables.
    for (size_t cut : {(size_t)1, (size_t)160, (size_t)320}) {
        CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)(bytes.size() - cut));
        other.Load(in, false, false);
        EXPECT_FALSE(other.LastLoadSucceeded()) << cut;
        EXPECT_EQ(before, SaveOf(other, false)) << cut;
    }
}

TEST_F(AmericanLeagueTest, StoreCreatesTheConferenceLeagueForItsType)
{
    // The range runs past both ends of the types; the cast also gives null when the factory
    // returns no ruler, so such types simply count as no match.
    for (int type = -1; type <= 20; ++type) {
        std::unique_ptr<IMatchRuler> r = RulerFactory::CreateTypeRuler(type);
        EXPECT_EQ(type == CL_USA_LEAGUE, dynamic_cast<CAmericanLeague*>(r.get()) != nullptr) << type;
    }
    store.EnterTournament(CL_USA_LEAGUE);
    store.CreateTypeTournament(CL_USA_LEAGUE);
    EXPECT_NE(nullptr, dynamic_cast<CAmericanLeague*>(CTournament::GetCurTournament()));
    store.ExitTournament();
}

}  // namespace
