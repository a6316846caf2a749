// The mark pool: who may be marked, the pairs that follow the members, the
// marking distance and position, the hold while the man turns, and how the
// marker is moved.
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

class MarkPoolTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        SetAIParam(CMarkPool::kParamMarkNear, 10);
        SetAIParam(CMarkPool::kParamMarkMin, 20);
        SetAIParam(CMarkPool::kParamMarkFar, 40);
        // The ball far up the pitch: no marker is drawn toward it.
        ball.PutDownFootball(110000, 0);
        Var(CMarkPool::kVarDefFirstPosition, 1);
    }
    // Makes every Add accepted (a human side with "User Defense").
    void AcceptAll()
    {
        Humans(t0, 1);
        Var(CMarkPool::kVarUserDefense, 1);
    }
};

TEST_F(MarkPoolTest, AddRefusesUnmarkableMenAndReportsTheOutcome)
{
    const struct {
        const char* name;
        int humans, userDefense, x;
        bool owner, accepted;
    } cases[] = {
        {"computer side, man in midfield", 0, 1, -60000, false, false},
        {"computer side, man in the penalty area", 0, 0, -100000, false, true},
        {"computer side, man with the ball", 0, 0, -60000, true, true},
        {"human side without User Defense", 1, 0, -60000, false, false},
        {"human side with User Defense", 1, 1, -60000, false, true},
    };
    for (const auto& c : cases) {
        M0->Clean();
        Humans(t0, c.humans);
        Var(CMarkPool::kVarUserDefense, c.userDefense);
        Put(A(9), c.x, 0);
        Owner(c.owner ? A(9) : nullptr);
        M0->m_bHasMarkPos[3] = 1;
        EXPECT_EQ(c.accepted, M0->Add(3, 9)) << c.name;
        EXPECT_EQ(c.accepted ? 3 : -1, M0->ChechEnemyInMark(9)) << c.name;
        EXPECT_EQ(c.accepted ? M0 : nullptr, D(3)->m_Move.m_pPool) << c.name;
        EXPECT_EQ(c.accepted ? 0 : 1, M0->m_bHasMarkPos[3]) << c.name;
    }
    // The base's refusals are reported too: a member, a bad slot, a bad man.
    AcceptAll();
    EXPECT_FALSE(M0->Add(3, 8));
    EXPECT_EQ(9, M0->GetPlayerMarkID(3));
    EXPECT_FALSE(M0->Add(11, 8));
    EXPECT_FALSE(M0->Add(4, 11));
    EXPECT_FALSE(M0->Add(4, -1));
    EXPECT_EQ(1, M0->m_iCount);
}

TEST_F(MarkPoolTest, PairsFollowTheMembers)
{
    AcceptAll();
    ASSERT_TRUE(M0->Add(2, 9));
    ASSERT_TRUE(M0->Add(3, 8));
    ASSERT_TRUE(M0->Add(4, 7));
    M0->m_Pairs[1].reached = 1;
    EXPECT_EQ(0, M0->Remove(2));
    EXPECT_EQ(-1, M0->Remove(2));
    EXPECT_EQ(8, M0->m_Pairs[0].opponentSlot);
    EXPECT_EQ(1, M0->m_Pairs[0].reached);
    EXPECT_EQ(7, M0->m_Pairs[1].opponentSlot);
    EXPECT_EQ(-1, M0->m_Pairs[2].opponentSlot);
    EXPECT_EQ(0, M0->m_Pairs[2].reached);
    EXPECT_EQ(nullptr, D(2)->m_Move.m_pPool);
    EXPECT_EQ(4, M0->ChechEnemyInMark(7));
    EXPECT_EQ(-1, M0->ChechEnemyInMark(9));
    EXPECT_EQ(8, M0->GetPlayerMarkID(3));
    EXPECT_EQ(-1, M0->GetPlayerMarkID(2));
    EXPECT_TRUE(M0->CheckEnemyBeMarked(8));
    EXPECT_FALSE(M0->CheckEnemyBeMarked(7));
    EXPECT_FALSE(M0->CheckEnemyBeMarked(9));
}

