#include "src/game/ai/player/PlayerCommand.h"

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
