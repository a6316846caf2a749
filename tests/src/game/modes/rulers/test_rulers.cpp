// The base ruler and the friendly ruler on a small database: the table's
// sort keys, a friendly series, cards and bans over rounds, scorers of
// simulated goals, the ruler record (both layouts, refused records) and the
// factory by competition type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/AmericanLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/rulers/VectorBlock.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// Teams 10-18 hold 16 players each: squad place 0 a keeper, 1-4 defenders,
// 5-7 midfielders, 8-10 forwards, 11-15 defenders. Team 19 has a second
// keeper at place 3 and its other starters// without a keeper, midfield or attack position. Team 12 is the user's.
enum { kFirstTeam = 10, kTeams = 10, kSquad = 16, kUser = 12 };

// Ids start at 0 with team 10, so the user's team 12 has ids 32-47 and the highest id is 159.
uint16_t PlayerOf(int team, int place) { return (uint16_t)((team - kFirstTeam) * kSquad + place); }

uint16_t PositionOf(int team, int place)
{
    // Team 19 holds only 0x1 and 0x2 positions. A goal drawn for midfield or attack therefore
    // finds nobody in its group.
    if (team == kFirstTeam + kTeams - 1)
        return place == 0 || place == 3 ? 0x1 : 0x2;
    if (place == 0)
        return 0x1;
    // Places 1-4 start and places 11-15 are the bench. Both have the same position, so a pick that
    // ignores the starting eleven would show up.
    if (place <= 4 || place >= 11)
        return 0x2;
    if (place <= 7)
        return 0x40;
    return 0x400;
}

// Only teams 10-19 have players, which keeps the records small enough to give their size as a sum.
class RulerTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        for (int t = kFirstTeam; t < kFirstTeam + kTeams; ++t)
            for (int k = 0; k < kSquad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(PlayerOf(t, k));
                p.positions = PositionOf(t, k);
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)PlayerOf(t, k));
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        // Ranks repeat every seven teams between 60 and 66, so all the sides are of similar
        // strength.
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)(60 + t % 7);
        std::vector<tools::DbTeam> challenge(44);
        ASSERT_TRUE(LoadDatabase(teams, players));
        Math::SeedRandom(5);
    }
    // A scripted source points to a local Script, so it must not outlive the test body.
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // Eight opponents, then the user's team.
    static std::vector<uint16_t> FriendlyList()
    {
        // The opponents are 10, 11 and 13-18. Team 19 is left out because the list already holds
        // eight when the loop gets there.
        std::vector<uint16_t> list;
        for (int t = kFirstTeam; t < kFirstTeam + kTeams; ++t)
            if (t != kUser && (int)list.size() < 8)
                list.push_back((uint16_t)t);
        list.push_back(kUser);
        return list;
    }

};

// Opens the protected state for the tests.
class TestFriendly : public CFriendlyRuler {
public:
    using CMatchRuler::m_nCurRound;
    using CMatchRuler::m_players;
};

// A match report of the user's home match: one entry per squad place.
std::vector<PlayerCardsInjuryInfo> Report()
{
    // Thirty places for each side. The user plays at home, so the user's squad place is also the
    // index into the report.
    std::vector<PlayerCardsInjuryInfo> report(60);
    for (PlayerCardsInjuryInfo& c : report)
        c.m_bRedCard = c.m_nYellowCards = c.m_bInjured = 0;
    return report;
}

// Plays the current round as the statistics screen does, with a report.
void PlayRound(CMatchRuler& r, std::vector<PlayerCardsInjuryInfo> report)
{
    // The match comes as one number with the home id in the low 16 bits and the away id in the
    // high 16 bits.
    const uint32_t m = r.GetMyMatch();
    // The report, the score and the statistics all apply to the current round, so they must be
    // handed over before IncRound closes it.
    r.SetCurPlayerCardsInjurInfo(report);
    r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), 1, 0));
    // Statistics without goals: the 1-0 goes into the table but to no player.
    MatchStatisticsInfo info;
    r.SetCurMatchStatisticsInfo(info);
    r.IncRound();
}

