// The ball after the whistle: a shot flies and rolls under the shot's own
// frictions while in play, under which a ball on the ground keeps almost all
// of its pace; once play has stopped the rest of its path follows the
// ball's own rolling friction and comes to rest a bounded way beyond the
// line. So does a ball that slid off a goal's roof netting, which otherwise
// rolls on at the same speed. Other paths are left as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/system/VarsManager.h"

namespace {

// Keeps the match states the ball asks for instead of applying them.
class StateOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall&, int) override {}
    void PlayStream(CFootBall&, int) override {}
    void NetHit(CFootBall&, int, int, int, int, int) override {}
    void SetMatchState(CFootBall&, int s, CTeam*, int, int) override { states.push_back(s); }
    std::vector<int> states;
};

enum { kGoalLineX = 135168, kMaxFrames = 2000, kVarGroundFriction = 84 };

class BallAfterWhistleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        Math::SeedRandom(5);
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
        ball->ResetStatus();
        sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    }
    void TearDown() override
    {
        ball->SetOutlet(nullptr);
        ai.reset();
        CGoalRatingManager::Destory();
        SetMatchHost(nullptr);
    }
    // A shot from (x, z) at the goal line at +x, beside the post (aimZ),
    // without the shot's random side error.
    void WideShot(int x, int z, int aimZ = 60000)
    {
        for (int var : {157, 158, 160, 162, 164, 166, 171, 172})
            VarsManager::setVarClamped(var, 0);
        ball->PutDownFootball(x, z);
        ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, kGoalLineX, aimZ, 20);
        ASSERT_GT(ball->m_nFrameCount, 1);
    }
    // Plays the ball until it rests; with whistle, play stops as soon as
    // the ball asks for it (the referee's decision). Returns the ball's
    // |x| when play stopped (0 if it never did).
    int PlayToRest(bool whistle)
    {
        int stoppedAt = 0;
        for (int f = 0; f < kMaxFrames && ball->IsBallMoving(); ++f) {
            ball->UpdateBallInfo();

            if (!outlet.states.empty() && stoppedAt == 0) {
                stoppedAt = std::abs(ball->GetPosition().x);
                if (whistle)
                    sh->m_eMatchState = MATCH_STATE_DECISION;
            }
        }
        EXPECT_FALSE(ball->IsBallMoving());
        return stoppedAt;
    }
    // How much of its step a ball rolling on the ground keeps from one
    // entry to the next, over the ground entries from `from` on; -1 if none.
    double GroundStepRatio(int from) const
    {
        double sum = 0;
        int n = 0;
        for (int i = from; i + 2 < ball->m_nFrameCount; ++i) {
            const M3DXVector3 &a = ball->m_Trajectory[i], &b = ball->m_Trajectory[i + 1], &c = ball->m_Trajectory[i + 2];
            if (a.y != 0 || b.y != 0 || c.y != 0)
                continue;
            const double s1 = std::hypot((double)b.x - a.x, (double)b.z - a.z);
            const double s2 = std::hypot((double)c.x - b.x, (double)c.z - b.z);
            if (s1 < 300)  // the slow end of the roll, where truncation rules
                continue;
            sum += s2 / s1;
            ++n;
        }
        return n ? sum / n : -1;
    }
    CHeadlessMatchHost host{33};
    std::unique_ptr<CAIManager> ai;
    CTeamManager* tm = nullptr;
    CFootBall* ball = nullptr;
    _TeamShareStatus* sh = nullptr;
    StateOutlet outlet;
};

TEST_F(BallAfterWhistleTest, AShotGoneWideRollsToAStopABoundedWayBeyondTheLine)
{
    // Just wide of the post, through the gap of the end boards beside the
    // goal. In play throughout (no whistle) the shot rolls on almost
    // without friction, far into the stands.
    WideShot(60000, 0, 13000);
    EXPECT_GT(GroundStepRatio(0), 0.99);
    const int outAt = PlayToRest(false);
    ASSERT_GT(outAt, kGoalLineX);
    const int freeRoll = std::abs(ball->GetPosition().x) - outAt;
    ASSERT_GT(freeRoll, 60 * 2560) << "the shot stays clear of the boards";

    // With the whistle the rest of the path rolls with the ball's own
    // friction and rests within 35 m of where play stopped.
    ball->ResetStatus();
    outlet.states.clear();
    sh->m_eMatchState = MATCH_STATE_NORMAL;
    sh->m_pLastBallOwner = tm->GetTeam(0)->GetPlayer(9);
    WideShot(60000, 0, 13000);
    const int stoppedAt = PlayToRest(true);
    ASSERT_GT(stoppedAt, kGoalLineX);
    const int roll = std::abs(ball->GetPosition().x) - stoppedAt;
    EXPECT_GT(roll, 0);
    EXPECT_LT(roll, 35 * 2560);
}

