// Placement pool of the corner (match state 6).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementCornerKick : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CORNERKICK; }

    void SetPosition();
    void SetMark();
    M3DXVector3 GetAttackerPosition(int slot);

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;       // member 0
    CPlayer* m_pTarget = nullptr;      // member 1: the short-corner option
    int32_t m_nTargetCol = 0;          // grid cell of the short-corner option
    int32_t m_nTargetRow = 0;
    int32_t m_nSceneCountdown = 0;     // 45 at staging
    M3DXVector3 m_vLinesmanPos;        // where the linesman of that half stood

    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static M3DXVector3 s_KickerPos;
};
