#include "src/game/ai/team/TacticPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CTacticPool::Update() {}

void CTacticPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}

bool CTacticPool::Add(int slot, int tactic)
{
    if (!CAIPool::Add(slot))
        return false;
    m_Members[m_iCount - 1] = _TacticMember();
    m_iTacticType = tactic;
    return true;
}