// The arguments follow the sort keys in groups: points, goals for and against, then wins, draws
// and losses. Other fields keep their defaults.
TeamSortItem Row(uint16_t id, int points, int gf, int ga, int w, int d, int l)
{
    TeamSortItem t;
    t.teamId = id;
    t.points = points;
    t.goalsFor = (uint16_t)gf;
    t.goalsAgainst = (uint16_t)ga;
    t.wins = (uint8_t)w;
    t.draws = (uint8_t)d;
    t.losses = (uint8_t)l;
    return t;
}

TEST_F(RulerTest, TableSortKeysInOrder)
{
    // Row 1 must rank first; row 2 is better on every later key.
    struct Case {
        const char* key;
        // The keys before the named one are level, so that key has to decide. For goals for, 4-2
        // and 3-1 are both +2, and 4 beats 3.
        TeamSortItem first, second;
    } cases[] = {
        {"points", Row(1, 4, 1, 5, 0, 0, 3), Row(2, 3, 9, 0, 3, 3, 0)},
        {"goal difference, -1 below 0", Row(1, 3, 3, 3, 0, 0, 3), Row(2, 3, 5, 6, 3, 3, 0)},
        {"goals for", Row(1, 3, 4, 2, 0, 0, 3), Row(2, 3, 3, 1, 3, 3, 0)},
        {"wins", Row(1, 3, 4, 2, 2, 0, 3), Row(2, 3, 4, 2, 1, 3, 0)},
        {"draws", Row(1, 3, 4, 2, 1, 2, 3), Row(2, 3, 4, 2, 1, 1, 0)},
        {"fewer losses", Row(1, 3, 4, 2, 1, 1, 0), Row(2, 3, 4, 2, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        CFriendlyRuler r;
        // GetTeamSorted gives access to the table itself. The rows go in the wrong way round, so a
        // sort that does nothing fails.
        r.GetTeamSorted() = {c.second, c.first};
        r.SortTeamScore();
        EXPECT_EQ(1, r.GetTeamSorted()[0].teamId) << c.key;
        // GetTeamRanking sorts as well, and a team without a row is -1.
        r.GetTeamSorted() = {c.second, c.first};
        EXPECT_EQ(-1, r.GetTeamRanking(77)) << c.key;
        EXPECT_EQ(1, r.GetTeamSorted()[0].teamId) << c.key;
    }
}

TEST_F(RulerTest, FriendlyOfNineTeamsHasEightRoundsUserAtHome)
{
    std::vector<uint16_t> list = FriendlyList();
    CFriendlyRuler r;
    // 19 is the competition type, which the record test finds again in its first byte. Nine teams
    // with the user's among them give eight opponents and so eight rounds.
    r.InitTeams(list, kUser, 19);
    ASSERT_EQ(8, r.GetTotalRound());
    // The answer is 2 although the table has a row for each of the nine teams.
    EXPECT_EQ(2, r.GetTeamCount());
    EXPECT_EQ(9u, r.GetTeamSorted().size());
    // One row for each of the 9 * 16 = 144 players, the bench included.
    EXPECT_EQ(9u * kSquad, r.GetPlayerList().size());
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(1u, r.GetRoundMatchResults(i).size());
        const MatchResult& m = r.GetRoundMatchResults(i)[0];
        EXPECT_EQ(kUser, m.m_nTeamID[0]);
        // The opponents come in the order of the list, which the other tests rely on when they use
        // list[0] and list[1].
        EXPECT_EQ(list[(size_t)i], m.m_nTeamID[1]);
        EXPECT_EQ(0xFFFF, m.m_nGoals[0]);
    }
    EXPECT_TRUE(r.IsHomeTeam());
    // Both lists have 30 places whatever the size of the squad, which is 16 here.
    EXPECT_EQ(30u, r.GetMyMoraleEnergy().size());
    EXPECT_EQ(30u, r.GetMyPlayerCardsInjurInfo().size());

    // A round closed without the user's result gets a simulated score and
    // leaves the table as it was.
    r.GotoNextRound();
    EXPECT_EQ(1, r.GetCurRound());
    const MatchResult& first = r.GetRoundMatchResults(0)[0];
    EXPECT_NE(0xFFFF, first.m_nGoals[0]);
    EXPECT_NE(0xFFFF, first.m_nGoals[1]);
    for (const TeamSortItem& t : r.GetTeamSorted())
        EXPECT_EQ(0, t.points + t.wins + t.draws + t.losses + t.goalsFor + t.goalsAgainst);

    // Played through, the last round stays the current list and no match is left.
    while (r.GetCurRound() < r.GetTotalRound())
        r.GotoNextRound();
    // The current round is now 8, one past the last index, and there is no match to play.
    EXPECT_FALSE(r.HasMatch());
    // Compares addresses: round 8 has no list, so the ruler must hand out that of round 7 itself
    // and not a copy.
    EXPECT_EQ(&r.GetRoundMatchResults(7), &r.GetCurRoundMatchResults());
    EXPECT_EQ(8u, r.GetMyResults().size());

    // With no round left, closing another one changes nothing.
    CMemoryStream before(1 << 16);
    r.Save(before, false);
    // Repeated, because an index that moves past the end might do no harm the first time.
    for (int i = 0; i < 3; ++i)
        r.GotoNextRound();
    EXPECT_EQ(8, r.GetCurRound());
    CMemoryStream after(1 << 16);
    r.Save(after, false);
    ASSERT_EQ(before.GetPosition(), after.GetPosition());
    // Comparing the records covers all the saved state at once. The sizes are compared first, so
    // the byte comparison stays within both.
    EXPECT_EQ(0, std::memcmp(before.GetBuffer(), after.GetBuffer(), (size_t)before.GetPosition()));
}

TEST_F(RulerTest, TwoYellowsBanAtOnceAndBecomeASuspensionNextRound)
{
    std::vector<uint16_t> list = FriendlyList();
    TestFriendly r;
    r.InitTeams(list, kUser, 19);
    const size_t place = 3;
    const uint16_t id = PlayerOf(kUser, (int)place);
    // Looks the player up again on each call, because closing a round changes the rows. The result
    // is a copy, or a default row if the id is not there.
    auto row = [&]() {
        for (const PlayerGoalAssist& p : r.m_players)
            if (p.playerId == id)
                return p;
        return PlayerGoalAssist();
    };

    std::vector<PlayerCardsInjuryInfo> report = Report();
    report[place].m_nYellowCards = 1;
    PlayRound(r, report);
    EXPECT_EQ(0, r.GetBanInfos()[place]) << "one yellow card bans nobody";

    // Handed over without PlayRound, so that the ban can be read between the report and the end of
    // the round.
    r.SetCurPlayerCardsInjurInfo(report);  // the second yellow, round 1
    EXPECT_EQ(1, r.GetBanInfos()[place]) << "two yellow cards ban at once";
    r.SetCurMatchRecord(Result(kUser, list[1], 0, 0));
    r.SetCurMatchStatisticsInfo(MatchStatisticsInfo());
    r.IncRound();
    // Closing the round turns the two yellow cards into one match of suspension and sets the
    // running count back to 0. The season total stays at 2.
    EXPECT_EQ(1, (int)row().suspended);
    EXPECT_EQ(0, (int)row().yellowCount);
    EXPECT_EQ(2, (int)row().yellowTotal);
    // The ban is still there, but now it comes from the suspension and no longer from the cards.
    EXPECT_EQ(1, r.GetBanInfos()[place]);

    // The next report (no card) ends the suspension.
    PlayRound(r, Report());
    EXPECT_EQ(0, (int)row().suspended);
    EXPECT_EQ(0, r.GetBanInfos()[place]);
}

TEST_F(RulerTest, RedCardBarsOnlyTheNextFriendly)
{
    std::vector<uint16_t> list = FriendlyList();
    TestFriendly r;
    r.InitTeams(list, kUser, 19);
    // Two matches without cards first, so that the red card does not fall in the opening round,
    // where mistakes with the round index can stay hidden.
    PlayRound(r, Report());
    PlayRound(r, Report());
    std::vector<PlayerCardsInjuryInfo> report = Report();
    report[7].m_bRedCard = 1;
    PlayRound(r, report);  // friendly 3
    // Read after the round was closed, so this is the ban for the next match.
    EXPECT_EQ(1, r.GetBanInfos()[7]);
    EXPECT_EQ(1, r.GetMyPlayerCardsInjurInfo()[7].m_bRedCard);
    // Sitting out one match with a report free of cards is enough to lift the ban.
    PlayRound(r, Report());  // friendly 4
    EXPECT_EQ(0, r.GetBanInfos()[7]);
}

TEST_F(RulerTest, GoalsAssistsAndRatings)
{
    std::vector<uint16_t> list = FriendlyList();
    TestFriendly r;
    r.InitTeams(list, kUser, 19);
    MatchStatisticsInfo info;
    TeamGoalInfo goal;
    // 0xFFFF stands for no player. The assist of the same goal is still a real one and has to be
    // counted.
    goal.m_nScorer = 0xFFFF;
    goal.m_nAssist = PlayerOf(kUser, 5);
    info.m_Goals[0].push_back(goal);
    r.SetCurMatchRecord(Result(kUser, list[0], 1, 0));
    // The statistics reach the player rows at once; the round need not be closed first.
    r.SetCurMatchStatisticsInfo(info);
    // The rows come in squad order, so mine[5] is the player at place 5.
    const std::vector<PlayerGoalAssist> mine = r.GetTeamPlayerInfo(kUser);
    int goals = 0;
    for (const PlayerGoalAssist& p : mine)
        goals += p.goals;
    EXPECT_EQ(0, goals) << "a goal without a scorer is nobody's";
    EXPECT_EQ(1, (int)mine[5].assists);
    // The weighting shown below multiplies the earlier score by the round number. In round 0 it
    // drops out, and the score is the new rating alone.
    EXPECT_GE((int)mine[5].score, 600);
    EXPECT_LE((int)mine[5].score, 700);

    // A rating of 600 in round 3 for a player at 550: (3 x 550 + 600) / 4.
    r.m_nCurRound = 3;
    // The other places get 550, the score they already have, so only place 2 can move.
    std::vector<uint16_t> ratings(60, 550);
    ratings[2] = 600;
    r.SetPlayerScore(ratings, false);
    // (1650 + 600) / 4 is 562.5, and whole-number division cuts it to 562.
    EXPECT_EQ(562, (int)r.GetTeamPlayerInfo(kUser)[2].score);
}

TEST_F(RulerTest, AnOwnGoalCountsForTheSideButIsNoGoalOfThePlayerWhoPutItIn)
{
    std::vector<uint16_t> list = FriendlyList();
    TestFriendly r;
    r.InitTeams(list, kUser, 19);
    MatchStatisticsInfo info;
    // The away side's goal, put in his own net by the user's fifth player,
    // and a goal of the user's eighth player.
    TeamGoalInfo own;
    // The goal is in the list of side 1 while its scorer belongs to side 0. This mismatch is what
    // marks an own goal.
    own.m_nScorer = PlayerOf(kUser, 5);
    own.m_nScorerSide = 0;
    info.m_Goals[1].push_back(own);
    TeamGoalInfo goal;
    goal.m_nScorer = PlayerOf(kUser, 8);
    goal.m_nScorerSide = 0;
    info.m_Goals[0].push_back(goal);
    // Each side has one goal, so the score agrees with the two goal lists.
    r.SetCurMatchRecord(Result(kUser, list[0], 1, 1));
    r.SetCurMatchStatisticsInfo(info);
    const std::vector<PlayerGoalAssist> mine = r.GetTeamPlayerInfo(kUser);
    EXPECT_EQ(0, (int)mine[5].goals);
    EXPECT_EQ(1, (int)mine[8].goals);
}

// Scripted numbers for Math::Random: answers the queue, then 0, and
// records the bounds asked for.
struct Script {
    std::vector<int> values;
    // A bound is the largest answer allowed, not the number of choices: 99 for a draw out of a
    // hundred, 2 for one of three players.
    std::vector<int> bounds;
    size_t next = 0;
    static int Source(void* ctx, int n)
    {
        Script* s = static_cast<Script*>(ctx);
        s->bounds.push_back(n);
        // 0 fits any of these bounds, so a draw beyond the script still gets a usable answer, and
        // its bound is recorded as well.
        return s->next < s->values.size() ? s->values[s->next++] : 0;
    }
};

TEST_F(RulerTest, ScorerFallsBackToOutfieldStartersWhenTheGroupHasNone)
{
    TestFriendly r;
    struct Case {
        int team;
        // The first draw chooses the group: attack below 50, midfield from 50, defence from 80.
        int groupDraw;
        std::vector<int> bounds;  // every draw made
        int expectedPlace;        // -1: any
    } cases[] = {
        // Attack drawn: forwards at places 8-10, the second one picked.
        {kUser, 10, {99, 2}, 9},
        // Midfielders at places 5-7 from 50, defenders at 1-4 from 80.
        {kUser, 60, {99, 2}, 6},
        {kUser, 80, {99, 3}, 2},
        // Midfield drawn for a team without midfielders: one of the nine
        // outfield starters (the keeper at place 3 is not one).
        {kFirstTeam + kTeams - 1, 50, {99, 8}, 2},
        {kFirstTeam + kTeams - 1, 90, {99, 8}, 2},
    };
    for (const Case& c : cases) {
        Script s;
        // The second number is 1, which takes the second candidate: place 9 of 8-10, 6 of 5-7 and
        // 2 of 1-4.
        s.values = {c.groupDraw, 1};
        Math::SetRandomSource(Script::Source, &s);
        // The ruler was not given any teams. The scorer is picked from the squad in the database
        // alone.
        const uint16_t id = r.GetGoalPlayer((uint16_t)c.team);
        Math::SetRandomSource(nullptr, nullptr);
        // The bounds show how many candidates there were. For team 19, 8 means nine of them, so
        // the second keeper was left out.
        EXPECT_EQ(c.bounds, s.bounds) << c.team << " " << c.groupDraw;
        EXPECT_EQ(PlayerOf(c.team, c.expectedPlace), id) << c.team << " " << c.groupDraw;
    }
}

TEST_F(RulerTest, AKeeperAmongTheStartersNeitherScoresNorAssists)
{
    TestFriendly r;
    const int team = kFirstTeam + kTeams - 1;
    int keeper = 0, nobody = 0;
    enum { kGoals = 2000 };
    // 2000 goals with two picks each give 4000 ids. A keeper among the candidates would be almost
    // certain to turn up.
    for (int g = 0; g < kGoals; ++g) {
        for (const uint16_t id : {r.GetGoalPlayer((uint16_t)team), r.GetAssistPlayer((uint16_t)team)}) {
            // A comparison counts as 0 or 1, so both counters add up without a branch.
            keeper += id == PlayerOf(team, 3);
            nobody += id == 0xFFFF;
        }
    }
    EXPECT_EQ(0, keeper);
    EXPECT_EQ(0, nobody);
}

TEST_F(RulerTest, RecordRoundTripsByteForByte)
{
    std::vector<uint16_t> list = FriendlyList();
    CFriendlyRuler r;
    r.InitTeams(list, kUser, 19);
    // The values differ from each other, so bytes 7 and 8 cannot be mixed up unnoticed.
    r.SetTimeType(2);
    r.SetDifficult(1);
    std::vector<PlayerCardsInjuryInfo> report = Report();
    report[4].m_nYellowCards = 1;
    // Two reported rounds with a simulated one between them, so the record holds both kinds of
    // result and a yellow card.
    PlayRound(r, report);
    r.GotoNextRound();
    PlayRound(r, Report());

    const std::vector<uint8_t> bytes = SaveBytes(r);
    ASSERT_EQ((size_t)r.GetRecordSize(), bytes.size());
    // 307 settings + 4 + 8 rounds of (4 + 8) + 4 + 9 rows of 20 + 4 + 144 rows of 13 + 300.
    EXPECT_EQ(307u + 4 + 8 * 12 + 4 + 9 * 20 + 4 + 144 * 13 + 300, bytes.size());
    EXPECT_EQ(19, bytes[0]);
    // The current round, 3, as four bytes with the highest first. The user's team follows as two
    // bytes in the same order.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 3}), std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 5));
    EXPECT_EQ(0, bytes[5]);
    EXPECT_EQ(kUser, bytes[6]);
    EXPECT_EQ(2, bytes[7]);
    EXPECT_EQ(1, bytes[8]);
    EXPECT_EQ(0xFF, bytes[9]) << "no ball chosen";
    EXPECT_EQ(1, bytes[10]);
    // The number of rounds comes directly after the 307 bytes of settings.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 8}), std::vector<uint8_t>(bytes.begin() + 307, bytes.begin() + 311));

    CFriendlyRuler back;
    CMemoryStream in(const_cast<uint8_t*>(bytes.data()), (int)bytes.size());
    ASSERT_TRUE(back.LoadRecord(in, false, false));
    EXPECT_EQ((int)bytes.size(), in.GetPosition());
    EXPECT_EQ(bytes, SaveBytes(back));
    // No ball is -1, which is stored as 0xFF and must come back signed.
    EXPECT_EQ(-1, back.GetBallType());
    EXPECT_EQ(3, back.GetCurRound());
    // Bans are worked out from cards and suspensions, so equal bans show that those were restored.
    EXPECT_EQ(r.GetBanInfos(), back.GetBanInfos());

    // A settings-only save over a full record: a full load restores all.
    std::vector<uint8_t> patched = bytes;
    // Differs from the difficulty 1 in the full record, so the last part can tell which of the two
    // was read.
    back.SetDifficult(2);
    const std::vector<uint8_t> settings = SaveBytes(back, true);
    ASSERT_EQ(307u, settings.size());
    // The settings have the same layout in both forms and come first, so they can replace the
    // start of a full record and leave the rest as it is.
    std::copy(settings.begin(), settings.end(), patched.begin());
    CFriendlyRuler third;
    CMemoryStream in2(patched.data(), (int)patched.size());
    ASSERT_TRUE(third.LoadRecord(in2, false, false));
    EXPECT_EQ(2, third.GetDifficult());
    EXPECT_EQ(r.GetMyResults().size(), third.GetMyResults().size());
}

TEST_F(RulerTest, OlderLayoutRecordReads)
{
    std::vector<uint16_t> list = FriendlyList();
    TestFriendly r;
    r.InitTeams(list, kUser, 19);
    // Loading an older record must turn the player id 9152 into 9999. It is planted in two places,
    // because the player rows and the morale list both hold ids.
    r.m_players[0].playerId = 9152;
    r.GetMyMoraleEnergy()[1].m_nPlayerID = 9152;
    // 43 is the last value that both layouts share. The marker shows that the reader stops at the
    // right place.
    r.GetStrateygItemForSingleRule()->values[43] = 77;
    const std::vector<uint8_t> current = SaveBytes(r);
    // The older layout lacks the strategy item's 30 squad-order values.
    std::vector<uint8_t> older(current.begin(), current.begin() + 187);
    older.insert(older.end(), current.begin() + 307, current.end());

    CFriendlyRuler back;
    CMemoryStream in(older.data(), (int)older.size());
    ASSERT_TRUE(back.LoadRecord(in, false, true));
    EXPECT_EQ((int)older.size(), in.GetPosition());
    EXPECT_EQ(77, back.GetStrateygItemForSingleRule()->values[43]);
    // Values that the older record does not have must read as -1 and not as 0.
    for (int i = 44; i < 74; ++i)
        EXPECT_EQ(-1, back.GetStrateygItemForSingleRule()->values[i]);
    EXPECT_EQ(9999, (int)back.GetMyMoraleEnergy()[1].m_nPlayerID);
    int heroes = 0;
    for (const PlayerGoalAssist& p : back.GetPlayerList())
        heroes += p.playerId == 9999;
    // The squads use ids 0-159, so one row with 9999 means that the planted id was converted and
    // no other was touched.
    EXPECT_EQ(1, heroes);
}

// Overwrites four bytes with the highest first, as the record stores its counts: 407 becomes 0, 0,
// 1, 0x97.
void PutBE(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t)i] = (uint8_t)(v >> (24 - 8 * i));
}

