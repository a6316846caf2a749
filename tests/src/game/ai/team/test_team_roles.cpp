// Set-piece roles, the send-off with the forfeit, the moves into the
// dead-ball pools and the shot-on-target test.
#include <cstring>

#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// Puts two full teams into a plain, known match state and then runs the team decisions for
// stoppages and dismissals against it. A test sets up the situation by writing fields of the
// shared match state, the ball or the squad records directly, calls the CTeam method, and reads
// the outcome back from that shared state, from the players or from the pools they were moved to.
// Nothing is restored between two calls inside one test, so a test with several cases either
// overwrites the fields that matter or runs SetUp again.
class Roles : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        for (CTeam* t : {t0, t1}) {
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                t->m_LineUp[k] = _LineUpEntry();
                // Line-up slot k points at squad record k, so the tests can index cards, abilities
                // and squad data by slot number. Code that mixes up slot and record would not be
                // noticed with this mapping.
                t->m_LineUp[k].squadRecord = (uint8_t)k;
                t->m_LineUp[k].member = (uint8_t)k;
                std::memset(t->m_SquadPlayers[k].data, 0, sizeof t->m_SquadPlayers[k].data);
                std::memset(t->m_PlayerAbility[k], 0, sizeof t->m_PlayerAbility[k]);
                t->m_CardInfo[k] = _CardInfo();
            }
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_nFormationPost = 0;
                p->m_nFormationLine = s == 0 ? 0 : (s <= 4 ? 1 : (s <= 8 ? 2 : 3));
                // No two players of a team share a spot: before ConvertPos slot 0 is at x -20000,
                // z 0 and slot 10 at x -70000, z 30000.
                Place(t, s, t->ConvertPos(-20000 - 5000 * s), 3000 * s);
            }
        }
        share->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    }
    // The kick belongs to t0, so t1 is the side that builds the wall and t0 the side that picks a
    // taker. Taker and wall count are cleared to keep an earlier result from passing as the new
    // one; the m_pWall entries are not, so only the first m_nWallCount of them mean anything.
    void FreeKickAt(int x, int z)
    {
        share->m_pAwardedTeam = t0;  // attacks +x
        share->m_pSetPieceTaker = nullptr;
        share->m_nRestartX = x;
        share->m_nRestartZ = z;
        share->m_nWallCount = 0;
    }
};

// x and z of a spot d units of 256 from the attacked goal point (x 520),
// along (dx, dz) from the spot toward it.
int SpotX(int dx) { return (520 - dx) * 256; }
// With dx and dz both 177 the spot is x (520 - 177) * 256 = 87808, z -45312. That is about 250
// units from the goal point, or 25 m at ten units to the metre.
int SpotZ(int dz) { return -dz * 256; }

TEST_F(Roles, FreeKickWalls)
{
    // Angle and distance both shrink the wall. At 250 units it is five men straight on, four at 45
    // degrees and three from the goal line; straight on it is down to three at 320 and to none at
    // 400.
    const struct {
        const char* what;
        int dx, dz, wall;
    } cases[] = {
        {"25 m straight in front", 250, 0, 5},
        {"25 m at an angle", 177, 177, 4},
        {"25 m from the side", 0, 250, 3},
        {"32 m", 320, 0, 3},
        {"just within 36.8 m", 368, 0, 3},
        {"40 m", 400, 0, 0},
    };
    // The cases share one set-up, so players from the previous wall are still in the free-kick
    // pool when the next wall is chosen.
    for (const auto& c : cases) {
        FreeKickAt(SpotX(c.dx), SpotZ(c.dz));
        t1->AssignFreeKickPlayer();
        EXPECT_EQ(c.wall, share->m_nWallCount) << c.what;
        for (int i = 0; i < c.wall; ++i) {
            ASSERT_NE(nullptr, share->m_pWall[i]) << c.what;
            EXPECT_EQ(9 - i, share->m_pWall[i]->m_nSlot) << c.what;  // the wall comes from slots 9 down
            EXPECT_EQ(t1->GetPool(AI_POOL_FREEKICK), share->m_pWall[i]->m_Move.m_pPool) << c.what;
        }
    }
}

