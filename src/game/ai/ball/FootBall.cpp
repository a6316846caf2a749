#include "src/game/ai/ball/FootBall.h"

#include <cmath>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

const float kTwoPi = 6.2831854820251465f;

inline int Var(int i) { return VarsManager::getVar(i); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Angle16(int a) { return (int)(int16_t)(uint16_t)(a & 0xFFFF); }

bool IsHeading(int behaviour) { return (behaviour >= 93 && behaviour <= 99) || behaviour == 125; }
// The headers the goal call names as such (a narrower set than IsHeading).
bool IsCalledHeader(int behaviour) { return (behaviour >= 93 && behaviour <= 96) || behaviour == 125; }

int Behaviour(const CPlayer* p) { return p ? p->m_Move.m_nBehavior : 0; }

// The player's ability byte n (0 when he has no record).
int Ability(const CPlayer* p, int n) { return (p && p->m_pAbility) ? p->m_pAbility[n] : 0; }

bool IsKeeper(const CPlayer* p) { return p && p->m_nSlot == 0; }

// Clip time per clip frame of a player's action, and how far ahead of a
// keeper who cannot hold it a held ball is dropped.
const int kClipTimePerFrame = 512;
const int kDropAhead = 6000;

// Whether the team's own goal is at +x (each team reasons with its own goal at -x).
bool DefendsPlusX(const CTeam* t) { return t && t->m_bSide == 0; }

// Integer square root of a + b, computed in 64 bits (the speeds and sums
// of squares of the integer builders may exceed 32 bits).
int SqrtSum(int64_t a, int64_t b)
{
    const int64_t n = a + b;
    return n <= 0 ? 0 : (int)std::sqrt((double)n);
}

// Ground length of (dx, dz) without overflow.
int GroundLength(int dx, int dz) { return (int)std::sqrt((double)dx * dx + (double)dz * dz); }

// The unit ground vector (length 4096) from a to b; zero when they meet.
M3DXVector3 GroundDir(int dx, int dz)
{
    const double l = std::sqrt((double)dx * dx + (double)dz * dz);
    if (l < 1.0)
        return M3DXVector3();
    return M3DXVector3((int32_t)(dx * 4096.0 / l), 0, (int32_t)(dz * 4096.0 / l));
}

// The ground vector dir (length 4096) scaled to length len.
M3DXVector3 Along(const M3DXVector3& dir, int len)
{
    return M3DXVector3((int32_t)((int64_t)dir.x * len / 4096), 0, (int32_t)((int64_t)dir.z * len / 4096));
}

}  // namespace

// ---------------------------------------------------------------------------
// Outlet of a ball in a match

void CFootBallOutlet::PlaySFX(CFootBall& ball, int sound)
{
    if (ball.m_pDevice && ball.m_pDevice->GetSoundManager())
        ball.m_pDevice->GetSoundManager()->PlaySFX((unsigned)sound, 0, 0);
}

// Goal calls and the ball's other lines go to the director's commentary
// player, which lets a goal call cut into a running line.
void CFootBallOutlet::PlayStream(CFootBall& ball, int stream)
{
    if (ball.m_pDevice && ball.m_pDevice->GetSoundManager())
        ball.m_pDevice->GetSoundManager()->PlayStream(stream, 0);
}

// The nets are told by the scene presenter's net objects in the render pass.
void CFootBallOutlet::NetHit(CFootBall&, int, int, int, int, int) {}

void CFootBallOutlet::SetMatchState(CFootBall& ball, int state, CTeam* team, int x, int z)
{
    if (ball.m_pTeamManager)
        ball.m_pTeamManager->SetMatchState((MATCH_STATE)state, team, x, z);
}

// ---------------------------------------------------------------------------
// Construction, reset, holder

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
    m_bKickedInPlay = 0;
    m_bLooseRollPath = 0;
    ReleaseCapture();
}

void CFootBall::ResetGoalRating()
{
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance())
        r->Reset();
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
    ResetGoalRating();
}

void CFootBall::SetCapture(CPlayer* p)
{
    if (p && p->m_nSlot == 0 && m_pDevice && m_pDevice->GetControlMode() == 0 && p->m_pOpTeam) {
        // A keeper's catch: the opponents' outfield players lose their pads.
        for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* q = p->m_pOpTeam->GetPlayer(i);
            if (q && q->m_pInput)
                q->SetInputHandle(nullptr);
        }
    }
    m_pHolder = p;
    if (p && Share())
        Share()->m_pBallOwner = p;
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

// ---------------------------------------------------------------------------
// Links

_TeamShareStatus* CFootBall::Share() const { return m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr; }
int CFootBall::MatchState() const { return Share() ? Share()->m_eMatchState : MATCH_STATE_NORMAL; }
int CFootBall::PlacementState() const { return Share() ? Share()->m_ePlacementState : 0; }
int CFootBall::AIType() const { return m_pDevice ? (int)m_pDevice->GetAIType() : 0; }
int CFootBall::Weather() const { return m_pDevice ? m_pDevice->GetMatchInfo()->m_nWeather : 0; }
CPlayer* CFootBall::FocusPlayer() const { return Share() ? Share()->m_pBallOwner : nullptr; }
CPlayer* CFootBall::LastBallOwner() const { return Share() ? Share()->m_pLastBallOwner : nullptr; }
CPlayer* CFootBall::Kicker() const { return FocusPlayer() ? FocusPlayer() : LastBallOwner(); }
int CFootBall::GetTickTimeOffset() const { return MatchHost()->GetTickTimeOffset(false); }

// ---------------------------------------------------------------------------
// Small state operations

void CFootBall::SetBallState(FOOTBALLSTATE s)
{
    const FOOTBALLSTATE old = m_Status.m_State;
    const bool shot = s == FOOTBALL_STATE_SHOOT || s == FOOTBALL_STATE_LOB_SHOOT;
    const bool wasShot = old == FOOTBALL_STATE_SHOOT || old == FOOTBALL_STATE_LOB_SHOOT;
    if (shot)
        m_Status.m_pShooter = Kicker();
    if (wasShot && !shot)
        m_Status.m_nAfterShotFrames = kAfterShotFrames;
    m_Status.m_PrevState = old;
    m_Status.m_State = s;
    m_bLooseRollPath = 0;
}

bool CFootBall::CanSetBallWait() const { return !IsBallMoving() || m_nCurFrame >= m_nFrameCount - 1; }

void CFootBall::SetBallWait()
{
    m_Status.m_State = FOOTBALL_STATE_NONE;
    m_nFrameCount = m_nCurFrame = m_nFrameMs = 0;
    m_Status.m_Velocity = M3DXVector3();
    m_nDestFrame = -1;
    m_DestPos = m_Status.m_Position;
    m_nTargetFrame = 0;
    m_TargetPos = m_Status.m_Position;
}

CTeam* CFootBall::GetKickTeam()
{
    CPlayer* p = Kicker();
    if (p && p->m_pOpTeam)
        return p->m_pOpTeam;
    return m_pTeamManager ? m_pTeamManager->GetTeam(0) : nullptr;
}

// ---------------------------------------------------------------------------
// Queries

bool CFootBall::IsBallArriveTarget() const
{
    if (!IsBallMoving())
        return true;
    const FOOTBALLSTATE s = m_Status.m_State;
    if (s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_CROSS)
        return m_nCurFrame >= m_nTargetFrame;
    return m_nCurFrame >= m_nReachFrame;
}

bool CFootBall::IsBallArriveOutToParam() const { return !IsBallMoving() || m_nCurFrame >= m_nFrameCount; }

bool CFootBall::IsBallOnNet() const
{
    const M3DXVector3& p = m_Status.m_Position;
    const int ax = Abs(p.x), az = Abs(p.z), ay = Abs(p.y);
    return ax >= kGoalLineX && ax <= kNetBackX && az <= 10496 && ay >= kBarLow && ay <= kPostHeight;
}

void CFootBall::GetBallMovingToward(M3DXVector3* out) const
{
    *out = IsBallMoving() ? m_TargetPos - m_Trajectory[0] : M3DXVector3();
}

void CFootBall::GetBallStartPosition(M3DXVector3* out) const
{
    *out = IsBallMoving() ? m_Trajectory[0] : m_Status.m_Position;
}

void CFootBall::GetBallTargetPosition(M3DXVector3* out, int* frame) const
{
    if (!IsBallMoving()) {
        *out = m_Status.m_Position;
        return;
    }
    *out = m_TargetPos;
    if (frame)
        *frame = m_nTargetFrame;
}

void CFootBall::GetBallCurrentDest(M3DXVector3* out, int* frame) const
{
    if (m_nDestFrame < 0) {
        *out = m_Status.m_Position;
        if (frame)
            *frame = 0;
    } else if (m_nDestFrame < m_nCurFrame) {
        *out = m_nFrameCount > 0 ? m_Trajectory[m_nFrameCount - 1] : m_Status.m_Position;
        if (frame)
            *frame = m_nFrameCount;
    } else {
        *out = m_DestPos;
        if (frame)
            *frame = m_nDestFrame;
    }
}

int CFootBall::GetBallInfoByHeight(int h, M3DXVector3* out, int* frame) const
{
    if (!IsBallMoving())
        return 0;
    int n = Min(m_nTargetFrame, m_nDestFrame);
    n = Min(n, m_nFrameCount - 1);
    if (n < m_nCurFrame || n <= 0)
        return 0;
    for (int k = n; k >= Max(m_nCurFrame, 1); --k) {
        if (m_Trajectory[k - 1].y > h) {
            *out = m_Trajectory[k];
            if (frame)
                *frame = k;
            return 1;
        }
    }
    return 0;
}

void CFootBall::GetArriveEdgeInfo(signed char toMinusX, int x, _FOOTBALL_FramePosInfo* out) const
{
    out->frame = -1;
    if (x > kGoalLineX)
        x = kGoalLineX;
    if (m_nFrameCount <= m_nCurFrame || m_nCurFrame < 0)
        return;
    if (Abs(m_Trajectory[m_nCurFrame].x) > x)
        return;
    const int lastX = m_Trajectory[m_nFrameCount - 1].x;
    if (toMinusX ? !(lastX < -x) : !(lastX > x))
        return;
    for (int i = m_nCurFrame; i < m_nFrameCount; ++i) {
        const int ex = m_Trajectory[i].x;
        if (toMinusX ? ex < -x : ex > x) {
            out->frame = i;
            out->position = m_Trajectory[i];
            return;
        }
    }
}

int CFootBall::GetBallFrameByPositionShadow(int x, int z) const
{
    if (m_nFrameCount < 2)
        return 0;
    const M3DXVector3 p(x, 0, z);
    M3DXVector3 a = m_Trajectory[0], b = m_Trajectory[m_nFrameCount - 1];
    a.y = b.y = 0;
    const int side = CVectorHelper::CalculateShadowPointSideInfo(a, b, p);
    if (side < 0)
        return 0;
    if (side > 0)
        return m_nFrameCount - 1;
    for (int i = 1; i < m_nFrameCount; ++i) {
        M3DXVector3 s0 = m_Trajectory[i - 1], s1 = m_Trajectory[i];
        s0.y = s1.y = 0;
        if (CVectorHelper::CalculateShadowPointSideInfo(s0, s1, p) == 0) {
            const M3DXVector3 d0 = s0 - p, d1 = s1 - p;
            const double l0 = (double)d0.x * d0.x + (double)d0.z * d0.z;
            const double l1 = (double)d1.x * d1.x + (double)d1.z * d1.z;
            return l0 <= l1 ? i - 1 : i;
        }
    }
    return m_nFrameCount - 1;
}

int CFootBall::GetBallFrameByPositionShadowInCross(int z) const
{
    if (m_nFrameCount <= 0)
        return 0;
    const int z0 = m_Trajectory[0].z;
    const int zl = m_Trajectory[m_nFrameCount - 1].z;
    if ((zl >= z0 && z < z0) || (zl < z0 && z > z0))
        return 0;
    for (int i = 1; i < m_nFrameCount; ++i) {
        const int a = m_Trajectory[i - 1].z, b = m_Trajectory[i].z;
        if ((z >= a && z <= b) || (z <= a && z >= b))
            return i - 1;
    }
    return m_nFrameCount - 1;
}

int CFootBall::GetFutureFramePos(float n, M3DXVector3* out) const
{
    if (!IsBallMoving() || m_nFrameCount <= 0) {
        *out = m_Status.m_Position;
        return 0;
    }
    int baseFrame, baseMs;
    if (m_nCurFrame < 1) {
        baseFrame = m_nCurFrame;
        baseMs = Min(m_nPrevFrameMs, m_nFrameMs);
    } else {
        baseFrame = m_nPrevFrame;
        baseMs = m_nPrevFrameMs;
    }
    const float whole = std::floor(n);
    const int ms = baseMs + (int)((n - whole) * (float)GetTickTimeOffset());
    const int k = baseFrame + (int)whole + ms / kEntryMs;
    if (k >= m_nFrameCount - 1) {
        *out = m_Trajectory[m_nFrameCount - 1];
        return m_nFrameCount - 1;
    }
    const int kk = k < 0 ? 0 : k;
    const int r = ms % kEntryMs;
    const M3DXVector3& a = m_Trajectory[kk];
    const M3DXVector3& b = m_Trajectory[kk + 1];
    *out = M3DXVector3((int32_t)(((int64_t)r * b.x + (int64_t)(50 - r) * a.x) / 50),
                       (int32_t)(((int64_t)r * b.y + (int64_t)(50 - r) * a.y) / 50),
                       (int32_t)(((int64_t)r * b.z + (int64_t)(50 - r) * a.z) / 50));
    return kk;
}

// ---------------------------------------------------------------------------
// Path bookkeeping

int CFootBall::CheckDestPoint(int i)
{
    if (i < 0 || i >= kMaxTrajectory)
        return 0;
    if (IsBallMoving()) {
        const M3DXVector3& b = m_Trajectory[i < 1 ? 0 : i - 1];
        if (Abs(b.x) > kGoalLineX || Abs(b.z) > kTouchLineZ)
            return 0;
    }
    if (m_nDestFrame >= 0)
        return 0;
    const M3DXVector3& e = m_Trajectory[i];
    if (Abs(e.x) > kGoalLineX || Abs(e.z) > kTouchLineZ) {
        const int d = i < 1 ? 0 : i - 1;
        m_nDestFrame = d;
        m_DestPos = m_Trajectory[d];
        return 1;
    }
    return 0;
}

void CFootBall::CalculateReachOutToParamFrameIndex()
{
    if (!IsBallMoving()) {
        m_nReachFrame = 0;
        return;
    }
    if (m_nFrameCount < 2) {
        m_nReachFrame = m_nFrameCount - 1;
        return;
    }
    M3DXVector3 s = m_Trajectory[0];
    s.y = 0;
    const M3DXVector3 t(m_KickArgs[0], 0, m_KickArgs[1]);
    for (int k = 1; k < m_nFrameCount; ++k) {
        M3DXVector3 e = m_Trajectory[k];
        e.y = 0;
        if (!CVectorHelper::IsPointBetweenTwoPoints(e, s, t)) {
            m_nReachFrame = k;
            return;
        }
    }
    m_nReachFrame = m_nFrameCount - 1;
}

void CFootBall::WriteEntry(int i, const M3DXVector3& p)
{
    m_Trajectory[i] = p;
    CheckDestPoint(i);
}

