/*
 * Runs a goalkeeper who guards his goal and picks the moment for a save. Start resets the dive,
 * save and request counters, and Update then decides the coming catch outcome, deals with a ball
 * he owns, turns him, and either picks a penalty dive or moves him toward his wanted position.
 * While this is still his current state, the save checks follow and may hand over to the save or
 * tackle state or prepare a kick. The parts communicate through the dive code with its chosen
 * flag, the catch type with its decided flag, and the save-committed flag. Behaviour changes pass
 * through a request counter that keeps him from flickering between movements.
 */
#include "src/game/ai/states/PlayerState_GK_GuardMove.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_RunWithBall.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"

namespace {

// The lines are given for one end and tested with Abs or a sign, so both goals share them.
// Measured from the goal line at 135,168, the wanted position stops 800 units short, the ball is
// out 3,000 beyond, and kNearLine to kNearLineMax covers 1,500 units on either side.
enum {
    kGoalLineX = 0x21000,        // 135,168
    kBallOutX = 138168,          // beyond: the ball is out of the keeper's reach
    kFieldZ = 0x15000,           // 86,016
    kMaxDestX = 0x20CE0,         // 134,368
    kFarLength = 0x5000,
    kFarSideZ = 0x4000,
    kAreaNearX = 0x16800,        // 92,160
    kAreaFarX = 0x21400,
    kAreaZ = 0xC500,             // 50,432
    kInAreaSaveX = 135068,
    kNearLine = 133668,
    kNearLineMax = 136668,
    kStandLineX = 134567,
    kSidewaysLine = 133668,
    kSidewaysProbe = 6000,
    kClearanceRange = 38400,
    kOpponentBallHeight = 2000,
    kFacingStep = 0x800,
    kShotRunIndex = 20,
    kBackFarLength = 3999,
    kBlockDoorBackLength = 6001,
    kPassLengthExtra = 14999,
    kMetre = 2560,
    kFrameMs = 33,
    kEntryMs = 50,
    kPenaltyPlacement = 3,
    kShootOutPeriod = 5,
    kDbAttrDefense = 25,
    kDbAttrHandling = 30,
    kDbReadsPenalty = 55,
};

int Abs(int v) { return v < 0 ? -v : v; }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool IsShotKind(int k) { return k == FOOTBALL_STATE_SHOOT || k == FOOTBALL_STATE_LOB_SHOOT; }

// The side saves: dives to one side that keep on sliding after the contact.
bool IsSideSave(int b) { return InRange(b, 155, 160) || InRange(b, 180, 185); }
// These are part of the side saves. Close to the goal line they are the only side saves still
// accepted, but they are refused when the contact lies on the opposite side.
bool IsLosingSave(int b) { return InRange(b, 180, 185); }
bool IsLeftVariant(int b)
{
    return b == 155 || b == 157 || b == 159 || b == 177 || b == 180 || b == 182 || b == 184;
}

int Len2D(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }

// The products need 64 bits: a single coordinate of 135,168 squared is already about 18 billion.
int64_t Dot2D(const M3DXVector3& a, const M3DXVector3& b) { return (int64_t)a.x * b.x + (int64_t)a.z * b.z; }

// A ground vector along v's direction with length len (zero for a zero v).
M3DXVector3 Scaled2D(const M3DXVector3& v, int len)
{
    if (v.x == 0 && v.z == 0)
        return M3DXVector3();
    return CVectorHelper::Vec3FromCoordinateAndLen(len, v.x, v.z);
}

}  // namespace

// --- free function ---------------------------------------------------------------------

int computeRate(int value, int minVar, int maxVar, int rateVar)
{
    const int lo = VarsManager::getVar(minVar);
    const int hi = VarsManager::getVar(maxVar);
    const int rate = VarsManager::getVar(rateVar);
    // An edited table may hold max <= min: then the rate applies only at or
    // below the minimum, so nothing is divided by zero.
    if (hi <= lo)
        return value <= lo ? rate : 0;
    // Clamping keeps the fraction below between 0 and 1, so the result never leaves the span from
    // 0 to the rate.
    const int v = value < lo ? lo : (value > hi ? hi : value);
    // The rate is full at the minimum and falls in a straight line to 0 at the maximum. With
    // minimum 40, maximum 90 and rate 30, a value of 65 gives 15 and a value of 95 gives 0.
    const float f = (float)rate * (1.0f - (float)(v - lo) / (float)(hi - lo));
    return (int)f;
}

// --- links --------------------------------------------------------------------------------

bool CPlayerState_GK_GuardMove::ShootOut() const
{
    return m_pPlayer && m_pPlayer->m_pShare && m_pPlayer->m_pShare->m_nPeriod == kShootOutPeriod;
}

int CPlayerState_GK_GuardMove::MatchState() const { return m_pPlayer ? m_pPlayer->GetShareMatchState() : 0; }

bool CPlayerState_GK_GuardMove::InPenalty() const
{
    // The whole shoot-out period counts, even between kicks when the match state is something
    // else.
    return ShootOut() || MatchState() == MATCH_STATE_PENALTY;
}

// Start records the flag, so this can still hold after the match state has moved on from the
// penalty.
bool CPlayerState_GK_GuardMove::InPenaltyOrFlag() const { return InPenalty() || m_bPenalty; }

int CPlayerState_GK_GuardMove::BallKind() const { return m_pBall ? (int)m_pBall->GetBallState() : 0; }

CPlayer* CPlayerState_GK_GuardMove::BallOwner() const
{
    return (m_pPlayer && m_pPlayer->m_pShare) ? m_pPlayer->m_pShare->m_pBallOwner : nullptr;
}

CPlayer* CPlayerState_GK_GuardMove::LastBallOwner() const
{
    return (m_pPlayer && m_pPlayer->m_pShare) ? m_pPlayer->m_pShare->m_pLastBallOwner : nullptr;
}

int CPlayerState_GK_GuardMove::SideFlag() const
{
    return (m_pPlayer && m_pPlayer->m_pTeam && m_pPlayer->m_pTeam->m_bSide) ? 1 : 0;
}

