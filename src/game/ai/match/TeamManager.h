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
struct _NewMatchInfo;
struct _TeamFormation;

// The result of a match as the competitions read it.
struct MatchResult {
    uint16_t m_nTeamID[2] = {0, 0};  // database team id of side 0 and side 1
    uint16_t m_nGoals[2] = {0, 0};   // goals of side 0 and side 1
};

// Cards and injury of one squad member (5 bytes a member).
struct PlayerCardsInjuryInfo {
    int16_t m_nReserved = -1;
    uint8_t m_bRedCard = 0;
    uint8_t m_nYellowCards = 0;
    uint8_t m_bInjured = 0;
};

// One goal on the result screen: scorer and assisting player (0xFFFF none).
struct TeamGoalInfo {
    uint16_t m_nScorer = 0xFFFF;
    uint16_t m_nAssist = 0xFFFF;
    int32_t m_nPeriod = 0;       // the period the goal counted in
    uint32_t m_uTime = 0;        // the match clock then (clock units)
    uint16_t m_nScorerSide = 0;  // the side the scorer plays for
};

struct MatchStatisticsInfo {
    uint16_t m_nTeamID[2] = {0, 0};
    std::vector<TeamGoalInfo> m_Goals[2];  // side 0's list first
};

// The match figures of one side that the team manager books: the statistic
// counters, the possession clock and the shoot-out goals.
struct _MatchFigures {
    int16_t m_nCorners = 0;
    int16_t m_nPenalties = 0;
    int16_t m_nOffsides = 0;
    int16_t m_nFreeKicks = 0;
    int32_t m_nPossessionTime = 0;     // clock units
    int32_t m_nPossessionBooking = 0;  // clock reading of the last booking
    int32_t m_nShootOutGoals = -1;     // -1 before a shoot-out
    // Shots and shots on target (CShotStatistics), and the side's last shot
    // on target while nobody has touched it since: the ball's kick count
    // when it was struck (-1 none) and the last ball owner then.
    int16_t m_nShots = 0;
    int16_t m_nShotsOnTarget = 0;
    int32_t m_nOpenShotKick = -1;
    CPlayer* m_pOpenShotOwner = nullptr;
    // The match clock (_TeamShareStatus::m_uMatchTime) at the side's last
    // shot; meaningful once m_nShots is above 0.
    uint32_t m_uLastShotClock = 0;
};

// Commentary event codes (the on-screen comment shown next).
enum COMMENT_EVENT : int32_t {
    COMMENT_NONE = -1,
    COMMENT_PERIOD_END_GOES_ON = 0,
    COMMENT_SECOND_HALF_END_GOES_ON = 1,
    COMMENT_TO_EXTRA_OR_PENALTIES = 2,
    COMMENT_GOAL_CELEBRATION = 3,
    COMMENT_MATCH_OVER = 4,
    COMMENT_PENALTY = 5,
    COMMENT_OFFSIDE = 6,
    COMMENT_FOUL_FREE_KICK = 7,
    COMMENT_CORNER = 8,
    COMMENT_THROW_IN = 9,
    COMMENT_GOAL_KICK = 15,
    COMMENT_KICK_OFF = 16,
    COMMENT_PENALTY_SETUP = 17,
    COMMENT_SHOOT_OUT_KICK = 18,
    COMMENT_INJURY = 19,
    COMMENT_SHOOT_OUT_FIRST = 20,
    COMMENT_SHOOT_OUT_STEP = 21,
    COMMENT_ENTRANCE = 24,
    COMMENT_ENTRANCE_KICK_OFF = 25,
    COMMENT_REPLAY = 26,
    COMMENT_CARD = 28,
    COMMENT_PENALTY_GOAL = 34,
};

