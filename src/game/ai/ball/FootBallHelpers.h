// Constants and small helpers shared by the ball's files.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/system/VarsManager.h"

namespace football_helpers {

const float kTwoPi = 6.2831854820251465f;

inline int Var(int i) { return VarsManager::getVar(i); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Angle16(int a) { return (int)(int16_t)(uint16_t)(a & 0xFFFF); }

inline bool IsHeading(int behaviour) { return (behaviour >= 93 && behaviour <= 99) || behaviour == 125; }
// The headers the goal call names as such (a narrower set than IsHeading).
inline bool IsCalledHeader(int behaviour) { return (behaviour >= 93 && behaviour <= 96) || behaviour == 125; }

inline int Behaviour(const CPlayer* p) { return p ? p->m_Move.m_nBehavior : 0; }

// The player's ability byte n (0 when he has no record).
inline int Ability(const CPlayer* p, int n) { return (p && p->m_pAbility) ? p->m_pAbility[n] : 0; }

inline bool IsKeeper(const CPlayer* p) { return p && p->m_nSlot == 0; }

// Clip time per clip frame of a player's action, and how far ahead of a
// keeper who cannot hold it a held ball is dropped.
const int kClipTimePerFrame = 512;
const int kDropAhead = 6000;

// Whether the team's own goal is at +x (each team reasons with its own goal at -x).
inline bool DefendsPlusX(const CTeam* t) { return t && t->m_bSide == 0; }

// Integer square root of a + b, computed in 64 bits (the speeds and sums
// of squares of the integer builders may exceed 32 bits).
inline int SqrtSum(int64_t a, int64_t b)
{
    const int64_t n = a + b;
    return n <= 0 ? 0 : (int)std::sqrt((double)n);
}

// Ground length of (dx, dz) without overflow.
inline int GroundLength(int dx, int dz) { return (int)std::sqrt((double)dx * dx + (double)dz * dz); }

// The unit ground vector (length 4096) from a to b; zero when they meet.
inline M3DXVector3 GroundDir(int dx, int dz)
{
    const double l = std::sqrt((double)dx * dx + (double)dz * dz);
    if (l < 1.0)
        return M3DXVector3();
    return M3DXVector3((int32_t)(dx * 4096.0 / l), 0, (int32_t)(dz * 4096.0 / l));
}

// The ground vector dir (length 4096) scaled to length len.
inline M3DXVector3 Along(const M3DXVector3& dir, int len)
{
    return M3DXVector3((int32_t)((int64_t)dir.x * len / 4096), 0, (int32_t)((int64_t)dir.z * len / 4096));
}

}  // namespace football_helpers
