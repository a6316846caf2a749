// The defending team's frame: the difficulty values a side sees, banding
// and marking of dangerous attackers, the press timers and the choice of the
// presser, the cover of a centre back out of his zone, and the offside trap.
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/DifficultySetting.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

enum { kUnset = 77 };

int Table(int var, int level) { return DIFFICULTY_SETTING[var - kDifficultyFirstVar][level + 1]; }

// --- difficulty values ------------------------------------------------------------

TEST_F(DefenceTest, HumanSideSeesFixedDifficultyValues)
{
    Humans(t0, 1);
    Var(373, 25);
    Var(376, 40);
    Var(379, 77);
    Var(383, 55);
    Var(446, 1);
    device->GetMatchInfo()->m_nDifficulty = 1;
    const struct {
        int var, value;
    } cases[] = {
        {379, 100}, {405, 100}, {412, 100}, {414, 100}, {419, 100}, {422, 100}, {424, 100},
        {425, 800}, {426, 1600}, {373, 0}, {376, 0}, {427, 0}, {400, 0},
        {383, 55}, {446, 1}, {372, Table(372, 4)}, {388, Table(388, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, t0->getDifficultySetting(c.var)) << c.var;
    // The computer's side reads the live values.
    EXPECT_EQ(77, t1->getDifficultySetting(379));
    EXPECT_EQ(25, t1->getDifficultySetting(373));
    // Outside control mode 0: the table at the match level for the side
    // facing a human, the live value for the other.
    device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    EXPECT_EQ(Table(373, 1), t1->getDifficultySetting(373));
    EXPECT_EQ(25, t0->getDifficultySetting(373));
}

class NetworkHost : public CHeadlessMatchHost {
public:
    bool HasMultiPlayerManager() const override { return true; }
    int GetMultiPlayerInfoSide(int user) const override { return (user == 0 || user == 1) ? side[user] : 0; }
    int side[2] = {0, 0};
};

TEST_F(DefenceTest, NetworkedUserSidesComeFromTheParticipantRecords)
{
    NetworkHost host;
    SetMatchHost(&host);
    Var(379, 77);
    const struct {
        int side0, side1;
        bool user0, user1;
    } cases[] = {
        {1, 1, false, true},
        {0, 1, true, true},
        {-1, 1, false, true},
        {5, -2, false, false},   // bytes naming no side name nobody
        {0, 0x100, true, false},
    };
    for (const auto& c : cases) {
        host.side[0] = c.side0;
        host.side[1] = c.side1;
        EXPECT_EQ(c.user0, t0->IsNetworkUserTeam()) << c.side0 << " " << c.side1;
        EXPECT_EQ(c.user1, t1->IsNetworkUserTeam()) << c.side0 << " " << c.side1;
        EXPECT_EQ(c.user0 ? 100 : 77, t0->getDifficultySetting(379)) << c.side0 << " " << c.side1;
        EXPECT_EQ(c.user1 ? 100 : 77, t1->getDifficultySetting(379)) << c.side0 << " " << c.side1;
    }
    // A side with a pad that no record names reads live values.
    host.side[0] = host.side[1] = 1;
    Humans(t0, 1);
    EXPECT_EQ(77, t0->getDifficultySetting(379));
    SetMatchHost(nullptr);
    EXPECT_FALSE(t0->IsNetworkUserTeam());
    EXPECT_EQ(100, t0->getDifficultySetting(379));
}

// --- banding and marking ------------------------------------------------------------

TEST_F(DefenceTest, AttackersAreBandedByTheLinesTheyReached)
{
    ball.GetStatus().m_bCaptured = 1;  // no press in this test
    const struct {
        int slot, x, band, bandWithoutLine2;
    } cases[] = {
        {7, -125000, 0, 0}, {2, -110000, 0, 0}, {3, -90000, 1, 1},
        {4, -70000, 2, 1},  {5, -50000, 3, 3},  {6, -30000, 4, 4},
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            t0->m_iDefenceLineX[2] = CTeam::kEmptyDefenceLine;
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            A(s)->m_nThreatLine = kUnset;
        for (const auto& c : cases)
            Put(A(c.slot), c.x, 0);
        t0->AssignDefencPlayerEX();
        for (const auto& c : cases)
            EXPECT_EQ(pass ? c.bandWithoutLine2 : c.band, A(c.slot)->m_nThreatLine) << pass << " " << c.x;
        // Players up the pitch, away from the goal direction, are not banded.
        EXPECT_EQ(kUnset, A(9)->m_nThreatLine);
    }
    // A computer side marks the deep attacker in its penalty area.
    EXPECT_NE(-1, M0->ChechEnemyInMark(2));
    EXPECT_NE(-1, M0->ChechEnemyInMark(7));
    // The ball owner is banded but not marked.
    M0->Clean();
    t0->m_iDefenceLineX[2] = -80000;
    Owner(A(2));
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(0, A(2)->m_nThreatLine);
    EXPECT_EQ(-1, M0->ChechEnemyInMark(2));
    EXPECT_NE(-1, M0->ChechEnemyInMark(7));
}

TEST_F(DefenceTest, TheDangerSectorWidensForAMarkedAttacker)
{
    Humans(t0, 1);
    Var(446, 1);
    ball.PutDownFootball(-50000, 0);
    // Four sectors off the ball's direction to the goal, far from the ball.
    CPlayer* O = A(5);
    Put(O, -50000, 30000);
    O->m_Move.m_nBallDist = 30000;
    O->m_nThreatLine = kUnset;
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(kUnset, O->m_nThreatLine);
    ASSERT_TRUE(M0->Add(3, 5));
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(3, O->m_nThreatLine);
    // Six sectors off: not dangerous, and his marker lets him go.
    ASSERT_TRUE(M0->Add(4, 6));
    Put(A(6), -20000, -30000);
    A(6)->m_nThreatLine = kUnset;
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(kUnset, A(6)->m_nThreatLine);
    EXPECT_EQ(-1, M0->ChechEnemyInMark(6));
}

TEST_F(DefenceTest, OnlyAttackersInTheDeeperHalfAreMarked)
{
    Humans(t0, 1);
    Var(446, 1);
    D(3)->m_nDefenceLine = 2;
    for (const int x : {-67585, -67584}) {
        M0->Clean();
        Put(A(6), x, 0);
        ASSERT_TRUE(M0->Add(3, 6));
        t0->AssignDefencPlayerEX();
        EXPECT_EQ(2, A(6)->m_nThreatLine);
        EXPECT_EQ(x == -67585, M0->ChechEnemyInMark(6) != -1) << x;
    }
    // An attacker standing offside close to the ball is left alone.
    M0->Clean();
    Put(A(6), -67585, 0);
    t1->m_iOffsideLineX = -60000;
    ball.PutDownFootball(-50000, 0);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(-1, M0->ChechEnemyInMark(6));
}

TEST_F(DefenceTest, BestMarkerPrefersTheCurrentMarkerAndTheLowerSlot)
{
    Humans(t0, 1);
    Var(446, 1);
    ClearDefenders();
    CPlayer* O = A(6);
    Put(O, -90000, 0);
    O->m_Move.m_nThreat = 50;
    for (int s : {3, 5, 10}) {
        D(s)->m_DefendRect[0] = -100000;
        D(s)->m_DefendRect[1] = -80000;
        D(s)->m_DefendRect[2] = -10000;
        D(s)->m_DefendRect[3] = 10000;
    }
    Put(D(3), -96000, 0);
    // Nearer, but the attacker is outside his rectangle: second choice.
    Put(D(7), -93000, 0);
    const struct {
        int markerGap, best;
    } cases[] = {{4095, 5}, {4096, 3}, {4097, 3}};
    for (const auto& c : cases) {
        M0->Clean();
        Put(D(5), -96000 - c.markerGap, 0);
        ASSERT_TRUE(M0->Add(5, 6));
        EXPECT_EQ(c.best, t0->FindBestMarkPlayer(O, 0)) << c.markerGap;
    }
    // Slot 3 busy with a more threatening man: the next one.
    M0->Clean();
    Put(D(5), -100000, 0);
    Put(A(2), -100000, 20000);
    ASSERT_TRUE(M0->Add(3, 2));
    A(2)->m_Move.m_nThreat = 80;
    EXPECT_EQ(5, t0->FindBestMarkPlayer(O, 0));
    A(2)->m_Move.m_nThreat = 20;
    EXPECT_EQ(3, t0->FindBestMarkPlayer(O, 0));
    // Slot 10 marks only with tactic 18 set; the chaser never does.
    M0->Clean();
    Put(D(10), -91000, 0);
    t0->SetTeamTactic(18, 0);
    EXPECT_EQ(3, t0->FindBestMarkPlayer(O, 0));
    t0->SetTeamTactic(18, 1);
    EXPECT_EQ(10, t0->FindBestMarkPlayer(O, 0));
    ASSERT_TRUE(t0->GetPool(AI_POOL_GOFORBALL)->Add(10));
    EXPECT_EQ(3, t0->FindBestMarkPlayer(O, 0));
    // A deeper band drops a candidate whose line is below it unless the
    // attacker is in his rectangle.
    t0->GetPool(AI_POOL_GOFORBALL)->Remove(10);
    Put(O, -70000, 0);
    D(3)->m_nDefenceLine = 0;
    D(7)->m_nDefenceLine = 2;
    EXPECT_EQ(7, t0->FindBestMarkPlayer(O, 2));
}

// --- press timers and the presser -----------------------------------------------------

TEST_F(DefenceTest, PressTimersFollowTheOwner)
{
    Var(376, 2);   // DEF first Position: F = 6
    Var(373, 10);  // DEF Press Delay
    CPlayer* W = A(8);
    Put(W, 0, 0);
    Owner(W);
    float* timer = share->m_fAssignTimer;
    auto frames = [&](int n, int worldDir, int state) {
        W->m_Move.m_nDir = (uint16_t)worldDir;
        W->m_Move.m_nState = state;
        for (int i = 0; i < n; ++i)
            t0->AssignDefencPlayerEX();
    };
    frames(3, 12, PLAYER_STATE_RUNTOWITHBALL);  // facing forward
    EXPECT_FLOAT_EQ(3.0f, timer[CTeam::kPressForwardTimer]);
    EXPECT_FLOAT_EQ(0.0f, timer[CTeam::kPressHoldTimer]);
    frames(2, 4, PLAYER_STATE_WAIT);  // standing, back to goal
    EXPECT_FLOAT_EQ(2.0f, timer[CTeam::kPressHoldTimer]);
    EXPECT_FLOAT_EQ(0.0f, timer[CTeam::kPressTurnTimer]);
    EXPECT_FLOAT_EQ(3.0f, timer[CTeam::kPressForwardTimer]);
    frames(1, 4, PLAYER_STATE_RUNTOWITHBALL);  // moving, not forward
    EXPECT_FLOAT_EQ(1.0f, timer[CTeam::kPressTurnTimer]);
    EXPECT_FLOAT_EQ(0.0f, timer[CTeam::kPressHoldTimer]);
    frames(10, 12, PLAYER_STATE_RUNTOWITHBALL);
    EXPECT_FLOAT_EQ(13.0f, timer[CTeam::kPressForwardTimer]);
    EXPECT_FLOAT_EQ(0.0f, timer[CTeam::kPressTurnTimer]);
    frames(1, 4, PLAYER_STATE_WAIT);  // held just below the delay
    EXPECT_FLOAT_EQ(9.0f, timer[CTeam::kPressForwardTimer]);
    Owner(nullptr);
    t0->AssignDefencPlayerEX();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(0.0f, timer[i]) << i;
}

TEST_F(DefenceTest, MarkerClosesFrameByFrameOnAStandingOwner)
{
    ball.GetStatus().m_bCaptured = 1;  // no press in this test
    Var(376, 1);
    Put(D(1), -100000, 0);
    CPlayer* m = D(3);
    Put(m, -75000, 6000);
    m->m_nFormationLine = 1;
    CPlayer* W = A(9);
    Put(W, -60000, 0, 4);
    W->m_Move.m_nState = PLAYER_STATE_WAIT;
    Owner(W);
    ASSERT_TRUE(M0->Add(3, 9));
    const int expected[] = {12288, 12288, 8448, 8448, 8448, 4608, 4608};
    for (int frame = 0; frame < 7; ++frame) {
        t0->AssignDefencPlayerEX();
        M0->Update();
        ASSERT_EQ(3, M0->ChechEnemyInMark(9));
        EXPECT_EQ(expected[frame], -60000 - M0->m_vMarkPos[3].x) << frame + 1;
    }
}

class PressChoiceTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        ClearDefenders();
        Var(388, 10);  // the computer's minimum press range: 2,560
        W = A(8);
        Put(W, -50000, 0, 12);
        Owner(W);
    }
    CPlayer* W = nullptr;
};

