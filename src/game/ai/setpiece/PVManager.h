// The stoppage-scene picker: collects what happened before a stoppage
// (found flags raised by the ball, the keeper, the team manager and the
// walk-back pool), turns them into the enabled scene conditions of the
// stoppage, and hands out scene variants from a list per condition.
#pragma once

#include <cstdint>

class CTeamManager;

// What happened before the stoppage (who raises each flag: see the users).
enum PV_FOUND_CONDITION : int32_t {
    PV_FOUND_GOAL = 0,
    PV_FOUND_UNUSED_1 = 1,
    PV_FOUND_SHOT = 2,
    PV_FOUND_LONG_KICK = 3,
    PV_FOUND_PASS = 4,
    PV_FOUND_OUT_FROM_AREA_3 = 5,
    PV_FOUND_NEXT_GOAL_RESTART = 6,
    PV_FOUND_NEXT_THROW_IN = 7,
    PV_FOUND_NEXT_GOAL_KICK = 8,
    PV_FOUND_OUT_CORNER = 9,
    PV_FOUND_OUT_GOAL_KICK = 10,
    PV_FOUND_OUT_THROW_IN = 11,
    PV_FOUND_KICK_OFF = 12,
    PV_FOUND_FREE_KICK_NEAR_GOAL = 13,
    PV_FOUND_DEVELOPER = 14,
    PV_FOUND_KEEPER_CATCH = 15,
    PV_FOUND_KEEPER_PARRY = 16,
    PV_FOUND_CORNER_FOR_HUMAN = 17,
    PV_FOUND_COUNT = 18,
};

// A stoppage-scene condition, derived from the found flags.
enum PV_CONDITION : int32_t {
    PV_CONDITION_SHOT = 0,
    PV_CONDITION_KICK_OUT = 1,
    PV_CONDITION_OUT_FROM_AREA_3 = 2,
    PV_CONDITION_GOAL = 3,
    PV_CONDITION_CORNER = 4,
    PV_CONDITION_GOAL_KICK = 5,
    PV_CONDITION_THROW_IN = 6,
    PV_CONDITION_KICK_OFF = 7,
    PV_CONDITION_FREE_KICK = 8,
    PV_CONDITION_CORNER_CAMERA = 9,
    PV_CONDITION_GOAL_KICK_CAMERA = 10,
    PV_CONDITION_THROW_IN_CAMERA = 11,
    PV_CONDITION_FREE_KICK_CAMERA = 12,
    PV_CONDITION_DEVELOPER = 13,
    PV_CONDITION_KEEPER_CATCH = 14,
    PV_CONDITION_PARRY_CORNER = 15,
    PV_CONDITION_COUNT = 16,
};

// A stoppage-scene variant (0 none).
typedef int32_t PV_RP_TYPE;

// One condition's list of scene variants.
struct _PVConditionSlot {
    enum { kMaxVariants = 20 };
    uint8_t m_bFinished = 1;   // the list is empty and must be refilled
    uint8_t m_bEnabled = 0;
    int32_t m_nCount = 0;
    PV_RP_TYPE m_Variants[kMaxVariants] = {};
};

class CPVManager {
public:
    CPVManager();

    // Appends t to condition c's list unless it is already there or the
    // list is full (20 variants); true when added.
    bool AddPV(PV_CONDITION c, PV_RP_TYPE t);
    void DeletePV(PV_CONDITION c, PV_RP_TYPE t);
    void SetPVConditionEnable(PV_CONDITION c, bool on);
    void SetPVFoundCondition(PV_FOUND_CONDITION f, bool on);
    void SetPVFoundConditionByBallState(int ballState);
    void FoundConditionToCond();
    bool IsPVConditionUsed(PV_CONDITION c) const;
    bool IsPVConditionFinish(PV_CONDITION c) const;
    // Draws one variant of condition c's list and removes it; 0 (no scene)
    // when the list is empty.
    PV_RP_TYPE SelectPV(PV_CONDITION c);
    void CleanFoundConditon();
    // Starts every condition's pick cycle afresh (all lists finished and
    // empty) and clears the found flags: a new match begins.
    void ResetCycles();
    // Whether the match device's stoppage-scene option is on (off without
    // a team manager or device).
    bool IsSceneOptionOn() const;

    uint8_t m_bFound[PV_FOUND_COUNT];  // not set by the constructor
    _PVConditionSlot m_Condition[PV_CONDITION_COUNT];
    CTeamManager* m_pTeamManager;      // set by the team manager
};
