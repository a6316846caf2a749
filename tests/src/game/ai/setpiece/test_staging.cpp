// What every restart pool shares: a pool without members does nothing, a
// pool whose match state has passed empties itself on its next update (the
// corner pool keeps its players until its ball is dealt with), and the
// base services of a pool.
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/setpiece/PlacementKickOffPool.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Pairs a pool with one match state it works in. A pool that serves two states takes two rows, as
// the kick-off pool does for the kick-off and for a goal, so loops over the table visit it once
// per state.
struct RestartPool {
    AI_POOL_TYPE slot;
    MATCH_STATE own;
};

// The restart pools and a match state each serves.
const RestartPool kRestartPools[] = {
    {AI_POOL_KICKOFF, MATCH_STATE_KICK_OFF},       {AI_POOL_KICKOFF, MATCH_STATE_GOAL},
    {AI_POOL_GOALKICK, MATCH_STATE_GOAL_KICK},     {AI_POOL_CORNERKICK, MATCH_STATE_CORNER},
    {AI_POOL_THROWIN, MATCH_STATE_THROW_IN},       {AI_POOL_CARD, MATCH_STATE_CARD},
    {AI_POOL_FREEKICK, MATCH_STATE_FOUL_FREE_KICK}, {AI_POOL_FREEKICK, MATCH_STATE_OFFSIDE_FREE_KICK},
    {AI_POOL_PENALTY, MATCH_STATE_PENALTY},
};

class StagingTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        // The side flag decides who takes a kick-off:
        // InitializeActionRestartsTheStepCounterBeforeStaging relies on side 0 having flag 1 here.
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                // Gives each player a spot of his own: slot 4 of side 0 stands at (-14000, 20000),
                // his opposite number at (-14000, -20000).
                p->SetPosition(M3DXVector3(-50000 + 9000 * s, 0, t == t0 ? 20000 : -20000));
            }
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        // Side 0 is awarded every restart, so loops over both teams cover the awarded side and the
        // defending one.
        share->m_pAwardedTeam = t0;
        share->m_nRestartX = 60000;
        share->m_nRestartZ = 30000;
        ball.PutDownFootball(1000, 2000);
    }
    // Everything an update could touch.
    struct Snapshot {
        // Flat list whose order is fixed by Take(), five numbers per player and then four for the
        // ball and the match. Equality tells that something changed, not what.
        std::vector<int> values;
        bool operator==(const Snapshot& o) const { return values == o.values; }
    };
    Snapshot Take()
    {
        Snapshot s;
        for (CTeam* t : {t0, t1})
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                const CPlayer* p = t->GetPlayer(k);
                s.values.insert(s.values.end(), {p->m_Move.m_vPos.x, p->m_Move.m_vPos.z, p->m_Move.m_nAngle,
                                                 p->m_Move.m_nCommand, p->m_Move.m_nState});
            }
        // The two states are included because a pool can also act by moving the match on, without
        // touching a player or the ball.
        s.values.insert(s.values.end(), {ball.GetPosition().x, ball.GetPosition().z, share->m_eMatchState,
                                         share->m_ePlacementState});
        return s;
    }
};

TEST_F(StagingTest, APoolWithoutMembersDoesNothingEvenInItsOwnState)
{
    // Nine rows, three placement states and two teams give 54 cases of 60 updates each.
    for (const RestartPool& r : kRestartPools)
        for (PLACEMENT_STATE ps : {PLACEMENT_STATE_STOPPAGE_SCENE, PLACEMENT_STATE_PENDING, PLACEMENT_STATE_FINISHED})
            for (CTeam* t : {t0, t1}) {
                share->m_eMatchState = r.own;
                share->m_ePlacementState = ps;
                CAIPool* pool = t->GetPool(r.slot);
                pool->Clean();
                // Read after Clean(), as is the snapshot, so that only changes made by Update()
                // count.
                const float timer = pool->m_fTimer;
                const Snapshot before = Take();
                // Repeated so that a countdown or a delayed step would have time to show, which a
                // single update could miss.
                for (int i = 0; i < 60; ++i)
                    pool->Update();
                EXPECT_TRUE(before == Take()) << "pool " << r.slot << " state " << r.own << " placement " << ps;
                EXPECT_EQ(timer, pool->m_fTimer) << "pool " << r.slot;
                EXPECT_EQ(0, pool->m_iCount) << "pool " << r.slot;
            }
}

