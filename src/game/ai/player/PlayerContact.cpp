// CPlayer: ball-contact prediction. Whether the ball meets the part of the
// body that plays it, now (a clip is running) or at a behaviour's key frame
// (a reception, tackle or interception is being chosen), and the two shot
// helpers that use the same geometry.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kHeightMargin = 512,         // a contact height window is widened by this
    kBodyRadius = 256,           // subtracted from distances to the ball
    kMaxTouchDist = 19200,       // no touch from farther away
    kReachKeyFrame = 1200,       // reach of a key-frame touch
    kReachOwner = 800,           // reach of a touch by the ball owner ...
    kReachOther = 600,           // ... and by anybody else
    kNominalFrameMs = 33,
    kEntryMs = 50,               // one trajectory entry
    kNearContact = 1200,         // nearer than this a contact always counts
    kBlockerLine = 4000,         // a rival this near the ball's line blocks it
    kHighContact = 2599,         // a candidate above this height is a high one
    kTackleBehaviorRight = 146,
    kTackleBehaviorLeft = 220,
    kInterceptBehavior = 206,
    kTackleVarRange = 372,       // "Tackle Range", units of 256
    kTackleVarDelay = 397,       // "Tackle Dely"
    kTackleExtraReach = 1200,
    kTackleMaxLift = 3000,
    kTackleHitDist = 1455,
    kGoalLineX = 0x21000,
    kPostZ = 10240,
    kDefenderHalfWidth = 2304,
};

// The behaviours whose contact may also be behind the player when tested
// with the current speed.
bool AcceptsBallBehind(const _PlayerKeyFrameInfo& rec)
{
    return rec.m_nBehavior == 230 || rec.m_nBehavior == 32 || rec.m_nClearance < 0;
}

int HorizontalLength(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }

M3DXVector3 Horizontal(const M3DXVector3& v) { return M3DXVector3(v.x, 0, v.z); }

// Speed coefficient of a clip as a factor (1.0 = normal speed). A coefficient
// of 0 would stretch every time to infinity: it is read as normal speed.
float ClipSpeedFactor(int action, CPlayer* player)
{
    const unsigned coef = VarsManager::getAnimSpeedCoef((unsigned)(action < 0 ? 0 : action), player);
    return coef == 0 ? 1.0f : (float)coef / 100.0f;
}

M3DXVector3 FuturePos(const CFootBall* ball, float frames)
{
    M3DXVector3 out;
    ball->GetFutureFramePos(frames, &out);
    return out;
}

// The player in field slot slot of team t, null for none.
CPlayer* SlotPlayer(CTeam* t, int slot) { return (t && slot >= 0) ? t->GetPlayer(slot) : nullptr; }

// The presser of the opposing team (press type 0), null for none.
CPlayer* OpposingPresser(CTeam* op)
{
    CPressPool* pool = op ? static_cast<CPressPool*>(op->GetPool(AI_POOL_PRESS)) : nullptr;
    if (!pool)
        return nullptr;
    for (int i = 0; i < pool->m_iCount && i < CPressPool::kCapacity; ++i)
        if (pool->m_iPressType[i] == 0 && pool->GetMember(i))
            return pool->GetMember(i);
    return nullptr;
}

// The opposing team's go-for-ball player, null for none.
CPlayer* OpposingChaser(CTeam* op)
{
    CGoForBallPool* pool = op ? static_cast<CGoForBallPool*>(op->GetPool(AI_POOL_GOFORBALL)) : nullptr;
    return pool ? SlotPlayer(op, pool->GetPlayerID()) : nullptr;
}

// The facing angle a player has now; a turning player reports the angle his
// turn has reached, which his turning state keeps in his body angle.
int CurrentFacingAngle(const CPlayer* p) { return p->m_Move.m_nAngle; }

}  // namespace

bool CPlayer::CheckCanCollidePoint(M3DXVector3 point, int reach, int length, int, int minH, int maxH)
{
    if (point.y < minH - kHeightMargin || point.y > maxH + kHeightMargin)
        return false;
    const M3DXVector3 contact = m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(length, m_Move.m_nDir);
    return HorizontalLength(point - contact) <= reach;
}

