// Which players the human pads hold: the ranking toward a target, the
// hand-over of a pad, the automatic choice and the switch on request.
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class Control : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
        inputs = std::make_unique<CInputManager>(nullptr);
        for (CTeam* t : {t0, t1}) {
            t->m_pInputManager = inputs.get();
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_Move.m_nState = PLAYER_STATE_WAIT;
                // Everybody far from the centre spot, spread across the pitch.
                Place(t, s, t->ConvertPos(-60000 - 3000 * s), -75000 + 15000 * s);
            }
        }
        share->m_eMatchState = MATCH_STATE_NORMAL;
        ball.PutDownFootball(0, 0);
        Var(70, 1);
        Var(71, 1);
        tm->m_nFocusHoldMs = -1;
        tm->m_bFocusHoldFlag = 0;
    }
    void TearDown() override
    {
        for (CTeam* t : {t0, t1}) {
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t->GetPlayer(s)->SetInputHandle(nullptr);
            t->m_pInputManager = nullptr;
        }
        inputs.reset();
    }
    // n pads playing for team 0; pad i starts on slot slots[i].
    void Pads(std::initializer_list<int> slots)
    {
        inputs->InitializeInput((int)slots.size());
        inputs->m_nHumanCount[0] = (int)slots.size();
        inputs->m_nHumanCount[1] = 0;
        int i = 0;
        for (int s : slots) {
            CInput* pad = inputs->GetInput(i++);
            pad->ModifyTeamID(0);
            P(s)->SetInputHandle(pad);
        }
    }
    CPlayer* P(int slot) { return t0->GetPlayer(slot); }
    CPlayer* Held(int pad) { return inputs->GetInput(pad)->GetAssociatePlayer(); }
    static void Var(int index, int value) { VarsManager::setVarClamped(index, value); }
    std::unique_ptr<CInputManager> inputs;
};

TEST_F(Control, EqualPlainScoresRankTheHigherSlotBetter)
{
    M3DXVector3 t(0, 0, 0);
    for (auto order : {std::pair<int, int>{4, 7}, std::pair<int, int>{7, 4}}) {
        Place(t0, order.first, 10000, 0);
        Place(t0, order.second, -10000, 0);
        int out[10];
        t0->GetNearInputPlayer(&t, out, false, true);
        EXPECT_EQ(7, out[9]);
        EXPECT_EQ(4, out[8]);
    }
}

TEST_F(Control, GeometricRankingPrefersThePlayerOnTheLineToGoal)
{
    // Slot 3 stands on the line from the target to team 0's goal, 40,000
    // away; slot 4 is nearer (31,623) but off the line.
    Place(t0, 3, -40000, 0);
    Place(t0, 4, -10000, 30000);
    M3DXVector3 t(0, 0, 0);
    int geometric[10], plain[10];
    t0->GetNearInputPlayer(&t, geometric, false, false);
    t0->GetNearInputPlayer(&t, plain, false, true);
    EXPECT_EQ(3, geometric[9]);
    EXPECT_EQ(4, plain[9]);
    // A player not taking part and a pad-held one with exclude humans set
    // rank last.
    P(3)->SetAvailable(0);
    t0->GetNearInputPlayer(&t, geometric, true, false);
    EXPECT_NE(3, geometric[9]);
}

TEST_F(Control, KeepingTheHumansPlayerNearTheTarget)
{
    Pads({5});
    M3DXVector3 t(0, 0, 0);
    Place(t0, 8, 2560, 0);  // 1 m
    const struct {
        int humanX;
        int best;
    } cases[] = {{5 * 2560, 5}, {6 * 2560, 5}, {30 * 2560, 8}};
    for (const auto& c : cases) {
        Place(t0, 5, c.humanX, 0);
        int out[10];
        t0->GetNearInputPlayer(&t, out, false, true);
        EXPECT_EQ(c.best, out[9]) << c.humanX;
    }
}

