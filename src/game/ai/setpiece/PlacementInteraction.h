// Placement pool of the coach interaction (match state 17).
#pragma once

#include "src/game/ai/team/AIPool.h"

class CPlacementInteraction : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_INTERACTION; }

    void SetCoachCommand();
};