// The common end of a builder: count entries, playback from the start, an
// unset destination at the last entry.
void CFootBall::FinishPath(int count)
{
    m_nFrameCount = count < 0 ? 0 : (count > kMaxTrajectory ? kMaxTrajectory : count);
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
}

// ---------------------------------------------------------------------------
// Per-frame update

void CFootBall::UpdateBallInfoInMiddleTrack()
{
    const int i = m_nCurFrame;
    const int t = m_nFrameMs;
    if (i < 0 || i + 1 >= m_nFrameCount) {
        if (m_nFrameCount > 0)
            m_Status.m_Position = m_Trajectory[Min(Max(i, 0), m_nFrameCount - 1)];
        return;
    }
    const M3DXVector3& a = m_Trajectory[i];
    const M3DXVector3& b = m_Trajectory[i + 1];
    if (Var(VAR_USE_CATMULL) != 0 && i > 0 && i < m_nFrameCount - 2) {
        const M3DXVector3& p0 = m_Trajectory[i - 1];
        const M3DXVector3& p3 = m_Trajectory[i + 2];
        const float s = (float)t / 50.0f;
        auto cr = [s](int q0, int q1, int q2, int q3) {
            const float P0 = q0 / 2560.0f, P1 = q1 / 2560.0f, P2 = q2 / 2560.0f, P3 = q3 / 2560.0f;
            const float r = 0.5f * (2.0f * P1 + (P2 - P0) * s + (2.0f * P0 - 5.0f * P1 + 4.0f * P2 - P3) * s * s +
                                    (3.0f * P1 - P0 - 3.0f * P2 + P3) * s * s * s);
            return (int32_t)(r * 2560.0f);
        };
        m_Status.m_Position = M3DXVector3(cr(p0.x, a.x, b.x, p3.x), cr(p0.y, a.y, b.y, p3.y), cr(p0.z, a.z, b.z, p3.z));
        return;
    }
    m_Status.m_Position = M3DXVector3(a.x + t * (b.x - a.x) / 50, a.y + t * (b.y - a.y) / 50,
                                      a.z + t * (b.z - a.z) / 50);
}

void CFootBall::UpdateBallInfo()
{
    // 1. Training hook.
    if (AIType() == AI_TYPE_TRAINING && m_pDevice) {
        CPlayer* owner = LastBallOwner();
        if (owner && owner->GetTeamID() == 0) {
            const int ts = (int)m_pDevice->GetTrainingState();
            if (ts == 17 && m_Status.m_State == FOOTBALL_STATE_LOB_SHOOT && m_nCurFrame > 4)
                m_pDevice->SetNextTrainingState((_TrainingState)18);
            else if (ts == 9 && m_Status.m_State == FOOTBALL_STATE_SHOOT && m_nCurFrame > 2)
                m_pDevice->SetNextTrainingState((_TrainingState)10);
        }
    }
    // 2. Goal rating.
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance())
        r->UpdateFootBallPosition(m_Status.m_Position, m_pTeamManager, &m_Status);
    // 3.
    m_Status.m_PrevPosition = m_Status.m_Position;
    M3DXVector3& p = m_Status.m_Position;
    if (CanSetBallWait()) {
        // 4. At rest, held, or played out.
        SetBallWait();
        m_Status.m_Velocity = M3DXVector3();
        m_Status.m_RestVector = M3DXVector3();
        m_nFrameMs = 0;
        if (m_pHolder) {
            CPlayer* h = m_pHolder;
            // A keeper holds the ball between his hands: the hand point of
            // his behaviour at the clip frame he is at. A keeper whose
            // behaviour has no hand point (none of the keeper's own) lets the
            // ball drop ahead of him. Any other holder keeps it at his feet.
            M3DXVector3 offset;
            bool inHands = true;
            if (IsKeeper(h)) {
                const int clipFrame = h->m_Action.m_nActionTime / kClipTimePerFrame;
                inHands = h->GetGKHandPosByBehavior(&offset, h->m_Move.m_nBehavior, clipFrame, 1) != 0;
            }
            if (!inHands) {
                const M3DXVector3 ahead =
                    h->m_Move.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(kDropAhead, (h->m_Move.m_nDir & 15) << 12);
                SetBallOutTo(FOOTBALL_STATE_REFLECT, ahead.x, ahead.z, 0, 0, 0, 0, -1, -1);
                ReleaseCapture();
            } else {
                const int facing = h->m_Move.m_nAngle;
                const float rad = (float)(65535 - facing) / 10430.3783491f;
                const float c = std::cos(rad), s = std::sin(rad);
                M3DXVector3 rot((int32_t)(offset.x * c + offset.z * s), offset.y, (int32_t)(-offset.x * s + offset.z * c));
                p = h->m_Move.m_vPos + rot;
                p.y = Max(0, p.y - 256);
                const int b = h->m_Move.m_nBehavior;
                if (b == 174) {
                    p.y += 384;
                    m_nRollAngle = Angle16(m_nRollAngle + 1000);
                    m_nYawAngle = Angle16(facing + 16384);
                } else if (b == 153) {
                    m_nYawAngle = Angle16(m_nYawAngle + 400);
                    m_nRollAngle = Angle16(facing + 16384);
                }
            }
        } else if (Abs(p.x) <= 135424 && Abs(p.z) <= kTouchLineZ && p.y > 0) {
            p.y = Max(0, p.y - 200);
        }
    } else {
        // 5. Playing the path.
        UpdateBallInfoInMiddleTrack();
        m_Status.m_Velocity = p - m_Status.m_PrevPosition;
        JudgeEnvironmentReflect();
        m_nPrevFrame = m_nCurFrame;
        m_nPrevFrameMs = m_nFrameMs;
        m_nFrameMs += GetTickTimeOffset();
        if (m_nFrameMs >= kEntryMs) {
            m_nCurFrame += m_nFrameMs / kEntryMs;
            m_nFrameMs %= kEntryMs;
        }
    }
    // 6.
    UpdateFootBallAnimationInfo();
    // 7.
    if (MatchState() == MATCH_STATE_NORMAL) {
        const int s = m_Status.m_State;
        const M3DXVector3& e0 = m_Trajectory[0];
        // A path kicked in play is judged from its first update: its first
        // entry lies a step ahead of the kick and may already be beyond the
        // line (a shot or clearance struck from close to it).
        if (!IsBallMoving() || s == 1 || s == 12 || s == 13 || s == 15 || m_bKickedInPlay ||
            (Abs(e0.x) <= kGoalLineX - 1 && Abs(e0.z) <= kTouchLineZ - 1))
            UpdateMatchStateByBall();
    } else {
        m_pBallChaser = nullptr;
        SettleAfterWhistle();
    }
    // 8.
    if (!IsBallMoving())
        m_bFlightTimed = 0;
    else if (m_bFlightTimed)
        m_nFlightMs += GetTickTimeOffset();
}

void CFootBall::UpdateFootBallAnimationInfo()
{
    UpdateGoalInfo();
    const M3DXVector3& p = m_Status.m_Position;
    m_RenderPos = M3DXVector3(p.x >> 4, p.y >> 4, p.z >> 4);
    const M3DXVector3& v = m_Status.m_Velocity;
    if ((v.x | v.y | v.z) != 0 && m_nFrameCount > 0) {
        const int i = Min(Max(m_nCurFrame, 0), m_nFrameCount - 1);
        if (i + 1 < m_nFrameCount) {
            const int t = m_nFrameMs;
            const FrameAngle& a = m_FrameAngles[i];
            const FrameAngle& b = m_FrameAngles[i + 1];
            m_nRollAngle = a.roll + (b.roll - a.roll) * t / 50;
            m_nTiltAngle = a.tilt + (b.tilt - a.tilt) * t / 50;
        } else {
            m_nRollAngle = m_FrameAngles[i].roll;
            m_nTiltAngle = m_FrameAngles[i].tilt;
        }
    }
    m_nRollAngle = Angle16(m_nRollAngle);
    m_nYawAngle = Angle16(m_nYawAngle);
    m_nTiltAngle = Angle16(m_nTiltAngle);
}

// ---------------------------------------------------------------------------
// Kicks

void CFootBall::SetBallOutTo(FOOTBALLSTATE s, int a, int b, int c, int d, int e, int f, int g, int h)
{
    m_pBallChaser = nullptr;
    // Somebody else holds the ball: the kick is refused.
    if (m_pHolder && m_pHolder != FocusPlayer()) {
        m_Status.m_State = FOOTBALL_STATE_NONE;
        SetCapture(m_pHolder);
        return;
    }
    const bool untimed = s == 0 || s == 1 || (s >= 13 && s <= 16) || (s == 12 && FocusPlayer());
    if (untimed) {
        m_bFlightTimed = 0;
    } else {
        m_bFlightTimed = 1;
        m_nFlightMs = 0;
    }
    PlayBallOutSound(s, a, b);
    ReleaseCapture();
    m_nTargetFrame = 0;
    m_KickArgs[0] = a;
    m_KickArgs[1] = b;
    m_KickArgs[2] = c;
    m_KickArgs[3] = d;
    m_TargetPos = m_Status.m_Position;
    m_nDestFrame = -1;
    m_bKickedInPlay = IsInPlay(m_Status.m_Position) ? 1 : 0;
    SetBallState(s);
    ++m_Status.m_nKickCounter;
    switch (s) {
    case FOOTBALL_STATE_DRIBBLE: SetBallOutTo_Dribble(a, b, c, d, e); break;
    case FOOTBALL_STATE_SHOOT: SetBallOutTo_Shoot(a, b, c, d, e, f, 0); break;
    case FOOTBALL_STATE_LOB_SHOOT: SetBallOutTo_LobShoot(a, b, c, d, e, 0); break;
    case FOOTBALL_STATE_PASS:
    case FOOTBALL_STATE_PASS_10: SetBallOutTo_Pass(a, b); break;
    case FOOTBALL_STATE_LONG_PASS:
    case FOOTBALL_STATE_LONG_PASS_FIRST:
    case FOOTBALL_STATE_CROSS:
        m_bCornerLongPass = MatchState() == MATCH_STATE_CORNER ? 1 : 0;
        SetBallOutTo_LongPass(a, b, c, d, e, f != 0);
        break;
    case FOOTBALL_STATE_THROUGH_PASS: SetBallOutTo_ThroughPass(a, b, c, d); break;
    case FOOTBALL_STATE_REFLECT: SetBallOutTo_Reflect(a, b, c, d, e, f, g, h); break;
    case FOOTBALL_STATE_OVERHEAD: SetBallOutTo_Reflect_OverHead(a, b, c, d, e); break;
    default: break;  // no builder: the previous path stays
    }
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
    CalculateReachOutToParamFrameIndex();
    // The taker's kick ends a stoppage.
    const int ms = MatchState();
    const int ps = PlacementState();
    if (ms != MATCH_STATE_NORMAL && ms != MATCH_STATE_HALF_END && ms != MATCH_STATE_INJURY &&
        ms != MATCH_STATE_DECISION && ms != MATCH_STATE_REPOSITION && ms != MATCH_STATE_SUBSTITUTION && ps > 2 &&
        ps != PLACEMENT_STATE_INTERACTION_WAIT_TOUCH)
        m_pOutlet->SetMatchState(*this, MATCH_STATE_NORMAL, nullptr, -1, -1);
    if (AIType() == AI_TYPE_TRAINING && m_pDevice) {
        const int ts = (int)m_pDevice->GetTrainingState();
        if (ts == 3)
            m_pDevice->SetTrainingState((_TrainingState)4);
        else if (ts == 11)
            m_pDevice->SetTrainingState((_TrainingState)12);
    }
}

// The kick's sounds. The commentary lines that name players are played by
// the commentary player of the audio layer from the players' name lines;
// the ball asks for its effects and its fixed lines, and keeps the order in
// which a named line ends the kick's sounds.
void CFootBall::PlayBallOutSound(int s, int a, int b)
{
    CPlayer* k = Kicker();
    if (k) {
        const bool header = IsHeading(Behaviour(k));
        if (header)
            m_pOutlet->PlaySFX(*this, SFX_HEAD);
        // A one-two that goes forward: the counter-attack line.
        _TeamShareStatus* sh = Share();
        const int team = k->GetTeamID();
        if (sh && (team == 0 || team == 1) && sh->m_pOneTwoStarter[team] == k && k->m_pTeam &&
            k->m_pTeam->ConvertPos(a) > 0 && (s == 4 || s == 5)) {
            m_pOutlet->PlayStream(*this, VFX_COUNTER_ATTACK);
            sh->m_pOneTwoStarter[team] = nullptr;
        }
        // An aerial duel with an opponent ends the kick's sounds, as does a
        // header without one.
        if (k->m_pOpTeam) {
            for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* q = k->m_pOpTeam->GetPlayer(i);
                const int qb = Behaviour(q);
                if (q && q->m_nControl != PLAYER_CONTROL_NONE && (IsHeading(qb) || qb == 31))
                    return;
            }
        }
        if (header)
            return;
    }
    if (m_pHolder && m_pHolder->m_nSlot != 0)
        return;
    if (!m_pHolder && (s == 4 || s == 6 || s == 10)) {
        const M3DXVector3& p = m_Status.m_Position;
        const bool near = GroundLength(a - p.x, b - p.z) < 35000;
        m_pOutlet->PlaySFX(*this, near ? SFX_HEAD : SFX_PASS_LOW);
    } else if (s == 5 || s == 7 || s == 8) {
        m_pOutlet->PlaySFX(*this, SFX_SHOOT_HI);
    }
}

void CFootBall::SetBallOutTo_Dribble(int x, int z, int, int speedArg, int decel)
{
    m_bLastTouchNotFoot = 0;
    int speed = speedArg * 13 / 10;
    const int dec = decel * 45 / 100;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int count = 0;
    if (speed >= 0) {
        int dist = speedArg * (GetTickTimeOffset() - 50) / 50;
        int hgt = m_Status.m_Position.y << 8;
        int v = 0;
        for (int i = 0; i < kMaxTrajectory; ++i) {
            dist += speed;
            hgt += v;
            if (hgt >= 0)
                v -= 11520;
            if (hgt < 0) {
                hgt = 0;
                v = Abs(v) > 11520 ? -v - 28672 : -11520;
            }
            M3DXVector3 e = start + Along(dir, dist);
            e.y = hgt >> 8;
            const int next = speed - dec;
            if (i > 0) {
                m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + 16 * (next > 0 ? next : 0));
                m_FrameAngles[i].tilt = 0;
            }
            WriteEntry(i, e);
            count = i + 1;
            if (e.y == 0) {
                m_nTargetFrame = i;
                m_TargetPos = e;
            }
            speed = next;
            if (speed < 0)
                break;
        }
    }
    FinishPath(count);
}

