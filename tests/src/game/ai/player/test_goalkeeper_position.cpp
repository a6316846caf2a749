// The goalkeeper's judgement: where he stands, whether he covers the
// shooting angle, the rush grant and the rush-out test, and the one-on-one
// test with its commentary.
#include <cstdlib>

#include "tests/src/game/ai/player/KeeperFixture.h"

namespace {

enum {
    kBase = 131584,
    kBaseDeep = 133120,
    kGuardZ = 7240,
    kPivotX = 141312,
    kRushKey = 0x400000,
};

class KeeperPositionTest : public KeeperTest {};

TEST_F(KeeperPositionTest, OutsideOpenPlayTheKeeperStandsInFrontOfTheGoalCentre)
{
    const struct {
        int side, matchState, ballX, ballZ, expectX;
    } cases[] = {
        {1, MATCH_STATE_THROW_IN, 60000, 30000, kBase},       {1, MATCH_STATE_GOAL_KICK, 125000, -20000, kBaseDeep},
        {1, MATCH_STATE_PENALTY, 104000, 0, kBase},           {1, MATCH_STATE_CORNER, 134000, 86000, kBaseDeep},
        {0, MATCH_STATE_THROW_IN, -60000, 30000, -kBase},     {0, MATCH_STATE_GOAL_KICK, -125000, 5000, -kBaseDeep},
        {0, MATCH_STATE_FOUL_FREE_KICK, -30000, -9000, -kBase},
    };
    for (const auto& c : cases) {
        Status().m_eMatchState = c.matchState;
        BallAt(c.ballX, 0, c.ballZ);
        // Wherever the keeper happens to be.
        CPlayer* k = Keeper(c.side, c.side == 1 ? 90000 : -90000, 20000);
        const M3DXVector3 r = k->GetGKNeedPosition();
        EXPECT_EQ(c.expectX, r.x) << c.side << " " << c.matchState << " " << c.ballX;
        EXPECT_EQ(0, r.y);
        EXPECT_EQ(0, r.z);
        // The same with a ball owner standing at the ball.
        Place(Player(1 - c.side, 9), c.ballX, c.ballZ);
        Own(Player(1 - c.side, 9));
        const M3DXVector3 r2 = k->GetGKNeedPosition();
        EXPECT_EQ(M3DXVector3(c.expectX, 0, 0), r2) << c.side << " " << c.matchState;
    }
}

TEST_F(KeeperPositionTest, InOpenPlayHeStandsOnTheLineFromBehindTheGoalToTheBall)
{
    Unavailable(0);
    Unavailable(1);
    const struct {
        int side, ballX, ballZ;
    } cases[] = {
        {1, 100000, 30000}, {1, 100000, -30000}, {1, 110000, 12000}, {1, 90000, 0},
        {0, -100000, 30000}, {0, -110000, -12000},
    };
    for (const auto& c : cases) {
        const int sign = c.side == 1 ? 1 : -1;
        BallAt(c.ballX, 0, c.ballZ);
        CPlayer* k = Keeper(c.side, sign * 130000, 0);
        const M3DXVector3 r = k->GetGKNeedPosition();
        EXPECT_EQ(sign * kBase, r.x) << c.ballX << " " << c.ballZ;
        EXPECT_EQ(0, r.y);
        EXPECT_LE(std::abs(r.z), kGuardZ);
        EXPECT_TRUE((r.z > 0) == (c.ballZ > 0) && (r.z < 0) == (c.ballZ < 0)) << r.z;
        // Distance of the point from the line pivot-ball, in the pitch frame.
        const int64_t px = sign * kPivotX, vx = c.ballX - px, vz = c.ballZ;
        const int64_t cross = (int64_t)(r.x - px) * vz - (int64_t)r.z * vx;
        const int64_t len = CVectorHelper::Distance((int)vx, (int)vz);
        EXPECT_LT(std::llabs(cross) / len, 60) << c.ballX << " " << c.ballZ;
    }
}

TEST_F(KeeperPositionTest, AWideBallPutsHimAtTheEdgeOfHisLateralRange)
{
    Unavailable(0);
    Unavailable(1);
    const struct {
        int side, ballX, ballZ, expectZ;
    } cases[] = {
        {1, 120000, 60000, kGuardZ}, {1, 120000, -60000, -kGuardZ}, {0, -118000, 50000, kGuardZ},
    };
    for (const auto& c : cases) {
        const int sign = c.side == 1 ? 1 : -1;
        BallAt(c.ballX, 0, c.ballZ);
        CPlayer* k = Keeper(c.side, sign * 131000, 0);
        EXPECT_EQ(M3DXVector3(sign * kBase, 0, c.expectZ), k->GetGKNeedPosition()) << c.ballZ;
    }
}

TEST_F(KeeperPositionTest, AFarBallBringsHimOffHisLineByAtMostTheAdvance)
{
    Unavailable(0);
    Unavailable(1);
    for (int x : {-20000, -60000, -100000}) {
        BallAt(x, 0, 0);
        CPlayer* k = Keeper(1, 130000, 0);
        const M3DXVector3 r = k->GetGKNeedPosition();
        EXPECT_GT(kBase - r.x, 14900) << x;
        EXPECT_LE(kBase - r.x, 15104) << x;
        EXPECT_EQ(0, r.z);
    }
    // A ball just beyond the halfway line: a smaller step.
    BallAt(-2000, 0, 0);
    CPlayer* k = Keeper(1, 130000, 0);
    const int step = kBase - k->GetGKNeedPosition().x;
    EXPECT_GT(step, 9000);
    EXPECT_LT(step, 9800);
}

TEST_F(KeeperPositionTest, ABallLevelWithThePointBehindTheGoalKeepsTheBasePoint)
{
    Unavailable(0);
    Unavailable(1);
    // Loose, behind the goal line, rolling back toward the pitch centre: the
    // line from the point behind the goal to the ball has no depth.
    for (int bx : {141312, 141400, 141567}) {
        BallLine(FOOTBALL_STATE_PASS, M3DXVector3(bx, 0, 3000), M3DXVector3(0, 0, 0), 30);
        CPlayer* k = Keeper(1, 128000, 0);
        const M3DXVector3 r = k->GetGKNeedPosition();
        EXPECT_EQ(M3DXVector3(kBaseDeep, 0, 0), r) << bx;
    }
}

TEST_F(KeeperPositionTest, BlockDoorTellsWhetherTheKeeperCoversTheShootingAngle)
{
    const struct {
        int side, ballX, ballZ, keeperX, keeperZ;
        bool block;
    } cases[] = {
        {1, 100000, 0, 130000, 0, true},      {1, 100000, 20000, 128000, 3000, true},
        {1, 100000, 20000, 128000, -20000, false}, {1, 100000, 0, 90000, 0, false},  // ball nearer the goal line
        {0, -100000, 0, -130000, 0, true},    {0, -100000, -20000, -130000, 15000, false},
    };
    for (const auto& c : cases) {
        BallAt(c.ballX, 0, c.ballZ);
        CPlayer* k = Keeper(c.side, c.keeperX, c.keeperZ);
        int lo = -1, hi = -1;
        EXPECT_EQ(c.block ? 1 : 0, k->IsBlockDoor(&lo, &hi)) << c.ballX << " " << c.ballZ << " " << c.keeperZ;
        if (std::abs(c.keeperX) >= std::abs(c.ballX)) {
            // The two angles are those from the ball to the posts.
            const int g = c.side == 1 ? kGoalLineX : -kGoalLineX;
            const int a1 = CVectorHelper::DegreeFromCoordinate(g - c.ballX, -10240 - c.ballZ);
            const int a2 = CVectorHelper::DegreeFromCoordinate(g - c.ballX, 10240 - c.ballZ);
            EXPECT_EQ(std::min(a1, a2), lo);
            EXPECT_EQ(std::max(a1, a2), hi);
        }
    }
}

// --- The rush grant --------------------------------------------------------

TEST_F(KeeperPositionTest, RushChanceFallsWithTheAbility)
{
    const struct {
        int ability, p;
    } cases[] = {{0, 50}, {59, 50}, {60, 50}, {61, 49}, {80, 25}, {98, 2}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.p, CPlayer::GKRushChance(c.ability)) << c.ability;
}

TEST_F(KeeperPositionTest, CheckRushGrantsWhenTheDrawBeatsTheChance)
{
    BallAt(110000, 800, 5000);
    CPlayer* k = Keeper(1, 130000, 0);
    for (int ability : {60, 80, 99}) {
        abilities[21] = (uint8_t)ability;
        const int p = CPlayer::GKRushChance(ability);
        int granted = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            Math::SeedRandom(seed);
            const uint64_t state = Math::GetRandomState();
            const int r = Math::Random(100);
            Math::SetRandomState(state);
            k->m_nRushDelay = -1;
            k->m_Move.m_vDest = M3DXVector3(1, 2, 3);
            const int8_t g = k->checkRush();
            ASSERT_EQ(p < r ? 1 : 0, g) << ability << " seed " << seed;
            if (g) {
                ++granted;
                EXPECT_EQ(M3DXVector3(110000, 0, 5000), k->m_Move.m_vDest);
                EXPECT_EQ(-1, k->m_nRushDelay);
            } else {
                // A refused roll waits p / 20 frames before the next.
                EXPECT_EQ(p / 20, k->m_nRushDelay);
            }
        }
        EXPECT_GT(granted, 0) << ability;
    }
}