bool CPlayer::CheckCanCollideBall(int length, int dir, int minH, int maxH, int halfLen, int keyFrame,
                                  int elapsedMs)
{
    CFootBall* ball = GetShareBall();
    if (!ball || m_Move.m_nBallDist > kMaxTouchDist)
        return false;
    if (ball->GetCapture() && ball->GetCapture() != this)
        return false;

    const M3DXVector3 B = ball->GetPosition();
    M3DXVector3 C = m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(length, dir);
    const int t = GetTickTimeOffset(false);

    // The key-frame moment may fall inside this frame: the ball's height is
    // taken at that moment and the contact point moves on with the player.
    int shiftedHeight = B.y;
    if (keyFrame != -1 && elapsedMs != -1) {
        const int s = keyFrame * kEntryMs - elapsedMs;
        if (std::abs(s) < t) {
            if (s > 0)
                shiftedHeight = FuturePos(ball, (float)s / (float)kEntryMs).y;
            else
                shiftedHeight = B.y + (int)((int64_t)ball->m_Status.m_Velocity.y * s / t);
            const M3DXVector3& v = m_Move.m_vVelocity;
            C += M3DXVector3((int32_t)((int64_t)v.x * s / kEntryMs), (int32_t)((int64_t)v.y * s / kEntryMs),
                             (int32_t)((int64_t)v.z * s / kEntryMs));
        }
    }

    const int lo = minH - kHeightMargin, hi = maxH + kHeightMargin;
    const int prevHeight = ball->m_Status.m_PrevPosition.y;
    if (B.y < lo && prevHeight < lo && shiftedHeight < lo)
        return false;
    if (B.y > hi && prevHeight > hi && shiftedHeight > hi)
        return false;

    int R = keyFrame != -1 ? kReachKeyFrame : (GetShareBallOwner() == this ? kReachOwner : kReachOther);
    if (t > kNominalFrameMs)
        R = R * t / kNominalFrameMs;

    const M3DXVector3 along = CVectorHelper::Vec3FromDirAndLen(halfLen, dir);
    int d = HorizontalLength(B - C);

    int sweep = d;
    const FOOTBALLSTATE state = ball->GetBallState();
    if (state == FOOTBALL_STATE_LONG_PASS || state == FOOTBALL_STATE_CROSS || state == FOOTBALL_STATE_SHOOT ||
        state == FOOTBALL_STATE_LOB_SHOOT) {
        // A long ball or a shot may pass the contact point between two
        // frames (a shot moves 0.5-0.9 m a frame, more than a body is wide):
        // its path since the previous step is sampled every 256 units.
        const M3DXVector3 prev = ball->m_Status.m_PrevPosition;
        const M3DXVector3 travel = B - prev;
        const int speed = ball->m_Status.m_Velocity.Length();
        const float step = speed < 256 ? 1.0f : 256.0f / (float)speed;
        int best = -1;
        for (float k = 1.0f; k > 0.0f; k -= step) {
            const M3DXVector3 q(prev.x + (int32_t)((float)travel.x * k), 0, prev.z + (int32_t)((float)travel.z * k));
            int e = HorizontalLength(q - C);
            if (halfLen != 0) {
                e = std::min(e, HorizontalLength(q - (C + along)));
                e = std::min(e, HorizontalLength(q - (C - along)));
            }
            if (best < 0 || e < best)
                best = e;
        }
        sweep = (best < 0 ? d : best) - kBodyRadius;
    }

    if (halfLen != 0) {
        d = std::min(d, HorizontalLength(B - (C + along)));
        d = std::min(d, HorizontalLength(B - (C - along)));
    }

    const bool openPlay = GetShareMatchState() == MATCH_STATE_NORMAL;
    const bool near = openPlay ? R >= d - kBodyRadius : R >= d - kBodyRadius - (halfLen + kBodyRadius) / 2;
    return near || sweep <= R;
}

