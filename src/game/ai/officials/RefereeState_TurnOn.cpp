#include "src/game/ai/officials/RefereeState_TurnOn.h"

void CRefereeState_TurnOn::Start(void* param)
{
    CRefereeState::Start(param);
    if (param) {
        const _RefereeTurnOnParam* p = static_cast<const _RefereeTurnOnParam*>(param);
        m_nTargetDir = p->m_nDir;
        m_nResumeState = p->m_nResumeState;
        m_nFaceWanted = p->m_bFaceWanted;
    }
}

void CRefereeState_TurnOn::Update() {}
