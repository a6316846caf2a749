// The free-kick pool: the wall on the line to the near post, the grid marks
// near the lines, the second taker's switch (and the peer's request for
// it), the wall's reaction to the kick, the stoppage scene, the formation
// ball point, the attack pushed up for a kick near the box and the
// defenders kept the wall's distance from the ball.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/modes/Tournament.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class FreeKickTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1}) {
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                t->m_LineUp[k] = _LineUpEntry();
                t->m_LineUp[k].squadRecord = (uint8_t)k;
                t->m_LineUp[k].member = (uint8_t)k;
                std::memset(t->m_SquadPlayers[k].data, 0, sizeof t->m_SquadPlayers[k].data);
            }
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->m_nFormationPost = 0;
                p->m_nFormationLine = s == 0 ? 0 : (s <= 4 ? 1 : (s <= 8 ? 2 : 3));
                p->SetPosition(M3DXVector3(t->ConvertPos(-20000 - 5000 * s), 0, 3000 * s));
            }
        }
        share->m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
        share->m_ePlacementState = PLACEMENT_STATE_PENDING;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        CPlacementFreekick::s_pPVPlayer = nullptr;
        CPlacementFreekick::s_PV_Type = 0;
        CPlacementFreekick::s_PVKickerPos = M3DXVector3();
        CPlacementFreekick::s_PVBallPos = M3DXVector3();
    }
    CPlacementFreekick* Pool(CTeam* t) { return static_cast<CPlacementFreekick*>(t->GetPool(AI_POOL_FREEKICK)); }

    // A free kick for `kicker` at (x, z): both sides' role choice, then both
    // pools staged (the kicking side's first).
    void Stage(CTeam* kicker, int x, int z)
    {
        share->m_pAwardedTeam = kicker;
        share->m_pSetPieceTaker = nullptr;
        share->m_nRestartX = x;
        share->m_nRestartZ = z;
        share->m_nWallCount = 0;
        BallAt(M3DXVector3(x, 0, z));
        for (CTeam* t : {kicker, kicker->m_pOpponent}) {
            t->AssignFreeKickPlayer();
            Pool(t)->InitializeAction();
        }
    }
    CPlayer* Wall(int k) { return Pool(Defender())->GetMember(k); }
    CTeam* Defender() { return share->m_pAwardedTeam->m_pOpponent; }
};

// Perpendicular distance (in position units) of p from the line a-b.
double OffLine(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    const double ux = b.x - a.x, uz = b.z - a.z;
    const double len = std::sqrt(ux * ux + uz * uz);
    return std::fabs(((double)p.x - a.x) * uz - ((double)p.z - a.z) * ux) / len;
}

