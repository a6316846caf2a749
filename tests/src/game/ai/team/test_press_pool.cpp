// The press pool: who presses and who assists, retyping a member, the
// members' Press commands, and leaving when there is nobody to press.
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

class PressPoolTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        pad = std::make_unique<CInput>(nullptr, 0, 0, 0);
        pad2 = std::make_unique<CInput>(nullptr, 1, 1, 0);
    }
    void TearDown() override
    {
        DefenceTest::TearDown();
        pad.reset();
        pad2.reset();
    }
    std::unique_ptr<CInput> pad, pad2;
};

TEST_F(PressPoolTest, PresserAndAssistantWithHumanMembers)
{
    const struct {
        int type4, type6;
        bool human4, human6;
        int presser, assistant;
    } cases[] = {
        {0, 0, false, false, 4, -1},
        {0, 0, true, false, 6, -1},
        {0, 1, true, true, -1, 6},
        {1, 0, false, true, -1, 4},
        {1, 0, false, false, 6, 4},
        {1, 1, true, false, -1, 4},
    };
    for (const auto& c : cases) {
        P0->Clean();
        ASSERT_TRUE(P0->Add(4, c.type4));
        ASSERT_TRUE(P0->Add(6, c.type6));
        D(4)->SetInputHandle(c.human4 ? pad.get() : nullptr);
        D(6)->SetInputHandle(c.human6 ? pad2.get() : nullptr);
        EXPECT_EQ(c.presser, P0->GetPressPlayerID()) << c.type4 << c.type6 << c.human4 << c.human6;
        EXPECT_EQ(c.assistant, P0->GetAsistPlayerID()) << c.type4 << c.type6 << c.human4 << c.human6;
    }
    P0->Clean();
    EXPECT_EQ(-1, P0->GetPressPlayerID());
    EXPECT_EQ(-1, P0->GetAsistPlayerID());
    EXPECT_EQ(PRESS_TYPE_NONE, P0->m_iPressType[0]);
}

TEST_F(PressPoolTest, AddingAMemberAgainRetypesThatMember)
{
    ASSERT_TRUE(P0->Add(4, PRESS_TYPE_PRESSER));
    ASSERT_TRUE(P0->Add(6, PRESS_TYPE_ASSIST));
    // Slot 4 becomes the assistant; slot 6 (the last member) keeps his type.
    EXPECT_FALSE(P0->Add(4, PRESS_TYPE_ASSIST));
    EXPECT_EQ(2, P0->m_iCount);
    EXPECT_EQ(PRESS_TYPE_ASSIST, P0->m_iPressType[0]);
    EXPECT_EQ(PRESS_TYPE_ASSIST, P0->m_iPressType[1]);
    EXPECT_FALSE(P0->Add(6, PRESS_TYPE_PRESSER));
    EXPECT_EQ(6, P0->GetPressPlayerID());
    EXPECT_EQ(4, P0->GetAsistPlayerID());
    // A full pool takes nobody and changes nothing.
    EXPECT_FALSE(P0->Add(7, PRESS_TYPE_PRESSER));
    EXPECT_EQ(nullptr, D(7)->m_Move.m_pPool);
    EXPECT_EQ(PRESS_TYPE_ASSIST, P0->m_iPressType[0]);
    EXPECT_EQ(PRESS_TYPE_PRESSER, P0->m_iPressType[1]);
}

TEST_F(PressPoolTest, RemovingMemberZeroMovesTheOtherDownWithHisType)
{
    ASSERT_TRUE(P0->Add(4, PRESS_TYPE_PRESSER));
    ASSERT_TRUE(P0->Add(6, PRESS_TYPE_ASSIST));
    EXPECT_EQ(0, P0->Remove(4));
    EXPECT_EQ(-1, P0->Remove(4));
    EXPECT_EQ(1, P0->m_iCount);
    EXPECT_EQ(D(6), P0->GetMember(0));
    EXPECT_EQ(PRESS_TYPE_ASSIST, P0->m_iPressType[0]);
    EXPECT_EQ(PRESS_TYPE_NONE, P0->m_iPressType[1]);
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    // A joining player leaves his former pool.
    CMarkPool* mark = M0;
    Humans(t0, 1);
    Var(CMarkPool::kVarUserDefense, 1);
    ASSERT_TRUE(mark->Add(7, 9));
    ASSERT_TRUE(P0->Add(7, PRESS_TYPE_PRESSER));
    EXPECT_EQ(-1, mark->ChechEnemyInMark(9));
    EXPECT_EQ(P0, D(7)->m_Move.m_pPool);
}

