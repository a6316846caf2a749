// The support assignment of the team with the ball: the support rectangle
// of the camera presets, who may run to seek space and how many, the close
// supporter, the back-facing timer, and the occupancy grid it rebuilds.
#include <cstring>

#include "src/game/ai/team/SupportPool.h"
#include "src/game/scene/KXCamera.h"
#include "tests/src/game/ai/team/DefenceFixture.h"

namespace {

// Team `att` has the ball in open play; its outfield players stand far
// back out of every choice, its owner W (slot 9) at the centre spot facing
// the attacked goal.
class SupportTest : public DefenceTest {
protected:
    void SetUp() override
    {
        DefenceTest::SetUp();
        Attack(t0);
    }
    void Attack(CTeam* team)
    {
        att = team;
        def = team == t0 ? t1 : t0;
        att->m_sTeamState = att->m_sTeamStateEx = 1;
        def->m_sTeamState = def->m_sTeamStateEx = -1;
        att->m_iOffsideLineX = att->ConvertPos(130000);
        def->m_iOffsideLineX = def->ConvertPos(130000);
        pool = static_cast<CSupportPool*>(att->GetPool(AI_POOL_SUPPORT));
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = att->GetPlayer(s);
            p->m_nFormationPost = 9;
            Put(p, X(-100000), -80000 + 16000 * (s % 10), Dir(4));
            p->m_Move.m_nBallDist = 100000;
            Put(def->GetPlayer(s), X(-120000), -80000 + 16000 * (s % 10));
        }
        W = att->GetPlayer(9);
        Put(W, 0, 0, Dir(4));
        W->m_Move.m_nBallDist = 0;
        Owner(W);
    }
    // World x / direction of a point given in the attacking team's view.
    int X(int x) const { return att->ConvertPos(x); }
    int Dir(int d) const { return att->ConvertDir(d); }
    CPlayer* M(int slot) { return att->GetPlayer(slot); }
    // Places a team-mate in the attacking team's view.
    void PutMate(int slot, int x, int z, int ballDist)
    {
        Put(M(slot), X(x), att->ConvertPos(z), Dir(4));
        M(slot)->m_Move.m_nBallDist = ballDist;
    }
    void Run()
    {
        t0->CalGridCoordinates();
        t1->CalGridCoordinates();
        att->AssignSupportPlayerEX();
    }
    // The member's support kind, -1 when he is not in the support pool.
    int Kind(int slot)
    {
        const CPlayer* p = att->GetPlayer(slot);
        return (p->m_Move.m_pPool == pool) ? pool->m_Supporter[slot].m_nType : -1;
    }

    CTeam* att = nullptr;
    CTeam* def = nullptr;
    CSupportPool* pool = nullptr;
    CPlayer* W = nullptr;
};

TEST_F(SupportTest, PriorityUsesTheRectangleOfTheCameraPreset)
{
    CKXCamera camera;
    share->m_pKXCamera = &camera;
    const struct {
        int preset, col, row, priority;
    } cases[] = {
        // Preset 7: five columns ahead, two rows to either side.
        {7, 5, 0, 0}, {7, 6, 0, 2}, {7, 5, 2, 0}, {7, 0, 3, 2}, {7, 0, -2, 0}, {7, 0, -3, 2},
        // Preset 3: ten rows to one side, three to the other.
        {3, 0, -10, 0}, {3, 0, -11, 2}, {3, 0, 3, 0}, {3, 0, 4, 2}, {3, 2, 0, 0}, {3, 3, 0, 2},
        // Behind the owner: 4, and 6 outside.
        {3, -1, 0, 4}, {3, -3, 0, 4}, {3, -4, 0, 6}, {0, -4, 0, 4}, {0, -5, 0, 6},
        // A preset outside 0-9 counts as preset 0.
        {12, -5, 0, 6}, {12, 3, 3, 0},
    };
    for (CTeam* team : {t0, t1}) {
        Attack(team);
        for (const auto& c : cases) {
            camera.m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(c.preset);
            // The column is given in the team's view, the row in the world.
            Put(M(4), X(c.col * 8192), c.row * 8192);
            att->CalGridCoordinates();
            EXPECT_EQ(c.priority, att->GetSupporterPriority(M(4), W))
                << "team " << att->m_iTeamIndex << " preset " << c.preset << " col " << c.col << " row " << c.row;
        }
    }
    EXPECT_EQ(0, att->GetSupporterPriority(M(4), nullptr));
    share->m_pKXCamera = nullptr;
    EXPECT_EQ(0, att->SupportCameraPreset());
}