double Planar(const M3DXVector3& a, const M3DXVector3& b)
{
    const double dx = (double)a.x - b.x, dz = (double)a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

TEST_F(FreeKickTest, TheWallStandsOnTheLineToTheNearPostWithMen1300Apart)
{
    const struct {
        const char* what;
        bool kickerPlusX;
        int x, z;
        int targetX, targetZ;
    } cases[] = {
        {"central, attacking +x", true, 100000, 0, 133120, -10240},
        {"right of centre, attacking +x", true, 100000, 6000, 133120, 10240},
        {"central, attacking -x", false, -100000, 0, -133120, -10240},
    };
    for (const auto& c : cases) {
        CTeam* kicker = c.kickerPlusX ? t0 : t1;
        kicker->m_bSide = c.kickerPlusX ? 1 : 0;
        kicker->m_pOpponent->m_bSide = c.kickerPlusX ? 0 : 1;
        Stage(kicker, c.x, c.z);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(5, share->m_nWallCount);  // the role choice: straight in front, 25 m
        const M3DXVector3 spot(c.x, 0, c.z), target(c.targetX, 0, c.targetZ);
        const M3DXVector3 w0 = Wall(0)->m_Move.m_vPos;
        // The first man 24,576 from the ball (whole units of 256) toward T.
        EXPECT_NEAR(24576.0, Planar(w0, spot), 256.0 * 1.5);
        EXPECT_LT(OffLine(w0, spot, target), 512.0);
        EXPECT_LT(Planar(w0, target), Planar(spot, target));
        const int faceAngle = CVectorHelper::DegreeFromCoordinate(spot.x - w0.x, spot.z - w0.z) & 0xFFFF;
        for (int k = 0; k < 5; ++k) {
            CPlayer* p = Wall(k);
            EXPECT_EQ(0, p->m_Move.m_vPos.y);
            EXPECT_NEAR(1300.0 * k, Planar(p->m_Move.m_vPos, w0), 2.0 * k + 1) << "man " << k;
            EXPECT_EQ(faceAngle, p->m_Move.m_nAngle) << "man " << k;
            EXPECT_EQ(PLAYER_COMMAND_FOUL, p->m_Move.m_nCommand);
            const int stance = Pool(Defender())->m_nWallStance[k];
            EXPECT_TRUE(stance == 10 || stance == 11);
            EXPECT_EQ(stance, p->m_CmdFoul.m_FoulParam.m_nReaction);
            EXPECT_EQ(1, p->m_CmdFoul.m_FoulParam.m_bReactionGiven);
        }
        // The wall runs across the line from the ball, not along it.
        const M3DXVector3 w4 = Wall(4)->m_Move.m_vPos;
        const double along = ((double)(w4.x - w0.x) * (spot.x - w0.x) + (double)(w4.z - w0.z) * (spot.z - w0.z)) /
                             Planar(spot, w0);
        EXPECT_LT(std::fabs(along), 5200.0 * 0.2);  // within the 16 sectors' step
        // The kick's shared values after staging.
        EXPECT_EQ(2, share->m_nFreeKickDefence);
        EXPECT_EQ(0, share->m_bFreeKickSetup);
        EXPECT_EQ(spot.x, share->m_vReserved860.x);
        EXPECT_EQ(spot.z, share->m_vReserved860.z);
        EXPECT_EQ(kicker->GetPlayer(share->m_pSetPieceTaker->m_nSlot), share->m_pSetPieceTaker);
        EXPECT_EQ(share->m_pSetPieceTaker, CPlacementFreekick::s_pKickPlayer);
        EXPECT_EQ(1, kicker->m_sTeamState);
        EXPECT_EQ(-1, Defender()->m_sTeamState);
    }
}

TEST_F(FreeKickTest, AFreeKickFarFromGoalHasNoWall)
{
    Stage(t0, -20000, 30000);
    EXPECT_EQ(0, share->m_nWallCount);
    // The other side is placed by the formation only, nobody gets a wall pose.
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        EXPECT_NE(PLAYER_COMMAND_FOUL, t1->GetPlayer(s)->m_Move.m_nCommand);
}

TEST_F(FreeKickTest, SpotsOnTheTouchLineAndTheGoalLineMarkOnlyCellsInsideTheGrid)
{
    const struct {
        int x, z;
        int col, row;  // the spot's cell as the kicking side sees it
    } cases[] = {
        {30000, 86016, 4, 10},   // on the touch line: the row is clipped to 10
        {135168, 0, 16, 0},      // on the goal line: the column is clipped to 16
        {-135168, -86016, -16, -10},
        {400000, 300000, 16, 10},  // far outside: the corner cell
    };
    for (const auto& c : cases) {
        Stage(t0, c.x, c.z);
        // The spot's cell (clipped) is marked for the kicking side, and the
        // mark spreads only inward.
        const int col = std::max(-16, std::min(16, t0->PosToGrid(c.x)));
        const int row = std::max(-10, std::min(10, t0->PosToGrid(c.z)));
        EXPECT_EQ(c.col, col);
        EXPECT_EQ(c.row, row);
        EXPECT_NE(0, t0->m_PositionGrid[col + 16][row + 10] & (t0->m_iTeamIndex + 1)) << c.x << "," << c.z;
        // Three cells inward from the clipped spot are taken too.
        const int inCol = col - (col > 0 ? 3 : (col < 0 ? -3 : 0));
        const int inRow = row - (row > 0 ? 3 : (row < 0 ? -3 : 0));
        EXPECT_NE(0, t0->m_PositionGrid[inCol + 16][inRow + 10] & (t0->m_iTeamIndex + 1)) << c.x << "," << c.z;
    }
}

TEST_F(FreeKickTest, APeerMaySwitchOnlyTheCurrentTakerOfAFreeKickWithTwoTakers)
{
    Stage(t0, 100000, 0);
    share->m_nFreeKickKind = 1;
    CPlayer* taker = share->m_pSetPieceTaker;
    ASSERT_NE(nullptr, taker);
    const int other = taker->m_nSlot == 3 ? 4 : 3;
    const struct {
        const char* what;
        int team, index, kind, state;
        bool taken;
    } cases[] = {
        {"the taker", 0, taker->m_nSlot, 1, MATCH_STATE_FOUL_FREE_KICK, true},
        {"the taker, after offside", 0, taker->m_nSlot, 1, MATCH_STATE_OFFSIDE_FREE_KICK, true},
        {"a team-mate", 0, other, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"the other side", 1, taker->m_nSlot, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"team 2", 2, taker->m_nSlot, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"team -1", -1, taker->m_nSlot, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"index 11", 0, 11, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"index -1", 0, -1, 1, MATCH_STATE_FOUL_FREE_KICK, false},
        {"one taker only", 0, taker->m_nSlot, 0, MATCH_STATE_FOUL_FREE_KICK, false},
        {"in open play", 0, taker->m_nSlot, 1, MATCH_STATE_NORMAL, false},
    };
    for (const auto& c : cases) {
        share->m_bFreeKickSetup = 0;
        share->m_nFreeKickKind = c.kind;
        share->m_eMatchState = c.state;
        EXPECT_EQ(c.taken, CPlacementFreekick::RequestSwitchFromPeer(share, c.team, c.index)) << c.what;
        EXPECT_EQ(c.taken ? 1 : 0, share->m_bFreeKickSetup) << c.what;
    }
    EXPECT_FALSE(CPlacementFreekick::RequestSwitchFromPeer(nullptr, 0, taker->m_nSlot));
}

TEST_F(FreeKickTest, TheSwitchRequestMovesTheSecondTakerBetweenBallAndHisPlaceBack)
{
    Stage(t0, 100000, -3000);
    CPlacementFreekick* pool = Pool(t0);
    // A human side near the goal has two takers; force them for a computer match.
    if (!pool->m_pSecondTaker) {
        share->m_nFreeKickKind = 1;
        pool->Add(share->m_pSetPieceTaker->m_nSlot == 8 ? 7 : 8);
        pool->InitializeAction();
    }
    CPlayer* second = pool->m_pSecondTaker;
    ASSERT_NE(nullptr, second);
    const M3DXVector3 beside = pool->m_vSavedPos;
    EXPECT_EQ(0, share->m_nRealtimeFreeKickType);
    // The taker stands 12,288 behind the ball, 4,096 to the side.
    CPlayer* taker = pool->m_pTaker;
    EXPECT_EQ(100000 - 12288, taker->m_Move.m_vPos.x);
    EXPECT_EQ(4096, std::abs(taker->m_Move.m_vPos.z + 3000));
    share->m_bFreeKickSetup = 1;
    pool->Update();
    EXPECT_EQ(0, share->m_bFreeKickSetup);
    EXPECT_EQ(1, share->m_nRealtimeFreeKickType);
    EXPECT_EQ(beside.x, second->m_Move.m_vPos.x);
    EXPECT_EQ(beside.z, second->m_Move.m_vPos.z);
    share->m_bFreeKickSetup = 1;
    pool->Update();
    EXPECT_EQ(0, share->m_nRealtimeFreeKickType);
    EXPECT_EQ(100000 - 36864, second->m_Move.m_vPos.x);
    EXPECT_EQ(4096, std::abs(second->m_Move.m_vPos.z + 3000));
}

TEST_F(FreeKickTest, TheWallReactsWhenTheKickIsTaken)
{
    // The wall defends against the side the local human does not play.
    ASSERT_EQ(0, CTRL_TEAM_GAMEPLAY());
    const struct {
        const char* what;
        int reaction;
        int hold10, hold11;  // expected reaction for stance 10 and 11; 0 = a run
    } cases[] = {
        {"after staging (2): hold the pose", 2, 12, 13},
        {"0: jump", 0, 14, 15},
        {"1: charge the ball", 1, 0, 0},
    };
    for (const auto& c : cases) {
        t0->m_bSide = 0;
        t1->m_bSide = 1;
        Stage(t1, 100000, 0);
        share->m_nFreeKickDefence = c.reaction;
        share->m_ePlacementState = PLACEMENT_STATE_CLOSING;
        Pool(t0)->OnPlacementStateChange();
        for (int k = 0; k < share->m_nWallCount; ++k) {
            CPlayer* p = Pool(t0)->GetMember(k);
            if (c.hold10 == 0) {
                EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand) << c.what;
                EXPECT_EQ(100000, p->m_CmdRunTo.m_vDest.x) << c.what;
                EXPECT_EQ(0, p->m_CmdRunTo.m_vDest.z) << c.what;
            } else {
                EXPECT_EQ(PLAYER_COMMAND_FOUL, p->m_Move.m_nCommand) << c.what;
                const int want = Pool(t0)->m_nWallStance[k] == 10 ? c.hold10 : c.hold11;
                EXPECT_EQ(want, p->m_CmdFoul.m_FoulParam.m_nReaction) << c.what;
            }
        }
    }
    // Against the local human's kick the computer's wall draws: hold or jump.
    t0->m_bSide = 1;
    t1->m_bSide = 0;
    Stage(t0, 100000, 0);
    share->m_ePlacementState = PLACEMENT_STATE_CLOSING;
    Pool(t1)->OnPlacementStateChange();
    for (int k = 0; k < share->m_nWallCount; ++k) {
        const int r = Pool(t1)->GetMember(k)->m_CmdFoul.m_FoulParam.m_nReaction;
        if (Pool(t1)->m_nWallStance[k] == 10)
            EXPECT_TRUE(r == 12 || r == 14);
        else
            EXPECT_TRUE(r == 13 || r == 15);
    }
}

