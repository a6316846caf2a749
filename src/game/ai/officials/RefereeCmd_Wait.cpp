/*
 * Puts the official into the Wait state once his current state has finished, and completes when
 * that state is finished and no duration is left. The duration is counted down in UpdateCommand
 * alongside the steps.
 */
#include "src/game/ai/officials/RefereeCmd_Wait.h"

#include "src/game/ai/Device.h"
#include "src/game/ai/officials/Referee.h"

void CRefereeCmd_Wait::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    if (param) {
        m_fDuration = *static_cast<const float*>(param);
        return;
    }
    m_fDuration = -1.0f;
    if (!m_pReferee)
        return;
    // An official who already stands has nothing to wait for.
    if (m_pReferee->m_Motion.m_nBehavior == REFEREE_BEHAVIOR_STAND)
        m_bComplete = 1;
    CRefereeState* s = CurrentState();
    // A finished run, turn or card is replaced by the Wait state at once, without waiting for the
    // next update.
    if (s && s->GetType() != REFEREE_STATE_WAIT && s->GetType() != REFEREE_STATE_EMOTION && s->IsComplete())
        m_pReferee->SetState(REFEREE_STATE_WAIT, nullptr);
}

void CRefereeCmd_Wait::UpdateCommand()
{
    if (!m_pReferee)
        return;
    switch (m_nStep) {
    case 0:
        // A running state (a run, a turn) finishes first.
        if (IsCurrentStateFinished()) {
            m_nStep = 1;
            m_pReferee->SetState(REFEREE_STATE_WAIT, nullptr);
        }
        break;
    case 1:
        if (IsCurrentStateFinished() && m_fDuration < 0.0f) {
            m_bComplete = 1;
            m_nStep = 2;
        }
        break;
    default:
        break;
    }
    // The countdown also runs while step 0 still waits. Zero is held for one update before it
    // becomes -1, the value step 1 needs. With a decrement of 1, a duration of 2 goes 1, 0, -1,
    // and the fourth update can complete.
    if (m_fDuration > 0.0f) {
        m_fDuration -= getTimeBasedInc();
        if (m_fDuration < 0.0f)
            m_fDuration = 0.0f;
    } else if (m_fDuration == 0.0f) {
        m_fDuration = -1.0f;
    }
}
