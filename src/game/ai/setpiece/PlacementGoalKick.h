// Placement pool of the goal kick (match state 5).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementGoalKick : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOALKICK; }

    void SetPosition();
    void SetBetterPosition(CTeam* team);

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;       // the goalkeeper; null for the other side
    int32_t m_nSceneCountdown = 0;     // 45 at staging

    // Read by the camera and the presenter.
    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static int32_t s_PV_Type;
    static M3DXVector3 s_KickerPos;
    static M3DXVector3 s_BallPos;
};
