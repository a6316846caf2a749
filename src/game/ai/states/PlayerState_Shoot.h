// Player state 13: shot.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Shoot {
    int32_t m_nBehavior = 0;  // the kick animation
    int32_t m_nKickDir = 0;  // direction to the target; facing at the end
    int32_t m_nTurn = 0;  // body turn during the run-up, sixteenths
    M3DXVector3 m_vRunUp;  // displacement to the key frame
    int32_t m_nContactLow = 0;  // ball height band at contact
    int32_t m_nContactHigh = 0;
    int32_t m_nResumeState = 0;  // state to resume; 0 none
    M3DXVector3 m_vAim;  // aim point
    int32_t m_nPower = 0;  // nominally 0-100
    int32_t m_nCurve = 0;  // side spin
    int8_t m_bFlat = 0;  // no vertical run-up
};

class CPlayerState_Shoot : public CPlayerState {
public:
    enum { kState = 13 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    _State_Param_Shoot m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    M3DXVector3 m_vRunUpVelocity;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int8_t m_bKicked = 0;
    int8_t m_bFake = 0;
    M3DXVector3 m_vFakePush;
};
