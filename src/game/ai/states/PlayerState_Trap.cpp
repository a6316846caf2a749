// Player state 5: the trap. The player moves and turns into the ball's path,
// takes it at the clip's key frame and, for most trap clips, plays it a short
// way ahead as the first touch, so that the following dribble starts with the
// ball in front of him.
#include "src/game/ai/states/PlayerState_Trap.h"

#include <algorithm>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kFrameMs = 50,
    kBehRun = 2,
    kBehFastRun = 3,
    kBehJumpControl = 31,       // the high control with a jump
    kBehTakeInFront = 206,      // reach grows over the key-frame window
    kBehDribbleFromStop = 207,
    kBehDribbleFast = 208,
    kJumpBallOffset = 4400,     // ball height at the key frame above the body
    kJumpFloor = -200,
    kJumpLandFrame = 12,
    kTakeInFrontReach = 1200,   // reach of 206 at the start of its window
    kTakeInFrontWindowMs = 100,
    kContactTolerance = 150,
    kStopBallNear = 1799,       // stop-ball break-off straight into a dribble
    kPadTurnLimit = 2,          // 206 plays toward the pad within two sixteenths
    kTeamStateAttacking = 1,
    kAITypeTraining = 5,
    kTrainingFastBreakDone = 13,
    kTrainingFastBreakNext = 14,
    // First-touch table.
    kTouchNear = 1000,
    kTouchMid = 1800,
    kTouchFar = 2400,
    kTouchDribble = 4800,
    kTouchDribbleFar = 6000,
    kTouchFromSide = 7200,
    kTouchInFront = 3600,
    kTouchStop = 1600,
    kTouchStopSpeed = 100,
    kTouchMinSpeed = 100,
    kTouchMaxSpeed = 400,
    // Tuning variables of the control touches (percent, friction).
    kVarCtl = 290,
    kVarCtlFric = 291,
    kVarCtlFar = 294,
    kVarCtlFarFric = 295,
    kVarCtlHigh = 296,
    kVarCtlHighFric = 297,
    kVarCtlHighJump = 298,
    kVarCtlHighJumpFric = 299,
    kAbilityTechnique = 3,
    // Sound slot of the "what control" line.
    kStreamWhatControl = 5045,
};

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

int ClipFrames(const CPlayer* p, int action)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(action);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

// Ten times the real frame count of `frames` clip frames, as a divisor:
// a clip speed or key frame from the data can make it 0 or negative, which
// counts as one tenth of a frame.
int RealFrameDivisor(CPlayer* p, int action, int frames)
{
    // The factor of ten keeps one decimal of the real frame count: 7.5 frames become 75, and a
    // run-up of 1500 then gives 1500 * 10 / 75 = 200 per frame.
    const int d = (int)(10.0f * p->GetAnimRealFrame(action, (float)frames));
    return d < 1 ? 1 : d;
}

int Ability(const CPlayer* p, int index) { return p->m_pAbility ? (int)p->m_pAbility[index] : 0; }

CDevice* DeviceOf(const CPlayer* p)
{
    CTeamManager* tm = p->m_pShare ? p->m_pShare->m_pTeamManager : nullptr;
    return tm ? tm->m_pDevice : nullptr;
}

int HumanDirectionCache(const CPlayer* p)
{
    if (!p->m_pInput || p->m_nControl == PLAYER_CONTROL_CPU)
        return -1;
    return p->m_pInput->GetDirectionCache();
}

}  // namespace