// Multiplying an x coordinate by this sign makes the keeper's own goal lie on the positive side,
// so one set of limits serves both teams.
int CPlayerState_GK_GuardMove::OwnGoalSign() const { return SideFlag() ? -1 : 1; }

// Directions are sixteenths of a full turn, the top four bits of a 16-bit angle: 4 is 0x4000 and
// 12 is 0xC000, half a turn apart.
int CPlayerState_GK_GuardMove::AttackDir() const { return SideFlag() ? 4 : 12; }

int CPlayerState_GK_GuardMove::BallSpeed() const
{
    if (!m_pBall)
        return 0;
    const _FootBallStatus& s = m_pBall->GetStatus();
    // Speed here is the distance between the last two ball positions, height included. The 64-bit
    // differences keep the squares from overflowing.
    const int64_t dx = s.m_Position.x - s.m_PrevPosition.x;
    const int64_t dy = s.m_Position.y - s.m_PrevPosition.y;
    const int64_t dz = s.m_Position.z - s.m_PrevPosition.z;
    return (int)std::sqrt((double)(dx * dx + dy * dy + dz * dz));
}

bool CPlayerState_GK_GuardMove::IsTeamMate(const CPlayer* p) const
{
    // The keeper himself does not count as his own team-mate, and a null player is neither
    // team-mate nor opponent.
    return p && p != m_pPlayer && p->m_pTeam == m_pPlayer->m_pTeam;
}

bool CPlayerState_GK_GuardMove::IsOpponent(const CPlayer* p) const
{
    return p && p->m_pTeam != m_pPlayer->m_pTeam;
}

int CPlayerState_GK_GuardMove::GetBallBufferIndex() { return m_pBall ? m_pBall->m_nCurFrame : 0; }

void CPlayerState_GK_GuardMove::Stop()
{
    // The float speed and the velocity must go with the integer speed, because
    // GetMoveBehaviorAndSpeed reads both on its next run. The behaviour stays as it is, so callers
    // ask for 150 separately.
    m_pMotion->m_nSpeed = 0;
    m_pMotion->m_fSpeed = 0.0f;
    m_pMotion->m_vVelocity = M3DXVector3();
}

bool CPlayerState_GK_GuardMove::RequestBehavior(int b)
{
    // True means that b is playing when the method returns. False means the request is still being
    // counted, and the caller has to cope with the old behaviour for now.
    if (m_pMotion->m_nBehavior == b)
        return true;
    if (!CheckSetBehavior(b))
        return false;
    m_pPlayer->SetBehavior(b, 1);
    return true;
}

float CPlayerState_GK_GuardMove::RealFrames(const _PlayerKeyFrameInfo& rec, int frames)
{
    return m_pPlayer->GetAnimRealFrame(rec.m_nAction, (float)frames);
}

M3DXVector3 CPlayerState_GK_GuardMove::HandPoint(int behavior, int contactFrame, int angle)
{
    M3DXVector3 h = KeeperHandPos(m_pPlayer, behavior, contactFrame);
    // A full turn is 65,536 angle units, or 10,430.378 per radian. Subtracting from 0xFFFF
    // reverses the sense of rotation: 0x4000 becomes 49,151 units, about 4.712 radians. The height
    // is left alone because he turns about the vertical axis.
    const float rad = (float)(0xFFFF - (angle & 0xFFFF)) / 10430.3783491f;
    const float c = std::cos(rad), s = std::sin(rad);
    return M3DXVector3((int32_t)(h.x * c + h.z * s), h.y, (int32_t)(-h.x * s + h.z * c));
}

// --- small operations ------------------------------------------------------------------------

bool CPlayerState_GK_GuardMove::CheckSetBehavior(int b)
{
    // False here means there is nothing to change, not that b was refused. RequestBehavior tests
    // this case first and answers true.
    if (m_pMotion->m_nBehavior == b) {
        m_nLastBehavior = b;
        m_nBehaviorRequests = 0;
        return false;
    }
    // A change is granted once calls for the same b have reached kBehaviorRequests; a call for a
    // different one starts again at 1. If the limit were 3, the first two calls would return false
    // and the third true, after which the count returns to 0.
    if (b == m_nLastBehavior) {
        if (++m_nBehaviorRequests >= kBehaviorRequests) {
            m_nBehaviorRequests = 0;
            return true;
        }
        return false;
    }
    m_nLastBehavior = b;
    m_nBehaviorRequests = 1;
    return false;
}

bool CPlayerState_GK_GuardMove::IsTestPosMoveToGoal(M3DXVector3 point, M3DXVector3 motion, bool sideFlag)
{
    if (motion.x == 0 && motion.z == 0)
        return false;
    const int g = sideFlag ? -kGoalLineX : kGoalLineX;
    // The two angles run from the point to z 16,384 and -16,384 on the goal line, and the motion
    // counts as goalward when its angle lies between them. A zero motion has no angle and was
    // turned away above.
    const int a1 = CVectorHelper::DegreeFromCoordinate(g - point.x, 16384 - point.z);
    const int a2 = CVectorHelper::DegreeFromCoordinate(g - point.x, -16384 - point.z);
    const int m = CVectorHelper::DegreeFromCoordinate(motion.x, motion.z);
    return CVectorHelper::DegreeBetween(m, a1, a2, false);
}

void CPlayerState_GK_GuardMove::setupGKSaveCatchTypeParam(_State_Param_GK_Save* record)
{
    if (record)
        record->m_nCatchType = m_nCatchType;
    // The outcome is used up by this save. Clearing the flag lets computeCatchType roll afresh for
    // the next one, and a null record simply discards the present outcome.
    m_bCatchTypeDecided = 0;
}

