// The set-piece kick state: where the taker stands for each kind, the
// computer's delays, the human's first frames, the aim limits of a corner,
// the refused corner kicks, the receiver choice and the hand-over to
// placement state 5, reached through the Placement command.
#include <cstdlib>

#include <gtest/gtest.h>

#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

namespace {

// Fixture for a kick taken by slot 8 of team 0. A test sets the match status and the foot, issues
// the command through Take, then steps the state with UpdateState. The placement state has to be
// pending beforehand, because finished is the signal the tests read as "the kick has started".
class PlacementStateTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        taker = Player(0, 8);
        // Foot writes through this pointer, so it must refer to a real squad record before a test
        // runs.
        taker->m_pDataBase = &tm->GetTeam(0)->m_SquadPlayers[8];
        Status().m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
        Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
        Status().m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        Status().m_pAwardedTeam = tm->GetTeam(0);
        host.Frame(0);
    }
    // Changes the squad record itself, so the value lasts until the next call. Call it before
    // Take, because the stand point is worked out when the command starts.
    void Foot(int byte) { taker->m_pDataBase->data[44] = (uint8_t)byte; }
    CPlayerState_Placement& St() { return taker->m_StatePlacement; }
    // Gives the taker the Placement command for a kick of `kind` at (x, z).
    void Take(int kind, int x, int z)
    {
        _CmdParam_Placement rec;
        rec.m_vSpot = M3DXVector3(x, 0, z);
        rec.m_nKind = kind;
        taker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
    }
    // Updates until the kick starts (placement state 5); the update on
    // which it did, -1 within limit.
    int UpdatesUntilKick(int limit)
    {
        // Counts from 1 on every call while the state keeps its own clock, so a second call
        // carries on the same wait. The status is tested after the update; one left finished by an
        // earlier kick would give 1 at once.
        for (int u = 1; u <= limit; ++u) {
            taker->UpdateState();
            if (Status().m_ePlacementState == PLACEMENT_STATE_FINISHED)
                return u;
        }
        return -1;
    }
    CActionPowerGuage* Gauge() { return Pad()->GetPowerGuage(); }
    // Writes a finished charge straight into the gauge, skipping the press and release. The
    // placement state empties the gauge when it turns a kick down, so call this again before each
    // further attempt.
    void Ready(uint16_t kind)
    {
        Gauge()->m_Result.kind = kind;
        Gauge()->m_Result.power = 50.0f;
        Gauge()->m_bCharging = 0;
        Gauge()->m_bReady = 1;
    }
    // Bearing from the first point to the second, 65,536 units to the full circle: 0 looks along
    // -z and 16,384 along +x. Swapping the arguments turns the result by half a circle.
    static int Angle(const M3DXVector3& from, const M3DXVector3& to)
    {
        return CVectorHelper::DegreeFromCoordinate(to.x - from.x, to.z - from.z);
    }

    CPlayer* taker = nullptr;
};

TEST_F(PlacementStateTest, TheCommandPutsTheTakerAtHisRunUpPointFacingTheBall)
{
    Foot(1);
    Take(0, 100000, 0);
    ASSERT_EQ(PLAYER_STATE_PLACEMENT, taker->m_Move.m_nState);
    EXPECT_EQ(PLAYER_COMMAND_PLACEMENT, taker->m_Move.m_nCommand);
    EXPECT_EQ(St().m_vStand, taker->m_Move.m_vPos);
    EXPECT_EQ(139, taker->GetBehavior());
    EXPECT_EQ(M3DXVector3(), taker->m_Move.m_vVelocity);
    EXPECT_EQ(100000, ball->GetPosition().x);
    EXPECT_EQ(0, ball->GetPosition().z);
    const int dir = CVectorHelper::DirFromCoordinate(100000 - St().m_vStand.x, -St().m_vStand.z);
    EXPECT_EQ(dir, taker->m_Move.m_nDir);
    // The body angle is a whole direction times 4,096, so it need not equal the exact bearing to
    // the ball. A run-up line at 21,845, for instance, lies between direction 5 (20,480) and
    // direction 6 (24,576).
    EXPECT_EQ(dir * 4096, taker->m_Move.m_nAngle);
    EXPECT_EQ(taker, Status().m_pBallOwner);
}