TEST_F(RulerTest, RecordWithAbsurdCountsIsRefusedAndChangesNothing)
{
    std::vector<uint16_t> list = FriendlyList();
    CFriendlyRuler source;
    source.InitTeams(list, kUser, 19);
    const std::vector<uint8_t> good = SaveBytes(source);
    // Positions of the three counts: rounds at 307, table rows at 407 and player rows at 591.
    const size_t rAt = 307, tAt = rAt + 4 + 8 * 12, pAt = tAt + 4 + 9 * 20;

    struct Case {
        const char* what;
        // 0 means that nothing is overwritten, which works because no case needs to change the
        // first byte.
        size_t at;
        // A round takes at least 4 bytes for its own count. After the number of rounds 2456 bytes
        // are left, room for 614 rounds, so 615 must be refused before any memory is set aside for
        // them.
        uint32_t value;
        size_t cut;  // bytes kept; 0 all, 1 all but the last
    } cases[] = {
        {"rounds 0x7FFFFFFF", rAt, 0x7FFFFFFF, 0},
        {"rounds negative", rAt, 0xFFFFFFFF, 0},
        {"rounds one more than the bytes hold", rAt, (uint32_t)((good.size() - rAt - 4) / 4 + 1), 0},
        {"records of a round huge", rAt + 4, 0x10000000, 0},
        {"table rows past 406", tAt, 407, 0},
        {"table rows negative", tAt, 0x80000000, 0},
        {"player rows past 9,999", pAt, 10000, 0},
        {"player rows more than the bytes", pAt, 9000, 0},
        {"current round past the rounds", 1, 9, 0},
        {"record cut short", 0, 0, 200},
        {"last byte missing", 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.at)
            PutBE(bad, c.at, c.value);
        if (c.cut == 1)
            bad.resize(bad.size() - 1);
        else if (c.cut)
            bad.resize(c.cut);
        TestFriendly r;
        r.InitTeams(list, kUser, 19);
        // One round further than the source record, so a load that applies even part of it changes
        // the saved bytes.
        r.GotoNextRound();
        const std::vector<uint8_t> before = SaveBytes(r);
        CMemoryStream in(bad.data(), (int)bad.size());
        EXPECT_FALSE(r.LoadRecord(in, false, false)) << c.what;
        EXPECT_FALSE(r.LastLoadSucceeded()) << c.what;
        EXPECT_EQ(before, SaveBytes(r)) << c.what;
    }
    // A slot smaller than the record refuses it too.
    TestFriendly r;
    CMemoryStream in(const_cast<uint8_t*>(good.data()), (int)good.size());
    // The last argument is the room the record may take. One byte less than its length refuses it,
    // and the exact length is enough.
    EXPECT_FALSE(r.LoadRecord(in, false, false, (int)good.size() - 1));
    // A second stream, because the refused load may have moved the position of the first.
    CMemoryStream again(const_cast<uint8_t*>(good.data()), (int)good.size());
    EXPECT_TRUE(r.LoadRecord(again, false, false, (int)good.size()));
}

