// The formation pool: keeps free computer-run outfield players on their formation places.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CFormationPool : public CAIPool {
public:
    enum { kLevel = 5, kCapacity = 11 };

    int GetLevel() override { return kLevel; }
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FORMATION; }
    // Makes the slot refresh its target at the next update.
    void ForceRefresh(int slot);

    int32_t m_iRefreshBonus[11] = {};  // by slot: set by Add and ForceRefresh
    int32_t m_iMemberState[11] = {};  // by member: 0 moving, 1 arrived and watching, 2 settled
    float m_fRefreshTimer[11] = {};  // by slot: time since the last refresh
    M3DXVector3 m_vWanderPoint[11];  // by member: the point an idle member drifted to
    float m_fIdleTimer[11] = {};  // by member: time a settled member has stood still
    int32_t m_iLineShift = 0;  // x shift added to every target
    M3DXVector3 m_vReference;  // the point for which targets are computed
};
