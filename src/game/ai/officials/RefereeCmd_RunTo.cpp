#include "src/game/ai/officials/RefereeCmd_RunTo.h"

void CRefereeCmd_RunTo::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    if (param) {
        const _RefereeRunToParam* p = static_cast<const _RefereeRunToParam*>(param);
        for (int i = 0; i < 3; ++i)
            m_nWord[i] = p->m_nWord[i];
        m_vDest = p->m_vDest;
    }
}

void CRefereeCmd_RunTo::UpdateCommand() {}

void CRefereeCmd_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (dest)
        m_vDest = *dest;
}
