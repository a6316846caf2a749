// Player state 24: warm-up moves during the walk-out.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

class CPlayerState_WarmUp : public CPlayerState {
public:
    enum { kState = 24 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // Follows the clip now shown: one and a half clip lengths plus 7.5, rounded down, so 20 frames
    // give 75 / 2 = 37.
    int32_t m_nFrameLimit = 0;
    int32_t m_nFrame = 0;
};
