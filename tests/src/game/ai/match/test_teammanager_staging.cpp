// The team manager hands every change of the match and placement state to
// both sides, which move their players into the dead-ball pools, and runs
// the computer managers on the first frame of a restart's set-up.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/setpiece/PlacementKickOffPool.h"
#include "src/game/scene/AnimationManager.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Puts both teams into open play with their players spread out, then pushes the match through a
// change of state and reads where the players and counters ended up. The tests write share and the
// match info directly to choose the starting point, call tm to make the change, and compare pools,
// positions and flags. A restart begins with SetMatchState; where that does not already leave the
// placement pending, SetPlacementState has to follow. Tests that loop over several cases call
// SetUp again, so each case starts from the same values.
class StagingDriverTest : public ContactTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: host, device, the teams, share and tm are not declared
        // in this class, and the lines below write to them.
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_bStoppageScenes = 0;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        t0->m_bSide = 0;
        t1->m_bSide = 1;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                // Each player gets a place of his own, with the teams on opposite halves: slot 0
                // of t0 stands at (20000, -20000) and slot 10 at (100000, 20000), while t1 has the
                // same z values with x negated.
                p->SetPosition(M3DXVector3((t == t0 ? 1 : -1) * (20000 + 8000 * s), 0, 4000 * s - 20000));
            }
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        tm->GetPVManager()->CleanFoundConditon();
    }
    // Counts from the player's side, by the pool pointer in his move. The pool's own m_iCount is a
    // separate record, so the throw-in test checks that both agree.
    int InPool(CTeam* t, AI_POOL_TYPE type)
    {
        int n = 0;
        for (int s = 0; s < CTeam::kFieldPlayers; ++s)
            if (t->GetPlayer(s)->m_Move.m_pPool == t->GetPool(type))
                ++n;
        return n;
    }
};

TEST_F(StagingDriverTest, AThrowInPassesBothSidesThroughTheEmotionPoolIntoTheThrowInPool)
{
    for (AI_TYPE type : {AI_TYPE_PLAYERS_ONLY, AI_TYPE_NORMAL}) {
        SCOPED_TRACE(type);
        // gtest has already called SetUp once; calling it again gives the second AI type a fresh
        // start instead of players left in the throw-in pool.
        SetUp();
        device->GetMatchInfo()->m_nAIType = type;
        tm->SetMatchState(MATCH_STATE_THROW_IN, t0, 30000, 86016);
        for (CTeam* t : {t0, t1}) {
            EXPECT_EQ(11, InPool(t, AI_POOL_EMOTION)) << t->m_iTeamIndex;
            EXPECT_EQ(11, t->GetPool(AI_POOL_EMOTION)->m_iCount) << t->m_iTeamIndex;
        }
        tm->SetPlacementState(PLACEMENT_STATE_PENDING);
        // The thrower: the outfield player nearest the spot.
        CPlayer* thrower = share->m_pSetPieceTaker;
        ASSERT_NE(nullptr, thrower);
        EXPECT_EQ(t0, thrower->m_pTeam);
        EXPECT_EQ(t0->GetPool(AI_POOL_THROWIN), thrower->m_Move.m_pPool);
        EXPECT_EQ(t1->GetPool(AI_POOL_THROWIN), P(1, 1)->m_Move.m_pPool);
        for (CTeam* t : {t0, t1})
            EXPECT_EQ(0, InPool(t, AI_POOL_EMOTION)) << t->m_iTeamIndex;
    }
}

