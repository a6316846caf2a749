#include "src/game/ai/states/PlayerState_RunTo.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_RunToWithBall.h"
#include "src/game/ai/states/PlayerState_Trap.h"
#include "src/game/ai/states/PlayerState_TurnOn.h"
#include "src/game/ai/states/PlayerState_Wait.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/SupportPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

// Speed modes of the run.
enum {
    kModeGait = 0,
    kModeSpeed = 1,
    kModeMeetBall = 4,
};

// Gaits of speed mode 0.
enum {
    kGaitRun = 0,
    kGaitSprint = 1,
    kGaitSteady = 2,
    kGaitWalk = 3,
};

// Behaviours the run plays.
enum {
    kBehWalk = 1,
    kBehRun = 2,
    kBehSprint = 3,
    kBehStepLeft = 11,
    kBehStepRight = 12,
    kBehStepForward = 13,
    kBehStepBack = 14,
    kBehRunBack = 15,
};

enum {
    kUnit = 4096,                 // length of the heading vector
    kMoveTimeBase = 50,           // speeds are units per 50 ms
    kFinishDist = 300,            // a decision this close finishes the run
    kTurnFinishDist = 1500,       // a turn this close finishes the run instead
    kFarAfterTurn = 65536,        // after a turn toward a destination this far, just run
    kShortRun = 2048,
    kSprintDist = 8192,
    kTurnOffAngle = 8192,         // two directions
    kBallOffAngle = 7282,         // 40 degrees
    kBallAhead = 16384,           // 90 degrees
    kGetBallNear = 16384,
    kBrakeStep = 100,
    kSlowDownDirs = 4,
    kArriveLimit = 4800,
    kArriveSlow = 600,
    kArriveFast = 1200,
    kMeetBallLead = 4,
    kMeetBallMaxFrames = 8,
    kDefaultBackPercent = 60,
    kSupportLeave = 5,
    kSupportSteady = 2,
    kMatchStateEntrance = 15,
    kMatchStateThrowIn = 4,
    kTeamAttacking = 1,
    kTeamDefending = -1,
    kVarCpuRunFormation = 404,    // "CPU Run Formation"
    // Keeping a formation place while the play is elsewhere.
    kStrollDistance = 5120,       // strolled (the low run speed) below this
    kWalkDistance = 12288,        // walked below this
    kJogDistance = 25600,         // jogged below this
    kNearPlay = 15360,            // the ball this near: run
    kTransitionFrames = 20,       // frames after the ball changed sides: run
    kActionStrugglePull = 5,
    // Meeting the ball on the way.
    kHolderFacingDirs = 2,        // a presser faces within this of the holder's facing
    kHolderBallFar = 3000,        // or the holder is this far from his ball
    kNearSteps = 4,               // a pass this few ball steps away is met now
    kFarSteps = 9,                // beyond this a pass is left alone
    kOffWanted = 2,               // the ball travels more than this off the wanted direction
    kLaterFrames = 29,            // frames ahead tried for a later reception
    kReflect = 600,               // reach of a rebound off a running player ...
    kReflectSprint = 1000,        // ... and off a sprinting one
    kReflectDefending = 1000,     // reach of a rebound off a defender
};



// Heading turn per frame while steering, radians.
constexpr float kSteerStep = 0.17257284f;

}  // namespace

int CPlayerState_RunTo::DistanceToDest() const
{
    const M3DXVector3& p = m_pMotion->m_vPos;
    return CVectorHelper::Distance(m_vDest.x - p.x, m_vDest.z - p.z);
}

int CPlayerState_RunTo::DirToDest() const
{
    const M3DXVector3& p = m_pMotion->m_vPos;
    return CVectorHelper::DirFromCoordinate(m_vDest.x - p.x, m_vDest.z - p.z);
}

bool CPlayerState_RunTo::IsSprinting() const
{
    return m_nSpeedMode != kModeGait || m_nGait == kGaitSprint;
}

void CPlayerState_RunTo::SetBehaviorIfChanged(int behavior)
{
    if (m_pMotion->m_nBehavior != behavior)
        m_pPlayer->SetBehavior(behavior, 0);
}

void CPlayerState_RunTo::Start(void* param)
{
    CPlayerState::Start(param);
    m_vStartPos = m_pMotion->m_vPos;
    if (!param)
        return;
    const _State_Param_RunTo& rec = *static_cast<const _State_Param_RunTo*>(param);
    m_nSpeedMode = rec.m_nSpeedMode;
    m_nGait = rec.m_nGait;
    m_bAutoTurn = rec.m_bAutoTurn;
    m_vDest = rec.m_vDest;
    m_vDest.y = 0;
    m_bPadMayCancel = rec.m_bPadMayCancel;
    m_bSlowingDown = 0;
    if (m_vDest.x == m_pMotion->m_vPos.x && m_vDest.z == m_pMotion->m_vPos.z) {
        SetComplete(true);
        return;
    }
    m_pMotion->m_vDest = m_vDest;
    m_bSteer = 1;
    DoAction();
}

