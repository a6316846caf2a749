// Placement pool of the corner (match state 6). It puts the taker behind
// the ball at the corner arc, a short-corner option and the attackers in
// and around the penalty box with some randomness, the defenders on the
// attackers as markers, keeps the attackers moving while the kick waits,
// and lets a computer taker choose between a short pass and a cross. Unlike
// the other restart pools it keeps its players while the corner is in the
// air and empties itself once the ball has landed or the defenders have won
// it.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/ai/team/DribblePool.h"

class CPlacementCornerKick : public CAIPool {
public:
    enum {
        kGoalLineX = 135168,
        kTouchLineZ = 86016,
        kArcInset = 1626,             // 2,300 x sin 45 degrees
        kTakerBehind = 5120,          // the taker stands this far outside the touch line
        kDefenderFromSpot = 22400,    // the defending member 0 toward the penalty spot
        kPenaltySpotX = 104000,
        kFarPostDefenderX = 1000,
        kFarPostDefenderZ = 8000,
        kTargetSteps = 3,             // short-corner option: three cells in
        kSceneFrames = 45,
        kUnkickedTwoPhoneFrames = 30,  // 1.5 s of a started kick that gave none
        kSceneTakerX = 4500,
        kSceneTakerZ = 2000,
        kSceneLinesmanZ = 91136,
        kRoleBackX = 24576,           // a holding midfielder stays this far back
        kNameCallFrame = 100,         // phase frame of the taker's name call
        kMoveChance = 90,             // Math::Random(100) above this: move
        kStreamTakeCorner = 5021,     // "vfx_take_corner"
        kStreamOnTheMove = 4925,      // "vfx_on_the_move"
        kNameRising = 463,
        kNameFlat = 464,
        // Computer decision.
        kDecisionSlots = 11,
        kMinShootWindow = 1200,
        kPassNear = 16384,
        kPassFar = 92160,
        kCrossPercent = 45,
        kCrossLead = 4000,
        kCrossLeadLimitX = 120063,
        kCrossScoreFactor = 8,
        kVarDMin = 134,
        kVarDMax = 135,
        kUnitsPerDVar = 2560,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    // Empties the pool and forgets its taker and option, so that the next
    // corner's other side never reads this one's.
    void Clean() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CORNERKICK; }

    // Places this side's players for the corner.
    void SetPosition();
    // The defending side's markers on the attackers (defending pool only).
    void SetMark();
    // The corner place of the attacking side's player in field slot slot
    // (with randomness when this is the kicking side's pool).
    M3DXVector3 GetAttackerPosition(int slot);
    // The computer taker's choice of kick: a slot's record drawn in
    // proportion to its score, or slot 0's empty record.
    _CPUDecision DoDecision();

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;       // member 0
    CPlayer* m_pTarget = nullptr;      // member 1: the short-corner option
    int32_t m_nTargetCol = 0;          // grid cell of the short-corner option
    int32_t m_nTargetRow = 0;
    int32_t m_nSceneCountdown = 0;     // 45 at staging
    // Frames the started kick of a two-phone taker has waited under his pad
    // with the ball still at the spot.
    int32_t m_nUnkickedFrames = 0;
    M3DXVector3 m_vLinesmanPos;        // where the linesman of that half stood
    // The computer taker's last decision, one record per field slot.
    _CPUDecision m_Records[kDecisionSlots];

    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static M3DXVector3 s_KickerPos;

private:
    // The short-corner option's cell for the attacking side (its frame).
    static void TargetCell(CTeam* attacking, int spotX, int spotZ, int* col, int* row);
    // The team that takes the corner and that side's corner pool.
    CTeam* AttackingTeam() const;
    CPlacementCornerKick* AttackingPool() const;
    // Turns the members (everybody, or those standing in Wait) to the ball
    // and sets the kicking side's attackers moving about (placement states
    // 3, 5 and 11).
    void FaceAndMove(bool everybody);
    // Empties this pool and the team's marking pool.
    void CleanWithMarks();
    // The computer taker's kick at placement state 5.
    void DecideKick();
    // A two-phone taker left under the other phone's pad with the ball at
    // the spot gets the computer's kick after a short wait.
    void DecideUnkickedTwoPhoneKick();
};
