// Player state 3: free running under the human's pad.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunOn {
    int32_t m_nDir = 0;  // 0-15; -1: use the target vector
    int32_t m_nDegree = 0;  // the direction's angle
    M3DXVector3 m_vTarget;  // heading when the direction is -1; zero: the facing
    int8_t m_bSprint = 0;  // run at fast speed
    int8_t m_bLimited = 0;  // confined by the segment A-B
    M3DXVector3 m_vLimitA;  // may not move beyond A, away from B
    M3DXVector3 m_vLimitB;  // second end of the segment
};

class CPlayerState_RunOn : public CPlayerState {
public:
    enum { kState = 3 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void SetComplete(bool complete) override;
    void Initialize(CPlayer* player) override;

    int32_t m_nWantedDir = -1;
    int32_t m_nHalfCycle = 0;
    M3DXVector3 m_vRunDir;  // heading, unit 4096
    int8_t m_bTurning = 0;
    int32_t m_nTargetDir = 0;
    int32_t m_nTargetDegree = 0;
    M3DXVector3 m_vTarget;
    int8_t m_bSprint = 0;
    int8_t m_bLimited = 0;
    M3DXVector3 m_vLimitA;
    M3DXVector3 m_vLimitB;
};
