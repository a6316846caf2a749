// The goalkeeper's guarding state: the behaviour-switch debounce, the catch
// type rates and draws, the goal-mouth test, turning toward the ball, the
// lateral step speed, positioning frame by frame, the back-pass rule, the
// reaction delay against human shooters and the save choice leaving the
// keeper's pose alone when nothing is started.
#include <cstdlib>

#include "src/game/ai/player/GKBonePoser.h"
#include "tests/src/game/ai/states/GKGuardFixture.h"

namespace {

enum {
    kVarHandlingMin = 430,
    kVarHandlingMax = 431,
    kVarHandfaultRate = 432,
    kVarDefenseMin = 433,
    kVarDefenseMax = 434,
    kVarReflectRate = 435,
    kVarForceCatch = 428,
    kVarSpeedUpIfFar = 437,
    kVarSpeedUpIfShoot = 438,
    kVarLatSpeedCoef = 439,
    kVarShootingDelay = 421,
};

using GuardState = CPlayerState_GK_GuardMove;

TEST_F(GKGuardTest, ABehaviourSwitchIsGrantedOnTheSeventhConsecutiveRequest)
{
    keeper->m_Move.m_nBehavior = 2;
    GuardState& g = Guard();
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 6; ++i)
            EXPECT_FALSE(g.CheckSetBehavior(150)) << "request " << i;
        EXPECT_TRUE(g.CheckSetBehavior(150)) << "round " << round;
    }
    // Another behaviour in between starts the count again.
    for (int i = 0; i < 3; ++i)
        g.CheckSetBehavior(150);
    EXPECT_FALSE(g.CheckSetBehavior(14));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(g.CheckSetBehavior(150)) << "after the interruption " << i;
    EXPECT_TRUE(g.CheckSetBehavior(150));
    // The current behaviour is never granted, and asking for it clears the count.
    keeper->m_Move.m_nBehavior = 150;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(g.CheckSetBehavior(150));
    keeper->m_Move.m_nBehavior = 2;
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(g.CheckSetBehavior(150));
    EXPECT_TRUE(g.CheckSetBehavior(150));
}

TEST_F(GKGuardTest, AKeeperWhoHasArrivedTakesTheGuardStanceOnlyOnTheSeventhFrame)
{
    PlaceBall(20000, 5000);
    Refresh();
    const M3DXVector3 spot = keeper->GetGKNeedPosition();
    Place(keeper, spot.x, spot.z);
    keeper->m_Move.m_nBehavior = 2;
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    Refresh();
    int frames = 0;
    while (keeper->GetBehavior() != 150 && frames < 20) {
        keeper->UpdateState();
        ++frames;
        EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
        EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
    }
    EXPECT_EQ(7, frames);
    // Then he holds the stance for six frames before he moves again.
    EXPECT_EQ(GuardState::kHoldFrames, Guard().m_nHoldCountdown);
}

TEST_F(GKGuardTest, RatesFallLinearlyAndAnEmptyRangeDividesByNothing)
{
    const struct {
        int lo, hi, rate, v, expected;
    } cases[] = {
        {60, 100, 7, 40, 7},  {60, 100, 7, 60, 7}, {60, 100, 7, 80, 3},  {60, 100, 7, 99, 0},
        {60, 100, 7, 100, 0}, {60, 100, 7, 120, 0}, {99, 100, 45, 99, 45}, {99, 100, 45, 100, 0},
        // An edited table with max <= min: the full rate at or below min, else 0.
        {99, 99, 45, 99, 45}, {99, 99, 45, 100, 0}, {80, 50, 30, 40, 30}, {80, 50, 30, 80, 30}, {80, 50, 30, 81, 0},
    };
    for (const auto& c : cases) {
        VarsManager::setVarClamped(kVarHandlingMin, c.lo);
        VarsManager::setVarClamped(kVarHandlingMax, c.hi);
        VarsManager::setVarClamped(kVarHandfaultRate, c.rate);
        EXPECT_EQ(c.expected, computeRate(c.v, kVarHandlingMin, kVarHandlingMax, kVarHandfaultRate))
            << c.lo << ".." << c.hi << " rate " << c.rate << " v " << c.v;
    }
}

