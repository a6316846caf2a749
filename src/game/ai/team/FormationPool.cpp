#include "src/game/ai/team/FormationPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CFormationPool::Update() {}

void CFormationPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}

void CFormationPool::ForceRefresh(int slot)
{
    if (slot >= 0 && slot < kCapacity)
        m_iRefreshBonus[slot] = 1;
}
