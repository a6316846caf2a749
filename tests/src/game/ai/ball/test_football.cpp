// The ball: playback of the precomputed path and its queries, the kick entry
// and its refusal, the integer and float path builders, posts, bar, nets,
// goals and balls out of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/Bezier3D.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/GKBonePoser.h"
#include "src/game/ai/player/Player.h"
#include "src/system/VarsManager.h"

namespace {

// Finger points of a keeper's pose (model units) that do not depend on the
// clip: the hands a little apart, chest high, in front of him.
class FixedFingers : public IGKBonePoser {
public:
    M3DXVector3 BonePoint(CPlayer&, BONE_PATCH_FRAME bone, int, float) override
    {
        if (bone == BONE_PATCH_L_FINGER)
            return M3DXVector3(10, 100, 30);
        if (bone == BONE_PATCH_R_FINGER)
            return M3DXVector3(30, 100, 30);
        return M3DXVector3(0, 5, 0);
    }
};

struct NetHitRecord {
    int minusX, panel;
};

// Records what the ball asks of the sound, the nets and the team manager.
class RecordingOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall&, int s) override { sfx.push_back(s); }
    void PlayStream(CFootBall&, int s) override { streams.push_back(s); }
    void NetHit(CFootBall&, int minusX, int panel, int, int, int) override { nets.push_back({minusX, panel}); }
    void SetMatchState(CFootBall&, int s, CTeam*, int, int) override { states.push_back(s); }
    int Count(const std::vector<int>& v, int x) const
    {
        int n = 0;
        for (int e : v)
            n += e == x;
        return n;
    }
    std::vector<int> sfx, streams, states;
    std::vector<NetHitRecord> nets;
};

class FootBallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        Math::SeedRandom(3);
        VarsManager::createAllVars();
        ai = std::make_unique<CAIManager>();
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        ai->GetDevice()->InitializeNewMatchInfo(nullptr);
        ai->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        tm = ai->GetTeamManager();
        ball = ai->GetFootBall();
        ball->SetOutlet(&outlet);
        sh = &tm->m_ShareStatus;
        sh->m_eMatchState = MATCH_STATE_NORMAL;
        sh->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        ball->ResetStatus();
    }
    void TearDown() override
    {
        ball->SetOutlet(nullptr);
        ai.reset();
        CGoalRatingManager::Destory();
        SetMatchHost(nullptr);
    }
    // A straight path along x: entry i at (1000 i, 0, 0).
    void StraightPath(int n, FOOTBALLSTATE s = FOOTBALL_STATE_PASS)
    {
        for (int i = 0; i < n; ++i)
            ball->m_Trajectory[i] = M3DXVector3(1000 * i, 0, 0);
        ball->m_nFrameCount = n;
        ball->m_nCurFrame = ball->m_nFrameMs = ball->m_nPrevFrame = ball->m_nPrevFrameMs = 0;
        ball->m_Status.m_State = s;
        ball->m_Status.m_Position = ball->m_Trajectory[0];
    }
    void Place(int x, int y, int z)
    {
        ball->PutDownFootball(x, z);
        ball->m_Status.m_Position.y = y;
    }
    CHeadlessMatchHost host{33};
    std::unique_ptr<CAIManager> ai;
    CTeamManager* tm = nullptr;
    CFootBall* ball = nullptr;
    _TeamShareStatus* sh = nullptr;
    RecordingOutlet outlet;
};

// ---- playback -----------------------------------------------------------

TEST_F(FootBallTest, ThirtyThreeMillisecondUpdatesFollowTheTimeBase)
{
    StraightPath(20);
    // (frame, ms) after each update, from (0, 0).
    const int expected[][2] = {{0, 33}, {1, 16}, {1, 49}, {2, 32}, {3, 15}, {3, 48}, {4, 31}, {5, 14}};
    for (const auto& e : expected) {
        ball->UpdateBallInfo();
        EXPECT_EQ(ball->m_nCurFrame, e[0]);
        EXPECT_EQ(ball->m_nFrameMs, e[1]);
    }
}

TEST_F(FootBallTest, A120MillisecondUpdateAdvancesTwoEntriesAndKeeps20)
{
    host.SetFrameTime(120);
    StraightPath(20);
    ball->UpdateBallInfo();
    EXPECT_EQ(ball->m_nCurFrame, 2);
    EXPECT_EQ(ball->m_nFrameMs, 20);
    EXPECT_EQ(ball->m_nPrevFrame, 0);
    ball->UpdateBallInfo();
    EXPECT_EQ(ball->m_nCurFrame, 4);
    EXPECT_EQ(ball->m_nFrameMs, 40);
    // The position shows the instant before the advance: entry 2 + 20/50 of a step.
    EXPECT_EQ(ball->GetPosition().x, 2400);
}

TEST_F(FootBallTest, TheLastEntryPutsTheBallToRest)
{
    StraightPath(3);
    int updates = 0;
    while (ball->IsBallMoving() && updates < 10) {
        ball->UpdateBallInfo();
        ++updates;
    }
    EXPECT_FALSE(ball->IsBallMoving());
    EXPECT_EQ(ball->m_nFrameCount, 0);
    EXPECT_EQ(ball->GetPosition().y, 0);
}

