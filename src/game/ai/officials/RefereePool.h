// Base of the referee pools: each moves the four officials through one kind
// of match situation (walk-out, decision, restarts, half end, interaction,
// walk-back, substitution, open play). The team manager creates the
// fourteen pools, keeps exactly one active and updates it every frame.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereeTypes.h"

class CReferee;
class CTeam;
class CTeamManager;
class CKXCamera;
struct _TeamShareStatus;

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

// Gesture kinds of the Emotion command that the pools give.
enum {
    REFEREE_GESTURE_STAND = 4,          // stand in place
    REFEREE_GESTURE_KICK_OFF = 5,       // kick-off signal
    REFEREE_GESTURE_POINT = 8,          // point at the spot
    REFEREE_GESTURE_WALK_POINT = 12,    // point while walking toward the spot
    REFEREE_GESTURE_FOUL_FLAG = 14,     // linesman flags a foul
    REFEREE_GESTURE_OFFSIDE = 15,       // linesman flags offside
    REFEREE_GESTURE_THROW_IN = 16,
    REFEREE_GESTURE_GOAL_KICK = 17,
    REFEREE_GESTURE_CORNER = 18,
};

class CRefereePool {
public:
    // Facings used by the pools: 0 looks toward -z, 32768 toward +z.
    enum {
        kFaceMinusZ = 0,
        kFacePlusZ = 32768,
        kLinesman1Z = -88064,   // linesman 1's touch line
        kLinesman2Z = 88064,    // linesman 2's touch line
        kFourthZ = -130816,     // the fourth official beside the pitch
    };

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

protected:
    // Links and match facts read through the team manager (null / 0 without one).
    _TeamShareStatus* ShareStatus() const;
    int MatchState() const;
    int PlacementState() const;
    CKXCamera* Camera() const;
    // The side stored with the current match state, and its side flag (1
    // when it attacks +x).
    CTeam* SetPieceTeam() const;
    int SetPieceSide() const;
    // The logic frame's length in milliseconds.
    static int FrameTime();

    // The official's command / state marked complete when he has one.
    static void CompleteCommand(CReferee* r);
    static void CompleteState(CReferee* r);
    // The Emotion command of the given kind at a point.
    static void GiveGesture(CReferee* r, int kind, const M3DXVector3& point);
    // Moves an official at once (no run): reset first when asked, then the
    // position and, unless angle is negative, the facing.
    static void PlaceOfficial(CReferee* r, int x, int z, int angle, bool reset);
    // Every official a standing gesture at his own position; the chief the
    // given kind.
    void GiveStandingGestures(int chiefKind);
    // Lowers the chief's signal flag once his gesture has played. An
    // official without a state (switched off) counts as having finished.
    void LowerSignalFlagAfterGesture();
    // Offside lines (absolute x) of side 0 and side 1.
    int OffsideLine(int side) const;
};
