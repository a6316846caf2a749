// Placement pool of the teams' walk-out (match state 15): follows the
// walk-out step of the entrance referee pool.
#pragma once

#include <cstdint>

#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementEntrance : public CAIPool {
public:
    enum { kPlayers = 11 };

    void OnInitializeAction() override;
    int GetLevel() override { return 11; }
    void Update() override;
    // The same number as the free-kick pool; the team reaches the pool by
    // its slot.
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }

    // Copies the walk-out pool's step.
    void Start();
    void OnPlacementStateChange();
    void SetPosition();

    ENTRANCE_STEP m_nEntranceStep = 0;
    int32_t m_nWalkCountdown[kPlayers] = {};  // frames, per player index 0..10
};
