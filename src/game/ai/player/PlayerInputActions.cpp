// Human input actions: a finished kick of the pad's power gauge becomes a
// pass, a long ball or a shot of the controlled player (or, when the ball
// cannot be played yet, a run after it), and the pad's special-move codes
// become the four special dribbles.
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"

namespace {

// Distances are in match units with the pitch centre at x = 0, so each goal line lies 135168 from
// it along x.
enum {
    kGoalLineX = 135168,
    kSprintKey = 0x1000000,
    kLooseBallHeight = 2000,
    // With this variable at anything but 0, HumanShootPower returns the gauge power unchanged.
    kVarActive = 147,
    // Passed as the pass length when no receiver was found, so there is no distance to measure.
    kNoLength = 0xFFFF,
    kKickOffCameraMode = 3,
    kCrossingDribbleReach = 2217,   // 0x8005 starts within this ball distance
    kRouletteReach = 2400,          // 0x4005 starts below this ball distance
    kFlipFlapSlack = 300,
    kFlipFlapAhead = 3,             // frames the ball is looked ahead for 0xC005
    // Added shot power grows with the ball's distance from the attacked goal line: 30 from the
    // centre, 60 from the own goal line, before the cap at 100.
    kShotLongFactor = 30,
    kShotOutsideFactor = 10,
    kShotMaxPower = 100,
    kShotWideFacing = 6,
    kShotWeak = 15,
    kKickWaitFrames = 10,           // frames an owner's kick may wait for the ball
};

// Two separate number ranges share this enum: match states and placement states. The values
// overlap (11 and 3 occur in both), so compare each constant only with the getter of its own kind.
enum {
    kMatchStateCard = 11,
    kMatchStateKickOffA = 2,
    kMatchStateKickOffB = 3,
    kPlacementKickOffWait = 11,
    kPlacementKickOffLineUp = 4,
    kPlacementKickOffCamera = 3,
};

int AbsI(int v) { return v < 0 ? -v : v; }

// A player without a team counts as side 0 and therefore attacks towards -x.
int Side(const CPlayer* p) { return (p->m_pTeam && p->m_pTeam->m_bSide) ? 1 : 0; }

// The direction the player's team attacks: +x (4) for side 1, -x (12) else.
int AttackDir(const CPlayer* p) { return Side(p) ? 4 : 12; }

// x of the goal line his team attacks.
int AttackedGoalX(const CPlayer* p) { return Side(p) ? kGoalLineX : -kGoalLineX; }

// Works on the ground plane; the y of both points is ignored, which lets callers keep a kick power
// in target.y.
int DirTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::DirFromCoordinate(to.x - from.x, to.z - from.z);
}

int DistTo(const M3DXVector3& from, const M3DXVector3& to)
{
    return CVectorHelper::Distance(to.x - from.x, to.z - from.z);
}

// Marks the running state as finished but starts nothing itself. Callers do this before they start
// the next state or kick, so that the mark falls on the old state and not on the new one.
void EndState(CPlayer* p)
{
    if (p->m_pCurState)
        p->m_pCurState->SetComplete(true);
}

// Null for a player without a pad, so callers must test the result.
CActionPowerGuage* Gauge(CPlayer* p) { return p->m_pInput ? p->m_pInput->GetPowerGuage() : nullptr; }

// -1 means no aim is held. The long pass reads m_nAimDir before the cached pad direction, so an
// aim left over from one kick would steer the next.
void ResetGaugeDirection(CPlayer* p)
{
    if (CActionPowerGuage* g = Gauge(p))
        g->m_nAimDir = -1;
}

// Without a pad the answer is -1, which the callers treat like a pad giving no direction: they
// test for less than 0.
int CachedDir(CPlayer* p) { return p->m_pInput ? p->m_pInput->GetDirectionCache() : -1; }

int HeldDir(CPlayer* p) { return p->m_pInput ? p->m_pInput->GetHoldDirection() : -1; }

// A team without a device is reported as CONTROL_MODE_SIDE, the mode that FallbackChase requires.
int ControlMode(CPlayer* p)
{
    CDevice* d = p->m_pTeam ? p->m_pTeam->GetDevice() : nullptr;
    return d ? d->GetMatchInfo()->m_nControlMode : CONTROL_MODE_SIDE;
}

