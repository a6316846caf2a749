// Placement pool of the end of a period (match state 10).
#pragma once

#include "src/game/ai/team/AIPool.h"

class CPlacementHalfTime : public CAIPool {
public:
    void OnInitializeAction() override;
    // Ends the sequence (placement state 5).
    void Skip() override;
    int GetLevel() override { return 10; }
    void Update() override;
    // The same number as the emotion pool; the team reaches the pool by its
    // slot, not by this value.
    AI_POOL_TYPE GetType() override { return AI_POOL_EMOTION; }
};
