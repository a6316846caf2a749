// The goal rating: each of the twelve bonuses from the facts of an attack,
// the total and its reset to 4.0, the display variables, and the tracking of
// where an attack starts as players and the ball move.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

// With no team manager set, side 0 attacks +x toward +kTarget and side 1 attacks -x toward
// -kTarget. The shot rows place the shooter relative to this point, so changing it shifts the
// distances they mean.
const int kTarget = 135424;  // 256 units behind the goal line

// Fixture around the single rating instance. A test records facts through the setters, runs
// Calcuate to turn them into stored bonuses, a total and display variables, then reads these back
// with GetBonus, GetTotalScore or VarsManager. The Calcuate_..._Bonus methods can also be called
// directly, and then return one bonus from the facts as they stand.
class GoalRating : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variables come first because Calcuate writes its results into them for display.
        VarsManager::createAllVars();
        rating = CGoalRatingManager::Create();
    }
    // The instance is shared by the whole program, so it is dropped after a test to keep counters
    // and flags out of the next one. TearDown runs before the fixture's members are destroyed, so
    // in the match fixture the rating goes before the team manager it points to.
    void TearDown() override { CGoalRatingManager::Destory(); }

    // A shot by the owner side from `from` aimed at `point`, then rated.
    void Shot(int team, const M3DXVector3& from, const M3DXVector3& point = M3DXVector3(kTarget, 0, 0))
    {
        rating->SetBallOwnerTeamID(team);
        rating->SetShootPosition(from);
        rating->SetShootPoint(point);
        // The ball is won where the shot is taken, so the run with the ball has length zero and
        // adds nothing to the total.
        rating->SetGetBallPosition(from);
        rating->Calcuate();
    }

    // Borrowed from the singleton: Destory ends its life, so it must not be deleted here.
    CGoalRatingManager* rating = nullptr;
};

// A team manager with its two sides, ball and links as the match sets them up.
class GoalRatingInMatch : public GoalRating {
protected:
    void SetUp() override
    {
        // The base step creates the rating, which the last line of this method needs.
        GoalRating::SetUp();
        tm = std::make_unique<CTeamManager>();
        ball = std::make_unique<CFootBall>();
        presenter = std::make_unique<CAnimationManager>();
        camera = std::make_unique<CKXCamera>();
        device = std::make_unique<CDevice>();
        // A temporary carrier for the pointers. It dies with this method, while the objects it
        // points to are owned by the fixture and last as long as the test.
        CAIBase links;
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = presenter.get();
        links.m_pKXCamera = camera.get();
        links.m_pDevice = device.get();
        tm->CopyLinks(links);
        tm->SetupStatusAndInfo();
        rating->SetTeamManager(tm.get());
    }

    CPlayer* Player(int side, int slot) { return tm->GetTeam(side)->GetPlayer(slot); }
    // GetStatus hands out the ball's own status, so this changes the ball itself. The sign of x
    // tells a forward pass from a backward one, depending on which way the side attacks.
    void BallVelocityX(int vx) { ball->GetStatus().m_Velocity = M3DXVector3(vx, 0, 0); }

    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CFootBall> ball;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> camera;
    std::unique_ptr<CDevice> device;
};

