// The referee pools of the restarts and of open play: where the officials
// are placed for each restart, the chief's signal flag raised at the
// staging and lowered once his gesture has played, the card set-up, the
// officials stopped for the walk-back, and in open play the linesmen on
// the offside lines and the chief inside his zone, clear of the ball and
// of the penalty areas.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolCard.h"
#include "src/game/ai/officials/RefereePoolNormal.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

struct OfficialSpot {
    int x, z;
};

class RefereePoolTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        for (int t = 0; t < 4; ++t) {
            ref[t] = tm->GetReferee((REFEREE_TYPE)t);
            ref[t]->m_Motion.m_vPos = M3DXVector3(1000 * t, 0, 2000);
            ref[t]->SetRotation(12345);
        }
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        BallAt(M3DXVector3(0, 0, 0));
    }
    // A restart for the side attacking +x (flag 1) or -x at (x, z), in the
    // given match and placement state; the pool is selected by the team
    // manager as at a placement change.
    CRefereePool* Stage(REFEREE_POOL_TYPE type, MATCH_STATE ms, PLACEMENT_STATE ps, int attack, int x, int z)
    {
        share->m_eMatchState = ms;
        share->m_ePlacementState = ps;
        share->m_pAwardedTeam = attack == 1 ? t0 : t1;
        share->m_nRestartX = x;
        share->m_nRestartZ = z;
        tm->SetRefereePool(type);
        return tm->GetRefereePool(type);
    }
    void ExpectAt(int t, int x, int z)
    {
        EXPECT_EQ(x, ref[t]->m_Motion.m_vPos.x) << "official " << t;
        EXPECT_EQ(z, ref[t]->m_Motion.m_vPos.z) << "official " << t;
    }
    void ExpectPlaces(const OfficialSpot (&p)[4])
    {
        for (int t = 0; t < 4; ++t)
            ExpectAt(t, p[t].x, p[t].z);
    }
    // The common facings: chief as given, linesman 1 +z, linesman 2 -z.
    void ExpectFacings(int chiefAngle)
    {
        EXPECT_EQ(chiefAngle, ref[0]->m_Motion.m_nAngle);
        EXPECT_EQ(32768, ref[1]->m_Motion.m_nAngle);
        EXPECT_EQ(8, ref[1]->m_Motion.m_nDir);
        EXPECT_EQ(0, ref[2]->m_Motion.m_nAngle);
    }

    CReferee* ref[4] = {};
};

TEST_F(RefereePoolTest, KickOffPlacesTheOfficialsRaisesTheFlagAndTheChiefSignals)
{
    Stage(REFEREE_POOL_KICKOFF, MATCH_STATE_KICK_OFF, PLACEMENT_STATE_ENTERED, 1, 0, 0);
    ExpectPlaces({{0, -25312}, {-67584, -88064}, {67584, 88064}, {0, -130816}});
    ExpectFacings(32768);
    EXPECT_EQ(1, ref[0]->m_bSignalFlag);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(ref[t]->m_Motion.m_vPos.x, ref[t]->m_Motion.m_vDest.x);
        EXPECT_EQ(ref[t]->m_Motion.m_vPos.z, ref[t]->m_Motion.m_vDest.z);
        EXPECT_EQ(REFEREE_COMMAND_EMOTION, ref[t]->m_nCurCommand);
        EXPECT_EQ(t == 0 ? 5 : 4, ref[t]->m_CmdEmotion.m_nKind);
    }
}

TEST_F(RefereePoolTest, GoalKickLinesmenStandOnTheOffsideLinesWhicheverSideHoldsThem)
{
    for (int swap = 0; swap < 2; ++swap) {
        t0->m_iOffsideLineX = swap ? -30000 : 40000;
        t1->m_iOffsideLineX = swap ? 40000 : -30000;
        Stage(REFEREE_POOL_GOALKICK, MATCH_STATE_GOAL_KICK, PLACEMENT_STATE_PENDING, 1, 120064, 0);
        ExpectPlaces({{0, -29920}, {-30000, -88064}, {40000, 88064}, {0, -130816}});
        ExpectFacings(32768);
        EXPECT_EQ(1, ref[0]->m_bSignalFlag);
    }
}

TEST_F(RefereePoolTest, RestartPoolsPlaceTheOfficialsOnlyAtTheSetUp)
{
    // Placement state 1: standing gestures where they are, no placing.
    Stage(REFEREE_POOL_GOALKICK, MATCH_STATE_GOAL_KICK, PLACEMENT_STATE_REPLAY, 1, 120064, 0);
    ExpectAt(0, 0, 2000);
    EXPECT_EQ(0, ref[0]->m_bSignalFlag);
    EXPECT_EQ(REFEREE_COMMAND_EMOTION, ref[0]->m_nCurCommand);
    EXPECT_EQ(4, ref[0]->m_CmdEmotion.m_nKind);
}

