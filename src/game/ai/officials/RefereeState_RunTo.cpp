/*
 * Takes an official to a point on the ground and chooses his gait on the way. Start and
 * ModifyDestination set the destination and enter DoAction, which ends the run, starts it through
 * DoRunTo, slows him, or hands over to the turn state through DoTurnTo. That hand-over pauses this
 * state, and ResumeState enters DoAction again. While running, Update steers m_vRunVector and
 * tests for arrival. m_bAutoRun links the parts: 1 lets the body follow the path and allows turns,
 * 0 keeps the facing and fits the gait to the angle between them.
 */
#include "src/game/ai/officials/RefereeState_RunTo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePool.h"
#include "src/game/ai/officials/RefereeState_TurnOn.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

constexpr int kArrivedDistance = 500;
constexpr int kNearDistance = 2000;
constexpr int kFarAfterTurn = 65536;
constexpr int kArrivalRadius = 1200;
constexpr int kSlowDownStep = 100;
// Curve of the run toward a new destination per update (about 9.9 degrees).
constexpr float kAutoTurnRadians = 0.17257284f;

// Doubles are used because squares of pitch distances leave 32 bits: 65536 squared is already
// 4294967296.
int64_t Length3(const M3DXVector3& v)
{
    const double x = v.x, y = v.y, z = v.z;
    return (int64_t)std::sqrt(x * x + y * y + z * z);
}

// The vertical component of a x b (ground vectors of length 4096).
int64_t CrossY(const M3DXVector3& a, const M3DXVector3& b) { return (int64_t)a.z * b.x - (int64_t)a.x * b.z; }

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

bool CRefereeState_RunTo::InOpenPlay() const
{
    return m_pReferee && m_pReferee->GetMatchState() == MATCH_STATE_NORMAL;
}

bool CRefereeState_RunTo::IsOpenPlayPool() const
{
    if (!InOpenPlay())
        return false;
    const _TeamShareStatus* s = m_pReferee->m_pShareStatus;
    return s && s->m_pTeamManager && s->m_pTeamManager->m_nActiveRefereePool == REFEREE_POOL_NORMAL;
}

// Returns 1 when the body should follow the path and 0 when he can keep his facing; outside the
// open-play pool it is 1 for every official.
int8_t CRefereeState_RunTo::CheckAutoRun()
{
    if (!IsOpenPlayPool())
        return 1;
    const _RefereeMotionRecord& m = *m_pMotion;
    const int rx = m_vDest.x - m.m_vPos.x;
    const int rz = m_vDest.z - m.m_vPos.z;
    const int dr = CVectorHelper::DirFromCoordinate(rx, rz);
    const int dir = m.m_nDir & 15;
    switch (m_pReferee->m_eType) {
    case REFEREE_TYPE_CHIEF:
        // With 16 directions one step is 22.5 degrees: two steps off the wanted direction keeps
        // the facing, three gives 1.
        return std::abs(CVectorHelper::DirDiff(dir, m_pReferee->GetWantedDir())) > 2 ? 1 : 0;
    case REFEREE_TYPE_LINESMAN1:
    case REFEREE_TYPE_LINESMAN2: {
        // Each linesman faces the pitch from his touch line.
        const bool facingPitch = m_pReferee->m_eType == REFEREE_TYPE_LINESMAN1
                                     ? CVectorHelper::DirBetween(dir, 6, 12, true)
                                     : CVectorHelper::DirBetween(dir, 8, 4, true);
        // With 10000 units or more to go, or when not facing the pitch, he runs along the path;
        // otherwise a path up to four steps (90 degrees) off the facing is run without turning.
        if (CVectorHelper::Distance(rx, rz) > 9999 || !facingPitch)
            return 1;
        return std::abs(CVectorHelper::DirDiff(dir, dr)) > 4 ? 1 : 0;
    }
    default:
        return 1;
    }
}

int8_t CRefereeState_RunTo::CheckNeedTurnTo()
{
    if (m_bPaused || m_bAutoRun == 0)
        return 0;
    const _RefereeMotionRecord& m = *m_pMotion;
    // The limit is one step wider than in CheckAutoRun, so at a difference of 3 the chief runs
    // without turning and at 4 he turns first.
    if (m_pReferee->m_eType == REFEREE_TYPE_CHIEF)
        return std::abs(CVectorHelper::DirDiff(m.m_nDir & 15, m_pReferee->GetWantedDir())) > 3 ? 1 : 0;
    const int a = CVectorHelper::DegreeFromCoordinate(m_vDest.x - m.m_vPos.x, m_vDest.z - m.m_vPos.z);
    // 12288 of 65536 is 67.5 degrees.
    return std::abs(CVectorHelper::DegreeDiff(a, m.m_nAngle)) > 12288 ? 1 : 0;
}

