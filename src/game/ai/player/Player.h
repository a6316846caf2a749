// One footballer on the pitch. A player owns one object of each of the
// twenty player commands and of the twenty-four player states; at any time
// one command and one state are current. The command is run every frame and
// starts states; the state is run every frame, sets behaviours, moves the
// player and touches the ball. The team AI reaches a player only by giving
// him a command.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/IPlayer.h"
#include "src/game/ai/player/PlayerTypes.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/player/PlayerCmd_Wait.h"
#include "src/game/ai/player/PlayerCmd_InputHandle.h"
#include "src/game/ai/player/PlayerCmd_GK_Wait.h"
#include "src/game/ai/player/PlayerCmd_GK_RushOut.h"
#include "src/game/ai/player/PlayerCmd_RunTo.h"
#include "src/game/ai/player/PlayerCmd_GetBall.h"
#include "src/game/ai/player/PlayerCmd_Foul.h"
#include "src/game/ai/player/PlayerCmd_SlideTackle.h"
#include "src/game/ai/player/PlayerCmd_Tackle.h"
#include "src/game/ai/player/PlayerCmd_Dribble.h"
#include "src/game/ai/player/PlayerCmd_TurnOn.h"
#include "src/game/ai/player/PlayerCmd_ShortPass.h"
#include "src/game/ai/player/PlayerCmd_LongPass.h"
#include "src/game/ai/player/PlayerCmd_Shoot.h"
#include "src/game/ai/player/PlayerCmd_LoseBallInertia.h"
#include "src/game/ai/player/PlayerCmd_Press.h"
#include "src/game/ai/player/PlayerCmd_ThrowIn.h"
#include "src/game/ai/player/PlayerCmd_Placement.h"
#include "src/game/ai/player/PlayerCmd_Emotion.h"
#include "src/game/ai/player/PlayerCmd_AssistKick.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/states/PlayerState_Wait.h"
#include "src/game/ai/states/PlayerState_TurnOn.h"
#include "src/game/ai/states/PlayerState_RunOn.h"
#include "src/game/ai/states/PlayerState_RunTo.h"
#include "src/game/ai/states/PlayerState_Trap.h"
#include "src/game/ai/states/PlayerState_Inertia.h"
#include "src/game/ai/states/PlayerState_TurnOnWithBall.h"
#include "src/game/ai/states/PlayerState_RunToWithBall.h"
#include "src/game/ai/states/PlayerState_DribbleSide.h"
#include "src/game/ai/states/PlayerState_Foul.h"
#include "src/game/ai/states/PlayerState_ShortPass.h"
#include "src/game/ai/states/PlayerState_LongPass.h"
#include "src/game/ai/states/PlayerState_Shoot.h"
#include "src/game/ai/states/PlayerState_SpecialDribble.h"
#include "src/game/ai/states/PlayerState_SlideTackle.h"
#include "src/game/ai/states/PlayerState_Tackle.h"
#include "src/game/ai/states/PlayerState_GK_GuardMove.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "src/game/ai/states/PlayerState_GK_KickOut.h"
#include "src/game/ai/states/PlayerState_GK_RunWithBall.h"
#include "src/game/ai/states/PlayerState_ThrowIn.h"
#include "src/game/ai/states/PlayerState_Placement.h"
#include "src/game/ai/states/PlayerState_Emotion.h"
#include "src/game/ai/states/PlayerState_WarmUp.h"

class CAIPool;
class CAnimationManager;
class CPlayerAnimationLibrary;
class CFootBall;
class CInput;
class CTeam;
struct _PlayerDataBase;
struct _PlayerStatistic;
struct _TeamShareStatus;

class CPlayer : public IPlayer {
public:
    enum {
        kTacticOverrides = 11,
        kCommandCount = PLAYER_COMMAND_COUNT,  // table entries, 0 unused
        kStateCount = PLAYER_STATE_COUNT,
        kTouchTakeOverFrames = 10,
    };

    CPlayer();
    ~CPlayer() override;
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // --- IPlayer -----------------------------------------------------------
    M3DXVector3 GetCommonPosition() override;
    int GetPersonType() override { return PERSON_TYPE_PLAYER; }

