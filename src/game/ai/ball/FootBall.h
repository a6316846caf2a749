// The one ball of a match. Every kick precomputes the ball's whole path into
// a table of at most 300 positions, one per 50 ms of game time; each logic
// frame the ball plays that table back, deflects off the goal frame, nets and
// boards, and detects goals and balls out of play. The rest of the match asks
// the ball where it will be instead of simulating it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/ball/Bezier3D.h"
#include "src/game/ai/match/AIBase.h"

class CPlayer;
class CTeam;
struct _TeamShareStatus;
class CFootBall;

// Where the ball's events leave the match logic: sound effects, commentary,
// the goal nets' hit points and the match-state requests. The ball's own
// outlet forwards them to the sound manager and the team manager; a test
// puts a recording one in its place.
class IFootBallOutlet {
public:
    virtual ~IFootBallOutlet() {}
    virtual void PlaySFX(CFootBall& ball, int sound) = 0;
    virtual void PlayStream(CFootBall& ball, int stream) = 0;
    // A sentence of commentary slots spoken one after another.
    virtual void PlayConcat(CFootBall&, const std::vector<int>&) {}
    // Cuts the commentary line being spoken.
    virtual void StopStream(CFootBall&) {}
    // A net panel (0 roof, 1 back, 2 side -z, 3 side +z) of the goal at -x
    // (minusX 1) or +x was struck.
    virtual void NetHit(CFootBall& ball, int minusX, int panel, int a, int b, int c) = 0;
    virtual void SetMatchState(CFootBall& ball, int state, CTeam* team, int x, int z) = 0;
};

// The outlet of a ball in a match.
class CFootBallOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall& ball, int sound) override;
    void PlayStream(CFootBall& ball, int stream) override;
    void PlayConcat(CFootBall& ball, const std::vector<int>& slots) override;
    void StopStream(CFootBall& ball) override;
    void NetHit(CFootBall& ball, int minusX, int panel, int a, int b, int c) override;
    void SetMatchState(CFootBall& ball, int state, CTeam* team, int x, int z) override;
};

// Kind of the ball's current movement, set by the kick that started it.
enum FOOTBALLSTATE : int32_t {
    FOOTBALL_STATE_NONE = 0,           // at rest, held, or the path played out
    FOOTBALL_STATE_DRIBBLE = 1,
    FOOTBALL_STATE_SHOOT = 2,
    FOOTBALL_STATE_LOB_SHOOT = 3,
    FOOTBALL_STATE_PASS = 4,
    FOOTBALL_STATE_LONG_PASS = 5,
    FOOTBALL_STATE_THROUGH_PASS = 6,
    FOOTBALL_STATE_LONG_PASS_FIRST = 7,
    FOOTBALL_STATE_CROSS = 8,
    FOOTBALL_STATE_9 = 9,
    FOOTBALL_STATE_PASS_10 = 10,
    FOOTBALL_STATE_11 = 11,
    FOOTBALL_STATE_REFLECT = 12,
    FOOTBALL_STATE_OVERHEAD = 13,
    FOOTBALL_STATE_14 = 14,
    FOOTBALL_STATE_15 = 15,
    FOOTBALL_STATE_16 = 16,
};

// The ball's status record, handed to the goal-rating manager.
struct _FootBallStatus {
    M3DXVector3 m_Position;
    M3DXVector3 m_PrevPosition;
    M3DXVector3 m_RestVector;
    M3DXVector3 m_Velocity;
    int8_t m_bCaptured = 0;
    FOOTBALLSTATE m_State = FOOTBALL_STATE_NONE;
    FOOTBALLSTATE m_PrevState = FOOTBALL_STATE_NONE;
    int32_t m_nKickCounter = 0;
    int32_t m_nAfterShotFrames = 0;
    CPlayer* m_pShooter = nullptr;
};

// A trajectory entry and its index (-1 when none).
struct _FOOTBALL_FramePosInfo {
    int32_t frame = -1;
    M3DXVector3 position;
};