TEST_F(GoalRating, DistanceBonusTableForBothAttackingDirections)
{
    // Distance from the target in units, bonus.
    const struct {
        int d;
        float bonus;
    } rows[] = {
        {0, 0.0f},          {6144, 0.0f},         // 5 x 1228.8 or less: nothing
        {12288, 0.2f},      {18432, 0.275f},      // 10 and 15
        {24576, 0.35f},     {30720, 0.525f},      // 20 and 25
        {36864, 0.65f},     {43008, 0.95f},       // 30 and 35
        {49152, 1.5f},      {55296, 1.5f},        // 40 and 45
        {200000, 1.5f},
    };
    for (const auto& r : rows) {
        Shot(0, M3DXVector3(kTarget - r.d, 0, 0));
        EXPECT_NEAR(r.bonus, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-4f) << "side 0, d " << r.d;
        // The aim point is left at its default, +kTarget, although side 1 attacks the other goal.
        // The bonus still matches side 0's, so the goal measured to follows the owner side and not
        // the aim.
        Shot(1, M3DXVector3(-kTarget + r.d, 0, 0));
        EXPECT_NEAR(r.bonus, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-4f) << "side 1, d " << r.d;
    }
    // Just over a band's lower end starts at that band's base.
    Shot(0, M3DXVector3(kTarget - 6145, 0, 0));
    // 6,144 units earned nothing, and one unit more earns the band's base of 0.1. That unit is
    // just 1/1228.8 of a step, so the value stays below 0.1001.
    const float justOver5 = rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE);
    EXPECT_GT(justOver5, 0.1f);
    EXPECT_LT(justOver5, 0.1001f);
    // Exactly 30 steps (36,864 units) earned 0.65; two units more give 0.7. A band's upper end
    // therefore belongs to the lower band, and the bonus jumps there instead of running on
    // smoothly.
    Shot(0, M3DXVector3(kTarget - 36866, 0, 0));
    EXPECT_NEAR(0.7f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-3f);
    // The distance is measured in every direction, not just along x.
    Shot(0, M3DXVector3(kTarget - 18432, 0, 24576));  // 25 x 1228.8
    // A 3-4-5 triangle: 18,432 along and 24,576 across make 30,720, which is 25 steps. Measured
    // along x alone it would be 15 steps and 0.275.
    EXPECT_NEAR(0.525f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-4f);
}

TEST_F(GoalRating, AngleBonusFromTheShootersBearing)
{
    // Across distance 20,000; along distance for the wanted angle theta.
    const struct {
        // Theta is measured from the line straight in front of the goal, so tan(theta) = 20,000 /
        // along. For 11,547 that is 1.732, or 60 degrees; for 0 it is 90 degrees. The tolerance
        // below absorbs the rounding of these distances to whole units.
        int along;
        float bonus;
    } rows[] = {
        {1000000, 0.15f},  // nearly straight in front
        {20000, 0.15f},    // 45 degrees: not yet above the first band
        {11547, 0.30f},    // theta 60
        {1750, 0.75f},     // theta 85
        {0, 1.0f},         // from the goal line
    };
    for (const auto& r : rows) {
        Shot(0, M3DXVector3(kTarget - r.along, 0, 20000));
        EXPECT_NEAR(r.bonus, rating->GetBonus(CGoalRatingManager::BONUS_ANGLE), 3e-3f) << r.along;
        // The mirrored shot at the other goal, from the other wing.
        Shot(1, M3DXVector3(-kTarget + r.along, 0, -20000));
        EXPECT_NEAR(r.bonus, rating->GetBonus(CGoalRatingManager::BONUS_ANGLE), 3e-3f) << r.along;
    }
    // Straight in front of either goal.
    Shot(0, M3DXVector3(60000, 0, 0));
    // With z at 0 the angle is 0, yet the lowest band still pays 0.15. Unlike the distance bonus,
    // this one does not start from nothing.
    EXPECT_FLOAT_EQ(0.15f, rating->GetBonus(CGoalRatingManager::BONUS_ANGLE));
    Shot(1, M3DXVector3(-60000, 0, 0));
    EXPECT_FLOAT_EQ(0.15f, rating->GetBonus(CGoalRatingManager::BONUS_ANGLE));
}

TEST_F(GoalRating, KindOfShotTable)
{
    const struct {
        SHOOT_TYPE type;
        float bonus;
    } rows[] = {
        {0, 0.0f},     {1, 0.5f},     {2, 0.1f},    {4, 0.4f},   {8, 0.15f},  {16, 0.2f},
        {32, 0.25f},   {64, 0.2f},    {128, 0.25f}, {256, 0.4f}, {512, 0.5f}, {1024, 1.0f},
        {3, 0.0f},     {2048, 0.0f},  {-1, 0.0f},
    };
    // The paying types are single bits, but the value is matched as a whole: 3 combines two paying
    // types and earns nothing, as do the unknown 2048 and -1.
    for (const auto& r : rows) {
        rating->SetShootType(r.type);
        EXPECT_FLOAT_EQ(r.bonus, rating->Calcuate_Kind_Of_Shoot_Bonus()) << r.type;
    }
}

