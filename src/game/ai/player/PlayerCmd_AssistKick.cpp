/*
 * Walks a player to the ball if needed and has him play a short kick to a receiver. m_nStep holds
 * the progress: 0 waits for the current state to end, 1 walks while retrying the kick at each
 * update, 2 waits for the kick to finish, 3 is done.
 */
#include "src/game/ai/player/PlayerCmd_AssistKick.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kActionAssistKick = 15,  // kick code of TestActionAvailable
    kFullPower = 100,
};

}  // namespace

void CPlayerCmd_AssistKick::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_pReceiver = nullptr;
    m_vTarget = M3DXVector3();
    if (param) {
        const _CmdParam_Pass& rec = *static_cast<const _CmdParam_Pass*>(param);
        m_pReceiver = rec.m_pReceiver;
        m_vTarget = rec.m_vTarget;
    }
    m_nStep = 0;
}

bool CPlayerCmd_AssistKick::TestAction()
{
    return m_pPlayer->TestActionAvailable(kActionAssistKick, kFullPower, m_pReceiver, &m_vTarget, 0) != 0;
}

void CPlayerCmd_AssistKick::DoActionOrDoRun()
{
    if (TestAction()) {
        m_nStep = 2;
        return;
    }
    // The second player walks up to the ball first.
    m_nStep = 1;
    _State_Param_RunTo rec;
    rec.m_nSpeedMode = 0;
    rec.m_nGait = 0;
    rec.m_bAutoTurn = 0;
    // Taken once, so the walk aims at where the ball lay at this moment.
    rec.m_vDest = m_pBall ? m_pBall->GetPosition() : m_pMove->m_vPos;
    rec.m_bPadMayCancel = 0;
    m_pPlayer->SetState(PLAYER_STATE_RUNTO, &rec);
}

void CPlayerCmd_AssistKick::UpdateCommand()
{
    switch (m_nStep) {
    case 0:
        if (m_pPlayer->IsStateFinished())
            DoActionOrDoRun();
        break;
    case 1:
        if (TestAction())
            m_nStep = 2;
        break;
    case 2: {
        CPlayerState* state = m_pPlayer->m_pCurState;
        // Another state that completes does not end the command; it must be the short pass.
        if (state && state->IsComplete() && state->GetState() == PLAYER_STATE_SHORTPASS) {
            SetComplete(true);
            m_nStep = 3;
        }
        break;
    }
    default: break;
    }
}
