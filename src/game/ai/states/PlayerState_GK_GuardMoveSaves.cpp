// The guarding keeper's fallback and special saves: a dive toward where the
// ball passes him (which may or may not reach it), a parry or block of a
// close ball, a penalty dive to a coded corner and a dive at the feet of an
// attacker who is through on him. Each either starts GK_Save or does nothing
// this frame.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_GuardMove.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"

namespace {

enum {
    // Equals 135168. The other x limits are set against this value: 134568 is 600 short of it, and
    // 133669 to 136667 is the band of 1499 on either side. If the line moves, they must move with
    // it.
    kGoalLineX = 0x21000,
    kBehindLine = 0x20FFF,       // beyond: behind the goal line
    kAreaNearX = 92160,
    kAreaZ = 0xC500,
    kHighBall = 7399,
    kCrossLineSlack = 1000,
    kCrossTargetZ = 12639,
    kSlowBall = 100,
    kFakeMaxHeight = 7400,
    kLateIndex = 20,
    kLateWideZ = 10240,
    kWardNear = 3000,
    kWardNearEarly = 7000,
    kWardEarlyIndex = 5,
    kOneOnOneReach = 4799,
    kUpSaveLineX = 134568,
    kBandLow = 133669,
    kBandHigh = 136667,
    kMaxOffsetHeight = 600,
    kPenaltyNear = 5500,
    kStepLength = 400,
    kAbilityOneOnOne = 20,
};

int Abs(int v) { return v < 0 ? -v : v; }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
// Behaviours 155-160 cover pass points 3200 to 5699 away and 180-185 those from 5700. The parity
// of left and right differs between the groups: left is odd in 155-160 but even in 180-185.
bool IsSideSave(int b) { return InRange(b, 155, 160) || InRange(b, 180, 185); }
bool IsLosingSave(int b) { return InRange(b, 180, 185); }

int Len2D(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }
// The products are widened first, because pitch coordinates above 100,000 overflow 32 bits when
// multiplied.
int64_t Dot2D(const M3DXVector3& a, const M3DXVector3& b) { return (int64_t)a.x * b.x + (int64_t)a.z * b.z; }

M3DXVector3 Ground(M3DXVector3 v)
{
    v.y = 0;
    return v;
}

// A ground vector along v with length len (zero for a zero v).
M3DXVector3 Scaled2D(const M3DXVector3& v, int len)
{
    if (v.x == 0 && v.z == 0)
        return M3DXVector3();
    return CVectorHelper::Vec3FromCoordinateAndLen(len, v.x, v.z);
}

// The part of the ground vector v across the direction of angle a.
M3DXVector3 Across(const M3DXVector3& v, int a)
{
    // The direction vector has length 4096 and serves as a fixed-point unit. The dot product is
    // therefore divided by 4096 to get the length along it, and the scaled vector by 4096 again
    // before it is subtracted.
    const M3DXVector3 f = CVectorHelper::Vec3FromDegreeAndLen(4096, a & 0xFFFF);
    const int64_t along = Dot2D(v, f) / 4096;
    return M3DXVector3(v.x - (int32_t)(f.x * along / 4096), 0, v.z - (int32_t)(f.z * along / 4096));
}

int AngleOf(const M3DXVector3& v) { return CVectorHelper::DegreeFromCoordinate(v.x, v.z); }

}  // namespace

int CPlayerState_GK_GuardMove::OneOnOneSkipChance(int ability)
{
    // Falls from 60 at ability 60 to 0 at 99. For ability 80 it is 60 - 1200 / 39 = 30. Abilities
    // above 99 give a negative chance, which no draw from 0 upwards can satisfy.
    return ability < 60 ? 60 : 60 - (60 * ability - 3600) / 39;
}

// --- the pass point ------------------------------------------------------------------------------

