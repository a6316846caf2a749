// The tactic pool: attack tactics run by chosen players.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Per member position: where a tactic sends him.
struct _TacticMember {
    M3DXVector3 m_vTarget;
    int32_t m_bArrived = 0;
    float m_fWait = 0.0f;
};

class CTacticPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_TACTIC; }
    using CAIPool::Add;
    bool Add(int slot, int tactic);

    int32_t m_iTacticValue[6] = {};  // 0 allowed, 1 not allowed, -1 not applicable
    int32_t m_iTacticDelay[6] = {};  // re-activation delays in frames
    int32_t m_iTacticType = 0;  // running tactic 0-5, -1 none
    _TacticMember m_Members[11];  // by member position
};
