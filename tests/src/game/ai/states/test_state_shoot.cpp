// The shot: the aim error of human and CPU shooters by ability, the power
// floors and caps, the goal-rating kind of each shot, the kick at the key
// frame and the end of the clip, the fake shot, and the speed and angle adds.
#include <cstdlib>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

enum {
    kVarShootActive = 147,
    kVarShootAccuracy = 414,
    kGoalX = 135168,
};

class ShootTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        CGoalRatingManager::Create();
        ClearKeyFrameInfo();
        // key 4, entry 0, reach 500, heights -1000..2000
        for (int b : {93, 100, 101, 102, 120, 124, 125, 126, 127, 129, 132, 133})
            Key(b, 4, 0);
        shooter = Player(0, 5);
        shooter->m_pAbility = abilities;
        for (uint8_t& a : abilities)
            a = 70;
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        VarsManager::setVarClamped(kVarShootActive, 0);
        tm->GetTeam(0)->m_pInputManager = inputs.get();
        tm->GetTeam(1)->m_pInputManager = inputs.get();
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        CGoalRatingManager::Destory();
        KickMatchTest::TearDown();
    }

    // One key-frame record: key frame, entry frame (file units).
    void Key(int behavior, int key, int entry)
    {
        records[behavior] = {(int8_t)key, (int8_t)(key + 2), 5, 0, 5, -10, 20, (uint8_t)entry, 0, 0};
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        for (int b = 0; b < kBehaviorActionCount; ++b) {
            const Rec& r = records[b];
            const uint8_t bytes[10] = {(uint8_t)r.key, (uint8_t)r.last, (uint8_t)r.dist, (uint8_t)r.clear,
                                       (uint8_t)r.reach, (uint8_t)r.low, (uint8_t)r.high, r.lead, (uint8_t)r.dir,
                                       (uint8_t)r.second};
            std::copy(bytes, bytes + 10, buf.begin() + 4 + (size_t)b * kKeyFrameRecordSize);
        }
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }

    // The shooter at (x, z) facing +x with the ball at his feet, shooting
    // behaviour b at aim with power.
    void Shoot(int b, const M3DXVector3& aim, int power, int x = 100000, int z = 0)
    {
        Place(shooter, x, z);
        Face(shooter, 4);
        shooter->m_Move.m_vVelocity = M3DXVector3();
        shooter->m_Move.m_nSpeed = 0;
        ball->ResetStatus();
        PlaceBall(x + 500, z);
        Status().m_pBallOwner = shooter;
        _State_Param_Shoot rec;
        rec.m_nBehavior = b;
        rec.m_nKickDir = CVectorHelper::DirFromCoordinate(aim.x - x, aim.z - z);
        rec.m_vAim = aim;
        rec.m_nPower = power;
        rec.m_nContactLow = -1000;
        rec.m_nContactHigh = 2000;
        shooter->SetState(PLAYER_STATE_SHOOT, &rec);
    }
    // Frames until the state kicked (or at most n); the number run.
    int RunUntilKick(int n = 40)
    {
        int i = 0;
        for (; i < n && !shooter->m_StateShoot.m_bKicked && !shooter->m_StateShoot.IsComplete(); ++i) {
            shooter->UpdateState();
            shooter->UpdatePosition();
        }
        return i;
    }
    CPlayerState_Shoot& State() { return shooter->m_StateShoot; }

    struct Rec {
        int8_t key = 0, last = 0, dist = 0, clear = 0, reach = 0, low = 0, high = 0;
        uint8_t lead = 0;
        int8_t dir = 0, second = 0;
    };
    Rec records[kBehaviorActionCount];
    uint8_t abilities[CTeam::kAbilityBytes] = {};
    CPlayer* shooter = nullptr;
};

TEST_F(ShootTest, AimErrorRangesFollowTheAbility)
{
    const struct {
        int ability, humanRange, cpuSpread;
    } cases[] = {
        {0, 40, 4096}, {59, 40, 4096}, {60, 40, 4096}, {61, 38, 4015}, {80, 19, 2463}, {99, 0, 910}, {255, 0, 910},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.humanRange, CPlayerState_Shoot::HumanAimRange(c.ability)) << c.ability;
        EXPECT_EQ(c.cpuSpread, CPlayerState_Shoot::CpuAimSpread(c.ability)) << c.ability;
    }
}

