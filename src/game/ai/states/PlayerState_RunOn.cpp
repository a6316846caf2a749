/*
 * Runs a player without the ball toward a direction or point, one stretch of the running clip at a
 * time. Start copies the order, picks a gait from the angle between facing and target, and sets
 * speed, velocity and the clip length that ends the stretch. Update reads the wanted direction,
 * gives ball actions and tackles the chance to replace the run, then steers, tests for the end of
 * the stretch and limits the position. The steps share the player's motion record and overwrite
 * each other's velocity there, so their order matters. Ending early and often lets a new order
 * take effect quickly.
 */
#include "src/game/ai/states/PlayerState_RunOn.h"

#include <cmath>
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kBehRun = 2,
    kBehSprint = 3,
    kBehStepLeft = 11,
    kBehStepRight = 12,
    kBehStepBack = 14,
    kBehRunBack = 15,
    kBehAskBall = 252,
    kBehAskBallBack = 253,
    kUnit = 4096,
    kDefaultBackPercent = 60,
    kControlModeTouch = 1,
    kPlacementStanding = 2,
    kThroughPassNear = 24575,
    // Directions are sixteenths of a circle, 22.5 degrees each, so 3 means 67.5 degrees and 2
    // means 45.
    kTurnToTravelDirs = 3,
    kPressFacingDirs = 2,
    kHolderBallFar = 3000,
    kReflectSprint = 1000,
    kReflect = 600,
    kAskBallNear = 92160,
    kTeamInPossession = 1,
    kStateTurnWithBall = 7,
    kActionUnitsPerHalf = 512,
    kFrameMs = 50,
};

// Heading turn per frame while steering, radians.
constexpr float kSteerStep = 0.17257284f;
constexpr float kPi = 3.14159265f;

// 16-bit angle of a heading as a float in radians (0 toward -z, +x at pi/2).
float HeadingAngle(const M3DXVector3& v) { return std::atan2((float)v.x, (float)-v.z); }

// Inverse of HeadingAngle: 0 gives (0, 0, -4096) and a quarter turn (4096, 0, 0). Rounding to
// nearest and rebuilding at full length stop the heading from shrinking over repeated steering
// steps.
M3DXVector3 HeadingFromAngle(float a)
{
    return M3DXVector3((int32_t)std::lround(std::sin(a) * kUnit), 0, (int32_t)std::lround(-std::cos(a) * kUnit));
}

}  // namespace

// Both parts are needed: a player may hold a pad while his control is set to the computer.
bool CPlayerState_RunOn::IsHuman() const { return m_pPlayer->m_pInput && m_pPlayer->m_nControl != PLAYER_CONTROL_CPU; }

void CPlayerState_RunOn::Initialize(CPlayer* player)
{
    CPlayerState::Initialize(player);
    m_nWantedDir = -1;
    m_bTurning = 0;
}

// Completing also clears the player's input cache. Whatever a caller still needs from the pad must
// be read beforehand, which is why Update stores the wanted direction first.
void CPlayerState_RunOn::SetComplete(bool complete)
{
    CPlayerState::SetComplete(complete);
    if (complete && m_pPlayer)
        m_pPlayer->ClearInputCache(0, 0);
}

// An explicit direction wins over the target vector, and with neither the player keeps his facing.
// A negative m_nTargetDir means that none was given.
int CPlayerState_RunOn::TargetDirection() const
{
    if (m_nTargetDir >= 0)
        return m_nTargetDir & 15;
    if (m_vTarget.x == 0 && m_vTarget.z == 0)
        return m_pMotion->m_nDir;
    return CVectorHelper::DirFromCoordinate(m_vTarget.x, m_vTarget.z);
}

// Follows the same priority as TargetDirection but keeps a target vector's exact heading instead
// of rounding it to a sixteenth. The gait is chosen by the rounded value, the movement by this
// one.
M3DXVector3 CPlayerState_RunOn::TargetHeading() const
{
    if (m_nTargetDir < 0 && (m_vTarget.x != 0 || m_vTarget.z != 0))
        return CVectorHelper::Vec3FromCoordinateAndLen(kUnit, m_vTarget.x, m_vTarget.z);
    return CVectorHelper::Vec3FromDirAndLen(kUnit, TargetDirection());
}

