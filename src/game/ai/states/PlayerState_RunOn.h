// Player state 3: free running under the human's pad. The player runs along
// the pad direction, turning gradually, steps sideways or backward when the
// pad points across or behind him, sprints with the sprint key and keeps
// receiving, intercepting and tackling on the way. It completes at every
// half cycle of the running clip so that the pad command can steer again.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunOn {
    int32_t m_nDir = 0;  // 0-15; -1: use the target vector
    int32_t m_nDegree = 0;  // the direction's angle
    M3DXVector3 m_vTarget;  // heading when the direction is -1; zero: the facing
    int8_t m_bSprint = 0;  // run at fast speed
    int8_t m_bLimited = 0;  // confined by the segment A-B
    M3DXVector3 m_vLimitA;  // may not move beyond A, away from B
    M3DXVector3 m_vLimitB;  // second end of the segment
};

class CPlayerState_RunOn : public CPlayerState {
public:
    enum { kState = 3 };
    // Pitch limits.
    enum {
        kSetPieceDistance = 22400,   // held this far from an opponent's set piece
        kRangeX = 137728,
        kRangeZ = 88576,
        kPitchX = 145408,            // a run stops here
        kPitchZ = 93696,
        kPenaltyAreaX = 92160,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    // Completing also clears the human's consumed pad input.
    void SetComplete(bool complete) override;
    void Initialize(CPlayer* player) override;

    // At an opponent's set piece the player is kept off the ball; always
    // inside the pitch's run range.
    bool CheckWhetherNotNearBall();
    void CheckRunOnRange();
    // A limited run that stands beyond limit point A stops; true then.
    bool LimitMovement();

    int32_t m_nWantedDir = -1;
    int32_t m_nHalfCycle = 0;
    M3DXVector3 m_vRunDir;  // heading, unit 4096
    int8_t m_bTurning = 0;
    int32_t m_nTargetDir = 0;
    int32_t m_nTargetDegree = 0;
    M3DXVector3 m_vTarget;
    int8_t m_bSprint = 0;
    int8_t m_bLimited = 0;
    M3DXVector3 m_vLimitA;
    M3DXVector3 m_vLimitB;

private:
    // The heading the record asks for, unit 4096, and its direction.
    M3DXVector3 TargetHeading() const;
    int TargetDirection() const;
    bool IsHuman() const;
    // Turns the heading toward the target and sets velocity, body angle and
    // facing from it.
    void UpdateDirection();
    // The ball and pad reactions of a frame; true when a new state started.
    bool CheckBallActions();
    // The ask-for-the-ball run replaces the sprint when it applies.
    int SprintBehavior() const;
    void StartWait();
};
