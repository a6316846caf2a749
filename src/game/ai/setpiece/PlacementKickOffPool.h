// Placement pool of the kick-off (match states 2 and 3): places both sides
// in kick-off formation, chooses the kicker and his partner, plays the
// kick-off scene and lets a computer kicker kick off.
#pragma once

#include <cstdint>

#include "src/game/ai/team/AIPool.h"

class CPlacementKickOffPool : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_KICKOFF; }

    bool m_bKickTeam = false;
    CPlayer* m_pKicker = nullptr;      // null for the defending side
    CPlayer* m_pAssistant = nullptr;   // the kicker's partner
    int32_t m_nForwardCount = -1;
    int32_t m_nSceneCountdown = 0;     // frames of the kick-off scene; 45 at staging

    // The players of the kick-off scene, for the camera and the presenter.
    static CPlayer* s_pPVPlayer_Kicker;
    static CPlayer* s_pPVPlayer_Assist;
};
