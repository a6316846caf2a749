// Player state 13: shot. Every shot at goal (ground and lofted shots,
// volleys, headers, the bicycle kick, the diving header, lobs, shots from a
// slide and the fake shot) runs the kick cycle: run-up to the clip's key
// frame, one contact attempt per frame inside the key-frame window, the kick,
// the speed after the key frame and the end of the clip. What is particular
// to shots: power floors and caps by behaviour, the aim error by the
// shooter's ability, the speed and angle adds that shape the flight, the
// shot bookkeeping for the goal rating and the statistics, and the sound.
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

    // The flight's speed add (0 while the shot physics are on) and angle
    // add, from the shooter's speed, how far he turns from his facing to the
    // aim and, for the angle, the body contact he is in.
    int GetShootSpeedAdd();
    int GetShootAngleAdd();

    // Half-width of a human shooter's aim error in hundreds of units (40 at
    // ability 60 or less, 0 at 99).
    static int HumanAimRange(int ability);
    // Spread of a CPU shooter's aim error in 16-bit angle units (4,096 at
    // ability 60 or less, 910 at 99).
    static int CpuAimSpread(int ability);
    // The goal-rating kind of a shot with this behaviour; keeperBeaten when
    // the opposing goalkeeper stands nearer the halfway line than the shooter.
    static int ShootTypeOfBehavior(int behavior, bool keeperBeaten);
    // The ball movement (2 shot, 3 lob) of a behaviour.
    static int BallStateOfBehavior(int behavior);
    // The power a behaviour kicks with (floor and caps), physics switch off
    // when physicsOn is false.
    static int AdjustPower(int behavior, int power, bool physicsOn);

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
    // Key frame and entry frame as used (bounded), the match state at Start.
    int32_t m_nKeyFrame = 0;
    int32_t m_nEntryFrame = 0;
    int32_t m_nMatchStateAtStart = 0;
    // Started without a record: nothing is kicked and the state ends.
    int8_t m_bNoRecord = 0;
    // What the kick did, for the match's reports: the clip frame and clock
    // of the kick (-1 before), the aim error (z units for a human shooter,
    // angle units for a CPU shooter) and the power the ball was given.
    int32_t m_nKickFrame = -1;
    int32_t m_nKickMs = -1;
    int32_t m_nHumanAimError = 0;
    int32_t m_nCpuAimError = 0;
    int32_t m_nKickPower = 0;
    M3DXVector3 m_vKickAim;
    // The shot's commentary line was considered (once per shot).
    int8_t m_bCommented = 0;

private:
    // The contact attempt inside the key-frame window; true when it kicked.
    bool TryKick();
    // Moves the aim by the shooter's aim error; may change the power.
    void ApplyAimError(M3DXVector3& aim, int& power, int& humanError);
    // The kick's bookkeeping; the shot is booked in the statistics and the
    // shooter's score sheet only when counted.
    void KickBookkeeping(bool counted);
    void PlayKickSound(int behavior);
    // The line that comments the shot, once, just after the kick.
    void PlayShotCommentary();
    void ApplySpeedAfterKeyFrame();
    void Finish();
};
