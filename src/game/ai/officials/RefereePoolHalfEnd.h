// Referee pool of the end of a period: sends the officials off and runs the
// sequence of fixed stadium shots.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

// Shot of the half-end sequence: 0, 1, 2, up to three of 3..7, then 8 (end).
typedef int32_t HALFEND_STEP;
enum {
    HALFEND_STEP_COUNT = 8,
    HALFEND_STEP_END = 8,
};

class CRefereePoolHalfEnd : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    void Skip() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_HALFEND; }

    // Builds the next-step table and the step lengths; step 0, elapsed 0.
    void InitialStepSeq(bool firstPeriod);
    HALFEND_STEP GetCurStep() const { return m_nHalfEndStep; }
    HALFEND_STEP GetNextStep(HALFEND_STEP s) const;
    void SetStep(HALFEND_STEP s);

    HALFEND_STEP m_nHalfEndStep = 0;
    int32_t m_nStepMs = 0;                        // milliseconds in the current step
    int32_t m_nNextStep[HALFEND_STEP_COUNT] = {};  // the step after each step 0..7
    int32_t m_nStepLength[HALFEND_STEP_COUNT] = {};  // frames of 33 ms
};
