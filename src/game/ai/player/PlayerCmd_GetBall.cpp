// Command GetBall: go and get a ball nobody owns. The command reads the
// ball's predicted path, classifies it (ground pass, aerial ball, anything
// else), picks an interception point and a run style from the frames the
// ball needs to get there, turns toward the ball when needed, runs with the
// RunTo state, waits on the ball's line and races the opposing chaser. The
// reception itself is the player states' work through the get-ball chooser.
#include "src/game/ai/player/PlayerCmd_GetBall.h"

#include <algorithm>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

// The kRunMode values go into m_nSpeedMode of the RunTo record and decide how StartRun's value is
// meant: a gait, a speed or a number of frames.
enum {
    kRunModeGait = 0,
    kRunModeSpeed = 1,
    kRunModeLongFirst = 2,
    kRunModeTimed = 4,
    // With 33 steps the height scan in GetBallTrack covers 0 to 32 x 140 = 4,480.
    kHeightStep = 140,
    kHeightSteps = 33,
    kNearPlayer = 7680,
    kFarPoint = 1280000,
    kCrossDownHeight = 3800,
    kLongDownHeight = 3000,
    kOpCloseMargin = 15360,
    kOpCloseTight = 7681,
    kWalkLongPass = 6400,
    kPullBack = 600,
    kOnLineNear = 500,
    kTakeoverBallDist = 4096,
    kTakeoverKeys = 0x10421,
    kSprintKey = 0x1000000,
    kTakeoverReceiverNear = 2048,
    kRunOnLineBallDist = 12288,
    kLineFarFromStart = 9600,
    kLongLine = 33024,
    kKickLineNear = 1000,
    kOpReceiverBehind = 2400,
    kWalkThereDist = 600,
    kEarlyFrames = 7,
    kSlackFrames = 3,
    kSlackAngle = 8192,
    kLongPassChangeMin = 5000,
    kEarliestMin = 5,
    kEarliestMax = 20,
    kTurnClipExtra = 5,
    kActionTurn90 = 13,
    kActionTurn180 = 15,
    kFrameMs = 33,
};

int AbsInt(int v) { return v < 0 ? -v : v; }

// Integer quotient guarded against a speed of 0 (a player without speeds
// never arrives: a very large count).
int FramesAt(int dist, int speed) { return speed > 0 ? dist / speed : 0x3FFFFFFF; }

int GroundDist(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }

M3DXVector3 Ground(M3DXVector3 v)
{
    v.y = 0;
    return v;
}

// FOOTBALL_STATE_LONG_PASS_FIRST is not included: it has an aerial track too, but goes without the
// height scan and the fake request, and has a run mode of its own.
bool IsLongPassState(int s) { return s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_CROSS; }

}  // namespace

// ---- lifecycle -------------------------------------------------------------

void CPlayerCmd_GetBall::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    CPlayer* p = m_pPlayer;
    if (!p)
        return;
    CPlayer* owner = p->GetShareBallOwner();
    // Given up at once when the owner is on his own team, himself included, or is an opponent
    // nearer to the ball than he is.
    if (owner && (owner->m_pTeam == p->m_pTeam || owner->m_Move.m_nBallDist < p->m_Move.m_nBallDist)) {
        m_nStep = STEP_FINISHED;
        SetComplete(true);
        return;
    }
    m_nStep = STEP_PLAN;
    m_bKickReady = 0;
    m_nRunStyle = STYLE_NONE;
    CFootBall* ball = p->GetShareBall();
    // The search record is reset only for a long pass or a cross. The start value 65535 lies
    // outside 5 to 20, so FindBallTrack1Dest works with 5 until another value is stored.
    if (ball && IsLongPassState(ball->GetBallState())) {
        p->m_GetBallSearch.m_bFakeRequested = 0;
        p->m_GetBallSearch.m_bRecordEarliest = 1;
        p->m_GetBallSearch.m_fEarliestFrame = 65535.0f;
    }
}

// The preset and the team's receiver slot are cleared whichever value is passed; only the move
// into PLAYER_STATE_INERTIA needs complete to be true.
void CPlayerCmd_GetBall::SetComplete(bool complete)
{
    CPlayerCommand::SetComplete(complete);
    CPlayer* p = m_pPlayer;
    if (!p)
        return;
    p->m_CoachPreset = _CoachPreset();
    if (p->m_pShare) {
        const int team = p->GetTeamID();
        if (team >= 0 && team < 2)
            p->m_pShare->m_pBallReceiver[team] = nullptr;
    }
    // A human who took the ball in his stride keeps his momentum.
    if (complete && p->m_pInput && p->m_nControl != PLAYER_CONTROL_CPU && p->m_Move.m_nState == PLAYER_STATE_TRAP &&
        p->m_pCurState && p->m_pCurState->IsComplete()) {
        // Only these trap behaviors lead on into the inertia state. After others the finished trap
        // is left as it is.
        const int b = p->m_Move.m_nBehavior;
        if (b == 2 || b == 3 || b == 35 || b == 36 || b == 72 || b == 73 || b == 75 || b == 76 || (b >= 204 && b <= 208))
            p->SetState(PLAYER_STATE_INERTIA, nullptr);
    }
}

void CPlayerCmd_GetBall::OnCancel()
{
    CPlayerCommand::OnCancel();
    if (m_pPlayer)
        m_pPlayer->m_CoachPreset = _CoachPreset();
}

// STEP_FINISHED is kept out of RefreshPlan and has no case in UpdateCommand, so a further update
// plans nothing and starts no run.
void CPlayerCmd_GetBall::Finish()
{
    m_nStep = STEP_FINISHED;
    SetComplete(true);
}

// ---- the ball's path ---------------------------------------------------------

int CPlayerCmd_GetBall::BallFrameAt(const M3DXVector3& p) const
{
    // The result is an index into the whole path, not a delay. Callers subtract m_nCurFrame: index
    // 40 at current frame 25 means the ball gets there in 15 frames.
    const CFootBall* ball = m_pPlayer ? m_pPlayer->GetShareBall() : nullptr;
    return ball ? ball->GetBallFrameByPositionShadow(p.x, p.z) : 0;
}

// Tells whether the opposing receiver is a serious rival for the ball's target point. Needs a
// linked player, since m_pPlayer is used unchecked.
bool CPlayerCmd_GetBall::CheckOpGetBallPlayerIsClose()
{
    CPlayer* me = m_pPlayer;
    CPlayer* op = me->GetOpTeamReceiver();
    CFootBall* ball = me->GetShareBall();
    if (!op || !ball || op->m_Move.m_nCommand != PLAYER_COMMAND_GETBALL)
        return false;
    M3DXVector3 t;
    ball->GetBallTargetPosition(&t, nullptr);
    // Positive when the opponent has farther to go. Up to 7,680 farther, or nearer, he counts in
    // whatever state he is; from 7,681 to 15,360 only while he is not waiting; beyond that he does
    // not count.
    const int diff = GroundDist(op->m_Move.m_vPos, t) - GroundDist(me->m_Move.m_vPos, t);
    return diff <= kOpCloseMargin && (diff < kOpCloseTight || op->m_Move.m_nState != PLAYER_STATE_WAIT);
}