TEST_F(KeeperPositionTest, CheckRushWaitsWhileAnOwnerHasTheBallAndGrantsAtOnceWhenRushing)
{
    CPlayer* attacker = Player(0, 9);
    Place(attacker, 110000, 0);
    Own(attacker);
    CPlayer* k = Keeper(1, 130000, 0);
    abilities[21] = 99;
    k->m_nRushDelay = 3;
    const uint64_t state = Math::GetRandomState();
    EXPECT_EQ(0, k->checkRush());
    EXPECT_EQ(2, k->m_nRushDelay);
    // Already rushing out: granted without a draw.
    k->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, nullptr);
    Math::SetRandomState(state);
    EXPECT_EQ(1, k->checkRush());
    EXPECT_EQ(state, Math::GetRandomState());
}

// --- The rush-out test -------------------------------------------------------

class RushTest : public KeeperTest {
protected:
    void SetUp() override
    {
        KeeperTest::SetUp();
        for (int i = 0; i < 3; ++i)
            host.Frame(0);  // past the keypad's grace frames
    }
    // Team 0's keeper, guarding his goal at -x.
    CPlayer* Guard(int x = -130000, int z = 0)
    {
        CPlayer* k = Keeper(0, x, z);
        k->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        return k;
    }
};

TEST_F(RushTest, TheHumanRushKeyCallsTheKeeperOnTheEleventhEvaluation)
{
    BallAt(0, 0, 20000);  // far from the keeper: no rush of his own
    CPlayer* k = Guard();
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 10; ++i) {
            host.Frame(kRushKey);
            EXPECT_EQ(0, k->IsGKNeedRushOut()) << "evaluation " << i;
        }
        host.Frame(kRushKey);
        EXPECT_EQ(2, k->IsGKNeedRushOut());
        host.Frame(kRushKey);
        EXPECT_EQ(2, k->IsGKNeedRushOut());
        // Letting go resets the count.
        host.Frame(0);
        EXPECT_EQ(0, k->IsGKNeedRushOut());
        EXPECT_EQ(0, k->m_nRushFrames);
    }
    // The other team's keeper is not called by this pad.
    BallAt(0, 0, 20000);
    CPlayer* other = Keeper(1, 130000, 0);
    other->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    for (int i = 0; i < 15; ++i) {
        host.Frame(kRushKey);
        EXPECT_EQ(0, other->IsGKNeedRushOut());
    }
}

