// Player state 12: long pass and cross.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/states/PlayerState_ShortPass.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_LongPass {
    int32_t m_nBehavior = 0;  // the kick animation
    int32_t m_nKickDir = 0;  // direction to the target; facing at the end
    int32_t m_nTurn = 0;  // body turn during the run-up, sixteenths
    M3DXVector3 m_vRunUp;  // displacement to the key frame
    int32_t m_nContactLow = 0;  // ball height band at contact
    int32_t m_nContactHigh = 0;
    int32_t m_nResumeState = 0;  // state to resume; 0 none
    M3DXVector3 m_vTarget;  // y carries the pass power
    CPlayer* m_pReceiver = nullptr;  // may be null
    int32_t m_nKind = 0;  // 0 lofted, 1 long through, 2 and 8 cross in the attack area
    int8_t m_bFlat = 0;  // no vertical run-up
};

class CPlayerState_LongPass : public CPlayerState {
public:
    enum { kState = 12 };
    enum {
        kKindHumanCross = 2,   // the human's long-pass input
        kKindPresetCross = 8,  // the coach presets' crosses
        kFullPower = 100,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    // The contact attempt at the key frame; true when the ball was kicked.
    bool TryKick();
    // The curl of a corner kicked as a cross: 13, -13 or 0.
    int CornerCurl();
    static bool IsFakeCross(int behavior) { return behavior == 100 || behavior == 101 || behavior == 237 || behavior == 238; }
    // The line that comments a kick of this flight; ballBefore is the
    // FOOTBALLSTATE the ball arrived with, target where it is sent.
    void PlayPassCommentary(int state, int ballBefore, const M3DXVector3& target);
    // The receiver of the long pass being played; null when none.
    CPlayer* GetReceiver() const { return m_Param.m_pReceiver; }

    _State_Param_LongPass m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    M3DXVector3 m_vRunUpVelocity;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int8_t m_bKicked = 0;
    M3DXVector3 m_vFakeCrossPush;
    int32_t m_nPower = 0;  // the pass power, 0-100
    int32_t m_nStartMatchState = 0;  // the match state at Start
    int32_t m_nBallState = 0;  // FOOTBALLSTATE of the last kick, 0 before it
    int8_t m_bFakeCrossPlayed = 0;
};
