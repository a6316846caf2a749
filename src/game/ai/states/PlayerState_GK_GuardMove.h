// Player state 17: the goalkeeper's standing state. Every frame it keeps him
// between ball and goal (side steps, steps forward and back, runs), turns him
// toward the ball, applies the back-pass rule and decides whether and how to
// save: a real save whose hands meet the ball, a dive toward where the ball
// passes him, a parry of a close ball, a dive at the feet of an attacker who
// is through, a tackle outside the area, or a penalty dive. Every save it
// decides starts GK_Save (18) with a filled save record.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"

class CInput;
class CPlayer;

// value(rateVar) x (1 - (clamp(v, min, max) - min) / (max - min)) with the
// current values of the three tuning variables, truncated. When the maximum
// is not above the minimum the rate is value(rateVar) for v <= min, else 0.
int computeRate(int value, int minVar, int maxVar, int rateVar);

class CPlayerState_GK_GuardMove : public CPlayerState {
public:
    enum { kState = 17 };

    // Tuning variables read here.
    enum {
        VAR_DMIN = 134,
        VAR_DMAX = 135,
        VAR_GOAL_OPTIM = 357,
        VAR_GK_SHOOTING_DELAY = 421,
        VAR_GK_FORCE_CATCH_TYPE = 428,
        VAR_HANDLING_MIN = 430,
        VAR_HANDLING_MAX = 431,
        VAR_HANDFAULT_RATE = 432,
        VAR_DEFENSE_MIN = 433,
        VAR_DEFENSE_MAX = 434,
        VAR_REFLECT_RATE = 435,
        VAR_SPEEDUP_IF_FAR = 437,
        VAR_SPEEDUP_IF_SHOOT = 438,
        VAR_LAT_SPEED_COEF = 439,
        VAR_MAX_FLY_TIME_FOR_REFLECT = 440,
    };
    // Frames of 50 ms for which the keeper stays in the guard stance after
    // arriving, and the number of consecutive requests a behaviour switch
    // needs.
    enum { kHoldFrames = 6, kBehaviorRequests = 7 };
    // The intended outcome of a save (catch type): fumble, deflect, catch.
    enum { kCatchFumble = 0, kCatchDeflect = 1, kCatchCatch = 2 };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;

    // --- positioning and the real-save search -------------------------------
    void GetDirection(int8_t flag);
    void GetMoveBehaviorAndSpeed();
    void CheckSaveBallAction();
    void GetSaveBallAction_InForbidden();
    void GetSaveBallAction_InForbidden_AfterChangeDir();
    void GetSaveBallAction_OutForbidden();
    void CheckKickSameTeamBallAction();
    void computeCatchType();
    void setupLateralSpeed(int d);
    void setupGKSaveCatchTypeParam(_State_Param_GK_Save* record);
    // Whether to switch to behaviour b now: true on the 7th consecutive
    // request of the same behaviour; never while b is already current.
    bool CheckSetBehavior(int b);
    // Whether motion from point heads into the keeper's goal mouth widened
    // to +/-16,384 (goal line at -x with sideFlag set, else at +x).
    bool IsTestPosMoveToGoal(M3DXVector3 point, M3DXVector3 motion, bool sideFlag);
    int GetBallBufferIndex();

    // --- fake dives, parries and one-on-one saves -----------------------------
    void DoAllFakeSave(int8_t allowWard, bool halfway);
    void DoFakeSave(bool halfway);
    void DoFakeSave(int code);
    void DoWard();
    void Do1On1Save();

    // The chance (of 101) with which a keeper of ability byte 20 lets a
    // loose ball go instead of diving at the attacker's feet.
    static int OneOnOneSkipChance(int ability);
    // The penalty-dive guess from the three draws (d 0-8, then the second
    // draw); keeps previous when the draw names no code.
    static int GuessPenaltyDive(int d, int second, int previous);
    // The dive code read from where a penalty shot goes.
    static int ReadPenaltyDive(const M3DXVector3& dest);