TEST_F(ShootTest, AHumanShooterMissesByHundredsWithinHisRange)
{
    inputs->m_nHumanCount[0] = 1;
    shooter->SetInputHandle(Pad());
    const M3DXVector3 aim(kGoalX, 0, 3000);
    const struct {
        int ability, physics, range;
    } cases[] = {{60, 0, 4000}, {40, 0, 4000}, {99, 0, 0}, {60, 1, 0}};
    for (const auto& c : cases) {
        abilities[14] = (uint8_t)c.ability;
        VarsManager::setVarClamped(kVarShootActive, c.physics);
        int lo = 0, hi = 0;
        for (int seed = 1; seed <= 200; ++seed) {
            Math::SeedRandom((uint32_t)seed);
            Shoot(120, aim, 70);
            RunUntilKick();
            ASSERT_TRUE(State().m_bKicked) << c.ability;
            const int e = State().m_nHumanAimError;
            EXPECT_EQ(0, e % 100) << c.ability << " seed " << seed;
            EXPECT_LE(std::abs(e), c.range) << c.ability << " seed " << seed;
            // The error moves the aim sideways only; the human aim is not rotated.
            EXPECT_EQ(aim.x, ball->m_KickArgs[0]);
            EXPECT_EQ(aim.z + e, ball->m_KickArgs[1]);
            EXPECT_EQ(0, State().m_nCpuAimError);
            lo = std::min(lo, e);
            hi = std::max(hi, e);
        }
        // The whole range is used.
        EXPECT_LE(lo, -c.range * 3 / 4) << c.ability;
        EXPECT_GE(hi, c.range * 3 / 4) << c.ability;
    }
}

TEST_F(ShootTest, ACpuShooterErrsWithinHisSpreadAndIsReAimedOrPowered)
{
    VarsManager::setVarClamped(kVarShootAccuracy, 50);
    const M3DXVector3 from(100000, 0, 12000);
    const M3DXVector3 aim(kGoalX, 0, 6000);
    for (int ability : {60, 99}) {
        abilities[14] = (uint8_t)ability;
        const int v = ability == 60 ? 4096 : 910;
        int small = 0, wide = 0;
        for (int seed = 1; seed <= 300; ++seed) {
            Math::SeedRandom((uint32_t)seed);
            Shoot(120, aim, 60, from.x, from.z);
            RunUntilKick();
            ASSERT_TRUE(State().m_bKicked);
            const int e = State().m_nCpuAimError;
            EXPECT_EQ(0, State().m_nHumanAimError);
            ASSERT_LE(std::abs(e), v) << ability << " seed " << seed;
            // The aim keeps its distance from the shooter.
            const M3DXVector3& k = State().m_vKickAim;
            EXPECT_NEAR(CVectorHelper::Distance(aim.x - from.x, aim.z - from.z),
                        CVectorHelper::Distance(k.x - from.x, k.z - from.z), 16);
            const int c = CVectorHelper::CalculateIntersectYByLine(from.x, from.z, k.x, k.z, kGoalX);
            if (std::abs(e) <= v / 3) {
                // On target by the draw: the shot goes between the posts, if
                // need be re-aimed inside the near post.
                ++small;
                EXPECT_LE(std::abs(c), 10240) << ability << " seed " << seed;
                EXPECT_EQ(60, State().m_nKickPower);
            } else {
                ++wide;
                EXPECT_GE(std::abs(e), v / 2);
                if (std::abs(c) <= 10240) {
                    EXPECT_GE(State().m_nKickPower, 80);
                    EXPECT_LE(State().m_nKickPower, 100);
                } else {
                    EXPECT_EQ(60, State().m_nKickPower);
                }
            }
        }
        EXPECT_GT(small, 50) << ability;
        EXPECT_GT(wide, 50) << ability;
    }
}