int8_t CRefereeState_RunTo::CheckNeedSlowDown()
{
    _RefereeMotionRecord& m = *m_pMotion;
    // Applies while he still moves faster than a brisk walk but is meant to go slower. The target
    // falls by 100 a call down to 0, as in 250, 150, 50, 0, and the return of 1 holds back
    // steering and turning.
    if (m.m_nSpeed > m.m_nSpeedBriskWalk && m.m_nTargetSpeed < m.m_nSpeedBriskWalk) {
        m.m_nTargetSpeed = std::max(0, m.m_nTargetSpeed - kSlowDownStep);
        m.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(m.m_nTargetSpeed, m.m_vVelocity.x, m.m_vVelocity.z);
        return 1;
    }
    return 0;
}

void CRefereeState_RunTo::SetGait(int behavior, int speed)
{
    m_pMotion->m_nTargetSpeed = speed;
    m_pReferee->SetBehavior(behavior);
}

void CRefereeState_RunTo::DeterminSpeedAndBehavior()
{
    if (m_bPaused)
        return;
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    const int rx = m_vDest.x - m.m_vPos.x;
    const int rz = m_vDest.z - m.m_vPos.z;
    const int g = CVectorHelper::DirDiff(m.m_nDir & 15, CVectorHelper::DirFromCoordinate(rx, rz));
    // Half the remaining distance serves as a speed cap below: with 3000 units left, std::min(h,
    // run) gives at most 1500.
    const int h = CVectorHelper::Distance(rx, rz) / 2;
    const int run = m.m_nSpeedRun;
    const int back = run * m.m_nBackPercent / 100;
    const int side = 2 * m.m_nSpeedBriskWalk / 3;
    const int brisk = m.m_nSpeedBriskWalk;
    if (!InOpenPlay()) {
        m.m_nTargetSpeed = std::min(h, run);
        m.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(m.m_nTargetSpeed, m.m_nDir & 15);
        r->SetBehavior(REFEREE_BEHAVIOR_RUN);
        return;
    }
    const bool linesman = r->m_eType == REFEREE_TYPE_LINESMAN1 || r->m_eType == REFEREE_TYPE_LINESMAN2;
    if (m_bAutoRun == 0) {
        // Facing kept (the ball or the pitch): the gait follows the angle
        // between facing and path.
        if (g >= 3 && g <= 6) {
            // Behaviours 18, 21 and the run back each have a matching angle offset in
            // UpdateDirection; change the two places together.
            SetGait(21, std::min(h, side));
        } else if (g >= -6 && g <= -3) {
            SetGait(18, std::min(h, side));
        } else if (std::abs(g) <= 2) {
            if (linesman) {
                SetGait(REFEREE_BEHAVIOR_RUN, std::min(h, run));
            } else if (h > 12000 || (h > 6000 && m.m_nBallDist > 12000)) {
                SetGait(REFEREE_BEHAVIOR_RUN, run);
            } else if (m.m_nBehavior != REFEREE_BEHAVIOR_WALK) {
                // A chief already walking does not get here and keeps his speed.
                SetGait(REFEREE_BEHAVIOR_WALK, std::min(h, brisk));
            }
        } else if (!linesman) {
            SetGait(REFEREE_BEHAVIOR_RUN_BACK, std::min(h, back));
        }
        return;
    }
    switch (r->m_eType) {
    case REFEREE_TYPE_CHIEF: {
        CFootBall* ball = m_pBall ? m_pBall : (r->m_pShareStatus ? r->m_pShareStatus->m_pFootBall : nullptr);
        if (ball && ball->GetBallState() != FOOTBALL_STATE_NONE) {
            // Out of the ball's path first.
            M3DXVector3 end;
            int frame = 0;
            ball->GetBallCurrentDest(&end, &frame);
            const M3DXVector3 from = ball->GetPosition();
            const M3DXVector3 shadow = CVectorHelper::CalculateShadowPoint(from, end, m.m_vPos);
            if (Length3(shadow - m.m_vPos) < 4000 &&
                CVectorHelper::CalculateShadowPointSideInfo(from, end, m.m_vPos) == 0) {
                SetGait(REFEREE_BEHAVIOR_RUN, std::min(h, run));
                return;
            }
        }
        // That is 172032 units to go or more; any nearer he walks at the full brisk speed, with no
        // cap by distance.
        if (h >= 86016)
            SetGait(REFEREE_BEHAVIOR_RUN, run);
        else
            SetGait(REFEREE_BEHAVIOR_WALK, brisk);
        break;
    }
    case REFEREE_TYPE_LINESMAN1:
    case REFEREE_TYPE_LINESMAN2:
        SetGait(REFEREE_BEHAVIOR_RUN, std::min(h, run));
        break;
    default:
        break;
    }
}