// Turns the record into a run-up velocity, a total turn and an end frame. The velocity is the
// run-up distance over the real length of the stretch up to the key frame, so that he has covered
// it when Update tests for contact. Behaviours 207, 28 and 235 measure the stretch or the distance
// differently.
void CPlayerState_Trap::Start(void* param)
{
    CPlayerState::Start(param);
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    m_bTouched = 0;
    m_nElapsedMs = m_nFrame = m_nPrevFrame = 0;
    m_vRunUpVelocity = M3DXVector3();
    if (!param) {
        // A trap needs its record; without one the player stands, touches
        // nothing and the trap ends at its first update.
        m_Param = _State_Param_Trap();
        m_Param.m_nEndDir = mv.m_nDir;
        m_KeyFrame = _PlayerKeyFrameInfo();
        m_bTouched = 1;
        m_nEndFrame = 0;
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
        return;
    }
    m_Param = *static_cast<const _State_Param_Trap*>(param);
    GetPlayerKeyFrameInfo(m_Param.m_nBehavior, &m_KeyFrame);
    const int beh = m_Param.m_nBehavior;
    const int action = m_KeyFrame.m_nAction;
    const int K = m_KeyFrame.m_nKeyFrame;
    // Read as a signed byte, so a stored 255 means -1. The clip clock starts at this frame, not at
    // 0.
    const int S = (int8_t)m_KeyFrame.m_nLeadFrames;
    const int clip = ClipFrames(pl, action);
    M3DXVector3& run = m_Param.m_vRunUp;
    run.y = 0;
    m_nStartDegree = mv.m_nAngle;
    m_nTotalTurn = m_Param.m_nTurn * 4096;

    M3DXVector3 vel;
    if (beh == kBehDribbleFromStop) {
        const int div = RealFrameDivisor(pl, action, m_KeyFrame.m_nSecondFrame + 1);
        vel = M3DXVector3(run.x * 10 / div, 0, run.z * 10 / div);
        m_nEndFrame = clip - 2;
    } else if (beh == 28 || beh == 235) {
        // Only half of the run-up is covered here, over one frame more than the key frame: 3000
        // becomes 1500, and 7.5 real frames then give a velocity of 200.
        run.x /= 2;
        run.z /= 2;
        const int div = RealFrameDivisor(pl, action, K + 1);
        vel = M3DXVector3(run.x * 10 / div, 0, run.z * 10 / div);
        m_nEndFrame = clip - 2;
    } else {
        if (beh == kBehJumpControl) {
            if (m_Param.m_bFlat) {
                run.y = 0;
            } else {
                M3DXVector3 at;
                if (m_pBall)
                    m_pBall->GetFutureFramePos(pl->GetAnimRealFrame(action, (float)K), &at);
                // He rises by the ball's height at the key frame less 4400: a ball at 6000 gives
                // 1600. A low ball gives a negative value, which is cut off at -200.
                run.y = std::max(at.y - kJumpBallOffset, (int)kJumpFloor);
                if (pl->m_pTeam && pl->m_pTeam->m_sTeamState == kTeamStateAttacking) {
                    M3DXVector3 point(mv.m_vPos.x + run.x, 0, mv.m_vPos.z + run.z);
                    pl->BeginDefendMeHigh(&point);
                }
            }
        }
        // Without a key frame there is no stretch to divide by, so the run-up itself serves as the
        // velocity and the clip ends at frame 1.
        if (K <= 0) {
            vel = run;
            m_nEndFrame = 1;
        } else {
            const int div = RealFrameDivisor(pl, action, K);
            vel = M3DXVector3(run.x * 10 / div, run.y * 10 / div, run.z * 10 / div);
            m_nEndFrame = clip - 2;
        }
    }
    // A clip too short for its key frame still plays past it.
    if (K > 0 && m_nEndFrame <= K)
        m_nEndFrame = K + 1;
    m_vRunUpVelocity = vel;
    m_nTurnPerFrame = K > 0 ? m_nTotalTurn / K : m_nTotalTurn;
    mv.m_vVelocity = vel;
    mv.m_nSpeed = CVectorHelper::Distance(vel.x, vel.z);
    m_nFrame = m_nPrevFrame = S;
    m_nElapsedMs = S * kFrameMs + pl->GetTickTimeOffset(true);
    pl->SetBehavior(beh, 1);
    pl->ClearPowerGuage();
}

// Breaks off without turning to the recorded end direction or resuming the recorded state, both of
// which Finish does.
void CPlayerState_Trap::Abort()
{
    m_pPlayer->SetBehavior(0, 1);
    m_pMotion->m_nSpeed = 0;
    m_pMotion->m_vVelocity = M3DXVector3();
    SetComplete(true);
    m_pPlayer->SetState(PLAYER_STATE_WAIT, nullptr);
}

void CPlayerState_Trap::Finish()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int endDir = m_Param.m_nEndDir & 15;
    // Sets the exact end direction, since the turn worked out from the clock can stop a little off
    // it.
    mv.m_nDir = (uint16_t)endDir;
    mv.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(endDir);
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    SetComplete(true);
    if (m_Param.m_nResumeState != 0)
        pl->ResumeState((PLAYER_STATE)m_Param.m_nResumeState);
    else
        pl->SetState(PLAYER_STATE_WAIT, nullptr);
    pl->ClearInputCache(0, 1);
}

