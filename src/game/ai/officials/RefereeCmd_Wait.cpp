#include "src/game/ai/officials/RefereeCmd_Wait.h"

void CRefereeCmd_Wait::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    m_fDuration = param ? *static_cast<const float*>(param) : -1.0f;
}

void CRefereeCmd_Wait::UpdateCommand() {}