// Folds the team ID to 0 or 1, as it indexes the two-team arrays in the shared status.
int TeamIndex(CPlayer* p) { return p->GetTeamID() ? 1 : 0; }

// The one-two return: the starter and the point he runs to.
bool OneTwoReturn(CPlayer* p, CPlayer** receiver, M3DXVector3* target)
{
    // The outputs are written on success alone; on failure the caller's receiver and target stay
    // as they were and it goes on to choose a pass point.
    if (!p->m_pShare)
        return false;
    const int t = TeamIndex(p);
    CPlayer* starter = p->m_pShare->m_pOneTwoStarter[t];
    if (!starter)
        return false;
    *receiver = starter;
    *target = p->m_pShare->m_vOneTwoReturnDest[t];
    return true;
}

}  // namespace

// ---- fallbacks of the kick actions -------------------------------------------

namespace {

// Bits that a kick action combines to say which substitutes it accepts. Fallbacks tries them in
// the order of their values and stops at the first that succeeds.
enum FallbackFlags {
    kFallbackRunOnto = 1,
    kFallbackChase = 2,
    kFallbackSpeedUp = 4,
};

// a: a loose ball at the owner's feet while he waits: run onto it.
bool FallbackRunOnto(CPlayer* p, bool anyStateButDribbleSide, bool sprintAlways)
{
    CFootBall* ball = p->GetShareBall();
    if (!ball || ball->GetPosition().y >= kLooseBallHeight || p->GetShareBallOwner() != p)
        return false;
    // Two different gates: a long pass may turn into a run from any state except DRIBBLESIDE,
    // while the other kicks need the player to be in WAIT.
    const int st = p->m_Move.m_nState;
    if (anyStateButDribbleSide ? st == PLAYER_STATE_DRIBBLESIDE : st != PLAYER_STATE_WAIT)
        return false;
    EndState(p);
    _State_Param_RunTo rec;
    rec.m_nSpeedMode = 0;
    // A long pass forces gait 1; otherwise the gait is 1 only while the sprint key is held.
    rec.m_nGait = sprintAlways ? 1 : ((p->m_pInput && p->m_pInput->IsKeyHold(kSprintKey)) ? 1 : 0);
    rec.m_bAutoTurn = 1;
    // The ball may be up to 2000 high here, so the height is dropped to give the run a destination
    // on the ground.
    rec.m_vDest = ball->GetPosition();
    rec.m_vDest.y = 0;
    p->SetState(PLAYER_STATE_RUNTO, &rec);
    return true;
}

// b: nobody owns the ball: the human goes after it.
bool FallbackChase(CPlayer* p)
{
    // Requires a ball without an owner, a player still under the INPUTHANDLE command and the SIDE
    // control mode. If one of these is missing, the player's command is left alone.
    if (p->GetShareBallOwner() || p->m_Move.m_nCommand != PLAYER_COMMAND_INPUTHANDLE ||
        ControlMode(p) != CONTROL_MODE_SIDE)
        return false;
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    return true;
}

// c: the ball lies straight ahead of a running player: speed up to it.
bool FallbackSpeedUp(CPlayer* p, bool shot)
{
    // Unlike the other two fallbacks this keeps the current state and command and changes just the
    // speed and velocity of a player who is already moving.
    _PlayerMove& mv = p->m_Move;
    if (mv.m_nBallDir != mv.m_nDir)
        return false;
    const int st = mv.m_nState;
    if (st != PLAYER_STATE_INERTIA && st != PLAYER_STATE_RUNTO && st != PLAYER_STATE_RUNON &&
        st != PLAYER_STATE_RUNTOWITHBALL)
        return false;
    int speed = mv.m_nSpeedFast;
    // A shot during INERTIA compares where player and ball will be one frame on with the present
    // distance. With m_nBallDist 1800, a predicted 1900 means the ball is getting away, so the
    // fast speed is used; a predicted 1500 gives the run speed. At a distance of 1000 or less that
    // is not growing, he stops and lets the ball come.
    if (shot && st == PLAYER_STATE_INERTIA) {
        CFootBall* ball = p->GetShareBall();
        M3DXVector3 ahead = ball ? ball->GetPosition() : mv.m_vPos;
        if (ball)
            ball->GetFutureFramePos(1, &ahead);
        const M3DXVector3 next = mv.m_vPos + mv.m_vVelocity;
        if (DistTo(next, ahead) > mv.m_nBallDist)
            speed = mv.m_nSpeedFast;
        else if (mv.m_nBallDist <= 1000)
            speed = 0;
        else
            speed = mv.m_nSpeedRun;
    }
    mv.m_nSpeed = speed;
    // Speed and velocity are stored separately, so the velocity has to be rebuilt whenever the
    // speed changes. A speed of 0 still counts as a started action.
    mv.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(speed, mv.m_nDir);
    return true;
}

void Fallbacks(CPlayer* p, int flags, int8_t* started, bool shot, bool longPass)
{
    *started = 0;
    // Set by CheckForInputAction for the duration of one dispatch. While it holds, no substitute
    // is tried: raising m_bInputKickWaiting tells the caller to keep the gauge result for another
    // attempt.
    if (p->m_bInputKickMayWait) {
        // The owner's kick waits for the ball instead.
        p->m_bInputKickWaiting = 1;
        return;
    }
    // The chain is ordered and exclusive, so at most one substitute changes the player. The
    // long-pass flag is handed over twice: it widens the allowed states and also forces the faster
    // gait.
    if ((flags & kFallbackRunOnto) && FallbackRunOnto(p, longPass, longPass))
        *started = 1;
    else if ((flags & kFallbackChase) && FallbackChase(p))
        *started = 1;
    else if ((flags & kFallbackSpeedUp) && FallbackSpeedUp(p, shot))
        *started = 1;
}

// Must come before the GetPlayerGetBallAction search, and ClearFake after the kick or fallback is
// settled, so that a fake request lasts for one kick attempt.
void ActivateFake(CPlayer* p)
{
    if (p->m_GetBallSearch.m_bFakeRequested)
        p->m_GetBallSearch.m_bRecordBest = 1;
}

void ClearFake(CPlayer* p)
{
    p->m_GetBallSearch.m_bFakeRequested = 0;
    p->m_GetBallSearch.m_bRecordBest = 0;
}

}  // namespace

