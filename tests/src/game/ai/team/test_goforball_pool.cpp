// The go-for-ball pool: one chaser per team, his GetBall command and his
// receiver mark, the human chaser, and the refusals of Add.
#include "TeamTestFixture.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/team/GoForBallPool.h"

namespace {

class GoForBallTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_Move.m_vPos = M3DXVector3(-20000 + 3000 * s, 0, t == t0 ? -5000 : 5000);
            }
        share->m_eMatchState = MATCH_STATE_NORMAL;
        ball.PutDownFootball(0, 0);
        pool0 = static_cast<CGoForBallPool*>(t0->GetPool(AI_POOL_GOFORBALL));
        pool1 = static_cast<CGoForBallPool*>(t1->GetPool(AI_POOL_GOFORBALL));
    }
    void TearDown() override { VarsManager::setVarClamped(CGoForBallPool::kVarTeammatesGetBall, 1); }

    CGoForBallPool* pool0 = nullptr;
    CGoForBallPool* pool1 = nullptr;
};

TEST_F(GoForBallTest, PoolHoldsOneChaserAndRefusesTheSameOneTwice)
{
    ASSERT_NE(nullptr, pool0);
    EXPECT_EQ(-1, pool0->GetPlayerID());
    EXPECT_TRUE(pool0->Add(7));
    EXPECT_EQ(7, pool0->GetPlayerID());
    EXPECT_EQ(pool0, t0->GetPlayer(7)->m_Move.m_pPool);
    // Slot 7 runs GetBall; adding him again changes nothing.
    pool0->Update();
    CPlayer* p7 = t0->GetPlayer(7);
    ASSERT_EQ(PLAYER_COMMAND_GETBALL, p7->m_Move.m_nCommand);
    p7->m_CmdGetBall.m_nStep = CPlayerCmd_GetBall::STEP_RUN_GROUND;
    pool0->m_bDecided = 1;
    EXPECT_FALSE(pool0->Add(7));
    EXPECT_EQ(CPlayerCmd_GetBall::STEP_RUN_GROUND, p7->m_CmdGetBall.m_nStep);
    EXPECT_EQ(1, pool0->m_bDecided);
    EXPECT_EQ(7, pool0->GetPlayerID());
}

TEST_F(GoForBallTest, ANewChaserEndsTheOldOnesRun)
{
    CPlayer* p7 = t0->GetPlayer(7);
    pool0->Add(7);
    pool0->Update();
    ASSERT_EQ(PLAYER_COMMAND_GETBALL, p7->m_Move.m_nCommand);
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(30000, 0, 0);
    p7->SetState(PLAYER_STATE_RUNTO, &run);
    ASSERT_FALSE(p7->m_StateRunTo.IsComplete());
    // The former pool pointer stays as the player had it.
    CPlayer* p4 = t0->GetPlayer(4);
    CAIPool* before = p4->m_Move.m_pPrevPool;
    EXPECT_TRUE(pool0->Add(4));
    EXPECT_EQ(4, pool0->GetPlayerID());
    EXPECT_TRUE(p7->m_CmdGetBall.IsComplete());
    EXPECT_TRUE(p7->m_StateRunTo.IsComplete());
    EXPECT_EQ(nullptr, p7->m_Move.m_pPool);
    EXPECT_EQ(before, p4->m_Move.m_pPrevPool);
}

TEST_F(GoForBallTest, TeammatesMayNotChaseForTeamZerosComputerPlayersWhenSwitchedOff)
{
    VarsManager::setVarClamped(CGoForBallPool::kVarTeammatesGetBall, 0);
    CInput pad(nullptr, 0, 0, 0);
    EXPECT_FALSE(pool0->Add(3));   // computer-run, team 0
    EXPECT_TRUE(pool1->Add(3));    // team 1
    t0->GetPlayer(5)->SetInputHandle(&pad);
    EXPECT_TRUE(pool0->Add(5));    // human-held, team 0
    EXPECT_EQ(1, pool0->m_bHumanAtAdd);
    t0->GetPlayer(5)->SetInputHandle(nullptr);
    // A player who is not available never joins.
    t1->GetPlayer(8)->SetAvailable(0);
    EXPECT_FALSE(pool1->Add(8));
    EXPECT_EQ(3, pool1->GetPlayerID());
}

TEST_F(GoForBallTest, ComputerChaserIsMarkedAndGetsGetBallInPlaceOfAnotherCommand)
{
    CPlayer* p6 = t1->GetPlayer(6);
    pool1->Add(6);
    p6->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
    ASSERT_EQ(PLAYER_COMMAND_LOSEBALLINERTIA, p6->m_Move.m_nCommand);
    pool1->Update();
    EXPECT_EQ(PLAYER_COMMAND_GETBALL, p6->m_Move.m_nCommand);
    // The receiver mark is refused while the inertia runs; the next frame
    // marks him, and his GetBall is not restarted.
    EXPECT_EQ(nullptr, share->m_pBallReceiver[1]);
    p6->m_CmdGetBall.m_nStep = CPlayerCmd_GetBall::STEP_RUN_GROUND;
    pool1->Update();
    EXPECT_EQ(p6, share->m_pBallReceiver[1]);
    EXPECT_EQ(CPlayerCmd_GetBall::STEP_RUN_GROUND, p6->m_CmdGetBall.m_nStep);
    // The frame in which anybody owns the ball the chaser leaves.
    share->m_pBallOwner = t0->GetPlayer(2);
    pool1->Update();
    EXPECT_EQ(-1, pool1->GetPlayerID());
    EXPECT_TRUE(p6->m_CmdGetBall.IsComplete());
}

TEST_F(GoForBallTest, ChaserLeavesWhenTheBallLeavesThePlayfield)
{
    pool0->Add(2);
    ball.PutDownFootball(0, 90000);
    pool0->Update();
    EXPECT_EQ(-1, pool0->GetPlayerID());
}

TEST_F(GoForBallTest, HumanChaserNearTheBallIsLeftAloneAndLeavesWithoutHisPad)
{
    CInput pad(nullptr, 0, 0, 0);
    CPlayer* h = t0->GetPlayer(9);
    h->SetInputHandle(&pad);
    ASSERT_TRUE(pool0->Add(9));
    h->m_Move.m_nBallDist = 599;
    pool0->Update();
    EXPECT_EQ(nullptr, share->m_pBallReceiver[0]);
    EXPECT_NE(PLAYER_COMMAND_GETBALL, h->m_Move.m_nCommand);
    h->m_Move.m_nBallDist = 5000;
    pool0->Update();
    EXPECT_EQ(h, share->m_pBallReceiver[0]);
    // His pad moves to another player; he does not run GetBall.
    h->SetInputHandle(nullptr);
    share->m_pBallReceiver[0] = nullptr;
    h->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    share->m_pBallReceiver[1] = t1->GetPlayer(3);
    pool0->Update();
    EXPECT_EQ(-1, pool0->GetPlayerID());
    EXPECT_EQ(nullptr, share->m_pBallReceiver[0]);
    EXPECT_EQ(nullptr, share->m_pBallReceiver[1]);
}

}  // namespace
