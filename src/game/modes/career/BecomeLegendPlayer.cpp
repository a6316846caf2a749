// The hero of the one-player career.
#include "src/game/modes/career/BecomeLegendPlayer.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/system/Stream.h"

namespace {

// Record bytes of the four low skill flags (SP 0-2) and the high ones
// (SP 3-6): bit 3 of the skill byte is not a special skill.
const int kSkillBit[CBecomeLegendPlayer::kSkills] = {0, 1, 2, 4, 5, 6, 7};
// The complement of the bits listed in kSkillBit. AssignSPFromArray masks the old skill byte with
// it, so bit 3 survives while the other seven are rebuilt.
const uint8_t kKeptSkillBits = 0x08;

// _PlayerDataBase bytes 24-31 hold these array positions.
const int kViewAbilityOrder[8] = {0, 1, 12, 10, 7, 2, 9, 13};

}  // namespace

CBecomeLegendPlayer::AbilityCalculator CBecomeLegendPlayer::s_abilityCalculator = nullptr;

// The same eight array positions as kViewAbilityOrder, but 7, 12 and 10 stand in a different
// order, so the two tables can't be exchanged. At index 2 this one names position 7, while
// kViewAbilityOrder names position 12.
const int CBecomeLegendPlayer::kDbAbilityOrder[8] = {0, 1, 7, 12, 10, 2, 9, 13};
// A permutation of 0 to 21: each working value lands in the record order exactly once. Index 2 of
// the record order, for example, holds array position 9.
const int CBecomeLegendPlayer::kRecordOrder[kAbilities] = {0, 1, 9, 12, 10, 7, 2, 13, 3, 4, 5,
                                                          6, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21};

// Rows 1-2, 3-4, 6-7 and 10-11 are the same.
#define ROW_1                                                                                              \
    {{55, 65}, {55, 65}, {55, 65}, {60, 70}, {60, 70}, {55, 65}, {60, 70}, {61, 71}, {61, 71}, {61, 71}, \
     {60, 70}, {61, 71}, {61, 71}, {60, 70}, {60, 70}, {50, 60}, {60, 70}, {55, 65}, {55, 65}, {30, 40}, \
     {30, 40}, {35, 45}}
#define ROW_3                                                                                              \
    {{60, 70}, {55, 65}, {55, 65}, {60, 70}, {60, 70}, {55, 65}, {55, 65}, {61, 71}, {61, 71}, {61, 71}, \
     {60, 70}, {61, 71}, {61, 71}, {60, 70}, {60, 70}, {50, 60}, {55, 65}, {55, 65}, {55, 65}, {30, 40}, \
     {30, 40}, {35, 45}}
#define ROW_6                                                                                              \
    {{61, 71}, {50, 60}, {60, 70}, {61, 71}, {61, 71}, {60, 70}, {55, 65}, {61, 71}, {61, 71}, {60, 70}, \
     {60, 70}, {60, 70}, {61, 71}, {60, 70}, {55, 65}, {50, 60}, {61, 71}, {50, 60}, {50, 60}, {25, 35}, \
     {25, 35}, {35, 45}}
#define ROW_10                                                                                             \
    {{61, 71}, {35, 45}, {61, 71}, {61, 71}, {61, 71}, {61, 71}, {55, 65}, {65, 75}, {61, 71}, {61, 71}, \
     {60, 70}, {60, 70}, {60, 70}, {55, 65}, {60, 70}, {50, 60}, {61, 71}, {45, 55}, {45, 55}, {15, 25}, \
     {25, 35}, {35, 45}}

