// Player command 6: Go for the ball: run to where it can be taken and receive it.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Analysis of the ball's path toward the player.
struct _BallTrack {
    M3DXVector3 m_vStart;   // start of the relevant path
    M3DXVector3 m_vEnd;     // the ball's current destination, height 0
    M3DXVector3 m_vShadow;  // the player projected on start -> end
    int32_t m_nSide = 0;    // 0 between the ends, 1 beyond the end, -1 before the start
    int32_t m_nType = 0;    // 0 ground pass, 1 aerial ball, 2 anything else
};

class CPlayerCmd_GetBall : public CPlayerCommand {
public:
    enum { kType = 6 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void OnCancel() override;
    void SetComplete(bool complete) override;

    _BallTrack m_BallTrack;  // the last analysis of the ball's path
    M3DXVector3 m_vGoDest;  // where the player runs
    int32_t m_nRunStyle = 0;  // 0 normal, 1 walk, 2 run, 3 fast
    int8_t m_bKickReady = 0;  // the human has a ready pass or shot
    int32_t m_nStep = 0;  // plan step 0-9
    int8_t m_bRunOnLine = 0;  // run along a ground pass's line
};