TEST_F(PressChoiceTest, ADisplacedPresserAssistsOnlyAtTheTopLevel)
{
    const struct {
        int difficulty;
        int assistant;
    } cases[] = {{4, 4}, {2, -1}, {0, -1}};
    for (const auto& c : cases) {
        P0->Clean();
        device->GetMatchInfo()->m_nDifficulty = c.difficulty;
        Put(D(5), -52000, 0);
        Put(D(4), -56000, 3000);
        ASSERT_TRUE(P0->Add(4, PRESS_TYPE_PRESSER));
        t0->AssignDefencPlayerEX();
        EXPECT_EQ(5, P0->GetPressPlayerID()) << c.difficulty;
        EXPECT_EQ(c.assistant, P0->GetAsistPlayerID()) << c.difficulty;
        EXPECT_EQ(c.assistant == 4 ? P0 : nullptr, D(4)->m_Move.m_pPool) << c.difficulty;
    }
    // A held ball stops the press choice.
    P0->Clean();
    ball.GetStatus().m_bCaptured = 1;
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(-1, P0->GetPressPlayerID());
}

TEST_F(PressChoiceTest, AnUrgentPressEngagesACandidateOutOfHisArea)
{
    // The owner is beyond line 5 and the candidate out of his rectangle: he
    // engages only once the press delay has run out.
    Var(388, 1);
    Put(W, -30000, 0, 12);
    Put(D(5), -35000, 0);
    const struct {
        int delay;
        int presser;
    } cases[] = {{1000, -1}, {0, 5}};
    for (const auto& c : cases) {
        P0->Clean();
        Var(373, c.delay);
        Var(376, 1000);
        t0->AssignDefencPlayerEX();
        EXPECT_EQ(c.presser, P0->GetPressPlayerID()) << c.delay;
    }
    // In the penalty area with no press delay: the computer's side engages
    // the same candidate, a human side's press is never urgent.
    Var(373, 0);
    Put(W, -100000, 0, 12);
    Put(D(5), -110000, 0);
    for (int humans : {0, 1}) {
        P0->Clean();
        Humans(t0, humans);
        t0->AssignDefencPlayerEX();
        EXPECT_EQ(humans ? -1 : 5, P0->GetPressPlayerID()) << humans;
    }
}

