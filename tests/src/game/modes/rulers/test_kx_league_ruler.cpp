// The online league on a database of all club abilities: the cycle of 323
// home rounds with a strong club every fifth round, the points of a result,
// the next cycle, a change of club, and the record with its additions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/system/Stream.h"
#include "tests/src/game/modes/rulers/RulerTestSupport.h"
#include "tools/lib/DatabaseWriter.h"

namespace {

// Runs the online league ruler through whole cycles and checks the schedule it draws, the points
// it adds up and the record it writes. The fixture loads 406 ranked teams, with players only for a
// strong and a weak user club, and seeds the random numbers; the tests then play rounds through
// Play, which records a result before it moves the round on. Where a late round is needed, a
// subclass sets the round number directly. The cycle is one round for each club id from 83 to 405,
// which makes 323.
enum { kStrongUser = 100, kWeakUser = 300, kSquad = 16, kCycle = 323 };

// Club 100 among the strongest, club 300 among the weakest, the others spread.
int RankOf(int team) { return team == kStrongUser ? 250 : team == kWeakUser ? 5 : 20 + (team * 37) % 200; }

class TestKXLeague : public CKXLeagueRuler {
public:
    // Moves only the round counter: no result, score or opponent list follows, so a test can stand
    // at round 322 without playing the 322 rounds before it.
    void SetRound(int round) { m_nCurRound = round; }
};

class KXLeagueRulerTest : public ::testing::Test, protected RulerTestDatabase {
protected:
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(406);
        std::vector<tools::DbPlayer> players;
        // Ids run on across both clubs, so club 100 gets players 0-15 and club 300 gets 16-31. The
        // morale checks below rely on this order.
        int id = 0;
        for (int t : {kStrongUser, kWeakUser})
            for (int k = 0; k < kSquad; ++k, ++id) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(id);
                p.positions = k == 0 ? 0x1 : 0x2;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)id);
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
            }
        // All 406 teams need a rank, since the opponents are split by strength even though they
        // have no players here. RankOf stays within 5-250 and so fits the byte.
        for (int t = 0; t < 406; ++t)
            teams[(size_t)t].rank = (uint8_t)RankOf(t);
        ASSERT_TRUE(LoadDatabase(teams, players));
        Math::SeedRandom(11);
    }
    void TearDown() override { Math::SetRandomSource(nullptr, nullptr); }

    // The 64 strongest clubs by the database ranks (ties by id).
    static std::set<uint16_t> StrongClubs()
    {
        // Filled in ascending id order on purpose: the stable sort then leaves clubs of equal rank
        // with the lower id first. Such ties do occur, as 83 and 283 both get the rank 91.
        std::vector<uint16_t> clubs;
        for (int t = 83; t <= 405; ++t)
            clubs.push_back((uint16_t)t);
        std::stable_sort(clubs.begin(), clubs.end(), [](uint16_t a, uint16_t b) { return RankOf(a) > RankOf(b); });
        return std::set<uint16_t>(clubs.begin(), clubs.begin() + 64);
    }

    // Plays the current round with the user's goals first.
    static void Play(CKXLeagueRuler& r, uint16_t mine, uint16_t theirs)
    {
        // The low half of the value is the home club and the high half the away club. The user is
        // always at home in this league, so his goals can go first.
        const uint32_t m = r.GetCurMatch();
        // A fatal check leaves only this helper, not the calling test, which goes on with its next
        // line.
        ASSERT_NE(0xFFFFFFFFu, m);
        r.SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), mine, theirs));
        // Must follow the recording: the result belongs to the current round, and this call makes
        // the next round current.
        r.IncRound();
    }
};

