// The get-ball action family: for each kind of reception an ordered list of
// behaviours (controls, turns with the ball, passes, volleys, headers, shots)
// tried against the ball's predicted path; the first that meets the ball
// wins. Also the small ball-and-body predicates the lists rely on, the leg
// logic that keeps a kick on the free foot, two clip-timing helpers of the
// player states and the challenge for a high ball.
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"

namespace {

// Distances on the pitch are in kUnitsPerMetre units, so kGoalLineX is 135168 / 2560 = 52.8 m from
// the centre and kPenaltyDepthX is 36 m. The kVar entries are indices into the tuning table read
// through VarOr, not values themselves. kHeightByte and kPreferFootByte are offsets into a
// player's data record.
enum {
    kVarBikeMaxDistM = 178,
    kVarShootCoef1 = 217,
    kVarShootCoef2 = 218,
    kVarShoot90Coef1 = 219,
    kVarLPassCoef1 = 226,
    kVarLPassCoef2 = 227,
    kSprintKey = 0x1000000,
    kUnitsPerMetre = 2560,
    kGoalLineX = 135168,
    kPenaltyDepthX = 92160,       // |x| beyond: within the penalty-area depth of a goal
    kThreatCloseHuman = 4000,
    kThreatCloseCPU = 5000,
    kArrivingDist = 3500,
    kBallFlyMinSpeed = 101,
    kTurn45Reach = 3200,
    kTurn45ReachFast = 2688,
    kHeelPassBallDist = 49151,
    kShieldNarrowWidth = 4096,
    kShieldNarrowDepth = 2000,
    kShieldWideWidth = 8192,
    kShieldWideDepth = 6000,
    kDefendHighNear = 3072,
    kDefendHighNearCross = 6144,
    kDefendHighContact = 1500,
    kHeightByte = 35,
    kPreferFootByte = 44,
};

int AbsInt(int v) { return v < 0 ? -v : v; }

// Falls back to the given default while the tuning table is not initialised, so the thresholds
// below have a usable value either way.
int VarOr(int index, int fallback) { return VarsManager::isInited() ? VarsManager::getVar(index) : fallback; }

bool InRange(int v, int a, int b) { return v >= a && v <= b; }

}  // namespace

// ---- trials --------------------------------------------------------------

// Loads behaviour b's key-frame record and asks whether it meets the ball
// (from now, or from the chooser's frames offset with frames >= 0).
static bool TryBehavior(CPlayer* p, _PlayerGetBallParam* param, int b, int frames = -1)
{
    // The record is loaded first and the behaviour number written after it, so loading cannot
    // overwrite the number. A failed trial leaves its record in param as well; m_KeyFrame
    // therefore means something to the caller only after a positive answer.
    GetPlayerKeyFrameInfo(b, &param->m_KeyFrame);
    param->m_KeyFrame.m_nBehavior = b;
    // A negative frames value selects the plain check from now on, while 0 and above go to the EX
    // check with that offset. Zero is thus a real offset and not a way to say "none".
    if (frames < 0)
        return p->CheckCanCollideBallInFuture(param, 0);
    return p->CheckCanCollideBallInFutureEX(param, frames) != 0;
}

// The same, only when the behaviour starts on the free leg.
static bool TryLeg(CPlayer* p, _PlayerGetBallParam* param, int b, int frames = -1)
{
    // The leg test comes first, so a behaviour that starts on the wrong foot is dropped without
    // touching param.
    return p->CheckLegTypeToChangeBehavior(b) && TryBehavior(p, param, b, frames);
}

// "leg ? x : y": x when the free leg is undecided.
static int ByLeg(CPlayer* p, int undecided, int otherwise) { return p->GetLegTypeToDoAction() == -1 ? undecided : otherwise; }

static bool ReceivingFacing(CPlayer* p)
{
    // All three must hold: someone else or nobody owns the ball, it is coming at him while he
    // faces it, and he is the chosen receiver. The turn lists use this to separate a first touch
    // from a turn with a ball already at his feet.
    return p->GetShareBallOwner() != p && p->IsBallFlyToPlayerAndPlayerFaceBall() && p->IsBallReceiver();
}

// A human letting the ball run past to turn with it: answers true without a
// behaviour; *out tells whether the ball is arriving.
static bool LetPass(CPlayer* p, int dir, int8_t* out)
{
    // A caller that passes no out pointer opts out of letting the ball run, because it could not
    // be told that no behaviour was chosen.
    if (!out || !p->IsCanTurnLetBallPass(dir, CVectorHelper::DegreeFromDir(dir)))
        return false;
    // The flag is only raised here, not cleared, so the caller has to set it to 0 before asking.
    if (p->IsBallArrivingAtPlayer())
        *out = 1;
    return true;
}

// The smallest ball distance of the opponents who threaten a sliding shot.
static bool NearestThreatClose(CPlayer* p)
{
    // The candidates are the opposing side's ball receiver, their slot 0 player and those with
    // press type 0 among the first two members of the press pool. Only the smallest m_nBallDist
    // among them counts, so the same player turning up twice does no harm.
    CTeam* op = p->m_pOpTeam;
    if (!op)
        return false;
    int nearest = 0x7FFFFFFF;
    auto consider = [&nearest](const CPlayer* o) {
        if (o && o->m_Move.m_nBallDist < nearest)
            nearest = o->m_Move.m_nBallDist;
    };
    if (p->m_pShare) {
        const int opSide = op->m_iTeamIndex == 1 ? 1 : 0;
        consider(p->m_pShare->m_pBallReceiver[opSide]);
    }
    consider(op->GetPlayer(0));
    if (CPressPool* press = static_cast<CPressPool*>(op->GetPool(AI_POOL_PRESS))) {
        for (int i = 0; i < press->m_iCount && i < 2; ++i)
            if (press->m_iPressType[i] == 0)
                consider(press->GetMember(i));
    }
    // With no candidate, nearest keeps its huge start value and the answer is false. A distance of
    // 4500 counts as a threat for a CPU player (limit 5000) but not for one with an input device
    // (limit 4000).
    return nearest <= (p->m_pInput ? kThreatCloseHuman : kThreatCloseCPU);
}

