// The one-player career's hero: registration, ability templates and orders,
// special skills and his save record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/modes/career/BecomeLegendPlayer.h"
#include "src/system/Stream.h"

namespace {

typedef CBecomeLegendPlayer Hero;

// Scripted random numbers: every draw answers the top (or the bottom) of
// the range asked, and the ranges asked are recorded.
struct Script {
    // Chooses the end of the range for later draws. With a template range of 45 to 55 the code
    // asks for 10, so true gives 45 + 10 = 55 and false gives 45 + 0 = 45.
    bool top = true;
    std::vector<int> asked;
    // Static so that it can serve as a plain function pointer; the Script comes back through ctx.
    // The argument n is itself a valid answer, so a caller must pass the distance between the two
    // ends, not the count of values.
    static int Draw(void* ctx, int n)
    {
        Script* s = static_cast<Script*>(ctx);
        s->asked.push_back(n);
        return s->top ? n : 0;
    }
};

// The ability calculator and the random source are static hooks that outlive a single hero. They
// are therefore set and cleared around each test, while gtest builds a new fixture, and so a new
// hero, for each one.
class LegendHero : public ::testing::Test {
protected:
    void SetUp() override { Hero::SetAbilityCalculator(&CTeam::CalculatePlayerAllAbility); }
    // Runs even when an ASSERT leaves a test early, so the next test starts with neither hook
    // installed.
    void TearDown() override
    {
        Math::SetRandomSource(nullptr, nullptr);
        Hero::SetAbilityCalculator(nullptr);
    }
    // Returns just the bytes written, not the whole 1024-byte buffer, so the size of the vector is
    // the length of the record. The copy is made before the local stream goes out of scope.
    std::vector<uint8_t> Record(Hero& h)
    {
        CMemoryStream out(1024);
        h.Save(out, false);
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
    }
    Hero hero;
};

}  // namespace

TEST_F(LegendHero, PositionBitSelectsTemplateRow)
{
    struct Case {
        int bit, row;
    };
    // The lookup matches the whole value instead of testing bits: 0x0002 gives row 1 and 0x0004
    // gives row 2, but both together, 0x0006, fall back to row 0. 0x2000 and 0x8000 share row 12.
    const Case cases[] = {
        {0x0002, 1},  {0x0004, 2},  {0x0010, 3}, {0x0020, 4}, {0x0040, 5}, {0x0080, 6},
        {0x0100, 7},  {0x0200, 8},  {0x1000, 9}, {0x0400, 10}, {0x0800, 11}, {0x2000, 12},
        {0x8000, 12}, {0x4000, 0},  {0x0001, 0}, {0x0008, 0}, {0x0006, 0}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.row, Hero::ConvertPosInDifferentTable(c.bit)) << std::hex << c.bit;
}