void CPlayerState_RunTo::DoAction()
{
    const int d = DistanceToDest();
    const int v = CVectorHelper::Distance(m_pMotion->m_vVelocity.x, m_pMotion->m_vVelocity.z);
    if (d >= v && d >= kFinishDist) {
        DeterminRunParam(d);
        if (IsComplete())
            return;
        m_bSlowingDown = 0;
        if (!(CheckNeedTurnTo() && CheckNeedTurn())) {
            DoRunTo();
            return;
        }
        // Straight out of a turn toward a far destination the player runs
        // on and lets the steering finish the turn.
        if (m_pMotion->m_nPrevState == PLAYER_STATE_TURNON && d >= kFarAfterTurn) {
            DoRunTo();
            return;
        }
        if (CheckNeedSlowDown())
            return;
        if (d >= kTurnFinishDist) {
            DoTurnTo();
            return;
        }
    }
    SetComplete(true);
}

// A formation player's way to his place counts as calm repositioning
// (walked or jogged): open play, short of the jogging distance, the ball
// away from him, not just after the ball changed sides and not a place well
// back toward his own goal while his side defends.
// The direction to the destination is asked of dirToDest only where the
// rules read it.
template <class DirToDestFn>
static bool CalmRepositioning(const CTeam* team, const _PlayerMove& mv, const CFootBall* ball, const M3DXVector3& dest,
                              DirToDestFn dirToDest, int d)
{
    if (d >= kJogDistance || !team->m_pShareStatus || team->m_pShareStatus->m_eMatchState != MATCH_STATE_NORMAL)
        return false;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->m_bPossessionChanged && s->m_nPossessionChangedFrames < kTransitionFrames)
        return false;
    if (ball) {
        const M3DXVector3 b = ball->GetPosition();
        if (CVectorHelper::Distance(b.x - mv.m_vPos.x, b.z - mv.m_vPos.z) < kNearPlay)
            return false;
    }
    if (team->m_sTeamState == kTeamDefending && d >= kWalkDistance && (team->ConvertDir(dirToDest()) & 15) > 8 &&
        team->ConvertPos(dest.x) < team->ConvertPos(mv.m_vPos.x) - kShortRun)
        return false;
    return true;
}

