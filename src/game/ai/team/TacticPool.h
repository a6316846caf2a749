// The tactic pool: a set attacking or defending move staged by a few
// chosen players. The match never starts a tactic (nothing fills the pool),
// so in a match the pool only counts its re-activation delays down; the
// operations below keep the move working for a caller that does start one.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Per member position: where a tactic sends him.
struct _TacticMember {
    M3DXVector3 m_vTarget;
    int32_t m_bArrived = 0;
    float m_fWait = 0.0f;  // nominal frames; -1 waits for good
};

// What a caller hands a new member: his target point (optional).
struct _TacticPlayerParam {
    M3DXVector3 m_vPoint;
};

class CTacticPool : public CAIPool {
public:
    enum {
        kLevel = 0,
        kCapacity = 11,
        kTactics = 6,
        kNoTactic = -1,
        // Tactic values.
        kTacticAllowed = 0,
        kTacticNotAllowed = 1,
        kTacticNotApplicable = -1,
    };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_TACTIC; }
    using CAIPool::Add;
    // The base Add; the new member waits -1 (tactics 2 and 5), 20 (tactic
    // 4) or 50 frames once there, and runs to the parameter's point when
    // one is given.
    bool Add(int slot, const _TacticPlayerParam* param);
    int Remove(int slot) override;
    void Clean() override;

    // Every delay but the running tactic's drops by 1, not below 0.
    void UpdateTacticDelay();
    // Ends the running tactic (giving it its re-activation delay) and
    // starts type; -1 ends without a new one and empties the pool.
    void SetTacticPoolType(int type);
    // The delay a tactic gets when it ends.
    void SetTacticDelay(int tactic);
    // No members, or every member's wait has run out.
    bool IsTacticComplete() const;
    // Tactic t allowed now: its value is 0 and its delay has run out (or
    // the team plays with a human pad).
    bool CanActivceTactic(int t);
    int GetAttackTacticValue(int t) const;
    // Draws which tactics the team may use now (t: the one a human side
    // asks for).
    void SetAttackTacticValue(int t);

    int32_t m_iTacticValue[kTactics] = {};  // 0 allowed, 1 not allowed, -1 not applicable
    int32_t m_iTacticDelay[kTactics] = {};  // re-activation delays in frames
    int32_t m_iTacticType = kNoTactic;      // running tactic 0-5, -1 none
    _TacticMember m_Members[kCapacity];     // by member position

private:
    // Runs member i to his target; true once he is there.
    bool UpdateTacticPlayer(int i);
};