TEST_F(StagingTest, APoolWhoseStateHasPassedEmptiesItselfOnItsNextUpdate)
{
    for (const RestartPool& r : kRestartPools) {
        if (r.slot == AI_POOL_CORNERKICK)
            continue;  // waits for its ball
        // None of these states appears in kRestartPools, so each one is foreign to whichever pool
        // is tested.
        for (MATCH_STATE next : {MATCH_STATE_NORMAL, MATCH_STATE_DECISION, MATCH_STATE_HALF_END})
            for (CTeam* t : {t0, t1}) {
                share->m_eMatchState = r.own;
                share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
                CAIPool* pool = t->GetPool(r.slot);
                pool->Clean();
                // Members join while the pool's own state still holds. The assertion matters: if
                // Add() failed, the count of 0 expected below would prove nothing.
                for (int s : {1, 4, 7})
                    ASSERT_TRUE(pool->Add(s));
                share->m_eMatchState = next;
                pool->Update();
                EXPECT_EQ(0, pool->m_iCount) << "pool " << r.slot << " after " << r.own << " -> " << next;
                // Membership is held on both ends, so the player's pointer back to the pool must
                // be cleared along with the count.
                for (int s : {1, 4, 7})
                    EXPECT_EQ(nullptr, t->GetPlayer(s)->m_Move.m_pPool) << "pool " << r.slot << " slot " << s;
            }
    }
}

TEST_F(StagingTest, CleaningAPoolReleasesOnlyItsOwnMembers)
{
    // The half-time pool answers the emotion pool's type; cleaning one must
    // not release the other's players.
    CAIPool* emotion = t0->GetPool(AI_POOL_EMOTION);
    CAIPool* halfTime = t0->GetPool(AI_POOL_HALFTIME);
    // This equality is the premise: with different types, a Clean() that picked players by type
    // would pass too.
    ASSERT_EQ(emotion->GetType(), halfTime->GetType());
    emotion->Add(2);
    halfTime->Add(3);
    halfTime->Clean();
    EXPECT_EQ(emotion, P(0, 2)->m_Move.m_pPool);
    EXPECT_EQ(1, emotion->m_iCount);
    EXPECT_EQ(nullptr, P(0, 3)->m_Move.m_pPool);
}

TEST_F(StagingTest, InitializeActionRestartsTheStepCounterBeforeStaging)
{
    CPlacementKickOffPool* pool = static_cast<CPlacementKickOffPool*>(t0->GetPool(AI_POOL_KICKOFF));
    share->m_eMatchState = MATCH_STATE_KICK_OFF;
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    t0->AssignAllPlayerToPool(AI_POOL_KICKOFF, 1, 0);
    // Any value other than 0 would do; it makes the restart visible.
    pool->m_fTimer = 300.0f;
    pool->InitializeAction();
    EXPECT_EQ(0.0f, pool->m_fTimer);
    EXPECT_EQ(P(0, 9), share->m_pSetPieceTaker);  // staged: side flag 1 kicks with slot 9
}

TEST_F(StagingTest, ResetPlayerLeavesHimStandingStill)
{
    CPlayer* p = P(0, 6);
    p->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    // Speed and velocity start away from zero so that the zeros expected below must come from
    // ResetPlayer(). The test never adds him to the pool, so the call does not depend on
    // membership.
    p->m_Move.m_vVelocity = M3DXVector3(300, 0, -200);
    p->m_Move.m_nSpeed = 500;
    t0->GetPool(AI_POOL_KICKOFF)->ResetPlayer(p);
    EXPECT_EQ(PLAYER_COMMAND_WAIT, p->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_EQ(0, p->m_Move.m_vVelocity.x);
    EXPECT_EQ(0, p->m_Move.m_vVelocity.z);
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
    EXPECT_EQ(0, p->m_Move.m_nBehavior);
}

}  // namespace
