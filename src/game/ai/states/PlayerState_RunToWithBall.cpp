#include "src/game/ai/states/PlayerState_RunToWithBall.h"

#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kBehWait = 0,
    kBehRun = 2,
    kBehSprint = 3,
    kBehTakeInFront = 206,
    kActionRun = 2,
    kActionSprint = 3,
    kPushLength = 4096,          // the push aims this far from the ball
    kAfterFastKeep = 2559,       // after a fast push the rule holds while the ball is farther
    kAfterFastClose = 2560,
    kTakeInFrontReach = 2500,
    kStandPushReach = 1200,
    kPadAngleToFacing = 4096,    // a pad angle this close to the body keeps the run straight
    kPadAngleToDir = 8192,
    kTurnToBallAngle = 4096,
    kTurnToBallFrames = 6,
    kTurnToBallNear = 1199,
    kGroundHeight = 2304,        // higher balls are not pushed
    kOwnGoalLineX = 135168,
    kOwnGoalGuard = 64000,       // 25 m: a computer carrier this near his own goal line pushes no ball back
    kHighBallWait = 10240,
    kContactReach = 800,
    kSprintBallFar = 4000,
    kCPUSprintBallFar = 6144,
    kRunCycleStart = 512,        // clip time at the start of a run cycle
    kSprintCycleStart = 1536,
    kUnit = 4096,
    kAbilitySpeed = 2,
    kAbilityDribble = 11,
    kSpecialPending = 49157,
};

// Reception modes of the get-ball chooser used here.
enum {
    kReceiveForward = 2,
    kReceiveForwardFast = 3,
    kReceiveStanding = 4,
};

bool IsHuman(const CPlayer* p) { return p->m_pInput && p->m_nControl != PLAYER_CONTROL_CPU; }

bool OpenPlay(const CPlayer* p) { return p->GetShareMatchState() == PLAYER_MATCHSTATE_OPENPLAY; }

int Ability(const CPlayer* p, int index) { return p->m_pAbility ? p->m_pAbility[index] : 0; }

int VectorLength2D(const M3DXVector3& v) { return CVectorHelper::Distance(v.x, v.z); }

// Where the ball will stop: the end of its path, or where it lies at rest.
M3DXVector3 BallStopPoint(const CFootBall* ball)
{
    M3DXVector3 stop = ball->GetPosition();
    if (ball->IsBallMoving()) {
        int frame = 0;
        ball->GetBallCurrentDest(&stop, &frame);
    }
    return stop;
}

// The player is catching up with the ball: it lies still, or it moves away
// from him no faster than he follows it. A ball just pushed runs away from
// him and is not pushed again before he has caught up with it.
bool IsCatchingUpWithBall(CPlayer* p, const CFootBall* ball)
{
    if (!ball->IsBallMoving())
        return true;
    const _PlayerMove& mv = p->m_Move;
    const M3DXVector3& b = ball->GetPosition();
    const int64_t dx = (int64_t)b.x - mv.m_vPos.x, dz = (int64_t)b.z - mv.m_vPos.z;
    const M3DXVector3& bv = ball->m_Status.m_Velocity;  // per logic frame
    const int ms = p->GetTickTimeOffset(false);
    const int64_t ballAway = (dx * bv.x + dz * bv.z) * 50 / ms;
    const int64_t playerAway = dx * mv.m_vVelocity.x + dz * mv.m_vVelocity.z;  // per 50 ms
    return ballAway <= playerAway;
}

}  // namespace

void StartTurnOnWithBallFromReception(CPlayer* player, const _PlayerGetBallParam& reception, int dir, int resumeState)
{
    const _PlayerKeyFrameInfo& k = reception.m_KeyFrame;
    _State_Param_TurnOnWithBall rec;
    rec.m_nBehavior = k.m_nBehavior;
    rec.m_nDir = (k.m_nBehavior == kBehRun || k.m_nBehavior == kBehSprint) ? player->m_Move.m_nDir : (dir & 15);
    rec.m_nDegree = CVectorHelper::DegreeFromDir(rec.m_nDir);
    rec.m_nTurnDirs = reception.m_nTurnSteps;
    rec.m_nTurnDegree = reception.m_nTurnAngle;
    rec.m_vContact = reception.m_vContactOffset;
    rec.m_nContactLow = k.m_nLowHeight;
    rec.m_nContactHigh = k.m_nHighHeight;
    rec.m_KeyFrame = k;
    rec.m_bStopAtContact = reception.m_bFake;
    rec.m_nResumeState = resumeState;
    player->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
}

