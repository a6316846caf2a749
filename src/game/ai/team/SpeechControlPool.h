// The speech-control pool: one player called to a point near the ball.
// Nothing in the match calls a player this way, so in a match the pool
// stays empty and its frame returns at once.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Where the called player goes, ahead of the ball.
enum _SPEECHCONROL_TYPE : int32_t {
    SPEECHCONTROL_NEAR = 0,    // 10,000 ahead of the ball
    SPEECHCONTROL_MIDDLE = 1,  // 20,000 ahead
    SPEECHCONTROL_FAR = 2,     // 40,000 ahead
};

class CSpeechControlPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11, kCallFrames = 300 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SPEECHCONTROL; }
    using CAIPool::Add;
    // Empties the pool, then takes the player with the call type; the call
    // lasts 300 frames.
    bool Add(int slot, int type);
    // The called point for the member p (world orientation).
    M3DXVector3 GetPlayerPos(CPlayer* p) const;

    int32_t m_iType = 0;    // speech-control type
    M3DXVector3 m_vPoint;   // the called point
    int32_t m_iFrames = 0;  // frames the call still lasts
};