TEST_F(KXLeagueRulerTest, CycleOfHomeRoundsWithAStrongClubEveryFifth)
{
    // The two clubs must fall on either side of the strong group, or the loop below would not
    // cover both ways of replacing the user's own club.
    ASSERT_TRUE(StrongClubs().count(kStrongUser));
    ASSERT_FALSE(StrongClubs().count(kWeakUser));
    for (uint16_t user : {(uint16_t)kStrongUser, (uint16_t)kWeakUser}) {
        SCOPED_TRACE(user);
        CKXLeagueRuler r;
        r.InitTeams(user, CL_ONLINE_LEAGUE);
        EXPECT_EQ(CL_ONLINE_LEAGUE, r.GetCLType());
        EXPECT_EQ(0, r.GetCurRound());
        ASSERT_EQ(kCycle, r.GetTotalRound());
        const std::vector<uint16_t>& list = r.GetMyOpponentList();
        ASSERT_EQ((size_t)kCycle, list.size());
        const std::set<uint16_t> strong = StrongClubs();
        std::map<uint16_t, int> met;
        for (int i = 0; i < kCycle; ++i) {
            const std::vector<MatchResult>& round = r.GetRoundMatchResults(i);
            ASSERT_EQ(1u, round.size());
            EXPECT_EQ(user, round[0].m_nTeamID[0]) << "round " << i;
            EXPECT_EQ(list[(size_t)i], round[0].m_nTeamID[1]);
            EXPECT_NE(user, list[(size_t)i]) << "the user never meets his own club";
            EXPECT_EQ(0xFFFF, round[0].m_nGoals[0]);
            // Rounds 4, 9, ... 319 give 64 strong opponents, the size of the strong group. The
            // other 259 clubs fill the 256 rounds between them and the last three, 320-322, which
            // are weak and sorted by id.
            const bool fifth = i < 320 && i % 5 == 4;
            EXPECT_EQ(fifth, strong.count(list[(size_t)i]) == 1) << "round " << i;
            ++met[list[(size_t)i]];
        }
        EXPECT_TRUE(std::is_sorted(list.end() - 3, list.end()));
        // Every other club once; the stand-in for the user's own club twice.
        EXPECT_EQ(0u, met.count(user));
        // 323 rounds without the user's own club: 321 opponents met once and one met twice.
        EXPECT_EQ(322u, met.size());
        int twice = 0;
        for (const auto& m : met)
            twice += m.second == 2;
        EXPECT_EQ(1, twice);
        // The morale list: one entry per squad player with a level 0-4, then fillers.
        ASSERT_EQ(30u, r.GetMyMoraleEnergy().size());
        for (int k = 0; k < 30; ++k) {
            const MoraleEnergy e = r.GetMyMoraleEnergy()[(size_t)k];
            // The 16 squad players come first, with ids from 0 or from 16 depending on the club;
            // entries 16-29 carry the empty id 0xFFFF.
            EXPECT_EQ(k < kSquad ? (user == kStrongUser ? k : kSquad + k) : 0xFFFF, e.m_nPlayerID);
            EXPECT_LE(e.m_nMorale, 4);
        }
    }
}

TEST_F(KXLeagueRulerTest, ResultsEarnPointsUntilSubmitted)
{
    CKXLeagueRuler r;
    r.InitTeams(kStrongUser, CL_ONLINE_LEAGUE);
    // The expected points fit 5 for a win, 3 for a draw and 0 for a loss, plus one for each goal
    // of the user: 3-1 gives 5 + 3 = 8 and 1-3 gives 0 + 1. The total runs 8, 13, 14, 17.
    struct Case {
        uint16_t mine, theirs;
        int points;
        MATCH_RESULT result;
    } cases[] = {{3, 1, 8, MATCH_RESULT_WIN}, {2, 2, 5, MATCH_RESULT_DRAW}, {1, 3, 1, MATCH_RESULT_LOSE},
                 {0, 0, 3, MATCH_RESULT_DRAW}};
    EXPECT_EQ(MATCH_RESULT_DRAW, r.GetLastMyMatchResult()) << "nothing played yet";
    int total = 0;
    for (const Case& c : cases) {
        // Read before Play, because afterwards the current round already points at the next
        // opponent.
        const uint16_t opponent = r.GetMyOpponentList()[r.GetCurRound()];
        Play(r, c.mine, c.theirs);
        total += c.points;
        EXPECT_EQ(total, r.GetOnlineScore()) << c.mine << "-" << c.theirs;
        EXPECT_EQ(c.result, r.GetLastMyMatchResult());
        EXPECT_EQ(kStrongUser, r.GetReportTeamId(0));
        EXPECT_EQ(opponent, r.GetReportTeamId(1));
        EXPECT_EQ(c.mine, r.GetReportGoals(0));
        EXPECT_EQ(c.theirs, r.GetReportGoals(1));
    }
    EXPECT_EQ(4u, r.GetMyResults().size());
    // An unplayed round would hold 0xFFFF here, so the 0 shows that the round just finished is
    // meant, not the coming one.
    EXPECT_EQ(0, r.GetLastRoundMatchResults()[0].m_nGoals[0]) << "round 3, the 0-0 draw";
}