void StartTrapFromReception(CPlayer* player, const _PlayerGetBallParam& reception)
{
    const _PlayerKeyFrameInfo& k = reception.m_KeyFrame;
    _State_Param_Trap rec;
    rec.m_nBehavior = k.m_nBehavior;
    rec.m_nEndDir = player->m_Move.m_nDir;
    rec.m_nTurn = reception.m_nTurnSteps;
    rec.m_vRunUp = reception.m_vContactOffset;
    rec.m_nContactLow = k.m_nLowHeight;
    rec.m_nContactHigh = k.m_nHighHeight;
    player->SetState(PLAYER_STATE_TRAP, &rec);
}

bool FindStopTrap(CPlayer* player, _PlayerGetBallParam* reception)
{
    int stop = GETBALL_TRAP_STOP;
    return player->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, player->m_Move.m_nDir, &stop, reception, 0, -1) != 0;
}

CInput* CPlayerState_RunToWithBall::Pad()
{
    m_pInput = IsHuman(m_pPlayer) ? m_pPlayer->m_pInput : nullptr;
    return m_pInput;
}

void CPlayerState_RunToWithBall::WantedDirection(int* dir, int* degree)
{
    const _PlayerMove& mv = *m_pMotion;
    *dir = -1;
    *degree = -1;
    if (CInput* pad = Pad()) {
        *dir = pad->GetHoldDirection();
        if (*dir >= 0)
            *degree = pad->GetDegree();
    } else if (m_pBall) {
        const M3DXVector3& b = m_pBall->GetPosition();
        const int dx = m_vDest.x - b.x, dz = m_vDest.z - b.z;
        *dir = (dx == 0 && dz == 0) ? (int)mv.m_nDir : CVectorHelper::DirFromCoordinate(dx, dz);
    }
}

int CPlayerState_RunToWithBall::GetInputDirection()
{
    CInput* pad = Pad();
    const int cached = pad ? pad->GetDirectionCache() : -1;
    return cached >= 0 ? (cached & 15) : (int)m_pMotion->m_nDir;
}

bool CPlayerState_RunToWithBall::IsFastRunAllowed()
{
    CPlayer* pl = m_pPlayer;
    if (!OpenPlay(pl))
        return false;
    if (pl->IsAfterFastDribbled()) {
        const M3DXVector3 b = m_pBall ? m_pBall->GetPosition() : m_pMotion->m_vPos;
        const M3DXVector3& p = m_pMotion->m_vPos;
        if (CVectorHelper::Distance(b.x - p.x, b.z - p.z) > kAfterFastKeep)
            return true;
        pl->ClearAfterFastDribbled();
    }
    if (CInput* pad = Pad())
        return pad->IsKeyHold(KEY_SPRINT) && pad->GetHoldDirection() >= 0;
    return m_pMotion->m_nCommand == PLAYER_COMMAND_DRIBBLE && pl->m_CmdDribble.m_nRunType != 0;
}

