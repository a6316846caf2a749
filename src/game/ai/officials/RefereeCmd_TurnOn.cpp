#include "src/game/ai/officials/RefereeCmd_TurnOn.h"

void CRefereeCmd_TurnOn::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    if (param)
        m_nDir = *static_cast<const int32_t*>(param);
}

void CRefereeCmd_TurnOn::UpdateCommand() {}
