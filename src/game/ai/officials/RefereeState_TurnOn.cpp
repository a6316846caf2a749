/*
 * Turns an official from his present direction to one of sixteen, then hands him to another state.
 * Start resolves the target and takes one of four ways: finish at once, play a turning clip, snap
 * by one direction, or turn over a few frames. Update then advances angle and direction by elapsed
 * time and finally writes the exact target. Start fixes the length, start angle and step that
 * Update relies on. Both make the handover their last act, because another state takes over inside
 * that call.
 */
#include "src/game/ai/officials/RefereeState_TurnOn.h"

#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

constexpr int kSmallTurnFrames = 4;

}  // namespace

// A missing share status or team manager gives false, and the official then turns without the
// linesman's rules.
bool CRefereeState_TurnOn::IsLinesmanInOpenPlay() const
{
    const CReferee* r = m_pReferee;
    if (r->m_eType != REFEREE_TYPE_LINESMAN1 && r->m_eType != REFEREE_TYPE_LINESMAN2)
        return false;
    const _TeamShareStatus* s = r->m_pShareStatus;
    return s && s->m_pTeamManager && s->m_pTeamManager->m_nActiveRefereePool == REFEREE_POOL_NORMAL;
}

void CRefereeState_TurnOn::Finish()
{
    if (m_nResumeState != 0)
        m_pReferee->ResumeState((REFEREE_STATE)m_nResumeState);
    else
        m_pReferee->SetState(REFEREE_STATE_WAIT, nullptr);
}

void CRefereeState_TurnOn::Start(void* param)
{
    CRefereeState::Start(param);
    if (param) {
        const _RefereeTurnOnParam* p = static_cast<const _RefereeTurnOnParam*>(param);
        m_nTargetDir = p->m_nDir;
        m_nResumeState = p->m_nResumeState;
        m_nFaceWanted = p->m_bFaceWanted;
    }
    if (!m_pReferee)
        return;
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    // The test for -1 has to come before the mask, since -1 & 15 would give the valid direction
    // 15.
    if ((int8_t)m_nFaceWanted || m_nTargetDir == -1)
        m_nTargetDir = r->GetWantedDir();
    else
        m_nTargetDir &= 15;
    const int c = m.m_nDir & 15;
    const bool afterTurn = r->m_nPrevState == REFEREE_STATE_TURNON;
    if (m_nTargetDir == c) {
        m_bComplete = 1;
        if (afterTurn && m.m_nBehavior != REFEREE_BEHAVIOR_STAND && m.m_nBehavior != REFEREE_BEHAVIOR_RUN)
            r->SetBehavior(REFEREE_BEHAVIOR_STAND);
        Finish();
        return;
    }
    m_pAction->m_bTurnEnded = 0;
    m_bWalkTurn = 0;
    // A direction is a sixteenth of a circle, so a clip is used from a quarter turn (4 directions)
    // upward.
    m_bClipTurn = std::abs(CVectorHelper::DirDiff(c, m_nTargetDir)) > 3 ? 1 : 0;
    bool clipCarriesTurn = false;
    if (m_bClipTurn) {
        const int d = CVectorHelper::DirDiff(c, m_nTargetDir);
        if (m.m_nBehavior == 22) {
            // Ending a mirrored side step: no turning clip.
        } else if (std::abs(d) >= 7) {
            // A half turn; the side is chosen by the turn, or for a linesman
            // in open play by the half of the pitch he turns to.
            bool first = d > 0;
            if (IsLinesmanInOpenPlay())
                first = r->m_eType == REFEREE_TYPE_LINESMAN1 ? m_nTargetDir <= 8 : m_nTargetDir > 8;
            if (m.m_nBehavior == REFEREE_BEHAVIOR_RUN_BACK)
                r->SetBehavior(first ? 15 : 16);
            else
                r->SetBehavior(first ? 9 : 10);
            // The clip ends on the target.
            m.m_nDir = (uint16_t)((m_nTargetDir - 8) & 15);
            // Example: from 1 to 8 the difference is 7, so he first jumps to 0 and the clip's
            // eight directions bring him to 8.
            m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m.m_nDir);
            clipCarriesTurn = true;
        } else if (d >= 1 && d <= 5) {
            r->SetBehavior(m_nResumeState ? 14 : 12);
            // The quarter clip covers exactly four directions, so the target moves to where it
            // ends: from 2 with 7 asked, the difference is 5 and he ends on 6.
            m_nTargetDir = (c + 4) & 15;
            clipCarriesTurn = true;
        } else if (d >= -5 && d <= -1) {
            r->SetBehavior(m_nResumeState ? 13 : 11);
            m_nTargetDir = (c - 4) & 15;
            clipCarriesTurn = true;
        }
        m.m_nTargetSpeed = 0;
        m.m_vVelocity = M3DXVector3();
        m_nFrameTotal = r->GetClipFrameCount(r->m_Action.m_eAction) - 1;
    } else {
        const int ts = m.m_nTargetSpeed;
        if (ts <= m.m_nSpeedBriskWalk && std::abs(CVectorHelper::DirDiff(m_nTargetDir, c)) <= 1) {
            // One direction while slow: he snaps.
            m.m_nTargetSpeed = 0;
            m.m_vVelocity = M3DXVector3();
            m.m_nDir = (uint16_t)m_nTargetDir;
            m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m_nTargetDir);
            if (afterTurn && m.m_nBehavior != REFEREE_BEHAVIOR_STAND)
                r->SetBehavior(REFEREE_BEHAVIOR_STAND);
            m_bComplete = 1;
            Finish();
            return;
        }
        const bool walkTurn = r->m_nPrevState == REFEREE_STATE_WAIT || ts == 0;
        const bool sideStepAcross =
            m.m_nBehavior >= 17 && m.m_nBehavior <= 22 && std::abs(CVectorHelper::DirDiff(c, m_nTargetDir) - 4) <= 1;
        if (IsLinesmanInOpenPlay() && m_nTargetDir != 4 && m_nTargetDir != 12) {
            // A linesman only moves along his touch line.
            m.m_nTargetSpeed = 0;
            m.m_vVelocity = M3DXVector3();
        } else if (ts > m.m_nSpeedRun) {
            r->SetBehavior(REFEREE_BEHAVIOR_RUN);
        } else if ((ts <= m.m_nSpeedBriskWalk && walkTurn) || (ts > m.m_nSpeedBriskWalk && sideStepAcross) ||
                   (ts <= m.m_nSpeedBriskWalk && sideStepAcross)) {
            // The velocity points at the target at once while the body is still turning; the flag
            // keeps Update from bending it back to the facing. A standing official gets walking
            // speed, a moving one a brisk walk.
            m_bWalkTurn = 1;
            m.m_nTargetSpeed = ts == 0 ? m.m_nSpeedWalk : m.m_nSpeedBriskWalk;
            m.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(m.m_nTargetSpeed, m_nTargetDir);
            r->SetBehavior(REFEREE_BEHAVIOR_WALK);
        } else {
            r->SetBehavior(REFEREE_BEHAVIOR_WALK);
        }
        m_nFrameTotal = kSmallTurnFrames;
    }
    if (m_nFrameTotal < 1)
        m_nFrameTotal = 1;  // a clip of one frame still turns in one step
    // A clip rotates the body itself, so the angle stays put until the end. Otherwise the turn is
    // split evenly: two directions are 8192 of 65536 angle units, which over 4 frames gives 2048
    // each.
    m_nAngleStep = clipCarriesTurn ? 0
                                   : CVectorHelper::DegreeFromDir(CVectorHelper::DirDiff(c, m_nTargetDir)) / m_nFrameTotal;
    m_nStartAngle = m.m_nAngle;
    m_nFrame = 0;
    m_nMilliseconds = 0;
    m_nPrevFrame = 0;
}