// The ball owner at (-60,000, 0) straight in front of this team's goal: the
// marking position lies `length` from him toward the goal.
class OwnerMarkTest : public MarkPoolTest {
protected:
    void SetUp() override
    {
        MarkPoolTest::SetUp();
        Put(D(1), -100000, 0);  // the deepest defender
        Put(D(3), -75000, 6000, 4);
        D(3)->m_nFormationLine = 1;
        Put(A(9), -60000, 0);
        Owner(A(9));
        ASSERT_TRUE(M0->Add(3, 9));
    }
    int Length()
    {
        M0->Update();
        EXPECT_EQ(0, M0->m_vMarkPos[3].z);
        return -60000 - M0->m_vMarkPos[3].x;
    }
};

TEST_F(OwnerMarkTest, MarkerClosesOnAStandingOwnerAsTheHoldTimerRuns)
{
    // Owner standing with his back to the goal (direction 4 is his own 12).
    A(9)->m_Move.m_nState = PLAYER_STATE_WAIT;
    A(9)->m_Move.m_nDir = 4;
    const struct {
        float hold;
        int length;
    } cases[] = {{0, 12288}, {2.9f, 12288}, {3, 8448}, {5, 8448}, {6, 4608}, {7, 4608}, {40, 4608}};
    for (const auto& c : cases) {
        share->m_fAssignTimer[CTeam::kPressHoldTimer] = c.hold;
        EXPECT_EQ(c.length, Length()) << c.hold;
    }
    // "DEF first Position" 0: he stays far.
    Var(CMarkPool::kVarDefFirstPosition, 0);
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 50;
    EXPECT_EQ(12288, Length());
}

TEST_F(OwnerMarkTest, ForwardTimerClosesOnAnOwnerFacingTheGoal)
{
    A(9)->m_Move.m_nState = PLAYER_STATE_RUNTOWITHBALL;
    A(9)->m_Move.m_nDir = 12;  // his own 4: forward
    const struct {
        float forward;
        int length;
    } cases[] = {{0, 12288}, {60, 12288}, {89, 12288}, {90, 9728}, {120, 7168}, {121, 7168}, {500, 7168}};
    for (const auto& c : cases) {
        share->m_fAssignTimer[CTeam::kPressForwardTimer] = c.forward;
        EXPECT_EQ(c.length, Length()) << c.forward;
    }
    // Not facing forward and not standing: far, whatever the timers say.
    A(9)->m_Move.m_nDir = 4;
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 50;
    EXPECT_EQ(12288, Length());
}

TEST_F(OwnerMarkTest, MarkerHoldsHisPositionWhileTheManIsInATurnDelay)
{
    A(9)->m_Move.m_nState = PLAYER_STATE_WAIT;
    A(9)->m_Move.m_nDir = 4;
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 0;
    EXPECT_EQ(12288, Length());
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 3;
    share->m_nOwnerDirDelayState = 1;
    EXPECT_EQ(12288, Length());
    share->m_nOwnerDirDelayState = 0;
    share->m_nOwnerAccDelayState = 2;
    EXPECT_EQ(12288, Length());
    share->m_nOwnerAccDelayState = 0;
    EXPECT_EQ(8448, Length());
    // A new pairing clears the held position.
    M0->Remove(3);
    share->m_nOwnerDirDelayState = 1;
    ASSERT_TRUE(M0->Add(3, 9));
    share->m_fAssignTimer[CTeam::kPressHoldTimer] = 6;
    EXPECT_EQ(4608, Length());
}

TEST_F(MarkPoolTest, MarkingDistanceOfAManWithoutTheBall)
{
    AcceptAll();
    Put(D(1), -120000, 30000);
    t0->SetTeamTactic(10, 1);
    const struct {
        int x;
        int distance;
    } cases[] = {
        {4832, 40 * 256},     // 140,000 from the goal line: capped
        {-35168, 29 * 256},   // 40 x 390 / 528 = 29
        {-115168, 20 * 256},  // 40 x 78 / 528 = 5, raised to the minimum
    };
    for (const auto& c : cases) {
        M0->Clean();
        Put(A(8), c.x, 0);
        Put(D(4), c.x - 20000, 10000);
        ASSERT_TRUE(M0->Add(4, 8));
        M0->Update();
        EXPECT_EQ(c.x - c.distance, M0->m_vMarkPos[4].x) << c.x;
    }
    // More than 32,768 from his marker: the far distance.
    M0->Clean();
    Put(A(8), -35168, 0);
    Put(D(4), -35168 - 40000, 0);
    ASSERT_TRUE(M0->Add(4, 8));
    M0->Update();
    EXPECT_EQ(-35168 - 40 * 256, M0->m_vMarkPos[4].x);
    // Tactic 10 at 0: the near distance.
    t0->SetTeamTactic(10, 0);
    M0->Update();
    EXPECT_EQ(-35168 - 10 * 256, M0->m_vMarkPos[4].x);
}