void CPlayerState_GK_GuardMove::computeCatchType()
{
    const int kind = BallKind();
    // The frame index times 50 gives the flight time in milliseconds, so index 12 means 600. This
    // test stands before the decided check so that a long flight turns even an already rolled
    // fumble or deflection into a catch.
    if (IsShotKind(kind) && GetBallBufferIndex() * kEntryMs > VarsManager::getVar(VAR_MAX_FLY_TIME_FOR_REFLECT)) {
        m_nCatchType = kCatchCatch;
        m_bCatchTypeDecided = 1;
        return;
    }
    // The roll is kept until a save uses it or Start clears it. Rolling anew on each update would
    // let the outcome change while the ball is on its way.
    if (m_bCatchTypeDecided)
        return;
    const _PlayerDataBase* db = m_pPlayer->m_pDataBase;
    // Without a database record both values are 0, which with minimums of 0 or more gives the full
    // fumble and deflection rates.
    const int defense = db ? db->data[kDbAttrDefense] : 0;
    const int handling = db ? CTeam::CalculateGoalHandlingStat(defense, db->data[kDbAttrHandling]) : 0;
    const int fault = computeRate(handling, VAR_HANDLING_MIN, VAR_HANDLING_MAX, VAR_HANDFAULT_RATE);
    const int deflect = computeRate(defense, VAR_DEFENSE_MIN, VAR_DEFENSE_MAX, VAR_REFLECT_RATE);
    const int e = Math::Random(0, 100);
    const int r = Math::Random(0, 100);
    // The setting is one higher than the catch type it forces, because 0 means no forcing.
    // Otherwise the fumble is tested first: with fault 10 and deflect 30, e = 5 fumbles whatever r
    // is, while e = 50 with r = 20 deflects.
    const int forced = VarsManager::getVar(VAR_GK_FORCE_CATCH_TYPE);
    if (forced != 0)
        m_nCatchType = forced - 1;
    else if (e < fault)
        m_nCatchType = kCatchFumble;
    else if (r < deflect)
        m_nCatchType = kCatchDeflect;
    else
        m_nCatchType = kCatchCatch;
    m_bCatchTypeDecided = 1;
}

void CPlayerState_GK_GuardMove::setupLateralSpeed(int d)
{
    _PlayerMove& mv = *m_pMotion;
    int speed = mv.m_nSpeedStep;
    bool shootUp = true, farUp = true;
    // The two settings can switch the doubling off for team 1 alone; other teams keep it.
    if (m_pPlayer->GetTeamID() == 1) {
        shootUp = VarsManager::getVar(VAR_SPEEDUP_IF_SHOOT) != 0;
        farUp = VarsManager::getVar(VAR_SPEEDUP_IF_FAR) != 0;
    }
    // Both reasons together still double the speed just once. A step of 100 with a coefficient of
    // 120 percent gives 240 when doubled and 120 when not.
    if ((IsShotKind(BallKind()) && shootUp) || (d > 8192 && farUp))
        speed *= 2;
    mv.m_nSpeed = speed * VarsManager::getVar(VAR_LAT_SPEED_COEF) / 100;
}

void CPlayerState_GK_GuardMove::GetDirection(int8_t flag)
{
    if (MatchState() == MATCH_STATE_PENALTY)
        return;
    // With the flag set, his facing freezes during a shot if a code outside -7 to 7, such as 8 or
    // 10, is left over and no dive is chosen. The -1 from Start lies inside the range and does not
    // freeze him.
    if (flag && BallKind() == FOOTBALL_STATE_SHOOT && !InRange(m_nDiveCode, -7, 7) && !m_bDiveChosen)
        return;
    _PlayerMove& mv = *m_pMotion;
    int target = mv.m_nBallAngle & 0xFFFF;
    // In behaviours 2 and 3 he faces where he is going; in the others he faces the ball. At his
    // destination there is no direction to take, so the ball angle stands.
    if (mv.m_nBehavior == 2 || mv.m_nBehavior == 3) {
        const M3DXVector3 d = mv.m_vDest - mv.m_vPos;
        if (d.x != 0 || d.z != 0)
            target = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
    }
    // He turns at most 0x800, or 11.25 degrees, per call. From 0x1000 toward 0x3000 he passes
    // 0x1800, 0x2000 and 0x2800 and lands exactly on the target at the fourth call.
    const int diff = CVectorHelper::DegreeDiff(mv.m_nAngle, target);
    int angle;
    if (Abs(diff) <= kFacingStep)
        angle = target;
    else
        angle = mv.m_nAngle + (diff > 0 ? kFacingStep : -kFacingStep);
    // The mask wraps the angle past a full turn. The direction must be renewed along with it,
    // because the save and movement checks compare directions rather than angles.
    mv.m_nAngle = (uint16_t)(angle & 0xFFFF);
    mv.m_nDir = (uint16_t)((mv.m_nAngle >> 12) & 15);
}

// --- Start and Update ---------------------------------------------------------------------

void CPlayerState_GK_GuardMove::Start(void* param)
{
    CPlayerState::Start(param);
    m_bDiveChosen = 0;
    m_nDiveCode = -1;
    // Always complete: the player core keeps updating the keeper's guard.
    SetComplete(true);
    m_nPrevBallKind = 0;
    m_nHoldCountdown = -1;
    const int b = m_pMotion->m_nBehavior;
    // Movement behaviours and 150 carry on so that entering the state does not break his stride.
    // From 138, getting up, he goes to 150 at once; from anything else the change depends on the
    // request counter.
    if (!(b == 2 || b == 3 || InRange(b, 11, 15) || b == 150)) {
        if (CheckSetBehavior(150) || b == 138)
            m_pPlayer->SetBehavior(150, 1);
    }
    m_bSaveCommitted = 0;
    m_bPenaltyRead = 0;
    // Reset after the request above, so that nothing counted before or during Start shortens the
    // wait for the first change in Update.
    m_nBehaviorRequests = -1;
    m_nLastBehavior = -1;
    m_pMotion->m_vPos.y = 0;
    m_bPenalty = InPenalty() ? 1 : 0;
    m_bCatchTypeDecided = 0;
}

