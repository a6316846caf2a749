// The go-for-ball pool: the ball chaser.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CGoForBallPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 1 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOFORBALL; }
    bool Add(int slot) override;
    int Remove(int slot) override;
    // Field slot of the member, -1 none.
    int GetPlayerID();

    int8_t m_bDecided = 0;  // the first-time decision has started its kick
    int8_t m_bHumanAtAdd = 0;  // the member had a pad when added
};
