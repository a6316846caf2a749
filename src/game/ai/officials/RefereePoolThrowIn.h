// Referee pool of the throw-in.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolThrowIn : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_THROWIN; }
    // Places and turns the officials and raises the chief's signal flag.
    void SetPosition();
};
