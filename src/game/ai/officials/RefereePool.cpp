#include "src/game/ai/officials/RefereePool.h"

#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"

void CRefereePool::InitializePool(CTeamManager* teamManager)
{
    m_pTeamManager = teamManager;
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t)
        m_pReferee[t] = teamManager ? teamManager->GetReferee((REFEREE_TYPE)t) : nullptr;
}

void CRefereePool::InitializeAction()
{
    m_nStep = 0;
    OnInitializeAction();
}

void CRefereePool::Clean()
{
    for (CReferee* r : m_pReferee) {
        if (!r)
            continue;
        r->CancelCurrentCommand();
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    }
}

void CRefereePool::SetPlacementState(int state)
{
    if (m_pTeamManager)
        m_pTeamManager->SetPlacementState((PLACEMENT_STATE)state);
}