TEST_F(GKGuardTest, TheCatchTypeFollowsTheTwoDrawsAndTheKeepersRecord)
{
    // The difficulty table's values: fault 7 at handling 60 or less, deflect
    // 45 below defence 99.
    VarsManager::setVarClamped(kVarHandlingMin, 60);
    VarsManager::setVarClamped(kVarHandlingMax, 100);
    VarsManager::setVarClamped(kVarHandfaultRate, 7);
    VarsManager::setVarClamped(kVarDefenseMin, 99);
    VarsManager::setVarClamped(kVarDefenseMax, 100);
    VarsManager::setVarClamped(kVarReflectRate, 45);
    VarsManager::setVarClamped(kVarForceCatch, 0);
    const struct {
        int defense, handling, fault, deflect;
    } keepers[] = {{60, 60, 7, 45}, {100, 100, 0, 0}, {99, 40, 4, 45}};  // handling stat 60, 100, 75
    for (const auto& k : keepers) {
        db.data[25] = (uint8_t)k.defense;
        db.data[30] = (uint8_t)k.handling;
        int seen[3] = {0, 0, 0};
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            Math::SeedRandom(seed);
            Guard().m_bCatchTypeDecided = 0;
            Guard().computeCatchType();
            Math::SeedRandom(seed);
            const int e = Math::Random(0, 100), r = Math::Random(0, 100);
            const int expected = e < k.fault ? 0 : (r < k.deflect ? 1 : 2);
            ASSERT_EQ(expected, Guard().m_nCatchType) << "defence " << k.defense << " seed " << seed;
            ++seen[Guard().m_nCatchType];
        }
        if (k.fault == 0) {
            EXPECT_EQ(400, seen[2]) << "a perfect keeper always means to catch";
        } else {
            EXPECT_GT(seen[0], 0);
            EXPECT_GT(seen[1], 0);
        }
    }
    // Decided once: a second call draws nothing.
    Math::SeedRandom(5);
    Guard().m_bCatchTypeDecided = 0;
    Guard().computeCatchType();
    const uint64_t after = Math::GetRandomState();
    const int type = Guard().m_nCatchType;
    Guard().computeCatchType();
    EXPECT_EQ(after, Math::GetRandomState());
    EXPECT_EQ(type, Guard().m_nCatchType);
    // Handing the type to a save record lets the next save decide anew.
    _State_Param_GK_Save rec;
    Guard().setupGKSaveCatchTypeParam(&rec);
    EXPECT_EQ(type, rec.m_nCatchType);
    EXPECT_EQ(0, Guard().m_bCatchTypeDecided);
    // The forced type is its value - 1.
    VarsManager::setVarClamped(kVarForceCatch, 2);
    Guard().computeCatchType();
    EXPECT_EQ(1, Guard().m_nCatchType);
}

TEST_F(GKGuardTest, AShotThatHasFlownLongIsAlwaysMeantToBeCaught)
{
    VarsManager::setVarClamped(kVarForceCatch, 1);  // would force a fumble
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(60000, 0, 0), M3DXVector3(1500, 0, 0), 40, 19);
    Guard().m_bCatchTypeDecided = 0;
    Guard().computeCatchType();
    EXPECT_EQ(0, Guard().m_nCatchType) << "19 x 50 ms is not beyond 950 ms";
    At(20);
    Guard().computeCatchType();
    EXPECT_EQ(2, Guard().m_nCatchType);
    EXPECT_EQ(1, Guard().m_bCatchTypeDecided);
    // A pass is not a shot.
    Path(FOOTBALL_STATE_PASS, M3DXVector3(60000, 0, 0), M3DXVector3(1500, 0, 0), 40, 30);
    Guard().m_bCatchTypeDecided = 0;
    Guard().computeCatchType();
    EXPECT_EQ(0, Guard().m_nCatchType);
}