// The first index is the result of ConvertPosInDifferentTable, so the order of the rows must
// follow that switch. Row 0 also serves the position values the switch does not list. Each pair
// spans ten points. Position 0x0100, for example, gives row 7, which is ROW_6, and its first
// ability is drawn from 61 and 71.
const uint8_t CBecomeLegendPlayer::BaLHeroRanAbility[kPositionRows][kAbilities][2] = {
    {{45, 55}, {61, 71}, {50, 60}, {55, 65}, {55, 65}, {50, 60}, {61, 71}, {55, 65}, {55, 65}, {60, 70},
     {61, 71}, {61, 71}, {61, 71}, {61, 71}, {61, 71}, {60, 70}, {50, 60}, {61, 71}, {61, 71}, {35, 45},
     {35, 45}, {30, 40}},
    ROW_1,
    ROW_1,
    ROW_3,
    ROW_3,
    {{55, 65}, {60, 70}, {55, 65}, {60, 70}, {61, 71}, {60, 70}, {61, 71}, {55, 65}, {55, 65}, {60, 70},
     {61, 71}, {61, 71}, {61, 71}, {61, 71}, {65, 75}, {60, 70}, {55, 65}, {60, 70}, {60, 70}, {35, 45},
     {35, 45}, {30, 40}},
    ROW_6,
    ROW_6,
    {{60, 70}, {55, 65}, {60, 70}, {60, 70}, {61, 71}, {60, 70}, {60, 70}, {55, 65}, {55, 65}, {55, 65},
     {60, 70}, {60, 70}, {61, 71}, {61, 71}, {55, 65}, {55, 65}, {60, 70}, {55, 65}, {55, 65}, {25, 35},
     {20, 30}, {25, 35}},
    {{61, 71}, {50, 60}, {61, 71}, {61, 71}, {61, 71}, {61, 71}, {55, 65}, {60, 70}, {60, 70}, {61, 71},
     {60, 70}, {60, 70}, {60, 70}, {61, 71}, {55, 65}, {60, 70}, {61, 71}, {45, 55}, {45, 55}, {25, 35},
     {20, 30}, {25, 35}},
    ROW_10,
    ROW_10,
    {{61, 71}, {30, 40}, {61, 71}, {60, 70}, {60, 70}, {61, 71}, {61, 71}, {65, 75}, {61, 71}, {61, 71},
     {61, 71}, {61, 71}, {60, 70}, {55, 65}, {61, 71}, {55, 65}, {61, 71}, {45, 55}, {45, 55}, {20, 30},
     {30, 40}, {30, 40}},
};

#undef ROW_1
#undef ROW_3
#undef ROW_6
#undef ROW_10

// Columns are positions of the working array, not record order, and the row is the SP number that
// also indexes m_ownedSP and kSkillBit. Row 3, for example, sets thresholds at positions 2, 3, 4,
// 9, 13 and 16 and leaves the others at 0.
const int32_t CBecomeLegendPlayer::BaLHeroSpecialSkillStandard[kSkills][kAbilities] = {
    {85, 0, 80, 75, 0, 85, 75, 75, 75, 80, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0},
    {75, 0, 85, 0, 80, 80, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0},
    {80, 0, 75, 0, 0, 80, 0, 0, 0, 0, 85, 75, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0},
    {0, 0, 85, 75, 85, 0, 0, 0, 0, 75, 0, 0, 0, 80, 0, 0, 75, 0, 0, 0, 0, 0},
    {75, 0, 85, 85, 0, 0, 0, 75, 75, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 80, 0, 0, 0, 0, 75, 0, 0, 75, 0, 0, 0, 0, 75, 0, 0, 75, 80, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 75, 75, 75, 0, 0, 80, 85, 0, 0, 75, 0, 0, 0, 0, 0, 0},
};

