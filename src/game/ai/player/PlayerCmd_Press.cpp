#include "src/game/ai/player/PlayerCmd_Press.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"

namespace {

enum {
    VAR_DIRECTION_DELAY = 380,  // frames a new owner is left alone
    VAR_TACKLE_RANGE = 372,     // reach of a standing tackle, in units of 256
    VAR_TACKLE_MIN_DIST = 398,
    VAR_TACKLE_MAX_DIST = 399,
    VAR_TACKLE_MAX_DIR_DIFF = 400,
    VAR_TACKLE_LESS = 401,
    VAR_TACKLE_NORMAL = 402,
    VAR_TACKLE_MUCH = 403,
};

enum {
    kStepPressing = 3,
    kStepFinished = 5,
    kTackleKeys = 0x10421,
    kSlideKey = 0x800,
    kHumanReach = 4096,
    kOnLineReach = 2000,
    kFollowNear = 2500,
    kGoalX = 135168,
    kUnit = 4096,
    kHalfTurn = 32768,
    kQuarterTurn = 16384,
    kBlockFarFromOwner = 5120,
    kBlockBaseLead = 10000,
    kBlockFrames = 15,
    kShadowReach = 2999,
    kHeldFramesMax = 32,
    kStillLead = 3000,
    kStillNear = 4000,
    kNearDist = 16000,
    kKeepDestination = 1200,
    kBoundX = 135424,  // just past the goal lines
    kBoundZ = 86528,   // just past the touch lines
    kJockeyReach = 3000,
    kMatchReach = 10000,
    kAttackingHalfLine = -81099,
    kStepNear = 1500,
    kOnBallReach = 600,          // a presser this near the ball stands on it
    kStepFar = 4999,
    kTackleRangeUnit = 256,
    kTacticTackling = 9,
    kControlModeTouch = 1,
    kBehaviorRun = 2,
    kBehaviorRunFast = 3,
};

// Radians per 16-bit angle unit.
const float kUnitsPerRadian = 10430.3783491f;

int Dist(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(b.x - a.x, b.z - a.z); }

int DegreeTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
}

int DirTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DirFromCoordinate(to.x - from.x, to.z - from.z);
}

int AbsI(int v) { return v < 0 ? -v : v; }

M3DXVector3 Scaled(const M3DXVector3& v, int k) { return M3DXVector3(v.x * k, v.y * k, v.z * k); }

// p + len along the unit vector (4096 = 1) u.
M3DXVector3 Along(const M3DXVector3& p, const M3DXVector3& u, int len)
{
    return M3DXVector3(p.x + (int)((int64_t)u.x * len / kUnit), p.y + (int)((int64_t)u.y * len / kUnit),
                       p.z + (int)((int64_t)u.z * len / kUnit));
}