// ---- the entry -------------------------------------------------------------------

int CPlayer::CheckForInputAction(int8_t* started)
{
    // Lets a caller pass null when it does not care whether an action began.
    int8_t dummy = 0;
    if (!started)
        started = &dummy;
    *started = 0;
    CActionPowerGuage* gauge = Gauge(this);
    // The return value names the kind of kick being charged or handled, 0 for none. It does not
    // say that a kick began; that is what started is for.
    if (!m_pInput || !gauge || !m_pShare)
        return 0;
    // This and the next two refusals return before the gauge is cleared, so a finished kick is not
    // used up by them.
    if (m_pShare->m_bSubstitutionPending)
        return 0;
    const int ms = GetShareMatchState();
    const int ps = GetSharePlacementState();
    if (ms == kMatchStateKickOffB && ps == kPlacementKickOffWait)
        return 0;
    CFootBall* ball = GetShareBall();
    if (ball && ball->GetCapture() && ball->GetCapture() != this)
        return 0;

    _PowerGuage result;
    // No finished kick is pending, so the count restarts and the next kick gets its full ten
    // waiting frames.
    if (!gauge->m_bReady)
        m_nInputKickWaitFrames = 0;
    // While the gauge is still charging, its kind is reported with started at 0. A player under
    // the PRESS command takes this exit even with a finished gauge.
    if (!gauge->m_bReady || m_Move.m_nCommand == PLAYER_COMMAND_PRESS)
        return gauge->m_bCharging ? gauge->m_Result.kind : 0;
    if (!gauge->GetPowerGuageResult(&result))
        return gauge->m_bCharging ? gauge->m_Result.kind : 0;

    if (ms != kMatchStateKickOffA && ms != kMatchStateKickOffB) {
        // The ball owner's kick may wait a few frames for the ball; any
        // other result is used up now, whatever comes of it.
        m_bInputKickMayWait = GetShareBallOwner() == this && m_nInputKickWaitFrames < kKickWaitFrames;
        // Lowered before the dispatch because the kick actions only ever raise it; a value left
        // from before would be taken for a new request to wait.
        m_bInputKickWaiting = 0;
        int answer = 0;
        switch (result.kind) {
        case POWERGUAGE_SHOOT:
            // A clearance is played as a long pass.
            if (result.clearance != POWERGUAGE_CLEARANCE_NONE) {
                // The kind is rewritten because the long pass reads and returns it. The clearance
                // field stays set, and that is what makes the long pass aim up the pitch.
                result.kind = POWERGUAGE_LONG_PASS;
                answer = DoInputAction_LongPass(&result, started);
            } else {
                answer = DoInputAction_Shoot(&result, started);
            }
            break;
        case POWERGUAGE_SHORT_PASS:
            answer = DoInputAction_ShortPass(&result, started);
            break;
        case POWERGUAGE_LONG_PASS:
        // Both kinds share one action, which looks at the kind again to pick the cross target and
        // the cross search.
        case POWERGUAGE_CROSS:
            answer = DoInputAction_LongPass(&result, started);
            break;
        case POWERGUAGE_LONG_THROUGH:
            answer = DoInputAction_LongThroughPass(&result, started);
            break;
        case POWERGUAGE_THROUGH:
            answer = DoInputAction_ThroughPass(&result, started);
            break;
        default:
            break;
        }
        m_bInputKickMayWait = 0;
        // While waiting, the gauge is not cleared, so the same kick is tried again on the next
        // call. The count goes from 0 to 10 over ten failed attempts; on the eleventh, 10 < 10 is
        // false, the fallbacks run instead and the gauge is cleared.
        if (m_bInputKickWaiting) {
            ++m_nInputKickWaitFrames;
        } else {
            m_nInputKickWaitFrames = 0;
            gauge->ClearPowerGuage();
        }
        m_bInputKickWaiting = 0;
        return answer;
    }

    // Kick-off: the result is used up here.
    gauge->ClearPowerGuage();

    // Kick-off.
    if (ps == kPlacementKickOffLineUp)
        return 0;
    if (ps == kPlacementKickOffCamera && m_pShare->m_pKXCamera &&
        m_pShare->m_pKXCamera->GetCameraMode() == kKickOffCameraMode)
        return 0;
    // At a kick-off nothing but a short pass is played; other kinds have already been cleared from
    // the gauge and are lost.
    if (result.kind != POWERGUAGE_SHORT_PASS)
        return 0;
    // The partner is taken by fixed team offset, 10 for side 1 and 9 for side 0. If that slot
    // holds this very player, no pass is made.
    CPlayer* partner = m_pTeam ? m_pTeam->GetPlayerByOffset(Side(this) ? 10 : 9) : nullptr;
    if (partner && partner != this) {
        _PlayerGetBallParam param;
        M3DXVector3 target = partner->m_Move.m_vPos;
        int len = 0;
        if (GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, DirTo(m_Move.m_vPos, target), &len, &param, 0, -1)) {
            EndState(this);
            ShortPass(&param, 0, &target, partner, 0);
            *started = 1;
        }
    }
    // Returned even if no kick was found; the caller has to look at started.
    return POWERGUAGE_SHORT_PASS;
}

