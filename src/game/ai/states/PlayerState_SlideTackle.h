// Player state 15: sliding tackle. The slider goes in along his facing,
// tests the ball and the opponent's body over a window of clip frames, and
// on contact takes the ball away (and may knock the opponent over). While
// the slide runs no other state can start.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record of both tackles (filled by the caller on its stack, copied
// by Start).
struct _State_Param_Tackle {
    int32_t m_nBehavior = 0;  // 146/220 standing; 147, 148/149 slide
    int32_t m_nDir = 0;  // facing at the end; knock direction
    int32_t m_nTurn = 0;  // body turn until the key frame, sixteenths
    M3DXVector3 m_vRunUp;  // displacement over the run-up
    int32_t m_nContactLow = 0;  // ball height band
    int32_t m_nContactHigh = 0;
};

// Commentary and effect slots of the tackles.
enum {
    TACKLE_SFX_TACKLE = 22,
    TACKLE_SFX_CROWD_EXCITEMENT_A = 72,
    TACKLE_SFX_CROWD_EXCITEMENT_B = 73,
    TACKLE_SFX_CROWD_NEGATIVE_B = 77,
    TACKLE_VFX_NICE_TACKLE = 4912,         // "vfx_nice_tackle"
    TACKLE_VFX_DEFENSER_TACKLE_01 = 4784,  // "vfx_defenser_tackle_01"
    TACKLE_VFX_DEFENSER_TACKLE_02 = 4788,  // "vfx_defenser_tackle_02"
    TACKLE_VFX_HES_WELL_IN = 4881,         // "vfx_hes_well_in"
    TACKLE_VFX_BALL_STOLEN = 4763,         // "vfx_ball_stolen"
    TACKLE_VFX_LOSES_BALL = 4894,          // "vfx_loses_ball"
    TACKLE_VFX_DEFENCE = 4780,             // "vfx_defence"
    TACKLE_VFX_TOUGH_ON_BALL = 5041,       // "vfx_tough_on_ball"
    TACKLE_VFX_ELUDE_DEFENDER = 4792,      // "vfx_elude_defender"
    TACKLE_VFX_UNTOUCHABLE = 5042,         // "vfx_untouchable"
    // Readings of a recorded name: falling, rising, flat.
    TACKLE_NAME_FALLING = 462,
    TACKLE_NAME_RISING = 463,
    TACKLE_NAME_FLAT = 464,
};

class CPlayerState_SlideTackle : public CPlayerState {
public:
    enum { kState = 15 };
    enum {
        kBehaviorSlide = 147,
        kBehaviorSlideLeft = 148,
        kBehaviorSlideRight = 149,
        kAimDistance = 18432,      // a nearer target is aimed at straight
        kMaxTurn = 8192,           // 45 degrees
        kOffFacingReach = 900,     // the reach toward a ball off the facing
        kKnockDistance = 10800,
        kMaxBallDistance = 19200,
        kHeightMargin = 512,
        kBodyRadius = 2400,
        kCommentaryX = 40960,
        kUntouchableDistance = 9999,
        kRecentTackle = 100,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // Knocks the ball to the slider's position plus distance along dir and
    // starts the ball's flight timer.
    void SendBallReflect(int distance, int dir);
    // The slide's own ball test: the ball within ability 5 x 4 + 2,100 of the
    // point `reach` along dir, inside the height band; never a held ball or
    // one 19,201 or more away.
    bool CheckCanCollideBall(int reach, int dir, int low, int high);
    // The focus player is his team's goalkeeper and holds the ball.
    bool IsBallHoldByGK();

    // --- shared by both tackles ---------------------------------------------
    // The focus player when he is an opponent of p, else null.
    static CPlayer* OpposingFocus(CPlayer* p);
    // The ball is taken: the victim loses it (LoseBallInertia unless he is
    // already in the Foul command), the tackler touches and releases it, and
    // the team manager learns that a tackle loosened the ball.
    static void WinBall(CPlayer* tackler, CPlayer* victim, bool slide);
    // A body contact with the victim: he loses the ball and, unless he is in
    // a Foul command of another kind than 8 and 9, is knocked away.
    static void HitBody(CPlayer* tackler, CPlayer* victim, int8_t knocked, int8_t won);
    // Commentary: a player's recorded name in a reading, then a phrase;
    // nothing when his name has no recording.
    static void SayName(CPlayer* p, int reading, int phrase);
    // The stream slot of a player's recorded name in a reading, -1 for none.
    static int NameSlot(CPlayer* p, int reading);
    // Ten times a real frame count, used as a divisor: never below 1, since
    // the key-frame file may give 0 frames.
    static int SafeDivisor(float frames);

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
    int32_t m_nLastReach = 0;  // the reach of the last ball test
};
