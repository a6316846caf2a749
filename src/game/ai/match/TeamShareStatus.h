// The one record of match-wide facts that both sides, every player and the
// officials read and write: the match objects, the ball owner and the
// possession bookkeeping, the match and placement states, the clock, the
// restart, offside, substitution, penalty and free-kick fields. The team
// manager holds it by value; sides, players and officials keep a pointer.
//
// The record is stored in the continue-match snapshot as a fixed block of
// 928 bytes (little-endian words at fixed offsets, 4-byte pointer slots).
// Save and Load write and read that block field by field: pointer slots are
// written as 0 and come back null, and Load refuses a block whose states,
// period or indexes are out of range.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CTeamManager;
class CFootBall;
class CAnimationManager;
class CKXCamera;
class CPlayer;
class CTeam;
class CInput;
class CStream;

// The state of play of a match.
enum MATCH_STATE : int32_t {
    MATCH_STATE_NONE = 0,             // before the first state is set
    MATCH_STATE_NORMAL = 1,           // open play
    MATCH_STATE_GOAL = 2,             // a goal was scored (celebration, replay, kick-off)
    MATCH_STATE_KICK_OFF = 3,
    MATCH_STATE_THROW_IN = 4,
    MATCH_STATE_GOAL_KICK = 5,
    MATCH_STATE_CORNER = 6,
    MATCH_STATE_OFFSIDE_FREE_KICK = 7,
    MATCH_STATE_FOUL_FREE_KICK = 8,
    MATCH_STATE_PENALTY = 9,          // also each kick of a shoot-out
    MATCH_STATE_HALF_END = 10,        // end-of-period whistle
    MATCH_STATE_CARD = 11,
    MATCH_STATE_INJURY = 12,
    MATCH_STATE_BETWEEN_PERIODS = 13, // statistics screen
    MATCH_STATE_HALF_TIME_REPLAY = 14,
    MATCH_STATE_ENTRANCE = 15,        // walk-out
    MATCH_STATE_UNUSED_16 = 16,
    MATCH_STATE_INTERACTION = 17,     // coach interaction
    MATCH_STATE_DECISION = 18,        // awaiting the referee's decision
    MATCH_STATE_REPOSITION = 19,      // players walk back to their places
    MATCH_STATE_SUBSTITUTION = 20,
    MATCH_STATE_COUNT = 21,
};

// The phase of a dead-ball sequence.
enum PLACEMENT_STATE : int32_t {
    PLACEMENT_STATE_ENTERED = 0,          // the dead-ball pool sets its players up
    PLACEMENT_STATE_REPLAY = 1,           // instant replay, or the go-ahead after a wait
    PLACEMENT_STATE_WAITING = 2,
    PLACEMENT_STATE_PENDING = 3,          // restart set up and pending
    PLACEMENT_STATE_SUBSTITUTING = 4,
    PLACEMENT_STATE_FINISHED = 5,
    PLACEMENT_STATE_CLOSING = 6,
    PLACEMENT_STATE_INTERACTION_PANEL = 7,
    PLACEMENT_STATE_INTERACTION_WAIT_TOUCH = 8,
    PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH = 9,
    PLACEMENT_STATE_INTERACTION_CARD = 10,
    PLACEMENT_STATE_STOPPAGE_SCENE = 11,
    PLACEMENT_STATE_CELEBRATION = 12,
    PLACEMENT_STATE_COUNT = 13,
};

// Match periods (the status's period word).
enum MATCH_PERIOD : int32_t {
    MATCH_PERIOD_NONE = 0,
    MATCH_PERIOD_FIRST_HALF = 1,
    MATCH_PERIOD_SECOND_HALF = 2,
    MATCH_PERIOD_EXTRA_FIRST = 3,
    MATCH_PERIOD_EXTRA_SECOND = 4,
    MATCH_PERIOD_SHOOT_OUT = 5,
};

struct _TeamShareStatus {
    enum {
        kBlockSize = 928,      // bytes of the stored block
        kPredictedFrames = 20,
        kFieldPlayers = 11,
        kShootOutRing = 10,
        kPossessionNobody = 2,  // possession side: nobody
        kNoCommentEvent = -1,
        kCommentEventCount = 35,  // codes 0..34
    };

