#include "src/game/ai/states/PlayerState.h"

#include "src/game/ai/player/Player.h"

void CPlayerState::PauseState() { m_bPaused = true; }

void CPlayerState::ResumeState() { m_bPaused = false; }

void CPlayerState::Initialize(CPlayer* player)
{
    m_pPlayer = player;
    m_pBall = player->GetShareBall();
    m_pAnimationManager = player->m_pAnimManager;
    m_pAction = &player->m_Action;
    m_pMotion = &player->m_Move;
}

void CPlayerState::Start(void*)
{
    m_bPaused = false;
    m_bComplete = false;
}

bool CPlayerState::IsComplete() { return m_bComplete; }

void CPlayerState::SetComplete(bool complete) { m_bComplete = complete; }
