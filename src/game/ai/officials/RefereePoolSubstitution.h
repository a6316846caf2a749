// Referee pool of a substitution: the four officials stop where they stand
// and wait while the change is shown.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolSubstitution : public CRefereePool {
public:
    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_SUBSTITUTION; }
};
