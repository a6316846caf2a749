// Referee pool of the players' walk-back after a stoppage.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolReposition : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_REPOSITION; }
};