// Unit vector (4096) from a to b on the ground.
M3DXVector3 UnitTo(const M3DXVector3& a, const M3DXVector3& b)
{
    M3DXVector3 d(b.x - a.x, 0, b.z - a.z);
    d.Normalize();
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

bool CPlayerCmd_Press::HumanGate()
{
    CPlayer* p = m_pPlayer;
    CInput* in = p->m_pInput;
    if (!in || p->m_CmdInputHandle.bAutoPress())
        return false;
    if (p->m_Move.m_nBallDist > kHumanReach && !in->IsKeyHold(kTackleKeys)) {
        p->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        return true;
    }
    return false;
}

void CPlayerCmd_Press::Finish()
{
    SetComplete(true);
    m_nStep = kStepFinished;
}

CPlayer* CPlayerCmd_Press::Opponent()
{
    CTeam* op = m_pPlayer->m_pOpTeam;
    if (!op || m_nTargetSlot < 0 || m_nTargetSlot >= CTeam::kFieldPlayers)
        return nullptr;
    return op->GetPlayer(m_nTargetSlot);
}

M3DXVector3 CPlayerCmd_Press::GoalOf(const CPlayer* opponent) const
{
    const bool side = opponent && opponent->m_pTeam && opponent->m_pTeam->m_bSide;
    return M3DXVector3(side ? kGoalX : -kGoalX, 0, 0);
}

int CPlayerCmd_Press::Setting(int var) const
{
    return m_pPlayer->m_pTeam ? m_pPlayer->m_pTeam->getDifficultySetting(var) : 0;
}

int CPlayerCmd_Press::DifficultyLevel() const
{
    CDevice* d = m_pPlayer->m_pTeam ? m_pPlayer->m_pTeam->GetDevice() : nullptr;
    return d ? d->GetMatchInfo()->m_nDifficulty : 0;
}

CPlayerState_RunTo* CPlayerCmd_Press::RunState()
{
    return m_pMove->m_nState == PLAYER_STATE_RUNTO ? &m_pPlayer->m_StateRunTo : nullptr;
}

bool CPlayerCmd_Press::StateReportsComplete() const
{
    return !m_pPlayer->m_pCurState || m_pPlayer->m_pCurState->IsComplete();
}

// The turn of a standing tackle may start again once the presser's clip has
// passed the midpoint between its key frame and its end.
bool CPlayerCmd_Press::PastKeyFrameThreshold() const
{
    _PlayerKeyFrameInfo rec;
    if (!GetPlayerKeyFrameInfo(m_pMove->m_nBehavior, &rec))
        return true;
    const int frame = m_pAction->m_nActionTime / 512;
    const int last = m_pAction->m_nActionLength / 512;
    return frame > (rec.m_nKeyFrame + last) / 2;
}

// ---------------------------------------------------------------------------
// Command
// ---------------------------------------------------------------------------

void CPlayerCmd_Press::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (HumanGate())
        return;
    m_nShovedFrames = 0;
    CPlayer* owner = m_pPlayer->GetShareBallOwner();
    if (!owner) {
        Finish();
        return;
    }
    if (param) {
        const _CmdParam_Press& rec = *static_cast<const _CmdParam_Press*>(param);
        m_nTargetSlot = rec.m_nTargetSlot;
        m_bAssist = rec.m_bAssist;
    }
    m_nTargetSlot = owner->m_nSlot;
    m_bDestSet = 0;
    m_nStep = kStepPressing;
    UpdateGoDest(m_bAssist != 0, true);
    if (CPlayerState_RunTo* run = RunState())
        run->ModifyDestination(&m_vGoDest, DecideSpeed(), true, true);
    m_nTackleRoll = Math::Random(0, 100);
}