// The shielding half turn: ball ahead, not a keeper's throw, facing the
// attacked goal, one opponent close behind and no second one further back.
static bool MayShieldTurn(CPlayer* p)
{
    if (!CVectorHelper::DirDiffAbsIn(3, p->m_Move.m_nDir, p->m_Move.m_nBallDir))
        return false;
    CFootBall* ball = p->GetShareBall();
    const CPlayer* last = p->m_pShare ? p->m_pShare->m_pLastBallOwner : nullptr;
    // Both the current and the previous behaviour of the last owner are looked at, because he may
    // already have left the throw while the ball is still in its pass state.
    if (ball && last && last->m_pTeam == p->m_pTeam && last->m_nSlot == 0 &&
        ball->GetBallState() == FOOTBALL_STATE_PASS &&
        (InRange(last->m_Move.m_nBehavior, 169, 170) || InRange(last->m_Move.m_nPrevBehavior, 169, 170)))
        return false;
    if (!p->IsFaceAttackDirection() || !p->m_pTeam)
        return false;
    // Angles use 65536 units for a full circle, so adding 0x8000 gives the heading straight behind
    // him and the mask wraps it back into range.
    const int back = (p->m_Move.m_nAngle + 0x8000) & 0xFFFF;
    int narrow = 0, wide = 0;
    p->m_pTeam->GetBlockPlayerInSectorByDis(back, kShieldNarrowWidth, kShieldNarrowDepth, &narrow, 0, &p->m_Move.m_vPos);
    p->m_pTeam->GetBlockPlayerInSectorByDis(back, kShieldWideWidth, kShieldWideDepth, &wide, 0, &p->m_Move.m_vPos);
    // The wide sector is also the deeper one, so a larger count there means another opponent
    // within reach. Counts of 1 and 1 allow the turn, 1 and 2 forbid it, and 2 and 2 pass because
    // only the comparison matters.
    return narrow >= 1 && wide <= narrow;
}

// ---- predicates ------------------------------------------------------------

int8_t CPlayer::IsPlayerFaceBall() const
{
    // Directions come in 16 steps of 22.5 degrees, so a difference of up to 3 steps accepts a ball
    // as far as 67.5 degrees to either side.
    return AbsInt(CVectorHelper::DirDiff(m_Move.m_nDir, m_Move.m_nBallDir)) <= 3 ? 1 : 0;
}

// Tells a ball moving against him from one moving along with him. It compares headings only and
// ignores where the ball is, so callers combine it with a facing or distance test.
int8_t CPlayer::IsBallFlyToPlayer() const
{
    const CFootBall* ball = GetShareBall();
    if (!ball || ball->GetBallState() == FOOTBALL_STATE_NONE)
        return 0;
    const M3DXVector3& v = const_cast<CFootBall*>(ball)->GetStatus().m_Velocity;
    // The squares are summed in 64 bits since a fast ball could overflow an int. Comparing against
    // the squared minimum speed avoids a square root, and height speed counts too.
    const int64_t sq = (int64_t)v.x * v.x + (int64_t)v.y * v.y + (int64_t)v.z * v.z;
    if (sq < (int64_t)kBallFlyMinSpeed * kBallFlyMinSpeed)
        return 0;
    const int travel = CVectorHelper::DirFromCoordinate(v.x, v.z);
    // More than 4 steps means the ball travels over 90 degrees away from the way he faces, in
    // other words towards his front. Exactly 4 steps, a ball crossing square, does not count.
    return AbsInt(CVectorHelper::DirDiff(travel, m_Move.m_nDir)) > 4 ? 1 : 0;
}

int8_t CPlayer::IsPlayerRunToBall() const
{
    const CFootBall* ball = GetShareBall();
    M3DXVector3 bv;
    if (ball)
        bv = const_cast<CFootBall*>(ball)->GetStatus().m_Velocity;
    // This is his velocity as seen from the ball. If he runs at 300 along x and the ball rolls
    // ahead at 100, the difference of 200 points along his run and he is gaining on it; with the
    // ball at 500 it is -200, points backwards, and the answer is 0.
    const int rx = m_Move.m_vVelocity.x - bv.x, rz = m_Move.m_vVelocity.z - bv.z;
    if (rx == 0 && rz == 0)
        return 1;
    // A standing player has no direction of movement, so his facing stands in for it.
    const int run = m_Move.m_nSpeed == 0 ? m_Move.m_nDir
                                         : CVectorHelper::DirFromCoordinate(m_Move.m_vVelocity.x, m_Move.m_vVelocity.z);
    return CVectorHelper::DirDiffAbsIn(3, run, CVectorHelper::DirFromCoordinate(rx, rz)) ? 1 : 0;
}

int8_t CPlayer::IsBallFlyToPlayerAndPlayerFaceBall() const
{
    // While a search is open (m_nQueryDepth above 0) the answer is worked out once and reused by
    // the many trials of that search. A negative m_nFacesBall means not yet known, so it must be
    // reset to negative for a new search or the old answer lives on. Outside a search nothing is
    // stored.
    const _GetBallSearch& s = m_GetBallSearch;
    if (s.m_nQueryDepth > 0 && s.m_nFacesBall >= 0)
        return s.m_nFacesBall;
    const int8_t faces = ((IsBallFlyToPlayer() || IsPlayerRunToBall()) && IsPlayerFaceBall()) ? 1 : 0;
    if (s.m_nQueryDepth > 0)
        s.m_nFacesBall = faces;
    return faces;
}

int8_t CPlayer::IsBallArrivingAtPlayer()
{
    CFootBall* ball = GetShareBall();
    if (!ball)
        return 0;
    const M3DXVector3& bp = ball->GetPosition();
    // The vector runs from ball to player, so comparing it with the ball's velocity asks whether
    // the ball is heading his way. 0x4000 is a quarter circle, which lets a ball count even when
    // it will pass well to his side, as long as it is within 3500 units.
    const int dx = m_Move.m_vPos.x - bp.x, dz = m_Move.m_vPos.z - bp.z;
    if (CVectorHelper::Distance(dx, dz) > kArrivingDist)
        return 0;
    const M3DXVector3& v = ball->GetStatus().m_Velocity;
    return CVectorHelper::DegreeDiffAbsIn(0x4000, CVectorHelper::DegreeFromCoordinate(dx, dz),
                                          CVectorHelper::DegreeFromCoordinate(v.x, v.z))
               ? 1
               : 0;
}