TEST_F(ShootTest, AnOnTargetDrawOutsideThePostsIsReAimedInsideTheNearPost)
{
    // From a sharp angle an aim at the far post turned by a few degrees
    // leaves the goal; every on-target draw (accuracy 100) comes back to
    // z = +/-8,704 on the goal line or stays between the posts (a draw at
    // 100 is the one wide draw left at accuracy 100).
    VarsManager::setVarClamped(kVarShootAccuracy, 100);
    abilities[14] = 60;
    const M3DXVector3 from(125000, 0, 30000);
    const M3DXVector3 aim(kGoalX, 0, -9800);
    int reaimed = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        Math::SeedRandom((uint32_t)seed);
        Shoot(120, aim, 50, from.x, from.z);
        RunUntilKick();
        const M3DXVector3& k = State().m_vKickAim;
        const int c = CVectorHelper::CalculateIntersectYByLine(from.x, from.z, k.x, k.z, kGoalX);
        if (std::abs(State().m_nCpuAimError) > 4096 / 3)
            continue;
        EXPECT_LE(std::abs(c), 10240) << seed;
        if (std::abs(std::abs(c) - 8704) <= 64)
            ++reaimed;
    }
    EXPECT_GT(reaimed, 0);
}

TEST_F(ShootTest, ShotKindsForTheGoalRating)
{
    CGoalRatingManager* rating = CGoalRatingManager::GetInstance();
    CPlayer* keeper = Player(1, 0);
    const struct {
        int behavior, keeperX, type, ballState;
    } cases[] = {
        {124, 134000, 1024, 2}, {125, 134000, 32, 2}, {126, 134000, 8, 2}, {127, 134000, 8, 2},
        {132, 134000, 4, 3},    {133, 134000, 4, 3},  {120, 134000, 2, 2}, {120, 90000, 64, 2},
    };
    for (const auto& c : cases) {
        Place(keeper, c.keeperX, 0);
        rating->m_nShootType = 0;
        Shoot(c.behavior, M3DXVector3(kGoalX, 0, 0), 60);
        RunUntilKick();
        ASSERT_TRUE(State().m_bKicked) << c.behavior;
        EXPECT_EQ(c.type, rating->m_nShootType) << c.behavior;
        EXPECT_EQ(c.ballState, ball->GetBallState()) << c.behavior;
        EXPECT_EQ(100000, rating->m_vShootPos.x) << c.behavior;
        EXPECT_EQ(0, rating->m_vShootPos.z) << c.behavior;
        EXPECT_EQ(c.type, CPlayerState_Shoot::ShootTypeOfBehavior(c.behavior, c.keeperX < 100000)) << c.behavior;
    }
}

