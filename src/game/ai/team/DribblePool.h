// The dribble pool: decides what the computer-run ball owner does next:
// dribble, pass or shoot.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CDevice;

// The kinds of decision of the computer's ball carrier (the index of a
// candidate, and the value of the current decision).
enum CPU_DECIDE_TYPE : int32_t {
    CPU_DECIDE_DRIBBLE = 0,
    CPU_DECIDE_SHORTPASS = 1,
    CPU_DECIDE_LOBPASS = 2,
    CPU_DECIDE_LONGPASS = 3,
    CPU_DECIDE_SHOOT = 4,
    CPU_DECIDE_THROUGHPASS = 5,
    CPU_DECIDE_CROSS = 6,
    CPU_DECIDE_FRONTPASS = 7,
    CPU_DECIDE_CONTROL = 8,
    CPU_DECIDE_RESERVED = 9,
    CPU_DECIDE_COUNT = 10,
};

// One scored candidate decision.
struct _CPUDecision {
    int32_t m_nType = -1;        // CPU_DECIDE_TYPE, -1 after clearing
    int32_t m_nScore = -1;       // weight; feasible at 1 or more
    int32_t m_nLevel = 0;        // block level 0-5 (shot: quality 0-5)
    int32_t m_nDirection = 0;    // 16-way direction to the target
    int32_t m_nTargetThreat = 0; // the target player's threat value
    int32_t m_nTeamDir = 0;      // direction in the team's own orientation
    CPlayer* m_pTarget = nullptr;  // receiving team-mate, null for dribble or shot
    M3DXVector3 m_vTarget;       // target point (shot: y carries the strength)
    int32_t m_nForward = 0;      // 2 toward the attacked goal, 1 sideways, 0 backward
};

// Weights by the carrier's field area (rows 0-6) and CPU_DECIDE_TYPE (0-8).
extern const int32_t STAND_POINTS[7][9];

class CDribblePool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 1 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_DRIBBLE; }

    int8_t m_bActionStarted = 0;
    M3DXVector3 m_vDribbleDest;  // destination last given to the Dribble command
    int8_t m_bFastRun = 0;  // run type last given with the Dribble command
    float m_fActionTimer = 0.0f;  // frames since added or since the last started action
    int32_t m_iCarrierCrowd = 0;  // the ball holder's crowding
    CDevice* m_pDevice = nullptr;  // the match device (AI parameter block)
    _CPUDecision m_Decision;  // the current decision
    _CPUDecision m_ChosenDecision;  // the decision last chosen
    _CPUDecision m_SavedDecision;  // re-applied while the decision delay runs
    int8_t m_bDirect = 0;  // first-time decision on reception
    int32_t m_iArea = 0;  // the carrier's combined area 0-6
    int32_t m_iFieldArea = 0;  // the carrier's field area 0-6
    int32_t m_iFormationAreaIn = 0;
    int32_t m_iFormationArea = 0;
    _CPUDecision m_Candidates[10];  // one candidate per CPU_DECIDE_TYPE
    int8_t m_bFastDribbleFlag = 0;
    int8_t m_bPending = 0;  // decision made, kick not started yet
    float m_fControlTimer = 0.0f;  // frames since the member was added
    int32_t m_iMateArea[11] = {};
    int32_t m_iMateFieldArea[11] = {};
    int32_t m_iMateFormationArea[11] = {};
    int32_t m_iMateFreedom[11] = {};  // 0-10
    int8_t m_bSafeDribble = 0;  // drawn on Add
    M3DXVector3 m_vClearPoint[4];  // clearance points; zero = not set
    float m_fDecisionDelay = 0.0f;  // frames before the next decision

    // --- Decision cycle and dribbling -------------------------------------------
    // --- end decision cycle ----------------------------------------------------
    // --- Passing and shooting ----------------------------------------------------
    // --- end passing and shooting ------------------------------------------------
};