TEST_F(PlacementStateTest, AFreeKickTakerStands8192BehindTheBallOnTheAimTurned30Degrees)
{
    // Side 0 attacks +x: the aim is the centre of the goal at x = +135,168.
    const struct {
        // 30 degrees are 65,536 / 12 = 5,461 units. The foot only changes the sign, which puts the
        // two stand points on opposite sides of the aim line.
        int foot, turn;  // expected turn of the run-up line from the aim
    } cases[] = {{1, +5461}, {0, -5461}};
    for (const auto& c : cases) {
        Foot(c.foot);
        Take(0, 100000, 0);
        EXPECT_EQ(16384, St().m_nAimAngle);
        EXPECT_EQ(16384, St().m_nBaseAngle);
        const M3DXVector3 spot(100000, 0, 0);
        const int dist = CVectorHelper::Distance(spot.x - St().m_vStand.x, spot.z - St().m_vStand.z);
        EXPECT_NEAR(8192, dist, 3) << c.foot;
        const int along = Angle(St().m_vStand, spot);
        EXPECT_NEAR(16384 + c.turn, along, 12) << c.foot;
    }
    // In the real-time mode the taker stands 4096 back, turned 67.5 degrees.
    Status().m_nFreeKickKind = 1;
    Foot(1);
    // The stand point belongs to the start of the state, so the command is given again after the
    // free kick kind changes.
    Take(0, 100000, 0);
    const M3DXVector3 spot(100000, 0, 0);
    EXPECT_NEAR(4096, CVectorHelper::Distance(spot.x - St().m_vStand.x, spot.z - St().m_vStand.z), 3);
    EXPECT_NEAR(16384 + 12288, Angle(St().m_vStand, spot), 12);
}

TEST_F(PlacementStateTest, PenaltyAndCornerTakersStandWhereTheirSideAndFootSay)
{
    const struct {
        int side, foot, kind, x, z;
        // Each corner aim lies 4,096 units (22.5 degrees) off the goal line, into the pitch: 4,096
        // from -z, or 28,672 = 32,768 - 4,096 from +z. Penalty takers stand 8,192 back and 4,096
        // aside, and the foot flips the sideways part. The zero stand values of the corner rows
        // are not read.
        int aim, standX, standZ;
    } cases[] = {
        {1, 1, 2, 104000, 0, 16384, 104000 - 8192, 4096},
        {1, 0, 2, 104000, 0, 16384, 104000 - 8192, -4096},
        {0, 1, 2, -104000, 0, 49152, -104000 + 8192, -4096},
        {0, 0, 2, -104000, 0, 49152, -104000 + 8192, 4096},
        {0, 1, 1, -135168, 86016, 4096, 0, 0},
        {0, 1, 1, -135168, -86016, 28672, 0, 0},
        {1, 1, 1, 135168, 86016, 61440, 0, 0},
        {1, 1, 1, 135168, -86016, 36864, 0, 0},
    };
    for (const auto& c : cases) {
        tm->GetTeam(0)->m_bSide = (int8_t)c.side;
        Foot(c.foot);
        Take(c.kind, c.x, c.z);
        EXPECT_EQ(c.aim, St().m_nAimAngle) << c.side << c.kind << c.z;
        if (c.kind == 2) {
            EXPECT_EQ(c.standX, St().m_vStand.x) << c.side << c.foot;
            EXPECT_EQ(c.standZ, St().m_vStand.z) << c.side << c.foot;
        } else {
            // 8,192 from the corner, outside the pitch's corner quarter.
            const int d = CVectorHelper::Distance(St().m_vStand.x - c.x, St().m_vStand.z - c.z);
            EXPECT_NEAR(8192, d, 3);
            EXPECT_GE(std::abs(St().m_vStand.z), 86016 - 8192);
        }
    }
}

