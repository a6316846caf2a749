#include "src/game/ai/team/MarkPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CMarkPool::Update() {}

void CMarkPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}

int CMarkPool::Remove(int slot)
{
    // The pairs follow the member list, so they move down with it.
    const int index = CAIPool::Remove(slot);
    if (index < 0)
        return index;
    for (int i = index; i < m_iCount; ++i)
        m_Pairs[i] = m_Pairs[i + 1];
    m_Pairs[m_iCount] = _MarkPair();
    return index;
}

bool CMarkPool::Add(int slot, int opponentSlot)
{
    if (!CAIPool::Add(slot))
        return false;
    m_Pairs[m_iCount - 1].opponentSlot = opponentSlot;
    m_Pairs[m_iCount - 1].reached = 0;
    return true;
}
