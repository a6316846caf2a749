// Player command 3: The goalkeeper's default command: guard the goal and decide on rushing out.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_GK_Wait : public CPlayerCommand {
public:
    enum { kType = 3 };
    enum {
        kHoldFrames = 6,  // frames kept on the guarding position after a refused roll
    };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    // The threshold of the rush roll for an ability value (byte 5): 80 up
    // to 60, falling to 0 at 99; a draw above it sends the keeper out.
    static int RushRollChance(int ability);
    // Whether the keeper may not rush out at all: in a penalty (match state
    // 9) and in the shoot-out.
    static bool IsNoRushSituation(const CPlayer* player);

    int32_t m_nPhase = 0;  // 0 waiting for the current state to end, 1 guarding
    int32_t m_nHoldCounter = -1;  // frames to keep walking to the guard position; -1 none
    int8_t m_bNoRush = 0;  // no rush test at all (penalties)
};