    // ---- match objects (offsets 0..15) ---------------------------------------
    CTeamManager* m_pTeamManager = nullptr;              // 0
    CFootBall* m_pFootBall = nullptr;                    // 4
    CAnimationManager* m_pAnimationManager = nullptr;    // 8
    CKXCamera* m_pKXCamera = nullptr;                    // 12
    // Forced goal-replay camera preset; below 1 means none.
    int32_t m_nForcedGoalReplayCamera = 0;               // 16
    CPlayer* m_pBallReceiver[2] = {};                    // 20
    int32_t m_nReserved28[2] = {};                       // 28
    // Possession changed in open play, and frames counted since.
    uint8_t m_bPossessionChanged = 0;                    // 36
    int32_t m_nPossessionChangedFrames = 0;              // 40
    // Running one-two pass of each side.
    CPlayer* m_pOneTwoStarter[2] = {};                   // 44
    CPlayer* m_pOneTwoWall[2] = {};                      // 52
    M3DXVector3 m_vOneTwoReturnDest[2];                  // 60
    CInput* m_pOneTwoInput[2] = {};                      // 84
    // Four per-side flags of the get-ball commentary.
    uint8_t m_bGetBallComment[4][2] = {};                // 92
    // Pending name call: the player who won the ball from the other side.
    CPlayer* m_pNameCallPlayer = nullptr;                // 100
    int32_t m_nNameCallFrames = 0;                       // 104
    uint8_t m_ucGetBallCommentResult = 0;                // 108
    uint8_t m_bInterceptCommentPlayed = 0;               // 109
    CPlayer* m_pTackleCommentPlayer = nullptr;           // 112
    int32_t m_nTackleCommentFrames = 0;                  // 116
    uint8_t m_bAddedTimeAnnounced = 0;                   // 120
    CPlayer* m_pDeepInterceptor = nullptr;               // 124
    int32_t m_nDeepInterceptFrames = 0;                  // 128
    int32_t m_nGoalSituation = 0;                        // 132
    // ---- ball owner -------------------------------------------------------
    CPlayer* m_pBallOwner = nullptr;                     // 136 focus player; null while loose
    uint8_t m_bFirstPossessionFrame = 0;                 // 140
    uint8_t m_bBallOutComment = 0;                       // 141
    uint8_t m_ucReserved142[2] = {};                     // 142
    int32_t m_nOwnerAccDelayState = 0;                   // 144 0 none, 1 speeding up, 2 slowing down
    int32_t m_nOwnerDirDelayState = 0;                   // 148 0 none, 1, 2
    int32_t m_nOwnerLastTurn = 0;                        // 152 16-way steps
    float m_fOwnerPossessionTime = 0.0f;                 // 156 33 ms frames
    float m_fOwnerDirDelayTimer = 0.0f;                  // 160
    float m_fOwnerAccDelayTimer = 0.0f;                  // 164
    float m_fAssignTimer[5] = {};                        // 168 defender / supporter assignment
    M3DXVector3 m_vPredictedBall[kPredictedFrames];      // 188 taken when a turn with the ball starts
    M3DXVector3 m_vTurnBallDest;                         // 428
    // ---- kicks and owners ------------------------------------------------------
    CPlayer* m_pLastKicker = nullptr;                    // 440
    CPlayer* m_pOwnerBeforeKick = nullptr;               // 444 or the last deflector
    M3DXVector3 m_vLastKickBallPos;                      // 448
    CPlayer* m_pLastBallOwner = nullptr;                 // 460
    CPlayer* m_pPrevBallOwner = nullptr;                 // 464
    CPlayer* m_pOffsidePlayers[kFieldPlayers] = {};      // 468 caught by the last pass
    CPlayer* m_pPotentialPlayer = nullptr;               // 512
    int32_t m_nPossessionSide = 0;                       // 516 0, 1, or 2 = nobody
    int32_t m_nPrevPossessionSide = 0;                   // 520
    uint8_t m_bPossessionSideChanged = 0;                // 524
    int16_t m_sDeflectionCountdown = 0;                  // 526
    // ---- match state and clock ---------------------------------------------
    int32_t m_eMatchState = MATCH_STATE_NONE;            // 528
    int32_t m_eDriverMatchState = MATCH_STATE_NONE;      // 532 seen by the last dead-ball driver frame
    int32_t m_ePrevMatchState = MATCH_STATE_NONE;        // 536
    uint8_t m_bClientChanged = 0;                        // 540
    int32_t m_nPeriod = MATCH_PERIOD_NONE;               // 544
    int32_t m_nFrameCounter = 0;                         // 548
    uint32_t m_uMatchTime = 0;                           // 552 12,000 units per game minute
    int32_t m_nAddedTime = 0;                            // 556 clock units
    int32_t m_nReserved560 = 0;                          // 560
    // ---- fouls and restarts -------------------------------------------------
    CPlayer* m_pFouledPlayer = nullptr;                  // 564
    CPlayer* m_pFoulOffender = nullptr;                  // 568
    uint8_t m_bFoulSequence = 0;                         // 572
    int32_t m_ePlacementState = PLACEMENT_STATE_ENTERED; // 576
    int32_t m_ePrevPlacementState = PLACEMENT_STATE_ENTERED;  // 580
    CTeam* m_pAwardedTeam = nullptr;                     // 584 the side that restarts
    CPlayer* m_pSetPieceTaker = nullptr;                 // 588
    int32_t m_nRestartX = 0;                             // 592
    int32_t m_nRestartZ = 0;                             // 596
    CPlayer* m_pLastScorer = nullptr;                    // 600
    int32_t m_nWallCount = 0;                            // 604
    CPlayer* m_pWall[kFieldPlayers] = {};                // 608
    int32_t m_nFramesSinceSetMatchState = 0;             // 652
    int32_t m_nClientPhaseFrames = 0;                    // 656
    int32_t m_nShootOutKicks = 0;                        // 660
    int32_t m_nShootOutResults[kShootOutRing] = {};      // 664 0 pending, 1 scored, -1 missed
    // Shoot-out takers ring (entry kicks % 10); a reserved block of the
    // stored layout, given to the penalty staging.
    int32_t m_nShootOutTakers[kShootOutRing] = {};       // 704
    // ---- offside ------------------------------------------------------------------
    CPlayer* m_pOffsideCaught = nullptr;                 // 744
    int32_t m_nOffsideLineX = 0;                         // 748
    int32_t m_nLastOffsideCheck = 0;                     // 752 -1 none
    int32_t m_nKeeperGuardWord = 0;                      // 756
    // ---- substitutions -----------------------------------------------------------
    uint8_t m_bSubstitutionsMade = 0;                    // 760 made in the screen, not applied
    int32_t m_nSubstitutionSides = 0;                    // 764 bit 0 side 0, bit 1 side 1
    uint8_t m_bSubstitutionPending = 0;                  // 768 for the next stoppage
    uint8_t m_bCPUSubstitution = 0;                      // 769 cleared with the previous byte
    int32_t m_nCommentEvent = 0;                         // 772 -1 none
    int32_t m_nHostEntranceStep = 0;                     // 776
    int32_t m_nClientEntranceStep = 0;                   // 780
    int32_t m_nClientPlacementValue = 0;                 // 784
    int32_t m_nReserved788[4] = {};                      // 788
    // ---- penalties ----------------------------------------------------------
    uint8_t m_bPenalty = 0;                              // 804
    int32_t m_nPenaltyTakerPad = 0;                      // 808
    int32_t m_nPenaltyKeeperPad = 0;                     // 812
    int32_t m_nLastPenaltyPad[2] = {};                   // 816
    int32_t m_nReserved824[2] = {};                      // 824
    // A match level after the second half goes to penalties.
    uint8_t m_bShootOutRule = 0;                         // 832
    uint8_t m_bTooFewPlayers = 0;                        // 833
    uint8_t m_ucReserved834[2] = {};                     // 834
    // ---- free kicks ---------------------------------------------------------
    int32_t m_nFreeKickKind = 0;                         // 836 1: second player beside the taker
    int32_t m_nRealtimeFreeKickType = 0;                 // 840 0 or 1
    uint8_t m_bFreeKickSetup = 0;                        // 844
    int32_t m_nWallPlacement[2] = {};                    // 848
    int32_t m_nFreeKickDefence = 0;                      // 856
    M3DXVector3 m_vReserved860;                          // 860
    uint8_t m_bPenaltySetup[2] = {};                     // 872
    int32_t m_nPenaltySetup[5] = {};                     // 876
    int32_t m_nClearance = 0;                            // 896
    // ---- controlled side's receivers (trophies) -----------------------------------
    CPlayer* m_pFoulFreeKickReceiver = nullptr;          // 900
    CPlayer* m_pCornerFirstReceiver = nullptr;           // 904
    CPlayer* m_pCornerNextReceiver = nullptr;            // 908
    CPlayer* m_pGoalKickReceiver = nullptr;              // 912
    CPlayer* m_pLostBallHeading = nullptr;               // 916
    CPlayer* m_pLostBallBehavior124 = nullptr;           // 920
    uint8_t m_bKeeperLostLongKick = 0;                   // 924