// Fills in the type, a line from m_vStart to m_vEnd on the ground, the player's foot on that line
// and his side of it. With no track or no ball nothing is written, so the caller's old track
// stays.
void CPlayerCmd_GetBall::GetBallTrack(_BallTrack* track)
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    if (!track || !ball)
        return;
    const int bs = ball->GetBallState();
    const M3DXVector3 me = p->m_Move.m_vPos;
    if (bs == FOOTBALL_STATE_PASS || bs == FOOTBALL_STATE_THROUGH_PASS) {
        track->m_nType = TRACK_GROUND;
        // The line begins at the ball itself, so it grows shorter as the ball rolls and the
        // player's side changes once the ball has passed him.
        track->m_vStart = ball->GetPosition();
    } else if (bs == FOOTBALL_STATE_LONG_PASS || bs == FOOTBALL_STATE_LONG_PASS_FIRST || bs == FOOTBALL_STATE_CROSS ||
               bs == FOOTBALL_STATE_9 || bs == FOOTBALL_STATE_REFLECT || bs == FOOTBALL_STATE_OVERHEAD) {
        track->m_nType = TRACK_AERIAL;
        track->m_vStart = ball->GetPosition();
        const bool opClose = CheckOpGetBallPlayerIsClose();
        if (IsLongPassState(bs) && !opClose) {
            // The point where the falling ball passes one of 33 heights that
            // is nearest to him, not beyond the ball's target point.
            M3DXVector3 target;
            ball->GetBallTargetPosition(&target, nullptr);
            const int targetDist = GroundDist(ball->GetPosition(), target);
            int best = kFarPoint;
            for (int i = 0; i < kHeightSteps; ++i) {
                M3DXVector3 at;
                if (!ball->GetBallInfoByHeight(i * kHeightStep, &at, nullptr))
                    continue;
                const int d = GroundDist(me, at);
                // A point past the target is still accepted when it is less than 7,680 from him,
                // as he can be there quickly.
                const bool usable = GroundDist(ball->GetPosition(), at) <= targetDist || d < kNearPlayer;
                if (usable && d < best) {
                    best = d;
                    track->m_vStart = at;
                }
            }
        } else {
            // These cases take the point at height 3,800 rather than 3,000, which comes earlier in
            // the ball's fall. If the ball has no such point, the start remains the ball's
            // position.
            const bool high = bs == FOOTBALL_STATE_CROSS || m_bKickReady || opClose;
            M3DXVector3 at;
            if (ball->GetBallInfoByHeight(high ? kCrossDownHeight : kLongDownHeight, &at, nullptr))
                track->m_vStart = at;
        }
    } else {
        track->m_nType = TRACK_OTHER;
        M3DXVector3 dest;
        ball->GetBallCurrentDest(&dest, nullptr);
        dest.y = 0;
        // All three points coincide. CaliberateGoDestination recognizes such a track by its zero
        // length and clamps the point instead of cutting a line.
        track->m_vStart = track->m_vEnd = track->m_vShadow = dest;
        track->m_nSide = 0;
        return;
    }
    ball->GetBallCurrentDest(&track->m_vEnd, nullptr);
    track->m_vStart.y = 0;
    track->m_vEnd.y = 0;
    const M3DXVector3 g = Ground(me);
    track->m_vShadow = Ground(CVectorHelper::CalculateShadowPoint(track->m_vStart, track->m_vEnd, g));
    // Below 0 he stands behind the start, above 0 past the end, and at 0 beside the line. The
    // destination searches and UpdateOnBallLine branch on this sign.
    track->m_nSide = CVectorHelper::CalculateShadowPointSideInfo(track->m_vStart, track->m_vEnd, g);
}

// ---- reachability -----------------------------------------------------------------

int CPlayerCmd_GetBall::CheckPossiblityOfShortPassDestination(M3DXVector3 point, int n)
{
    // Tries the gaits from slowest to fastest and returns the first that gets him to the point
    // before the ball, which needs n frames. STYLE_NONE means even the fast speed is too slow.
    const _PlayerMove& mv = *m_pMove;
    const int l = GroundDist(mv.m_vPos, point);
    const int walk = FramesAt(l, mv.m_nSpeedWalk);
    // Walking also pays one frame per direction step he must turn: 30 frames of walking and 4
    // steps need n to be at least 35. A quotient of 0 means he is less than one frame away, which
    // counts as reached whatever n is.
    if (walk + AbsInt(CVectorHelper::DirDiff(mv.m_nBallDir, mv.m_nDir)) < n || (walk == 0 && mv.m_nSpeedWalk > 0))
        return STYLE_WALK;
    const int run = FramesAt(l, mv.m_nSpeedRun);
    if (run < n || (run == 0 && mv.m_nSpeedRun > 0))
        return STYLE_RUN;
    const int fast = FramesAt(l, mv.m_nSpeedFast);
    if (fast < n || (fast == 0 && mv.m_nSpeedFast > 0))
        return STYLE_FAST;
    return STYLE_NONE;
}

// The same search for an aerial ball, with 6 frames kept in reserve and walking limited to 6,400.
// With n at 40, a walk of 33 frames is accepted and one of 34 is not.
int CPlayerCmd_GetBall::CheckPossiblityOfLongPassDestination(M3DXVector3 point, int n)
{
    const _PlayerMove& mv = *m_pMove;
    const int l = GroundDist(mv.m_vPos, point);
    const int m = n - 6;
    if (FramesAt(l, mv.m_nSpeedWalk) < m && l <= kWalkLongPass)
        return STYLE_WALK;
    if (FramesAt(l, mv.m_nSpeedRun) < m)
        return STYLE_RUN;
    if (FramesAt(l, mv.m_nSpeedFast) < m)
        return STYLE_FAST;
    return STYLE_NONE;
}

// Moves the point forward along the ball's path until he can sprint there ahead of the ball.
int CPlayerCmd_GetBall::GetPerfectLongtPassDes(M3DXVector3* point)
{
    CFootBall* ball = m_pPlayer->GetShareBall();
    if (!ball || !point || ball->m_nFrameCount <= 0)
        return 0;
    // Bounded by both the filled part of the path and the size of the array, so the loop below
    // stays inside it.
    const int last = ball->m_nFrameCount - 1 < CFootBall::kMaxTrajectory - 1 ? ball->m_nFrameCount - 1
                                                                             : CFootBall::kMaxTrajectory - 1;
    const int cur = ball->m_nCurFrame;
    const int a = BallFrameAt(*point);
    if (a >= last)
        return last;
    const _PlayerMove& mv = *m_pMove;
    // The point is rewritten on every pass. If no entry can be reached in time it ends on the last
    // one tried, the entry before last.
    for (int i = a < 0 ? 0 : a; i < last; ++i) {
        const M3DXVector3 at = Ground(ball->m_Trajectory[i]);
        *point = at;
        // The comparison is strict: a sprint of 20 frames needs the ball to be at least 21 frames
        // away.
        if (FramesAt(GroundDist(mv.m_vPos, at), mv.m_nSpeedFast) < i - cur)
            return i - cur;
    }
    return last;
}

