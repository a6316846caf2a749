#include "src/game/ai/ball/FootBall.h"

#include <cstdlib>

CFootBall::CFootBall()
    : m_nKickerFacing(0), m_bGoalToCelebrate(0), m_KickArgs{}, m_nRollAngle(0), m_nYawAngle(0), m_nTiltAngle(0),
      m_nCurFrame(0), m_nFrameMs(0), m_nPrevFrame(0), m_nPrevFrameMs(0), m_nFrameCount(0), m_FrameAngles{},
      m_nTargetFrame(0), m_nDestFrame(-1), m_nReachFrame(0), m_pGoalPlayer(nullptr), m_bCornerLongPass(0),
      m_nInGoalBits(0), m_bLastTouchNotFoot(0), m_pHolder(nullptr), m_nFlightMs(0), m_bFlightTimed(0),
      m_pBallChaser(nullptr), m_pKicker(nullptr), m_pReceiver(nullptr), m_pStatus(&m_Status), m_StartM{},
      m_TargetM{}, m_DirM{}, m_fDistM(0.0f), m_nDirAngle(0), m_fStatCoef(0.0f), m_fStatCoef2(0.0f),
      m_fOrientMalus(0.0f)
{
    ResetStatus();
}

CFootBall::~CFootBall() {}

void CFootBall::ResetStatus()
{
    for (int i = 0; i < 4; ++i)
        m_KickArgs[i] = 0;
    m_nRollAngle = m_nYawAngle = m_nTiltAngle = 0;
    m_RenderPos = M3DXVector3();
    for (int i = 0; i < kMaxTrajectory; ++i) {
        m_Trajectory[i] = M3DXVector3();
        m_FrameAngles[i] = FrameAngle{0, 0};
    }
    for (int i = 0; i < 4; ++i)
        m_BezierCtrl[i] = M3DXVector3();
    for (int i = 0; i < kBezierCount; ++i)
        m_Bezier[i] = CBezier3D();
    m_nCurFrame = m_nFrameMs = m_nPrevFrame = m_nPrevFrameMs = m_nFrameCount = 0;
    m_CurveExitStep = M3DXVector3();
    m_TargetPos = M3DXVector3();
    m_nTargetFrame = 0;
    m_DestPos = M3DXVector3();
    m_nDestFrame = 0;
    m_nReachFrame = 0;
    m_Status = _FootBallStatus();
    m_bLastTouchNotFoot = 0;
    m_bCornerLongPass = 0;
    m_nInGoalBits = 0;
    m_pBallChaser = nullptr;
    ReleaseCapture();
}

void CFootBall::PutDownFootball(int x, int z)
{
    m_pBallChaser = nullptr;
    ReleaseCapture();
    m_nFrameCount = 0;
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    m_nDestFrame = -1;
    m_Status.m_Position = M3DXVector3(x, 0, z);
    m_Status.m_Velocity = M3DXVector3();
    m_Status.m_State = FOOTBALL_STATE_NONE;
    ++m_Status.m_nKickCounter;
    m_RenderPos = M3DXVector3(x >> 4, 0, z >> 4);
}

void CFootBall::SetCapture(CPlayer* p)
{
    m_pHolder = p;
    m_Status.m_State = FOOTBALL_STATE_NONE;
    m_nFrameCount = 0;
    m_nCurFrame = 0;
    m_nDestFrame = -1;
    m_nFrameMs = 0;
    m_Status.m_bCaptured = 1;
    m_Status.m_Velocity = M3DXVector3();
}

void CFootBall::ReleaseCapture()
{
    m_Status.m_bCaptured = 0;
    m_pHolder = nullptr;
}

void CFootBall::UpdateBallInfo()
{
    // Playback of a kicked path arrives with the kick code; until then the
    // ball only rests: it keeps its place and settles to the ground inside
    // the pitch by 200 units per update.
    m_Status.m_PrevPosition = m_Status.m_Position;
    m_Status.m_Velocity = M3DXVector3();
    m_Status.m_RestVector = M3DXVector3();
    M3DXVector3& p = m_Status.m_Position;
    if (!m_pHolder && std::abs(p.x) <= 135424 && std::abs(p.z) <= 86016 && p.y > 0)
        p.y = p.y - 200 > 0 ? p.y - 200 : 0;
    m_RenderPos = M3DXVector3(p.x >> 4, p.y >> 4, p.z >> 4);
    m_bFlightTimed = 0;
}
