// The club manager career's record: the fixed places of the bids, the
// season summaries and the archived figures, a full round trip, the short
// record, a negative budget, and records whose squad count cannot be right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "tests/src/game/modes/career/MasterLeagueTestSupport.h"

namespace {

// These tests play a career a little way, take its saved bytes and check them by offset, then load
// them into a second career and compare the two. The bids, season summaries and archive lie in a
// tail of kCareerTail bytes, so offsets are counted back from the end of the record. The tail's
// numbers are read low byte first through U16, while the squad count just before it is stored high
// byte first. NextSeason moves a career on and Reload feeds bytes to a career, both in the order
// the checks depend on.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

// Moves the career on by one season, as the season-end screens do.
void NextSeason(CMasterLeague& c)
{
    // The verdict is taken before GetUpDownGradeItems runs, and it alone decides which one of the
    // three grade calls follows.
    const int verdict = c.GetGameRanked();
    c.GetUpDownGradeItems();
    if (verdict == CMasterLeague::RANKED_PROMOTED)
        c.Upgrade();
    else if (verdict == CMasterLeague::RANKED_RELEGATED)
        c.Degrade();
    else
        c.SameGrade();
}

bool Reload(CMasterLeague& into, const std::vector<uint8_t>& bytes, bool shortRecord = false)
{
    // The stream needs writable memory, so it works on a local copy that lives until LoadRecord
    // has returned.
    std::vector<uint8_t> copy(bytes);
    CMemoryStream in(copy.data(), (int)copy.size());
    return into.LoadRecord(in, shortRecord, false);
}

}  // namespace

TEST_F(MasterLeagueTest, TheRecordKeepsTenBidPlacesAndThirtyRowsASeason)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    c.SetBudget(-1234);
    // The negative budget is read back and raised: -1234 + 2000 = 766, the figure expected after
    // the reload.
    c.SetBudget(c.GetBudget() + 2000);  // room for the bids
    const uint16_t bids[] = {(uint16_t)PlayerId(200, 12), (uint16_t)PlayerId(201, 12), (uint16_t)PlayerId(202, 12)};
    NextSeason(c);  // season 0's 18 rows go to the archive
    for (uint16_t id : bids)
        ASSERT_TRUE(c.AddTodoTransfer(id));

    const std::vector<uint8_t> bytes = CareerBytes(c);
    ASSERT_LE(bytes.size(), (size_t)CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
    const size_t todo = bytes.size() - kCareerTail;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i < 3 ? bids[i] : 0xFFFF, U16(bytes, todo + 2 * (size_t)i)) << i;
    // Two season summaries, then 18 empty ones.
    const size_t years = todo + 20;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(i < 2 ? kUser : 0xFFFF, U16(bytes, years + 50 * (size_t)i)) << i;
    // Season 0's archive: 18 rows, then 12 empty rows (player 0xFFFF, score 550).
    const size_t archive = years + 1000;
    for (int i = 0; i < 30; ++i) {
        // Archive rows are 13 bytes apart with the player id first and the score at offset 6, so
        // row 18, the first empty one, starts at archive + 234.
        EXPECT_EQ(i < 18 ? PlayerId(kUser, i) : 0xFFFF, U16(bytes, archive + 13 * (size_t)i)) << i;
        EXPECT_EQ(550, U16(bytes, archive + 13 * (size_t)i + 6)) << i;
    }

    TestCareer back;
    ASSERT_TRUE(Reload(back, bytes));
    EXPECT_EQ(std::vector<uint16_t>(bids, bids + 3), back.GetTodoTransfers());
    EXPECT_EQ(2, back.GetYearCount());
    const std::vector<PlayerGoalAssist> season0 = back.GetPlayerYearRecord(0);
    // The archived season comes back with its 12 empty rows still in it, so callers must skip the
    // id 0xFFFF.
    ASSERT_EQ(30u, season0.size());
    EXPECT_EQ(0xFFFF, +season0[29].playerId);
    EXPECT_EQ(c.GetLivePlayerRecords().size(), back.GetPlayerYearRecord(1).size()) << "the current season is live";
    EXPECT_EQ(766, back.GetBudget());
    EXPECT_EQ(1, back.GetSeasonIndex());
    EXPECT_EQ(c.IsGradeB(), back.IsGradeB());
    // Saving the loaded career again must give the same bytes, which also covers fields that no
    // getter above looks at.
    EXPECT_EQ(bytes, CareerBytes(back));
}

TEST_F(MasterLeagueTest, ANegativeBudgetReadsBackUnchanged)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    c.SetBudget(-1234);
    TestCareer back;
    ASSERT_TRUE(Reload(back, CareerBytes(c)));
    EXPECT_EQ(-1234, back.GetBudget());
}

