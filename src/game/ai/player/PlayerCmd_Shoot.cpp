#include "src/game/ai/player/PlayerCmd_Shoot.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum { kActionShoot = 4 };  // kick code of TestActionAvailable

}  // namespace

void CPlayerCmd_Shoot::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_pReceiver = nullptr;
    m_vTarget = M3DXVector3();
    m_nPower = 0;
    if (param) {
        const _CmdParam_Shoot& rec = *static_cast<const _CmdParam_Shoot*>(param);
        m_pReceiver = rec.m_pReceiver;
        m_vTarget = rec.m_vTarget;
        m_nPower = rec.m_nPower;
    }
    m_nStep = 0;
}

bool CPlayerCmd_Shoot::TestAction()
{
    return m_pPlayer->TestActionAvailable(kActionShoot, m_nPower, m_pReceiver, &m_vTarget, 0) != 0;
}

void CPlayerCmd_Shoot::DoActionOrDoRun()
{
    if (TestAction()) {
        m_nStep = 2;
        return;
    }
    m_nStep = 1;
    _State_Param_RunToWithBall rec;
    rec.m_bFast = 0;
    rec.m_vDest = m_pBall ? m_pBall->GetPosition() : m_pMove->m_vPos;
    rec.m_bNoInputAction = kActionShoot;
    rec.m_nWord = m_nPower;
    rec.m_vVector = m_vTarget;
    m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
}

void CPlayerCmd_Shoot::UpdateCommand()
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
        [[fallthrough]];
    case 2: {
        CPlayerState* state = m_pPlayer->m_pCurState;
        if (state && state->IsComplete()) {
            SetComplete(true);
            m_nStep = 3;
        }
        break;
    }
    default: break;
    }
}