void CPlayerState_GK_GuardMove::Update()
{
    CPlayer* pl = m_pPlayer;
    if (!pl || !m_pBall)
        return;
    // The intended outcome of the coming save.
    computeCatchType();
    if (VarsManager::getVar(VAR_GOAL_OPTIM) == 2)
        return;
    // 2. The ball is beyond the goal line.
    const M3DXVector3 ball = m_pBall->GetPosition();
    // He gives up here: his current command is marked complete, and neither positioning nor save
    // checks run while the ball is this far out.
    if (Abs(ball.x) > kBallOutX) {
        if (pl->m_pCurCommand)
            pl->m_pCurCommand->SetComplete(true);
        Stop();
        if (CheckSetBehavior(150))
            pl->SetBehavior(150, 1);
        return;
    }
    // 3. The keeper has the ball.
    if (BallOwner() == pl) {
        HandleOwnBall();
        return;
    }
    // Face the ball; in a penalty choose the dive, else keep position.
    GetDirection(1);
    // A chosen dive also suspends positioning, so he does not walk away from the spot he will dive
    // from.
    if (InPenalty() && pl->GetSharePlacementState() == kPenaltyPlacement)
        CheckPenaltyDive();
    else if (!m_bDiveChosen)
        GetMoveBehaviorAndSpeed();
    // 6. Back-pass rule: a team-mate's kick is never caught.
    if (pl->m_pCurState == this) {
        CPlayer* owner = BallOwner();
        CPlayer* p = owner ? owner : LastBallOwner();
        if (IsTeamMate(p) && p->m_nSlot >= 1 && !m_pBall->m_bLastTouchNotFoot) {
            // A ball still owned by the team-mate is left to him. He goes to kick it once it is
            // loose, when the last owner stands in for the current one.
            if (!IsTeamMate(owner))
                CheckKickSameTeamBallAction();
        } else {
            CheckSaveBallAction();
        }
    }
    m_nPrevBallKind = BallKind();
}

void CPlayerState_GK_GuardMove::HandleOwnBall()
{
    CPlayer* pl = m_pPlayer;
    // A captured ball is just held in behaviour 161; the passing code below is for a ball he owns
    // but has not captured.
    if (m_pBall->GetCapture() == pl) {
        if (m_pMotion->m_nBehavior != 161)
            pl->SetBehavior(161, 1);
        return;
    }
    // A ball at his feet beyond the goal line or a touch line while play is
    // stopped has gone out: it is dead and the referee restarts the match, so
    // the keeper neither passes it nor goes after it. He stands in his guard
    // stance until the restart takes the ball away from him. (A ball set
    // down inside the lines for a restart he takes is still passed on.)
    const M3DXVector3 at = m_pBall->GetPosition();
    if (MatchState() != MATCH_STATE_NORMAL && (Abs(at.x) > kGoalLineX || Abs(at.z) > kFieldZ)) {
        Stop();
        RequestBehavior(150);
        return;
    }
    // The ball at his feet: he passes it on.
    SetComplete(true);
    const _CPUDecision d = CPlayerState_GK_RunWithBall::DoDecisionEX(pl);
    _CmdParam_Pass rec;
    // A score below 1 means no usable decision, so he plays short to whoever PlayerNear finds from
    // slot 2. With no such player, or with a decision that lacks a target, nothing is ordered in
    // this update.
    if (d.m_nScore < 1) {
        CPlayer* r = PlayerNear(pl, 2);
        if (!r)
            return;
        rec.m_pReceiver = r;
        rec.m_vTarget = r->m_Move.m_vPos;
        pl->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
        return;
    }
    if (!d.m_pTarget)
        return;
    rec.m_pReceiver = d.m_pTarget;
    rec.m_vTarget = d.m_vTarget;
    if (d.m_nType == CPU_DECIDE_SHORTPASS) {
        pl->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
    } else if (d.m_nType == CPU_DECIDE_LONGPASS) {
        const M3DXVector3 to = d.m_pTarget->m_Move.m_vPos - m_pBall->GetPosition();
        // A long pass to a receiver within this distance is played short instead. With VAR_DMIN at
        // 10 the limit is 10 * 2560 + 14999 = 40,599 units.
        const int limit = VarsManager::getVar(VAR_DMIN) * kMetre + kPassLengthExtra;
        pl->SetCommand(Len2D(to) > limit ? PLAYER_COMMAND_LONGPASS : PLAYER_COMMAND_SHORTPASS, &rec);
    }
}

int CPlayerState_GK_GuardMove::ReadPenaltyDive(const M3DXVector3& dest)
{
    // The side limits are wider for a high ball. A shot arriving at z 3,500 gives 4 at height
    // 1,000 but the central 0 at height 5,000; at z -3,500 and height 1,000 it gives 10.
    if (dest.y < 4201) {
        if (dest.z >= 3001)
            return 4;
        if (dest.z < -3000)
            return 10;
        return 8;
    }
    if (dest.z > 4000)
        return 2;
    if (dest.z < -4000)
        return 14;
    return 0;
}

int CPlayerState_GK_GuardMove::GuessPenaltyDive(int d, int second, int previous)
{
    // The second number must come from the range CheckPenaltyDive picks for this d, or the
    // thresholds do not fit: 10 for 0, 4 and 8, and 30,000 for the rest. So d 4 with 7 gives 0, d
    // 6 with 15,000 gives 4, and d 2 with 15,000 gives 10.
    if (d == 8 || d == 0 || d == 4)
        return second < 6 ? 8 : 0;
    if (InRange(d, 5, 7))
        return second < 10000 ? 6 : (second < 20000 ? 4 : 2);
    if (second < 10000)
        return 8;
    if (second < 20000)
        return 10;
    if (second < 30000)
        return 12;
    return previous;
}

