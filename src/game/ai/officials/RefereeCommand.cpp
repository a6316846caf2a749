/*
 * Links a command to its official and lets the derived commands ask about his current state.
 */
#include "src/game/ai/officials/RefereeCommand.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

void CRefereeCommand::Initialize(CReferee* owner)
{
    m_pReferee = owner;
    // The owner's m_pShareStatus must be set before this call, or the ball pointer stays null.
    m_pBall = (owner && owner->m_pShareStatus) ? owner->m_pShareStatus->m_pFootBall : nullptr;
    m_pAction = owner ? &owner->m_Action : nullptr;
    m_pMotion = owner ? &owner->m_Motion : nullptr;
    m_bComplete = 0;
}

CRefereeState* CRefereeCommand::CurrentState() { return m_pReferee ? m_pReferee->m_pCurState : nullptr; }

bool CRefereeCommand::IsCurrentStateFinished()
{
    CRefereeState* s = CurrentState();
    return !s || s->IsComplete();
}