void CPlayerCmd_Press::UpdateCommand()
{
    CPlayer* p = m_pPlayer;
    // 1.
    if (HumanGate())
        return;
    CPlayer* owner = p->GetShareBallOwner();
    CFootBall* ball = p->GetShareBall();
    // 2. Does the presser stand between the owner and the ball?
    bool onLine = false;
    if (owner && owner != p && ball) {
        const M3DXVector3 B = ball->GetPosition();
        const M3DXVector3 shadow = CVectorHelper::CalculateShadowPoint(owner->m_Move.m_vPos, B, p->m_Move.m_vPos);
        onLine = CVectorHelper::CalculateShadowPointSideInfo(owner->m_Move.m_vPos, B, p->m_Move.m_vPos) == 0 &&
                 Dist(shadow, p->m_Move.m_vPos) < kOnLineReach;
    }
    // 3.
    CInput* in = p->m_pInput;
    if (in && !in->IsKeyHold(kTackleKeys) && !onLine) {
        Finish();
        if (m_pMove->m_nState == PLAYER_STATE_RUNTO && !StateReportsComplete())
            p->m_pCurState->SetComplete(true);
    }
    // 4.
    if (!owner || owner->m_nSlot != m_nTargetSlot || owner->m_pTeam == p->m_pTeam || owner == p || !ball) {
        Finish();
        return;
    }
    // 5.
    if (m_pMove->m_nState == PLAYER_STATE_TURNONWITHBALL && !StateReportsComplete())
        return;
    // 6.
    if (in) {
        CDevice* d = p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr;
        if (d && d->GetControlMode() == kControlModeTouch && !in->IsAnyKeyPressed() && !in->IsAnyKeyHold())
            SetComplete(true);
        if (in->IsKeyHold(kSlideKey)) {
            SetComplete(true);
            p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
            return;
        }
    }
    // 7.
    if (IsComplete())
        return;
    if ((m_pMove->m_nState == PLAYER_STATE_TACKLE || m_pMove->m_nState == PLAYER_STATE_SLIDETACKLE) &&
        !StateReportsComplete())
        return;
    CPlayer* O = Opponent();
    if (!O)
        O = owner;
    // 8. Measure.
    const M3DXVector3 P = m_pMove->m_vPos;
    const int dPO = Dist(P, O->m_Move.m_vPos);
    M3DXVector3 F;
    ball->GetFutureFramePos(8, &F);
    const int dF = Dist(F, P);
    UpdateGoDest(m_bAssist != 0, false);

    // A computer presser who has come to stand on the ball of an opponent
    // standing still off it knocks it away. His standing tackle is refused
    // from behind the owner, and his run ends on the ball where he stands, so
    // otherwise he would stand on it for as long as the owner does. A
    // dribbler's ball is left to the tackles below.
    if (!in && O == owner && O->m_Move.m_nState == PLAYER_STATE_WAIT && m_pMove->m_nBallDist <= kOnBallReach &&
        m_pMove->m_nBallDist < O->m_Move.m_nBallDist && p->CheckAndReflectBall(kOnBallReach, -1))
        return;
    // 9. Pressing.
    int C = AbsI(CVectorHelper::DirDiff(m_pMove->m_nDir, O->m_Move.m_nDir));
    const int st = m_pMove->m_nState;
    // b. A computer presser may slide in by chance.
    if (!in && DifficultyLevel() > 0 && (p->IsStateFinished() || st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_RUNON) &&
        m_pMove->m_nShoveLock == 0 && C <= Setting(VAR_TACKLE_MAX_DIR_DIFF) && Setting(VAR_TACKLE_MIN_DIST) < dF &&
        dF < Setting(VAR_TACKLE_MAX_DIST) && m_pMove->m_nBallDist < dPO &&
        O->m_Move.m_nState != PLAYER_STATE_TURNONWITHBALL) {
        if (m_nTackleRoll < getTacklingProbability()) {
            SetComplete(true);
            p->SetCommand(PLAYER_COMMAND_SLIDETACKLE, nullptr);
            return;
        }
    }
    // c. The opponent's run in one of the presser's frames.
    const int oTick = O->GetTickTimeOffset(false);
    const int pTick = p->GetTickTimeOffset(false);
    const M3DXVector3 ov = O->m_Move.m_vVelocity;
    const int pushMode = O->m_Move.m_nPushMode;
    M3DXVector3 step((int)((int64_t)ov.x * pushMode / 256), (int)((int64_t)ov.y * pushMode / 256),
                     (int)((int64_t)ov.z * pushMode / 256));
    step = M3DXVector3(step.x * oTick / 50, step.y * oTick / 50, step.z * oTick / 50);
    step = M3DXVector3(step.x * 50 / pTick, step.y * 50 / pTick, step.z * 50 / pTick);
    const int s = step.Length();
    // d. Standing tackle.
    if (p->CanTackle()) {
        if (O->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL && PastKeyFrameThreshold())
            C = AbsI(CVectorHelper::DirDiff(m_pMove->m_nDir, CVectorHelper::DirFromDegree(StateHeldDegree())));
        const int ob = O->m_Move.m_nBehavior;
        const bool dribbleMove = ob == 53 || ob == 54 || ob == 55 || ob == 56 || ob == 59 || ob == 60;
        const _TeamShareStatus* share = p->m_pShare;
        if ((C > 3 || dribbleMove) && share && share->m_nOwnerAccDelayState == 0 && share->m_nOwnerDirDelayState == 0 &&
            p->CheckForTackleAction()) {
            SetComplete(true);
            return;
        }
    }
    // A computer presser within a tackle's reach of the ball of an opponent
    // standing still, nearer to it than the owner, steps onto it, where the
    // rule above knocks it away. His standing tackle is refused from behind
    // the owner, no tackle clip meets a ball that near, and an owner who
    // shields it lets only a player right on the ball touch it: standing
    // where his run ended, beside the ball, he would wait for as long as the
    // owner does.
    if (!in && O == owner && O->m_Move.m_nState == PLAYER_STATE_WAIT &&
        m_pMove->m_nBallDist < O->m_Move.m_nBallDist &&
        m_pMove->m_nBallDist <= Setting(VAR_TACKLE_RANGE) * kTackleRangeUnit) {
        m_vGoDest = ball->GetPosition();
        CPlayerState_RunTo* run = RunState();
        if (run && !p->IsStateFinished())
            run->ModifyDestination(&m_vGoDest, m_pMove->m_nSpeedWalk, false, true);
        else
            KeepFollow(m_pMove->m_nSpeedWalk, 0);
        return;
    }
    // e. Follow alongside.
    bool handled = false;
    if (m_nSide == 0) {
        int speed = s * 5 / 4;
        if (speed < (int)m_pMove->m_nSpeedRun)
            speed = m_pMove->m_nSpeedRun;
        if (speed > (int)m_pMove->m_nSpeedFast)
            speed = m_pMove->m_nSpeedFast;
        if (StateReportsComplete()) {
            KeepFollow(speed, 1);
        } else if (CPlayerState_RunTo* run = RunState()) {
            if (dPO < kFollowNear && CVectorHelper::DirDiff(O->m_Move.m_nDir, m_pMove->m_nDir) <= 2)
                run->ModifyDestination(&m_vGoDest, speed, true, false);
            else if (dPO > kFollowNear)
                run->ModifyDestination(&m_vGoDest);
        }
        handled = true;
    }
    if (!p->IsStateFinished()) {
        // f. Steer the running presser.
        CPlayerState_RunTo* run = RunState();
        if (run && !handled && !StateReportsComplete()) {
            int speed = DecideSpeed();
            bool autoTurn;
            const int b = m_pMove->m_nBehavior;
            if (b == kBehaviorRun || b == kBehaviorRunFast || speed > (int)m_pMove->m_nSpeedWalk) {
                const int dd = AbsI(CVectorHelper::DirDiff(m_pMove->m_nDir, DirTo(P, m_vGoDest)));
                const int ee = AbsI(CVectorHelper::DirDiff(m_pMove->m_nDir, DirTo(P, ball->GetPosition())));
                if (ee <= 1 && dd == 3) {
                    speed = m_pMove->m_nSpeedWalk;
                    autoTurn = false;
                } else {
                    autoTurn = true;
                }
            } else {
                autoTurn = false;
            }
            run->ModifyDestination(&m_vGoDest, speed, autoTurn, true);
        }
    } else if (!handled) {
        // g. A finished state: run, step, turn to the ball or stand.
        const int len = Dist(P, m_vGoDest);
        if (len > kStepNear && len <= kStepFar && st == PLAYER_STATE_TURNON) {
            KeepFollow(m_pMove->m_nSpeedWalk, 0);
        } else if (len > kStepNear) {
            int speed = DecideSpeed();
            if (!in && speed > (int)m_pMove->m_nSpeedRun)
                speed = m_pMove->m_nSpeedRun;
            KeepFollow(speed, (int8_t)(speed > (int)m_pMove->m_nSpeedWalk ? 1 : 0));
        } else if (st == PLAYER_STATE_WAIT) {
            if ((int)m_pMove->m_nDir != (int)m_pMove->m_nBallDir) {
                _State_Param_TurnOn rec;
                rec.m_nDir = p->GetBestDirTurnToBall();
                rec.m_nResumeState = 0;
                p->SetState(PLAYER_STATE_TURNON, &rec);
            } else if (m_pMove->m_nBallDist > Setting(VAR_TACKLE_RANGE) * kTackleRangeUnit && len > 0) {
                // Near his point but the ball still beyond tackling reach
                // (an owner who stands with the ball a step ahead of him):
                // standing here the presser would wait for as long as the
                // owner does, so he walks up the rest of the way.
                KeepFollow(m_pMove->m_nSpeedWalk, 0);
            }
        } else {
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        }
    }
    // 10.
    if (p->GetShareBallOwner() != O)
        Finish();
}