// ---- the kick actions ------------------------------------------------------------

int CPlayer::DoInputAction_ShortPass(_PowerGuage* result, int8_t* started)
{
    *started = 0;
    if (GetShareMatchState() == kMatchStateCard)
        return POWERGUAGE_SHORT_PASS;
    // The direction held now wins over the cached one. If both are negative, a player who is the
    // wall of a one-two plays the ball back to its starter.
    int dir = HeldDir(this);
    if (dir < 0)
        dir = CachedDir(this);
    M3DXVector3 target = m_Move.m_vPos;
    CPlayer* receiver = nullptr;
    if (!(IsOneTwoPassWall() && dir < 0 && OneTwoReturn(this, &receiver, &target)))
        SelectPassPoint(dir, SELECTPASSPOINT_SHORTPASS, 100, &target, &receiver);
    const int kickDir = DirTo(m_Move.m_vPos, target);
    // For the SHORTPASS search this argument points to an int length; the shot and long-pass
    // searches take a _GetBallKick instead. The pointer type has to match the action type.
    int length = receiver ? DistTo(m_Move.m_vPos, target) : (int)kNoLength;
    ActivateFake(this);
    _PlayerGetBallParam param;
    bool ok = GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, kickDir, &length, &param, 0, -1) != 0;
    // Second chance: when the search finds no normal kick, the param it was given is checked for a
    // usable fake action.
    if (!ok && IsDirectFakeAtCrossLongPass() && IsFakeActionAvailable(&param))
        ok = true;
    if (ok) {
        EndState(this);
        ShortPass(&param, (int)result->power, &target, receiver, 0);
        ResetGaugeDirection(this);
        *started = 1;
    } else {
        Fallbacks(this, kFallbackRunOnto | kFallbackChase | kFallbackSpeedUp, started, false, false);
    }
    ClearFake(this);
    return POWERGUAGE_SHORT_PASS;
}