TEST_F(FreeKickTest, TheStoppageSceneLasts46UpdatesAndPutsTakerAndBallBack)
{
    share->m_ePlacementState = PLACEMENT_STATE_STOPPAGE_SCENE;
    Stage(t0, 90000, 20000);
    CPlayer* taker = Pool(t0)->m_pTaker;
    ASSERT_EQ(taker, CPlacementFreekick::s_pPVPlayer);
    const int type = CPlacementFreekick::s_PV_Type;
    ASSERT_TRUE(type == 1 || type == 2);
    const M3DXVector3 staged = CPlacementFreekick::s_PVKickerPos;
    const M3DXVector3 ballAt = CPlacementFreekick::s_PVBallPos;
    // The taker is shown 6 (variant 1) or 2 (variant 2) times further back.
    const int times = type == 1 ? 6 : 2;
    EXPECT_EQ(ballAt.x + (staged.x - ballAt.x) * times, taker->m_Move.m_vPos.x);
    EXPECT_EQ(ballAt.z + (staged.z - ballAt.z) * times, taker->m_Move.m_vPos.z);
    for (int i = 1; i <= 45; ++i) {
        const int before = taker->m_Action.m_nRenderAngle;
        Pool(t0)->Update();
        ASSERT_EQ(PLACEMENT_STATE_STOPPAGE_SCENE, share->m_ePlacementState) << i;
        EXPECT_EQ((before - 16383) & 0xFFFF, taker->m_Action.m_nRenderAngle);
    }
    Pool(t0)->Update();
    EXPECT_EQ(PLACEMENT_STATE_PENDING, share->m_ePlacementState);
    EXPECT_EQ(nullptr, CPlacementFreekick::s_pPVPlayer);
    EXPECT_EQ(0, CPlacementFreekick::s_PVKickerPos.x);
    EXPECT_EQ(0, CPlacementFreekick::s_PVBallPos.z);
    EXPECT_EQ(ballAt.x, ball.GetPosition().x);
    EXPECT_EQ(ballAt.z, ball.GetPosition().z);
}