TEST_F(FootBallTest, IsBallOnNetBoundaries)
{
    const struct {
        int x, y, z;
        bool on;
    } cases[] = {
        {138000, 6656, 0, true},      {138000, 6657, 0, false},   {138000, 6144, 10496, true},
        {-138000, 6400, -10496, true}, {138000, 6400, 10497, false}, {135167, 6400, 0, false},
        {141568, 6400, 0, true},      {141569, 6400, 0, false},   {138000, 6143, 0, false},
    };
    for (const auto& c : cases) {
        ball->m_Status.m_Position = M3DXVector3(c.x, c.y, c.z);
        EXPECT_EQ(ball->IsBallOnNet(), c.on) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(FootBallTest, FuturePositions)
{
    StraightPath(10);
    M3DXVector3 p;
    // Now: the shown instant.
    EXPECT_EQ(ball->GetFutureFramePos(0.0f, &p), 0);
    EXPECT_EQ(p.x, 0);
    ball->UpdateBallInfo();
    ball->UpdateBallInfo();  // (1, 16) shown at (0, 33)
    EXPECT_EQ(ball->GetFutureFramePos(0.0f, &p), 0);
    EXPECT_EQ(p, ball->GetPosition());
    // Whole frames count 50 ms entries.
    EXPECT_EQ(ball->GetFutureFramePos(3, &p), 3);
    EXPECT_EQ(p.x, 3660);
    // Past the end: the last entry and its index.
    // Eight ahead still lies inside: entry 8 plus 33 ms.
    EXPECT_EQ(ball->GetFutureFramePos(8, &p), 8);
    EXPECT_EQ(p.x, 8660);
    const float beyond[] = {9.0f, 10.0f, 50.0f, 1000.0f};
    for (float n : beyond) {
        EXPECT_EQ(ball->GetFutureFramePos(n, &p), 9) << n;
        EXPECT_EQ(p, ball->m_Trajectory[9]) << n;
    }
    // At rest: the position, result 0.
    ball->SetBallWait();
    ball->m_Status.m_Position = M3DXVector3(5, 0, 7);
    EXPECT_EQ(ball->GetFutureFramePos(4, &p), 0);
    EXPECT_EQ(p, M3DXVector3(5, 0, 7));
}

TEST_F(FootBallTest, CurrentDestinationOnceItIsPassed)
{
    StraightPath(10);
    ball->m_nDestFrame = 3;
    ball->m_DestPos = ball->m_Trajectory[3];
    ball->m_nCurFrame = 5;
    M3DXVector3 p;
    int f = -7;
    ball->GetBallCurrentDest(&p, &f);
    EXPECT_EQ(f, 10);
    EXPECT_EQ(p, ball->m_Trajectory[9]);
}

// ---- kicks --------------------------------------------------------------

TEST_F(FootBallTest, DeflectionBounceStopsBelow76)
{
    // Falling 5 units at a downward speed: the ground is met at that speed.
    const struct {
        int dy;
        int reboundHeight;  // height of the next entry
    } cases[] = {{75, 0}, {76, 44}, {120, 70}};
    for (const auto& c : cases) {
        ball->ResetStatus();
        Place(0, 5, 0);
        ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 20000, 0, 300, 0, 0, c.dy, 0, -1);
        ASSERT_GE(ball->m_nFrameCount, 2);
        EXPECT_EQ(ball->m_Trajectory[0].y, 0) << c.dy;
        EXPECT_EQ(ball->m_Trajectory[1].y, c.reboundHeight) << c.dy;
    }
}

TEST_F(FootBallTest, GroundDeflectionStopsAtItsTarget)
{
    Place(0, 0, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 30000, 0, 0, 0, 0, 0, 0, -1);
    ASSERT_GT(ball->m_nFrameCount, 1);
    const int n = ball->m_nFrameCount;
    EXPECT_NEAR(ball->m_Trajectory[n - 1].x, 30000, 2500);
    EXPECT_EQ(ball->m_Trajectory[n - 1].y, 0);
    EXPECT_LT(n, CFootBall::kMaxTrajectory);
}

TEST_F(FootBallTest, BezierWritesExactEnds)
{
    const M3DXVector3 ctrl[4] = {M3DXVector3(1000, 300, -2000), M3DXVector3(20000, 9000, 3000),
                                 M3DXVector3(60000, 9000, 8000), M3DXVector3(77777, 0, 12345)};
    const int counts[] = {1, 2, 3, 10, 57};
    for (int count : counts) {
        CBezier3D b;
        b.InitializeBezier(ctrl, count);
        std::vector<M3DXVector3> out(80);
        EXPECT_EQ(b.ComputeBezierPoints(out.data(), 5, 80), 5 + count);
        EXPECT_EQ(out[5], ctrl[0]) << count;
        EXPECT_EQ(out[5 + count], ctrl[3]) << count;
        // Points move monotonically along x on this curve.
        for (int i = 6; i <= 5 + count; ++i)
            EXPECT_GE(out[i].x, out[i - 1].x) << count << " " << i;
    }
    // The middle of a symmetric curve lies in the middle.
    const M3DXVector3 sym[4] = {M3DXVector3(0, 0, 0), M3DXVector3(0, 4000, 0), M3DXVector3(8000, 4000, 0),
                                M3DXVector3(8000, 0, 0)};
    CBezier3D b;
    b.InitializeBezier(sym, 10);
    M3DXVector3 out[11];
    b.ComputeBezierPoints(out, 0, 300);
    EXPECT_NEAR(out[5].x, 4000, 32);
    EXPECT_NEAR(out[5].y, 3000, 32);
}

TEST_F(FootBallTest, BezierThatDoesNotFitOrHasNoStepsIsSafe)
{
    const M3DXVector3 ctrl[4] = {M3DXVector3(1, 2, 3), M3DXVector3(), M3DXVector3(), M3DXVector3(4, 5, 6)};
    CBezier3D b;
    b.InitializeBezier(ctrl, 0);  // counts as one step
    M3DXVector3 out[4];
    EXPECT_EQ(b.ComputeBezierPoints(out, 0, 4), 1);
    EXPECT_EQ(out[0], ctrl[0]);
    EXPECT_EQ(out[1], ctrl[3]);
    b.InitializeBezier(ctrl, 10);
    out[0] = M3DXVector3(9, 9, 9);
    EXPECT_EQ(b.ComputeBezierPoints(out, 0, 10), 0);  // 0 + 10 >= 10: nothing written
    EXPECT_EQ(out[0], M3DXVector3(9, 9, 9));
}

TEST_F(FootBallTest, KickByANonHolderIsRefused)
{
    CPlayer* keeper = tm->GetTeam(1)->GetPlayer(0);
    CPlayer* striker = tm->GetTeam(0)->GetPlayer(9);
    Place(120000, 0, 0);
    ball->SetCapture(keeper);
    sh->m_pBallOwner = striker;  // the focus moved on, the keeper still holds the ball
    const int counter = ball->m_Status.m_nKickCounter;
    ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, 135168, 0, 50);
    EXPECT_EQ(ball->GetCapture(), keeper);
    EXPECT_EQ(ball->m_nFrameCount, 0);
    EXPECT_FALSE(ball->IsBallMoving());
    EXPECT_EQ(ball->m_Status.m_nKickCounter, counter);
    EXPECT_TRUE(outlet.sfx.empty());
    EXPECT_TRUE(outlet.streams.empty());
    // The holder as the focus player kicks.
    sh->m_pBallOwner = keeper;
    ball->SetBallOutTo(FOOTBALL_STATE_PASS, 60000, 0);
    EXPECT_EQ(ball->GetCapture(), nullptr);
    EXPECT_GT(ball->m_nFrameCount, 0);
    EXPECT_EQ(ball->m_Status.m_nKickCounter, counter + 1);
}

