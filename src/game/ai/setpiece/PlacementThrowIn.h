// Placement pool of the throw-in (match state 4).
#pragma once

#include <cstdint>

#include "src/game/ai/team/AIPool.h"

class CPlacementThrowIn : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_THROWIN; }

    // Positions of the whole side.
    void SetPosition();

    bool m_bKickTeam = false;
    CPlayer* m_pThrower = nullptr;     // null for the other side
    CPlayer* m_pReceiver = nullptr;
    int32_t m_nSceneCountdown = 0;     // milliseconds; 660 when staged in a stoppage scene

    // The thrower, for the stoppage scene.
    static CPlayer* s_pPVPlayer;
};
