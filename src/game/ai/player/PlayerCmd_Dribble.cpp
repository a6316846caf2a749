/*
 * Runs the ball owner to a destination as a chain of run states. OnCommand stores the target and
 * the start direction, and UpdateDribble then starts a new run each time the last one completes,
 * until a stop condition holds. Losing the ball also ends the command.
 */
#include "src/game/ai/player/PlayerCmd_Dribble.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum { kMinDribbleRun = 1200 };  // a shorter dribble is not started

}  // namespace

void CPlayerCmd_Dribble::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    if (!param || m_pPlayer->GetShareBallOwner() != m_pPlayer) {
        m_nStep = 2;
        SetComplete(true);
        return;
    }
    const _CmdParam_Dribble& rec = *static_cast<const _CmdParam_Dribble*>(param);
    m_nRunType = rec.m_nRunType;
    m_vDest = rec.m_vDest;
    m_nStep = 0;
    m_vStartDir = m_vDest - m_pMove->m_vPos;
    m_vStartDir.Normalize();
    UpdateCommand();
}

void CPlayerCmd_Dribble::UpdateCommand()
{
    if (m_nStep == 0) {
        if (m_pPlayer->GetShareBallOwner() != m_pPlayer) {
            m_nStep = 2;
            SetComplete(true);
        }
        if (m_pPlayer->IsStateFinished()) {
            m_nStep = 1;
            UpdateDribble();
        }
    } else if (m_nStep == 1) {
        if (m_pPlayer->m_pCurState && m_pPlayer->m_pCurState->IsComplete())
            UpdateDribble();
    }
}

void CPlayerCmd_Dribble::UpdateDribble()
{
    if (m_pPlayer->GetShareBallOwner() != m_pPlayer) {
        m_pPlayer->LoseBall();
    } else {
        M3DXVector3 v = m_vDest - m_pMove->m_vPos;
        v.y = 0;
        const bool far = v.Length() >= kMinDribbleRun;
        v.Normalize();
        // The dot product with the start direction turns negative once the player has passed the
        // destination. Starting along (1,0,0) and overshooting gives (-1,0,0), so -1, and the
        // dribble ends instead of turning back.
        const bool ahead = VEC_DotProduct(&v, &m_vStartDir) >= 0;
        CFootBall* ball = m_pPlayer->GetShareBall();
        const bool inHands = ball && ball->GetCapture();
        if (!m_pPlayer->m_pInput && far && ahead && !inHands) {
            _State_Param_RunToWithBall rec;
            rec.m_bFast = m_nRunType;
            rec.m_vDest = m_vDest;
            m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
            return;
        }
    }
    m_nStep = 2;
    SetComplete(true);
}

int CPlayerCmd_Dribble::ModifyRunType(int8_t type)
{
    // Only stored here: the new type reaches the run state when UpdateDribble next starts one.
    if (m_pMove->m_nCommand == PLAYER_COMMAND_DRIBBLE)
        m_nRunType = type;
    return m_pMove->m_nCommand;
}

void CPlayerCmd_Dribble::ModifyDestination(M3DXVector3* dest)
{
    if (!dest || m_pMove->m_nCommand != PLAYER_COMMAND_DRIBBLE)
        return;
    m_pMove->m_vDest = *dest;
    m_vDest = *dest;
    // Measured anew from the present position; with the old direction kept, a target behind the
    // player would fail the ahead test and end the dribble.
    m_vStartDir = *dest - m_pMove->m_vPos;
    m_vStartDir.Normalize();
    m_pPlayer->m_StateRunToWithBall.ModifyDestination(dest);
}