// A held ball sits between the keeper's hands, turned with his facing; a
// keeper whose behaviour has no hand point drops it ahead of him; any other
// holder keeps it at his feet.
TEST_F(FootBallTest, AHeldBallFollowsTheKeepersHands)
{
    // Fingers (10, 100, 30) and (30, 100, 30): the hand point is (20, 100, 30)
    // model units, (320, 1600, 480) match units; the ball sits 256 lower.
    const struct {
        bool keeper;
        int behaviour;
        int angle;
        int dx, dy, dz;  // expected offset from the holder's position
    } cases[] = {
        {true, 161, 0, 320, 1344, 480},          // standing with the ball, facing angle 0
        {true, 162, 0x4000, -480, 1344, 320},    // running with it, a quarter turn
        {true, 165, 0x8000, -320, 1344, -480},   // the catch at the chest, half a turn
        {false, 161, 0, 0, 0, 0},                // an outfield holder: at his feet
    };
    FixedFingers fingers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ball->ResetStatus();
        CPlayer* h = c.keeper ? tm->GetTeam(1)->GetPlayer(0) : tm->GetTeam(1)->GetPlayer(5);
        h->m_pGKBonePoser = &fingers;
        h->m_Move.m_vPos = M3DXVector3(-120000, 0, 4000);
        h->m_Move.m_nAngle = (uint16_t)c.angle;
        h->m_Move.m_nBehavior = c.behaviour;
        ball->SetCapture(h);
        ball->UpdateBallInfo();
        const M3DXVector3 p = ball->GetPosition();
        EXPECT_EQ(ball->GetCapture(), h);
        EXPECT_NEAR(p.x - h->m_Move.m_vPos.x, c.dx, 2);
        EXPECT_NEAR(p.y, c.dy, 2);
        EXPECT_NEAR(p.z - h->m_Move.m_vPos.z, c.dz, 2);
        EXPECT_EQ(h->m_Move.m_nBehavior, c.behaviour);  // the query leaves his pose as it was
        h->m_pGKBonePoser = nullptr;
        ball->ReleaseCapture();
    }
}

TEST_F(FootBallTest, AKeeperWithoutAHandPointDropsTheBallAhead)
{
    FixedFingers fingers;
    CPlayer* keeper = tm->GetTeam(1)->GetPlayer(0);
    keeper->m_pGKBonePoser = &fingers;
    keeper->m_Move.m_vPos = M3DXVector3(-120000, 0, 0);
    keeper->m_Move.m_nDir = 4;  // facing +x
    keeper->m_Move.m_nAngle = 0x4000;
    keeper->m_Move.m_nBehavior = 2;  // running: no keeper hand point
    ball->SetCapture(keeper);
    ball->UpdateBallInfo();
    EXPECT_EQ(ball->GetCapture(), nullptr);
    ASSERT_TRUE(ball->IsBallMoving());
    ASSERT_GT(ball->m_nFrameCount, 0);
    const M3DXVector3& end = ball->m_Trajectory[std::min(ball->m_nFrameCount, (int)CFootBall::kMaxTrajectory) - 1];
    EXPECT_GT(end.x, keeper->m_Move.m_vPos.x);
    EXPECT_LE(end.x, keeper->m_Move.m_vPos.x + 6000 + 256);
    EXPECT_NEAR(end.z, 0, 256);
    keeper->m_pGKBonePoser = nullptr;
}

TEST_F(FootBallTest, TheTakersKickEndsAStoppage)
{
    const struct {
        int matchState, placementState;
        bool restarts;
    } cases[] = {
        {MATCH_STATE_THROW_IN, 3, true},   {MATCH_STATE_THROW_IN, 2, false}, {MATCH_STATE_CORNER, 8, false},
        {MATCH_STATE_CORNER, 5, true},     {MATCH_STATE_HALF_END, 3, false}, {MATCH_STATE_NORMAL, 3, false},
        {MATCH_STATE_DECISION, 3, false},  {MATCH_STATE_KICK_OFF, 3, true},  {MATCH_STATE_INJURY, 4, false},
    };
    for (const auto& c : cases) {
        outlet.states.clear();
        sh->m_eMatchState = c.matchState;
        sh->m_ePlacementState = c.placementState;
        Place(0, 0, 0);
        ball->SetBallOutTo(FOOTBALL_STATE_PASS, 20000, 0);
        EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_NORMAL), c.restarts ? 1 : 0)
            << c.matchState << "/" << c.placementState;
    }
}

TEST_F(FootBallTest, EveryBuilderStaysWithin300Entries)
{
    const struct {
        FOOTBALLSTATE s;
        int a, b, c, d, e, f, g, h;
    } kicks[] = {
        {FOOTBALL_STATE_DRIBBLE, 90000, 0, 0, 2000, 0, 0, 0, 0},
        {FOOTBALL_STATE_SHOOT, 135168, 0, 100, 0, 0, 0, 0, 0},
        {FOOTBALL_STATE_LOB_SHOOT, 135168, 0, 100, 0, 0, 0, 0, 0},
        {FOOTBALL_STATE_LOB_SHOOT, 135168, 0, 100, 5000, 0, 0, 0, 0},  // side speed past the forward speed
        {FOOTBALL_STATE_PASS, -100000, 80000, 0, 0, 0, 0, 0, 0},
        {FOOTBALL_STATE_LONG_PASS, 100000, 0, -1, -1, -1, 0, 0, 0},
        {FOOTBALL_STATE_THROUGH_PASS, 100000, 0, 0, 9, 0, 0, 0, 0},
        {FOOTBALL_STATE_REFLECT, 100000, 0, 0, 0, 5, 0, 0, -1},
        {FOOTBALL_STATE_REFLECT, 0, 0, 500, 300, 0, 0, 0, -1},  // target at the ball
        {FOOTBALL_STATE_OVERHEAD, 20000, 0, 0, 0, 8000, 0, 0, 0},
    };
    for (const auto& k : kicks) {
        ball->ResetStatus();
        Place(0, 0, 0);
        ball->SetBallOutTo(k.s, k.a, k.b, k.c, k.d, k.e, k.f, k.g, k.h);
        EXPECT_GE(ball->m_nFrameCount, 1) << k.s;
        EXPECT_LE(ball->m_nFrameCount, CFootBall::kMaxTrajectory) << k.s;
        EXPECT_GE(ball->m_nDestFrame, 0) << k.s;
        EXPECT_LT(ball->m_nDestFrame, CFootBall::kMaxTrajectory) << k.s;
    }
}

TEST_F(FootBallTest, ConstantSpeedDeflectionKeepsItsSpeed)
{
    Place(0, 0, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 50000, 0, 0, 0, 5, 0, 0, -1);
    ASSERT_EQ(ball->m_nFrameCount, CFootBall::kMaxTrajectory);
    for (int i = 1; i < 299; ++i)
        EXPECT_EQ(ball->m_Trajectory[i + 1].x - ball->m_Trajectory[i].x, 10000) << i;
    // With an air drag given it slows by 51 an entry once five are written.
    ball->ResetStatus();
    Place(0, 0, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 50000, 0, 0, 0, 5, 0, 0, 0);
    const int steps[] = {10000, 10000, 10000, 10000, 9949, 9898, 9847};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ball->m_Trajectory[i + 1].x - ball->m_Trajectory[i].x, steps[i]) << i;
    // Without: the first step is Sqrt(102 L) and the ball stops at L.
    ball->ResetStatus();
    Place(0, 0, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 30000, 0, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(ball->m_Trajectory[1].x - ball->m_Trajectory[0].x, 1749 - 51);
}

// ---- flight ----------------------------------------------------------------