TEST_F(GKGuardTest, TheGoalMouthTestTakesTheMouthWidenedToSixteenThousand)
{
    const struct {
        M3DXVector3 point, motion;
        bool side, expected;
    } cases[] = {
        {M3DXVector3(100000, 0, 0), M3DXVector3(1000, 0, 0), false, true},
        {M3DXVector3(100000, 0, 0), M3DXVector3(1000, 0, 400), false, true},     // toward z 14,067
        {M3DXVector3(100000, 0, 0), M3DXVector3(1000, 0, 600), false, false},    // toward z 21,100
        {M3DXVector3(100000, 0, 0), M3DXVector3(-1000, 0, 0), false, false},
        {M3DXVector3(100000, 0, 0), M3DXVector3(1000, 0, 0), true, false},      // goal at -x
        {M3DXVector3(-100000, 0, 5000), M3DXVector3(-1000, 0, 0), true, true},
        {M3DXVector3(100000, 0, 0), M3DXVector3(0, 0, 0), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Guard().IsTestPosMoveToGoal(c.point, c.motion, c.side))
            << c.point.x << "," << c.point.z << " -> " << c.motion.x << "," << c.motion.z;
}

TEST_F(GKGuardTest, HeTurnsTowardTheBallByAtMostAnEighthOfAQuarterPerFrame)
{
    Face(keeper, 12);  // angle 49,152
    PlaceBall(kKeeperX - 20000, 20000);  // toward -x, +z: angle 40,960 (direction 10)
    Refresh();
    Guard().GetDirection(1);
    EXPECT_EQ(49152 - 0x800, keeper->m_Move.m_nAngle);
    EXPECT_EQ(11, keeper->m_Move.m_nDir);
    for (int i = 0; i < 3; ++i)
        Guard().GetDirection(1);
    EXPECT_EQ(40960, keeper->m_Move.m_nAngle);
    EXPECT_EQ(10, keeper->m_Move.m_nDir);
    // Within one step he faces the ball at once; in a penalty not at all.
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Face(keeper, 12);
    Guard().GetDirection(0);
    EXPECT_EQ(49152, keeper->m_Move.m_nAngle);
}

TEST_F(GKGuardTest, TheLateralStepSpeedIsDoubledBySideAndScaledByTheCoefficient)
{
    keeper->m_Move.m_nSpeedStep = 300;
    const struct {
        int team, kind, d, far, shoot, coef, expected;
    } cases[] = {
        {1, FOOTBALL_STATE_NONE, 1000, 0, 0, 100, 300},  {1, FOOTBALL_STATE_SHOOT, 1000, 0, 0, 100, 300},
        {1, FOOTBALL_STATE_SHOOT, 1000, 0, 1, 100, 600}, {1, FOOTBALL_STATE_NONE, 9000, 0, 1, 100, 300},
        {1, FOOTBALL_STATE_NONE, 9000, 1, 0, 60, 360},   {1, FOOTBALL_STATE_NONE, 8192, 1, 0, 100, 300},
        // Team 0's keeper always speeds up.
        {0, FOOTBALL_STATE_NONE, 9000, 0, 0, 40, 240},   {0, FOOTBALL_STATE_LOB_SHOOT, 100, 0, 0, 100, 600},
        {0, FOOTBALL_STATE_NONE, 100, 0, 0, 85, 255},
    };
    for (const auto& c : cases) {
        CPlayer* k = Player(c.team, 0);
        k->m_Move.m_nSpeedStep = 300;
        k->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        ball->ResetStatus();
        ball->GetStatus().m_State = (FOOTBALLSTATE)c.kind;
        VarsManager::setVarClamped(kVarSpeedUpIfFar, c.far);
        VarsManager::setVarClamped(kVarSpeedUpIfShoot, c.shoot);
        VarsManager::setVarClamped(kVarLatSpeedCoef, c.coef);
        k->m_StateGKGuardMove.setupLateralSpeed(c.d);
        EXPECT_EQ(c.expected, k->m_Move.m_nSpeed) << "team " << c.team << " kind " << c.kind << " d " << c.d;
    }
}

TEST_F(GKGuardTest, StartPutsHimInTheGuardStanceAndMarksItselfComplete)
{
    const struct {
        int behavior, expected;
    } cases[] = {{138, 150}, {3, 3}, {12, 12}, {150, 150}, {161, 161}};
    for (const auto& c : cases) {
        keeper->m_Move.m_nBehavior = c.behavior;
        keeper->m_Move.m_vPos.y = 300;
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        EXPECT_EQ(c.expected, keeper->GetBehavior()) << c.behavior;
        EXPECT_TRUE(Guard().IsComplete());
        EXPECT_EQ(0, keeper->m_Move.m_vPos.y);
        EXPECT_EQ(-1, Guard().m_nDiveCode);
        EXPECT_EQ(0, Guard().m_bSaveCommitted);
        EXPECT_EQ(0, Guard().m_bPenalty);
    }
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    EXPECT_EQ(1, Guard().m_bPenalty);
    // The player core keeps updating the complete guard state.
    Status().m_eMatchState = MATCH_STATE_NORMAL;
    PlaceBall(140000, 0);
    keeper->m_Move.m_nSpeed = 500;
    keeper->m_Move.m_vVelocity = M3DXVector3(500, 0, 0);
    keeper->UpdateState();
    EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(), keeper->m_Move.m_vVelocity);
}

