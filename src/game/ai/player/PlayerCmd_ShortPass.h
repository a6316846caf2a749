// Player command 12: A short pass.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Pass {
    CPlayer* m_pReceiver = nullptr;  // receiver
    M3DXVector3 m_vTarget;  // target point
};

class CPlayerCmd_ShortPass : public CPlayerCommand {
public:
    enum { kType = 12 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vTarget;
};
