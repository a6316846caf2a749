// Placement pool of the free kicks (match states 7 and 8): the taker (and a
// second taker in free-kick mode 1), the wall and the attack.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementFreekick : public CAIPool {
public:
    enum { kWallStances = 5 };

    void OnInitializeAction() override;
    int GetLevel() override { return 11; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }

    void OnPlacementStateChange();
    void SetPosition();
    void SwitchRealtimeFreekickType();

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;
    CPlayer* m_pSecondTaker = nullptr;
    M3DXVector3 m_vSavedPos;                 // the second taker's run-up point
    int32_t m_nWallStance[kWallStances] = {};  // 10 or 11 per wall man
    int32_t m_nSceneCountdown = 0;           // 45 at staging

    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static int32_t s_PV_Type;                // 1 or 2
    static M3DXVector3 s_PVKickerPos;
    static M3DXVector3 s_PVBallPos;
};