void CPlayerState_GK_GuardMove::CheckPenaltyDive()
{
    CPlayer* pl = m_pPlayer;
    if (pl->m_pInput) {
        // A human keeper dives where his pad points when the kick is taken.
        if (BallKind() == FOOTBALL_STATE_NONE) {
            // This is overwritten on each call until the ball leaves the NONE state, so the last
            // direction held before the kick is the one that counts.
            m_nDiveCode = pl->m_pInput->GetDirectionCache();
            m_bDiveChosen = 1;
        }
        return;
    }
    // This may replace a dive guessed before the kick. The flag is set before the chance is
    // rolled, so a failed attempt is not repeated until Start clears it.
    if (ShootOut() && BallKind() == FOOTBALL_STATE_SHOOT && !m_bPenaltyRead) {
        m_bPenaltyRead = 1;
        const _PlayerDataBase* db = pl->m_pDataBase;
        if (db && db->data[kDbReadsPenalty] != 0 && Math::Random(100) < 10) {
            M3DXVector3 dest;
            int frame = 0;
            m_pBall->GetBallCurrentDest(&dest, &frame);
            // The codes name the sides as the keeper of the +x goal sees
            // them (his left at +z); the keeper of the -x goal reads the
            // shot mirrored so that he dives toward it.
            if (SideFlag())
                dest.z = -dest.z;
            m_nDiveCode = ReadPenaltyDive(dest);
            m_bDiveChosen = 1;
        }
    }
    // The guess falls on the first call and is then kept, so he does not change his mind from
    // update to update.
    if (!m_bDiveChosen) {
        const int d = Math::Random(8);
        const int second = (d == 8 || d == 0 || d == 4) ? Math::Random(10) : Math::Random(30000);
        m_nDiveCode = GuessPenaltyDive(d, second, m_nDiveCode);
        m_bDiveChosen = 1;
    }
}

// --- positioning -----------------------------------------------------------------------------------

void CPlayerState_GK_GuardMove::GetMoveBehaviorAndSpeed()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // 1.
    const int ms = MatchState();
    // During the shoot-out he moves in the penalty match state alone. Otherwise he stays put for
    // kick-off, corner and repositioning.
    if (ShootOut()) {
        if (ms != MATCH_STATE_PENALTY)
            return;
    } else if (ms == MATCH_STATE_KICK_OFF || ms == MATCH_STATE_CORNER || ms == MATCH_STATE_REPOSITION) {
        return;
    }
    // 2.
    const M3DXVector3 ball = m_pBall->GetPosition();
    if (Abs(ball.x) > kGoalLineX || Abs(ball.z) > kFieldZ) {
        // Flag 0 skips the freeze during a shot, so he keeps turning after a ball that has crossed
        // a line.
        GetDirection(0);
        Stop();
        return;
    }
    // 3.
    if (mv.m_nBehavior == 150) {
        // After an arrival he stands still for the hold time before a new position is looked at,
        // which stops him from shuffling after each small movement of the ball.
        if (m_nHoldCountdown > 0) {
            --m_nHoldCountdown;
            return;
        }
    } else {
        m_nHoldCountdown = 0;
    }
    // 4.
    const bool rushing = mv.m_nCommand == PLAYER_COMMAND_GK_RUSHOUT;
    // On a rush-out the destination belongs to the command and must not be overwritten. The limits
    // below still apply to it.
    if (!rushing)
        mv.m_vDest = KeeperNeedPosition(pl);
    if (mv.m_vDest.x > kMaxDestX)
        mv.m_vDest.x = kMaxDestX;
    if (mv.m_vDest.x < -kMaxDestX)
        mv.m_vDest.x = -kMaxDestX;
    M3DXVector3 M = mv.m_vDest - mv.m_vPos;
    M.y = 0;
    const int L = Len2D(M);
    const int toDir = CVectorHelper::DirFromCoordinate(M.x, M.z);
    const int turn = CVectorHelper::DirDiff(mv.m_nDir, toDir);
    const int kind = BallKind();
    // 5.
    bool far = (IsShotKind(kind) || kind == 17) ? L > kFarLength : rushing;
    // Far makes him run whatever way he faces, and a sideways gap of more than 16,384 units is
    // enough for it, even without a shot or a rush-out.
    if (Abs(mv.m_vDest.z - mv.m_vPos.z) > kFarSideZ)
        far = true;
    // 6. Arrival.
    if (L <= (int)mv.m_nSpeedWalk) {
        // What is left is no more than one walking step, so he counts as arrived instead of
        // stepping past the point and back.
        Stop();
        if (mv.m_nBehavior != 150) {
            if (CheckSetBehavior(150))
                pl->SetBehavior(150, 1);
            // The hold takes effect once 150 is really playing. While that request is still being
            // counted, the next call clears the countdown and the next arrival sets it again.
            m_nHoldCountdown = kHoldFrames;
        }
        return;
    }
    // 7.
    const int prevBehavior = mv.m_nBehavior;
    const int sprint = mv.m_nSpeedFast, run = mv.m_nSpeedRun, runLow = mv.m_nSpeedRunLow, walk = mv.m_nSpeedWalk;
    const int factor = mv.m_nBackPercent;
    // The turn is in sixteenths, 22.5 degrees each: straight ahead he may sprint, up to 45 degrees
    // off he may run, and beyond that he is held to the low run plus the walk.
    const int cap = turn == 0 ? sprint : (Abs(turn) <= 2 ? run : runLow + walk);
    const bool blockDoor = KeeperBlockDoor(pl);
    int speed = 0;
    bool runs = false;
    // This branch ends in a run, except when KeeperBlockDoor holds with no shot, no far distance
    // and no run already in progress; then he advances in behaviour 13 at step speed.
    if (Abs(turn) <= 2 || far) {
        if (IsShotKind(kind) && GetBallBufferIndex() > kShotRunIndex && L > 4 * sprint)
            runs = true;
        else if (blockDoor && !far && prevBehavior != 2 && prevBehavior != 3 && !IsShotKind(kind)) {
            RequestBehavior(13);
            speed = mv.m_nSpeedStep;
        } else
            runs = true;
    } else {
        // With the ball in the other half there is time to turn and run back, so a long way is not
        // covered sideways or backwards unless a shot, long pass or cross is on its way.
        const bool inOppHalf = SideFlag() ? ball.x > 0 : ball.x < 0;
        if (L > 4 * sprint && Abs(turn) <= 5 && !blockDoor && inOppHalf && !IsShotKind(kind) &&
            kind != FOOTBALL_STATE_LONG_PASS && kind != FOOTBALL_STATE_CROSS) {
            runs = true;
        } else if (InRange(turn, -5, -3)) {
            // Ways 67.5 to 112.5 degrees off his facing are covered sideways, in 11 for negative
            // turns and 12 for positive ones. The speed applies even while the behaviour request
            // is still being counted.
            setupLateralSpeed(L);
            speed = mv.m_nSpeed;
            RequestBehavior(11);
        } else if (InRange(turn, 3, 5)) {
            setupLateralSpeed(L);
            speed = mv.m_nSpeed;
            RequestBehavior(12);
        } else {
            // What remains lies behind him. With walk 100, run 200 and a factor of 70 percent, the
            // slow retreat is 70 and plays 14, while the quick one is 140 and plays 15.
            const int backWalk = walk * factor / 100;
            if (prevBehavior == 2 || prevBehavior == 3)
                speed = runLow;
            else if (L < kBlockDoorBackLength && blockDoor)
                speed = backWalk;
            else
                speed = run * factor / 100;
            RequestBehavior(speed > backWalk ? 15 : 14);
        }
    }
    if (runs) {
        // Limiting the step to the remaining distance keeps him from running past his destination.
        speed = L < cap ? L : cap;
        // Until behaviour 3 is granted he still plays the old movement, so both speeds are held at
        // the low run.
        if (!RequestBehavior(3)) {
            speed = runLow;
            mv.m_fSpeed = (float)runLow;
        }
        if (far && L <= kBackFarLength && speed > run) {
            speed = run;
            if (mv.m_fSpeed > (float)run)
                mv.m_fSpeed = (float)run;
        }
    }
    // 8. Float speed.
    const int b = mv.m_nBehavior;
    if (b == 13 || b == 14 || b == 15) {
        if (mv.m_fSpeed > (float)speed)
            mv.m_fSpeed = (float)speed;
    }
    // A negative product means that his present velocity points away from the new way. If he is
    // also fast, the float speed is cut below so that the old pace is not carried into the
    // reversed movement.
    const bool against = Dot2D(M, mv.m_vVelocity) < 0;
    const bool fast = (b == 14 || b == 15) ? mv.m_fSpeed > (float)run : mv.m_fSpeed >= (float)run;
    if (against && fast) {
        const bool switched = b != prevBehavior;
        if (switched && b == 3)
            mv.m_fSpeed = (float)walk;
        else if (switched && InRange(b, 11, 14))
            mv.m_fSpeed = (float)runLow;
        else if (b == 15)
            mv.m_fSpeed = (float)(walk * factor / 100);
    }
    // 9.
    mv.m_nSpeed = speed;
    mv.m_vVelocity = Scaled2D(M, speed);
    // He still plays 150 because the new movement has not been granted yet. He creeps toward the
    // ball at half the low run instead of gliding to his destination at full speed.
    if (mv.m_nBehavior == 150 && speed > runLow / 2) {
        mv.m_nSpeed = runLow / 2;
        mv.m_fSpeed = (float)(runLow / 2);
        mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(runLow / 2, mv.m_nBallAngle & 0xFFFF);
    }
}

