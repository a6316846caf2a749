// Placement pool of a penalty and of each kick of a shoot-out (match
// state 9).
#pragma once

#include <cstdint>

#include "src/game/ai/team/AIPool.h"

class CPlacementPenaltyPool : public CAIPool {
public:
    enum {
        kPenaltySpotX = 104000,   // in front of the goal at +x (negated for the other)
        kKeepOutLineX = 76800,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PENALTY; }

    void OnPlacementStateChange();
    void SetPosition(signed char shootOut);

    bool m_bKickTeam = false;
    bool m_bShootOut = false;          // the period is 5
    CPlayer* m_pTaker = nullptr;       // null for the other side
};
