// Player command 17: Take a throw-in.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_ThrowIn {
    int32_t m_nReceiverSlot = 0;  // field slot of the receiver
    M3DXVector3 m_vSpot;  // throw spot
};

class CPlayerCmd_ThrowIn : public CPlayerCommand {
public:
    enum { kType = 17 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;

    int32_t m_nReceiverSlot = 0;
    M3DXVector3 m_vTarget;  // the throw spot
    int32_t m_nStep = 0;
};