// The order matters: the conditions that end the trap come first, then contact, then movement and
// only then the clock, so the tests and the movement see the frame left by the previous update.
void CPlayerState_Trap::Update()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    // 1. Somebody holds the ball, or the players walk back to their places.
    if ((m_pBall && m_pBall->GetCapture()) || pl->GetShareMatchState() == MATCH_STATE_REPOSITION) {
        Abort();
        return;
    }
    const int beh = m_Param.m_nBehavior;
    // 2. The stop-ball trap may be broken off.
    if (beh == 33 || beh == 231) {
        UpdateBreakAction();
        // The break-off may have handed the player to another state. Going on would overwrite the
        // movement which that state has set.
        if (pl->m_pCurState != this || IsComplete())
            return;
    }
    const int K = m_KeyFrame.m_nKeyFrame;
    // 3. The key-frame window.
    const bool inWindow = pl->IsCanEnterKeyFrame(m_nElapsedMs, K * kFrameMs, pl->GetTickTimeOffset(false)) != 0;
    if (inWindow) {
        // m_bTouched limits the trap to one first touch, as more than one update may fall into the
        // window.
        if (!m_bTouched)
            TryContact();
        // These behaviours stop at the key frame whether or not the ball was reached. The movement
        // step below may set a new velocity in the same update, as it does for 204, 205 and 207.
        if (In(beh, {28, 235, 30, 31, 32, 34, 204, 205, 207, 214, 215, 230, 232}) || mv.m_nBehavior == kBehDribbleFast) {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3();
            if (beh == 34 || beh == 232) {
                CDevice* dev = DeviceOf(pl);
                if (dev && (int)dev->GetAIType() == (int)kAITypeTraining &&
                    dev->IsTrainingStateComplete((_TrainingState)kTrainingFastBreakDone, 0))
                    dev->SetNextTrainingState((_TrainingState)kTrainingFastBreakNext);
            }
        }
    }
    // 4. Movement.
    if (m_nFrame >= K) {
        const int angle = mv.m_nAngle;
        auto along = [&](int speed, int degree) {
            mv.m_nSpeed = speed;
            mv.m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen(speed, degree);
        };
        if (beh == kBehRun) {
            along(mv.m_nSpeedRun, angle);
        } else if (beh == kBehFastRun) {
            along(mv.m_nSpeedFast, angle);
        } else if (beh == 35 || beh == 36) {
            along(mv.m_nSpeedWalk, angle);
        } else if (In(beh, {72, 73, 75, 76, 77, 204, 205, 206, 207, 208})) {
            // These leave along the recorded end direction instead of the body angle, so the walk
            // already points where Finish will turn him.
            along(mv.m_nSpeedWalk, CVectorHelper::DegreeFromDir(m_Param.m_nEndDir & 15));
        } else {
            mv.m_nSpeed = 0;
            mv.m_vVelocity = M3DXVector3();
            if (beh == kBehJumpControl) {
                if (m_nFrame < kJumpLandFrame) {
                    const int y = mv.m_vPos.y;
                    // The remaining height is spread over the frames left until 12: at height 1200
                    // in frame 8 the velocity is -300. It is worked out again at each update, and
                    // from frame 12 on the height is simply set to 0.
                    mv.m_vVelocity.y = -y / (kJumpLandFrame - m_nFrame);
                    mv.m_nSpeed = std::abs(mv.m_vVelocity.y);
                } else {
                    mv.m_vPos.y = 0;
                }
            }
        }
    } else if (m_KeyFrame.m_nSecondFrame > 0 && m_nFrame > m_KeyFrame.m_nSecondFrame) {
        // In a clip with a second frame the run-up ends there, and he stands waiting for the ball
        // until the key frame.
        mv.m_nSpeed = 0;
        mv.m_vVelocity = M3DXVector3();
    }
    // 5. The clock and the body turn up to the key frame.
    m_nElapsedMs += pl->GetTickTimeOffset(true);
    if (m_nFrame < K && K > 0) {
        // Worked out from the start angle, so rounding does not add up: with K = 6 and a total
        // turn of -8192, 150 ms gives -4096, and the mask below wraps this to 61440 for a start
        // angle of 0.
        const int deg = m_nStartDegree + (int)((int64_t)m_nElapsedMs * m_nTotalTurn / (K * kFrameMs));
        mv.m_nAngle = (uint16_t)(deg & 0xFFFF);
        mv.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(mv.m_nAngle);
    }
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nElapsedMs / kFrameMs;
    // 6. The end of the clip.
    if (m_nFrame >= m_nEndFrame)
        Finish();
}

