// The reposition pool: every player is sent to his place for the restart
// (walking on the spot when near), the scene chosen for the restart (a
// goal's keeper scenes without repeat, a pass that went out, a goal kick
// without a scene), the scene's actor and his turn, the hand-back when the
// actor is done or a coach's time is up, and the pool emptying itself.
#include <cstdlib>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/scene/Coach.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

// Stages the walk back between a stoppage and its restart and watches who is sent where, which
// scene is picked and when the phase ends. The two teams' pools share the scene number, its actor
// and a forced scene as static fields, which outlive a test and are therefore reset in SetUp.
// Reposition records the coming restart and starts both pools; Update then runs until the actor or
// the time is done and the placement becomes finished. Found flags and the foul or offside players
// must be set before the pools start, because the scene is chosen there.
class RepositionTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        device->GetMatchInfo()->m_bStoppageScenes = 1;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_nBaseCol = (int8_t)(-12 + s);
                p->m_nBaseRow = (int8_t)(s % 5 - 2);
                p->SetPosition(M3DXVector3(t->ConvertPos(-30000 + 8000 * s), 0, 4000 * s - 20000));
            }
        // Starts the variant cycles afresh, which the goal test needs to see 35 and 36 once each
        // in its first two rounds.
        tm->GetPVManager()->ResetCycles();
        CPlacementReposition::s_RP_type = 0;
        CPlacementReposition::s_pPVPlayer = nullptr;
        CPlacementReposition::s_ForcedPV = 0;
        share->m_eMatchState = MATCH_STATE_REPOSITION;
        share->m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
        share->m_pLastBallOwner = P(0, 7);
        share->m_nRestartX = 20000;
        share->m_nRestartZ = -5000;
    }
    CPlacementReposition* Pool(CTeam* t)
    {
        return static_cast<CPlacementReposition*>(t->GetPool(AI_POOL_REPOSITION));
    }
    // The walk-back toward the restart `next` for `team`: both pools stage
    // (team 1's chooses the scene).
    void Reposition(MATCH_STATE next, CTeam* team)
    {
        // The pools take the coming restart from here when they start, so it has to be written
        // first.
        tm->m_PendingDecision.m_eNextState = next;
        tm->m_PendingDecision.m_pTeam = team;
        // An earlier scene may have left the placement finished; tests that stage several in a row
        // need it back.
        share->m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
        Pool(t0)->InitializeAction();
        Pool(t1)->InitializeAction();
    }
    void Found(PV_FOUND_CONDITION f) { tm->GetPVManager()->SetPVFoundCondition(f, true); }
};

TEST_F(RepositionTest, PlayersAreSentToTheirPlacesAndNearOnesWalkOnTheSpot)
{
    // Player 3 stands 40,000 from his place, player 4 60,000.
    Reposition(MATCH_STATE_GOAL, t1);
    for (CTeam* t : {t0, t1}) {
        CPlayer* keeper = t->GetPlayer(0);
        EXPECT_EQ(t->m_bSide == 1 ? -135168 : 135168, keeper->m_vRepositionTarget.x);
        EXPECT_EQ(0, keeper->m_vRepositionTarget.z);
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t->GetPlayer(s);
            // After a goal: the kick-off places of the formation.
            EXPECT_EQ(t->GetPlayerInitalPosX(p->m_nBaseCol, p->m_nBaseRow, 0), p->m_vRepositionTarget.x);
            EXPECT_EQ(t->GridToPos(p->m_nBaseRow), p->m_vRepositionTarget.z);
            EXPECT_EQ(0, p->m_vRepositionTarget.y);
        }
    }
    // 49152 still counts as near and 60000 does not, so the limit lies between them and 49152
    // itself is included.
    const struct {
        int offset;
        int command;
    } cases[] = {{40000, PLAYER_COMMAND_EMOTION}, {49152, PLAYER_COMMAND_EMOTION}, {60000, PLAYER_COMMAND_RUNTO}};
    for (const auto& c : cases) {
        CPlayer* p = P(0, 3);
        const M3DXVector3 target = p->m_vRepositionTarget;
        // The offset lies along z alone, so it is the whole distance to the place.
        p->SetPosition(M3DXVector3(target.x, 0, target.z + c.offset));
        // Decides the command again from where he stands now; without it he would keep the one
        // given before he was moved.
        Pool(t0)->SetPlayerPosition();
        EXPECT_EQ(c.command, p->m_Move.m_nCommand) << c.offset;
        if (c.command == PLAYER_COMMAND_EMOTION) {
            EXPECT_EQ(14, p->m_CmdEmotion.m_nEmotion);
        } else {
            EXPECT_EQ(target.x, p->m_CmdRunTo.m_vDest.x);
            EXPECT_EQ(target.z, p->m_CmdRunTo.m_vDest.z);
            EXPECT_EQ(0, p->m_CmdRunTo.m_nRunType);
            EXPECT_EQ(1, p->m_CmdRunTo.m_nAutoTurn);
        }
    }
}