CBecomeLegendPlayer::CBecomeLegendPlayer()
{
    std::memset(m_name, 0, sizeof m_name);
    m_nNation = m_nHeight = m_nWeight = m_nAge = 0;
    m_nLook1 = m_nLook2 = m_nLook3 = m_nLook4 = m_nLook5 = m_nLook6 = 0;
    m_nPositions = 0;
    std::memset(m_recordAbilities, 0, sizeof m_recordAbilities);
    std::memset(m_abilities, 0, sizeof m_abilities);
    std::memset(m_growthSpent, 0, sizeof m_growthSpent);
    std::memset(m_specialSkills, 0, sizeof m_specialSkills);
    std::memset(m_ownedSP, 0, sizeof m_ownedSP);
    std::memset(m_newSP, 0, sizeof m_newSP);
    m_nChosenLeague = m_nAcceptedOffer = 0;
    m_nClubTeam = -1;
    m_nClubSlot = 0;
    m_nReserved1 = m_nReserved2 = 0;
    m_nNationalTeam = m_nNationalSlot = m_bNationalPlayer = 0;
    m_nGrowthPoints = m_nClubAverage = m_nClubScoreSum = m_nNationalAverage = m_nNationalScoreSum = 0;
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_bTransferAccepted = m_bInClubLineup = m_bInNationalLineup = 0;
    // The clearing has to come before SetId, since it wipes the whole record and would take the id
    // with it.
    std::memset(&m_info, 0, sizeof m_info);
    m_info.SetId(0xFFFF);
    m_bTemplate = m_nTemplateTeam = m_nTemplateSlot = 0;
}

void CBecomeLegendPlayer::RegistPlayerName(const char* name)
{
    // At most 15 characters and a NUL, whatever the source: the template
    // name comes from a 16-byte field that has no NUL when it is full.
    std::memset(m_name, 0, sizeof m_name);
    // A null name leaves the name empty, because the buffer is already cleared.
    if (!name)
        return;
    // The loop stops one short of the buffer, so the last zero from the memset is the terminator.
    // The zeros behind a short name also keep remains of a longer earlier name out of the saved
    // record.
    for (int i = 0; i < kNameSize - 1 && name[i]; ++i)
        m_name[i] = name[i];
}

// The national team is taken from the nation, and the hero starts outside its squad. A call after
// JoinNationalTeam therefore takes him out again.
void CBecomeLegendPlayer::RegistPlayerNation(unsigned char nation)
{
    m_nNation = nation;
    m_nNationalTeam = nation;
    m_info.data[CPlayerInfo::kNation] = nation;
    m_nNationalSlot = 1;
    m_bNationalPlayer = 0;
}

// Call RegistPlayerName first: the name in the database record is copied here from m_name and is
// not refreshed by a later registration. BaLPlayerGenRandAbility in turn needs the positions
// stored here. The method also resets the points, averages, transfer and line-up flags and skills,
// so it suits a new hero, not a change to a running one.
void CBecomeLegendPlayer::RegistPlayerOtherInfo(unsigned char height, unsigned char weight, unsigned char look1,
                                                unsigned char look2, unsigned short positions, unsigned char look3,
                                                unsigned char look4, unsigned char look5, unsigned char look6)
{
    m_nHeight = height;
    m_nWeight = weight;
    // Looks 1 to 4 are cut to four bits. For the first two this matters below, where they share
    // one byte: looks 3 and 5 pack to 3 + 16 * 5 = 83, and a larger first look would spill into
    // the second.
    m_nLook1 = look1 & 0x0F;
    m_nLook2 = look2 & 0x0F;
    m_nPositions = positions;
    m_nLook3 = look3 & 0x0F;
    m_nLook4 = look4 & 0x0F;
    m_nLook5 = look5;
    m_nLook6 = look6;
    m_nAge = kStartAge;

    uint8_t* r = m_info.data;
    r[CPlayerInfo::kHeight] = height;
    r[CPlayerInfo::kWeight] = weight;
    r[CPlayerInfo::kLooks] = (uint8_t)(m_nLook1 + 16 * m_nLook2);
    DataBaseLayout::PutU16(r + CPlayerInfo::kPositionFlags, positions);
    DataBaseLayout::PutU16(r + CPlayerInfo::kLooks2, look6);
    DataBaseLayout::PutU16(r + CPlayerInfo::kBirthDate, kBirthDate);
    r[CPlayerInfo::kUserNameSet] = 0;
    std::memcpy(r + CPlayerInfo::kDbName, m_name, kNameSize);

    m_nGrowthPoints = m_nClubAverage = m_nClubScoreSum = m_nNationalAverage = m_nNationalScoreSum = 0;
    // Replaces the constructor's zeros with the fill byte. Save and Load carry the block through
    // unchanged.
    std::memset(m_reserved, kReservedFill, sizeof m_reserved);
    m_bTransferAccepted = m_bInClubLineup = m_bInNationalLineup = 0;
    // Both arrays must be empty before AssignSPFromArray runs, which then clears m_specialSkills
    // and the seven skill bits of the database record as well.
    std::memset(m_ownedSP, 0, sizeof m_ownedSP);
    std::memset(m_newSP, 0, sizeof m_newSP);
    AssignSPFromArray();
}

