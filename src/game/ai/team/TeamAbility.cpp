// A squad member's 23-byte ability record: eight base values copied from his
// database record, a ninth value, and fourteen values derived from them.
#include <cstring>

#include "src/game/ai/Team.h"

namespace {

// The two masks test the 16-bit position flags. The formulas give 22 values, of which fourteen are
// stored from byte 9 on, so the last byte of a record is 22.
enum {
    kAttr = _PlayerDataBase::kAbilities,  // attribute i at byte 24 + i
    kKeeperFlag = 0x0001,
    kPairedPositions = 0x0DB6,
    kBaseBytes = 8,
    kNinthByte = 8,
    kDerivedFirst = 9,
    kAbilityValues = 22,
    kExtraRatings = 9,
};

// Attribute copied into base byte i.
const int kBaseAttribute[kBaseBytes] = {0, 3, 4, 5, 6, 1, 2, 7};
// Derived value stored into byte 9 + i.
const int kDerivedOrder[14] = {4, 6, 3, 8, 11, 5, 14, 15, 16, 17, 18, 20, 21, 19};

// Rounds halves up, 62.5 to 63. The cast truncates toward zero, so this is true rounding only for
// sums that are not negative.
int R(float x) { return (int)(x + 0.5f); }

int Attr(const _PlayerDataBase* rec, int i) { return rec->data[kAttr + i]; }

int PositionFlags(const _PlayerDataBase* rec) { return DataBaseLayout::GetU16(rec->data + _PlayerDataBase::kPositionFlags); }

}  // namespace

int CTeam::CalculateGoalHandlingStat(int a, int b)
{
    // The weighted sum in fifths, rounded as a whole: truncating each part
    // would lose up to a point (75 and 62 give 70, not 69). A sum of fifths
    // never lies half-way between two wholes.
    const int fifths = 3 * a + 2 * b;
    return fifths >= 0 ? (fifths + 2) / 5 : -((-fifths + 2) / 5);
}

// Either output pointer may be null and is then skipped; a null record leaves both untouched.
void CTeam::CalculatePlayerAllAbility(const _PlayerDataBase* rec, int (*abilities)[22], int (*extras)[9])
{
    if (!rec)
        return;
    float a[14];
    for (int i = 0; i < 14; ++i)
        a[i] = (float)Attr(rec, i);
    const float M = a[0] > a[1] ? a[0] : a[1];
    const bool keeper = (PositionFlags(rec) & kKeeperFlag) != 0;
    const bool paired = (PositionFlags(rec) & kPairedPositions) != 0;
    int d[kAbilityValues];
    d[0] = (int)a[0];
    d[1] = (int)a[1];
    d[2] = (int)a[5];
    d[3] = R(a[0] * 0.25f + a[5] * 0.5f + a[6] * 0.25f);
    d[4] = R((M + 3.0f * a[5]) * 0.25f);
    d[5] = R((3.0f * a[0] + 2.0f * a[5] + a[3]) / 6.0f);
    // Attribute 11 counts as its excess over 150, scaled by 2.2: with 180, M = 80 and a[3] = 70
    // this is (66 + 80 + 70) / 3 = 72.
    d[6] = R(((a[11] - 150.0f) * 220.0f / 100.0f + M + a[3]) / 3.0f);
    d[7] = (int)a[4];
    d[8] = R((a[4] + 150.0f - a[12] + a[6]) / 3.0f);
    d[9] = (int)a[6];
    d[10] = (int)a[3];
    d[11] = R((a[11] + 3.0f * a[3] - a[12] - 20.0f) * 0.25f);
    d[12] = (int)a[2];
    d[13] = (int)a[7];
    d[14] = R((2.0f * a[3] + a[4]) / 3.0f);
    d[15] = R(a[7] * 4.0f / 5.0f + a[13] * 0.5f);
    // With a[5] = 70 the result is 60, or 70 when one of the paired position bits is set.
    d[16] = paired ? R(6.0f * a[5] / 7.0f + 10.0f) : R(6.0f * a[5] / 7.0f);
    // From here the keeper flag decides who gets half: d[17] and d[18] are halved for a keeper,
    // d[19] to d[21] for everybody else.
    const float P = a[1] * 0.5f + a[4] / 3.0f + a[6] / 6.0f;
    d[17] = keeper ? R(P * 0.5f) : R(P);
    const float Q = a[4] / 3.0f + 2.0f * a[1] / 3.0f;
    d[18] = keeper ? R(Q * 0.5f) : R(Q);
    d[19] = keeper ? CalculateGoalHandlingStat((int)a[1], (int)a[6]) : R((3.0f * a[1] / 5.0f + 2.0f * a[6] / 5.0f) * 0.5f);
    const float S = a[1] * 0.5f + a[6] / 3.0f + (a[11] - 150.0f) / 6.0f;
    d[20] = keeper ? R(S) : R(S * 0.5f);
    const float T = a[4] * 0.25f + a[1] * 0.75f;
    d[21] = keeper ? R(T) : R(T * 0.5f);
    // Some sums leave the scale, such as d[15] with a[7] and a[13] both 90 (72 + 45 = 117), so the
    // limits are applied here.
    if (abilities) {
        for (int i = 0; i < kAbilityValues; ++i)
            (*abilities)[i] = d[i] < 0 ? 0 : (d[i] > 99 ? 99 : d[i]);
    }
    if (extras) {
        for (int i = 0; i < kExtraRatings; ++i) {
            const int v = rec->data[_PlayerDataBase::kSkills + i];
            (*extras)[i] = v > 99 ? 99 : v;
        }
    }
}

