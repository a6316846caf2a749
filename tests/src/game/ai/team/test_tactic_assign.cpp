// The team's choice of a set move for the tactic pool: which move starts, with
// which role players and target points, and when a running move ends.
#include <set>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/team/TacticPool.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

class TacticAssignTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        pool = static_cast<CTacticPool*>(t0->GetPool(AI_POOL_TACTIC));
        // Posts: 3 left back, 4 right back, 6 left and 7 right midfielder, 9
        // forward; everybody's active zone covers the whole pitch.
        const int posts[CTeam::kFieldPlayers] = {0, 2, 2, 1, 3, 5, 4, 7, 8, 9, 6};
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = D(s);
            p->m_nFormationPost = posts[s];
            p->m_Move.m_nTargetCol = 0;
            p->m_Move.m_nTargetRow = 0;
            p->m_nZoneBack = p->m_nZoneForward = p->m_nZoneSide1 = p->m_nZoneSide2 = 40;
        }
        ASSERT_EQ(1, t0->m_bSide);  // team 0 attacks +x
        // The opponents between x 10,000 and 50,000; the ball in their half.
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            Put(A(s), 10000 + 4000 * (s - 1), -30000 + 6000 * s);
        ball.PutDownFootball(20000, -5000);
        Owner(D(5));
    }
    void Reset()
    {
        pool->SetTacticPoolType(CTacticPool::kNoTactic);
        for (int t = 0; t < CTacticPool::kTactics; ++t)
            pool->m_iTacticDelay[t] = 0;
    }
    bool Member(int slot) const { return D(slot)->m_Move.m_pPool == pool; }
    CPlayer* D(int slot) const { return t0->GetPlayer(slot); }

    CTacticPool* pool = nullptr;
};

TEST_F(TacticAssignTest, GetRolePlayerIsTheFirstSlotWithThePost)
{
    EXPECT_EQ(3, t0->GetRolePlayer(1));
    EXPECT_EQ(1, t0->GetRolePlayer(2));
    EXPECT_EQ(9, t0->GetRolePlayer(9));
    EXPECT_EQ(0, t0->GetRolePlayer(0));
    EXPECT_EQ(-1, t0->GetRolePlayer(11));
}

TEST_F(TacticAssignTest, AnAttackingTeamStartsTheAllowedMoveWithItsRolePlayers)
{
    t0->m_sTeamState = 1;
    const int deepest = 10000 + 4000 * 9;  // the opponents' last outfield player
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Reset();
        Math::SeedRandom(seed);
        t0->AssignTacticPlayer();
        const int type = pool->m_iTacticType;
        if (type == CTacticPool::kNoTactic) {
            EXPECT_EQ(0, pool->m_iCount);
            continue;
        }
        seen.insert(type);
        EXPECT_EQ(CTacticPool::kTacticAllowed, pool->GetAttackTacticValue(type)) << seed;
        EXPECT_FALSE(Member(5)) << "the ball owner stays out";
        switch (type) {
        case 3:  // the left back (ball at -z) runs up his wing, 20,000 beyond the ball
            ASSERT_EQ(1, pool->m_iCount);
            EXPECT_TRUE(Member(3));
            EXPECT_EQ(20000 + 20000, pool->m_Members[0].m_vTarget.x);
            EXPECT_EQ(D(3)->m_Move.m_vPos.z, pool->m_Members[0].m_vTarget.z);
            break;
        case 0:  // both wide midfielders cut in short of the last defender
            ASSERT_EQ(2, pool->m_iCount);
            EXPECT_TRUE(Member(6) && Member(7));
            EXPECT_EQ(deepest - 4096, pool->m_Members[0].m_vTarget.x);
            EXPECT_EQ(D(pool->GetMember(0)->m_nSlot)->m_Move.m_vPos.z / 2, pool->m_Members[0].m_vTarget.z);
            break;
        case 1:  // the forward onto the last defender's shoulder
            ASSERT_EQ(1, pool->m_iCount);
            EXPECT_TRUE(Member(9));
            EXPECT_EQ(deepest - 2048, pool->m_Members[0].m_vTarget.x);
            break;
        case 2:  // the forward comes short toward the ball
            ASSERT_EQ(1, pool->m_iCount);
            EXPECT_TRUE(Member(9));
            EXPECT_EQ(20000 + 8000, pool->m_Members[0].m_vTarget.x);
            EXPECT_EQ(-5000, pool->m_Members[0].m_vTarget.z);
            break;
        default:
            ADD_FAILURE() << "a defending move while attacking: " << type;
        }
    }
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), seen);
}

TEST_F(TacticAssignTest, ADefendingTeamDropsOrTucksInAndEndsTheMoveOnWinningTheBall)
{
    t0->m_sTeamState = -1;
    Owner(A(5));
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Reset();
        Math::SeedRandom(seed);
        t0->AssignTacticPlayer();
        const int type = pool->m_iTacticType;
        if (type == CTacticPool::kNoTactic)
            continue;
        seen.insert(type);
        ASSERT_EQ(2, pool->m_iCount) << type;
        if (type == 4)
            EXPECT_TRUE(Member(3) && Member(4));
        else
            EXPECT_TRUE(Member(6) && Member(7));
    }
    EXPECT_EQ((std::set<int>{4, 5}), seen);
    // A running defending move ends (the players leave the pool) once the team
    // has the ball, and no new one starts in that frame.
    for (uint32_t seed = 1; pool->m_iTacticType == CTacticPool::kNoTactic && seed <= 100; ++seed) {
        Reset();
        Math::SeedRandom(seed);
        t0->AssignTacticPlayer();
    }
    ASSERT_NE(CTacticPool::kNoTactic, pool->m_iTacticType);
    t0->m_sTeamState = 1;
    t0->AssignTacticPlayer();
    EXPECT_EQ(CTacticPool::kNoTactic, pool->m_iTacticType);
    EXPECT_EQ(0, pool->m_iCount);
}

TEST_F(TacticAssignTest, NoMoveWithoutAPhaseOfPlayOrWithItsPlayersOutOfTheirZones)
{
    const struct {
        int teamState, matchState;
        bool inZones;
    } cases[] = {
        {0, MATCH_STATE_NORMAL, true},
        {1, MATCH_STATE_THROW_IN, true},
        {1, MATCH_STATE_NORMAL, false},
    };
    for (const auto& c : cases) {
        t0->m_sTeamState = (int16_t)c.teamState;
        share->m_eMatchState = (MATCH_STATE)c.matchState;
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            D(s)->m_nZoneBack = D(s)->m_nZoneForward = D(s)->m_nZoneSide1 = D(s)->m_nZoneSide2 = c.inZones ? 40 : 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Reset();
            Math::SeedRandom(seed);
            t0->AssignTacticPlayer();
            EXPECT_EQ(CTacticPool::kNoTactic, pool->m_iTacticType) << c.teamState << " " << c.matchState;
            EXPECT_EQ(0, pool->m_iCount);
        }
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
}

}  // namespace
