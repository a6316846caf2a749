#include "src/game/ai/player/PlayerCommand.h"

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"

void CPlayerCommand::OnCancel() { m_bComplete = 1; }

void CPlayerCommand::OnCommand(void*) { m_bComplete = 0; }

bool CPlayerCommand::IsComplete() { return m_bComplete != 0; }

void CPlayerCommand::SetComplete(bool complete) { m_bComplete = complete ? 1 : 0; }

void CPlayerCommand::Initialize(CPlayer* player)
{
    m_pPlayer = player;
    m_pBall = player->GetShareBall();
    m_bComplete = 0;
    m_pAction = &player->m_Action;
    m_pMove = &player->m_Move;
    player->RegisterCommand(GetType(), this);
}

void CPlayerCommand::RunWithBallToKick(int action, int power, const M3DXVector3& target)
{
    _State_Param_RunToWithBall rec;
    rec.m_bFast = 0;
    rec.m_vDest = m_pBall ? m_pBall->GetPosition() : m_pMove->m_vPos;
    rec.m_bNoInputAction = action;
    rec.m_nWord = power;
    rec.m_vVector = target;
    m_pPlayer->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
}

void CPlayerCommand::UpdateKickSteps(int32_t& step, int kickState, bool (*test)(CPlayerCommand*),
                                     void (*actOrRun)(CPlayerCommand*))
{
    switch (step) {
    case 0:
        if (m_pPlayer->GetShareBallOwner() != m_pPlayer) {
            step = 3;
            SetComplete(true);
        }
        if (m_pPlayer->IsStateFinished())
            actOrRun(this);
        break;
    case 1:
        if (!test(this)) {
            // The run ended short of the kick (the ball lay behind the
            // runner, or he turned away from it): without a new run he would
            // drift on with his last velocity, and a set piece, where nobody
            // else gives him a command, would never be taken.
            if (m_pPlayer->IsStateFinished())
                actOrRun(this);
            break;
        }
        step = 2;
        // The kick started: its completion is looked at in the same frame.
        [[fallthrough]];
    case 2: {
        CPlayerState* state = m_pPlayer->m_pCurState;
        if (state && state->IsComplete() && (kickState == 0 || state->GetState() == kickState)) {
            SetComplete(true);
            step = 3;
        }
        break;
    }
    default: break;
    }
}