void CPlayerState_RunToWithBall::SendBallDribble(int dir, signed char fast, signed char, int degree)
{
    CPlayer* pl = m_pPlayer;
    if (!m_pBall || !OpenPlay(pl))
        return;
    const _PlayerMove& mv = *m_pMotion;
    const int a = Ability(pl, kAbilityDribble);
    const int s = Ability(pl, kAbilitySpeed);
    const int p = VarsManager::getVar(VAR_RUN_PUSHB_DRIB_INFL);
    int power, friction;
    if (fast && IsFastRunAllowed() && IsStaminaEnough()) {
        const int e = a <= 60 ? 60 : 2 * (30 - (a - 60) * p / 100);
        const int g = s <= 60 ? 30 : 3 * (40 - (s - 60) * p / 100) / 4;
        power = VarsManager::getVar(VAR_RUN_BALL_FAST) * (e + (int)mv.m_nSpeedFastBall + g) / 100;
        // The push follows how fast the player really runs; a standing target
        // speed leaves it as it is.
        if (VarsManager::getVar(VAR_ADJUST_PUSH_V) != 0 && mv.m_nSpeed > 0)
            power = (int)((int64_t)power * VectorLength2D(mv.m_vVelocity) / mv.m_nSpeed);
        friction = VarsManager::getVar(VAR_RUN_FAST_FRIC);
        pl->SetAfterFastDribbled();
    } else {
        const int c = a > 60 ? 780 - (35 * ((a - 60) * p / 100)) / 10 : 780;
        power = VarsManager::getVar(VAR_RUN_BALL) * (c * (int)mv.m_nSpeedRun / 700) / 100;
        friction = VarsManager::getVar(VAR_RUN_BALL_FRIC);
        pl->ClearAfterFastDribbled();
    }
    const M3DXVector3& b = m_pBall->GetPosition();
    // A computer carrier within 25 m of his own goal line never pushes the
    // ball back toward it: a touch that runs on faster than he follows
    // rolls into his own net. He takes it out at an eighth of a turn toward
    // the touch line on the ball's side instead.
    if (!Pad() && pl->m_pTeam && pl->m_pTeam->ConvertPos(b.x) < kOwnGoalGuard - kOwnGoalLineX) {
        const CTeam* t = pl->m_pTeam;
        const int pushDir = degree != -1 ? CVectorHelper::DirFromDegree(degree & 0xFFFF) : (dir & 15);
        const int back = t->ConvertDir(pushDir);
        if (back >= 9 && back <= 15) {
            const int left = t->ConvertDir(2), right = t->ConvertDir(6);
            const int lz = CVectorHelper::Vec3FromDirAndLen(kPushLength, left).z;
            const bool ballLeft = b.z != 0 ? (b.z > 0) == (lz > 0) : back >= 12;
            dir = ballLeft ? left : right;
            degree = CVectorHelper::DegreeFromDir(dir);
        }
    }
    const M3DXVector3 along = degree != -1 ? CVectorHelper::Vec3FromDegreeAndLen(kPushLength, degree & 0xFFFF)
                                           : CVectorHelper::Vec3FromDirAndLen(kPushLength, dir & 15);
    m_pBall->SetBallOutTo(FOOTBALL_STATE_DRIBBLE, b.x + along.x, b.z + along.z, -1, power, friction, 0, -1, -1);
}

void CPlayerState_RunToWithBall::DoRunToBall()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (m_bFast && IsFastRunAllowed()) {
        mv.m_nSpeed = mv.m_nSpeedFastBall;
        pl->SetBehavior(kBehSprint, 1);
        // The training match's lessons on the fast dribble (steps 4 and 27).
        CTeamManager* tm = pl->m_pShare ? pl->m_pShare->m_pTeamManager : nullptr;
        CDevice* device = tm ? tm->m_pDevice : nullptr;
        if (device && device->GetAIType() == AI_TYPE_TRAINING_MATCH) {
            for (int lesson : {4, 27})
                if (device->IsTrainingStateComplete((_TrainingState)lesson, 0))
                    device->SetNextTrainingState((_TrainingState)(lesson + 1));
        }
    } else {
        mv.m_nSpeed = mv.m_nSpeedRun;
        pl->SetBehavior(kBehRun, 1);
    }
    const M3DXVector3 dest = m_pBall ? BallStopPoint(m_pBall) : mv.m_vPos;
    const int v = mv.m_nSpeed < (int)mv.m_nSpeedRun ? mv.m_nSpeed : (int)mv.m_nSpeedRun;
    const int dx = dest.x - mv.m_vPos.x, dz = dest.z - mv.m_vPos.z;
    mv.m_vVelocity = (dx == 0 && dz == 0) ? CVectorHelper::Vec3FromDirAndLen(v, mv.m_nDir)
                                          : CVectorHelper::Vec3FromCoordinateAndLen(v, dx, dz);
}

bool CPlayerState_RunToWithBall::CheckNeedTurnWithBall()
{
    CPlayer* pl = m_pPlayer;
    const _PlayerMove& mv = *m_pMotion;
    if (!OpenPlay(pl))
        return false;
    int dir, ref = mv.m_nDir;
    CInput* pad = Pad();
    if (pad) {
        CActionPowerGuage* gauge = pad->GetPowerGuage();
        if (gauge && gauge->m_bCharging && !m_bNoInputAction)
            return false;
        dir = pad->GetHoldDirection();
        if (dir < 0)
            dir = mv.m_nDir;
        const int degree = pad->GetDegree();
        if (degree >= 0 && std::abs(CVectorHelper::DegreeDiff(degree, CVectorHelper::DegreeFromDir(dir))) <= kPadAngleToDir)
            ref = CVectorHelper::DirFromDegree(mv.m_nAngle);
        if (pad->m_nSpecialMove != SPECIAL_MOVE_NONE)
            return false;
    } else {
        int degree;
        WantedDirection(&dir, &degree);
    }
    if (dir == ref)
        return false;
    _PlayerGetBallParam reception;
    if (!pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir, nullptr, &reception, 0, -1))
        return false;
    PauseState();
    StartTurnOnWithBallFromReception(pl, reception, dir, PLAYER_STATE_RUNTOWITHBALL);
    if (pl->m_pCurState == this) {  // refused: the run goes on
        CPlayerState::ResumeState();
        return false;
    }
    return true;
}

