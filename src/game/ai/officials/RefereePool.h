// Base of the referee pools: each moves the four officials through one kind
// of match situation (walk-out, decision, restarts, half end, interaction,
// walk-back, substitution, open play). The team manager creates the
// fourteen pools, keeps exactly one active and updates it every frame.
#pragma once

#include <cstdint>

#include "src/game/ai/officials/RefereeTypes.h"

class CReferee;
class CTeamManager;

// The index of a referee pool in the team manager's table.
enum REFEREE_POOL_TYPE : int32_t {
    REFEREE_POOL_NONE = -1,
    REFEREE_POOL_ENTRANCE = 0,
    REFEREE_POOL_DECISION = 1,
    REFEREE_POOL_KICKOFF = 2,
    REFEREE_POOL_GOALKICK = 3,
    REFEREE_POOL_CORNER = 4,
    REFEREE_POOL_THROWIN = 5,
    REFEREE_POOL_CARD = 6,
    REFEREE_POOL_FREEKICK = 7,
    REFEREE_POOL_PENALTY = 8,
    REFEREE_POOL_HALFEND = 9,
    REFEREE_POOL_INTERACTION = 10,
    REFEREE_POOL_REPOSITION = 11,
    REFEREE_POOL_SUBSTITUTION = 12,
    REFEREE_POOL_NORMAL = 13,
    REFEREE_POOL_COUNT = 14,
};

class CRefereePool {
public:
    CRefereePool() {}
    virtual ~CRefereePool() {}

    CRefereePool(const CRefereePool&) = delete;
    CRefereePool& operator=(const CRefereePool&) = delete;

    // Links the pool to the team manager and its four officials.
    virtual void InitializePool(CTeamManager* teamManager);
    // What the pool does when the user skips the scene.
    virtual void Skip() {}
    // The pool's per-frame work.
    virtual void Update() {}
    virtual void OnInitializeAction() {}
    virtual REFEREE_POOL_TYPE GetType() = 0;

    // Step counter 0, then OnInitializeAction.
    void InitializeAction();
    // Every official: current command cancelled, then the Wait command.
    void Clean();
    // Forwards to the team manager.
    void SetPlacementState(int state);

    int32_t m_nStep = 0;
    CReferee* m_pReferee[REFEREE_TYPE_COUNT] = {};  // by REFEREE_TYPE
    CTeamManager* m_pTeamManager = nullptr;
};
