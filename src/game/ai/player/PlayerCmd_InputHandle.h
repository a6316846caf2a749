// Player command 2: The human's default command: moves and kicks from the virtual pad.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_InputHandle : public CPlayerCommand {
public:
    enum { kType = 2 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    // The pad asks for an automatic press of the ball owner.
    bool bAutoPress();

    int32_t m_nInputDir = -1;  // direction from the pad this frame (even codes 0-14), -1 none
    int32_t m_nInputDegree = -1;  // the pad's angle this frame, -1 none
    CInput* m_pCmdInput = nullptr;  // the player's pad, refreshed every frame
    int32_t m_nRunOnTime = 0;  // ms run on without a direction
};
