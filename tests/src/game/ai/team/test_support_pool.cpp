// The support pool: who may seek space, the kinds it turns a request into,
// the seek and scoop points on the occupancy grid, the members' runs and
// waits; and the tactic and speech-control pools, which a match leaves
// empty.
#include <cstring>

#include "src/game/ai/team/SpeechControlPool.h"
#include "src/game/ai/team/SupportPool.h"
#include "src/game/ai/team/TacticPool.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

// Team 0 (attacking +x) has the ball; its owner is slot 9 at the centre
// spot, every other player of either side far away.
class SupportPoolTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        t0->m_sTeamState = t0->m_sTeamStateEx = 1;
        t1->m_sTeamState = t1->m_sTeamStateEx = -1;
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            D(s)->m_nFormationPost = 9;
            Put(D(s), -100000, -80000 + 16000 * (s % 10));
            Put(A(s), -120000, -80000 + 16000 * (s % 10));
        }
        W = D(9);
        Put(W, 0, 0, 4);
        Owner(W);
        S = static_cast<CSupportPool*>(t0->GetPool(AI_POOL_SUPPORT));
        SetAIParam(173, 80);   // near 20,480
        SetAIParam(174, 200);  // far 51,200
    }
    void Grid()
    {
        t0->CalGridCoordinates();
        t1->CalGridCoordinates();
    }
    // Grid cell (world column, world row) of the occupancy grid.
    int8_t& Cell(int col, int row) { return t0->m_PosGrid[row + 10][col + 16]; }
    CPlayer* W = nullptr;
    CSupportPool* S = nullptr;
};

TEST_F(SupportPoolTest, SeekingSpaceIsRefusedForDefensivePosts)
{
    const struct {
        int post4, post6, post2;  // formation posts of slots 4, 6 and 2
        int slot, kind;
        bool accepted;
    } cases[] = {
        {2, 9, 9, 4, SUPPORT_SEEK_SPACE, false},  // centre back
        {5, 9, 9, 4, SUPPORT_SEEK_SPACE, false},  // deep midfielder
        {2, 9, 9, 4, SUPPORT_SCOOP, true},        // other kinds are fine
        {8, 8, 9, 6, SUPPORT_SEEK_SPACE, false},  // the last central midfielder, no deep one
        {8, 8, 9, 4, SUPPORT_SEEK_SPACE, true},   // an earlier central midfielder
        {8, 8, 5, 6, SUPPORT_SEEK_SPACE, true},   // a deep midfielder covers
        {9, 9, 9, 4, SUPPORT_SEEK_SPACE, true},
    };
    for (const auto& c : cases) {
        S->Clean();
        D(4)->m_nFormationPost = c.post4;
        D(6)->m_nFormationPost = c.post6;
        D(2)->m_nFormationPost = c.post2;
        EXPECT_EQ(c.accepted, S->Add(c.slot, c.kind)) << c.post4 << c.post6 << c.post2 << " slot " << c.slot;
        EXPECT_EQ(c.accepted, D(c.slot)->m_Move.m_pPool == S) << c.post4 << c.post6 << c.post2;
    }
}

