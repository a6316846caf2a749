#include "src/game/ai/team/GoForBallPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CGoForBallPool::Update() {}

void CGoForBallPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}

bool CGoForBallPool::Add(int slot)
{
    if (!CAIPool::Add(slot))
        return false;
    m_bDecided = 0;
    m_bHumanAtAdd = m_ppPlayers[0] && m_ppPlayers[0]->m_pInput ? 1 : 0;
    return true;
}

int CGoForBallPool::Remove(int slot)
{
    return CAIPool::Remove(slot);
}

int CGoForBallPool::GetPlayerID()
{
    return (m_iCount > 0 && m_ppPlayers[0]) ? m_ppPlayers[0]->m_nSlot : -1;
}