void CRefereeState_RunTo::DoRunTo()
{
    // Comes first because the velocity below is built from the target speed chosen here.
    DeterminSpeedAndBehavior();
    _RefereeMotionRecord& m = *m_pMotion;
    M3DXVector3 r = m_vDest - m.m_vPos;
    r.y = 0;
    m.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(m.m_nTargetSpeed, r.x, r.z);
    m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m.m_nDir & 15);
    // At the destination there is no direction to normalize, so the old run vector is kept.
    if (r.x != 0 || r.z != 0) {
        r.Normalize();
        m_vRunVector = r;
    }
}

void CRefereeState_RunTo::DoTurnTo()
{
    // Paused before the switch so that Update and the gait choice do nothing until ResumeState.
    PauseState();
    const _RefereeMotionRecord& m = *m_pMotion;
    _RefereeTurnOnParam p;
    p.m_nDir = CVectorHelper::DirFromCoordinate(m_vDest.x - m.m_vPos.x, m_vDest.z - m.m_vPos.z);
    p.m_nResumeState = REFEREE_STATE_RUNTO;
    // The chief turns to the ball, then runs with the gait his facing gives.
    p.m_bFaceWanted = m_pReferee->m_eType == REFEREE_TYPE_CHIEF ? 1 : 0;
    m_pReferee->SetState(REFEREE_STATE_TURNON, &p);
}

void CRefereeState_RunTo::DoAction()
{
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = *m_pMotion;
    const int64_t dist = Length3(m_vDest - m.m_vPos);
    // Less than one velocity step is left, for example 250 with a velocity of 300, so the run ends
    // with only the flag set.
    if (dist < Length3(m.m_vVelocity)) {
        m_bComplete = 1;
        return;
    }
    if (!CheckNeedTurnTo()) {
        DoRunTo();
        return;
    }
    // He has just come from a turn and would need another with 65536 or more to go: the run ends
    // instead of turning again.
    if (m_pReferee->m_nPrevState == REFEREE_STATE_TURNON && dist >= kFarAfterTurn) {
        m_bComplete = 1;
        return;
    }
    if (CheckNeedSlowDown())
        return;
    if (dist < kNearDistance) {
        m_bComplete = 1;
        return;
    }
    DoTurnTo();
}

void CRefereeState_RunTo::Start(void* param)
{
    CRefereeState::Start(param);
    if (param) {
        m_vDest = *static_cast<const M3DXVector3*>(param);
        m_vDest.y = 0;
    }
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = *m_pMotion;
    // Copied to the motion record because the destination is also read there, as the card scene
    // does to place the chief.
    m.m_vDest = m_vDest;
    if (CVectorHelper::Distance(m_vDest.x - m.m_vPos.x, m_vDest.z - m.m_vPos.z) < kArrivedDistance) {
        m.m_nTargetSpeed = 0;
        m.m_vVelocity = M3DXVector3();
        m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
        m_bComplete = 1;
        return;
    }
    m_bAutoTurn = 1;
    // Set before DoAction, since the turn test and the gait choice both read it.
    m_bAutoRun = CheckAutoRun();
    m_vStartPos = m.m_vPos;
    DoAction();
}

