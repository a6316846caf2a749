// Referee pool of the corner.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolCorner : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_CORNER; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