int8_t CPlayer::IsCanTurnLetBallPass(int, int degree)
{
    // Only a human-controlled player holding the sprint key can ask for this; CPU players go on to
    // the behaviour lists.
    if (!m_pInput || m_nControl == PLAYER_CONTROL_CPU || !m_pInput->IsKeyHold(kSprintKey))
        return 0;
    CFootBall* ball = GetShareBall();
    if (!ball)
        return 0;
    const _FootBallStatus& s = ball->GetStatus();
    // The heading is taken from the ball's last actual step rather than its velocity, so a ball
    // that did not move gives no heading and the answer is 0. The tolerance of 4096 is one
    // direction step, 22.5 degrees, around the wanted heading.
    const int dx = s.m_Position.x - s.m_PrevPosition.x, dz = s.m_Position.z - s.m_PrevPosition.z;
    if (dx == 0 && dz == 0)
        return 0;
    return CVectorHelper::DegreeDiffAbsIn(4096, CVectorHelper::DegreeFromCoordinate(dx, dz), degree & 0xFFFF) ? 1 : 0;
}

int8_t CPlayer::CanDoBikeBehavior()
{
    // With the fallback of 7 metres the limit is 135168 - 7 * 2560 = 117248. The absolute value
    // makes both ends of the pitch count, whichever goal he attacks.
    return AbsInt(m_Move.m_vPos.x) > kGoalLineX - VarOr(kVarBikeMaxDistM, 7) * kUnitsPerMetre ? 1 : 0;
}

int8_t CPlayer::IsAirAction(int behavior) { return (InRange(behavior, 91, 99) || InRange(behavior, 124, 127)) ? 1 : 0; }

int8_t CPlayer::IsCanEnterKeyFrame(int now, int keyTime, int window)
{
    // The upper end of the window is the same for every state; only the lower end moves. With
    // keyTime 10 and window 4, trapping or receiving on a turn opens at 4, a long pass or cross at
    // 6 and the rest at 8, and all of them close at 16. The halves are integer divisions, so an
    // odd window rounds down.
    int lower;
    CFootBall* ball = GetShareBall();
    const int st = m_Move.m_nState;
    if (st == PLAYER_STATE_TRAP || (st == PLAYER_STATE_TURNONWITHBALL && IsBallReceiver()))
        lower = keyTime - window * 3 / 2;
    else if (ball && (ball->GetBallState() == FOOTBALL_STATE_LONG_PASS || ball->GetBallState() == FOOTBALL_STATE_CROSS))
        lower = keyTime - window;
    else
        lower = keyTime - window / 2;
    return (now >= lower && now <= keyTime + window * 3 / 2) ? 1 : 0;
}

float CPlayer::GetAnimRealFrame(int action, float frames)
{
    // The coefficient is a percentage of normal clip speed: 10 frames at 50 % take 20 real frames,
    // and at 200 % only 5.
    const float coef = (float)VarsManager::getAnimSpeedCoef((unsigned)action, this) / 100.0f;
    // A clip speed of 0 % would never reach any frame; count it at normal speed.
    return coef > 0.0f ? frames / coef : frames;
}

int8_t CPlayer::IsPreferFootRight() const
{
    // A zero byte means right-footed. Without a data record the answer is 0, so such a player is
    // handled as not right-footed.
    return (m_pDataBase && m_pDataBase->data[kPreferFootByte] == 0) ? 1 : 0;
}

// ---- leg logic ---------------------------------------------------------------

// The free leg from the current pose (the two feet's heights and depths).
static int FreeLegOfPose(CPlayer* p)
{
    const int time = p->m_Action.m_nActionTime;
    // At time 0 or below the new action has not yet shaped the pose, so the previous behaviour
    // still describes how he stands. The same behaviour decides further down whether the pose is
    // mirrored.
    const int b = time <= 0 ? p->m_Move.m_nPrevBehavior : p->m_Move.m_nBehavior;
    // For these clips the leg is fixed at -1 right at the start and once the clip is past its
    // half, without reading the pose. This early answer also skips the mirror flip at the end.
    if (time == 0 || p->m_Action.m_nActionLength / 2 < time) {
        const int a = GetPlayerActionFromBehavior(b);
        if (InRange(a, 13, 17) || a == 25 || a == 26 || InRange(a, 28, 41) || a == 124 || a == 125)
            return -1;
    }
    // The two feet of the current pose (model units).
    const M3DXVector3 fa = p->GetCurrentFootPosInModel(1);
    const M3DXVector3 fb = p->GetCurrentFootPosInModel(0);
    // Dividing by 16 coarsens the positions, so tiny differences between the feet do not flip the
    // result. Here a is foot 1 and b is foot 0.
    const int ay = fa.y / 16, by = fb.y / 16, az = fa.z / 16, bz = fb.z / 16;
    int leg;
    // Feet level and low mean both are on the ground and either may kick. With feet side by side
    // the raised one is free, and otherwise the depth decides. Heights of 96 and 16 become 6 and
    // 1, too far apart for the first test; at equal depth foot 1 is higher and the result is 1.
    if (AbsInt(ay - by) <= 3 && ay < 4)
        leg = 0;
    else if (AbsInt(az - bz) <= 19 && ay != by)
        leg = ay < by ? -1 : 1;
    else
        leg = bz < az ? -1 : (bz == az ? 0 : 1);
    // A mirrored clip swaps the feet, so the sign turns round; 0 stays 0.
    return IsFlipBehavior(b) ? -leg : leg;
}

// Answers -1 or 1 for the two feet and 0 when either will do. Note that ByLeg takes its first
// value only for -1, so 0 shares the second value with 1. During an open search the pose is read
// once and kept, which lets all trials agree on the same foot; m_bLegKnown has to be cleared for
// the next search.
int CPlayer::GetLegTypeToDoAction()
{
    _GetBallSearch& s = m_GetBallSearch;
    if (s.m_nQueryDepth == 0)
        return FreeLegOfPose(this);
    if (!s.m_bLegKnown) {
        s.m_nLegType = (int8_t)FreeLegOfPose(this);
        s.m_bLegKnown = 1;
    }
    return s.m_nLegType;
}

int8_t CPlayer::GetLegTypeInBehaviorBeginning(int behavior)
{
    // The lists name clips, not behaviours, because several behaviours may share a clip and differ
    // only by mirroring. Clip 14 starts on leg 1, and its mirrored use on -1. A clip found in
    // neither list gives 0, meaning no demand on the leg.
    const int a = GetPlayerActionFromBehavior(behavior);
    const bool mirrored = IsFlipBehavior(behavior) != 0;
    const bool right = a == 14 || a == 18 || a == 19 || a == 21 || InRange(a, 24, 26) || InRange(a, 28, 32) ||
                       InRange(a, 35, 41) || InRange(a, 44, 46) || InRange(a, 49, 55) || a == 62 || a == 63 ||
                       InRange(a, 82, 86) || a == 116 || a == 117 || a == 124 || a == 125 || a == 127 || a == 128;
    const bool left = a == 13 || InRange(a, 15, 17) || a == 33 || a == 34 || a == 48 || a == 61 || InRange(a, 64, 73);
    if (right)
        return mirrored ? -1 : 1;
    if (left)
        return mirrored ? 1 : -1;
    return 0;
}