bool CPlayerState_RunTo::DeterminRunParam(int d)
{
    if (d < kFinishDist) {
        SetComplete(true);
        return true;
    }
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (mv.m_nCommand == PLAYER_COMMAND_RUNTO && pl->IsOneTwoPassPlayer()) {
        m_nSpeedMode = kModeGait;
        m_nGait = kGaitSprint;
        m_bAutoTurn = 1;
        return true;
    }
    const bool human = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU;
    // How far the ball lies off his facing, taken only where a rule reads it.
    auto ballOff = [this, &mv]() {
        int ballAngle = mv.m_nBallAngle;
        if (m_pBall) {
            const M3DXVector3 ballPos = m_pBall->GetPosition();
            ballAngle = CVectorHelper::DegreeFromCoordinate(ballPos.x - mv.m_vPos.x, ballPos.z - mv.m_vPos.z);
        }
        return std::abs(CVectorHelper::DegreeDiff(mv.m_nAngle, ballAngle));
    };
    if (mv.m_nCommand == PLAYER_COMMAND_GETBALL) {
        if (human) {
            m_nSpeedMode = kModeGait;
            m_nGait = d > kShortRun ? kGaitSprint : kGaitRun;
        } else if (m_pBall) {
            const int bs = m_pBall->GetBallState();
            if ((bs == 5 || bs == 8) && d <= kGetBallNear && ballOff() <= kBallAhead) {
                m_nSpeedMode = kModeGait;
                m_nGait = kGaitSteady;
                m_bAutoTurn = 0;
            }
        }
        return true;
    }
    CAIPool* pool = mv.m_pPool;
    if (!pool)
        return false;
    CTeam* team = pl->m_pTeam;
    switch (pool->GetType()) {
    case AI_POOL_FORMATION: {
        auto* formation = static_cast<CFormationPool*>(pool);
        m_nSpeedMode = kModeGait;
        // Standing offside while his side has the ball he runs back onside
        // at once: a pass can only reach him there.
        if (team && team->m_sTeamState == kTeamAttacking && team->m_pShareStatus &&
            team->m_pShareStatus->m_eMatchState == MATCH_STATE_NORMAL &&
            team->ConvertPos(mv.m_vPos.x) > team->ConvertPos(team->m_iOffsideLineX)) {
            m_nGait = kGaitRun;
            m_bAutoTurn = 1;
            return true;
        }
        if (formation->GetFormationType(pl->m_nSlot) == CFormationPool::kMemberSettled) {
            m_nSpeedMode = kModeSpeed;
            m_nGait = mv.m_nSpeedWalk;
            m_bAutoTurn = 0;
            return true;
        }
        // A computer player keeping his place walks a short way and jogs a
        // middling one while the play is away from him; near the ball, just
        // after the ball changed sides, or hurrying back to defend, he runs.
        if (!human && team && CalmRepositioning(team, mv, m_pBall, m_vDest, [this]() { return DirToDest(); }, d)) {
            m_nSpeedMode = kModeSpeed;
            if (d < kStrollDistance) {
                m_nGait = mv.m_nSpeedRunLow > 0 ? mv.m_nSpeedRunLow : mv.m_nSpeedWalk;
                m_bAutoTurn = 0;
            } else if (d < kWalkDistance) {
                m_nGait = mv.m_nSpeedWalk;
                m_bAutoTurn = 0;
            } else {
                m_nGait = mv.m_nSpeedStep;
                m_bAutoTurn = ballOff() > kBallOffAngle ? 1 : 0;
            }
            return true;
        }
        if (d < kShortRun) {
            m_nGait = kGaitSteady;
            m_bAutoTurn = 0;
            return true;
        }
        m_bAutoTurn = ballOff() > kBallOffAngle ? 1 : 0;
        int first = 4096, second = 12288;
        if (m_nGait == kGaitSteady)
            first = second = 8192;
        else if (m_nGait == kGaitSprint)
            second = 8192;
        if (d < first) {
            m_nGait = kGaitSteady;
        } else if (d >= second && team) {
            const int fwdDir = team->ConvertDir(DirToDest());
            const bool backward = fwdDir > 8;
            // The sides' states just changed: the share status keeps the
            // flag for good once the ball first changed sides, so its frame
            // count tells whether the change is recent.
            const _TeamShareStatus* share = team->m_pShareStatus;
            const bool changed =
                share && share->m_bPossessionChanged && share->m_nPossessionChangedFrames < kTransitionFrames;
            if ((team->m_sTeamState == kTeamAttacking && backward) ||
                (team->m_sTeamState == kTeamDefending && !backward)) {
                m_nGait = kGaitRun;
            } else if (changed) {
                if (VarsManager::getVar(kVarCpuRunFormation) == 1) {
                    m_nGait = kGaitRun;
                } else {
                    m_nGait = kGaitSprint;
                    m_bAutoTurn = 1;
                }
            } else {
                m_nGait = kGaitRun;
            }
        } else {
            m_nGait = kGaitRun;
        }
        return true;
    }
    case AI_POOL_MARK:
        // Marking: steps short distances, runs to the marking point facing it.
        m_nSpeedMode = kModeGait;
        if (d < kShortRun) {
            m_nGait = kGaitSteady;
            m_bAutoTurn = 0;
        } else {
            m_nGait = d > kSprintDist ? kGaitSprint : kGaitRun;
            m_bAutoTurn = 1;
        }
        return true;
    case AI_POOL_SUPPORT: {
        const int slot = pl->m_nSlot;
        const int role = (slot >= 0 && slot < 11) ? static_cast<CSupportPool*>(pool)->m_Supporter[slot].m_nType : 0;
        if (role == kSupportLeave)
            return true;
        m_nSpeedMode = kModeGait;
        if (role == kSupportSteady) {
            m_nGait = kGaitSteady;
            m_bAutoTurn = 0;
        } else {
            m_nGait = kGaitRun;
            m_bAutoTurn = 1;
        }
        return true;
    }
    case AI_POOL_PRESS:
        m_nSpeedMode = kModeGait;
        m_nGait = kGaitSprint;
        m_bAutoTurn = 1;
        return true;
    default:
        return false;
    }
}

