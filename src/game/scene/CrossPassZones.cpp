// The cross-pass zones of the presenter: nine rectangles in front of each
// goal, built from two tuning values, filled with the players standing in
// them when a player looks for a cross receiver, and drawn as coloured
// overlays while the tuning switch is on.
#include <cstdio>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    // Fixed x bounds of the columns (the inner bound of the column next to
    // the halfway line moves with OFF_X_CM).
    kSide0InnerX = 76288,
    kSide0Col1X = 94634,
    kSide0Col2X = 112980,
    kSide0OuterX = 131328,
    kSide1OuterX = -131328,
    kSide1Col1X = -112982,
    kSide1Col2X = -94636,
    kSide1InnerX = -76288,
    // Row bounds before the SCALE_Y factor.
    kRowOuterZ = 59328,
    kRowInnerZ = 19776,
    kUnitsPerMetre = 2560,
    // Opponents closer than this count against a receiver.
    kCloseOpponent = 12799,
    kCountWalks = 9,          // the opponent list is walked this many times
    kNoOpponentDistance = 253440,
    kStartCount = 99,
    kOverlayHeight = 16,
    kRenderStateCullOff = 0,
    kRenderStateCullBack = 2,
    kGLTriangleStrip = 0x0005,
};

int TeamIndexOf(const CPlayer* p) { return (p && p->m_pTeam) ? p->m_pTeam->m_iTeamIndex : -1; }

}  // namespace

const uint8_t CAnimationManager::crossZonesColors[CROSS_ZONE_COUNT][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 0, 0}, {0, 128, 0},
    {0, 0, 128}, {64, 0, 0},  {0, 64, 0},  {0, 0, 64},
};

void CAnimationManager::BuildCrossPassZones()
{
    const float s = (float)VarsManager::getVar(VAR_CROSS_ZONE_SCALE_Y) / 100.0f;
    const float o = (float)VarsManager::getVar(VAR_CROSS_ZONE_OFF_X_CM) / 100.0f;
    const int offX = (int)(o * (float)kUnitsPerMetre);
    const int rowZ[4] = {(int)(s * (float)-kRowOuterZ), (int)(s * (float)-kRowInnerZ), (int)(s * (float)kRowInnerZ),
                         (int)(s * (float)kRowOuterZ)};
    const int colX[2][4] = {
        {kSide0InnerX + offX, kSide0Col1X, kSide0Col2X, kSide0OuterX},
        {kSide1OuterX, kSide1Col1X, kSide1Col2X, kSide1InnerX - offX},
    };
    for (int side = 0; side < kCrossZoneSides; ++side) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                s_CrossPassZone& z = m_CrossPassZones[side][row * 3 + col];
                z.m_nMinX = colX[side][col];
                z.m_nMaxX = colX[side][col + 1];
                z.m_nMinZ = rowZ[row];
                z.m_nMaxZ = rowZ[row + 1];
            }
        }
    }
    m_bCrossZonesBuilt = 1;
}

void CAnimationManager::FindPlayersInsideCrossPassZone(CPlayer* passer, bool side, int team)
{
    // The match state builds the zones when it starts; a query before that
    // builds them from the current tuning values.
    if (!m_bCrossZonesBuilt)
        BuildCrossPassZones();
    const int s = side ? 1 : 0;
    for (int k = 0; k < CROSS_ZONE_COUNT; ++k) {
        s_CrossPassZone& zone = m_CrossPassZones[s][k];
        zone.m_OwnPlayers.clear();
        zone.m_OtherPlayers.clear();
        for (int i = 0; i < kPlayers; ++i) {
            CPlayer* p = m_pPlayerTable[i];
            if (!p || p == passer)
                continue;
            const M3DXVector3& pos = p->m_Move.m_vPos;
            if (!zone.Contains(pos.x, pos.z))
                continue;
            if (TeamIndexOf(p) == team)
                zone.m_OwnPlayers.push_back(p);
            else
                zone.m_OtherPlayers.push_back(p);
        }
    }
}