int8_t CPlayer::CheckLegTypeToChangeBehavior(int behavior)
{
    const int now = GetLegTypeToDoAction();
    const int start = GetLegTypeInBehaviorBeginning(behavior);
    // Zero on either side is a wildcard. Only a definite clash, such as a free leg of 1 and a
    // start on -1, rules the behaviour out.
    return (now == 0 || start == 0 || now == start) ? 1 : 0;
}

// ---- members -------------------------------------------------------------------

int8_t CPlayer::GetBallDribbleForwardAction(_PlayerGetBallParam* param, int8_t fast)
{
    // The turn steps are cleared before the trial, so they are lost even if the dribble misses the
    // ball.
    param->m_nTurnSteps = 0;
    return TryBehavior(this, param, fast ? 3 : 2) ? 1 : 0;
}

int8_t CPlayer::GetBallDribbleSideToFrontAction(_PlayerGetBallParam* param, int8_t side)
{
    param->m_nTurnSteps = 0;
    param->m_nTurnAngle = 0;
    return TryBehavior(this, param, side ? 80 : 81) ? 1 : 0;
}

int8_t CPlayer::GetBallToTrapAction(_PlayerGetBallParam* param, int dir, int sub)
{
    param->m_nTurnSteps = 0;
    if (sub == GETBALL_TRAP_STOP)
        return TryBehavior(this, param, ByLeg(this, 231, 33)) ? 1 : 0;
    if (sub == GETBALL_TRAP_NONE)
        return 0;
    // The angle between his facing and the ball sorts the traps: up to 2 steps is ahead, 6 and
    // more is behind. At 3 to 5 steps, to the side, neither list applies and only the traps for an
    // incoming ball below are left.
    const int c = AbsInt(CVectorHelper::DirDiff(m_Move.m_nDir, m_Move.m_nBallDir));
    if (c <= 2) {
        if (CVectorHelper::DirDiff(m_Move.m_nDir, dir) < 0) {
            if (TryLeg(this, param, 235) || TryLeg(this, param, 214))
                return 1;
        } else if (TryLeg(this, param, 28) || TryLeg(this, param, 215)) {
            return 1;
        }
    } else if (c >= 6) {
        if (TryBehavior(this, param, ByLeg(this, 230, 32)))
            return 1;
    }
    // Also reached after the lists above have failed, so these are the last resort for any ball
    // position.
    if (IsBallFlyToPlayerAndPlayerFaceBall()) {
        if (TryBehavior(this, param, ByLeg(this, 236, 29)) || TryBehavior(this, param, 30) ||
            TryBehavior(this, param, 31))
            return 1;
    }
    return 0;
}

int8_t CPlayer::GetBallWaitToRunAction(_PlayerGetBallParam* param, int dir, int frames)
{
    // Two steps are a 45-degree start, which has its own behaviour for each side. If that one
    // misses, the common fallbacks 36, 77 and 35 still get their turn.
    const int d = CVectorHelper::DirDiff(m_Move.m_nDir, dir);
    if (d == 2 || d == -2) {
        if (TryBehavior(this, param, d == 2 ? 38 : 223, frames)) {
            // The turn is already part of the chosen behaviour, so the leftover steps are cleared,
            // but only once it is known to meet the ball.
            param->m_nTurnSteps = 0;
            return 1;
        }
    } else {
        for (int b : {72, 74, 207, 75, 71})
            if (TryBehavior(this, param, b, frames))
                return 1;
    }
    if (TryBehavior(this, param, 36, frames))
        return 1;
    if (IsBallFlyToPlayerAndPlayerFaceBall() && (TryBehavior(this, param, 77, frames) || TryBehavior(this, param, 35, frames)))
        return 1;
    return 0;
}

int8_t CPlayer::GetBallWaitToTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int frames, int8_t* out)
{
    const int type = turn.m_nTurnType;
    const bool receiving = ReceivingFacing(this);
    const bool owner = GetShareBallOwner() == this;
    // This 1 means "let it run" and param then holds no chosen behaviour. The caller must look at
    // *out as well: if it is not raised, the ball is still on its way.
    if (receiving && LetPass(this, dir, out))
        return 1;
    auto tryF = [&](int b) { return TryBehavior(this, param, b, frames); };
    switch (type) {
    case TURN_QUARTER_NEG:
    case TURN_QUARTER_POS: {
        const bool neg = type == TURN_QUARTER_NEG;
        if (receiving) {
            if (tryF(neg ? 61 : 62) || tryF(neg ? 63 : 64))
                return 1;
            if (IsBallFlyToPlayerAndPlayerFaceBall() && tryF(neg ? 67 : 68))
                return 1;
        } else if (tryF(neg ? 45 : 44) || tryF(neg ? 49 : 50)) {
            return 1;
        }
        return 0;
    }
    case TURN_HALF_A:
    case TURN_HALF_B: {
        const bool a = type == TURN_HALF_A;
        if (receiving) {
            if (tryF(a ? 65 : 66))
                return 1;
        } else {
            const int steps = param->m_nTurnSteps;
            // m_nTurnSteps holds a correction on top of the clip's own turn, and this is the one
            // value per side that can be moved into the angle.
            const int wide = a ? 2 : -2;
            if (steps == wide) {
                if (tryF(a ? 209 : 210)) {
                    param->m_nTurnSteps = 0;
                    // Two steps of 4096 make 8192, so the steps go to 0 and the angle takes over
                    // the same amount with the opposite sign. Doing this only after a hit keeps
                    // param as it was for the trials that follow a miss.
                    param->m_nTurnAngle += a ? -8192 : 8192;
                    return 1;
                }
            } else if (steps == 0) {
                if (tryF(a ? 209 : 210))
                    return 1;
            } else if (owner && tryF(a ? 59 : 60)) {
                return 1;
            }
        }
        // Tried after the normal half turns, so shielding is used when those cannot reach the ball
        // and an opponent stands close behind.
        if (MayShieldTurn(this) && tryF(a ? 53 : 54))
            return 1;
        if (IsBallFlyToPlayerAndPlayerFaceBall() && tryF(a ? 69 : 70))
            return 1;
        return 0;
    }
    default:
        return 0;
    }
}

