#include "src/game/ai/team/DribblePool.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"

const int32_t STAND_POINTS[7][9] = {
    {100, 100, 100, 0, 0, 100, 600, 100, 0},
    {250, 125, 125, 0, 0, 200, 400, 125, 0},
    {100, 200, 200, 0, 600, 200, 0, 0, 0},
    {300, 125, 125, 0, 75, 250, 0, 0, 0},
    {300, 390, 390, 80, 0, 100, 0, 230, 0},
    {75, 400, 400, 200, 0, 0, 0, 100, 0},
    {10, 400, 400, 150, 0, 0, 0, 100, 0},
};

void CDribblePool::Update() {}

void CDribblePool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    m_iMaxCount = kCapacity;
}