TEST_F(PressChoiceTest, AHumanSidePressesOnlyInItsPenaltyArea)
{
    Humans(t0, 1);
    Var(373, 0);
    Put(D(5), -52000, 0);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(-1, P0->GetPressPlayerID());
    Put(W, -100000, 0, 12);
    Put(D(5), -102000, 0);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(5, P0->GetPressPlayerID());
    // The player the human holds is never made the presser.
    P0->Clean();
    CInput pad(nullptr, 0, 0, 0);
    D(5)->SetInputHandle(&pad);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(-1, P0->GetPressPlayerID());
    D(5)->SetInputHandle(nullptr);
}

TEST_F(PressChoiceTest, PressCandidatesInRangeComeFirst)
{
    Put(D(2), -51000, 1000);   // in range, goal-side
    Put(D(3), -60000, 0);      // out of range, not passed
    Put(D(6), -40000, 0);      // passed by the owner
    Put(D(7), -70000, 0);      // out of range, farther
    int32_t out[10] = {};
    t0->FindBestPressPlayer(W, 0, out);
    EXPECT_EQ(2, out[0]);
    EXPECT_EQ(3, out[1]);
    EXPECT_EQ(7, out[2]);
    EXPECT_EQ(6, out[3]);  // the nearest of those the owner has passed
    for (int i = 4; i < 10; ++i)
        EXPECT_NE(0, out[i]) << i;
    EXPECT_EQ(3, t0->CheckInPressArea(D(2), W, 0));
}