// Picks the run style for a stored pass point and moves the point along the path when he would
// come too late. The result goes to out, which must not be null.
int CPlayerCmd_GetBall::GetPerfectShortPassDes(M3DXVector3 point, int n, M3DXVector3* out)
{
    CFootBall* ball = m_pPlayer->GetShareBall();
    const _PlayerMove& mv = *m_pMove;
    int u = n - 6;
    // The ball has already reached or passed the point, so the ball's present place is used. The
    // margin of -6 then fails the time test below, which leads to the sprint branch once the ball
    // is 3 frames into its path.
    if (n <= 0) {
        u = -6;
        if (ball)
            point = Ground(ball->GetPosition());
    }
    const int l = GroundDist(mv.m_vPos, point);
    // The turn in direction steps is counted as frames in the sums below.
    const int t = AbsInt(CVectorHelper::DirDiff(
        CVectorHelper::DirFromCoordinate(point.x - mv.m_vPos.x, point.z - mv.m_vPos.z), mv.m_nDir));
    const int m = FramesAt(l, mv.m_nSpeedFast);
    // In the first three frames of the path the point is taken as it is and approached at a walk.
    if (!ball || ball->m_nCurFrame < 3) {
        *out = point;
        return STYLE_WALK;
    }
    if (u < t + m) {
        M3DXVector3 at;
        // Aims at where the ball will be when he arrives. With a sprint of 20 frames and a turn of
        // 4, that is 22 frames ahead.
        ball->GetFutureFramePos(m + t / 2, &at);
        *out = Ground(at);
        const int k = t / 2 + FramesAt(GroundDist(mv.m_vPos, *out), mv.m_nSpeedFast);
        // One correction: if the new point really costs 25 frames instead of 22, he aims 25 frames
        // ahead. It is not repeated for the point found that way.
        if (k >= m + t / 2) {
            ball->GetFutureFramePos(k, &at);
            *out = Ground(at);
        }
        return STYLE_FAST;
    }
    *out = point;
    const int walk = FramesAt(l, mv.m_nSpeedWalk), run = FramesAt(l, mv.m_nSpeedRun);
    // The limit is halfway between the two times: 40 frames walking and 20 running need a margin
    // above 30 to walk.
    if (l <= kWalkLongPass && walk - (walk - run) / 2 < u)
        return STYLE_WALK;
    // Running is enough if the margin covers the turn plus the middle of the running and sprinting
    // times: a turn of 2, a run of 20 and a sprint of 14 need 19.
    if (u >= t + run - (run - m) / 2)
        return STYLE_RUN;
    return STYLE_FAST;
}

// Grades how closely his run follows the ball's line. Callers ask only whether the result is 0,
// the wide case.
int CPlayerCmd_GetBall::GetRunLineToBallLineAngle(M3DXVector3 point)
{
    const _PlayerMove& mv = *m_pMove;
    const int run = CVectorHelper::DegreeFromCoordinate(point.x - mv.m_vPos.x, point.z - mv.m_vPos.z);
    const int line = CVectorHelper::DegreeFromCoordinate(m_BallTrack.m_vEnd.x - m_BallTrack.m_vStart.x,
                                                         m_BallTrack.m_vEnd.z - m_BallTrack.m_vStart.z);
    int a = AbsInt(CVectorHelper::DegreeDiff(run, line));
    if (a > 0x4000)
        a = 0x8000 - a;  // the angle between two lines
    // With 0x8000 as a half turn, 8,192 is 45 degrees and 10,921 is just under 60, so 0 is
    // returned for anything steeper than about 60 degrees.
    if (a <= 8192)
        return -2;
    if (a <= 10921)
        return -1;
    return 0;
}

// ---- destinations -------------------------------------------------------------------

M3DXVector3 CPlayerCmd_GetBall::FindBallTrack0Dest(int* style, int* frames)
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    const M3DXVector3 me = Ground(p->m_Move.m_vPos);
    M3DXVector3 dest = m_BallTrack.m_vShadow;
    // Behind the start he goes to the start. Past the end he stays where he is if the line runs
    // within 500 of him; in the remaining cases he goes to his foot on the line.
    if (m_BallTrack.m_nSide < 0)
        dest = m_BallTrack.m_vStart;
    else if (m_BallTrack.m_nSide > 0)
        dest = CVectorHelper::IsPointOnLine(m_BallTrack.m_vStart, m_BallTrack.m_vEnd, me, kOnLineNear) ? me
                                                                                                       : m_BallTrack.m_vShadow;
    const int cur = ball ? ball->m_nCurFrame : 0;
    int s = STYLE_NONE, n = 0;
    if (ball && ball->GetBallState() == FOOTBALL_STATE_THROUGH_PASS) {
        // The ground point stored with the through pass.
        M3DXVector3 stored;
        ball->GetBallTargetPosition(&stored, nullptr);
        stored.y = 0;
        n = BallFrameAt(stored) - cur;
        s = GetPerfectShortPassDes(stored, n, &dest);
    } else {
        // Frames left until the ball is at the point. A negative count means that it has gone by,
        // and then only a gait that needs 0 frames counts as reaching it.
        n = BallFrameAt(dest) - cur;
        s = CheckPossiblityOfShortPassDestination(dest, n);
        if (s == STYLE_NONE) {
            // Unreachable: a point further along the ball's line; a point
            // that is still unreachable is passed over only when the run to
            // it crosses the ball's line at a wide angle.
            const M3DXVector3 e = m_BallTrack.m_vEnd;
            // One eighth of the way from dest to the end: with dest at 8,000 and the end at 16,000
            // along the line this gives 9,000.
            const M3DXVector3 q1 = me + (e - me) / 8 + (dest - me) * 7 / 8;
            const int n1 = BallFrameAt(q1) - cur;
            if (CheckPossiblityOfShortPassDestination(q1, n1) != STYLE_NONE || GetRunLineToBallLineAngle(q1) != 0) {
                dest = q1;
                n = n1;
                s = STYLE_RUN;
            } else {
                // A quarter of the way on from q1 to the end, which takes the 9,000 of the same
                // example to 10,750.
                const M3DXVector3 q2 = me + (e - me) / 4 + (q1 - me) * 3 / 4;
                const int n2 = BallFrameAt(q2) - cur;
                if (CheckPossiblityOfShortPassDestination(q2, n2) != STYLE_NONE || GetRunLineToBallLineAngle(q2) != 0) {
                    dest = q2;
                    n = n2;
                    s = STYLE_RUN;
                } else {
                    // The last resort is the end of the path, with the frames left up to its final
                    // entry, and he runs there even if he will be late.
                    dest = e;
                    n = (ball ? ball->m_nFrameCount - cur : 0) - 1;
                    s = CheckPossiblityOfShortPassDestination(dest, n);
                    if (s == STYLE_NONE)
                        s = STYLE_RUN;
                }
            }
        }
    }
    if (style)
        *style = s;
    if (frames)
        *frames = n;
    // Style and frames describe the point before it is pulled into bounds. The callers here read
    // m_vGoDest and not the returned value.
    m_vGoDest = Ground(dest);
    CaliberateGoDestination();
    return m_vGoDest;
}

