/*
 * Takes a shot through the steps of CPlayerCommand::UpdateKickSteps. DoActionOrDoRun either gets
 * the kick at once (step 2) or starts a run with the ball that carries the shot along (step 1).
 * Both paths read the target and power stored by OnCommand.
 */
#include "src/game/ai/player/PlayerCmd_Shoot.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum { kActionShoot = 4 };  // kick code of TestActionAvailable

}  // namespace

void CPlayerCmd_Shoot::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    // Cleared first, so that an order without a record does not reuse the receiver of the last
    // shot.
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
    RunWithBallToKick(kActionShoot, m_nPower, m_vTarget);
}

void CPlayerCmd_Shoot::UpdateCommand()
{
    // A kick state of 0 lets the completion of any state end step 2.
    UpdateKickSteps(
        m_nStep, 0, [](CPlayerCommand* c) { return static_cast<CPlayerCmd_Shoot*>(c)->TestAction(); },
        [](CPlayerCommand* c) { static_cast<CPlayerCmd_Shoot*>(c)->DoActionOrDoRun(); });
}
