// Player command 4: The goalkeeper rushes out toward the ball or its owner.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_GK_RushOut {
    int8_t m_bGoToBall = 0;  // go straight for the ball
};

class CPlayerCmd_GK_RushOut : public CPlayerCommand {
public:
    enum { kType = 4 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    CPlayer* m_pBallOwner = nullptr;  // the owner seen at the last classification
    M3DXVector3 m_vStart;  // kick start or ball position
    M3DXVector3 m_vEnd;  // the ball's current destination
    M3DXVector3 m_vIntercept;  // the point to run to
    int32_t m_nTowardType = 0;  // 0 none, 1 owner, 2 fall point, 3 intersection, 4 stop point, 5 ball
    int8_t m_bGoToBall = 0;  // go straight for the ball
};
