// Player state 11: short pass.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_ShortPass {
    int32_t m_nBehavior = 0;  // the kick animation
    int32_t m_nKickDir = 0;  // direction to the target; facing at the end
    int32_t m_nTurn = 0;  // body turn during the run-up, sixteenths
    M3DXVector3 m_vRunUp;  // displacement to the key frame
    int32_t m_nContactLow = 0;  // ball height band at contact
    int32_t m_nContactHigh = 0;
    int32_t m_nResumeState = 0;  // state to resume; 0 none
    M3DXVector3 m_vTarget;  // where the ball is to go
    int8_t m_bThrough = 0;  // play ahead of the receiver
    CPlayer* m_pReceiver = nullptr;  // may be null
    int32_t m_nPower = 0;  // not read by the state
    int8_t m_bFlat = 0;  // no vertical run-up
};

// The kick cycle that the pass states share: run-up to the key frame,
// contact attempts inside the key-frame window, the kick, the speed after the
// key frame and the end of the clip. The state keeps the values; these steps
// work on them.
struct KickCycle {
    // Vertical run-up constant and floor of a kick behaviour in a state;
    // false when the behaviour has none.
    static bool VerticalRunUp(int state, int behavior, int* constant, int* floor);
    // Start steps shared by the kick states: fills the key-frame record,
    // adjusts the run-up, sets the run-up velocity, the end frame, the start
    // angle (taken from an interrupted turn), the clock and the frame, and
    // starts the clip. `airAlways` makes the nearest opponent jump for an
    // airborne kick even with the flat flag.
    static void Start(CPlayerState& st, int behavior, int turn, M3DXVector3& runUp, int8_t flat, bool airAlways,
                      _PlayerKeyFrameInfo& key, M3DXVector3& velocity, int32_t& endFrame, int32_t& clock,
                      int32_t& frame, int32_t& prevFrame, int32_t& startDegree, int32_t& totalTurn);
    // The body angle and facing an interrupted turn has reached (taken the
    // short way round); false when the player was not turning.
    static bool InterruptedTurn(CPlayer* p, int* degree, int* dir);
    // Speed after the key frame along degree; the body comes down to the
    // ground 200 units a frame.
    static void AfterKeyFrame(CPlayerState& st, int speed, int degree);
    // Clock step and the body turn of the run-up; returns the new frame.
    static int AdvanceClock(CPlayerState& st, int32_t& clock, int32_t frame, int key, int startDegree, int totalTurn);
    // The kick record of the shared status: kicker, owner before the kick,
    // the ball's position.
    static void WriteKickRecord(CPlayer* kicker, CPlayer* ownerBefore);
    // The kicker's team's available player nearest to a point.
    static CPlayer* NearestTeamMate(CPlayer* kicker, const M3DXVector3& point);
    // The clip's frame count (1 without a clip library).
    static int ClipFrames(const CPlayer* p, int action);
    // Marks a training step complete in a training match.
    static void TrainingStep(CPlayer* p, int step);
};

class CPlayerState_ShortPass : public CPlayerState {
public:
    enum { kState = 11 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    // The contact attempt at the key frame; true when the ball was kicked.
    bool TryKick();
    // One-two bookkeeping: a human kicker with a one-two request passing to
    // a computer team-mate makes him the wall. Runs once per pass.
    void CheckOneTwo();

    _State_Param_ShortPass m_Param;
    _PlayerKeyFrameInfo m_KeyFrame;
    M3DXVector3 m_vRunUpVelocity;
    int32_t m_nEndFrame = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nStartDegree = 0;
    int32_t m_nTotalTurn = 0;
    int8_t m_bKicked = 0;
    int8_t m_bOneTwoDone = 0;
    int32_t m_nStartMatchState = 0;  // the match state at Start
};