// Aerial counterpart of FindBallTrack0Dest. The track's start is the chosen drop point, so it is
// the target except for rebounds and overhead balls, which are met according to his side of the
// line.
M3DXVector3 CPlayerCmd_GetBall::FindBallTrack1Dest(int* style, int* frames)
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    const int bs = ball ? ball->GetBallState() : 0;
    M3DXVector3 dest = m_BallTrack.m_vStart;
    if (bs == FOOTBALL_STATE_REFLECT || bs == FOOTBALL_STATE_OVERHEAD)
        dest = m_BallTrack.m_nSide < 0 ? m_BallTrack.m_vStart
                                       : (m_BallTrack.m_nSide > 0 ? m_BallTrack.m_vEnd : m_BallTrack.m_vShadow);
    const int cur = ball ? ball->m_nCurFrame : 0;
    int n = BallFrameAt(dest) - cur;
    if (IsLongPassState(bs)) {
        _GetBallSearch& s = p->m_GetBallSearch;
        float e = s.m_fEarliestFrame;
        // A recorded frame outside 5 to 20 is replaced by 5.
        if (e > (float)kEarliestMax || e < (float)kEarliestMin)
            e = (float)kEarliestMin;
        const bool passedTarget = ball && ball->m_nCurFrame > ball->m_nTargetFrame;
        // If the recorded frame comes later than the ball, a fake is requested: 12 against a ball
        // due in 9 sets the flag. Past the target frame the flag is cleared, and otherwise it
        // keeps its value.
        if (e > (float)n)
            s.m_bFakeRequested = passedTarget ? 0 : 1;
        else if (passedTarget)
            s.m_bFakeRequested = 0;
    }
    // The ball has already passed the point, so he aims at where it will be in 5 frames.
    if (n < 0 && ball) {
        M3DXVector3 at;
        ball->GetFutureFramePos(5, &at);
        dest = at;
        n = 5;
    }
    int st = CheckPossiblityOfLongPassDestination(dest, n);
    const CPlayer* last = p->m_pShare ? p->m_pShare->m_pLastBallOwner : nullptr;
    // After an opponent's kick he always runs, and the point moves along the path only if it was
    // out of reach. With no last owner the ball is handled like one from his own team.
    if (last && last->m_pTeam != p->m_pTeam) {
        if (st == STYLE_NONE)
            n = GetPerfectLongtPassDes(&dest);
        st = STYLE_RUN;
    } else if (bs == FOOTBALL_STATE_CROSS) {
        // A cross keeps its drop point: he walks if time allows and otherwise takes the fast
        // style, even when he will be late.
        st = st == STYLE_WALK ? STYLE_WALK : STYLE_FAST;
    } else if (st == STYLE_NONE) {
        n = GetPerfectLongtPassDes(&dest);
        // The style is judged again because the point and its frame count have just changed.
        st = CheckPossiblityOfLongPassDestination(dest, n);
        if (st == STYLE_NONE)
            st = STYLE_RUN;
    }
    if (n == 0 && ball)
        dest = ball->GetPosition();
    if (style)
        *style = st;
    if (frames)
        *frames = n;
    m_vGoDest = Ground(dest);
    CaliberateGoDestination();
    return m_vGoDest;
}

// A point exactly on a bound is still inside. The code is written for inside points too, as
// OUT_NONE, and corners have codes of their own.
bool CPlayerCmd_GetBall::IsPointOutOfBound(const M3DXVector3* p, int* code)
{
    int c = OUT_NONE;
    if (p) {
        const bool zm = p->z < -kBoundZ, zp = p->z > kBoundZ, xp = p->x > kBoundX, xm = p->x < -kBoundX;
        if (xp)
            c = zm ? OUT_XPLUS_ZMINUS : (zp ? OUT_XPLUS_ZPLUS : OUT_XPLUS);
        else if (xm)
            c = zm ? OUT_XMINUS_ZMINUS : (zp ? OUT_XMINUS_ZPLUS : OUT_XMINUS);
        else if (zm)
            c = OUT_ZMINUS;
        else if (zp)
            c = OUT_ZPLUS;
    }
    if (code)
        *code = c;
    return c != OUT_NONE;
}

// Returns b unchanged when the line meets neither of the bounds asked for.
M3DXVector3 CPlayerCmd_GetBall::GetIntersectVector(M3DXVector3* a, M3DXVector3* b, int x, int z)
{
    // The line a-b met with x = x and / or z = z; with both, the meeting
    // nearer to a. A coordinate of 0 means that line is not asked for.
    M3DXVector3 best = *b;
    bool have = false;
    if (x != 0 && a->x != b->x) {
        const int zz = CVectorHelper::CalculateIntersectYByLine(a->x, a->z, b->x, b->z, x);
        if (zz != CVectorHelper::kNoIntersection) {
            best = M3DXVector3(x, 0, zz);
            have = true;
        }
    }
    if (z != 0 && a->z != b->z) {
        const int xx = CVectorHelper::CalculateIntersectXByLine(a->x, a->z, b->x, b->z, z);
        if (xx != CVectorHelper::kNoIntersection) {
            const M3DXVector3 q(xx, 0, z);
            // Beyond a corner both bounds are crossed; the crossing nearer to a is the one where
            // the path first leaves the field.
            if (!have || GroundDist(*a, q) < GroundDist(*a, best))
                best = q;
        }
    }
    return best;
}

// Pulls an outside destination back to where the ball's line crosses the bounds, so he meets the
// ball before it goes out. Points already inside are left alone.
void CPlayerCmd_GetBall::CaliberateGoDestination()
{
    int code = OUT_NONE;
    if (!IsPointOutOfBound(&m_vGoDest, &code))
        return;
    M3DXVector3 from = m_BallTrack.m_vStart, to = m_vGoDest;
    // With no track to cut the way back along (a track of one point, or the
    // point itself), the point is moved straight back onto the bounds: left
    // out, a keeper ran on behind his own goal after a ball that was coming
    // back into play.
    auto clampIn = [this]() {
        m_vGoDest.x = std::max(-(int)kBoundX, std::min(m_vGoDest.x, (int)kBoundX));
        m_vGoDest.z = std::max(-(int)kBoundZ, std::min(m_vGoDest.z, (int)kBoundZ));
    };
    if (m_BallTrack.m_vStart.x == m_BallTrack.m_vEnd.x && m_BallTrack.m_vStart.z == m_BallTrack.m_vEnd.z) {
        clampIn();
        return;
    }
    // Start and destination share the same x, so their line would never cross an x bound; the
    // track's end is used to give it a slope.
    if ((code == OUT_XPLUS || code == OUT_XMINUS) && from.x == to.x)
        from = m_BallTrack.m_vEnd;
    if (from.x == to.x && from.z == to.z) {
        clampIn();
        return;
    }
    // Picks the x bound by the numeric order of the OUT codes, so reordering that enum would break
    // this test. A 0 tells GetIntersectVector to leave that bound out.
    const int bx = (code >= OUT_XPLUS_ZMINUS && code <= OUT_XPLUS_ZPLUS) ? kBoundX
                   : (code >= OUT_XMINUS_ZPLUS) ? -kBoundX
                                                : 0;
    const int bz = (code == OUT_ZMINUS || code == OUT_XPLUS_ZMINUS || code == OUT_XMINUS_ZMINUS) ? -kBoundZ
                   : (code == OUT_ZPLUS || code == OUT_XPLUS_ZPLUS || code == OUT_XMINUS_ZPLUS)   ? kBoundZ
                                                                                                   : 0;
    m_vGoDest = Ground(GetIntersectVector(&from, &to, bx, bz));
}