TEST_F(GKGuardTest, ABallBeyondTheLineStopsHimAndEndsHisCommand)
{
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    keeper->m_Move.m_nSpeed = 400;
    keeper->m_Move.m_fSpeed = 400.0f;
    keeper->m_Move.m_vVelocity = M3DXVector3(0, 0, 400);
    PlaceBall(138169, 0);
    Refresh();
    Guard().Update();
    EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
    EXPECT_EQ(0.0f, keeper->m_Move.m_fSpeed);
    EXPECT_EQ(M3DXVector3(), keeper->m_Move.m_vVelocity);
    ASSERT_NE(nullptr, keeper->m_pCurCommand);
    EXPECT_TRUE(keeper->m_pCurCommand->IsComplete());
}

TEST_F(GKGuardTest, HeSideStepsToAPlaceBesideHimAndThenHoldsTheStance)
{
    // A shot far out, and a destination 5,000 to his side while he faces
    // the field (-x): a side step at the step speed x "LatSpeedCoef" / 100.
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(-40000, 0, 0), M3DXVector3(-10, 0, 0), 30, 0);
    VarsManager::setVarClamped(kVarLatSpeedCoef, 60);
    _PlayerMove& mv = keeper->m_Move;
    mv.m_nSpeedStep = 200;
    mv.m_nSpeedWalk = 150;
    mv.m_nSpeedRunLow = 250;
    mv.m_nSpeedRun = 500;
    mv.m_nSpeedFast = 700;
    mv.m_nBackPercent = 60;
    mv.m_nBehavior = 150;
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    mv.m_nCommand = PLAYER_COMMAND_GK_RUSHOUT;  // keeps the destination given here
    mv.m_vDest = M3DXVector3(kKeeperX, 0, 5000);
    int stepFrames = 0, stanceFrame = -1;
    for (int f = 0; f < 100 && stanceFrame < 0; ++f) {
        Refresh();
        keeper->UpdateState();
        if (mv.m_nBehavior == 11 && mv.m_nSpeed > 0) {
            ++stepFrames;
            EXPECT_EQ(120, mv.m_nSpeed);
            EXPECT_GT(mv.m_vVelocity.z, 0);
            EXPECT_EQ(0, mv.m_vVelocity.x);
        }
        if (mv.m_nBehavior == 150 && stepFrames > 0)
            stanceFrame = f;
        keeper->UpdatePosition();
        ASSERT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
    }
    EXPECT_GT(stepFrames, 20);
    ASSERT_GE(stanceFrame, 0);
    EXPECT_LE(std::abs(mv.m_vPos.z - 5000), 150);
    EXPECT_EQ(0, mv.m_nSpeed);
}