M3DXVector3 CAnimationManager::GetZoneCenter(bool side, int zone) const
{
    if (zone < 0 || zone >= CROSS_ZONE_COUNT)
        return M3DXVector3();
    const s_CrossPassZone& z = m_CrossPassZones[side ? 1 : 0][zone];
    return M3DXVector3((z.m_nMinX + z.m_nMaxX) >> 1, 0, (z.m_nMinZ + z.m_nMaxZ) >> 1);
}

CPlayer* CAnimationManager::SelectCrossPassReceiverInCrossPassZone(s_CrossPassZone* zone, int& count, int& nearest)
{
    if (!zone || zone->m_OwnPlayers.empty())
        return nullptr;
    CPlayer* best = nullptr;
    int bestCount = kStartCount;
    int bestNearest = kNoOpponentDistance;
    for (CPlayer* mate : zone->m_OwnPlayers) {
        int n = 0;
        int near = kNoOpponentDistance;
        for (int walk = 0; walk < kCountWalks; ++walk) {
            for (CPlayer* op : zone->m_OtherPlayers) {
                const int d = (op->m_Move.m_vPos - mate->m_Move.m_vPos).Length();
                if (d <= kCloseOpponent) {
                    ++n;
                    if (d < near)
                        near = d;
                }
            }
        }
        // Fewest opponents close by; between equals, the one whose nearest
        // opponent is farther away. A team-mate with eleven opponents or
        // more around him never qualifies.
        if (n < bestCount || (n == bestCount && near > bestNearest)) {
            best = mate;
            bestCount = n;
            bestNearest = near;
            count = n;
            nearest = near;
        }
    }
    return best;
}

void CAnimationManager::DisplayCrossPassZone(bool side, CROSS_PASS_ZONE zone)
{
    if (zone < 0 || zone >= CROSS_ZONE_COUNT)
        return;
    const s_CrossPassZone& z = m_CrossPassZones[side ? 1 : 0][zone];
    const int32_t vertices[12] = {z.m_nMinX, kOverlayHeight, z.m_nMinZ, z.m_nMinX, kOverlayHeight, z.m_nMaxZ,
                                  z.m_nMaxX, kOverlayHeight, z.m_nMinZ, z.m_nMaxX, kOverlayHeight, z.m_nMaxZ};
    static const uint16_t indices[4] = {0, 1, 2, 3};
    m3dgl::Backend& gl = m3dgl::gl();
    if (zone == m_nCrossZone)
        gl.Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    else
        gl.Color4f(crossZonesColors[zone][0] / 255.0f, crossZonesColors[zone][1] / 255.0f,
                   crossZonesColors[zone][2] / 255.0f, 0.5f);
    gl.EnableClientState(m3dgl::VERTEX_ARRAY);
    gl.VertexPointer(3, m3dgl::FIXED, 0, vertices);
    gl.DrawElements(kGLTriangleStrip, 4, m3dgl::UNSIGNED_SHORT, indices);
}

void CAnimationManager::DebugCrossZonesDisplay()
{
    if (VarsManager::getVar(VAR_CROSS_ZONE_DEBUG) == 0)
        return;
    BuildCrossPassZones();
    m3dgl::Backend& gl = m3dgl::gl();
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kRenderStateCullOff);
    gl.Enable(m3dgl::BLEND);
    gl.Disable(m3dgl::DEPTH_TEST);
    gl.Disable(m3dgl::TEXTURE_2D);
    for (int k = 0; k < CROSS_ZONE_COUNT; ++k) {
        DisplayCrossPassZone(false, (CROSS_PASS_ZONE)k);
        DisplayCrossPassZone(true, (CROSS_PASS_ZONE)k);
    }
    gl.Disable(m3dgl::BLEND);
    gl.Enable(m3dgl::DEPTH_TEST);
    gl.Enable(m3dgl::TEXTURE_2D);
    if (m_pDevice3D)
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, kRenderStateCullBack);
}
