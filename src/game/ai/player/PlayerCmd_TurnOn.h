// Player command 11: Turn to a direction.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_TurnOn : public CPlayerCommand {
public:
    enum { kType = 11 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    // 0 waits for a completed state or a run to pause, 1 is turning, 2 is done; an order with a
    // direction resets it.
    int32_t m_nStep = 0;
    int32_t m_nDir = 0;  // target direction 0-15
};