void CRefereeState_TurnOn::Update()
{
    if (!m_pReferee || m_bComplete)
        return;
    CReferee* r = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    const int t = CReferee::GetFrameTime();
    // 1. The facing turns by its step.
    m.m_nAngle = (uint16_t)(m.m_nAngle + m_nAngleStep * t / 50);
    // 2. The direction follows the turn over its frames; a turning clip's
    // own rotation is taken out.
    int a = CVectorHelper::DegreeFromDir(m_nTargetDir) - m_nStartAngle;
    // For a quarter clip from 0 to 4 the difference is 16384 and the case takes it to 0, so the
    // direction holds still while the clip plays. Half turns leave 0 or a full circle of 65536,
    // which the loops below fold to 0.
    switch (m.m_nBehavior) {
    case 11: case 13: a += 16384; break;
    case 12: case 14: a -= 16384; break;
    case 15: case 9: a += 32768; break;
    case 16: case 10: a -= 32768; break;
    default: break;
    }
    while (a > 32768)
        a -= 65536;
    while (a < -32768)
        a += 65536;
    const int n = m_nFrame < m_nFrameTotal ? m_nFrame + 1 : m_nFrame;
    m.m_nDir = (uint16_t)CVectorHelper::DirFromDegree((m_nStartAngle + n * a / m_nFrameTotal) & 0xFFFF);
    // 3. Small turns: the velocity follows the facing.
    if (!m_bClipTurn && m.m_nBehavior != REFEREE_BEHAVIOR_STAND && !m_bWalkTurn) {
        const int ts = m.m_nTargetSpeed;
        // Sine and cosine are fixed point with 4096 as one, hence the shift by 12; angle 0 gives a
        // velocity of (0, 0, -ts).
        m.m_vVelocity = M3DXVector3((ts * FX_SinIdx(m.m_nAngle)) >> 12, 0, -(ts * FX_CosIdx(m.m_nAngle)) >> 12);
        m.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(m.m_nAngle);
    }
    // 4. Game time.
    m_nMilliseconds += t;
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nMilliseconds / 50;
    // 5. The end of the turn (within one and a half frame times of its length).
    const int total = 50 * m_nFrameTotal;
    const bool nearEnd = 2 * m_nMilliseconds >= 2 * total - 3 * t && 2 * m_nMilliseconds <= 2 * total + 3 * t;
    // Example: 4 frames last 200 ms; with 50 ms updates m_nFrame is 1, 2, then 3, and the third
    // update ends the turn. A total of 1 ends on the first update.
    if (m_nFrame < m_nFrameTotal - 1 && !nearEnd)
        return;
    if (m_bClipTurn) {
        m.m_nTargetSpeed = 0;
        m.m_nSpeed = 0;
        m.m_vVelocity = M3DXVector3();
    }
    m.m_nDir = (uint16_t)(m_nTargetDir & 15);
    m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m.m_nDir);
    // Recorded before the handover below, which can change the current action.
    m_pAction->m_nTurnEndAngle = m.m_nAngle;
    m_pAction->m_eTurnEndAction = m_pAction->m_eAction;
    m_pAction->m_bTurnEnded = 1;
    m_bComplete = 1;
    if (m_nResumeState != 0) {
        r->ResumeState((REFEREE_STATE)m_nResumeState);
    } else {
        r->SetBehavior(REFEREE_BEHAVIOR_STAND);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
    }
}
