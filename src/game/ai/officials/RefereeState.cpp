/*
 * Wires a state to its official by borrowed pointers; a null owner, or for the ball a missing
 * share status, gives null links.
 */
#include "src/game/ai/officials/RefereeState.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

void CRefereeState::Initialize(CReferee* owner)
{
    m_pReferee = owner;
    m_pBall = (owner && owner->m_pShareStatus) ? owner->m_pShareStatus->m_pFootBall : nullptr;
    m_pAnimationManager = owner ? owner->m_pAnimationManager : nullptr;
    m_pAction = owner ? &owner->m_Action : nullptr;
    m_pMotion = owner ? &owner->m_Motion : nullptr;
}
