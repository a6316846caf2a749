// State 2: the official runs to a destination, choosing gait, speed and
// facing (run, walk, side step, backward run).
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeState.h"

class CRefereeState_RunTo : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_RUNTO; }
    // param: an M3DXVector3 destination (its y is ignored).
    void Start(void* param) override;
    void Update() override;
    void ResumeState() override;

    void ModifyDestination(M3DXVector3* dest);
    // Sets the auto-turn flag; switching it on re-decides the run at once.
    void EnableAutoTurn(int8_t on);
    M3DXVector3 GetDestination() const { return m_vDest; }

    // Tests: whether the official runs facing his path (1) or keeps his
    // facing (0, open play only); whether a turn is needed first; whether
    // he must first slow below a brisk walk.
    int8_t CheckAutoRun();
    int8_t CheckNeedTurnTo();
    int8_t CheckNeedSlowDown();
    // Decisions.
    void UpdateDirection();
    void DeterminSpeedAndBehavior();
    void DoRunTo();
    void DoTurnTo();
    void DoAction();

    M3DXVector3 m_vDest;       // y = 0
    int8_t m_bAutoTurn = 0;
    int8_t m_bAutoRun = 0;
    M3DXVector3 m_vStartPos;
    M3DXVector3 m_vRunVector;  // length 4096

private:
    bool InOpenPlay() const;
    bool IsOpenPlayPool() const;
    void SetGait(int behavior, int speed);
};