    // --- Set-up ---------------------------------------------------------------
    // Links the player to the match and builds his commands and states.
    void Initialize(_TeamShareStatus* share, CAnimationManager* presenter);
    // Re-initialises all command objects (entries 1-20) in number order.
    void InitAllPlayerCmd();
    // Re-initialises all state objects (entries 1-24) in number order.
    void InitAllPlayerState();
    // Called by a command's Initialize: stores it at entry type.
    void RegisterCommand(int type, CPlayerCommand* command);

    // --- Commands and states ------------------------------------------------
    // Makes command cmd current and calls its OnCommand with param (read only
    // during the call). Command 0 leaves the player without a command;
    // numbers outside 0-20 are ignored.
    void SetCommand(PLAYER_COMMAND cmd, void* param);
    // Starts state with its start record. Numbers outside 1-24 are ignored.
    void SetState(PLAYER_STATE state, void* param);
    // Resumes a paused RunTo or RunToWithBall.
    void ResumeState(PLAYER_STATE state);
    void CancelCurrentCommand();
    int8_t IsCommandFinished();
    int8_t IsStateFinished();
    // Gives the command the player returns to when his work is done.
    void SwitchToDefaultCommand();
    void UpdateCommand();
    void UpdateState();
    // The per-frame AI step: pad, state, command.
    void UpdatePlayerAI();
    // The command and state objects; null for numbers outside 1-20 / 1-24.
    CPlayerCommand* GetPlayerCommand(int n);
    CPlayerState* GetPlayerState(int n);

    // --- Control ------------------------------------------------------------
    // Binds (or with null unbinds) a human's pad.
    void SetInputHandle(CInput* input);
    // Control mode 2 (CPU) with the flag set, else 0 (not available).
    void SetAvailable(int8_t flag);
    // The own team's index (0 or 1).
    int GetTeamID();

    // --- Behaviours and animation actions -----------------------------------
    // Turns a behaviour (PLAYER_BEHAVIOR 0-345) into the clip to play; the
    // flag matters only to the goalkeeper.
    void SetBehavior(int behavior, int8_t flag);
    int GetBehavior() const { return m_Move.m_nBehavior; }
    // Starts clip action, with a cross-fade from the current clip.
    int SetCurrentAction(int action, int8_t mirror, int start, int8_t scale);
    // Moves the clip's time on by one frame and handles the clip's end.
    void AdvanceFrame();
    void GetCurrentAction(int* action, int8_t* mirror) const;
    static bool IsStandAction(int action);
    static bool IsCrouchAction(int action);
    // The goalkeeper behaviour that plays a goalkeeper clip (150 for none).
    int GetGKSaveBehaviorFromAction(int action, int8_t mirrored) const;
    // The clip library the player takes clip lengths and sets from (the
    // presenter's); without one a clip is one frame long.
    void SetAnimationLibrary(CPlayerAnimationLibrary* library) { m_pAnimLibrary = library; }

    // --- Movement, acceleration and pitch zones --------------------------------
    // Moves the player by his velocity over the frame time.
    void UpdatePosition();
    void HandleAcceleration();
    // Length of the logic frame in ms (never 0); scaled by the clip's speed
    // when actionSpeed is set.
    int GetTickTimeOffset(bool actionSpeed, bool spare = false);
    void SetRotation(int angle);
    void SetPosition(const M3DXVector3& pos);
    void SetPosition(const M3DXVector3* pos) { if (pos) m_Move.m_vPos = *pos; }
    bool IsCloseingToTheBall();
    // Slot (1-10) of the nearest opposing outfield player closer than maxDist.
    int bHaveNearOpPlayer(int maxDist);
    // Zone tests; side 0 is the end his team attacks, 1 its own end.
    bool IsNearForbiddenZone(int8_t side);
    bool IsInForbiddenZone(int8_t side);
    bool IsInSmallForbiddenZone(int8_t side);
    bool IsInLongPassZone(int8_t side);

