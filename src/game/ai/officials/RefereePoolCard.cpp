#include "src/game/ai/officials/RefereePoolCard.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {
enum {
    kFrontDistance = 12000,  // the chief shows the card this far in front of the player
    kStayMin = 1000,         // between these distances he stays where he is
    kStayMax = 8000,
};
}  // namespace

CPlayer* CRefereePoolCard::GetBookedPlayer() const
{
    const CTeam* awarded = SetPieceTeam();
    const CTeam* fouling = awarded ? awarded->m_pOpponent : nullptr;
    if (!fouling || fouling->m_iCardPlayer < 0 || fouling->m_iCardPlayer >= CTeam::kFieldPlayers)
        return nullptr;
    return const_cast<CTeam*>(fouling)->GetPlayer(fouling->m_iCardPlayer);
}

void CRefereePoolCard::OnInitializeAction()
{
    CReferee* chief = m_pReferee[REFEREE_TYPE_CHIEF];
    if (!chief)
        return;
    const int ps = PlacementState();
    if (ps == PLACEMENT_STATE_REPLAY) {
        chief->SetBehavior(REFEREE_BEHAVIOR_STAND);
        return;
    }
    if (ps != PLACEMENT_STATE_WAITING)
        return;
    CPlayer* booked = GetBookedPlayer();
    if (!booked)
        return;  // nobody to book: the card phase runs without the gesture

    // 1-3. He stops and faces the way opposite to the player's facing.
    chief->m_Motion.m_nTargetSpeed = 0;
    chief->m_Motion.m_vVelocity = M3DXVector3();
    const M3DXVector3 o = CVectorHelper::Vec3FromDirAndLen(kFrontDistance, (booked->m_Move.m_nDir + 8) & 15);
    const int dir = CVectorHelper::DirFromCoordinate(o.x, o.z);
    chief->m_Motion.m_nDir = (uint16_t)dir;
    chief->m_Motion.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(dir);
    chief->SetBehavior(REFEREE_BEHAVIOR_STAND);
    // 4. Too close or too far: 12,000 in front of the player.
    const M3DXVector3& p = booked->m_Move.m_vPos;
    const M3DXVector3& c = chief->m_Motion.m_vPos;
    const int dist = CVectorHelper::Distance(p.x - c.x, p.z - c.z);
    if (dist < kStayMin || dist > kStayMax) {
        const M3DXVector3 front(p.x - o.x, p.y - o.y, p.z - o.z);
        chief->SetPosition(&front);
    }
    // 5. The card.
    const CTeam* fouling = booked->m_pTeam;
    _RefereeCardParam card;
    card.m_pPlayer = booked;
    card.m_nCard = (fouling && fouling->m_iLastCardRed) ? 1 : 0;
    const _TeamShareStatus* s = ShareStatus();
    card.m_pVictim = s ? s->m_pFouledPlayer : nullptr;
    chief->SetState(REFEREE_STATE_RAISECARD, &card);
}

void CRefereePoolCard::Update() {}