// Networked states of a two-phone match that the host sends on a change.
enum MP_MESSAGE_STATE : int32_t {
    MP_STATE_MATCH_KICK_OFF = 11,
    MP_STATE_PLACEMENT = 12,
    MP_STATE_PENALTY = 13,
    MP_STATE_HALF_END = 14,
    MP_STATE_RESULT = 15,
    MP_STATE_CARD = 16,
    MP_STATE_PLAYING = 17,
};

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

    // ---- helpers of the state machines ---------------------------------------------------
    // The pending decision packed into one word for the client: next state
    // (bits 0-7), pending side (8-15, 0xFF none), (x & 0x7FFF) >> 7 (16-23),
    // the low 8 bits of z >> 7 (24-31).
    static uint32_t PackPendingDecision(int nextState, int side, int x, int z);
    // The last foul as the client's free-kick and penalty messages carry it:
    // (kind & 3) + 4 x offender's side + 8 x offender's field slot, with the
    // kind the device's current foul kind; -1 for kind 1 (a keeper's foul or
    // one without a card) and when no offender is recorded.
    int FoulDescription() const;
    // The shoot-out after kick k (from 0) with goals g0 and g1: 0 goes on,
    // 1 side 0 has won, 2 side 1 has won.
    static int ShootOutDecision(int k, int g0, int g1);
    // Added time rounded to whole minutes, half a minute rounding up.
    static int32_t RoundAddedTime(int32_t added);
    // Clock units gained in one frame of t ms at the given clock step.
    static uint32_t ClockGain(int clockStep, int t);
    // Whether a restart spot lies in the penalty area of the side's opponent
    // (the area the side attacks).
    bool IsSpotInOpponentArea(CTeam* side, int x, int z);
    // Index (0 or 1) of a side of this manager; -1 for null or a foreign one.
    int SideIndex(const CTeam* side) const;
    // The match set-up record of the device (null without a device).
    _NewMatchInfo* MatchInfo() const;
    int GetAIType() const;
    // The match figures of side 0 or 1.
    _MatchFigures& GetFigures(int side) { return m_Figures[side == 1 ? 1 : 0]; }

    // Play resumes after a break: the next period, the sides change ends, the
    // pending decision is forgotten and the kick-off follows.
    void ResumeAfterBreak();
    // Keeps the scorer and assisting player (database ids, 0xFFFF none) of
    // the side's next goal for the result screen; called before the goal
    // is counted.
    void RecordGoal(int side, uint16_t scorer, uint16_t assist);
    // The replay camera preset chosen for the last goal or near miss.
    int GetGoalReplayPreset() const { return m_nGoalReplayPreset; }

    // ---- two-phone client mirror --------------------------------------------------------
    // Peer values outside their ranges (state 1..20, side 0/1 or none) are
    // dropped.
    void SetMatchStateForClient(MATCH_STATE s, CTeam* side, int x, int z);
    // The same from the peer's raw values: state, side index (-1 none), spot.
    // Returns false (and changes nothing) for an out-of-range value.
    bool SetMatchStateFromPeer(int state, int side, int x, int z);
    // The host's placement state for the client (0..12), the comment code to
    // show (-1..34) and the penalty pads (-1 or a pad of the input manager);
    // false, with nothing changed, for a value out of range.
    bool SetClientPlacementFromPeer(int placement);
    bool SetCommentEventFromPeer(int code);
    bool SetPenaltyPadsFromPeer(int takerPad, int keeperPad);
    // The pending decision the host announced with a stoppage (next state
    // 1..20 and side 0/1 or -1); false, with nothing changed, out of range.
    bool SetPendingDecisionFromPeer(int nextState, int side);
    void OnMatchStateChangeForClient();
    void UpdatePlacementForClient();
    void OnPlacementStateChangeForClient();

private:
    void CoachCommand(int side, int command);
    int NextPenaltyPad(int side);
    void RestartInteractionPools();
    void PenaltyCommentary(CTeam* side);
    void OffsideSpotTest(CTeam* side, int x, int z);
    void ClearAllPowerGuages();
    void SendMatchStateToClient();
    // Applies the pending decision; with the flag a pending card or injury
    // becomes the free kick or penalty it leads to.
    void ApplyPendingDecision(bool cardsBecomeFreeKicks);
    void InjuryScene();
    void PeriodEndMusic();
    void ShootOutStep();
    void SubstitutionCommentary();
    void CardCommentary();
    bool IsSquadMemberSentOff(int side, int squadIndex) const;
    void HeroSubstitution(int side, int j, int c, int p, int g);

public:
    enum { kMaxGoalRecords = 49 };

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
    bool m_bKickOffVoiceGiven = false;    // this kick-off has had its whistle and line
    CPlayer* m_pEntranceFocusPlayer = nullptr;  // the walk-out's featured player
    _PeriodEndWait m_PeriodEndWait;
    // The sides' booked match figures.
    _MatchFigures m_Figures[kSides];
    // The ball's x in the previous frame (halfway-line crowd noise).
    int32_t m_nPrevBallX = 0;
    // The replay camera preset of the last goal or near miss.
    int32_t m_nGoalReplayPreset = 9;
    // Scorer, assist, period, clock and scorer's side of each goal, per side.
    TeamGoalInfo m_GoalRecords[kSides][kMaxGoalRecords];
    // While set, the head-up display shows a new ball holder's name without
    // the commentator calling it.
    uint8_t m_bNoNameCall = 0;

    // ---- kick-off, staging and stoppage scenes ----
    // Side 0 and then side 1 move their players into the dead-ball pool of
    // the match state just set.
    void TeamsOnMatchStateChange();
    // The computer managers of the sides without a human pad plan their
    // substitutions and mentality (not in a two-phone match).
    void RunCPUManagers();
    // In the hero's career, while no substitution waits to be applied: the
    // user's side (when no pad plays for it) and then the computer's side.
    void RunHeroCareerManagers();
    // ---- end kick-off, staging and stoppage scenes ----

    // ---- throw-in and set-piece kick ----
    // ---- end throw-in and set-piece kick ----

    // ---- goal kick, corner, penalty ----
    // ---- end goal kick, corner, penalty ----

    // ---- free kick, celebration, reposition ----
    // ---- end free kick, celebration, reposition ----

    // ---- officials ----
    // ---- end officials ----

    // ---- referee pools ----
    // The coach instruction chosen on the coach-interaction screen (0..5),
    // kCoachInstructionNone while the user has chosen nothing; read by the
    // referee's decision pool.
    enum { kCoachInstructionNone = 255 };
    uint8_t m_ucCoachInstruction = kCoachInstructionNone;
    // ---- end referee pools ----

    // ---- walk-out, half end, coach, substitution ----
    // ---- end walk-out, half end, coach, substitution ----

};