    // --- Condition, fatigue and run speeds ---------------------------------
    void SetupPlayerDataBaseAndStatistic(int squadRecord);
    void ApplyPlayerStatistics();
    int UpdateFatigue();
    void IncreaseFatigue(int amount);
    void RecoverFatigueAfterRest(int half);
    int GetCurrentFatigue() const;
    bool CheckInjury(int chance);
    void UpdateRunSpeeds();
    void UpdatePlayerRunSpeeds();
    int GetPlayerTactic(int slot);
    void SetPlayerTactic(int slot, int value);
    uint8_t GetPlySubstitutionIdx();
    static int MakeValuePercent(int value, int percent);
    int GetPlayerHeartBeatMaxDes();
    static int GetPlayerShooeStyle(_PlayerDataBase* player, int index, int* styles);
    // Fatigue limit for a stamina ability.
    static int GetFatigueLimit(int stamina);

    // --- Ball services used here ----------------------------------------------
    void ClearSpecialDribble();
    int GetTackleReaction();
    int GetSlideTackleReaction(int dir);
    void LoseBall();
    bool IsOneTwoPassPlayer();

    // --- Ball contact, possession and field tests ---------------------------
    // --- end ball contact ----------------------------------------------------

    // --- Getting the ball ------------------------------------------------------
    // --- end getting the ball -------------------------------------------------

    // --- Pass and shot targets, kicks ----------------------------------------
    // --- end targets and kicks ------------------------------------------------

    // --- Shared-status views ------------------------------------------------
    CFootBall* GetShareBall() const;
    CPlayer* GetShareBallOwner() const;
    int GetShareMatchState() const;
    int GetSharePlacementState() const;
    // The goalkeeper (of either team) who holds the ball, null for none.
    CPlayer* GetBallHoldingKeeper() const;

    // 1. Team-AI words.
    int32_t m_nTacticOverride[kTacticOverrides];
    int32_t m_nOwnTactic;
    int32_t m_DefendRect[4];
    int32_t m_nTeamAIWork[3];
    int32_t m_nDefenceLine;
    int32_t m_nTeamAIWork2[4];
    int32_t m_nThreatLine;
    // 2. Data links.
    _PlayerDataBase* m_pDataBase;
    uint8_t* m_pAbility;
    _PlayerStatistic* m_pStatistic;
    int32_t m_nInjuryChance;
    int8_t m_bInjured;
    int32_t m_nShootSide;
    // 3. Command and state tables (pointers into the objects below).
    CPlayerCommand* m_pCommand[kCommandCount];
    CPlayerState* m_pState[kStateCount];
    // 4. Current objects and the pad.
    CPlayerCommand* m_pCurCommand;
    CPlayerState* m_pCurState;
    CInput* m_pInput;
    // 5. Action record.
    _PlayerAction m_Action;
    // 6. Team, slot, control mode and formation place.
    CTeam* m_pTeam;
    CTeam* m_pOpTeam;
    int16_t m_nSlot;
    int32_t m_nControl;
    int8_t m_nBaseCol;
    int8_t m_nBaseRow;
    int8_t m_nZoneBack;
    int8_t m_nZoneForward;
    int8_t m_nZoneSide1;
    int8_t m_nZoneSide2;
    int32_t m_nFormationLine;
    int32_t m_nFormationPost;
    int32_t m_nCoverSlot;
    int32_t m_nAttackTactic;
    int32_t m_nStrategyCol;
    int32_t m_nStrategyRow;
    // 7. Move record.
    _PlayerMove m_Move;
    // 8. Presenter, shared status and the rest.
    CAnimationManager* m_pAnimManager;
    _TeamShareStatus* m_pShare;
    int32_t m_nPresenterWork;
    int32_t m_nReplaySaveTimer;
    _CoachPreset m_CoachPreset;
    int16_t m_nPresetDribbleKind;
    int16_t m_nPresetDribbleParam;
    int8_t m_bGKGuardFlag;
    int32_t m_nCommandLock;
    int32_t m_nRushDelay;
    int32_t m_nRushFrames;
    int8_t m_bGKOneOnOne;
    int32_t m_nRushWork;
    int32_t m_nTouchFrames;
    int8_t m_bBallControlled;
    int8_t m_bAfterFastDribbled;
    int8_t m_bAccelStarted;
    _GetBallSearch m_GetBallSearch;
    // The clip library (not owned; null without a presenter).
    CPlayerAnimationLibrary* m_pAnimLibrary;
    // The two fast speeds before the side's speed scaling.
    uint16_t m_nBaseSpeedFast;
    uint16_t m_nBaseSpeedFastBall;

