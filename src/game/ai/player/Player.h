// One footballer on the pitch. A player owns one object of each of the
// twenty player commands and of the twenty-four player states; at any time
// one command and one state are current. The command is run every frame and
// starts states; the state is run every frame, sets behaviours, moves the
// player and touches the ball. The team AI reaches a player only by giving
// him a command.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/match/TeamShareStatus.h"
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
class CM3DXSkinMesh;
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
    // Moves the player by his velocity over the frame time. A frame in which
    // his state already placed him (m_nStateStep) moves him only by what is
    // left of the frame's step after that placement.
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
    // Contact tests. A contact point lies `length` from the body along a
    // direction; heights are y. True when the ball (or point) meets it.
    bool CheckCanCollidePoint(M3DXVector3 point, int reach, int length, int spare, int minH, int maxH);
    // Does the ball touch the contact segment now (keyFrame / elapsedMs -1
    // when there is no key-frame moment).
    bool CheckCanCollideBall(int length, int dir, int minH, int maxH, int halfLen, int keyFrame, int elapsedMs);
    bool CheckCanCollideBallInNextFrames(int length, int dir, int minH, int maxH, int frames);
    // Can the behaviour in p reach the ball at its key frame; fills p.
    bool CheckCanCollideBallInFuture(_PlayerGetBallParam* p, int aheadFrames);
    // Whether a rival nearer the ball on its way, or (for the owner) a
    // presser behind him, keeps him from playing it.
    bool IsKeptFromBall(CFootBall* ball, const M3DXVector3& ballPos);
    signed char CheckCanCollideBallInFutureEX(_PlayerGetBallParam* p, int aheadFrames);
    bool CheckCanCollideBallInFuture_FrameRange(_PlayerGetBallParam* p, int perFrameRun);
    bool CheckCanCollideBallInFuture_WithCurrentSpeed(_PlayerGetBallParam* p);
    // Can a standing tackle (behaviour 146 or 220) reach the ball.
    bool CheckCanTackleBallInFuture(_PlayerGetBallParam* p);
    // Can the player cut out a ball in flight with behaviour 206.
    bool CheckPlayerTackleTheShortPass(int spare, _PlayerGetBallParam* p);
    // Reads the behaviour's record into rec and puts the ball's position at
    // its key frame (real time) into out.
    void GetBallPosAtKeyFrame(int behavior, M3DXVector3* out, _PlayerKeyFrameInfo& rec);
    bool IsCurrentFrameBeforeKeyFrame();
    // Free shooting window between the posts seen from `from` (angle width;
    // -1 when the aim is outside the posts, 0 when covered); *mid its middle.
    int GetShootDegree(M3DXVector3 from, M3DXVector3 aim, int* mid);
    // Where the line from the player along dir meets the attacked goal line.
    M3DXVector3 CovertShootDirToDest(M3DXVector3* dir);

    // Possession.
    void GetBall(bool controlled);
    // A touch without control (dir -1: toward the ball); 1 when touched.
    int CheckAndReflectBall(int reach, int dir);
    // An outfield player of the side a shot is struck against gets in its
    // way whatever he is doing; 1 when the shot touched him.
    int CheckBlockShot();
    bool CanSlideTackle();
    bool CanTackle();
    // Decides and starts a standing tackle; 1 when it started one.
    int CheckForTackleAction();
    void SetBallReceiver();
    CPlayer* GetMyTeamReceiver();
    CPlayer* GetOpTeamReceiver();
    bool IsBallReceiver();
    void ClearBallReceivers();
    void ClearOneTwoPass();
    bool CanReactionByBallStateChange();
    bool IsDirectFakeAtCrossLongPass();
    void SetCoachPresetSpecialDribble(int kind, int param);
    bool IsAfterFastDribbled() const { return m_bAfterFastDribbled != 0; }
    void SetAfterFastDribbled() { m_bAfterFastDribbled = 1; }
    void ClearAfterFastDribbled() { m_bAfterFastDribbled = 0; }
    void ClearPowerGuage();
    void ClearInputCache(int a, int b);

    // Ball sounds and commentary when the ball is taken (1 when played).
    int PlayerGetBallSfx();
    int PlayerGetBallSound();
    int PlayerInterceptionSound();

    // Field zones and tests against other players.
    bool IsMyPosInCrossingZone();
    bool IsMyPosInSideWing(signed char* deep);
    bool bInOwnDefnedArea();
    bool bInOwnDefnedArea(CPlayer* other);
    bool bInOwnNearDefnedArea(CPlayer* other);
    bool bInBestShootArea();
    // With -1: the special support area he stands in (0-8); with an area:
    // the link slot (0-7) of that area toward where he stands; -1 for none.
    int InSpecialSupportArea(int area);
    bool bMayOutField();
    bool bMakeOffside(CPlayer* attacker);
    bool bInMinPressArea(CPlayer* other);
    bool bBlockAttacker(CPlayer* attacker);
    bool bBreakByAttacker(CPlayer* attacker);
    int GetBestDirTurnToPos(M3DXVector3 pos);
    int GetBestDirTurnToPlayer(CPlayer* other);
    int GetBestDirTurnToBall();
    bool IsFaceAttackDirection() const;
    static void SetDirectionFlag(signed char* flags, int from, int to, signed char value);
    // Fills 16 direction flags (1 = free to dribble); true when any is free.
    bool CheckAvailDribbleDir(signed char* flags, signed char spare);
    // Frames to meet the ball's path at fast and at run speed, and where.
    void GetBallFrames(int* fastFrames, int* runFrames, M3DXVector3* fastPoint, M3DXVector3* runPoint);
    M3DXVector3 GetCurrentFootPosInModel(signed char which);
    // The body his clips pose when the logic asks where a bone is: the
    // presenter's first player body, else the one his clip library names
    // (headless play); null without either.
    CM3DXSkinMesh* PoseBody() const;
    // Where bone `bone` (BONE_PATCH_FRAME) of `body` lies in his current clip at clip time
    // `time` for a body of size `scale` (what posing the body gives; the
    // clip library works it out without posing). Needs his clip.
    M3DXVector3 PosedBonePoint(CM3DXSkinMesh* body, int bone, int time, float scale);
    bool IsModelFlipByBehavior(int behavior);
    void CancelGetBallCommandAfterDirect();
    // --- end ball contact ----------------------------------------------------

    // --- Getting the ball ------------------------------------------------------
    // The get-ball chooser: picks the behaviour with which the player meets
    // the ball for a reception of the given kind, leaving in dir with the
    // ball (degree, when 0 or more, replaces dir). 1 when one was found; it
    // is then in param.
    int8_t GetPlayerGetBallAction(PLAYERGETBALL_ACTIONTYPE kind, int dir, void* extra,
                                  _PlayerGetBallParam* param, int frames, int degree);
    // The chooser for a human without the ball who lets it run on and turns
    // with it; *out becomes 1 when he lets the ball pass and it is arriving.
    int8_t GetPlayerNoBallTurnAction(int8_t* out, int dir, void* extra, _PlayerGetBallParam* param,
                                     int frames, int degree);
    // The computer's kick entry: when the kick (gauge kind) can be played now
    // the kick state is started and the answer is 1.
    int8_t TestActionAvailable(int kind, int power, CPlayer* receiver, M3DXVector3* target, int8_t fake);
    // The nearest-miss dummy of an active fake; 1 with param filled.
    int IsFakeActionAvailable(_PlayerGetBallParam* param);
    int DoFakeTrap(_PlayerGetBallParam& param, int dir, int8_t withBall);
    // The turn of a reception: fills param's turn fields and turn; returns
    // the (possibly clamped) direction. fastClamp: clamp a fast dribbler's turn.
    int MeasureGetBallTurn(int dir, int degree, int8_t fastClamp, _PlayerGetBallParam* param, TURN_INFO* turn);
    // A computer player's heel pass longer than the AI's limit is refused.
    bool IsHeelPassRefused(int behavior, int length);
    // The computer's lob decision for a shot: may set rec's lob flag and
    // move the target.
    void ChooseLobShot(_GetBallKick* rec, M3DXVector3* target);

    // The get-ball action family: each tries an ordered list of behaviours.
    int8_t GetBallToTrapAction(_PlayerGetBallParam* param, int dir, int sub);
    int8_t GetBallDribbleForwardAction(_PlayerGetBallParam* param, int8_t fast);
    int8_t GetBallDribbleSideToFrontAction(_PlayerGetBallParam* param, int8_t side);
    int8_t GetBallWaitToRunAction(_PlayerGetBallParam* param, int dir, int frames);
    int8_t GetBallWaitToTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int frames, int8_t* out);
    int8_t GetBallRunWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int frames, int8_t fast);
    int8_t GetBallRunToTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int frames, int8_t* out,
                                  int8_t fast);
    int8_t GetBallShortPassWithoutBigTurnAction(_PlayerGetBallParam* param, int dir);
    int8_t GetBallShortPassWithTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn);
    int8_t GetBallLongPassWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int power, int8_t secondKind);
    int8_t GetBallLongPassWithTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn);
    int8_t GetBallLongPassInPlacementAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int power);
    int8_t GetBallShootWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int power, int8_t slide);
    int8_t GetBallShootWithTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int power, int8_t slide);
    int8_t GetBallShootInPlacementAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int power);
    int8_t GetBallLobShootAction(_PlayerGetBallParam* param, TURN_INFO turn);
    int8_t GetBallFakeShootOrPassAction(_PlayerGetBallParam* param, int dir);
    int8_t CheckBehaviorsForSameDecisionByPreferFoot(_PlayerGetBallParam* param, int behaviorA, int behaviorB);
    int8_t GetBallTackleAction(_PlayerGetBallParam* param, int dir);
    int8_t IsPreferFootRight() const;
    // Whether the clip time now (ms) lies in the window around key time.
    int8_t IsCanEnterKeyFrame(int now, int keyTime, int window);
    // A clip's frame count in real frames at the clip's speed.
    float GetAnimRealFrame(int action, float frames);
    int8_t CanDoBikeBehavior();
    int8_t IsAirAction(int behavior);
    int8_t IsBallArrivingAtPlayer();
    int8_t IsCanTurnLetBallPass(int dir, int degree);
    int8_t IsPlayerFaceBall() const;
    int8_t IsPlayerRunToBall() const;
    int8_t IsBallFlyToPlayer() const;
    int8_t IsBallFlyToPlayerAndPlayerFaceBall() const;
    // Which leg is free for the next action: -1, +1, or 0 for either.
    int GetLegTypeToDoAction();
    // While one lives, the player and the ball stand still (a get-ball
    // query only reads them), so what every behaviour the query tries
    // reads alike is worked out once: the free leg, whether he faces a ball
    // coming to him, whether somebody keeps him from the ball, whether he
    // may react to it at all. Scopes nest;
    // the outermost one forgets it all when it ends.
    class GetBallQueryScope {
    public:
        explicit GetBallQueryScope(CPlayer* p) : m_search(p->m_GetBallSearch)
        {
            if (m_search.m_nQueryDepth++ == 0)
                Forget();
        }
        ~GetBallQueryScope()
        {
            if (--m_search.m_nQueryDepth == 0)
                Forget();
        }
        GetBallQueryScope(const GetBallQueryScope&) = delete;
        GetBallQueryScope& operator=(const GetBallQueryScope&) = delete;

    private:
        void Forget()
        {
            m_search.m_bLegKnown = 0;
            m_search.m_nFacesBall = -1;
            m_search.m_nKeptFromBall = -1;
            m_search.m_nReceiveKey = -1;
        }
        _GetBallSearch& m_search;
    };
    int8_t GetLegTypeInBehaviorBeginning(int behavior);
    int8_t CheckLegTypeToChangeBehavior(int behavior);
    // The challenge for a high ball: the nearest opponent jumps for it.
    void BeginDefendMeHigh(M3DXVector3* point);
    void DoFakeDefendHigh(M3DXVector3* point);
    // --- end getting the ball -------------------------------------------------

    // --- Pass and shot targets, kicks ----------------------------------------
    // Pass target choice by kind (dir -1: the facing; an angle for the centre
    // pass and the corner). True when a pass was chosen; point and receiver
    // are written.
    int8_t SelectPassPoint(int dir, SELECTPASSPOINT_TYPE type, int power, M3DXVector3* point, CPlayer** receiver);
    int8_t SelectPassPoint_ShortPass(int dir, SELECTPASSPOINT_TYPE type, int power, M3DXVector3* point,
                                     CPlayer** receiver, bool avoidOpponents, CPlayer* forcedReceiver);
    // The short pass's fallback: the best-aligned team-mate within the square.
    void SelectPassPoint_InSquare(int dir, unsigned minDist, unsigned& best, unsigned& bestScore,
                                  unsigned& bestAngle, unsigned& bestLength);
    int8_t SelectPassPoint_LongPass(int dir, int power, M3DXVector3* point, CPlayer** receiver);
    int8_t SelectPassPoint_CenterPass(int angle, int power, M3DXVector3* point, CPlayer** receiver);
    int8_t SelectPassPoint_CornerKick(int angle, int power, M3DXVector3* point, CPlayer** receiver);
    int8_t SelectPassPoint_ThroughPass(int dir, int power, M3DXVector3* point, CPlayer** receiver);
    int8_t SelectPassPoint_LongThroughPass(int dir, int power, M3DXVector3* point, CPlayer** receiver);
    // Where a through pass from passer (this player) to receiver is played.
    void GetThroughPassDestination(CPlayer* receiver, CPlayer* passer, int power, M3DXVector3* point,
                                   int8_t force);
    int8_t SelectPassPoint_Cross(M3DXVector3* point, CPlayer** receiver);
    // The shot's aim point at the attacked goal (always true).
    int8_t SelectShootPoint(int unused1, int unused2, M3DXVector3* point);

    // Kick launchers: start the kick states from a found contact.
    void ShortPass(_PlayerGetBallParam* contact, int power, M3DXVector3* target, CPlayer* receiver, int8_t through);
    void LongPass(_PlayerGetBallParam* contact, M3DXVector3* target, CPlayer* receiver, int style);
    void Shoot(_PlayerGetBallParam* contact, int power, M3DXVector3* target);
    // One-two bookkeeping (a human starter only) and the wall test.
    void SetOneTwoPass(CPlayer* wall);
    bool IsOneTwoPassWall();
    // The kick a player is told to play when the ball reaches him.
    void SetCoachPresetAction(int kind, int parameter, CPlayer* target, M3DXVector3* point);
    int8_t CheckCoachPresetAction();
    // --- end targets and kicks ------------------------------------------------

    // --- Running, dribbling and skill-move services ---------------------------
    // --- end running ------------------------------------------------------------

    // --- Turning and emotion services -------------------------------------------
    // Records the end of a turn: the body angle and clip at that moment and
    // the turn-finished marker.
    void SetTurnFinishedMarkers();
    void ClearTurnFinishedMarker() { m_bTurnFinished = 0; }
    bool IsTurnFinished() const { return m_bTurnFinished != 0; }
    // --- end turning ------------------------------------------------------------

    // --- Trap and pass services -----------------------------------------------
    // --- end trap and pass ----------------------------------------------------

    // --- Shot services ----------------------------------------------------------
    // --- end shot -------------------------------------------------------------

    // --- Goalkeeper positioning, rush-out and commands ----------------------
    // Goalkeeper judgement (called on the keeper, slot 0). The rules work in a
    // defending frame in which the keeper's own goal line is at x = +135,168.
    // The ball lies deep in the team's own half.
    int8_t IsGKNeedFocus();
    // The ball is level with or behind the keeper toward his goal line.
    int8_t IsGKBehindBall() const;
    // The keeper stands in the shooting angle of the ball; the angles from
    // the ball to the two posts go to minAngle / maxAngle when given.
    int8_t IsBlockDoor(int* minAngle = nullptr, int* maxAngle = nullptr) const;
    // Where the keeper should stand (height 0, pitch frame).
    M3DXVector3 GetGKNeedPosition();
    // 0 stay, 1 rush out, 2 rush out because a human called him.
    int IsGKNeedRushOut();
    // The random rush grant (sets the rush-out point when granted).
    int8_t checkRush();
    // The keeper's refusal threshold of that roll for an ability value
    // (byte 21): 50 up to 60, falling to 0 at 99; a draw above it grants.
    static int GKRushChance(int ability);
    // A refused rush test: the retest counter becomes 20; answers 0.
    int8_t noRush();
    // The team-mate standing between the ball and the keeper, or null.
    CPlayer* GetCareAboutPlayer();
    // An attacker is through on the keeper.
    int8_t IsGKDef1On1();
    // --- end goalkeeper positioning -------------------------------------------

    // --- Goalkeeper guarding and distribution ----------------------------------
    // --- end goalkeeper guarding -----------------------------------------------

    // --- Goalkeeper saves --------------------------------------------------------
    // --- end goalkeeper saves ----------------------------------------------------

    // --- Goalkeeper save choice ---------------------------------------------------
    // Which save reaches the ball: tries the keeper's save behaviours in a
    // fixed order (wanted: 0 fumble, 1 deflect, 2 catch) and answers 1 with the
    // found behaviour's record and contact offset in param; 0 when none does
    // (param then holds the last behaviour loaded). The keeper is not changed.
    int8_t GetGKSaveBallAction(int unused, _PlayerGetBallParam* param, int extraFrames, int wanted);
    // Whether the behaviour in param meets the ball's path at its contact
    // frame (sideMode 0 any side, 1 not to the side, 2 to the side only);
    // on success the contact offset (ball minus hand point) is in param.
    int8_t CheckGKHandCanCollideBallInFuture(_PlayerGetBallParam* param, int sideMode, int extraFrames);
    // The point between the keeper's hands in behaviour b at frame (ball
    // frames unless rawFrames), in his model space in match units. Answers 0
    // and the zero vector for a behaviour that is not a goalkeeper save one.
    // The keeper's own behaviour and clip are left as they were.
    int GetGKHandPosByBehavior(M3DXVector3* out, int behavior, int frame, int8_t rawFrames);
    // --- end goalkeeper save choice -----------------------------------------------

    // --- Press, fouls, struggles and body contact ------------------------------
    // This player has fouled the victim: card decision, booking, commentary,
    // whistle and the restart (free kick, penalty or the referee's decision).
    void DoFoul(FOUL_TYPE type, CPlayer* victim);
    // Ends a pull-and-resist struggle: `player` gets the Foul command with
    // the reaction (a FOOLACTION_TYPE value) against `other`. Called on the
    // player whose ball distance decides the reaction.
    void DoLoseBallOrStaggerByPullAndResist(CPlayer* player, CPlayer* other, int action);
    // The per-frame struggle animation and timer while body contact locks
    // the player (called from the frame advance).
    void UpdateStrugglePullAndResist();
    // --- end press and struggles ------------------------------------------------

    // --- Tackle and foul states -------------------------------------------------
    // --- end tackle and foul states ---------------------------------------------

    // --- Human input actions ------------------------------------------------------
    // Turns a finished power-gauge kick of the human's pad into an action of
    // this player. Returns the kick kind handled (or the kind being charged),
    // 0 for none; *started is 1 when a kick, a run or a command was started.
    int CheckForInputAction(int8_t* started);
    // The kick actions of a gauge result; each answers its kind.
    int DoInputAction_ShortPass(struct _PowerGuage* result, int8_t* started);
    int DoInputAction_Shoot(struct _PowerGuage* result, int8_t* started);
    int DoInputAction_LongPass(struct _PowerGuage* result, int8_t* started);
    int DoInputAction_LongThroughPass(struct _PowerGuage* result, int8_t* started);
    int DoInputAction_ThroughPass(struct _PowerGuage* result, int8_t* started);
    // Turns a pad special-move code (or a CPU player's preset special
    // dribble) into a special dribble; 1 when one started.
    int8_t CheckSpecialDribbleInput();
    // The shot power of a human's shot: the gauge power adjusted by the
    // distance to the goal and the body's facing (tuning variable 147 at 0).
    int HumanShootPower(int gaugePower);
    // --- end human input actions --------------------------------------------------

    // --- Shared-status views ------------------------------------------------
    // Inline: they are read many times a frame, from many files.
    CFootBall* GetShareBall() const { return m_pShare ? m_pShare->m_pFootBall : nullptr; }
    CPlayer* GetShareBallOwner() const { return m_pShare ? m_pShare->m_pBallOwner : nullptr; }
    int GetShareMatchState() const { return m_pShare ? m_pShare->m_eMatchState : 0; }
    int GetSharePlacementState() const { return m_pShare ? m_pShare->m_ePlacementState : 0; }
    // The goalkeeper (of either team) who holds the ball, null for none.
    CPlayer* GetBallHoldingKeeper() const;
    // The match-length setting of the match set-up (0 = 5 minutes ... 3 =
    // 20 minutes, 4 the shortest); 0 without a match device.
    int MatchLengthSetting() const;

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
    // How far his state placed him in this frame before his velocity moves
    // him (a run that reaches its destination sets him on it; a keeper who
    // ends a save behind his goal line is set back toward it): the velocity
    // step of the frame is shortened by it, so the frame moves him no farther
    // than one step. Cleared by UpdatePosition.
    int32_t m_nStateStep;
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
    // Running and dribbling data.
    // (end running data)
    // Turning and emotion data.
    int32_t m_nTurnSavedAngle = 0;   // body angle when the last turn ended
    int32_t m_nTurnSavedAction = 0;  // clip shown when the last turn ended
    int8_t m_bTurnFinished = 0;      // a turn has just ended
    // (end turning data)
    // Trap and pass data.
    // (end trap and pass data)
    // Shot data.
    // (end shot data)
    // Goalkeeper positioning data.
    // (end goalkeeper positioning data)
    // Goalkeeper guarding data.
    // (end goalkeeper guarding data)
    // Goalkeeper save data.
    // (end goalkeeper save data)
    // Goalkeeper save-choice data.
    // Where his bone points come from when his pose is asked (not owned;
    // null: the presenter's skinned mesh, or the built-in hand table
    // without one).
    class IGKBonePoser* m_pGKBonePoser = nullptr;
    // (end goalkeeper save-choice data)
    // Press and struggle data.
    // The player who committed the last foul with a quick restart (read by
    // the card and set-piece presentation); never cleared by the logic.
    static CPlayer* pFoulPlayer;
    // (end press and struggle data)
    // Tackle and foul data.
    int32_t m_nFoulCount = 0;           // fouls he has committed this match
    float m_fRecentTackleCountdown = 0.0f;  // set by a winning tackle, counted down by the match
    // (end tackle and foul data)
    // Human input data.
    // A kick the ball owner asks for between two touches of his dribble waits
    // in the gauge a few frames for the ball to come within reach.
    int16_t m_nInputKickWaitFrames = 0;  // frames the current kick has waited
    int8_t m_bInputKickMayWait = 0;      // set while a kick action may wait instead of falling back
    int8_t m_bInputKickWaiting = 0;      // the kick action chose to wait
    // (end human input data)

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

    // ---- throw-in and set-piece kick ----
    // ---- end throw-in and set-piece kick ----

    // ---- goal kick, corner, penalty ----
    // ---- end goal kick, corner, penalty ----

    // ---- free kick, celebration, reposition ----
    // Where the walk-back after a stoppage sends him (height 0).
    M3DXVector3 m_vRepositionTarget;
    // ---- end free kick, celebration, reposition ----

private:
    // The object of command n / state n (1-20 / 1-24), held by value.
    CPlayerCommand* CommandObject(int n);
    CPlayerState* StateObject(int n);
    // Field slot's squad record (0-29), -1 when unknown.
    int SquadRecord() const;
    // Tuning value of a difficulty-dependent variable as his team sees it.
    int DifficultyValue(int var) const;
    int AbilityByte(int index) const;
    int AIType() const;
    // Midpoint of the two feet of the current pose, in model space.
    M3DXVector3 CurrentFeetMidpoint() const;
};
