// Player state 20: the goalkeeper with the ball in his hands, from the catch
// to the release.
#include "src/game/ai/states/PlayerState_GK_RunWithBall.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_KickOut.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kFrameMs = 50,
    kBehStandWithBall = 161,  // "096_GK_STAND_WITH_BALL"
    kBehRunWithBall = 162,    // "097_GK_RUN_WITH_BALL"
    kBehRunBackWithBall = 163,  // "098_GK_RUN_BACKWARD_WITHBALL"
    kVarDMin = 134,           // "DMIN": shortest long pass, in units of 2,560
    kUnitsPerMetre = 2560,
    kAITypeTraining = 5,
    // The own penalty area, for the hand-over to guarding.
    kAreaHalfWidth = 50432,
    kAreaNearX = 92160,
    kAreaFarX = 136191,
    // The decision's bands come from the match device's AI block (units of 256).
    kAIThrowMin = 152,
    kAIThrowMax = 155,
    kAIKickMin = 160,
    kAIKickMax = 161,
    kDecisionHalfAngle = 12288,  // 67.5 degrees either side of the keeper's body
    kThrowScore = 100,
    kKickScore = 400,
    kThrowLevel = 4,  // a throw lane must be freer than this
    // One entry per player slot, 0 to 10. DoDecisionEX fills from slot 1 and leaves entry 0 empty.
    kDecisionSlots = 11,
};

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A player without a team counts as attacking +x, so the helpers built on this need no null check
// of their own.
bool AttacksPlusX(const CPlayer* p) { return !p->m_pTeam || p->m_pTeam->m_bSide != 0; }

// +1 when his own goal lies at +x, -1 at -x.
int OwnGoalSign(const CPlayer* p) { return AttacksPlusX(p) ? -1 : 1; }

CDevice* DeviceOf(const CPlayer* p) { return p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr; }

// Read only when the computer picks a kick direction. The training test in Update asks the team's
// device instead, so the two can differ.
bool IsTrainingRequest()
{
    const int t = MatchHost()->m_flags.requestedAIType;
    return t == 5 || t == 7 || t == 8 || t == 9;
}

// Whether a point lies inside the penalty area of the goal at sign s.
bool InOwnArea(const M3DXVector3& pos, int ownSign)
{
    // The z range is half open: -50432 is inside, 50432 is not.
    if (pos.z < -kAreaHalfWidth || pos.z > kAreaHalfWidth - 1)
        return false;
    if (ownSign > 0)
        return pos.x >= kAreaNearX && pos.x <= kAreaFarX;
    // The -x area maps x to -x - 1, so both areas are equally wide: 92160..136191 on one side,
    // -136192..-92161 on the other.
    return pos.x >= -kAreaFarX - 1 && pos.x <= -kAreaNearX - 1;
}

// Serves both as the blank entry of the decision list and as the answer when no team-mate is
// chosen.
_CPUDecision EmptyDecision()
{
    _CPUDecision d;
    d.m_nType = 0;
    d.m_nScore = 0;
    return d;
}

// One sixteenth toward `to` (the shorter way; half a turn goes +1).
int StepDirToward(int from, int to)
{
    const int d = CVectorHelper::DirDiff(from, to);
    if (d == 0)
        return from & 15;
    // The mask wraps the circle of 16: from 15 toward 1 gives 0, and from 0 toward 15 gives 15.
    return (from + (d > 0 ? 1 : -1)) & 15;
}

}  // namespace

// --- pure rules ---------------------------------------------------------------------

int CPlayerState_GK_RunWithBall::ForwardDir(const CPlayer* keeper) { return AttacksPlusX(keeper) ? 4 : 12; }

// Directions are sixteenths of a turn: 0 is -z, 4 is +x, 8 is +z, 12 is -x. A kick goes forward or
// one sixteenth to either side. Attacking +x, pad 0 gives 3 and pad 8 gives 5; attacking -x, they
// give 13 and 11.
int CPlayerState_GK_RunWithBall::KickDirFromPad(int a, bool attacksPlusX)
{
    const int forward = attacksPlusX ? 4 : 12;
    // No direction held, or one straight along the pitch, even toward his own goal, means straight
    // ahead.
    if (a < 0 || a > 15 || a == 4 || a == 12)
        return forward;
    const bool towardMinusZ = a >= 13 || a <= 3;
    // Toward -z is one sixteenth clockwise of +x and anticlockwise of -x.
    if (attacksPlusX)
        return towardMinusZ ? 3 : 5;
    return towardMinusZ ? 13 : 11;
}