TEST_F(KXLeagueRulerTest, NextCycleAfterTheLastRound)
{
    TestKXLeague r;
    r.InitTeams(kWeakUser, CL_ONLINE_LEAGUE);
    r.SetRound(kCycle - 1);
    // A copy, not a reference: the list is drawn anew when the round below ends the cycle.
    const std::vector<uint16_t> before = r.GetMyOpponentList();
    Play(r, 1, 0);
    // The round number keeps counting across cycles, while the position is the round within the
    // cycle: 323 gives 0 and 324 gives 1.
    EXPECT_EQ(kCycle, r.GetCurRound());
    EXPECT_EQ(0, r.GetCyclePosition());
    EXPECT_NE(before, r.GetMyOpponentList()) << "a fresh draw";
    const std::vector<MatchResult>& first = r.GetCurRoundMatchResults();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(kWeakUser, first[0].m_nTeamID[0]);
    EXPECT_EQ(r.GetMyOpponentList()[0], first[0].m_nTeamID[1]);
    EXPECT_EQ(0xFFFF, first[0].m_nGoals[0]);
    EXPECT_TRUE(r.HasMatch());
    EXPECT_EQ((uint32_t)kWeakUser | (uint32_t)r.GetMyOpponentList()[0] << 16, r.GetCurMatch());
    // The home swap query keeps the sides as they are, so the user stays at home here as well.
    EXPECT_EQ(r.GetCurMatch(), r.GetCurHomeSwapMatch());
    // The results belong to one cycle and are cleared with it, unlike the score, which is still
    // carried on below.
    EXPECT_TRUE(r.GetMyResults().empty());
    // The cycle goes on round after round.
    Play(r, 0, 2);
    EXPECT_EQ(kCycle + 1, r.GetCurRound());
    EXPECT_EQ(1, r.GetCyclePosition());
    // 6 from the 1-0 win that closed the old cycle (5 + 1) and nothing from the 0-2 loss.
    EXPECT_EQ(6 + 0, r.GetOnlineScore());
    EXPECT_EQ(MATCH_RESULT_LOSE, r.GetLastMyMatchResult());
}

TEST_F(KXLeagueRulerTest, ClubChangeKeepsTheUserAtHome)
{
    TestKXLeague r;
    r.InitTeams(kWeakUser, CL_ONLINE_LEAGUE);
    for (int i = 0; i < 5; ++i)
        Play(r, 1, 1);
    r.SetMyTeamId(kStrongUser);
    EXPECT_EQ(kStrongUser, r.GetMyTeamId());
    for (int i = 0; i < kCycle; ++i) {
        const MatchResult m = r.GetRoundMatchResults(i)[0];
        // The five rounds already played keep the club that played them; only rounds from the
        // current one on are given to the new club.
        EXPECT_EQ(i < 5 ? kWeakUser : kStrongUser, m.m_nTeamID[0]) << i;
        if (i >= 5) {
            // The new club was an ordinary opponent in the old list, so its entry in the remaining
            // rounds must be replaced or it would meet itself.
            EXPECT_NE(kStrongUser, m.m_nTeamID[1]) << i;
        }
    }
    EXPECT_EQ(kStrongUser, (uint16_t)r.GetCurMatch());
    EXPECT_EQ(0u, r.GetMyMoraleEnergy()[0].m_nPlayerID) << "the new club's squad";
}