void CFootBall::SetBallOutTo_Reflect(int x, int z, int c, int d, int e, int dy, int g, int h)
{
    CPlayer* k = Kicker();
    const int kb = Behaviour(k);
    m_bLastTouchNotFoot =
        (!k || (IsKeeper(k) && k->IsInForbiddenZone(1)) || IsHeading(kb) || kb == 30 || kb == 31) ? 1 : 0;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int L = GroundLength(x - start.x, z - start.z);
    int speed = 0, G = 51;
    bool flagged = false;
    if (g >= 1 && d == 0 && e == 0) {
        G = g * 51 / 100;
        speed = L / 7;
    } else if (c == 0) {
        if (e != 0 && d == 0) {
            speed = L / e;
            G = 51;
            flagged = true;
        } else if (e == 0) {
            speed = SqrtSum((int64_t)102 * L, (int64_t)d * d);
            G = 51;
        } else {
            speed = 2 * L / e - d;
            G = 2 * (L / e - d) / e;
        }
    } else {
        speed = c;
        if (d != 0) {
            // A target at the ball gives no distance to slow down over.
            if (L == 0) {
                speed = 0;
                G = 51;
            } else {
                G = (int)((((int64_t)c * c - (int64_t)d * d) / 2) / L);
            }
            flagged = true;
        } else if (e != 0) {
            G = (int)(2 * ((int64_t)L - (int64_t)c * c) / ((int64_t)e * e));
        }
    }
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int dist = (speed * (GetTickTimeOffset() - 32)) >> 5;
    int hgt = m_Status.m_Position.y;
    int v = dy;
    // A ball touched on the ground without vertical motion rolls at once.
    bool bounced = hgt <= 0 && v == 0, rolling = bounced;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        dist += speed;
        if (!rolling) {
            hgt -= v;
            if (hgt < 0) {
                // The bounce is judged on the downward speed that met the ground.
                hgt = 0;
                v = v >= 76 ? -7 * v / 12 : 0;
                rolling = v == 0;
                bounced = true;
            } else {
                v += 67;
            }
        }
        M3DXVector3 en = start + Along(dir, dist);
        en.y = hgt;
        if (bounced && i > 0) {
            m_FrameAngles[i].tilt = 0;
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + Min(50 * speed, 9000));
        }
        WriteEntry(i, en);
        count = i + 1;
        if (i == kMaxTrajectory - 1)
            break;
        int D;
        if (h == -1) {
            if (speed >= 101)
                D = 45;
            else if (speed >= 21)
                D = (speed / 15) * 9 / 4;
            else
                D = hgt == 0 ? 1 : 0;
            if (flagged)
                G = speed < d ? 51 : 0;
        } else {
            D = speed >= 251 ? h * speed / 1000 : 0;
        }
        if (hgt > 0)
            speed -= D;
        else if (!(v != 0 || (flagged && count < e)))
            speed -= G;
        if (speed < 0)
            speed = 0;
        if (speed == 0 && hgt == 0 && v == 0)
            break;
    }
    m_nTargetFrame = count - 1;
    m_TargetPos = m_Trajectory[count - 1];
    FinishPath(count);
}

// Ground loss of a rolling ball by the weather (overhead deflection, pass).
static int WeatherGroundLoss(int s, int weather)
{
    if (weather == 1)
        return (30 * s - 300) / 790 + 2;
    if (weather == 2)
        return (15 * s - 150) / 790 + 2;
    return (19 * s - 190) / 790 + 2;
}

void CFootBall::SetBallOutTo_Reflect_OverHead(int x, int z, int c, int d, int e)
{
    m_bLastTouchNotFoot = 1;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int L = GroundLength(x - start.x, z - start.z);
    int speed = c == 0 ? SqrtSum((int64_t)102 * L, (int64_t)d * d) : c;
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int hgt = m_Status.m_Position.y;
    int v = -CVectorHelper::Sqrt(134 * Abs(e - hgt));
    int dist = speed * (GetTickTimeOffset() - 50) / 50 + speed;
    const int weather = Weather();
    int G = 51;
    int count = 0;
    bool rolling = false;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        if (!rolling) {
            hgt -= v;
            v += 112;
            if (hgt < 0) {
                hgt = 0;
                if (v < 76)
                    v = 0;
                else
                    v = weather == 1 ? -7 * v / 16 : -v / 2;
                rolling = v == 0;
            }
        }
        M3DXVector3 en = start + Along(dir, dist);
        en.y = hgt;
        if (i > 0) {
            if (hgt == 0) {
                m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + Min(10 * speed, 9000));
                m_FrameAngles[i].tilt = 0;
            } else {
                m_FrameAngles[i] = m_FrameAngles[i - 1];
            }
        }
        WriteEntry(i, en);
        count = i + 1;
        dist += speed;
        if (hgt > 0) {
            if (speed >= 101)
                speed -= 2;
            else if (speed >= 21)
                speed -= speed / 30;
        } else {
            if (speed >= 11 && speed <= 799)
                G = WeatherGroundLoss(speed, weather);
            speed -= G;
        }
        if (speed < 0)
            speed = 0;
        if (speed == 0 && hgt == 0 && v == 0)
            break;
        if (d != 0 && c != 0 && i == kMaxTrajectory - 2) {
            count = i + 1;
            break;
        }
    }
    m_nTargetFrame = count - 1;
    m_TargetPos = m_Trajectory[count - 1];
    FinishPath(count);
}

void CFootBall::SetBallOutTo_PassInteger(int x, int z)
{
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    const M3DXVector3 start(m_Status.m_Position.x, 0, m_Status.m_Position.z);
    const int distance = GroundLength(x - start.x, z - start.z);
    const int L = Min(3 * distance / 2, 100000);
    int speed = CVectorHelper::Sqrt(102 * L);
    CPlayer* passer = Share() ? Share()->m_pLastKicker : nullptr;
    if (!passer)
        passer = k;
    const bool keeperThrow = IsKeeper(passer) && (Behaviour(passer) == 171 || Behaviour(passer) == 172);
    if (keeperThrow)
        speed = speed * 6 / 5;
    if (passer && passer->m_pAbility) {
        const int ab = Ability(passer, 9);
        speed += ab < 60 ? -104 : (ab - 73) * 8;
    }
    if (speed < 0)
        speed = 0;
    const int weather = Weather();
    int decel = weather == 1 ? 73 : (weather == 2 ? 45 : 51);
    if (distance > 0)
        decel = Min((int)((int64_t)speed * speed / 2 / distance), decel);
    decel += 36;
    const M3DXVector3 dir = GroundDir(x - start.x, z - start.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(x - start.x, z - start.z);
    int dist = speed * (GetTickTimeOffset() - 50) / 50;
    int hgt = m_Status.m_Position.y;
    int vu = (L / 250) * 3 / 2;  // upward
    bool landed = false, bouncing = true;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        dist += speed;
        hgt += vu;
        vu -= vu > 0 ? 134 : 68;
        if (hgt < 0) {
            hgt = 0;
            const int down = -vu;
            if (bouncing && speed != 0 && down > 1) {
                const int k16 = weather == 1 ? 10 : (weather == 2 ? 12 : 14);
                vu = (k16 * down) >> 4;
            } else {
                vu = 0;
                bouncing = false;
            }
            if (!landed) {
                landed = true;
                m_nTargetFrame = i;
            }
        }
        if (!bouncing && hgt == 0)
            vu = 0;
        M3DXVector3 en = start + Along(dir, dist);
        en.y = keeperThrow ? hgt / 2 : hgt;
        if (landed && m_nTargetFrame == i)
            m_TargetPos = en;
        if (i > 0) {
            m_FrameAngles[i].roll =
                (int16_t)(m_FrameAngles[i - 1].roll + Min((landed ? 22 : 11) * speed, 9000));
            m_FrameAngles[i].tilt = 0;
        }
        WriteEntry(i, en);
        count = i + 1;
        if (hgt == 0) {
            if (speed >= 10 && speed <= 799)
                decel = WeatherGroundLoss(speed, weather);
            speed -= decel;
        } else {
            speed -= 40;
        }
        if (speed < 10) {
            speed = 0;
            decel = 0;
        }
        if (speed == 0 && hgt == 0 && vu == 0)
            break;
    }
    if (!landed && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}

void CFootBall::SetBallOutTo_LobShoot(int a, int b, int power, int angleAdd, int, int)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const int line = a > 0 ? kGoalLineX : -kGoalLineX;
    int aimX = line;
    if ((line > 0 && ball.x > line) || (line < 0 && ball.x < line))
        aimX = 2 * line - ball.x;
    const int aimZ = b;
    M3DXVector3 dir = GroundDir(aimX - ball.x, aimZ - ball.z);
    if (dir.x == 0 && dir.z == 0)
        dir = M3DXVector3(line > 0 ? 4096 : -4096, 0, 0);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(dir.x, dir.z);
    m_bLastTouchNotFoot = 0;
    const int kElevation = 6371;
    const int cs = FX_CosIdx(kElevation), sn = FX_SinIdx(kElevation);
    const int w = CVectorHelper::Sqrt(18000 * power + 270000) * 8 / 7;
    const int F0 = (3 * ((w * cs) >> 12)) >> 1;
    int F = (3 * F0) >> 1;
    int v = -((3 * ((3 * ((w * sn) >> 12)) >> 1)) >> 1);
    int d = angleAdd;
    int S = 0;
    if (d != 0) {
        // The side speed grows without bound as the forward speed nears the
        // angle add: the curve ends there.
        if (F0 - d <= 0)
            d = 0;
        else
            S = (int)std::min<int64_t>((3 * (((int64_t)F0 + d) * 256 / (F0 - d) - 256)) >> 1, 1 << 20);
    }
    int hgt = ball.y;
    M3DXVector3 prev(ball.x, 0, ball.z);
    int R = 4500, G = 40;
    bool bounced = false, rolling = false;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        // Bend the direction by the side step.
        const bool sideA = (int64_t)dir.x * dir.z <= 0;
        const int sx = sideA ? -dir.z : dir.z, sz = sideA ? dir.x : -dir.x;
        M3DXVector3 nd((int32_t)(((int64_t)dir.x * F + (int64_t)sx * S) / 4096), 0,
                       (int32_t)(((int64_t)dir.z * F + (int64_t)sz * S) / 4096));
        const int vStart = v;
        hgt -= v;
        bool ground = false;
        if (hgt < 0) {
            hgt = 0;
            ground = true;
            v = (F != 0 && v > 1) ? -(2 * v / 3) : 0;
            rolling = v == 0;
            d = 0;
            S = 0;
            if (!bounced) {
                bounced = true;
                F = 25 * F / 32;
                m_nTargetFrame = i;
            }
            if (i >= 1) {
                R = -9 * F;
                if (Abs(R) > 9000)
                    R = -9000;
            }
        } else if (hgt == 0) {
            ground = true;
        }
        M3DXVector3 ndir = GroundDir(nd.x, nd.z);
        if (ndir.x == 0 && ndir.z == 0)
            ndir = dir;
        M3DXVector3 en = prev + Along(ndir, F);
        en.y = hgt;
        if (i >= 1) {
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + R);
            m_FrameAngles[i].tilt = (int16_t)(d == 0 ? -32768 : (d < 0 ? 10000 : -10000));
        }
        WriteEntry(i, en);
        if (bounced && m_nTargetFrame == i)
            m_TargetPos = en;
        count = i + 1;
        prev = M3DXVector3(en.x, 0, en.z);
        dir = ndir;
        v = rolling ? 0 : v + (vStart < 0 ? 67 - vStart / 15 : 135 - vStart / 20);
        const int T = SqrtSum((int64_t)F * F, (int64_t)S * S);
        if (T < 10)
            G = 1;
        else if (T <= 799)
            G = (31 * T - 310) / 790 + 1;
        int T2 = ground ? T - G : T - 10;
        if (T2 < 0)
            T2 = 0;
        if (v == 0 && hgt == 0 && T2 == 0)
            break;
        F = SqrtSum((int64_t)T2 * T2, (int64_t)S * S);
        if (d != 0 && F - d > 0)
            S = (int)std::min<int64_t>(((int64_t)F + d) * 256 / (F - d) - 256, 1 << 20);
        else {
            d = 0;
            S = 0;
        }
    }
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}

// ---------------------------------------------------------------------------
// Float flight simulation

int CFootBall::PhysicSimulation(M3DXVector3f velocity, float spin, M3DXVector3* target, float height,
                                float entryScale, bool searchFlag)
{
    m_nDestFrame = -1;
    m_nTargetFrame = -999;
    m_TargetPos = m_Status.m_Position;
    const M3DXVector3& pos = m_Status.m_Position;
    float px = pos.x / 2560.0f, py = pos.y / 2560.0f, pz = pos.z / 2560.0f;
    float vx = velocity.x, vy = velocity.y, vz = velocity.z;
    float s = spin;
    if (!(entryScale > 0.0f))
        entryScale = 0.01f;
    const float T = 0.05f * entryScale;
    float acc = T;
    const bool useKH = height != -1.0f && !searchFlag;
    const float kH = Var(VAR_GROUND_RESTITUTION_H) / 1000.0f;
    const float restV = Var(VAR_GROUND_RESTITUTION_V) / 1000.0f;
    const float groundF = Var(VAR_GROUND_FRICTION) / 1000.0f;
    const float airF = Var(VAR_AIR_FRICTION) / 1000.0f;
    const float gravity = Var(VAR_GRAVITY) / 100.0f;
    const float dt = 0.025f;
    int marker = vy == 0.0f ? 2 : 0;
    bool bounced = false;
    float spinAngle = 0.0f;
    const bool search = target && (searchFlag || height != -1.0f);
    int count = 0;
    // Ground distance of the target from the start; the start is entry 0
    // once written.
    auto groundDist = [](const M3DXVector3& a, const M3DXVector3& b) {
        return std::sqrt((double)(a.x - b.x) * (a.x - b.x) + (double)(a.z - b.z) * (a.z - b.z));
    };
    // A step count safely above what 300 entries need at the smallest scale.
    const int maxSteps = 1 + (int)(kMaxTrajectory * (T / dt) + 2.0f) * 2;
    for (int step = 0; step < maxSteps && count < kMaxTrajectory; ++step) {
        const float yN = py + vy * dt;
        px += vx * dt;
        pz += vz * dt;
        if (yN < 0.0f) {
            vy = -restV * vy;
            if (vy < 0.5f)
                vy = 0.0f;
            if (useKH) {
                vx *= kH;
                vz *= kH;
            } else {
                vx *= 1.0f - groundF * dt;
                vz *= 1.0f - groundF * dt;
            }
            s *= 1.0f - groundF * dt;
            py = 0.0f;
            if (search && !bounced && count > 0) {
                const M3DXVector3 here((int32_t)(px * 2560.0f), 0, (int32_t)(pz * 2560.0f));
                if (groundDist(here, m_Trajectory[0]) < groundDist(*target, m_Trajectory[0]) - 384.0)
                    return -1;
            }
            bounced = true;
            if (marker == 0)
                marker = 2;
        } else if (yN > 0.0f) {
            const float k = 1.0f - airF * dt;
            vx *= k;
            vy *= k;
            vz *= k;
            s *= k;
            vy -= gravity * dt;
            py = yN;
        } else {
            const float k = 1.0f - groundF * dt;
            vx *= k;
            vy *= k;
            vz *= k;
            s *= k;
            py = 0.0f;
        }
        spinAngle += s * dt;
        if (acc + 1e-6f < T) {
            acc += dt;
            continue;
        }
        const int i = count;
        m_Trajectory[i] = M3DXVector3((int32_t)(px * 2560.0f), (int32_t)(py * 2560.0f), (int32_t)(pz * 2560.0f));
        m_FrameAngles[i].roll = 0;
        m_FrameAngles[i].tilt = (int16_t)(int32_t)(int64_t)(spinAngle * 65535.0f / kTwoPi);
        if (marker == 2) {
            m_nTargetFrame = i;
            m_TargetPos = m_Trajectory[i];
            marker = 1;
        }
        CheckDestPoint(i);
        acc -= T;
        if (std::fabs(acc) < 0.001f)
            acc = 0.0f;
        acc += dt;
        count = i + 1;
        if (target && i >= 2) {
            const M3DXVector3& cur = m_Trajectory[i];
            const M3DXVector3& prev = m_Trajectory[i - 1];
            const M3DXVector3& e0 = m_Trajectory[0];
            if (searchFlag) {
                const double A = std::sqrt((double)(target->x - e0.x) * (target->x - e0.x) +
                                           (double)(target->y - e0.y) * (target->y - e0.y) +
                                           (double)(target->z - e0.z) * (target->z - e0.z));
                const double P = groundDist(prev, e0), C = groundDist(cur, e0);
                if (A < P && A < C)
                    return -1;
                if (P <= A && A <= C) {
                    int r = cur.y - (int)(height * 2560.0f);
                    return r == -1 ? -2 : r;
                }
            } else if (height == -1.0f) {
                const double gd = groundDist(cur, *target);
                if (py > 1.0f && gd < 1280.0)
                    return -cur.y;
                const double dx = cur.x - target->x, dy = cur.y - target->y, dz = cur.z - target->z;
                const bool near = dx * dx + dy * dy + dz * dz < 1638400.0;
                const bool behind = groundDist(cur, e0) >= groundDist(*target, e0);
                if (near || behind) {
                    const M3DXVector3 st = cur - prev;
                    return (int)std::sqrt((double)st.x * st.x + (double)st.y * st.y + (double)st.z * st.z);
                }
            } else if (vy <= 0.0f && py <= height + 0.05f) {
                return (int)groundDist(cur, e0);
            }
        }
        if (vx * vx + vy * vy + vz * vz <= 1.0f)
            break;
    }
    FinishPath(count);
    return -1;
}