// Brings the pad into the half he attacks: the result is 1..7 when attacking +x and 9..15 when
// attacking -x. Without a pad direction he throws where he faces.
int CPlayerState_GK_RunWithBall::ThrowDirFromPad(int a, bool attacksPlusX, int facing)
{
    if (a < 0 || a > 15)
        return facing & 15;
    if (attacksPlusX) {
        // Backward directions are turned by half a circle, so 12 becomes 4 and 9 becomes 1.
        if (a >= 9)
            return a - 8;
        // The two pure sideways directions lean two sixteenths forward instead: 8 becomes 6 and 0
        // becomes 2, or 10 and 14 for the other side.
        if (a == 8)
            return 6;
        if (a == 0)
            return 2;
        return a;
    }
    if (a >= 1 && a <= 7)
        return a + 8;
    if (a == 8)
        return 10;
    if (a == 0)
        return 14;
    return a;
}

M3DXVector3 CPlayerState_GK_RunWithBall::AdjustKickTarget(const M3DXVector3& keeper, M3DXVector3 target,
                                                          const CPlayer* receiver, int forwardSign)
{
    // A receiver close to the chosen point replaces it, and the ball is aimed ahead of him in the
    // attacking direction. This comes before the length limit, so the lead is limited as well.
    if (receiver) {
        const M3DXVector3& at = receiver->m_Move.m_vPos;
        if (CVectorHelper::Distance(at.x - target.x, at.z - target.z) <= kReceiverNear) {
            target = at;
            target.x += forwardSign * kReceiverLead;
        }
    }
    const int dx = target.x - keeper.x, dz = target.z - keeper.z;
    const int d = CVectorHelper::Distance(dx, dz);
    // Too long a kick is shortened along the same line by scaling both parts by kMaxKickLength /
    // d. The product is taken in 64 bits because two pitch-sized numbers can overflow 32.
    if (d > kMaxKickLength) {
        target.x = keeper.x + (int)((int64_t)dx * kMaxKickLength / d);
        target.z = keeper.z + (int)((int64_t)dz * kMaxKickLength / d);
    }
    target.y = 0;
    return target;
}

int CPlayerState_GK_RunWithBall::ThrowKind(int distance)
{
    // The limit follows the shortest long pass: a DMIN of 20 would give 51200 units, less the
    // offset. A distance equal to the limit is already a long throw.
    const int shortLimit = VarsManager::getVar(kVarDMin) * kUnitsPerMetre - kThrowShortOffset;
    return distance < shortLimit ? kReleaseShortThrow : kReleaseLongThrow;
}

// --- the state ------------------------------------------------------------------------

bool CPlayerState_GK_RunWithBall::IsHuman() const
{
    // True only with an input object present, which is why KickOutBall can use m_pInput unchecked
    // in its human branch.
    const CPlayer* p = m_pPlayer;
    return p->m_pInput && p->m_nControl != PLAYER_CONTROL_CPU;
}

// Resets the phase and the wait count, since the state object keeps them between uses. The speed
// set here lasts until TurnToOpTeam replaces it with m_nSpeed, which starts at 0, so he turns on
// the spot.
void CPlayerState_GK_RunWithBall::Start(void* param)
{
    CPlayerState::Start(param);  // takes no record
    _PlayerMove& mv = *m_pMotion;
    m_nPhase = 0;
    m_nWaitFrames = 0;
    m_nSpeed = 0;
    mv.m_nSpeed = mv.m_nSpeedRunLow / 2;
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, mv.m_nDir);
}

void CPlayerState_GK_RunWithBall::Update()
{
    if (IsComplete())
        return;
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CDevice* device = DeviceOf(pl);
    // While he is the player being carded he stands still. The phase is left alone, so he carries
    // on from it afterwards.
    const bool booked = pl->m_pTeam && pl->m_pTeam->m_iCardPlayer == pl->m_nSlot;
    if ((device && (int)device->GetAIType() == kAITypeTraining) || booked) {
        if (mv.m_nSpeed != 0 || mv.m_vVelocity.x != 0 || mv.m_vVelocity.z != 0) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3();
        }
        return;
    }
    CFootBall* ball = m_pBall ? m_pBall : pl->GetShareBall();
    // Checked before the phases run, so they work only while the ball is captured by him.
    if (!ball || ball->GetCapture() != pl) {
        // The ball has gone: back to guarding. Outside his area he is told so
        // by his own record as the argument.
        SetComplete(true);
        const bool inside = ball && InOwnArea(ball->GetPosition(), OwnGoalSign(pl));
        pl->SetState(PLAYER_STATE_GK_GUARDMOVE, inside ? nullptr : pl);
        return;
    }
    // Phases only move forward: turn, run to the band, hold, release. A phase that ends calls the
    // next one directly, so a computer keeper already in position can pass through several in one
    // update.
    switch (m_nPhase) {
    case 0: TurnToOpTeam(); break;
    case 1: RunToDefault(); break;
    case 2: RunWithBall(); break;
    default: KickOutBall(); break;
    }
}