// Ends the run before switching state. Callers return straight afterwards, since the player is no
// longer running.
void CPlayerState_RunOn::StartWait()
{
    SetComplete(true);
    m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
}

// Stops a limited run once the player has passed A on the side away from B, and returns true so
// that the caller starts the wait. With A at x = 0 and B at x = 1000, a player at 300 runs on,
// while one at -200 meets this first condition for stopping. If A and B coincide the product is 0
// and the run is not stopped.
bool CPlayerState_RunOn::LimitMovement()
{
    if (!m_bLimited)
        return false;
    _PlayerMove& mv = *m_pMotion;
    const M3DXVector3& P = mv.m_vPos;
    // 64-bit because the products of two pitch-sized distances do not fit in 32 bits.
    const int64_t ux = (int64_t)m_vLimitA.x - P.x, uz = (int64_t)m_vLimitA.z - P.z;
    const int64_t wx = (int64_t)m_vLimitB.x - m_vLimitA.x, wz = (int64_t)m_vLimitB.z - m_vLimitA.z;
    if (ux * wx + uz * wz <= 0)
        return false;
    if (CVectorHelper::CalculateShadowPointSideInfo(m_vLimitA, m_vLimitB, P) == 0)
        return false;
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3(0, 0, 0);
    return true;
}

// The result is the reverse of what the name suggests: true means an opponent of the set-piece
// taker is standing too close to the ball. It stays false in open play, before the taker is in
// place, and for the taker's own side. A player at exactly the set distance is not too close.
bool CPlayerState_RunOn::CheckWhetherNotNearBall()
{
    CPlayer* pl = m_pPlayer;
    const _TeamShareStatus* share = pl->m_pShare;
    if (!share || !m_pBall)
        return false;
    if (pl->GetShareMatchState() == PLAYER_MATCHSTATE_OPENPLAY || pl->GetSharePlacementState() < kPlacementStanding)
        return false;
    const CPlayer* taker = share->m_pSetPieceTaker;
    if (!taker || taker->m_pTeam == pl->m_pTeam)
        return false;
    const M3DXVector3& b = m_pBall->GetPosition();
    const M3DXVector3& p = m_pMotion->m_vPos;
    return CVectorHelper::Distance(p.x - b.x, p.z - b.z) < kSetPieceDistance;
}

// The push away from the ball comes before the range limits, so the limits win: near an edge a
// player can end up closer to the ball than the set-piece distance.
void CPlayerState_RunOn::CheckRunOnRange()
{
    _PlayerMove& mv = *m_pMotion;
    if (CheckWhetherNotNearBall()) {
        // He is moved out along the line from the ball through him, so he keeps his bearing and
        // changes just his distance. Adding 8 of 16 directions reverses his facing.
        const M3DXVector3& b = m_pBall->GetPosition();
        const int dx = mv.m_vPos.x - b.x, dz = mv.m_vPos.z - b.z;
        // A player exactly on the ball is put behind it along his facing.
        const M3DXVector3 out = (dx == 0 && dz == 0) ? CVectorHelper::Vec3FromDirAndLen(kSetPieceDistance, mv.m_nDir + 8)
                                                     : CVectorHelper::Vec3FromCoordinateAndLen(kSetPieceDistance, dx, dz);
        mv.m_vPos = M3DXVector3(b.x + out.x, 0, b.z + out.z);
    }
    if (mv.m_vPos.x > kRangeX)
        mv.m_vPos.x = kRangeX;
    if (mv.m_vPos.x < -kRangeX)
        mv.m_vPos.x = -kRangeX;
    if (mv.m_vPos.z > kRangeZ)
        mv.m_vPos.z = kRangeZ;
    if (mv.m_vPos.z < -kRangeZ)
        mv.m_vPos.z = -kRangeZ;
}

// Picks the clip for a sprint. The ball-asking clips need a human without the ball in touch
// control, a team-mate in possession, open play, no pull on him, the ball within range and a
// touched screen; if one of these fails he gets the plain sprint.
int CPlayerState_RunOn::SprintBehavior() const
{
    CPlayer* pl = m_pPlayer;
    const _PlayerMove& mv = *m_pMotion;
    CPlayer* owner = pl->GetShareBallOwner();
    if (!owner || owner == pl || owner->m_pTeam != pl->m_pTeam || mv.m_fPullResist != 0.0f || !IsHuman())
        return kBehSprint;
    CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;
    if (!device || device->GetControlMode() != kControlModeTouch || pl->GetShareMatchState() != PLAYER_MATCHSTATE_OPENPLAY)
        return kBehSprint;
    if (mv.m_nBallDist > kAskBallNear || !MatchHost()->IsScreenTouched())
        return kBehSprint;
    return (mv.m_nBallDir >= 5 && mv.m_nBallDir <= 11) ? kBehAskBallBack : kBehAskBall;
}

