/*
 * Freezes the officials once on entry; updates do nothing afterwards.
 */
#include "src/game/ai/officials/RefereePoolReposition.h"

#include "src/game/ai/officials/Referee.h"

void CRefereePoolReposition::OnInitializeAction()
{
    // Every official stops at once where he stands.
    for (CReferee* r : m_pReferee) {
        if (!r)
            continue;
        // The current command, then the current state, is completed before waiting replaces it.
        CompleteCommand(r);
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
        CompleteState(r);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
        r->SetBehavior(REFEREE_BEHAVIOR_STAND);
        // Target speed and velocity are cleared separately, as both are stored.
        r->m_Motion.m_nTargetSpeed = 0;
        r->m_Motion.m_vVelocity = M3DXVector3();
    }
}

void CRefereePoolReposition::Update() {}