    // Every field zero (pointers null, vectors zero).
    void Clear() { *this = _TeamShareStatus(); }

    // Writes the 928-byte block; pointer slots are written as 0. Returns the
    // bytes written (kBlockSize unless the stream ran out).
    int Save(CStream& out) const;
    // Reads a 928-byte block into this record (pointers null). A short block
    // or one whose match or placement state, period, possession side,
    // shoot-out fields, wall count or comment code is out of range leaves the
    // record unchanged and returns false.
    bool Load(CStream& in);

    // ---- kick-off, staging and stoppage scenes ----
    // ---- end kick-off, staging and stoppage scenes ----

    // ---- throw-in and set-piece kick ----
    // ---- end throw-in and set-piece kick ----

    // ---- goal kick, corner, penalty ----
    // The goal-kick stoppage scene's camera point (logic position / 16) and
    // its copy, and the flag raised while the scene's arrangement stands;
    // the goal-kick pool sets them and clears the flag when the kick starts.
    uint8_t m_bGoalKickScene = 0;
    M3DXVector3 m_vGoalKickScenePoint[2];
    // A two-phone client's copy of the host's two pad gauges during a
    // penalty (virtual pads 0 and 1).
    int32_t m_nPenaltyPadGauge[2] = {0, 0};
    // ---- end goal kick, corner, penalty ----

    // ---- free kick, celebration, reposition ----
    // The player the last goal celebration was built around (the scorer);
    // null before the first one.
    CPlayer* m_pCelebratingPlayer = nullptr;
    // While non-zero the celebration's commentary streams stay silent.
    uint32_t m_uCelebrationCommentGate = 0;
    // ---- end free kick, celebration, reposition ----

    // ---- officials ----
    // ---- end officials ----

    // ---- referee pools ----
    // ---- end referee pools ----

    // ---- walk-out, half end, coach, substitution ----
    // ---- end walk-out, half end, coach, substitution ----

};