bool CPlayer::CheckCanCollideBallInNextFrames(int length, int dir, int minH, int maxH, int frames)
{
    CFootBall* ball = GetShareBall();
    if (!ball)
        return false;
    const int t = GetTickTimeOffset(false);
    const int n = frames - (t / kEntryMs - 1);
    if (n < 0)
        return false;
    const M3DXVector3 B = FuturePos(ball, (float)n);
    if (B.y < minH - kHeightMargin || B.y > maxH + kHeightMargin)
        return false;
    const M3DXVector3 at = m_Move.m_vPos + m_Move.m_vVelocity * n + CVectorHelper::Vec3FromDirAndLen(length, dir);
    return HorizontalLength(B - at) <= std::max(24 * t, 1200);
}

bool CPlayer::IsKeptFromBall(CFootBall* ball, const M3DXVector3& ballPos)
{
    const FOOTBALLSTATE ballState = ball->GetBallState();
    const bool longBall = ballState == FOOTBALL_STATE_LONG_PASS || ballState == FOOTBALL_STATE_CROSS;

    // A rival who is nearer to the ball on its way to this player takes it first.
    if (m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && !longBall) {
        CPlayer* o = GetShareBallOwner();
        if (!o)
            o = GetOpTeamReceiver();
        if (!o)
            o = OpposingChaser(m_pOpTeam);
        if (o && o != this) {
            if (o->m_Move.m_nState == PLAYER_STATE_TRAP)
                return true;
            const M3DXVector3 shadow = CVectorHelper::CalculateShadowPoint(ballPos, m_Move.m_vPos, o->m_Move.m_vPos);
            if (HorizontalLength(o->m_Move.m_vPos - shadow) <= kBlockerLine &&
                CVectorHelper::CalculateShadowPointSideInfo(ballPos, m_Move.m_vPos, o->m_Move.m_vPos) == 0)
                return true;
            CPlayer* last = m_pShare ? m_pShare->m_pLastBallOwner : nullptr;
            if (o->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL && last && last->m_pTeam == o->m_pTeam)
                return true;
        }
    }

    // An owner pressed from behind cannot play the ball past the presser.
    if (GetShareBallOwner() == this) {
        if (CPlayer* presser = OpposingPresser(m_pOpTeam)) {
            if (CVectorHelper::DirDiffAbsIn(1, presser->m_Move.m_nDir, m_Move.m_nDir) &&
                CVectorHelper::CalculateShadowPointSideInfo(presser->m_Move.m_vPos, ballPos, m_Move.m_vPos) == -1)
                return true;
        }
    }
    return false;
}