bool CPlayerState_GK_GuardMove::GetPassPoint(M3DXVector3* point, int* frames, bool ward)
{
    CFootBall* ball = m_pBall;
    const M3DXVector3& pos = m_pMotion->m_vPos;
    M3DXVector3 start, dest;
    int destFrame = 0;
    ball->GetBallStartPosition(&start);
    ball->GetBallCurrentDest(&dest, &destFrame);
    // Heights are dropped, so the pass point is found on the ground plane alone. A negative side
    // yields no pass point, a positive one takes the end of the trajectory, and zero takes the
    // frame at which the ball is level with the keeper.
    const int side = CVectorHelper::CalculateShadowPointSideInfo(Ground(start), Ground(dest), Ground(pos));
    if (side < 0)
        return false;
    int frame;
    if (side > 0) {
        frame = ball->m_nFrameCount;
    } else {
        const M3DXVector3 s = CVectorHelper::CalculateShadowPoint(Ground(start), Ground(dest), Ground(pos));
        frame = ball->GetBallFrameByPositionShadow(s.x, s.z);
    }
    const int cur = ball->m_nCurFrame;
    int n = frame - cur;
    // A parry accepts a ball that is level with him this very frame, while a dive needs at least
    // one frame of warning.
    if (n < (ward ? 0 : 1))
        return false;
    M3DXVector3 P = ball->GetPosition();
    ball->GetFutureFramePos(n, &P);
    if (Abs(P.x) > kBehindLine) {
        // The ball is behind the line by then: the last moment in front of it.
        if (n == 1)
            return false;
        bool found = false;
        // The frame count is capped to the array size before it bounds any index into
        // m_Trajectory.
        const int count = ball->m_nFrameCount < CFootBall::kMaxTrajectory ? ball->m_nFrameCount
                                                                          : (int)CFootBall::kMaxTrajectory;
        for (int k = 1; k < n && cur + k < count; ++k) {
            if (cur + k < 0)
                continue;
            const M3DXVector3& e = ball->m_Trajectory[cur + k];
            if (Abs(e.x) > kBehindLine) {
                P = e;
                // With the first entry past the line at k = 4 the result is 3 frames. At k = 1 it
                // is 0, so callers must handle zero frames even when ward is false, and they guard
                // their divisions by it.
                n = k - 1;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    *point = P;
    *frames = n;
    return true;
}

// --- DoAllFakeSave ----------------------------------------------------------------------------------

void CPlayerState_GK_GuardMove::DoAllFakeSave(int8_t allowWard, bool halfway)
{
    CFootBall* ball = m_pBall;
    if (!ball)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 bp = ball->GetPosition();
    const int kind = BallKind();
    CPlayer* owner = BallOwner();
    // 1.
    M3DXVector3 D;
    int Df = 0;
    ball->GetBallCurrentDest(&D, &Df);
    // For these kicks the target position replaces the destination when the ball reaches it
    // earlier. The goal test and the height test below then judge that earlier point.
    if (kind == FOOTBALL_STATE_LOB_SHOOT || kind == FOOTBALL_STATE_LONG_PASS || kind == FOOTBALL_STATE_CROSS ||
        (kind == FOOTBALL_STATE_PASS && Abs(D.z) <= kCrossTargetZ)) {
        M3DXVector3 T;
        int Tf = 0;
        ball->GetBallTargetPosition(&T, &Tf);
        if (Tf < Df)
            D = T;
    }
    const bool h = IsTestPosMoveToGoal(bp, D - bp, SideFlag() != 0);
    // 2. A high ball that crosses the line over the bar is left alone.
    if (!owner) {
        // A loose ball that isn't heading for the widened goal mouth ends the method here, so
        // neither a dive nor a parry nor a one-on-one save follows. A ball with an owner skips
        // this whole step.
        if (!h)
            return;
        if (D.y > kHighBall) {
            // A destination within 1000 of the goal line already gives the crossing height closely
            // enough, so nothing needs to be interpolated.
            if (Abs(Abs(D.x) - kGoalLineX) <= kCrossLineSlack)
                return;
            // The path has to end on or past the line, otherwise there is no crossing to measure
            // and the high ball is left alone.
            const int count = ball->m_nFrameCount < CFootBall::kMaxTrajectory ? ball->m_nFrameCount
                                                                              : (int)CFootBall::kMaxTrajectory;
            if (count < 2 || Abs(ball->m_Trajectory[count - 1].x) < kGoalLineX)
                return;
            int e = -1;
            for (int i = ball->m_nCurFrame + 1; i < count; ++i)
                if (i > 0 && Abs(ball->m_Trajectory[i].x) >= kGoalLineX) {
                    e = i;
                    break;
                }
            if (e < 1)
                return;
            const M3DXVector3& E = ball->m_Trajectory[e];
            const M3DXVector3& E0 = ball->m_Trajectory[e - 1];
            const int span = Abs(E0.x - E.x);
            M3DXVector3 X = E;
            if (span > 0) {
                // Interpolates back from the first entry past the line to the one before it. With
                // x going from 134668 to 135668, f is 500 / 1000 = 0.5, and heights of 7000 and
                // 7600 give 7300 at the line. That is under 7399, so the keeper still reacts.
                const double f = (double)(Abs(E.x) - kGoalLineX) / (double)span;
                X = M3DXVector3(E.x + (int32_t)((E0.x - E.x) * f), E.y + (int32_t)((E0.y - E.y) * f),
                                E.z + (int32_t)((E0.z - E.z) * f));
            }
            if (X.y > kHighBall)
                return;
        }
    }
    // 3.
    if (Abs(CVectorHelper::DegreeDiff(mv.m_nAngle, mv.m_nBallAngle & 0xFFFF)) > 0x4000 || Abs(bp.x) > kBehindLine)
        return;
    // 4.
    if (!owner && kind != FOOTBALL_STATE_CROSS) {
        // The saves are tried in order, dive, one-on-one, then parry, and the committed flag is
        // read between them so that a later one doesn't replace a save already begun.
        DoFakeSave(halfway);
        if (m_bSaveCommitted)
            return;
    }
    // 5.
    if (kind != FOOTBALL_STATE_NONE || kind == FOOTBALL_STATE_CROSS) {
        if (KeeperDef1On1(m_pPlayer) && Len2D(bp - mv.m_vPos) <= kOneOnOneReach)
            Do1On1Save();
    }
    // 6.
    if (!m_bSaveCommitted && !owner && bp.y < kFakeMaxHeight && allowWard) {
        const int d = Len2D(bp - mv.m_vPos);
        // In the first five frames of its flight the ball may be up to 7000 away, since waiting
        // until it is within 3000 could leave no time for the parry.
        if (d < kWardNear || (d < kWardNearEarly && ball->m_nCurFrame < kWardEarlyIndex))
            DoWard();
    }
}

// --- DoFakeSave(bool) ----------------------------------------------------------------------------

void CPlayerState_GK_GuardMove::DoFakeSave(bool halfway)
{
    CFootBall* ball = m_pBall;
    if (!ball || m_bSaveCommitted)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 pos = mv.m_vPos;
    // 1.
    if (BallSpeed() < kSlowBall && !InPenaltyOrFlag())
        return;
    // 2.
    M3DXVector3 P;
    int n = 0;
    if (!GetPassPoint(&P, &n, false))
        return;
    const int kind = BallKind();
    if (Abs(P.z) > kAreaZ || Abs(P.x) < kAreaNearX || P.y > kFakeMaxHeight)
        return;
    // After frame 20 of the flight, he gives up on balls passing wide and on lobs and long passes.
    if (ball->m_nCurFrame > kLateIndex &&
        (Abs(P.z) > kLateWideZ || kind == FOOTBALL_STATE_LOB_SHOOT || kind == FOOTBALL_STATE_LONG_PASS))
        return;
    // 3.
    bool g = false;
    if (halfway) {
        // Halves the ground distance but leaves the height and the frame count alone. A ball
        // passing 8000 away counts as 4000, which selects a near side dive instead of a far one.
        // The flag g stays false on this path, which matters in step 8.
        P.x = P.x + (pos.x - P.x) / 2;
        P.z = P.z + (pos.z - P.z) / 2;
    } else {
        g = IsTestPosMoveToGoal(pos, P - pos, SideFlag() != 0);
    }
    // 4. The dive by distance and height.
    M3DXVector3 start, D;
    int Df = 0;
    ball->GetBallStartPosition(&start);
    ball->GetBallCurrentDest(&D, &Df);
    const M3DXVector3 toP = Ground(P - pos);
    const int L = Len2D(toP);
    const int H = P.y;
    // Left and right are measured from the direction back along the ball's path, not from his
    // present facing, because the dive is played with that facing.
    const int side = CVectorHelper::DegreeDiff(AngleOf(start - D), AngleOf(toP));
    const bool left = side < 0;
    const bool deflect = m_nCatchType == kCatchDeflect;
    int b = -1;
    _PlayerKeyFrameInfo rec;
    // The bands leave gaps on purpose of the later check: distances 3000 to 3199, or a close low
    // ball still many frames off, match nothing, b stays -1 and he doesn't dive this frame. As an
    // example, 4500 away at height 2000 on the left gives 157.
    if (L < 2400 && H < 1000 && n <= 4) {
        b = left ? 178 : 179;
    } else if (L < 2400 && InRange(H, 1000, 3999) && n <= 3) {
        b = left ? 167 : 168;
    } else if (L < 3000 && InRange(H, 4000, 6499) && !deflect) {
        GetPlayerKeyFrameInfo(166, &rec);
        M3DXVector3 at = ball->GetPosition();
        ball->GetFutureFramePos(RealFrames(rec, ContactFrame(rec)), &at);
        // An overhead save is dropped when the ball at the contact frame would be less than 600
        // from the goal line or past it.
        if (Abs(at.x) > kUpSaveLineX)
            return;
        b = 166;
    } else if (L < 3000 && (H >= 6500 || (H >= 4000 && deflect))) {
        b = CVectorHelper::DegreeDiff(mv.m_nAngle, mv.m_nBallAngle & 0xFFFF) < 0 ? 176 : 177;
    } else if (InRange(L, 3200, 5699)) {
        b = H < 1400 ? (left ? 159 : 160) : (H < 3200 ? (left ? 157 : 158) : (left ? 155 : 156));
    } else if (L >= 5700) {
        b = H < 1400 ? (left ? 180 : 181) : (H < 3200 ? (left ? 182 : 183) : (left ? 184 : 185));
    }
    if (b < 0)
        return;
    // Counts 400 of ground per frame: with 10 frames left, a waist-high ball less than 4000 away
    // is left to his footwork. Very low and high balls are still dived for.
    if (L >= 2400 && L < kStepLength * n && InRange(H, 1400, 3199))
        return;  // he can step there
    GetPlayerKeyFrameInfo(b, &rec);
    // 5. The dive is played facing back along the ball's path (set below
    // when it starts), so its hands are placed with that facing: placed
    // with his angle to the ball instead they would miss the offset by the
    // angle between the two.
    const int face = AngleOf(start - D) & 0xFFFF;
    const int contact = ContactFrame(rec);
    const M3DXVector3 hand = HandPoint(b, contact, face);
    const float contactTime = RealFrames(rec, contact);
    // Hands that arrive before the ball would miss it, so the dive is put off and the choice is
    // made afresh on a later frame. A record with contact frame 0 isn't timed.
    if (contact > 0 && contactTime < (float)n) {
        // Too early to dive: a side save that will reach from here waits.
        const int handLen = Len2D(hand);
        // The hands lie handLen from his position and the dive's travel adds between ReachMin and
        // ReachMax. With hands at 1500 and a reach of 500 to 2500, he stands and waits for balls
        // 2000 to 4000 away.
        if (IsSideSave(b) && handLen + ReachMin(rec) <= L && L <= handLen + ReachMax(rec)) {
            Stop();
            if (CheckSetBehavior(150))
                m_pPlayer->SetBehavior(150, 1);
            m_nHoldCountdown = kHoldFrames;
        }
        return;
    }
    // 6.
    if (H > HeightMax(rec) + 2400)
        return;
    // 7. The offset the dive has to cover.
    M3DXVector3 offset;
    if (b == 165 || b == 166 || b == 173 || b == 176 || b == 177) {
        // For these saves the offset is the whole gap between the hands and the pass point, with
        // the rise limited by the behaviour's height range and never negative.
        offset = M3DXVector3(toP.x - hand.x, 0, toP.z - hand.z);
        const int top = H < HeightMax(rec) ? H : HeightMax(rec);
        offset.y = top - hand.y < 0 ? 0 : top - hand.y;
    } else if (b == 167 || b == 168 || b == 178 || b == 179) {
        // For these parries the offset is one frame's movement: 2000 to cover in 4 frames gives
        // 500. The end frame is shortened when the ball comes sooner, and rec is a local copy, so
        // the change reaches GK_Save through StartSave without touching the shared table.
        offset = n > 0 ? toP / n : toP;
        offset.y = 0;
        if ((float)n < RealFrames(rec, EndFrame2(rec)))
            SetEndFrame2(rec, n);
        // A step longer than the reach is cut to it, and the movement then runs to the second key
        // frame instead.
        if (Len2D(offset) > ReachMax(rec)) {
            offset = Scaled2D(offset, ReachMax(rec));
            SetEndFrame2(rec, SecondKeyFrame(rec));
        }
    } else {
        M3DXVector3 O(toP.x - hand.x, 0, toP.z - hand.z);
        int len = Len2D(O);
        if (len < ReachMin(rec))
            len = ReachMin(rec);
        if (len > ReachMax(rec))
            len = ReachMax(rec);
        if (len < 0)
            len = 0;
        // When the ball passes closer than the outstretched hands, O points back at him and
        // following it would move him away from the ball. The dive then goes along the line to the
        // pass point, still by at least ReachMin unless ReachMax is smaller.
        offset = Dot2D(O, hand) >= 0 ? Scaled2D(O, len) : Scaled2D(toP, len);
        offset.y = H - hand.y;
    }
    if (offset.y > kMaxOffsetHeight)
        offset.y = kMaxOffsetHeight;
    // 8. A side save near the goal line must not carry him into the goal.
    if (IsSideSave(b)) {
        M3DXVector3 at = ball->GetPosition();
        ball->GetFutureFramePos(contactTime, &at);
        const int ax = Abs(at.x);
        if (ax >= kGoalLineX)
            return;
        // Within 1499 of the line a side dive is refused, except a far dive (180-185) whose run to
        // the pass point doesn't head for the goal mouth. The halfway case counts as such, because
        // g was left false.
        if (InRange(ax, kBandLow, kBandHigh) && !(IsLosingSave(b) && !g))
            return;
    }
    // The facing changes just before the save starts, so every earlier return leaves him as he
    // was. It must equal the angle used for the hand point. The direction is the top four bits of
    // the angle: 0x5800 gives 5.
    mv.m_nAngle = (uint16_t)face;
    mv.m_nDir = (uint16_t)((mv.m_nAngle >> 12) & 15);
    StartSave(offset, rec, n, 0);
    m_bDiveChosen = 0;
}

// --- DoFakeSave(int): the penalty dive ------------------------------------------------------------

void CPlayerState_GK_GuardMove::DoFakeSave(int code)
{
    CFootBall* ball = m_pBall;
    if (!ball || m_bSaveCommitted)
        return;
    const int kind = BallKind();
    if (kind != FOOTBALL_STATE_SHOOT && kind != FOOTBALL_STATE_LOB_SHOOT)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 pos = mv.m_vPos;
    M3DXVector3 D;
    int Df = 0;
    ball->GetBallCurrentDest(&D, &Df);
    const int n = Df - ball->m_nCurFrame;
    const M3DXVector3 V = Ground(D - pos);
    const bool near = Len2D(V) < kPenaltyNear;
    // Set before the timing test, so it holds even on frames where no dive starts yet.
    m_nCatchType = kCatchCatch;
    int b = -1, toward = 0;
    // Codes 2, 4 and 6 go to one side and 10, 12 and 14 to the other, each with a near and a far
    // behaviour. Other values, including -1 for no choice, leave b unset and end the method.
    switch (code) {
    case 0:
        if (D.y > 4999)
            b = 166;
        else if (n <= 3)
            b = CVectorHelper::DegreeDiff(mv.m_nAngle, AngleOf(V)) >= 0 ? 168 : 167;
        break;
    case 2: b = near ? 155 : 184; toward = -4; break;
    case 4: b = near ? 157 : 182; toward = -4; break;
    case 6: b = near ? 159 : 180; toward = -4; break;
    case 10: b = near ? 160 : 181; toward = 4; break;
    case 12: b = near ? 158 : 183; toward = 4; break;
    case 14: b = near ? 156 : 185; toward = 4; break;
    default: break;
    }
    if (b < 0)
        return;
    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(b, &rec);
    const int contact = ContactFrame(rec);
    // The dive is timed so that its contact frame meets the ball.
    if (contact > 0 && RealFrames(rec, contact) < (float)n)
        return;
    M3DXVector3 offset;
    if (toward != 0) {
        const M3DXVector3 hand = HandPoint(b, contact, mv.m_nAngle);
        // Four of the sixteen directions are a quarter turn. From direction 2, -4 wraps to 14,
        // which is the angle 0xE000.
        const int dirAngle = ((mv.m_nDir + toward) & 15) << 12;
        // Measures just the z gap left after the hands' own extent, because a penalty dive runs
        // along the goal line.
        int len = Abs(D.z - pos.z - hand.z);
        if (len > ReachMax(rec))
            len = ReachMax(rec);
        offset = CVectorHelper::Vec3FromDegreeAndLen(len < 0 ? 0 : len, dirAngle);
        // Takes the lower of the behaviour's height limit and the ball's height, so the hands
        // don't rise above either.
        const int h1 = HeightMax(rec) - hand.y, h2 = D.y - pos.y - hand.y;
        offset.y = h1 < h2 ? h1 : h2;
    } else {
        offset = V;
        // The overhead save keeps the whole gap as its offset, while the two blocks take it as a
        // step per frame.
        if (b != 166) {
            if (n > 0)
                offset = V / n;
            if ((float)n < RealFrames(rec, EndFrame2(rec)))
                SetEndFrame2(rec, n);
        }
        // A gap beyond the reach shrinks to a token 100 in the same direction, not to the full
        // reach.
        if (Len2D(offset) > ReachMax(rec))
            offset = Scaled2D(offset, 100);
        offset.y = 0;
    }
    StartSave(offset, rec, n, 0);
    m_nDiveCode = -1;
}

// --- DoWard: block or parry a close ball ----------------------------------------------------------------

void CPlayerState_GK_GuardMove::DoWard()
{
    CFootBall* ball = m_pBall;
    if (!ball || m_bSaveCommitted)
        return;
    const bool penalty = InPenaltyOrFlag();
    if ((BallSpeed() < kSlowBall && !penalty) || BallKind() == FOOTBALL_STATE_NONE)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 pos = mv.m_vPos;
    M3DXVector3 P;
    int n = 0;
    if (!GetPassPoint(&P, &n, true))
        return;
    const M3DXVector3 toP = Ground(P - pos);
    const int a = CVectorHelper::DegreeDiff(mv.m_nBallAngle & 0xFFFF, AngleOf(toP));
    // Keeps only the part of the gap across his facing, so a parry shifts him sideways and not
    // toward or away from the ball.
    const M3DXVector3 lateral = Across(toP, mv.m_nAngle);
    const int l = Len2D(lateral);
    int b = -1;
    // In a penalty the height and the sideways distance are ignored, and the ball just has to be
    // within 4 frames. Otherwise a low ball may be 4 frames away, a higher one 2.
    if (penalty) {
        if (n > 4)
            return;
        b = a >= 0 ? 179 : 178;
    } else if (n < 5 && l < 2000 && P.y < 1000) {
        b = a >= 0 ? 179 : 178;
    } else if (l <= 1999 && n <= 2) {
        b = a >= 0 ? 168 : 167;
    }
    if (b < 0)
        return;
    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(b, &rec);
    const int contact = ContactFrame(rec);
    // The parry waits until the ball arrives before the contact frame. A tie still waits here,
    // whereas the dives start on a tie.
    if (contact >= 1 && (float)n >= RealFrames(rec, contact))
        return;
    M3DXVector3 offset = n > 0 ? lateral / n : lateral;
    offset.y = 0;
    if ((float)n < RealFrames(rec, EndFrame2(rec)))
        SetEndFrame2(rec, n);
    if (Len2D(offset) > ReachMax(rec)) {
        offset = Scaled2D(offset, ReachMax(rec) < 0 ? 0 : ReachMax(rec));
        SetEndFrame2(rec, SecondKeyFrame(rec));
    }
    if (Abs(pos.x + offset.x) >= kGoalLineX)
        return;
    StartSave(offset, rec, n, 0);
}

// --- Do1On1Save: the dive at the attacker's feet ---------------------------------------------------------

void CPlayerState_GK_GuardMove::Do1On1Save()
{
    CFootBall* ball = m_pBall;
    if (!ball || m_bSaveCommitted)
        return;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 pos = mv.m_vPos;
    const M3DXVector3 bp = ball->GetPosition();
    CPlayer* owner = BallOwner();
    M3DXVector3 P4 = bp;
    // A carried ball is projected with its owner's velocity, a loose one along its own trajectory.
    // The view four frames ahead picks the behaviour, and the contact time, known only after that,
    // gives the point to reach.
    if (owner)
        P4 = bp + owner->m_Move.m_vVelocity * 4;
    else
        ball->GetFutureFramePos(4, &P4);
    const M3DXVector3 toP4 = Ground(P4 - pos);
    const int l = Len2D(Across(toP4, mv.m_nBallAngle));
    int b = l <= 3499 ? 186 : 188;
    if (CVectorHelper::DegreeDiff(mv.m_nAngle, AngleOf(toP4)) >= 0)
        ++b;
    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(b, &rec);
    const int contact = ContactFrame(rec);
    const float t = RealFrames(rec, contact);
    M3DXVector3 Pt = bp;
    if (owner)
        Pt = bp + owner->m_Move.m_vVelocity * (int)t;
    else
        ball->GetFutureFramePos(t, &Pt);
    if (Abs(Pt.x) >= kGoalLineX)
        return;
    const M3DXVector3 hand = HandPoint(b, contact, mv.m_nAngle);
    M3DXVector3 offset(Pt.x - (pos.x + hand.x), 0, Pt.z - (pos.z + hand.z));
    if (!owner) {
        // A loose ball: the keeper may let the attacker come instead.
        const int ability = m_pPlayer->m_pAbility ? m_pPlayer->m_pAbility[kAbilityOneOnOne] : 0;
        // Drawn anew on each call, so a keeper who holds back now may still dive on a later frame.
        // A chance of 30 holds him back on draws 0 to 30. Without ability data the chance is 60.
        if (OneOnOneSkipChance(ability) >= Math::Random(100))
            return;
    }
    // No arrival count is passed, since the dive is aimed at the contact frame and not at a pass
    // point. The last argument marks it as a one-on-one save.
    StartSave(offset, rec, 0, 1);
    m_bDiveChosen = 0;
}