// The running counterpart of GetBallWaitToTurnAction. Most trials here also check the free leg,
// since a running pose seldom allows both feet, and fast chooses separate behaviours for a turn at
// speed.
int8_t CPlayer::GetBallRunToTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn, int frames, int8_t* out,
                                       int8_t fast)
{
    const int type = turn.m_nTurnType;
    const bool receiving = ReceivingFacing(this);
    if (receiving && LetPass(this, dir, out))
        return 1;
    auto tryF = [&](int b) { return TryBehavior(this, param, b, frames); };
    auto tryLF = [&](int b) { return TryLeg(this, param, b, frames); };
    switch (type) {
    case TURN_QUARTER_NEG:
    case TURN_QUARTER_POS: {
        const bool neg = type == TURN_QUARTER_NEG;
        if (receiving && (tryLF(neg ? 61 : 62) || tryLF(neg ? 63 : 64)))
            return 1;
        if (!fast) {
            if (tryF(ByLeg(this, neg ? 43 : 44, neg ? 45 : 46)))
                return 1;
        } else if (tryF(ByLeg(this, neg ? 51 : 52, neg ? 227 : 226))) {
            return 1;
        }
        if (tryLF(neg ? 49 : 50))
            return 1;
        if (IsBallFlyToPlayerAndPlayerFaceBall() && tryLF(neg ? 67 : 68))
            return 1;
        return 0;
    }
    case TURN_HALF_A:
    case TURN_HALF_B: {
        const bool a = type == TURN_HALF_A;
        if (receiving) {
            if (tryLF(a ? 65 : 66))
                return 1;
        } else if (!fast) {
            if (tryLF(a ? 209 : 210)) {
                // Moves the steps into the angle at 4096 each: 2 steps take 8192 off the angle, -2
                // steps add 8192. The angle must be updated before the steps are cleared, or the
                // amount would be lost.
                param->m_nTurnAngle -= param->m_nTurnSteps * 4096;
                param->m_nTurnSteps = 0;
                return 1;
            }
        } else if (tryLF(a ? 57 : 58)) {
            return 1;
        }
        if (MayShieldTurn(this) && tryLF(a ? 53 : 54))
            return 1;
        if (IsBallFlyToPlayerAndPlayerFaceBall() && tryF(a ? 69 : 70))
            return 1;
        return 0;
    }
    default:
        return 0;
    }
}

int8_t CPlayer::GetBallRunWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int frames, int8_t fast)
{
    const int d = CVectorHelper::DirDiff(m_Move.m_nDir, dir);
    const bool owner = GetShareBallOwner() == this;
    auto tryF = [&](int b) { return TryBehavior(this, param, b, frames); };
    auto tryLF = [&](int b) { return TryLeg(this, param, b, frames); };
    // One step off still counts as straight ahead, provided less than one further step (4096) of
    // turn is pending in m_nTurnAngle.
    if (d == 0 || (AbsInt(d) == 1 && AbsInt(param->m_nTurnAngle) <= 4095)) {
        // A player who does not own the ball yet tries the plain dribble first. The owner skips it
        // and carries on from his current behaviour below.
        if (!owner && GetBallDribbleForwardAction(param, fast))
            return 1;
        // With no incoming ball only a running dribble can go on: 2 repeats itself and 3 continues
        // as 73. From any other behaviour there is no answer here.
        if (!IsBallFlyToPlayerAndPlayerFaceBall()) {
            if (m_Move.m_nBehavior == 2)
                return TryBehavior(this, param, 2) ? 1 : 0;
            if (m_Move.m_nBehavior == 3)
                return TryBehavior(this, param, 73) ? 1 : 0;
            return 0;
        }
        return (tryLF(36) || tryF(77)) ? 1 : 0;
    }
    // A 45-degree turn with the ball toward the side of d.
    m_GetBallSearch.m_bLimitBySpeed = 1;
    // The turn is added to param before the trial, so the old values are needed to undo it when
    // the trial fails.
    const int savedSteps = param->m_nTurnSteps, savedAngle = param->m_nTurnAngle;
    const int sign = d < 0 ? 1 : -1;
    int b;
    if (d < 0)
        b = fast ? ByLeg(this, 225, 39) : ByLeg(this, 223, 37);
    else
        b = fast ? ByLeg(this, 224, 40) : ByLeg(this, 222, 38);
    // Steps and angle move together: two steps of 4096 are 8192, 45 degrees, positive for a
    // negative d.
    param->m_nTurnSteps += 2 * sign;
    param->m_nTurnAngle += 8192 * sign;
    // TryBehavior is not used here because the reach has to be replaced between loading the record
    // and checking the contact. Setting it before the load would see it overwritten.
    GetPlayerKeyFrameInfo(b, &param->m_KeyFrame);
    param->m_KeyFrame.m_nBehavior = b;
    param->m_KeyFrame.m_nReach = (int16_t)(fast ? kTurn45ReachFast : kTurn45Reach);
    if (CheckCanCollideBallInFutureEX(param, frames)) {
        // The owner accepts any contact. Someone still reaching for the ball must also pass the
        // direction and speed test below.
        if (owner)
            return 1;
        const M3DXVector3& off = param->m_vContactOffset;
        const int offDir = CVectorHelper::DirFromCoordinate(off.x, off.z);
        const int offLen = CVectorHelper::Distance(off.x, off.z);
        const float real = GetAnimRealFrame(param->m_KeyFrame.m_nAction, (float)param->m_KeyFrame.m_nSecondFrame);
        // A contact that needs him to run faster than half his speed per
        // frame is not taken; a clip without frames counts as one frame.
        const float perFrame = (float)offLen / (real > 0.0f ? real : 1.0f);
        // The contact must lie within 3 steps of the wanted direction and let him cover at least
        // half his speed per frame. At speed 200, an offset of 1200 over 10 real frames gives 120
        // and passes; an offset of 800 gives 80 and does not.
        if (CVectorHelper::DirDiffAbsIn(3, offDir, dir) && perFrame >= m_Move.m_fSpeed / 2.0f)
            return 1;
    }
    // From here on the fallbacks start from the original turn. Behaviour 36 is tried without the
    // extra 45 degrees, 41 and 42 with it, and 35 without it again.
    param->m_nTurnSteps = savedSteps;
    param->m_nTurnAngle = savedAngle;
    if (!IsBallFlyToPlayerAndPlayerFaceBall())
        return 0;
    if (tryLF(36))
        return 1;
    param->m_nTurnSteps += 2 * sign;
    param->m_nTurnAngle += 8192 * sign;
    if (tryF(d < 0 ? 41 : 42))
        return 1;
    param->m_nTurnSteps = savedSteps;
    param->m_nTurnAngle = savedAngle;
    return tryF(35) ? 1 : 0;
}