TEST_F(FreeKickTest, TheFormationBallPointLiesAheadOfTheSpotAndInsideTheLimit)
{
    const struct {
        int x, side;
        bool pending;
        int expect;
    } cases[] = {
        {-10000, 1, false, 54000},     // own half: 64,000 ahead
        {10000, 1, false, 61200},      // 51,200 ahead
        {10000, 1, true, 35600},       // pending: 25,600
        {67839, 1, false, 119039},
        {70000, 1, false, 120064},     // 128,000 ahead, limited
        {70000, 1, true, 116080},      // pending: 46,080
        {-70000, 0, false, -120064},   // attacking -x: mirrored
        {10000, 0, false, -54000},     // own half of a side attacking -x
    };
    for (const auto& c : cases) {
        const M3DXVector3 b = CPlacementFreekick::FormationBallPoint(c.x, 777, c.side, c.pending);
        EXPECT_EQ(c.expect, b.x) << c.x << " side " << c.side << " pending " << c.pending;
        EXPECT_EQ(777, b.z);
        EXPECT_EQ(0, b.y);
    }
}

TEST_F(FreeKickTest, ADefenderPlacedNearTheSpotStepsBackTowardHisGoalToTheWallDistance)
{
    const int r = CPlacementFreekick::kWallFirstManLen * 256;  // 24,576
    const struct {
        int x, z, spotX, spotZ, goalSign;
        int expectX;
    } cases[] = {
        {-66191, -14909, -66615, -15131, 1, -66615 + 24575},  // at the spot, goal at +x
        {-66191, -14909, -66615, -15131, -1, -66615 - 24575},  // the same, goal at -x
        {10000, 0, 10000, 0, 1, 10000 + r},                // exactly on the spot
        {10000, 20000, 10000, 0, 1, 10000 + 14283},        // off to the side: sqrt(r^2 - 20000^2) rounded up
        {10000 + r, 0, 10000, 0, -1, 10000 + r},           // already at the distance: stays
        {50000, 50000, 10000, 0, 1, 50000},                // far away: stays
        {120000, 0, 125000, 0, 1, 135168},                 // held on his goal line
        {-120000, 0, -125000, 0, -1, -135168},
    };
    for (const auto& c : cases) {
        const M3DXVector3 p = CPlacementFreekick::ClearOfSpot(c.x, c.z, c.spotX, c.spotZ, c.goalSign);
        EXPECT_EQ(c.expectX, p.x) << c.x << "," << c.z << " spot " << c.spotX << "," << c.spotZ;
        EXPECT_EQ(c.z, p.z);
        EXPECT_EQ(0, p.y);
        const double d = std::hypot((double)p.x - c.spotX, (double)p.z - c.spotZ);
        if (std::abs(p.x) < 135168) {
            EXPECT_GE(d, r) << c.x << "," << c.z;
        }
    }
}