void CFootBall::PhysicSetup(int x, int z, int team, int index, int statFloor)
{
    m_pKicker = Kicker();
    m_pReceiver = nullptr;
    if (team == -1) {
        if (m_pKicker && Share()) {
            const int t = m_pKicker->GetTeamID();
            if (t == 0 || t == 1)
                m_pReceiver = Share()->m_pBallReceiver[t];
        }
    } else if (m_pTeamManager && m_pTeamManager->GetTeam(team)) {
        m_pReceiver = m_pTeamManager->GetTeam(team)->GetPlayer(index);
    }
    m_pStatus = &m_Status;
    const M3DXVector3& p = m_Status.m_Position;
    m_StartM[0] = p.x / 2560.0f;
    m_StartM[1] = 0.0f;
    m_StartM[2] = p.z / 2560.0f;
    m_TargetM[0] = x / 2560.0f;
    m_TargetM[1] = 0.0f;
    m_TargetM[2] = z / 2560.0f;
    const float dx = m_TargetM[0] - m_StartM[0], dz = m_TargetM[2] - m_StartM[2];
    m_fDistM = std::sqrt(dx * dx + dz * dz);
    m_DirM[0] = dx;
    m_DirM[1] = 0.0f;
    m_DirM[2] = dz;
    if (m_fDistM >= 1e-7f) {
        m_DirM[0] = dx / m_fDistM;
        m_DirM[2] = dz / m_fDistM;
    }
    m_nDirAngle = (int32_t)(std::atan2(dz, dx) * 65535.0f / kTwoPi);
    m_fStatCoef = 0.0f;
    if (statFloor >= 1 && statFloor < 100) {
        const int ab = Ability(m_pKicker, 9);
        m_fStatCoef = (float)(Max(statFloor, ab) - statFloor) / (float)(100 - statFloor);
    }
    if (m_fStatCoef < 0.0f)
        m_fStatCoef = 0.0f;
    const int m = Var(179);
    m_fStatCoef2 = m < 100 ? (float)(Max(m, Ability(m_pKicker, 10)) - m) / (float)(100 - m) : 0.0f;
    PhysicOrientationMalusSetup();
}

int CFootBall::PhysicGetOrientationDifference() const
{
    const int facing = (((m_nKickerFacing - 16384) % 65536) + 65536) % 65536;
    const int dir = ((m_nDirAngle % 65536) + 65536) % 65536;
    int d = Abs(facing - dir);
    if (d > 32768)
        d = 65536 - d;
    return d;
}

void CFootBall::PhysicOrientationMalusSetup()
{
    const int d = PhysicGetOrientationDifference();
    m_fOrientMalus = d < 15474 ? 0.0f : std::min(1.0f, (float)(d - 15473) / 17295.0f);
}

float CFootBall::ApplyMalusToCoef(float coef, float malus, int varLo, int varHi) const
{
    if (malus <= 0.0f)
        return coef;
    const float lo = Var(varLo) / 100.0f, hi = Var(varHi) / 100.0f;
    return coef + (lo + (hi - lo) * malus - 1.0f);
}

float CFootBall::ShortPassAngleMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const
{
    const float c = (ballControlled || varInstant < 0) ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, varInstant, varInstant);
    return x * ApplyMalusToCoef(c, m_fOrientMalus, varLo, varHi);
}

float CFootBall::ShortPassPowerMalus(float x, bool ballControlled, int varInstant, int varLo, int varHi) const
{
    return ShortPassAngleMalus(x, ballControlled, varInstant, varLo, varHi);
}

void CFootBall::PhysicsShootSetupOrientationMalus(float& power, float& accuracy, int p85, int a85, int p135,
                                                  int a135, int p175, int a175) const
{
    const int d = PhysicGetOrientationDifference();
    int pv, av;
    if (d > 31856) {
        pv = p175;
        av = a175;
    } else if (d > 24575) {
        pv = p135;
        av = a135;
    } else if (d >= 15473) {
        pv = p85;
        av = a85;
    } else {
        power = 1.0f;
        accuracy = 0.0f;
        return;
    }
    power = Var(pv) / 100.0f;
    accuracy = Var(av) / 100.0f;
}

void CFootBall::PhysicsShootSetupDistanceMalus(float& accuracy, int dmin, int dmax, int atMin, int atMax) const
{
    const float DMIN = (float)Var(dmin), DMAX = (float)Var(dmax);
    if (m_fDistM < DMIN)
        return;
    // An empty distance band counts as its far end.
    const float k = DMAX > DMIN ? (std::min(m_fDistM, DMAX) - DMIN) / (DMAX - DMIN) : 1.0f;
    accuracy += (Var(atMin) + (Var(atMax) - Var(atMin)) * k) / 100.0f;
}

void CFootBall::PhysicsShootSetupAccuracyMalusFromStat(float& accuracy, int ability, int stat, int vmin,
                                                       int vmax) const
{
    const int S = Var(stat);
    float k = S < 100 ? (float)(Max(ability, S) - S) / (float)(100 - S) : 0.0f;
    if (k < 0.0f)
        k = 0.0f;
    accuracy += (Var(vmin) + (Var(vmax) - Var(vmin)) * k) / 100.0f;
}

void CFootBall::PhysicsShootSetupPowerCoefFromStat(float& power, int ability, int stat, int vmin, int vmax) const
{
    const int S = Var(stat);
    float k = S < 100 ? (float)(Max(ability, S) - S) / (float)(100 - S) : 0.0f;
    if (k < 0.0f)
        k = 0.0f;
    power = (Var(vmin) + (Var(vmax) - Var(vmin)) * k) / 100.0f - 1.0f;
}

void CFootBall::PhysicsShootSetupPowerCoefFromSpeed(float& power, int var) const
{
    if (PhysicGetOrientationDifference() >= 24576 || !m_pKicker) {
        power = 0.0f;
        return;
    }
    power = (Var(var) / 100.0f - 1.0f) * ((float)m_pKicker->m_Move.m_nSpeed / 1000.0f);
}

float CFootBall::PhysicsShootSetupTargetHeight(int power, int varMin, int varMax) const
{
    return Var(varMin) / 100.0f + (Var(varMax) - Var(varMin)) / 100.0f * (power / 100.0f);
}

void CFootBall::ApplyHeadAccuracy(int& x, int& z)
{
    if (m_fOrientMalus <= 0.0f)
        return;
    const float r0 = (Var(188) + (Var(189) - Var(188)) * m_fStatCoef2) / 100.0f;
    const float r1 = (Var(190) + (Var(191) - Var(190)) * m_fStatCoef2) / 100.0f;
    const float r = r0 + (r1 - r0) * m_fOrientMalus;
    x += (int)(Math::Random(-100, 100) / 100.0f * r * 2560.0f);
    z += (int)(Math::Random(-100, 100) / 100.0f * r * 2560.0f);
    PhysicSetup(x, z, -1, -1, -1);
}

void CFootBall::rotateVectorAroundRightAxis(M3DXVector3f& v, float degrees)
{
    // Axis v x (0, 1, 0), normalised; Rodrigues' rotation.
    float ax = -v.z, az = v.x;
    const float al = std::sqrt(ax * ax + az * az);
    if (al < 1e-9f)
        return;
    ax /= al;
    az /= al;
    const float a = degrees * kTwoPi / 360.0f;
    const float c = std::cos(a), s = std::sin(a);
    // k x v with k = (ax, 0, az).
    const float cx = -az * v.y, cy = az * v.x - ax * v.z, cz = ax * v.y;
    const float kd = ax * v.x + az * v.z;
    M3DXVector3f r(v.x * c + cx * s + ax * kd * (1 - c), v.y * c + cy * s, v.z * c + cz * s + az * kd * (1 - c));
    v = r;
}

namespace {
// Bisection on [lo, hi] from start; decide(x) returns 0 to stop, -1 to take
// the lower half, 1 the upper. Ends when the interval is below tol.
template <typename F>
float Bisect(float lo, float hi, float start, float tol, F decide)
{
    float x = start;
    for (int guard = 0; guard < 64; ++guard) {
        const int d = decide(x);
        if (d == 0)
            break;
        if (d < 0)
            hi = x;
        else
            lo = x;
        if (hi - lo < tol)
            break;
        x = 0.5f * (lo + hi);
    }
    return x;
}
}  // namespace

void CFootBall::ShortPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, float minAngle,
                                     float maxAngle, bool malus)
{
    const bool header = m_Status.m_Position.y > 3840;
    const bool ground = !header && m_fDistM < (float)Var(94);
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle;
    if (header) {
        angle = Var(180) + (Var(181) - Var(180)) * m_fStatCoef2;
        if (malus)
            angle = ShortPassAngleMalus(angle, true, -1, 184, 185);
    } else if (ground) {
        angle = m_fDistM >= 1.5f ? 1.0f : 0.0f;
    } else {
        angle = maxAngle + m_fStatCoef * (minAngle - maxAngle);
        if (malus)
            angle = ShortPassAngleMalus(angle, control, 100, 96, 97);
    }
    float wanted;
    if (header) {
        wanted = (Var(182) + (Var(183) - Var(182)) * m_fStatCoef2) / 100.0f * 8.0f;
        if (malus)
            wanted = ShortPassPowerMalus(wanted, true, -1, 186, 187);
        ApplyHeadAccuracy(x, z);
    } else {
        wanted = ground ? (m_fDistM < 1.5f ? 1.0f : Var(95) / 100.0f * 8.0f) : 8.0f;
        wanted *= (Var(90) + (Var(91) - Var(90)) * m_fStatCoef) / 100.0f;
        if (malus)
            wanted = ShortPassPowerMalus(wanted, control, 101, 98, 99);
    }
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    float speed = Bisect(0.0f, header ? 20.0f : 30.0f, header ? 10.0f : 15.0f, 0.05f, [&](float v) {
        const int C = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, -1.0f, 1.0f,
                                       false);
        const float D = wanted - C / 2560.0f / 0.05f;
        if (C >= 0 && std::fabs(D) <= 0.5f)
            return 0;
        return ((C >= 0 && D < 0.0f) || C <= -2) ? -1 : 1;
    });
    if (ground && m_fDistM < 1.5f)
        speed = 6.0f;
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::TroughPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus)
{
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle = Var(109) + m_fStatCoef * (Var(108) - Var(109));
    float u = 1.0f;
    if (malus) {
        angle *= control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 115, 115);
        u = control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 116, 116);
        if (Var(110)) {
            angle *= ApplyMalusToCoef(1.0f, m_fOrientMalus, 111, 112);
            u *= ApplyMalusToCoef(1.0f, m_fOrientMalus, 113, 114);
        }
    }
    // Without a running receiver the ball arrives at a sprinter's pace.
    int run = m_pReceiver ? m_pReceiver->m_Move.m_nSpeed : 0;
    if (run <= 0)
        run = 1024;
    const float wanted = run * Var(107) / 100.0f * u;
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    const float speed = Bisect(0.0f, 30.0f, 15.0f, 0.05f, [&](float v) {
        const int C = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, -1.0f, 1.0f,
                                       false);
        if (C >= 0 && std::fabs(C - wanted) <= 16.0f)
            return 0;
        return ((C >= 0 && C > wanted) || C <= -2) ? -1 : 1;
    });
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::LongPassPhysicSetup(int x, int z, M3DXVector3f* velocity, float* spin, bool malus, int power)
{
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float angle;
    if (power < 0 && m_Status.m_Position.y < 3841) {
        angle = Var(128) + m_fStatCoef * (Var(127) - Var(128));
        if (malus) {
            const float c = control ? 1.0f : ApplyMalusToCoef(1.0f, 1.0f, 146, 146);
            angle *= ApplyMalusToCoef(c, m_fOrientMalus, 144, 145);
        }
    } else if (power < 0) {
        angle = Var(128) + m_fStatCoef2 * (Var(127) - Var(128));
        if (malus)
            angle = ShortPassAngleMalus(angle, true, -1, 184, 185);
        ApplyHeadAccuracy(x, z);
    } else {
        angle = Var(118) + (Var(119) - Var(118)) * power / 100.0f;
    }
    // A flat or negative elevation has no vacuum range: at least 1 degree.
    const float elev = std::max(angle, 1.0f) * kTwoPi / 360.0f;
    float estimate = std::sqrt(Var(VAR_GRAVITY) / 100.0f * 0.5f * m_fDistM / std::tan(elev));
    float height = 0.0f;
    if (power < 0) {
        const int s131 = Var(131);
        float k = s131 < 100 ? (float)(Max(s131, Ability(m_pKicker, 9)) - s131) / (float)(100 - s131) : 0.0f;
        if (k < 0.0f)
            k = 0.0f;
        height = (Var(132) + (Var(133) - Var(132)) * k) / 100.0f;
    } else if (m_pReceiver) {
        bool marked = false;
        CTeam* opp = m_pReceiver->m_pOpTeam;
        if (opp && m_pKicker) {
            const float lim = Var(120) * 2560.0f;
            for (int i = 0; i < CTeam::kFieldPlayers && !marked; ++i) {
                CPlayer* q = opp->GetPlayer(i);
                if (!q)
                    continue;
                const M3DXVector3 d = q->m_Move.m_vPos - m_pKicker->m_Move.m_vPos;
                marked = std::sqrt((double)d.x * d.x + (double)d.z * d.z) <= lim;
            }
        }
        const int hb = m_pReceiver->m_pDataBase ? m_pReceiver->m_pDataBase->data[_PlayerDataBase::kHeight] : 0;
        height = marked ? 0.98f * hb / 100.0f : Var(121) / 100.0f;
    }
    if (height < 0.0f)
        height = 0.0f;
    M3DXVector3f dir(m_DirM[0], m_DirM[1], m_DirM[2]);
    rotateVectorAroundRightAxis(dir, angle);
    dir.Normalize();
    M3DXVector3 target(x, 0, z);
    const float sp = Var(VAR_POW_TO_ANGULAR) / 1000.0f;
    if (!(estimate >= 0.0f && estimate <= 36.0f))
        estimate = 18.0f;
    const float speed = Bisect(0.0f, 36.0f, estimate, 0.05f, [&](float v) {
        const int r = PhysicSimulation(M3DXVector3f(dir.x * v, dir.y * v, dir.z * v), sp * v, &target, height, 1.0f,
                                       false);
        const float d = r == -1 ? -300.0f : r / 2560.0f - m_fDistM;
        if (std::fabs(d) < 0.05f)
            return 0;
        return d > 0.0f ? -1 : 1;
    });
    m_nYawAngle = m_nDirAngle;
    *velocity = M3DXVector3f(dir.x * speed, dir.y * speed, dir.z * speed);
    *spin = sp * speed;
}