TEST_F(Control, ManualSwitchNeedsTheOption)
{
    Var(70, 0);  // no automatic search, so only the request can switch
    Place(t0, 8, 1000, 0);
    for (int allow : {0, 1}) {
        SetUp();
        Var(70, 0);
        Var(71, allow);
        Pads({5});
        Place(t0, 8, 1000, 0);
        t0->m_iManualSwitchMask = 1;
        t0->SetupPlayerInputHandle();
        EXPECT_EQ(0, t0->m_iManualSwitchMask) << allow;
        EXPECT_EQ(allow ? 8 : 5, Held(0)->m_nSlot) << allow;
        EXPECT_EQ(allow ? 0 : -1, tm->m_nFocusHoldMs) << allow;  // a manual switch starts the hold
        TearDown();
    }
}

TEST_F(Control, KeeperSavingIsRefusedAndThePadStays)
{
    Pads({5});
    CPlayer* keeper = P(0);
    keeper->m_Move.m_nState = PLAYER_STATE_GK_SAVE;
    EXPECT_FALSE(t0->ChangeFocusPlayerTo(keeper, 0, false));
    EXPECT_EQ(P(5), Held(0));
    EXPECT_EQ(inputs->GetInput(0), P(5)->m_pInput);
    keeper->m_Move.m_nState = PLAYER_STATE_WAIT;
    EXPECT_TRUE(t0->ChangeFocusPlayerTo(keeper, 0, true));
    EXPECT_EQ(keeper, Held(0));
    EXPECT_EQ(nullptr, P(5)->m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, P(5)->m_nControl);
    EXPECT_EQ(0, tm->m_nFocusHoldMs);
    EXPECT_EQ(1, tm->m_bFocusHoldFlag);
    // The same player again: refused.
    EXPECT_FALSE(t0->ChangeFocusPlayerTo(keeper, 0, false));
    EXPECT_FALSE(t0->ChangeFocusPlayerTo(nullptr, 0, false));
    EXPECT_FALSE(t0->ChangeFocusPlayerTo(P(3), 7, false));  // no such pad
}

TEST_F(Control, NewPlayerLeavesHisRunForThePad)
{
    Pads({5});
    P(3)->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    P(3)->m_Move.m_nCommand = PLAYER_COMMAND_RUNTO;
    ASSERT_TRUE(t0->ChangeFocusPlayerTo(P(3), 0, false));
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, P(3)->m_Move.m_nCommand);
    EXPECT_EQ(-1, tm->m_nFocusHoldMs);
}

TEST_F(Control, HumanOwnerKeepsThePadAndStopsTheHold)
{
    Pads({5});
    share->m_pBallOwner = P(5);
    Place(t0, 8, 500, 0);  // someone much nearer the ball
    tm->m_nFocusHoldMs = 1000;
    tm->m_bFocusHoldFlag = 1;
    t0->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(P(5), Held(0));
    EXPECT_EQ(-1, tm->m_nFocusHoldMs);
}

TEST_F(Control, AutomaticChoiceGivesThePadToThePlayerNearestTheLooseBall)
{
    Pads({5});
    Place(t0, 8, 1000, 0);
    t0->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(P(8), Held(0));
    // A team-mate who owns the ball gets the pad.
    share->m_pBallOwner = P(2);
    t0->SetupPlayerInputHandle_Auto();
    EXPECT_EQ(P(2), Held(0));
}

TEST_F(Control, TwoPadsTheFirstListedNeverTakesTheLastOwnersPad)
{
    for (bool lastOwnerHeld : {false, true}) {
        SetUp();
        Pads({2, 9});
        Place(t0, 3, 1000, 0);
        Place(t0, 4, 2000, 500);
        Place(t0, 2, 3500, 0);
        Place(t0, 9, 60000, 0);
        share->m_pLastBallOwner = lastOwnerHeld ? P(2) : nullptr;
        t0->SetupPlayerInputHandle_Auto();
        EXPECT_EQ(P(3), Held(lastOwnerHeld ? 1 : 0)) << lastOwnerHeld;
        EXPECT_EQ(P(4), Held(lastOwnerHeld ? 0 : 1)) << lastOwnerHeld;
        TearDown();
    }
}

