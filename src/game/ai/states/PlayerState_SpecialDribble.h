// Player state 14: the skill moves of a ball carrier (cross-over step 140,
// flip-flap 141/142, roulette 143/144, drag-back 145). Each is a timed
// script: at fixed times of the state's clock the velocity changes and, if
// the ball is within reach, it is nudged by a soft deflection. The carrier
// keeps the ball throughout.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_SpecialDribble {
    int32_t m_nBehavior = 0;  // 140-145
    int8_t m_bFlag = 0;  // not used by the state
    M3DXVector3 m_vMove;  // drag-back displacement
};

class CPlayerState_SpecialDribble : public CPlayerState {
public:
    enum { kState = 14 };
    enum {
        BEH_CROSSOVER = 140,
        BEH_FLIPFLAP = 141,
        BEH_FLIPFLAP_MIRROR = 142,
        BEH_ROULETTE = 143,
        BEH_ROULETTE_MIRROR = 144,
        BEH_DRAGBACK = 145,
        VAR_TURN45_FRIC = 253,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    // Whether the ball lies at reach along direction dir now (never while
    // another player is the focus player).
    bool CheckCanTouchBall(int reach, int dir);
    // A soft deflection that reaches target with the given end speed.
    void SendBallToDest(const M3DXVector3& target, int endSpeed);

    _State_Param_SpecialDribble m_Param;
    int32_t m_nBehavior = 0;
    M3DXVector3 m_vBallTarget;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nEndFrame = 0;
    int8_t m_bTouched[3] = {};  // one per touch
    int8_t m_bRanWithBall = 0;
    int32_t m_nFacing = 0;      // the facing at the start of the move
    int32_t m_nFrameMs = 0;     // the scaled time of the current frame

private:
    // While the clock is at t ms (the key-frame window of this frame).
    bool At(int ms);
    // The frame counter has just reached frame n.
    bool AtFrame(int n) const { return m_nFrame >= n && m_nPrevFrame < n; }
    bool IsFocus() const;
    // The cross-over push: run speed x 6 + 1,200 ahead along the facing.
    void PushCrossOver(int speed);
    // Pad or coach break-off of the cross-over and the late drag-back; true
    // when it ended the frame.
    bool CheckBreakOff();
    void FlipFlap(int side);
    void Roulette();
    void DragBack();
};