void CRefereeState_RunTo::UpdateDirection()
{
    _RefereeMotionRecord& m = *m_pMotion;
    M3DXVector3 v = m_vDest - m.m_vPos;
    v.y = 0;
    if (v.x == 0 && v.z == 0)
        return;  // at the destination: the facing stays
    v.Normalize();
    if (m_bAutoTurn) {
        const int64_t side = CrossY(m_vRunVector, v);
        // Zero means the two vectors lie on one line, so the curve is over and later updates aim
        // straight at the destination.
        if (side == 0) {
            m_vRunVector = v;
            m_bAutoTurn = 0;
        } else {
            // Curve the run vector toward v about the vertical.
            const float t = side > 0 ? kAutoTurnRadians : -kAutoTurnRadians;
            const float c = std::cos(t);
            const float s = std::sin(t);
            const float x = (float)m_vRunVector.x;
            const float z = (float)m_vRunVector.z;
            // With a run vector of (0, 0, 4096) and the destination along +x, side is positive and
            // the result is (703, 0, 4035); a quarter turn takes about ten updates.
            const float rx = x * c + z * s;
            const float rz = -x * s + z * c;
            M3DXVector3 rotated((int32_t)rx, 0, (int32_t)rz);
            if (rotated.x == 0 && rotated.z == 0) {
                rotated = v;
            } else {
                rotated.Normalize();
            }
            // A changed sign means the step swung past the target direction, so the vector snaps
            // onto it.
            if (Sign(CrossY(rotated, v)) != Sign(side)) {
                m_vRunVector = v;
                m_bAutoTurn = 0;
            } else {
                m_vRunVector = rotated;
            }
        }
    } else {
        m_vRunVector = v;
    }
    int angle = CVectorHelper::DegreeFromCoordinate(m_vRunVector.x, m_vRunVector.z);
    // The body faces across or against the running direction.
    if (m.m_nBehavior == 18)
        angle += 16384;
    else if (m.m_nBehavior == 21)
        angle -= 16384;
    else if (m.m_nBehavior == REFEREE_BEHAVIOR_RUN_BACK)
        angle -= 32768;
    // Wraps into 0 to 65535: a path angle of 10000 with behaviour 21 gives -6384, which becomes
    // 59152.
    angle &= 0xFFFF;
    m.m_nAngle = (uint16_t)angle;
    m.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(angle);
    // Follows the run vector, not the facing, so sideways and backward gaits stay on the path.
    m.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(m.m_nTargetSpeed, m_vRunVector.x, m_vRunVector.z);
}

void CRefereeState_RunTo::Update()
{
    if (m_bPaused || !m_pReferee)
        return;
    _RefereeMotionRecord& m = *m_pMotion;
    // 1. The open-play decision changed: the pool restarts the run.
    if (InOpenPlay()) {
        const int8_t autoRun = CheckAutoRun();
        if (autoRun != m_bAutoRun) {
            m_bAutoRun = autoRun;
            m_bComplete = 1;
            m.m_nTargetSpeed = 0;
            m.m_vVelocity = M3DXVector3();
            m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
            return;
        }
    }
    // 2. Slow down, turn or steer.
    if (!CheckNeedSlowDown()) {
        if (CheckNeedTurnTo()) {
            if (Length3(m_vDest - m.m_vPos) < Length3(m.m_vVelocity))
                m_bComplete = 1;
            else
                DoTurnTo();
            return;
        }
        UpdateDirection();
    }
    // 3. Arrival.
    const int t = CReferee::GetFrameTime();
    const M3DXVector3 r = m_vDest - m.m_vPos;
    const int64_t len = Length3(r);
    // Scales the distance to a 50 ms frame, so at 25 ms he must be within 600 units; t must not be
    // 0.
    if (len * 50 / t > kArrivalRadius)
        return;
    // Negative when he moves away from the destination by more than the distance left: r of 2000
    // and a velocity of -2500 along x give 2000 * -500. Under 1200 units the run ends whatever the
    // sign.
    const int64_t dot = (int64_t)r.x * ((int64_t)m.m_vVelocity.x + r.x) +
                        (int64_t)r.y * ((int64_t)m.m_vVelocity.y + r.y) +
                        (int64_t)r.z * ((int64_t)m.m_vVelocity.z + r.z);
    if (dot >= 0 && len >= kArrivalRadius)
        return;
    m_bComplete = 1;
    m.m_vPos = m_vDest;
    m.m_nTargetSpeed = 0;
    m.m_vVelocity = M3DXVector3();
    m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
}

void CRefereeState_RunTo::ResumeState()
{
    // The pause must be lifted first, or the turn test and the gait choice would return early.
    CRefereeState::ResumeState();
    DoAction();
}

// m_bAutoRun is not worked out again here; in open play the next Update compares it and ends the
// run if it changed.
void CRefereeState_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    m_vDest.y = 0;
    if (m_pMotion)
        m_pMotion->m_vDest = m_vDest;
    EnableAutoTurn(1);
    m_bAutoTurn = 1;
}

void CRefereeState_RunTo::EnableAutoTurn(int8_t on)
{
    m_bAutoTurn = on;
    // Switching on re-enters DoAction, which can end the run or start a turn at once; switching
    // off only makes UpdateDirection aim straight.
    if (on)
        DoAction();
}