TEST_F(RepositionTest, AGoalPlaysTheKeeperScenes35And36WithoutRepeat)
{
    std::multiset<int> seen;
    for (int i = 0; i < 4; ++i) {
        Found(PV_FOUND_GOAL);
        Reposition(MATCH_STATE_GOAL, t1);
        seen.insert(CPlacementReposition::s_RP_type);
        // Two rounds use up both variants; four rounds make two full cycles, hence the counts of 2
        // at the end.
        if (i == 1) {
            EXPECT_EQ(1u, seen.count(35));
            EXPECT_EQ(1u, seen.count(36));
        }
        // Scene 35 is the conceding keeper's, 36 the scorers' keeper's.
        CPlayer* actor = static_cast<CPlayer*>(CPlacementReposition::s_pPVPlayer);
        ASSERT_NE(nullptr, actor);
        // The scene number decides actor and gesture together: 35 is team 1's keeper with kind 25,
        // 36 is team 0's keeper with kind 44.
        EXPECT_EQ(CPlacementReposition::s_RP_type == 35 ? P(1, 0) : P(0, 0), actor);
        EXPECT_EQ(PLAYER_COMMAND_EMOTION, actor->m_Move.m_nCommand);
        EXPECT_EQ(CPlacementReposition::s_RP_type == 35 ? 25 : 44, actor->m_CmdEmotion.m_nEmotion);
        EXPECT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState);
    }
    EXPECT_EQ(2u, seen.count(35));
    EXPECT_EQ(2u, seen.count(36));
}

TEST_F(RepositionTest, AThrowInAfterAPassPlaysAKickOutSceneOfTheOtherSidesChaser)
{
    Found(PV_FOUND_PASS);
    Reposition(MATCH_STATE_THROW_IN, t0);
    const int scene = CPlacementReposition::s_RP_type;
    EXPECT_GE(scene, 3);
    EXPECT_LE(scene, 7);
    CPlayer* actor = static_cast<CPlayer*>(CPlacementReposition::s_pPVPlayer);
    ASSERT_NE(nullptr, actor);
    EXPECT_EQ(t1, actor->m_pTeam);
    // Indexed by scene: 3 gives 23, 4 gives 30, 5 gives 32, 6 and 7 give 23. The first three
    // entries just fill the places below scene 3.
    const int kinds[] = {0, 0, 0, 23, 30, 32, 23, 23};
    EXPECT_EQ(kinds[scene], actor->m_CmdEmotion.m_nEmotion);
}

TEST_F(RepositionTest, AGoalKickWithoutASceneHandsBackAtOnce)
{
    Reposition(MATCH_STATE_GOAL_KICK, t0);
    EXPECT_EQ(0, CPlacementReposition::s_RP_type);
    EXPECT_EQ(nullptr, CPlacementReposition::s_pPVPlayer);
    // No Update has run: with nobody to wait for, the start of the pools ends the phase itself.
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
}