TEST_F(MasterLeagueTest, AShortRecordEndsAfterTheComponentsAndLeavesTheBooks)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    const std::vector<uint8_t> full = CareerBytes(c);
    const std::vector<uint8_t> shortRecord = CareerBytes(c, true);
    // Strictly less, because the short record leaves out the squad rows that stand before the tail
    // as well as the tail.
    EXPECT_LT(shortRecord.size(), full.size() - kCareerTail);

    TestCareer other;
    other.InitTeams(kUser, CL_MASTER_LEAGUE);
    // The bid exists only in the target career, so it survives only if the short load leaves the
    // bids alone.
    ASSERT_TRUE(other.AddTodoTransfer((uint16_t)PlayerId(200, 12)));
    const std::vector<PlayerGoalAssist> live = other.GetLivePlayerRecords();
    ASSERT_TRUE(Reload(other, shortRecord, true));
    EXPECT_EQ(1u, other.GetTodoTransfers().size());
    EXPECT_EQ(live.size(), other.GetLivePlayerRecords().size());
    EXPECT_EQ(1, other.GetYearCount());
}

TEST_F(MasterLeagueTest, ARecordWithAnImpossibleSquadCountIsRefusedAndChangesNothing)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    const std::vector<uint8_t> good = CareerBytes(c);
    // Counting back from the end gives the tail, then kSquad rows of 13 bytes, then the four-byte
    // count; the next check confirms the place.
    const size_t count = good.size() - kCareerTail - 13 * (size_t)kSquad - 4;
    ASSERT_EQ(kSquad, good[count + 3]);

    // 31 and 32 exceed the thirty rows of a season, 0xFFFFFFFF is -1 as a signed number, and 13
    // times 0x7FFFFFFF no longer fits 32 bits. The last case has a right count but lacks one byte.
    struct Case {
        uint32_t n;
        int cut;  // bytes removed from the end
    } cases[] = {{32, 0}, {0x7FFFFFFF, 0}, {0xFFFFFFFF, 0}, {31, 0}, {(uint32_t)kSquad, 1}};
    for (const Case& k : cases) {
        std::vector<uint8_t> bad(good.begin(), good.end() - k.cut);
        bad[count] = (uint8_t)(k.n >> 24);
        bad[count + 1] = (uint8_t)(k.n >> 16);
        bad[count + 2] = (uint8_t)(k.n >> 8);
        bad[count + 3] = (uint8_t)k.n;
        TestCareer other;
        // A different club makes even a partly applied load show up when the bytes are compared.
        other.InitTeams(300, CL_MASTER_LEAGUE);
        const std::vector<uint8_t> before = CareerBytes(other);
        EXPECT_FALSE(Reload(other, bad)) << k.n << " cut " << k.cut;
        EXPECT_FALSE(other.LastLoadSucceeded());
        EXPECT_EQ(before, CareerBytes(other)) << k.n;
    }
    // The untouched bytes load, so the refusals above come from the altered count or the missing
    // byte.
    TestCareer fine;
    EXPECT_TRUE(Reload(fine, good));
    EXPECT_TRUE(fine.LastLoadSucceeded());
}

TEST_F(MasterLeagueTest, ALoadedCareerKnowsWhetherItPlaysInTheChampionsCup)
{
    TestCareer c;
    c.InitTeams(kUser, CL_MASTER_LEAGUE);
    // Promoted, then first of the first division: the next season's
    // champions cup takes the league's top four.
    NextSeason(c);
    ASSERT_FALSE(c.IsGradeB());
    CLeagueRuler* league = c.GetLeagueRuler();
    // The low 16 bits hold the home team and the high 16 bits the away team, so the twenty goals
    // are given to whichever side is the user's.
    const uint32_t m = league->GetMyMatch();
    const bool home = (uint16_t)m == kUser;
    league->SetCurMatchRecord(Result((uint16_t)m, (uint16_t)(m >> 16), home ? 20 : 0, home ? 0 : 20));
    league->IncRound();
    ASSERT_EQ(1, league->GetRankingRound(kUser));
    NextSeason(c);
    ASSERT_TRUE(c.IsInChampionCup());
    TestCareer back;
    ASSERT_TRUE(Reload(back, CareerBytes(c)));
    EXPECT_TRUE(back.IsInChampionCup());
    int champions = 0;
    for (const CalendarItem& item : back.GetCalendarItems())
        champions += item.m_nType == CCalendar::MATCH_CHAMPION_CUP && item.m_bTakePart;
    EXPECT_EQ(13, champions) << "every champions cup day shows the club taking part";
}