TEST_F(GoalRating, PostHitsCountAndEarnUpToHalfAPoint)
{
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.5f, 0.5f, 0.5f};
    for (int hits = 0; hits < 6; ++hits) {
        // Checked before the hit is added, so the loop index equals the hits counted so far. The
        // third hit would make 0.6 and is cut to 0.5.
        EXPECT_FLOAT_EQ(expected[hits], rating->Calcuate_Nb_Post_Bonus()) << hits;
        rating->AddPostHitCounter();
    }
    // The cap applies to the bonus alone; the counter keeps counting past it.
    EXPECT_EQ(6, rating->m_nPostHits);
    // Counted hits end up in the goal's total.
    rating->Reset();
    rating->AddPostHitCounter();
    Shot(0, M3DXVector3(kTarget - 1000, 0, 0));
    EXPECT_FLOAT_EQ(0.2f, rating->GetBonus(CGoalRatingManager::BONUS_POSTS));
}

TEST_F(GoalRating, ShotPositionRewardsCornersOutsideTheMiddleThird)
{
    // The sign of z does not matter: up to 3,498 from the centre counts as the middle. Outside it
    // the height decides: up to 2,133 pays 0.2, up to 4,266 pays 0.1 and above that 0.4, so a low
    // shot earns more than one at middle height.
    const struct {
        int z, y;
        float bonus;
    } rows[] = {
        {0, 6000, 0.0f},     {3498, 6000, 0.0f},  {-3498, 100, 0.0f},  // middle third: whatever the height
        {3499, 0, 0.2f},     {3499, 2133, 0.2f},  {-3499, 2134, 0.1f}, // low, then middle height
        {9000, 4266, 0.1f},  {-9000, 4267, 0.4f}, {9000, 6000, 0.4f},  // top corner
    };
    for (const auto& r : rows) {
        rating->SetShootPoint(M3DXVector3(kTarget, r.y, r.z));
        EXPECT_FLOAT_EQ(r.bonus, rating->Calcuate_Shoot_Position_Bonus()) << r.z << " " << r.y;
    }
}

TEST_F(GoalRating, BeatenOpponentsCountOncePerPlayer)
{
    // Indexed by the number of different opponents beaten. The steps are uneven, and from nine
    // opponents on the bonus stays at 1.0.
    const float table[] = {0.0f, 0.05f, 0.15f, 0.25f, 0.35f, 0.4f, 0.5f, 0.7f, 0.9f, 1.0f, 1.0f, 1.0f};
    for (int n = 0; n < 12; ++n) {
        rating->Reset();
        for (int b = 0; b < n; ++b) {
            // The argument is a bit mask with one bit per opponent, not a number or a count.
            // Setting a bit that is already set leaves the count unchanged, which is why the
            // repeat below earns nothing.
            rating->SetCPUDribbledCounter(1u << b);
            rating->SetCPUDribbledCounter(1u << b);  // the same player beaten twice
        }
        EXPECT_FLOAT_EQ(table[n], rating->Calcuate_CPU_Dribble_Bonus()) << n;
    }
}

TEST_F(GoalRating, FlagBonusesAndRunWithTheBall)
{
    rating->SetOneTwoCondition();
    rating->SetSpecialDribbleCondition();
    rating->SetInstantShootCondition(1);
    rating->SetDirectFreeKickCondition(1);
    rating->SetBallOwnerTeamID(0);
    rating->SetGetBallPosition(M3DXVector3(-50000, 0, 0));
    rating->SetShootPosition(M3DXVector3(72880, 0, 0));  // 122,880 units: 100 x 1228.8
    rating->Calcuate();
    EXPECT_FLOAT_EQ(0.3f, rating->GetBonus(CGoalRatingManager::BONUS_ONE_TWO));
    EXPECT_FLOAT_EQ(0.3f, rating->GetBonus(CGoalRatingManager::BONUS_SPECIAL_DRIBBLE));
    EXPECT_FLOAT_EQ(0.5f, rating->GetBonus(CGoalRatingManager::BONUS_FIRST_TIME));
    EXPECT_FLOAT_EQ(0.5f, rating->GetBonus(CGoalRatingManager::BONUS_FREE_KICK));
    // The run from -50,000 to 72,880 pays 0.01 for each 1,228.8 units.
    EXPECT_NEAR(1.0f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE_WITH_BALL), 1e-5f);
    // Cleared flags earn nothing.
    rating->SetInstantShootCondition(0);
    // The direct calls below work from the flags as they are now, so they return 0 without another
    // Calcuate.
    rating->SetDirectFreeKickCondition(0);
    EXPECT_FLOAT_EQ(0.0f, rating->Calcuate_Pass_Type_Bonus());
    EXPECT_FLOAT_EQ(0.0f, rating->Calcuate_Free_Kick_Bonus());
}