TEST_F(PlacementStateTest, AComputerTakerKicksAfterTheDelayOfHisRestart)
{
    // Frames of 50 ms at 33 ms a logic frame: the kick starts on the update
    // that sees the delay reached.
    const struct {
        // An update judges the time gathered by the updates before it. Update 32 sees 31 x 33 =
        // 1,023 ms, which is frame 20; update 31 saw only 990 ms, frame 19.
        int matchState, period, delayFrames, update;
    } cases[] = {
        {MATCH_STATE_GOAL_KICK, MATCH_PERIOD_FIRST_HALF, 20, 32},
        {MATCH_STATE_FOUL_FREE_KICK, MATCH_PERIOD_FIRST_HALF, 70, 108},
        {MATCH_STATE_CORNER, MATCH_PERIOD_SECOND_HALF, 70, 108},
        {MATCH_STATE_PENALTY, MATCH_PERIOD_SHOOT_OUT, 90, 138},
    };
    for (const auto& c : cases) {
        Status().m_eMatchState = c.matchState;
        Status().m_nPeriod = c.period;
        // The previous case ended with the state finished; without this reset the next count would
        // stop at update 1.
        Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
        Take(c.matchState == MATCH_STATE_CORNER ? 1 : (c.matchState == MATCH_STATE_PENALTY ? 2 : 0),
             c.matchState == MATCH_STATE_CORNER ? 135168 : 60000, c.matchState == MATCH_STATE_CORNER ? 86016 : 0);
        ASSERT_EQ(c.update, UpdatesUntilKick(400)) << c.matchState;
        EXPECT_EQ(c.delayFrames, St().m_nPrevFrame) << c.matchState;  // the frame the update saw
        EXPECT_TRUE(St().IsComplete());
    }
}

TEST_F(PlacementStateTest, NoFrameIsCountedWhileASubstitutionIsPending)
{
    Status().m_eMatchState = MATCH_STATE_GOAL_KICK;
    Take(0, -120000, 10000);
    Status().m_bSubstitutionPending = 1;
    // Fifty updates would make 1,650 ms, well past the 1,000 ms of a goal kick, so a clock that
    // ran on would have started the kick here.
    for (int u = 0; u < 50; ++u)
        taker->UpdateState();
    EXPECT_EQ(0, St().m_nFrame);
    EXPECT_EQ(0, St().m_nTimeMs);
    EXPECT_EQ(PLACEMENT_STATE_PENDING, Status().m_ePlacementState);
    Status().m_bSubstitutionPending = 0;
    // The wait begins from nothing once the substitution is over: the full 32 updates, with no
    // credit for the 50 before.
    EXPECT_EQ(32, UpdatesUntilKick(100));
}

TEST_F(PlacementStateTest, AHumanCannotKickInHisFirstFramesAndHisGaugeStaysEmptyMeanwhile)
{
    // The pad is attached before the command, so that the state has it as its input from the
    // start.
    taker->SetInputHandle(Pad());
    Take(0, 100000, 0);
    ASSERT_EQ(Pad(), St().m_pInput);
    int kicked = -1;
    for (int u = 1; u <= 40 && kicked < 0; ++u) {
        // Filled again for every update, because each early one throws the waiting kick away
        // instead of keeping it for frame 7.
        Ready(POWERGUAGE_SHORT_PASS);
        // Read before the update, which moves the counter on after deciding.
        const int frameBefore = St().m_nFrame;
        taker->UpdateState();
        if (Status().m_ePlacementState == PLACEMENT_STATE_FINISHED) {
            kicked = u;
            EXPECT_GE(frameBefore, 7);
        } else {
            _PowerGuage r;
            EXPECT_EQ(0, Gauge()->GetPowerGuageResult(&r)) << "update " << u;
        }
    }
    // Frame 7 is first seen on update 12 (11 x 33 ms = 363 ms).
    EXPECT_EQ(12, kicked);
    EXPECT_TRUE(St().IsComplete());
}