TEST_F(SupportPoolTest, AForwardRunFarUpfieldOrAtGoalBecomesASeek)
{
    const struct {
        int x, ballDir, kind;
    } cases[] = {
        {100000, 0, SUPPORT_SEEK_SPACE}, {92161, 0, SUPPORT_SEEK_SPACE}, {92160, 0, SUPPORT_FORWARD_RUN},
        {0, 4, SUPPORT_SEEK_SPACE},      {0, 3, SUPPORT_SEEK_SPACE},     {0, 5, SUPPORT_SEEK_SPACE},
        {0, 6, SUPPORT_FORWARD_RUN},     {0, 12, SUPPORT_FORWARD_RUN},
    };
    for (const auto& c : cases) {
        S->Clean();
        Put(D(4), c.x, 20000);
        D(4)->m_Move.m_nBallDir = (uint16_t)c.ballDir;
        S->m_Supporter[4].m_fWait = 7.0f;
        ASSERT_TRUE(S->Add(4, SUPPORT_FORWARD_RUN));
        EXPECT_EQ(c.kind, S->m_Supporter[4].m_nType) << c.x << " " << c.ballDir;
        EXPECT_EQ(c.kind, S->m_Supporter[4].m_nPrevType);
        EXPECT_FLOAT_EQ(c.kind == SUPPORT_SEEK_SPACE ? 0.0f : 7.0f, S->m_Supporter[4].m_fWait);
    }
    // Team 1 attacks -x: its forward run turns at x below -92,160.
    CSupportPool* S1 = static_cast<CSupportPool*>(t1->GetPool(AI_POOL_SUPPORT));
    Put(A(4), -100000, 0);
    A(4)->m_nFormationPost = 9;
    A(4)->m_Move.m_nBallDir = 4;
    ASSERT_TRUE(S1->Add(4, SUPPORT_FORWARD_RUN));
    EXPECT_EQ(SUPPORT_SEEK_SPACE, S1->m_Supporter[4].m_nType);
}

TEST_F(SupportPoolTest, AddingAMemberAgainRestartsHisRecord)
{
    ASSERT_TRUE(S->Add(4, SUPPORT_SEEK_SPACE));
    S->m_Supporter[4].m_nStep = 1;
    EXPECT_TRUE(S->Add(4, SUPPORT_SCOOP));
    EXPECT_EQ(1, S->m_iCount);
    EXPECT_EQ(0, S->m_Supporter[4].m_nStep);
    EXPECT_EQ(SUPPORT_SCOOP, S->m_Supporter[4].m_nType);
    // A waiting kind does not replace the remembered kind.
    S->Remove(4);
    ASSERT_TRUE(S->Add(4, SUPPORT_WAITING));
    EXPECT_EQ(SUPPORT_SEEK_SPACE, S->m_Supporter[4].m_nPrevType);
    // Bad slots are refused.
    EXPECT_FALSE(S->Add(-1, SUPPORT_SCOOP));
    EXPECT_FALSE(S->Add(11, SUPPORT_SCOOP));
    S->SetSpecialArea(11, 1, 1);
}

TEST_F(SupportPoolTest, SeekDirectionsAroundTheCarrier)
{
    const struct {
        int px, pz;  // the player; the carrier stands at (0, 0)
        bool d1, d2, d3;
    } cases[] = {
        {20000, 0, true, false, true},       // far ahead, level
        {20000, 4095, true, false, true},
        {20000, 20000, true, true, false},   // far ahead, wide on +z
        {20000, -20000, false, true, true},  // far ahead, wide on -z
        {20000, 10000, true, true, true},
        {10000, 20000, true, true, false},   // a little ahead, wide
        {10000, 10000, false, true, false},
        {10000, 2000, false, false, false},
        {0, 10000, false, true, false},      // level with the carrier
        {-10000, 3000, false, false, false},
    };
    for (const auto& c : cases) {
        Put(D(4), c.px, c.pz);
        int8_t dirs[8] = {};
        const bool any = S->GetSeekDir(D(4), W, dirs);
        EXPECT_EQ(c.d1, dirs[1] != 0) << c.px << "," << c.pz;
        EXPECT_EQ(c.d2, dirs[2] != 0) << c.px << "," << c.pz;
        EXPECT_EQ(c.d3, dirs[3] != 0) << c.px << "," << c.pz;
        EXPECT_EQ(c.d1 || c.d2 || c.d3, any);
        EXPECT_EQ(0, dirs[0] | dirs[4] | dirs[5] | dirs[6] | dirs[7]);
    }
    int8_t dirs[8] = {};
    EXPECT_FALSE(S->GetSeekDir(nullptr, W, dirs));
}