// Returns false with nothing changed when the ball is out of reach, so a later update within the
// window can try again. On contact it marks the touch, stops the player, takes the ball and plays
// the first touch.
bool CPlayerState_Trap::TryContact()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    const int beh = m_Param.m_nBehavior;
    const int K = m_KeyFrame.m_nKeyFrame;
    int reach = m_KeyFrame.m_nContactDist;
    if (beh == kBehTakeInFront) {
        // The reach grows over the window; a key frame at or before the
        // window's start gives the full reach at once.
        const int span = K * kFrameMs - kTakeInFrontWindowMs;
        // With K = 6 the window runs from 100 to 300 ms. For a contact distance of 2400 the reach
        // is 1200 at its start and 1800 at 200 ms; the clamp keeps it between the two ends.
        if (span > 0) {
            const int into = std::min(std::max(m_nElapsedMs - kTakeInFrontWindowMs, 0), span);
            reach = kTakeInFrontReach + (int)((int64_t)(reach - kTakeInFrontReach) * into / span);
        }
    }
    const bool holds = m_pBall && m_pBall->GetCapture() == pl;
    const int dir = (m_KeyFrame.m_nContactDir + mv.m_nDir) & 15;
    if (!holds && !pl->CheckCanCollideBall(reach, dir, m_Param.m_nContactLow, m_Param.m_nContactHigh,
                                           kContactTolerance, K, m_nElapsedMs))
        return false;
    m_Param.m_bFlat = 0;
    m_bTouched = 1;
    mv.m_nSpeed = 0;
    mv.m_vVelocity = M3DXVector3();
    // Read before GetBall, so that the stream below is chosen by the state in which the ball
    // arrived.
    const int arrived = m_pBall ? (int)m_pBall->GetBallState() : 0;
    pl->GetBall(true);
    if (In(arrived, {4, 5, 7}) && In(beh, {30, 31, 35}))
        MatchHost()->PlayMatchStream(kStreamWhatControl);
    FirstTouch();
    return true;
}

// Picks distance, speed and direction by behaviour. The control clips scale their distance by the
// technique factor and pass a tuning percentage: with a factor of 1.5 and 110 percent, 1000
// becomes 1650. The others pass 0 percent, which makes SendBallReflect add a random error instead.
void CPlayerState_Trap::FirstTouch()
{
    CPlayer* pl = m_pPlayer;
    const int beh = m_Param.m_nBehavior;
    const float t = getTechniqueFactor(pl);
    auto scaled = [t](int d) { return (int)(t * (float)d); };
    using V = VarsManager;
    if (beh == 28 || beh == 235)
        SendBallReflect(scaled(kTouchNear), 0, -1, V::getVar(kVarCtl), V::getVar(kVarCtlFric), -1);
    else if (beh == 29 || beh == 236)
        SendBallReflect(scaled(kTouchFar), 0, -1, V::getVar(kVarCtl), V::getVar(kVarCtlFric), -1);
    else if (beh == 30)
        SendBallReflect(scaled(kTouchMid), 0, -1, V::getVar(kVarCtlHigh), V::getVar(kVarCtlHighFric), -1);
    else if (beh == kBehJumpControl)
        SendBallReflect(scaled(kTouchFar), 0, -1, V::getVar(kVarCtlHighJump), V::getVar(kVarCtlHighJumpFric), -1);
    else if (beh == 214 || beh == 215)
        SendBallReflect(scaled(kTouchNear), 0, -1, V::getVar(kVarCtlFar), V::getVar(kVarCtlFarFric), -1);
    else if (beh == 32 || beh == 230)
        SendBallReflect(kTouchFar, kTouchStopSpeed, -1, 0, -1, -1);
    else if (In(beh, {35, 36, 73, 76, 77, 208}))
        SendBallReflect(kTouchDribble, 0, -1, 0, -1, -1);
    else if (In(beh, {72, 75, 207}))
        SendBallReflect(kTouchDribbleFar, 0, -1, 0, -1, -1);
    else if (beh == 204 || beh == 205)
        SendBallReflect(kTouchFromSide, 0, -1, 0, -1, -1);
    else if (beh == kBehTakeInFront) {
        const int facing = m_pMotion->m_nDir;
        const int pad = HumanDirectionCache(pl);
        // The pad steers only within two sixteenths of the facing: with facing 4, pad 6 is used
        // and pad 9 is ignored. Without a pad direction the facing holds.
        const int dir = (pad >= 0 && CVectorHelper::DirDiffAbsIn(kPadTurnLimit, pad, facing)) ? pad : facing;
        SendBallReflect(kTouchInFront, 0, dir, 0, -1, -1);
    } else {
        int speed = m_pBall ? m_pBall->m_Status.m_Velocity.Length() / 4 : 0;
        if (speed < kTouchMinSpeed || beh == 33 || beh == 231)
            speed = kTouchMinSpeed;
        // The cap comes before the halving, so the result lies between 50 and 200: a ball speed of
        // 1200 gives 300, then 150, while behaviours 33 and 231 get 50.
        speed = std::min(speed, (int)kTouchMaxSpeed) / 2;
        SendBallReflect(kTouchStop, speed, -1, 0, -1, -1);
    }
}