void CFootBall::SetBallOutTo_Pass(int x, int z)
{
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    if (Var(VAR_PASS_ACTIVE) == 0 || MatchState() == MATCH_STATE_THROW_IN) {
        SetBallOutTo_PassInteger(x, z);
        return;
    }
    PhysicSetup(x, z, -1, -1, Var(89));
    M3DXVector3f v;
    float s = 0.0f;
    ShortPassPhysicSetup(x, z, &v, &s, (float)Var(92), (float)Var(93), true);
    PhysicSimulation(v, s, nullptr, -1.0f, 1.0f, false);
}

void CFootBall::SetBallOutTo_ThroughPass(int x, int z, int team, int index)
{
    CPlayer* k = Kicker();
    const int kb = Behaviour(k);
    m_bLastTouchNotFoot = (!k || IsHeading(kb) || kb == 30 || kb == 31) ? 1 : 0;
    PhysicSetup(x, z, team, index, -1);
    M3DXVector3f v;
    float s = 0.0f;
    TroughPassPhysicSetup(x, z, &v, &s, true);
    PhysicSimulation(v, s, nullptr, -1.0f, 1.0f, false);
}

void CFootBall::SetBallOutTo_LongPass(int x, int z, int power, int curve, int exitAngle, bool goalkeeperFlag)
{
    m_pBallChaser = nullptr;
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    m_nDestFrame = -1;
    if (Var(VAR_LONGPASS_ACTIVE) == 0) {
        SetBallOutTo_LongPassInteger(x, z, power, curve, exitAngle, goalkeeperFlag);
        return;
    }
    if (Var(141) != 0 || Var(142) != 0 || Var(143) != 0) {
        PhysicSetup(x, z, -1, -1, 126);
        const float r = (Var(139) + (Var(138) - Var(139)) * m_fStatCoef) / 100.0f;
        const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
        float err = control ? 0.0f : Var(143) / 100.0f * r;
        if (m_fOrientMalus > 0.0f)
            err += (Var(141) + (Var(142) - Var(141)) * m_fOrientMalus) / 100.0f * r;
        if (err > 0.0f && Math::Random(0, 100) >= Var(140)) {
            const float a = Math::Random(0, 360) * kTwoPi / 360.0f;
            x += (int)(std::cos(a) * err * 2560.0f);
            z += (int)(std::sin(a) * err * 2560.0f);
        }
    }
    PhysicSetup(x, z, -1, -1, 126);
    M3DXVector3f v;
    float s = 0.0f;
    LongPassPhysicSetup(x, z, &v, &s, true, power);
    const float scale = (power < 0 ? Var(130) : Var(122)) / 100.0f;
    PhysicSimulation(v, s, nullptr, 1.0f, scale, false);
}

void CFootBall::SetBallOutTo_Shoot(int x, int z, int power, int angleAdd, int speedAdd, int curve,
                                   signed char retry)
{
    m_pBallChaser = nullptr;
    CPlayer* k = Kicker();
    m_bLastTouchNotFoot = (!k || IsHeading(Behaviour(k))) ? 1 : 0;
    m_nDestFrame = -1;
    if (Var(VAR_SHOOT_ACTIVE) == 0) {
        SetBallOutTo_ShootInteger(x, z, power, angleAdd, speedAdd, curve, retry);
        return;
    }
    PhysicsShoot(x, z, power);
}

void CFootBall::PhysicsShoot(int x, int z, int power)
{
    // The shot flies under its own gravity and frictions.
    const int saved[3] = {Var(VAR_GRAVITY), Var(VAR_AIR_FRICTION), Var(VAR_GROUND_FRICTION)};
    VarsManager::setVarClamped(VAR_GRAVITY, Var(149));
    VarsManager::setVarClamped(VAR_AIR_FRICTION, Var(150));
    VarsManager::setVarClamped(VAR_GROUND_FRICTION, Var(151));

    PhysicSetup(x, z, -1, -1, -1);
    const bool header = m_pKicker && IsHeading(Behaviour(m_pKicker));
    const bool control = !m_pKicker || m_pKicker->m_bBallControlled != 0;
    float O = 1.0f, acc = 0.0f, P = 0.0f, S = 0.0f, speed, tgtH;
    if (header) {
        PhysicsShootSetupOrientationMalus(O, acc, 195, 196, 197, 198, 199, 200);
        PhysicsShootSetupAccuracyMalusFromStat(acc, Ability(m_pKicker, 14), 204, 205, 206);
        PhysicsShootSetupPowerCoefFromStat(P, Ability(m_pKicker, 10), 201, 202, 203);
        PhysicsShootSetupPowerCoefFromSpeed(S, 207);
        speed = Var(192) / 100.0f * (1.0f + P + S + (O - 1.0f));
        tgtH = PhysicsShootSetupTargetHeight(power, 193, 194);
    } else {
        PhysicsShootSetupOrientationMalus(O, acc, 159, 160, 161, 162, 163, 164);
        PhysicsShootSetupDistanceMalus(acc, 155, 156, 157, 158);
        if (!control)
            acc += Var(166) / 100.0f;
        PhysicsShootSetupAccuracyMalusFromStat(acc, Ability(m_pKicker, 14), 170, 171, 172);
        PhysicsShootSetupPowerCoefFromStat(P, Ability(m_pKicker, 0), 167, 168, 169);
        PhysicsShootSetupPowerCoefFromSpeed(S, 177);
        const float I = control ? 1.0f : Var(165) / 100.0f;
        speed = Var(148) / 100.0f * (1.0f + P + S + (O - 1.0f) + (I - 1.0f));
        tgtH = PhysicsShootSetupTargetHeight(power, 153, 154);
    }
    // Side error of the aim.
    int k;
    const int side = m_pKicker ? m_pKicker->m_nShootSide : 0;
    if (side == 0) {
        k = Math::Random(0, 200) - 100;
    } else {
        k = Math::Random(0, 100);
        if (side > 0)
            k = -k;
        if (m_pKicker && m_pKicker->m_pTeam && m_pKicker->m_pTeam->m_bSide == 1)
            k = -k;
    }
    z += (int)(k / 100.0f * acc * 2560.0f);
    PhysicSetup(x, z, -1, -1, -1);

    const float ballH = m_Status.m_Position.y / 2560.0f;
    float elev = header ? std::atan2(-(ballH - tgtH), m_fDistM) : std::atan2(tgtH, m_fDistM) * 1.25f;
    const M3DXVector3f flat(m_DirM[0], m_DirM[1], m_DirM[2]);
    auto lifted = [&](float rad) {
        M3DXVector3f d = flat;
        rotateVectorAroundRightAxis(d, rad * 360.0f / kTwoPi);
        d.Normalize();
        return d;
    };
    M3DXVector3 target(x, (int32_t)(tgtH * 2560.0f), z);
    if (header || power >= Var(152)) {
        const float lo = header ? -kTwoPi / 8.0f : 0.0f, hi = kTwoPi / 16.0f;
        if (elev < lo)
            elev = lo;
        if (elev > hi)
            elev = hi;
        elev = Bisect(lo, hi, elev, 0.00017453294f, [&](float a) {
            const M3DXVector3f d = lifted(a);
            const int r = PhysicSimulation(M3DXVector3f(d.x * speed, d.y * speed, d.z * speed), 0.0f, &target, tgtH,
                                           1.0f, true);
            if (r != -1 && Abs(r) < 513)
                return 0;
            return r < 0 ? 1 : -1;
        });
    } else {
        elev = kTwoPi / 360.0f;
    }
    const M3DXVector3f d = lifted(elev);
    m_nYawAngle = m_nDirAngle;
    PhysicSimulation(M3DXVector3f(d.x * speed, d.y * speed, d.z * speed), Var(VAR_POW_TO_ANGULAR) / 1000.0f * speed,
                     nullptr, -1.0f, 1.0f, false);
    m_bLooseRollPath = (Var(VAR_GRAVITY) != saved[0] || Var(VAR_AIR_FRICTION) != saved[1] ||
                          Var(VAR_GROUND_FRICTION) != saved[2])
                             ? 1
                             : 0;
    VarsManager::setVarClamped(VAR_GRAVITY, saved[0]);
    VarsManager::setVarClamped(VAR_AIR_FRICTION, saved[1]);
    VarsManager::setVarClamped(VAR_GROUND_FRICTION, saved[2]);
}

bool CFootBall::SettleAfterWhistle()
{
    if (!m_bLooseRollPath || !IsBallMoving() || m_pHolder || IsBallOnNet())
        return false;
    m_bLooseRollPath = 0;
    const int i = Max(m_nCurFrame, 0);
    if (i + 1 >= m_nFrameCount)
        return false;
    // The speed of the entry being played, in metres per second.
    const M3DXVector3 step = m_Trajectory[i + 1] - m_Trajectory[i];
    const float perSecond = 1000.0f / (kEntryMs * 2560.0f);
    const M3DXVector3f v(step.x * perSecond, step.y * perSecond, step.z * perSecond);
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    PhysicSimulation(v, Var(VAR_POW_TO_ANGULAR) / 1000.0f * speed, nullptr, -1.0f, 1.0f, false);
    CalculateReachOutToParamFrameIndex();
    return true;
}

// ---------------------------------------------------------------------------
// Posts, bar, nets and boards

void CFootBall::GetBallPassPoint(const M3DXVector3* from, const M3DXVector3* to, M3DXVector3* out)
{
    if (from->x == to->x) {
        *out = *from;
        return;
    }
    const int line = from->x < 0 ? -kGoalLineX : kGoalLineX;
    const double t = (double)(line - from->x) / (double)(to->x - from->x);
    *out = M3DXVector3(line, from->y + (int32_t)((to->y - from->y) * t), from->z + (int32_t)((to->z - from->z) * t));
}

int CFootBall::PostHitRotation(int D, int cz)
{
    int h = (D - kPostRadius) * 32768 / kPostRadius;
    if ((cz >= -10139 && cz <= -1) || cz > kPostZ)
        h = -h;
    return (int)(int16_t)(uint16_t)(h & 0xFFFF);
}

int CFootBall::JudgeEnvironmentReflect()
{
    const M3DXVector3 prev = m_Status.m_PrevPosition;
    const M3DXVector3 cur = m_Status.m_Position;
    if (Abs(cur.x) > kGoalLineX && Abs(prev.x) <= kGoalLineX - 1) {
        M3DXVector3 C;
        GetBallPassPoint(&prev, &cur, &C);
        const int az = Abs(C.z);
        bool hit = false;
        if (C.y < kPostHeight && az > kPostBandMin && az <= kPostBandMax) {
            // A post: the move and its speed turn about the vertical axis.
            const int D = Abs(az - kPostZ);
            const int h = PostHitRotation(D, C.z);
            M3DXVector3 rest = cur - C;
            M3DXVector3 vel = m_Status.m_Velocity;
            const int vy = vel.y;
            vel.y = 0;
            rest = CVectorHelper::Vec3FromVecAndDegree(rest, h);
            vel = CVectorHelper::Vec3FromVecAndDegree(vel, h);
            vel.y = vy;
            M3DXVector3 np = C + rest;
            SetBallOutTo_Reflect_Hit(&np, &vel);
            UpdateFootBallAnimationInfo();
            hit = true;
        } else if (az <= kPostBandMin && C.y >= kBarLow && C.y <= kBarHigh) {
            const int L = Abs(C.y - kBarHeight);
            if (L <= kBarRadius - 1) {
                const int S = (kBarRadius - L) * 64;
                int g;
                if (S <= 8192)
                    g = S;
                else if (S >= 8193 && S <= 16382)
                    g = 8192;
                else if (S >= 16384 && S <= 24512)
                    g = 24576;
                else
                    g = S;
                // Work toward the goal (+u); under the bar the ball turns down.
                const int sign = C.x > 0 ? 1 : -1;
                const double phi = (C.y < kBarHeight ? -1.0 : 1.0) * g * kTwoPi / 65536.0;
                const double c = std::cos(phi), s = std::sin(phi);
                auto turn = [&](M3DXVector3 v) {
                    const double u = (double)v.x * sign, y = v.y;
                    return M3DXVector3((int32_t)((u * c - y * s) * sign), (int32_t)(u * s + y * c), v.z);
                };
                M3DXVector3 rest = turn(cur - C);
                M3DXVector3 vel = turn(m_Status.m_Velocity);
                if (g <= 8192)
                    vel.x += sign * (1000 * g / 8192);
                else if (g >= 24576)
                    vel.x -= sign * (1000 * Abs(g - 32768) / 8192);
                vel = M3DXVector3(vel.x / 2 + vel.x / 4, vel.y / 2 + vel.y / 4, vel.z / 2 + vel.z / 4);
                if (vel.x == 0 && vel.y == 0 && vel.z == 0)
                    vel = M3DXVector3(300, 30, 300);
                M3DXVector3 np = C + rest;
                if (np.y >= 6390 && np.y <= 6409)
                    np.y = np.y < kBarHeight ? 6390 : 6410;
                SetBallOutTo_Reflect_Hit(&np, &vel);
                hit = true;
            }
        }
        if (hit) {
            PostOrBarHitSounds();
            return 1;
        }
    }
    if (Abs(cur.x) > 135424)
        ImpactDetect_GoalGate(cur.x < 1 ? 1 : 0);
    // A net rebound restarts from the move's start, so the boards see no
    // second crossing of the same move.
    if (Abs(cur.x) > kGoalLineX || Abs(cur.z) > kTouchLineZ)
        ImpactDetect_Adv();
    return 0;
}

void CFootBall::PostOrBarHitSounds()
{
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance())
        r->AddPostHitCounter();
    m_pOutlet->PlaySFX(*this, SFX_HIT_GOALPOST);
    m_pOutlet->PlayStream(*this, Math::PresentationRandom(100) < 51 ? VFX_STRIKE_RICOCHET : VFX_GOAL_POST);
    CTeam* t0 = m_pTeamManager ? m_pTeamManager->GetTeam(0) : nullptr;
    const bool team0End = t0 && (DefendsPlusX(t0) == (m_Status.m_Position.x > 0));
    if (team0End)
        m_pOutlet->PlaySFX(*this, SFX_CROWD_NEGATIVE_B);
    else
        m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_CROWD_EXCITEMENT_B : SFX_CROWD_EXCITEMENT_A);
}