TEST_F(SupportTest, ARunnerStandsAFullMarginShortOfTheOffsideLine)
{
    const struct {
        int gap;
        bool runner;
    } cases[] = {{24575, false}, {24576, true}, {40000, true}, {-5000, false}};
    for (CTeam* team : {t0, t1}) {
        for (const auto& c : cases) {
            Attack(team);
            pool->Clean();
            PutMate(7, 20000, 0, 20000);
            att->m_iOffsideLineX = X(20000 + c.gap);
            Run();
            EXPECT_EQ(c.runner ? SUPPORT_SEEK_SPACE : -1, Kind(7)) << "team " << att->m_iTeamIndex << " gap " << c.gap;
        }
    }
}

TEST_F(SupportTest, OneRunnerAheadLetsOnlyOneMoreStartFromBehind)
{
    const struct {
        bool runnerAhead;
        int kindAhead, kindBehind;
    } cases[] = {
        {false, SUPPORT_SEEK_SPACE, SUPPORT_SEEK_SPACE},
        {true, -1, SUPPORT_SEEK_SPACE},
    };
    for (const auto& c : cases) {
        Attack(t0);
        pool->Clean();
        PutMate(6, 20000, 20000, 30000);    // ahead of the owner, wide
        PutMate(5, -12000, 10000, 16000);   // behind the owner
        if (c.runnerAhead) {
            PutMate(7, 16000, 0, 16000);
            ASSERT_TRUE(pool->Add(7, SUPPORT_SEEK_SPACE));
        }
        Run();
        EXPECT_EQ(c.kindAhead, Kind(6)) << c.runnerAhead;
        EXPECT_EQ(c.kindBehind, Kind(5)) << c.runnerAhead;
    }
}

TEST_F(SupportTest, NoSeekRunAgainstAHumanButTheCloseSupporterStillComes)
{
    SetAIParam(172, 100);  // close-support radius 25,600
    for (bool human : {false, true}) {
        Attack(t0);
        pool->Clean();
        Humans(t1, human ? 1 : 0);
        PutMate(7, 20000, 0, 20000);
        PutMate(3, 0, 3000, 3000);  // beside the owner: no seek direction
        Run();
        EXPECT_EQ(human ? -1 : SUPPORT_SEEK_SPACE, Kind(7)) << human;
        EXPECT_EQ(SUPPORT_SCOOP, Kind(3)) << human;
    }
}

TEST_F(SupportTest, TheCloseSupporterIsTheLowestSlotWithinTheRadius)
{
    SetAIParam(172, 100);
    const struct {
        int kind3Before;  // slot 3's support kind before the frame, -1 none
        int kind3, kind4;
    } cases[] = {
        {-1, SUPPORT_SCOOP, -1},
        {SUPPORT_SEEK_SPACE, SUPPORT_SEEK_SPACE, -1},
        {SUPPORT_SCOOP, SUPPORT_SCOOP, -1},
    };
    for (const auto& c : cases) {
        Attack(t0);
        pool->Clean();
        PutMate(3, 0, 3000, 3000);
        PutMate(4, 0, -3000, 3000);
        if (c.kind3Before >= 0) {
            ASSERT_TRUE(pool->Add(3, c.kind3Before));
        }
        Run();
        EXPECT_EQ(c.kind3, Kind(3)) << c.kind3Before;
        EXPECT_EQ(c.kind4, Kind(4)) << c.kind3Before;
    }
    // A player running GetBall is passed over: the next one is taken.
    Attack(t0);
    pool->Clean();
    PutMate(3, 0, 3000, 3000);
    PutMate(4, 0, -3000, 3000);
    M(3)->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
    Run();
    EXPECT_EQ(-1, Kind(3));
    EXPECT_EQ(SUPPORT_SCOOP, Kind(4));
}