bool CPlayerCmd_GetBall::IsBallOutOfBound()
{
    CFootBall* ball = m_pPlayer->GetShareBall();
    if (!ball)
        return false;
    const M3DXVector3 p = ball->GetPosition();
    return IsPointOutOfBound(&p, nullptr);
}

void CPlayerCmd_GetBall::StopCommandWhenBallOutOfBound()
{
    // The run has to be ended here as well, because Finish deals only with the command.
    CPlayer* p = m_pPlayer;
    if (p->m_Move.m_nState == PLAYER_STATE_RUNTO && p->m_pCurState)
        p->m_pCurState->SetComplete(true);
    Finish();
}

// ---- runs, turns and waits -------------------------------------------------------------

void CPlayerCmd_GetBall::StartRun(int mode, int value, int autoTurn, const M3DXVector3& dest)
{
    _State_Param_RunTo rec;
    rec.m_nSpeedMode = mode;
    // The field takes whatever the mode calls for, so it can hold a speed or a frame count as well
    // as a gait.
    rec.m_nGait = value;
    rec.m_bAutoTurn = autoTurn;
    rec.m_vDest = Ground(dest);
    rec.m_bPadMayCancel = 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
}

void CPlayerCmd_GetBall::StartWait()
{
    // Wait is finished from its first frame; a player already waiting on
    // the line keeps his Wait (it watches for the ball every frame).
    if (m_pPlayer->m_Move.m_nState != PLAYER_STATE_WAIT || m_pPlayer->m_pCurState != &m_pPlayer->m_StateWait)
        m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
}

// The integer speed, the float speed and the velocity vector are cleared together so that they
// agree. Position and facing are kept.
void CPlayerCmd_GetBall::StopPlayer()
{
    _PlayerMove& mv = *m_pMove;
    mv.m_nSpeed = 0;
    mv.m_fSpeed = 0.0f;
    mv.m_vVelocity = M3DXVector3(0, 0, 0);
}

// A through pass is run against the clock, using the frames the ball needs. A walk uses the exact
// walking speed with automatic turning off, and the remaining styles use the gait.
void CPlayerCmd_GetBall::DoRunAction_ShortPass(M3DXVector3 dest, int style, int frames)
{
    m_nStep = STEP_RUN_GROUND;
    m_nRunStyle = style;
    CFootBall* ball = m_pPlayer->GetShareBall();
    const bool through = ball && ball->GetBallState() == FOOTBALL_STATE_THROUGH_PASS;
    if (through)
        StartRun(kRunModeTimed, frames, 1, dest);
    else if (style == STYLE_WALK)
        StartRun(kRunModeSpeed, m_pMove->m_nSpeedWalk, 0, dest);
    else
        StartRun(kRunModeGait, 1, 1, dest);
}

void CPlayerCmd_GetBall::DoRunAction_LongPass(M3DXVector3 dest, int style, int frames)
{
    m_nStep = STEP_RUN_AERIAL;
    m_nRunStyle = style;
    CFootBall* ball = m_pPlayer->GetShareBall();
    const int bs = ball ? ball->GetBallState() : 0;
    if (style == STYLE_WALK) {
        StartRun(kRunModeSpeed, m_pMove->m_nSpeedWalk, 0, dest);
    } else if (style == STYLE_FAST) {
        int n;
        if (bs == FOOTBALL_STATE_CROSS) {
            // For a cross, 3 draws in 10 time the run one frame after the ball and the other 7 two
            // frames before it.
            n = Math::Random(10) < 3 ? frames + 1 : frames - 2;
        } else {
            const _PlayerMove& mv = *m_pMove;
            const int toDest = CVectorHelper::DirFromCoordinate(dest.x - mv.m_vPos.x, dest.z - mv.m_vPos.z);
            const M3DXVector3& v = ball ? ball->GetStatus().m_Velocity : M3DXVector3();
            const int travel = CVectorHelper::DirFromCoordinate(v.x, v.z);
            // Running within three direction steps of the ball's travel he aims to be 2 frames
            // early, otherwise 12: a ball due in 30 frames gives 28 or 18.
            n = CVectorHelper::DirDiffAbsIn(3, toDest, travel) ? frames - 2 : frames - 12;
        }
        // Pulled 600 back toward the player.
        const M3DXVector3 me = m_pMove->m_vPos;
        // Without any distance there is no direction to pull back along.
        if (GroundDist(me, dest) > 0)
            dest = dest - CVectorHelper::Vec3FromCoordinateAndLen(kPullBack, dest.x - me.x, dest.z - me.z);
        m_vGoDest = Ground(dest);
        StartRun(kRunModeTimed, n, 1, dest);
    } else if (bs == FOOTBALL_STATE_LONG_PASS_FIRST) {
        StartRun(kRunModeLongFirst, 1, 1, dest);
    } else {
        StartRun(kRunModeGait, 1, 1, dest);
    }
}

void CPlayerCmd_GetBall::DoRunAction_Other(M3DXVector3 dest)
{
    m_nStep = STEP_RUN_OTHER;
    StartRun(kRunModeGait, 1, 1, dest);
}

// Chases the ball's present position. Used when he can no longer wait for it on its line.
void CPlayerCmd_GetBall::TraceBall()
{
    m_nStep = STEP_TRACE_BALL;
    CFootBall* ball = m_pPlayer->GetShareBall();
    if (ball)
        StartRun(kRunModeGait, 1, 1, ball->GetPosition());
}

// Starts the run from the stored destination and style. The type is looked up at this point
// because RefreshPlan may have reclassified the ball while he was turning.
void CPlayerCmd_GetBall::StartRunOfTrack(int frames)
{
    switch (m_BallTrack.m_nType) {
    case TRACK_GROUND: DoRunAction_ShortPass(m_vGoDest, m_nRunStyle, frames); break;
    case TRACK_AERIAL: DoRunAction_LongPass(m_vGoDest, m_nRunStyle, frames); break;
    default: DoRunAction_Other(m_vGoDest); break;
    }
}

bool CPlayerCmd_GetBall::FacesBallOrTurnsToIt() const
{
    CPlayer* p = m_pPlayer;
    const _PlayerMove& mv = *m_pMove;
    // A turn still in progress toward the ball's direction counts as facing it, so the same turn
    // is not started again.
    if (mv.m_nDir == mv.m_nBallDir)
        return true;
    return mv.m_nState == PLAYER_STATE_TURNON && p->m_pCurState == &p->m_StateTurnOn && !p->m_StateTurnOn.IsComplete() &&
           (p->m_StateTurnOn.m_nTargetDir & 15) == mv.m_nBallDir;
}

void CPlayerCmd_GetBall::TurnToBall_BeforeRun()
{
    m_nStep = STEP_TURN_BEFORE_RUN;
    // No turn is needed, so the run starts in this same update and sets its own step over the one
    // just stored.
    if (FacesBallOrTurnsToIt()) {
        StartRunOfTrack(1);
        return;
    }
    StopPlayer();
    _State_Param_TurnOn rec;
    rec.m_nDir = m_pPlayer->GetBestDirTurnToBall() & 15;
    rec.m_nDegree = CVectorHelper::DegreeFromDir(rec.m_nDir);
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &rec);
}

