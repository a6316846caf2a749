// The one-player career's record in the save file: its layout in the first
// season, the settings-only record, the round trip, the upgrade of a record
// of the older version, the refusal of unsound squad counts, the 30-row
// season blocks that keep the hero, and a long career within its slot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "tests/src/game/modes/career/LegendTestSupport.h"

namespace {

constexpr int kHead = 324;
constexpr int kSettings = CMatchRuler::kSettingsSize;
constexpr int kOlderSettings = CMatchRuler::kOlderSettingsSize;
constexpr int kTail = 1 + 4;                         // plays-final byte, player of the season
// The blocks have the same length however many seasons were played: 20 records of 50 bytes per
// list of season records, and 20 lists of 30 rows of 13 bytes, 7800 in all, per squad.
constexpr int kBlocks = 2 * 1000 + 2 * 760 + 2 * 7800;  // season records, hero statistics, season lists

std::vector<uint8_t> LegendBytes(CBecomeLegend& c, bool settingsOnly = false)
{
    CMemoryStream out(200000);
    c.Save(out, settingsOnly);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

// The bytes the hero's own record takes.
int HeroBytes(CBecomeLegend& c)
{
    CMemoryStream out(1000);
    c.GetHero().Save(out, false);
    return out.GetPosition();
}

// The five component records in record order, as sizes.
std::vector<int> ComponentSizes(CBecomeLegend& c)
{
    return {c.GetLeagueRuler()->GetLeagueRecordSize(), c.GetLeagueCup()->GetRecordSize(),
            c.GetChampionCup()->GetRecordSize(), c.GetNationalCup()->GetRecordSize(),
            c.GetFriendly()->GetRecordSize()};
}

int Sum(const std::vector<int>& v)
{
    int n = 0;
    for (int x : v)
        n += x;
    return n;
}

bool LoadInto(CBecomeLegend& c, std::vector<uint8_t> bytes, bool settingsOnly = false, bool older = false)
{
    CMemoryStream in(bytes.data(), (int)bytes.size());
    c.Load(in, settingsOnly, older);
    return c.LastLoadSucceeded();
}

uint16_t GetLE16(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

// Squad counts and the player of the season are big-endian in the record, while the player ids are
// little-endian, so the tests need both helpers.
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)(v >> 24);
    b[at + 1] = (uint8_t)(v >> 16);
    b[at + 2] = (uint8_t)(v >> 8);
    b[at + 3] = (uint8_t)v;
}

// The same record as the older version wrote it: every strategy item (the
// career's and each component's) holds only its first 176 bytes.
std::vector<uint8_t> AsOlderRecord(CBecomeLegend& c, const std::vector<uint8_t>& bytes)
{
    // Each strategy loses its last 120 bytes. In the head it comes last, so keeping the first 324
    // - 120 = 204 bytes is enough.
    const int cut = kSettings - kOlderSettings;
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + kHead - cut);
    size_t at = kHead;
    const std::vector<int> sizes = ComponentSizes(c);
    for (size_t k = 0; k < sizes.size(); ++k) {
        // The league's record has a prefix before its settings, the other four begin with them
        // directly, so the gap lies further back in the first one. The position at counts in the
        // full record, from which the sizes were taken.
        const size_t prefix = k == 0 ? (size_t)CLeagueRuler::kPrefixSize : 0;
        out.insert(out.end(), bytes.begin() + (long)at, bytes.begin() + (long)(at + prefix + kOlderSettings));
        out.insert(out.end(), bytes.begin() + (long)(at + prefix + kSettings), bytes.begin() + (long)(at + (size_t)sizes[k]));
        at += (size_t)sizes[k];
    }
    out.insert(out.end(), bytes.begin() + (long)at, bytes.end());
    return out;
}

}  // namespace