TEST_F(FreeKickTest, NoDefenderIsStagedNearerTheSpotThanTheWall)
{
    // Spots all over the pitch, for both kicking sides: every defender the
    // formation places (the wall men stand where the wall put them) keeps the
    // wall's distance from the ball, so a computer taker can take the kick.
    const double r = CPlacementFreekick::kWallFirstManLen * 256;
    int checked = 0;
    for (CTeam* kicker : {t0, t1})
        for (int x = -120000; x <= 120000; x += 8000)
            for (int z = -80000; z <= 80000; z += 16000) {
                Stage(kicker, x, z);
                CTeam* def = Defender();
                for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
                    CPlayer* p = def->GetPlayer(s);
                    bool wall = false;
                    for (int k = 0; k < share->m_nWallCount; ++k)
                        wall = wall || Wall(k) == p;
                    if (wall)
                        continue;
                    const M3DXVector3& q = p->m_Move.m_vPos;
                    ++checked;
                    if (std::abs(q.x) >= 135168)
                        continue;  // held on his goal line
                    ASSERT_GE(std::hypot((double)q.x - x, (double)q.z - z), r)
                        << "defender " << s << " at " << q.x << "," << q.z << " for a kick at " << x << "," << z;
                }
            }
    EXPECT_GT(checked, 1000);
}

TEST_F(FreeKickTest, NearTheBoxTheAttackPushesUpAndTheRunnerGoesHalfway)
{
    // Roles: 2-3 full backs, 5 the defensive midfielder, 8 a central one.
    const int roles[CTeam::kFieldPlayers] = {0, 1, 2, 2, 3, 4, 5, 8, 7, 9, 9};
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        t0->GetPlayer(s)->m_nFormationPost = roles[s];
    Stage(t0, 70000, 8000);
    CPlacementFreekick* pool = Pool(t0);
    CFormationPool* formation = static_cast<CFormationPool*>(t0->GetPool(AI_POOL_FORMATION));
    const M3DXVector3 b = CPlacementFreekick::FormationBallPoint(70000, 8000, 1, false);
    int deepest = 0x7FFFFFFF;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = t0->GetPlayer(s);
        if (p == pool->m_pTaker || p == pool->m_pSecondTaker)
            continue;
        int x = 0, z = 0;
        formation->GetMyPosition(p, &x, &z, b);
        const bool pushed = s != 6 && (p->m_nFormationLine >= 2 || roles[s] == 1 || roles[s] == 3);
        if (pushed) {
            x += 16384;
            z = (3 * z) >> 2;
        }
        if (s != 6) {
            EXPECT_EQ(x, p->m_Move.m_vPos.x) << "slot " << s;
            EXPECT_EQ(z, p->m_Move.m_vPos.z) << "slot " << s;
        }
        deepest = std::min(deepest, x);
    }
    // The defensive midfielder (slot 6) stands halfway between the deepest
    // team-mate and the ball.
    EXPECT_EQ(deepest + ((70000 - deepest) >> 1), t0->GetPlayer(6)->m_Move.m_vPos.x);
    // The keeper stands on his goal line.
    EXPECT_EQ(-135168, t0->GetPlayer(0)->m_Move.m_vPos.x);
    EXPECT_EQ(0, t0->GetPlayer(0)->m_Move.m_vPos.z);
}