bool CPlayer::CheckCanCollideBallInFuture(_PlayerGetBallParam* p, int aheadFrames)
{
    if (!p)
        return false;
    p->m_bFake = 0;
    p->m_bSecondFlag = 0;
    p->m_vContactOffset = M3DXVector3();
    CFootBall* ball = GetShareBall();
    if (!ball || m_Move.m_nCommand == PLAYER_COMMAND_LOSEBALLINERTIA)
        return false;

    const M3DXVector3 ballPos = ball->GetPosition();
    // Whether somebody keeps him from the ball is the same for every
    // behaviour a get-ball query tries: found once while one runs.
    _GetBallSearch& search = m_GetBallSearch;
    int8_t kept = search.m_nQueryDepth > 0 ? search.m_nKeptFromBall : -1;
    if (kept < 0) {
        kept = IsKeptFromBall(ball, ballPos) ? 1 : 0;
        if (search.m_nQueryDepth > 0)
            search.m_nKeptFromBall = kept;
    }
    if (kept)
        return false;

    const _PlayerKeyFrameInfo& rec = p->m_KeyFrame;
    const int g = (CurrentFacingAngle(this) + CVectorHelper::DegreeFromDir(rec.m_nContactDir)) & 0xFFFF;
    const M3DXVector3 O2 = CVectorHelper::Vec3FromDegreeAndLen(rec.m_nContactDist, g);
    const int maxH = std::max((int)rec.m_nHighHeight, 512);
    const int minH = std::max((int)rec.m_nLowHeight, 0);
    const float coef = ClipSpeedFactor(rec.m_nAction, this);

    int R = rec.m_nReach;
    const int speedRun = m_Move.m_nSpeedRun;
    const bool fasterThanRun = m_Move.m_nSpeed > speedRun;
    if (fasterThanRun && m_GetBallSearch.m_bDecidingKick && speedRun > 0)
        R = (int)((int64_t)R * m_Move.m_nSpeed / speedRun);

    int k = rec.m_nKeyFrame - rec.m_nLeadFrames;
    if (aheadFrames > 0)
        k += aheadFrames;
    const float T = (float)k / coef;
    const M3DXVector3 B = FuturePos(ball, T);

    if (m_GetBallSearch.m_bLimitBySpeed) {
        const int v = fasterThanRun ? m_Move.m_nSpeedFastBall : speedRun;
        R = std::min(R, (int)((float)k * (float)v / coef));
    }

    const M3DXVector3 V = Horizontal(B - m_Move.m_vPos - O2);
    const int L = HorizontalLength(V);

    _GetBallSearch& s = m_GetBallSearch;
    if (s.m_bRecordBest) {
        if (minH > kHighContact) {
            if (L < s.m_nBestHighDist) {
                s.m_nBestHighDist = L;
                s.m_nBestHighBehavior = rec.m_nBehavior;
            }
        } else if (L < s.m_nBestLowDist) {
            s.m_nBestLowDist = L;
            s.m_nBestLowBehavior = rec.m_nBehavior;
        }
        if (maxH > s.m_nBestReachHeight) {
            s.m_nBestReachHeight = maxH;
            s.m_nBestReachBehavior = rec.m_nBehavior;
        }
        if (T < s.m_fEarliestFrame)
            s.m_fEarliestFrame = T;
    } else if (s.m_bRecordEarliest && T < s.m_fEarliestFrame) {
        s.m_fEarliestFrame = T;
    }

    p->m_vContactOffset = V;
    if (aheadFrames == 0)
        ball->m_pBallChaser = this;

    bool ok = L - kBodyRadius <= R && B.y >= minH && B.y <= maxH;
    if (ok && L - kBodyRadius >= kNearContact) {
        // Farther out the clearance decides: a positive one needs the ball
        // at least that far ahead, a negative one allows it behind up to that.
        const int dd = CVectorHelper::DirDiff(CVectorHelper::DirFromDegree(g), CVectorHelper::DirFromCoordinate(V.x, V.z));
        const int c = rec.m_nClearance;
        if (std::abs(dd) <= 6)
            ok = c <= 0 || L - kBodyRadius >= c;
        else
            ok = c < 0 && L - kBodyRadius <= -c;
    }
    if (!ok) {
        p->m_bFake = 0;
        p->m_bSecondFlag = 0;
        p->m_vContactOffset = M3DXVector3();
        ball->m_pBallChaser = nullptr;
        return false;
    }
    return true;
}

signed char CPlayer::CheckCanCollideBallInFutureEX(_PlayerGetBallParam* p, int aheadFrames)
{
    return (signed char)(CheckCanCollideBallInFuture(p, aheadFrames) ? 1 : 0);
}

bool CPlayer::CheckCanCollideBallInFuture_FrameRange(_PlayerGetBallParam* p, int perFrameRun)
{
    CFootBall* ball = GetShareBall();
    if (!p || !ball)
        return false;
    _PlayerKeyFrameInfo& rec = p->m_KeyFrame;
    const int w = rec.m_nLastFrame - rec.m_nKeyFrame;
    if (w < 0)
        return false;
    for (int i = rec.m_nKeyFrame; i <= rec.m_nLastFrame; ++i) {
        const M3DXVector3 B = FuturePos(ball, (float)i);
        if (B.y < rec.m_nLowHeight || B.y > rec.m_nHighHeight)
            continue;
        const M3DXVector3 D = B - m_Move.m_vPos;
        int dist = HorizontalLength(D);
        if (!CVectorHelper::DegreeDiffAbsIn(0x5FFF, m_Move.m_nAngle, CVectorHelper::DegreeFromCoordinate(D.x, D.z)))
            dist = -dist;
        // A window of one frame has nothing to interpolate: the whole
        // contact distance applies.
        const int contact = w == 0 ? (int)rec.m_nContactDist : i * rec.m_nContactDist / w;
        if (std::abs(dist - (contact + perFrameRun * i)) <= 600) {
            rec.m_nKeyFrame = (int16_t)i;
            rec.m_nContactDist = (int16_t)contact;
            p->m_vContactOffset =
                Horizontal(B - m_Move.m_vPos - CVectorHelper::Vec3FromDirAndLen(contact, m_Move.m_nDir));
            return true;
        }
    }
    return false;
}

