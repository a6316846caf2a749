// The mark pool: markers of opponents.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Per member position: the marked opponent.
struct _MarkPair {
    int32_t opponentSlot = 0;
    int8_t reached = 0;  // the marker came within 5,000 of his marking position
};

class CMarkPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_MARK; }
    int Remove(int slot) override;
    using CAIPool::Add;
    bool Add(int slot, int opponentSlot);

    _MarkPair m_Pairs[11];  // by member position: the marked opponent
    M3DXVector3 m_vMarkPos[11];  // by field slot: the last marking position
    int8_t m_bHasMarkPos[11] = {};  // by field slot: m_vMarkPos is valid
};