TEST(RulerVectorBlock, ThirtyPlayerRowsWithEmptyRecords)
{
    std::vector<PlayerGoalAssist> rows(3);
    rows[1].playerId = 42;
    rows[1].goals = 7;
    // Room for 30 rows of 13 bytes and one more, so a writer that adds a row too many is caught by
    // the position check.
    CMemoryStream out(30 * 13 + 13);
    // Writes 30 rows in any case: the three given ones and then empty ones, so the block has a
    // fixed size.
    SaveVectorWithMaxLength<30>(out, rows);
    ASSERT_EQ(390, out.GetPosition());
    const uint8_t empty[13] = {0xFF, 0xFF, 0, 0, 0, 0, 0x26, 0x02, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out.GetBuffer() + 29 * 13, empty, 13));
    // Row 1 starts at byte 13 with the player id. The goals follow two bytes later.
    EXPECT_EQ(42, out.GetBuffer()[13]);
    EXPECT_EQ(7, out.GetBuffer()[15]);

    CMemoryStream in(out.GetBuffer(), 390);
    // Starts with one row to show that loading adds to the vector: 1 + 30 = 31, and the saved row
    // 1 ends up at index 2.
    std::vector<PlayerGoalAssist> back(1);
    EXPECT_TRUE(LoadVectorWithMaxLength<30>(in, back));
    ASSERT_EQ(31u, back.size());
    EXPECT_EQ(42, (int)back[2].playerId);
    EXPECT_EQ(0xFFFF, (int)back[30].playerId);
    EXPECT_EQ(550, (int)back[30].score);
    // One byte less than the full block must be refused, even though the missing byte belongs to
    // an empty row.
    CMemoryStream shortIn(out.GetBuffer(), 389);
    EXPECT_FALSE(LoadVectorWithMaxLength<30>(shortIn, back));
}