int8_t CPlayer::GetBallShortPassWithoutBigTurnAction(_PlayerGetBallParam* param, int)
{
    const int ms = GetShareMatchState();
    // In these two match states only one kick is allowed, with no fallback to first-time or aerial
    // passes.
    if (ms == 2 || ms == 3)
        return TryBehavior(this, param, 88) ? 1 : 0;
    // A ball nobody owns gets its own pair first; if that misses, the usual ground passes follow.
    if (!GetShareBallOwner() && TryBehavior(this, param, ByLeg(this, 218, 219)))
        return 1;
    if (TryBehavior(this, param, ByLeg(this, 221, 88)) || TryBehavior(this, param, ByLeg(this, 83, 82)))
        return 1;
    // Facing the ball is enough here; unlike in the turn lists, it need not be flying towards him.
    if (IsPlayerFaceBall() && (TryBehavior(this, param, ByLeg(this, 92, 91)) || TryBehavior(this, param, 93) ||
                               TryBehavior(this, param, 96)))
        return 1;
    return 0;
}

int8_t CPlayer::GetBallShortPassWithTurnAction(_PlayerGetBallParam* param, int dir, TURN_INFO turn)
{
    switch (turn.m_nTurnType) {
    case TURN_QUARTER_NEG:
    case TURN_QUARTER_POS: {
        const bool neg = turn.m_nTurnType == TURN_QUARTER_NEG;
        if (TryLeg(this, param, neg ? 84 : 85))
            return 1;
        if (IsPlayerFaceBall() && (TryBehavior(this, param, neg ? 94 : 95) || TryBehavior(this, param, neg ? 97 : 98)))
            return 1;
        return 0;
    }
    case TURN_HALF_A:
    case TURN_HALF_B: {
        const bool a = turn.m_nTurnType == TURN_HALF_A;
        // The heel pass needs the ball at his own feet and a target almost straight behind, 7 or 8
        // steps of the 8 in a half turn. Otherwise the normal half-turn pass is tried, and either
        // one still has to suit the free leg.
        const bool heel = GetShareBallOwner() == this && AbsInt(CVectorHelper::DirDiff(m_Move.m_nDir, dir)) >= 7 &&
                          m_Move.m_nBallDist <= kHeelPassBallDist;
        const int b = heel ? (a ? 89 : 90) : (a ? 86 : 87);
        if (TryLeg(this, param, b))
            return 1;
        if (IsBallFlyToPlayerAndPlayerFaceBall() && TryBehavior(this, param, 99))
            return 1;
        return 0;
    }
    default:
        return 0;
    }
}

int8_t CPlayer::GetBallLongPassWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int power, int8_t secondKind)
{
    const int d = CVectorHelper::DirDiff(m_Move.m_nDir, dir);
    // With the fallback values 23 and 70, power 10 picks 234 or 103, power 50 the 104/105 pair and
    // power 80 the 108/109 pair.
    const int coef1 = VarOr(kVarLPassCoef1, 23), coef2 = VarOr(kVarLPassCoef2, 70);
    // secondKind bars the low band, so a weak kick of that kind is played with the middle pair
    // instead.
    if (power < coef1 && !secondKind) {
        if (TryBehavior(this, param, ByLeg(this, 234, 103)))
            return 1;
    } else if (AbsInt(d) >= 2) {
        // For a target 2 or more steps off, the side of the target fixes the kicking foot and
        // TryLeg checks that it is free. Straight ahead, the free leg itself chooses the
        // behaviour.
        if (d < 0) {
            if (TryLeg(this, param, power < coef2 ? 105 : 109) || TryBehavior(this, param, 107))
                return 1;
        } else if (TryLeg(this, param, power < coef2 ? 104 : 108) || TryBehavior(this, param, 106)) {
            return 1;
        }
    } else {
        const int b = power < coef2 ? ByLeg(this, 104, 105) : ByLeg(this, 109, 108);
        if (TryBehavior(this, param, b) || TryBehavior(this, param, ByLeg(this, 107, 106)))
            return 1;
    }
    // Shared last resort of all three bands, tried whatever the power.
    return (TryBehavior(this, param, 93) || TryBehavior(this, param, 96)) ? 1 : 0;
}

int8_t CPlayer::GetBallLongPassWithTurnAction(_PlayerGetBallParam* param, int, TURN_INFO turn)
{
    static const int kFirst[5] = {0, 110, 111, 112, 113};
    static const int kSecond[5] = {0, 114, 115, 116, 117};
    const int t = turn.m_nTurnType;
    // The turn type is used directly as an index into the two tables, so this check keeps values
    // outside 1 to 4 from reading past them. Entry 0 is only a filler.
    if (t < 1 || t > 4)
        return 0;
    if (TryLeg(this, param, kFirst[t]) || TryLeg(this, param, kSecond[t]))
        return 1;
    if (!IsBallFlyToPlayerAndPlayerFaceBall())
        return 0;
    if (t == TURN_QUARTER_NEG)
        return (TryBehavior(this, param, 94) || TryBehavior(this, param, 97)) ? 1 : 0;
    if (t == TURN_QUARTER_POS)
        return (TryBehavior(this, param, 95) || TryBehavior(this, param, 98)) ? 1 : 0;
    return TryBehavior(this, param, 99) ? 1 : 0;
}

int8_t CPlayer::GetBallShootWithoutBigTurnAction(_PlayerGetBallParam* param, int dir, int power, int8_t slide)
{
    const int d = CVectorHelper::DirDiff(m_Move.m_nDir, dir);
    const int coef1 = VarOr(kVarShootCoef1, 2), coef2 = VarOr(kVarShootCoef2, 70);
    int b;
    // With the fallbacks 2 and 70, power up to 2 uses the 83/82 pair that the short pass also
    // uses, 50 gives 121 or 120, and 70 already counts as a full shot with 123 or 122.
    if (power <= coef1)
        b = ByLeg(this, 83, 82);
    else if (AbsInt(d) <= 1)
        b = power < coef2 ? ByLeg(this, 121, 120) : ByLeg(this, 123, 122);
    else if (d < 0)
        b = power < coef2 ? 121 : 123;
    else
        b = power < coef2 ? 120 : 122;
    if (TryBehavior(this, param, b))
        return 1;
    if (IsPlayerFaceBall() && (TryBehavior(this, param, ByLeg(this, 92, 91)) || TryBehavior(this, param, 93) ||
                               TryBehavior(this, param, 96)))
        return 1;
    // What follows is reserved for the last part of the pitch, more than 36 m from the centre line
    // at either end.
    if (AbsInt(m_Move.m_vPos.x) <= kPenaltyDepthX)
        return 0;
    // The ball check runs before the threat check. If 129 meets the ball but no opponent is near,
    // the next line loads 125 over it, so param does not keep the unused slide.
    if (slide && TryBehavior(this, param, 129) && NearestThreatClose(this))
        return 1;
    return TryBehavior(this, param, 125) ? 1 : 0;
}