// The angle the presser's current state holds (a turn's target, else his
// body angle).
int CPlayerCmd_Press::StateHeldDegree() const
{
    if (m_pMove->m_nState == PLAYER_STATE_TURNON)
        return m_pPlayer->m_StateTurnOn.m_nTargetDegree;
    return m_pMove->m_nAngle;
}

// ---------------------------------------------------------------------------
// Where to go
// ---------------------------------------------------------------------------

void CPlayerCmd_Press::UpdateGoDest(bool assist, bool)
{
    AimGoDest(assist);
    // A shadowing or straight-on run can aim past a line (behind his own
    // goal as a dribbler cuts in along it): he presses up to the line. Past
    // it a run could take him out of the stadium, for a turn in between
    // resumes the old run to its point.
    m_vGoDest.x = std::max(-(int)kBoundX, std::min(m_vGoDest.x, (int)kBoundX));
    m_vGoDest.z = std::max(-(int)kBoundZ, std::min(m_vGoDest.z, (int)kBoundZ));
}

void CPlayerCmd_Press::AimGoDest(bool assist)
{
    CPlayer* p = m_pPlayer;
    _TeamShareStatus* share = p->m_pShare;
    CFootBall* ball = p->GetShareBall();
    CPlayer* owner = p->GetShareBallOwner();
    const M3DXVector3 P = m_pMove->m_vPos;
    if (!share || !ball) {
        m_vGoDest = P;
        return;
    }
    // 1, 2. A new possession is left alone for a moment.
    const float T = share->m_fOwnerPossessionTime;
    const int delay = Setting(VAR_DIRECTION_DELAY);
    if (T < (float)delay && !p->m_pInput && !(owner && p->bInMinPressArea(owner))) {
        m_vGoDest = P;
        m_bDestSet = 1;
        return;
    }
    if (T < (float)(delay + 1)) {
        share->m_nOwnerAccDelayState = 0;
        share->m_nOwnerDirDelayState = 0;
    }
    // 3. While the owner brakes or turns, keep running straight.
    if ((share->m_nOwnerAccDelayState != 0 || share->m_nOwnerDirDelayState != 0) && m_bDestSet) {
        m_vGoDest = P + CVectorHelper::Vec3FromDirAndLen(kUnit, m_pMove->m_nDir);
        return;
    }
    m_bDestSet = 1;
    CPlayer* O = Opponent();
    if (!O)
        O = owner;
    if (!O) {
        m_vGoDest = P;
        return;
    }
    // 4.
    const M3DXVector3 B = ball->GetPosition();
    const M3DXVector3 G = GoalOf(O);
    const M3DXVector3 OP = O->m_Move.m_vPos;
    const M3DXVector3 ov = O->m_Move.m_vVelocity;
    M3DXVector3 L;
    if (owner)
        L = owner->m_Move.m_vPos + Scaled(owner->m_Move.m_vVelocity, 10);
    else
        ball->GetFutureFramePos(30, &L);
    m_nSide = CVectorHelper::CalculateShadowPointSideInfo(OP, B, P);
    m_bGoodBlock = (int8_t)(CVectorHelper::CalculateShadowPointSideInfo(G, B, P) == 0 &&
                            AbsI(CVectorHelper::DegreeDiff(DegreeTo(B, G), DegreeTo(OP, P))) < 4096);
    int heading = O->m_Move.m_nDir;
    if (O->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL)
        heading = O->m_StateTurnOnWithBall.m_nDir;
    const int attack = (O->m_pTeam && O->m_pTeam->m_bSide) ? 4 : 12;
    m_bOppNotForward = (int8_t)(AbsI(CVectorHelper::DirDiff(heading, attack)) < 5 ? 0 : 1);
    const int pBall = m_pMove->m_nBallDist;
    const int oBall = O->m_Move.m_nBallDist;
    {
        const int ballAngleDiff = AbsI(CVectorHelper::DegreeDiff(O->m_Move.m_nBallAngle, m_pMove->m_nBallAngle));
        const int lead = oBall - pBall;
        m_bNearerBall = (int8_t)(m_nSide == 0 && ((lead > 1000 && ballAngleDiff < 1700) ||
                                                  (lead > 2000 && ballAngleDiff < 5000)));
    }
    bool behind = false;
    if (m_nSide != 1) {
        const int back = (DegreeTo(OP, P) + kHalfTurn) % 65535;
        int tolerance = (int)((int64_t)(100000 - pBall) * kQuarterTurn / 100000);
        behind = AbsI(CVectorHelper::DegreeDiff(back, O->m_Move.m_nBallAngle)) <= tolerance;
    }
    const M3DXVector3 V = UnitTo(L, G);
    int assistId = -1;
    if (p->m_pTeam) {
        if (CPressPool* pool = static_cast<CPressPool*>(p->m_pTeam->GetPool(AI_POOL_PRESS)))
            assistId = pool->GetAsistPlayerID();
    }
    const int dGP = Dist(G, P);
    const int dGO = Dist(G, OP);
    const int dPO = Dist(P, OP);

    // 5. Block the way to goal.
    const bool block = (assist && pBall > oBall) ||
                       (dGP >= dGO && dPO > kBlockFarFromOwner && !p->m_pInput &&
                        ball->GetBallState() != FOOTBALL_STATE_NONE && pBall > oBall && (assist || assistId == -1));
    if (block) {
        m_vGoDest = BlockPoint(B, G, V);
    } else if (m_bNearerBall) {
        // 6. Get to the ball first.
        m_vGoDest = B + Scaled(ball->m_Status.m_Velocity, 2);
    } else {
        // 7. Shadow the dribbler.
        const int fast = m_pMove->m_nSpeedFast > 0 ? (int)m_pMove->m_nSpeedFast : 1;
        const int k = m_bOppNotForward ? 0 : ((pBall / fast + 1) * 2) / 3;
        M3DXVector3 Q = B + Scaled(ov, k);
        const bool still = ov.x == 0 && ov.y == 0 && ov.z == 0;
        const M3DXVector3 shadow = CVectorHelper::CalculateShadowPoint(Q, P, OP);
        if (behind && Dist(shadow, OP) <= kShadowReach) {
            ++m_nShovedFrames;
            if (m_pMove->m_nShoveLock != 0 && m_nShovedFrames <= kHeldFramesMax) {
                m_vGoDest = Along(P, UnitTo(P, OP), kUnit);
                if (CPlayerState_RunTo* run = RunState())
                    run->ModifyDestination(&m_vGoDest);
            } else {
                if (still)
                    Q = B + CVectorHelper::Vec3FromDirAndLen(kStillLead, O->m_Move.m_nDir);
                const M3DXVector3 W = Q - P;
                const int delta = CVectorHelper::DegreeDiff(DegreeTo(OP, P), O->m_Move.m_nBallAngle);
                const int sign = delta <= 0 ? -1 : 1;
                const int div = pBall <= kNearDist ? 3 : 6;
                const int r = (AbsI(delta) - kQuarterTurn) * sign / div;
                M3DXMatrix rot;
                rot.DefRotateY((float)r / kUnitsPerRadian);
                M3DXVector3 turned;
                rot.TransformVector(W, turned);
                m_vGoDest = P + turned;
            }
        } else {
            m_nShovedFrames = 0;
            if (still) {
                int h = O->m_Move.m_nDir;
                if (O->m_Move.m_nState == PLAYER_STATE_TURNON)
                    h = O->m_StateTurnOn.m_nTargetDir;
                else if (O->m_Move.m_nState == PLAYER_STATE_TURNONWITHBALL)
                    h = O->m_StateTurnOnWithBall.m_nDir;
                const M3DXVector3 R = P - OP;
                if (Dist(OP, P) < kStillNear &&
                    AbsI(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(R.x, R.z),
                                                   O->m_Move.m_nBallAngle)) > kQuarterTurn)
                    Q = B + CVectorHelper::Vec3FromDirAndLen(kStillNear, h);
                if (m_pMove->m_nState == PLAYER_STATE_WAIT &&
                    AbsI(CVectorHelper::DirDiff(CVectorHelper::DirFromCoordinate(R.x, R.z), h)) <= 2)
                    Q = B;
            }
            m_vGoDest = Q;
        }
    }
    // 8. Small changes do not re-aim the run.
    if (Dist(P, m_vGoDest) < kKeepDestination)
        m_vGoDest = m_pMove->m_vDest;
}