void CPlayerState_RunTo::DeterminSpeedAndBehavior()
{
    _PlayerMove& mv = *m_pMotion;
    const int low = mv.m_nSpeedRunLow, walk = mv.m_nSpeedWalk, step = mv.m_nSpeedStep;
    const int run = mv.m_nSpeedRun, fast = mv.m_nSpeedFast;
    int speed = run;
    int beh = kBehRun;
    auto bySpeed = [&](int s) {
        speed = s < low ? low : (s > fast ? fast : s);
        if (speed >= (fast + run) / 2)
            beh = kBehSprint;
        else if (speed < (run + walk) / 2)
            beh = speed < walk ? kBehWalk : kBehStepForward;
        else
            beh = kBehRun;
    };
    auto byGait = [&]() {
        switch (m_nGait) {
        case kGaitSprint: speed = fast; beh = kBehSprint; break;
        case kGaitWalk: speed = low; beh = kBehWalk; break;
        default: speed = run; beh = kBehRun; break;
        }
    };
    bool straight = true;
    if (!m_bAutoTurn) {
        const int dd = CVectorHelper::DirDiff(mv.m_nDir, DirToDest());
        const int p = mv.m_nBackPercent > 0 ? (int)mv.m_nBackPercent : (int)kDefaultBackPercent;
        if (dd >= 3 && dd <= 6) {
            speed = step;
            beh = kBehStepRight;
            straight = false;
        } else if (dd >= -6 && dd <= -3) {
            speed = step;
            beh = kBehStepLeft;
            straight = false;
        } else if (std::abs(dd) > 6) {
            if (m_nSpeedMode == kModeGait && m_nGait == kGaitSteady) {
                speed = step * p / 100;
                beh = kBehStepBack;
            } else {
                speed = run * p / 100;
                beh = kBehRunBack;
            }
            straight = false;
        }
    }
    if (straight) {
        if (m_nSpeedMode == kModeGait) {
            byGait();
        } else if (m_nSpeedMode == kModeSpeed) {
            bySpeed(m_nGait);
        } else if (m_nSpeedMode == kModeMeetBall && m_pBall) {
            int frames = m_pBall->GetBallFrameByPositionShadow(m_vDest.x, m_vDest.z) -
                         (m_pBall->m_nCurFrame + kMeetBallLead);
            if (frames > kMeetBallMaxFrames)
                frames = kMeetBallMaxFrames;
            if (frames <= 0) {
                speed = fast;
                beh = kBehSprint;
            } else {
                speed = DistanceToDest() / frames;
                if (speed < run)
                    speed = run;
                if (speed >= fast) {
                    speed = fast;
                    beh = kBehSprint;
                } else {
                    beh = speed >= (fast + run) / 2 ? kBehSprint : kBehRun;
                }
            }
        } else {
            speed = fast;
            beh = kBehSprint;
        }
    }
    mv.m_nSpeed = speed;
    SetBehaviorIfChanged(beh);
}

void CPlayerState_RunTo::DoRunTo()
{
    if (m_bSlowingDown)
        return;
    DeterminSpeedAndBehavior();
    _PlayerMove& mv = *m_pMotion;
    const int dx = m_vDest.x - mv.m_vPos.x, dz = m_vDest.z - mv.m_vPos.z;
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    // The heading is the unit vector toward the destination (a length of
    // kUnit scales it by one), and the velocity that vector taken to the
    // speed as Vec3FromCoordinateAndLen(v, dx, dz) takes it.
    m_vRunDir = CVectorHelper::Vec3FromCoordinateAndLen(kUnit, dx, dz);
    mv.m_vVelocity = M3DXVector3((int32_t)((int64_t)v * m_vRunDir.x / kUnit), 0,
                                 (int32_t)((int64_t)v * m_vRunDir.z / kUnit));
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(mv.m_nDir);
}

bool CPlayerState_RunTo::CheckNeedTurnTo()
{
    if (!m_bAutoTurn || m_bPaused)
        return false;
    const M3DXVector3& p = m_pMotion->m_vPos;
    const int a = CVectorHelper::DegreeFromCoordinate(m_vDest.x - p.x, m_vDest.z - p.z);
    return std::abs(CVectorHelper::DegreeDiff(m_pMotion->m_nAngle, a)) > kTurnOffAngle;
}

// The direction a formation player turns to: toward the ball.
static int BestDirTurnToBall(const CPlayer* pl, const CFootBall* ball)
{
    const M3DXVector3& p = pl->m_Move.m_vPos;
    if (!ball)
        return pl->m_Move.m_nBallDir;
    const M3DXVector3& b = ball->GetPosition();
    return CVectorHelper::DirFromCoordinate(b.x - p.x, b.z - p.z);
}

bool CPlayerState_RunTo::CheckNeedTurn()
{
    CAIPool* pool = m_pMotion->m_pPool;
    if (!pool)
        return true;
    switch (pool->GetType()) {
    case AI_POOL_MARK:
        return false;
    case AI_POOL_FORMATION:
        if (IsSprinting())
            return true;
        return BestDirTurnToBall(m_pPlayer, m_pBall) != m_pMotion->m_nDir;
    default:
        return true;
    }
}

