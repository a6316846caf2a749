// The speech-control pool: players called by a speech command.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CSpeechControlPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SPEECHCONTROL; }
    using CAIPool::Add;
    bool Add(int slot, int type);

    int32_t m_iType = 0;  // speech-control type
    M3DXVector3 m_vPoint;  // the called point
    int32_t m_iFrames = 0;  // frame counter
};