// Every random ability is drawn from its template range, both ends
// included; the growth spent starts again at 0.
TEST_F(LegendHero, RandomAbilitiesLieInsideTheTemplate)
{
    struct Case {
        uint16_t positions;
        int pos, min, max;  // one range of the position's row
    };
    // The ranges are written out as numbers because the inner loop below compares with the same
    // table the hero reads; these samples are what would reveal a changed table.
    const Case cases[] = {
        {0x4000, 0, 45, 55},   // not in the position table: row 0
        {0x0001, 19, 35, 45},  // row 0
        {0x0002, 3, 60, 70},   // row 1
        {0x0020, 0, 60, 70},   // row 4
        {0x0040, 14, 65, 75},  // row 5
        {0x0100, 21, 35, 45},  // row 7
        {0x0200, 20, 20, 30},  // row 8
        {0x1000, 17, 45, 55},  // row 9
        {0x0800, 19, 15, 25},  // row 11
        {0x8000, 1, 30, 40},   // row 12
        {0x0042, 0, 45, 55},   // two bits: row 0
    };
    for (const Case& c : cases) {
        for (bool top : {true, false}) {
            Script script;
            script.top = top;
            // The script lives for one pass of the loop only, so the source has to be removed
            // again before the pass ends, or it would point to a dead object.
            Math::SetRandomSource(&Script::Draw, &script);
            hero.m_nPositions = c.positions;
            // A nonzero filler, so that the zeros expected afterwards must come from the call.
            for (int i = 0; i < Hero::kAbilities; ++i)
                hero.m_growthSpent[i] = 7;
            hero.BaLPlayerGenRandAbility();
            Math::SetRandomSource(nullptr, nullptr);

            const int row = Hero::ConvertPosInDifferentTable(c.positions);
            // One draw per ability, in array order, which lets draw i be matched with ability i.
            // It is an ASSERT because the loop below indexes the recorded draws.
            ASSERT_EQ((size_t)Hero::kAbilities, script.asked.size());
            for (int i = 0; i < Hero::kAbilities; ++i) {
                const int lo = Hero::BaLHeroRanAbility[row][i][0], hi = Hero::BaLHeroRanAbility[row][i][1];
                EXPECT_EQ(hi - lo, script.asked[(size_t)i]) << c.positions << " " << i;
                EXPECT_EQ(top ? hi : lo, hero.m_abilities[i]) << c.positions << " " << i;
                EXPECT_EQ(0, hero.m_growthSpent[i]);
            }
            EXPECT_EQ(top ? c.max : c.min, hero.m_abilities[c.pos]) << std::hex << c.positions;
        }
    }
    // Every range is ten points wide.
    for (int r = 0; r < Hero::kPositionRows; ++r)
        for (int i = 0; i < Hero::kAbilities; ++i)
            EXPECT_EQ(10, Hero::BaLHeroRanAbility[r][i][1] - Hero::BaLHeroRanAbility[r][i][0]) << r << " " << i;
}

// The array reaches the abilities in record order and the player record's
// eight database abilities.
TEST_F(LegendHero, AbilityOrders)
{
    // Each ability gets a different value, so a value found in a target slot names the array index
    // it came from.
    for (int i = 0; i < Hero::kAbilities; ++i)
        hero.m_abilities[i] = (uint8_t)(40 + i);
    hero.AssignAbilityFromArray();
    // Entry j is the array index that lands in record slot j: slot 2 takes array ability 9, so it
    // must hold 49.
    const int recordOrder[Hero::kAbilities] = {0, 1, 9, 12, 10, 7, 2, 13, 3, 4, 5, 6, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21};
    for (int j = 0; j < Hero::kAbilities; ++j)
        EXPECT_EQ(40 + recordOrder[j], hero.m_recordAbilities[j]) << j;
    // The player record keeps these from byte 13 on, in its own order: array ability 7 comes third
    // here, but fifth in the database record used by the template tests.
    const int dbOrder[8] = {0, 1, 7, 12, 10, 2, 9, 13};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(40 + dbOrder[k], hero.GetPlayerInfo()->data[13 + k]) << k;
}

// SP 0-2 go to skill bits 0-2, SP 3-6 to bits 4-7; bit 3 keeps its value.
TEST_F(LegendHero, SkillBitsFromOwnedSkills)
{
    struct Case {
        uint8_t owned[Hero::kSkills];
        uint8_t before, after;
    };
    // In the second case all bits start set and only SP 3 is owned: bit 4 stays for SP 3, bit 3 is
    // untouched and the rest are cleared, giving 0x18. In the last case SP 6 sets bit 7 and the
    // old bit 3 survives, giving 0x88.
    const Case cases[] = {
        {{0, 0, 0, 1, 0, 0, 0}, 0x00, 0x10},
        {{0, 0, 0, 1, 0, 0, 0}, 0xFF, 0x18},
        {{1, 1, 1, 0, 0, 0, 0}, 0x08, 0x0F},
        {{1, 1, 1, 1, 1, 1, 1}, 0x00, 0xF7},
        {{0, 0, 0, 0, 0, 0, 1}, 0x7F, 0x88},
    };
    for (const Case& c : cases) {
        std::memcpy(hero.m_ownedSP, c.owned, sizeof c.owned);
        hero.GetPlayerInfo()->data[CPlayerInfo::kSkills] = c.before;
        hero.AssignSPFromArray();
        EXPECT_EQ(c.after, hero.GetPlayerInfo()->data[CPlayerInfo::kSkills]) << (int)c.before;
        EXPECT_EQ(0, std::memcmp(hero.m_specialSkills, c.owned, sizeof c.owned));
    }
    hero.m_newSP[2] = 1;
    hero.ClearNewSPArray();
    for (uint8_t v : hero.m_newSP)
        EXPECT_EQ(0, v);
}

