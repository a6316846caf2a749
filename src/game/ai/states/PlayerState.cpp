/*
 * Base behaviour shared by the player states. Initialize caches pointers into the player, so it
 * must run before a Start or Update that uses them; Start resets both flags, and the owner of a
 * state then reads its end through IsComplete.
 */
#include "src/game/ai/states/PlayerState.h"

#include <climits>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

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

bool CPlayerState::IsPassState(int ballState)
{
    return ballState == FOOTBALL_STATE_PASS || ballState == FOOTBALL_STATE_THROUGH_PASS;
}

int CPlayerState::BallStepsToPlayer(const CPlayer* p, CFootBall* ball)
{
    if (p->m_nSlot == 0)
        return 0;
    const _FootBallStatus& s = ball->GetStatus();
    const int step = CVectorHelper::Distance(s.m_Position.x - s.m_PrevPosition.x, s.m_Position.z - s.m_PrevPosition.z);
    if (step <= 0)
        return INT_MAX;
    const int dist =
        CVectorHelper::Distance(s.m_Position.x - p->m_Move.m_vPos.x, s.m_Position.z - p->m_Move.m_vPos.z);
    // Integer division rounds down: a ball 1000 away that last moved 300 gives 3, and one 200 away
    // gives 0, which is raised to 1.
    const int n = dist / step;
    return n < 1 ? 1 : n;
}