// Compares the length of the turn clip with the ball's approach. A turn of up to 4 of the 16
// directions is timed with the first clip, a larger one with the second, and 1 frame is assumed if
// no clip is found.
bool CPlayerCmd_GetBall::CheckWhetherCanTurnToBall(int turn)
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return false;
    int clip = 1;
    if (p->m_pAnimLibrary) {
        const _AnimationSetInfo* info =
            p->m_pAnimLibrary->GetAnimationSetInfo(AbsInt(turn) <= 4 ? kActionTurn90 : kActionTurn180);
        if (info && info->m_nFrames > 0)
            clip = info->m_nFrames;
    }
    M3DXVector3 from = Ground(ball->GetPosition()), to;
    // A clip of 20 frames looks 25 frames ahead. If he then still lies beyond that point, the ball
    // has not reached him and the turn fits in.
    ball->GetFutureFramePos(clip + kTurnClipExtra, &to);
    to.y = 0;
    if (from.x == to.x && from.z == to.z)
        return true;  // a ball at rest never comes level with him
    return CVectorHelper::CalculateShadowPointSideInfo(from, to, Ground(p->m_Move.m_vPos)) > 0;
}

void CPlayerCmd_GetBall::TurnToBall_AfterRun()
{
    m_nStep = STEP_TURN_AFTER_RUN;
    CPlayer* p = m_pPlayer;
    _PlayerMove& mv = *m_pMove;
    // Any unfinished turn is accepted here, whatever its direction, so that it is not interrupted
    // by another.
    const bool turning = mv.m_nState == PLAYER_STATE_TURNON && p->m_pCurState == &p->m_StateTurnOn &&
                         !p->m_StateTurnOn.IsComplete();
    if (FacesBallOrTurnsToIt() || turning) {
        RunOnBallLine();
        return;
    }
    const int d = CVectorHelper::DirDiff(mv.m_nDir, mv.m_nBallDir);
    StopPlayer();
    if (CheckWhetherCanTurnToBall(d)) {
        _State_Param_TurnOn rec;
        rec.m_nDir = p->GetBestDirTurnToBall() & 15;
        rec.m_nDegree = CVectorHelper::DegreeFromDir(rec.m_nDir);
        p->SetState(PLAYER_STATE_TURNON, &rec);
    } else {
        // There is no time for the clip, so the facing is set directly. Direction and angle are
        // written together because they describe the same heading.
        mv.m_nDir = mv.m_nBallDir;
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(mv.m_nDir);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

void CPlayerCmd_GetBall::RunOnBallLine()
{
    m_nStep = STEP_ON_BALL_LINE;
    StopPlayer();
    UpdateOnBallLine();
}

// Decides what a player on the ball's line does next: chase, run along the line, go toward its
// start, or wait. It runs again each time his state is finished.
void CPlayerCmd_GetBall::UpdateOnBallLine()
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return;
    const M3DXVector3 me = Ground(p->m_Move.m_vPos);
    const int side = CVectorHelper::CalculateShadowPointSideInfo(m_BallTrack.m_vStart, m_BallTrack.m_vEnd, me);
    // Behind the start the ball has gone past him, and a ball at rest will not come, so in both
    // cases he goes after it.
    if (side < 0 || !ball->IsBallMoving()) {
        TraceBall();
        return;
    }
    if (m_bRunOnLine && p->m_pInput) {
        const M3DXVector3 bp = ball->GetPosition();
        _State_Param_RunOn rec;
        rec.m_nDir = -1;
        // This is the offset from him to the ball, not a position on the field; the angle below is
        // derived from the same offset.
        rec.m_vTarget = M3DXVector3(bp.x - me.x, 0, bp.z - me.z);
        rec.m_nDegree = CVectorHelper::DegreeFromCoordinate(rec.m_vTarget.x, rec.m_vTarget.z);
        rec.m_bSprint = p->m_pInput->IsKeyHold(kSprintKey) ? 1 : 0;
        p->SetState(PLAYER_STATE_RUNON, &rec);
        return;
    }
    const int fromStart = GroundDist(me, m_BallTrack.m_vStart);
    const int lineLen = GroundDist(m_BallTrack.m_vStart, m_BallTrack.m_vEnd);
    // Only a long line, 33,024 or more, that starts over 9,600 away makes him go to meet the ball.
    if (fromStart > kLineFarFromStart && lineLen >= kLongLine) {
        // Unless he stands on the kick's line with the ball still coming,
        // and the opposing receiver runs for it from not much farther away.
        M3DXVector3 kick;
        ball->GetBallStartPosition(&kick);
        kick.y = 0;
        const M3DXVector3 bp = Ground(ball->GetPosition());
        bool stay = false;
        // If the ball still lies at the kick point there is no line to project onto, and he does
        // not hold his place.
        if (kick.x != bp.x || kick.z != bp.z) {
            const M3DXVector3 sh = CVectorHelper::CalculateShadowPoint(kick, bp, me);
            const bool onKickLine = GroundDist(sh, me) <= kKickLineNear &&
                                    CVectorHelper::CalculateShadowPointSideInfo(kick, me, bp) == 0;
            CPlayer* op = p->GetOpTeamReceiver();
            // He stays only against a rival moving faster than his walking speed whose distance to
            // the ball exceeds his own by less than 2,400.
            stay = onKickLine && op && op->m_Move.m_nSpeed > (int)op->m_Move.m_nSpeedWalk &&
                   op->m_Move.m_nBallDist - p->m_Move.m_nBallDist < kOpReceiverBehind;
        }
        if (!stay) {
            StartRun(kRunModeGait, 1, 1, m_BallTrack.m_vStart);
            return;
        }
    }
    StartWait();
}

// ---- the frame -------------------------------------------------------------------------------

void CPlayerCmd_GetBall::GetFavoriteDestinationAndRunStyle()
{
    int style = STYLE_NONE, frames = 0;
    switch (m_BallTrack.m_nType) {
    case TRACK_GROUND:
        FindBallTrack0Dest(&style, &frames);
        m_nPlanFrames = frames;
        DoRunAction_ShortPass(m_vGoDest, style, frames);
        break;
    case TRACK_AERIAL:
        FindBallTrack1Dest(&style, &frames);
        m_nPlanFrames = frames;
        DoRunAction_LongPass(m_vGoDest, style, frames);
        break;
    default:
        // For other balls he turns first; the run follows from StartRunOfTrack once the turn is
        // done.
        m_vGoDest = m_BallTrack.m_vShadow;
        m_nRunStyle = STYLE_NONE;
        CaliberateGoDestination();
        TurnToBall_BeforeRun();
        break;
    }
}

// Hands the team's first pad to this player when an opponent is about to receive the ball. Every
// test must pass, and nothing is changed before the last one has.
bool CPlayerCmd_GetBall::HumanTakeover()
{
    CPlayer* p = m_pPlayer;
    CTeam* team = p->m_pTeam;
    CFootBall* ball = p->GetShareBall();
    // Requires someone on the team to be playing with a pad and the ball to be more than 4,096
    // from this player.
    if (!team || !ball || team->GetMyTeamInputCount() <= 0 || p->m_Move.m_nBallDist <= kTakeoverBallDist)
        return false;
    if (p->m_pInput && p->m_pInput->IsKeyHold(kTakeoverKeys))
        return false;
    if (team->m_sTeamState != -1)
        return false;
    const int bs = ball->GetBallState();
    CPlayer* op = p->GetOpTeamReceiver();
    if ((bs != FOOTBALL_STATE_PASS && bs != FOOTBALL_STATE_REFLECT) || !op || op->m_Move.m_nBallDist >= kTakeoverReceiverNear)
        return false;
    CDevice* device = team->GetDevice();
    if (!device || device->GetMatchInfo()->m_nControlMode != CONTROL_MODE_SIDE)
        return false;
    if (MatchHost() && MatchHost()->HasMultiPlayerManager())
        return false;
    CInputManager* im = team->m_pInputManager;
    CInput* pad = im ? im->GetInput(0) : nullptr;
    if (!pad)
        return false;
    // The pad is taken from the field players first, so that afterwards none of them but this one
    // holds it.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        team->GetPlayer(s)->SetInputHandle(nullptr);
    p->SetInputHandle(pad);
    // He has been given another command, so UpdateCommand returns as soon as this method reports
    // true.
    p->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
    return true;
}

// Recomputes track and destination while a plan is under way and passes the new point to a run in
// progress. True tells UpdateCommand to skip the rest of the update.
bool CPlayerCmd_GetBall::RefreshPlan()
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p->GetShareBall();
    const int bs = ball->GetBallState();
    GetBallTrack(&m_BallTrack);
    int style = m_nRunStyle, frames = 0;
    if (m_BallTrack.m_nType == TRACK_GROUND)
        FindBallTrack0Dest(&style, &frames);
    else if (m_BallTrack.m_nType == TRACK_AERIAL)
        FindBallTrack1Dest(&style, &frames);
    // Checked against the state object as well as the number, because ModifyDestination may only
    // go to a RunTo that is still active.
    const bool running = p->m_Move.m_nState == PLAYER_STATE_RUNTO && p->m_pCurState == &p->m_StateRunTo &&
                         !p->m_StateRunTo.IsComplete();
    CPlayer* op = p->GetOpTeamReceiver();
    // The opponent is already taking the ball under control, so the path no longer matters and he
    // runs at the man.
    if (op && (op->m_Move.m_nState == PLAYER_STATE_TRAP || op->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL)) {
        m_vGoDest = Ground(op->m_Move.m_vPos);
        if (running)
            p->m_StateRunTo.ModifyDestination(&m_vGoDest);
        return true;
    }
    if (p->m_pTeam && p->m_pTeam->m_sTeamState == -1 && op && op->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL) {
        const int his = BallFrameAt(op->m_CmdGetBall.m_vGoDest);
        const int mine = BallFrameAt(m_vGoDest);
        // The opponent would meet the ball earlier. If that moment is now, his point is adopted;
        // if it is entry 30 of the path, he aims for entry 29 to get there first.
        if (his < mine) {
            const M3DXVector3 before = m_vGoDest;
            if (his == ball->m_nCurFrame) {
                m_vGoDest = Ground(op->m_CmdGetBall.m_vGoDest);
            } else if (his > ball->m_nCurFrame && his - 1 >= 0 && his - 1 < CFootBall::kMaxTrajectory) {
                m_vGoDest = Ground(ball->m_Trajectory[his - 1]);
            }
            // For a long pass or cross a shift of less than 5,000 is dropped, which keeps the
            // destination steady from one update to the next.
            if (IsLongPassState(bs) && GroundDist(before, m_vGoDest) < kLongPassChangeMin)
                m_vGoDest = before;
        }
    }
    if (m_BallTrack.m_nType == TRACK_GROUND || m_BallTrack.m_nType == TRACK_AERIAL) {
        CaliberateGoDestination();
        // Ground tracks come only from passes and through passes, so together with the track test
        // below just the plain pass remains.
        const bool stateOk = bs != FOOTBALL_STATE_SHOOT && bs != FOOTBALL_STATE_LOB_SHOOT && !IsLongPassState(bs) &&
                             bs != FOOTBALL_STATE_THROUGH_PASS && bs != FOOTBALL_STATE_LONG_PASS_FIRST;
        if (p->m_pTeam && p->m_pTeam->GetMyTeamInputCount() <= 0 && op && stateOk &&
            m_BallTrack.m_nType == TRACK_GROUND) {
            const M3DXVector3& v = ball->GetStatus().m_Velocity;
            const int speed = CVectorHelper::Distance(v.x, v.z);
            int hisFast = 0, hisRun = 0;
            op->GetBallFrames(&hisFast, &hisRun, nullptr, nullptr);
            // The ball needs its distance divided by its speed to arrive: 6,000 at 200 is 30
            // frames. If the opponent can have it sooner, the player goes for his own earliest
            // meeting point instead. The speed test also prevents a division by zero.
            if (speed > 0 && hisFast < p->m_Move.m_nBallDist / speed) {
                int myFast = 0, myRun = 0;
                M3DXVector3 point;
                p->GetBallFrames(&myFast, &myRun, &point, nullptr);
                m_vGoDest = Ground(point);
                // A waiting player has no run to redirect, so a new one is started.
                if (p->m_Move.m_nState == PLAYER_STATE_WAIT)
                    StartRun(kRunModeGait, 1, 1, m_vGoDest);
            }
        }
    }
    if (running) {
        p->m_StateRunTo.ModifyDestination(&m_vGoDest);
        if (style == STYLE_WALK && bs != FOOTBALL_STATE_THROUGH_PASS)
            p->m_StateRunTo.EnableAutoTurn(0);
    }
    return false;
}