void CPlayerState_Trap::SendBallReflect(int distance, int speed, int direction, int percent, int deceleration,
                                        int drag)
{
    if (!m_pBall)
        return;
    const _PlayerMove& mv = *m_pMotion;
    const int dir = direction == -1 ? (int)mv.m_nDir : (direction & 15);
    if (percent < 1) {
        // A lower technique allows a larger error, which only lengthens the touch. At 80 the draw
        // goes up to 20, so 3600 can grow by 3600 * 20 / 50 = 1440; at 100 there is no error.
        // Distance and speed have separate draws.
        const int T = std::min(std::max(Ability(m_pPlayer, kAbilityTechnique), 0), 100);
        distance += distance * Math::Random(0, 100 - T) / 50;
        speed += speed * Math::Random(0, 100 - T) / 50;
    } else {
        distance = distance * percent / 100;
    }
    const M3DXVector3 to = mv.m_vPos + CVectorHelper::Vec3FromDirAndLen(distance, dir);
    m_pBall->SetBallOutTo(FOOTBALL_STATE_REFLECT, to.x, to.z, speed, 0, 0, 0, deceleration, drag);
}

// Lets the stop-ball trap turn into a kick, a dribble or a turn before its clip ends. It does
// nothing while another player owns the ball.
void CPlayerState_Trap::UpdateBreakAction()
{
    CPlayer* pl = m_pPlayer;
    _PlayerMove& mv = *m_pMotion;
    CPlayer* focus = pl->GetShareBallOwner();
    if (focus && focus != pl)
        return;
    const int d = HumanDirectionCache(pl);
    bool testDirection = false;
    if (mv.m_nCommand == PLAYER_COMMAND_TACKLE) {
        testDirection = true;
    } else if (pl->m_CoachPreset.m_nKind == 0) {
        // A human's finished power-gauge input is played as its kick.
        int8_t started = 0;
        // Once an action has started, nothing more may be done here. A nonzero result without a
        // start also rules out the direction test.
        const int pending = pl->CheckForInputAction(&started);
        if (started)
            return;
        testDirection = pending == 0;
    } else if (pl->CheckCoachPresetAction()) {
        return;
    }
    bool handed = false;
    if (testDirection && d != -1) {
        const M3DXVector3 ball = m_pBall ? m_pBall->GetPosition() : mv.m_vPos;
        const int near = CVectorHelper::Distance(ball.x - mv.m_vPos.x, ball.z - mv.m_vPos.z);
        // Only the exact facing with the ball within 1799 goes straight on; another direction, or
        // a ball farther off, needs a receiving action.
        if (d == mv.m_nDir && near <= kStopBallNear) {
            // Straight on: dribble in the facing direction.
            _State_Param_RunToWithBall rec;
            rec.m_bFast = 1;
            SetComplete(true);
            pl->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
            handed = true;
        } else {
            _PlayerGetBallParam block;
            if (pl->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, d, nullptr, &block, 0, -1)) {
                const _PlayerKeyFrameInfo& k = block.m_KeyFrame;
                _State_Param_TurnOnWithBall rec;
                rec.m_nBehavior = k.m_nBehavior;
                rec.m_nDir = d;
                rec.m_nDegree = CVectorHelper::DegreeFromDir(d);
                rec.m_nTurnDirs = block.m_nTurnSteps;
                rec.m_nTurnDegree = block.m_nTurnAngle;
                rec.m_vContact = block.m_vContactOffset;
                rec.m_nContactLow = k.m_nLowHeight;
                rec.m_nContactHigh = k.m_nHighHeight;
                rec.m_KeyFrame = k;
                rec.m_bStopAtContact = block.m_bFake;
                rec.m_nResumeState = 0;
                SetComplete(true);
                pl->SetState(PLAYER_STATE_TURNONWITHBALL, &rec);
                handed = true;
            }
        }
    }
    // Skipped after a hand-over, as another state has already been set. The owner is read again
    // because the calls above may have changed it.
    if (!handed && pl->GetShareBallOwner() == pl)
        pl->CheckSpecialDribbleInput();
}
