/*
 * Plays back the path a kick has laid down in m_Trajectory and answers questions about where the
 * ball will be. Builders store entries in rising order through WriteEntry, which also finds the
 * last entry inside the field, and close with FinishPath. UpdateBallInfo then runs once per logic
 * frame: it either parks the ball, held or loose, or interpolates between two entries, advances
 * the clock in m_nCurFrame and m_nFrameMs, and finally judges goals and balls out.
 * m_Status.m_State ties this together, because NONE means there is no path and the queries then
 * answer from the ball's present position. Sounds and match-state requests leave through the
 * outlet, which drops them when the device or manager is missing.
 */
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

#include "src/game/ai/ball/FootBallHelpers.h"

using namespace football_helpers;

namespace {
const int kBehGKGetUpWithBall = 164;  // the keeper getting up with the ball
}  // namespace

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

void CFootBallOutlet::PlayConcat(CFootBall& ball, const std::vector<int>& slots)
{
    // An empty sentence is dropped here, so it does not reach the sound manager.
    if (ball.m_pDevice && ball.m_pDevice->GetSoundManager() && !slots.empty())
        ball.m_pDevice->GetSoundManager()->PlayConcat(slots, false);
}

void CFootBallOutlet::StopStream(CFootBall& ball)
{
    if (ball.m_pDevice && ball.m_pDevice->GetSoundManager())
        ball.m_pDevice->GetSoundManager()->StopStream(0);
}

// The nets are told by the scene presenter's net objects in the render pass.
void CFootBallOutlet::NetHit(CFootBall&, int, int, int, int, int) {}

void CFootBallOutlet::SetMatchState(CFootBall& ball, int state, CTeam* team, int x, int z)
{
    // Without a team manager the request is lost; the ball keeps no copy of it.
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
    // The reset fills the members the initialiser list leaves out, and it replaces the destination
    // frame -1 set there by 0.
    ResetStatus();
}

CFootBall::~CFootBall() {}

// The destination is left at frame 0 here, while PutDownFootball, SetCapture and SetBallWait leave
// it at -1. CheckDestPoint records an exit just while the frame is negative, so a path built after
// a reset needs -1 put back first.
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
    // A fresh record also takes the kick counter, the shooter and the after-shot countdown back to
    // their defaults, unlike PutDownFootball, which keeps the record and raises the counter.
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
    // The render position is a sixteenth of match units and is otherwise refreshed in
    // UpdateFootBallAnimationInfo. Writing it here shows the ball at its new place before the next
    // update: x = 1600 is drawn at 100.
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
    // The shared owner outlives the capture, since ReleaseCapture clears just the ball's own
    // holder. Kicker can therefore still name this player once the ball has left him.
    if (p && Share())
        Share()->m_pBallOwner = p;
    // State NONE with no frames sends the next UpdateBallInfo into its resting branch, where the
    // ball is placed at the holder.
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
// With no team manager the match counts as running normally, so UpdateBallInfo still judges the
// ball for leaving play.
int CFootBall::MatchState() const { return Share() ? Share()->m_eMatchState : MATCH_STATE_NORMAL; }
int CFootBall::PlacementState() const { return Share() ? Share()->m_ePlacementState : 0; }
int CFootBall::AIType() const { return m_pDevice ? (int)m_pDevice->GetAIType() : 0; }
int CFootBall::Weather() const { return m_pDevice ? m_pDevice->GetMatchInfo()->m_nWeather : 0; }
CPlayer* CFootBall::FocusPlayer() const { return Share() ? Share()->m_pBallOwner : nullptr; }
CPlayer* CFootBall::LastBallOwner() const { return Share() ? Share()->m_pLastBallOwner : nullptr; }
// The present owner comes first and the last owner is the fallback; the result is null when
// neither is known, so callers test it.
CPlayer* CFootBall::Kicker() const { return FocusPlayer() ? FocusPlayer() : LastBallOwner(); }
int CFootBall::GetTickTimeOffset() const { return MatchHost()->GetTickTimeOffset(false); }

// ---------------------------------------------------------------------------
// Small state operations

void CFootBall::SetBallState(FOOTBALLSTATE s)
{
    // Leaving a shot for another kind of movement starts a 40-frame after-shot countdown, but
    // going from SHOOT to LOB_SHOOT does not. SetBallWait and SetCapture write m_State directly,
    // so a shot that ends through them neither starts the countdown nor updates m_PrevState.
    const FOOTBALLSTATE old = m_Status.m_State;
    const bool shot = s == FOOTBALL_STATE_SHOOT || s == FOOTBALL_STATE_LOB_SHOOT;
    const bool wasShot = old == FOOTBALL_STATE_SHOOT || old == FOOTBALL_STATE_LOB_SHOOT;
    if (shot)
        m_Status.m_pShooter = Kicker();
    if (wasShot && !shot)
        m_Status.m_nAfterShotFrames = kAfterShotFrames;
    m_Status.m_PrevState = old;
    m_Status.m_State = s;
    // Because the flag is cleared here, a path that is to carry it must set it after this call.
    m_bLooseRollPath = 0;
}