bool CPlayer::CheckCanCollideBallInFuture_WithCurrentSpeed(_PlayerGetBallParam* p)
{
    CFootBall* ball = GetShareBall();
    if (!p || !ball)
        return false;
    const _PlayerKeyFrameInfo& rec = p->m_KeyFrame;
    const float T = (float)(rec.m_nKeyFrame - rec.m_nLeadFrames) / ClipSpeedFactor(rec.m_nAction, this);
    const M3DXVector3 B = FuturePos(ball, T);
    if (B.y < rec.m_nLowHeight || B.y > rec.m_nHighHeight)
        return false;
    const M3DXVector3 D = B - m_Move.m_vPos;
    int dist = HorizontalLength(D);
    const int off = std::abs(CVectorHelper::DegreeDiff(m_Move.m_nAngle, CVectorHelper::DegreeFromCoordinate(D.x, D.z)));
    if (off > 0x2000) {
        if (!(AcceptsBallBehind(rec) && off > 0x5FFF))
            return false;
        dist = -dist;
    }
    if (std::abs(dist - (rec.m_nContactDist + rec.m_nKeyFrame * m_Move.m_nSpeed)) > 600)
        return false;
    p->m_vContactOffset = Horizontal(D - CVectorHelper::Vec3FromDirAndLen(rec.m_nContactDist, m_Move.m_nDir));
    return true;
}

bool CPlayer::CheckCanTackleBallInFuture(_PlayerGetBallParam* p)
{
    CFootBall* ball = GetShareBall();
    if (!p || !ball || !m_pShare)
        return false;
    CPlayer* owner = GetShareBallOwner();

    if (!m_pInput) {
        CPlayer* x = owner ? owner : GetOpTeamReceiver();
        if (x) {
            if (x->m_Move.m_nState == PLAYER_STATE_TRAP)
                return false;
            if (x->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL &&
                (m_pShare->m_fOwnerPossessionTime < 5.0f || x != owner))
                return false;
        }
    }

    if (GetShareMatchState() != MATCH_STATE_NORMAL && GetSharePlacementState() <= PLACEMENT_STATE_WAITING)
        return false;
    if (m_Move.m_nBallDist > DifficultyValue(kTackleVarRange) * 256)
        return false;
    if (ball->GetBallState() == FOOTBALL_STATE_DRIBBLE && owner == this)
        return false;

    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(kTackleBehaviorRight, &rec);
    const int ballHeight = ball->GetPosition().y;
    if (ballHeight < rec.m_nLowHeight || ballHeight > rec.m_nHighHeight)
        return false;

    // The owner's facing relative to this player's: from behind (small
    // difference) the ball is taken where the owner's run carries it.
    const int m = owner ? CVectorHelper::DirDiff(m_Move.m_nDir, owner->m_Move.m_nDir) : 8;
    const bool behind = std::abs(m) <= 4;
    const int facing = CurrentFacingAngle(this);

    if ((float)rec.m_nLastFrame < 0.5f)
        return false;
    const float lastFrame = (float)rec.m_nLastFrame;
    const float step = (float)GetTickTimeOffset(true) / (float)kEntryMs;
    for (float T = 0.5f; T <= lastFrame; T += step) {
        M3DXVector3 B = FuturePos(ball, T);
        const int ahead = (int)(T + 6.0f);
        if (behind)
            B += ball->m_Status.m_Velocity * ahead;
        if (owner && (int)m_pShare->m_fOwnerDirDelayTimer < DifficultyValue(kTackleVarDelay)) {
            const int f = std::min(std::max((int)T, 0), (int)_TeamShareStatus::kPredictedFrames - 1);
            B = m_pShare->m_vPredictedBall[f];
            if (behind)
                B += owner->m_Move.m_vVelocity * ahead;
        }
        const M3DXVector3 D = B - m_Move.m_vPos;
        const int F = CVectorHelper::DegreeDiff(facing, CVectorHelper::DegreeFromCoordinate(D.x, D.z));
        GetPlayerKeyFrameInfo(F > 0 ? kTackleBehaviorRight : kTackleBehaviorLeft, &rec);
        if (std::abs(F) > 0x3FFF || HorizontalLength(D) > rec.m_nReach + kTackleExtraReach)
            continue;
        const int H = (facing + F - CVectorHelper::DegreeFromDir(rec.m_nContactDir)) & 0xFFFF;
        const M3DXVector3 O2 = CVectorHelper::Vec3FromDegreeAndLen(rec.m_nContactDist, H);
        if (B.y - O2.y - m_Move.m_vPos.y > kTackleMaxLift)
            return false;
        const M3DXVector3 V = Horizontal(B - m_Move.m_vPos - O2);
        const int turn = CVectorHelper::DegreeDiff(facing, H);
        const int steps = CVectorHelper::DirFromDegree(std::abs(turn));
        p->m_KeyFrame = rec;
        p->m_nTurnSteps = turn < 0 ? -steps : steps;
        if (HorizontalLength(V) <= kTackleHitDist) {
            p->m_vContactOffset = V;
            return true;
        }
    }
    return false;
}