// --- cover of a centre back out of his zone --------------------------------------------

TEST_F(DefenceTest, ANearbyTeamMateCoversACentreBackOutOfHisZone)
{
    ClearDefenders();
    ball.PutDownFootball(-50000, 0);
    CPlayer* cb = D(3);
    cb->m_nFormationPost = 2;
    cb->m_Move.m_nTargetCol = -12;  // place (-98,304, 0)
    cb->m_Move.m_nTargetRow = 0;
    cb->m_nZoneBack = cb->m_nZoneForward = cb->m_nZoneSide1 = cb->m_nZoneSide2 = 2;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        D(s)->m_nFormationLine = 1;
    Put(cb, -60000, 40000);
    Put(D(4), -97000, 1000);
    Put(D(2), -90000, -10000);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(3, D(4)->m_nCoverSlot);
    EXPECT_EQ(-1, D(2)->m_nCoverSlot);
    // A team-mate already covering keeps the job though another is nearer.
    D(4)->m_nCoverSlot = -1;
    D(2)->m_nCoverSlot = 3;
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(3, D(2)->m_nCoverSlot);
    EXPECT_EQ(-1, D(4)->m_nCoverSlot);
    // A player in the press pool or of a lower line does not cover.
    D(2)->m_nCoverSlot = -1;
    D(4)->m_nFormationLine = 0;
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(3, D(2)->m_nCoverSlot);
    // Back in his zone: no cover.
    Put(cb, -98304, 0);
    t0->AssignDefencPlayerEX();
    EXPECT_EQ(-1, D(2)->m_nCoverSlot);
    EXPECT_EQ(-1, D(4)->m_nCoverSlot);
}