TEST_F(Roles, NoWallInTheKickersOwnHalfAndWallSkipsMissingPlayers)
{
    // The last argument is 1 for a kick toward +x. Here x is -69120, which is 790 units from the
    // goal at 133120.
    EXPECT_EQ(0, CTeam::FreeKickWallCount(-SpotX(250), 0, false, 1));
    EXPECT_EQ(5, CTeam::FreeKickWallCount(SpotX(250), 0, true, 1));
    // The other side attacks -x: the same spot mirrored.
    EXPECT_EQ(5, CTeam::FreeKickWallCount(-SpotX(250), 0, true, 0));
    // Slot 8 sent off: the wall is 9, 7, 6, 5, 4.
    t1->GetPlayer(8)->SetAvailable(0);
    FreeKickAt(SpotX(250), 0);
    t1->AssignFreeKickPlayer();
    // Stops the test here on a shorter wall, because the loop below dereferences five wall
    // pointers.
    ASSERT_EQ(5, share->m_nWallCount);
    const int expected[] = {9, 7, 6, 5, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], share->m_pWall[i]->m_nSlot);
}

TEST_F(Roles, FreeKickInOwnAreaIsTakenByTheKeeper)
{
    // t0 defends the goal at x -133120 (520 * 256), so this spot is 8120, about 3 m, in front of
    // it.
    FreeKickAt(-125000, 0);
    t0->AssignFreeKickPlayer();
    ASSERT_NE(nullptr, share->m_pSetPieceTaker);
    EXPECT_EQ(0, share->m_pSetPieceTaker->m_nSlot);
}

TEST_F(Roles, SendOffWithSevenLeftGoesOn)
{
    // Eight players remain after this, and seven once slot 6 has gone, which is still enough to
    // play on.
    for (int s : {8, 9, 10})
        t0->GetPlayer(s)->SetAvailable(0);
    t0->m_CardInfo[6].m_bRedCard = 1;
    t0->m_iCardPlayer = 6;
    t0->m_iGoals = 1;
    t0->PunishPlayer(6);
    EXPECT_EQ(PLAYER_CONTROL_NONE, t0->GetPlayer(6)->m_nControl);
    // The dismissed player is parked level with the centre at z 124416, well beyond the 86000 used
    // for a corner spot below.
    EXPECT_EQ(124416, t0->GetPlayer(6)->m_Move.m_vPos.z);
    EXPECT_EQ(0, t0->GetPlayer(6)->m_Move.m_vPos.x);
    EXPECT_EQ(-1, t0->m_iCardPlayer);
    EXPECT_EQ(1, t0->m_iGoals);
    EXPECT_NE(MATCH_STATE_HALF_END, share->m_eMatchState);
}

TEST_F(Roles, SixthManSentOffEndsTheMatchAsAForfeit)
{
    // Seven players are left before the call and six after it. The forfeit sets the offending side
    // to 0 and raises the other side to at least 3: 1 becomes 3, 0 becomes 3, and 5 stays 5.
    const struct {
        int ourGoals, theirGoals, theirAfter;
    } cases[] = {{1, 1, 3}, {2, 0, 3}, {0, 5, 5}};
    for (const auto& c : cases) {
        // The previous case left the match ended and the team short, so the players, cards, period
        // and state have to be rebuilt first.
        SetUp();
        for (int s : {7, 8, 9, 10})
            t0->GetPlayer(s)->SetAvailable(0);
        t0->m_CardInfo[6].m_iYellowCards = 2;
        t0->m_iGoals = c.ourGoals;
        t1->m_iGoals = c.theirGoals;
        for (int k = 0; k < c.theirGoals; ++k)
            tm->m_GoalRecords[1][k].m_nScorer = (uint16_t)(40 + k);
        t0->PunishPlayer(6);
        EXPECT_EQ(0, t0->m_iGoals) << c.theirGoals;
        EXPECT_EQ(c.theirAfter, t1->m_iGoals) << c.theirGoals;
        for (int k = 0; k < c.theirGoals; ++k)  // scored goals keep their scorer
            EXPECT_EQ(40 + k, tm->m_GoalRecords[1][k].m_nScorer);
        // The goals added to reach three carry 0xFFFF in place of a scorer. From 1:1, record 0
        // keeps scorer 40 and records 1 and 2 are filled; with five real goals this loop does not
        // run.
        for (int k = c.theirGoals; k < 3; ++k)
            EXPECT_EQ(0xFFFF, tm->m_GoalRecords[1][k].m_nScorer);
        // SetUp left the period at the first half, so the forfeit itself moves it on: the end of
        // the second half is what ends the match.
        EXPECT_EQ(MATCH_PERIOD_SECOND_HALF, share->m_nPeriod);
        EXPECT_EQ(MATCH_STATE_HALF_END, share->m_eMatchState);
    }
}

