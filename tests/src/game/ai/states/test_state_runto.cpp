// Running to a destination: finishing at once, pausing under a turn and
// resuming, speeds and gaits, and arriving exactly on the destination.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/PlayerFixture.h"

namespace {

class RunToTest : public PlayerTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        PlayerTest::SetUp();
        p->m_Move.m_nSpeedRunLow = 150;
        p->m_Move.m_nSpeedStep = 120;
        p->m_Move.m_nBackPercent = 60;
        Face(4);  // +x
        // The ball lies far from the runs, so that it never bounces off him.
        ball.SetPosition(M3DXVector3(0, 0, 90000));
    }
    void TearDown() override { SetMatchHost(nullptr); }

    void Face(int dir)
    {
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir << 12);
    }
    void Run(const M3DXVector3& dest, int mode, int gait, int autoTurn)
    {
        _State_Param_RunTo rec;
        rec.m_nSpeedMode = mode;
        rec.m_nGait = gait;
        rec.m_bAutoTurn = autoTurn;
        rec.m_vDest = dest;
        p->SetState(PLAYER_STATE_RUNTO, &rec);
    }
    // One frame of the state and the movement, as the device runs them.
    void Frame()
    {
        p->UpdateState();
        p->UpdatePosition();
    }

    CHeadlessMatchHost host{33};
};

TEST_F(RunToTest, ADestinationAtThePlayerFinishesInStart)
{
    const M3DXVector3 at(5000, 0, -7000);
    p->SetPosition(at);
    for (int autoTurn = 0; autoTurn < 2; ++autoTurn) {
        Run(M3DXVector3(5000, 300, -7000), 0, 1, autoTurn);  // height does not count
        EXPECT_TRUE(p->m_StateRunTo.IsComplete());
        EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
        EXPECT_EQ(0, p->m_Move.m_nSpeed);
        EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
        Frame();
        EXPECT_EQ(at, p->m_Move.m_vPos);
    }
}

TEST_F(RunToTest, AFarTurnPausesTheRunAndTheResumeContinuesIt)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    Face(0);  // facing -z; the destination lies along +x
    const M3DXVector3 dest(20000, 0, 0);
    Run(dest, 0, 0, 1);
    // The run asked for a turn toward its destination and waits under it.
    ASSERT_EQ(&p->m_StateTurnOn, p->m_pCurState);
    EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nState);
    EXPECT_TRUE(p->m_StateRunTo.m_bPaused);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(4, p->m_StateTurnOn.m_nTargetDir);
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_StateTurnOn.m_nResumeState);

    // The turn ends facing the destination and hands the run back.
    Face(4);
    p->ResumeState(PLAYER_STATE_RUNTO);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nPrevState);
    EXPECT_FALSE(p->m_StateRunTo.m_bPaused);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(dest, p->m_StateRunTo.GetDestination());
    EXPECT_EQ(250, p->m_Move.m_nSpeed);
    Frame();
    EXPECT_GT(p->m_Move.m_vPos.x, 0);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
}

TEST_F(RunToTest, ATurnCloseToTheDestinationFinishesInstead)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    Face(0);
    Run(M3DXVector3(1200, 0, 0), 0, 0, 1);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_TRUE(p->m_StateRunTo.IsComplete());
}