bool CPlayerState_RunTo::CheckNeedSlowDown()
{
    _PlayerMove& mv = *m_pMotion;
    const int cmd = mv.m_nCommand;
    if (mv.m_fSpeed <= (float)mv.m_nSpeedWalk || std::abs(CVectorHelper::DirDiff(mv.m_nDir, DirToDest())) <= kSlowDownDirs ||
        cmd == PLAYER_COMMAND_INPUTHANDLE || cmd == PLAYER_COMMAND_GETBALL || cmd == PLAYER_COMMAND_PRESS)
        return false;
    mv.m_nSpeed -= kBrakeStep;
    if (mv.m_nSpeed < 0)
        mv.m_nSpeed = 0;
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, mv.m_vVelocity.x, mv.m_vVelocity.z);
    m_bSlowingDown = 1;
    return true;
}

void CPlayerState_RunTo::DoTurnTo()
{
    int dir = DirToDest();
    CAIPool* pool = m_pMotion->m_pPool;
    if (pool && pool->GetType() == AI_POOL_FORMATION && !IsSprinting())
        dir = BestDirTurnToBall(m_pPlayer, m_pBall);
    PauseState();
    _State_Param_TurnOn rec;
    rec.m_nDir = dir;
    rec.m_nDegree = CVectorHelper::DegreeFromDir(dir);
    rec.m_nResumeState = PLAYER_STATE_RUNTO;
    rec.m_bAltTurn = 0;
    m_pPlayer->SetState(PLAYER_STATE_TURNON, &rec);
    // A refused turn (struggle run) leaves the run going.
    if (m_pPlayer->m_pCurState == this)
        CPlayerState::ResumeState();
}