TEST_F(GoalRating, CreateGivesTheResetStateAndDestoryDropsIt)
{
    EXPECT_EQ(rating, CGoalRatingManager::GetInstance());
    // -1 stands for no owner, the state before an attack is recorded.
    EXPECT_EQ(-1, rating->GetBallOwnerTeamID());
    EXPECT_EQ(0, rating->m_vGetBallPos.x);
    EXPECT_EQ(0, rating->m_vShootPos.x);
    EXPECT_EQ(0, rating->m_vShootPoint.z);
    EXPECT_EQ(4.0f, rating->GetTotalScore());
    // Owner team and player are 16-bit fields, read back sign-extended.
    rating->SetBallOwnerTeamID(65535);
    EXPECT_EQ(-1, rating->GetBallOwnerTeamID());
    // Only the low 16 bits survive: 0x10005 is kept as 0x0005.
    rating->SetBallOwnerPlayerID(0x10005);
    EXPECT_EQ(5, rating->GetBallOwnerPlayerID());
    EXPECT_EQ(0, CGoalRatingManager::Destory());
    EXPECT_EQ(nullptr, CGoalRatingManager::GetInstance());
    // The old pointer is dead after Destory, so the fixture needs a fresh instance for TearDown to
    // release.
    rating = CGoalRatingManager::Create();
}

TEST_F(GoalRating, ResetLeavesExactlyFourAndKeepsThePlayerAndPoints)
{
    rating->SetBallOwnerPlayerID(7);
    rating->SetShootType(SHOOT_TYPE_BICYCLE);
    rating->AddPostHitCounter();
    rating->SetCPUDribbledCounter(0x1F);
    rating->SetOneTwoCondition();
    rating->SetSpecialDribbleCondition();
    rating->SetInstantShootCondition(1);
    rating->SetDirectFreeKickCondition(1);
    Shot(0, M3DXVector3(30000, 0, 5000), M3DXVector3(kTarget, 5000, 9000));
    const float total = rating->GetTotalScore();
    // Distance 1.5, angle 0.15, one post 0.2, top corner 0.4, five beaten opponents 0.4, one-two
    // and special dribble 0.3 each, first-time shot and free kick 0.5 each: 4.25 on top of 4,
    // before the kind of shot is counted.
    EXPECT_GT(total, 8.0f);
    // The total adds the twelve bonuses to 4 in their order.
    float sum = 4.0f;
    for (int k = 0; k < CGoalRatingManager::kBonuses; ++k)
        sum += rating->GetBonus(k);
    // Exact equality holds only while both sums start from 4 and add in the same order, because
    // float addition rounds at each step.
    EXPECT_EQ(sum, total);

    rating->Reset();
    EXPECT_EQ(4.0f, rating->GetTotalScore());
    EXPECT_EQ(-1, rating->GetBallOwnerTeamID());
    // The player and the shot positions outlive the reset, while the owner side, counters and shot
    // type are cleared. Old positions stay in place until they are set again.
    EXPECT_EQ(7, rating->GetBallOwnerPlayerID());
    EXPECT_EQ(30000, rating->m_vShootPos.x);
    EXPECT_EQ(9000, rating->m_vShootPoint.z);
    EXPECT_EQ(0, rating->m_nPostHits);
    EXPECT_EQ(0u, rating->m_uDribbledMask);
    EXPECT_EQ(SHOOT_TYPE_NONE, rating->m_nShootType);
}

