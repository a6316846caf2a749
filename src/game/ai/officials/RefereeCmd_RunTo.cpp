/*
 * Brings the official to a destination through the RunTo state. A run already under way is
 * redirected rather than restarted, except at a throw-in, where it must finish before the new one
 * starts.
 */
#include "src/game/ai/officials/RefereeCmd_RunTo.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// Closer than this the official is already there.
constexpr int kArrivedDistance = 500;

}  // namespace

void CRefereeCmd_RunTo::OnCommand(void* param)
{
    CRefereeCommand::OnCommand(param);
    m_nStep = 0;
    if (param) {
        const _RefereeRunToParam* p = static_cast<const _RefereeRunToParam*>(param);
        for (int i = 0; i < 3; ++i)
            m_nWord[i] = p->m_nWord[i];
        m_vDest = p->m_vDest;
    }
    if (!m_pReferee)
        return;
    const M3DXVector3& pos = m_pReferee->m_Motion.m_vPos;
    // Measured in x and z only, and strictly: at 499 the command is complete without a run, at 500
    // he still runs. With a null param the kept destination is measured from his present position.
    if (CVectorHelper::Distance(m_vDest.x - pos.x, m_vDest.z - pos.z) < kArrivedDistance) {
        m_bComplete = 1;
        return;
    }
    const bool running = CurrentState() == &m_pReferee->m_StateRunTo;
    // Redirecting here lets a current run bend to the new point at once; UpdateCommand still makes
    // the step change.
    if ((running && m_pReferee->GetMatchState() != MATCH_STATE_THROW_IN) || IsCurrentStateFinished())
        m_pReferee->m_StateRunTo.ModifyDestination(&m_vDest);
    m_bComplete = 0;
    m_nStep = 0;
}

void CRefereeCmd_RunTo::UpdateCommand()
{
    if (!m_pReferee)
        return;
    switch (m_nStep) {
    case 0:
        if (IsCurrentStateFinished()) {
            m_nStep = 1;
            // Also the path for a throw-in, reached once the earlier run has finished.
            m_pReferee->SetState(REFEREE_STATE_RUNTO, &m_vDest);
        } else if (CurrentState() == &m_pReferee->m_StateRunTo &&
                   m_pReferee->GetMatchState() != MATCH_STATE_THROW_IN) {
            m_nStep = 1;
            m_pReferee->m_StateRunTo.ModifyDestination(&m_vDest);
        }
        break;
    case 1:
        if (IsCurrentStateFinished()) {
            m_bComplete = 1;
            m_nStep = 2;
        }
        break;
    default:
        break;
    }
}

// Changes the command's copy and the running state's together; m_nStep stays, so a run not yet
// started will use the new point too.
void CRefereeCmd_RunTo::ModifyDestination(M3DXVector3* dest)
{
    if (!dest)
        return;
    m_vDest = *dest;
    if (m_pReferee)
        m_pReferee->m_StateRunTo.ModifyDestination(dest);
}