TEST_F(RunToTest, GaitsAndOffsetsChooseSpeedAndBehaviour)
{
    // Facing +x. Speeds: walk 100, low run 150, step 120, run 250, fast 320,
    // backward 60 %.
    const struct {
        int mode, gait, autoTurn, dx, dz, speed, behavior;
    } cases[] = {
        {0, 0, 0, 20000, 0, 250, 2},     // run
        {0, 2, 0, 20000, 0, 250, 2},     // steady run
        {0, 1, 0, 20000, 0, 320, 3},     // sprint
        {0, 3, 0, 20000, 0, 150, 1},     // walk: the low run speed
        {1, 200, 0, 20000, 0, 200, 2},   // a given speed
        {1, 110, 0, 20000, 0, 150, 1},   // ... at least the low run speed; step forward (13) plays as a walk
        {1, 400, 0, 20000, 0, 320, 3},   // ... at most the fast speed
        {0, 0, 0, 0, 20000, 120, 12},    // 4 directions to the right: side step
        {0, 0, 0, 0, -20000, 120, 11},   // 4 to the left
        {0, 0, 0, -20000, 0, 150, 15},   // behind: run backward at 60 % of the run speed
        {0, 2, 0, -20000, 0, 72, 14},    // steady gait behind: step back at 60 % of the step speed
        {0, 1, 1, 20000, 1000, 320, 3},  // auto-turn straight ahead
        {7, 0, 1, 20000, 0, 320, 3},     // any other mode: fast
    };
    for (const auto& c : cases) {
        p->SetPosition(M3DXVector3(0, 0, 0));
        p->m_Move.m_vVelocity = M3DXVector3(0, 0, 0);
        Face(4);
        Run(M3DXVector3(c.dx, 0, c.dz), c.mode, c.gait, c.autoTurn);
        EXPECT_FALSE(p->m_StateRunTo.IsComplete()) << c.mode << " " << c.gait << " " << c.dx << "," << c.dz;
        EXPECT_EQ(c.speed, p->m_Move.m_nSpeed) << c.mode << " " << c.gait << " " << c.dx << "," << c.dz;
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.mode << " " << c.gait << " " << c.dx << "," << c.dz;
        // The velocity points at the destination, never faster than the run speed.
        const M3DXVector3& v = p->m_Move.m_vVelocity;
        EXPECT_NEAR(std::min(c.speed, 250), CVectorHelper::Distance(v.x, v.z), 2);
        EXPECT_GE((int64_t)v.x * c.dx + (int64_t)v.z * c.dz, 0);
    }
}

TEST_F(RunToTest, ReachesTheDestinationAtItsSpeedAndStopsOnIt)
{
    // Frames of 33 ms move speed x 33 / 50 units.
    const struct {
        int mode, gait, step;
        M3DXVector3 dest;
        int dir;
    } cases[] = {
        {0, 0, 165, M3DXVector3(20000, 0, 0), 4},       // run speed 250
        {0, 3, 99, M3DXVector3(0, 0, 12345), 8},        // walk: low run speed 150
        {1, 200, 132, M3DXVector3(-15000, 0, 0), 12},   // a given speed of 200
        {0, 2, 165, M3DXVector3(-9000, 0, -9000), 14},  // steady run
    };
    for (const auto& c : cases) {
        const M3DXVector3 start(1000, 0, 2000);
        p->SetPosition(start);
        p->m_Move.m_vVelocity = M3DXVector3(0, 0, 0);
        Face(c.dir);
        const M3DXVector3 dest = start + c.dest;
        Run(dest, c.mode, c.gait, 0);
        const int dist = CVectorHelper::Distance(c.dest.x, c.dest.z);
        int frames = 0;
        int maxStep = 0;
        while (!p->m_StateRunTo.IsComplete() && frames < 2000) {
            const M3DXVector3 before = p->m_Move.m_vPos;
            Frame();
            const int step = CVectorHelper::Distance(p->m_Move.m_vPos.x - before.x, p->m_Move.m_vPos.z - before.z);
            if (!p->m_StateRunTo.IsComplete()) {
                EXPECT_NEAR(c.step, step, 2) << frames;
                maxStep = std::max(maxStep, step);
            }
            ++frames;
        }
        ASSERT_TRUE(p->m_StateRunTo.IsComplete()) << c.gait;
        EXPECT_EQ(dest, p->m_Move.m_vPos);
        EXPECT_EQ(0, p->m_Move.m_nSpeed);
        EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
        // Arrival needs about dist / step frames; it snaps on within the last
        // few steps, never waiting for an overshoot to come back.
        EXPECT_GE(frames, dist / c.step - 8) << c.gait;
        EXPECT_LE(frames, dist / c.step + 2) << c.gait;
        // Standing on the destination, further frames leave him there.
        Frame();
        EXPECT_EQ(dest, p->m_Move.m_vPos);
    }
}