TEST_F(Roles, SendOffIgnoresSlotsOutsideTheField)
{
    for (int slot : {-1, 11, 1000}) {
        // Set again on each pass because the call clears it even when the slot is rejected.
        t0->m_iCardPlayer = 3;
        t0->PunishPlayer(slot);
        EXPECT_EQ(-1, t0->m_iCardPlayer);
    }
    // Slot 3, named as the card player above, must stay on as well: the argument decides who
    // leaves, not m_iCardPlayer.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        EXPECT_EQ(PLAYER_CONTROL_CPU, t0->GetPlayer(s)->m_nControl);
}

TEST_F(Roles, SentOffHumanHandsThePadOn)
{
    CInputManager inputs(nullptr);
    inputs.InitializeInput(1);
    ASSERT_NE(nullptr, inputs.GetInput(0));
    inputs.GetInput(0)->ModifyTeamID(0);
    inputs.m_nHumanCount[0] = 1;
    inputs.m_nHumanCount[1] = 0;
    t0->m_pInputManager = &inputs;
    device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
    share->m_pBallOwner = nullptr;
    ball.PutDownFootball(0, 0);
    t0->GetPlayer(6)->SetInputHandle(inputs.GetInput(0));
    // Confirms the pad really is on slot 6 beforehand, otherwise the hand-over below would prove
    // nothing.
    ASSERT_EQ(inputs.GetInput(0), t0->GetPlayer(6)->m_pInput);
    t0->m_CardInfo[6].m_bRedCard = 1;
    t0->PunishPlayer(6);
    CPlayer* now = inputs.GetInput(0)->GetAssociatePlayer();
    ASSERT_NE(nullptr, now);
    // Which team-mate gets the pad is left open; it just must not be the man sent off.
    EXPECT_NE(6, now->m_nSlot);
    EXPECT_EQ(nullptr, t0->GetPlayer(6)->m_pInput);
    EXPECT_EQ(0, t0->m_iManualSwitchMask);
    // The input manager is a local of this test, so the players' handles and the team's pointer to
    // it are dropped before it is destroyed.
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        t0->GetPlayer(s)->SetInputHandle(nullptr);
    t0->m_pInputManager = nullptr;
}

TEST_F(Roles, HeroSentOffLeavesTheUserWatching)
{
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_HERO;
    // The user's own player is the one dismissed, so there is nobody left for him to control.
    info->m_nControlSlot = 6;
    t0->m_CardInfo[6].m_bRedCard = 1;
    t0->PunishPlayer(6);
    EXPECT_EQ(CONTROL_MODE_CPU_VS_CPU, info->m_nControlMode);
    EXPECT_EQ(-1, info->m_nControlSlot);
    EXPECT_EQ(1, t0->m_bControlledSentOff);
}

TEST_F(Roles, ShootDanger)
{
    // The result is 1 for a ball in the goal mouth, 2 for a near miss and 0 for no danger. The
    // width allowed depends on the height: z 76800 still counts at y 3840, while z 40000 at y
    // 20000 does not.
    const struct {
        const char* what;
        int y, z, period, danger;
    } cases[] = {
        {"in the mouth", 1000, 3000, 1, 1},
        {"1.5 m up, 30 m wide", 3840, 76800, 1, 2},
        {"just outside the post", 1000, 12000, 1, 2},
        {"over the bar", 11000, 0, 1, 2},
        {"high and wide", 20000, 40000, 1, 0},
        {"shoot-out", 1000, 0, 5, 0},
    };
    for (const auto& c : cases) {
        // The two points lie on either side of the goal line at x 133120 and share y and z, so the
        // ball crosses the line at exactly the values in the table.
        ball.m_Trajectory[0] = M3DXVector3(120000, c.y, c.z);
        ball.m_Trajectory[1] = M3DXVector3(136000, c.y, c.z);
        ball.m_nFrameCount = 2;
        ball.m_nCurFrame = 0;
        share->m_nPeriod = c.period;
        EXPECT_EQ(c.danger, t0->ShootDanger()) << c.what;
    }
    // A ball going the other way never reaches the goal team 0 attacks.
    ball.m_Trajectory[0] = M3DXVector3(-120000, 1000, 0);
    ball.m_Trajectory[1] = M3DXVector3(-136000, 1000, 0);
    // The last case left the shoot-out period behind, which would give 0 whatever the ball did.
    share->m_nPeriod = 1;
    EXPECT_EQ(0, t0->ShootDanger());
    EXPECT_EQ(1, t1->ShootDanger());
}