TEST_F(FootBallTest, FlatLaunchRollsFromTheFirstStep)
{
    Place(0, 0, 0);
    ball->m_Status.m_State = FOOTBALL_STATE_PASS;
    ball->PhysicSimulation(M3DXVector3f(10.0f, 0.0f, 0.0f), 5.0f, nullptr, -1.0f, 1.0f, false);
    EXPECT_EQ(ball->m_nTargetFrame, 0);
    for (int i = 0; i < ball->m_nFrameCount; ++i)
        EXPECT_EQ(ball->m_Trajectory[i].y, 0) << i;
    // Ended once the ball was slower than 1 m/s.
    EXPECT_LT(ball->m_nFrameCount, CFootBall::kMaxTrajectory);
}

TEST_F(FootBallTest, SpinDoesNotMoveTheBall)
{
    Place(1000, 0, 2000);
    ball->m_Status.m_State = FOOTBALL_STATE_SHOOT;
    ball->PhysicSimulation(M3DXVector3f(20.0f, 6.0f, 3.0f), 0.0f, nullptr, -1.0f, 1.0f, false);
    const std::vector<M3DXVector3> a(ball->m_Trajectory, ball->m_Trajectory + ball->m_nFrameCount);
    const int16_t tiltA = ball->m_FrameAngles[10].tilt;
    ball->PhysicSimulation(M3DXVector3f(20.0f, 6.0f, 3.0f), 40.0f, nullptr, -1.0f, 1.0f, false);
    ASSERT_EQ((int)a.size(), ball->m_nFrameCount);
    for (int i = 0; i < ball->m_nFrameCount; ++i)
        EXPECT_EQ(a[i], ball->m_Trajectory[i]) << i;
    EXPECT_NE(tiltA, ball->m_FrameAngles[10].tilt);
}

// The path ends at the entry after which the ball is no faster than 1 m/s:
// for a ball sent straight up that is just below the top of its flight
// (4.45 m after 37 steps), at entry 16 (step 33).
TEST_F(FootBallTest, StraightUpEndsNearTheTop)
{
    Place(0, 0, 0);
    ball->m_Status.m_State = FOOTBALL_STATE_SHOOT;
    ball->PhysicSimulation(M3DXVector3f(0.0f, 9.81f, 0.0f), 0.0f, nullptr, -1.0f, 1.0f, false);
    int peak = 0, at = 0;
    for (int i = 0; i < ball->m_nFrameCount; ++i)
        if (ball->m_Trajectory[i].y > peak) {
            peak = ball->m_Trajectory[i].y;
            at = i;
        }
    EXPECT_NEAR(peak / 2560.0, 4.40, 0.02);
    EXPECT_EQ(at, 16);
    EXPECT_EQ(ball->m_nFrameCount, 17);
}

TEST_F(FootBallTest, ShotWithEmptyDistanceBandAndFlatElevationStaysFinite)
{
    VarsManager::setVarClamped(155, 30);
    VarsManager::setVarClamped(156, 30);  // DMAX = DMIN
    VarsManager::setVarClamped(118, 0);
    VarsManager::setVarClamped(119, 0);   // long pass with power: 0 degrees
    Place(40000, 0, 0);
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, 135168, 0, 50);
    EXPECT_GT(ball->m_nFrameCount, 0);
    ball->ResetStatus();
    Place(40000, 0, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_LONG_PASS, 90000, 0, 50, 0, 0, 0);
    EXPECT_GT(ball->m_nFrameCount, 0);
    for (int i = 0; i < ball->m_nFrameCount; ++i)
        EXPECT_LT(std::abs(ball->m_Trajectory[i].x), 400000) << i;
}

// ---- posts, bar, nets ------------------------------------------------------

TEST_F(FootBallTest, PostRotationTable)
{
    const struct {
        int D, cz, angle;
    } cases[] = {
        {0, 10140, -32768},  // the axis: half a turn
        {1414, 10139, -23},  // the edge of what counts: almost nothing
        {1414, -10000, 23},
        {0, -10140, -32768},
        {256, 10395, 26839},  // the band's edge, beyond the axis: turned the other way
    };
    for (const auto& c : cases) {
        const int a = CFootBall::PostHitRotation(c.D, c.cz);
        EXPECT_EQ((int16_t)a, (int16_t)c.angle) << c.D << " " << c.cz;
    }
}

TEST_F(FootBallTest, PostHitTurnsTheBallAndIsCounted)
{
    CGoalRatingManager::Create();
    // A ground ball along the post's axis line.
    Place(125000, 0, 10140);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 160000, 10140, 1200, 0, 0, 0, 0, -1);
    outlet.sfx.clear();
    int hitAt = -1;
    for (int f = 0; f < 60 && hitAt < 0; ++f) {
        ball->UpdateBallInfo();
        if (outlet.Count(outlet.sfx, CFootBall::SFX_HIT_GOALPOST))
            hitAt = f;
    }
    ASSERT_GE(hitAt, 0);
    EXPECT_EQ(CGoalRatingManager::GetInstance()->m_nPostHits, 1);
    EXPECT_EQ(outlet.Count(outlet.sfx, CFootBall::SFX_HIT_GOALPOST), 1);
    // The rebound runs back into the field.
    EXPECT_LT(ball->m_Trajectory[5].x, ball->m_Trajectory[0].x);
    EXPECT_LE(std::abs(ball->m_Trajectory[0].x), 135168 + 2000);
}

TEST_F(FootBallTest, BallBetweenThePostsIsNotDeflectedAndReachesTheBackNetOnce)
{
    Place(125000, 1000, 2000);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 170000, 2000, 1500, 0, 0, 0, 0, -1);
    for (int f = 0; f < 40; ++f)
        ball->UpdateBallInfo();
    EXPECT_EQ(outlet.Count(outlet.sfx, CFootBall::SFX_HIT_GOALPOST), 0);
    int back = 0;
    for (const NetHitRecord& n : outlet.nets)
        back += n.panel == CFootBall::NET_BACK && n.minusX == 0;
    EXPECT_EQ(back, 1);
    // It stays in the goal.
    EXPECT_GT(ball->GetPosition().x, 135168);
    EXPECT_LT(ball->GetPosition().x, 141568);
}