TEST_F(LegendHero, NameKeepsAtMostFifteenCharacters)
{
    // Sixteen characters without a NUL, then more memory.
    const char source[20] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                             'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'};
    // Filled with x so that bytes the call fails to write show up, the end mark included.
    std::memset(hero.m_name, 'x', sizeof hero.m_name);
    hero.RegistPlayerName(source);
    EXPECT_EQ(0, std::memcmp(hero.m_name, "ABCDEFGHIJKLMNO", 15));
    EXPECT_EQ(0, hero.m_name[15]);

    // A short name after a long one: the remainder must be zeroed, not just ended, because all 16
    // bytes go into the save record.
    hero.RegistPlayerName("Ruud");
    EXPECT_STREQ("Ruud", hero.m_name);
    for (int i = 4; i < Hero::kNameSize; ++i)
        EXPECT_EQ(0, hero.m_name[i]);
}

TEST_F(LegendHero, RegistrationFillsThePlayerRecord)
{
    const CPlayerInfo* r = hero.GetPlayerInfo();
    // The cast makes the comparison unsigned, so an id of -1 also counts as 0xFFFF.
    EXPECT_EQ(0xFFFF, (uint16_t)r->Id());

    hero.RegistPlayerName("Tolvan");
    // The nation also becomes the national team, with slot 1 and the national player flag off.
    hero.RegistPlayerNation(12);
    EXPECT_EQ(12, hero.m_nNation);
    EXPECT_EQ(12, hero.m_nNationalTeam);
    EXPECT_EQ(12, r->data[CPlayerInfo::kNation]);
    EXPECT_EQ(1, hero.m_nNationalSlot);
    EXPECT_EQ(0, hero.m_bNationalPlayer);

    // Leftovers from an earlier career: registration must reset the counters, the flags and the
    // skills.
    hero.m_nGrowthPoints = hero.m_nClubAverage = hero.m_nNationalScoreSum = 5;
    hero.m_bTransferAccepted = hero.m_bInClubLineup = hero.m_bInNationalLineup = 1;
    hero.m_ownedSP[3] = hero.m_newSP[3] = 1;
    // Bits 3 and 4 are set. Bit 4 belongs to SP 3 and goes when the owned skills are cleared; bit
    // 3 belongs to no skill, so 0x08 remains.
    hero.GetPlayerInfo()->data[CPlayerInfo::kSkills] = 0x18;
    // The first four looks keep only their low four bits: 0x13 gives 3, 0x2A gives 10, 0xF5 gives
    // 5 and 0x36 gives 6. The last two are kept as whole bytes. No age is passed; it is set to 16.
    hero.RegistPlayerOtherInfo(185, 78, 0x13, 0x2A, 0x0040, 0xF5, 0x36, 200, 0x1234 & 0xFF);
    EXPECT_EQ(185, hero.m_nHeight);
    EXPECT_EQ(78, hero.m_nWeight);
    EXPECT_EQ(3, hero.m_nLook1);
    EXPECT_EQ(10, hero.m_nLook2);
    EXPECT_EQ(5, hero.m_nLook3);
    EXPECT_EQ(6, hero.m_nLook4);
    EXPECT_EQ(200, hero.m_nLook5);
    EXPECT_EQ(0x34, hero.m_nLook6);
    EXPECT_EQ(0x0040, hero.m_nPositions);
    EXPECT_EQ(16, hero.m_nAge);
    EXPECT_EQ(185, r->data[CPlayerInfo::kHeight]);
    EXPECT_EQ(78, r->data[CPlayerInfo::kWeight]);
    // Two looks share one byte, the first in the low half and the second in the high half: 3 + 160
    // = 163.
    EXPECT_EQ(3 + 16 * 10, r->data[CPlayerInfo::kLooks]);
    EXPECT_EQ(0x0040, r->PositionFlags());
    EXPECT_EQ(0x34, DataBaseLayout::GetU16(r->data + 21));
    EXPECT_EQ(0x44C4, DataBaseLayout::GetU16(r->data + 8));
    EXPECT_EQ(0, r->data[CPlayerInfo::kUserNameSet]);
    EXPECT_EQ(0, std::memcmp(r->data + CPlayerInfo::kDbName, hero.m_name, 16));
    EXPECT_EQ(0, hero.m_nGrowthPoints + hero.m_nClubAverage + hero.m_nNationalScoreSum);
    EXPECT_EQ(0, hero.m_bTransferAccepted + hero.m_bInClubLineup + hero.m_bInNationalLineup);
    for (uint8_t b : hero.m_reserved)
        EXPECT_EQ(0xD0, b);
    EXPECT_EQ(0, hero.m_ownedSP[3] + hero.m_newSP[3] + hero.m_specialSkills[3]);
    EXPECT_EQ(0x08, r->data[CPlayerInfo::kSkills]);
}