bool CPlayerState_RunToWithBall::CheckInAirAction()
{
    CPlayer* pl = m_pPlayer;
    const _PlayerMove& mv = *m_pMotion;
    _PlayerGetBallParam reception;
    if (!pl->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, mv.m_nDir, nullptr, &reception, 0, -1))
        return false;
    if (reception.m_KeyFrame.m_nLowHeight < kGroundHeight)
        return false;
    SetComplete(true);
    StartTrapFromReception(pl, reception);
    return true;
}

bool CPlayerState_RunToWithBall::CheckNeedTurnToBall()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    if (!m_pBall)
        return false;
    M3DXVector3 ahead = m_pBall->GetPosition();
    m_pBall->GetFutureFramePos(kTurnToBallFrames, &ahead);
    const int dx = ahead.x - mv.m_vPos.x, dz = ahead.z - mv.m_vPos.z;
    if (dx == 0 && dz == 0)
        return false;
    const int degree = CVectorHelper::DegreeFromCoordinate(dx, dz);
    if (std::abs(CVectorHelper::DegreeDiff(mv.m_nAngle, degree)) <= kTurnToBallAngle)
        return false;
    const int dir = CVectorHelper::DirFromDegree(degree);
    const M3DXVector3& b = m_pBall->GetPosition();
    if (CVectorHelper::Distance(b.x - mv.m_vPos.x, b.z - mv.m_vPos.z) > kTurnToBallNear) {
        PauseState();
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
        _State_Param_TurnOn rec;
        rec.m_nDir = dir;
        rec.m_nDegree = degree;
        rec.m_nResumeState = PLAYER_STATE_RUNTOWITHBALL;
        rec.m_bAltTurn = 0;
        pl->SetState(PLAYER_STATE_TURNON, &rec);
        if (pl->m_pCurState == this) {  // refused during a struggle run
            CPlayerState::ResumeState();
            return false;
        }
        return true;
    }
    int mode = kReceiveStanding;
    _PlayerGetBallParam reception;
    if (!pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir, &mode, &reception, 0, -1))
        return false;
    SetComplete(true);
    StartTurnOnWithBallFromReception(pl, reception, dir, 0);
    return true;
}