TEST_F(FootBallTest, NetPlaneAndEdges)
{
    M3DXVector3 hit;
    const struct {
        M3DXVector3 from, to;
        int plane;
    } cases[] = {
        {M3DXVector3(140000, 1000, 0), M3DXVector3(143000, 1000, 0), CFootBall::NET_PLANE_BACK},
        {M3DXVector3(138000, 1000, 9000), M3DXVector3(138000, 1000, 11000), CFootBall::NET_PLANE_SIDE_PLUS_Z},
        {M3DXVector3(138000, 1000, -9000), M3DXVector3(138000, 1000, -11000), CFootBall::NET_PLANE_SIDE_MINUS_Z},
        {M3DXVector3(138000, 6000, 0), M3DXVector3(138000, 7000, 0), CFootBall::NET_PLANE_ROOF},
        {M3DXVector3(141000, 5800, 0), M3DXVector3(142136, 7000, 0), CFootBall::NET_EDGE_BACK_ROOF},
        {M3DXVector3(100000, 1000, 0), M3DXVector3(110000, 1000, 0), CFootBall::NET_PLANE_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFootBall::BallCollideGoalNetFirstPlane(c.from, c.to, hit), c.plane) << c.from.x << " " << c.to.y;
}

// ---- goals and out of play -----------------------------------------------

TEST_F(FootBallTest, GoalOnTheFourthConsecutiveUpdate)
{
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    ball->m_Status.m_PrevPosition = M3DXVector3(137000, 1000, 0);
    ball->m_Status.m_Position = M3DXVector3(137000, 1000, 0);
    const int goals = tm->GetTeam(0)->m_iGoals;
    for (int u = 1; u <= 6; ++u) {
        ball->UpdateGoalInfo();
        EXPECT_EQ(tm->GetTeam(0)->m_iGoals, goals + (u >= 4 ? 1 : 0)) << u;
    }
    EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), 1);
    EXPECT_EQ(tm->m_PendingDecision.m_eNextState, MATCH_STATE_GOAL);
    EXPECT_EQ(tm->m_PendingDecision.m_pTeam, tm->GetTeam(1));
    EXPECT_EQ(ball->m_bGoalToCelebrate, 1);
}

// The goal call by how the scorer struck the ball: a header of behaviour
// 93-96 or 125 has the header's line (4933) when the draw allows it and no
// other, any other goal of the scorer's side one of the goal calls
// 4854-4857; the other heading behaviours (97-99) are called as goals.
TEST_F(FootBallTest, TheGoalCallFollowsTheScorersKick)
{
    const struct {
        int behaviour;
        bool header;
    } cases[] = {{93, true}, {96, true}, {125, true}, {97, false}, {99, false}, {120, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        int headerLines = 0, goalCalls = 0, goals = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Math::SeedRandom(seed);
            tm->GetTeam(0)->m_iGoals = tm->GetTeam(1)->m_iGoals = 0;
            sh->m_eMatchState = MATCH_STATE_NORMAL;
            ball->m_nInGoalBits = 0;
            CPlayer* scorer = tm->GetTeam(0)->GetPlayer(9);
            scorer->m_Move.m_nBehavior = c.behaviour;
            scorer->m_Move.m_nPrevBehavior = 0;
            sh->m_pLastBallOwner = scorer;
            ball->m_Status.m_PrevPosition = M3DXVector3(137000, 1000, 0);
            ball->m_Status.m_Position = M3DXVector3(137000, 1000, 0);
            outlet.streams.clear();
            for (int u = 0; u < 4; ++u)
                ball->UpdateGoalInfo();
            goals += tm->GetTeam(0)->m_iGoals;
            for (int st : outlet.streams) {
                headerLines += st == CFootBall::VFX_POWERFUL_HEADER;
                goalCalls += st >= CFootBall::VFX_GOAL_FIRST && st <= CFootBall::VFX_GOAL_FIRST + 3;
            }
        }
        ASSERT_EQ(20, goals);
        if (c.header) {
            EXPECT_EQ(0, goalCalls);
            EXPECT_GT(headerLines, 5);
            EXPECT_LT(headerLines, 20);
        } else {
            EXPECT_EQ(0, headerLines);
            EXPECT_EQ(20, goalCalls);
        }
    }
}

TEST_F(FootBallTest, AnInterruptedRunInTheGoalStartsAgain)
{
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    const M3DXVector3 in(137000, 1000, 0), out(120000, 1000, 0);
    const M3DXVector3 seq[] = {in, in, in, out, in, in, in};
    for (const M3DXVector3& p : seq) {
        ball->m_Status.m_PrevPosition = p;
        ball->m_Status.m_Position = p;
        ball->UpdateGoalInfo();
    }
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 0);
    ball->UpdateGoalInfo();
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 1);
}

TEST_F(FootBallTest, ThrowInBoundary)
{
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(5);
    const struct {
        int z;
        bool out;
        int restartZ;
    } cases[] = {{86016, false, 0}, {86528, false, 0}, {86529, true, 86016},
                 {-86528, false, 0}, {-86529, true, -86016}, {-90000, true, -86016}};
    for (const auto& c : cases) {
        outlet.states.clear();
        tm->m_PendingDecision = _PendingDecision();
        ball->ResetStatus();
        Place(30000, 0, c.z);
        ball->UpdateMatchStateByBall();
        EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), c.out ? 1 : 0) << c.z;
        if (c.out) {
            EXPECT_EQ(tm->m_PendingDecision.m_eNextState, MATCH_STATE_THROW_IN);
            EXPECT_EQ(tm->m_PendingDecision.m_nZ, c.restartZ);
            EXPECT_EQ(tm->m_PendingDecision.m_pTeam, tm->GetTeam(1));
        }
    }
}

TEST_F(FootBallTest, OverTheGoalLineGivesCornerOrGoalKick)
{
    // Home (team 0) defends -x. Who touched last decides.
    const struct {
        int team, x;
        int next;
        CTeam* (*kick)(CTeamManager*);
    } cases[] = {
        {0, 140000, MATCH_STATE_GOAL_KICK, [](CTeamManager* t) { return t->GetTeam(1); }},
        {1, 140000, MATCH_STATE_CORNER, [](CTeamManager* t) { return t->GetTeam(0); }},
        {0, -140000, MATCH_STATE_CORNER, [](CTeamManager* t) { return t->GetTeam(1); }},
        {1, -140000, MATCH_STATE_GOAL_KICK, [](CTeamManager* t) { return t->GetTeam(0); }},
    };
    for (const auto& c : cases) {
        outlet.states.clear();
        ball->ResetStatus();
        sh->m_pLastBallOwner = tm->GetTeam(c.team)->GetPlayer(5);
        Place(c.x, 0, 30000);
        ball->UpdateMatchStateByBall();
        EXPECT_EQ(tm->m_PendingDecision.m_eNextState, c.next) << c.team << " " << c.x;
        EXPECT_EQ(tm->m_PendingDecision.m_pTeam, c.kick(tm)) << c.team << " " << c.x;
    }
}

TEST_F(FootBallTest, BallOnTheRoofNettingIsNeverAGoal)
{
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    Place(138000, 6401, 0);
    for (int u = 0; u < 30; ++u)
        ball->UpdateBallInfo();
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 0);
    EXPECT_TRUE(ball->IsBallOnNet());
    // At rest there it is judged like a ball over the goal line: a goal kick.
    EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), 30);
    EXPECT_EQ(tm->m_PendingDecision.m_eNextState, MATCH_STATE_GOAL_KICK);
}

