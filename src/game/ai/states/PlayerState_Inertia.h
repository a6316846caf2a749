// Player state 6: carrying on with the ball after taking it in the stride.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

class CPlayerState_Inertia : public CPlayerState {
public:
    enum { kState = 6 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;
    // Pushes the ball ahead of the player along the pad or his facing.
    void SendBallDribble();

    M3DXVector3 m_vStartPos;
    int32_t m_nFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nDecelFrames = 0;  // decelerate clip frames minus 1
    int32_t m_nInputDegree = -1;  // the pad's angle at Start; -1 no pad
};