TEST_F(Roles, CornerTakerByFootFallsBackToTheRole)
{
    share->m_eMatchState = MATCH_STATE_CORNER;
    share->m_pAwardedTeam = t0;
    share->m_pSetPieceTaker = nullptr;
    share->m_nRestartX = 135168;
    share->m_nRestartZ = 86000;  // corner z > 0
    t0->m_bCornerSide = 1;       // so feet 0 or 2 are wanted
    // The other ability records are zero, so slot 9 stands out as the skilled taker and only his
    // foot can rule him out.
    t0->m_PlayerAbility[9][17] = 80;
    t0->m_SquadPlayers[9].data[44] = 1;
    // Post 4 marks slot 5 as the taker by role, used when the skilled player has the wrong foot
    // for this side.
    t0->GetPlayer(5)->m_nFormationPost = 4;
    t0->AssignCornerPlayer();
    ASSERT_NE(nullptr, share->m_pSetPieceTaker);
    EXPECT_EQ(5, share->m_pSetPieceTaker->m_nSlot);
    // With the right foot the skilled player takes it.
    share->m_pSetPieceTaker = nullptr;
    t0->m_SquadPlayers[9].data[44] = 2;
    t0->AssignCornerPlayer();
    ASSERT_NE(nullptr, share->m_pSetPieceTaker);
    EXPECT_EQ(9, share->m_pSetPieceTaker->m_nSlot);
}

TEST_F(Roles, LeavingACornerKeepsTheCornerPool)
{
    const struct {
        MATCH_STATE prev;
        AI_POOL_TYPE pool;
        bool kept;
    } cases[] = {{MATCH_STATE_CORNER, AI_POOL_CORNERKICK, true}, {MATCH_STATE_THROW_IN, AI_POOL_THROWIN, false}};
    for (const auto& c : cases) {
        CAIPool* pool = t0->GetPool(c.pool);
        pool->Clean();
        pool->Add(3);
        share->m_ePrevMatchState = c.prev;
        share->m_eMatchState = MATCH_STATE_NORMAL;
        t0->OnMatchStateChange();
        EXPECT_EQ(c.kept ? 1 : 0, pool->m_iCount) << c.prev;
    }
}

TEST_F(Roles, AssignAllPlayerToPoolRespectsLevels)
{
    // Slot 2 in the free-kick pool (level 11), slot 3 in the formation pool.
    t0->GetPool(AI_POOL_FREEKICK)->Add(2);
    t0->GetPool(AI_POOL_FORMATION)->Add(3);
    t0->GetPlayer(4)->SetAvailable(0);
    // The 0 leaves the keeper out and the 1 turns the level check on: level 11 holds slot 2
    // against level 10, while slot 3 is pulled out of the formation pool.
    t0->AssignAllPlayerToPool(AI_POOL_CORNERKICK, 0, 1);  // level 10
    EXPECT_EQ(t0->GetPool(AI_POOL_FREEKICK), t0->GetPlayer(2)->m_Move.m_pPool);
    EXPECT_EQ(t0->GetPool(AI_POOL_CORNERKICK), t0->GetPlayer(3)->m_Move.m_pPool);
    EXPECT_EQ(nullptr, t0->GetPlayer(4)->m_Move.m_pPool);
    EXPECT_EQ(nullptr, t0->GetPlayer(0)->m_Move.m_pPool);
    t0->AssignAllPlayerToPool(AI_POOL_KICKOFF, 1, 0);  // no level checks, with the keeper
    for (int s : {0, 1, 2, 3})
        EXPECT_EQ(t0->GetPool(AI_POOL_KICKOFF), t0->GetPlayer(s)->m_Move.m_pPool) << s;
}

