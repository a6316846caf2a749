/*
 * Plays a long pass in steps, running with the ball first if the kick is not yet possible.
 * DoActionOrDoRun sets step 2 when TestAction allows the kick, or step 1 along with the run.
 * UpdateCommand hands the step and both functions to UpdateKickSteps, which calls them.
 */
#include "src/game/ai/player/PlayerCmd_LongPass.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kActionLongPass = 1,        // kick codes of TestActionAvailable
    kActionCrossPass = 0xC001,  // the long pass of the second kind
    kCrossMarkY = 1,            // a target height of exactly 1 asks for it
    kFullPower = 100,
};

}  // namespace

void CPlayerCmd_LongPass::OnCommand(void* param)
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

// The target's height doubles as a mark: y = 1 selects 0xC001, while y = 0 selects 1. A target
// must not have height 1 by chance.
int CPlayerCmd_LongPass::ActionCode() const { return m_vTarget.y == kCrossMarkY ? kActionCrossPass : kActionLongPass; }

bool CPlayerCmd_LongPass::TestAction()
{
    return m_pPlayer->TestActionAvailable(ActionCode(), kFullPower, m_pReceiver, &m_vTarget, 0) != 0;
}

void CPlayerCmd_LongPass::DoActionOrDoRun()
{
    if (TestAction()) {
        m_nStep = 2;
        return;
    }
    m_nStep = 1;
    RunWithBallToKick(ActionCode(), kFullPower, m_vTarget);
}

void CPlayerCmd_LongPass::UpdateCommand()
{
    UpdateKickSteps(
        m_nStep, 0, [](CPlayerCommand* c) { return static_cast<CPlayerCmd_LongPass*>(c)->TestAction(); },
        [](CPlayerCommand* c) { static_cast<CPlayerCmd_LongPass*>(c)->DoActionOrDoRun(); });
}
