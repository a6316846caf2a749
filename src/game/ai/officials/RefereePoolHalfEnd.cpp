#include "src/game/ai/officials/RefereePoolHalfEnd.h"

void CRefereePoolHalfEnd::OnInitializeAction() {}

void CRefereePoolHalfEnd::Update() {}

void CRefereePoolHalfEnd::Skip() {}

void CRefereePoolHalfEnd::InitialStepSeq(bool) {}

HALFEND_STEP CRefereePoolHalfEnd::GetNextStep(HALFEND_STEP s) const
{
    return (s >= 0 && s < HALFEND_STEP_COUNT) ? m_nNextStep[s] : HALFEND_STEP_END;
}

void CRefereePoolHalfEnd::SetStep(HALFEND_STEP) {}