    // Offset of the player from his formation place (x, z) as the match
    // set-up screens edit it.
    int32_t m_formationOffset[2];

    // Ball contact and possession data.
    // (end ball contact data)
    // Get-ball data.
    // (end get-ball data)
    // Target and kick data.
    // (end target and kick data)

    // The command objects, one of each (entry n of m_pCommand points here).
    CPlayerCmd_Wait m_CmdWait;
    CPlayerCmd_InputHandle m_CmdInputHandle;
    CPlayerCmd_GK_Wait m_CmdGKWait;
    CPlayerCmd_GK_RushOut m_CmdGKRushOut;
    CPlayerCmd_RunTo m_CmdRunTo;
    CPlayerCmd_GetBall m_CmdGetBall;
    CPlayerCmd_Foul m_CmdFoul;
    CPlayerCmd_SlideTackle m_CmdSlideTackle;
    CPlayerCmd_Tackle m_CmdTackle;
    CPlayerCmd_Dribble m_CmdDribble;
    CPlayerCmd_TurnOn m_CmdTurnOn;
    CPlayerCmd_ShortPass m_CmdShortPass;
    CPlayerCmd_LongPass m_CmdLongPass;
    CPlayerCmd_Shoot m_CmdShoot;
    CPlayerCmd_LoseBallInertia m_CmdLoseBallInertia;
    CPlayerCmd_Press m_CmdPress;
    CPlayerCmd_ThrowIn m_CmdThrowIn;
    CPlayerCmd_Placement m_CmdPlacement;
    CPlayerCmd_Emotion m_CmdEmotion;
    CPlayerCmd_AssistKick m_CmdAssistKick;

    // The state objects, one of each (entry n of m_pState points here).
    CPlayerState_Wait m_StateWait;
    CPlayerState_TurnOn m_StateTurnOn;
    CPlayerState_RunOn m_StateRunOn;
    CPlayerState_RunTo m_StateRunTo;
    CPlayerState_Trap m_StateTrap;
    CPlayerState_Inertia m_StateInertia;
    CPlayerState_TurnOnWithBall m_StateTurnOnWithBall;
    CPlayerState_RunToWithBall m_StateRunToWithBall;
    CPlayerState_DribbleSide m_StateDribbleSide;
    CPlayerState_Foul m_StateFoul;
    CPlayerState_ShortPass m_StateShortPass;
    CPlayerState_LongPass m_StateLongPass;
    CPlayerState_Shoot m_StateShoot;
    CPlayerState_SpecialDribble m_StateSpecialDribble;
    CPlayerState_SlideTackle m_StateSlideTackle;
    CPlayerState_Tackle m_StateTackle;
    CPlayerState_GK_GuardMove m_StateGKGuardMove;
    CPlayerState_GK_Save m_StateGKSave;
    CPlayerState_GK_KickOut m_StateGKKickOut;
    CPlayerState_GK_RunWithBall m_StateGKRunWithBall;
    CPlayerState_ThrowIn m_StateThrowIn;
    CPlayerState_Placement m_StatePlacement;
    CPlayerState_Emotion m_StateEmotion;
    CPlayerState_WarmUp m_StateWarmUp;

private:
    // The object of command n / state n (1-20 / 1-24), held by value.
    CPlayerCommand* CommandObject(int n);
    CPlayerState* StateObject(int n);
    // Field slot's squad record (0-29), -1 when unknown.
    int SquadRecord() const;
    // Tuning value of a difficulty-dependent variable as his team sees it.
    int DifficultyValue(int var) const;
    int AbilityByte(int index) const;
    int MatchLengthSetting() const;
    int AIType() const;
    // Midpoint of the two feet of the current pose, in model space.
    M3DXVector3 CurrentFeetMidpoint() const;
};
