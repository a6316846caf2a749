// State 3: the official turns, in small steps while moving or with a
// turning clip.
#pragma once

#include "src/game/ai/officials/RefereeState.h"

// Parameter record of the TurnOn state.
struct _RefereeTurnOnParam {
    int32_t m_nDir = -1;          // -1: the direction to the ball
    int32_t m_nResumeState = 0;   // state to resume afterwards, 0 none
    int8_t m_bFaceWanted = 0;     // 1: turn to the direction to the ball
};

class CRefereeState_TurnOn : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_TURNON; }
    // param: a _RefereeTurnOnParam.
    void Start(void* param) override;
    void Update() override;

    int8_t m_bClipTurn = 0;
    int8_t m_bWalkTurn = 0;
    int32_t m_nFrameTotal = 0;   // 50 ms frames
    int32_t m_nStartAngle = 0;
    int32_t m_nAngleStep = 0;    // per 50 ms
    int32_t m_nFrame = -1;       // 50 ms units since the turn began
    int32_t m_nMilliseconds = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nTargetDir = 0;    // 0..15
    int32_t m_nResumeState = 0;
    int32_t m_nFaceWanted = 0;   // low byte is the flag

private:
    bool IsLinesmanInOpenPlay() const;
    // Hands back to the state to resume, or to standing.
    void Finish();
};
