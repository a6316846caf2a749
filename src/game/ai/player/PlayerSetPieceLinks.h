// Named views of the shared-status words that the pass, shot and set-piece
// code of a player reads and writes: the penalty aim and its human flag,
// the threat level a penalty shot reads, the set piece's designated
// receiver and the player who plays a free kick's assisted touch. They sit
// in the penalty set-up block and the per-team receiver slots of the
// shared status; keeping the mapping in one place lets the record grow
// named fields without touching the callers.
#pragma once

#include <cstdint>

#include "src/game/ai/match/TeamShareStatus.h"

namespace PlayerSetPiece {

// Penalty aim direction (-1 none, 0-15), read by the goalkeeper.
inline int32_t& PenaltyAimDir(_TeamShareStatus& s) { return s.m_nPenaltySetup[1]; }
// Set when a human aimed the penalty with the pad; the penalty staging
// clears it when it sets up the next kick.
inline uint8_t& HumanAimedPenalty(_TeamShareStatus& s) { return s.m_bPenaltySetup[0]; }
// Threat level 0-3 of the penalty shot.
inline int32_t ThreatLevel(const _TeamShareStatus& s) { return s.m_nPenaltySetup[0]; }
// The team's designated receiver of a set piece (its shared pass receiver,
// set by the placement state), null for none or a bad team index.
inline CPlayer* DesignatedReceiver(const _TeamShareStatus& s, int team)
{
    return (team == 0 || team == 1) ? s.m_pBallReceiver[team] : nullptr;
}

}  // namespace PlayerSetPiece