class LegendRecordTest : public LegendTest {
protected:
    // Where the parts after the components start in a full record of c.
    struct Layout {
        size_t clubList, nationalList, hero, counter, seasonIndex, clubYears, nationalYears, heroClub, heroNational,
            clubLists, nationalLists, playsFinal, bestPlayer, end;
    };
    // Every offset builds on the one before, and the squad lists, the hero and the components vary
    // in length. The result therefore fits only bytes saved from c in its present state; changing
    // c after saving makes it wrong. A list takes a 4-byte count and 13 bytes a row, so 18 players
    // need 238.
    static Layout LayoutOf(CBecomeLegend& c)
    {
        Layout l;
        l.clubList = (size_t)(kHead + Sum(ComponentSizes(c)));
        l.nationalList = l.clubList + 4 + 13 * c.GetClubPlayers().size();
        l.hero = l.nationalList + 4 + 13 * c.GetNationalPlayers().size();
        l.counter = l.hero + (size_t)HeroBytes(c);
        l.seasonIndex = l.counter + 4;
        l.clubYears = l.seasonIndex + 1;
        l.nationalYears = l.clubYears + 1000;
        l.heroClub = l.nationalYears + 1000;
        l.heroNational = l.heroClub + 760;
        l.clubLists = l.heroNational + 760;
        l.nationalLists = l.clubLists + 7800;
        l.playsFinal = l.nationalLists + 7800;
        l.bestPlayer = l.playsFinal + 1;
        l.end = l.bestPlayer + 4;
        return l;
    }
};

TEST_F(LegendRecordTest, AFirstSeasonRecordHoldsOneRecordPerBlockAndComesBackWhole)
{
    TestLegend c;
    Start(c, 100);
    c.SetDifficult(2);
    c.SetBallType(3);
    const std::vector<uint8_t> bytes = LegendBytes(c);
    const Layout l = LayoutOf(c);
    ASSERT_EQ(l.end, bytes.size());
    // LayoutOf takes the lengths from the career itself, so the size is worked out again with the
    // expected 18 and 19 rows. The 8 stands for the two list counts, the 5 for the counter and the
    // season index.
    EXPECT_EQ(bytes.size(), (size_t)(kHead + Sum(ComponentSizes(c)) + 8 + 13 * (18 + 19) + HeroBytes(c) + 5 + kBlocks + kTail));

    // The head: league, dates, teams (big-endian), settings.
    EXPECT_EQ(6, bytes[0]);
    int32_t dates[4];
    std::memcpy(dates, bytes.data() + 1, sizeof dates);
    EXPECT_EQ(0, dates[0]);
    EXPECT_EQ(0, dates[1]);
    EXPECT_EQ(51, dates[2]);
    EXPECT_EQ(1, dates[3]);
    EXPECT_EQ(0, bytes[17]);
    EXPECT_EQ(100, bytes[18]);
    EXPECT_EQ(0, bytes[19]);
    EXPECT_EQ(kNation, bytes[20]);
    EXPECT_EQ(0, bytes[21]);
    EXPECT_EQ(2, bytes[23]);
    EXPECT_EQ(3, bytes[24]);

    // Each season block: the one record, then 19 empty ones.
    for (size_t block : {l.clubYears, l.nationalYears}) {
        EXPECT_NE(0xFFFF, GetLE16(bytes, block));
        for (size_t k = 1; k < 20; ++k) {
            const size_t at = block + 50 * k;
            EXPECT_EQ(0xFFFF, GetLE16(bytes, at)) << k;
            EXPECT_EQ(0, bytes[at + 2] | bytes[at + 3] | bytes[at + 11]) << k;
            EXPECT_EQ(0xFF, bytes[at + 31]) << k;
        }
    }
    EXPECT_EQ(100, GetLE16(bytes, l.clubYears));
    // The season lists: season 0's squad, the other 19 of 30 empty rows.
    EXPECT_EQ(PlayerId(100, 0), GetLE16(bytes, l.clubLists));
    for (size_t k = 1; k < 20; ++k)
        for (size_t row = 0; row < 30; ++row) {
            // A season takes 30 x 13 = 390 bytes. An empty row has 0xFFFF for the player and 550
            // in the two bytes at offset 6.
            const size_t at = l.clubLists + 390 * k + 13 * row;
            ASSERT_EQ(0xFFFF, GetLE16(bytes, at));
            ASSERT_EQ(550, GetLE16(bytes, at + 6));
        }

    // Back: the empty records dropped, every season list 30 rows long, and
    // the same record written again.
    TestLegend back;
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(1, back.GetYearCount());
    EXPECT_EQ(1u, back.GetNationalYears().size());
    EXPECT_EQ(1u, back.GetAllHeroRecrodsClub().size());
    EXPECT_EQ(1u, back.GetAllHeroRecrodsNational().size());
    // Unlike the season records, the season lists are not dropped when empty: all 20 come back,
    // and season 0 with its 18 players is filled up to 30 rows.
    ASSERT_EQ(20u, back.GetClubPlayerYears().size());
    for (size_t k = 0; k < 20; ++k) {
        EXPECT_EQ(30u, back.GetClubPlayerYears()[k].size());
        EXPECT_EQ(30u, back.GetNationalPlayerYears()[k].size());
    }
    EXPECT_EQ(100, back.GetMyClubTeamId());
    EXPECT_EQ(c.GetClubPlayers().size(), back.GetClubPlayers().size());
    EXPECT_EQ(2, back.GetDifficult());
    EXPECT_FALSE(back.IsGradeB());
    EXPECT_EQ(bytes, LegendBytes(back));
}