TEST_F(MarkPoolTest, ComputerMarkerLeavesWhenHisManWalksOutOfTheArea)
{
    Put(A(8), -100000, 0);
    Put(A(9), -100000, 10000);
    ASSERT_TRUE(M0->Add(4, 8));
    ASSERT_TRUE(M0->Add(5, 9));
    Put(A(8), -90000, 0);
    Put(A(9), -90000, 10000);
    Owner(A(9));
    M0->Update();
    EXPECT_EQ(-1, M0->ChechEnemyInMark(8));
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    EXPECT_EQ(5, M0->ChechEnemyInMark(9));
    EXPECT_EQ(9, M0->m_Pairs[0].opponentSlot);
}

TEST_F(MarkPoolTest, ChasersLeaveAndHumanMarkersAreLeftAlone)
{
    AcceptAll();
    Put(A(7), -60000, 0);
    Put(A(8), -60000, 20000);
    ASSERT_TRUE(M0->Add(4, 7));
    ASSERT_TRUE(M0->Add(5, 8));
    D(4)->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    D(5)->m_Move.m_nCommand = PLAYER_COMMAND_INPUTHANDLE;
    M0->Update();
    EXPECT_EQ(-1, M0->ChechEnemyInMark(7));
    EXPECT_EQ(5, M0->ChechEnemyInMark(8));
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, D(5)->m_Move.m_nCommand);
    EXPECT_EQ(0, M0->m_bHasMarkPos[5]);
}

TEST_F(MarkPoolTest, MarkerStandsRunsAndIsReaimedOnlyForABigChange)
{
    // The man in the area; the marking position is 2,560 goal-side of him.
    Put(A(8), -100000, 0);
    ASSERT_TRUE(M0->Add(4, 8));
    const M3DXVector3 mark(-102560, 0, 0);
    CPlayer* m = D(4);
    // Within 999: he stands even though he was running.
    Put(m, mark.x + 600, 0, 12);
    m->m_Move.m_nState = PLAYER_STATE_RUNTO;
    M0->Update();
    EXPECT_EQ(PLAYER_STATE_WAIT, m->m_Move.m_nState);
    EXPECT_TRUE(M0->CheckEnemyBeMarked(8));
    // 1,500 away, goal-side and facing away from the man: he turns to him.
    Put(m, mark.x, 1500, 8);
    m->m_Move.m_nState = PLAYER_STATE_RUNTO;
    M0->Update();
    ASSERT_EQ(PLAYER_COMMAND_TURNON, m->m_Move.m_nCommand);
    EXPECT_EQ(CVectorHelper::DirFromCoordinate(2560, -1500), m->m_CmdTurnOn.m_nDir);
    // Facing the man: a walking run to the marking position.
    Put(m, mark.x, 1500, CVectorHelper::DirFromCoordinate(2560, -1500));
    m->m_Move.m_nState = PLAYER_STATE_RUNTO;
    M0->Update();
    ASSERT_EQ(PLAYER_COMMAND_RUNTO, m->m_Move.m_nCommand);
    EXPECT_EQ(mark.x, m->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(mark.z, m->m_CmdRunTo.m_vDest.z);
    EXPECT_EQ((int)m->m_Move.m_nSpeedWalk, m->m_CmdRunTo.m_nSpeed);
    ASSERT_FALSE(m->m_CmdRunTo.IsComplete());
    // Running to a point 800 away: not re-aimed; 1,500 away: re-aimed.
    m->m_CmdRunTo.m_vDest = M3DXVector3(mark.x + 800, 0, 0);
    M0->Update();
    EXPECT_EQ(mark.x + 800, m->m_CmdRunTo.m_vDest.x);
    m->m_CmdRunTo.m_vDest = M3DXVector3(mark.x + 1500, 0, 0);
    M0->Update();
    EXPECT_EQ(mark.x, m->m_CmdRunTo.m_vDest.x);
}

}  // namespace