TEST_F(FreeKickTest, WhileTheKickIsPendingAttackersAreSentBackOnside)
{
    Stage(t0, 60000, 0);
    // The opponents' last outfield player at x 80,000 (as side 0 sees it
    // -80,000 toward its own goal).
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        t1->GetPlayer(s)->m_Move.m_vPos.x = s == 2 ? 80000 : 40000;
    CPlayer* runner = t0->GetPlayer(10);
    if (runner == Pool(t0)->m_pTaker)
        runner = t0->GetPlayer(9);
    runner->m_Move.m_vPos = M3DXVector3(95000, 0, 1000);
    runner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    runner->SetState(PLAYER_STATE_WAIT, nullptr);
    share->m_ePlacementState = PLACEMENT_STATE_PENDING;
    Pool(t0)->Update();
    EXPECT_EQ(80000, t0->m_iOffsideLineX);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, runner->m_Move.m_nCommand);
    EXPECT_EQ(80000 - 8192, runner->m_CmdRunTo.m_vDest.x);
}

TEST_F(FreeKickTest, APoolWithoutMembersDoesNothingAndALeftFreeKickEmptiesIt)
{
    Stage(t0, 60000, 0);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        t1->GetPlayer(s)->m_Move.m_vPos.x = 40000;
    CPlayer* runner = t0->GetPlayer(10) == Pool(t0)->m_pTaker ? t0->GetPlayer(9) : t0->GetPlayer(10);
    runner->m_Move.m_vPos = M3DXVector3(95000, 0, 1000);
    runner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    runner->SetState(PLAYER_STATE_WAIT, nullptr);
    CPlacementFreekick* pool = Pool(t0);
    const int members = pool->m_iCount;
    ASSERT_GT(members, 0);
    pool->m_iCount = 0;  // empty, in its own match state
    pool->Update();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, runner->m_Move.m_nCommand);
    pool->m_iCount = members;
    share->m_eMatchState = MATCH_STATE_NORMAL;
    pool->Update();
    EXPECT_EQ(0, pool->m_iCount);
    EXPECT_EQ(nullptr, runner->m_Move.m_pPool);
}

TEST_F(FreeKickTest, AComputerTakerShootsOnlyFromShootingRangeWithPowerByDistance)
{
    Stage(t0, 60000, 0);
    CPlacementFreekick* pool = Pool(t0);
    CPlayer* taker = pool->m_pTaker;
    ASSERT_NE(nullptr, taker);
    ASSERT_NE(0, taker->m_nSlot);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        if (t0->GetPlayer(s) != taker)
            t0->GetPlayer(s)->SetAvailable(0);
    const struct {
        int x, z, state;
        int powerMin, powerMax;  // 0, 0: no shot
    } cases[] = {
        {120000, 0, MATCH_STATE_FOUL_FREE_KICK, 20, 20},      // t = 60
        {60000, 20000, MATCH_STATE_FOUL_FREE_KICK, 59, 59},   // t = 372: 312 / 8 + 20
        {60000, 20000, MATCH_STATE_OFFSIDE_FREE_KICK, 72, 72},  // 312 / 6 + 20
        {50000, 30000, MATCH_STATE_OFFSIDE_FREE_KICK, 60, 78},  // 85 capped by a draw
        {40000, 0, MATCH_STATE_FOUL_FREE_KICK, 0, 0},         // within 45,056 of halfway
        {-30000, 0, MATCH_STATE_FOUL_FREE_KICK, 0, 0},        // in his own half
    };
    for (const auto& c : cases) {
        share->m_eMatchState = c.state;
        taker->SetPosition(M3DXVector3(c.x, 0, c.z));
        bool shot = false;
        for (int attempt = 0; attempt < 20 && !shot; ++attempt) {
            const _CPUDecision r = pool->DoDecision();
            if (r.m_nType == 4) {
                shot = true;
                EXPECT_GE(r.m_vTarget.z, c.powerMin) << c.x << "," << c.z;
                EXPECT_LE(r.m_vTarget.z, c.powerMax) << c.x << "," << c.z;
                EXPECT_GT(r.m_nScore, 0);
            } else {
                // Without a shot the fallback: a short pass (nobody to receive here).
                EXPECT_EQ(1, r.m_nType);
                EXPECT_EQ(100, r.m_nScore);
                EXPECT_EQ(nullptr, r.m_pTarget);
            }
        }
        EXPECT_EQ(c.powerMax != 0, shot) << c.x << "," << c.z;
    }
}

