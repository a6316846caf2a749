// The press pool: the presser and the assisting presser of the ball owner.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CPressPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 2 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PRESS; }
    using CAIPool::Add;
    bool Add(int slot, int pressType);
    int Remove(int slot) override;
    // The field slot of the assisting presser, -1 none.
    int GetAsistPlayerID();

    int32_t m_iPressType[2] = {-1, -1};  // by member position: 0 presser, 1 assisting, -1 none
};
