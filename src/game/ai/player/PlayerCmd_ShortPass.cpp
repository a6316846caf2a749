/*
 * Plays a short pass at full power, at once if TestAction succeeds and otherwise after a run with
 * the ball. UpdateKickSteps gets m_nStep by reference, so the step that DoActionOrDoRun writes is
 * the one the base goes on from.
 */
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
    RunWithBallToKick(kActionShortPass, kFullPower, m_vTarget);
}

void CPlayerCmd_ShortPass::UpdateCommand()
{
    // Only a completed short pass state ends step 2. The lambdas capture nothing, so they convert
    // to the plain function pointers the base takes; written inside a member, they may call the
    // private methods.
    UpdateKickSteps(
        m_nStep, PLAYER_STATE_SHORTPASS, [](CPlayerCommand* c) { return static_cast<CPlayerCmd_ShortPass*>(c)->TestAction(); },
        [](CPlayerCommand* c) { static_cast<CPlayerCmd_ShortPass*>(c)->DoActionOrDoRun(); });
}
