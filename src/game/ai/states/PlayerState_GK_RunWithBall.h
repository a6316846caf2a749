// Player state 20: goalkeeper holding the ball, deciding to throw or kick.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

class CPlayerState_GK_RunWithBall : public CPlayerState {
public:
    enum { kState = 20 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    int32_t m_nPhase = 0;  // 0 turn, 1 go to the spot, 2 hold, 3 release
    int32_t m_nWaitFrames = 0;
    int32_t m_nSpeed = 0;
};