// Without a record just the run direction and wanted direction are reset, and the previous order's
// fields stay.
void CPlayerState_RunOn::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // Taken before the facing is changed below: it keeps the old heading, from which
    // UpdateDirection turns gradually toward the target.
    m_vRunDir = CVectorHelper::Vec3FromDirAndLen(kUnit, mv.m_nDir);
    m_nWantedDir = -1;
    if (!param)
        return;
    const _State_Param_RunOn& rec = *static_cast<const _State_Param_RunOn*>(param);
    m_nTargetDir = rec.m_nDir;
    m_nTargetDegree = rec.m_nDegree;
    m_vTarget = rec.m_vTarget;
    m_bSprint = rec.m_bSprint;
    m_bLimited = rec.m_bLimited;
    m_vLimitA = rec.m_vLimitA;
    m_vLimitB = rec.m_vLimitB;
    // Tested before a gait is chosen, so a player already past his limit goes to the wait without
    // taking a step.
    if (LimitMovement()) {
        StartWait();
        return;
    }
    m_bTurning = 0;

    // 4. Gait by where the target lies from the facing.
    const int target = TargetDirection();
    const int d = CVectorHelper::DirDiff(mv.m_nDir, target);
    int behavior;
    // Up to two directions, 45 degrees, he runs forward. m_nDir jumps to the target at once, while
    // m_vRunDir holds the old heading and m_bTurning marks the difference. Facing 4 with target 6,
    // he starts along 4 and bends round to 6.
    if (std::abs(d) <= 2) {
        mv.m_nSpeed = m_bSprint ? mv.m_nSpeedFast : mv.m_nSpeedRun;
        behavior = m_bSprint ? SprintBehavior() : kBehRun;
        m_bTurning = d != 0 ? 1 : 0;
        mv.m_nDir = (uint16_t)target;
    } else if (d >= 3 && d <= 6) {
        mv.m_nSpeed = mv.m_nSpeedStep;
        behavior = kBehStepRight;
    } else if (d >= -6 && d <= -3) {
        mv.m_nSpeed = mv.m_nSpeedStep;
        behavior = kBehStepLeft;
    } else {
        // More than six directions off he goes backward at a percentage of his speed, 60 when the
        // motion record gives none. Multiplying before dividing keeps the precision: a speed of 55
        // gives 33. Players going for the ball or under a pad are slowed from walking speed, the
        // others from running speed.
        const int p = mv.m_nBackPercent > 0 ? (int)mv.m_nBackPercent : (int)kDefaultBackPercent;
        if (mv.m_nCommand == PLAYER_COMMAND_GETBALL || mv.m_nCommand == PLAYER_COMMAND_INPUTHANDLE) {
            behavior = kBehStepBack;
            mv.m_nSpeed = mv.m_nSpeedWalk * p / 100;
        } else {
            behavior = kBehRunBack;
            mv.m_nSpeed = mv.m_nSpeedRun * p / 100;
        }
    }
    pl->SetBehavior(behavior, 1);

    // 5. Velocity; a human running for a loose ball straight at it.
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    const M3DXVector3 heading = TargetHeading();
    const bool running = behavior == kBehRun || behavior == kBehSprint;
    // When the target is within one direction of a loose ball, the exact ball angle replaces the
    // rounded direction, so he does not run slightly past it. This holds for the first step;
    // UpdateDirection sets the velocity anew on the next update.
    if (IsHuman() && running && !pl->GetShareBallOwner() &&
        std::abs(CVectorHelper::DirDiff(target, mv.m_nBallDir)) <= 1) {
        mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(v, mv.m_nBallAngle & 0xFFFF);
        mv.m_nAngle = (uint16_t)(mv.m_nBallAngle & 0xFFFF);
    } else if (m_bTurning) {
        // The body stays on the old heading; Update turns it gradually.
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, m_vRunDir.x, m_vRunDir.z);
        mv.m_nAngle = (uint16_t)(CVectorHelper::DegreeFromCoordinate(m_vRunDir.x, m_vRunDir.z) & 0xFFFF);
    } else {
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, heading.x, heading.z);
        mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(mv.m_nDir);
    }

    // 6. Half cycle of the clip.
    int frames = 1;
    // Read after SetBehavior, so the length belongs to the clip chosen above.
    if (pl->m_pAnimLibrary) {
        const _AnimationSetInfo* info = pl->m_pAnimLibrary->GetAnimationSetInfo(m_pAction->m_nAction);
        if (info && info->m_nFrames > 0)
            frames = info->m_nFrames;
    }
    // A clip of 22 frames gives 20, so the run can end at 10 or 20. With no clip information the
    // value is -1, whose half is 0 in integer division, and a forward run then completes at frame
    // 0.
    m_nHalfCycle = frames - 2;
    CheckRunOnRange();
}

