/*
 * Runs one gesture as a small step machine. OnCommand copies the request and derives from the kind
 * the move mode, the speed and what ends the gesture, then picks the first step. UpdateCommand
 * turns the official where needed, hands the gesture to the Emotion state and waits for its end.
 * The travel to a point is not done here: the command only faces him to m_vDest and passes move
 * mode and speed on to the state. Steps move on only when the current state has finished or is
 * ended here.
 */
#include "src/game/ai/officials/RefereeCmd_Emotion.h"

#include <cstdlib>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

constexpr int kGoalLineX = 135168;

// Both values must be -1; a point with only one coordinate at -1 is a real point.
bool IsNoPoint(const M3DXVector3& p) { return p.x == -1 && p.z == -1; }

}  // namespace

void CRefereeCmd_Emotion::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    m_nFrame = 0;
    if (!param) {
        // The gesture needs its record; without one there is nothing to do.
        m_bComplete = 1;
        return;
    }
    const _RefereeEmotionParam* p = static_cast<const _RefereeEmotionParam*>(param);
    m_nKind = p->m_nKind;
    // 0 and negative durations become -1, so the m_nDuration > 0 test in step 2 fails. A kind that
    // also has m_bFinishWithState 0 then runs until something outside this command completes or
    // cancels it.
    m_nDuration = p->m_nDuration < 1 ? -1 : p->m_nDuration;
    m_vPoint = p->m_vPoint;
    m_nFlag = p->m_nFlag;
    // Defaults for kinds the switch does not adjust: gesture in place, no speed, done when the
    // state is done.
    m_nMoveMode = 2;
    m_bFinishWithState = 1;
    m_nSpeed = 0;
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = m_pReferee->m_Motion;
    const bool beyondGoalLine = std::abs(m.m_vPos.x) > kGoalLineX;
    switch (m_nKind) {
    case 0:
    case 1:
        m_nMoveMode = 0;
        // Flag 1 doubles the walk speed and does not use m_nSpeedBriskWalk: a walk speed of 206
        // gives 412.
        m_nSpeed = m_nFlag == 1 ? 2 * m.m_nSpeedWalk : m.m_nSpeedWalk;
        // Behind either goal line the point takes his own z, so the way to it runs along x only.
        if (beyondGoalLine)
            m_vPoint.z = m.m_vPos.z;
        break;
    case 2:
        m_nMoveMode = 0;
        if (beyondGoalLine)
            m_vPoint.z = m.m_vPos.z;
        m_nSpeed = m.m_nSpeedRun;
        break;
    case 8:
        m_nMoveMode = 0;
        m_bFinishWithState = 0;
        // Pointing on the run keeps the pace he has when the command arrives.
        m_nSpeed = m.m_nBehavior == REFEREE_BEHAVIOR_RUN ? m.m_nSpeedRun : m.m_nSpeedWalk;
        break;
    case 3: case 4: case 9: case 14: case 15: case 16: case 17: case 18:
        m_bFinishWithState = 0;
        break;
    case 5:
        m_bFinishWithState = 0;
        // Speed, target speed and velocity are cleared together, so no movement is left over from
        // before the gesture.
        m.m_nTargetSpeed = 0;
        m.m_nSpeed = 0;
        m.m_vVelocity = M3DXVector3();
        break;
    case 12:
        m_bFinishWithState = 0;
        m_nSpeed = m.m_nSpeedWalk;
        break;
    default:
        break;
    }
    // Runs after the switch because the z may have been replaced there. Kinds that gesture in
    // place leave m_vDest as it was.
    if ((m_nKind == 0 || m_nKind == 1 || m_nKind == 2 || m_nKind == 8) && !IsNoPoint(m_vPoint)) {
        m_vPoint.y = 0;
        m.m_vDest = m_vPoint;
    }
    m_nFrame = 0;
    m_nStep = m_nMoveMode == 0 ? 0 : 1;
}

// Returns 0..15. The two attack directions, 4 and 12, are half a circle apart; without a restart
// team the ball direction stands in. It uses m_pReferee unchecked, so callers test it first.
int CRefereeCmd_Emotion::GetFacing()
{
    _RefereeMotionRecord& m = m_pReferee->m_Motion;
    switch (m_nKind) {
    case 7: case 9: case 10: {
        // The attack direction of the team that restarts.
        const CTeam* team = m_pReferee->GetMatchStateTeam();
        if (!team)
            return m.m_nBallDir & 15;
        return team->m_bSide ? 4 : 12;
    }
    default:
        return m.m_nBallDir & 15;
    }
}