TEST_F(SupportPoolTest, ASeekPointJustShortOfTheOffsideLineMovesOntoIt)
{
    const struct {
        int gap;  // how far short of the line the free cell's centre lies
        int x;
    } cases[] = {{5000, 5000}, {8191, 8191}, {9000, 0}, {20000, 0}};
    for (const auto& c : cases) {
        S->Clean();
        // The seeker at cell (-5, 0), the owner ahead on his row: any lane.
        Put(D(4), -40960, 0);
        Put(W, -20000, 0, 4);
        Grid();
        ASSERT_TRUE(S->Add(4, SUPPORT_SEEK_SPACE));
        // One free cell five columns ahead on his row.
        std::memset(t0->m_PosGrid, 9, sizeof(t0->m_PosGrid));
        Cell(0, 0) = 0;
        t0->m_iOffsideLineX = c.gap;
        M3DXVector3 out;
        EXPECT_EQ(1, S->GetBestSeekPositionEX(4, &out)) << c.gap;
        EXPECT_EQ(c.x, out.x) << c.gap;
        EXPECT_EQ(0, out.z);
    }
    // No free cell: 40,960 ahead of him, kept short of a far line.
    std::memset(t0->m_PosGrid, 9, sizeof(t0->m_PosGrid));
    t0->m_iOffsideLineX = 100000;
    M3DXVector3 out;
    EXPECT_EQ(0, S->GetBestSeekPositionEX(4, &out));
    EXPECT_EQ(0, out.x);
    // Nobody to support: the point is his own place and he leaves.
    Owner(nullptr);
    EXPECT_EQ(0, S->GetBestSeekPositionEX(4, &out));
    EXPECT_EQ(-40960, out.x);
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
}

TEST_F(SupportPoolTest, AScoopWithEveryNeighbourTakenStepsStraightAhead)
{
    const struct {
        bool backFree;
        int ownerDir;  // the owner's facing (his back direction is barred)
        int x;
    } cases[] = {
        {false, 4, 12288},   // all taken: straight ahead
        {true, 12, -12288},  // only the back cell free and allowed
        {true, 4, 12288},    // back free but barred behind the owner's back
    };
    for (const auto& c : cases) {
        S->Clean();
        // The scooper at cell (0, 0), the owner 30,000 to his -z side.
        Put(D(4), 0, 0, 0);
        Put(W, 0, -30000, c.ownerDir);
        Grid();
        ASSERT_TRUE(S->Add(4, SUPPORT_SCOOP));
        std::memset(t0->m_PosGrid, 0, sizeof(t0->m_PosGrid));
        // Neighbours at 6: still taken after his own mark (3) comes off.
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr)
                Cell(dc, dr) = 6;
        if (c.backFree)
            Cell(-1, 0) = 3;
        M3DXVector3 out;
        S->GetBestScoopPositionEX(4, &out);
        EXPECT_EQ(c.x, out.x) << c.backFree << c.ownerDir;
        EXPECT_EQ(0, out.z) << c.backFree << c.ownerDir;
    }
}

TEST_F(SupportPoolTest, SupportDirectionsKeepTheRightDistanceFromTheOwner)
{
    // The supporter ahead of the owner (direction 4 from him): index 2 points
    // away from the owner, index 6 back toward him.
    const struct {
        int dist;
        bool away, back;
    } cases[] = {{10000, true, false}, {30000, true, true}, {60000, false, true}};
    for (const auto& c : cases) {
        Put(D(4), c.dist, 0);
        Put(W, 0, 0, 8);
        int8_t allowed[8];
        EXPECT_TRUE(S->GetSupportDir(4, allowed, SUPPORT_SCOOP));
        EXPECT_EQ(c.away, allowed[2] != 0) << c.dist;
        EXPECT_EQ(c.back, allowed[6] != 0) << c.dist;
        // Never behind the owner's back (he faces +z).
        EXPECT_EQ(0, allowed[0]) << c.dist;
    }
    // An opponent on the line just beyond the supporter bars going on and
    // coming back.
    Put(D(4), 30000, 0);
    Put(A(3), 33000, 0);
    int8_t allowed[8];
    S->GetSupportDir(4, allowed, SUPPORT_SCOOP);
    EXPECT_EQ(0, allowed[2]);
    EXPECT_EQ(0, allowed[6]);
    EXPECT_NE(0, allowed[4]);
}

