#include "src/game/ai/team/PressPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CPressPool::Update() {}

void CPressPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
    m_iPressType[0] = m_iPressType[1] = -1;
}

bool CPressPool::Add(int slot, int pressType)
{
    if (!CAIPool::Add(slot))
        return false;
    m_iPressType[m_iCount - 1] = pressType;
    return true;
}

int CPressPool::GetAsistPlayerID()
{
    for (int i = 0; i < m_iCount && i < kCapacity; ++i)
        if (m_iPressType[i] == 1 && m_ppPlayers[i])
            return m_ppPlayers[i]->m_nSlot;
    return -1;
}

int CPressPool::Remove(int slot)
{
    // The press types follow the member list.
    const int index = CAIPool::Remove(slot);
    if (index < 0)
        return index;
    for (int i = index; i + 1 < kCapacity; ++i)
        m_iPressType[i] = m_iPressType[i + 1];
    m_iPressType[kCapacity - 1] = -1;
    return index;
}