TEST_F(Control, Selectors)
{
    // Nearest to the ball: ties go to the lower slot; players not taking part skipped.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        P(s)->m_Move.m_nBallDist = 50000;
    P(6)->m_Move.m_nBallDist = 1000;
    P(3)->m_Move.m_nBallDist = 1000;
    EXPECT_EQ(P(3), t0->GetNearestPlayerToBall());
    P(3)->SetAvailable(0);
    EXPECT_EQ(P(6), t0->GetNearestPlayerToBall());
    // Nearest to a point, skipping the excluded player and, while the ball is
    // owned, pad-held players.
    Pads({7});
    M3DXVector3 point(0, 0, 0);
    Place(t0, 7, 100, 0);
    Place(t0, 6, 200, 0);
    Place(t0, 4, 300, 0);
    EXPECT_EQ(P(7), t0->FindNearestUnfocusPlayerToPosition(&point, nullptr));
    ball.SetCapture(P(4));
    EXPECT_EQ(P(6), t0->FindNearestUnfocusPlayerToPosition(&point, nullptr));
    EXPECT_EQ(P(4), t0->FindNearestUnfocusPlayerToPosition(&point, P(6)));
    ball.ReleaseCapture();
    EXPECT_EQ(nullptr, t0->FindNearestUnfocusPlayerToPosition(nullptr, nullptr));
    // Pads of the team by index.
    EXPECT_EQ(0, t0->GetMyTeamInputHandleByIndex(0));
    EXPECT_EQ(-1, t0->GetMyTeamInputHandleByIndex(1));
    EXPECT_EQ(-1, t1->GetMyTeamInputHandleByIndex(0));
    EXPECT_TRUE(t0->IsPlayerInSwitchMask(P(7), 1));
    EXPECT_FALSE(t0->IsPlayerInSwitchMask(P(7), 2));
}

TEST_F(Control, TheTeamFrameRunsTheChoiceOnlyWhenTheHumansControlSides)
{
    const struct {
        int controlMode;
        MATCH_STATE state;
        bool switched;
    } cases[] = {{CONTROL_MODE_SIDE, MATCH_STATE_NORMAL, true},
                 {CONTROL_MODE_CPU_VS_CPU, MATCH_STATE_NORMAL, false},
                 {CONTROL_MODE_SIDE, MATCH_STATE_ENTRANCE, false},
                 {CONTROL_MODE_SIDE, MATCH_STATE_PENALTY, false}};
    for (const auto& c : cases) {
        SetUp();
        device->GetMatchInfo()->m_nControlMode = c.controlMode;
        share->m_eMatchState = c.state;
        Pads({5});
        Place(t0, 8, 1000, 0);
        t0->UpdateTeamAI();
        EXPECT_EQ(c.switched ? 8 : 5, Held(0)->m_nSlot) << c.controlMode << " " << c.state;
        TearDown();
    }
}

TEST_F(Control, ASetPiecePoolsSwitchRequestBindsNoPadInAWatchedMatch)
{
    // The local pad exists in every match but belongs to no player while the
    // user watches; a set-piece pool asking for the switch must not hand it
    // to the team's player, or team 0 would play as a human's side.
    const struct {
        int controlMode;
        bool bound;
    } cases[] = {{CONTROL_MODE_SIDE, true}, {CONTROL_MODE_CPU_VS_CPU, false}};
    for (const auto& c : cases) {
        SetUp();
        device->GetMatchInfo()->m_nControlMode = c.controlMode;
        inputs->InitializeInput(1);
        inputs->GetInput(0)->ModifyTeamID(0);
        Place(t0, 8, 1000, 0);
        t0->GetPool(AI_POOL_KICKOFF)->SetPlayerInputHandle(nullptr);
        inputs->CalculateInputCountOfTeam();
        const CPlayer* held = Held(0);
        EXPECT_EQ(c.bound, held != nullptr) << c.controlMode;
        EXPECT_EQ(c.bound ? 1 : 0, t0->GetMyTeamInputCount()) << c.controlMode;
        if (!c.bound) {
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                EXPECT_EQ(nullptr, P(slot)->m_pInput) << slot;
        }
        TearDown();
    }
}

}  // namespace