void CPlayerState_RunToWithBall::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_bActionStarted = 0;
    m_vStartPos = mv.m_vPos;
    Pad();
    if (!param)
        return;
    const _State_Param_RunToWithBall& rec = *static_cast<const _State_Param_RunToWithBall*>(param);
    m_bFast = rec.m_bFast;
    m_vDest = rec.m_vDest;
    m_vDest.y = 0;
    m_bNoInputAction = rec.m_bNoInputAction;
    m_nRecordWord = rec.m_nWord;
    m_vRecordVector = rec.m_vVector;
    m_nRecordWord2 = rec.m_nWord2;

    // 3. A player losing the ball after a tackle does not dribble on.
    if (mv.m_nCommand == PLAYER_COMMAND_LOSEBALLINERTIA) {
        SetComplete(true);
        return;
    }
    // 4. Nearly standing: a reception along the facing starts the run.
    if (mv.m_fSpeed <= (float)(mv.m_nSpeedWalk / 2) && mv.m_nPrevState != PLAYER_STATE_TURNONWITHBALL) {
        int dir, degree;
        WantedDirection(&dir, &degree);
        int mode = kReceiveStanding;
        _PlayerGetBallParam reception;
        if (dir == (int)mv.m_nDir &&
            pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir, &mode, &reception, 0, -1)) {
            SetComplete(true);
            StartTurnOnWithBallFromReception(pl, reception, dir, 0);
            return;
        }
    }
    // 5. The fast rule.
    m_vStartPos = mv.m_vPos;
    if (pl->IsAfterFastDribbled() && mv.m_nBallDist < kAfterFastClose && pl->IsCloseingToTheBall())
        pl->ClearAfterFastDribbled();
    // The record's fast flag is kept as asked; every use tests the rule
    // with it (DoRunToBall, SendBallDribble), and Update re-reads the rule.
    if (pl->IsAfterFastDribbled())
        m_bFast = IsFastRunAllowed() ? 1 : 0;
    // 7. A change of direction, or an immediate push.
    if (CheckNeedTurnWithBall())
        return;
    int dir, degree;
    WantedDirection(&dir, &degree);
    bool push = false;
    if (mv.m_nBehavior == kBehTakeInFront) {
        _PlayerKeyFrameInfo key;
        GetPlayerKeyFrameInfo(kBehTakeInFront, &key);
        push = pl->CheckCanCollideBall(kTakeInFrontReach, (mv.m_nDir + key.m_nContactDir) & 15, 0, kGroundHeight, 0, -1,
                                       -1);
    } else if (mv.m_nBallDist <= kStandPushReach && mv.m_vVelocity.x == 0 && mv.m_vVelocity.z == 0) {
        if (degree < 0)
            push = dir == (int)mv.m_nDir;
        else
            push = std::abs(CVectorHelper::DegreeDiff(degree, mv.m_nAngle)) <= kPadAngleToFacing;
    }
    if (push)
        SendBallDribble(mv.m_nDir, m_bFast, 0, mv.m_nAngle);
    // 8. Run after the ball.
    if (CheckInAirAction() || CheckNeedTurnToBall())
        return;
    DoRunToBall();
}