TEST_F(FreeKickTest, WithoutAShotTheComputerTakerPassesToTheNearestTeamMate)
{
    Stage(t0, -30000, 10000);  // own half: nobody may shoot
    CPlacementFreekick* pool = Pool(t0);
    CPlayer* taker = pool->m_pTaker;
    ASSERT_NE(nullptr, taker);
    for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
        CPlayer* p = t0->GetPlayer(s);
        if (p != taker)
            p->SetPosition(M3DXVector3(-30000 - 20000 * s, 0, 60000));  // all far behind: no pass scores
    }
    t0->GetPlayer(0)->SetAvailable(0);
    CPlayer* nearest = t0->GetPlayer(taker->m_nSlot == 1 ? 2 : 1);
    nearest->SetPosition(M3DXVector3(-33000, 0, 12000));
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        UpdateBallRelation(t0->GetPlayer(s));
    const _CPUDecision r = pool->DoDecision();
    if (r.m_nType == 1 && r.m_nScore == 100) {
        EXPECT_EQ(nearest, r.m_pTarget);
        EXPECT_EQ(nearest->m_Move.m_vPos.x, r.m_vTarget.x);
    } else {
        EXPECT_TRUE(r.m_nType == 1 || r.m_nType == 3);
        EXPECT_NE(nullptr, r.m_pTarget);
    }
    EXPECT_NE(4, r.m_nType);
}

// The fallback pass goes to the nearest team-mate; a computer taker refuses a
// heel pass longer than his team's limit, so when that team-mate stands
// behind him (more than 120 degrees off the line in which he looks through
// the ball) and beyond that reach, it goes to the nearest one in front, and
// only when nobody stands there to the one behind. Before, the kick was
// never taken.
TEST_F(FreeKickTest, TheFallbackPassGoesToTheNearestTeamMateTheTakerCanReach)
{
    const int spotX = -30000, spotZ = 10000;  // own half: nobody may shoot
    Stage(t0, spotX, spotZ);
    CPlacementFreekick* pool = Pool(t0);
    CPlayer* taker = pool->m_pTaker;
    ASSERT_NE(nullptr, taker);
    CPlayer* a = t0->GetPlayer(taker->m_nSlot == 1 ? 2 : 1);
    CPlayer* b = t0->GetPlayer(taker->m_nSlot == 3 ? 4 : 3);
    const struct {
        const char* what;
        int heelLimit;   // units of 256
        int ax, az;      // team-mate a, from the spot
        int bx, bz;      // team-mate b, from the spot; bx 0 and bz 0: b unavailable
        CPlayer* want;
    } cases[] = {
        {"straight behind beyond a heel pass, one in front farther", 20, -8000, 0, 12000, 0, b},
        {"behind and aside beyond a heel pass, one in front farther", 20, -7000, 7000, 12000, 0, b},
        {"straight behind within a heel pass", 40, -8000, 0, 12000, 0, a},
        {"square, one in front farther", 0, 0, 9000, 12000, 0, a},
        {"only one, behind beyond a heel pass", 20, -40000, 0, 0, 0, a},
    };
    for (const auto& c : cases) {
        SetAIParam(153, c.heelLimit);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t0->GetPlayer(s);
            p->SetAvailable(p == taker || p == a || (p == b && (c.bx != 0 || c.bz != 0)) ? 1 : 0);
        }
        // The taker looks through the ball toward the goal he attacks (+x).
        taker->SetPosition(M3DXVector3(spotX - 4096, 0, spotZ));
        a->SetPosition(M3DXVector3(spotX + c.ax, 0, spotZ + c.az));
        b->SetPosition(M3DXVector3(spotX + c.bx, 0, spotZ + c.bz));
        for (CPlayer* p : {taker, a, b})
            UpdateBallRelation(p);
        const _CPUDecision r = pool->DoDecision();
        ASSERT_EQ(1, r.m_nType) << c.what;
        ASSERT_EQ(100, r.m_nScore) << c.what << ": a pass scored, not the fallback";
        EXPECT_EQ(c.want, r.m_pTarget) << c.what;
        EXPECT_EQ(c.want->m_Move.m_vPos.x, r.m_vTarget.x) << c.what;
        EXPECT_EQ(c.want->m_Move.m_vPos.z, r.m_vTarget.z) << c.what;
    }
}