TEST_F(GoalRating, DisplayVariablesShowTenthsClampedToTheirRange)
{
    // A run of over 10 bonus points: 1,400,000 units with the ball.
    rating->SetBallOwnerTeamID(0);
    rating->SetShootType(SHOOT_TYPE_TURNING);
    rating->SetGetBallPosition(M3DXVector3(-700000, 0, 0));
    rating->SetShootPosition(M3DXVector3(700000, 0, 0));
    rating->Calcuate();
    EXPECT_GE(rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE_WITH_BALL), 10.0f);
    // About 11.4 points would be 113 tenths; the variable stops at 100.
    EXPECT_EQ(100, VarsManager::getVar(369));
    EXPECT_EQ(4, VarsManager::getVar(362));  // 0.4 shows as 4
    EXPECT_EQ(0, VarsManager::getVar(367));
    // The cast cuts off instead of rounding, so a bonus of 0.15 would show as 1.
    EXPECT_EQ((int)(rating->GetBonus(0) * 10.0f), VarsManager::getVar(360));
}

TEST_F(GoalRatingInMatch, KickOffGoalWithNothingRecorded)
{
    device->GetMatchInfo()->m_nDifficulty = 2;
    rating->Reset();
    CPlayer* kicker = Player(0, 9);
    // Recording who won the ball also sets the owner side, so no separate call is needed before
    // rating. Start and shot are both the centre spot, which leaves the run with the ball at 0.
    rating->UpdateGetBallPosition(M3DXVector3(0, 0, 0), kicker);
    rating->SetShootPosition(M3DXVector3(0, 0, 0));
    rating->SetShootPoint(M3DXVector3(kTarget, 0, 0));
    rating->Calcuate();
    EXPECT_FLOAT_EQ(1.5f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE));
    EXPECT_FLOAT_EQ(0.15f, rating->GetBonus(CGoalRatingManager::BONUS_ANGLE));
    EXPECT_FLOAT_EQ(0.15f, rating->GetBonus(CGoalRatingManager::BONUS_DIFFICULTY));
    for (int k : {2, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(0.0f, rating->GetBonus(k)) << k;
    EXPECT_FLOAT_EQ(4.0f + 1.5f + 0.15f + 0.15f, rating->GetTotalScore());
}

TEST_F(GoalRatingInMatch, DifficultyBonusByLevelAndOutOfRangeLevels)
{
    const struct {
        int level;
        float bonus;
    } rows[] = {{0, 0.0f}, {1, 0.1f}, {2, 0.15f}, {3, 0.2f}, {4, 0.3f}, {5, 0.3f}, {-1, 0.0f}, {99, 0.3f}};
    // Levels above 4 earn the same as level 4, and a negative level earns nothing, so a bad level
    // cannot read outside the range of bonuses.
    for (const auto& r : rows) {
        device->GetMatchInfo()->m_nDifficulty = r.level;
        EXPECT_FLOAT_EQ(r.bonus, rating->Calcuate_Difficulty_Level_Bonus()) << r.level;
    }
}

TEST_F(GoalRatingInMatch, TheSideFlagDecidesWhichGoalIsAttacked)
{
    // After the sides change ends, side 0 attacks -x.
    tm->GetTeam(0)->m_bSide = 0;
    // Both flags are swapped together so that the two sides still attack opposite goals. With a
    // team manager set, the flag and not the team number picks the goal.
    tm->GetTeam(1)->m_bSide = 1;
    Shot(0, M3DXVector3(-kTarget + 12288, 0, 0));
    EXPECT_NEAR(0.2f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-4f);
    Shot(1, M3DXVector3(kTarget - 12288, 0, 0));
    EXPECT_NEAR(0.2f, rating->GetBonus(CGoalRatingManager::BONUS_DISTANCE), 1e-4f);
}

TEST_F(GoalRatingInMatch, TheAttackStartsWhereTheBallWasWonAndMovesBackWithBackPasses)
{
    const M3DXVector3 won(-40000, 0, 1000);
    // A leftover from before the attack, there to be cleared when side 0 wins the ball.
    rating->AddPostHitCounter();
    rating->UpdateGetBallPosition(won, Player(0, 4));
    EXPECT_EQ(0, rating->GetBallOwnerTeamID());
    EXPECT_EQ(4, rating->GetBallOwnerPlayerID());
    EXPECT_EQ(won.x, rating->m_vGetBallPos.x);
    EXPECT_EQ(0, rating->m_nPostHits);  // a new attack starts clean

    // The same player again changes nothing.
    rating->UpdateGetBallPosition(M3DXVector3(-60000, 0, 0), Player(0, 4));
    // The position given lies farther back than the start, but the owner has not changed, so it is
    // ignored.
    EXPECT_EQ(won.x, rating->m_vGetBallPos.x);

    // Side 0 attacks +x: a forward pass (or a still ball) keeps the start ...
    BallVelocityX(120);
    rating->UpdateGetBallPosition(M3DXVector3(-20000, 0, 0), Player(0, 8));
    EXPECT_EQ(8, rating->GetBallOwnerPlayerID());
    EXPECT_EQ(won.x, rating->m_vGetBallPos.x);
    BallVelocityX(0);
    rating->UpdateGetBallPosition(M3DXVector3(-30000, 0, 0), Player(0, 9));
    EXPECT_EQ(won.x, rating->m_vGetBallPos.x);
    // ... a backward pass moves it to the receiver.
    BallVelocityX(-120);
    rating->UpdateGetBallPosition(M3DXVector3(-45000, 0, 500), Player(0, 3));
    EXPECT_EQ(-45000, rating->m_vGetBallPos.x);
    EXPECT_EQ(500, rating->m_vGetBallPos.z);

    // Side 1 attacks -x: there a pass toward +x is the backward one.
    rating->UpdateGetBallPosition(M3DXVector3(20000, 0, 0), Player(1, 6));
    // A change of side starts a new attack whatever the ball is doing; its velocity is still -120
    // from the last pass.
    EXPECT_EQ(1, rating->GetBallOwnerTeamID());
    EXPECT_EQ(20000, rating->m_vGetBallPos.x);
    BallVelocityX(-80);
    // The receiver stands behind the start as side 1 sees it, yet the start stays: the direction
    // of the ball decides, not the receiver's place.
    rating->UpdateGetBallPosition(M3DXVector3(30000, 0, 0), Player(1, 7));
    EXPECT_EQ(20000, rating->m_vGetBallPos.x);
    BallVelocityX(80);
    rating->UpdateGetBallPosition(M3DXVector3(35000, 0, 0), Player(1, 2));
    EXPECT_EQ(35000, rating->m_vGetBallPos.x);
}

TEST_F(GoalRatingInMatch, TheStartFollowsTheBallRollingBackBehindIt)
{
    _FootBallStatus& status = ball->GetStatus();
    // No attack recorded: nothing moves.
    rating->SetGetBallPosition(M3DXVector3(1000, 0, 0));
    // The owner side is still -1, so there is no attack direction to compare the ball with.
    status.m_Position = M3DXVector3(-90000, 0, 0);
    rating->UpdateFootBallPosition(status.m_Position, tm.get(), &status);
    EXPECT_EQ(1000, rating->m_vGetBallPos.x);

    rating->UpdateGetBallPosition(M3DXVector3(1000, 0, 0), Player(0, 5));  // side 0 attacks +x
    // The rows build on one another: the start keeps the lowest x the ball has reached. After
    // -2,000 a ball at 0 leaves it alone, and -2,001 moves it by one unit.
    const struct {
        int ballX;
        int startX;
    } steps0[] = {{5000, 1000}, {-2000, -2000}, {0, -2000}, {-2001, -2001}};
    for (const auto& s : steps0) {
        status.m_Position = M3DXVector3(s.ballX, 0, 77);
        rating->UpdateFootBallPosition(status.m_Position, tm.get(), &status);
        EXPECT_EQ(s.startX, rating->m_vGetBallPos.x) << s.ballX;
    }
    // The whole ball position is taken over, not just x; the attack was recorded with z at 0.
    EXPECT_EQ(77, rating->m_vGetBallPos.z);

    // The other side winning the ball puts the start back at 1,000, so the rows below do not
    // depend on those above. For side 1 the start keeps the highest x instead.
    rating->UpdateGetBallPosition(M3DXVector3(1000, 0, 0), Player(1, 5));  // side 1 attacks -x
    const struct {
        int ballX;
        int startX;
    } steps1[] = {{-5000, 1000}, {2000, 2000}, {0, 2000}, {2600, 2600}};
    for (const auto& s : steps1) {
        status.m_Position = M3DXVector3(s.ballX, 0, 0);
        rating->UpdateFootBallPosition(status.m_Position, tm.get(), &status);
        EXPECT_EQ(s.startX, rating->m_vGetBallPos.x) << s.ballX;
    }
}

}  // namespace
