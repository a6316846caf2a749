// Player state 5: receiving and controlling the ball.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Trap {
    int32_t m_nBehavior = 0;  // the trap animation
    int32_t m_nEndDir = 0;  // facing at the end
    int32_t m_nTurn = 0;  // body turn until the key frame, sixteenths
    M3DXVector3 m_vRunUp;  // displacement to the contact point
    int32_t m_nContactLow = 0;  // ball height band at contact
    int32_t m_nContactHigh = 0;
    int8_t m_bFlat = 0;  // no vertical run-up
    int32_t m_nResumeState = 0;  // state to resume; 0 starts Wait
};

class CPlayerState_Trap : public CPlayerState {
public:
    enum { kState = 5 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // The first touch: sends the ball `distance` from the player along
    // `direction` (-1: the facing). Without a percent (below 1) the touch
    // spreads with the player's technique; the deceleration and drag go to
    // the ball as they are (-1 for none).
    void SendBallReflect(int distance, int speed, int direction, int percent, int deceleration, int drag);
    // The stop-ball trap's break-off by the pad or a pending kick.
    void UpdateBreakAction();

    _State_Param_Trap m_Param;  // copy of the start record
    _PlayerKeyFrameInfo m_KeyFrame;
    M3DXVector3 m_vRunUpVelocity;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;  // turn x 4096
    int32_t m_nTurnPerFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bTouched = 0;

private:
    // Contact at the key frame and the first touch; true when touched.
    bool TryContact();
    // The first touch of the trap behaviour.
    void FirstTouch();
    // Ends the trap: Wait, or the resume state.
    void Finish();
    // Ends the trap at once when somebody holds the ball.
    void Abort();
};