// Abilities of a real player: his eight database abilities through the
// team's arithmetic, then 80 % rounded down.
TEST_F(LegendHero, TemplateCopyTakesFourFifths)
{
    struct Case {
        uint8_t ability, expected;
    };
    // 71 and 1 tell rounding down from rounding to nearest: 71 * 0.8 = 56.8 must give 56, and 0.8
    // must give 0.
    const Case cases[] = {{99, 79}, {1, 0}, {50, 40}, {71, 56}};
    for (const Case& c : cases) {
        _PlayerDataBase p;
        std::memset(&p, 0, sizeof p);
        // With all eight abilities equal, an average weighted by quarters and a half returns the
        // same value, so the derived ability at position 3 can share the expected number.
        for (int k = 0; k < 8; ++k)
            p.data[_PlayerDataBase::kAbilities + k] = c.ability;
        p.data[_PlayerDataBase::kHeight] = 181;
        p.data[_PlayerDataBase::kWeight] = 77;
        p.data[_PlayerDataBase::kAge] = 27;
        for (int i = 0; i < Hero::kAbilities; ++i)
            hero.m_growthSpent[i] = 3;
        hero.HeroCopyTemplateAbility(&p);
        EXPECT_EQ(181, hero.m_nHeight);
        EXPECT_EQ(77, hero.m_nWeight);
        EXPECT_EQ(27, hero.m_nAge);
        // The eight copied ones, and a derived one (a quarter, a half and
        // a quarter of three of them).
        for (int pos : {0, 1, 12, 10, 7, 2, 9, 13, 3})
            EXPECT_EQ(c.expected, hero.m_abilities[pos]) << (int)c.ability << " at " << pos;
        for (int i = 0; i < Hero::kAbilities; ++i)
            EXPECT_EQ(0, hero.m_growthSpent[i]);
        // The template copy also passes the results on to the player record and to the record
        // order, without a separate assign call.
        EXPECT_EQ(c.expected, hero.GetPlayerInfo()->data[13]);
        EXPECT_EQ(c.expected, hero.m_recordAbilities[0]);
    }
}