// The value is unsigned, so a negative result must be limited before it is cast: -3 would arrive
// as 253 and come out as max.
uint8_t CTeam::ClampPlyStat(uint8_t value, uint8_t min, uint8_t max)
{
    if (min == max || value < min)
        return min;
    return value > max ? max : value;
}

// Recomputes bytes 9 to 22 from the current base bytes, so it has to run after the base bytes
// change.
void CTeam::CalculatePlayerExtraAbility(int squadRecord)
{
    if (squadRecord < 0 || squadRecord >= kSquadSize)
        return;
    const _PlayerDataBase& src = m_SquadPlayers[squadRecord];
    uint8_t* ab = m_PlayerAbility[squadRecord];
    // The base bytes go back to their attribute places in a scratch record, so the database
    // formulas serve changed abilities too.
    _PlayerDataBase work;
    std::memset(&work, 0, sizeof work);
    for (int i = 0; i < kBaseBytes; ++i)
        work.data[kAttr + kBaseAttribute[i]] = ab[i];
    // The formulas read attributes 0 to 7 and 11 to 13. A formula that starts using 8 to 10 would
    // see zero here unless they are copied as well.
    for (int i = 11; i <= 13; ++i)
        work.data[kAttr + i] = src.data[kAttr + i];
    work.data[_PlayerDataBase::kPositionFlags] = src.data[_PlayerDataBase::kPositionFlags];
    work.data[_PlayerDataBase::kPositionFlags + 1] = src.data[_PlayerDataBase::kPositionFlags + 1];
    int d[kAbilityValues];
    CalculatePlayerAllAbility(&work, &d, nullptr);
    // Byte 9 gets d[4], byte 10 gets d[6]. The eight values left out of the order are plain
    // attributes that the base bytes already hold.
    for (int i = 0; i < 14; ++i)
        ab[kDerivedFirst + i] = ClampPlyStat((uint8_t)d[kDerivedOrder[i]], 1, 99);
}

void CTeam::BackupPlayerAbility()
{
    for (int k = 0; k < kSquadSize; ++k) {
        for (int i = 0; i < kBaseBytes; ++i)
            m_PlayerAbility[k][i] = m_SquadPlayers[k].data[kAttr + kBaseAttribute[i]];
        CalculatePlayerExtraAbility(k);
    }
}

void CTeam::RestorePlayerAbility(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    // Abilities are stored by squad record, not by field slot.
    const int k = SquadRecordOf(slot);
    for (int i = 0; i < kBaseBytes; ++i)
        m_PlayerAbility[k][i] = m_SquadPlayers[k].data[kAttr + kBaseAttribute[i]];
}

namespace {

void ChangeBytes(uint8_t* ab, const int* bytes, int n, int change)
{
    for (int i = 0; i < n; ++i) {
        int v = (int)ab[bytes[i]] + change;
        // Limited before the cast: 4 - 6 gives 0 and then 1, where a wrapped 254 would become 99.
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        ab[bytes[i]] = CTeam::ClampPlyStat((uint8_t)v, 1, 99);
    }
}

}  // namespace

// Each call takes another six points from the four bytes, 70 to 64 to 58.
void CTeam::PositionReducePlayerAbility(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    static const int kBytes[] = {0, 5, 3, 7};
    const int k = SquadRecordOf(slot);
    ChangeBytes(m_PlayerAbility[k], kBytes, 4, -6);
    CalculatePlayerExtraAbility(k);
}

void CTeam::IncPlayerAbility(int slot, int amount)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    static const int kBytes[] = {0, 3, 8, 7, 5, 1, 2, 4};
    const int k = SquadRecordOf(slot);
    ChangeBytes(m_PlayerAbility[k], kBytes, 8, amount);
    CalculatePlayerExtraAbility(k);
}

void CTeam::SetInjuryPlayerAbility(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    // Byte 6 keeps its value. Halving drops the fraction, 75 to 37, and a second call halves
    // again.
    static const int kBytes[] = {0, 1, 2, 3, 4, 5, 7, kNinthByte};
    const int k = SquadRecordOf(slot);
    for (int b : kBytes)
        m_PlayerAbility[k][b] = (uint8_t)(m_PlayerAbility[k][b] / 2);
    CalculatePlayerExtraAbility(k);
}

// Sums the eight base bytes; the ninth and the derived ones do not count.
int CTeam::GetPlayerAbilityValue(int squadRecord) const
{
    if (squadRecord < 0 || squadRecord >= kSquadSize)
        return 0;
    int sum = 0;
    for (int i = 0; i < kBaseBytes; ++i)
        sum += m_PlayerAbility[squadRecord][i];
    return sum;
}