TEST_F(SupportPoolTest, ASupporterRunsThenWaitsThenLeaves)
{
    SetAIParam(0, 20);
    Put(D(4), -40960, 0);
    Put(W, -20000, 30000, 4);
    Grid();
    ASSERT_TRUE(S->Add(4, SUPPORT_SEEK_SPACE));
    S->Update();
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, D(4)->m_Move.m_nCommand);
    EXPECT_EQ(1, S->m_Supporter[4].m_nStep);
    // Still running: nothing changes.
    S->Update();
    EXPECT_EQ(SUPPORT_SEEK_SPACE, S->m_Supporter[4].m_nType);
    // Arrived, facing the ball: he waits 30 frames, then leaves.
    D(4)->m_pCurCommand->SetComplete(true);
    D(4)->m_Move.m_nBallDir = D(4)->m_Move.m_nDir;
    S->Update();
    EXPECT_EQ(SUPPORT_WAITING, S->m_Supporter[4].m_nType);
    EXPECT_FLOAT_EQ(30.0f, S->m_Supporter[4].m_fWait);
    for (int frame = 0; frame < 29; ++frame)
        S->Update();
    EXPECT_EQ(S, D(4)->m_Move.m_pPool);
    S->Update();
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
}

TEST_F(SupportPoolTest, ASupporterAlreadyAtHisPointLeaves)
{
    SetAIParam(0, 20);
    // A special-area run toward a point where he already stands.
    Put(D(4), 25600, 12800);
    SetAIParam(178 + 16 * 2 + 2 * 3, 100);
    SetAIParam(179 + 16 * 2 + 2 * 3, 50);
    ASSERT_TRUE(S->Add(4, SUPPORT_SPECIAL_AREA));
    S->SetSpecialArea(4, 2, 3);
    S->Update();
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    // Eight units of 256 away still counts as there; nine does not.
    for (int off : {8 * 256, 9 * 256}) {
        Put(D(4), 25600 + off, 12800);
        ASSERT_TRUE(S->Add(4, SUPPORT_SPECIAL_AREA));
        S->SetSpecialArea(4, 2, 3);
        S->Update();
        EXPECT_EQ(off == 8 * 256, D(4)->m_Move.m_pPool == nullptr) << off;
        S->Clean();
    }
}

TEST_F(SupportPoolTest, ABallInHandsSendsEveryoneAway)
{
    ASSERT_TRUE(S->Add(4, SUPPORT_SCOOP));
    ASSERT_TRUE(S->Add(6, SUPPORT_SEEK_SPACE));
    D(6)->SetCommand(PLAYER_COMMAND_PRESS, nullptr);
    D(6)->m_pCurCommand->SetComplete(false);
    ball.m_pHolder = A(0);
    S->Update();
    ball.m_pHolder = nullptr;
    EXPECT_EQ(0, S->m_iCount);
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    EXPECT_EQ(nullptr, D(6)->m_Move.m_pPool);
    EXPECT_TRUE(D(6)->m_pCurCommand->IsComplete());
}

TEST_F(SupportPoolTest, SupportPointsStayOnThePitchAndOnsideOfTheLine)
{
    t0->m_iOffsideLineX = 60000;
    const struct {
        int x, z;
        int tx, tz;
    } cases[] = {
        {20000, 0, 50000, 0},           // forward run: 30,000 ahead
        {40000, 0, 60000, 0},           // held at the offside line
        {-134000, 86000, -104000, 84736},
        {-120000, -85504, -90000, -85504},
    };
    for (const auto& c : cases) {
        S->Clean();
        Put(D(4), c.x, c.z);
        D(4)->m_Move.m_nBallDir = 12;
        ASSERT_TRUE(S->Add(4, SUPPORT_FORWARD_RUN));
        S->GetSupportPostion(4);
        EXPECT_EQ(c.tx, S->m_Supporter[4].m_vTarget.x) << c.x << "," << c.z;
        EXPECT_EQ(c.tz, S->m_Supporter[4].m_vTarget.z) << c.x << "," << c.z;
    }
}