TEST_F(GKGuardTest, ATeamMatesKickIsNeverCaughtButADeflectionMayBe)
{
    CPlayer* mate = Player(1, 4);
    Place(mate, 110000, 3000);
    // A firm back-pass along the ground straight at him.
    for (int deflected = 0; deflected < 2; ++deflected) {
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        Place(keeper, kKeeperX, 0);
        Face(keeper, 12);
        Path(FOOTBALL_STATE_PASS, M3DXVector3(112000, 0, 0), M3DXVector3(1200, 0, 0), 18);
        Status().m_pBallOwner = nullptr;
        Status().m_pLastBallOwner = mate;
        ball->m_bLastTouchNotFoot = (int8_t)deflected;
        bool saved = false;
        for (int i = 0; i < 16 && !saved; ++i) {
            At(i);
            keeper->UpdateState();
            saved = State() == PLAYER_STATE_GK_SAVE;
        }
        if (!deflected)
            EXPECT_FALSE(saved) << "a back-pass is not handled";
        else
            EXPECT_TRUE(saved) << "a deflection off a team-mate is saved";
    }
}

TEST_F(GKGuardTest, AgainstAHumanShooterHeWaitsTheShootingDelay)
{
    VarsManager::setVarClamped(kVarShootingDelay, 10);
    inputs->m_nHumanCount[0] = 1;  // humans play for the shooting side
    tm->GetTeam(0)->m_pInputManager = inputs.get();
    CPlayer* shooter = Player(0, 9);
    Place(shooter, 100000, 0);
    const M3DXVector3 from(104000, 1500, 0);
    const M3DXVector3 step(1500, 0, 0);
    Path(FOOTBALL_STATE_SHOOT, from, step, 24, 14);
    Status().m_pLastBallOwner = shooter;
    Status().m_pBallOwner = nullptr;
    ball->m_bFlightTimed = 1;
    ball->m_nFlightMs = 10 * 33 - 1;
    Guard().m_nCatchType = 2;
    Guard().GetSaveBallAction_InForbidden();
    EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State()) << "no reaction inside the delay";
    EXPECT_EQ(0, Guard().m_bSaveCommitted);
    ball->m_nFlightMs = 10 * 33;
    Guard().GetSaveBallAction_InForbidden();
    EXPECT_EQ(PLAYER_STATE_GK_SAVE, State()) << "after the delay he reacts";
    EXPECT_EQ(1, Guard().m_bSaveCommitted);
    // One state object starts one save.
    keeper->m_Move.m_nState = PLAYER_STATE_GK_GUARDMOVE;
    Guard().GetSaveBallAction_InForbidden();
    Guard().DoAllFakeSave(1, false);
    EXPECT_EQ(1, Guard().m_bSaveCommitted);
}

