// Player state 4: running to a destination.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;
struct _PlayerGetBallParam;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunTo {
    int32_t m_nSpeedMode = 0;  // 0 by gait, 1 a given speed, 4 timed; other: fast
    int32_t m_nGait = 0;  // mode 0: 0 run, 1 sprint, 2 steady, 3 walk; mode 1: speed
    int32_t m_bAutoTurn = 0;  // turn to face the destination
    M3DXVector3 m_vDest;  // destination
    int8_t m_bPadMayCancel = 0;  // a held pad direction cancels the run
};

class CPlayerState_RunTo : public CPlayerState {
public:
    enum { kState = 4 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void ResumeState() override;
    void SetComplete(bool complete) override;
    // Re-aims the run without restarting it.
    void ModifyDestination(M3DXVector3* dest);
    // A new destination with a target speed and the auto-turn choice;
    // keepRun keeps a running gait for a destination straight ahead.
    void ModifyDestination(M3DXVector3* dest, int speed, bool autoTurn, bool keepRun);
    M3DXVector3 GetDestination() const { return m_vDest; }
    // Switches turning toward the destination on or off; on re-decides the run.
    void EnableAutoTurn(signed char on);

    M3DXVector3 m_vStartPos;
    M3DXVector3 m_vRunDir;  // heading, unit 4096
    int32_t m_bSteer = 0;  // steer the heading toward the destination
    int32_t m_nSpeedMode = 0;
    int32_t m_nGait = 0;
    int32_t m_bAutoTurn = 0;
    M3DXVector3 m_vDest;  // height forced to 0
    int8_t m_bPadMayCancel = 0;
    int8_t m_bSlowingDown = 0;

private:
    // Whether the ball is his to act on: nobody holds it, he does, or he is
    // a presser (or a human) who may rob the opposing holder.
    bool MayActOnBall();
    // The ball on the way: a trap or a cut-out toward the facing (no wanted
    // direction), or a turn or reception toward the wanted direction, else
    // a rebound off the body; true when a new state has started or the
    // frame is done. A holder he may rob makes the facing the wanted one.
    bool CheckBallActions(int& wanted);
    // Completes the run and starts Trap with a reception or cut-out.
    void StartTrap(const _PlayerGetBallParam& reception, int turn, int resumeState);
    // Decides between running, braking, turning and finishing.
    void DoAction();
    // Chooses speed mode, gait and auto-turn from the player's job; false
    // when the current parameters stay.
    bool DeterminRunParam(int dist);
    // Target speed and behaviour from the run parameters.
    void DeterminSpeedAndBehavior();
    void DoRunTo();
    bool CheckNeedTurnTo();
    bool CheckNeedTurn();
    bool CheckNeedSlowDown();
    void DoTurnTo();
    // Steers the heading toward the destination and sets the velocity.
    void UpdateDirection();
    // Ground distance from the player to the destination.
    int DistanceToDest() const;
    // Direction (0-15) from the player to the destination.
    int DirToDest() const;
    bool IsSprinting() const;
    void SetBehaviorIfChanged(int behavior);
};