TEST_F(LegendRecordTest, AMidSeasonCareerComesBackAsItWas)
{
    TestLegend c;
    Start(c, 100, kNation, true);
    for (int i = 0; i < 30; ++i) {
        if (c.HasMatch())
            c.GotoNextRound();
        c.GoToNextMatchDay();
    }
    // A value other than 0 is needed here, since a counter lost in the record would otherwise
    // still compare equal.
    c.MatchTimeCount(7);
    const std::vector<uint8_t> bytes = LegendBytes(c);
    TestLegend back;
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(c.GetCurDate(), back.GetCurDate());
    EXPECT_EQ(7, back.MatchTimeCount());
    EXPECT_EQ(c.GetCurRound(), back.GetCurRound());
    EXPECT_EQ(bytes, LegendBytes(back));
}

TEST_F(LegendRecordTest, TheSettingsOnlyRecordEndsAfterTheComponentsAndKeepsTheBooks)
{
    TestLegend c;
    Start(c, 100);
    c.SetDifficult(3);
    c.m_curDate = MatchDate(10, MATCH_DAY_SECOND);
    const std::vector<uint8_t> bytes = LegendBytes(c, true);
    // Each component writes just its settings, and the league its prefix as well; squads, seasons
    // and hero are left out.
    EXPECT_EQ((size_t)(kHead + CLeagueRuler::kPrefixSize + 5 * kSettings), bytes.size());

    // The target is another career with a season behind it, because only books already filled can
    // show that the load leaves them alone.
    TestLegend other;
    Start(other, 130);
    PlaySeason(other);
    const std::vector<TeamSortItem> table = other.GetLeagueRuler()->GetTeamSorted();
    const size_t squad = other.GetClubPlayers().size();
    ASSERT_TRUE(LoadInto(other, bytes, true));
    EXPECT_EQ(3, other.GetDifficult());
    EXPECT_EQ(3, other.GetLeagueRuler()->GetDifficult());
    EXPECT_EQ(MatchDate(10, MATCH_DAY_SECOND), other.GetCurDate());
    // The club id in the head is taken over, 100 instead of 130, while squad list and table remain
    // those of the career loaded into.
    EXPECT_EQ(100, other.GetMyClubTeamId());
    EXPECT_EQ(squad, other.GetClubPlayers().size());
    ASSERT_EQ(table.size(), other.GetLeagueRuler()->GetTeamSorted().size());
    EXPECT_EQ(0, std::memcmp(table.data(), other.GetLeagueRuler()->GetTeamSorted().data(), table.size() * sizeof table[0]));
}

TEST_F(LegendRecordTest, AnOlderRecordTurnsTheHerosOldIdIntoTheNewOne)
{
    TestLegend c;
    Start(c, 100);
    std::vector<uint8_t> bytes = LegendBytes(c);
    const Layout l = LayoutOf(c);
    // Put the older id into the current lists, a season list, a season
    // record's player slot and the player of the season.
    auto put16 = [&](size_t at, uint16_t v) {
        bytes[at] = (uint8_t)v;
        bytes[at + 1] = (uint8_t)(v >> 8);
    };
    // In the current lists the 4-byte count is skipped before the rows are counted; the season
    // lists have no count. The season records keep their player ids from byte 32 on, two bytes
    // each, so slot 3 is at byte 38.
    put16(l.clubList + 4 + 13 * 2, 9152);
    put16(l.nationalList + 4 + 13 * 18, 9152);
    put16(l.clubLists + 390 * 0 + 13 * 5, 9152);
    put16(l.nationalLists + 390 * 0 + 13 * 18, 9152);
    put16(l.clubYears + 32 + 2 * 3, 9152);
    put16(l.nationalYears + 32, 9152);
    PutBE32(bytes, l.bestPlayer, 9152);
    // The ids are put in before the record is shortened, because the offsets in l hold only for
    // the full layout.
    const std::vector<uint8_t> older = AsOlderRecord(c, bytes);
    ASSERT_EQ(bytes.size() - 6 * (size_t)(kSettings - kOlderSettings), older.size());

    TestLegend back;
    ASSERT_TRUE(LoadInto(back, older, false, true));
    EXPECT_EQ(9999, +back.GetClubPlayers()[2].playerId);
    EXPECT_EQ(9999, +back.GetNationalPlayers()[18].playerId);
    EXPECT_EQ(9999, +back.GetClubPlayerYears()[0][5].playerId);
    EXPECT_EQ(9999, +back.GetNationalPlayerYears()[0][18].playerId);
    EXPECT_EQ(9999, +back.GetClubYears()[0].playerIds[3]);
    EXPECT_EQ(9999, +back.GetNationalYears()[0].playerIds[0]);
    EXPECT_EQ(9999, back.GetBestPlayer());
    EXPECT_EQ(9999, back.GetHero().m_info.Id());
    // The strategies' missing tails read as unset.
    const std::vector<uint8_t> again = LegendBytes(back);
    // The first strategy byte the older record lacked is 28 + 176 = 204; from there to the end of
    // the head every byte must read 0xFF.
    for (int i = 28 + 176; i < kHead; ++i)
        ASSERT_EQ(0xFF, again[(size_t)i]) << i;
    // Without the older flag the same ids stay as they are.
    TestLegend plain;
    // The new id depends on the flag given to Load: without it, 9152 is a player id like the
    // others and is kept.
    ASSERT_TRUE(LoadInto(plain, bytes));
    EXPECT_EQ(9152, +plain.GetClubPlayers()[2].playerId);
    EXPECT_EQ(9152, plain.GetBestPlayer());
}

