// A team's pitch cells seen from its own end, the two grids it keeps over
// them, the zone tests, and the links from the team to the match objects.
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// kCellUnits is 32 * 256, and the same size is built into the shifts of PosToGrid and the factors
// of GridToPosRandom, so all three must change together.
enum {
    kCellUnits = 8192,
    kPlayfieldX = 135424,
    kPlayfieldZ = 86528,
    kPenaltyAreaX = 92160,
    kPenaltyAreaZ = 50432,
    kGoalCentreX = 133120,
    // AI parameter words of the field areas and the cross zone.
    kAIAreaA = 0, kAIAreaWA = 1, kAIAreaB = 2, kAIAreaWM = 3, kAIAreaD1 = 4, kAIAreaD2 = 5,
    kAICrossUpperCol = 92, kAICrossLowerCol = 93, kAICrossHalfWidth = 94,
};

}  // namespace

// --- match links ---------------------------------------------------------------

CTeamManager* CTeam::GetTeamManager() const { return m_pShareStatus ? m_pShareStatus->m_pTeamManager : nullptr; }

// Yields null when either the share status or its team manager is absent, and callers test for
// that.
CDevice* CTeam::GetDevice() const
{
    CTeamManager* tm = GetTeamManager();
    return tm ? tm->m_pDevice : nullptr;
}

CFootBall* CTeam::GetBall() const { return m_pShareStatus ? m_pShareStatus->m_pFootBall : nullptr; }

int CTeam::GetMatchState() const { return m_pShareStatus ? m_pShareStatus->m_eMatchState : MATCH_STATE_NONE; }

// Without a device every parameter reads as 0, so a caller cannot tell a missing device from a
// stored zero.
int CTeam::AIParam(int word) const
{
    const CDevice* d = GetDevice();
    return d ? d->GetAIParam(word) : 0;
}

// --- cells -----------------------------------------------------------------------

void CTeam::CalGridCoordinates()
{
    // These cached cells are what InFieldArea(CPlayer*) and IsReceiveCrossZone read, so this must
    // run after players move and before those tests. IsInOpForbidden and IsInOpCorner work from
    // the position itself.
    for (CPlayer& p : m_Players) {
        p.m_Move.m_nGridCol = (int8_t)PosToGrid(p.m_Move.m_vPos.x);
        p.m_Move.m_nGridRow = (int8_t)PosToGrid(p.m_Move.m_vPos.z);
    }
}

// Adding 16 of the 32 steps in a cell rounds to the nearest cell centre. A converted 12287 gives
// (47 + 16) >> 5 = 1, and 12288 gives (48 + 16) >> 5 = 2. The shifts round negative values down,
// so cells keep the same width across zero.
int CTeam::PosToGrid(int coordinate) const { return ((ConvertPos(coordinate) >> 8) + 16) >> 5; }

int CTeam::GridToPos(int cell) const { return ConvertPos(cell * kCellUnits); }

// Scatters the point around the cell centre by up to half a cell: cell 3 gives 96 steps plus or
// minus 16, thus 20480 to 28672 before conversion.
int CTeam::GridToPosRandom(int cell) const { return ConvertPos((cell * 32 + Math::Random(-16, 16)) * 256); }

