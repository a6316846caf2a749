// Player command 14: A shot.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Shoot {
    CPlayer* m_pReceiver = nullptr;  // passed on, may be null
    M3DXVector3 m_vTarget;  // target point
    int32_t m_nPower = 0;  // power
};

class CPlayerCmd_Shoot : public CPlayerCommand {
public:
    enum { kType = 14 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;

    int32_t m_nStep = 0;
    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_vTarget;
    int32_t m_nPower = 0;

private:
    // Starts the kick when it can be played from here (true), else runs
    // toward the ball first.
    bool TestAction();
    void DoActionOrDoRun();
};