TEST_F(PlacementStateTest, AHumanCornerTakerCannotAimOutOfThePitch)
{
    tm->GetTeam(0)->m_bSide = 0;
    Status().m_eMatchState = MATCH_STATE_CORNER;
    taker->SetInputHandle(Pad());
    Foot(1);
    Take(1, -135168, 86016);
    ASSERT_EQ(4096, St().m_nBaseAngle);
    // Start values beyond any angle, so the first update replaces both.
    int lowest = 1 << 30, highest = -(1 << 30);
    for (unsigned key : {GKEY_LEFT, GKEY_RIGHT}) {
        for (int u = 0; u < 40; ++u) {
            host.Frame(key);
            taker->UpdateState();
            lowest = std::min(lowest, St().m_nAimAngle);
            highest = std::max(highest, St().m_nAimAngle);
        }
    }
    // The swing is lopsided. A full 8,192 below the base of 4,096 would be -4,096, past the goal
    // line at angle 0; the aim stops at 512, just inside it.
    EXPECT_EQ(512, lowest);
    EXPECT_EQ(4096 + 8192, highest);
}

TEST_F(PlacementStateTest, TheAimOfTheRealTimeFreeKickIsClampedToTheSwing)
{
    Status().m_nFreeKickKind = 1;
    taker->SetInputHandle(Pad());
    Take(0, 100000, 0);
    for (int u = 0; u < 30; ++u) {
        host.Frame(GKEY_RIGHT);
        taker->UpdateState();
    }
    EXPECT_EQ(16384 + 8192, St().m_nAimAngle);
    // Twice the updates of the first loop, because the aim now crosses the whole swing of 16,384
    // units instead of half of it.
    for (int u = 0; u < 60; ++u) {
        host.Frame(GKEY_LEFT);
        taker->UpdateState();
    }
    EXPECT_EQ(16384 - 8192, St().m_nAimAngle);
}

TEST_F(PlacementStateTest, ACornerRefusesAShotOrASpecialKickAndWaitsForAnother)
{
    Status().m_eMatchState = MATCH_STATE_CORNER;
    taker->SetInputHandle(Pad());
    Take(1, 135168, 86016);
    // Twelve updates gather 396 ms, which is frame 7, so the refusals below come from the kind of
    // kick and not from the opening wait.
    for (int u = 0; u < 12; ++u)
        taker->UpdateState();
    ASSERT_GE(St().m_nFrame, 7);
    for (uint16_t refused : {(uint16_t)POWERGUAGE_SHOOT, (uint16_t)POWERGUAGE_LONG_THROUGH, (uint16_t)POWERGUAGE_THROUGH}) {
        Ready(refused);
        taker->UpdateState();
        _PowerGuage r;
        // The refused kick is also removed from the gauge, so the same press is not judged again
        // on the next update.
        EXPECT_EQ(0, Gauge()->GetPowerGuageResult(&r)) << refused;
        EXPECT_FALSE(St().IsComplete()) << refused;
        EXPECT_EQ(PLACEMENT_STATE_PENDING, Status().m_ePlacementState);
    }
    Ready(POWERGUAGE_LONG_PASS);
    taker->UpdateState();
    EXPECT_EQ(PLACEMENT_STATE_FINISHED, Status().m_ePlacementState);
    EXPECT_TRUE(St().IsComplete());
}

TEST_F(PlacementStateTest, TheBestAlignedTeamMateIsTheReceiverAndTheGoalkeeperGivesSlot10)
{
    Take(0, 100000, 0);  // aim 16,384: along +x
    // Everybody else is parked far away; the keeper stands on the aim line.
    Place(Player(0, 0), 120000, 0);
    // About 63 degrees off the aim, against none for the goalkeeper. The goalkeeper therefore wins
    // the ranking, and slot 10 replaces him; player 3, the runner-up, is not used.
    Place(Player(0, 3), 110000, 20000);
    St().LocateReceiver();
    EXPECT_EQ(Player(0, 10), St().m_pReceiver);
    EXPECT_EQ(Player(0, 10), Status().m_pBallReceiver[0]);

    Place(Player(0, 0), -135168, 0);
    // Only about 2 degrees off the aim (1,000 aside over 25,000), so he beats player 3 on
    // alignment although he is farther away.
    Place(Player(0, 7), 125000, 1000);
    St().LocateReceiver();
    EXPECT_EQ(Player(0, 7), St().m_pReceiver);
    EXPECT_EQ(Player(0, 7), Status().m_pBallReceiver[0]);

    // Nobody within range: slot 10.
    Place(Player(0, 7), -100000, 1000);
    Place(Player(0, 3), -100000, 20000);
    St().LocateReceiver();
    EXPECT_EQ(Player(0, 10), St().m_pReceiver);
}