// Here col and row are array indexes starting at 0, unlike the cells from PosToGrid, which can be
// negative. A centre off the grid marks nothing, while a centre on the edge marks the neighbours
// that exist.
void CTeam::SetMyPosGrid(int col, int row)
{
    if (col < 0 || col >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (c >= 0 && c < kGridColumns && r >= 0 && r < kGridRows)
                m_PosGrid[r][c] = (int8_t)(m_PosGrid[r][c] + 3);
}

// Undoes SetMyPosGrid exactly, edges included, provided it gets the same cell; a player's old mark
// must therefore be removed with the cell it was set with.
void CTeam::DelMyPosGrid(int col, int row)
{
    if (col < 0 || col >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (c >= 0 && c < kGridColumns && r >= 0 && r < kGridRows)
                m_PosGrid[r][c] = (int8_t)(m_PosGrid[r][c] - 3);
}

void CTeam::SetOpPosGrid(int col, int row, int8_t strong)
{
    if (col < 0 || col >= kGridColumns || row < 0 || row >= kGridRows)
        return;
    const int side = strong ? 2 : 1;
    for (int r = row - 1; r <= row + 1; ++r) {
        if (r < 0 || r >= kGridRows)
            continue;
        // The centre row gets 3 in all its columns, and the rows beside it get 2 if strong or 1 if
        // not. DelMyPosGrid takes 3 from every cell, so it does not reverse this mark.
        for (int c = col - 1; c <= col + 1; ++c)
            if (c >= 0 && c < kGridColumns)
                m_PosGrid[r][c] = (int8_t)(m_PosGrid[r][c] + (r == row ? 3 : side));
    }
}

// --- zones -----------------------------------------------------------------------

bool CTeam::IsInPlayfield(int x, int z)
{
    return x >= -kPlayfieldX && x <= kPlayfieldX && z >= -kPlayfieldZ && z <= kPlayfieldZ;
}

bool CTeam::IsPointInMyFBZ(int x, int z) const
{
    // Only x needs converting to the team's own end; the z limits are symmetric.
    return ConvertPos(x) < -kPenaltyAreaX && z > -kPenaltyAreaZ && z < kPenaltyAreaZ;
}

bool CTeam::IsInOpForbidden(CPlayer* p) const
{
    const int c = PosToGrid(p->m_Move.m_vPos.x), r = PosToGrid(p->m_Move.m_vPos.z);
    return c > 9 && r >= -6 && r <= 6;
}

bool CTeam::IsInOpCorner(CPlayer* p) const
{
    const int c = PosToGrid(p->m_Move.m_vPos.x), r = PosToGrid(p->m_Move.m_vPos.z);
    // This overlaps IsInOpForbidden: cell (13, 6) satisfies both tests.
    return c > 12 && (r > 5 || r < -5);
}

bool CTeam::IsPlayerInAttackArea(CPlayer* p) const { return PosToGrid(p->m_Move.m_vPos.x) > 5; }

bool CTeam::IsPlayerInDefenceSide(CPlayer* p) const
{
    // Uses the raw x with m_bSide instead of ConvertPos. The halfway line itself counts as defence
    // only for the team whose m_bSide is false.
    return m_bSide ? p->m_Move.m_vPos.x < 0 : p->m_Move.m_vPos.x >= 0;
}

// Tests the column bands from the far end back toward the own goal, and the first match decides,
// so the A threshold has to lie beyond B for area 3 or 1 to be reachable. The two front bands are
// split by width into a central area (2 or 3) and a wide one (0 or 1); behind them come 4, 5 and,
// deepest, 6.
int CTeam::InFieldArea(int col, int row) const
{
    // The device found once for the area words (AIParam looks it up each time).
    const CDevice* d = GetDevice();
    auto param = [d](int word) { return d ? d->GetAIParam(word) : 0; };
    const int A = param(kAIAreaA), WA = param(kAIAreaWA), B = param(kAIAreaB), WM = param(kAIAreaWM);
    if (col >= A)
        return (row >= -WA && row <= WA) ? 2 : 0;
    if (col >= B)
        return (row >= -WM && row <= WM) ? 3 : 1;
    if (col < param(kAIAreaD1))
        return 6;
    return col < param(kAIAreaD2) ? 5 : 4;
}

int CTeam::InFieldArea(CPlayer* p) const { return InFieldArea(p->m_Move.m_nGridCol, p->m_Move.m_nGridRow); }

// Only area 4 depends on the second argument, which moves it forward to 3 for 0 or 1, or back to 5
// for 3.
int CTeam::InArea(int fieldArea, int formationArea)
{
    if (fieldArea != 4)
        return fieldArea;
    if (formationArea == 0 || formationArea == 1)
        return 3;
    return formationArea == 3 ? 5 : 4;
}

bool CTeam::IsReceiveCrossZone(CPlayer* p) const
{
    const int c = p->m_Move.m_nGridCol, r = p->m_Move.m_nGridRow, w = AIParam(kAICrossHalfWidth);
    return c >= AIParam(kAICrossLowerCol) && c <= AIParam(kAICrossUpperCol) && r >= -w && r <= w;
}

// Tests a point against the zone around the player's target cell, not around where he stands. The
// borders run through cell centres and are inclusive: column 2 with 1 back and 3 forward spans
// 8192 to 40960 before conversion.
bool CTeam::IsInActiveZoom(int slot, int x, int z)
{
    const CPlayer* p = GetPlayer(slot);
    if (!p)
        return false;
    const int c = p->m_Move.m_nTargetCol, r = p->m_Move.m_nTargetRow;
    const int x0 = GridToPos(c - p->m_nZoneBack), x1 = GridToPos(c + p->m_nZoneForward);
    const int z0 = GridToPos(r - p->m_nZoneSide1), z1 = GridToPos(r + p->m_nZoneSide2);
    // Converting can turn the axis round and make x0 the larger end, so the two ends are put in
    // order before comparing.
    const bool inX = x >= (x0 < x1 ? x0 : x1) && x <= (x0 < x1 ? x1 : x0);
    const bool inZ = z >= (z0 < z1 ? z0 : z1) && z <= (z0 < z1 ? z1 : z0);
    return inX && inZ;
}

bool CTeam::isPlayerInActiveZone(int slot)
{
    const CPlayer* p = GetPlayer(slot);
    return p && IsInActiveZoom(slot, p->m_Move.m_vPos.x, p->m_Move.m_vPos.z);
}

int CTeam::DegreeToGoal(const M3DXVector3& point) const
{
    const int gx = m_bSide ? kGoalCentreX : -kGoalCentreX;
    return CVectorHelper::DegreeFromCoordinate(gx - point.x, -point.z);
}

// The direction's 16 steps are taken in pairs, and each pair turns the tested half-plane by 45
// degrees, from +x through +z. For direction 2, an offset of dx 5 and dz -3 passes, since -3 > -5.
// A point on the dividing line gives 0.
int CTeam::PosClockwiseOfMe(CPlayer* p, const M3DXVector3& point) const
{
    int d = p->m_Move.m_nDir;
    if (d > 15)
        d = 0;
    const int dx = point.x - p->m_Move.m_vPos.x, dz = point.z - p->m_Move.m_vPos.z;
    switch (d / 2) {
    case 0: return dx > 0;
    case 1: return dz > -dx;
    case 2: return dz > 0;
    case 3: return dz > dx;
    case 4: return dx < 0;
    case 5: return dz < -dx;
    case 6: return dz < 0;
    default: return dz < dx;
    }
}