// Draws a fresh set of abilities for the registered position and forgets the growth points spent
// on the old ones. m_nPositions has to be set beforehand, and a value with several bits set falls
// back to row 0.
void CBecomeLegendPlayer::BaLPlayerGenRandAbility()
{
    const int row = ConvertPosInDifferentTable(m_nPositions);
    for (int i = 0; i < kAbilities; ++i) {
        // With position 0x1000 the row is 9, so ability 0 is drawn from 61 and 71 and ability 1
        // from 50 and 60.
        m_abilities[i] = (uint8_t)Math::Random(BaLHeroRanAbility[row][i][0], BaLHeroRanAbility[row][i][1]);
        m_growthSpent[i] = 0;
    }
    AssignAbilityFromArray();
}

// Builds the hero's abilities from an existing player in three steps: the eight stored abilities
// go to their array positions, the calculator expands them to 22, and the result is scaled down. A
// null template changes nothing. Name, nation and positions are not taken over here.
void CBecomeLegendPlayer::HeroCopyTemplateAbility(const _PlayerDataBase* p)
{
    if (!p)
        return;
    // Height, weight and age must be in place before BaLPlayerGenRealAbility, which hands them to
    // the calculator with the abilities.
    m_nHeight = p->data[_PlayerDataBase::kHeight];
    m_nWeight = p->data[_PlayerDataBase::kWeight];
    m_nAge = p->data[_PlayerDataBase::kAge];
    for (int k = 0; k < 8; ++k)
        m_abilities[kViewAbilityOrder[k]] = p->data[_PlayerDataBase::kAbilities + k];
    // The expansion comes before the scaling so that the calculator works from the template's full
    // values.
    BaLPlayerGenRealAbility();
    // 80 % of the real player, rounded down.
    for (int i = 0; i < kAbilities; ++i) {
        // The multiplication comes first to lose less in the integer division: 78 gives 312 / 5 =
        // 62, while 78 / 5 * 4 would give 60. The sum is done in int, so a byte value can't
        // overflow it.
        m_abilities[i] = (uint8_t)(m_abilities[i] * 4 / 5);
        m_growthSpent[i] = 0;
    }
    // BaLPlayerGenRealAbility changes only the working array, so the record copies are brought up
    // to date here, after the scaling.
    AssignAbilityFromArray();
}

// Packs the eight database abilities and the body into a temporary record, has the calculator
// derive all 22 values and writes them over the working array. The copies in record order are left
// alone: follow it with AssignAbilityFromArray once the values are final.
void CBecomeLegendPlayer::BaLPlayerGenRealAbility()
{
    if (!s_abilityCalculator)
        return;
    _PlayerDataBase p;
    std::memset(&p, 0, sizeof p);
    for (int k = 0; k < 8; ++k)
        p.data[_PlayerDataBase::kAbilities + k] = m_abilities[kViewAbilityOrder[k]];
    p.data[_PlayerDataBase::kHeight] = m_nHeight;
    p.data[_PlayerDataBase::kWeight] = m_nWeight;
    p.data[_PlayerDataBase::kAge] = m_nAge;
    // Starts at zero, so a value the calculator leaves unwritten becomes 0 and not a leftover from
    // the stack.
    int values[kAbilities] = {};
    s_abilityCalculator(&p, &values, nullptr);
    for (int i = 0; i < kAbilities; ++i)
        m_abilities[i] = (uint8_t)values[i];
}

