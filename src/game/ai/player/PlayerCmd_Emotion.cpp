/*
 * Plays one emotion, after a turn towards the destination when the emotion walks. OnCommand sorts
 * the emotion number into movement mode, speed and way of ending, and UpdateCommand steps through
 * turn, emotion state and completion. The turn and the emotion are each started only once the
 * player's previous state is finished.
 */
#include "src/game/ai/player/PlayerCmd_Emotion.h"

#include <cstdlib>

#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kMoveModeWalk = 0,    // walk or run to the move destination
    kMoveModeInPlace = 2,
    kWalkOnSpeed = 206,   // units per 50 ms of the walks on and off
    kGoalLineX = 135168,
    kNoTarget = -1,       // x and z of "no target"
    kLeavingAngle = 45,
};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

void CPlayerCmd_Emotion::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (!param) {
        m_nStep = 3;
        SetComplete(true);
        return;
    }
    const _CmdParam_Emotion& rec = *static_cast<const _CmdParam_Emotion*>(param);
    m_nEmotion = rec.m_nEmotion;
    // Zero and negative durations become -1, which the ending test in UpdateCommand does not count
    // as a time limit.
    m_nDuration = rec.m_nDuration < 1 ? -1 : rec.m_nDuration;
    m_vTarget = rec.m_vTarget;
    m_bEndWithClip = 1;
    m_nMoveMode = kMoveModeInPlace;
    m_nMoveSpeed = 0;
    // Both x and z must be -1 to mean no target; (-1, 500) is a real one.
    const bool hasTarget = !(m_vTarget.x == kNoTarget && m_vTarget.z == kNoTarget);
    auto setMoveTarget = [this, hasTarget]() {
        if (!hasTarget)
            return;
        m_vTarget.y = 0;
        m_pMove->m_vDest = m_vTarget;
    };
    // Numbers outside all the groups below, such as 30, keep the defaults set above: in place,
    // speed 0, ending with the clip.
    const int e = m_nEmotion;
    if (e == 0 || e == 7 || e == 8) {
        m_nMoveMode = kMoveModeWalk;
        m_nMoveSpeed = m_pMove->m_nSpeedFast;
        setMoveTarget();
    } else if (e == 1 || e == 3 || e == 4 || e == 9 || e == 10 || e == 13 || InRange(e, 18, 22)) {
        m_bEndWithClip = 0;  // loops until its duration has passed
    } else if (e == 2 || e == 5 || e == 6) {
        m_nMoveSpeed = m_pMove->m_nSpeedFast;
    } else if (InRange(e, 14, 17)) {
        m_nMoveMode = kMoveModeWalk;
        m_nMoveSpeed = kWalkOnSpeed;
        // Beyond the goal line the player keeps his own z, so he walks straight along x: at x
        // -140000 the absolute value passes 135168.
        if (std::abs(m_pMove->m_vPos.x) > kGoalLineX)
            m_vTarget.z = m_pMove->m_vPos.z;
        setMoveTarget();
    } else if (e == 24) {
        m_nMoveMode = kMoveModeWalk;
        m_nMoveSpeed = kWalkOnSpeed;
        setMoveTarget();
    } else if (InRange(e, 46, 51)) {
        m_vTarget.y = 0;
        m_pMove->m_vDest = m_vTarget;
        // Placed on the spot rather than walked there, and without the no-target test.
        m_pPlayer->SetPosition(m_vTarget);
        // The player leaving the pitch in a substitution turns a little (the
        // value is in 65,536ths of a turn).
        if (CPlacementSubstitution::s_pToDownPlayer == m_pPlayer)
            m_pMove->m_nAngle = kLeavingAngle;
    } else if (InRange(e, 75, 103)) {
        m_nMoveMode = kMoveModeInPlace;
        m_nMoveSpeed = 0;
        setMoveTarget();
    }
    m_nFrames = 0;
    m_nStep = m_nMoveMode == kMoveModeWalk ? 0 : 1;
}

void CPlayerCmd_Emotion::UpdateCommand()
{
    switch (m_nStep) {
    case 0:
        if (m_pPlayer->IsStateFinished()) {
            const M3DXVector3 d = m_pMove->m_vDest - m_pMove->m_vPos;
            // A zero offset has no direction to turn to, so the turn is left out.
            if (d.x != 0 || d.z != 0) {
                _State_Param_TurnOn rec;
                rec.m_nDir = CVectorHelper::DirFromCoordinate(d.x, d.z);
                rec.m_nDegree = CVectorHelper::DegreeFromDir(rec.m_nDir);
                rec.m_nResumeState = 0;
                m_pPlayer->SetState(PLAYER_STATE_TURNON, &rec);
            }
            m_nStep = 1;
        } else if (m_pMove->m_nState == PLAYER_STATE_RUNTO && m_pPlayer->m_pCurState) {
            m_pPlayer->m_pCurState->SetComplete(true);  // a run in progress is cut short
        }
        break;
    case 1:
        if (m_pPlayer->IsStateFinished()) {
            _State_Param_Emotion rec;
            rec.m_nKind = m_nEmotion;
            rec.m_nMode = m_nMoveMode;
            rec.m_nSpeed = m_nMoveSpeed;
            rec.m_nFrameLimit = m_nDuration;
            m_pPlayer->SetState(PLAYER_STATE_EMOTION, &rec);
            m_nStep = 2;
        }
        break;
    case 2:
        ++m_nFrames;
        // A looping emotion with duration 120 ends at the first update that finds 120 or more
        // frames counted and the state finished. With -1 it has no end of its own here.
        if (m_pPlayer->IsStateFinished() && (m_bEndWithClip || (m_nDuration > 0 && m_nFrames >= m_nDuration))) {
            SetComplete(true);
            m_nStep = 3;
        }
        break;
    default:
        break;
    }
}
