// Placement pool of the end of a period (match state 10): sends the team's
// players off the pitch toward the tunnel mouth.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementHalfTime : public CAIPool {
public:
    enum { kPlayers = 11 };

    void OnInitializeAction() override;
    // Ends the sequence (placement state 5).
    void Skip() override;
    int GetLevel() override { return 10; }
    void Update() override;
    // The same number as the emotion pool; the team reaches the pool by its
    // slot, not by this value.
    AI_POOL_TYPE GetType() override { return AI_POOL_EMOTION; }

    // The shoot-out ring spot of player i of a team with side flag f for a
    // radius factor (4096 = 1).
    static M3DXVector3 RingPosition(int sideFlag, int i, int radiusFactor);
};
