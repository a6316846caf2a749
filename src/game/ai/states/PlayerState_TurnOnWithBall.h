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

class CPlayerState_TurnOnWithBall : public CPlayerState {
public:
    enum { kState = 7 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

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
};