// Recomputes the velocity from the speed and heading, again capped at running speed. Update calls
// it after the ball actions and before the sprint and limit steps, which replace this velocity.
void CPlayerState_RunOn::UpdateDirection()
{
    _PlayerMove& mv = *m_pMotion;
    const int beh = mv.m_nBehavior;
    const M3DXVector3 target = TargetHeading();
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    // Side and backward steps keep the body's facing and move toward the
    // target.
    if (beh == kBehStepLeft || beh == kBehStepRight || beh == kBehStepBack || beh == kBehRunBack) {
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, target.x, target.z);
        return;
    }
    // The heading moves by at most kSteerStep, about 9.9 degrees, per update. One direction off is
    // 22.5 degrees, so two full steps leave under 3 degrees and the third update lands exactly on
    // the target.
    if (m_bTurning) {
        const float cur = HeadingAngle(m_vRunDir);
        float diff = HeadingAngle(target) - cur;
        // Brings the difference into half a circle so that he turns the short way. From 3.0 to
        // -3.0 the raw difference is -6.0, which becomes about 0.28.
        while (diff > kPi)
            diff -= 2.0f * kPi;
        while (diff < -kPi)
            diff += 2.0f * kPi;
        if (std::fabs(diff) <= kSteerStep) {
            m_vRunDir = target;
            m_bTurning = 0;
        } else {
            m_vRunDir = HeadingFromAngle(cur + (diff > 0 ? kSteerStep : -kSteerStep));
        }
    }
    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, m_vRunDir.x, m_vRunDir.z);
    // Angle and direction follow the turned heading, so during a bend m_nDir falls back from the
    // target direction set in Start to where the body really points.
    const int a = CVectorHelper::DegreeFromCoordinate(m_vRunDir.x, m_vRunDir.z);
    mv.m_nAngle = (uint16_t)(a & 0xFFFF);
    mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
}