TEST_F(RepositionTest, TheRestartChoosesTheSceneWhenNoConditionApplies)
{
    const struct {
        MATCH_STATE next;
        std::set<int> scenes;
    } cases[] = {
        {MATCH_STATE_THROW_IN, {10, 13, 14, 17, 18, 19}},
        {MATCH_STATE_OFFSIDE_FREE_KICK, {8}},
        {MATCH_STATE_FOUL_FREE_KICK, {2, 9, 13, 14, 15, 16, 17, 18, 19, 21, 33}},
        {MATCH_STATE_PENALTY, {13, 14}},
        {MATCH_STATE_CARD, {11}},
        {MATCH_STATE_CORNER, {13, 14, 15, 16, 17, 18, 19, 20, 22, 24}},
    };
    // The card and offside scenes take these two players as their actors, so they are named before
    // the pools start.
    share->m_pFoulOffender = P(1, 6);
    share->m_pOffsideCaught = P(0, 9);
    for (const auto& c : cases)
        for (int i = 0; i < 6; ++i) {
            // No flag is raised, so the restart alone decides. Six tries sample the choice: each
            // pick must be in the set, but not every member has to turn up.
            Reposition(c.next, t0);
            EXPECT_EQ(1u, c.scenes.count(CPlacementReposition::s_RP_type)) << c.next;
            EXPECT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState);
        }
    // The offside player turns away and shows kind 43.
    Reposition(MATCH_STATE_OFFSIDE_FREE_KICK, t0);
    EXPECT_EQ(share->m_pOffsideCaught, CPlacementReposition::s_pPVPlayer);
    EXPECT_EQ(43, share->m_pOffsideCaught->m_CmdEmotion.m_nEmotion);
}

TEST_F(RepositionTest, ThePlayersSceneEndsWithHisCommandAndHandsBack)
{
    share->m_pFoulOffender = P(1, 6);
    Reposition(MATCH_STATE_CARD, t0);  // scene 11: the fouler, kind 34
    CPlayer* actor = P(1, 6);
    ASSERT_EQ(actor, CPlacementReposition::s_pPVPlayer);
    EXPECT_EQ(34, actor->m_CmdEmotion.m_nEmotion);
    // He turned a quarter from the direction to his place.
    const M3DXVector3 to = actor->m_vRepositionTarget, at = actor->m_Move.m_vPos;
    // 0x3FFF is a quarter of the 0x10000 circle less one unit, and the mask wraps negative
    // results: a direction of 0 gives 0xC001.
    EXPECT_EQ((CVectorHelper::DegreeFromCoordinate(to.x - at.x, to.z - at.z) - 0x3FFF) & 0xFFFF,
              actor->m_Move.m_nAngle);
    // Team-mates who have arrived turn to the ball.
    CPlayer* mate = P(1, 2);
    mate->m_pCurCommand->SetComplete(true);
    // The mate's finished command does not end the scene, which waits for the actor alone.
    Pool(t0)->Update();
    Pool(t1)->Update();
    EXPECT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState);
    EXPECT_EQ(PLAYER_COMMAND_TURNON, mate->m_Move.m_nCommand);
    actor->m_pCurCommand->SetComplete(true);
    // Team 0's pool ends the scene though the actor plays for team 1, because both pools watch the
    // same shared actor.
    Pool(t0)->Update();
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
    EXPECT_EQ(nullptr, CPlacementReposition::s_pPVPlayer);
    EXPECT_EQ(0, CPlacementReposition::s_RP_type);
}

TEST_F(RepositionTest, ACoachSceneLasts200PoolUpdates)
{
    if (!t1->m_pCoach)
        GTEST_SKIP() << "no coach in this match set-up";
    // A goal kick without a found flag has no scene, so 37 can come just from this forced value.
    // It is spent once used, which the check after the start shows.
    CPlacementReposition::s_ForcedPV = 37;  // the other side's coach
    Reposition(MATCH_STATE_GOAL_KICK, t0);
    EXPECT_EQ(0, CPlacementReposition::s_ForcedPV);
    ASSERT_EQ(37, CPlacementReposition::s_RP_type);
    ASSERT_EQ(t1->m_pCoach.get(), CPlacementReposition::s_pPVPlayer);
    // The coach's order may still be waiting or already be running, so the pending one counts
    // first and the current one otherwise.
    const int cmd = t1->m_pCoach->m_nPendingCommand ? t1->m_pCoach->m_nPendingCommand : t1->m_pCoach->GetCurCommand();
    EXPECT_TRUE(cmd == 8 || cmd == 11) << cmd;
    // Each frame counts twice, once per pool: 99 frames give 198 updates, and the two calls after
    // the loop bring 200.
    for (int frame = 1; frame < 100; ++frame) {
        Pool(t0)->Update();
        Pool(t1)->Update();
        ASSERT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState) << frame;
    }
    Pool(t0)->Update();
    Pool(t1)->Update();
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
    EXPECT_EQ(nullptr, CPlacementReposition::s_pPVPlayer);
}