TEST_F(StagingDriverTest, AKickOffPutsBothSidesIntoTheKickOffPoolAndStagesIt)
{
    for (AI_TYPE type : {AI_TYPE_PLAYERS_ONLY, AI_TYPE_NORMAL}) {
        SCOPED_TRACE(type);
        SetUp();
        device->GetMatchInfo()->m_nAIType = type;
        // Unlike the throw-in, a kick-off needs no second call: SetMatchState alone leaves the
        // placement pending and the players in their pool.
        tm->SetMatchState(MATCH_STATE_KICK_OFF, t0, 0, 0);
        EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
        for (CTeam* t : {t0, t1})
            EXPECT_EQ(11, InPool(t, AI_POOL_KICKOFF)) << t->m_iTeamIndex;
        // Side 0 attacks -x: slot 10 kicks off, slot 9 assists.
        EXPECT_EQ(P(0, 10), share->m_pSetPieceTaker);
        EXPECT_EQ(0, P(0, 10)->m_Move.m_vPos.x);
        EXPECT_EQ(-1536, P(0, 10)->m_Move.m_vPos.z);
        EXPECT_EQ(0, P(0, 9)->m_Move.m_vPos.x);
        EXPECT_EQ(5120, P(0, 9)->m_Move.m_vPos.z);
        // The two slot 0 players stand mirrored in x, which ties side 0 to the +x end.
        EXPECT_EQ(135168, P(0, 0)->m_Move.m_vPos.x);
        EXPECT_EQ(-135168, P(1, 0)->m_Move.m_vPos.x);
        // Open play lets the kick-off pool go.
        tm->SetMatchState(MATCH_STATE_NORMAL, t0, 0, 0);
        for (CTeam* t : {t0, t1})
            EXPECT_EQ(0, t->GetPool(AI_POOL_KICKOFF)->m_iCount) << t->m_iTeamIndex;
    }
}

TEST_F(StagingDriverTest, AKickOffAfterASubstitutionKeepsItsPlayers)
{
    // Written straight into the record so that the substitution is the state SetMatchState leaves.
    // Coming from there, the goal skips the emotion pool.
    share->m_eMatchState = MATCH_STATE_SUBSTITUTION;
    tm->SetMatchState(MATCH_STATE_GOAL, t1, 0, 0);
    EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
    for (CTeam* t : {t0, t1}) {
        EXPECT_EQ(11, InPool(t, AI_POOL_KICKOFF)) << t->m_iTeamIndex;
        EXPECT_EQ(0, InPool(t, AI_POOL_EMOTION)) << t->m_iTeamIndex;
    }
    // With no taker the right-hand value is null, so the check fails without reading through the
    // pointer.
    EXPECT_EQ(t1, share->m_pSetPieceTaker ? share->m_pSetPieceTaker->m_pTeam : nullptr);
}

TEST_F(StagingDriverTest, TheComputerManagersPlanOnTheSetUpsFirstFrameOnly)
{
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;  // not a training
    // 12000 units make one match minute: this time is the 80 that the expected CPUMentality calls
    // below are given.
    share->m_uMatchTime = 80 * 12000;
    t0->m_iGoals = 0;
    t1->m_iGoals = 3;
    share->m_eMatchState = MATCH_STATE_GOAL_KICK;
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    // UpdatePlacement counts this up, so starting at 0 makes the next call frame 1.
    share->m_nFramesSinceSetMatchState = 0;
    t0->SetTeamMentality(2);
    t1->SetTeamMentality(2);
    tm->UpdatePlacement();  // frame 1 of the set-up
    // Each side is judged from its own view: the goal difference is 0 - 3 = -3 for t0 and 3 for
    // t1, and the two ranks swap places.
    EXPECT_EQ(CTeam::CPUMentality(80, -3, t0->m_TeamInfo.Rank(), t1->m_TeamInfo.Rank()), t0->GetTeamMentality());
    EXPECT_EQ(CTeam::CPUMentality(80, 3, t1->m_TeamInfo.Rank(), t0->m_TeamInfo.Rank()), t1->GetTeamMentality());
    // Makes sure the plan for t0 differs from the 2 set beforehand; otherwise a value nobody
    // touched would pass as well.
    EXPECT_NE(2, t0->GetTeamMentality());
    t0->SetTeamMentality(2);
    t1->SetTeamMentality(2);
    tm->UpdatePlacement();  // frame 2: nothing
    EXPECT_EQ(2, t0->GetTeamMentality());
    EXPECT_EQ(2, t1->GetTeamMentality());
    // Open play: the managers wait for a stoppage.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    // The counter is back at 0, so only the match state can keep the managers from planning.
    share->m_nFramesSinceSetMatchState = 0;
    tm->UpdatePlacement();
    EXPECT_EQ(2, t0->GetTeamMentality());
}