void CPlayerState_RunTo::UpdateDirection()
{
    _PlayerMove& mv = *m_pMotion;
    const int dx = m_vDest.x - mv.m_vPos.x, dz = m_vDest.z - mv.m_vPos.z;
    const M3DXVector3 want = CVectorHelper::Vec3FromCoordinateAndLen(kUnit, dx, dz);
    const bool haveDir = m_vRunDir.x != 0 || m_vRunDir.z != 0;
    if (m_bSteer && m_bAutoTurn && haveDir) {
        const float cur = std::atan2((float)m_vRunDir.x, (float)m_vRunDir.z);
        const float tgt = std::atan2((float)want.x, (float)want.z);
        float diff = tgt - cur;
        const float pi = 3.14159265f;
        while (diff > pi)
            diff -= 2.0f * pi;
        while (diff < -pi)
            diff += 2.0f * pi;
        if (std::fabs(diff) <= kSteerStep) {
            m_vRunDir = want;
            m_bSteer = 0;
        } else {
            const float a = cur + (diff > 0 ? kSteerStep : -kSteerStep);
            m_vRunDir = M3DXVector3((int32_t)std::lround(std::sin(a) * kUnit), 0, (int32_t)std::lround(std::cos(a) * kUnit));
        }
    } else {
        m_vRunDir = want;
        if (m_bSteer && m_bAutoTurn)
            m_bSteer = 0;
    }
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(v, m_vRunDir.x, m_vRunDir.z);
    if (m_bAutoTurn) {
        const int a = CVectorHelper::DegreeFromCoordinate(m_vRunDir.x, m_vRunDir.z);
        mv.m_nAngle = (uint16_t)(a & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
    }
}

bool CPlayerState_RunTo::MayActOnBall()
{
    CPlayer* pl = m_pPlayer;
    const _PlayerMove& mv = *m_pMotion;
    CPlayer* owner = pl->GetShareBallOwner();
    if (!owner || owner == pl)
        return true;
    // An opposing holder (not the goalkeeper) may be robbed by a presser or
    // a human who stands nearer the ball than the holder, on the holder's
    // side of the ball, while the holder stands, runs or dribbles.
    const bool human = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU;
    const bool presser = mv.m_nCommand == PLAYER_COMMAND_PRESS;
    if ((!human && !presser) || owner->m_pTeam == pl->m_pTeam || owner->m_nSlot == 0 || !m_pBall)
        return false;
    const int hs = owner->m_Move.m_nState;
    if (hs != PLAYER_STATE_WAIT && hs != PLAYER_STATE_RUNON && hs != PLAYER_STATE_RUNTO &&
        hs != PLAYER_STATE_RUNTOWITHBALL)
        return false;
    const M3DXVector3& b = m_pBall->GetPosition();
    const M3DXVector3& o = owner->m_Move.m_vPos;
    const int holderBall = CVectorHelper::Distance(b.x - o.x, b.z - o.z);
    if (mv.m_nBallDist >= holderBall || CVectorHelper::CalculateShadowPointSideInfo(o, b, mv.m_vPos) < 0)
        return false;
    return std::abs(CVectorHelper::DirDiff(mv.m_nDir, owner->m_Move.m_nDir)) <= kHolderFacingDirs ||
           holderBall > kHolderBallFar;
}

void CPlayerState_RunTo::StartTrap(const _PlayerGetBallParam& reception, int turn, int resumeState)
{
    const _PlayerKeyFrameInfo& k = reception.m_KeyFrame;
    SetComplete(true);
    _State_Param_Trap rec;
    rec.m_nBehavior = k.m_nBehavior;
    rec.m_nEndDir = m_pMotion->m_nDir;
    rec.m_nTurn = turn;
    rec.m_vRunUp = reception.m_vContactOffset;
    rec.m_nContactLow = k.m_nLowHeight;
    rec.m_nContactHigh = k.m_nHighHeight;
    rec.m_nResumeState = resumeState;
    m_pPlayer->SetState(PLAYER_STATE_TRAP, &rec);
}

bool CPlayerState_RunTo::CheckBallActions(int& wanted)
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (!m_pBall || !MayActOnBall())
        return false;
    // Robbing a holder, he plays the ball as he runs.
    CPlayer* owner = pl->GetShareBallOwner();
    if (owner && owner != pl)
        wanted = mv.m_nDir;
    if (mv.m_nCommand != PLAYER_COMMAND_TACKLE) {
        if (pl->m_CoachPreset.m_nKind != 0) {
            if (pl->CheckCoachPresetAction())
                return true;
        } else if (pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU) {
            int8_t started = 0;
            pl->CheckForInputAction(&started);
            if (started)
                return true;
        }
    }
    // A pending pad action (the action cache is -1 without one) leaves the
    // ball to it.
    const bool human = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU;
    if (human && pl->m_pInput->GetActionCache() != -1)
        return false;
    const int ballState = m_pBall->GetBallState();
    const bool pass = IsPassState(ballState);
    const int n = BallStepsToPlayer(pl, m_pBall);
    const int facing = mv.m_nDir;
    _PlayerGetBallParam reception;
    if (wanted < 0) {
        // Meets the ball facing as he runs; a pass only once it is close.
        if (!(n > kNearSteps && pass) &&
            pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, facing, nullptr, &reception, 0, -1)) {
            StartTrap(reception, reception.m_nTurnSteps, 0);
            return true;
        }
        // A computer player cuts out the other side's pass in front of him.
        CPlayer* last = pl->m_pShare ? pl->m_pShare->m_pLastBallOwner : nullptr;
        const bool mateLast = last && last != pl && last->m_pTeam == pl->m_pTeam;
        _PlayerGetBallParam cut;
        if (pass && !human && !mateLast && pl->CheckPlayerTackleTheShortPass(facing, &cut)) {
            StartTrap(cut, cut.m_nTurnSteps, 0);
            return true;
        }
    } else {
        wanted &= 15;
        if (!(n > kFarSteps && pass)) {
            int8_t letPass = 0;
            _PlayerGetBallParam turn;
            if (pl->GetPlayerNoBallTurnAction(&letPass, wanted, nullptr, &turn, 0, -1)) {
                SetComplete(true);
                _State_Param_TurnOn rec;
                rec.m_nDir = wanted;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(wanted);
                rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
                rec.m_bAltTurn = 0;
                pl->SetState(PLAYER_STATE_TURNON, &rec);
                return true;
            }
            if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, wanted, nullptr, &reception, 0, -1)) {
                SetComplete(true);
                StartTurnOnWithBallFromReception(pl, reception, wanted, 0);
                return true;
            }
        }
        // The ball travels away from where he wants to go.
        const _FootBallStatus& st = m_pBall->GetStatus();
        const int dx = st.m_Position.x - st.m_PrevPosition.x, dz = st.m_Position.z - st.m_PrevPosition.z;
        if (m_pBall->IsBallMoving() && (dx != 0 || dz != 0) && pl->GetShareMatchState() == MATCH_STATE_NORMAL &&
            !CVectorHelper::DirDiffAbsIn(kOffWanted, CVectorHelper::DirFromCoordinate(dx, dz), wanted)) {
            // He can still take it later running as he does: nothing more
            // this frame.
            // The tries only read him and the ball: what they share is found once.
            if (!pl->GetShareBallOwner()) {
                const CPlayer::GetBallQueryScope queryScope(pl);
                for (int f = 1; f <= kLaterFrames; ++f) {
                    _PlayerGetBallParam later;
                    if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, wanted, nullptr, &later, f, -1))
                        return true;
                }
            }
            // A computer chaser near the ball who does not face his way
            // takes it as he faces.
            if (!human && mv.m_nCommand == PLAYER_COMMAND_GETBALL && facing != wanted && (n <= kNearSteps || !pass)) {
                if (pl->bMayOutField()) {
                    if (pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, facing, nullptr, &reception, 0, -1)) {
                        StartTrap(reception, reception.m_nTurnSteps, 0);
                        return true;
                    }
                } else {
                    if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, facing, nullptr, &reception, 0, -1)) {
                        StartTrap(reception, reception.m_nTurnSteps, PLAYER_STATE_RUNTOWITHBALL);
                        return true;
                    }
                    _PlayerGetBallParam cut;
                    if (pl->CheckPlayerTackleTheShortPass(facing, &cut)) {
                        const int travel = CVectorHelper::DirFromCoordinate(dx, dz);
                        StartTrap(cut, CVectorHelper::DirDiff(facing, travel), 0);
                        return true;
                    }
                }
            }
        }
    }
    // A ball that touches him bounces off; a sprinter reaches farther. His
    // own ball stays his: a holder running to it is about to play it.
    if (owner != pl)
        pl->CheckAndReflectBall(mv.m_nBehavior == kBehSprint ? kReflectSprint : kReflect, -1);
    return false;
}

