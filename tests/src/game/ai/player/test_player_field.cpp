// Field zones and player tests: zones of the pitch, tests against another
// player, turning, dribbling directions and the frames to reach the ball.
#include "ContactFixture.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

class FieldTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        home = P(0, 5);  // side 1: attacks +x
        away = P(1, 5);  // side 0: attacks -x
        BallAt(M3DXVector3(0, 0, 0));
        // Everybody else far from the action, on the halfway line's ends.
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                Stand(P(t, s), 0, t == 0 ? -80000 : 80000, 0);
    }
    CPlayer* home = nullptr;
    CPlayer* away = nullptr;
};

TEST_F(FieldTest, CrossingZoneAndWings)
{
    const struct {
        bool homeSide;
        int x, z;
        bool crossing, wing;
        int deep;  // -1: not asked (no wing)
    } cases[] = {
        {true, 74751, 0, false, false, -1},     {true, 74752, 0, true, false, -1},
        {false, -74752, 0, true, false, -1},    {false, -74751, 0, false, false, -1},
        {true, 109569, 45313, true, true, 0},   {true, 109568, -45313, true, true, 1},
        {false, -109569, 50000, true, true, 0}, {true, 0, 45312, false, false, -1},
    };
    for (const auto& c : cases) {
        CPlayer* p = c.homeSide ? home : away;
        Stand(p, c.x, c.z, 4);
        EXPECT_EQ(c.crossing, p->IsMyPosInCrossingZone()) << c.x;
        signed char deep = -1;
        EXPECT_EQ(c.wing, p->IsMyPosInSideWing(&deep)) << c.x << " " << c.z;
        EXPECT_EQ(c.deep, deep) << c.x << " " << c.z;
    }
}

TEST_F(FieldTest, DefendedRectangleAndItsNearBand)
{
    const int32_t rect[4] = {-40000, -20000, -10000, 10000};
    for (CPlayer* p : {home, away})
        std::copy(rect, rect + 4, p->m_DefendRect);
    CPlayer* other = P(1, 9);
    const struct {
        bool homeSide;
        int x, z;
        bool inside, near;
    } cases[] = {
        {true, -40000, 10000, true, true},    {true, -20001, 0, true, true},
        {true, -19999, 0, false, true},       // ahead of the rectangle, attacked side
        {true, 4576, 0, false, true},         {true, 4577, 0, false, false},
        {true, -30000, 34576, false, true},   {true, -30000, 34577, false, false},
        {true, -10000, 20000, false, false},  // a widened corner
        {true, -40001, 0, false, false},      // behind it
        {false, -40001, 0, false, true},      // the other side widens toward -x
        {false, -64576, 0, false, true},      {false, -64577, 0, false, false},
        {false, -19999, 0, false, false},
    };
    for (const auto& c : cases) {
        CPlayer* p = c.homeSide ? home : away;
        Stand(other, c.x, c.z, 0);
        EXPECT_EQ(c.inside, p->bInOwnDefnedArea(other)) << c.homeSide << " " << c.x << " " << c.z;
        EXPECT_EQ(c.near, p->bInOwnNearDefnedArea(other)) << c.homeSide << " " << c.x << " " << c.z;
    }
    Stand(home, -30000, 0, 4);
    EXPECT_TRUE(home->bInOwnDefnedArea());
    Stand(home, -30000, 10001, 4);
    EXPECT_FALSE(home->bInOwnDefnedArea());
}

TEST_F(FieldTest, BestShootingArea)
{
    SetAIParam(165, 100);  // depth 100 cells: x from 428 x 256
    SetAIParam(166, 121);  // width 121 cells: |z| up to 60 x 256
    const struct {
        bool homeSide;
        int x, z;
        bool in;
    } cases[] = {
        {true, 109568, 15360, true},  {true, 109567, 0, false}, {true, 120000, 15361, false},
        {false, -109568, -15360, true}, {false, -109567, 0, false},
    };
    for (const auto& c : cases) {
        CPlayer* p = c.homeSide ? home : away;
        Stand(p, c.x, c.z, 4);
        EXPECT_EQ(c.in, p->bInBestShootArea()) << c.x << " " << c.z;
    }
}