TEST_F(RefereePoolTest, CornerPlacesByTheCornerAndTheSideAttacking)
{
    struct Case {
        int attack, x, z;
        OfficialSpot p[4];
        int chiefAngle;
    };
    const Case cases[] = {
        {1, 134656, -86016, {{95232, -52480}, {0, -88064}, {135168, 88064}, {0, -130816}}, 32768},
        {1, 134656, 86016, {{91136, -52480}, {0, -88064}, {127488, 88064}, {0, -130816}}, 32768},
        {0, -134656, 86016, {{-95232, 52480}, {-135168, -88064}, {0, 88064}, {0, -130816}}, 0},
        {0, -134656, -86016, {{-91136, 52480}, {-127488, -88064}, {0, 88064}, {0, -130816}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        for (PLACEMENT_STATE ps : {PLACEMENT_STATE_PENDING, PLACEMENT_STATE_STOPPAGE_SCENE}) {
            for (int t = 0; t < 4; ++t)
                ref[t]->m_Motion.m_vPos = M3DXVector3(1000 * t, 0, 2000);
            Stage(REFEREE_POOL_CORNER, MATCH_STATE_CORNER, ps, c.attack, c.x, c.z);
            ExpectPlaces(c.p);
            ExpectFacings(c.chiefAngle);
        }
    }
}

TEST_F(RefereePoolTest, ThrowInChiefFacesTheSpotAndALinesmanTooCloseStepsAside)
{
    t0->m_iOffsideLineX = -10000;
    t1->m_iOffsideLineX = 23000;
    Stage(REFEREE_POOL_THROWIN, MATCH_STATE_THROW_IN, PLACEMENT_STATE_PENDING, 1, 20000, -86016);
    ExpectPlaces({{20000 - 24800, -86016 + 24800}, {-10000, -88064}, {27000, 88064}, {0, -130816}});
    EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(24800, -24800), ref[0]->m_Motion.m_nAngle);
    EXPECT_EQ(1, ref[0]->m_bSignalFlag);

    // Near the +x goal line the step goes back toward the centre.
    t1->m_iOffsideLineX = 132000;
    Stage(REFEREE_POOL_THROWIN, MATCH_STATE_THROW_IN, PLACEMENT_STATE_PENDING, 1, 133000, 86016);
    ExpectAt(2, 128000, 88064);
    ExpectAt(0, 133000 - 24800, 86016 - 24800);
}

TEST_F(RefereePoolTest, ThrowInMovesTheOfficialsWithoutAResetOtherRestartsResetThem)
{
    struct Case {
        REFEREE_POOL_TYPE pool;
        MATCH_STATE ms;
        bool reset;
    };
    const Case cases[] = {
        {REFEREE_POOL_THROWIN, MATCH_STATE_THROW_IN, false},
        {REFEREE_POOL_GOALKICK, MATCH_STATE_GOAL_KICK, true},
        {REFEREE_POOL_CORNER, MATCH_STATE_CORNER, true},
        {REFEREE_POOL_FREEKICK, MATCH_STATE_FOUL_FREE_KICK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        // A gesture still playing when the officials are placed.
        ref[0]->m_pCurState = &ref[0]->m_StateEmotion;
        ref[0]->m_nCurState = REFEREE_STATE_EMOTION;
        ref[0]->m_StateEmotion.SetComplete(false);
        ref[0]->m_Motion.m_nTargetSpeed = 300;
        Stage(c.pool, c.ms, PLACEMENT_STATE_PENDING, 1, 20000, -86016);
        if (c.reset) {
            EXPECT_EQ(0, ref[0]->m_Motion.m_nTargetSpeed);
        } else {
            EXPECT_EQ(&ref[0]->m_StateEmotion, ref[0]->m_pCurState);
            EXPECT_EQ(300, ref[0]->m_Motion.m_nTargetSpeed);
        }
    }
}

TEST_F(RefereePoolTest, FreeKickChiefPlaceDependsOnHowNearTheGoalTheSpotLies)
{
    struct Case {
        int attack, x, z;
        int line0, line1;
        OfficialSpot chief;
        OfficialSpot l1, l2;
    };
    const Case cases[] = {
        {1, 100000, 10000, 60000, -20000, {127744, -50432}, {-20000, -88064}, {60000, 88064}},
        {1, 100000, -60000, 60000, -20000, {127744, 50432}, {-20000, -88064}, {60000, 88064}},
        {1, 30000, -40000, 60000, -20000, {30000, 0}, {-20000, -88064}, {60000, 88064}},
        // A side attacking -x: not near at -50,000, near at -80,000.
        {0, -50000, 0, 60000, -20000, {-10000, 50432}, {-20000, -88064}, {60000, 88064}},
        {0, -80000, 0, 60000, -20000, {-127744, 50432}, {-20000, -88064}, {60000, 88064}},
        // Lines held the other way round: linesman 1 still takes the -x one.
        {1, 30000, 60000, -20000, 60000, {30000, -50432}, {-20000, -88064}, {60000, 88064}},
    };
    BallAt(M3DXVector3(5000, 0, 7000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        t0->m_iOffsideLineX = c.line0;
        t1->m_iOffsideLineX = c.line1;
        Stage(REFEREE_POOL_FREEKICK, MATCH_STATE_FOUL_FREE_KICK, PLACEMENT_STATE_PENDING, c.attack, c.x, c.z);
        ExpectPlaces({c.chief, c.l1, c.l2, {0, -130816}});
        EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(5000 - c.chief.x, 7000 - c.chief.z), ref[0]->m_Motion.m_nAngle);
        EXPECT_EQ(1, ref[0]->m_bSignalFlag);
    }
}

TEST_F(RefereePoolTest, PenaltyLayoutFollowsTheGoalAndTheShootOutAlwaysUsesPlusX)
{
    struct Case {
        int attack, period;
        OfficialSpot p[4];
        int chiefAngle;
    };
    const Case cases[] = {
        {1, MATCH_PERIOD_FIRST_HALF, {{97280, -22784}, {0, -88064}, {135168, 88064}, {0, -130816}}, 32768},
        {0, MATCH_PERIOD_FIRST_HALF, {{-97280, 22784}, {-135168, -88064}, {0, 88064}, {0, -130816}}, 0},
        {0, MATCH_PERIOD_SHOOT_OUT, {{97280, -22784}, {0, -88064}, {135168, 88064}, {0, -130816}}, 32768},
    };
    for (const Case& c : cases) {
        share->m_nPeriod = c.period;
        Stage(REFEREE_POOL_PENALTY, MATCH_STATE_PENALTY, PLACEMENT_STATE_PENDING, c.attack, 104000, 0);
        ExpectPlaces(c.p);
        ExpectFacings(c.chiefAngle);
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(REFEREE_COMMAND_EMOTION, ref[t]->m_nCurCommand);
            EXPECT_EQ(REFEREE_STATE_WAIT, ref[t]->m_nCurState);  // the Wait state replaces a running one
        }
    }
}

TEST_F(RefereePoolTest, TheSignalFlagDropsOnceTheChiefsGestureHasPlayed)
{
    struct Case {
        REFEREE_POOL_TYPE pool;
        MATCH_STATE ms;
    };
    const Case cases[] = {
        {REFEREE_POOL_KICKOFF, MATCH_STATE_KICK_OFF},     {REFEREE_POOL_GOALKICK, MATCH_STATE_GOAL_KICK},
        {REFEREE_POOL_CORNER, MATCH_STATE_CORNER},        {REFEREE_POOL_THROWIN, MATCH_STATE_THROW_IN},
        {REFEREE_POOL_FREEKICK, MATCH_STATE_FOUL_FREE_KICK}, {REFEREE_POOL_PENALTY, MATCH_STATE_PENALTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        CRefereePool* pool = Stage(c.pool, c.ms, PLACEMENT_STATE_PENDING, 1, 100000, 86016);
        ASSERT_EQ(1, ref[0]->m_bSignalFlag);
        // The gesture still plays.
        ref[0]->m_pCurState = &ref[0]->m_StateEmotion;
        ref[0]->m_StateEmotion.SetComplete(false);
        ref[0]->SetBehavior(23);
        pool->Update();
        EXPECT_EQ(1, ref[0]->m_bSignalFlag);
        // Another match state: the pool does nothing.
        ref[0]->m_StateEmotion.SetComplete(true);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        pool->Update();
        EXPECT_EQ(1, ref[0]->m_bSignalFlag);
        // The gesture has played.
        share->m_eMatchState = c.ms;
        pool->Update();
        EXPECT_EQ(0, ref[0]->m_bSignalFlag);
        EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref[0]->GetBehavior());
    }
}

TEST_F(RefereePoolTest, AChiefWithoutAStateDoesNotHoldTheRestart)
{
    CRefereePool* pool = Stage(REFEREE_POOL_KICKOFF, MATCH_STATE_KICK_OFF, PLACEMENT_STATE_PENDING, 1, 0, 0);
    tm->EnableAllReferee(0);  // no command, no state
    ASSERT_EQ(nullptr, ref[0]->m_pCurState);
    ref[0]->m_bSignalFlag = 1;
    pool->Update();
    EXPECT_EQ(0, ref[0]->m_bSignalFlag);
    // Re-staging switched-off officials does not fail either.
    pool->InitializeAction();
    ExpectAt(0, 0, -25312);
}

TEST_F(RefereePoolTest, OpenPlayClearsTheSignalFlagAndStandsEveryOfficial)
{
    Stage(REFEREE_POOL_CORNER, MATCH_STATE_CORNER, PLACEMENT_STATE_PENDING, 1, 134656, 86016);
    ASSERT_EQ(1, ref[0]->m_bSignalFlag);
    Stage(REFEREE_POOL_NORMAL, MATCH_STATE_NORMAL, PLACEMENT_STATE_ENTERED, 1, 0, 0);
    EXPECT_EQ(0, ref[0]->m_bSignalFlag);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(REFEREE_STATE_WAIT, ref[t]->m_nCurState);
}

class CardPoolTest : public RefereePoolTest {
protected:
    void SetUp() override
    {
        RefereePoolTest::SetUp();
        booked = P(1, 5);
        t1->m_iCardPlayer = 5;
        t1->m_iLastCardRed = 1;
        share->m_pFouledPlayer = P(0, 3);
        Stand(booked, 10000, 0, 4);  // facing +x
    }
    CPlayer* booked = nullptr;
};

TEST_F(CardPoolTest, TheChiefStaysBetween1000And8000AndOtherwiseStands12000InFrontOfThePlayer)
{
    struct Case {
        int dist;  // from the booked player, along -z
        bool moved;
    };
    const Case cases[] = {{5000, false}, {1000, false}, {8000, false}, {500, true}, {9000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        ref[0]->m_Motion.m_vPos = M3DXVector3(10000, 0, -c.dist);
        ref[0]->m_Motion.m_vVelocity = M3DXVector3(100, 0, 0);
        ref[0]->m_Motion.m_nTargetSpeed = 705;
        Stage(REFEREE_POOL_CARD, MATCH_STATE_CARD, PLACEMENT_STATE_WAITING, 1, 10000, 0);
        if (c.moved)
            ExpectAt(0, 22000, 0);
        else
            ExpectAt(0, 10000, -c.dist);
        // Moved or not, he ends up facing the player.
        const M3DXVector3 d = booked->m_Move.m_vPos - ref[0]->m_Motion.m_vPos;
        EXPECT_EQ(CVectorHelper::DirFromCoordinate(d.x, d.z), ref[0]->m_Motion.m_nDir);
        EXPECT_EQ(0, ref[0]->m_Motion.m_vVelocity.x);
        EXPECT_EQ(0, ref[0]->m_Motion.m_nTargetSpeed);
        EXPECT_EQ(REFEREE_STATE_RAISECARD, ref[0]->m_nCurState);
        EXPECT_EQ(booked, ref[0]->m_StateRaiseCard.m_pPlayer);
        EXPECT_EQ(1, ref[0]->m_StateRaiseCard.m_nCard);
    }
}

TEST_F(CardPoolTest, WithoutABookedPlayerTheChiefIsLeftAlone)
{
    t1->m_iCardPlayer = -1;
    ref[0]->m_Motion.m_vPos = M3DXVector3(10000, 0, -500);
    Stage(REFEREE_POOL_CARD, MATCH_STATE_CARD, PLACEMENT_STATE_WAITING, 1, 10000, 0);
    ExpectAt(0, 10000, -500);
    EXPECT_NE(REFEREE_STATE_RAISECARD, ref[0]->m_nCurState);
}

TEST_F(RefereePoolTest, RepositionStopsEveryOfficialAtOnceEvenWithoutACommandOrState)
{
    for (int t = 0; t < 4; ++t) {
        ref[t]->m_Motion.m_vVelocity = M3DXVector3(400, 0, 300);
        ref[t]->m_Motion.m_nTargetSpeed = 705;
        ref[t]->SetBehavior(REFEREE_BEHAVIOR_RUN);
    }
    tm->EnableReferee(0, REFEREE_TYPE_LINESMAN2);  // no command, no state
    Stage(REFEREE_POOL_REPOSITION, MATCH_STATE_REPOSITION, PLACEMENT_STATE_ENTERED, 1, 0, 0);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(REFEREE_COMMAND_WAIT, ref[t]->m_nCurCommand);
        EXPECT_EQ(REFEREE_STATE_WAIT, ref[t]->m_nCurState);
        EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref[t]->GetBehavior());
        EXPECT_EQ(0, ref[t]->m_Motion.m_vVelocity.x);
        EXPECT_EQ(0, ref[t]->m_Motion.m_vVelocity.z);
        EXPECT_EQ(0, ref[t]->m_Motion.m_nTargetSpeed);
    }
}