// Playback ends one entry early because interpolation needs the entry after the current one: a
// path of 100 entries is over at frame 99. A path with no entries is over at once, as 0 >= -1.
bool CFootBall::CanSetBallWait() const { return !IsBallMoving() || m_nCurFrame >= m_nFrameCount - 1; }

void CFootBall::SetBallWait()
{
    m_Status.m_State = FOOTBALL_STATE_NONE;
    m_nFrameCount = m_nCurFrame = m_nFrameMs = 0;
    m_Status.m_Velocity = M3DXVector3();
    m_nDestFrame = -1;
    // Target and destination collapse onto the ball, so code reading them directly does not see
    // the finished path's points.
    m_DestPos = m_Status.m_Position;
    m_nTargetFrame = 0;
    m_TargetPos = m_Status.m_Position;
}

// Returns the opponents of whoever touched the ball last, not his own side. With no known kicker
// it falls back to team 0, and to null without a team manager.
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
    // Long passes and crosses are timed by the target frame their builder set. Other movements use
    // m_nReachFrame, the first entry no longer between the start and the point aimed at.
    if (s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_CROSS)
        return m_nCurFrame >= m_nTargetFrame;
    return m_nCurFrame >= m_nReachFrame;
}

bool CFootBall::IsBallArriveOutToParam() const { return !IsBallMoving() || m_nCurFrame >= m_nFrameCount; }

bool CFootBall::IsBallOnNet() const
{
    const M3DXVector3& p = m_Status.m_Position;
    const int ax = Abs(p.x), az = Abs(p.z), ay = Abs(p.y);
    // The box is the slab over the goal's roof: from the goal line back to the rear of the net,
    // between heights 6144 and 6656. A ball lying inside the goal at height 0 fails the height
    // test.
    return ax >= kGoalLineX && ax <= kNetBackX && az <= 10496 && ay >= kBarLow && ay <= kPostHeight;
}

