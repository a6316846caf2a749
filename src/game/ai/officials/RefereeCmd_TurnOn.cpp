/*
 * Ends a run if there is one, starts the TurnOn state towards the stored direction and completes
 * when the turn is done. States other than a run are left to finish first.
 */
#include "src/game/ai/officials/RefereeCmd_TurnOn.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"

void CRefereeCmd_TurnOn::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    // The pointer must lead to an int32_t; the value is stored without a range check.
    if (param)
        m_nDir = *static_cast<const int32_t*>(param);
}

void CRefereeCmd_TurnOn::UpdateCommand()
{
    if (!m_pReferee)
        return;
    switch (m_nStep) {
    case 0:
        // A run stops for the turn.
        if (CurrentState() == &m_pReferee->m_StateRunTo)
            m_pReferee->m_StateRunTo.SetComplete(true);
        // Tested after the run was told to stop, so the turn can start in this same update.
        if (IsCurrentStateFinished()) {
            m_nStep = 1;
            _RefereeTurnOnParam p;
            p.m_nDir = m_nDir;
            // While the decision is awaited the turn hands back to the gesture.
            p.m_nResumeState = m_pReferee->GetMatchState() == MATCH_STATE_DECISION ? REFEREE_STATE_EMOTION : 0;
            p.m_bFaceWanted = 1;
            m_pReferee->SetState(REFEREE_STATE_TURNON, &p);
        }
        break;
    case 1:
        if (IsCurrentStateFinished()) {
            m_bComplete = 1;
            m_nStep = 2;
        }
        break;
    default:
        break;
    }
}
