// Referee pool of a penalty and of each kick of a shoot-out.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolPenalty : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_PENALTY; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