// --- the save checks ------------------------------------------------------------------------------------

void CPlayerState_GK_GuardMove::CheckSaveBallAction()
{
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 ball = m_pBall->GetPosition();
    // 1.
    if (Abs(ball.x) > kGoalLineX || Abs(ball.z) > kFieldZ)
        return;
    // More than six sixteenths, 135 degrees, means that the ball is behind him, and no save or
    // kick is tried.
    if (Abs(CVectorHelper::DirDiff(mv.m_nDir, mv.m_nBallDir)) > 6)
        return;
    // 2. His own penalty area.
    const int s = OwnGoalSign();
    // For a keeper of the -x goal the sign is -1, so a ball at x -100,000 is tested as 100,000 and
    // lies between 92,160 and 136,192.
    const bool inBox = s * ball.x > kAreaNearX && s * ball.x < kAreaFarX && Abs(ball.z) < kAreaZ;
    // 3. A penalty dive already chosen.
    if (InPenalty() && m_bDiveChosen) {
        // Code 8 goes to DoWard and -1 stands for no dive. Either way the ordinary save checks are
        // skipped while a penalty dive is chosen.
        if (m_nDiveCode == 8)
            DoWard();
        else if (m_nDiveCode != -1)
            DoFakeSave((int)m_nDiveCode);
        return;
    }
    // 4.
    if (inBox) {
        if (m_bDiveChosen && m_nDiveCode != -1) {
            if (m_nDiveCode == 8)
                DoWard();
            else
                DoFakeSave((int)m_nDiveCode);
            return;
        }
        if (ShootOut())
            return;
        M3DXVector3 ahead = ball;
        m_pBall->GetFutureFramePos(7, &ahead);
        // The ball must still be in the area seven frames ahead; if it is leaving, he is treated
        // as outside. The second call below does nothing when the first has committed a save.
        if (s * ahead.x > kAreaNearX && Abs(ahead.z) <= kAreaZ - 1) {
            GetSaveBallAction_InForbidden();
            GetSaveBallAction_InForbidden_AfterChangeDir();
            return;
        }
    }
    GetSaveBallAction_OutForbidden();
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_InForbidden()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3 ball = m_pBall->GetPosition();
    // 1.
    if (m_bSaveCommitted || Abs(ball.x) > kInAreaSaveX || MatchState() != MATCH_STATE_NORMAL)
        return;
    // A ball more than 90 degrees off his facing is left to the AfterChangeDir step, which may
    // turn him and call this method again.
    if (Abs(CVectorHelper::DirDiff(mv.m_nDir, mv.m_nBallDir)) > 4)
        return;
    // 2. Reaction delay against human shooters.
    CPlayer* last = LastBallOwner();
    // The delay applies when the other team has human players and an opponent touched the ball
    // last. A setting of 6 holds him back until the flight has lasted 198 ms.
    if (pl->m_pOpTeam && pl->m_pOpTeam->GetMyTeamInputCount() > 0 && IsOpponent(last) && m_pBall->m_bFlightTimed &&
        m_pBall->m_nFlightMs < VarsManager::getVar(VAR_GK_SHOOTING_DELAY) * kFrameMs)
        return;
    // 3. Back-pass rule.
    CPlayer* owner = BallOwner();
    CPlayer* p = owner ? owner : last;
    // This is the same rule as in Update, checked again before any hand save. OutForbidden then
    // kicks a loose ball and leaves an owned one to the team-mate.
    if (IsTeamMate(p) && p->m_nSlot >= 1 && !m_pBall->m_bLastTouchNotFoot) {
        GetSaveBallAction_OutForbidden();
        return;
    }
    // 4.
    _PlayerGetBallParam param;
    if (!KeeperSaveBallAction(pl, &param, 0, m_nCatchType)) {
        DoAllFakeSave(1, false);
        return;
    }
    // 5.
    const _PlayerKeyFrameInfo& rec = param.m_KeyFrame;
    const int B = rec.m_nBehavior;
    // H is where his hands will be at the contact frame, and C adds the offset still to be covered
    // to reach the ball. Both depend on his present angle, so he must be turned before this point.
    const M3DXVector3 H = mv.m_vPos + HandPoint(B, ContactFrame(rec), mv.m_nAngle);
    const M3DXVector3 C = H + param.m_vContactOffset;
    // The contact itself must lie in his area, even when he and the ball are inside it now.
    if (Abs(C.x) < kAreaNearX || Abs(C.z) > kAreaZ)
        return;
    // 6. An attacker stands between him and the ball's way: he dives instead.
    if (mv.m_nCommand != PLAYER_COMMAND_GK_RUSHOUT) {
        if (owner) {
            if (CVectorHelper::CalculateShadowPointSideInfo(ball, owner->m_Move.m_vPos, mv.m_vPos) == 1) {
                DoAllFakeSave(1, false);
                return;
            }
        } else if (ball.y < kOpponentBallHeight && pl->m_pOpTeam) {
            // For a loose low ball, just the active opponents closer to it than he is can block
            // the way.
            const int mine = Len2D(ball - mv.m_vPos);
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
                CPlayer* o = pl->m_pOpTeam->GetPlayer(slot);
                if (!o || o->m_nControl == PLAYER_CONTROL_NONE)
                    continue;
                if (Len2D(ball - o->m_Move.m_vPos) >= mine)
                    continue;
                if (CVectorHelper::CalculateShadowPointSideInfo(ball, o->m_Move.m_vPos, mv.m_vPos) == 1) {
                    DoAllFakeSave(1, false);
                    return;
                }
            }
        }
    }
    // 7. A side save whose contact lies on the other side.
    const M3DXVector3& off = param.m_vContactOffset;
    if (IsSideSave(B) || B == 176 || B == 177) {
        const int sideAngle = (mv.m_nAngle + (IsLeftVariant(B) ? -0x4000 : 0x4000)) & 0xFFFF;
        const M3DXVector3 side = CVectorHelper::Vec3FromDegreeAndLen(4096, sideAngle);
        // A negative product puts the contact on the side opposite to the dive. Only 180 to 185
        // are refused for it; the other side saves go on.
        if (Dot2D(off, side) < 0 && IsLosingSave(B)) {
            DoAllFakeSave(1, false);
            return;
        }
    }
    // 8.
    const int cx = Abs(C.x);
    if (!IsSideSave(B)) {
        const int cur = mv.m_nBehavior;
        // This looks at the behaviour he is playing now, not at the save that was found. From
        // these he makes no such save with the contact beyond 134,567.
        const bool stand = cur == 151 || cur == 152 || cur == 154 || cur == 165 || cur == 166 || cur == 173;
        if (stand && cx > kStandLineX) {
            DoAllFakeSave(1, false);
            return;
        }
    } else if (!(cx < kGoalLineX && (cx < kNearLine || cx > kNearLineMax))) {
        // A side save with its contact at 130,000 passes without this test. At 134,000 it must be
        // one of 180 to 185 and must not carry him toward the goal mouth; at 137,000 it is
        // refused.
        const bool bandOk = InRange(cx, kNearLine, kNearLineMax) && IsLosingSave(B) &&
                            !IsTestPosMoveToGoal(mv.m_vPos, C - mv.m_vPos, SideFlag() != 0);
        if (!bandOk) {
            DoAllFakeSave(1, false);
            return;
        }
    }
    // 9.
    M3DXVector3 offset = off;
    // For these two saves the height still to be covered is held between 0 and 500, so an offset
    // of 730 becomes 500.
    if (B == 165 || B == 173)
        offset.y = offset.y < 0 ? 0 : (offset.y > 500 ? 500 : offset.y);
    StartSave(offset, rec, 0, 0);
    m_bDiveChosen = 0;
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_InForbidden_AfterChangeDir()
{
    _PlayerMove& mv = *m_pMotion;
    // This takes up exactly the facings that the first attempt turned away, and never follows a
    // committed save.
    if (m_bSaveCommitted || Abs(CVectorHelper::DirDiff(mv.m_nDir, mv.m_nBallDir)) <= 4)
        return;
    // One probe past 133,668 is enough. If he faces along the line at x 130,000, the probe on the
    // goal side reaches 136,000.
    const M3DXVector3 right = mv.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(kSidewaysProbe, (mv.m_nAngle + 0x4000) & 0xFFFF);
    const M3DXVector3 left = mv.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(kSidewaysProbe, (mv.m_nAngle - 0x4000) & 0xFFFF);
    if (Abs(right.x) <= kSidewaysLine && Abs(left.x) <= kSidewaysLine)
        return;
    // He stands sideways on his line: try once more facing straight out.
    const uint16_t dir = mv.m_nDir, angle = mv.m_nAngle;
    mv.m_nDir = (uint16_t)AttackDir();
    mv.m_nAngle = (uint16_t)(AttackDir() << 12);
    GetSaveBallAction_InForbidden();
    // Without a save the turn was just a trial and is undone, so he does not snap round visibly.
    // After a save both values stay, since the contact was worked out from them.
    if (!m_bSaveCommitted) {
        mv.m_nDir = dir;
        mv.m_nAngle = angle;
    }
}