// Turns gauge power into shot power. Gauge 40 with the ball 67584 from the goal line gains 67584 *
// 30 / 135168 = 15, giving 55. Facing more than 6 direction steps off the goal halves that to 27.
// If IsInForbiddenZone(0) is false, a further 5 is added, giving 60 or 32.
int CPlayer::HumanShootPower(int gaugePower)
{
    int power = gaugePower;
    if (VarsManager::getVar(kVarActive) != 0)
        return power;
    CFootBall* ball = GetShareBall();
    // Without a ball the player's own position stands in for the distance.
    const int bx = ball ? ball->GetPosition().x : m_Move.m_vPos.x;
    const int gx = AttackedGoalX(this);
    const int64_t away = AbsI(gx - bx);
    power += (int)(away * kShotLongFactor / kGoalLineX);
    if (power > kShotMaxPower)
        power = kShotMaxPower;
    const int d = AbsI(CVectorHelper::DirDiff(m_Move.m_nDir, DirTo(m_Move.m_vPos, M3DXVector3(gx, 0, 0))));
    if (d > kShotWideFacing)
        power /= 2;
    // Tested after the halving, so a badly angled shot can be cut twice: 28 becomes 14, which is
    // below 15, and then 4.
    if (power < kShotWeak)
        power /= 3;
    // Added after the cuts, so this bonus is not reduced by them; the cap at 100 has to be applied
    // again.
    if (!IsInForbiddenZone(0)) {
        power += (int)(away * kShotOutsideFactor / kGoalLineX);
        if (power > kShotMaxPower)
            power = kShotMaxPower;
    }
    return power;
}

int CPlayer::DoInputAction_Shoot(_PowerGuage* result, int8_t* started)
{
    *started = 0;
    int aim = CachedDir(this);
    // With no direction on the pad the shot is aimed towards the attacked goal.
    if (aim < 0)
        aim = AttackDir(this);
    const int power = HumanShootPower((int)result->power);
    M3DXVector3 target = m_Move.m_vPos;
    SelectShootPoint(aim, power, &target);
    ActivateFake(this);
    _GetBallKick rec;
    rec.m_nKind = result->kind;
    rec.m_fPower = (float)power;
    _PlayerGetBallParam param;
    // A hit that is marked as a fake does not count as a real shot; it must pass the fake test
    // below to be played.
    bool ok = GetPlayerGetBallAction(PLAYERGETBALL_SHOOT, DirTo(m_Move.m_vPos, target), &rec, &param, 0, -1) &&
              !param.m_bFake;
    if (!ok && IsDirectFakeAtCrossLongPass() && IsFakeActionAvailable(&param))
        ok = true;
    if (ok) {
        EndState(this);
        Shoot(&param, power, &target);
        *started = 1;
    } else {
        Fallbacks(this, kFallbackRunOnto | kFallbackChase | kFallbackSpeedUp, started, true, false);
    }
    ClearFake(this);
    return POWERGUAGE_SHOOT;
}

