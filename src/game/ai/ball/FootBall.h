// The one ball of a match. Every kick precomputes the ball's whole path into
// a table of at most 300 positions, one per 50 ms of game time; each logic
// frame the ball plays that table back. The path builders, the queries and
// the per-frame playback are filled in with the ball's own code; this
// version holds the ball's data and the holder.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/ball/Bezier3D.h"
#include "src/game/ai/match/AIBase.h"

class CPlayer;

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

    bool IsBallMoving() const { return m_Status.m_State != FOOTBALL_STATE_NONE; }
    FOOTBALLSTATE GetBallState() const { return m_Status.m_State; }
    const M3DXVector3& GetPosition() const { return m_Status.m_Position; }
    void SetPosition(const M3DXVector3& p) { m_Status.m_Position = p; }
    _FootBallStatus& GetStatus() { return m_Status; }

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
};
