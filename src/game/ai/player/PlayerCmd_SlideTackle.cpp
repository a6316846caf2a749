/*
 * Starts a slide in the player's present direction and waits for it to finish. UpdateCommand cuts
 * a run short, calls DoAction when the player's state is finished, and completes the command when
 * the slide's state has ended. The command reads no record, so OnCommand only re-arms the step.
 */
#include "src/game/ai/player/PlayerCmd_SlideTackle.h"

#include "src/game/ai/player/Player.h"

void CPlayerCmd_SlideTackle::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_nStep = 0;
}

void CPlayerCmd_SlideTackle::DoAction()
{
    m_nStep = 1;
    _PlayerGetBallParam param;
    const int dir = m_pMove->m_nDir;
    // The search fills param, and the frame's behaviour and heights, the turn and the offset go
    // from there to the state; param is therefore read only when the search succeeds.
    if (m_pPlayer->GetPlayerGetBallAction(PLAYERGETBALL_SLIDE, dir, nullptr, &param, 0, -1)) {
        _State_Param_Tackle rec;
        rec.m_nBehavior = param.m_KeyFrame.m_nBehavior;
        rec.m_nDir = dir;
        rec.m_nTurn = param.m_nTurnSteps;
        rec.m_vRunUp = param.m_vContactOffset;
        rec.m_nContactLow = param.m_KeyFrame.m_nLowHeight;
        rec.m_nContactHigh = param.m_KeyFrame.m_nHighHeight;
        m_pPlayer->SetState(PLAYER_STATE_SLIDETACKLE, &rec);
    } else {
        // No slide reaches the ball: he slides all the same.
        m_pPlayer->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    }
}

void CPlayerCmd_SlideTackle::UpdateCommand()
{
    if (m_nStep == 0) {
        if (!m_pPlayer->CanSlideTackle()) {
            m_nStep = 2;
            SetComplete(true);
        }
        const int state = m_pMove->m_nState;
        // A run would otherwise hold the slide up until it ended; other states are left to finish
        // by themselves.
        if ((state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_RUNON) && m_pPlayer->m_pCurState)
            m_pPlayer->m_pCurState->SetComplete(true);
        if (m_pPlayer->IsStateFinished())
            DoAction();
    } else if (m_nStep == 1) {
        if (m_pPlayer->IsStateFinished()) {
            SetComplete(true);
            m_nStep = 2;
        }
    }
}