TEST_F(RulerTest, FactoryByCompetitionType)
{
    // Goes past both ends of the known types, so that unknown ones are seen to give no ruler.
    for (int type = -1; type <= 20; ++type) {
        const bool league = (type >= CL_ENGLAND_LEAGUE && type <= CL_BRAZIL_LEAGUE) || type == CL_JAPAN_LEAGUE ||
                            type == CL_NATIONAL_LEAGUE;
        std::unique_ptr<IMatchRuler> r = RulerFactory::CreateTypeRuler(type);
        // A dynamic_cast of a null pointer is null, so a missing ruler fails the same checks as
        // one of the wrong class.
        if (league)
            EXPECT_NE(nullptr, dynamic_cast<CLeagueRuler*>(r.get())) << type;
        else if (type == 0 || (type >= 2 && type <= 5))
            EXPECT_NE(nullptr, dynamic_cast<CCupRuler*>(r.get())) << type;
        else if (type == CL_CHAMPIONS_CUP)
            EXPECT_NE(nullptr, dynamic_cast<CChampionRuler*>(r.get())) << type;
        else if (type == CL_USA_LEAGUE)
            EXPECT_NE(nullptr, dynamic_cast<CAmericanLeague*>(r.get())) << type;
        else if (type == CL_MASTER_LEAGUE)
            EXPECT_NE(nullptr, dynamic_cast<CMasterLeague*>(r.get())) << type;
        else if (type == CL_BECOME_LEGEND)
            EXPECT_NE(nullptr, dynamic_cast<CBecomeLegend*>(r.get())) << type;
        else if (type == CL_ONLINE_LEAGUE)
            EXPECT_NE(nullptr, dynamic_cast<CKXLeagueRuler*>(r.get())) << type;
        else
            EXPECT_EQ(nullptr, r) << type;
    }
    std::unique_ptr<IMatchRuler> friendly = RulerFactory::CreateFriendlyRuler();
    ASSERT_NE(nullptr, friendly);
    EXPECT_FALSE(friendly->IsElimination());
    store.EnterTournament(CL_ENGLAND_LEAGUE);
    // The tournament of this type is created after entering it, and only then is there a current
    // one to ask for.
    store.CreateTypeTournament(CL_ENGLAND_LEAGUE);
    EXPECT_NE(nullptr, CTournament::GetCurTournament());
    store.ExitTournament();
}

// A competition that is not drawn yet has no rounds: the hub and the result
// screens still ask for the current and last round and get them empty.
TEST_F(RulerTest, RoundsOfARulerNotDrawnYetAreEmpty)
{
    // One type each for the league, the cup and the champions ruler, since each builds its rounds
    // in its own way.
    for (int type : {(int)CL_ENGLAND_LEAGUE, 0, (int)CL_CHAMPIONS_CUP}) {
        std::unique_ptr<IMatchRuler> r = RulerFactory::CreateTypeRuler(type);
        ASSERT_NE(nullptr, r) << type;
        EXPECT_TRUE(r->GetCurRoundMatchResults().empty()) << type;
        EXPECT_TRUE(r->GetLastRoundMatchResults().empty()) << type;
        // An index below 0 or far past the end must give an empty list as well, because callers
        // take the result without checking the round.
        EXPECT_TRUE(r->GetRoundMatchResults(-1).empty()) << type;
        EXPECT_TRUE(r->GetRoundMatchResults(1000).empty()) << type;
    }
}

}  // namespace
