// Referee pool of the kick-off (match states 2 and 3) and of the break between periods.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolKickOff : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_KICKOFF; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