TEST_F(FieldTest, SpecialSupportAreas)
{
    auto at = [](int cx, int cz) { return M3DXVector3((cx - 528) * 256, 0, (cz - 336) * 256); };
    // Link 5 of area 4 set; every other link unset (as "ai.bin" leaves them).
    SetAIParam(178 + 16 * 4 + 2 * 5, 600);
    SetAIParam(179 + 16 * 4 + 2 * 5, 50);
    const struct {
        bool homeSide;
        int cx, cz, asked, expected;
    } cases[] = {
        {true, 220, 336, -1, 1},   // the line shared by areas 1 and 3 counts for 1
        {true, 220, 139, -1, 0},   // the corner shared by 0, 1 and 3
        {true, 221, 336, -1, 3},   {true, 1056, 672, -1, 8},
        {true, 500, 336, 4, -1},   // standing in the asked area
        {true, 600, 50, 4, 5},     // in area 6, toward which area 4's link 5 is set
        {true, 700, 336, 4, -1},   // in area 5: link 4 of area 4 is not set
        {true, 600, 50, 9, -1},    {true, 600, 50, -2, -1},
        {false, 836, 336, -1, 5},  // the other side sees the pitch mirrored
        {false, 839, 336, -1, 8},
    };
    for (const auto& c : cases) {
        CPlayer* p = c.homeSide ? home : away;
        const M3DXVector3 pos = at(c.cx, c.cz);
        p->SetPosition(M3DXVector3(c.homeSide ? pos.x : -pos.x, 0, c.homeSide ? pos.z : -pos.z));
        EXPECT_EQ(c.expected, p->InSpecialSupportArea(c.asked)) << c.cx << "," << c.cz << " asked " << c.asked;
    }
}

TEST_F(FieldTest, NearALineAndFacingIt)
{
    SetAIParam(28, 500);  // x limit 128,000
    SetAIParam(29, 300);  // z limit 76,800
    const struct {
        int x, z, dir;
        bool out;
    } cases[] = {
        {128001, 0, 4, true},  {128001, 0, 8, false}, {128000, 0, 4, false}, {-128001, 0, 12, true},
        {0, 76801, 8, true},   {0, 76801, 4, false},  {0, -76801, 0, true},  {0, -76801, 14, true},
        {0, -76801, 12, false},
    };
    for (const auto& c : cases) {
        Stand(home, c.x, c.z, c.dir);
        EXPECT_EQ(c.out, home->bMayOutField()) << c.x << " " << c.z << " dir " << c.dir;
    }
}

TEST_F(FieldTest, LastDefenderKeepsTheAttackerOnside)
{
    CPlayer* attacker = P(1, 9);
    // All home outfield team-mates stand at x = -30000 except the tested one.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        Stand(P(0, s), -30000, 0, 4);
    Stand(P(0, 0), -130000, 0, 4);  // the keeper never counts
    const struct {
        int attackerX;
        bool offside;
    } cases[] = {{-30001, true}, {-30000, false}, {-20000, false}};
    for (const auto& c : cases) {
        Stand(attacker, c.attackerX, 0, 12);
        EXPECT_EQ(c.offside, home->bMakeOffside(attacker)) << c.attackerX;
    }
    // The other side's defenders are beyond the attacker toward +x.
    CPlayer* runner = P(0, 9);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        Stand(P(1, s), 30000, 0, 12);
    Stand(runner, 30001, 0, 4);
    EXPECT_TRUE(away->bMakeOffside(runner));
}

TEST_F(FieldTest, BreakingPastADefender)
{
    CPlayer* attacker = P(1, 9);
    Stand(home, -60000, 0, 12);
    const struct {
        int distance;     // attacker this far in front of the defender (toward his goal: -x)
        bool owner;
        int attackerDir;  // 4 faces the defender, 12 faces away
        bool broken;
    } cases[] = {
        {10000, false, 12, false},  // near and not the owner
        {10000, true, 4, true},    {5000, true, 4, false}, {5000, true, 12, true},
        {13000, false, 12, true},  {1000, true, 12, false},
    };
    for (const auto& c : cases) {
        Stand(attacker, -60000 - c.distance, 0, c.attackerDir);
        share->m_pBallOwner = c.owner ? attacker : nullptr;
        EXPECT_EQ(c.broken, home->bBreakByAttacker(attacker)) << c.distance << " " << c.owner << " " << c.attackerDir;
    }
    // An attacker not nearer to the goal than the defender has not broken.
    Stand(attacker, -40000, 0, 12);
    share->m_pBallOwner = nullptr;
    EXPECT_FALSE(home->bBreakByAttacker(attacker));
}

TEST_F(FieldTest, PressAndBlockTests)
{
    CPlayer* other = P(1, 9);
    Stand(home, 0, 0, 4);
    Stand(other, 32 * 256 - 1, 0, 12);
    EXPECT_TRUE(home->bInMinPressArea(other));
    Stand(other, 32 * 256, 0, 12);
    EXPECT_FALSE(home->bInMinPressArea(other));
    // The attacker on the attacked-goal side of this player.
    Stand(other, 5000, 100, 12);
    EXPECT_TRUE(home->bBlockAttacker(other));
    Stand(other, -5000, 100, 12);
    EXPECT_FALSE(home->bBlockAttacker(other));
    Stand(away, 0, 0, 12);
    EXPECT_TRUE(away->bBlockAttacker(other));
}