TEST_F(SupportTest, AnOwnerDeepInHisHalfGetsNoRunners)
{
    SetAIParam(172, 100);
    const struct {
        int ownerX;  // column -8 and column -9
        bool runner;
    } cases[] = {{-65536, true}, {-73728, false}};
    for (const auto& c : cases) {
        Attack(t0);
        pool->Clean();
        Put(W, X(c.ownerX), 0, Dir(4));
        PutMate(7, c.ownerX + 20000, 0, 20000);
        PutMate(3, c.ownerX, 3000, 3000);
        Run();
        EXPECT_EQ(c.runner ? SUPPORT_SEEK_SPACE : -1, Kind(7)) << c.ownerX;
        EXPECT_EQ(SUPPORT_SCOOP, Kind(3)) << c.ownerX;
    }
}

TEST_F(SupportTest, AnOwnerFacingBackLosesTheSeekRunnersAfterTenFrames)
{
    PutMate(7, 20000, 0, 20000);
    ASSERT_TRUE(pool->Add(7, SUPPORT_SEEK_SPACE));
    float& timer = share->m_fAssignTimer[CTeam::kSupportBackFacingTimer];
    W->m_Move.m_nDir = (uint16_t)Dir(12);
    for (int frame = 1; frame <= 10; ++frame) {
        Run();
        EXPECT_FLOAT_EQ((float)frame, timer);
        EXPECT_EQ(SUPPORT_SEEK_SPACE, Kind(7)) << frame;
    }
    Run();
    EXPECT_EQ(-1, Kind(7));
    // Sideways or forward resets the timer.
    for (int dir : {0, 4, 8}) {
        timer = 5.0f;
        W->m_Move.m_nDir = (uint16_t)Dir(dir);
        Run();
        EXPECT_FLOAT_EQ(0.0f, timer) << dir;
    }
}

TEST_F(SupportTest, ATeamWithoutTheBallHasNoSupporters)
{
    ASSERT_TRUE(pool->Add(4, SUPPORT_SCOOP));
    ASSERT_TRUE(pool->Add(6, SUPPORT_SEEK_SPACE));
    std::memset(t0->m_PosGrid, 7, sizeof(t0->m_PosGrid));
    t0->m_sTeamStateEx = -1;
    Run();
    EXPECT_EQ(0, pool->m_iCount);
    EXPECT_EQ(nullptr, M(4)->m_Move.m_pPool);
    EXPECT_EQ(0, t0->m_PosGrid[10][16]);
}

TEST_F(SupportTest, TrainingModesAssignNothing)
{
    for (int type : {5, 7, 8, 9}) {
        device->GetMatchInfo()->m_nAIType = type;
        pool->Clean();
        t0->m_PosGrid[3][3] = 9;
        t0->m_sTeamStateEx = -1;
        ASSERT_TRUE(pool->Add(4, SUPPORT_SCOOP));
        Run();
        EXPECT_EQ(SUPPORT_SCOOP, Kind(4)) << type;
        EXPECT_EQ(9, t0->m_PosGrid[3][3]) << type;
    }
}

TEST_F(SupportTest, TheGridMarksTheSpaceBeyondTheOffsideLineAndThePlayers)
{
    // Everybody in one corner cell (grid cell 0, 0) except the marked ones.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
        Put(M(s), -131072, -81920);
        Put(def->GetPlayer(s), -131072, -81920);
    }
    t0->m_iOffsideLineX = 40960;          // column 5: from column 7 on, +3
    Put(M(2), 2 * 8192, 3 * 8192);        // own player at world cell (2, 3)
    Put(t1->GetPlayer(5), -2 * 8192, -3 * 8192);  // opponent at (-2, -3)
    Put(t1->GetPlayer(0), -6 * 8192, 5 * 8192);   // opposing keeper at (-6, 5)
    share->m_pBallOwner = nullptr;
    Run();
    const auto& G = t0->m_PosGrid;
    EXPECT_EQ(0, G[0][22]);
    EXPECT_EQ(3, G[0][23]);
    EXPECT_EQ(3, G[20][32]);
    // Own player: +3 over the 3 x 3 block.
    EXPECT_EQ(3, G[13][18]);
    EXPECT_EQ(3, G[12][17]);
    EXPECT_EQ(0, G[13][20]);
    // Opponent: +3 on his row, +1 on the rows beside; keeper +2 beside.
    EXPECT_EQ(3, G[7][14]);
    EXPECT_EQ(3, G[7][13]);
    EXPECT_EQ(1, G[6][14]);
    EXPECT_EQ(1, G[8][15]);
    EXPECT_EQ(3, G[15][10]);
    EXPECT_EQ(2, G[14][10]);
    EXPECT_EQ(2, G[16][11]);
    // No owner: nobody is put into the pool.
    EXPECT_EQ(0, pool->m_iCount);
}