TEST_F(GKGuardTest, PenaltyDivesAreReadFromTheShotOrGuessed)
{
    // The read: low shots to either side or the centre, high ones likewise.
    const struct {
        int y, z, code;
    } reads[] = {{0, 3001, 4}, {4200, -3001, 10}, {1000, 3000, 8}, {1000, -3000, 8},
                 {4201, 4001, 2}, {6000, -4001, 14}, {6000, 4000, 0}, {4201, -4000, 0}};
    for (const auto& r : reads)
        EXPECT_EQ(r.code, GuardState::ReadPenaltyDive(M3DXVector3(135000, r.y, r.z))) << r.y << "," << r.z;
    // The guess from the two draws.
    const struct {
        int d, second, previous, code;
    } guesses[] = {{8, 5, -1, 8},      {0, 6, -1, 0},      {4, 0, -1, 8},      {5, 9999, -1, 6},
                   {6, 10000, -1, 4},  {7, 29999, -1, 2},  {7, 30000, -1, 2},  {1, 0, -1, 8},
                   {2, 19999, -1, 10}, {3, 20000, -1, 12}, {3, 30000, 14, 14}, {1, 30000, -1, -1}};
    for (const auto& g : guesses)
        EXPECT_EQ(g.code, GuardState::GuessPenaltyDive(g.d, g.second, g.previous)) << g.d << " " << g.second;

    // In a shoot-out a computer keeper whose record says he reads penalties
    // reads the shot on one draw in ten, else guesses before it comes.
    VarsManager::setVarClamped(kVarForceCatch, 0);
    Status().m_nPeriod = 5;
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
    db.data[55] = 1;
    int readCount = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        // A low shot toward his left post (+z).
        Path(FOOTBALL_STATE_SHOOT, M3DXVector3(104000, 0, 0), M3DXVector3(1600, 50, 250), 20, 1);
        Math::SeedRandom(seed);
        Guard().Update();
        Math::SeedRandom(seed);
        Math::Random(0, 100);  // the catch type's two draws
        Math::Random(0, 100);
        int expected;
        if (Math::Random(100) < 10) {
            expected = 4;
            ++readCount;
        } else {
            const int d = Math::Random(8);
            const int second = (d == 8 || d == 0 || d == 4) ? Math::Random(10) : Math::Random(30000);
            expected = GuardState::GuessPenaltyDive(d, second, -1);
        }
        ASSERT_EQ(expected, Guard().m_nDiveCode) << "seed " << seed;
        EXPECT_EQ(1, Guard().m_bDiveChosen);
        EXPECT_EQ(1, Guard().m_bPenaltyRead);
    }
    EXPECT_GT(readCount, 5);
    EXPECT_LT(readCount, 40);
}

TEST_F(GKGuardTest, TheKeeperOfTheOtherGoalReadsThePenaltyFromHisOwnSide)
{
    // Side 0's keeper defends the goal at -x; a low shot to +z goes to his
    // right, so he reads it as the low right corner (code 10).
    CPlayer* other = Player(0, 0);
    other->m_pAbility = abilities;
    other->m_pDataBase = &db;
    db.data[55] = 1;
    Place(other, -kKeeperX, 0);
    Face(other, 4);
    Status().m_nPeriod = 5;
    Status().m_eMatchState = MATCH_STATE_PENALTY;
    Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
    int reads = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        other->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        Path(FOOTBALL_STATE_SHOOT, M3DXVector3(-104000, 0, 0), M3DXVector3(-1600, 50, 250), 20, 1);
        Math::SeedRandom(seed);
        other->m_StateGKGuardMove.Update();
        Math::SeedRandom(seed);
        Math::Random(0, 100);
        Math::Random(0, 100);
        if (Math::Random(100) < 10) {
            ++reads;
            EXPECT_EQ(10, other->m_StateGKGuardMove.m_nDiveCode) << seed;
        }
    }
    EXPECT_GT(reads, 5);
}

TEST_F(GKGuardTest, WithTheBallInHisHandsHeHoldsItAndAtHisFeetHePassesItOn)
{
    Status().m_pBallOwner = keeper;
    ball->ResetStatus();
    ball->SetCapture(keeper);
    keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
    Guard().Update();
    EXPECT_EQ(161, keeper->GetBehavior());
    EXPECT_EQ(PLAYER_COMMAND_GK_WAIT, keeper->m_Move.m_nCommand);
    // The ball at his feet: a pass to a team-mate.
    ball->ReleaseCapture();
    Status().m_pBallOwner = keeper;
    PlaceBall(kKeeperX - 300, 0);
    Refresh();
    Guard().Update();
    const int cmd = keeper->m_Move.m_nCommand;
    EXPECT_TRUE(cmd == PLAYER_COMMAND_SHORTPASS || cmd == PLAYER_COMMAND_LONGPASS) << cmd;
}