int8_t CPlayer::GetBallShootWithTurnAction(_PlayerGetBallParam* param, int, TURN_INFO turn, int power, int8_t slide)
{
    const int t = turn.m_nTurnType;
    const int coef90 = VarOr(kVarShoot90Coef1, 26);
    // A quarter-turn shot is taken only from a ball coming at him; half turns carry no such
    // demand.
    if ((t == TURN_QUARTER_NEG || t == TURN_QUARTER_POS) && !IsBallFlyToPlayerAndPlayerFaceBall())
        return 0;
    switch (t) {
    case TURN_QUARTER_NEG:
        // Power chooses only the first entry, between a soft and a full kick at the tuned limit
        // (26 by default). The later entries are the same for any power.
        for (int b : {power < coef90 ? 84 : 110, 127, 94, 97})
            if (TryLeg(this, param, b))
                return 1;
        break;
    case TURN_QUARTER_POS:
        for (int b : {power < coef90 ? 85 : 111, 126, 95, 98})
            if (TryLeg(this, param, b))
                return 1;
        break;
    case TURN_HALF_A:
    case TURN_HALF_B: {
        const bool a = t == TURN_HALF_A;
        // The half turns use a fixed limit of 35 instead of the tuned one.
        if (TryLeg(this, param, power < 35 ? (a ? 86 : 87) : (a ? 112 : 113)))
            return 1;
        if (CanDoBikeBehavior() && TryBehavior(this, param, 124))
            return 1;
        break;
    }
    default:
        return 0;
    }
    // Reached only when the list above found nothing, and useful only for this one turn type. If
    // 130 meets the ball but no threat is close, the answer is 0 while param still holds 130, so a
    // caller must not read it then.
    if (t == TURN_QUARTER_NEG && IsPlayerFaceBall() && AbsInt(m_Move.m_vPos.x) > kPenaltyDepthX && slide &&
        TryBehavior(this, param, 130))
        return NearestThreatClose(this) ? 1 : 0;
    return 0;
}

// The side flag of the set-piece kicks: which side of the ball the taker stands.
static bool PlacementSide(CPlayer* p)
{
    CFootBall* ball = p->GetShareBall();
    // Compares the taker and the ball across the pitch and swaps the comparison with the team's
    // side. With the ball at z 100 and the taker at 300, the answer is true for a team with
    // m_bSide set and false for the other.
    const int bz = ball ? ball->GetPosition().z : 0;
    const bool side = p->m_pTeam && p->m_pTeam->m_bSide;
    return side ? bz < p->m_Move.m_vPos.z : p->m_Move.m_vPos.z < bz;
}

static bool OppositeSigns(CPlayer* p)
{
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return false;
    const M3DXVector3& b = ball->GetPosition();
    // The signs differ in two diagonally opposite quarters of the pitch, so those two corners
    // share one kicking behaviour and the other two share the second. Zero counts as positive.
    return (b.x < 0) != (b.z < 0);
}

int8_t CPlayer::GetBallShootInPlacementAction(_PlayerGetBallParam* param, int, TURN_INFO turn, int power)
{
    const int ms = GetShareMatchState();
    if (ms == PLAYER_MATCHSTATE_OPENPLAY)
        return 0;
    // s is 0 or 1 and picks the neighbouring behaviour for the other foot: at power 50,
    // PlacementSide true gives 120 and false gives 121.
    const int s = PlacementSide(this) ? 0 : 1;
    const int coef2 = VarOr(kVarShootCoef2, 70), coef90 = VarOr(kVarShoot90Coef1, 26);
    int b;
    // At a corner the turn type and the power are ignored; only the corner's position decides.
    if (ms == MATCH_STATE_CORNER) {
        b = OppositeSigns(this) ? 123 : 122;
    } else {
        switch (turn.m_nTurnType) {
        case TURN_QUARTER_NEG: b = power < coef90 ? 84 : 110; break;
        case TURN_QUARTER_POS: b = power < coef90 ? 85 : 111; break;
        case TURN_HALF_A: b = power < 35 ? 86 : 112; break;
        case TURN_HALF_B: b = power < 35 ? 87 : 113; break;
        default: b = power < coef2 ? 120 + s : 122 + s; break;
        }
    }
    // Just one behaviour is tried, so an unsuitable leg or a missed ball ends with 0 and no
    // fallback.
    return TryLeg(this, param, b) ? 1 : 0;
}

int8_t CPlayer::GetBallLongPassInPlacementAction(_PlayerGetBallParam* param, int, TURN_INFO turn, int power)
{
    const int ms = GetShareMatchState();
    if (ms == PLAYER_MATCHSTATE_OPENPLAY)
        return 0;
    const bool side = PlacementSide(this);
    const int s = side ? 0 : 1;
    const int coef1 = VarOr(kVarLPassCoef1, 23), coef2 = VarOr(kVarLPassCoef2, 70);
    int b;
    if (ms == MATCH_STATE_CORNER) {
        b = OppositeSigns(this) ? 109 : 108;
    } else if (ms == MATCH_STATE_GOAL_KICK) {
        b = 108 + s;
    } else {
        switch (turn.m_nTurnType) {
        case TURN_QUARTER_NEG: b = 110; break;
        case TURN_QUARTER_POS: b = 111; break;
        case TURN_HALF_A: b = 112; break;
        case TURN_HALF_B: b = 113; break;
        // With the fallbacks 23 and 70, power 10 gives 234 or 103 by side, power 50 gives 104 or
        // 105 and power 80 gives 108 or 109.
        default: b = power < coef1 ? (side ? 234 : 103) : (power < coef2 ? 104 + s : 108 + s); break;
        }
    }
    return TryLeg(this, param, b) ? 1 : 0;
}

