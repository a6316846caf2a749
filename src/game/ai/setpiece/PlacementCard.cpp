#include "src/game/ai/setpiece/PlacementCard.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerStatistic.h"
#include "src/game/ai/team/VectorHelper.h"

bool CPlacementCard::IsBookingTeam() const
{
    const _TeamShareStatus* share = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    return share && share->m_pAwardedTeam && share->m_pAwardedTeam != m_pTeam;
}

CPlayer* CPlacementCard::BookedPlayer() const
{
    if (!IsBookingTeam())
        return nullptr;
    return m_pTeam->GetPlayer(m_pTeam->m_iCardPlayer);
}

void CPlacementCard::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team)
        return;
    // 1, 2. The grid, with the spot's cells marked (the team's grid writer
    // keeps every write inside the 33 x 21 cells).
    InitializePositionGrid();
    const _TeamShareStatus* share = team->m_pShareStatus;
    if (share) {
        const int col = team->PosToGrid(share->m_nRestartX);
        const int row = team->PosToGrid(share->m_nRestartZ);
        team->SetGridValue(col, row, kMarkRadius, team->m_iTeamIndex + 1, -1, false);
    }
    // 3. The booked player loses one step of condition, never below 0.
    CPlayer* booked = BookedPlayer();
    if (booked && booked->m_pStatistic && booked->m_pStatistic->m_iCondition > 0) {
        --booked->m_pStatistic->m_iCondition;
        booked->ApplyPlayerStatistics();
    }
}

void CPlacementCard::Update()
{
    CTeam* team = m_pTeam;
    if (m_iCount == 0 || !team)
        return;
    if (team->GetMatchState() != MATCH_STATE_CARD) {
        Clean();
        return;
    }
    _TeamShareStatus* share = team->m_pShareStatus;
    if (!share || share->m_ePlacementState != PLACEMENT_STATE_WAITING)
        return;
    CTeamManager* tm = team->GetTeamManager();
    CReferee* chief = tm ? tm->GetReferee(REFEREE_TYPE_CHIEF) : nullptr;
    // 4. Every computer-controlled player but the booked one and the
    // victim turns toward the chief, every frame.
    if (chief) {
        CPlayer* booked = BookedPlayer();
        const M3DXVector3 c = chief->m_Motion.m_vPos;
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team->GetPlayer(slot);
            if (!p || p->m_nControl != PLAYER_CONTROL_CPU || p == booked || p == share->m_pFouledPlayer)
                continue;
            const M3DXVector3& at = p->m_Move.m_vPos;
            int32_t dir = CVectorHelper::DirFromDegree(CVectorHelper::DegreeFromCoordinate(c.x - at.x, c.z - at.z));
            p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        }
    }
    // 5. After the card has been shown long enough the match goes on.
    m_fTimer += getTimeBasedInc();
    if (m_fTimer > (float)kCardFrames) {
        if (chief) {
            if (chief->m_pCurState)
                chief->m_pCurState->SetComplete(true);
            chief->m_Motion.m_vPos.z = kChiefParkZ;
        }
        SetPlacementState(PLACEMENT_STATE_REPLAY);
    }
}
