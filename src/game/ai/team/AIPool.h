// The base of a team's 21 AI pools. A pool is one job of the team (keep the
// formation, carry the ball, mark, press, chase the ball, support, stage a
// set piece ...) with the players who currently do it. The base keeps the
// member list, makes sure a player is in at most one pool, carries the
// pool's level by which set-piece pools take players over, and offers the
// placement and reset operations every pool uses.
#pragma once

#include <cstdint>
#include <memory>

class CPlayer;
class CTeam;

// The index of a pool in CTeam::m_pAIPool.
enum AI_POOL_TYPE : int32_t {
    AI_POOL_FORMATION = 0,
    AI_POOL_DRIBBLE = 1,
    AI_POOL_TACTIC = 2,
    AI_POOL_SPEECHCONTROL = 3,
    AI_POOL_MARK = 4,
    AI_POOL_PRESS = 5,
    AI_POOL_GOFORBALL = 6,
    AI_POOL_SUPPORT = 7,
    AI_POOL_EMOTION = 8,
    AI_POOL_KICKOFF = 9,
    AI_POOL_GOALKICK = 10,
    AI_POOL_CORNERKICK = 11,
    AI_POOL_THROWIN = 12,
    AI_POOL_CARD = 13,
    AI_POOL_INTERACTION = 14,
    AI_POOL_FREEKICK = 15,
    AI_POOL_PENALTY = 16,
    AI_POOL_HALFTIME = 17,
    AI_POOL_ENTRANCE = 18,
    AI_POOL_REPOSITION = 19,
    AI_POOL_SUBSTITUTION = 20,
    AI_POOL_COUNT = 21,
};

// The eight (column, row) steps of the direction octants 0-7, used by the
// placement grid painter and the ring search.
extern const int8_t DIR_TRANSFORM[8][2];

// Placement-grid reservation radii.
enum {
    kReserveRadiusDefending = 1,
    kReserveRadiusOther = 2,
    kRingsOpenPlay = 8,
    kRingsDeadBall = 16,
};

class CAIPool {
public:
    enum { kCapacity = 11 };

    CAIPool() {}
    virtual ~CAIPool();

    // A set-piece pool places its players, chooses the taker and starts its
    // sequence here; the base does nothing.
    virtual void OnInitializeAction() {}
    // Cuts the pool's action short (emotion, half time, entrance).
    virtual void Skip() {}
    // Priority by which set-piece pools take players over.
    virtual int GetLevel() { return 0; }
    // Takes the team's player of field slot slot (moving him out of his
    // previous pool); 0 when full, the slot is outside 0-10, or he is in.
    virtual bool Add(int slot);
    // Drops the member of field slot slot; his former index, -1 when he is
    // not a member.
    virtual int Remove(int slot);
    // Empties the pool and detaches every team player who belongs to it.
    virtual void Clean();
    // The pool's per-frame work.
    virtual void Update() {}
    // Links the pool to its team and empties it.
    virtual void InitializePool(CTeam* team);
    virtual AI_POOL_TYPE GetType() = 0;

    // Restarts the pool's action timer and runs OnInitializeAction.
    void InitializeAction();
    // 1 when this pool's level is greater than level.
    bool CanCover(int level);
    // 1 when this pool's level is greater than that of the team's pool of
    // that type.
    bool CanCover(AI_POOL_TYPE type);
    // The match difficulty.
    int GetDifficult();
    // Re-runs the owning team's human-control set-up.
    void SetPlayerInputHandle(CPlayer* player);
    // Reserves a cell of the team's placement grid for the player and, with
    // move set, puts him there.
    void SelectPosition(CPlayer* player, int8_t move, int* unused1, int* unused2);
    // Clears the team's placement grid and reserves the cells of team-mates
    // in other pools.
    void InitializePositionGrid();
    // Forwards to the team manager's placement state.
    void SetPlacementState(int state);
    // Puts a player at rest: stand, command Wait, state Wait, no velocity.
    void ResetPlayer(CPlayer* player);
    // Reservation radius of the moment (placement running or open play: 1
    // defending, 2 otherwise; else 0).
    int ReserveRadius() const;

    // The member in position i (0 .. m_iCount - 1).
    CPlayer* GetMember(int i) const { return m_ppPlayers ? m_ppPlayers[i] : nullptr; }

    CAIPool(const CAIPool&) = delete;
    CAIPool& operator=(const CAIPool&) = delete;

    float m_fTimer = 0.0f;       // frames of 33 ms since the action started
    int32_t m_iCount = 0;        // members
    int32_t m_iMaxCount = 0;     // capacity, 11
    std::unique_ptr<CPlayer*[]> m_ppPlayers;  // member pointers in joining order
    CTeam* m_pTeam = nullptr;    // the owning team
};
