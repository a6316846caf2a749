// State 1: the official stands, facing the ball.
#pragma once

#include "src/game/ai/officials/RefereeState.h"

class CRefereeState_Wait : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_WAIT; }
    void Start(void* param) override;
    void Update() override;
};