int8_t CPlayer::GetBallLobShootAction(_PlayerGetBallParam* param, TURN_INFO turn)
{
    // Half turns have no lob and fall to the default. Only the straight lob chooses its behaviour
    // by the free leg; the quarter turns are fixed and have to pass the leg check.
    switch (turn.m_nTurnType) {
    case TURN_QUARTER_NEG: return TryLeg(this, param, 132) ? 1 : 0;
    case TURN_QUARTER_POS: return TryLeg(this, param, 133) ? 1 : 0;
    case TURN_NONE: return TryBehavior(this, param, ByLeg(this, 233, 102)) ? 1 : 0;
    default: return 0;
    }
}

int8_t CPlayer::GetBallFakeShootOrPassAction(_PlayerGetBallParam* param, int dir)
{
    const int d = CVectorHelper::DirDiff(m_Move.m_nDir, dir);
    // The free leg chooses the pair and the side of dir the member. A dir straight ahead (0) goes
    // with the positive side: 101 for leg -1, otherwise 237.
    const int b = GetLegTypeToDoAction() == -1 ? (d >= 0 ? 101 : 100) : (d < 0 ? 238 : 237);
    return TryBehavior(this, param, b) ? 1 : 0;
}

int8_t CPlayer::CheckBehaviorsForSameDecisionByPreferFoot(_PlayerGetBallParam* param, int behaviorA, int behaviorB)
{
    // The preference only sets the order. B leads for a right-footed player and A for anyone else,
    // and the other one still follows if the first misses the ball.
    const int first = IsPreferFootRight() ? behaviorB : behaviorA;
    const int second = first == behaviorA ? behaviorB : behaviorA;
    return (TryBehavior(this, param, first) || TryBehavior(this, param, second)) ? 1 : 0;
}

int8_t CPlayer::GetBallTackleAction(_PlayerGetBallParam* param, int)
{
    return TryBehavior(this, param, GetLegTypeToDoAction() == -1 ? 220 : 146) ? 1 : 0;
}

// ---- the challenge for a high ball ------------------------------------------------

void CPlayer::BeginDefendMeHigh(M3DXVector3* point)
{
    // Called on the player going for the high ball; the challenger is looked for in the opposing
    // team.
    if (!point || !m_pOpTeam)
        return;
    CFootBall* ball = GetShareBall();
    const int limit = (ball && ball->GetBallState() == FOOTBALL_STATE_CROSS) ? kDefendHighNearCross : kDefendHighNear;
    CPlayer* best = nullptr;
    // Starting from the limit lets one comparison handle both range and nearest. An opponent
    // exactly at the limit is left out, and on equal distance the lower slot wins. A cross doubles
    // the limit from 3072 to 6144.
    int bestDist = limit;
    // Slot 0 is skipped, as are players without a controller and those already busy with a kick or
    // tackle.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* o = m_pOpTeam->GetPlayer(s);
        if (!o || o->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int st = o->m_Move.m_nState;
        if (st == PLAYER_STATE_SHORTPASS || st == PLAYER_STATE_LONGPASS || st == PLAYER_STATE_SHOOT ||
            st == PLAYER_STATE_SLIDETACKLE || st == PLAYER_STATE_TACKLE)
            continue;
        const int d = CVectorHelper::Distance(point->x - o->m_Move.m_vPos.x, point->z - o->m_Move.m_vPos.z);
        if (d < bestDist) {
            bestDist = d;
            best = o;
        }
    }
    if (best)
        best->DoFakeDefendHigh(point);
}

void CPlayer::DoFakeDefendHigh(M3DXVector3* point)
{
    // A player already in behaviours 96 to 99 is left alone, so a repeated call does not restart
    // his header.
    if (!point || InRange(m_Move.m_nBehavior, 96, 99))
        return;
    // In the middle of a turn his present facing is about to change, so the turn's target
    // direction is used. The mask keeps it within the 16 directions.
    int facing = m_Move.m_nDir;
    if (m_Move.m_nState == PLAYER_STATE_TURNON && m_pCurState == &m_StateTurnOn)
        facing = m_StateTurnOn.m_nTargetDir & 15;
    else if (m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL && m_pCurState == &m_StateTurnOnWithBall)
        facing = m_StateTurnOnWithBall.m_nDir & 15;
    // The two attack directions are 8 steps apart, half a circle.
    const int attack = (m_pTeam && m_pTeam->m_bSide) ? 4 : 12;
    const int e = CVectorHelper::DirDiff(facing, attack);
    _PlayerGetBallParam param;
    int b;
    // Each behaviour stands for a turn of about 0, 4 or 8 steps, and the remainder goes into
    // m_nTurnSteps. A difference of 1 gives 96 with 1 step, 5 gives 98 with 1, and 7 gives 99 with
    // -1.
    if (e <= 2) {
        b = 96;
        param.m_nTurnSteps = e;
    } else if (e <= 6) {
        b = 98;
        param.m_nTurnSteps = e - 4;
    } else {
        b = 99;
        param.m_nTurnSteps = e - 8;
    }
    GetPlayerKeyFrameInfo(b, &param.m_KeyFrame);
    param.m_KeyFrame.m_nBehavior = b;
    // No contact check is run for this header. The key frame and offset are filled in by hand and
    // the mark is set so the record can be told from a real contact.
    param.m_bFake = 1;
    const int dx = point->x - m_Move.m_vPos.x, dz = point->z - m_Move.m_vPos.z;
    // The offset is cut to 1500 units in the direction of the point: 2500 away gives a vector of
    // 1500, 1000 away is used in full. The height is then cleared, leaving a move along the
    // ground.
    param.m_vContactOffset = CVectorHelper::Distance(dx, dz) > kDefendHighContact
                                 ? CVectorHelper::Vec3FromCoordinateAndLen(kDefendHighContact, dx, dz)
                                 : M3DXVector3(dx, 0, dz);
    param.m_vContactOffset.y = 0;
    // The header goes toward a pass point in the attack direction.
    M3DXVector3 aim = m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(20000, attack);
    aim.y = 0;
    // Starts as null and is handed on to ShortPass as it stands after the selection, so the header
    // can also go to a point with no receiver.
    CPlayer* receiver = nullptr;
    SelectPassPoint(attack, SELECTPASSPOINT_SHORTPASS, 100, &aim, &receiver);
    // The running state is marked complete before the pass is started, so the order of these two
    // steps matters.
    if (m_pCurState)
        m_pCurState->SetComplete(true);
    ShortPass(&param, 100, &aim, receiver, 0);
}