TEST_F(Roles, KickOffColumns)
{
    share->m_pAwardedTeam = t0;
    // The column is scaled with integer division, by 4 / 5 for the side kicking off and 2 / 3 for
    // the other. For t0 column 10 gives 26 * 4 / 5 - 16 = 4, over the halfway line, so it is cut
    // to -1 in row 5 and to -3 in row 0.
    const struct {
        CTeam** team;
        int gridX, gridZ;
        signed char keepDeep;
        int cell;
    } cases[] = {
        {&t0, -16, 5, 0, -10},  // (0 x 4 / 5) - 16 = -16, pulled up to -10
        {&t0, -16, 5, 1, -16},  // kept deep
        {&t0, 10, 0, 0, -3},    // the centre circle is left to the kicker's opponent
        {&t0, 10, 5, 0, -1},    // never beyond the halfway line
        {&t0, -6, 5, 0, -8},    // 10 x 4 / 5 - 16
        {&t1, -6, 5, 0, -10},   // 10 x 2 / 3 - 16 = -10
        {&t1, 4, 5, 0, -3},     // 20 x 2 / 3 - 16 = -3
    };
    for (const auto& c : cases)
        EXPECT_EQ((*c.team)->GridToPos(c.cell), (*c.team)->GetPlayerInitalPosX(c.gridX, c.gridZ, c.keepDeep))
            << c.gridX << " " << c.gridZ;
}

TEST_F(Roles, PlayerSelectors)
{
    for (int s = 0; s <= 5; ++s)
        t0->GetPlayer(s)->SetAvailable(0);
    // Slot 5 is missing as well, so the search moves on to the next available slot.
    EXPECT_EQ(6, t0->GetPlayerNear(5)->m_nSlot);
    SetUp();
    t0->GetPlayer(10)->SetAvailable(0);
    // Ten players remain, so offset 10 has no player of its own and gives the last available one.
    EXPECT_EQ(9, t0->GetPlayerByOffset(10)->m_nSlot);
    SetUp();
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(k, t0->GetPlayerByOffset(k)->m_nSlot);
    EXPECT_EQ(nullptr, t0->GetPlayerByOffset(11));
    EXPECT_EQ(nullptr, t0->GetPlayerByOffset(-1));
    EXPECT_EQ(nullptr, t0->GetPlayerNear(11));
}

TEST_F(Roles, AngleHelpers)
{
    const M3DXVector3 x(2560, 0, 0), z(0, 0, 2560), diag(2560, 0, 2560);
    EXPECT_NEAR(90.0f, CTeam::getAngleDegree(x, z), 0.01f);
    EXPECT_NEAR(45.0f, CTeam::getAngleDegree(x, diag), 0.01f);
    EXPECT_TRUE(CTeam::isBehind(x, z));
    EXPECT_FALSE(CTeam::isBehind(x, diag));
    // 69 degrees is in front, 71 behind.
    EXPECT_FALSE(CTeam::isBehind(x, M3DXVector3(917, 0, 2390)));
    EXPECT_TRUE(CTeam::isBehind(x, M3DXVector3(833, 0, 2420)));
}

TEST_F(Roles, PlacementPhasesMoveThePlayersIntoTheStoppagePool)
{
    // Kick-off set up: everybody but the keeper joins the kick-off pool.
    share->m_eMatchState = MATCH_STATE_KICK_OFF;
    share->m_ePrevPlacementState = PLACEMENT_STATE_REPLAY;
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    t0->OnPlacementStateChange();
    EXPECT_EQ(nullptr, t0->GetPlayer(0)->m_Move.m_pPool);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        EXPECT_EQ(t0->GetPool(AI_POOL_KICKOFF), t0->GetPlayer(s)->m_Move.m_pPool) << s;
    // The kick-off sets this kind to 3, which is why it is zeroed before the last check below.
    EXPECT_EQ(3, share->m_nFreeKickKind);
    // A foul free kick 25 m in front: the defenders build a wall of five.
    share->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    FreeKickAt(SpotX(250), 0);
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    // The placement change alone leads to the wall here, without a direct call to
    // AssignFreeKickPlayer.
    t1->OnPlacementStateChange();
    EXPECT_EQ(5, share->m_nWallCount);
    // A state without a pool changes nothing.
    share->m_eMatchState = MATCH_STATE_INJURY;
    share->m_nFreeKickKind = 0;
    t0->OnPlacementStateChange();
    EXPECT_EQ(0, share->m_nFreeKickKind);
}

}  // namespace
