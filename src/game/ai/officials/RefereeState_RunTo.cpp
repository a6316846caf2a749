#include "src/game/ai/officials/RefereeState_RunTo.h"

void CRefereeState_RunTo::Start(void* param)
{
    CRefereeState::Start(param);
    if (param) {
        m_vDest = *static_cast<const M3DXVector3*>(param);
        m_vDest.y = 0;
    }
}

void CRefereeState_RunTo::Update() {}

void CRefereeState_RunTo::ResumeState() { CRefereeState::ResumeState(); }

void CRefereeState_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    m_vDest.y = 0;
    m_bAutoTurn = 1;
}

void CRefereeState_RunTo::EnableAutoTurn(int8_t on) { m_bAutoTurn = on; }