TEST_F(StagingDriverTest, AComputerManagersChangeDoesNotHoldTheRestartItWasPlannedIn)
{
    // The computer manager planned a change on the set-up's first frame
    // (applied at once, pending for the next stoppage's scene); a change the
    // user planned waits for its scene.
    for (const int cpu : {1, 0}) {
        SCOPED_TRACE(cpu);
        SetUp();
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        share->m_eMatchState = MATCH_STATE_GOAL;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        share->m_nFramesSinceSetMatchState = 1;
        share->m_bSubstitutionPending = 1;
        share->m_bCPUSubstitution = (uint8_t)cpu;
        // Starting from 1, these 68 calls bring the frame count to 69, and the call after the loop
        // is frame 70.
        for (int n = 2; n < 70; ++n)
            tm->UpdatePlacement();
        EXPECT_EQ(1, share->m_bSubstitutionPending);  // announced on frame 70
        tm->UpdatePlacement();
        EXPECT_EQ(cpu ? 0 : 1, share->m_bSubstitutionPending);
        // The marker is dropped in both cases, even when the substitution itself stays pending.
        EXPECT_EQ(0, share->m_bCPUSubstitution);
    }
}

TEST_F(StagingDriverTest, AfterTheBreakEverybodyTakesPartInTheKickOffAgain)
{
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    share->m_eMatchState = MATCH_STATE_HALF_END;
    tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    // With everyone out of play first, the full kick-off pools below show that the resume brought
    // the players back.
    for (CTeam* t : {t0, t1})
        for (int s = 0; s < CTeam::kFieldPlayers; ++s)
            ASSERT_EQ(PLAYER_CONTROL_NONE, t->GetPlayer(s)->m_nControl);
    tm->ResumeAfterBreak();
    EXPECT_EQ(MATCH_PERIOD_SECOND_HALF, share->m_nPeriod);
    EXPECT_EQ(MATCH_STATE_KICK_OFF, share->m_eMatchState);
    EXPECT_EQ(1, t0->m_bSide);  // the sides changed ends
    EXPECT_EQ(0, t1->m_bSide);
    for (CTeam* t : {t0, t1})
        EXPECT_EQ(11, InPool(t, AI_POOL_KICKOFF)) << t->m_iTeamIndex;
    ASSERT_NE(nullptr, share->m_pSetPieceTaker);
    EXPECT_EQ(0, share->m_pSetPieceTaker->m_Move.m_vPos.x);
    EXPECT_EQ(-1536, share->m_pSetPieceTaker->m_Move.m_vPos.z);
}

TEST_F(StagingDriverTest, TheDefendingSideShowsTheFreeKickCircleAtTheSpot)
{
    auto presenter = std::make_unique<CAnimationManager>();
    presenter->m_pTeamManager = tm.get();
    share->m_pAnimationManager = presenter.get();
    tm->SetMatchState(MATCH_STATE_FOUL_FREE_KICK, t0, 40000, -20008);
    EXPECT_EQ(0, presenter->m_nFreeKickCircleCounter);
    tm->SetPlacementState(PLACEMENT_STATE_PENDING);
    // The centre in drawing units (the spot shifted right by 4); the
    // circle runs when the defending side formed a wall.
    EXPECT_EQ(40000 >> 4, presenter->m_FreeKickCircle.x);
    // The shift rounds down for negative values: -20008 / 16 is -1250.5, so the expected z is
    // -1251, where an integer division would give -1250.
    EXPECT_EQ(-20008 >> 4, presenter->m_FreeKickCircle.z);
    EXPECT_EQ(share->m_nWallCount > 0, presenter->m_nFreeKickCircleCounter > 0) << share->m_nWallCount;
    // presenter dies at the end of this test body, before the fixture is torn down, so the shared
    // record must let go of it here.
    share->m_pAnimationManager = nullptr;
}

}  // namespace
