/*
 * Waits for the current state to finish, starts the RaiseCard state with the stored record, and
 * completes when that state is done.
 */
#include "src/game/ai/officials/RefereeCmd_RaiseCard.h"

#include "src/game/ai/officials/Referee.h"

void CRefereeCmd_RaiseCard::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    if (param) {
        const _RefereeCardParam* p = static_cast<const _RefereeCardParam*>(param);
        m_pPlayer = p->m_pPlayer;
        m_nCard = p->m_nCard;
        m_pVictim = p->m_pVictim;
    }
}

void CRefereeCmd_RaiseCard::UpdateCommand()
{
    if (!m_pReferee)
        return;
    switch (m_nStep) {
    case 0:
        if (IsCurrentStateFinished()) {
            m_nStep = 1;
            // The command's fields are copied into a local record that exists only during this
            // SetState call, so the pointer must not be kept.
            _RefereeCardParam p;
            p.m_pPlayer = m_pPlayer;
            p.m_nCard = m_nCard;
            p.m_pVictim = m_pVictim;
            m_pReferee->SetState(REFEREE_STATE_RAISECARD, &p);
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