    int8_t m_bDiveChosen = 0;
    int8_t m_bSaveCommitted = 0;
    int8_t m_bPenaltyRead = 0;
    int32_t m_nDiveCode = -1;
    int32_t m_nHoldCountdown = 0;
    int32_t m_nPrevBallKind = 0;
    int32_t m_nBehaviorRequests = 0;
    int32_t m_nLastBehavior = 0;
    int8_t m_bPenalty = 0;
    int32_t m_nCatchType = 0;  // kCatchFumble / kCatchDeflect / kCatchCatch
    int8_t m_bCatchTypeDecided = 0;

private:
    // Links and facts of the match, with answers when a link is missing.
    bool InPenalty() const;          // match mode 5 or match state 9
    bool InPenaltyOrFlag() const;    // the same, or the penalty flag
    bool ShootOut() const;           // match mode 5
    int MatchState() const;
    int BallKind() const;
    CPlayer* BallOwner() const;
    CPlayer* LastBallOwner() const;
    int SideFlag() const;            // 1: own goal at -x
    int OwnGoalSign() const;         // -1 or +1: where his goal line lies
    int AttackDir() const;           // 4 or 12
    int BallSpeed() const;           // the ball's last movement
    bool IsTeamMate(const CPlayer* p) const;
    bool IsOpponent(const CPlayer* p) const;
    void Stop();
    // Switches to b when it is current already or the request is granted.
    bool RequestBehavior(int b);
    // Hand point of a behaviour at its contact frame, turned by angle.
    M3DXVector3 HandPoint(int behavior, int contactFrame, int angle);
    // Real (50 ms) frames of a behaviour's nominal clip frames.
    float RealFrames(const _PlayerKeyFrameInfo& rec, int frames);
    // Where the ball passes the keeper and in how many frames.
    bool GetPassPoint(M3DXVector3* point, int* frames, bool ward);
    // Fills and starts GK_Save.
    void StartSave(const M3DXVector3& offset, const _PlayerKeyFrameInfo& rec, int frames, int8_t oneOnOne);
    void CheckPenaltyDive();
    void HandleOwnBall();

    // The goalkeeper's positioning and save-choice queries of the player.
    static M3DXVector3 KeeperNeedPosition(CPlayer* keeper);
    static bool KeeperBlockDoor(CPlayer* keeper);
    static bool KeeperDef1On1(CPlayer* keeper);
    static bool KeeperSaveBallAction(CPlayer* keeper, _PlayerGetBallParam* param, int extraFrames, int catchType);
    // The point between the hands of behaviour b at a frame, model space.
    static M3DXVector3 KeeperHandPos(CPlayer* keeper, int behavior, int frame);
    // The taking-part team-mate nearest in slot number to slot (the keeper
    // himself excluded); null when none.
    static CPlayer* PlayerNear(CPlayer* keeper, int slot);

public:
    // The fields of a goalkeeper behaviour's key-frame record as the saves
    // read them: contact frame, second key frame, reach (ball distance from
    // the hands) and height ranges, and the end frame that a parry's
    // movement runs to.
    static int ContactFrame(const _PlayerKeyFrameInfo& r) { return GKContactFrame(r); }
    static int SecondKeyFrame(const _PlayerKeyFrameInfo& r) { return GKSecondKeyFrame(r); }
    static int ReachMin(const _PlayerKeyFrameInfo& r) { return GKReachMin(r); }
    static int ReachMax(const _PlayerKeyFrameInfo& r) { return GKReachMax(r); }
    static int HeightMin(const _PlayerKeyFrameInfo& r) { return GKHeightMin(r); }
    static int HeightMax(const _PlayerKeyFrameInfo& r) { return GKHeightMax(r); }
    static int EndFrame2(const _PlayerKeyFrameInfo& r) { return GKEndFrame(r); }
    static void SetEndFrame2(_PlayerKeyFrameInfo& r, int f) { r.m_nContactDir = (int16_t)f; }
};
