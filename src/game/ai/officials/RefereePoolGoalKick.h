// Referee pool of the goal kick.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolGoalKick : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_GOALKICK; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