int CPlayer::DoInputAction_LongPass(_PowerGuage* result, int8_t* started)
{
    *started = 0;
    const int kind = result->kind;
    if (GetShareMatchState() == kMatchStateCard)
        return POWERGUAGE_LONG_PASS;
    const int power = (int)result->power;
    CActionPowerGuage* gauge = Gauge(this);
    M3DXVector3 target = m_Move.m_vPos;
    CPlayer* receiver = nullptr;
    bool aimed = false;
    int dir = -1;
    // A clearance is aimed up the pitch.
    const bool aimGoal = result->clearance != POWERGUAGE_CLEARANCE_NONE;
    // Order of aim: a clearance goes in the attack direction; a one-two wall uses the cached
    // direction, or the return to the starter if there is none; other passes use the gauge's aim,
    // then the cached direction. If all of these fail, the player's own direction is taken.
    if (aimGoal) {
        dir = AttackDir(this);
        SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, power, &target, &receiver);
        aimed = true;
    } else if (IsOneTwoPassWall()) {
        dir = CachedDir(this);
        if (dir < 0)
            aimed = OneTwoReturn(this, &receiver, &target);
    } else {
        dir = gauge ? gauge->m_nAimDir : -1;
        if (dir < 0)
            dir = CachedDir(this);
    }
    if (!aimed && dir < 0)
        dir = m_Move.m_nDir;
    // Skipped when a clearance or one-two return has already fixed the target, as a new selection
    // would overwrite it. A cross picks its target without using dir.
    if (!aimed) {
        if (kind == POWERGUAGE_CROSS)
            SelectPassPoint_Cross(&target, &receiver);
        else
            SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, power, &target, &receiver);
    }
    // A clearance is searched for straight along the attack direction, even if the chosen target
    // lies off that line.
    const int kickDir = aimGoal ? AttackDir(this) : DirTo(m_Move.m_vPos, target);
    ActivateFake(this);
    _GetBallKick rec;
    rec.m_nKind = (uint16_t)kind;
    rec.m_nAimGoal = aimGoal ? 1 : 0;
    rec.m_fPower = (float)power;
    _PlayerGetBallParam param;
    const PLAYERGETBALL_ACTIONTYPE k = kind == POWERGUAGE_CROSS ? PLAYERGETBALL_LONGPASS2 : PLAYERGETBALL_LONGPASS;
    const bool ok = GetPlayerGetBallAction(k, kickDir, &rec, &param, 0, -1) && !param.m_bFake;
    if (ok) {
        EndState(this);
        // From here target.y carries the kick power, not a height. The kick direction has already
        // been worked out from x and z.
        target.y = power;
        LongPass(&param, &target, receiver, kind == POWERGUAGE_CROSS ? 2 : 0);
        ResetGaugeDirection(this);
        *started = 1;
    } else if (IsDirectFakeAtCrossLongPass() && IsFakeActionAvailable(&param)) {
        EndState(this);
        LongPass(&param, &target, receiver, 0);
        ResetGaugeDirection(this);
        *started = 1;
    } else {
        Fallbacks(this, kFallbackRunOnto | kFallbackChase | kFallbackSpeedUp, started, false, true);
    }
    ClearFake(this);
    return kind;
}

int CPlayer::DoInputAction_LongThroughPass(_PowerGuage* result, int8_t* started)
{
    *started = 0;
    if (GetShareMatchState() == kMatchStateCard)
        return POWERGUAGE_LONG_PASS;
    const int power = (int)result->power;
    M3DXVector3 target = m_Move.m_vPos;
    CPlayer* receiver = nullptr;
    bool found = false;
    // Here found records whether a target was chosen, since the cross below may only replace a
    // target that exists. The direction is chosen much as in the long pass, but without the
    // gauge's aim.
    if (result->clearance != POWERGUAGE_CLEARANCE_NONE) {
        found = SelectPassPoint(AttackDir(this), SELECTPASSPOINT_LONGPASS, power, &target, &receiver) != 0;
    } else if (IsOneTwoPassWall()) {
        const int dir = CachedDir(this);
        if (dir < 0)
            found = OneTwoReturn(this, &receiver, &target);
        else
            found = SelectPassPoint(dir, SELECTPASSPOINT_LONGPASS, power, &target, &receiver) != 0;
    } else {
        int dir = CachedDir(this);
        if (dir < 0)
            dir = m_Move.m_nDir;
        found = SelectPassPoint(dir, SELECTPASSPOINT_LONGTHROUGHPASS, power, &target, &receiver) != 0;
    }
    bool cross = false;
    // In the crossing zone the through target is dropped for a cross target, and the kick is then
    // started with mode 2 instead of 1.
    if (found && IsMyPosInCrossingZone()) {
        SelectPassPoint_Cross(&target, &receiver);
        cross = true;
    }
    _GetBallKick rec;
    rec.m_nKind = result->kind;
    rec.m_fPower = (float)power;
    _PlayerGetBallParam param;
    if (GetPlayerGetBallAction(PLAYERGETBALL_LONGPASS, DirTo(m_Move.m_vPos, target), &rec, &param, 0, -1) &&
        !param.m_bFake) {
        EndState(this);
        target.y = power;
        LongPass(&param, &target, receiver, cross ? 2 : 1);
        *started = 1;
    } else {
        // No speeding up here, and the long-pass flag is off: running onto the ball needs the WAIT
        // state, and the faster gait needs the sprint key.
        Fallbacks(this, kFallbackRunOnto | kFallbackChase, started, false, false);
    }
    return result->kind;
}

