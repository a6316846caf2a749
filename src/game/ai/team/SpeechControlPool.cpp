#include "src/game/ai/team/SpeechControlPool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

void CSpeechControlPool::Update() {}

void CSpeechControlPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}

bool CSpeechControlPool::Add(int slot, int type)
{
    if (!CAIPool::Add(slot))
        return false;
    m_iType = type;
    m_iFrames = 0;
    return true;
}
