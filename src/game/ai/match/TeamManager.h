// The keeper of the match as a whole: both sides, the four officials, the
// fourteen referee pools, the stoppage-scene picker and the shared status
// record that every side, player and official reads and writes. It runs the
// match-state machine, the per-frame bookkeeping, the dead-ball driver, the
// clock, offside, substitutions and the results.
//
// The match object manager creates one team manager, wires its link block
// and calls SetupStatusAndInfo; every new match reuses it and clears it with
// ClearAll.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/AIBase.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePool.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
struct _TeamFormation;
struct MatchResult;
struct MatchStatisticsInfo;
struct PlayerCardsInjuryInfo;

// Kind of pass point asked of FindPassPlayer (its values belong to the
// players' pass-target choice).
enum SELECTPASSPOINT_TYPE : int32_t;

// The restart that follows the referee's decision or the players' walk-back.
struct _PendingDecision {
    enum { kNoSpot = 16777215 };  // x and z of a decision without a spot
    int32_t m_eNextState = MATCH_STATE_NONE;
    CTeam* m_pTeam = nullptr;
    int32_t m_nX = 0;
    int32_t m_nZ = 0;
    int32_t m_nExtra = 0;  // cleared by the decision pool
};

// The period-end wait: how long the whistle has been held back.
struct _PeriodEndWait {
    int32_t m_nStandingMs = 0;    // the ball owner has stood (state Wait)
    int32_t m_nLastThreat = 0;    // threat of the ball's position at the last check
    int32_t m_nStallDistance = 0; // distance the ball moved while the threat fell
};

// Who went off and came on in the last substitution.
struct _SubstitutionRecord {
    // [side][field slot][0 outgoing, 1 incoming squad index]; equal values: no change.
    int32_t m_nPairs[2][CTeam::kFieldPlayers][2] = {};
    // The last change: side, incoming and outgoing squad index.
    int32_t m_nLastSide = 0;
    int32_t m_nLastIn = 0;
    int32_t m_nLastOut = 0;
};

// Summary of the last substitution.
enum {
    SUBSTITUTION_NONE = 0,
    SUBSTITUTION_BOTH_SIDES = 1,
    SUBSTITUTION_SEVERAL_ONE_SIDE = 2,
    SUBSTITUTION_SINGLE = 3,
};

class CTeamManager : public CAIBase {
public:
    enum {
        kSides = 2,
        kReferees = REFEREE_TYPE_COUNT,
        kRefereePools = REFEREE_POOL_COUNT,
        kGridColumnMin = -16,
        kGridColumnMax = 16,
    };

    CTeamManager();
    virtual ~CTeamManager();

    CTeamManager(const CTeamManager&) = delete;
    CTeamManager& operator=(const CTeamManager&) = delete;

    // Side 0 (home) or 1 (away); null for any other value.
    CTeam* GetTeam(int side) { return (side == 0 || side == 1) ? &m_Team[side] : nullptr; }
    _TeamShareStatus* GetShareStatus() { return &m_ShareStatus; }
    CPVManager* GetPVManager() { return &m_PVManager; }
    CRefereePool* GetRefereePool(int type)
    {
        return (type >= 0 && type < kRefereePools) ? m_pRefereePool[type].get() : nullptr;
    }

    // ---- set-up --------------------------------------------------------------
    // Fills the status's match objects from the link block, links both sides
    // and the officials to the status, initialises the referee pools.
    void SetupStatusAndInfo();
    // Clears the status for a new match and puts every player on his
    // starting position.
    void ClearAll();
    // A player's starting x.
    int GetPlayerInitalPosX(CPlayer* player);
    // Both sides' ball receivers become null.
    void ClearBallReceivers();
    // Ends both sides' one-two passes (a starter still running to his return
    // spot stays the starter).
    void ClearOneTwoPass();
    // Whether the running history challenge is lost.
    bool IsHistoryChallengeLose();

    // ---- per-frame bookkeeping -------------------------------------------------
    void UpdateInfo();
    void UpdateBallOwnerState();
    void SetTeamStateEx();
    void SetDefaultPosition();
    void ComputeThreaten();
    void ComputeDefendArea();
    // Whether (x, z) lies in a penalty area: side false the one at +x, true
    // the one at -x.
    bool bInForbiddenZone(bool side, int x, int z);

    // ---- match-state machine ---------------------------------------------------
    void SetMatchState(MATCH_STATE state, CTeam* side, int x, int z);
    void OnMatchStateChange();
    void OnMatchStateForSoundChange(int z);