M3DXVector3 CPlayerCmd_Press::BlockPoint(const M3DXVector3& B, const M3DXVector3& G, const M3DXVector3& V) const
{
    const M3DXVector3 P = m_pMove->m_vPos;
    const M3DXVector3 S = CVectorHelper::CalculateShadowPoint(B, G, P);
    const int toS = Dist(S, P);
    int a;
    if (m_pMove->m_fSpeed > 0.0f)
        a = (int)((float)toS / m_pMove->m_fSpeed);
    else if (m_pMove->m_nSpeedRun > 0)
        a = toS / (int)m_pMove->m_nSpeedRun;
    else
        a = kBlockFrames;  // cannot move: as far as the slowest case
    const int pBall = m_pMove->m_nBallDist;
    int e;
    if (a < 4) {
        e = pBall * (kBlockFrames - a) / kBlockFrames;
    } else {
        int gb = Dist(G, B);
        if (gb > kGoalX)
            gb = kGoalX;
        e = kBlockBaseLead + (int)((int64_t)gb * kBlockBaseLead / kGoalX);
    }
    if (a < 6) {
        const int cap = pBall * 13 / kBlockFrames;
        if (cap < e)
            e = cap;
    }
    return Along(B, V, e);
}

int CPlayerCmd_Press::DecideSpeed()
{
    CPlayer* p = m_pPlayer;
    const int walk = m_pMove->m_nSpeedWalk;
    const int run = m_pMove->m_nSpeedRun;
    const int fast = m_pMove->m_nSpeedFast;
    // 1.
    if (p->m_pInput)
        return fast;
    // 2. Slow down to arrive.
    const M3DXVector3 P = m_pMove->m_vPos;
    const M3DXVector3 D = m_pMove->m_nState == PLAYER_STATE_RUNTO ? p->m_StateRunTo.GetDestination() : m_pMove->m_vDest;
    const int toD = Dist(P, D);
    if (toD < 2 * m_pMove->m_nSpeed && walk < m_pMove->m_nSpeed)
        return toD / 2;
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return fast;
    const M3DXVector3 B = ball->GetPosition();
    // 3. The ball's zone in the team's own orientation.
    const int bx = p->m_pTeam ? p->m_pTeam->ConvertPos(B.x) : B.x;
    const int zone = bx > 0 ? 1 : (bx < kAttackingHalfLine ? 3 : 2);
    // 4. Jockeying in front of the ball.
    if (m_bGoodBlock && Dist(m_vGoDest, B) < kJockeyReach)
        return ball->GetBallState() == FOOTBALL_STATE_NONE ? walk : (walk + run) / 2;
    // 5. Match the dribbler.
    if (zone == 1 || (Dist(P, m_vGoDest) <= kMatchReach && (m_nSide != -1 || m_bGoodBlock))) {
        CPlayer* O = Opponent();
        if (!O)
            O = p->GetShareBallOwner();
        const M3DXVector3 ov = O ? O->m_Move.m_vVelocity : M3DXVector3();
        const M3DXVector3 pv = m_pMove->m_vVelocity;
        int m;
        const int64_t dot = (int64_t)ov.x * pv.x + (int64_t)ov.y * pv.y + (int64_t)ov.z * pv.z;
        if (dot < 0)
            m = walk;
        else
            m = ov.Length() * 30 / 24;
        const bool nearBall = Dist(P, B) <= Dist(P, B + Scaled(ov, 5));
        if ((nearBall || m_pMove->m_nSpeed > walk) && m >= walk)
            return m < fast ? m : fast;
        return walk;
    }
    return fast;
}