int CFootBall::BallCollideGoalNetFirstPlane(const M3DXVector3& from, const M3DXVector3& to, M3DXVector3& hit)
{
    hit = M3DXVector3();
    struct Cut {
        int plane;
        double t;
        double x, y, z;
    };
    Cut cuts[4];
    int n = 0;
    const double fx = from.x, fy = from.y, fz = from.z;
    const double dx = (double)to.x - fx, dy = (double)to.y - fy, dz = (double)to.z - fz;
    auto at = [&](int plane, double t) {
        if (t < 0.0 || t > 1.0)
            return;
        const double x = fx + dx * t, y = fy + dy * t, z = fz + dz * t;
        bool ok = false;
        switch (plane) {
        case NET_PLANE_BACK: ok = std::fabs(z) < 10141.0 && y >= 0.0 && y <= kBarHeight; break;
        case NET_PLANE_SIDE_MINUS_Z:
        case NET_PLANE_SIDE_PLUS_Z: ok = x >= kGoalLineX && x <= kNetBackX && y >= 0.0 && y <= kBarHeight; break;
        case NET_PLANE_ROOF: ok = x >= kGoalLineX && x <= kNetBackX && std::fabs(z) <= kPostZ; break;
        }
        if (ok)
            cuts[n++] = Cut{plane, t, x, y, z};
    };
    if (dx != 0.0)
        at(NET_PLANE_BACK, (kNetBackX - fx) / dx);
    if (dz != 0.0) {
        at(NET_PLANE_SIDE_MINUS_Z, (-kPostZ - fz) / dz);
        at(NET_PLANE_SIDE_PLUS_Z, (kPostZ - fz) / dz);
    }
    if (dy != 0.0)
        at(NET_PLANE_ROOF, (kBarHeight - fy) / dy);
    if (n == 0)
        return NET_PLANE_NONE;
    int a = 0;
    for (int i = 1; i < n; ++i)
        if (cuts[i].t < cuts[a].t)
            a = i;
    int b = -1;
    for (int i = 0; i < n; ++i)
        if (i != a && (b < 0 || cuts[i].t < cuts[b].t))
            b = i;
    hit = M3DXVector3((int32_t)cuts[a].x, (int32_t)cuts[a].y, (int32_t)cuts[a].z);
    if (b >= 0 && std::fabs(cuts[b].t - cuts[a].t) < 1e-9) {
        int p = cuts[a].plane, q = cuts[b].plane;
        if (p > q)
            std::swap(p, q);
        if (p == NET_PLANE_BACK && q == NET_PLANE_SIDE_MINUS_Z)
            return NET_EDGE_BACK_MINUS_Z;
        if (p == NET_PLANE_BACK && q == NET_PLANE_SIDE_PLUS_Z)
            return NET_EDGE_BACK_PLUS_Z;
        if (p == NET_PLANE_BACK && q == NET_PLANE_ROOF)
            return NET_EDGE_BACK_ROOF;
        if (p == NET_PLANE_SIDE_MINUS_Z && q == NET_PLANE_ROOF)
            return NET_EDGE_MINUS_Z_ROOF;
        if (p == NET_PLANE_SIDE_PLUS_Z && q == NET_PLANE_ROOF)
            return NET_EDGE_PLUS_Z_ROOF;
    }
    return cuts[a].plane;
}

int CFootBall::ImpactDetect_GoalGate(int minusX)
{
    // Work in the +x goal.
    const int m = minusX ? -1 : 1;
    const M3DXVector3 rp = m_Status.m_PrevPosition, rc = m_Status.m_Position;
    const M3DXVector3 prev(rp.x * m, rp.y, rp.z), cur(rc.x * m, rc.y, rc.z);
    if (cur.x < kGoalLineX)
        return 0;
    // The velocity is the last update's displacement: after a long frame it
    // spans many path entries, while the rebound path below steps it once per
    // entry. Bound it to the fastest ball the kicks can give, so the rebound
    // stays inside the stadium whatever the frame time was.
    const auto bound = [](int32_t v) { return Min(Max(v, -kMaxNetInSpeed), kMaxNetInSpeed); };
    M3DXVector3 vel(bound(m_Status.m_Velocity.x * m), bound(m_Status.m_Velocity.y), bound(m_Status.m_Velocity.z));
    M3DXVector3 hit;
    const int plane = BallCollideGoalNetFirstPlane(prev, cur, hit);
    auto rebuild = [&](M3DXVector3 pos, M3DXVector3 v, signed char onRoof, signed char friction) {
        M3DXVector3 rpos(pos.x * m, pos.y, pos.z);
        M3DXVector3 rv(v.x * m, v.y, v.z);
        SetBallOutTo_Reflect_Net(&rpos, &rv, onRoof, friction);
        return 1;
    };
    switch (plane) {
    case NET_PLANE_BACK: {
        if (Abs(hit.z) > 10139 || hit.y >= kBarHeight)
            return 0;
        m_pOutlet->NetHit(*this, minusX, NET_BACK, hit.y, hit.z, cur.x - prev.x);
        if (Abs(cur.z) > 9471 && (int64_t)vel.z * cur.z > 0)
            vel.z = -vel.z;
        vel.x = Min(Max(vel.x, -300), 300);
        vel.x = -vel.x;
        if (Abs(prev.z) >= 9497)
            vel.z = prev.z > 0 ? -Abs(vel.z) : Abs(vel.z);
        if (prev.y >= 5401)
            vel.y = -Abs(vel.y);
        vel /= 4;
        return rebuild(prev, vel, 0, 1);
    }
    case NET_PLANE_SIDE_MINUS_Z:
    case NET_PLANE_SIDE_PLUS_Z: {
        if (hit.x > kNetBackX - 1 || hit.y >= kBarHeight)
            return 0;
        m_pOutlet->NetHit(*this, minusX, plane == NET_PLANE_SIDE_MINUS_Z ? NET_SIDE_MINUS_Z : NET_SIDE_PLUS_Z, hit.x,
                          hit.y, cur.z - prev.z);
        vel.z = -vel.z;
        if (prev.y >= 5401)
            vel.y = -Abs(vel.y);
        vel /= 2;
        return rebuild(prev, vel, 0, 1);
    }
    case NET_PLANE_ROOF: {
        if (Abs(prev.z) > 10139 || prev.x > kNetBackX - 1)
            return 0;
        const bool fromBelow =
            prev.y < kBarHeight || vel.y > 0 || (prev.y == kBarHeight && cur.y > kBarHeight);
        if ((m_nInGoalBits & 1) && fromBelow) {
            m_pOutlet->NetHit(*this, minusX, NET_ROOF, hit.x, hit.z, cur.y - prev.y);
            if (prev.z >= 9497)
                vel = M3DXVector3(vel.x, -Abs(vel.y), -Abs(vel.z));
            else if (prev.z <= -9497)
                vel = M3DXVector3(vel.x, -Abs(vel.y), Abs(vel.z));
            else
                vel = M3DXVector3(vel.x, -(vel.y >> 1), vel.z);
            vel /= 2;
            return rebuild(M3DXVector3(prev.x, kBarHeight - 1, prev.z), vel, 0, 1);
        }
        if (Abs(cur.y - prev.y) > 90 && prev.y != 6401 && cur.y != 6401)
            m_pOutlet->NetHit(*this, minusX, NET_ROOF, hit.x, hit.z, cur.y - prev.y);
        // Slide on the roof along the path's current heading.
        M3DXVector3 seg;
        const int i = m_nCurFrame;
        if (m_nFrameCount >= 2) {
            if (i <= 0 || i >= m_nFrameCount)
                seg = m_Trajectory[1] - m_Trajectory[0];
            else
                seg = m_Trajectory[i] - m_Trajectory[i - 1];
        }
        seg = M3DXVector3(seg.x * m, 0, seg.z);
        const int len = GroundLength(seg.x, seg.z);
        M3DXVector3 sv;
        if (len == 0)
            sv = M3DXVector3(300, 0, 0);
        else if (len < 300)
            sv = M3DXVector3(seg.x * 300 / len, 0, seg.z * 300 / len);
        else if (len > 1000)
            sv = M3DXVector3((int32_t)((int64_t)seg.x * 1000 / len), 0, (int32_t)((int64_t)seg.z * 1000 / len));
        else
            sv = seg;
        const int apx = Abs(prev.x);
        if (apx >= 135169 && apx <= 135423)
            sv.x = 128;
        else if (apx >= 135424 && apx <= 135679)
            sv.x = -128;
        sv.y = -(vel.y >> 1) / 2;
        return rebuild(M3DXVector3(prev.x, 6401, prev.z), sv, 1, 0);
    }
    case NET_EDGE_BACK_MINUS_Z:
    case NET_EDGE_BACK_PLUS_Z:
    case NET_EDGE_BACK_ROOF:
    case NET_EDGE_MINUS_Z_ROOF:
    case NET_EDGE_PLUS_Z_ROOF: {
        const M3DXVector3 d = hit - prev;
        if (std::sqrt((double)d.x * d.x + (double)d.y * d.y + (double)d.z * d.z) > 255.0)
            return 0;
        const M3DXVector3 to = M3DXVector3(139136, 0, 0) - prev;
        const double l = std::sqrt((double)to.x * to.x + (double)to.y * to.y + (double)to.z * to.z);
        M3DXVector3 v;
        if (l > 0.0)
            v = M3DXVector3((int32_t)(to.x * 200.0 / l), (int32_t)(to.y * 200.0 / l), (int32_t)(to.z * 200.0 / l));
        if (!(m_nInGoalBits & 1))
            v = -v;
        return rebuild(prev, v, 0, 1);
    }
    default: return 0;
    }
}

void CFootBall::SetBallOutTo_Reflect_Net(M3DXVector3* position, M3DXVector3* velocity, signed char onRoof,
                                         signed char applyFriction)
{
    m_bLastTouchNotFoot = 1;
    m_pBallChaser = nullptr;
    if (Abs(m_Trajectory[0].x) <= kGoalLineX - 1)
        m_pOutlet->PlaySFX(*this, SFX_NET);
    m_nDestFrame = -1;
    const M3DXVector3 start = position ? *position : m_Status.m_Position;
    const M3DXVector3 v0 = velocity ? *velocity : M3DXVector3();
    SetBallState(FOOTBALL_STATE_REFLECT);
    m_bLooseRollPath = applyFriction ? 0 : 1;
    m_nFrameCount = 0;
    const int64_t one = (int64_t)1 << 32;
    int64_t X = (int64_t)start.x * one, Y = (int64_t)start.y * one, Z = (int64_t)start.z * one;
    int64_t VX = (int64_t)v0.x * one, VY = (int64_t)v0.y * one, VZ = (int64_t)v0.z * one;
    const int weather = Weather();
    // The friction kept outside the middle band, in whole units.
    const int64_t wf = (int64_t)(weather == 1 ? 109 : (weather == 2 ? 81 : 87)) * one;
    int64_t fX = wf, fZ = wf;
    bool bounced = false;
    int count = 0;
    auto whole = [](int64_t v) { return (int32_t)(v >> 32); };
    for (int i = 0; i < kMaxTrajectory; ++i) {
        M3DXVector3 e(whole(X), whole(Y), whole(Z));
        if (onRoof && Abs(e.x) >= kGoalLineX && Abs(e.x) <= 143616 && Abs(e.z) <= 11264 && e.y < 6405)
            e.y = 6405;
        m_FrameAngles[i].tilt = 0;
        m_FrameAngles[i].roll = (int16_t)((i > 0 ? m_FrameAngles[i - 1].roll : 0) + 44 * whole(VX + VZ));
        const int64_t vx0 = VX, vz0 = VZ;
        Y += VY;
        bool ground = Y == 0;
        if (Y < 0) {
            const int64_t prevFX = fX, prevFZ = fZ;
            if ((VY < 0 ? -VY : VY) <= one || (VX == 0 && VZ == 0))
                VY = 0;
            else
                VY = -((6 * VY) >> 3);
            Y = 0;
            ground = true;
            if (applyFriction) {
                VX = VX + (VX >> 3) + (VX >> 4) - (VX >> 2);
                VZ = VZ + (VZ >> 3) + (VZ >> 4) - (VZ >> 2);
            }
            if (!bounced) {
                bounced = true;
                m_nTargetFrame = i;
                m_TargetPos = e;
            }
            if (whole(VY) < 10 && Abs(whole(prevFX)) <= 6 && Abs(whole(prevFZ)) <= 6 && Abs(whole(VX)) <= 10 &&
                Abs(whole(VZ)) <= 10) {
                count = i;
                break;
            }
        }
        if (applyFriction) {
            if (ground) {
                auto fr = [&](int64_t v, int64_t& f) {
                    const int w = whole(v);
                    if ((w >= 10 && w <= 800) || (w <= -9 && w >= -799)) {
                        const int64_t av = v < 0 ? -v : v;
                        f = 2 * one + one / 4 + (((av - one) & ~(int64_t)0xFFFF) * 17) / 499;
                    } else if (w > -10 && w < 10) {
                        f = 2 * one;
                    }
                    if (v > 0)
                        v = v - f < 0 ? 0 : v - f;
                    else if (v < 0)
                        v = v + f > 0 ? 0 : v + f;
                    return v;
                };
                VX = fr(VX, fX);
                VZ = fr(VZ, fZ);
            } else {
                fX = fZ = 0;
            }
        }
        VY -= (VY > 0 ? 135 : 90) * one;
        X += vx0;
        Z += vz0;
        m_Trajectory[i] = e;
        CheckDestPoint(i);
        count = i + 1;
    }
    m_nFrameCount = count;
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    if (count > 0)
        m_Status.m_Position = m_Trajectory[0];
    if (m_nDestFrame < 0 && count > 0) {
        m_nDestFrame = count - 1;
        m_DestPos = m_Trajectory[count - 1];
    }
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(v0.x, v0.z);
}

void CFootBall::ImpactDetect_Adv()
{
    if (m_pDevice && m_pDevice->GetMatchInfo()->m_nField44 == 16) {
        ImpactDetect_WallInTraining();
        return;
    }
    const M3DXVector3 p = m_Status.m_PrevPosition, c = m_Status.m_Position;
    if (c.y >= kBoardHeight)
        return;
    M3DXVector3 v = m_Status.m_Velocity;
    bool hit = false;
    auto crossZ = [&](int line) { return (p.z - line) * (int64_t)(c.z - line) < 0 || (c.z == line && p.z != line); };
    auto crossX = [&](int line) { return (p.x - line) * (int64_t)(c.x - line) < 0 || (c.x == line && p.x != line); };
    const int ax = Abs(c.x), az = Abs(c.z);
    if ((crossZ(-kSideBoardZ) && ax <= 131071) || (crossZ(kSideBoardZ) && ax >= 65793 && ax <= 131071)) {
        v.z = -v.z;
        hit = true;
    } else if ((crossX(kEndBoardX) || crossX(-kEndBoardX)) && az >= 16641 && az <= 81919) {
        v.x = -v.x;
        hit = true;
    }
    if (!hit)
        return;
    v /= 2;
    SetBallOutTo_Reflect_Hit(nullptr, &v);
}

void CFootBall::ImpactDetect_WallInTraining()
{
    const M3DXVector3 p = m_Status.m_PrevPosition, c = m_Status.m_Position;
    if (c.y >= kTrainingWallHeight)
        return;
    M3DXVector3 v = m_Status.m_Velocity;
    bool hit = false;
    auto crossZ = [&](int line) { return (p.z - line) * (int64_t)(c.z - line) < 0 || (c.z == line && p.z != line); };
    auto crossX = [&](int line) { return (p.x - line) * (int64_t)(c.x - line) < 0 || (c.x == line && p.x != line); };
    if ((crossZ(-kTrainingWallZ) && Abs(c.x) >= 58625) || crossZ(kTrainingWallZ)) {
        v.z = -v.z;
        hit = true;
    } else if (crossX(kTrainingWallX) || crossX(-kTrainingWallX)) {
        v.x = -v.x;
        hit = true;
    }
    if (!hit)
        return;
    v /= 2;
    SetBallOutTo_Reflect_Hit(nullptr, &v);
}

