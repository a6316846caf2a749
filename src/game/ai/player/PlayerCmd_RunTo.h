// Player command 5: Run to a destination.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_RunTo {
    int32_t m_nRunType = 0;  // 0: speed is a class (0 run, 1 fast, 2 walk); 1: a speed
    int32_t m_nSpeed = 0;  // speed class or units per 50 ms
    int32_t m_nAutoTurn = 0;  // turn to face the destination
    M3DXVector3 m_vDest;  // destination
};

class CPlayerCmd_RunTo : public CPlayerCommand {
public:
    enum { kType = 5 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    // Re-aims the player's running RunTo state without restarting it.
    void ModifyDestination(M3DXVector3* dest);

    int32_t m_nStep = 0;
    int32_t m_nRunType = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nAutoTurn = 0;
    M3DXVector3 m_vDest;
};