// The goal's box reaches past the side netting to abs z 10,496. A ball that
// comes to rest beyond the goal line in that strip, outside the net, is out
// of play like any other ball behind the line (a whole match once left it
// lying there for five minutes with no restart); one inside the net, or one
// still rolling, is not judged here. Home (team 0) defends -x.
TEST_F(FootBallTest, ABallAtRestBesideTheSideNettingIsOut)
{
    const struct {
        int x, y, z, vx;
        int touchedBy;
        int next;  // 0: not judged
    } cases[] = {
        {138888, 0, 10209, 0, 0, MATCH_STATE_GOAL_KICK},
        {138888, 0, -10496, 0, 1, MATCH_STATE_CORNER},
        {-136000, 0, 10140, 0, 0, MATCH_STATE_CORNER},
        {-141568, 300, -10300, 0, 1, MATCH_STATE_GOAL_KICK},
        {138888, 0, 10209, 150, 0, 0},   // still rolling
        {138888, 0, 10139, 0, 0, 0},     // inside the net: the goal rule's
        {135424, 0, 10300, 0, 0, 0},     // on the line: in play
    };
    for (const auto& c : cases) {
        outlet.states.clear();
        tm->m_PendingDecision = _PendingDecision();
        ball->ResetStatus();
        sh->m_pLastBallOwner = tm->GetTeam(c.touchedBy)->GetPlayer(5);
        Place(c.x, c.y, c.z);
        ball->m_Status.m_Velocity = M3DXVector3(c.vx, 0, 0);
        ball->UpdateMatchStateByBall();
        EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), c.next ? 1 : 0) << c.x << " " << c.z;
        if (c.next) {
            EXPECT_EQ(tm->m_PendingDecision.m_eNextState, c.next) << c.x << " " << c.z;
            EXPECT_EQ(tm->m_PendingDecision.m_pTeam, tm->GetTeam(1 - c.touchedBy)) << c.x << " " << c.z;
        }
    }
}

TEST_F(FootBallTest, AThrowInIsNotJudgedUntilItRests)
{
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(5);
    Place(20000, 0, 86500 + 2000);
    ball->SetBallOutTo(FOOTBALL_STATE_PASS, 20000, 40000);
    sh->m_pBallOwner = nullptr;
    outlet.states.clear();
    for (int f = 0; f < 3; ++f)
        ball->UpdateBallInfo();
    EXPECT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), 0);
}

// A ball kicked in open play from just short of a line, whose path's first
// entry already lies beyond it, is judged as soon as it is out, not after
// its whole flight. Home (team 0) defends -x.
TEST_F(FootBallTest, ABallKickedInPlayFromNearALineIsJudgedOnceOut)
{
    const struct {
        const char* what;
        int team;
        FOOTBALLSTATE kind;
        int shootActive;
        M3DXVector3 from;
        int toX, toZ, power;
        int next, kickTeam, restartX, restartZ;
    } cases[] = {
        {"float shot over the bar", 0, FOOTBALL_STATE_SHOOT, 1, M3DXVector3(135100, 0, 20000), 170000, 20000, 90,
         MATCH_STATE_GOAL_KICK, 1, 120064, 0},
        {"integer shot over the bar", 0, FOOTBALL_STATE_SHOOT, 0, M3DXVector3(135100, 0, 20000), 170000, 20000, 60,
         MATCH_STATE_GOAL_KICK, 1, 120064, 0},
        {"lob over the bar", 0, FOOTBALL_STATE_LOB_SHOOT, 0, M3DXVector3(135100, 0, -15000), 170000, -15000, 60,
         MATCH_STATE_GOAL_KICK, 1, 120064, 0},
        {"defender's clearance over his own line", 1, FOOTBALL_STATE_LONG_PASS, 1, M3DXVector3(135100, 0, 30000),
         200000, 30000, 60, MATCH_STATE_CORNER, 0, 134656, 85504},
        {"defender's clearance at the other end", 0, FOOTBALL_STATE_LONG_PASS, 1, M3DXVector3(-135100, 0, -30000),
         -200000, -30000, 60, MATCH_STATE_CORNER, 1, -134656, -85504},
        {"pass over the touch line", 0, FOOTBALL_STATE_PASS, 1, M3DXVector3(30000, 0, 86000), 30000, 130000, 60,
         MATCH_STATE_THROW_IN, 1, 0, 86016},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VarsManager::setVarClamped(CFootBall::VAR_SHOOT_ACTIVE, c.shootActive);
        outlet.states.clear();
        tm->m_PendingDecision = _PendingDecision();
        ball->ResetStatus();
        CPlayer* kicker = tm->GetTeam(c.team)->GetPlayer(9);
        sh->m_pBallOwner = kicker;
        sh->m_pLastBallOwner = kicker;
        Place(c.from.x, c.from.y, c.from.z);
        ball->SetBallOutTo(c.kind, c.toX, c.toZ, c.power, 0, 0, 0);
        sh->m_pBallOwner = nullptr;
        ASSERT_GT(ball->m_nFrameCount, 2);
        const M3DXVector3 e0 = ball->m_Trajectory[0];
        // The path's first entry lies beyond the line already.
        ASSERT_TRUE(std::abs(e0.x) >= CFootBall::kGoalLineX || std::abs(e0.z) >= CFootBall::kTouchLineZ)
            << e0.x << " " << e0.z;
        M3DXVector3 at;
        int updates = 0;
        while (outlet.Count(outlet.states, MATCH_STATE_DECISION) == 0 && ball->IsBallMoving() && updates < 400) {
            ball->UpdateBallInfo();
            at = ball->GetPosition();
            ++updates;
        }
        ASSERT_EQ(outlet.Count(outlet.states, MATCH_STATE_DECISION), 1);
        EXPECT_TRUE(ball->IsBallMoving()) << "judged only at rest";
        // Judged within a few metres beyond the line.
        EXPECT_LE(std::abs(at.x), 145000);
        EXPECT_LE(std::abs(at.z), 96000);
        EXPECT_EQ(tm->m_PendingDecision.m_eNextState, c.next);
        EXPECT_EQ(tm->m_PendingDecision.m_pTeam, tm->GetTeam(c.kickTeam));
        if (c.next != MATCH_STATE_THROW_IN) {
            EXPECT_EQ(tm->m_PendingDecision.m_nX, c.restartX);
        }
        if (c.next != MATCH_STATE_GOAL_KICK) {
            EXPECT_EQ(tm->m_PendingDecision.m_nZ, c.restartZ);
        }
    }
}

// Where a kick counts as taken in play: the ball's place when it is kicked.
TEST_F(FootBallTest, InPlayLimits)
{
    const struct {
        int x, y, z;
        bool byGoalLines, inPlay;
    } cases[] = {
        {135424, 0, 0, true, true},        {135425, 0, 40000, false, false}, {136448, 513, 40000, true, true},
        {136448, 512, 40000, false, false}, {136449, 600, 0, true, true},     {142848, 6400, 10496, true, true},
        {142849, 6400, 0, false, false},   {142848, 6401, 0, false, false},  {-140000, 100, -10496, true, true},
        {0, 0, 86528, true, true},         {0, 0, -86529, true, false},      {135424, 0, 86529, true, false},
    };
    for (const auto& c : cases) {
        const M3DXVector3 p(c.x, c.y, c.z);
        EXPECT_EQ(CFootBall::IsInPlayByGoalLines(p), c.byGoalLines) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(CFootBall::IsInPlay(p), c.inPlay) << c.x << " " << c.y << " " << c.z;
    }
}