// Copies one way, from the working array to both stored orders. Call it after a change to
// m_abilities, or the save record and the database record keep the old values. Array position 12,
// for example, goes to index 3 of both m_recordAbilities and the eight database bytes.
void CBecomeLegendPlayer::AssignAbilityFromArray()
{
    for (int j = 0; j < kAbilities; ++j)
        m_recordAbilities[j] = m_abilities[kRecordOrder[j]];
    for (int k = 0; k < 8; ++k)
        m_info.data[CPlayerInfo::kAbilities + k] = m_abilities[kDbAbilityOrder[k]];
}

// m_ownedSP is the source; m_specialSkills and the record's skill byte follow it. The byte is
// rebuilt from its kept bit, so a skill no longer owned disappears. With an old byte of 0x0A and
// SP 0 and 3 owned, the result is 0x08 | 0x01 | 0x10 = 0x19.
void CBecomeLegendPlayer::AssignSPFromArray()
{
    uint8_t bits = m_info.data[CPlayerInfo::kSkills] & kKeptSkillBits;
    for (int s = 0; s < kSkills; ++s) {
        m_specialSkills[s] = m_ownedSP[s];
        if (m_ownedSP[s])
            bits |= (uint8_t)(1u << kSkillBit[s]);
    }
    m_info.data[CPlayerInfo::kSkills] = bits;
}

void CBecomeLegendPlayer::ClearNewSPArray() { std::memset(m_newSP, 0, sizeof m_newSP); }

// Matches whole values, not single bits inside a mask, so 0x0006 gives row 0 although 0x0002 and
// 0x0004 have rows of their own. The rows don't follow the order of the bits: 0x1000 is row 9,
// before 0x0400 and 0x0800. The result stays within 0 to 12 and can index the template directly.
int CBecomeLegendPlayer::ConvertPosInDifferentTable(int bit)
{
    switch (bit) {
    case 0x0002: return 1;
    case 0x0004: return 2;
    case 0x0010: return 3;
    case 0x0020: return 4;
    case 0x0040: return 5;
    case 0x0080: return 6;
    case 0x0100: return 7;
    case 0x0200: return 8;
    case 0x1000: return 9;
    case 0x0400: return 10;
    case 0x0800: return 11;
    case 0x2000: return 12;
    case 0x8000: return 12;
    default: return 0;
    }
}

// Order and widths must match Load step by step, as nothing in the record marks its fields. The
// head and the arrays take 28 + 22 + 22 + 88 + 21 = 181 bytes, the fields up to the reserved block
// 42, and the rest 80 + 3 + 71 + 9, which makes 386.
void CBecomeLegendPlayer::Save(CStream& s, bool)
{
    // Fields 1-12 as they lie in memory: name, six bytes, the position
    // word little-endian, four bytes.
    uint8_t head[28];
    std::memcpy(head, m_name, kNameSize);
    head[16] = m_nNation;
    head[17] = m_nHeight;
    head[18] = m_nWeight;
    head[19] = m_nAge;
    head[20] = m_nLook1;
    head[21] = m_nLook2;
    DataBaseLayout::PutU16(head + 22, m_nPositions);
    head[24] = m_nLook3;
    head[25] = m_nLook4;
    head[26] = m_nLook5;
    head[27] = m_nLook6;
    s.Write(head, sizeof head);

    s.Write(m_recordAbilities, kAbilities);
    s.Write(m_abilities, kAbilities);
    // These integers are little-endian, while the single integers further down are big-endian.
    for (int i = 0; i < kAbilities; ++i)
        s.WriteIntLE(m_growthSpent[i]);
    s.Write(m_specialSkills, kSkills);
    s.Write(m_ownedSP, kSkills);
    s.Write(m_newSP, kSkills);

    s.WriteByte(m_nChosenLeague);
    s.WriteByte(m_nAcceptedOffer);
    s.WriteIntBE(m_nClubTeam);
    // The slot takes five bytes, first as a byte and then as a four-byte integer. Load has to
    // consume both to stay in step.
    s.WriteByte(m_nClubSlot);
    s.WriteIntBE(m_nClubSlot);
    s.WriteIntBE(m_nReserved1);
    s.WriteIntBE(m_nReserved2);
    s.WriteByte(m_nNationalTeam);
    s.WriteByte(m_nNationalSlot);
    s.WriteByte(m_bNationalPlayer);
    s.WriteIntBE(m_nGrowthPoints);
    s.WriteIntBE(m_nClubAverage);
    s.WriteIntBE(m_nClubScoreSum);
    s.WriteIntBE(m_nNationalAverage);
    s.WriteIntBE(m_nNationalScoreSum);
    s.Write(m_reserved, kReservedBlock);
    s.WriteByte(m_bTransferAccepted);
    s.WriteByte(m_bInClubLineup);
    s.WriteByte(m_bInNationalLineup);
    // The database record goes out as last assigned, and Load takes it back without rebuilding it,
    // so the Assign methods must have run before saving.
    s.Write(m_info.data, CPlayerInfo::kSize);
    // Only one byte of this 32-bit field is stored, unlike the two template fields after it.
    s.WriteByte(m_bTemplate);
    s.WriteIntBE(m_nTemplateTeam);
    s.WriteIntBE(m_nTemplateSlot);
}

