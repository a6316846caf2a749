// Player command 10: Dribble the ball to a destination.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Dribble {
    int8_t m_nRunType = 0;  // run type of the dribbling run
    M3DXVector3 m_vDest;  // destination
};

class CPlayerCmd_Dribble : public CPlayerCommand {
public:
    enum { kType = 10 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    // Sets the run type of a running dribble; returns the current command type.
    int ModifyRunType(int8_t type);
    // Re-aims a running dribble.
    void ModifyDestination(M3DXVector3* dest);
    void UpdateDribble();

    M3DXVector3 m_vStartDir;  // unit direction to the destination when given
    int32_t m_nStep = 0;
    int8_t m_nRunType = 0;
    M3DXVector3 m_vDest;
};
