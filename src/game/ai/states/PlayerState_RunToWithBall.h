// Player state 8: dribbling run. The ball holder runs after the ball he has
// pushed; each time it comes within reach he pushes it on and the state
// completes, so that his command starts the next run. A change of direction
// becomes a turn with the ball (state 7) or a turn toward the ball (state 2).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;
struct _PlayerGetBallParam;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_RunToWithBall {
    int8_t m_bFast = 0;  // ask for a fast dribble
    M3DXVector3 m_vDest;  // destination
    int32_t m_bNoInputAction = 0;  // no pad kicks during the run
    int32_t m_nWord = 0;  // reserved
    M3DXVector3 m_vVector;  // reserved
    int32_t m_nWord2 = 0;  // reserved
};

class CPlayerState_RunToWithBall : public CPlayerState {
public:
    enum { kState = 8 };

    // Tuning variables of the dribble push.
    enum {
        VAR_RUN_PUSHB_DRIB_INFL = 246,
        VAR_RUN_BALL = 247,
        VAR_RUN_BALL_FRIC = 248,
        VAR_RUN_BALL_FAST = 249,
        VAR_RUN_FAST_FRIC = 250,
        VAR_ADJUST_PUSH_V = 313,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    // The turn that paused the run has ended: run after the ball again.
    void ResumeState() override;
    // Re-aims the dribbling run without restarting it.
    void ModifyDestination(M3DXVector3* dest);

    // The dribble push along degree (or dir when degree is -1); only in
    // open play. Also used by the turn with the ball.
    void SendBallDribble(int dir, signed char fast, signed char unused, int degree);
    // Whether the player may dribble fast now (may clear his after-fast mark).
    bool IsFastRunAllowed();
    bool IsStaminaEnough() const { return true; }
    // The pad's cached direction, or the facing without one.
    int GetInputDirection();

    M3DXVector3 m_vStartPos;
    CInput* m_pInput = nullptr;
    int8_t m_bFast = 0;
    M3DXVector3 m_vDest;
    int32_t m_bNoInputAction = 0;
    int32_t m_nRecordWord = 0;
    M3DXVector3 m_vRecordVector;
    int32_t m_nRecordWord2 = 0;
    int8_t m_bActionStarted = 0;

private:
    // Target speed, behaviour and velocity of the run after the ball.
    void DoRunToBall();
    // A change of direction that a turn with the ball can take; true when
    // the turn started (the run is then paused under it).
    bool CheckNeedTurnWithBall();
    // A high ball that a trap can control; true when the trap started.
    bool CheckInAirAction();
    // The ball runs off the player's line: turn toward it; true when a turn
    // started.
    bool CheckNeedTurnToBall();
    // The pad, for a human-controlled player; null otherwise.
    CInput* Pad();
    // Wanted direction (-1 none) and pad angle (-1 none) of this frame.
    void WantedDirection(int* dir, int* degree);
};

// Starts the turn with the ball (state 7) that a reception block describes.
// The record's direction is the facing for the plain running receptions.
void StartTurnOnWithBallFromReception(CPlayer* player, const _PlayerGetBallParam& reception, int dir,
                                      int resumeState);
// Starts the trap (state 5) that a reception block describes, ending on the
// player's facing.
void StartTrapFromReception(CPlayer* player, const _PlayerGetBallParam& reception);
// Looks for the trap that stops the ball dead on the player's facing; true
// with its reception block in *reception.
bool FindStopTrap(CPlayer* player, _PlayerGetBallParam* reception);
