// Referee pool of the teams' walk-out: steps through the entrance sequence
// (the step the camera and the walk-out placement pool follow) and walks the
// officials on.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereePool.h"

// Step of the walk-out: 6..31 and 33..41 occur in a match; 41 is the
// waiting step every walk-out begins from.
typedef int32_t ENTRANCE_STEP;
enum {
    ENTRANCE_STEP_FIRST_VIEW = 6,      // 6..10 views of the stadium
    ENTRANCE_STEP_LAST_VIEW = 10,
    ENTRANCE_STEP_TUNNEL_FIRST = 11,   // 11..15 the teams waiting
    ENTRANCE_STEP_TUNNEL_LAST = 15,
    ENTRANCE_STEP_TEAM_INTRO = 15,
    ENTRANCE_STEP_TUNNEL = 16,
    ENTRANCE_STEP_WALK_FIRST = 17,     // 17..27 the walk onto the pitch
    ENTRANCE_STEP_WALK_LAST = 27,
    ENTRANCE_STEP_LINE_UP = 28,        // 28..31 the line-up
    ENTRANCE_STEP_LINE_UP_FIRST_SHOT = 29,
    ENTRANCE_STEP_LINE_UP_LAST = 31,
    ENTRANCE_STEP_COACHES_BACK = 33,
    ENTRANCE_STEP_ALT_FIRST = 34,      // 34, 35 instead of 11..15
    ENTRANCE_STEP_ALT_LAST = 35,
    ENTRANCE_STEP_FINAL_FIRST = 36,    // 36..40 the teams warming up
    ENTRANCE_STEP_FINAL_LAST = 40,
    ENTRANCE_STEP_WAITING = 41,
};

class CRefereePoolEntrance : public CRefereePool {
public:
    enum {
        kWalkers = 3,       // chief and both linesmen walk on
        kDefaultStepLength = 120,
    };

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
    // The length of a step in 33 ms frames.
    static int StepLength(ENTRANCE_STEP s);

    ENTRANCE_STEP m_nEntranceStep = 0;   // the current walk-out step (0 at construction)
    int32_t m_nWalkCountdown[kWalkers] = {};  // chief, linesman 1, linesman 2; -1 spent
    int32_t m_nStepLength = 0;           // frames of 33 ms

private:
    // Gives official t the walk gesture toward point and runs his command
    // and state until the walk is under way.
    void StartWalk(int t, const M3DXVector3& point);
};
