// Player state 4: running to a destination.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunTo {
    int32_t m_nSpeedMode = 0;  // 0 by gait, 1 a given speed, 4 timed; other: fast
    int32_t m_nGait = 0;  // mode 0: 0 run, 1 sprint, 2 steady, 3 walk; mode 1: speed
    int32_t m_bAutoTurn = 0;  // turn to face the destination
    M3DXVector3 m_vDest;  // destination
    int8_t m_bPadMayCancel = 0;  // a held pad direction cancels the run
};

class CPlayerState_RunTo : public CPlayerState {
public:
    enum { kState = 4 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void ResumeState() override;
    void SetComplete(bool complete) override;
    // Re-aims the run without restarting it.
    void ModifyDestination(M3DXVector3* dest);
    void ModifyDestination(M3DXVector3* dest, int speed, bool autoTurn, bool steer);
    M3DXVector3 GetDestination() const { return m_vDest; }

    M3DXVector3 m_vStartPos;
    M3DXVector3 m_vRunDir;  // heading, unit 4096
    int32_t m_bSteer = 0;  // steer the heading toward the destination
    int32_t m_nSpeedMode = 0;
    int32_t m_nGait = 0;
    int32_t m_bAutoTurn = 0;
    M3DXVector3 m_vDest;  // height forced to 0
    int8_t m_bPadMayCancel = 0;
    int8_t m_bSlowingDown = 0;
};