// ---- open play ---------------------------------------------------------------------------

class OpenPlayTest : public RefereePoolTest {
protected:
    void SetUp() override
    {
        RefereePoolTest::SetUp();
        pool = static_cast<CRefereePoolNormal*>(Stage(REFEREE_POOL_NORMAL, MATCH_STATE_NORMAL,
                                                      PLACEMENT_STATE_ENTERED, 1, 0, 0));
        // Every player far off the line between any candidate and the ball.
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < 11; ++s)
                Stand(P(side, s), -130000 + 3000 * s, side == 0 ? 85000 : -85000, 0);
    }
    void Ball(int x, int z)
    {
        BallAt(M3DXVector3(x, 0, z));
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < 11; ++s)
                UpdateBallRelation(P(side, s));
        tm->UpdateInfo();
        RefreshChief();
    }
    void RefreshChief()
    {
        for (CReferee* r : ref) {
            const M3DXVector3 d = ball.GetPosition() - r->m_Motion.m_vPos;
            r->m_Motion.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
            r->m_Motion.m_nBallDir = (uint16_t)CVectorHelper::DirFromDegree(r->m_Motion.m_nBallAngle);
            r->m_Motion.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        }
    }
    CRefereePoolNormal* pool = nullptr;
};

TEST_F(OpenPlayTest, LinesmenFollowTheOffsideLinesAlongTheirTouchLines)
{
    t0->m_iOffsideLineX = 45000;   // side flag 1
    t1->m_iOffsideLineX = -30000;  // side flag 0
    ref[1]->m_Motion.m_vPos = M3DXVector3(5000, 0, -88064);
    ref[2]->m_Motion.m_vPos = M3DXVector3(-7000, 0, 88064);
    const M3DXVector3 top = pool->GetLineTopRefereeDestPos();
    const M3DXVector3 bottom = pool->GetLineBottomRefereeDestPos();
    EXPECT_EQ(-30000, top.x);
    EXPECT_EQ(-88064, top.z);
    EXPECT_EQ(45000, bottom.x);
    EXPECT_EQ(88064, bottom.z);

    // The update sends both to their lines.
    Ball(0, 0);
    pool->Update();
    EXPECT_EQ(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
    EXPECT_EQ(-30000, ref[1]->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(REFEREE_COMMAND_RUNTO, ref[2]->m_nCurCommand);
    EXPECT_EQ(45000, ref[2]->m_CmdRunTo.m_vDest.x);
    // The fourth official is left alone.
    EXPECT_NE(REFEREE_COMMAND_RUNTO, ref[3]->m_nCurCommand);
}

TEST_F(OpenPlayTest, AnOfficialWithin4800OfHisPlaceGetsNoNewCommand)
{
    t1->m_iOffsideLineX = -30000;
    ref[1]->m_Motion.m_vPos = M3DXVector3(-30000 + 4800, 0, -88064);
    Ball(0, 0);
    pool->Update();
    EXPECT_NE(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
    ref[1]->m_Motion.m_vPos.x = -30000 + 4801;
    pool->Update();
    EXPECT_EQ(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
}

TEST_F(OpenPlayTest, OutsideOpenPlayNoCommandIsGiven)
{
    t1->m_iOffsideLineX = -30000;
    ref[1]->m_Motion.m_vPos = M3DXVector3(40000, 0, -88064);
    Ball(0, 0);
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    pool->Update();
    EXPECT_NE(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
}

TEST_F(OpenPlayTest, AGoalkeeperHoldingTheBallSendsTheChiefToTheCentre)
{
    ref[0]->m_Motion.m_vPos = M3DXVector3(60000, 0, -30000);
    Ball(120000, 0);
    ball.m_pHolder = P(1, 0);
    const M3DXVector3 d = pool->GetChiefRefereeDestPos();
    EXPECT_EQ(0, d.x);
    EXPECT_EQ(0, d.z);
    ball.m_pHolder = P(1, 4);  // an outfield player: not the centre
    const M3DXVector3 e = pool->GetChiefRefereeDestPos();
    EXPECT_FALSE(e.x == 0 && e.z == 0);
    ball.m_pHolder = nullptr;
}

TEST_F(OpenPlayTest, TheChiefKeepsToHisZoneOutsideThePenaltyAreasAndOffTheBall)
{
    // Over the whole pitch, each side in possession, from several places.
    const OfficialSpot chiefs[] = {{0, 0}, {-40000, 30000}, {60000, -40000}, {100000, 60000}};
    for (int possession : {1, -1, 0}) {
        t0->m_sTeamState = (int16_t)possession;
        for (const OfficialSpot& c : chiefs) {
            for (int bx = -130000; bx <= 130000; bx += 13000) {
                for (int bz = -80000; bz <= 80000; bz += 16000) {
                    ref[0]->m_Motion.m_vPos = M3DXVector3(c.x, 0, c.z);
                    Ball(bx, bz);
                    const M3DXVector3 d = pool->GetChiefRefereeDestPos();
                    SCOPED_TRACE(testing::Message() << "chief " << c.x << "," << c.z << " ball " << bx << "," << bz
                                                    << " dest " << d.x << "," << d.z);
                    EXPECT_EQ(0, d.y);
                    EXPECT_LE(std::abs(d.x), 113664 + 256);
                    EXPECT_LE(std::abs(d.z), 86016);
                    // Never inside a penalty area.
                    EXPECT_FALSE(std::abs(d.x) > 92160 && std::abs(d.z) < 50432);
                }
            }
        }
    }
}

TEST_F(OpenPlayTest, WithTheBallInAPenaltyAreaTheChiefIsMovedToItsSideLineOnHisOwnSide)
{
    t0->m_sTeamState = 1;  // side 0 attacks +x
    for (int z : {-20000, 20000}) {
        ref[0]->m_Motion.m_vPos = M3DXVector3(100000, 0, z);
        Ball(110000, 0);
        const M3DXVector3 d = pool->GetChiefRefereeDestPos();
        if (std::abs(d.x) > 92160) {
            EXPECT_EQ(z < 0 ? -50432 : 50432, d.z);
        }
    }
}

TEST_F(OpenPlayTest, APlayerBetweenThePointAndTheBallHidesItButTheBallOwnerDoesNot)
{
    Ball(0, 0);
    const M3DXVector3 p(0, 0, -20000);
    EXPECT_TRUE(pool->IsPtCanSeeBall(p));
    CPlayer* blocker = P(0, 7);
    Stand(blocker, 0, -10000, 0);
    EXPECT_FALSE(pool->IsPtCanSeeBall(p));
    share->m_pBallOwner = blocker;
    EXPECT_TRUE(pool->IsPtCanSeeBall(p));
    share->m_pBallOwner = nullptr;
    // Farther from the ball than the point: he does not hide it.
    Stand(blocker, 0, -25000, 0);
    EXPECT_TRUE(pool->IsPtCanSeeBall(p));
}

TEST_F(OpenPlayTest, AfterAPlayerStepsInFrontOfTheChiefsPlaceHisNextSearchIsAFreshOne)
{
    // A pool that has never searched answers from the match as it stands.
    CRefereePoolNormal fresh;
    fresh.InitializePool(tm.get());
    int moved = 0, cases = 0;
    const OfficialSpot chiefs[] = {{0, 0}, {-40000, 30000}, {60000, -40000}};
    for (int possession : {1, -1}) {
        t0->m_sTeamState = (int16_t)possession;
        for (const OfficialSpot& c : chiefs) {
            for (int bx = -104000; bx <= 104000; bx += 26000) {
                for (int bz = -64000; bz <= 64000; bz += 32000) {
                    CPlayer* blocker = P(possession > 0 ? 1 : 0, 5);
                    Stand(blocker, -130000 + 3000 * 5, possession > 0 ? -85000 : 85000, 0);
                    ref[0]->m_Motion.m_vPos = M3DXVector3(c.x, 0, c.z);
                    Ball(bx, bz);
                    const M3DXVector3 d1 = pool->GetChiefRefereeDestPos();
                    // A player halfway between that place and the ball.
                    Stand(blocker, (d1.x + bx) / 2, (d1.z + bz) / 2, 0);
                    Ball(bx, bz);
                    const M3DXVector3 d2 = pool->GetChiefRefereeDestPos();
                    const M3DXVector3 want = fresh.GetChiefRefereeDestPos();
                    SCOPED_TRACE(testing::Message() << "chief " << c.x << "," << c.z << " ball " << bx << "," << bz
                                                    << " first " << d1.x << "," << d1.z);
                    EXPECT_EQ(want.x, d2.x);
                    EXPECT_EQ(want.z, d2.z);
                    EXPECT_EQ(fresh.IsPtCanSeeBall(d1), pool->IsPtCanSeeBall(d1));
                    moved += !(d1.x == d2.x && d1.z == d2.z);
                    ++cases;
                }
            }
        }
    }
    // The player in the way moves the chief in a good share of the cases.
    EXPECT_GT(moved, cases / 10) << moved << " of " << cases;
}

TEST_F(OpenPlayTest, TheCircleScanEndsAtACandidateBeyondATouchLine)
{
    // Ball near the -z touch line: the first candidate (angle 0, toward -z)
    // lies beyond it, so nothing is found although later ones would do.
    ref[0]->m_Motion.m_vPos = M3DXVector3(0, 0, 0);
    Ball(0, -70000);
    M3DXVector3 out(1, 1, 1);
    EXPECT_FALSE(pool->SearchChiefDestOnCircle(ball.GetPosition(), 0, 32768, 364, out));
    EXPECT_EQ(1, out.x);
    // From a start inside the pitch the scan finds a place behind the ball.
    t0->m_sTeamState = 1;
    ref[0]->m_Motion.m_vPos = M3DXVector3(-60000, 0, -50000);
    Ball(0, -40000);
    EXPECT_TRUE(pool->SearchChiefDestOnCircle(ball.GetPosition(), 49152, 65535, 364, out));
    EXPECT_LT(out.x, 0);
    EXPECT_LE(std::abs(out.z), 86016);
    // An empty sweep fails at once.
    EXPECT_FALSE(pool->SearchChiefDestOnCircle(ball.GetPosition(), 1000, 1100, 364, out));
}

TEST_F(OpenPlayTest, OverAFewSecondsTheLinesmenReachTheirLinesAndTheChiefHisPlace)
{
    struct Case {
        int ballX, ballZ, line0, line1;
        int possession;
    };
    const Case cases[] = {
        {30000, 10000, 60000, -25000, 1},
        {-70000, -30000, 20000, -90000, -1},
        {105000, 20000, 110000, -5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballX);
        ref[0]->m_Motion.m_vPos = M3DXVector3(0, 0, 0);
        ref[1]->m_Motion.m_vPos = M3DXVector3(0, 0, -88064);
        ref[2]->m_Motion.m_vPos = M3DXVector3(0, 0, 88064);
        tm->SetRefereePool(REFEREE_POOL_NORMAL);
        t0->m_sTeamState = (int16_t)c.possession;
        t0->m_iOffsideLineX = c.line0;
        t1->m_iOffsideLineX = c.line1;
        Ball(c.ballX, c.ballZ);
        for (int frame = 0; frame < 450; ++frame) {  // 15 s
            RefreshChief();
            pool->Update();
            for (CReferee* r : ref) {
                r->UpdateRefereeAI();
                r->UpdatePosition();
            }
            for (CReferee* r : ref)
                ASSERT_LE(std::abs(r->m_Motion.m_vPos.z), 88064 + 1) << "frame " << frame;
        }
        // Linesman 1 on side 1's line (flag 0), linesman 2 on side 0's.
        EXPECT_LE(std::abs(ref[1]->m_Motion.m_vPos.x - c.line1), 4800 + 1200);
        EXPECT_EQ(-88064, ref[1]->m_Motion.m_vPos.z);
        EXPECT_LE(std::abs(ref[2]->m_Motion.m_vPos.x - c.line0), 4800 + 1200);
        EXPECT_EQ(88064, ref[2]->m_Motion.m_vPos.z);
        // The chief has reached the place his pool wants, outside the areas.
        const M3DXVector3 d = pool->GetChiefRefereeDestPos();
        const M3DXVector3& p = ref[0]->m_Motion.m_vPos;
        EXPECT_LE(CVectorHelper::Distance(d.x - p.x, d.z - p.z), 4800 + 1200)
            << "chief " << p.x << "," << p.z << " dest " << d.x << "," << d.z;
        EXPECT_FALSE(std::abs(p.x) > 92160 && std::abs(p.z) < 50432) << p.x << "," << p.z;
    }
}

TEST_F(OpenPlayTest, ARunningOfficialIsRedirectedWithoutRestartingHisRun)
{
    t1->m_iOffsideLineX = -30000;
    ref[1]->m_Motion.m_vPos = M3DXVector3(0, 0, -88064);
    Ball(0, 0);
    pool->Update();
    for (int i = 0; i < 5; ++i) {
        ref[1]->UpdateRefereeAI();
        ref[1]->UpdatePosition();
    }
    ASSERT_EQ(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
    ASSERT_EQ(REFEREE_STATE_RUNTO, ref[1]->m_nCurState);
    const M3DXVector3 start = ref[1]->m_StateRunTo.m_vStartPos;
    const int prevCommand = ref[1]->m_nPrevCommand;
    t1->m_iOffsideLineX = -50000;
    pool->Update();
    EXPECT_EQ(REFEREE_COMMAND_RUNTO, ref[1]->m_nCurCommand);
    EXPECT_EQ(prevCommand, ref[1]->m_nPrevCommand);  // no new command was given
    EXPECT_EQ(-50000, ref[1]->m_StateRunTo.GetDestination().x);
    EXPECT_EQ(start.x, ref[1]->m_StateRunTo.m_vStartPos.x);
}

TEST_F(OpenPlayTest, WhileTurningOrRunningBackwardAnOfficialKeepsTheTargetOfHisRun)
{
    t1->m_iOffsideLineX = -30000;
    ref[1]->m_StateRunTo.m_vDest = M3DXVector3(12345, 0, -88064);
    ref[1]->m_pCurState = &ref[1]->m_StateTurnOn;
    ref[1]->m_StateTurnOn.SetComplete(false);
    EXPECT_EQ(12345, pool->GetRefereeDestPos(REFEREE_TYPE_LINESMAN1).x);
    ref[1]->m_StateTurnOn.SetComplete(true);
    EXPECT_EQ(-30000, pool->GetRefereeDestPos(REFEREE_TYPE_LINESMAN1).x);
    ref[1]->SetBehavior(REFEREE_BEHAVIOR_RUN_BACK);
    EXPECT_EQ(12345, pool->GetRefereeDestPos(REFEREE_TYPE_LINESMAN1).x);
}

TEST(ChiefZone, CircleTouchingTheEndOfAShortEdgeDoesNotCutIt)
{
    M3DXVector3 a, b;
    // Touches the line z = -50,432 exactly at vecR0.
    EXPECT_EQ(0, GetIntersectPtOfCircleAndLine(M3DXVector3(113664, 0, -81152), 30720, vecR1, vecR0, a, b, true,
                                               false));
    // With ends kept it is a cut.
    EXPECT_EQ(1, GetIntersectPtOfCircleAndLine(M3DXVector3(113664, 0, -81152), 30720, vecR1, vecR0, a, b, true, true));
    EXPECT_EQ(113664, a.x);
    // A circle across the middle of the short edge: two cuts ordered by x.
    EXPECT_EQ(2, GetIntersectPtOfCircleAndLine(M3DXVector3(102912, 0, -50432), 5000, vecR1, vecR0, a, b, true, false));
    EXPECT_EQ(102912 - 5000, a.x);
    EXPECT_EQ(102912 + 5000, b.x);
    // Too far: none.
    EXPECT_EQ(0, GetIntersectPtOfCircleAndLine(M3DXVector3(102912, 0, 0), 5000, vecR1, vecR0, a, b, true, false));
}

TEST(ChiefZone, ZoneMembership)
{
    struct Case {
        int x, z;
        bool in;
    };
    const Case cases[] = {
        {0, 0, true},          {22784, -22784, true}, {-22784, 22784, true},
        {100000, -60000, true},  // the band beside the right end, on the chief's side
        {100000, 60000, false},  {-100000, 60000, true}, {0, 60000, true},
        // Between the diagonal and the halfway line, on the -z side at +x
        // and the +z side at -x.
        {10000, -50000, true},   {50000, -10000, false},  {50000, 40000, false},
        {-10000, 50000, true},   {-50000, 10000, false},  {-50000, -40000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in, IsPtInChiefRefereeZone(M3DXVector3(c.x, 0, c.z))) << c.x << "," << c.z;
}

// The part of the zone line a point lies on, against the projection onto
// the diagonal and the distance from it worked out in full, over points on,
// beside and beyond the diagonal.
TEST(ChiefZone, PointsNearTheDiagonalLieOnItWithinTheTolerance)
{
    CRefereePoolNormal pool;
    const double wx = (double)vecR1.x - vecL1.x, wz = (double)vecR1.z - vecL1.z;
    const double len = std::sqrt(wx * wx + wz * wz);
    int on = 0, off = 0;
    for (int k = -40; k <= 1040; ++k) {
        // Along the diagonal in thousandths, with offsets across it up to
        // twice the tolerance.
        const double ax = vecL1.x + wx * k / 1000.0, az = vecL1.z + wz * k / 1000.0;
        for (int off256 = -520; off256 <= 520; off256 += 13) {
            const int x = (int)std::lround(ax - wz / len * off256), z = (int)std::lround(az + wx / len * off256);
            const double px = (double)x - vecL1.x, pz = (double)z - vecL1.z;
            const double t = (px * wx + pz * wz) / (wx * wx + wz * wz);
            const double dist = std::fabs(px * wz - pz * wx) / len;
            const bool onDiagonal = t >= 0.0 && t <= 1.0 && dist <= 256.0;
            const M3DXVector3 p(x, 0, z);
            const bool corner = (x == vecL1.x && z == vecL1.z) || (x == vecR1.x && z == vecR1.z);
            if (corner)
                continue;
            for (signed char dir : {0, 1}) {
                const int part = pool.OnWhichPartOfChiefZoneEdge(p, dir);
                if (onDiagonal)
                    EXPECT_EQ(1, part) << x << "," << z;
                else
                    EXPECT_NE(1, part) << x << "," << z;
            }
            onDiagonal ? ++on : ++off;
        }
    }
    EXPECT_GT(on, 1000);
    EXPECT_GT(off, 1000);
}

// The chief's view test gives what the angle to the place, rounded to a
// step, and its difference from his view angle give: for every view angle,
// places all round him at pitch distances, and places within a few steps of
// either edge of the range.
TEST(ChiefZone, ThePlacesOffTheChiefsViewAreThoseMoreThanAnEighthOfATurnAway)
{
    auto byAngles = [](int view, const M3DXVector3& c, const M3DXVector3& r) {
        const int toC = CVectorHelper::DegreeFromCoordinate(c.x - r.x, c.z - r.z);
        return std::abs(CVectorHelper::DegreeDiff(view, toC)) > CRefereePoolNormal::kViewRange;
    };
    const M3DXVector3 r(-23456, 0, 34567);
    uint32_t seed = 99;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int off = 0, on = 0, nearEdge = 0;
    for (int view = 0; view < 65536; view += 97) {
        for (int i = 0; i < 40; ++i) {
            const M3DXVector3 c(r.x + (int)(next() % 260001) - 130000, 0, r.z + (int)(next() % 170001) - 85000);
            const bool want = byAngles(view, c, r);
            ASSERT_EQ(want, CRefereePoolNormal::IsOffChiefView(view, c, r)) << view << ": " << c.x << "," << c.z;
            want ? ++off : ++on;
        }
        // Along the two edges of the range, a few steps either side, near
        // and far.
        for (int edge : {-(int)CRefereePoolNormal::kViewRange, (int)CRefereePoolNormal::kViewRange}) {
            for (int k = -3; k <= 3; ++k) {
                for (int len : {1, 7, 800, 30720, 150000}) {
                    const M3DXVector3 v = CVectorHelper::Vec3FromDegreeAndLen(len, (view + edge + k) & 0xFFFF);
                    const M3DXVector3 c(r.x + v.x, 0, r.z + v.z);
                    ASSERT_EQ(byAngles(view, c, r), CRefereePoolNormal::IsOffChiefView(view, c, r))
                        << view << ": " << v.x << "," << v.z;
                    ++nearEdge;
                }
            }
        }
    }
    // The place he stands on.
    EXPECT_EQ(byAngles(0, r, r), CRefereePoolNormal::IsOffChiefView(0, r, r));
    EXPECT_EQ(byAngles(40000, r, r), CRefereePoolNormal::IsOffChiefView(40000, r, r));
    EXPECT_GT(off, 1000);
    EXPECT_GT(on, 1000);
    EXPECT_GT(nearEdge, 10000);
}

TEST(ChiefZone, WalkingTheZoneLine)
{
    CRefereePoolNormal pool;
    // Corner points belong to the part the walk goes on with.
    EXPECT_EQ(1, pool.OnWhichPartOfChiefZoneEdge(vecR1, 1));
    EXPECT_EQ(2, pool.OnWhichPartOfChiefZoneEdge(vecR1, 0));
    EXPECT_EQ(2, pool.OnWhichPartOfChiefZoneEdge(vecL1, 1));
    EXPECT_EQ(1, pool.OnWhichPartOfChiefZoneEdge(vecL1, 0));
    EXPECT_EQ(3, pool.OnWhichPartOfChiefZoneEdge(M3DXVector3(113664, 0, -60000), 0));
    EXPECT_EQ(2, pool.OnWhichPartOfChiefZoneEdge(M3DXVector3(100000, 0, -50432), 0));
    EXPECT_EQ(1, pool.OnWhichPartOfChiefZoneEdge(M3DXVector3(0, 0, 0), 0));
    EXPECT_EQ(0, pool.OnWhichPartOfChiefZoneEdge(M3DXVector3(113664, 0, -86016), 0));

    // Along the short edge toward +x, then snapped to its end.
    M3DXVector3 p;
    ASSERT_TRUE(pool.GetNextPtOnChiefZoneEdge(M3DXVector3(113000, 0, -50432), 0, 800, p));
    EXPECT_EQ(113664, p.x);
    EXPECT_EQ(-50432, p.z);
    // Along the diagonal toward -x, snapped onto vecL1 at its end.
    ASSERT_TRUE(pool.GetNextPtOnChiefZoneEdge(M3DXVector3(-91800, 0, 50236), 1, 800, p));
    EXPECT_EQ(vecL1.x, p.x);
    EXPECT_EQ(vecL1.z, p.z);
    // Off the touch-line end of a part-3 piece: the move fails.
    EXPECT_FALSE(pool.GetNextPtOnChiefZoneEdge(M3DXVector3(113664, 0, -85800), 1, 800, p));
    // A point on no part cannot move.
    EXPECT_FALSE(pool.GetNextPtOnChiefZoneEdge(M3DXVector3(0, 0, 80000), 1, 800, p));
}

}  // namespace
