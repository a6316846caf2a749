#include "src/game/ai/officials/RefereeState_Emotion.h"

void CRefereeState_Emotion::Initialize(CReferee* owner) { CRefereeState::Initialize(owner); }

void CRefereeState_Emotion::Start(void* param)
{
    CRefereeState::Start(param);
    m_nFrame = 0;
    m_nMilliseconds = 0;
    m_nPrevFrame = 0;
    if (param) {
        const _RefereeEmotionStateParam* p = static_cast<const _RefereeEmotionStateParam*>(param);
        m_nKind = p->m_nKind;
        m_nMoveMode = p->m_nMoveMode;
        m_nSpeed = p->m_nSpeed;
        m_nDuration = p->m_nDuration;
    }
}

void CRefereeState_Emotion::Update() {}