// Works in a fixed order: the pad checks come first because HumanTakeover can end the update and
// the kick flag feeds the track built by RefreshPlan. The general ending tests follow, and then
// one step of the switch.
void CPlayerCmd_GetBall::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    CFootBall* ball = p ? p->GetShareBall() : nullptr;
    if (!p || !ball) {
        if (p)
            Finish();
        return;
    }
    _PlayerMove& mv = *m_pMove;
    const int bs = ball->GetBallState();
    const bool human = p->m_pInput && p->m_nControl != PLAYER_CONTROL_CPU;
    // 1. A human running along a ground pass's line.
    m_bRunOnLine = 0;
    // He must be a human outfield player waiting or running on the ball's line, with the ball over
    // 12,288 away and the stick held within one direction step of it. The flag is worked out
    // afresh on each update.
    if (bs == FOOTBALL_STATE_PASS && human && p->m_nSlot != 0 && p->m_pTeam && p->m_pTeam->m_sTeamState == 1 &&
        m_nStep == STEP_ON_BALL_LINE && mv.m_nBallDist > kRunOnLineBallDist &&
        (mv.m_nState == PLAYER_STATE_WAIT || mv.m_nState == PLAYER_STATE_RUNON) && p->IsStateFinished()) {
        const int hold = p->m_pInput->GetHoldDirection();
        if (hold >= 0 && CVectorHelper::DirDiffAbsIn(1, hold, mv.m_nBallDir))
            m_bRunOnLine = 1;
    }
    // 2.
    if (HumanTakeover())
        return;
    // 3.
    m_bKickReady = 0;
    if (IsLongPassState(bs) && p->m_pInput && p->m_pInput->GetPowerGuage()) {
        _PowerGuage g;
        // Only these three kinds of charged kick count. GetBallTrack then takes the higher meeting
        // point if it does not scan the heights.
        if (p->m_pInput->GetPowerGuage()->GetPowerGuageResult(&g) &&
            (g.kind == POWERGUAGE_LONG_PASS || g.kind == POWERGUAGE_SHORT_PASS || g.kind == POWERGUAGE_SHOOT))
            m_bKickReady = 1;
    }
    // 4.
    if (m_nStep != STEP_PLAN && m_nStep != STEP_FINISHED && RefreshPlan())
        return;
    // 5.
    const bool loose = p->GetShareBallOwner() == nullptr;
    const bool out = IsBallOutOfBound();
    const bool inRunTo = mv.m_nState == PLAYER_STATE_RUNTO;
    const bool stateDone = p->IsStateFinished() != 0;
    // The three run steps are not covered here, as their cases below deal with ownership and
    // bounds themselves. The range test depends on the order of the STEP values.
    if (m_nStep == STEP_PLAN || (m_nStep >= STEP_TURN_BEFORE_RUN && m_nStep <= STEP_TRACE_BALL)) {
        if (!loose || (out && inRunTo)) {
            if (inRunTo && p->m_pCurState)
                p->m_pCurState->SetComplete(true);
            Finish();
            return;
        }
    }
    switch (m_nStep) {
    case STEP_PLAN: {
        if (out)
            return;
        const int st = mv.m_nState;
        // A turn that already leads to the ball's direction is allowed to finish; one leading
        // elsewhere is cut short.
        const bool turnsElsewhere = st == PLAYER_STATE_TURNON && (p->m_StateTurnOn.m_nTargetDir & 15) != mv.m_nBallDir;
        if (!stateDone && (st == PLAYER_STATE_RUNTOWITHBALL || st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTO ||
                           turnsElsewhere)) {
            if (st == PLAYER_STATE_TURNON) {
                // The interrupted turn's goal becomes the facing at once, so he is not left
                // pointing the old way.
                mv.m_nAngle = (uint16_t)(p->m_StateTurnOn.m_nTargetDegree & 0xFFFF);
                mv.m_nDir = (uint16_t)(p->m_StateTurnOn.m_nTargetDir & 15);
            }
            if (p->m_pCurState)
                p->m_pCurState->SetComplete(true);
            StopPlayer();
        }
        // States that were not cut short above must end by themselves, so planning waits for a
        // later update.
        if (!p->IsStateFinished())
            return;
        GetBallTrack(&m_BallTrack);
        GetFavoriteDestinationAndRunStyle();
        CPlayer* op = p->GetOpTeamReceiver();
        if (p->m_pTeam && p->m_pTeam->m_sTeamState == -1 && op && op->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL) {
            const int his = BallFrameAt(op->m_Move.m_vDest);
            // The opponent's point is adopted only if the ball reaches it after the start of its
            // path and before it reaches this player's own.
            if (his >= 1 && his < BallFrameAt(m_vGoDest))
                m_vGoDest = Ground(op->m_Move.m_vDest);
        }
        return;
    }
    case STEP_RUN_AERIAL: {
        const int need = FramesAt(GroundDist(mv.m_vPos, m_vGoDest), mv.m_nSpeedFast);
        const int ballNeeds = BallFrameAt(m_vGoDest) - ball->m_nCurFrame;
        const int toDest = CVectorHelper::DegreeFromCoordinate(m_vGoDest.x - mv.m_vPos.x, m_vGoDest.z - mv.m_vPos.z);
        // A destination within 45 degrees of the ball's direction gets no extra slack, any other
        // gets 3 frames.
        const int slack = CVectorHelper::DegreeDiffAbsIn(kSlackAngle, toDest, mv.m_nBallAngle & 0xFFFF) ? 0 : kSlackFrames;
        const CPlayer* kicker = p->m_pShare ? p->m_pShare->m_pLastKicker : nullptr;
        // He would arrive too early at the cross, so he waits. With the ball 30 frames away and a
        // sprint of 20, the 10 spare frames exceed 7 but not 7 + 3. The player who kicked it last
        // is exempt.
        if (bs == FOOTBALL_STATE_CROSS && ballNeeds - need > kEarlyFrames + slack && kicker != p) {
            if (mv.m_nState == PLAYER_STATE_RUNTO || mv.m_nState == PLAYER_STATE_RUNON) {
                if (p->m_pCurState)
                    p->m_pCurState->SetComplete(true);
                p->SetState(PLAYER_STATE_WAIT, nullptr);
            }
            return;
        }
        [[fallthrough]];  // otherwise as a ground run
    }
    case STEP_RUN_GROUND:
        if (out && inRunTo) {
            StopCommandWhenBallOutOfBound();
            return;
        }
        if (loose) {
            if (!stateDone)
                return;
            if (mv.m_nState == PLAYER_STATE_RUNTO) {
                // A through pass met at a walk, or with no style, skips the turn and goes directly
                // to the ball's line.
                if (bs == FOOTBALL_STATE_THROUGH_PASS && (m_nRunStyle == STYLE_WALK || m_nRunStyle == STYLE_NONE))
                    RunOnBallLine();
                else
                    TurnToBall_AfterRun();
            } else if (mv.m_nState != PLAYER_STATE_TURNON) {
                // A finished state other than a run or a turn, such as the wait before a cross,
                // ends the command.
                Finish();
            }
        } else {
            // Someone has the ball: a run is broken off now, while other states are allowed to end
            // before the command finishes.
            if (inRunTo && !stateDone) {
                p->m_pCurState->SetComplete(true);
                Finish();
            } else if (stateDone) {
                Finish();
            }
        }
        return;
    case STEP_RUN_OTHER:
        if (inRunTo && stateDone) {
            // This run has no turn or wait on the line after it: arriving ends the command.
            p->SetState(PLAYER_STATE_WAIT, nullptr);
            Finish();
            return;
        }
        if (!loose) {
            if (inRunTo && !stateDone) {
                p->m_pCurState->SetComplete(true);
                Finish();
            } else if (stateDone) {
                Finish();
            }
        }
        return;
    case STEP_TURN_BEFORE_RUN:
        if (out) {
            Finish();
            return;
        }
        // The 1 is the frame count handed to the run, which matters only to the timed modes.
        if (stateDone)
            StartRunOfTrack(1);
        return;
    case STEP_TURN_AFTER_RUN:
        if (out) {
            Finish();
            return;
        }
        if (stateDone)
            RunOnBallLine();
        return;
    case STEP_ON_BALL_LINE:
        // A wait counts as finished from its first frame, so a waiting player is looked at again
        // on every update, while a run or a turn is left to finish.
        if (!stateDone)
            return;
        // The destination of a pass has moved more than 600 from him, so he walks over to it,
        // starting only from a wait.
        if (bs == FOOTBALL_STATE_PASS && GroundDist(mv.m_vPos, m_vGoDest) > kWalkThereDist) {
            if (mv.m_nState == PLAYER_STATE_WAIT)
                StartRun(kRunModeSpeed, mv.m_nSpeedWalk, 0, m_vGoDest);
        } else {
            UpdateOnBallLine();
        }
        return;
    case STEP_TRACE_BALL:
        // Only arrival is handled here. A ball that gains an owner or goes out during the run has
        // already ended the command above.
        if (inRunTo && stateDone)
            Finish();
        return;
    default:
        return;
    }
}