// Gives no result of its own. When the stream ends inside the hero, LoadRecord finds out at its
// next checked read.
void CBecomeLegendPlayer::Load(CStream& s, bool, bool)
{
    // Zeroed so that a short read leaves zeros in the fields, not stack contents.
    uint8_t head[28] = {};
    s.Read(head, sizeof head);
    std::memcpy(m_name, head, kNameSize);
    // The name stays terminated whatever the record holds.
    m_name[kNameSize - 1] = 0;
    m_nNation = head[16];
    m_nHeight = head[17];
    m_nWeight = head[18];
    m_nAge = head[19];
    m_nLook1 = head[20];
    m_nLook2 = head[21];
    m_nPositions = DataBaseLayout::GetU16(head + 22);
    m_nLook3 = head[24];
    m_nLook4 = head[25];
    m_nLook5 = head[26];
    m_nLook6 = head[27];

    s.Read(m_recordAbilities, kAbilities);
    s.Read(m_abilities, kAbilities);
    for (int i = 0; i < kAbilities; ++i)
        m_growthSpent[i] = s.ReadIntLE();
    s.Read(m_specialSkills, kSkills);
    s.Read(m_ownedSP, kSkills);
    s.Read(m_newSP, kSkills);

    m_nChosenLeague = s.ReadUByte();
    m_nAcceptedOffer = s.ReadUByte();
    m_nClubTeam = s.ReadIntBE();
    m_nClubSlot = s.ReadUByte();
    // The second copy of the club slot is the one kept.
    m_nClubSlot = (uint8_t)s.ReadIntBE();
    m_nReserved1 = s.ReadIntBE();
    m_nReserved2 = s.ReadIntBE();
    m_nNationalTeam = s.ReadUByte();
    m_nNationalSlot = s.ReadUByte();
    // Flags come back as 0 or 1 whatever nonzero byte was stored.
    m_bNationalPlayer = s.ReadUByte() != 0;
    m_nGrowthPoints = s.ReadIntBE();
    m_nClubAverage = s.ReadIntBE();
    m_nClubScoreSum = s.ReadIntBE();
    m_nNationalAverage = s.ReadIntBE();
    m_nNationalScoreSum = s.ReadIntBE();
    s.Read(m_reserved, kReservedBlock);
    m_bTransferAccepted = s.ReadUByte() != 0;
    m_bInClubLineup = s.ReadUByte() != 0;
    m_bInNationalLineup = s.ReadUByte() != 0;
    s.Read(m_info.data, CPlayerInfo::kSize);
    m_bTemplate = s.ReadByte();
    m_nTemplateTeam = s.ReadIntBE();
    m_nTemplateSlot = s.ReadIntBE();
}