// A ball the keeper owns at his feet after it has gone out over his goal line
// (the match stopped for the corner, or for the referee's decision) is dead:
// he neither passes it nor runs after it. A ball set down inside the lines
// while play is stopped is still passed on.
TEST_F(GKGuardTest, ADeadBallAtHisFeetBeyondHisGoalLineIsNotPlayedOn)
{
    struct Case {
        MATCH_STATE state;
        int ballX;
        bool passes;
    } cases[] = {
        {MATCH_STATE_CORNER, kGoalX + 700, false},
        {MATCH_STATE_DECISION, kGoalX + 700, false},
        {MATCH_STATE_GOAL_KICK, kGoalX + 700, false},
        {MATCH_STATE_GOAL_KICK, kKeeperX - 300, true},
        {MATCH_STATE_NORMAL, kGoalX + 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "match state " << c.state << ", ball x " << c.ballX);
        Status().m_eMatchState = c.state;
        Place(keeper, kKeeperX, 0);
        keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        keeper->m_Move.m_nSpeed = 400;
        keeper->m_Move.m_fSpeed = 400.0f;
        keeper->m_Move.m_vVelocity = M3DXVector3(400, 0, 0);
        ball->ResetStatus();
        Status().m_pBallOwner = keeper;
        PlaceBall(c.ballX, 0);
        Refresh();
        Guard().Update();
        const int cmd = keeper->m_Move.m_nCommand;
        if (c.passes) {
            EXPECT_TRUE(cmd == PLAYER_COMMAND_SHORTPASS || cmd == PLAYER_COMMAND_LONGPASS) << cmd;
            continue;
        }
        EXPECT_EQ(PLAYER_COMMAND_GK_WAIT, cmd);
        ASSERT_NE(nullptr, keeper->m_pCurCommand);
        EXPECT_FALSE(keeper->m_pCurCommand->IsComplete());
        EXPECT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
        EXPECT_EQ(0, keeper->m_Move.m_nSpeed);
        EXPECT_EQ(M3DXVector3(), keeper->m_Move.m_vVelocity);
    }
}

// A bone source that records in which behaviour the keeper was posed.
class RecordingPoser : public IGKBonePoser {
public:
    M3DXVector3 BonePoint(CPlayer& keeper, BONE_PATCH_FRAME, int, float) override
    {
        ++calls;
        if (keeper.GetBehavior() != 150)
            ++posedElsewhere;
        return M3DXVector3(60, 100, -20);
    }
    int calls = 0;
    int posedElsewhere = 0;
};

TEST_F(GKGuardTest, AskingForASaveLeavesHisPoseAsItWas)
{
    RecordingPoser poser;
    keeper->m_pGKBonePoser = &poser;
    keeper->SetBehavior(150, 1);
    keeper->m_Action.m_nActionTime = 1536;
    const _PlayerAction before = keeper->m_Action;
    // A shot passing 12,000 wide of him: the save search poses his model in
    // the save clips but finds nothing, and nothing is started.
    Path(FOOTBALL_STATE_SHOOT, M3DXVector3(100000, 500, 12000), M3DXVector3(1500, 0, 0), 30, 10);
    Guard().m_nCatchType = 2;
    Guard().GetSaveBallAction_InForbidden();
    keeper->m_pGKBonePoser = nullptr;
    ASSERT_EQ(PLAYER_STATE_GK_GUARDMOVE, State());
    EXPECT_GT(poser.calls, 0);
    EXPECT_GT(poser.posedElsewhere, 0) << "the model was posed in the save behaviours";
    EXPECT_EQ(150, keeper->GetBehavior());
    EXPECT_EQ(before.m_nAction, keeper->m_Action.m_nAction);
    EXPECT_EQ(before.m_nActionTime, keeper->m_Action.m_nActionTime);
    EXPECT_EQ(before.m_nActionLength, keeper->m_Action.m_nActionLength);
    EXPECT_EQ(before.m_bActionMirror, keeper->m_Action.m_bActionMirror);
    EXPECT_EQ(M3DXVector3(kKeeperX, 0, 0), keeper->m_Move.m_vPos);
    EXPECT_EQ(12, keeper->m_Move.m_nDir);
}

}  // namespace
