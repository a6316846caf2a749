/*
 * Plays one gesture of an official from start to completion. Start stores the parameters, lets
 * DoAction choose the behaviour, then measures the clip and derives speed, velocity and a
 * slow-down step. Update counts 50 ms frames: in move mode 0 the gesture ends by position between
 * start and destination, in the other modes by clip frame. Completion is only a flag; no next
 * state is chosen here.
 */
#include "src/game/ai/officials/RefereeState_Emotion.h"

#include <algorithm>
#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Beyond these the destination lies past a line (the ball is out).
constexpr int kOutX = 134912;
constexpr int kOutZ = 85760;
// Offside follow-up clips by the distance across the pitch to the spot.
constexpr int kOffsideNear = 28672;
constexpr int kOffsideCentre = 57344;
// Pointing while walking ends after this many 50 ms frames.
constexpr int kPointWalkFrames = 14;

// A divisor below 1 counts as 1, because the run-stop count is a frame count minus 1 and drops to
// 0 for a one-frame clip.
M3DXVector3 Divide(const M3DXVector3& v, int d)
{
    if (d < 1)
        d = 1;
    return M3DXVector3(v.x / d, v.y / d, v.z / d);
}

}  // namespace

void CRefereeState_Emotion::Initialize(CReferee* owner)
{
    CRefereeState::Initialize(owner);
    m_nRunStopFrames = owner ? owner->GetClipFrameCount(REFEREE_ACTION_RUN_TO_STAND) - 1 : 0;
}

void CRefereeState_Emotion::DoAction()
{
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    _TeamShareStatus* s = r->m_pShareStatus;
    int b = -1;
    switch (m_nKind) {
    case 0: b = REFEREE_BEHAVIOR_WALK_SLOW; break;
    // An official already at run speed keeps running here, because Update slows him to the walk
    // only while his behaviour is the run.
    case 1: b = m.m_nTargetSpeed < m.m_nSpeedRun ? REFEREE_BEHAVIOR_WALK : REFEREE_BEHAVIOR_RUN; break;
    case 2: b = REFEREE_BEHAVIOR_RUN; break;
    case 3: case 4: b = REFEREE_BEHAVIOR_STAND; break;
    case 5: {
        const CTeam* t = r->GetMatchStateTeam();
        b = (t && t->m_bSide) ? REFEREE_BEHAVIOR_KICK_OFF : REFEREE_BEHAVIOR_KICK_OFF_MIRRORED;
        break;
    }
    case 8: {
        const int sx = s ? s->m_nRestartX : 0;
        const int sz = s ? s->m_nRestartZ : 0;
        // The angle to the restart spot is taken from the destination, not from where he is now,
        // so the choice fits the place he is heading for. A negative difference gives 28, or 30
        // when running; zero or more gives 29 or 31.
        const int a = CVectorHelper::DegreeFromCoordinate(sx - m.m_vDest.x, sz - m.m_vDest.z);
        const int e = CVectorHelper::DegreeDiff(m.m_nAngle, a);
        const bool running = m.m_nBehavior == REFEREE_BEHAVIOR_RUN;
        b = e < 0 ? (running ? 30 : 28) : (running ? 31 : 29);
        break;
    }
    case 9: b = REFEREE_BEHAVIOR_DIRECT_FREE_KICK; break;
    case 12: b = REFEREE_BEHAVIOR_POINT_WALK; break;
    case 14:
    case 16: {
        const CTeam* t = (s && s->m_pTeamManager) ? s->m_pTeamManager->m_PendingDecision.m_pTeam : nullptr;
        // With no pending team the signaller is LINESMAN2. For kind 14 he gets 37 and the other
        // official 38; for kind 16 it is 43 and 44.
        const REFEREE_TYPE signaller = (t && t->m_bSide) ? REFEREE_TYPE_LINESMAN1 : REFEREE_TYPE_LINESMAN2;
        const bool first = r->m_eType == signaller;
        b = m_nKind == 14 ? (first ? 37 : 38) : (first ? 43 : 44);
        break;
    }
    case 15: b = 39; break;
    case 17: b = REFEREE_BEHAVIOR_GOAL_KICK; break;
    case 18: b = REFEREE_BEHAVIOR_CORNER_KICK; break;
    default: break;  // 6, 7, 10, 11, 13: the clip that plays goes on
    }
    if (b >= 0)
        r->SetBehavior(b);
}