TEST_F(PlacementStateTest, TheReceiverRankingKeepsTheFirstOfEqualScoresAndHoldsTen)
{
    // The state's own ranking (positions in match units).
    CNearByPlayerSort& sort = St().m_Sort;
    sort.BeginNewSort_ForClientPlacement(M3DXVector3(0, 0, 0), 16384);
    // This position and the next mirror each other 45 degrees either side of the +x aim at equal
    // distance, so their scores tie and the order of adding decides.
    EXPECT_TRUE(sort.AddPlayerPositionToSort(M3DXVector3(1600, 0, 1600), 3));
    EXPECT_TRUE(sort.AddPlayerPositionToSort(M3DXVector3(1600, 0, -1600), 5));
    EXPECT_EQ(3, sort.GetNearByPlayerIndex());
    sort.BeginNewSort_ForClientPlacement(M3DXVector3(0, 0, 0), 16384);
    // An empty ranking answers 0, which is also the goalkeeper's slot, so the index alone does not
    // tell the two cases apart.
    EXPECT_EQ(0, sort.GetNearByPlayerIndex());
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(sort.AddPlayerPositionToSort(M3DXVector3(-1600, 0, 16 * i), i));
    // Straight along the aim, yet refused: a full ranking turns a new entry away without weighing
    // it against the poor ones it holds.
    EXPECT_FALSE(sort.AddPlayerPositionToSort(M3DXVector3(1600, 0, 0), 11));
    EXPECT_EQ(10, sort.m_nCount);
}

TEST_F(PlacementStateTest, AStartWithoutARecordChangesNothing)
{
    Take(0, 100000, 0);
    const M3DXVector3 stand = St().m_vStand;
    // A marker value: a start that reset the state would not leave 9 here.
    St().m_nFrame = 9;
    St().Start(nullptr);
    EXPECT_EQ(9, St().m_nFrame);
    EXPECT_EQ(stand, St().m_vStand);
}

TEST_F(PlacementStateTest, AComputerTakerOfTheCommandStandsWaitsAndHandsOver)
{
    // The whole road through the command: stand, wait 70 frames, placement
    // state 5, the command complete.
    Take(0, 60000, 20000);
    const M3DXVector3 stand = taker->m_Move.m_vPos;
    // Update 107 sees 106 x 33 = 3,498 ms, still frame 69. The next one sees 3,531 ms, frame 70,
    // and starts the kick.
    EXPECT_EQ(-1, UpdatesUntilKick(107));
    EXPECT_EQ(stand, taker->m_Move.m_vPos);
    EXPECT_EQ(108 - 107, UpdatesUntilKick(5));
    EXPECT_TRUE(St().IsComplete());
    // The finished state does not by itself show in the command; the command's own update is run
    // before its completion is checked.
    taker->UpdateCommand();
    EXPECT_TRUE(taker->m_CmdPlacement.IsComplete());
}

}  // namespace

TEST_F(PlacementStateTest, WhileThePlacementCameraFilmsTheKickTheRankingStartsFromItsEye)
{
    // The eye is in render units, like the ranking's origin: no rescaling.
    Take(0, 100000, 0);
    CKXCamera* cam = taker->m_pShare ? taker->m_pShare->m_pKXCamera : nullptr;
    ASSERT_NE(nullptr, cam);
    cam->SetCameraMode(4);
    cam->m_vEye = M3DXVector3(6000, 300, -2000);
    cam->m_vLookAt = M3DXVector3(7000, 0, -2000);
    // With this flag set the origin is the camera's eye instead of the ball's spot.
    St().m_bPlacementCamera = 1;
    St().LocateReceiver();
    EXPECT_EQ(6000, St().m_Sort.m_vOrigin.x);
    // The eye's height of 300 is dropped, so the ranking works on the ground plane.
    EXPECT_EQ(0, St().m_Sort.m_vOrigin.y);
    EXPECT_EQ(-2000, St().m_Sort.m_vOrigin.z);
}
