// Player state 15: sliding tackle.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Tackle {
    int32_t m_nBehavior = 0;  // 146/220 standing; 147, 148/149 slide
    int32_t m_nDir = 0;  // facing at the end; knock direction
    int32_t m_nTurn = 0;  // body turn until the key frame, sixteenths
    M3DXVector3 m_vRunUp;  // displacement over the run-up
    int32_t m_nContactLow = 0;  // ball height band
    int32_t m_nContactHigh = 0;
};

class CPlayerState_SlideTackle : public CPlayerState {
public:
    enum { kState = 15 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    _State_Param_Tackle m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    CPlayer* m_pVictim = nullptr;
    int8_t m_bWon = 0;
    int8_t m_bBodyHit = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int32_t m_nStartDir = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int32_t m_nTurnPerFrame = 0;
};