TEST_F(RushTest, RefusalsSetTheRetestCounter)
{
    const struct {
        const char* what;
        int matchState;
        int rushFlag;
        bool expectedOwner;
        int state;
    } cases[] = {
        {"permission flag clear", MATCH_STATE_NORMAL, 0, false, PLAYER_STATE_GK_GUARDMOVE},
        {"not open play", MATCH_STATE_THROW_IN, 1, false, PLAYER_STATE_GK_GUARDMOVE},
        {"opponents expected to have the ball, owner far out", MATCH_STATE_NORMAL, 1, true, PLAYER_STATE_GK_GUARDMOVE},
        {"not guarding", MATCH_STATE_NORMAL, 1, false, PLAYER_STATE_WAIT},
    };
    for (const auto& c : cases) {
        Status().m_eMatchState = c.matchState;
        Team(0)->m_bKeeperRushFlag = (uint8_t)c.rushFlag;
        Team(0)->m_sTeamStateEx = c.expectedOwner ? -1 : 0;
        // A shot at the keeper's goal otherwise sends him out.
        BallLine(FOOTBALL_STATE_SHOOT, M3DXVector3(-105000, 0, 0), M3DXVector3(-136000, 0, 0), 20, 1);
        if (c.expectedOwner) {
            Place(Player(1, 9), -60000, 0);
            Own(Player(1, 9));
        }
        CPlayer* k = Guard();
        if (c.state != PLAYER_STATE_GK_GUARDMOVE)
            k->SetState((PLAYER_STATE)c.state, nullptr);
        k->m_nRushDelay = -1;
        EXPECT_EQ(0, k->IsGKNeedRushOut()) << c.what;
        EXPECT_EQ(20, k->m_nRushDelay) << c.what;
    }
}

TEST_F(RushTest, AShotAtGoalOrAWinnableRaceSendsHimOut)
{
    // A shot from the edge of the area.
    BallLine(FOOTBALL_STATE_SHOOT, M3DXVector3(-105000, 0, 0), M3DXVector3(-136000, 0, 0), 20, 1);
    CPlayer* k = Guard();
    EXPECT_EQ(1, k->IsGKNeedRushOut());

    // A loose ball in the area that no team-mate takes part in reaching.
    Unavailable(0);
    BallAt(-112000, 0, 6000);
    k = Guard();
    EXPECT_EQ(1, k->IsGKNeedRushOut());

    // A defender standing on the ball wins the race: the keeper stays.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        Player(0, s)->SetAvailable(1);
    Place(Player(0, 4), -112000, 6500);
    k = Guard();
    EXPECT_EQ(0, k->IsGKNeedRushOut());

    // A ball outside the keeper's third is never his.
    Unavailable(0);
    BallAt(-40000, 0, 0);
    k = Guard();
    EXPECT_EQ(0, k->IsGKNeedRushOut());
}