void CPlayerState_GK_RunWithBall::TurnToOpTeam()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CFootBall* ball = m_pBall ? m_pBall : pl->GetShareBall();
    const int forward = ForwardDir(pl);
    // The clip is set and the ball refreshed here only when he is not already in the running clip.
    if (pl->GetBehavior() != kBehRunWithBall) {
        pl->SetBehavior(kBehRunWithBall, 0);
        if (ball)
            ball->UpdateBallInfo();
    }
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(m_nSpeed, forward);
    mv.m_nSpeed = m_nSpeed;
    const int tick = pl->GetTickTimeOffset(false);
    // Velocity is per 50 ms frame, so a tick of 25 moves him half of it.
    mv.m_vPos.x += mv.m_vVelocity.x * tick / kFrameMs;
    mv.m_vPos.z += mv.m_vVelocity.z * tick / kFrameMs;
    if (mv.m_nDir != forward) {
        // One sixteenth per update, so a full half turn takes eight updates and the ninth starts
        // the run. A sixteenth is 4096 of the 65536 angle units.
        mv.m_nDir = (uint16_t)StepDirToward(mv.m_nDir, forward);
        mv.m_nAngle = (uint16_t)(mv.m_nDir * 4096);
    } else {
        mv.m_nAngle = (uint16_t)(forward * 4096);
        m_nPhase = 1;
        RunToDefault();
    }
    // RunToDefault may have run on as far as the release. The ball is refreshed here only if he is
    // still turning or running to the band.
    if (ball && m_nPhase <= 1 && !IsComplete())
        ball->UpdateBallInfo();
}

void CPlayerState_GK_RunWithBall::RunToDefault()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int own = OwnGoalSign(pl);
    // Multiplying by the goal's sign lets one set of limits serve both ends: x = -100000 with his
    // goal at -x becomes 100000.
    const int ownX = mv.m_vPos.x * own;  // distance from the centre line toward his goal
    if (ownX >= kBandOuterX && ownX <= kBandInnerX) {
        m_nPhase = 2;
        RunWithBall();
        return;
    }
    int edge;
    // Too near his goal he runs forward to the inner edge; too far out he backs up to the outer
    // edge, still facing the opponents.
    if (ownX > kBandInnerX) {
        pl->SetBehavior(kBehRunWithBall, 0);
        edge = own * kBandInnerX;
    } else {
        pl->SetBehavior(kBehRunBackWithBall, 0);
        edge = own * kBandOuterX;
    }
    const int run = mv.m_nSpeedRun;
    mv.m_nSpeed = run;
    // The run is purely along x. The band test at the top ends it on a later update.
    mv.m_vVelocity = M3DXVector3(Sign(edge - mv.m_vPos.x) * run, 0, 0);
}

void CPlayerState_GK_RunWithBall::RunWithBall()
{
    // The computer does not hold the ball: it goes to the release in the same update.
    if (!IsHuman()) {
        m_nPhase = 3;
        KickOutBall();
        return;
    }
    CPlayer* pl = m_pPlayer;
    RunByInput();
    ++m_nWaitFrames;
    // The count is in updates, not milliseconds. When it runs out without a gauge result,
    // KickOutBall makes a long kick.
    if (m_nWaitFrames > kHumanWaitFrames) {
        m_nPhase = 3;
        KickOutBall();
        return;
    }
    CActionPowerGuage* gauge = pl->m_pInput ? pl->m_pInput->GetPowerGuage() : nullptr;
    _PowerGuage result;
    if (!gauge || !gauge->GetPowerGuageResult(&result))
        return;
    // The result is left in the gauge here, because KickOutBall reads it again to choose between
    // throw and kick, perhaps some updates later.
    if (result.kind == POWERGUAGE_LONG_PASS || result.kind == POWERGUAGE_SHORT_PASS ||
        result.kind == POWERGUAGE_SHOOT) {
        m_nPhase = 3;
        KickOutBall();
        return;
    }
    // Any other action is dropped, so it is not read again on the next update, and he keeps the
    // ball.
    pl->m_pInput->ClearCache(1, 1);
    gauge->ClearPowerGuage();
}