TEST_F(ShootTest, PowerFloorsAndCapsByBehaviour)
{
    const struct {
        int behavior, power, physics, expect;
    } cases[] = {
        {91, 90, 0, 20},  {92, 15, 0, 10},  {91, 45, 0, 15},   {129, 100, 0, 40}, {130, 20, 0, 15},
        {131, 60, 0, 30}, {95, 5, 0, 5},    {120, 5, 0, 28},   {120, 5, 1, 5},    {120, 27, 0, 28},
        {120, 28, 0, 28}, {120, 90, 0, 90}, {102, 5, 0, 5},    {233, 3, 0, 3},    {132, 1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expect, CPlayerState_Shoot::AdjustPower(c.behavior, c.power, c.physics != 0))
            << c.behavior << " " << c.power << " " << c.physics;
}

TEST_F(ShootTest, TheBallLeavesTheFootAtTheKeyFrameAndTheClipEndsFacingTheKick)
{
    Key(120, 6, 1);
    const M3DXVector3 aim(kGoalX, 0, 5000);
    Shoot(120, aim, 70);
    EXPECT_EQ(120, shooter->GetBehavior());
    EXPECT_FALSE(State().IsComplete());
    int frames = 0;
    while (!State().m_bKicked && frames < 40) {
        EXPECT_EQ(FOOTBALL_STATE_NONE, ball->GetBallState());
        EXPECT_EQ(shooter, Status().m_pBallOwner);
        shooter->UpdateState();
        shooter->UpdatePosition();
        ++frames;
    }
    ASSERT_TRUE(State().m_bKicked);
    // Inside the window around key frame 6 (300 ms), frames of 33 ms.
    EXPECT_GE(State().m_nKickMs, 300 - 33 / 2);
    EXPECT_LE(State().m_nKickMs, 300 + 33 * 3 / 2);
    EXPECT_EQ(FOOTBALL_STATE_SHOOT, ball->GetBallState());
    EXPECT_EQ(nullptr, Status().m_pBallOwner);
    EXPECT_EQ(shooter, Status().m_pLastKicker);
    EXPECT_EQ(shooter, Status().m_pLastBallOwner);
    // One kick only; without clips the state ends a frame after the key frame.
    const int kicks = ball->m_Status.m_nKickCounter;
    for (int i = 0; i < 10 && !State().IsComplete(); ++i) {
        shooter->UpdateState();
        shooter->UpdatePosition();
    }
    EXPECT_TRUE(State().IsComplete());
    EXPECT_EQ(kicks, ball->m_Status.m_nKickCounter);
    EXPECT_EQ(State().m_Param.m_nKickDir, shooter->m_Move.m_nDir);
    EXPECT_EQ(0, shooter->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(), shooter->m_Move.m_vVelocity);
}

TEST_F(ShootTest, AShotThatInterruptsATurnStartsFromWhereTheTurnGot)
{
    // Small turns (two sixteenths) last four 50 ms frames; the second one
    // crosses angle 0 and must not start the kick half a turn off.
    const struct {
        int from, to;
    } cases[] = {{4, 6}, {15, 1}, {1, 15}};
    for (const auto& c : cases) {
        Place(shooter, 100000, 0);
        Face(shooter, c.from);
        Status().m_pBallOwner = shooter;
        PlaceBall(100500, 0);
        _State_Param_TurnOn turn;
        turn.m_nDir = c.to;
        turn.m_nDegree = c.to << 12;
        shooter->SetState(PLAYER_STATE_TURNON, &turn);
        shooter->UpdateState();
        const int degree = shooter->m_StateTurnOn.GetCurrentDegree() & 0xFFFF;
        const int dir = shooter->m_StateTurnOn.GetCurrentDir() & 15;
        ASSERT_EQ(&shooter->m_StateTurnOn, shooter->m_pCurState) << c.from << "->" << c.to;
        ASSERT_NE(c.from << 12, degree);
        // Whatever the body shows, the kick starts from the turn's own angle.
        shooter->SetRotation(8 << 12);
        _State_Param_Shoot rec;
        rec.m_nBehavior = 120;
        rec.m_nKickDir = 4;
        rec.m_vAim = M3DXVector3(kGoalX, 0, 0);
        rec.m_nPower = 60;
        shooter->SetState(PLAYER_STATE_SHOOT, &rec);
        EXPECT_EQ(PLAYER_STATE_TURNON, shooter->m_Move.m_nPrevState);
        EXPECT_EQ(degree, shooter->m_Move.m_nAngle) << c.from << "->" << c.to;
        EXPECT_EQ(dir, shooter->m_Move.m_nDir) << c.from << "->" << c.to;
        EXPECT_EQ(degree, State().m_nStartDegree);
        EXPECT_EQ(degree, ball->m_nKickerFacing);
        // Between the two facings, the short way round.
        EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(c.from << 12, degree)), 2 * 4096) << c.from << "->" << c.to;
        shooter->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

TEST_F(ShootTest, SpeedAfterTheKeyFrameByBehaviour)
{
    shooter->m_Move.m_nSpeedWalk = 100;
    shooter->m_Move.m_nSpeedRun = 250;
    const struct {
        int behavior;
        int (*speed)(int frame);
    } cases[] = {
        {124, [](int f) { return f >= 26 ? 0 : 10; }},
        {129, [](int f) { return f >= 27 ? 0 : 125; }},
        {125, [](int f) { return f >= 27 ? 0 : (f >= 16 ? 125 : 187); }},
        {93, [](int) { return 0; }},
        {120, [](int) { return 10; }},
        {101, [](int) { return 100; }},
    };
    for (const auto& c : cases) {
        Key(c.behavior, 4, 0);
        Shoot(c.behavior, M3DXVector3(kGoalX, 0, 0), 60);
        // A long clip: the speed table runs to frame 40.
        State().m_nEndFrame = 40;
        shooter->m_Move.m_vPos.y = 900;
        int checked = 0;
        for (int i = 0; i < 80 && !State().IsComplete(); ++i) {
            const int frame = State().m_nFrame;
            const int y = shooter->m_Move.m_vPos.y;
            shooter->UpdateState();
            if (State().IsComplete() || frame < State().m_nKeyFrame)
                continue;
            ++checked;
            EXPECT_EQ(c.speed(frame), shooter->m_Move.m_nSpeed) << c.behavior << " frame " << frame;
            const M3DXVector3& v = shooter->m_Move.m_vVelocity;
            const int dir = State().m_bFake ? State().m_Param.m_nKickDir : shooter->m_Move.m_nDir;
            EXPECT_NEAR(c.speed(frame), CVectorHelper::Distance(v.x, v.z), 3) << c.behavior << " frame " << frame;
            if (c.speed(frame) > 0) {
                EXPECT_EQ(dir, CVectorHelper::DirFromCoordinate(v.x, v.z)) << c.behavior;
            }
            // The body comes back to the ground by 200 a frame.
            EXPECT_EQ(y < 200 ? 0 : y - 200, shooter->m_Move.m_vPos.y) << c.behavior << " frame " << frame;
        }
        EXPECT_GT(checked, 15) << c.behavior;
        shooter->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

TEST_F(ShootTest, WithoutARecordNothingIsKickedAndTheStateEnds)
{
    Place(shooter, 100000, 0);
    Status().m_pBallOwner = shooter;
    PlaceBall(100500, 0);
    const int kicks = ball->m_Status.m_nKickCounter;
    shooter->SetState(PLAYER_STATE_SHOOT, nullptr);
    EXPECT_FALSE(State().IsComplete());
    shooter->UpdateState();
    EXPECT_TRUE(State().IsComplete());
    EXPECT_FALSE(State().m_bKicked);
    EXPECT_EQ(kicks, ball->m_Status.m_nKickCounter);
    EXPECT_EQ(shooter, Status().m_pBallOwner);
}

TEST_F(ShootTest, NoContactNoKick)
{
    // Somebody else holds the ball: the window passes without a kick.
    Shoot(120, M3DXVector3(kGoalX, 0, 0), 70);
    Status().m_pBallOwner = Player(1, 4);
    const int kicks = ball->m_Status.m_nKickCounter;
    for (int i = 0; i < 40 && !State().IsComplete(); ++i)
        shooter->UpdateState();
    EXPECT_TRUE(State().IsComplete());
    EXPECT_FALSE(State().m_bKicked);
    EXPECT_EQ(kicks, ball->m_Status.m_nKickCounter);
}

TEST_F(ShootTest, AShotIsBookedUnlessItsOwnTouchIsCalledOffside)
{
    // A first-time shot (nobody holds the ball) by a player on the offside
    // list: his touch stops play, the kick still goes, but it is no shot in
    // the statistics or on his score sheet. Off the list, or already on the
    // ball before, the shot is booked.
    const struct {
        bool listed, owned;
        int booked;
    } cases[] = {{true, false, 0}, {false, false, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        Status().m_pOffsideCaught = nullptr;
        tm->ClearPotentialOffsidePlayerList();
        Shoot(120, M3DXVector3(kGoalX, 0, 0), 70);
        Status().m_pBallOwner = c.owned ? shooter : nullptr;
        if (c.listed)
            Status().m_pOffsidePlayers[0] = shooter;
        const int shots = tm->GetFigures(0).m_nShots;
        int sheet = 0;
        for (const auto& row : tm->GetTeam(0)->m_iOneMatchScore)
            sheet -= row[PLY_SCORE_SHOT];
        RunUntilKick();
        ASSERT_TRUE(State().m_bKicked) << c.listed << c.owned;
        for (const auto& row : tm->GetTeam(0)->m_iOneMatchScore)
            sheet += row[PLY_SCORE_SHOT];
        EXPECT_EQ(c.booked, tm->GetFigures(0).m_nShots - shots) << c.listed << c.owned;
        EXPECT_EQ(c.booked, sheet) << c.listed << c.owned;
        EXPECT_EQ(c.listed && !c.owned, Status().m_eMatchState != MATCH_STATE_NORMAL) << c.listed << c.owned;
        shooter->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

TEST_F(ShootTest, BadKeyFramesAreBoundedBeforeTheyDivide)
{
    // Key frame before the entry frame, and a negative key frame: the kick
    // still comes at once and nothing divides by zero.
    const struct {
        int key, entry;
    } cases[] = {{-5, 3}, {0, 0}, {2, 3}, {-128, 0}};
    for (const auto& c : cases) {
        const int key = c.key;
        Key(120, c.key, c.entry);
        Shoot(120, M3DXVector3(kGoalX, 0, 0), 70);
        EXPECT_GE(State().m_nKeyFrame, State().m_nEntryFrame);
        EXPECT_GT(State().m_nEndFrame, State().m_nKeyFrame);
        RunUntilKick();
        EXPECT_TRUE(State().m_bKicked) << key;
    }
}

TEST_F(ShootTest, AFakeShotPushesTheBallAsideAndRunsAfterIt)
{
    const struct {
        int behavior, kickDir;
    } cases[] = {{100, 2}, {238, 2}, {101, 6}, {237, 6}};
    for (const auto& c : cases) {
        Key(c.behavior, 4, 0);
        shooter->m_Move.m_nSpeedRun = 250;
        Shoot(c.behavior, M3DXVector3(kGoalX, 0, 0), 70);
        EXPECT_EQ(c.kickDir, State().m_Param.m_nKickDir) << c.behavior;
        EXPECT_EQ(0, State().m_Param.m_nTurn);
        RunUntilKick();
        ASSERT_TRUE(State().m_bKicked);
        EXPECT_TRUE(State().m_bFake);
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball->GetBallState());
        const M3DXVector3 push = State().m_vFakePush - shooter->m_Move.m_vPos;
        EXPECT_EQ(c.kickDir, CVectorHelper::DirFromCoordinate(push.x, push.z));
        for (int i = 0; i < 10 && !State().IsComplete(); ++i) {
            shooter->UpdateState();
            shooter->UpdatePosition();
        }
        // He runs after the ball (the dribble may hand over at once).
        EXPECT_TRUE(shooter->m_Move.m_nState == PLAYER_STATE_RUNTOWITHBALL ||
                    shooter->m_Move.m_nPrevState == PLAYER_STATE_RUNTOWITHBALL)
            << c.behavior;
        shooter->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

TEST_F(ShootTest, SpeedAndAngleAddsFromSpeedTurnAndContact)
{
    shooter->m_Move.m_nSpeedWalk = 100;
    shooter->m_Move.m_nSpeedRun = 250;
    CPlayer* opponent = Player(1, 4);
    uint8_t theirs[CTeam::kAbilityBytes] = {};
    opponent->m_pAbility = theirs;
    const struct {
        int ability1, speed, aimDir, shove, mine, their, speedAdd, angleAdd;
    } cases[] = {
        {80, 200, 4, 0, 0, 0, 0, 0},     {99, 200, 4, 0, 0, 0, 4, 0},    {99, 300, 4, 0, 0, 0, 5, -1},
        {80, 50, 4, 0, 0, 0, -1, 1},     {80, 200, 8, 0, 0, 0, -2, 1},   {80, 200, 12, 0, 0, 0, -3, 2},
        {50, 200, 4, 0, 0, 0, -7, 0},    {80, 200, 4, 1, 70, 65, 0, 1},  {80, 200, 4, 1, 70, 55, 0, 2},
        {80, 200, 4, 1, 70, 45, 0, 3},  {80, 50, 12, 1, 70, 45, -1, 6},
    };
    for (const auto& c : cases) {
        Shoot(120, M3DXVector3(100000, 0, 0) + CVectorHelper::Vec3FromDirAndLen(30000, c.aimDir), 60);
        abilities[1] = (uint8_t)c.ability1;
        abilities[0] = abilities[3] = (uint8_t)c.mine;
        if (c.shove)
            abilities[1] = (uint8_t)c.mine;
        theirs[1] = theirs[5] = (uint8_t)c.their;
        shooter->m_Move.m_nSpeed = c.speed;
        shooter->m_Move.m_nShoveLock = c.shove;
        shooter->m_Move.m_pShovePartner = c.shove ? opponent : nullptr;
        VarsManager::setVarClamped(kVarShootActive, 0);
        if (!c.shove) {
            EXPECT_EQ(c.speedAdd, State().GetShootSpeedAdd()) << c.ability1 << " " << c.speed << " " << c.aimDir;
        }
        EXPECT_EQ(c.angleAdd, State().GetShootAngleAdd()) << c.ability1 << " " << c.speed << " " << c.aimDir;
        // The shot physics take the speed add away.
        VarsManager::setVarClamped(kVarShootActive, 1);
        EXPECT_EQ(0, State().GetShootSpeedAdd());
    }
    shooter->m_Move.m_nShoveLock = 0;
    shooter->m_Move.m_pShovePartner = nullptr;
}

// Keeps the sound effects the match asks for.
class SfxHost : public CHeadlessMatchHost {
public:
    void PlayMatchSFX(int id) override { sfx.push_back(id); }
    std::vector<int> sfx;
};

TEST_F(ShootTest, TheKickSoundsAHeaderOrAShot)
{
    SfxHost rec;
    SetMatchHost(&rec);
    // A human shooter of ability 99 hits the aim: the shot is on target.
    inputs->m_nHumanCount[0] = 1;
    shooter->SetInputHandle(Pad());
    abilities[14] = 99;
    const struct {
        int behavior, x, matchState, sfx;
    } cases[] = {
        {120, 100000, MATCH_STATE_NORMAL, 20}, {93, 100000, MATCH_STATE_NORMAL, 14},
        {96, 100000, MATCH_STATE_NORMAL, 14},  {94, 100000, MATCH_STATE_NORMAL, 14},
        {97, 100000, MATCH_STATE_NORMAL, 20},
        // Outside the box but in the attack area: the shot sound for a header too.
        {93, 80000, MATCH_STATE_NORMAL, 20},
        // Only in open play.
        {120, 100000, MATCH_STATE_FOUL_FREE_KICK, -1},
    };
    for (const auto& c : cases) {
        Key(c.behavior, 4, 0);
        Status().m_eMatchState = c.matchState;
        Status().m_ePlacementState = PLACEMENT_STATE_ENTERED;
        rec.sfx.clear();
        Shoot(c.behavior, M3DXVector3(kGoalX, 0, 0), 60, c.x, 0);
        RunUntilKick();
        ASSERT_TRUE(State().m_bKicked) << c.behavior << " " << c.x;
        if (c.sfx < 0) {
            EXPECT_TRUE(rec.sfx.empty()) << c.behavior << " " << c.x;
        } else {
            ASSERT_EQ(1u, rec.sfx.size()) << c.behavior << " " << c.x;
            EXPECT_EQ(c.sfx, rec.sfx[0]) << c.behavior << " " << c.x;
        }
    }
    SetMatchHost(&host);
}

// A shot that flies wide of the post, or just over, is struck as loudly as
// one on target: its kick sounds under whatever line the commentator says.
TEST_F(ShootTest, AShotOffTargetStillSoundsTheKick)
{
    SfxHost rec;
    SetMatchHost(&rec);
    inputs->m_nHumanCount[0] = 1;
    shooter->SetInputHandle(Pad());
    abilities[14] = 99;
    const struct {
        int aimZ, aimY;
    } cases[] = {{0, 0}, {12000, 0}, {30000, 0}, {0, 11000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim z " << c.aimZ << " y " << c.aimY);
        Key(120, 4, 0);
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        Status().m_ePlacementState = PLACEMENT_STATE_ENTERED;
        rec.sfx.clear();
        Shoot(120, M3DXVector3(kGoalX, c.aimY, c.aimZ), 60, 100000, 0);
        RunUntilKick();
        ASSERT_TRUE(State().m_bKicked);
        EXPECT_EQ(rec.sfx, std::vector<int>{20});
    }
    SetMatchHost(&host);
}

// Keeps the commentary the match asks for: single lines and sequences.
class CommentaryHost : public CHeadlessMatchHost {
public:
    void PlayMatchStream(int slot) override { lines.push_back({slot}); }
    void PlayMatchConcat(const int* slots, int count) override { lines.emplace_back(slots, slots + count); }
    std::vector<std::vector<int>> lines;
};

// The line after a shot, once per shot, by the kind of shot and where it was
// struck: an overhead kick, a header or a shot in the box, a shot from
// outside the box, a bent free kick.
TEST_F(ShootTest, TheShotIsCommentedOnceJustAfterTheKick)
{
    CommentaryHost rec;
    SetMatchHost(&rec);
    Math::SeedRandom(5);
    const struct {
        int behavior, x, matchState, curve;
        std::vector<int> line;  // empty: no line
    } cases[] = {
        {124, 100000, MATCH_STATE_NORMAL, 0, {4753}},         // "vfx_acrobatic_shot"
        {125, 100000, MATCH_STATE_NORMAL, 0, {4789}},         // "vfx_diving_header"
        {93, 100000, MATCH_STATE_NORMAL, 0, {5046}},          // "vfx_what_header"
        {96, 100000, MATCH_STATE_NORMAL, 0, {5046}},
        {120, 80000, MATCH_STATE_NORMAL, 0, {4934}},          // "vfx_powerful_shot"
        {120, 100000, MATCH_STATE_FOUL_FREE_KICK, 20, {4909}},  // "vfx_nice_curve"
        {120, 100000, MATCH_STATE_FOUL_FREE_KICK, -11, {4909}},
        {120, 100000, MATCH_STATE_FOUL_FREE_KICK, 10, {}},
        {120, 100000, MATCH_STATE_CORNER, 20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behavior << " at " << c.x << " in state " << c.matchState);
        // A seed whose first commentary draw (presentation stream) stays
        // below 61: the danger line, said now and then, is left out.
        for (uint32_t seed = 1; seed < 1000; ++seed) {
            Math::SeedRandom(seed);
            if (Math::PresentationRandom(100) < 61) {
                Math::SeedRandom(seed);
                break;
            }
        }
        Key(c.behavior, 4, 0);
        Status().m_eMatchState = c.matchState;
        Status().m_ePlacementState = PLACEMENT_STATE_ENTERED;
        rec.lines.clear();
        Shoot(c.behavior, M3DXVector3(kGoalX, 0, 0), 60, c.x, 0);
        State().m_Param.m_nCurve = c.curve;
        for (int i = 0; i < 60 && !State().IsComplete(); ++i) {
            shooter->UpdateState();
            shooter->UpdatePosition();
        }
        ASSERT_TRUE(State().m_bKicked);
        if (c.line.empty()) {
            EXPECT_TRUE(rec.lines.empty());
        } else {
            ASSERT_EQ(1u, rec.lines.size());
            EXPECT_EQ(c.line, rec.lines[0]);
        }
    }
    // A shot in the box is praised now and then ("vfx_nice_shot", a draw
    // above 70 of 0..100), and never twice.
    int praised = 0;
    for (int shot = 0; shot < 100; ++shot) {
        Key(120, 4, 0);
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        rec.lines.clear();
        Shoot(120, M3DXVector3(kGoalX, 0, 0), 60, 100000, 0);
        for (int i = 0; i < 60 && !State().IsComplete(); ++i) {
            shooter->UpdateState();
            shooter->UpdatePosition();
        }
        ASSERT_LE(rec.lines.size(), 1u);
        if (!rec.lines.empty()) {
            EXPECT_EQ(std::vector<int>{4911}, rec.lines[0]);
            ++praised;
        }
    }
    EXPECT_GT(praised, 15);
    EXPECT_LT(praised, 45);
    SetMatchHost(&host);
}

}  // namespace