    // ---- placement-state machine and dead-ball driver ----------------------------
    void SetPlacementState(PLACEMENT_STATE s);
    void OnPlacementStateChange();
    // Always false: the logic frame always goes on.
    bool UpdatePlacement();
    void OnPlacementVoiceChange();
    void SetGoalReplayCameraMode();

    // ---- clock, periods and end of match -------------------------------------------
    void UpdateMatchTime();
    void EnterHalfTime();
    bool CheckExtraTime();
    signed char CanEndMatch();
    void ContinueMatch();
    void EndMatch();

    // ---- offside -------------------------------------------------------------------
    bool IsPlayerOffside(CPlayer* p, signed char keepLine);
    void FindAllOffsidePlayer(CTeam* side);
    bool IsInOffsidePlayerList(CPlayer* p);
    void ClearPotentialOffsidePlayerList();

    // ---- substitutions -----------------------------------------------------------------
    bool DoSubstitution(bool rebuildKits);
    void RealDoSubstitution(bool loadPlayers);
    int FindPlayerByTeamIDAndStIndex(int side, int squadIndex);

    // ---- officials and referee pools -----------------------------------------------------
    void InitializeReferee();
    // The official of type t (0..3); null for any other value.
    CReferee* GetReferee(REFEREE_TYPE t)
    {
        return ((int)t >= 0 && (int)t < kReferees) ? &m_Referee[t] : nullptr;
    }
    void EnableReferee(signed char on, REFEREE_TYPE t);
    void EnableAllReferee(signed char on);
    void SetRefereePool(REFEREE_POOL_TYPE t);
    void RefereeOnMatchStateChange();
    void RefereeOnPlacementStateChange();
    void UpdateRefereePool();
    // Dead-ball pool of the sides' players for a match state; -1 none.
    static int GetPoolTypeByMatchState(MATCH_STATE s);

    // ---- formation positions, results and statistics --------------------------------------
    void GetPlyDetailPosFlagFromTeamFormation(int* out, _TeamFormation* f);
    void GetPlyBasePosFlagFromTeamFormation(int* out, _TeamFormation* f);
    int GetBasePosFlagFromDetailPos(int flags);
    void GetAllBasePosFlagFromDetailPosFlag(int* in, int* out, int n);
    static int GetPosTextIndex(int flags, signed char detailed);
    bool CheckPlyPositionRole(int a, int b) const;
    int GetPosNumberFromDetailPos(int flags, int* out);
    int GetPlayerDetailPos(int side, int slot);
    void GetMatchResult(MatchResult& result);
    void GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>& out);
    void GetPlayerScore(std::vector<unsigned short>& out);
    void GetMatchStatisticsInfo(MatchStatisticsInfo& out);
    void SetPotentialPlayer();
    bool FindPassPlayer(CPlayer* p, int a, int b, SELECTPASSPOINT_TYPE type, M3DXVector3* point,
                        CPlayer** receiver);
    void UpdateManuelFocusSwitch();

    // ---- two-phone client mirror --------------------------------------------------------
    void SetMatchStateForClient(MATCH_STATE s, CTeam* side, int x, int z);
    void OnMatchStateChangeForClient();
    void UpdatePlacementForClient();
    void OnPlacementStateChangeForClient();

    // ---- members, in the match's order ----------------------------------------------------
    _TeamShareStatus m_ShareStatus;
    CTeam m_Team[kSides];                 // side 0 home (unmirrored), side 1 away (mirrored)
    int32_t m_nInjuryWait = 0;            // frames waited at an injury stoppage
    CPVManager m_PVManager;               // the stoppage-scene picker
    CReferee m_Referee[kReferees];        // in REFEREE_TYPE order
    std::unique_ptr<CRefereePool> m_pRefereePool[kRefereePools];  // by REFEREE_POOL_TYPE
    int32_t m_nActiveRefereePool = REFEREE_POOL_NONE;
    _PendingDecision m_PendingDecision;
    uint8_t m_bLooseBallAfterTackle = 0;  // set by the tackle states
    uint8_t m_bTeamStateChanged = 0;      // set by UpdateInfo, cleared by ComputeDefendArea
    M3DXVector3 m_vDefendAreaRef;         // ball position at the last defend-area computation
    // Substitution records.
    _SubstitutionRecord m_Substitution;
    int32_t m_nSubstitutionSummary = SUBSTITUTION_NONE;
    // Open-play and period-end bookkeeping.
    int32_t m_nFocusHoldMs = -1;          // the open-play timer of the team AI, -1 stopped
    uint8_t m_bFocusHoldFlag = 0;
    int32_t m_nEntranceCameraStep = 0;    // the entrance step handed to the camera
    CPlayer* m_pEntranceFocusPlayer = nullptr;  // the walk-out's featured player
    _PeriodEndWait m_PeriodEndWait;
};