TEST_F(SupportPoolTest, TheOlderKindChoice)
{
    // Slot 4's formation place decides his post code: a centre back (code 8,
    // row 6) or a central midfielder (code 512, row 2).
    _TeamFormation* f = const_cast<_TeamFormation*>(device->GetTeamFormationInfo(device->GetMatchInfo()->m_nFormation[0]));
    const struct {
        int col;  // base column of slot 4's formation place
        int ballX, ballDist;
        bool forwardRunner;
        int kind;
    } cases[] = {
        {-12, 20000, 10000, false, SUPPORT_NONE},         // centre back, ball in the attacking half
        {-12, -20000, 10000, false, SUPPORT_SEEK_SPACE},  // row 6, zone 1, column 3
        {-12, -20000, 100000, false, SUPPORT_NONE},       // column 0
        {-12, 20000, 10000, true, SUPPORT_FORWARD_RUN},   // the database says: forward runner
        {0, 20000, 50000, false, SUPPORT_SCOOP},          // row 2, zone 1, column 1
        {0, -60000, 30000, false, SUPPORT_SEEK_SPACE},    // row 2, zone 0, column 2
        {0, 20000, 100000, false, SUPPORT_NONE},
    };
    for (const auto& c : cases) {
        f->m_Base[3].m_nCol = (signed char)c.col;
        f->m_Base[3].m_nRow = 0;
        ball.PutDownFootball(c.ballX, 0);
        D(4)->m_Move.m_nBallDist = c.ballDist;
        _PlayerDataBase rec = {};
        rec.data[50] = c.forwardRunner ? 1 : 0;
        D(4)->m_pDataBase = &rec;
        EXPECT_EQ(c.kind, S->GetSupportType(4)) << c.col << " " << c.ballX << " " << c.ballDist << " " << c.forwardRunner;
        D(4)->m_pDataBase = nullptr;
    }
    f->m_Base[3].m_nCol = 0;
    EXPECT_EQ(SUPPORT_NONE, S->GetSupportType(12));
}

TEST_F(SupportPoolTest, AForwardRunEndsWithAWaitThenTheRunnerLeaves)
{
    Put(D(4), -40000, 20000);
    D(4)->m_Move.m_nBallDir = 12;
    ASSERT_TRUE(S->Add(4, SUPPORT_FORWARD_RUN));
    S->Update();
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, D(4)->m_Move.m_nCommand);
    EXPECT_EQ(-10000, D(4)->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(20000, D(4)->m_CmdRunTo.m_vDest.z);
    // The run is over: a wait of ten frames, then he leaves.
    D(4)->m_pCurCommand->SetComplete(true);
    S->Update();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, D(4)->m_Move.m_nCommand);
    EXPECT_FLOAT_EQ(10.0f, D(4)->m_CmdWait.m_fWaitFrames);
    EXPECT_EQ(S, D(4)->m_Move.m_pPool);
    D(4)->m_pCurCommand->SetComplete(true);
    S->Update();
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
}

// --- the tactic and speech-control pools -------------------------------------

