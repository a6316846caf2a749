/*
 * Picks, from up to ten positions, the one whose direction from an origin lies closest to a
 * reference direction. Either Begin method resets the count, origin, direction and entries; each
 * add then stores the cosine between the two directions, scaled to 4096, with the caller's index.
 * The final query sorts the entries in place and reads the first, so distance plays no part, only
 * direction.
 */
#include "src/game/scene/NearByPlayerSort.h"

#include <cmath>

#include "engine/m3d/FxMath.h"

namespace {

void ResetEntries(CNearByPlayerSort::Entry* entries)
{
    for (int i = 0; i < CNearByPlayerSort::kCapacity; ++i) {
        entries[i].score = CNearByPlayerSort::kWorstScore;
        entries[i].index = 0;
    }
}

}  // namespace

CNearByPlayerSort::CNearByPlayerSort() : m_nCount(0), m_vOrigin(0, 0, 0), m_vRefDir(0, 0, 4096)
{
    ResetEntries(m_aEntries);
}

void CNearByPlayerSort::BeginNewSort_ForClientPlacement(M3DXVector3 position, int angle)
{
    m_nCount = 0;
    // The shift by 4 turns match units into render units, so 160 becomes 10; candidates are
    // shifted the same way before the origin is subtracted.
    m_vOrigin = M3DXVector3(position.x >> 4, 0, position.z >> 4);
    // (0, 0, -4096) turned about the vertical axis by -angle.
    const float a = -(float)angle * 6.2831855f / 65536.0f;
    const float s = std::sin(a), c = std::cos(a);
    VecFx32 dir = {FxTruncate(-4096.0f * s), 0, FxTruncate(-4096.0f * c)};
    VecFx32 unit = dir;
    VEC_Normalize(&dir, &unit);
    m_vRefDir = M3DXVector3(unit.x, unit.y, unit.z);
    ResetEntries(m_aEntries);
}

void CNearByPlayerSort::BeginNewSort(M3DXVector3 origin, M3DXVector3 direction)
{
    m_nCount = 0;
    m_vOrigin = M3DXVector3(origin.x, 0, origin.z);
    VecFx32 dir = {direction.x, 0, direction.z};
    VecFx32 unit = {0, 0, 0};
    VEC_Normalize(&dir, &unit);
    m_vRefDir = M3DXVector3(unit.x, unit.y, unit.z);
    ResetEntries(m_aEntries);
}

bool CNearByPlayerSort::AddPlayerPositionToSort(M3DXVector3 position, int index)
{
    if (m_nCount < 0 || m_nCount >= kCapacity)
        return false;
    // Height counts here: the origin's y is 0, so a raised candidate has a smaller horizontal
    // share in its unit vector and scores nearer 0.
    VecFx32 d = {(position.x >> 4) - m_vOrigin.x, (position.y >> 4) - m_vOrigin.y, (position.z >> 4) - m_vOrigin.z};
    VecFx32 unit = {0, 0, 0};
    VEC_Normalize(&d, &unit);
    const VecFx32 ref = {m_vRefDir.x, m_vRefDir.y, m_vRefDir.z};
    m_aEntries[m_nCount].index = index;
    m_aEntries[m_nCount].score = VEC_DotProduct(&unit, &ref);
    ++m_nCount;
    return true;
}

int CNearByPlayerSort::GetNearByPlayerIndex()
{
    // Bubble sort over all entries; a pair swaps only when the first is
    // strictly worse, so equal scores keep their order.
    for (int pass = 0; pass < kCapacity - 1; ++pass)
        for (int i = 0; i < kCapacity - 1 - pass; ++i)
            if (m_aEntries[i].score < m_aEntries[i + 1].score) {
                const Entry t = m_aEntries[i];
                m_aEntries[i] = m_aEntries[i + 1];
                m_aEntries[i + 1] = t;
            }
    return m_aEntries[0].index;
}