// The team frame runs the support assignment in open play, on both sides:
// the seeker and the close supporter are sent off, the others hold their
// formation places.
TEST_F(SupportTest, TheTeamFrameSendsTheSupportersOff)
{
    SetAIParam(172, 100);
    for (CTeam* team : {t0, t1}) {
        Attack(team);
        pool->Clean();
        // The opponents' last line deep in their half keeps the offside line far.
        for (int s = 1; s < CTeam::kFieldPlayers; ++s)
            Put(def->GetPlayer(s), X(110000), -80000 + 16000 * (s % 10));
        PutMate(7, 20000, 0, 20000);
        PutMate(3, 0, 3000, 3000);
        att->CalGridCoordinates();
        def->CalGridCoordinates();
        att->UpdateTeamAI();
        EXPECT_EQ(SUPPORT_SEEK_SPACE, Kind(7)) << "team " << att->m_iTeamIndex;
        EXPECT_EQ(SUPPORT_SCOOP, Kind(3)) << "team " << att->m_iTeamIndex;
        // The seeker is on his way; the others hold their formation places.
        EXPECT_EQ(PLAYER_COMMAND_RUNTO, M(7)->m_Move.m_nCommand) << "team " << att->m_iTeamIndex;
        ASSERT_NE(nullptr, M(5)->m_Move.m_pPool);
        EXPECT_EQ(AI_POOL_FORMATION, M(5)->m_Move.m_pPool->GetType());
        // The frame's grid is the world-oriented one the support pool reads:
        // the cells two columns beyond the offside line are marked.
        const int g = att->m_bSide ? 1 : -1;
        const int lineCol = g * att->PosToGrid(att->m_iOffsideLineX) + 16;
        ASSERT_GE(lineCol + 2 * g, 0);
        ASSERT_LT(lineCol + 2 * g, CTeam::kGridColumns);
        EXPECT_GE(att->m_PosGrid[0][lineCol + 2 * g], 3) << "team " << att->m_iTeamIndex;
    }
}

TEST_F(SupportTest, AHumanOwnerInASpecialAreaCallsTheNearestMateOfEachLink)
{
    // The owner at the centre spot stands in area 4; both mates in area 3,
    // whose link from area 4 is 3 (its point at the centre spot).
    SetAIParam(178 + 16 * 4 + 2 * 3, 0);
    SetAIParam(179 + 16 * 4 + 2 * 3, 0);
    for (bool human : {true, false}) {
        Attack(t0);
        pool->Clean();
        W->m_nControl = human ? PLAYER_CONTROL_HUMAN : PLAYER_CONTROL_CPU;
        PutMate(5, -60000, 10000, 60000);
        PutMate(6, -50000, 0, 50000);
        Run();
        EXPECT_EQ(human ? SUPPORT_SPECIAL_AREA : -1, Kind(6)) << human;
        EXPECT_EQ(-1, Kind(5)) << human;
        if (human) {
            EXPECT_EQ(4, pool->m_Supporter[6].m_nSpecialSet);
            EXPECT_EQ(3, pool->m_Supporter[6].m_nSpecialArea);
        }
    }
    // While one special run is on, nobody else is called.
    Attack(t0);
    pool->Clean();
    W->m_nControl = PLAYER_CONTROL_HUMAN;
    PutMate(6, -50000, 0, 50000);
    ASSERT_TRUE(pool->Add(2, SUPPORT_SPECIAL_AREA));
    Run();
    EXPECT_EQ(-1, Kind(6));
    W->m_nControl = PLAYER_CONTROL_CPU;
}

}  // namespace