TEST_F(RushTest, AnAttackerWithTheBallMustBeInsideTheRushBox)
{
    // The box reaches 40 cells from the goal line and is 60 cells wide.
    const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[165] = 40;
    const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[166] = 60;
    Unavailable(0);
    const struct {
        int x, z, expect;
    } cases[] = {
        {-126000, 0, 1},       // inside: the keeper wins the race
        {-126000, 15000, 1},   // inside the width (15,872)
        {-120000, 0, 0},       // in the area but short of the box
        {-126000, 17000, 0},   // too wide
    };
    for (const auto& c : cases) {
        Team(0)->m_sTeamStateEx = -1;
        CPlayer* striker = Player(1, 9);
        Place(striker, c.x, c.z);
        striker->SetRotation(12 << 12);  // facing the goal he attacks
        Own(striker);
        CPlayer* k = Guard(-131000, c.z);  // facing him, the ball in front
        EXPECT_EQ(c.expect, k->IsGKNeedRushOut()) << c.x << " " << c.z;
    }
}

// --- Who stands between ball and keeper; one on one ------------------------

TEST_F(KeeperPositionTest, WithoutAnOwnerTheKeeperWatchesTheBallChaser)
{
    BallAt(100000, 0, 0);
    CPlayer* k = Keeper(1, 130000, 0);
    EXPECT_EQ(nullptr, k->GetCareAboutPlayer());
    CAIPool* pool = Team(1)->GetPool(AI_POOL_GOFORBALL);
    ASSERT_NE(nullptr, pool);
    ASSERT_TRUE(pool->Add(6));
    EXPECT_EQ(Player(1, 6), k->GetCareAboutPlayer());
}

TEST_F(KeeperPositionTest, OneOnOneCommentaryPlaysOnceUntilTheFlagClears)
{
    enum { kGoodChance = 4872 };
    CPlayer* striker = Player(0, 9);
    Place(striker, 115000, 3000);
    Own(striker);
    CPlayer* k = Keeper(1, 131000, 0);
    // The defender pressing the striker, between him and the keeper.
    CPlayer* presser = Player(1, 4);
    Place(presser, 121000, 1500);
    RelateAll();
    auto* press = static_cast<CPressPool*>(Team(1)->GetPool(AI_POOL_PRESS));
    ASSERT_NE(nullptr, press);
    ASSERT_TRUE(press->Add(4, 0));
    ASSERT_EQ(presser, k->GetCareAboutPlayer());

    host.streams.clear();
    EXPECT_EQ(1, k->IsGKDef1On1());
    EXPECT_EQ(1, k->IsGKDef1On1());
    EXPECT_EQ(std::vector<int>{kGoodChance}, host.streams);

    // The defender steps out of the keeper's line of sight: answer 0, and the
    // flag clears.
    Place(presser, 121000, 40000);
    RelateAll();
    EXPECT_EQ(nullptr, k->GetCareAboutPlayer());
    EXPECT_EQ(1, k->IsGKDef1On1());  // nobody to care about: 1, flag kept
    EXPECT_EQ(1, k->m_bGKOneOnOne);
    // Back in the press sector but out of the keeper's 30 degrees.
    Place(presser, 124284, 7388);
    RelateAll();
    ASSERT_EQ(presser, k->GetCareAboutPlayer());
    EXPECT_EQ(0, k->IsGKDef1On1());
    EXPECT_EQ(0, k->m_bGKOneOnOne);
    Place(presser, 121000, 1500);
    RelateAll();
    EXPECT_EQ(1, k->IsGKDef1On1());
    EXPECT_EQ((std::vector<int>{kGoodChance, kGoodChance}), host.streams);

    // In another kind of match every attacker with the ball is one on one,
    // and the flag stays as it was.
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NO_REFEREE;
    Place(presser, 124284, 7388);
    RelateAll();
    k->m_bGKOneOnOne = 0;
    EXPECT_EQ(1, k->IsGKDef1On1());
    EXPECT_EQ(0, k->m_bGKOneOnOne);
    device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;

    // A team-mate owner is never one on one; no owner neither.
    Own(Player(1, 5));
    EXPECT_EQ(0, k->IsGKDef1On1());
    BallAt(100000, 0, 0);
    EXPECT_EQ(0, k->IsGKDef1On1());
}

}  // namespace