int CPlayer::DoInputAction_ThroughPass(_PowerGuage* result, int8_t* started)
{
    *started = 0;
    const int power = (int)result->power;
    int dir = HeldDir(this);
    if (dir < 0)
        dir = CachedDir(this);
    M3DXVector3 target(kGoalLineX, 0, 0);
    CPlayer* receiver = nullptr;
    if (!(IsOneTwoPassWall() && dir < 0 && OneTwoReturn(this, &receiver, &target)))
        SelectPassPoint(dir, SELECTPASSPOINT_THROUGHPASS, power, &target, &receiver);
    int length = receiver ? DistTo(m_Move.m_vPos, target) : (int)kNoLength;
    _PlayerGetBallParam param;
    // A through ball uses the same search and the same ShortPass call as a short pass; the final
    // argument 1 instead of 0 sets it apart.
    if (GetPlayerGetBallAction(PLAYERGETBALL_SHORTPASS, DirTo(m_Move.m_vPos, target), &length, &param, 0, -1) &&
        !param.m_bFake) {
        EndState(this);
        ShortPass(&param, power, &target, receiver, 1);
        ResetGaugeDirection(this);
        *started = 1;
        return POWERGUAGE_THROUGH;
    }
    // The same waiting handshake as in Fallbacks, repeated because this action tries its
    // substitutes itself.
    if (m_bInputKickMayWait) {
        m_bInputKickWaiting = 1;
        return POWERGUAGE_THROUGH;
    }
    if (FallbackRunOnto(this, false, false)) {
        *started = 1;
        return POWERGUAGE_THROUGH;
    }
    // The chase applies only while his team defends, or to the receiver of
    // an attacking move.
    const int ts = m_pTeam ? m_pTeam->m_sTeamState : 0;
    const bool chaseAllowed = ts == -1 || (ts == 1 && IsBallReceiver());
    // This gate also covers the speed-up below, not just the chase.
    if (!chaseAllowed)
        return POWERGUAGE_THROUGH;
    if (FallbackChase(this) || FallbackSpeedUp(this, false))
        *started = 1;
    return POWERGUAGE_THROUGH;
}

// ---- special dribbles -----------------------------------------------------------

namespace {

// Ends the current state, clears the code and starts the special dribble.
void StartSpecialDribble(CPlayer* p, int behavior, int8_t flag, const M3DXVector3& offset)
{
    // The code is cleared before the new state starts. CheckSpecialDribbleInput also accepts
    // SPECIALDRIBBLE as a current state, so a code left standing could start the dribble again at
    // the next check.
    EndState(p);
    p->ClearSpecialDribble();
    _State_Param_SpecialDribble rec;
    rec.m_nBehavior = behavior;
    rec.m_bFlag = flag;
    rec.m_vMove = offset;
    p->SetState(PLAYER_STATE_SPECIALDRIBBLE, &rec);
}

// A special dribble out of reach: run with the ball toward it instead
// (not while already running with it).
void RedirectToBall(CPlayer* p)
{
    // The special-move code is not cleared here, so the dribble can still start at a later check
    // once the ball is in reach.
    if (p->m_Move.m_nState == PLAYER_STATE_RUNTOWITHBALL)
        return;
    CFootBall* ball = p->GetShareBall();
    EndState(p);
    _State_Param_RunToWithBall rec;
    rec.m_bFast = 1;
    rec.m_vDest = ball ? ball->GetPosition() : p->m_Move.m_vPos;
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
}

bool FlipFlapBallNear(CPlayer* p)
{
    CFootBall* ball = p->GetShareBall();
    if (!ball)
        return false;
    M3DXVector3 ahead = ball->GetPosition();
    ball->GetFutureFramePos(kFlipFlapAhead, &ahead);
    // A ball predicted to be off the ground three frames from now rules the move out, however
    // close it is.
    if (ahead.y > 0)
        return false;
    // The reach is what the player covers in three frames at his fast speed, plus 300: a speed of
    // 200 gives 900.
    return DistTo(p->m_Move.m_vPos, ahead) <= 3 * (int)p->m_Move.m_nSpeedFast + kFlipFlapSlack;
}

}  // namespace

