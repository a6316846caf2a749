// One match official (chief referee, linesman or fourth official). Like a
// player he acts through a command (what to do) that starts states (how,
// frame by frame); one object of each command and state lives inside him.
// The team manager holds the four officials and sets them up; the referee
// pools drive them.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeCmd_Emotion.h"
#include "src/game/ai/officials/RefereeCmd_RaiseCard.h"
#include "src/game/ai/officials/RefereeCmd_RunTo.h"
#include "src/game/ai/officials/RefereeCmd_TurnOn.h"
#include "src/game/ai/officials/RefereeCmd_Wait.h"
#include "src/game/ai/officials/RefereeState_Emotion.h"
#include "src/game/ai/officials/RefereeState_RaiseCard.h"
#include "src/game/ai/officials/RefereeState_RunTo.h"
#include "src/game/ai/officials/RefereeState_TurnOn.h"
#include "src/game/ai/officials/RefereeState_Wait.h"
#include "src/game/ai/officials/RefereeTypes.h"
#include "src/game/ai/player/IPlayer.h"

class CAnimationManager;
class CPlayerAnimationLibrary;
class CTeam;
struct _TeamShareStatus;

// An official's animation: clip clock and drawing data.
struct _RefereeActionRecord {
    // Position in the clip; +512 per 33 ms. Held in 32 bits: a clip longer
    // than about 4.2 s has a length of 65,536 or more and must still end.
    int32_t m_nTime = 0;
    int32_t m_nLength = 0;           // the clip's period >> 1
    int32_t m_eAction = REFEREE_ACTION_STAND;
    void* m_pAnimationSet = nullptr;  // the clip's animation set (presenter's slot)
    int16_t m_nLoop = 0;             // wraps of a looping clip; 1 once a one-shot clip ended
    uint16_t m_nRenderAngle = 0;     // angle copy for drawing
    int8_t m_bMirror = 0;            // clip played mirrored
    M3DXVector3 m_vRenderPos;        // position >> 4
    M3DXVector3 m_vPrevRenderPos;
    // Set by the TurnOn state when a turn ends.
    uint8_t m_bTurnEnded = 0;
    int32_t m_eTurnEndAction = REFEREE_ACTION_STAND;
    uint16_t m_nTurnEndAngle = 0;
};

// An official's movement: speeds, positions, velocity, facing, the ball
// relation and the behaviour.
struct _RefereeMotionRecord {
    enum {
        kWalkSpeed = 206,
        kBriskWalkSpeed = 550,
        kRunSpeed = 705,
        kFourthSpeed = 1043,
        kBackPercent = 60,
    };
    int16_t m_nSpeedWalk = 0;
    int16_t m_nSpeedBriskWalk = 0;
    uint16_t m_nSpeedRun = 0;
    int16_t m_nSpeedFourth = 0;
    int16_t m_nBackPercent = 0;
    M3DXVector3 m_vPos;
    M3DXVector3 m_vPrevPos;
    M3DXVector3 m_vDest;             // y always 0
    M3DXVector3 m_vVelocity;         // displacement per 50 ms
    int32_t m_nTargetSpeed = 0;
    int32_t m_nSpeed = 0;
    uint16_t m_nDir = 0;             // 0..15
    uint16_t m_nAngle = 0;
    uint16_t m_nBallDir = 0;         // direction to the ball, 0..15
    int32_t m_nBallAngle = 0;
    int32_t m_nBallDist = 0;
    REFEREE_BEHAVIOR m_nBehavior = 0;
    REFEREE_BEHAVIOR m_nPrevBehavior = 0;
};

class CReferee : public IPlayer {
public:
    enum {
        kOffPitchZ = -155648,  // z of an official parked beside the pitch
    };

    CReferee();
    ~CReferee() override;

    CReferee(const CReferee&) = delete;
    CReferee& operator=(const CReferee&) = delete;

    M3DXVector3 GetCommonPosition() override;
    int GetPersonType() override { return PERSON_TYPE_REFEREE; }

    // Links the official to the shared status and the presenter and sets up
    // his commands, states and speeds.
    void Initialize(_TeamShareStatus* status, CAnimationManager* presenter);