void CRefereeState_Emotion::Start(void* param)
{
    CRefereeState::Start(param);
    // Without a parameter the kind, mode, speed and duration of the previous start are used again.
    if (param) {
        const _RefereeEmotionStateParam* p = static_cast<const _RefereeEmotionStateParam*>(param);
        m_nKind = p->m_nKind;
        m_nMoveMode = p->m_nMoveMode;
        m_nSpeed = p->m_nSpeed;
        m_nDuration = p->m_nDuration;
    }
    m_nFrame = 0;
    m_nMilliseconds = 0;
    m_nPrevFrame = 0;
    if (!m_pReferee)
        return;
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    m_nRunStopFrames = r->GetClipFrameCount(REFEREE_ACTION_RUN_TO_STAND) - 1;
    m_vStartPos = m.m_vPos;
    // Must come before the lines below: kind 1 is judged by the target speed he arrives with,
    // which may be overwritten further down, and the end frame is read from the action set here.
    DoAction();
    m_nEndFrame = std::max(1, r->GetClipFrameCount(r->m_Action.m_eAction) - 1);
    const M3DXVector3 toDest = m.m_vDest - m.m_vPos;
    if (m_nMoveMode == 0) {
        if (m_vStartPos.x == m.m_vDest.x && m_vStartPos.z == m.m_vDest.z)
            m_bComplete = 1;
        if (!(m_nKind == 1 && m.m_nTargetSpeed >= m.m_nSpeedRun)) {
            m.m_nTargetSpeed = m_nSpeed;
            m.m_vVelocity = CVectorHelper::Vec3FromCoordinateAndLen(m_nSpeed, toDest.x, toDest.z);
        }
    } else {
        m.m_nTargetSpeed = m_nSpeed;
        m.m_vVelocity = m_nSpeed ? CVectorHelper::Vec3FromDirAndLen(m_nSpeed, m.m_nDir & 15) : M3DXVector3();
    }
    if (m_nMoveMode == 2) {
        // Spreads the whole velocity over the clip: 120 along one axis with end frame 30 loses 4
        // per update.
        m_vSlowDownStep = Divide(m.m_vVelocity, m_nEndFrame);
    } else if (m_nKind == 1 && m_nMoveMode == 0) {
        // With a target of 300, a walk of 100 and 20 run-stop frames the excess is 200, taken off
        // at 10 per update. Anyone below run speed was given m_nSpeed as target above, so his
        // excess is 0.
        const int excess = m.m_nTargetSpeed - m_nSpeed;
        m_vSlowDownStep = excess > 0
                              ? Divide(CVectorHelper::Vec3FromCoordinateAndLen(excess, toDest.x, toDest.z), m_nRunStopFrames)
                              : M3DXVector3();
    } else {
        m_vSlowDownStep = M3DXVector3();
    }
}

// Expects a linked official, which Update has checked before calling. With standStill false the
// current clip plays on although the state is complete.
void CRefereeState_Emotion::Stop(bool standStill)
{
    _RefereeMotionRecord& m = *m_pMotion;
    m.m_nTargetSpeed = 0;
    m.m_vVelocity = M3DXVector3();
    m_vSlowDownStep = M3DXVector3();
    m_bComplete = 1;
    if (standStill)
        m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
}

void CRefereeState_Emotion::Update()
{
    if (!m_pReferee)
        return;
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    m_nMilliseconds += CReferee::GetFrameTime();
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nMilliseconds / 50;
    if (m_nMoveMode == 0) {
        // 1. Slowing down from a run to the walk.
        if (m_nKind == 1 && m.m_nBehavior == REFEREE_BEHAVIOR_RUN) {
            if (m_nFrame < m_nEndFrame) {
                m.m_vVelocity -= m_vSlowDownStep;
            } else {
                r->SetBehavior(REFEREE_BEHAVIOR_STAND);
                m_nFrame = m_nMilliseconds = m_nPrevFrame = 0;
                m_nEndFrame = r->GetClipFrameCount(r->m_Action.m_eAction) - 1;
                m.m_nTargetSpeed = m_nSpeed;
                m.m_vVelocity =
                    CVectorHelper::Vec3FromCoordinateAndLen(m_nSpeed, m.m_vDest.x - m.m_vPos.x, m.m_vDest.z - m.m_vPos.z);
            }
        }
        // 2. Pointing on the run: at the point the gesture goes on in place.
        if (m_nKind == 8 && m.m_vPos == m.m_vDest) {
            m_nMoveMode = 2;
            return;
        }
        // 3. Past the point: stop.
        if (!CVectorHelper::IsPointBetweenTwoPoints(m.m_vPos, m_vStartPos, m.m_vDest)) {
            // Leaving the stretch between start and destination counts as arrival, so he is
            // stopped even if no update lands exactly on the point.
            Stop(true);
            return;
        }
        // 4. A point beyond the lines after the ball went out: the gesture
        // is given while he keeps moving.
        const int ms = r->GetMatchState();
        if ((std::abs(m.m_vDest.x) > kOutX || std::abs(m.m_vDest.z) > kOutZ) &&
            (ms == MATCH_STATE_GOAL || ms == MATCH_STATE_THROW_IN || ms == MATCH_STATE_CORNER) &&
            m.m_nBehavior != REFEREE_BEHAVIOR_STAND)
            m_bComplete = 1;
        return;
    }
    if (m_nFrame < m_nEndFrame) {
        // Frame 14 of the pointing walk still slows him; from frame 15 he is halted and complete
        // while the clip runs on.
        if (m_nFrame <= kPointWalkFrames || m.m_nBehavior != REFEREE_BEHAVIOR_POINT_WALK)
            m.m_vVelocity -= m_vSlowDownStep;
        else
            Stop(false);
        return;
    }
    if (m.m_nBehavior == 39) {
        // The offside sequence goes on with the clip for the distance to the
        // spot across the pitch.
        const int spotZ = r->m_pShareStatus ? r->m_pShareStatus->m_nRestartZ : 0;
        const int d = std::abs(spotZ - m.m_vPos.z);
        // A distance of 28671 gives 40, 28672 to 57344 gives 41 and 57345 gives 42. None of these
        // is 39, so the next clip end falls through to Stop.
        r->SetBehavior(d < kOffsideNear ? 40 : (d <= kOffsideCentre ? 41 : 42));
        m_nFrame = m_nMilliseconds = 0;
        m_nEndFrame = std::max(1, r->GetClipFrameCount(r->m_Action.m_eAction) - 1);
        return;
    }
    const bool pointing = m.m_nBehavior == REFEREE_BEHAVIOR_POINT_WALK;
    Stop(!pointing);
}