bool CPlayer::CheckPlayerTackleTheShortPass(int, _PlayerGetBallParam* p)
{
    CFootBall* ball = GetShareBall();
    if (!p || !ball)
        return false;
    if (GetShareMatchState() != MATCH_STATE_NORMAL && GetSharePlacementState() <= PLACEMENT_STATE_WAITING)
        return false;
    if (m_Move.m_nBallDist > (IsBallReceiver() ? 38400 : 9600))
        return false;
    const FOOTBALLSTATE ballState = ball->GetBallState();
    if (ballState == FOOTBALL_STATE_DRIBBLE && GetShareBallOwner() == this)
        return false;
    if (!CanReactionByBallStateChange() &&
        (ballState == FOOTBALL_STATE_NONE || ballState == FOOTBALL_STATE_DRIBBLE || ballState == FOOTBALL_STATE_REFLECT))
        return false;

    const M3DXVector3 ballPos = ball->GetPosition();
    if (m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && ballState != FOOTBALL_STATE_LONG_PASS &&
        ballState != FOOTBALL_STATE_CROSS) {
        if (CPlayer* r = GetOpTeamReceiver()) {
            if (CVectorHelper::CalculateShadowPointSideInfo(r->m_Move.m_vPos, m_Move.m_vPos, ballPos) == -1)
                return false;
            CPlayer* last = m_pShare ? m_pShare->m_pLastBallOwner : nullptr;
            if (r->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL && last && last->m_pTeam == r->m_pTeam)
                return false;
        }
    }

    if (m_pTeam && m_pTeam->m_sTeamState == -1 && m_pOpTeam) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            const CPlayer* op = m_pOpTeam->GetPlayer(slot);
            if (op && op->m_Move.m_nBallDist - m_Move.m_nBallDist > 6000)
                return false;
        }
    }

    const int speed = std::max((int)m_Move.m_nSpeedWalk, (int)m_Move.m_fSpeed);
    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(kInterceptBehavior, &rec);
    if (rec.m_nKeyFrame < 2)
        return false;
    const int key = rec.m_nKeyFrame;
    const float step = (float)GetTickTimeOffset(true) / (float)kEntryMs;
    for (float T = 2.0f; T <= (float)key; T += step) {
        const M3DXVector3 B = FuturePos(ball, T);
        const M3DXVector3 D = B - m_Move.m_vPos;
        const int L = D.Length();
        // The reach grows from the body to the contact distance over the
        // clip; a clip whose key frame is its first frame has no growth.
        const float v = key == 2 ? 0.0f : (float)(rec.m_nContactDist - 1000) * (T - 2.0f) / (float)(key - 2);
        const int dirD = CVectorHelper::DegreeFromCoordinate(D.x, D.z);
        if ((float)L < (float)((int)((float)speed * T) + 1000) + v && (float)L > v &&
            std::abs(CVectorHelper::DegreeDiff(dirD, m_Move.m_nAngle)) < (int)(T * 2048.0f)) {
            p->m_KeyFrame = rec;
            p->m_vContactOffset = Horizontal(D - CVectorHelper::Vec3FromDegreeAndLen((int)v, dirD));
            return true;
        }
    }
    return false;
}