class CFootBall : public CAIBase {
public:
    enum {
        kMaxTrajectory = 300,  // entries of the precomputed path
        kEntryMs = 50,         // game time per entry
        kBezierCount = 10,
        kUnitsPerMetre = 2560,
        kAfterShotFrames = 40,
        kMaxNetInSpeed = 8192,  // bound of the displacement a net rebound starts from (units per update)
    };
    // Pitch and goal geometry, match units.
    enum {
        kGoalLineX = 135168,
        kTouchLineZ = 86016,
        kPostZ = 10140,
        kPostBandMin = 9884,      // |z| above: a post may be met
        kPostBandMax = 10395,
        kPostHeight = 6656,       // below: a post may be met
        kPostRadius = 1415,
        kBarHeight = 6400,
        kBarLow = 6144,
        kBarHigh = 6655,
        kBarRadius = 566,
        kNetBackX = 141568,
        kScoringBoxMinX = 135425,
        kScoringBoxMaxX = 142847,
        kThrowInLimitZ = 86528,
        kBoardHeight = 3072,
        kSideBoardZ = 96768,
        kEndBoardX = 145920,
        kTrainingWallZ = 119808,
        kTrainingWallX = 170752,
        kTrainingWallHeight = 15872,
    };
    // Tuning variables read by the ball.
    enum {
        VAR_GRAVITY = 82,
        VAR_AIR_FRICTION = 83,
        VAR_GROUND_FRICTION = 84,
        VAR_GROUND_RESTITUTION_V = 85,
        VAR_POW_TO_ANGULAR = 86,
        VAR_USE_CATMULL = 87,
        VAR_PASS_ACTIVE = 88,
        VAR_GROUND_RESTITUTION_H = 129,
        VAR_LONGPASS_ACTIVE = 125,
        VAR_SHOOT_ACTIVE = 147,
    };
    // Sound effects and commentary streams the ball asks for.
    enum {
        SFX_HEAD = 14,
        SFX_HIT_GOALPOST = 15,
        SFX_NET = 16,
        SFX_PASS_LOW = 18,
        SFX_SHOOT_HI = 20,
        SFX_CROWD_BOO_LARGE = 48,
        SFX_CROWD_CHEER_A = 69,
        SFX_CROWD_CHEER_B = 70,
        SFX_CROWD_CHEER_C = 71,
        SFX_CROWD_EXCITEMENT_A = 72,
        SFX_CROWD_EXCITEMENT_B = 73,
        SFX_CROWD_NEGATIVE_A = 76,
        SFX_CROWD_NEGATIVE_B = 77,
        SFX_SCORE_A = 79,
        SFX_SCORE_B = 80,
        SFX_SCORE_OWN_TEAM = 82,
        VFX_DISALLOWED = 4791,
        VFX_COUNTER_ATTACK = 4777,
        VFX_GOAL_POST = 4871,
        VFX_STRIKE_RICOCHET = 5013,
        VFX_POWERFUL_HEADER = 4933,
        VFX_GOAL_FIRST = 4854,
    };
    // Net panels.
    enum { NET_ROOF = 0, NET_BACK = 1, NET_SIDE_MINUS_Z = 2, NET_SIDE_PLUS_Z = 3 };
    // Net planes and edges met by a move (BallCollideGoalNetFirstPlane).
    enum {
        NET_PLANE_NONE = -1,
        NET_PLANE_BACK = 0,
        NET_PLANE_SIDE_MINUS_Z = 1,
        NET_PLANE_SIDE_PLUS_Z = 2,
        NET_PLANE_ROOF = 3,
        NET_EDGE_BACK_MINUS_Z = 10,
        NET_EDGE_MINUS_Z_ROOF = 13,
        NET_EDGE_BACK_PLUS_Z = 20,
        NET_EDGE_PLUS_Z_ROOF = 23,
        NET_EDGE_BACK_ROOF = 30,
    };

    CFootBall();
    virtual ~CFootBall();
    CFootBall(const CFootBall&) = delete;
    CFootBall& operator=(const CFootBall&) = delete;

    // Clears the path, playback, status and holder (keeps the kicker facing,
    // the goal flag, the goal player and the flight timer).
    void ResetStatus();
    // The ball at rest on the ground at (x, 0, z).
    void PutDownFootball(int x, int z);

    CPlayer* GetCapture() const { return m_pHolder; }
    void SetCapture(CPlayer* p);
    void ReleaseCapture();

    // One logic frame of playback.
    void UpdateBallInfo();

    // The kick entry: every touch that sends the ball somewhere.
    void SetBallOutTo(FOOTBALLSTATE s, int a, int b, int c = 0, int d = 0, int e = 0, int f = 0, int g = 0,
                      int h = 0);

    bool IsBallMoving() const { return m_Status.m_State != FOOTBALL_STATE_NONE; }
    FOOTBALLSTATE GetBallState() const { return m_Status.m_State; }
    const M3DXVector3& GetPosition() const { return m_Status.m_Position; }
    void SetPosition(const M3DXVector3& p) { m_Status.m_Position = p; }
    _FootBallStatus& GetStatus() { return m_Status; }
    void SetBallState(FOOTBALLSTATE s);
    bool CanSetBallWait() const;
    void SetBallWait();
    CTeam* GetKickTeam();
    int GetTickTimeOffset() const;

