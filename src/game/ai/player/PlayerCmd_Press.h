// Player command 16: Press the ball owner. Every frame the presser
// recomputes where to stand or run (block the way to goal, cut the ball off
// or shadow the dribbler), chooses a speed, steers his run there and decides
// when to tackle: standing through the player's tackle check, or for a
// computer presser sliding in by chance.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;
class CPlayerState_RunTo;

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
    // The go-destination as the rules give it, before it is kept on the pitch.
    void AimGoDest(bool assist);
    int DecideSpeed();
    void KeepFollow(int speed, int8_t autoTurn);
    int getTacklingProbability();
    void StartRunTo();
    // The block point on the ball-to-goal line: ball B, goal G and the unit
    // vector V (4,096) along which the point lies from the ball.
    M3DXVector3 BlockPoint(const M3DXVector3& B, const M3DXVector3& G, const M3DXVector3& V) const;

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

private:
    // A human far from the ball without the tackle key goes back to his
    // pad; true when he did.
    bool HumanGate();
    void Finish();
    // The pressed opponent (the target slot of the opposing team).
    CPlayer* Opponent();
    // Centre of the goal the opponent attacks.
    M3DXVector3 GoalOf(const CPlayer* opponent) const;
    int Setting(int var) const;
    int DifficultyLevel() const;
    // The presser's RunTo state while it is his current state, else null.
    CPlayerState_RunTo* RunState();
    bool StateReportsComplete() const;
    bool PastKeyFrameThreshold() const;
    int StateHeldDegree() const;
};
