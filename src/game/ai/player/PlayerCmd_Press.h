// Player command 16: Press the ball owner.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// Parameter record of the command (read only during OnCommand).
struct _CmdParam_Press {
    int32_t m_nTargetSlot = 0;  // field slot of the opponent to press
    int8_t m_bAssist = 0;  // assisting presser
    int32_t m_nRest[4] = {};  // recomputed by the command
};

class CPlayerCmd_Press : public CPlayerCommand {
public:
    enum { kType = 16 };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void UpdateGoDest(bool assist, bool first);
    int DecideSpeed();
    void KeepFollow(int speed, int8_t autoTurn);
    int getTacklingProbability();
    void StartRunTo();

    int8_t m_bDestSet = 0;
    int32_t m_nShovedFrames = 0;
    int32_t m_nStep = 0;  // 3 pressing, 5 finished
    int32_t m_nTargetSlot = 0;
    int8_t m_bAssist = 0;
    int32_t m_nPartnerSlot = -1;
    M3DXVector3 m_vGoDest;
    int32_t m_nSide = 0;
    int8_t m_bGoodBlock = 0;
    int8_t m_bNearerBall = 0;
    int8_t m_bOppNotForward = 0;
    int32_t m_nTackleRoll = 0;
};
