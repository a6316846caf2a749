// Placement pool of the teams' walk-out (match state 15): follows the
// walk-out step of the entrance referee pool and places and moves the
// team's eleven players for each shot: outside the pitch, in the tunnel,
// walking on, lined up, then walking to their kick-off places.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementEntrance : public CAIPool {
public:
    enum {
        kPlayers = 11,
        kOffPitchZ = -155648,       // where the players wait between shots
        kLineUpZ = -28672,
        kLineUpFirstX = 5632,       // keeper's distance from the halfway line
        kLineUpSpacing = 1920,
        kRunToFormationDist = 49152,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 11; }
    void Update() override;
    // The same number as the free-kick pool; the team reaches the pool by
    // its slot.
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }

    // Copies the walk-out pool's step.
    void Start();
    void OnPlacementStateChange();
    void SetPosition();

    // The line-up spot of player i of a side (0 home: negative x).
    static M3DXVector3 LineUpPosition(int side, int i);
    // Whether a team's database id is a national team's.
    static bool IsNationalTeamId(int id);

    ENTRANCE_STEP m_nEntranceStep = 0;
    int32_t m_nWalkCountdown[kPlayers] = {};  // frames, per player index 0..10

private:
    // The entrance referee pool's current step (0 without one).
    ENTRANCE_STEP RefereeStep() const;
    // Player Emotion command of kind toward point.
    static void Emotion(CPlayer* p, int kind, const M3DXVector3& point);
    // -1 for the home side, +1 for the away side.
    int SideSign() const;
    // The kick-off formation spot of player i.
    M3DXVector3 FormationSpot(int i);
    void TeamIntroduction();
};
