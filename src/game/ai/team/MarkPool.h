// The mark pool: man-marking. Each member is a defender paired with one
// opposing player; every frame the pool works out where he should stand to
// mark his man (goal-side of him, on the line from the man to the team's own
// goal, closer when the man has the ball and holds it long) and turns or
// runs him there. The defence assignment fills and empties the pool.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Per member position: the marked opponent.
struct _MarkPair {
    int32_t opponentSlot = -1;
    int8_t reached = 0;  // the marker came within 5,000 of his marking position
};

class CMarkPool : public CAIPool {
public:
    enum {
        kLevel = 0,
        kCapacity = 11,
        kVarUserDefense = 446,
        kVarDefFirstPosition = 376,
        kVarMidFirstPosition = 377,
        kVarAttFirstPosition = 378,
        kParamMarkNear = 380,
        kParamMarkMin = 381,
        kParamMarkFar = 382,
        kReachedDistance = 5000,
    };

    CMarkPool();

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_MARK; }
    // Drops the member of field slot slot; the pairs after him move down
    // with the members. His former position, -1 when he was not a member.
    int Remove(int slot) override;
    using CAIPool::Add;
    // Puts the player of slot into the pool, marking the opponent of
    // opponentSlot. Refused for a computer team (or a human team without
    // "User Defense") when the opponent neither has the ball nor stands in
    // the team's penalty area, and by the base's own rules; true when he
    // was taken.
    bool Add(int slot, int opponentSlot);
    // The field slot of the member marking that opponent, -1 for none.
    int ChechEnemyInMark(int opponentSlot) const;
    // The opponent marked by the member of field slot slot, -1 for none.
    int GetPlayerMarkID(int slot) const;
    // Whether the marker of that opponent has come close to his marking
    // position since the pairing.
    bool CheckEnemyBeMarked(int opponentSlot) const;

    _MarkPair m_Pairs[kCapacity];      // by member position: the marked opponent
    M3DXVector3 m_vMarkPos[kCapacity]; // by field slot: the last marking position
    int8_t m_bHasMarkPos[kCapacity] = {};  // by field slot: m_vMarkPos is valid

private:
    // Whether the pool may keep (or take) a marker on opponent.
    bool MarkingAllowed(CPlayer* opponent);
    // One member's frame; D is the team's deepest outfield player.
    void UpdateOnePlayer(CPlayer* m, int i, CPlayer* deepest);
};
