// Referee pool of the free kicks (after offside and after a foul).
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolFreeKick : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_FREEKICK; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