void CPlayerState_RunTo::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // 1. A human who steers elsewhere takes the run over.
    const bool human = pl->m_pInput && pl->m_nControl != PLAYER_CONTROL_CPU;
    int wanted = -1;
    if (human) {
        const int held = pl->m_pInput->GetHoldDirection();
        wanted = held;
        if (held >= 0 && held != (int)mv.m_nDir && pl->GetShareMatchState() != kMatchStateEntrance && m_bPadMayCancel &&
            mv.m_nCommand != PLAYER_COMMAND_PRESS && !pl->GetBallHoldingKeeper()) {
            pl->m_pInput->ClearCache(1, 1);
            if (CActionPowerGuage* g = pl->m_pInput->GetPowerGuage())
                g->ClearPowerGuage();
            SetComplete(true);
            return;
        }
    } else {
        wanted = CPlayerState_Wait::CpuWantedDirection(pl);
    }
    // 2-3. A ball that comes his way (a loose one, his own, or a holder's
    // he may rob) is met on the run: a trap or a reception hands over to
    // the next state, or it bounces off him. Without this a chaser would
    // run onto a ball at rest and stand on it, where no reception reaches it.
    if (CheckBallActions(wanted))
        return;
    // 4. A standing tackle against a side without a human player; a
    // defender lets the ball bounce off him.
    if (pl->m_pOpTeam && pl->m_pOpTeam->GetMyTeamInputCount() == 0 && pl->CanTackle() && pl->CheckForTackleAction())
        return;
    if (pl->m_pTeam && pl->m_pTeam->m_sTeamState == kTeamDefending && pl->GetShareBallOwner() != pl)
        pl->CheckAndReflectBall(kReflectDefending, -1);
    // 6. Turn when needed, else steer and run.
    m_bSlowingDown = 0;
    const int d = DistanceToDest();
    if (CheckNeedTurnTo() && CheckNeedTurn()) {
        if (CheckNeedSlowDown())
            return;
        if (d < kTurnFinishDist)
            SetComplete(true);
        else
            DoTurnTo();
        return;
    }
    UpdateDirection();
    if (DeterminRunParam(d) && !IsComplete())
        DoRunTo();
    // 7. Arrival: close enough for this frame's speed, or passed.
    const int ms = pl->GetTickTimeOffset(false);
    const int r = (int)((int64_t)d * kMoveTimeBase / ms);
    if (r > kArriveLimit)
        return;
    const int64_t ax = (int64_t)m_vDest.x - mv.m_vPos.x, az = (int64_t)m_vDest.z - mv.m_vPos.z;
    const int64_t bx = (int64_t)m_vDest.x - mv.m_vPrevPos.x, bz = (int64_t)m_vDest.z - mv.m_vPrevPos.z;
    const bool passed = ax * bx + az * bz < 0;
    const bool slow = mv.m_nSpeed <= (int)mv.m_nSpeedWalk;
    if ((slow && r < kArriveSlow) || (!slow && r < kArriveFast) || passed) {
        SetComplete(true);
        // Setting him on the destination is this frame's step: a run the
        // next command starts in this frame covers only what is left of it.
        pl->m_nStateStep += CVectorHelper::Distance(m_vDest.x - mv.m_vPos.x, m_vDest.z - mv.m_vPos.z);
        mv.m_vPos.x = m_vDest.x;
        mv.m_vPos.z = m_vDest.z;
        mv.m_nSpeed = 0;
        mv.m_fSpeed = 0.0f;
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
    }
}

