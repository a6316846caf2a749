#include "src/game/ai/player/PlayerCmd_ShortPass.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kActionShortPass = 2,  // kick code of TestActionAvailable
    kFullPower = 100,
};

}  // namespace

void CPlayerCmd_ShortPass::OnCommand(void* param)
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

bool CPlayerCmd_ShortPass::TestAction()
{
    return m_pPlayer->TestActionAvailable(kActionShortPass, kFullPower, m_pReceiver, &m_vTarget, 0) != 0;
}

void CPlayerCmd_ShortPass::DoActionOrDoRun()
{
    if (TestAction()) {
        m_nStep = 2;
        return;
    }
    m_nStep = 1;
    _State_Param_RunToWithBall rec;
    rec.m_bFast = 0;
    rec.m_vDest = m_pBall ? m_pBall->GetPosition() : m_pMove->m_vPos;
    rec.m_bNoInputAction = kActionShortPass;
    rec.m_nWord = kFullPower;
    rec.m_vVector = m_vTarget;
    m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
}

void CPlayerCmd_ShortPass::UpdateCommand()
{
    switch (m_nStep) {
    case 0:
        if (m_pPlayer->GetShareBallOwner() != m_pPlayer) {
            m_nStep = 3;
            SetComplete(true);
        }
        if (m_pPlayer->IsStateFinished())
            DoActionOrDoRun();
        break;
    case 1:
        if (!TestAction())
            break;
        m_nStep = 2;
        // The kick started: its completion is looked at in the same frame.
        [[fallthrough]];
    case 2: {
        CPlayerState* state = m_pPlayer->m_pCurState;
        if (state && state->IsComplete() && state->GetState() == PLAYER_STATE_SHORTPASS) {
            SetComplete(true);
            m_nStep = 3;
        }
        break;
    }
    default: break;
    }
}