// This is the whole displacement from the first entry to the target, not a speed; a resting ball
// gives a zero vector.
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
    // For a resting ball the frame is left unwritten, so the caller has to preset it.
    // GetBallCurrentDest differs: it writes 0 when there is no destination.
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
    // Three cases: no destination gives the ball's position, a destination already passed gives
    // the end of the path, and otherwise the destination itself. With 120 entries, destination 80
    // and current frame 81, the answer is entry 119 but the frame reported is 120, one past the
    // last index.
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
    // Searching backward finds the last descent through h, after any bounces. With h = 1000 and
    // heights 1500, 1200, 900, 0 at entries 10 to 13, entry 12 is returned because entry 11 is the
    // last one above h. The lower bound of 1 keeps k - 1 inside the table.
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
    // Frame -1 means no crossing, and the position is then left untouched.
    out->frame = -1;
    if (x > kGoalLineX)
        x = kGoalLineX;
    if (m_nFrameCount <= m_nCurFrame || m_nCurFrame < 0)
        return;
    if (Abs(m_Trajectory[m_nCurFrame].x) > x)
        return;
    // The path's end must lie beyond the wanted edge, so a path that crosses it and comes back is
    // not reported. Once this holds, the loop below is sure to find the first entry past the edge.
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
    // The whole path is first treated as one straight line on the ground. A point before its start
    // or beyond its end is settled here without walking the steps.
    const int side = CVectorHelper::CalculateShadowPointSideInfo(a, b, p);
    if (side < 0)
        return 0;
    if (side > 0)
        return m_nFrameCount - 1;
    for (int i = 1; i < m_nFrameCount; ++i) {
        M3DXVector3 s0 = m_Trajectory[i - 1], s1 = m_Trajectory[i];
        s0.y = s1.y = 0;
        // Most steps of the path are decided by their angles alone.
        int stepSide = CVectorHelper::ShadowPointSideByAngles(s0, s1, p);
        if (stepSide == CVectorHelper::kSideUndecided)
            stepSide = CVectorHelper::CalculateShadowPointSideInfo(s0, s1, p);
        if (stepSide == 0) {
            const M3DXVector3 d0 = s0 - p, d1 = s1 - p;
            // Squares of pitch coordinates overflow 32 bits: 135168 squared is about 1.8e10.
            // Doubles hold them, and on a tie the earlier entry wins.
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
    // A z behind the start, seen in the direction the path runs, answers 0. A z beyond the end
    // matches no step below and falls through to the last entry.
    if ((zl >= z0 && z < z0) || (zl < z0 && z > z0))
        return 0;
    for (int i = 1; i < m_nFrameCount; ++i) {
        const int a = m_Trajectory[i - 1].z, b = m_Trajectory[i].z;
        // Both orders are tested because a path may run toward either touch line. The earlier
        // entry of the step is returned, even if the later one is nearer.
        if ((z >= a && z <= b) || (z <= a && z >= b))
            return i - 1;
    }
    return m_nFrameCount - 1;
}

// Whole units of n move that many path entries, while the fraction is scaled by the tick's
// milliseconds. From entry 10 at 20 ms, n = 2.5 with a 50 ms tick gives 45 ms and entry 12, so the
// point lies 45/50 of the way from entry 12 to 13, and 12 is returned.
int CFootBall::GetFutureFramePos(float n, M3DXVector3* out) const
{
    if (!IsBallMoving() || m_nFrameCount <= 0) {
        *out = m_Status.m_Position;
        return 0;
    }
    int baseFrame, baseMs;
    // UpdateBallInfo advances the clock after placing the ball, so the previous pair describes the
    // position now shown. On a path's first entry that pair may still belong to the path before,
    // as FinishPath does not reset it; taking the smaller time keeps the stale value from pushing
    // the ball ahead.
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
    // An exit counts just at the step where the path leaves the field. If the entry before was
    // already outside, nothing is recorded for a moving ball.
    if (IsBallMoving()) {
        const M3DXVector3& b = m_Trajectory[i < 1 ? 0 : i - 1];
        if (Abs(b.x) > kGoalLineX || Abs(b.z) > kTouchLineZ)
            return 0;
    }
    // The first exit stands; later entries outside do not replace it.
    if (m_nDestFrame >= 0)
        return 0;
    const M3DXVector3& e = m_Trajectory[i];
    if (Abs(e.x) > kGoalLineX || Abs(e.z) > kTouchLineZ) {
        // The destination is the last entry still in the field: if entry 40 is inside and entry 41
        // has x = 135300, past 135168, the destination is 40. Entry 0 has no predecessor and
        // stands for itself.
        const int d = i < 1 ? 0 : i - 1;
        m_nDestFrame = d;
        m_DestPos = m_Trajectory[d];
        return 1;
    }
    return 0;
}

// Needs m_KickArgs and m_nFrameCount already set, since it walks the finished table toward the
// point in the first two arguments. If no entry passes that point, the last one counts as reaching
// it.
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
    // The index is not checked before the store, so i must be within 0 to 299. The entry before it
    // must already be written, because CheckDestPoint reads it.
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
    // A destination found while the entries were written is kept, so a path leaving the field
    // keeps its last inside entry rather than the end of the table.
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
    // With no following entry there is nothing to interpolate, so the ball is held at the nearest
    // valid entry; an empty path leaves it where it was.
    if (i < 0 || i + 1 >= m_nFrameCount) {
        if (m_nFrameCount > 0)
            m_Status.m_Position = m_Trajectory[Min(Max(i, 0), m_nFrameCount - 1)];
        return;
    }
    const M3DXVector3& a = m_Trajectory[i];
    const M3DXVector3& b = m_Trajectory[i + 1];
    // The smooth curve needs one neighbour on either side of the step, so the first and last steps
    // of a path stay linear even when it is switched on.
    if (Var(VAR_USE_CATMULL) != 0 && i > 0 && i < m_nFrameCount - 2) {
        const M3DXVector3& p0 = m_Trajectory[i - 1];
        const M3DXVector3& p3 = m_Trajectory[i + 2];
        const float s = (float)t / 50.0f;
        auto cr = [s](int q0, int q1, int q2, int q3) {
            // The curve is computed in metres, 2560 units each, and scaled back. At s = 0 it gives
            // exactly the current entry's value, so consecutive steps join.
            const float P0 = q0 / 2560.0f, P1 = q1 / 2560.0f, P2 = q2 / 2560.0f, P3 = q3 / 2560.0f;
            const float r = 0.5f * (2.0f * P1 + (P2 - P0) * s + (2.0f * P0 - 5.0f * P1 + 4.0f * P2 - P3) * s * s +
                                    (3.0f * P1 - P0 - 3.0f * P2 + P3) * s * s * s);
            return (int32_t)(r * 2560.0f);
        };
        m_Status.m_Position = M3DXVector3(cr(p0.x, a.x, b.x, p3.x), cr(p0.y, a.y, b.y, p3.y), cr(p0.z, a.z, b.z, p3.z));
        return;
    }
    // Multiplying before dividing keeps short steps from vanishing: a difference of 30 at 25 ms
    // gives 750 / 50 = 15, while 30 / 50 alone would be 0.
    m_Status.m_Position = M3DXVector3(a.x + t * (b.x - a.x) / 50, a.y + t * (b.y - a.y) / 50,
                                      a.z + t * (b.z - a.z) / 50);
}