TEST_F(FreeKickTest, WhenTheKickStartsAComputerTakerShootsAtTheGoalLine)
{
    Stage(t0, 100000, 0);
    CPlacementFreekick* pool = Pool(t0);
    CPlayer* taker = pool->m_pTaker;
    ASSERT_NE(nullptr, taker);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        if (t0->GetPlayer(s) != taker)
            t0->GetPlayer(s)->SetAvailable(0);
    taker->SetPosition(M3DXVector3(120000, 0, 0));
    ASSERT_EQ(PLAYER_CONTROL_CPU, taker->m_nControl);
    bool shot = false;
    for (int attempt = 0; attempt < 20 && !shot; ++attempt) {
        taker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        share->m_ePlacementState = PLACEMENT_STATE_FINISHED;
        pool->OnPlacementStateChange();
        if (taker->m_Move.m_nCommand != PLAYER_COMMAND_SHOOT)
            continue;
        shot = true;
        EXPECT_EQ(135168, taker->m_CmdShoot.m_vTarget.x);
        EXPECT_LE(std::abs(taker->m_CmdShoot.m_vTarget.z), 10240 + 256);
        EXPECT_EQ(20, taker->m_CmdShoot.m_nPower);
    }
    EXPECT_TRUE(shot);
    // The defending side does nothing at that moment; a human taker kicks
    // with his own gauge.
    CPlayer* wallMan = Pool(t1)->GetMember(0);
    const int before = wallMan->m_Move.m_nCommand;
    Pool(t1)->OnPlacementStateChange();
    EXPECT_EQ(before, wallMan->m_Move.m_nCommand);
    taker->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    taker->m_nControl = PLAYER_CONTROL_HUMAN;
    pool->OnPlacementStateChange();
    EXPECT_EQ(PLAYER_COMMAND_WAIT, taker->m_Move.m_nCommand);
}

TEST_F(FreeKickTest, TheStagingCallsTheTakersNameByTheDistanceToGoal)
{
    for (int k = 0; k < CTeam::kSquadSize; ++k)
        std::memcpy(t0->m_SquadPlayers[k].data + _PlayerDataBase::kName, "Name3", 6);
    for (int s = 0; s < CTeam::kFieldPlayers; ++s)
        t0->GetPlayer(s)->m_pDataBase = &t0->m_SquadPlayers[s];
    host.teamSound = 7;
    const int name = 1000 + 10 * 3;
    const struct {
        int x;
        std::vector<int> nearLine;  // the line of the 50-in-101 branch
    } cases[] = {
        {100000, {4850, name + 462, 4851}},
        {60000, {4847, name + 464, 4848}},
        {50000, {4849, 7 + 2919}},
        {20000, {}},
    };
    for (const auto& c : cases) {
        for (int seed = 1; seed <= 6; ++seed) {
            Math::SeedRandom(seed);
            host.cues.clear();
            Stage(t0, c.x, 0);
            std::vector<std::vector<int>> lines;
            for (const auto& cue : host.cues)
                if (cue.kind == 'c')
                    lines.push_back(cue.slots);
            ASSERT_LE(lines.size(), 1u);
            if (lines.empty()) {
                EXPECT_TRUE(c.nearLine.empty()) << c.x;
                continue;
            }
            const std::vector<int> taken = {4852, name + 462};
            EXPECT_TRUE(lines[0] == c.nearLine || lines[0] == taken) << c.x << " seed " << seed;
        }
    }
}

}  // namespace