// The derived abilities are the team's arithmetic of the eight database
// ones and the body.
TEST_F(LegendHero, RealAbilitiesFromTheTeamArithmetic)
{
    const uint8_t base[8] = {70, 65, 80, 60, 75, 55, 68, 72};  // array 0, 1, 12, 10, 7, 2, 9, 13
    // Array position of each database ability, in the order the database record stores them.
    const int pos[8] = {0, 1, 12, 10, 7, 2, 9, 13};
    for (int k = 0; k < 8; ++k)
        hero.m_abilities[pos[k]] = base[k];
    hero.m_nHeight = 190;
    hero.m_nWeight = 85;
    hero.m_nAge = 22;
    hero.BaLPlayerGenRealAbility();

    _PlayerDataBase p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.data + 24, base, 8);
    p.data[35] = 190;
    p.data[36] = 85;
    p.data[37] = 22;
    int expected[22];
    // This is the same function the fixture installed, so the test checks what the hero feeds it
    // and where he puts the results, not the formulas. The results are taken in full, without the
    // four-fifths cut of the template copy.
    CTeam::CalculatePlayerAllAbility(&p, &expected, nullptr);
    for (int i = 0; i < Hero::kAbilities; ++i)
        EXPECT_EQ(expected[i], hero.m_abilities[i]) << i;
}