// ---- queries over a path ---------------------------------------------------

TEST_F(FootBallTest, PathQueries)
{
    // A lob along +x: up to 8 entries high, then down; entry i at x = 10000 i.
    const int heights[] = {0, 3000, 5000, 6000, 5000, 3000, 1000, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        ball->m_Trajectory[i] = M3DXVector3(10000 * i, heights[i], 500 * i);
    ball->m_nFrameCount = 10;
    ball->m_Status.m_State = FOOTBALL_STATE_LONG_PASS;
    ball->m_nTargetFrame = 7;
    ball->m_nDestFrame = 9;
    ball->m_nCurFrame = 1;
    M3DXVector3 p;
    int f = -1;
    // Coming down through 2,000: the first k from the target down whose
    // previous entry is higher.
    const struct {
        int h, result, frame;
    } byHeight[] = {{2000, 1, 6}, {5500, 1, 4}, {6000, 0, -1}, {-1, 1, 7}};
    for (const auto& c : byHeight) {
        f = -1;
        EXPECT_EQ(ball->GetBallInfoByHeight(c.h, &p, &f), c.result) << c.h;
        EXPECT_EQ(f, c.frame) << c.h;
    }
    // Crossing x = 45,000 toward +x: entry 5; toward -x never.
    _FOOTBALL_FramePosInfo edge;
    ball->GetArriveEdgeInfo(0, 45000, &edge);
    EXPECT_EQ(edge.frame, 5);
    EXPECT_EQ(edge.position, ball->m_Trajectory[5]);
    ball->GetArriveEdgeInfo(1, 45000, &edge);
    EXPECT_EQ(edge.frame, -1);
    // Ground shadow: before the start 0, beyond the end the last index, on
    // the way the nearer entry.
    const struct {
        int x, z, frame;
    } shadow[] = {{-5000, 0, 0}, {200000, 4500, 9}, {31000, 1550, 3}, {38000, 1900, 4}};
    for (const auto& c : shadow)
        EXPECT_EQ(ball->GetBallFrameByPositionShadow(c.x, c.z), c.frame) << c.x;
    EXPECT_EQ(ball->GetBallFrameByPositionShadowInCross(1200), 2);
    EXPECT_EQ(ball->GetBallFrameByPositionShadowInCross(-10), 0);
    EXPECT_EQ(ball->GetBallFrameByPositionShadowInCross(99999), 9);
    // Arrival: long passes by the target frame.
    EXPECT_FALSE(ball->IsBallArriveTarget());
    ball->m_nCurFrame = 7;
    EXPECT_TRUE(ball->IsBallArriveTarget());
    EXPECT_FALSE(ball->IsBallArriveOutToParam());
    ball->m_nCurFrame = 10;
    EXPECT_TRUE(ball->IsBallArriveOutToParam());
}

// ---- integer paths ---------------------------------------------------------

TEST_F(FootBallTest, IntegerShotElevation)
{
    VarsManager::setVarClamped(CFootBall::VAR_SHOOT_ACTIVE, 0);
    const struct {
        int power, angleAdd;
        double minDeg, maxDeg;
    } cases[] = {
        {50, 0, -0.01, 0.01},  // flat
        {10, 10, -0.01, 0.01}, // too weak to lift
        {20, 1, 5.8, 6.3},     // lifted to the 6-degree floor
        {50, 5, 8.7, 9.3},     // (50 - 25 + 5) x 24 / 80 = 9 degrees
    };
    for (const auto& c : cases) {
        ball->ResetStatus();
        Place(60000, 0, 0);
        ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, 135168, 0, c.power, c.angleAdd, 0, 0);
        ASSERT_GT(ball->m_nFrameCount, 2);
        const M3DXVector3 d = ball->m_Trajectory[0] - M3DXVector3(60000, 0, 0);
        const double deg = std::atan2((double)d.y, std::sqrt((double)d.x * d.x + (double)d.z * d.z)) * 180.0 / M_PI;
        EXPECT_GE(deg, c.minDeg) << c.power << "/" << c.angleAdd;
        EXPECT_LE(deg, c.maxDeg) << c.power << "/" << c.angleAdd;
        EXPECT_LE(ball->m_nFrameCount, CFootBall::kMaxTrajectory);
    }
}

TEST_F(FootBallTest, CurvingComputerShotIsRebuiltAtMostOnce)
{
    VarsManager::setVarClamped(CFootBall::VAR_SHOOT_ACTIVE, 0);
    CPlayer* cpu = tm->GetTeam(0)->GetPlayer(9);
    ASSERT_EQ(cpu->m_pInput, nullptr);
    sh->m_pLastBallOwner = cpu;
    const int curves[] = {-300, -50, 50, 300};
    for (int curve : curves) {
        ball->ResetStatus();
        Place(90000, 0, 5000);
        ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, 135168, 0, 60, 0, 0, curve);
        EXPECT_GT(ball->m_nFrameCount, 2) << curve;
        EXPECT_LE(ball->m_nFrameCount, CFootBall::kMaxTrajectory) << curve;
    }
}

TEST_F(FootBallTest, IntegerLongPassFollowsItsCurveThenBounces)
{
    VarsManager::setVarClamped(CFootBall::VAR_LONGPASS_ACTIVE, 0);
    Place(-20000, 0, 10000);
    ball->SetBallOutTo(FOOTBALL_STATE_LONG_PASS, 40000, -10000, 0, 0, 0, 0);
    const int n = ball->m_nFrameCount;
    ASSERT_GT(n, 3);
    EXPECT_EQ(ball->m_Trajectory[0], M3DXVector3(-20000, 0, 10000));
    // The curve ends on the ground at the target; the roll goes on from there.
    bool atTarget = false;
    int peak = 0;
    for (int i = 0; i < n; ++i) {
        atTarget |= ball->m_Trajectory[i] == M3DXVector3(40000, 0, -10000);
        peak = std::max(peak, ball->m_Trajectory[i].y);
    }
    EXPECT_TRUE(atTarget);
    EXPECT_GT(peak, 2560);
    EXPECT_EQ(ball->m_Trajectory[n - 1].y, 0);
    // The ball leaves at once: placed at entry 1, one logic frame in.
    EXPECT_EQ(ball->GetPosition(), ball->m_Trajectory[1]);
    EXPECT_EQ(ball->m_nFrameMs, 33);
}

// ---- bar and boards --------------------------------------------------------