void CPlayerState_RunTo::ResumeState()
{
    CPlayerState::ResumeState();
    DoAction();
}

void CPlayerState_RunTo::SetComplete(bool complete)
{
    CPlayerState::SetComplete(complete);
    if (complete && m_pPlayer && m_pPlayer->m_pInput)
        m_pPlayer->m_pInput->ClearCache(0, 0);
}

void CPlayerState_RunTo::EnableAutoTurn(signed char on)
{
    m_bAutoTurn = on ? 1 : 0;
    if (on) {
        m_bSteer = 1;
        DoAction();
    }
}

void CPlayerState_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    _PlayerMove& mv = *m_pMotion;
    m_vDest = *dest;
    m_vDest.y = 0;
    mv.m_vDest = m_vDest;
    if (DeterminRunParam(DistanceToDest())) {
        if (!IsComplete())
            DoRunTo();
        m_bSteer = 1;
        return;
    }
    const bool throwIn = m_pPlayer->GetShareMatchState() == kMatchStateThrowIn;
    m_nSpeedMode = kModeGait;
    m_nGait = kGaitSprint;
    if (!throwIn)
        EnableAutoTurn(1);
    if (mv.m_nState == PLAYER_STATE_RUNTO && !throwIn && mv.m_fSpeed < (float)mv.m_nSpeedFast) {
        // Judged at the fast speed the run is always a sprint.
        const int s = mv.m_nSpeedFast;
        SetBehaviorIfChanged(s >= (mv.m_nSpeedFast + mv.m_nSpeedRun) / 2 ? kBehSprint
                             : s >= (mv.m_nSpeedRun + mv.m_nSpeedWalk) / 2 ? kBehRun : kBehStepForward);
    }
    const int cmd = mv.m_nCommand;
    const bool ahead = std::abs(CVectorHelper::DirDiff(mv.m_nDir, DirToDest())) <= 4;
    if ((ahead && mv.m_nSpeed <= (int)mv.m_nSpeedWalk) || cmd == PLAYER_COMMAND_INPUTHANDLE ||
        cmd == PLAYER_COMMAND_GETBALL || cmd == PLAYER_COMMAND_PRESS)
        mv.m_nSpeed = mv.m_nSpeedFast;
    m_bSteer = 1;
}

void CPlayerState_RunTo::ModifyDestination(M3DXVector3* dest, int speed, bool autoTurn, bool keepRun)
{
    if (!dest)
        return;
    _PlayerMove& mv = *m_pMotion;
    m_vDest = *dest;
    m_vDest.y = 0;
    mv.m_vDest = m_vDest;
    if (DeterminRunParam(DistanceToDest())) {
        if (!IsComplete())
            DoRunTo();
        m_bSteer = 1;
        return;
    }
    m_nSpeedMode = kModeSpeed;
    m_nGait = speed;
    if (!autoTurn)
        m_bAutoTurn = 0;
    else if (!m_bAutoTurn)
        EnableAutoTurn(1);
    const bool presser = mv.m_nCommand == PLAYER_COMMAND_PRESS;
    const bool human = m_pPlayer->m_pInput && m_pPlayer->m_nControl != PLAYER_CONTROL_CPU;
    const int gs = (presser && human) ? speed : (int)mv.m_nSpeedRun;
    const int dd = CVectorHelper::DirDiff(mv.m_nDir, DirToDest());
    if (m_pAction->m_nAction != kActionStrugglePull) {
        const int cur = mv.m_nBehavior;
        const bool running = cur == kBehRun || cur == kBehSprint;
        if (!m_bAutoTurn && dd >= 3 && dd <= 6) {
            SetBehaviorIfChanged(kBehStepRight);
        } else if (!m_bAutoTurn && dd >= -6 && dd <= -3) {
            SetBehaviorIfChanged(kBehStepLeft);
        } else if (std::abs(dd) <= 2) {
            int beh;
            if (gs >= (mv.m_nSpeedRun + mv.m_nSpeedFast) / 2)
                beh = kBehSprint;
            else if (gs > (int)mv.m_nSpeedWalk)
                beh = kBehRun;
            else if (presser) {
                const int off = std::abs(CVectorHelper::DirDiff(mv.m_nBallDir, DirToDest()));
                beh = (off >= 3 && off <= 5) ? kBehStepForward : kBehRun;
            } else if (keepRun)
                beh = cur == kBehSprint ? kBehRun : kBehStepForward;
            else
                beh = running ? kBehRun : kBehStepForward;
            SetBehaviorIfChanged(beh);
        }
    }
    if (std::abs(dd) <= 3)
        mv.m_nSpeed = speed;
    m_bSteer = 1;
}
