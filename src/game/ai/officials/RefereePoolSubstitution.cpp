#include "src/game/ai/officials/RefereePoolSubstitution.h"

#include "src/game/ai/officials/Referee.h"

void CRefereePoolSubstitution::OnInitializeAction()
{
    for (CReferee* r : m_pReferee) {
        if (!r)
            continue;
        // An official switched off has no command or state to end.
        if (r->m_pCurCommand)
            r->m_pCurCommand->SetComplete(1);
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
        if (r->m_pCurState)
            r->m_pCurState->SetComplete(true);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
        // He stops at once, without slowing down.
        r->SetBehavior(REFEREE_BEHAVIOR_STAND);
        r->m_Motion.m_nTargetSpeed = 0;
        r->m_Motion.m_vVelocity = M3DXVector3();
    }
}

// The officials stand where they were stopped until the substitution ends.
void CRefereePoolSubstitution::Update() {}