// --- offside trap ----------------------------------------------------------------------

class OffsideTrapTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        t0->SetTeamTactic(19, 0);
        ClearDefenders();
        // The attackers' offside line at world x -60,000.
        t1->m_iOffsideLineX = -60000;
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            D(s)->m_Move.m_nTargetX = kUnset;
            D(s)->m_Move.m_nTargetZ = kUnset;
        }
        W = A(9);
        Owner(W);
        Put(W, -30000, 0, 12);  // facing team 0's goal
    }
    bool Untouched(int slot) { return D(slot)->m_Move.m_nTargetX == kUnset; }
    CPlayer* W = nullptr;
};

TEST_F(OffsideTrapTest, TheLastLineStepsUpTogether)
{
    Put(D(2), -60000, -10000);  // exactly on the line
    Put(D(3), -61000, 10000);   // deeper
    Put(D(4), -50000, 0);       // in front
    Humans(t0, 1);
    Var(446, 1);
    ASSERT_TRUE(M0->Add(3, 5));
    t0->ProcessOffsideTrap();
    for (int s : {2, 3}) {
        EXPECT_EQ(-55904, D(s)->m_Move.m_nTargetX) << s;
        EXPECT_EQ(D(s)->m_Move.m_vPos.z, D(s)->m_Move.m_nTargetZ) << s;
        EXPECT_EQ(t0->PosToGrid(-55904), D(s)->m_Move.m_nTargetCol) << s;
        EXPECT_EQ(t0->PosToGrid(D(s)->m_Move.m_vPos.z), D(s)->m_Move.m_nTargetRow) << s;
    }
    EXPECT_TRUE(Untouched(4));
    // The marker among them went back to the formation pool.
    EXPECT_EQ(-1, M0->ChechEnemyInMark(5));
    EXPECT_EQ(t0->GetPool(AI_POOL_FORMATION), D(3)->m_Move.m_pPool);
}

TEST_F(OffsideTrapTest, NoTrapUnlessTheOwnerComesOnClearOfTheLine)
{
    Put(D(2), -60000, 0);
    const struct {
        const char* name;
        int tactic, ownerX, ownerDir;
        bool acts;
    } cases[] = {
        {"trap switched off", 1, -30000, 12, false},
        {"owner facing his own goal", 0, -30000, 4, false},
        {"owner square to the goal", 0, -30000, 0, true},
        {"owner 16,384 from the line", 0, -43616, 12, false},
        {"owner 16,385 from the line", 0, -43615, 12, true},
    };
    for (const auto& c : cases) {
        D(2)->m_Move.m_nTargetX = kUnset;
        t0->SetTeamTactic(19, c.tactic);
        Put(W, c.ownerX, 0, c.ownerDir);
        t0->ProcessOffsideTrap();
        EXPECT_EQ(c.acts, !Untouched(2)) << c.name;
    }
    // Nobody owns the ball.
    D(2)->m_Move.m_nTargetX = kUnset;
    Put(W, -30000, 0, 12);
    Owner(nullptr);
    t0->ProcessOffsideTrap();
    EXPECT_TRUE(Untouched(2));
}

TEST_F(OffsideTrapTest, DeepPlayersHoldWhenTheLineIsTooFarToStepUp)
{
    CAIPool* formation = t0->GetPool(AI_POOL_FORMATION);
    Put(D(2), -60000 + 8193, 0);   // nearest in front, 8,193 away
    Put(D(3), -65000, 10000);      // beyond the line
    Put(D(4), -40000, -10000);
    Put(D(5), -30000, 20000);
    for (int s : {4, 5})
        ASSERT_TRUE(formation->Add(s));
    D(4)->m_Move.m_nTargetX = -63000;  // at or beyond B - 4,096
    D(5)->m_Move.m_nTargetX = -50000;
    t0->ProcessOffsideTrap();
    EXPECT_EQ(-40000, D(4)->m_Move.m_nTargetX);
    EXPECT_EQ(-10000, D(4)->m_Move.m_nTargetZ);
    EXPECT_EQ(-50000, D(5)->m_Move.m_nTargetX);
    EXPECT_TRUE(Untouched(2));
    EXPECT_TRUE(Untouched(3));
}

}  // namespace