TEST_F(SupportPoolTest, TacticAndSpeechPoolsStayEmptyInOpenPlay)
{
    CTacticPool* T = static_cast<CTacticPool*>(t0->GetPool(AI_POOL_TACTIC));
    CSpeechControlPool* V = static_cast<CSpeechControlPool*>(t0->GetPool(AI_POOL_SPEECHCONTROL));
    EXPECT_EQ(AI_POOL_TACTIC, T->GetType());
    EXPECT_EQ(AI_POOL_SPEECHCONTROL, V->GetType());
    EXPECT_EQ(-1, T->m_iTacticType);
    for (int frame = 0; frame < 50; ++frame) {
        Grid();
        t0->UpdateTeamAI();
        t1->UpdateTeamAI();
    }
    for (CTeam* t : {t0, t1}) {
        EXPECT_EQ(0, t->GetPool(AI_POOL_TACTIC)->m_iCount);
        EXPECT_EQ(0, t->GetPool(AI_POOL_SPEECHCONTROL)->m_iCount);
        const CTacticPool* tp = static_cast<CTacticPool*>(t->GetPool(AI_POOL_TACTIC));
        for (int k = 0; k < CTacticPool::kTactics; ++k)
            EXPECT_EQ(0, tp->m_iTacticDelay[k]);
    }
}

TEST_F(SupportPoolTest, TacticDelaysAndValues)
{
    CTacticPool* T = static_cast<CTacticPool*>(t0->GetPool(AI_POOL_TACTIC));
    T->SetTacticPoolType(0);
    _TacticPlayerParam param;
    param.m_vPoint = M3DXVector3(5000, 0, 0);
    ASSERT_TRUE(T->Add(4, &param));
    EXPECT_FLOAT_EQ(50.0f, T->m_Members[0].m_fWait);
    T->SetTacticPoolType(3);
    EXPECT_EQ(1000, T->m_iTacticDelay[0]);
    EXPECT_EQ(1, T->m_iCount);
    T->UpdateTacticDelay();
    EXPECT_EQ(999, T->m_iTacticDelay[0]);
    T->SetTacticPoolType(-1);
    EXPECT_EQ(500, T->m_iTacticDelay[3]);
    EXPECT_EQ(0, T->m_iCount);
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    T->SetTacticPoolType(2);
    T->SetTacticPoolType(-1);
    EXPECT_EQ(300, T->m_iTacticDelay[2]);
    // Tactic values: allowed only with its delay run out.
    T->m_iTacticValue[1] = CTacticPool::kTacticAllowed;
    T->m_iTacticDelay[1] = 3;
    EXPECT_FALSE(T->CanActivceTactic(1));
    T->m_iTacticDelay[1] = 0;
    EXPECT_TRUE(T->CanActivceTactic(1));
    EXPECT_FALSE(T->CanActivceTactic(6));
    EXPECT_EQ(CTacticPool::kTacticNotApplicable, T->GetAttackTacticValue(-1));
    T->SetAttackTacticValue(0);
    EXPECT_EQ(CTacticPool::kTacticNotApplicable, T->m_iTacticValue[4]);
    EXPECT_EQ(CTacticPool::kTacticNotApplicable, T->m_iTacticValue[5]);
    t0->m_sTeamState = -1;
    T->SetAttackTacticValue(0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(CTacticPool::kTacticNotApplicable, T->m_iTacticValue[k]);
}

TEST_F(SupportPoolTest, TheCalledPlayerRunsWhileHisTeamHasTheBall)
{
    CSpeechControlPool* V = static_cast<CSpeechControlPool*>(t0->GetPool(AI_POOL_SPEECHCONTROL));
    ASSERT_TRUE(V->Add(4, SPEECHCONTROL_MIDDLE));
    ASSERT_TRUE(V->Add(6, SPEECHCONTROL_FAR));
    EXPECT_EQ(1, V->m_iCount);
    EXPECT_EQ(nullptr, D(4)->m_Move.m_pPool);
    EXPECT_EQ(300, V->m_iFrames);
    ball.PutDownFootball(0, 0);
    Put(D(6), -30000, 10000);
    V->Update();
    EXPECT_EQ(299, V->m_iFrames);
    EXPECT_EQ(40000, V->m_vPoint.x);
    EXPECT_EQ(20000, V->m_vPoint.z);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, D(6)->m_Move.m_nCommand);
    t0->m_sTeamState = -1;
    V->Update();
    EXPECT_EQ(0, V->m_iCount);
}

}  // namespace