// The 386-byte record: offsets as the save file lays them out, and a
// round trip that changes nothing.
TEST_F(LegendHero, SaveRecordRoundTrip)
{
    for (int i = 0; i < Hero::kNameSize; ++i)
        hero.m_name[i] = (char)('a' + i);  // no NUL: the reader ends the name
    hero.m_nNation = 9;
    hero.m_nHeight = 180;
    hero.m_nWeight = 70;
    hero.m_nAge = 19;
    hero.m_nLook1 = 1;
    hero.m_nLook2 = 2;
    hero.m_nPositions = 0x1234;
    hero.m_nLook3 = 3;
    hero.m_nLook4 = 4;
    hero.m_nLook5 = 5;
    hero.m_nLook6 = 6;
    for (int i = 0; i < Hero::kAbilities; ++i) {
        hero.m_recordAbilities[i] = (uint8_t)(10 + i);
        hero.m_abilities[i] = (uint8_t)(50 + i);
        // Values above 255 need more than one byte; each entry takes four, so the 22 entries fill
        // bytes 72 to 159.
        hero.m_growthSpent[i] = 1000 * i + 7;
    }
    for (int s = 0; s < Hero::kSkills; ++s) {
        hero.m_specialSkills[s] = (uint8_t)(s & 1);
        // The three skill arrays get different patterns, so swapping them in the record would be
        // noticed.
        hero.m_ownedSP[s] = (uint8_t)(s % 3 == 0);
        hero.m_newSP[s] = (uint8_t)(s == 4);
    }
    hero.m_nChosenLeague = 7;
    hero.m_nAcceptedOffer = 2;
    hero.m_nClubTeam = 0x0102;
    hero.m_nClubSlot = 21;
    hero.m_nReserved1 = -5;
    hero.m_nReserved2 = 0x01020304;
    hero.m_nNationalTeam = 9;
    hero.m_nNationalSlot = 23;
    hero.m_bNationalPlayer = 1;
    hero.m_nGrowthPoints = 345;
    hero.m_nClubAverage = 66;
    hero.m_nClubScoreSum = 6600;
    hero.m_nNationalAverage = 71;
    hero.m_nNationalScoreSum = 1420;
    for (int i = 0; i < Hero::kReservedBlock; ++i)
        hero.m_reserved[i] = (uint8_t)(0xD0 ^ i);
    hero.m_bTransferAccepted = 1;
    hero.m_bInClubLineup = 0;
    hero.m_bInNationalLineup = 1;
    for (int i = 0; i < CPlayerInfo::kSize; ++i)
        hero.GetPlayerInfo()->data[i] = (uint8_t)(i * 3);
    hero.m_bTemplate = 1;
    hero.m_nTemplateTeam = 406;
    hero.m_nTemplateSlot = 4;

    const std::vector<uint8_t> bytes = Record(hero);
    // Stops here on a wrong length, since the checks below index up to byte 385.
    ASSERT_EQ(386u, bytes.size());
    EXPECT_EQ('a', bytes[0]);
    EXPECT_EQ(9, bytes[16]);
    // Byte order is mixed: the position flags and the growth spent are little-endian, while the
    // integers from the club team on are big-endian. A change to either would break existing
    // records.
    EXPECT_EQ(0x34, bytes[22]);  // position flags little-endian
    EXPECT_EQ(0x12, bytes[23]);
    EXPECT_EQ(6, bytes[27]);
    EXPECT_EQ(10, bytes[28]);
    EXPECT_EQ(50, bytes[50]);
    EXPECT_EQ(7, bytes[72]);  // growth spent little-endian
    EXPECT_EQ(0, bytes[160]);
    EXPECT_EQ(1, bytes[167]);
    EXPECT_EQ(1, bytes[178]);
    EXPECT_EQ(7, bytes[181]);
    EXPECT_EQ(2, bytes[182]);
    const std::vector<uint8_t> club = {0, 0, 1, 2};
    EXPECT_EQ(club, std::vector<uint8_t>(bytes.begin() + 183, bytes.begin() + 187));
    EXPECT_EQ(21, bytes[187]);  // the club slot, then again big-endian
    const std::vector<uint8_t> slot = {0, 0, 0, 21};
    EXPECT_EQ(slot, std::vector<uint8_t>(bytes.begin() + 188, bytes.begin() + 192));
    // Low byte of -5, which is stored as FF FF FF FB in bytes 192 to 195.
    EXPECT_EQ(0xFB, bytes[195]);
    EXPECT_EQ(1, bytes[196]);
    EXPECT_EQ(9, bytes[200]);
    EXPECT_EQ(23, bytes[201]);
    EXPECT_EQ(1, bytes[202]);
    // 345 is 0x0159, stored in bytes 203 to 206 as 00 00 01 59.
    EXPECT_EQ(345 >> 8, bytes[205]);
    EXPECT_EQ(345 & 0xFF, bytes[206]);
    EXPECT_EQ(1420 & 0xFF, bytes[222]);
    EXPECT_EQ(0xD0, bytes[223]);
    EXPECT_EQ(1, bytes[303]);
    EXPECT_EQ(0, bytes[304]);
    EXPECT_EQ(1, bytes[305]);
    EXPECT_EQ(0, bytes[306]);
    // The player record starts at byte 306 as a raw copy of 71 bytes, so this is its byte 1,
    // filled with 1 * 3.
    EXPECT_EQ(3, bytes[307]);
    EXPECT_EQ(1, bytes[377]);
    EXPECT_EQ(0x96, bytes[381]);  // 406 big-endian
    EXPECT_EQ(4, bytes[385]);

    // A fresh hero, so that what is compared below comes from the record and not from the values
    // set above.
    Hero back;
    std::vector<uint8_t> copy = bytes;
    CMemoryStream in(copy.data(), (int)copy.size());
    back.Load(in, false, false);
    // The reader must use up exactly what the writer produced.
    EXPECT_EQ(386, in.GetPosition());
    // The saved name had p in its last byte; loading replaces it with the end mark, which is why
    // that byte is patched before the two records are compared.
    EXPECT_EQ(0, back.m_name[15]);
    EXPECT_EQ(0, std::memcmp(back.m_name, "abcdefghijklmno", 15));
    std::vector<uint8_t> again = Record(back);
    again[15] = bytes[15];  // only the name's last byte differs
    EXPECT_EQ(bytes, again);
    EXPECT_EQ(0x1234, back.m_nPositions);
    EXPECT_EQ(-5, back.m_nReserved1);
    EXPECT_EQ(406, back.m_nTemplateTeam);

    // The reader keeps the second copy of the club slot; flags read as
    // nonzero; the template flag is a signed byte.
    std::vector<uint8_t> edited = bytes;
    // The two copies of the club slot are made to disagree, 3 in the single byte and 9 in the low
    // byte of the big-endian integer, to show which one wins.
    edited[187] = 3;
    edited[191] = 9;
    edited[202] = 7;
    edited[377] = 0xFF;
    Hero third;
    CMemoryStream in2(edited.data(), (int)edited.size());
    third.Load(in2, false, false);
    EXPECT_EQ(9, third.m_nClubSlot);
    EXPECT_EQ(1, third.m_bNationalPlayer);
    EXPECT_EQ(-1, third.m_bTemplate);
}