void CPlayerState_GK_RunWithBall::RunByInput()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int forward = ForwardDir(pl);
    const int own = OwnGoalSign(pl);
    const int a = pl->m_pInput ? pl->m_pInput->GetHoldDirection() : -1;
    int mz = 0, mx = 0;
    if (a >= 0 && a <= 15) {
        // Splits the 16 pad directions into a sign per axis, which leaves eight ways to move: 1, 2
        // and 3 all become the diagonal 2.
        if (a >= 13 || a <= 3)
            mz = -1;
        else if (a >= 5 && a <= 11)
            mz = 1;
        if (a >= 1 && a <= 7)
            mx = 1;
        else if (a >= 9)
            mx = -1;
    }
    // Only the outward part is cancelled, so he can still come back in or slide along the edge. At
    // the -z limit, pad 2 becomes a straight run toward 4.
    if (mz < 0 && mv.m_vPos.z < -kHumanSideLimitZ)
        mz = 0;
    if (mz > 0 && mv.m_vPos.z > kHumanSideLimitZ)
        mz = 0;
    const int ownX = mv.m_vPos.x * own;
    if (mx == -own && ownX < kBandOuterX)  // away from his goal while beyond the band
        mx = 0;
    if (mx == own && ownX > kBandInnerX)   // toward his goal while nearer than the band
        mx = 0;
    int moveDir = -1;
    if (mx == 0 && mz < 0)
        moveDir = 0;
    else if (mx == 0 && mz > 0)
        moveDir = 8;
    else if (mx > 0)
        moveDir = mz < 0 ? 2 : (mz > 0 ? 6 : 4);
    else if (mx < 0)
        moveDir = mz < 0 ? 14 : (mz > 0 ? 10 : 12);
    int wanted;
    if (moveDir >= 0) {
        // Toward his own goal he runs backward, facing opposite to his movement: attacking +x with
        // pad 12, he moves toward 12 and faces 4.
        const bool backward = mx != 0 && mx == own;
        pl->SetBehavior(backward ? kBehRunBackWithBall : kBehRunWithBall, 0);
        mv.m_nSpeed = mv.m_nSpeedRun;
        wanted = backward ? (moveDir + 8) & 15 : moveDir;
    } else {
        pl->SetBehavior(kBehStandWithBall, 0);
        mv.m_nSpeed = 0;
        wanted = forward;
    }
    // The body turns one sixteenth per update while the velocity takes the new direction at once.
    mv.m_nDir = (uint16_t)StepDirToward(mv.m_nDir, wanted);
    mv.m_vVelocity = moveDir >= 0 ? CVectorHelper::Vec3FromDirAndLen(mv.m_nSpeed, moveDir) : M3DXVector3();
    mv.m_nAngle = (uint16_t)(mv.m_nDir * 4096);
}

void CPlayerState_GK_RunWithBall::KickOutBall()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // A running keeper releases only at a step of his clip (frame 0, 12 or 27).
    if (pl->GetBehavior() == kBehRunWithBall) {
        // Action time runs at 512 per clip frame, so frame 12 covers 6144 to 6655. Between steps
        // this returns with the phase already 3, and Update tries again next time. The standing
        // and backward clips release at once.
        const int t = pl->m_Action.m_nActionTime;
        const int frame = t / 512;
        if (!(t < 512 || frame == 12 || frame == 27))
            return;
    }
    const bool plusX = AttacksPlusX(pl);
    const int forwardSign = plusX ? 1 : -1;
    _State_Param_GK_KickOut rec;
    M3DXVector3 target = mv.m_vPos;
    CPlayer* receiver = nullptr;
    if (IsHuman()) {
        CInput* pad = pl->m_pInput;
        CActionPowerGuage* gauge = pad->GetPowerGuage();
        _PowerGuage result;
        // The result has to be taken before the gauge is cleared below.
        const bool got = gauge && gauge->GetPowerGuageResult(&result);
        if (gauge)
            gauge->ClearPowerGuage();
        if (got && result.kind == POWERGUAGE_SHORT_PASS) {
            // A throw leaves his facing alone; the kick-out state turns him to the target. A kick
            // sets it at once, as that state starts from his current direction.
            const int dir = ThrowDirFromPad(pad->GetDirectionCache(), plusX, mv.m_nDir);
            pl->SelectPassPoint(dir, SELECTPASSPOINT_SHORTPASS, 100, &target, &receiver);
            rec.m_nKind = ThrowKind(CVectorHelper::Distance(target.x - mv.m_vPos.x, target.z - mv.m_vPos.z));
        } else {
            const int dir = KickDirFromPad(pad->GetDirectionCache(), plusX);
            pl->SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, 100, &target, &receiver);
            target = AdjustKickTarget(mv.m_vPos, target, receiver, forwardSign);
            rec.m_nKind = kReleaseKick;
            mv.m_nDir = (uint16_t)dir;
            mv.m_nAngle = (uint16_t)(dir * 4096);
        }
    } else {
        const _CPUDecision d = DoDecisionEX(pl);
        // Only a short-pass choice uses the chosen team-mate. A long-pass choice or none both lead
        // to a kick around the forward direction, where SelectPassPoint picks the receiver.
        if (d.m_nType == CPU_DECIDE_SHORTPASS && d.m_pTarget) {
            receiver = d.m_pTarget;
            target = receiver->m_Move.m_vPos;
            rec.m_nKind = ThrowKind(CVectorHelper::Distance(target.x - mv.m_vPos.x, target.z - mv.m_vPos.z));
        } else {
            const int forward = ForwardDir(pl);
            const int dir = IsTrainingRequest() ? forward : (forward + Math::Random(2) - 1) & 15;
            pl->SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, 100, &target, &receiver);
            target = AdjustKickTarget(mv.m_vPos, target, receiver, forwardSign);
            rec.m_nKind = kReleaseKick;
            mv.m_nDir = (uint16_t)dir;
            mv.m_nAngle = (uint16_t)(dir * 4096);
        }
    }
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    rec.m_pReceiver = receiver;
    rec.m_vTarget = target;
    // Completing first tells the callers up the chain, such as TurnToOpTeam, that this state is
    // over. The record lives on this stack; the next state's Start copies it.
    SetComplete(true);
    pl->SetState(PLAYER_STATE_GK_KICKOUT, &rec);
}