TEST_F(FootBallTest, CrossbarHitRebounds)
{
    // A ball at the bar's height along the middle of the goal.
    Place(131000, 6450, 0);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 170000, 0, 1500, 0, 0, -67, 0, -1);
    int hits = 0;
    for (int f = 0; f < 10; ++f) {
        ball->UpdateBallInfo();
        hits = outlet.Count(outlet.sfx, CFootBall::SFX_HIT_GOALPOST);
        if (hits)
            break;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals + tm->GetTeam(1)->m_iGoals, 0);
    // The rebuilt path does not start within the bar's 6,390-6,409 band.
    EXPECT_TRUE(ball->m_Trajectory[0].y < 6390 || ball->m_Trajectory[0].y > 6409);
}

TEST_F(FootBallTest, SideBoardTurnsTheBallBack)
{
    sh->m_eMatchState = MATCH_STATE_CORNER;  // no out-of-play judgement
    Place(0, 0, -90000);
    ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, 0, -140000, 1500, 0, 0, 0, 0, -1);
    int minZ = 0;
    for (int f = 0; f < 30; ++f) {
        ball->UpdateBallInfo();
        minZ = std::min(minZ, ball->GetPosition().z);
    }
    EXPECT_GE(minZ, -96768 - 1500);
    EXPECT_GT(ball->GetPosition().z, minZ);
}

TEST_F(FootBallTest, KickSoundEffects)
{
    CPlayer* k = tm->GetTeam(0)->GetPlayer(6);
    const struct {
        FOOTBALLSTATE s;
        int a, b, behaviour;
        std::vector<int> sfx;
    } cases[] = {
        {FOOTBALL_STATE_PASS, 20000, 0, 0, {CFootBall::SFX_HEAD}},          // short: the soft touch
        {FOOTBALL_STATE_PASS, 60000, 0, 0, {CFootBall::SFX_PASS_LOW}},
        {FOOTBALL_STATE_LONG_PASS, 60000, 0, 0, {CFootBall::SFX_SHOOT_HI}},
        {FOOTBALL_STATE_SHOOT, 135168, 0, 0, {}},
        {FOOTBALL_STATE_PASS, 60000, 0, 94, {CFootBall::SFX_HEAD}},         // a header ends there
    };
    for (const auto& c : cases) {
        outlet.sfx.clear();
        ball->ResetStatus();
        Place(0, 0, 0);
        sh->m_pBallOwner = k;
        k->m_Move.m_nBehavior = c.behaviour;
        ball->SetBallOutTo(c.s, c.a, c.b, 50);
        EXPECT_EQ(outlet.sfx, c.sfx) << c.s << " " << c.a;
    }
}

TEST_F(FootBallTest, OwnGoalCountsForTheOtherSide)
{
    // Team 1 defends +x; its defender put the ball there.
    sh->m_pLastBallOwner = tm->GetTeam(1)->GetPlayer(4);
    for (int u = 0; u < 4; ++u) {
        ball->m_Status.m_PrevPosition = ball->m_Status.m_Position = M3DXVector3(138000, 500, -3000);
        ball->UpdateGoalInfo();
    }
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 1);
    EXPECT_EQ(tm->GetTeam(1)->m_iGoals, 0);
    EXPECT_EQ(tm->m_PendingDecision.m_pTeam, tm->GetTeam(1));
    EXPECT_EQ(outlet.Count(outlet.sfx, CFootBall::SFX_CROWD_BOO_LARGE), 1);
    // Outside open play the ball in the goal scores nothing.
    sh->m_eMatchState = MATCH_STATE_CORNER;
    ball->m_nInGoalBits = 0;
    for (int u = 0; u < 6; ++u)
        ball->UpdateGoalInfo();
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 1);
    EXPECT_EQ(outlet.Count(outlet.streams, CFootBall::VFX_DISALLOWED), 1);
}

TEST_F(FootBallTest, RisingBallInsideTheGoalIsTurnedDownByTheRoof)
{
    for (int i = 0; i < 20; ++i)
        ball->m_Trajectory[i] = M3DXVector3(-138000 - 100 * i, 5800 + 300 * i, 1000);
    ball->m_nFrameCount = 20;
    ball->m_Status.m_State = FOOTBALL_STATE_REFLECT;
    ball->m_Status.m_Position = ball->m_Trajectory[0];
    ball->m_nInGoalBits = 1;
    sh->m_eMatchState = MATCH_STATE_CORNER;
    int maxY = 0;
    for (int f = 0; f < 20; ++f) {
        ball->UpdateBallInfo();
        maxY = std::max(maxY, ball->GetPosition().y);
    }
    ASSERT_FALSE(outlet.nets.empty());
    EXPECT_EQ(outlet.nets[0].panel, CFootBall::NET_ROOF);
    EXPECT_EQ(outlet.nets[0].minusX, 1);
    EXPECT_LT(maxY, 6400 + 600);
    EXPECT_LE(ball->m_Trajectory[1].y, 6399);
}

// The ball's own outlet hands its lines (the goal calls among them) to the
// match's sound director as commentary streams.
TEST_F(FootBallTest, TheOutletSendsTheBallsLinesToTheSoundDirector)
{
    CSoundManager director;
    ai->GetDevice()->SetSoundManager(&director);
    CFootBallOutlet real;
    real.PlayStream(*ball, 4854);
    EXPECT_EQ(4854, director.m_nCurStream);
    ai->GetDevice()->SetSoundManager(nullptr);
    real.PlayStream(*ball, 4855);  // no director: nothing, and no crash
    EXPECT_EQ(4854, director.m_nCurStream);
}

}  // namespace

TEST_F(FootBallTest, ANetReboundAfterALongFrameStaysInTheStadium)
{
    // After a stalled frame the last displacement is millions of units: the
    // net turns the ball back at a bounded speed, not out of the world.
    struct Case {
        M3DXVector3 prev, cur, vel;
    } cases[] = {
        {M3DXVector3(138000, 1000, 9000), M3DXVector3(138000, 1000, 11000), M3DXVector3(0, 0, 30000000)},
        {M3DXVector3(140000, 1000, 0), M3DXVector3(143000, 1000, 0), M3DXVector3(36000000, 0, 15000000)},
        {M3DXVector3(138000, 6000, 0), M3DXVector3(138000, 7000, 0), M3DXVector3(20000000, 25000000, -20000000)},
    };
    for (const Case& c : cases) {
        ball->ResetStatus();
        ball->m_nInGoalBits = 1;
        ball->m_Status.m_PrevPosition = c.prev;
        ball->m_Status.m_Position = c.cur;
        ball->m_Status.m_Velocity = c.vel;
        ASSERT_EQ(ball->ImpactDetect_GoalGate(0), 1) << c.cur.x << "," << c.cur.y << "," << c.cur.z;
        ASSERT_GT(ball->m_nFrameCount, 0);
        for (int i = 0; i < ball->m_nFrameCount; ++i) {
            const M3DXVector3 p = ball->m_Trajectory[i];
            ASSERT_LT(std::abs(p.x), 2000000) << i;
            ASSERT_LT(std::abs(p.z), 2000000) << i;
            ASSERT_LT(std::abs(p.y), 2000000) << i;
        }
    }
}
