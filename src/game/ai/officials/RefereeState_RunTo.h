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
    void EnableAutoTurn(int8_t on);
    M3DXVector3 GetDestination() const { return m_vDest; }

    M3DXVector3 m_vDest;       // y = 0
    int8_t m_bAutoTurn = 0;
    int8_t m_bAutoRun = 0;
    M3DXVector3 m_vStartPos;
    M3DXVector3 m_vRunVector;  // length 4096
};
