// Player state 7: ball control and turning with the ball.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_TurnOnWithBall {
    int32_t m_nBehavior = 0;  // the behaviour to play
    int32_t m_nDir = 0;  // target direction
    int32_t m_nDegree = 0;  // target angle (recomputed)
    int32_t m_nTurnDirs = 0;  // the clip's rotation in directions
    int32_t m_nTurnDegree = 0;  // angle offset of behaviours 39, 40, 224, 225
    M3DXVector3 m_vContact;  // displacement to the contact stand point
    int32_t m_nContactLow = 0;  // height window of the contact test
    int32_t m_nContactHigh = 0;
    _PlayerKeyFrameInfo m_KeyFrame;  // the behaviour's key-frame record
    int8_t m_bStopAtContact = 0;  // stop at the contact frame
    int32_t m_nResumeState = 0;  // 8 after a dribbling run; 0 starts Wait
};

// The player's technique factor: 1.0 for a perfect technique, up to 1.3
// (with the default tuning) for a poor one; a less skilful player sends the
// ball farther.
float getTechniqueFactor(CPlayer* player);

class CPlayerState_TurnOnWithBall : public CPlayerState {
public:
    enum { kState = 7 };

    // Tuning variables of the pushes.
    enum {
        VAR_TURN_DRIBBLE_INFLUENCE = 251,
        VAR_TECHNIQUE_MIN = 270,
        VAR_TECHNIQUE_INFLUENCE = 271,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // The body angle reached so far, interpolated the short way round.
    int GetCurrentDegree() const;
    int GetCurrentDir() const;
    // Pushes the ball length (scaled by percent when above 0) from the ball
    // or the player along the pad angle or the target direction.
    void SendBallReflect(int length, int percent, int ballArgA, int ballArgB);
    // The flick over the head.
    void SendBallReflect_ForOverHead(int length, int lift);
    // Velocity toward the ball at the target speed.
    void UpdatePlayerChaseBallSpeedAfterKick();
    // Velocity toward the ball, or where it comes to rest once it stopped.
    void FollowBall();
    // A CPU player's push direction: toward the ball, or toward his dribble
    // destination when the two agree.
    void CalculateDribbleDirectionForCPU();
    // The push of the contact, by behaviour.
    void PushBall();

    int8_t m_bKicked = 0;
    int8_t m_bFast = 0;
    int8_t m_nHoldCount = 0;
    int32_t m_nEndDir = 0;
    int32_t m_nEndDegree = 0;
    int32_t m_nBehavior = 0;
    int32_t m_nDir = 0;
    int32_t m_nDegree = 0;
    int32_t m_nTurnDirs = 0;
    int32_t m_nTurnDegree = 0;
    M3DXVector3 m_vContact;
    int32_t m_nContactLow = 0;
    int32_t m_nContactHigh = 0;
    _PlayerKeyFrameInfo m_KeyFrame;
    int8_t m_bStopAtContact = 0;
    int32_t m_nResumeState = 0;
    int32_t m_nElapsedFrames = 0;
    int32_t m_nPrevFrames = 0;
    int8_t m_bCPU = 0;
    M3DXVector3 m_vCPUDir;
    int32_t m_nCPUDir = 0;
    int32_t m_nStartSpeed = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nStartDir = 0;
    int32_t m_nTurnStep = 0;
    int32_t m_nStartAngle2 = 0;
    M3DXVector3 m_vContactVelocity;
    M3DXVector3 m_vStartPos;
    int32_t m_nStartDegree = 0;
    int32_t m_nTurnAngle = 0;
    int8_t m_bFromBall = 0;

private:
    // The pad of a player the human controls; null otherwise.
    CInput* Pad() const;
    // The pad's angle (-1 none) and the angle the turn leads along.
    int PadDegree() const;
    int AlongDegree() const;
    // Target speed and velocity once the contact time has come.
    void MoveAfterContact();
    // The end of the clip; true when the state handed over.
    bool EndOfClip();
    int ClipFrames(int action) const;
    // Sets a follow-on clip and restarts the clip's frames.
    void ChainClip(int behavior);
    // The turn-with-ball record of the shared status.
    void WriteTurnSnapshot(int facing);
};
