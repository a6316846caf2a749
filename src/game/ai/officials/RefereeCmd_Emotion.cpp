#include "src/game/ai/officials/RefereeCmd_Emotion.h"

void CRefereeCmd_Emotion::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    m_nFrame = 0;
    if (!param)
        return;
    const _RefereeEmotionParam* p = static_cast<const _RefereeEmotionParam*>(param);
    m_nKind = p->m_nKind;
    m_nDuration = p->m_nDuration < 1 ? -1 : p->m_nDuration;
    m_vPoint = p->m_vPoint;
    m_nFlag = p->m_nFlag;
}

void CRefereeCmd_Emotion::UpdateCommand() {}
