#include "src/game/ai/team/SupportPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

const int32_t stSupportDecide[3][7][4] = {
    {{0, 5, 4, 1}, {0, 3, 3, 1}, {0, 3, 3, 3}, {0, 2, 3, 3}, {0, 5, 6, 1}, {0, 5, 1, 1}, {0, 0, 3, 3}},
    {{0, 5, 4, 1}, {0, 10, 4, 1}, {0, 2, 4, 4}, {0, 3, 3, 3}, {0, 4, 6, 1}, {0, 3, 4, 4}, {0, 0, 3, 3}},
    {{0, 4, 6, 1}, {0, 7, 4, 6}, {0, 10, 4, 4}, {0, 3, 3, 3}, {0, 4, 6, 1}, {0, 3, 5, 4}, {0, 0, 3, 3}},
};

void CSupportPool::Update() {}

void CSupportPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    for (_Supporter& s : m_Supporter)
        s = _Supporter();
}

bool CSupportPool::Add(int slot, int type)
{
    if (!CAIPool::Add(slot))
        return false;
    m_Supporter[slot].m_nType = type;
    m_Supporter[slot].m_nStep = 0;
    return true;
}