TEST_F(RunToTest, AnOvershootIsPutBackOnTheDestination)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    Run(M3DXVector3(20000, 0, 0), 0, 0, 0);
    // The player has passed the destination during the last step.
    p->m_Move.m_vPrevPos = M3DXVector3(19900, 0, 0);
    p->m_Move.m_vPos = M3DXVector3(20100, 0, 0);
    p->UpdateState();
    EXPECT_TRUE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(M3DXVector3(20000, 0, 0), p->m_Move.m_vPos);
}

TEST_F(RunToTest, ASharpTurnAboveWalkingSpeedBrakesFirst)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    Run(M3DXVector3(40000, 0, 0), 0, 0, 1);
    ASSERT_EQ(&p->m_StateRunTo, p->m_pCurState);
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_EQ(250, p->m_Move.m_nSpeed);
    // The destination swings round behind the runner.
    M3DXVector3 behind(-40000, 0, 0);
    p->m_StateRunTo.m_vDest = behind;
    p->UpdateState();
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_EQ(150, p->m_Move.m_nSpeed);
    EXPECT_EQ(1, p->m_StateRunTo.m_bSlowingDown);
}

TEST_F(RunToTest, ModifyDestinationKeepsTheRunGoing)
{
    p->SetPosition(M3DXVector3(0, 0, 0));
    Run(M3DXVector3(20000, 0, 0), 0, 0, 0);
    Frame();
    const M3DXVector3 start = p->m_StateRunTo.m_vStartPos;
    M3DXVector3 dest(30000, 500, 2000);
    p->m_StateRunTo.ModifyDestination(&dest);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(M3DXVector3(30000, 0, 2000), p->m_StateRunTo.GetDestination());
    EXPECT_EQ(M3DXVector3(30000, 0, 2000), p->m_Move.m_vDest);
    EXPECT_EQ(start, p->m_StateRunTo.m_vStartPos);
    // Without a job the new destination is sprinted to, facing it.
    EXPECT_EQ(1, p->m_StateRunTo.m_nGait);
    EXPECT_EQ(1, p->m_StateRunTo.m_bAutoTurn);
    EXPECT_EQ(3, p->GetBehavior());
}

// A run that reaches its destination sets the player on it, and that is the
// frame's step: a run the next command starts in the same frame (a presser
// turned chaser) moves him only by what is left of a step, never a second
// step on top of the first. The frames after it run at the full step.
TEST_F(RunToTest, ARunStartedInTheFrameOfArrivalTakesOnlyTheRestOfTheStep)
{
    const int kStep = 165;  // run speed 250 over 33 ms
    const struct {
        int left;  // distance to the destination when the arriving frame starts
        int rest;  // what the new run moves him in that frame
    } cases[] = {
        {700, 0},  // set on from well beyond a step: nothing left
        {400, 0},
        {100, kStep - 100},  // a short last step: the new run takes the rest
    };
    for (const auto& c : cases) {
        const M3DXVector3 dest(20000, 0, 0);
        p->SetPosition(M3DXVector3(0, 0, 0));
        Face(4);
        Run(dest, 0, 0, 0);
        for (int i = 0; i < 5; ++i)
            Frame();
        ASSERT_EQ(250, p->m_Move.m_nSpeed);
        const M3DXVector3 from(dest.x - c.left, 0, 0);
        p->m_Move.m_vPos = from;
        p->m_Move.m_vPrevPos = M3DXVector3(from.x - kStep, 0, 0);
        p->UpdateState();
        ASSERT_TRUE(p->m_StateRunTo.IsComplete()) << c.left;
        ASSERT_EQ(dest, p->m_Move.m_vPos) << c.left;
        // The next job sends him on in the same frame.
        Run(M3DXVector3(60000, 0, 0), 0, 0, 0);
        ASSERT_EQ(250, p->m_Move.m_nSpeed) << c.left;
        p->UpdatePosition();
        const int step = p->m_Move.m_vPos.x - from.x;
        EXPECT_NEAR(c.left + c.rest, step, 2) << c.left;
        EXPECT_LE(step, std::max(c.left, kStep) + 2) << c.left;
        EXPECT_EQ(0, p->m_Move.m_vPos.z) << c.left;
        // The following frames run at the full step again.
        const int x = p->m_Move.m_vPos.x;
        Frame();
        EXPECT_NEAR(kStep, p->m_Move.m_vPos.x - x, 2) << c.left;
    }
}

}  // namespace
