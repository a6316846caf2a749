// Player command 18: Take a set-piece kick.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Placement {
    M3DXVector3 m_vSpot;  // ball spot
    int32_t m_nKind = 0;  // 0 free or goal kick, 1 corner, 2 penalty
};

class CPlayerCmd_Placement : public CPlayerCommand {
public:
    enum { kType = 18 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;

    M3DXVector3 m_vSpot;
    int32_t m_nKind = 0;
    int32_t m_nStep = 0;
};