// ---------------------------------------------------------------------------
// Integer flight paths and deflections

void CFootBall::CalFuturePhysicalInfo(M3DXVector3* position, M3DXVector3* velocity, int degrees)
{
    const int first = Min(Max(m_nCurFrame, 0), kMaxTrajectory - 1);
    const M3DXVector3 start = *position;
    const M3DXVector3 vel = *velocity;
    const int weather = Weather();
    const int hs = CVectorHelper::Sqrt((int)std::min<int64_t>((int64_t)vel.x * vel.x + (int64_t)vel.z * vel.z,
                                                               0x7FFFFFFF));
    int speed = hs * (weather == 1 ? 16 : (weather == 2 ? 19 : 21)) / 32;
    int v = -(vel.y * (weather == 0 ? 10 : 9) / 16);  // downward
    const bool longPass = m_Status.m_State == FOOTBALL_STATE_LONG_PASS;
    if (longPass && speed < 1731)
        v = -600 - (240 * speed - 193920) / 923;
    const M3DXVector3 hdir = CVectorHelper::Vec3FromVecAndDegree(M3DXVector3(vel.x, 0, vel.z),
                                                                 (int)((int64_t)(360 - degrees) * 65536 / 360));
    const M3DXVector3 dir = GroundDir(hdir.x, hdir.z);
    const int kb = weather == 1 ? 10 : (weather == 2 ? 12 : 14);
    const int kg = weather == 1 ? 66 : (weather == 2 ? 45 : 51);
    const int kg750 = weather == 1 ? 106 : (weather == 2 ? 85 : 91);
    const int heldTarget = m_nTargetFrame;
    bool bounced = false, rolling = false;
    int hgt = start.y;
    int64_t dist = 0;
    m_Trajectory[first] = start;
    CheckDestPoint(first);
    int count = first + 1;
    for (int j = first + 1; j < kMaxTrajectory; ++j) {
        if (!rolling)
            hgt -= v;
        dist += speed;
        if (hgt < 0) {
            hgt = 0;
            if (speed != 0 && v > 1) {
                v = -((kb * v) >> 4);
            } else {
                v = 0;
                rolling = true;
            }
            if (!bounced) {
                bounced = true;
                if (!(heldTarget >= 0 && heldTarget <= first + 1)) {
                    m_nTargetFrame = j;
                    m_TargetPos = M3DXVector3(0, 0, 0);
                }
            }
        }
        m_FrameAngles[j].roll = (int16_t)(m_FrameAngles[j - 1].roll + Min(22 * speed, 9000));
        m_FrameAngles[j].tilt = 0;
        M3DXVector3 e = start + Along(dir, (int)dist);
        e.y = hgt;
        m_Trajectory[j] = e;
        if (bounced && m_nTargetFrame == j)
            m_TargetPos = M3DXVector3(e.x, 0, e.z);
        CheckDestPoint(j);
        count = j + 1;
        if (hgt == 0)
            speed -= speed < 750 ? 2 + kg * (speed - 1) / 749 : kg750;
        else
            speed -= 22;
        if (speed < 0)
            speed = 0;
        if (!rolling)
            v += v < 0 ? (longPass ? 134 : 201) : (longPass ? 68 : 102);
        if (speed == 0 && hgt == 0 && (v == 0 || rolling))
            break;
    }
    m_nFrameCount = count;
    if (!bounced && m_nTargetFrame > count - 1) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
}

void CFootBall::SetBallOutTo_Reflect_Hit(M3DXVector3* position, M3DXVector3* velocity)
{
    m_pBallChaser = nullptr;
    m_bLastTouchNotFoot = 1;
    SetBallState(FOOTBALL_STATE_REFLECT);
    m_nDestFrame = -1;
    m_nCurFrame = 0;
    m_nTargetFrame = kMaxTrajectory;
    M3DXVector3 p = position ? *position : m_Status.m_Position;
    M3DXVector3 v = velocity ? *velocity : M3DXVector3();
    CalFuturePhysicalInfo(&p, &v, 0);
    m_nCurFrame = 0;
    m_nFrameMs = 0;
    m_Status.m_Position = m_Trajectory[0];
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(v.x, v.z);
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
}

bool CFootBall::SetBallOutTo_LongPassInteger(int x, int z, int c, int d, int e, bool f)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const M3DXVector3 A(x - ball.x, 0, z - ball.z);
    const int L = GroundLength(A.x, A.z);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(A.x, A.z);
    CPlayer* passer = Share() ? Share()->m_pLastKicker : nullptr;
    if (!passer)
        passer = Kicker();
    const int pb = Behaviour(passer);
    const bool longThrow = pb == 169 || pb == 170;
    int t = Min(Max(L / 7, 3000), 20000) + c;
    if (f && longThrow)
        t = 3 * t / 4;
    if (t < 0)
        t = 0;
    int n = CVectorHelper::Sqrt((t / 134) * 139264) + CVectorHelper::Sqrt((t / 68) * 147456);
    if (3 * L / 2 < 100000)
        n += ((100000 - 3 * L / 2) / 10000) * 256;
    if (IsKeeper(passer) && longThrow)
        n = 2 * n / 3;
    int n2 = n;
    if (f && !longThrow) {
        const int t2 = 5 * t / 3;
        n2 = CVectorHelper::Sqrt((t2 / 134) * 139264);
    }
    const int H = n2 * 134 / 75;
    const auto rot = [](const M3DXVector3& v, int deg) {
        return CVectorHelper::Vec3FromVecAndDegree(v, (int)((int64_t)deg * 65536 / 360));
    };
    const M3DXVector3 a1 = rot(A, d), a2 = rot(A, 360 - e);
    m_BezierCtrl[0] = ball;
    m_BezierCtrl[1] = M3DXVector3(ball.x + ((a1.x * 80) >> 8), H, ball.z + ((a1.z * 80) >> 8));
    m_BezierCtrl[2] = M3DXVector3(x - ((a2.x * 70) >> 8), H, z - ((a2.z * 70) >> 8));
    m_BezierCtrl[3] = M3DXVector3(x, 0, z);
    m_nFrameCount = 0;
    m_nCurFrame = 0;
    const int m = Max(n >> 8, 1);
    m_Bezier[0].InitializeBezier(m_BezierCtrl, m);
    m_nCurFrame = m_Bezier[0].ComputeBezierPoints(m_Trajectory, 0, kMaxTrajectory);
    if (m_nCurFrame == 0) {
        // The curve does not fit the table: the ball stays where it is.
        m_Trajectory[0] = ball;
        FinishPath(1);
        return false;
    }
    const int cs = FX_CosIdx((int)((int64_t)d * 65536 / 360) & 0xFFFF);
    for (int i = 1; i <= m; ++i) {
        // A curve angle with no cosine adds no roll.
        const int add = cs != 0 ? 24576000 / cs : 0;
        m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + add);
        m_FrameAngles[i].tilt = (int16_t)(d == 0 ? -32768 : (d > 0 ? -10000 : 10000));
        CheckDestPoint(i);
    }
    const int limitH = m_Status.m_State == FOOTBALL_STATE_CROSS ? 5500 : 2500;
    int tf = m;
    for (int i = m - 2; i >= 0; --i)
        if (m_Trajectory[i].y > limitH) {
            tf = i + 1;
            break;
        }
    m_nTargetFrame = tf;
    m_TargetPos = M3DXVector3(m_Trajectory[tf].x, 0, m_Trajectory[tf].z);
    m_CurveExitStep = m_Trajectory[m] - m_Trajectory[m - 1];
    M3DXVector3 endPos = m_Trajectory[m];
    M3DXVector3 exitStep = m_CurveExitStep;
    m_nCurFrame = m;
    CalFuturePhysicalInfo(&endPos, &exitStep, e);
    m_Status.m_Position = m_Trajectory[1];
    m_nCurFrame = 0;
    m_nFrameMs = GetTickTimeOffset();
    if (m_nDestFrame < 0 && m_nFrameCount > 0) {
        m_nDestFrame = m_nFrameCount - 1;
        m_DestPos = m_Trajectory[m_nDestFrame];
    }
    return true;
}

void CFootBall::SetBallOutTo_ShootInteger(int x, int z, int c, int d, int e, int f, signed char retry)
{
    const M3DXVector3 ball = m_Status.m_Position;
    const int line = x > 0 ? kGoalLineX : -kGoalLineX;
    int aimX = line;
    if ((line > 0 && ball.x > line) || (line < 0 && ball.x < line))
        aimX = 2 * ball.x - line;
    M3DXVector3 dir = GroundDir(aimX - ball.x, z - ball.z);
    if (dir.x == 0 && dir.z == 0)
        dir = M3DXVector3(line > 0 ? 4096 : -4096, 0, 0);
    m_nYawAngle = CVectorHelper::DegreeFromCoordinate(dir.x, dir.z);
    int elevDeg;
    if (d <= 0) {
        elevDeg = d;
    } else if (c < 20) {
        elevDeg = 0;
    } else {
        const int mm = MatchState() == MATCH_STATE_PENALTY ? 19 : 24;
        elevDeg = ((c - 25 + d) * mm) / 80;
    }
    int elev = (int)((int64_t)elevDeg * 65536 / 360) & 0xFFFF;
    if (d > 0 && c >= 20 && elevDeg < 6)
        elev = 1092;
    CPlayer* k = Kicker();
    int K = 5000;
    if (k) {
        const int b1 = Ability(k, 1);
        K = b1 < 60 ? 4000 : 50 * b1 + 1000;
    }
    const int W = 2 * CVectorHelper::Sqrt((c + 70) * K);
    const int cs = FX_CosIdx(elev), sn = FX_SinIdx(elev);
    const int F0 = (3 * (int)(((int64_t)cs * ((((3 * e) >> 1) + 100) * W / 100)) >> 12)) >> 1;
    int S = (f == 0 || F0 > 2899) ? 0 : (3 * (Abs(f) * (2900 - F0) / 1000)) >> 1;
    int F = (3 * F0) >> 1;
    int v = -((3 * ((3 * ((W * sn) >> 12)) >> 1)) >> 1);
    int R = 2475, G = 69;
    int curve = f;
    bool bounced = false, rolling = false;
    int hgt = ball.y;
    M3DXVector3 prev(ball.x, 0, ball.z);
    const bool cpu = k && !k->m_pInput;
    int count = 0;
    for (int i = 0; i < kMaxTrajectory; ++i) {
        const int g = v < 0 ? 45 - v / 15 : 45 + v / 12;
        const int sx = curve > 0 ? -dir.z : dir.z, sz = curve > 0 ? dir.x : -dir.x;
        M3DXVector3 nd((int32_t)(((int64_t)dir.x * F + (int64_t)sx * S) / 4096), 0,
                       (int32_t)(((int64_t)dir.z * F + (int64_t)sz * S) / 4096));
        if (cpu && curve != 0 && retry == 0 && i >= 2) {
            const int a = Abs(m_Trajectory[i - 2].x), b = Abs(m_Trajectory[i - 1].x);
            if (a < Abs(aimX) && Abs(aimX) < b) {
                const int nz = z + 3 * (z - m_Trajectory[i - 1].z) / 5;
                SetBallOutTo_ShootInteger(aimX, nz, c, d, (3 * e) >> 1, f, 1);
                return;
            }
        }
        if (!rolling)
            hgt -= v;
        if (hgt < 0) {
            v = (F != 0 && v > 1) ? -(v >> 1) : 0;
            rolling = v == 0;
            if (!bounced) {
                bounced = true;
                F = 25 * F / 32;
                m_nTargetFrame = i;
            }
            hgt = 0;
            curve = 0;
            if (i >= 1) {
                R = (-81 * F) >> 2;
                if (Abs(R) > 9000)
                    R = -9000;
            }
        }
        if (i >= 1) {
            m_FrameAngles[i].roll = (int16_t)(m_FrameAngles[i - 1].roll + R);
            m_FrameAngles[i].tilt = (int16_t)(curve == 0 ? -32768 : (curve < 0 ? 10000 : -10000));
        }
        M3DXVector3 ndir = GroundDir(nd.x, nd.z);
        if (ndir.x == 0 && ndir.z == 0)
            ndir = dir;
        M3DXVector3 en = prev + Along(ndir, F);
        en.y = hgt;
        WriteEntry(i, en);
        if (bounced && m_nTargetFrame == i)
            m_TargetPos = en;
        count = i + 1;
        prev = M3DXVector3(en.x, 0, en.z);
        dir = ndir;
        const int T = SqrtSum((int64_t)F * F, (int64_t)S * S);
        if (T <= 9)
            G = 1;
        else if (T <= 1199)
            G = (29 * T - 290) / 790 + 2;
        int T2 = hgt == 0 ? T - G : T - 33;
        if (T2 < 0)
            T2 = 0;
        if ((v == 0 || rolling) && hgt == 0 && T2 == 0)
            break;
        F = SqrtSum((int64_t)T2 * T2, (int64_t)S * S);
        S = (curve == 0 || F > 4349) ? 0 : Abs(curve) * (4350 - F) / 1000;
        if (!rolling)
            v += g;
    }
    if (!bounced && count > 0) {
        m_nTargetFrame = count - 1;
        m_TargetPos = m_Trajectory[count - 1];
    }
    FinishPath(count);
}

// ---------------------------------------------------------------------------
// Goals and balls out of play

namespace {
// Whether any of the team's players is driven by a pad (the human's side).
bool IsHumanTeam(CTeam* t)
{
    if (!t)
        return false;
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = t->GetPlayer(i);
        if (p && (p->m_pInput || p->m_nControl == PLAYER_CONTROL_HUMAN || p->m_nControl == PLAYER_CONTROL_HUMAN_OTHER))
            return true;
    }
    return false;
}
}  // namespace

void CFootBall::UpdateGoalInfo()
{
    const M3DXVector3& p = m_Status.m_Position;
    const M3DXVector3& q = m_Status.m_PrevPosition;
    const int ax = Abs(p.x);
    const bool inBox = ax >= kScoringBoxMinX && ax <= kScoringBoxMaxX && Abs(p.z) < kPostZ && p.y <= kBarHeight - 1;
    bool counts = inBox;
    if (inBox && Abs(q.x) < 135424) {
        // Over the bar: the move crossed the bar's height behind the line.
        if (q.y > kBarHeight && p.y != q.y) {
            const double t = (double)(kBarHeight - q.y) / (double)(p.y - q.y);
            if (std::fabs(q.x + (p.x - q.x) * t) > 135423.0)
                counts = false;
        }
        // Through the side netting.
        if (Abs(q.z) > kPostZ && p.z != q.z) {
            const int zl = q.z > 0 ? 10496 : -10496;
            const double t = (double)(zl - q.z) / (double)(p.z - q.z);
            if (std::fabs(q.x + (p.x - q.x) * t) > 135423.0)
                counts = false;
        }
    }
    m_nInGoalBits = (int32_t)(((uint32_t)m_nInGoalBits << 1) | (counts ? 1u : 0u));
    if ((m_nInGoalBits & 31) != 15)
        return;
    if (MatchState() == MATCH_STATE_NORMAL)
        Goal();
    else
        m_pOutlet->PlayStream(*this, VFX_DISALLOWED);
}