// True means something else has taken over and Update must return at once. First it settles
// whether he may touch the ball, then tries a preset action, or else a turn after a through pass
// or a reception.
bool CPlayerState_RunOn::CheckBallActions()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (!m_pBall)
        return false;
    CPlayer* owner = pl->GetShareBallOwner();
    // A loose ball or his own is open to him. A team-mate's is not, and neither is one held by an
    // opponent in slot 0.
    bool mayAct = !owner || owner == pl;
    if (!mayAct && owner->m_pTeam != pl->m_pTeam && owner->m_nSlot != 0) {
        const M3DXVector3& b = m_pBall->GetPosition();
        const M3DXVector3& o = owner->m_Move.m_vPos;
        const int holderBall = CVectorHelper::Distance(b.x - o.x, b.z - o.z);
        // A presser must be nearer to the ball than its holder. A player under a pad need not be,
        // but the holder must not be in his turn with the ball.
        const bool presser = mv.m_nCommand == PLAYER_COMMAND_PRESS && mv.m_nBallDist < holderBall;
        const bool human = mv.m_nCommand == PLAYER_COMMAND_INPUTHANDLE && owner->m_Move.m_nState != kStateTurnWithBall;
        if ((presser || human) && CVectorHelper::CalculateShadowPointSideInfo(o, b, mv.m_vPos) >= 0) {
            // A computer presser must also face within 45 degrees of the holder's facing, unless
            // the ball has run more than 3000 from the holder.
            const bool cpuPresser = presser && !IsHuman();
            mayAct = !cpuPresser || std::abs(CVectorHelper::DirDiff(mv.m_nDir, owner->m_Move.m_nDir)) <= kPressFacingDirs ||
                     holderBall > kHolderBallFar;
        }
    }
    if (!mayAct)
        return false;
    // A player with a coach preset skips the through-pass and reception logic even when his preset
    // does nothing.
    if (pl->m_CoachPreset.m_nKind != 0) {
        if (pl->CheckCoachPresetAction())
            return true;
    } else {
        // A through pass of his side running past him: turn to run with it.
        const M3DXVector3& b = m_pBall->GetPosition();
        const M3DXVector3& bv = m_pBall->GetStatus().m_Velocity;
        // Needs a moving ball, since a zero velocity has no direction to turn to.
        if (m_pBall->GetBallState() == FOOTBALL_STATE_THROUGH_PASS && pl->m_pTeam &&
            pl->m_pTeam->m_sTeamState == kTeamInPossession && mv.m_nBallDist <= kThroughPassNear &&
            (bv.x != 0 || bv.z != 0)) {
            const int travel = CVectorHelper::DirFromCoordinate(bv.x, bv.z);
            const int fromBall = CVectorHelper::DirFromCoordinate(mv.m_vPos.x - b.x, mv.m_vPos.z - b.z);
            // He turns if he faces away from the ball's travel while lying ahead of it. With
            // travel 4, facing 12 and direction 5 from ball to player, the facing is 8 off and the
            // position 1, so he turns to 4.
            if (!CVectorHelper::DirDiffAbsIn(kTurnToTravelDirs, mv.m_nDir, travel) &&
                CVectorHelper::DirDiffAbsIn(kTurnToTravelDirs, fromBall, travel)) {
                SetComplete(true);
                _State_Param_TurnOn rec;
                rec.m_nDir = travel;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(travel);
                rec.m_nResumeState = 0;
                rec.m_bAltTurn = 0;
                pl->SetState(PLAYER_STATE_TURNON, &rec);
                return true;
            }
        }
        _PlayerGetBallParam reception;
        // Without a wanted direction he traps the ball along his present facing; with one he takes
        // it straight into a turn that way.
        if (m_nWantedDir < 0) {
            if (pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, mv.m_nDir, nullptr, &reception, 0, -1)) {
                const _PlayerKeyFrameInfo& k = reception.m_KeyFrame;
                SetComplete(true);
                _State_Param_Trap rec;
                rec.m_nBehavior = k.m_nBehavior;
                rec.m_nEndDir = mv.m_nDir;
                rec.m_nTurn = reception.m_nTurnSteps;
                rec.m_vRunUp = reception.m_vContactOffset;
                rec.m_nContactLow = k.m_nLowHeight;
                rec.m_nContactHigh = k.m_nHighHeight;
                pl->SetState(PLAYER_STATE_TRAP, &rec);
                return true;
            }
        } else if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, m_nWantedDir, nullptr, &reception, 0, -1)) {
            SetComplete(true);
            StartTurnOnWithBallFromReception(pl, reception, m_nWantedDir, 0);
            return true;
        }
    }
    // Reached when no preset or reception took the ball. The ball may still come off him, with a
    // larger value for the sprint clip, and the run goes on because the result is false.
    pl->CheckAndReflectBall(mv.m_nBehavior == kBehSprint ? kReflectSprint : kReflect, -1);
    return false;
}