TEST_F(PressPoolTest, MembersPressTheOwnerAndKeepTheirTackles)
{
    Owner(A(8));
    ASSERT_TRUE(P0->Add(4, PRESS_TYPE_PRESSER));
    ASSERT_TRUE(P0->Add(6, PRESS_TYPE_ASSIST));
    P0->Update();
    EXPECT_EQ(PLAYER_COMMAND_PRESS, D(4)->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_COMMAND_PRESS, D(6)->m_Move.m_nCommand);
    // The next frame brings the assisting flags and partners up to date.
    D(4)->m_CmdPress.m_bAssist = 1;
    D(6)->m_CmdPress.m_bAssist = 0;
    P0->Update();
    EXPECT_EQ(0, D(4)->m_CmdPress.m_bAssist);
    EXPECT_EQ(1, D(6)->m_CmdPress.m_bAssist);
    EXPECT_EQ(6, D(4)->m_CmdPress.m_nPartnerSlot);
    EXPECT_EQ(4, D(6)->m_CmdPress.m_nPartnerSlot);
    // A tackling member keeps his tackle and his Press record that frame.
    D(4)->m_Move.m_nCommand = PLAYER_COMMAND_SLIDETACKLE;
    D(6)->m_Move.m_nCommand = PLAYER_COMMAND_TACKLE;
    D(4)->m_CmdPress.m_nPartnerSlot = 99;
    P0->Remove(6);
    P0->Update();
    EXPECT_EQ(PLAYER_COMMAND_SLIDETACKLE, D(4)->m_Move.m_nCommand);
    EXPECT_EQ(99, D(4)->m_CmdPress.m_nPartnerSlot);
    // Alone in the pool, a presser has no partner.
    _CmdParam_Press param;
    param.m_nTargetSlot = 8;
    D(4)->SetCommand(PLAYER_COMMAND_PRESS, &param);
    P0->Update();
    EXPECT_EQ(-1, D(4)->m_CmdPress.m_nPartnerSlot);
}

TEST_F(PressPoolTest, EveryoneLeavesWithoutAnOwnerOrWhenAKeeperHoldsTheBall)
{
    Owner(A(8));
    ASSERT_TRUE(P0->Add(4, PRESS_TYPE_PRESSER));
    ASSERT_TRUE(P0->Add(6, PRESS_TYPE_ASSIST));
    P0->Update();
    ASSERT_EQ(PLAYER_COMMAND_PRESS, D(4)->m_Move.m_nCommand);
    // The keeper holds the ball: the Press commands end and both leave.
    ball.SetCapture(A(0));
    P0->Update();
    EXPECT_EQ(0, P0->m_iCount);
    EXPECT_TRUE(D(4)->m_CmdPress.IsComplete());
    EXPECT_TRUE(D(6)->m_CmdPress.IsComplete());
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    EXPECT_EQ(nullptr, D(6)->m_Move.m_pPool);
    ball.ReleaseCapture();
    // Nobody owns the ball: they leave.
    ASSERT_TRUE(P0->Add(5, PRESS_TYPE_PRESSER));
    Owner(nullptr);
    P0->Update();
    EXPECT_EQ(0, P0->m_iCount);
    EXPECT_EQ(nullptr, D(5)->m_Move.m_pPool);
    EXPECT_EQ(PRESS_TYPE_NONE, P0->m_iPressType[0]);
}

}  // namespace