TEST_F(FieldTest, TurningTowardARunnerOrTheBall)
{
    CPlayer* other = P(1, 9);
    Stand(home, 0, 0, 2);
    Stand(other, 10000, 0, 0);
    home->m_Move.m_nBallAngle = 8 * 4096;  // the ball lies toward +z
    // Standing still: straight at him.
    EXPECT_EQ(4, home->GetBestDirTurnToPlayer(other));
    // Running toward +z: ahead of him, while that lies between facing and ball.
    other->m_Move.m_nState = PLAYER_STATE_RUNTO;
    other->m_Move.m_vVelocity = M3DXVector3(0, 0, 5000);
    const int lead = home->GetBestDirTurnToPlayer(other);
    EXPECT_GT(lead, 4);
    EXPECT_LE(lead, 8);
    EXPECT_EQ(16384, home->GetBestDirTurnToPos(M3DXVector3(5000, 0, 0)));

    // A ball at rest: its direction; a moving one: where it will be.
    Stand(home, 0, 0, 4);
    BallAt(M3DXVector3(0, 0, 10000));
    UpdateBallRelation(home);
    EXPECT_EQ(8, home->GetBestDirTurnToBall());
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 30; ++i)
        path.push_back(M3DXVector3(1000 * i, 0, 10000));
    BallPath(FOOTBALL_STATE_PASS, path);
    UpdateBallRelation(home);
    const int toBall = home->GetBestDirTurnToBall();
    EXPECT_GE(toBall, 5);
    EXPECT_LT(toBall, 8);

    Stand(home, 0, 0, 7);
    EXPECT_TRUE(home->IsFaceAttackDirection());
    Stand(home, 0, 0, 8);
    EXPECT_FALSE(home->IsFaceAttackDirection());
    Stand(away, 0, 0, 9);
    EXPECT_TRUE(away->IsFaceAttackDirection());
}

TEST_F(FieldTest, DirectionFlagsWrap)
{
    signed char flags[16];
    std::fill(flags, flags + 16, (signed char)1);
    CPlayer::SetDirectionFlag(flags, 14, 2, 0);
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ((d >= 14 || d <= 2) ? 0 : 1, flags[d]) << d;
    CPlayer::SetDirectionFlag(flags, 7, 7, 5);
    EXPECT_EQ(5, flags[7]);
    EXPECT_EQ(1, flags[6]);
    EXPECT_EQ(1, flags[8]);
    CPlayer::SetDirectionFlag(flags, -1, 17, 3);  // taken modulo 16: 15, 0, 1
    EXPECT_EQ(3, flags[15]);
    EXPECT_EQ(3, flags[1]);
    EXPECT_EQ(0, flags[2]);
}

TEST_F(FieldTest, DribbleDirectionsNearLinesAndOpponents)
{
    signed char flags[16];
    // Near the touch line in midfield, nobody near: 0-4 and 12-15 stay free.
    Stand(home, 1000, 62000, 4);
    EXPECT_TRUE(home->CheckAvailDribbleDir(flags, 0));
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ((d <= 4 || d >= 12) ? 1 : 0, flags[d]) << d;

    // Close to the goal line the goal-line side closes and the touch-line
    // limit narrows.
    Stand(home, 115000, 51000, 4);
    home->CheckAvailDribbleDir(flags, 0);
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ((d == 0 || d >= 12) ? 1 : 0, flags[d]) << d;

    // An opponent right ahead, not toward the ball, closes five sectors
    // either side of him.
    Stand(home, 0, 0, 4);
    home->m_Move.m_nBallDir = 12;
    Stand(P(1, 3), 5000, 0, 12);
    EXPECT_TRUE(home->CheckAvailDribbleDir(flags, 0));
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ((d >= 15 || d <= 9) ? 0 : 1, flags[d]) << d;
    // The same opponent toward the ball, the player not faster than a run.
    home->m_Move.m_nBallDir = 4;
    home->CheckAvailDribbleDir(flags, 0);
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ((d >= 1 && d <= 7) ? 0 : 1, flags[d]) << d;
    EXPECT_TRUE(home->CheckAvailDribbleDir(nullptr, 0));
}