void CFootBall::UpdateBallInfo()
{
    // 1. Training hook.
    if (AIType() == AI_TYPE_TRAINING && m_pDevice) {
        CPlayer* owner = LastBallOwner();
        if (owner && owner->GetTeamID() == 0) {
            // The training state moves on a few entries after the shot, not at the kick: from
            // entry 5 (250 ms) for the lob and from entry 3 (150 ms) for the plain shot.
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
    // This is a reference, so assigning to p moves the ball, and p already holds the new position
    // once the path has been sampled.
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
            // A keeper getting up with the ball is still being carried to
            // it: the ball rests where he caught it until his hand is there.
            const CPlayerState_GK_Save& save = h->m_StateGKSave;
            const bool resting = IsKeeper(h) && h->m_pCurState == &save && h->m_Move.m_nBehavior == kBehGKGetUpWithBall &&
                                 (save.m_vStep.x != 0 || save.m_vStep.z != 0);
            if (IsKeeper(h) && !resting) {
                const int clipFrame = h->m_Action.m_nActionTime / kClipTimePerFrame;
                inHands = h->GetGKHandPosByBehavior(&offset, h->m_Move.m_nBehavior, clipFrame, 1) != 0;
            }
            if (resting) {
                // The ball keeps its place.
            } else if (!inHands) {
                // The low four bits of the direction name one of 16 headings, and shifting by 12
                // turns them into a 16-bit angle: direction 4 becomes 16384, a quarter turn.
                const M3DXVector3 ahead =
                    h->m_Move.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(kDropAhead, (h->m_Move.m_nDir & 15) << 12);
                SetBallOutTo(FOOTBALL_STATE_REFLECT, ahead.x, ahead.z, 0, 0, 0, 0, -1, -1);
                ReleaseCapture();
            } else {
                const int facing = h->m_Move.m_nAngle;
                // Dividing by 65536 / 2π turns the 16-bit angle into radians, and subtracting from
                // 65535 reverses its sense. At facing 16384 a hand offset of (100, y, 0) comes out
                // near (0, y, 100).
                const float rad = (float)(65535 - facing) / 10430.3783491f;
                const float c = std::cos(rad), s = std::sin(rad);
                M3DXVector3 rot((int32_t)(offset.x * c + offset.z * s), offset.y, (int32_t)(-offset.x * s + offset.z * c));
                p = h->m_Move.m_vPos + rot;
                // The ball sits 256 below the hand point but not under the ground.
                p.y = Max(0, p.y - 256);
                const int b = h->m_Move.m_nBehavior;
                // In these two behaviours the ball turns in the hands a little each update; at
                // 1000 per update a full turn takes about 66. The zero velocity set above keeps
                // UpdateFootBallAnimationInfo from replacing these angles with the table's.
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
            // A loose ball left in the air without a path sinks 200 per update until it lies on
            // the ground: 500, 300, 100, 0. Past x = 135424 or the touch lines it keeps its
            // height.
            p.y = Max(0, p.y - 200);
        }
    } else {
        // 5. Playing the path.
        UpdateBallInfoInMiddleTrack();
        // The velocity is the displacement of this update, not units per second, and is taken
        // before JudgeEnvironmentReflect runs.
        m_Status.m_Velocity = p - m_Status.m_PrevPosition;
        JudgeEnvironmentReflect();
        m_nPrevFrame = m_nCurFrame;
        m_nPrevFrameMs = m_nFrameMs;
        m_nFrameMs += GetTickTimeOffset();
        if (m_nFrameMs >= kEntryMs) {
            // A long tick may cross several entries, and the remainder carries over: 40 ms plus a
            // 75 ms tick is 115, which moves two entries on and leaves 15 ms.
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
        // This runs on each update while play is stopped, so the rolling path is also caught when
        // the ball leaves the roof netting some time after the whistle.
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
    // A still ball keeps its last angles. For a moving one, roll and tilt are blended between
    // entries like the position; yaw is not in the table and stays as last set.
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