TEST_F(BallAfterWhistleTest, AfterTheWhistleTheRestOfAShotRollsWithTheBallsOwnFriction)
{
    WideShot(100000, 0);
    // Two entries in, play stops.
    for (int f = 0; f < 4; ++f)
        ball->UpdateBallInfo();
    const M3DXVector3 at = ball->GetPosition();
    sh->m_eMatchState = MATCH_STATE_DECISION;
    ball->UpdateBallInfo();
    // The new path starts where the ball was and is played from its start.
    ASSERT_TRUE(ball->IsBallMoving());
    EXPECT_EQ(FOOTBALL_STATE_SHOOT, ball->GetBallState());
    EXPECT_LE(ball->m_nCurFrame, 1);
    EXPECT_LT(std::hypot((double)ball->m_Trajectory[0].x - at.x, (double)ball->m_Trajectory[0].z - at.z), 3000.0);
    // Each 50 ms entry on the ground keeps (1 - friction x 0.025 s) squared
    // of its step: 0.9604 with the ball's friction of 800 per mille a second.
    const double keep = 1.0 - VarsManager::getVar(kVarGroundFriction) / 1000.0 * 0.025;
    EXPECT_NEAR(keep * keep, GroundStepRatio(0), 0.01);
    // It is built once: further updates out of play only play it.
    const int count = ball->m_nFrameCount;
    const M3DXVector3 last = ball->m_Trajectory[count - 1];
    for (int f = 0; f < 5; ++f)
        ball->UpdateBallInfo();
    EXPECT_EQ(count, ball->m_nFrameCount);
    EXPECT_EQ(last, ball->m_Trajectory[count - 1]);
}

TEST_F(BallAfterWhistleTest, ABallOffTheRoofNettingRollsToAStopAfterTheWhistle)
{
    // Sliding over the roof toward the back of the goal at +x.
    auto slide = [&] {
        ball->ResetStatus();
        M3DXVector3 at(137000, 6401, 2000), v(300, 0, 300);
        ball->SetBallOutTo_Reflect_Net(&at, &v, 1, 0);
        ASSERT_GT(ball->m_nFrameCount, 1);
    };
    // In play it leaves the roof and rolls on at an even pace.
    slide();
    int onRoof = 0;
    for (int f = 0; f < kMaxFrames && ball->IsBallMoving(); ++f) {
        ball->UpdateBallInfo();
        onRoof += ball->IsBallOnNet();
    }
    ASSERT_GT(onRoof, 0);
    const int freeRoll = std::abs(ball->GetPosition().x);
    EXPECT_GT(freeRoll, kGoalLineX + 30 * 2560);

    // After the whistle it slides off the roof as before, then stops.
    slide();
    sh->m_eMatchState = MATCH_STATE_DECISION;
    bool rebuiltOnRoof = false;
    for (int f = 0; f < kMaxFrames && ball->IsBallMoving(); ++f) {
        const bool was = ball->IsBallOnNet();
        const int count = ball->m_nFrameCount;
        ball->UpdateBallInfo();
        rebuiltOnRoof |= was && ball->IsBallOnNet() && count != ball->m_nFrameCount;
    }
    EXPECT_FALSE(rebuiltOnRoof);
    EXPECT_FALSE(ball->IsBallMoving());
    EXPECT_LT(std::abs(ball->GetPosition().x), kGoalLineX + 12 * 2560);
}

TEST_F(BallAfterWhistleTest, OnlyAShotsPathIsBuiltAgainAndOnlyOutOfPlay)
{
    // A shot in play keeps its path.
    WideShot(100000, 0);
    std::vector<M3DXVector3> before(ball->m_Trajectory, ball->m_Trajectory + ball->m_nFrameCount);
    for (int f = 0; f < 3; ++f)
        ball->UpdateBallInfo();
    EXPECT_EQ(before, std::vector<M3DXVector3>(ball->m_Trajectory, ball->m_Trajectory + ball->m_nFrameCount));

    // A pass (built under the ball's own frictions) and a deflection keep
    // theirs after the whistle too.
    for (FOOTBALLSTATE s : {FOOTBALL_STATE_PASS, FOOTBALL_STATE_REFLECT}) {
        ball->ResetStatus();
        sh->m_eMatchState = MATCH_STATE_NORMAL;
        ball->PutDownFootball(100000, 0);
        ball->SetBallOutTo(s, 130000, 20000);
        ASSERT_GT(ball->m_nFrameCount, 1) << s;
        before.assign(ball->m_Trajectory, ball->m_Trajectory + ball->m_nFrameCount);
        sh->m_eMatchState = MATCH_STATE_DECISION;
        EXPECT_FALSE(ball->SettleAfterWhistle()) << s;
        ball->UpdateBallInfo();
        EXPECT_EQ(before, std::vector<M3DXVector3>(ball->m_Trajectory, ball->m_Trajectory + ball->m_nFrameCount))
            << s;
    }

    // A shot put down or held is not moving and has nothing to rebuild.
    ball->ResetStatus();
    sh->m_eMatchState = MATCH_STATE_NORMAL;
    WideShot(100000, 0);
    ball->PutDownFootball(0, 0);
    sh->m_eMatchState = MATCH_STATE_DECISION;
    EXPECT_FALSE(ball->SettleAfterWhistle());
}

}  // namespace