// Returns 1 only when a special dribble has started; a redirect towards the ball returns 0. A
// player with a pad is served from its code and never reaches the preset part below.
int8_t CPlayer::CheckSpecialDribbleInput()
{
    const int st = m_Move.m_nState;
    const M3DXVector3 none(0, 0, 0);
    if (m_pInput) {
        if (st != PLAYER_STATE_INERTIA && st != PLAYER_STATE_RUNTOWITHBALL && st != PLAYER_STATE_WAIT &&
            st != PLAYER_STATE_TRAP && st != PLAYER_STATE_DRIBBLESIDE && st != PLAYER_STATE_SPECIALDRIBBLE)
            return 0;
        CInput* pad = m_pInput;
        // Needed by three of the four codes; HOLD starts without it.
        const bool armed = pad->m_nSideChange != 0;
        switch (pad->m_nSpecialMove) {
        case SPECIAL_MOVE_HOLD:
            if (m_Move.m_nBallDist <= kCrossingDribbleReach) {
                StartSpecialDribble(this, 140, 0, none);
                return 1;
            }
            RedirectToBall(this);
            return 0;
        case SPECIAL_MOVE_DOUBLE_TAP:
            if (FlipFlapBallNear(this) && armed) {
                // The class picks the variant: 2 starts behaviour 141 with flag 1, anything else
                // 142 with flag 0.
                const bool plain = pad->m_nSpecialMoveClass == 2;
                StartSpecialDribble(this, plain ? 141 : 142, plain ? 1 : 0, none);
                return 1;
            }
            RedirectToBall(this);
            return 0;
        case SPECIAL_MOVE_RESERVED: {
            _PlayerGetBallParam param;
            GetPlayerKeyFrameInfo(145, &param.m_KeyFrame);
            param.m_KeyFrame.m_nBehavior = 145;
            // This check has to run first, as its param supplies the contact offset the dribble
            // moves by. If it fails there is no redirect towards the ball.
            if (CheckCanCollideBallInFuture(&param, 0) && armed) {
                StartSpecialDribble(this, 145, 0, param.m_vContactOffset);
                return 1;
            }
            return 0;
        }
        case SPECIAL_MOVE_SWIPE: {
            if (!armed)
                return 0;
            if (m_Move.m_nBallDist < kRouletteReach) {
                // Bearing from the player to the middle of the attacked goal line, where z is 0.
                // The sign of the turn needed to face it decides between behaviours 143 and 144.
                const int goal = CVectorHelper::DegreeFromCoordinate(AttackedGoalX(this) - m_Move.m_vPos.x,
                                                                     -m_Move.m_vPos.z);
                const bool plain = CVectorHelper::DegreeDiff(m_Move.m_nAngle, goal) < 0;
                StartSpecialDribble(this, plain ? 143 : 144, plain ? 1 : 0, none);
                return 1;
            }
            RedirectToBall(this);
            return 0;
        }
        default:
            return 0;
        }
    }
    // A computer player's coach preset stands in for the pad.
    if (st != PLAYER_STATE_INERTIA && st != PLAYER_STATE_RUNTOWITHBALL && st != PLAYER_STATE_DRIBBLESIDE)
        return 0;
    // The preset answers two of the codes; others do nothing. No side-change test applies here.
    switch ((uint16_t)m_nPresetDribbleKind) {
    case SPECIAL_MOVE_HOLD:
        if (m_Move.m_nBallDist <= kCrossingDribbleReach) {
            StartSpecialDribble(this, 140, 0, none);
            return 1;
        }
        RedirectToBall(this);
        return 0;
    case SPECIAL_MOVE_DOUBLE_TAP:
        if (FlipFlapBallNear(this)) {
            // With no pad class to read, the variant comes from the sign of the turn between the
            // player's direction and the preset one.
            const bool plain = CVectorHelper::DirDiff(m_Move.m_nDir, m_nPresetDribbleParam) < 0;
            StartSpecialDribble(this, plain ? 141 : 142, plain ? 1 : 0, none);
            return 1;
        }
        RedirectToBall(this);
        return 0;
    default:
        return 0;
    }
}
