/*
 * Stops an official and stands him still, then on each update, in the five match states listed,
 * compares his direction with the wanted one and starts a turn when they differ; the turn comes
 * back here when it ends.
 */
#include "src/game/ai/officials/RefereeState_Wait.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

void CRefereeState_Wait::Start(void* param)
{
    CRefereeState::Start(param);
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = *m_pMotion;
    m.m_nTargetSpeed = 0;
    m.m_vVelocity = M3DXVector3();
    // The facing snaps onto its direction.
    m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(m.m_nDir & 15);
    // Standing has nothing to finish, so it counts as complete at once; Update does not test the
    // flag.
    m_bComplete = 1;
    m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
}

void CRefereeState_Wait::Update()
{
    if (!m_pReferee)
        return;
    // An idle official keeps facing the ball while play can go on.
    switch (m_pReferee->GetMatchState()) {
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
    case MATCH_STATE_PENALTY:
        break;
    default:
        return;
    }
    const int wanted = m_pReferee->GetWantedDir();
    if ((m_pMotion->m_nDir & 15) == wanted)
        return;
    _RefereeTurnOnParam p;
    p.m_nDir = wanted;
    p.m_nResumeState = 0;
    p.m_bFaceWanted = 1;
    m_pReferee->SetState(REFEREE_STATE_TURNON, &p);
}