TEST_F(RepositionTest, LeavingTheRepositionEmptiesThePool)
{
    Pool(t0)->Add(3);
    Pool(t0)->Add(4);
    share->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    Pool(t0)->Update();
    EXPECT_EQ(0, Pool(t0)->m_iCount);
    // Leaving the pool must also clear the player's own pointer to it.
    EXPECT_EQ(nullptr, P(0, 3)->m_Move.m_pPool);
}

TEST_F(RepositionTest, TheMatchWalksBackPlaysTheSceneAndGoesOnToTheRecordedRestart)
{
    share->m_eMatchState = MATCH_STATE_DECISION;
    share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    share->m_pFoulOffender = P(1, 6);
    share->m_pFouledPlayer = P(0, 5);
    // The restart that follows the scene is recorded here; the last checks expect its state, team
    // and x once the scene is over.
    tm->m_PendingDecision.m_eNextState = MATCH_STATE_FOUL_FREE_KICK;
    tm->m_PendingDecision.m_pTeam = t0;
    tm->m_PendingDecision.m_nX = 30000;
    tm->m_PendingDecision.m_nZ = 10000;
    tm->SetMatchState(MATCH_STATE_REPOSITION, t0, 30000, 10000);
    ASSERT_EQ(MATCH_STATE_REPOSITION, share->m_eMatchState);
    tm->UpdatePlacement();  // the scene phase starts
    ASSERT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState);
    ASSERT_NE(0, CPlacementReposition::s_RP_type);
    ASSERT_NE(nullptr, CPlacementReposition::s_pPVPlayer);
    // Everybody has a place to go to.
    for (CTeam* t : {t0, t1})
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t->GetPlayer(s);
            if (p == CPlacementReposition::s_pPVPlayer)
                continue;
            EXPECT_TRUE(p->m_Move.m_nCommand == PLAYER_COMMAND_RUNTO || p->m_Move.m_nCommand == PLAYER_COMMAND_EMOTION)
                << s;
        }
    // The scene goes on until the actor is done.
    for (int frame = 0; frame < 10; ++frame) {
        // Ten frames give 20 pool updates, far from a coach's 200, so time cannot end the scene in
        // this loop.
        tm->UpdatePlacement();
        Pool(t0)->Update();
        Pool(t1)->Update();
        ASSERT_EQ(MATCH_STATE_REPOSITION, share->m_eMatchState);
    }
    // The actor may also be a coach, so his type is checked before the cast to a player.
    if (CPlacementReposition::s_pPVPlayer->GetPersonType() == PERSON_TYPE_PLAYER) {
        CPlayer* actor = static_cast<CPlayer*>(CPlacementReposition::s_pPVPlayer);
        actor->m_pCurCommand->SetComplete(true);
        Pool(t0)->Update();
        Pool(t1)->Update();
    }
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, share->m_ePlacementState);
    // With the placement finished, this call leaves the reposition and enters the recorded
    // restart.
    tm->UpdatePlacement();
    EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, share->m_eMatchState);
    EXPECT_EQ(t0, share->m_pAwardedTeam);
    EXPECT_EQ(30000, share->m_nRestartX);
    // The next update of the pools sees the match state move on.
    Pool(t0)->Add(2);
    // Slot 2 was added just before so that the pool has a member to drop when it sees the new
    // state.
    Pool(t0)->Update();
    EXPECT_EQ(0, Pool(t0)->m_iCount);
}

}  // namespace