// One update of the run. Several steps return early because the run has ended or another action
// has begun; the position limits at the end are then skipped.
void CPlayerState_RunOn::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CInput* pad = IsHuman() ? pl->m_pInput : nullptr;
    CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
    CDevice* device = tm ? tm->m_pDevice : nullptr;

    // 1. Wanted direction.
    m_nWantedDir = -1;
    if (pad) {
        m_nWantedDir = pad->GetDirectionCache();
        if (m_nWantedDir >= 0)
            m_nWantedDir &= 15;
        // In touch control, releasing everything ends the run. The pad's cache and gauge are
        // cleared as well, so an old input does not carry over.
        if (device && device->GetControlMode() == kControlModeTouch && !pad->IsAnyKeyHold() && !pad->IsAnyKeyPressed()) {
            pad->ClearCache(1, 1);
            if (CActionPowerGuage* g = pad->GetPowerGuage())
                g->ClearPowerGuage();
            SetComplete(true);
            return;
        }
    } else if (mv.m_nCommand == PLAYER_COMMAND_GETBALL && pl->m_pTeam) {
        m_nWantedDir = pl->m_pTeam->GetPlayerBestDirection(pl);
    }
    const M3DXVector3& vel = mv.m_vVelocity;
    // He is moving more than three directions off his facing, a sideways or backward gait, but now
    // wants to go roughly where he faces. Facing 4, moving 10 and wanting 5, he ends this run so
    // that a forward one can start.
    if ((vel.x != 0 || vel.z != 0) && m_nWantedDir >= 0) {
        const int vd = CVectorHelper::DirFromCoordinate(vel.x, vel.z);
        if (std::abs(CVectorHelper::DirDiff(mv.m_nDir, vd)) > 3 &&
            std::abs(CVectorHelper::DirDiff(mv.m_nDir, m_nWantedDir)) <= 3) {
            SetComplete(true);
            return;
        }
    }
    // 2-3. The ball.
    if (CheckBallActions())
        return;
    // 4. A standing tackle when the opponents have no human player.
    if (pl->m_pOpTeam && pl->m_pOpTeam->GetMyTeamInputCount() == 0 && pl->CanTackle() && pl->CheckForTackleAction())
        return;
    // 5. Heading.
    UpdateDirection();
    // 6. Half cycles of the running clip.
    const int held = pad ? pad->GetHoldDirection() : -1;
    // The integer divisions run left to right: an action time of 5120 with an offset of 50 gives
    // 10 * 50 / 50 = 10.
    const int f = (m_pAction->m_nActionTime / kActionUnitsPerHalf) * pl->GetTickTimeOffset(true) / kFrameMs;
    // Applies to pads alone; a computer player has no held direction to let go.
    const bool noDir = pad && held < 0;
    const int beh = mv.m_nBehavior;
    // A forward run can end halfway, at the end, or as soon as the direction is released. Sideways
    // and backward steps go on to the end unless the direction is released by the halfway point.
    if (beh == kBehRun || beh == kBehSprint) {
        if (f == m_nHalfCycle || f == m_nHalfCycle / 2 || noDir)
            SetComplete(true);
    } else if (f == m_nHalfCycle || (f == m_nHalfCycle / 2 && noDir)) {
        SetComplete(true);
    }
    // 7. Sprinting.
    if (beh == kBehSprint) {
        // Must follow UpdateDirection, whose velocity is capped at running speed. The movement
        // goes straight for the target while the body may still be turning. The ball-asking clips
        // are not the sprint clip, so they keep the cap.
        mv.m_nSpeed = mv.m_nSpeedFast;
        const M3DXVector3 heading = TargetHeading();
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(mv.m_nSpeedFast, heading.x, heading.z);
    }
    // 8. Limited runs.
    if (LimitMovement()) {
        // The limit is tested after the last velocity change, because LimitMovement zeroes the
        // velocity and an earlier call would be undone.
        StartWait();
        return;
    }
    // 9. Range, penalty area and pitch.
    CheckRunOnRange();
    // During a penalty he is held at the penalty-area limit in the half where the ball lies. This
    // clamp does not set the flag below, so the run itself continues.
    if (pl->GetShareMatchState() == PLAYER_MATCHSTATE_PENALTY && m_pBall) {
        const int bx = m_pBall->GetPosition().x;
        if (bx >= 0 && mv.m_vPos.x > kPenaltyAreaX)
            mv.m_vPos.x = kPenaltyAreaX;
        else if (bx < 0 && mv.m_vPos.x < -kPenaltyAreaX)
            mv.m_vPos.x = -kPenaltyAreaX;
    }
    // Hitting a pitch limit ends the run and zeroes the speed, so he does not keep running on the
    // spot against the edge. Both axes are tested, and one hit is enough.
    bool clamped = false;
    auto clamp = [&clamped](int32_t& c, int lim) {
        if (c > lim) {
            c = lim;
            clamped = true;
        } else if (c < -lim) {
            c = -lim;
            clamped = true;
        }
    };
    clamp(mv.m_vPos.x, kPitchX);
    clamp(mv.m_vPos.z, kPitchZ);
    if (clamped) {
        mv.m_nSpeed = 0;
        SetComplete(true);
    }
}