void CPlayerCmd_Press::KeepFollow(int speed, int8_t autoTurn)
{
    _State_Param_RunTo rec;
    if (speed <= (int)m_pMove->m_nSpeedWalk) {
        rec.m_nSpeedMode = 0;
        rec.m_nGait = 2;
        autoTurn = 0;
    } else if (speed == (int)m_pMove->m_nSpeedRun) {
        rec.m_nSpeedMode = 0;
        rec.m_nGait = 0;
    } else if (speed == (int)m_pMove->m_nSpeedFast) {
        rec.m_nSpeedMode = 0;
        rec.m_nGait = 1;
    } else {
        rec.m_nSpeedMode = 1;
        rec.m_nGait = speed;
    }
    rec.m_bAutoTurn = autoTurn;
    rec.m_vDest = m_vGoDest;
    rec.m_bPadMayCancel = 1;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
}

int CPlayerCmd_Press::getTacklingProbability()
{
    if (!m_pPlayer)
        return 0;
    switch (m_pPlayer->GetPlayerTactic(kTacticTackling)) {
    case 0:
        return Setting(VAR_TACKLE_LESS);
    case 1:
        return Setting(VAR_TACKLE_NORMAL);
    case 2:
        return Setting(VAR_TACKLE_MUCH);
    default:
        return 0;
    }
}

void CPlayerCmd_Press::StartRunTo()
{
    _State_Param_RunTo rec;
    rec.m_vDest = m_vGoDest;
    rec.m_bPadMayCancel = 1;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
}