void CPlayerState_GK_GuardMove::GetSaveBallAction_OutForbidden()
{
    CPlayer* pl = m_pPlayer;
    if (MatchState() != MATCH_STATE_NORMAL)
        return;
    CPlayer* owner = BallOwner();
    if (!owner) {
        CheckKickSameTeamBallAction();
        return;
    }
    // Outside his area he tackles an opposing owner like a field player.
    if (!IsOpponent(owner))
        return;
    _PlayerGetBallParam param;
    const int dir = m_pMotion->m_nDir;
    PLAYER_STATE state = PLAYER_STATE_NONE;
    // The slide is tried before the standing tackle, and the record below is filled from whichever
    // succeeded first.
    if (pl->GetPlayerGetBallAction(PLAYERGETBALL_SLIDE, dir, nullptr, &param, 0, -1))
        state = PLAYER_STATE_SLIDETACKLE;
    else if (pl->GetPlayerGetBallAction(PLAYERGETBALL_DEFEND, dir, nullptr, &param, 0, -1))
        state = PLAYER_STATE_TACKLE;
    SetComplete(true);
    if (state == PLAYER_STATE_NONE)
        return;
    _State_Param_Tackle rec;
    rec.m_nBehavior = param.m_KeyFrame.m_nBehavior;
    rec.m_nDir = dir;
    rec.m_nTurn = param.m_nTurnSteps;
    rec.m_vRunUp = param.m_vContactOffset;
    rec.m_nContactLow = param.m_KeyFrame.m_nLowHeight;
    rec.m_nContactHigh = param.m_KeyFrame.m_nHighHeight;
    pl->SetState(state, &rec);
}

