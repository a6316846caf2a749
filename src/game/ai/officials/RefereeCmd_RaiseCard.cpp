#include "src/game/ai/officials/RefereeCmd_RaiseCard.h"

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

void CRefereeCmd_RaiseCard::UpdateCommand() {}