    // Queries over the precomputed path (match units).
    bool IsBallArriveTarget() const;
    bool IsBallArriveOutToParam() const;
    bool IsBallOnNet() const;
    void GetBallMovingToward(M3DXVector3* out) const;
    void GetBallStartPosition(M3DXVector3* out) const;
    void GetBallTargetPosition(M3DXVector3* out, int* frame) const;
    void GetBallCurrentDest(M3DXVector3* out, int* frame) const;
    int GetBallInfoByHeight(int h, M3DXVector3* out, int* frame) const;
    void GetArriveEdgeInfo(signed char toMinusX, int x, _FOOTBALL_FramePosInfo* out) const;
    int GetBallFrameByPositionShadow(int x, int z) const;
    int GetBallFrameByPositionShadowInCross(int z) const;
    int GetFutureFramePos(float n, M3DXVector3* out) const;
    int GetFutureFramePos(int n, M3DXVector3* out) const { return GetFutureFramePos((float)n, out); }

    // Playback steps.
    void UpdateBallInfoInMiddleTrack();
    void UpdateFootBallAnimationInfo();
    int CheckDestPoint(int i);
    void CalculateReachOutToParamFrameIndex();

    // Integer path builders.
    void SetBallOutTo_Dribble(int x, int z, int unused, int speed, int decel);
    void SetBallOutTo_Reflect(int x, int z, int c, int d, int e, int dy, int g, int h);
    void SetBallOutTo_Reflect_OverHead(int x, int z, int c, int d, int e);
    void SetBallOutTo_LobShoot(int x, int z, int power, int angleAdd, int unused, int retry);
    void SetBallOutTo_PassInteger(int x, int z);

