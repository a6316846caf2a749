#include "src/game/ai/officials/RefereeState_RaiseCard.h"

void CRefereeState_RaiseCard::Start(void* param)
{
    CRefereeState::Start(param);
    m_nFrame = 0;
    m_nMilliseconds = 0;
    m_nPrevFrame = 0;
    if (param) {
        const _RefereeCardParam* p = static_cast<const _RefereeCardParam*>(param);
        m_pPlayer = p->m_pPlayer;
        m_nCard = p->m_nCard;
        m_pVictim = p->m_pVictim;
    }
}

void CRefereeState_RaiseCard::Update() {}