TEST_F(FieldTest, FramesToReachTheBallsPath)
{
    home->m_Move.m_nSpeedRun = 250;
    home->m_Move.m_nSpeedFast = 500;
    Stand(home, 0, 5000, 4);
    // A ground ball rolling along z = 0 toward +x, 100 a frame: both speeds
    // meet it, the fast one earlier.
    std::vector<M3DXVector3> path;
    for (int i = 0; i < 60; ++i)
        path.push_back(M3DXVector3(-10000 + 100 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    int fast = -1, run = -1;
    M3DXVector3 fastPoint, runPoint;
    home->GetBallFrames(&fast, &run, &fastPoint, &runPoint);
    EXPECT_EQ(19, fast);  // 9,518 / 500 <= 19
    EXPECT_EQ(33, run);   // 8,360 / 250 <= 33
    EXPECT_EQ(M3DXVector3(path[19].x, 0, 0), fastPoint);
    EXPECT_EQ(M3DXVector3(path[33].x, 0, 0), runPoint);

    // Rolling 1,000 a frame it runs away from the run speed: the run frames
    // come from its destination, the fast ones still from the path.
    path.clear();
    for (int i = 0; i < 40; ++i)
        path.push_back(M3DXVector3(-10000 + 1000 * i, 0, 0));
    BallPath(FOOTBALL_STATE_PASS, path);
    home->GetBallFrames(&fast, &run, &fastPoint, &runPoint);
    EXPECT_EQ(10, fast);  // 5,000 / 500 <= 10
    EXPECT_EQ(CVectorHelper::Distance(29000, -5000) / 250 + 1, run);
    EXPECT_EQ(M3DXVector3(0, 0, 0), fastPoint);
    EXPECT_EQ(M3DXVector3(29000, 0, 0), runPoint);

    // A high ball stays above an outfield player's reach: the destination
    // decides; the keeper reaches up to 5,000.
    std::vector<M3DXVector3> high;
    for (int i = 0; i < 20; ++i)
        high.push_back(M3DXVector3(100 * i, 4500, 5000));
    BallPath(FOOTBALL_STATE_LONG_PASS, high);
    home->GetBallFrames(&fast, &run, &fastPoint, &runPoint);
    EXPECT_EQ(1900 / 250 + 1, run);
    EXPECT_EQ(1900 / 500 + 1, fast);
    EXPECT_EQ(M3DXVector3(1900, 0, 5000), runPoint);
    EXPECT_EQ(M3DXVector3(1900, 0, 5000), fastPoint);
    CPlayer* keeper = P(0, 0);
    keeper->m_Move.m_nSpeedRun = 250;
    keeper->m_Move.m_nSpeedFast = 500;
    Stand(keeper, 0, 5000, 4);
    keeper->GetBallFrames(&fast, &run, nullptr, nullptr);
    EXPECT_EQ(0, run);
    EXPECT_EQ(0, fast);

    // A player without speeds gets finite frames, not a division by zero.
    CPlayer* still = P(0, 6);
    still->m_Move.m_nSpeedRun = 0;
    still->m_Move.m_nSpeedFast = 0;
    Stand(still, 0, 5000, 4);
    still->GetBallFrames(&fast, &run, nullptr, nullptr);
    EXPECT_GT(run, 0);
}

TEST_F(FieldTest, CancelGetBallOnlyCancelsGetBall)
{
    float frames = 10.0f;
    home->SetCommand(PLAYER_COMMAND_WAIT, &frames);
    ASSERT_FALSE(home->IsCommandFinished());
    home->CancelGetBallCommandAfterDirect();
    EXPECT_FALSE(home->IsCommandFinished());
    home->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    home->m_CmdGetBall.SetComplete(false);
    home->CancelGetBallCommandAfterDirect();
    EXPECT_TRUE(home->IsCommandFinished());
}

TEST_F(FieldTest, ModelFlipFollowsTheFlipTableAndTheDeviceClass)
{
    // A behaviour outside the flip range is never flipped.
    EXPECT_FALSE(home->IsModelFlipByBehavior(0));
    EXPECT_FALSE(home->IsModelFlipByBehavior(300));
    // A flip behaviour is flipped on the model whenever the slower device
    // has no mirrored clips.
    for (int b = kFlipBehaviorFirst; b <= kFlipBehaviorLast; ++b) {
        if (!IsFlipBehavior(b))
            continue;
        host.m_flags.highQualityDevice = 0;
        EXPECT_TRUE(home->IsModelFlipByBehavior(b)) << b;
        host.m_flags.highQualityDevice = 1;
        const int a = GetPlayerActionFromBehavior(b);
        EXPECT_EQ(GetMirroredAction(a) == a, home->IsModelFlipByBehavior(b)) << b;
    }
    // Without a posed model there is no foot offset.
    EXPECT_EQ(M3DXVector3(), home->GetCurrentFootPosInModel(1));
}

}  // namespace
