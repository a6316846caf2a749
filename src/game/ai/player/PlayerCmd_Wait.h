// Player command 1: Stand and wait, optionally for a number of frames.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

class CPlayerCmd_Wait : public CPlayerCommand {
public:
    enum { kType = 1 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;  // 0 wait for the state, 1 waiting, 2 done
    float m_fWaitFrames = 0.0f;  // remaining wait in nominal 33 ms frames; -1 none
};
