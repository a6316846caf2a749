// The support pool: supporters of the ball owner.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Kinds of support.
enum _SupportType : int32_t {
    SUPPORT_NONE = 0,
    SUPPORT_FORWARD_RUN = 1,
    SUPPORT_SCOOP = 2,
    SUPPORT_SEEK_SPACE = 3,
    SUPPORT_SPECIAL_AREA = 4,
    SUPPORT_WAITING = 5,
};

// Per field slot: the player's support job.
struct _Supporter {
    int32_t m_nType = 0;        // _SupportType
    int32_t m_nPrevType = 0;    // the last kind other than 5
    M3DXVector3 m_vTarget;      // current support point
    float m_fWait = 0.0f;       // nominal frames
    int32_t m_nStep = 0;        // 0 choose and start, 1 moving
    int32_t m_nSpecialArea = 0;
    int32_t m_nSpecialSet = 0;
};

// Support codes by [ball zone][position row][distance column].
extern const int32_t stSupportDecide[3][7][4];

class CSupportPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SUPPORT; }
    using CAIPool::Add;
    bool Add(int slot, int type);

    _Supporter m_Supporter[11];  // by field slot
};