    // Float flight simulation and the set-ups built on it.
    int PhysicSimulation(M3DXVector3f velocity, float spin, M3DXVector3* target, float height, float entryScale,
                         bool searchFlag);
    void PhysicSetup(int x, int z, int team, int index, int statFloor);
    void PhysicOrientationMalusSetup();
    int PhysicGetOrientationDifference() const;
    float ApplyMalusToCoef(float coef, float malus, int varLo, int varHi) const;
    float ShortPassAngleMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const;
    float ShortPassPowerMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const;
    void PhysicsShootSetupOrientationMalus(float& power, float& accuracy, int p85, int a85, int p135, int a135,
                                           int p175, int a175) const;
    void PhysicsShootSetupDistanceMalus(float& accuracy, int dmin, int dmax, int atMin, int atMax) const;
    void PhysicsShootSetupAccuracyMalusFromStat(float& accuracy, int ability, int stat, int vmin, int vmax) const;
    void PhysicsShootSetupPowerCoefFromStat(float& power, int ability, int stat, int vmin, int vmax) const;
    void PhysicsShootSetupPowerCoefFromSpeed(float& power, int var) const;
    float PhysicsShootSetupTargetHeight(int power, int varMin, int varMax) const;
    void ApplyHeadAccuracy(int& x, int& z);
    static void rotateVectorAroundRightAxis(M3DXVector3f& v, float degrees);
    void ShortPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, float minAngle, float maxAngle,
                              bool malus);
    void TroughPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus);
    void LongPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus, int power);
    void PhysicsShoot(int x, int z, int power);
    // After the whistle: the rest of such a path (m_bLooseRollPath) is built
    // again from where the ball is, at the speed it has, under the ball's own
    // gravity and frictions, so that a shot gone wide or a ball off the roof
    // netting rolls to a stop beyond the line instead of on into the stands;
    // a ball still on the roof netting is left to slide off it first.
    // Returns whether the path was rebuilt.
    bool SettleAfterWhistle();
    void SetBallOutTo_Pass(int x, int z);
    void SetBallOutTo_ThroughPass(int x, int z, int team, int index);
    void SetBallOutTo_LongPass(int x, int z, int power, int curve, int exitAngle, bool goalkeeperFlag);
    void SetBallOutTo_Shoot(int x, int z, int power, int angleAdd, int speedAdd, int curve, signed char retry);

    // Goal frame, nets and boards.
    int JudgeEnvironmentReflect();
    // Rotation (16-bit angle) of a ball that meets a post D units from its
    // axis, crossing the goal line at z = cz.
    static int PostHitRotation(int D, int cz);
    static void GetBallPassPoint(const M3DXVector3* from, const M3DXVector3* to, M3DXVector3* out);
    int ImpactDetect_GoalGate(int minusX);
    static int BallCollideGoalNetFirstPlane(const M3DXVector3& from, const M3DXVector3& to, M3DXVector3& hit);
    void SetBallOutTo_Reflect_Net(M3DXVector3* position, M3DXVector3* velocity, signed char onRoof,
                                  signed char applyFriction);
    void ImpactDetect_Adv();
    void ImpactDetect_WallInTraining();

    // Integer flight paths and deflections.
    void CalFuturePhysicalInfo(M3DXVector3* position, M3DXVector3* velocity, int degrees);
    void SetBallOutTo_Reflect_Hit(M3DXVector3* position, M3DXVector3* velocity);

    // Goals and balls out of play.
    void UpdateGoalInfo();
    void Goal();
    // The commentary slot of a game minute's goal line (1-120), or -1.
    static int GoalMinuteSlot(int minute);
    void CallGoal(CPlayer* scorer, CTeam* scoring, int side);
    void FindGoalPlayer(int matchState, int team);
    void UpdateMatchStateByBall();
    // In play as far as the goal lines go: short of the goal lines, just over
    // one in the air, or inside a goal.
    static bool IsInPlayByGoalLines(const M3DXVector3& p);
    // In play by both the goal lines and the touch lines.
    static bool IsInPlay(const M3DXVector3& p);

    // The outlet of the ball's events (null restores the ball's own).
    void SetOutlet(IFootBallOutlet* outlet) { m_pOutlet = outlet ? outlet : &m_OwnOutlet; }
    IFootBallOutlet* GetOutlet() { return m_pOutlet; }

    int32_t m_nKickerFacing;
    int8_t m_bGoalToCelebrate;
    int32_t m_KickArgs[4];
    int32_t m_nRollAngle, m_nYawAngle, m_nTiltAngle;
    M3DXVector3 m_RenderPos;
    M3DXVector3 m_Trajectory[kMaxTrajectory];
    M3DXVector3 m_BezierCtrl[4];
    CBezier3D m_Bezier[kBezierCount];
    int32_t m_nCurFrame;
    int32_t m_nFrameMs;
    int32_t m_nPrevFrame, m_nPrevFrameMs;
    int32_t m_nFrameCount;
    M3DXVector3 m_CurveExitStep;
    struct FrameAngle {
        int16_t roll;
        int16_t tilt;
    };
    FrameAngle m_FrameAngles[kMaxTrajectory];
    M3DXVector3 m_TargetPos;
    int32_t m_nTargetFrame;
    M3DXVector3 m_DestPos;
    int32_t m_nDestFrame;
    int32_t m_nReachFrame;
    _FootBallStatus m_Status;
    CPlayer* m_pGoalPlayer;
    int8_t m_bCornerLongPass;
    int32_t m_nInGoalBits;
    int8_t m_bLastTouchNotFoot;
    CPlayer* m_pHolder;
    int32_t m_nFlightMs;
    int8_t m_bFlightTimed;
    CPlayer* m_pBallChaser;
    // The current path was kicked from a ball in play. Such a path is judged
    // for leaving the field from its first update on, even when its first
    // entry already lies in the margin beyond a line; only a path kicked from
    // on or beyond a line (a throw-in) waits until the ball rests.
    int8_t m_bKickedInPlay = 0;
    // The current path rolls without the ball's own friction: a shot built
    // under the shot's gravity and frictions (a ball on the ground keeps
    // almost all of its pace), or a ball sliding off a goal's roof netting,
    // which then rolls on at the same speed. Play stopped, the rest of it is
    // built again under the ball's own (see SettleAfterWhistle). Every new
    // path clears it.
    int8_t m_bLooseRollPath = 0;

    // Float flight set-up of the last kick.
    CPlayer* m_pKicker;
    CPlayer* m_pReceiver;
    _FootBallStatus* m_pStatus;
    float m_StartM[3];
    float m_TargetM[3];
    float m_DirM[3];
    float m_fDistM;
    int32_t m_nDirAngle;
    float m_fStatCoef;
    float m_fStatCoef2;
    float m_fOrientMalus;

private:
    // Links and facts of the match, each with an answer when the link is missing.
    _TeamShareStatus* Share() const;
    int MatchState() const;
    int PlacementState() const;
    int AIType() const;
    int Weather() const;
    CPlayer* FocusPlayer() const;
    CPlayer* LastBallOwner() const;
    CPlayer* Kicker() const;
    void ResetGoalRating();
    void PlayBallOutSound(int s, int a, int b);
    void PostOrBarHitSounds();
    void WriteEntry(int i, const M3DXVector3& p);
    void FinishPath(int count);
    bool SetBallOutTo_LongPassInteger(int x, int z, int power, int curve, int exitAngle, bool goalkeeperFlag);
    void SetBallOutTo_ShootInteger(int x, int z, int power, int angleAdd, int speedAdd, int curve,
                                   signed char retry);
    void JudgeOutOfGoalLine(bool onRoof, CTeam* kickTeam);
    void MarkOutFromArea3(CTeam* kickTeam);

    CFootBallOutlet m_OwnOutlet;
    IFootBallOutlet* m_pOutlet = &m_OwnOutlet;
};
