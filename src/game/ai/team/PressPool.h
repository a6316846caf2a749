// The press pool: the at most two players of a defending team who close
// down the opponent with the ball, the presser and his assistant. The
// defence assignment puts them in with their press type; the pool gives
// each the Press command and keeps its assisting flag and partner current.
#pragma once

#include <cstdint>

#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// A press pool member's job.
enum _PRESS_TYPE : int32_t {
    PRESS_TYPE_NONE = -1,
    PRESS_TYPE_PRESSER = 0,
    PRESS_TYPE_ASSIST = 1,
};

class CPressPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 2 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    void Clean() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PRESS; }
    using CAIPool::Add;
    // Takes the player of slot with press type pressType (_PRESS_TYPE). A
    // player already in the pool gets the new type. True when he joined.
    bool Add(int slot, int pressType);
    // Drops the member of slot; the press types move down with the members.
    // His former position, -1 when he was not a member.
    int Remove(int slot) override;
    // The field slot of the computer-run presser, -1 none.
    int GetPressPlayerID();
    // The field slot of the assisting presser (human or not), -1 none.
    int GetAsistPlayerID();

    int32_t m_iPressType[kCapacity] = {-1, -1};  // by member position: _PRESS_TYPE
};