    // Per frame: decisions, movement and animation.
    void UpdateRefereeAI();
    void UpdatePosition();
    void AdvanceFrame();
    void UpdateState();
    void UpdateCommand();

    // Command and state switching.
    void SetCommand(REFEREE_COMMAND n, void* param);
    void SetState(REFEREE_STATE n, void* param);
    void ResumeState(REFEREE_STATE n);
    void CancelCurrentCommand();
    void SwitchToDefaultCommand();
    bool IsCommandFinished();
    bool IsStateFinished();
    void Reset();

    void SetAvailable(bool on) { m_nAvailable = on ? REFEREE_ON : REFEREE_OFF; }
    // The clip library the official's clip slots come from (the presenter's
    // referee clips); without one every clip is empty (length 0, one frame).
    void SetAnimationLibrary(CPlayerAnimationLibrary* library) { m_pAnimLibrary = library; }
    void SetPosition(const M3DXVector3* pos);
    void SetRotation(int angle);

    // Animation.
    void SetBehavior(REFEREE_BEHAVIOR b);
    REFEREE_BEHAVIOR GetBehavior() const { return m_Motion.m_nBehavior; }
    void SetCurrentAction(REFEREE_ACTION a, int8_t mirror, int startOffset);
    void GetCurrentAction(REFEREE_ACTION* out, int8_t* mirrorOut) const;
    int GetBestDirTurnToBall();
    // Whether a behaviour's clip loops (slow walk, walk, run, backward run
    // and the two side-step loops); all others play once and hold.
    static bool IsLoopingBehavior(REFEREE_BEHAVIOR b);
    // The clip and mirror flag of a behaviour (0..46; others give stand).
    static void GetActionOfBehavior(REFEREE_BEHAVIOR b, REFEREE_ACTION* action, int8_t* mirror);
    // Frame count of a clip (its slot's frames; 1 without a library).
    int GetClipFrameCount(int action);

    // Helpers of the commands and states.
    int GetMatchState() const;
    // The logic frame time in ms (at least 1).
    static int GetFrameTime();
    // The team stored with the current match state (null when none).
    CTeam* GetMatchStateTeam() const;
    // The wanted direction: the direction to the ball.
    int GetWantedDir() const { return m_Motion.m_nBallDir & 15; }

    // The command or state object of a number (null for 0 and unknown).
    CRefereeCommand* GetCommandObject(int n);
    CRefereeState* GetStateObject(int n);

    REFEREE_TYPE m_eType = REFEREE_TYPE_CHIEF;
    int32_t m_nAvailable = REFEREE_OFF;
    CRefereeCmd_Wait m_CmdWait;
    CRefereeCmd_RunTo m_CmdRunTo;
    CRefereeCmd_TurnOn m_CmdTurnOn;
    CRefereeCmd_Emotion m_CmdEmotion;
    CRefereeCmd_RaiseCard m_CmdRaiseCard;
    CRefereeState_Wait m_StateWait;
    CRefereeState_RunTo m_StateRunTo;
    CRefereeState_TurnOn m_StateTurnOn;
    CRefereeState_Emotion m_StateEmotion;
    CRefereeState_RaiseCard m_StateRaiseCard;
    CRefereeCommand* m_pCurCommand = nullptr;
    CRefereeState* m_pCurState = nullptr;
    _RefereeActionRecord m_Action;
    _RefereeMotionRecord m_Motion;
    CAnimationManager* m_pAnimationManager = nullptr;
    _TeamShareStatus* m_pShareStatus = nullptr;
    int32_t m_nCurCommand = REFEREE_COMMAND_NONE;
    int32_t m_nPrevCommand = REFEREE_COMMAND_NONE;
    int32_t m_nCurState = REFEREE_STATE_NONE;
    int32_t m_nPrevState = REFEREE_STATE_NONE;
    int8_t m_bSignalFlag = 0;   // the referee pools' signal flag
    int32_t m_nAppearance = 0;  // 0..2, the presenter's choice
    CPlayerAnimationLibrary* m_pAnimLibrary = nullptr;
};