// --- the computer's choice -------------------------------------------------------------

_CPUDecision CPlayerState_GK_RunWithBall::DoDecisionEX(CPlayer* keeper)
{
    _CPUDecision list[kDecisionSlots];
    for (_CPUDecision& d : list)
        d = EmptyDecision();
    CTeam* team = keeper ? keeper->m_pTeam : nullptr;
    CFootBall* ball = keeper ? keeper->GetShareBall() : nullptr;
    if (!team || !ball)
        return EmptyDecision();
    // Distances and angles are measured from the ball, but the cone is centred on the keeper's
    // body angle.
    const M3DXVector3 from = ball->GetPosition();
    const int body = keeper->m_Move.m_nAngle;
    const int throwMin = team->AIParam(kAIThrowMin) * 256, throwMax = team->AIParam(kAIThrowMax) * 256;
    const int kickMin = team->AIParam(kAIKickMin) * 256, kickMax = team->AIParam(kAIKickMax) * 256;
    for (int slot = 1; slot < kDecisionSlots; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!p || p == keeper || p->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const M3DXVector3 at = p->m_Move.m_vPos;
        const int toMate = CVectorHelper::DegreeFromCoordinate(at.x - from.x, at.z - from.z);
        if (std::abs(CVectorHelper::DegreeDiff(body, toMate)) > kDecisionHalfAngle)
            continue;
        if (p->IsInForbiddenZone(1))
            continue;
        const int dist = CVectorHelper::Distance(at.x - from.x, at.z - from.z);
        _CPUDecision& d = list[slot];
        // Both bands exclude their lower limit and include the upper. The throw band is tested
        // first, so a team-mate inside it whose lane is blocked is not considered for a kick.
        if (dist > throwMin && dist <= throwMax) {
            const int level = team->HaveEnemyBlock(CPU_DECIDE_SHORTPASS, from, at, -1);
            // A higher level means a freer lane: a throw needs at least 5, a kick at least 1.
            if (level > kThrowLevel) {
                d.m_nType = CPU_DECIDE_SHORTPASS;
                d.m_nScore = kThrowScore;
                d.m_nLevel = level;
            }
        } else if (dist > kickMin && dist <= kickMax) {
            const int level = team->HaveEnemyBlock(CPU_DECIDE_LONGPASS, from, at, -1);
            if (level > 0) {
                d.m_nType = CPU_DECIDE_LONGPASS;
                d.m_nScore = kKickScore;
                d.m_nLevel = level;
            }
        }
        // The score is above 0 only if a lane passed its test, so rejected slots keep their blank
        // entry.
        if (d.m_nScore > 0) {
            d.m_nTargetThreat = p->m_Move.m_nThreat;
            d.m_pTarget = p;
            d.m_vTarget = at;
        }
    }
    const int chosen = CDribblePool::ChooseRotarytable(list, kDecisionSlots);
    // A negative index means nothing was chosen. The entry is returned by value because the list
    // is local.
    return chosen < 0 ? EmptyDecision() : list[chosen];
}