void CFootBall::Goal()
{
    CTeamManager* tm = m_pTeamManager;
    if (!tm)
        return;
    _TeamShareStatus* sh = Share();
    // 1. Sides.
    CTeam* conceding = nullptr;
    if (AIType() != AI_TYPE_NORMAL) {
        conceding = tm->GetTeam(0);
    } else {
        const bool plusX = m_Status.m_Position.x > 0;
        conceding = DefendsPlusX(tm->GetTeam(0)) == plusX ? tm->GetTeam(0) : tm->GetTeam(1);
    }
    CTeam* scoring = conceding == tm->GetTeam(0) ? tm->GetTeam(1) : tm->GetTeam(0);
    // 2. Scorer.
    CPlayer* scorer = sh->m_pBallOwner;
    if (!scorer) {
        scorer = sh->m_pLastBallOwner;
        if (IsKeeper(scorer) && scorer != sh->m_pLastKicker && sh->m_pPrevBallOwner)
            scorer = sh->m_pPrevBallOwner;
    }
    const bool ownGoal = scorer && scorer->m_pTeam == conceding;
    sh->m_pLastScorer = scorer;
    // 3. The goal record and the score sheet.
    CPlayer* passer = sh->m_pLastKicker;
    const bool assisted = passer && scorer && !ownGoal && passer != scorer && passer->m_pTeam == scorer->m_pTeam;
    const int side = scoring->m_iTeamIndex == 1 ? 1 : 0;
    if (scoring->m_iGoals >= 0 && scoring->m_iGoals < CTeamManager::kMaxGoalRecords) {
        TeamGoalInfo& rec = tm->m_GoalRecords[side][scoring->m_iGoals];
        rec.m_nScorer = (scorer && scorer->m_pDataBase) ? (uint16_t)scorer->m_pDataBase->PlayerID() : 0xFFFF;
        rec.m_nAssist = (assisted && passer->m_pDataBase) ? (uint16_t)passer->m_pDataBase->PlayerID() : 0xFFFF;
        rec.m_nPeriod = sh->m_nPeriod;
        rec.m_uTime = sh->m_uMatchTime;
        rec.m_nScorerSide = (uint16_t)((scorer && scorer->m_pTeam) ? (scorer->m_pTeam->m_iTeamIndex == 1 ? 1 : 0) : side);
    }
    if (assisted && passer->m_pTeam)
        passer->m_pTeam->IncOnFieldPlyScoreInfo(passer->m_nSlot, PLY_SCORE_ASSIST);
    if (scorer && !ownGoal && scorer->m_pTeam)
        scorer->m_pTeam->IncOnFieldPlyScoreInfo(scorer->m_nSlot, PLY_SCORE_GOAL);
    // 5. Shoot-out.
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    if (shootOut) {
        const int k = ((sh->m_nShootOutKicks % 10) + 10) % 10;
        sh->m_nShootOutResults[k] = 1;
    }
    // 6. Rating.
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance()) {
        if (ownGoal || !IsHumanTeam(scoring) ||
            (sh->m_ePrevMatchState == MATCH_STATE_PENALTY && sh->m_eMatchState == MATCH_STATE_NORMAL))
            r->Reset();
        else
            r->Calcuate();
    }
    // 7. Score.
    if (scoring->m_iGoals < 49)
        ++scoring->m_iGoals;
    MatchEventLog::Event(ownGoal ? "goal_scored_own" : "goal_scored", scoring->m_iTeamIndex);
    if (AIType() == AI_TYPE_TRAINING && m_pDevice && m_pDevice->InTouchPadTutorial()) {
        m_pDevice->InitializeTouchPadTraining(m_pDevice->m_nTPStep);
        return;
    }
    // 8. Match state.
    if (shootOut || AIType() != AI_TYPE_NORMAL) {
        if (shootOut) {
            if (conceding == tm->GetTeam(0))
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_SCORE_OWN_TEAM : SFX_CROWD_NEGATIVE_B);
            else
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_SCORE_A : SFX_SCORE_B);
        }
        m_pOutlet->SetMatchState(*this, MATCH_STATE_GOAL, conceding, 0, 0);
    } else {
        tm->m_PendingDecision.m_eNextState = MATCH_STATE_GOAL;
        tm->m_PendingDecision.m_pTeam = conceding;
        tm->m_PendingDecision.m_nX = 0;
        tm->m_PendingDecision.m_nZ = 0;
        tm->m_PendingDecision.m_nExtra = 0;
        FindGoalPlayer(MATCH_STATE_GOAL, scoring->m_iTeamIndex);
        m_bGoalToCelebrate = 1;
        m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, conceding, 0, 0);
        tm->GetPVManager()->SetPVFoundCondition(PV_FOUND_GOAL, true);
    }
    // 9. Commentary.
    const int sb = Behaviour(scorer);
    const int spb = scorer ? scorer->m_Move.m_nPrevBehavior : 0;
    if (IsCalledHeader(sb) || IsCalledHeader(spb)) {
        // A header is called now and then only: the log says which goals
        // were headed, so that a goal heard without its call can be told
        // from a lost one.
        MatchEventLog::Event("goal_headed", scoring->m_iTeamIndex);
        if (Math::PresentationRandom(100) > 30)
            m_pOutlet->PlayStream(*this, VFX_POWERFUL_HEADER);
    } else if (!ownGoal) {
        m_pOutlet->PlayStream(*this, VFX_GOAL_FIRST + Math::PresentationRandom(3));
    }
    if (ownGoal)
        m_pOutlet->PlaySFX(*this, SFX_CROWD_BOO_LARGE);
}

void CFootBall::FindGoalPlayer(int matchState, int team)
{
    m_pGoalPlayer = nullptr;
    if (matchState != MATCH_STATE_GOAL && matchState != MATCH_STATE_GOAL_KICK && matchState != MATCH_STATE_CORNER)
        return;
    if (matchState != MATCH_STATE_GOAL && Abs(m_RenderPos.z) > 2288)
        return;
    _TeamShareStatus* sh = Share();
    if (!sh)
        return;
    CPlayer* last = sh->m_pLastBallOwner;
    CPlayer* prev = sh->m_pPrevBallOwner;
    if (last && last->GetTeamID() == team)
        m_pGoalPlayer = last;
    if (prev && prev->GetTeamID() == team)
        m_pGoalPlayer = prev;
    if (matchState == MATCH_STATE_GOAL && !m_pGoalPlayer)
        m_pGoalPlayer = last;
}

bool CFootBall::IsInPlayByGoalLines(const M3DXVector3& p)
{
    const int ax = Abs(p.x), az = Abs(p.z);
    return ax <= 135424 || (p.y > 512 && ax <= 136448) || (ax <= 142848 && az <= 10496 && p.y <= 6400);
}

bool CFootBall::IsInPlay(const M3DXVector3& p) { return IsInPlayByGoalLines(p) && Abs(p.z) <= kThrowInLimitZ; }

void CFootBall::UpdateMatchStateByBall()
{
    if (MatchState() != MATCH_STATE_NORMAL || !m_pTeamManager)
        return;
    CTeam* kick = GetKickTeam();
    if (!kick)
        return;
    const M3DXVector3& p = m_Status.m_Position;
    const int ax = Abs(p.x), az = Abs(p.z);
    const bool inPlay = IsInPlayByGoalLines(p);
    _TeamShareStatus* sh = Share();
    CPVManager* pv = m_pTeamManager->GetPVManager();
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    const int ai = AIType();
    const bool training = ai == AI_TYPE_TRAINING || ai == 7 || ai == 8;
    if (inPlay) {
        if (az > kThrowInLimitZ) {
            const int z = p.z > 0 ? kTouchLineZ : -kTouchLineZ;
            if (shootOut) {
                sh->m_nShootOutResults[((sh->m_nShootOutKicks % 10) + 10) % 10] = -1;
                return;
            }
            if (ai == AI_TYPE_TRAINING && m_pDevice && m_pDevice->InTouchPadTutorial()) {
                m_pDevice->InitializeTouchPadTraining(m_pDevice->m_nTPStep);
                return;
            }
            if (ai == AI_TYPE_NORMAL) {
                m_pTeamManager->m_PendingDecision.m_eNextState = MATCH_STATE_THROW_IN;
                m_pTeamManager->m_PendingDecision.m_pTeam = kick;
                m_pTeamManager->m_PendingDecision.m_nX = p.x;
                m_pTeamManager->m_PendingDecision.m_nZ = z;
                m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, p.x, z);
                FindGoalPlayer(MATCH_STATE_THROW_IN, kick->m_iTeamIndex);
                MarkOutFromArea3(kick);
                pv->SetPVFoundConditionByBallState(m_Status.m_State);
                pv->SetPVFoundCondition(PV_FOUND_OUT_THROW_IN, true);
            } else {
                m_pOutlet->SetMatchState(*this, MATCH_STATE_THROW_IN, training ? m_pTeamManager->GetTeam(0) : kick, p.x,
                                         z);
                pv->SetPVFoundConditionByBallState(m_Status.m_State);
            }
            return;
        }
        const M3DXVector3& v = m_Status.m_Velocity;
        const bool onRoof = ax >= 135424 && ax <= 142848 && az <= 10496 && p.y >= 6400 && p.y <= 6911;
        // The goal's box reaches past the side netting (to abs z 10,496, the
        // posts' outer side): a ball that came to rest beyond the goal line
        // between the netting and that edge lies outside the goal and is out
        // of play. Left in play it would lie there for the rest of the match,
        // as nobody plays a ball behind the goal line.
        const bool besideNet = ax > 135424 && az >= kPostZ && !(p.y > 512 && ax <= 136448);
        const double moved = std::sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
        if ((onRoof || besideNet) && moved <= 99.0)
            JudgeOutOfGoalLine(true, kick);
        return;
    }
    JudgeOutOfGoalLine(false, kick);
}

void CFootBall::JudgeOutOfGoalLine(bool onRoof, CTeam* kick)
{
    CTeamManager* tm = m_pTeamManager;
    _TeamShareStatus* sh = Share();
    CPVManager* pv = tm->GetPVManager();
    const M3DXVector3& p = m_Status.m_Position;
    const bool plusX = p.x > 0;
    CTeam* touched = kick->m_pOpponent ? kick->m_pOpponent : (kick == tm->GetTeam(0) ? tm->GetTeam(1) : tm->GetTeam(0));
    const bool corner = DefendsPlusX(touched) == plusX;
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    const int ai = AIType();
    const bool training = ai == AI_TYPE_TRAINING || ai == 7 || ai == 8;
    const int endSign = plusX ? 1 : -1;
    const int sideZ = p.z > 0 ? 85504 : -85504;
    const bool afterShot = m_Status.m_State == FOOTBALL_STATE_SHOOT || m_Status.m_State == FOOTBALL_STATE_LOB_SHOOT;
    const bool kickIsTeam1 = kick == tm->GetTeam(1);
    if (!corner) {
        if (afterShot && !onRoof) {
            if (kickIsTeam1) {
                const int r = Math::PresentationRandom(100);
                m_pOutlet->PlaySFX(*this, r < 30 ? SFX_CROWD_EXCITEMENT_A : (r < 60 ? SFX_CROWD_EXCITEMENT_B
                                                                                     : SFX_CROWD_NEGATIVE_B));
            } else {
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_CROWD_EXCITEMENT_A : SFX_CROWD_EXCITEMENT_B);
            }
        }
        if (shootOut) {
            sh->m_nShootOutResults[((sh->m_nShootOutKicks % 10) + 10) % 10] = -1;
            return;
        }
        if (ai != AI_TYPE_NORMAL) {
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, training ? tm->GetTeam(0) : kick, 134656 * endSign,
                                     sideZ);
            return;
        }
        if (afterShot && !onRoof) {
            const int kg = kick->m_iGoals, og = touched->m_iGoals;
            if (Abs(p.z) <= 14592 && kg - og == 1) {
                m_pOutlet->PlayStream(*this, 4906);
            } else if (Abs(p.z) <= 12544 && p.y <= 8448 && Math::PresentationRandom(100) > 20) {
                m_pOutlet->PlayStream(*this, 4769);
            } else {
                const int r = Math::PresentationRandom(100);
                if (r < 30)
                    m_pOutlet->PlayStream(*this, 4904);
                else if (r < 60)
                    m_pOutlet->PlayStream(*this, 4920);
                else if (r < 90)
                    m_pOutlet->PlayStream(*this, 4770);
            }
        }
        tm->m_PendingDecision.m_eNextState = MATCH_STATE_GOAL_KICK;
        tm->m_PendingDecision.m_pTeam = kick;
        tm->m_PendingDecision.m_nX = 120064 * endSign;
        tm->m_PendingDecision.m_nZ = p.z;
        m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, 120064 * endSign, p.z);
        FindGoalPlayer(MATCH_STATE_GOAL_KICK, touched->m_iTeamIndex);
        MarkOutFromArea3(kick);
        pv->SetPVFoundCondition(PV_FOUND_OUT_GOAL_KICK, true);
        pv->SetPVFoundConditionByBallState(m_Status.m_State);
        return;
    }
    if (shootOut)
        return;
    const int cx = 134656 * endSign;
    if (ai != AI_TYPE_NORMAL) {
        if (training)
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, tm->GetTeam(0), 134656, sideZ);
        else
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, kick, cx, sideZ);
        return;
    }
    if (!onRoof) {
        const int r = Math::PresentationRandom(100);
        if (kickIsTeam1) {
            m_pOutlet->PlaySFX(*this, r < 50 ? SFX_CROWD_NEGATIVE_A : SFX_CROWD_NEGATIVE_B);
        } else if (r < 33) {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_A);
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_B);
        } else if (r <= 65) {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_B);
        } else {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_C);
        }
    }
    tm->m_PendingDecision.m_eNextState = MATCH_STATE_CORNER;
    tm->m_PendingDecision.m_pTeam = kick;
    tm->m_PendingDecision.m_nX = cx;
    tm->m_PendingDecision.m_nZ = sideZ;
    m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, cx, sideZ);
    FindGoalPlayer(MATCH_STATE_CORNER, kick->m_iTeamIndex);
    pv->SetPVFoundConditionByBallState(m_Status.m_State);
    pv->SetPVFoundCondition(PV_FOUND_OUT_CORNER, true);
    pv->SetPVFoundCondition(PV_FOUND_CORNER_FOR_HUMAN, IsHumanTeam(kick));
}

// The stoppage scene of a ball played out from deep: the last player of the
// side that touched it stood in his team's area 3.
void CFootBall::MarkOutFromArea3(CTeam* kick)
{
    _TeamShareStatus* sh = Share();
    if (!sh || !kick || !m_pTeamManager)
        return;
    CPlayer* p = nullptr;
    CPlayer* cands[3] = {sh->m_pLastBallOwner, sh->m_pPrevBallOwner, sh->m_pLastBallOwner};
    for (int i = 0; i < 2 && !p; ++i)
        if (cands[i] && cands[i]->m_pTeam && cands[i]->m_pTeam != kick)
            p = cands[i];
    if (!p)
        p = cands[2];
    if (p && p->m_pTeam && p->m_pTeam->InFormationArea(p, false) == 3)
        m_pTeamManager->GetPVManager()->SetPVFoundCondition(PV_FOUND_OUT_FROM_AREA_3, true);
}
