// The go-for-ball pool: the team's one chaser of a loose ball. The team's
// get-ball assignment adds and removes him; while he is in and nobody owns
// the ball the pool marks him as the team's ball receiver and keeps the
// GetBall command running on him (a computer-run chaser), or only marks him
// (a chaser whose pad steers him).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CGoForBallPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 1 };
    enum {
        kVarTeammatesGetBall = 79,   // 0: team 0's computer-run players do not chase
        kHumanNearBall = 600,        // a human chaser this close is left alone
    };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOFORBALL; }
    // 1 when the player of the slot became the member; 0 when refused (not
    // available, already the member, or a computer-run team-0 player while
    // team-mates may not chase).
    bool Add(int slot) override;
    // Takes the member out, ending his GetBall run.
    int Remove(int slot) override;
    // Field slot of the member, -1 none.
    int GetPlayerID();
    // The first-time decision of a computer chaser on a team without pads;
    // returns whether his decided kick has started.
    int8_t DoDirect();

    int8_t m_bDecided = 0;  // the first-time decision has started its kick
    int8_t m_bHumanAtAdd = 0;  // the member had a pad when added
};