TEST_F(KXLeagueRulerTest, RecordCarriesScoreReportAndRanking)
{
    TestKXLeague r;
    r.InitTeams(kStrongUser, CL_ONLINE_LEAGUE);
    Play(r, 4, 1);
    uint8_t stats[2][24];
    // Different values for every byte and side, so swapped sides or a shifted offset in the record
    // would show up.
    for (int i = 0; i < 24; ++i) {
        stats[0][i] = (uint8_t)i;
        stats[1][i] = (uint8_t)(100 + i);
    }
    r.SetLastMatchStatistics(stats[0], stats[1]);
    r.GetRankingTable().entries[0].rank = 7;
    std::snprintf(r.GetRankingTable().entries[0].name, 16, "%s", "Someone");
    r.GetRankingTable().entries[0].score = 1234;
    r.GetRankingTable().entries[0].team = 120;
    r.GetRankingTable().user.rank = 42;
    // 2 * 323 + 1 = 647, which is position 1 of its cycle. This checks that the full round number
    // is stored and not just the position.
    r.SetRound(2 * kCycle + 1);  // a later cycle

    const std::vector<uint8_t> settings = SaveBytes(r, true);
    EXPECT_EQ((size_t)CMatchRuler::kSettingsSize, settings.size()) << "no score and no ranking";
    // Larger than the record needs; the stream position after saving tells the real length, and
    // the buffer is cut to it.
    std::vector<uint8_t> full(8000);
    CMemoryStream out(full.data(), (int)full.size());
    r.Save(out, false);
    full.resize((size_t)out.GetPosition());
    // The additions take 448 bytes after the common record, and the whole must still fit the slot
    // reserved for this league.
    EXPECT_EQ((size_t)r.GetRecordSize() + 448, full.size());
    EXPECT_LE(full.size(), (size_t)CTournament::GetRulerSlotCapacity(CL_ONLINE_LEAGUE));
    const size_t score = (size_t)r.GetRecordSize() + 36;
    // The score lies 36 bytes into the additions with its highest byte first: the 4-1 win gives 5
    // + 4 = 9.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 9}), std::vector<uint8_t>(full.begin() + (long)score, full.begin() + (long)score + 4));

    CKXLeagueRuler back;
    CMemoryStream in(full.data(), (int)full.size());
    back.Load(in, false, false);
    ASSERT_TRUE(back.LastLoadSucceeded());
    EXPECT_EQ(2 * kCycle + 1, back.GetCurRound());
    EXPECT_EQ(1, back.GetCyclePosition());
    EXPECT_EQ(9, back.GetOnlineScore());
    EXPECT_EQ(r.GetMyOpponentList(), back.GetMyOpponentList());
    EXPECT_EQ(r.GetCurMatch(), back.GetCurMatch());
    EXPECT_EQ(0, std::memcmp(r.GetLastMatchReport(), back.GetLastMatchReport(), 56));
    EXPECT_EQ(100, back.GetReportStatistics(1)[0]);
    EXPECT_EQ(7, back.GetRankingTable().entries[0].rank);
    EXPECT_STREQ("Someone", back.GetRankingTable().entries[0].name);
    EXPECT_EQ(1234, back.GetRankingTable().entries[0].score);
    EXPECT_EQ(120, back.GetRankingTable().entries[0].team);
    EXPECT_EQ(42, back.GetRankingTable().user.rank);

    // A record cut short in its additions is refused and changes nothing.
    CKXLeagueRuler cut;
    // One byte less than the full length, so the common part is complete and just the end of the
    // additions is missing.
    CMemoryStream shortIn(full.data(), (int)full.size() - 1);
    cut.Load(shortIn, false, false);
    EXPECT_FALSE(cut.LastLoadSucceeded());
    EXPECT_EQ(0, cut.GetOnlineScore());
    // Still 0 rounds: the common part must not be kept when the additions fail to load.
    EXPECT_EQ(0, cut.GetTotalRound());
}

TEST_F(KXLeagueRulerTest, TheStoreCreatesItForTheOnlineLeague)
{
    // The ruler exists once its type is created, but has no rounds until InitTournament gives it
    // the user's club.
    store.EnterTournament(CL_ONLINE_LEAGUE);
    store.CreateTypeTournament(CL_ONLINE_LEAGUE);
    store.SetInTournament(true);
    ASSERT_NE(nullptr, CTournament::GetKXLeague());
    store.InitTournament(kWeakUser);
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    EXPECT_EQ(kCycle, r->GetTotalRound());
    EXPECT_EQ(4, r->GetDifficult());
    EXPECT_EQ(0, r->GetBallType());
    EXPECT_TRUE(r->GetAutoSave());
    store.ExitTournament();
    // The getter returns null after leaving, so r must not be used past the exit.
    EXPECT_EQ(nullptr, CTournament::GetKXLeague());
}

}  // namespace
