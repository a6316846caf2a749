// Referee pool of the teams' walk-out: steps through the entrance sequence
// (the step the camera and the walk-out placement pool follow) and walks the
// officials on.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

// Step of the walk-out: 6..31 and 33..41 occur in a match; 41 is the
// waiting step every walk-out begins from.
typedef int32_t ENTRANCE_STEP;
enum {
    ENTRANCE_STEP_COACHES_BACK = 33,
    ENTRANCE_STEP_WAITING = 41,
};

class CRefereePoolEntrance : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    void Skip() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_ENTRANCE; }

    // The step that follows s.
    ENTRANCE_STEP GetNextEntranceMode(ENTRANCE_STEP s);
    void SwitchToNextEntranceMode();
    void OnPlacementStateChange();
    void Start();
    void SetPosition();

    ENTRANCE_STEP m_nEntranceStep = 0;   // the current walk-out step (0 at construction)
    int32_t m_nWalkCountdown[3] = {};    // chief, linesman 1, linesman 2; -1 spent
    int32_t m_nStepLength = 0;           // frames of 33 ms
};
