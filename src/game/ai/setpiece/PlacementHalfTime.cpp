/*
 * Sends the team's eleven players off with a walk-off emotion command, each toward his own
 * randomly drawn point, and cleans the pool once the match leaves the half-end state. In a
 * shoot-out they are first put on a ring around the centre. The loop must run in slot order,
 * because player 10 is placed beside player 9 using the walk worked out one pass earlier.
 */
#include "src/game/ai/setpiece/PlacementHalfTime.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kEmotionWalkOff = 14,
    kBesidePartner = 4096,
    kTunnelCellX = 0,
    kTunnelCellZ = 11,
    kRingStart = 54613,
    kRingRadiusMin = 10,
    kRingRadiusMax = 30,
};

}  // namespace

M3DXVector3 CPlacementHalfTime::RingPosition(int sideFlag, int i, int radiusFactor)
{
    const int k = 10 * sideFlag + i;
    // A full turn is 65536 units, cut into eleven steps; multiplying before dividing keeps the
    // rounding error from adding up over the steps. The modulo wraps the result: side 0, player 2
    // gives 11915 + 54613 = 66528, which becomes 992.
    const int angle = (k * 65536 / 11 + kRingStart) % 65536;
    return M3DXVector3(FX_SinIdx(angle) * radiusFactor, 0, FX_CosIdx(angle) * radiusFactor);
}

void CPlacementHalfTime::OnInitializeAction()
{
    if (!m_pTeam)
        return;
    CTeamManager* tm = m_pTeam->GetTeamManager();
    if (tm)
        tm->CanEndMatch();
    const int f = m_pTeam->m_bSide == 1 ? 1 : 0;
    const bool shootOut = m_pTeam->m_pShareStatus && m_pTeam->m_pShareStatus->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    M3DXVector3 partnerWalk;  // player 9's walking direction
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pTeam->GetPlayer(i);
        if (shootOut)
            p->SetPosition(RingPosition(f, i, Math::Random(kRingRadiusMin, kRingRadiusMax)));
        if (i == 10) {
            // Beside player 9, a step to the side of his walk.
            M3DXVector3 side(partnerWalk.z, 0, -partnerWalk.x);
            side.Normalize();
            const M3DXVector3 base = m_pTeam->GetPlayer(9)->m_Move.m_vPos;
            // Zero when player 9 has no walking direction on the ground; the division below would
            // fail, so player 10 then shares his spot.
            const int len = side.Length();
            if (len > 0)
                p->SetPosition(M3DXVector3(base.x + side.x * kBesidePartner / len, base.y,
                                           base.z + side.z * kBesidePartner / len));
            else
                p->SetPosition(base);
        }
        // Both teams head for the tunnel mouth beyond the -z touch line.
        // Two draws: each its own statement, so that every compiler draws
        // them in the same order (z first) and plays the same match.
        const int tunnelZ = -m_pTeam->GridToPosRandom(f == 1 ? kTunnelCellZ : -kTunnelCellZ);
        const int tunnelX = m_pTeam->GridToPosRandom(kTunnelCellX);
        const M3DXVector3 target(tunnelX, 0, tunnelZ);
        _CmdParam_Emotion rec;
        rec.m_nEmotion = kEmotionWalkOff;
        rec.m_nDuration = 0;
        rec.m_vTarget = target;
        p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
        if (i == 9) {
            // Read after the shoot-out placement, so the walk starts from the ring spot when there
            // is one.
            const M3DXVector3 pos = p->m_Move.m_vPos;
            partnerWalk = M3DXVector3(target.x - pos.x, -(target.y - pos.y), target.z - pos.z);
            partnerWalk.Normalize();
        }
    }
}

void CPlacementHalfTime::Skip() { SetPlacementState(PLACEMENT_STATE_FINISHED); }

void CPlacementHalfTime::Update()
{
    if (m_iCount <= 0 || !m_pTeam)
        return;
    if (m_pTeam->GetMatchState() != MATCH_STATE_HALF_END)
        Clean();
}