void CRefereeCmd_Emotion::UpdateCommand()
{
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = m_pReferee->m_Motion;
    switch (m_nStep) {
    case 0: {
        // Go to the point: the running state stops (not for pointing on the
        // run), then he faces the point.
        if (!IsCurrentStateFinished()) {
            // Only a run is cut short; other unfinished states are waited for. The break leaves
            // the finished test to the next update.
            if (CurrentState() == &m_pReferee->m_StateRunTo && m_nKind != 8)
                m_pReferee->m_StateRunTo.SetComplete(true);
            break;
        }
        // At the destination there is no direction to face, and kind 8 points without turning
        // first.
        if ((m.m_vDest.x == m.m_vPos.x && m.m_vDest.z == m.m_vPos.z) || m_nKind == 8) {
            m_nStep = 1;
            break;
        }
        const int d = CVectorHelper::DirFromCoordinate(m.m_vDest.x - m.m_vPos.x, m.m_vDest.z - m.m_vPos.z);
        if (d == (m.m_nDir & 15)) {
            m_nStep = 1;
        } else {
            _RefereeTurnOnParam p;
            p.m_nDir = d;
            p.m_nResumeState = 0;
            p.m_bFaceWanted = 0;
            // m_nStep stays 0, so after the turn the direction is worked out again and only a
            // match lets the gesture start.
            m_pReferee->SetState(REFEREE_STATE_TURNON, &p);
        }
        break;
    }
    case 1: {
        // Prepare the gesture.
        CRefereeState* cur = CurrentState();
        // Kind 15 uses no turn state: the current state is ended and the rotation set at once,
        // 32768 for linesman 1 and 0 for anyone else. If the Emotion state is already current, his
        // rotation is left alone.
        if (m_nKind == 15) {
            if (cur != &m_pReferee->m_StateEmotion) {
                if (cur)
                    cur->SetComplete(true);
                m.m_nTargetSpeed = 0;
                m.m_vVelocity = M3DXVector3();
                m_pReferee->SetRotation(m_pReferee->m_eType == REFEREE_TYPE_LINESMAN1 ? 32768 : 0);
            }
        } else if (m_nKind == 12) {
            if (cur)
                cur->SetComplete(true);
        } else if (m_nKind == 7 || m_nKind == 9 || m_nKind == 10 || m_nKind == 13 || m_nKind == 14 ||
                   m_nKind == 16 || m_nKind == 17 || m_nKind == 18) {
            const int facing = GetFacing();
            // A turn is started once. With facing 4 and direction 12 the TurnOn state starts;
            // while it is current this test is skipped and the finished test below waits for it.
            // The gesture then follows even if the ball direction has changed meanwhile.
            if ((m.m_nDir & 15) != facing && cur != &m_pReferee->m_StateTurnOn) {
                if (IsCurrentStateFinished()) {
                    _RefereeTurnOnParam p;
                    p.m_nDir = facing;
                    p.m_nResumeState = 0;
                    p.m_bFaceWanted = 0;
                    m_pReferee->SetState(REFEREE_STATE_TURNON, &p);
                }
                break;
            }
        }
        if (IsCurrentStateFinished()) {
            _RefereeEmotionStateParam p;
            p.m_nKind = m_nKind;
            p.m_nMoveMode = m_nMoveMode;
            p.m_nSpeed = m_nSpeed;
            p.m_nDuration = m_nDuration;
            m_pReferee->SetState(REFEREE_STATE_EMOTION, &p);
            m_nStep = 2;
        }
        break;
    }
    case 2:
        ++m_nFrame;
        // Frames count from the start of the gesture state, not from the approach. A duration
        // never cuts the state short: with 30 frames and a state finishing at update 45, the
        // command completes at 45.
        if (IsCurrentStateFinished() && (m_bFinishWithState || (m_nDuration > 0 && m_nFrame >= m_nDuration))) {
            m_bComplete = 1;
            m_nStep = 3;
        }
        break;
    default:
        break;
    }
}