TEST_F(LegendRecordTest, AnUnsoundSquadCountRefusesTheRecord)
{
    TestLegend c;
    Start(c, 100);
    const std::vector<uint8_t> bytes = LegendBytes(c);
    const Layout l = LayoutOf(c);
    // The largest count taken is 31. 0x7FFFFFFF would also overflow 32 bits when multiplied by the
    // 13 bytes of a row. The fourth case asks for 31 rows, 403 bytes, where only 260 follow; the
    // last has a right count of 18 but ends 100 bytes into the season lists.
    struct Case {
        const char* what;
        size_t countAt;
        uint32_t count;
        size_t keep;  // bytes of the record given to the reader
    } cases[] = {
        {"club list above 31", l.clubList, 32, bytes.size()},
        {"club list far above", l.clubList, 0x7FFFFFFF, bytes.size()},
        {"national list above 31", l.nationalList, 32, bytes.size()},
        {"club list beyond the bytes left", l.clubList, 31, l.clubList + 4 + 13 * 20},
        {"record cut in the blocks", l.clubList, 18, l.clubLists + 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bad = bytes;
        PutBE32(bad, k.countAt, k.count);
        bad.resize(k.keep);
        TestLegend target;
        // The target holds a career of its own, and its saved bytes before and after must match:
        // the parts in front of the bad count can be read well, yet none of them may reach the
        // career when a later part fails.
        Start(target, 130);
        const std::vector<uint8_t> before = LegendBytes(target);
        EXPECT_FALSE(LoadInto(target, bad));
        EXPECT_EQ(before, LegendBytes(target));
    }
    // A full squad with the hero, 31 rows, is taken.
    std::vector<uint8_t> grown(bytes.begin(), bytes.begin() + (long)l.clubList);
    grown.push_back(0);
    grown.push_back(0);
    grown.push_back(0);
    grown.push_back(31);
    for (int i = 0; i < 31; ++i) {
        // An otherwise zero row with the player id i and 550 at offset 6, low byte first: 0x26 and
        // 0x02. The old list of 238 bytes is replaced by one of 407, and the rest of the record
        // follows unchanged.
        const uint8_t row[13] = {(uint8_t)i, 0, 0, 0, 0, 0, 0x26, 0x02, 0, 0, 0, 0, 0};
        grown.insert(grown.end(), row, row + 13);
    }
    grown.insert(grown.end(), bytes.begin() + (long)l.nationalList, bytes.end());
    TestLegend back;
    ASSERT_TRUE(LoadInto(back, grown));
    EXPECT_EQ(31u, back.GetClubPlayers().size());
}

class LegendBigNationTest : public LegendRecordTest {
protected:
    // The nation's squad holds 30 players, so its list with the hero has 31.
    void SetUp() override
    {
        std::vector<tools::DbTeam> teams(kTeams);
        std::vector<tools::DbPlayer> players;
        int next = 0;
        for (int t = 0; t < kTeams; ++t) {
            const int squad = t == kNation ? 30 : kSquad;
            for (int k = 0; k < squad; ++k) {
                tools::DbPlayer p;
                p.name = "P" + std::to_string(next);
                p.positions = k == 0 ? 0x1 : k < 5 ? 0x2 : k < 8 ? 0x40 : 0x400;
                for (int i = 0; i < 6; ++i)
                    p.abilities[i] = 2;
                players.push_back(p);
                teams[(size_t)t].ids.push_back((int16_t)next);
                teams[(size_t)t].shirts.push_back((uint16_t)(k + 1));
                ++next;
            }
            teams[(size_t)t].rank = (uint8_t)(40 + t % 50);
        }
        ASSERT_TRUE(LoadDatabase(teams, players));
        Math::SeedRandom(7);
    }
};

TEST_F(LegendBigNationTest, ASeasonBlockOfThirtyRowsKeepsTheHerosRow)
{
    TestLegend c;
    Start(c, 100);
    ASSERT_EQ(31u, c.GetNationalPlayers().size());
    ASSERT_EQ(31u, c.GetNationalPlayerYears()[0].size());
    const std::vector<uint8_t> bytes = LegendBytes(c);
    const Layout l = LayoutOf(c);
    // The block of season 0: the first 29 of the squad, then the hero.
    for (size_t row = 0; row < 29; ++row)
        EXPECT_EQ(+c.GetNationalPlayers()[row].playerId, GetLE16(bytes, l.nationalLists + 13 * row)) << row;
    // The list in memory has 31 rows, one more than the block, so a squad player has to give way
    // and not the hero. Row 29 is the last one and begins 377 bytes into the block.
    EXPECT_EQ(9999, GetLE16(bytes, l.nationalLists + 13 * 29));
    TestLegend back;
    ASSERT_TRUE(LoadInto(back, bytes));
    ASSERT_EQ(30u, back.GetNationalPlayerYears()[0].size());
    EXPECT_EQ(9999, +back.GetNationalPlayerYears()[0][29].playerId);
    EXPECT_EQ(31u, back.GetNationalPlayers().size());
}

TEST_F(LegendBigNationTest, TwentyFullSeasonsFitTheCareersSaveSlot)
{
    TestLegend c;
    Start(c, 100, kNation, true);
    for (int s = 0; s < 20; ++s) {
        PlaySeason(c);
        c.InitNextYear();
    }
    PlaySeason(c);
    EXPECT_EQ(20, c.GetSeasonIndex());
    // The largest current lists: a squad of 30 with the hero, twice.
    std::vector<uint8_t> bytes = LegendBytes(c);
    const Layout l = LayoutOf(c);
    // The career played here need not be the largest possible. Each list is counted up to 31 rows,
    // so a squad of 18 adds 13 x 13 = 169 bytes, and the hero's record up to its greatest size.
    const size_t biggest = bytes.size() + 13 * (31 - c.GetClubPlayers().size()) +
                           13 * (31 - c.GetNationalPlayers().size()) + (size_t)(CBecomeLegendPlayer::kRecordSize - HeroBytes(c));
    EXPECT_EQ(78250, CTournament::GetRulerSlotCapacity(CL_BECOME_LEGEND));
    EXPECT_LE(biggest, 78250u);
    EXPECT_EQ(l.end, bytes.size());
    // The whole slot read back, as the store reads it.
    bytes.resize(78250, 0);
    TestLegend back;
    // The zeros after the record must not disturb the load; it has to stop at the record's own
    // end.
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(20, back.GetSeasonIndex());
    EXPECT_EQ(20, back.GetYearCount());
    // The index counts on past the limit, but only 20 season records are kept, so the current
    // season sits in the last slot, 19.
    EXPECT_EQ(19, back.GetCurYearSlot());
}

TEST_F(LegendRecordTest, ASeasonIndexBeyondItsByteIsSavedAsItsLargestValue)
{
    // The index has one byte in the record. 300 is held at 255; cut to its low byte it would come
    // back as 44.
    struct Case {
        int index;
        int saved;
    } cases[] = {{0, 0}, {19, 19}, {20, 20}, {255, 255}, {300, 255}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        TestLegend c;
        Start(c, 100);
        c.m_nSeasonIndex = k.index;
        const std::vector<uint8_t> bytes = LegendBytes(c);
        EXPECT_EQ(k.saved, bytes[LayoutOf(c).seasonIndex]);
        TestLegend back;
        ASSERT_TRUE(LoadInto(back, bytes));
        EXPECT_EQ(k.saved, back.GetSeasonIndex());
        EXPECT_EQ(0, back.GetCurYearSlot());  // the one kept season is the current one
    }
}
