// Referee pool of the end of a period: sends the officials off and runs the
// sequence of fixed stadium shots.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

// Shot of the half-end sequence: 0, 1, 2, up to three of 3..7, then 8 (end).
typedef int32_t HALFEND_STEP;
enum {
    HALFEND_STEP_START = 0,
    HALFEND_STEP_PLAYERS = 1,    // two players react to the score
    HALFEND_STEP_CROWD = 2,      // the close-up crowd reacts
    HALFEND_STEP_SHOT_FIRST = 3, // 3..7 stadium shots
    HALFEND_STEP_SHOT_LAST = 7,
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

    // The score as the scene shows it: 0 side 0 leads, 1 side 1 leads, 2 level.
    int ScoreResult() const;
    // The action of a close-up crowd member of a type (0 and 1 the home
    // crowd) for a score result.
    static int CrowdAction(int result, int audienceType);

    HALFEND_STEP m_nHalfEndStep = 0;
    int32_t m_nStepMs = 0;                        // milliseconds in the current step
    int32_t m_nNextStep[HALFEND_STEP_COUNT] = {};  // the step after each step 0..7
    int32_t m_nStepLength[HALFEND_STEP_COUNT] = {};  // frames of 33 ms
    // The shot handed to the camera (1..7; 0 before any) and whether it is
    // an end-of-match shot rather than a half-time one.
    HALFEND_STEP m_nCameraShot = 0;
    bool m_bEndMatchShot = false;
    // The score result the crowd reacts to from step 2 on; -1 before.
    int32_t m_nCrowdResult = -1;
};