void CPlayerState_RunToWithBall::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // 1.
    m_bFast = IsFastRunAllowed() ? 1 : 0;
    if (pl->GetShareBallOwner() != pl) {
        SetComplete(true);
        mv.m_nSpecialDribbleCount = 0;
        return;
    }
    if (m_bActionStarted) {
        SetComplete(true);
        return;
    }
    if (!m_pBall)
        return;
    CInput* pad = Pad();
    // 2. A human's fast dribble runs at the fast speed with the ball.
    if (pad && m_bFast && mv.m_nSpeed <= (int)mv.m_nSpeedRun) {
        mv.m_nSpeed = mv.m_nSpeedFastBall;
        pl->SetBehavior(kBehSprint, 1);
    }
    // 4. Steering.
    int dir, degree;
    WantedDirection(&dir, &degree);
    const bool open = OpenPlay(pl);
    bool redirect = true;
    if (pad) {
        if (dir >= 0 && dir != (int)mv.m_nDir && degree < 0 && open) {
            _PlayerGetBallParam reception;
            if (pad->m_nSpecialMove == SPECIAL_MOVE_NONE &&
                pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir, nullptr, &reception, 0, -1)) {
                SetComplete(true);
                StartTurnOnWithBallFromReception(pl, reception, dir, 0);
                return;
            }
        }
    } else {
        const M3DXVector3 stop = BallStopPoint(m_pBall);
        redirect = CVectorHelper::CalculateShadowPointSideInfo(mv.m_vPos, stop, m_vDest) > 0;
    }
    // 5. Re-direction at the start of a run cycle.
    const int action = m_pAction->m_nAction, time = m_pAction->m_nActionTime;
    const bool cycleStart = (action == kActionRun && time < kRunCycleStart) ||
                            (action == kActionSprint && time < kSprintCycleStart);
    if (redirect && mv.m_nShoveLock == 0 && mv.m_nCommand != PLAYER_COMMAND_DRIBBLE && dir == (int)mv.m_nDir &&
        degree < 0 && open && cycleStart) {
        int mode = action == kActionRun ? kReceiveForward : kReceiveForwardFast;
        _PlayerGetBallParam reception;
        if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, dir, &mode, &reception, 0, -1)) {
            SetComplete(true);
            StartTurnOnWithBallFromReception(pl, reception, dir, 0);
            return;
        }
    }
    // 6. Pushing.
    const M3DXVector3& ball = m_pBall->GetPosition();
    const int ballDist = CVectorHelper::Distance(ball.x - mv.m_vPos.x, ball.z - mv.m_vPos.z);
    if (ball.y <= kGroundHeight) {
        bool steerAway = false;
        if (pad) {
            if (degree >= 0)
                steerAway = std::abs(CVectorHelper::DegreeDiff(degree, mv.m_nAngle)) > kPadAngleToFacing;
            else
                steerAway = dir >= 0 && dir != (int)mv.m_nDir;
        }
        const int ballDir = (ball.x == mv.m_vPos.x && ball.z == mv.m_vPos.z)
                                ? (int)mv.m_nDir
                                : CVectorHelper::DirFromCoordinate(ball.x - mv.m_vPos.x, ball.z - mv.m_vPos.z);
        const bool contact = IsCatchingUpWithBall(pl, m_pBall) &&
                             (pl->CheckCanCollideBall(kContactReach, ballDir, 0, kGroundHeight, 0, -1, -1) ||
                              pl->CheckCanCollideBall(0, ballDir, 0, kGroundHeight, 0, -1, -1));
        const bool special = pad && pad->m_nSpecialMove == kSpecialPending;
        if (!contact || steerAway || special) {
            if (std::abs(CVectorHelper::DirDiff(mv.m_nDir, ballDir)) > 4) {
                SetComplete(true);
                pl->ClearInputCache(0, 1);
                mv.m_nSpecialDribbleCount = 0;
            }
            if (mv.m_nSpeed == 0) {
                mv.m_nSpeed = mv.m_nSpeedRun;
                pl->SetBehavior(kBehRun, 1);
            }
        } else {
            // A computer carrier whose dribble now points elsewhere turns
            // with the ball at this touch, or (more than an eighth of a turn
            // away) stops it, instead of pushing it on the old way: pushed
            // on, a retreat runs into his own goal. (A run to a kick aims at
            // where the ball was, not a way to go: it is left alone.)
            const bool dribbling = !pad && mv.m_nCommand == PLAYER_COMMAND_DRIBBLE && dir >= 0;
            if (dribbling && CheckNeedTurnWithBall())
                return;
            // How far his dribble points from his facing, in sixteenths.
            const int off = dribbling ? CVectorHelper::DirDiff(mv.m_nDir, dir) : 0;
            if (std::abs(off) > 2) {
                _PlayerGetBallParam reception;
                if (FindStopTrap(pl, &reception)) {
                    SetComplete(true);
                    mv.m_nSpecialDribbleCount = 0;
                    StartTrapFromReception(pl, reception);
                    return;
                }
            }
            SetComplete(true);
            mv.m_nSpecialDribbleCount = 0;
            // Neither turn nor stop could be played (at full speed the
            // searches find no clip for it): with his dribble more than a
            // quarter turn away he cuts the ball an eighth of a turn toward
            // it instead, and the next touches bring him round; pushed on
            // straight, a carrier running back ran it into his own net.
            if (std::abs(off) > 4) {
                const int cut = (mv.m_nDir + (off > 0 ? 2 : -2)) & 15;
                SendBallDribble(cut, m_bFast, 0, CVectorHelper::DegreeFromDir(cut));
            } else {
                SendBallDribble(mv.m_nDir, m_bFast, 0, mv.m_nAngle);
            }
        }
    } else if (ballDist <= kHighBallWait) {
        // A high ball coming down near him: he stops and waits for it.
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3(0, 0, 0);
        pl->SetBehavior(kBehWait, 1);
        return;
    }
    // 7. Sprint.
    if (m_bFast && ballDist > kSprintBallFar && mv.m_nBehavior != kBehSprint) {
        if (pad) {
            if (pad->IsAnyKeyPressed() || pad->IsAnyKeyHold()) {
                pl->SetBehavior(kBehSprint, 1);
                mv.m_nSpeed = mv.m_nSpeedFastBall;
            }
        } else if (ballDist > kCPUSprintBallFar) {
            pl->SetBehavior(kBehSprint, 1);
        }
    }
    // 8. Toward where the ball will stop (the movement gives the length).
    const M3DXVector3 stop = BallStopPoint(m_pBall);
    if (m_bFast)
        mv.m_nSpeed = mv.m_nSpeedFastBall;
    const int dx = stop.x - mv.m_vPos.x, dz = stop.z - mv.m_vPos.z;
    if (dx != 0 || dz != 0)
        mv.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(kUnit, dx, dz);
}

void CPlayerState_RunToWithBall::ResumeState()
{
    CPlayerState::ResumeState();
    DoRunToBall();
}

void CPlayerState_RunToWithBall::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    m_vDest.y = 0;
    m_vStartPos = m_pMotion->m_vPos;
}