void CPlayerState_GK_GuardMove::CheckKickSameTeamBallAction()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (MatchState() != MATCH_STATE_NORMAL || ShootOut())
        return;
    // The limit is 15 times kMetre; a loose ball farther away is not his to clear.
    if (Len2D(m_pBall->GetPosition() - mv.m_vPos) >= kClearanceRange)
        return;
    const int dir = AttackDir();
    M3DXVector3 point;
    CPlayer* receiver = nullptr;
    pl->SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, 100, &point, &receiver);
    if (!receiver) {
        // With no receiver he aims VAR_DMAX times kMetre straight upfield from where he stands, at
        // ground level.
        point = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(VarsManager::getVar(VAR_DMAX) * kMetre, dir);
        point.y = 0;
    }
    if (pl->TestActionAvailable(1, 100, receiver, &point, 0))
        SetComplete(true);
}

void CPlayerState_GK_GuardMove::StartSave(const M3DXVector3& offset, const _PlayerKeyFrameInfo& rec, int frames,
                                          int8_t oneOnOne)
{
    SetComplete(true);
    _State_Param_GK_Save record;
    record.m_vContact = offset;
    record.m_KeyFrame = rec;
    record.m_nFrames = frames;
    record.m_bOneOnOne = oneOnOne;
    // This must come before SetState so that the save receives the decided catch type.
    setupGKSaveCatchTypeParam(&record);
    m_pPlayer->SetState(PLAYER_STATE_GK_SAVE, &record);
    // The flag bars further saves from this state until Start clears it, and tells the
    // AfterChangeDir step to keep the new facing.
    m_bSaveCommitted = 1;
}

// --- the keeper's queries ----------------------------------------------------------------------------

M3DXVector3 CPlayerState_GK_GuardMove::KeeperNeedPosition(CPlayer* keeper) { return keeper->GetGKNeedPosition(); }

bool CPlayerState_GK_GuardMove::KeeperBlockDoor(CPlayer* keeper) { return keeper->IsBlockDoor() != 0; }

bool CPlayerState_GK_GuardMove::KeeperDef1On1(CPlayer* keeper) { return keeper->IsGKDef1On1() != 0; }

bool CPlayerState_GK_GuardMove::KeeperSaveBallAction(CPlayer* keeper, _PlayerGetBallParam* param, int extraFrames,
                                                     int catchType)
{
    return keeper->GetGKSaveBallAction(0, param, extraFrames, catchType) != 0;
}

M3DXVector3 CPlayerState_GK_GuardMove::KeeperHandPos(CPlayer* keeper, int behavior, int frame)
{
    M3DXVector3 h;
    keeper->GetGKHandPosByBehavior(&h, behavior, frame, 0);
    return h;
}

CPlayer* CPlayerState_GK_GuardMove::PlayerNear(CPlayer* keeper, int slot)
{
    CTeam* team = keeper->m_pTeam;
    if (!team)
        return nullptr;
    auto takesPart = [&](int s) {
        CPlayer* p = team->GetPlayer(s);
        return (p && p != keeper && p->m_nControl != PLAYER_CONTROL_NONE) ? p : nullptr;
    };
    // The search goes down to slot 0 first and then upward: from slot 2 the order is 2, 1, 0, 3, 4
    // and so on. The keeper and players without control are passed over.
    for (int s = slot; s >= 0; --s)
        if (CPlayer* p = takesPart(s))
            return p;
    for (int s = slot + 1; s < CTeam::kFieldPlayers; ++s)
        if (CPlayer* p = takesPart(s))
            return p;
    // As a last resort the player in the wanted slot is taken even without control. The result is
    // null if that slot is empty or holds the keeper, so callers must test it.
    CPlayer* p = team->GetPlayer(slot);
    return p != keeper ? p : nullptr;
}