void CPlayer::GetBallPosAtKeyFrame(int behavior, M3DXVector3* out, _PlayerKeyFrameInfo& rec)
{
    GetPlayerKeyFrameInfo(behavior, &rec);
    CFootBall* ball = GetShareBall();
    if (!out)
        return;
    if (!ball) {
        *out = M3DXVector3();
        return;
    }
    *out = FuturePos(ball, (float)rec.m_nKeyFrame / ClipSpeedFactor(rec.m_nAction, this));
}

bool CPlayer::IsCurrentFrameBeforeKeyFrame()
{
    _PlayerKeyFrameInfo rec;
    GetPlayerKeyFrameInfo(m_Move.m_nBehavior, &rec);
    return (m_Action.m_nActionTime >> 9) < rec.m_nKeyFrame;
}

int CPlayer::GetShootDegree(M3DXVector3 from, M3DXVector3 aim, int* mid)
{
    const bool plusGoal = !m_pTeam || m_pTeam->m_bSide == 1;
    const int gx = plusGoal ? kGoalLineX : -kGoalLineX;
    const int b = CVectorHelper::DegreeFromCoordinate(aim.x - from.x, aim.z - from.z);
    // The window runs from d to e with growing angles: toward +x the -z post
    // comes first, toward -x the +z post.
    const int nearPostZ = plusGoal ? -kPostZ : kPostZ;
    int d = CVectorHelper::DegreeFromCoordinate(gx - from.x, nearPostZ - from.z);
    int e = CVectorHelper::DegreeFromCoordinate(gx - from.x, -nearPostZ - from.z);
    if (!CVectorHelper::DegreeBetween(b, d, e, false))
        return -1;
    if (m_pOpTeam) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            const CPlayer* op = m_pOpTeam->GetPlayer(slot);
            if (!op)
                continue;
            const M3DXVector3& q = op->m_Move.m_vPos;
            const int f = CVectorHelper::DegreeFromCoordinate(q.x - from.x, q.z - from.z);
            const int h = CVectorHelper::DegreeFromCoordinate(q.x - from.x, q.z + kDefenderHalfWidth - from.z);
            // The defender's angular half-width; its sign depends on the end
            // the shot goes to, so the window is narrowed by its size.
            const int g = std::abs(CVectorHelper::DegreeDiff(f, h));
            if (CVectorHelper::DegreeBetween(f, d, e, false)) {
                if (CVectorHelper::DegreeBetween(b, d, f, false))
                    e = f - g;
                else if (CVectorHelper::DegreeBetween(b, e, f, false))
                    d = f + g;
            }
            if (d >= e || !CVectorHelper::DegreeBetween(b, d, e, false))
                return 0;
        }
    }
    if (mid)
        *mid = (d + e) / 2;
    return CVectorHelper::DegreeDiff(d, e);
}

M3DXVector3 CPlayer::CovertShootDirToDest(M3DXVector3* dir)
{
    const bool plusGoal = !m_pTeam || m_pTeam->m_bSide == 1;
    const int gx = plusGoal ? kGoalLineX : -kGoalLineX;
    const M3DXVector3& pos = m_Move.m_vPos;
    int z = pos.z;
    if (dir) {
        const M3DXVector3 n = CVectorHelper::Vec3FromCoordinateAndLen(4096, dir->x, dir->z);
        if (n.x != 0 || n.z != 0) {
            const int hit = CVectorHelper::CalculateIntersectYByLine(pos.x, pos.z, pos.x + n.x, pos.z + n.z, gx);
            if (hit != CVectorHelper::kNoIntersection)
                z = hit;
        }
    }
    return M3DXVector3(gx, 0, z);
}
