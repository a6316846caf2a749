// Free running: gait and speed by where the pad points, the gradual turn of
// the heading, limited runs, the pitch and set-piece ranges and the penalty
// area.
#include <cstdlib>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

class RunOnTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        ClearKeyFrameInfo();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        p = t0->GetPlayer(5);
        p->SetAvailable(1);
        _PlayerMove& mv = p->m_Move;
        mv.m_nSpeedRunLow = 150;
        mv.m_nSpeedWalk = 100;
        mv.m_nSpeedStep = 120;
        mv.m_nSpeedRun = 250;
        mv.m_nSpeedFast = 320;
        mv.m_nBackPercent = 60;
        ball.ResetStatus();
        ball.m_nDestFrame = -1;
        ball.m_Status.m_Position = M3DXVector3(-100000, 0, -80000);  // far away, at rest
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SetMatchHost(nullptr);
    }

    void Stand(int x, int z, int dir)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        p->SetRotation(dir * 4096);
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_nBehavior = 0;
        Relate();
    }
    void Relate()
    {
        const M3DXVector3 d = ball.GetPosition() - p->m_Move.m_vPos;
        p->m_Move.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    void Run(int dir, int sprint)
    {
        _State_Param_RunOn rec;
        rec.m_nDir = dir;
        rec.m_nDegree = dir * 4096;
        rec.m_bSprint = (int8_t)sprint;
        p->SetState(PLAYER_STATE_RUNON, &rec);
    }
    // One frame of the run, whether or not a half cycle has completed it.
    void Frame()
    {
        Relate();
        p->m_StateRunOn.Update();
        p->UpdatePosition();
    }

    CHeadlessMatchHost host{33};
    CPlayer* p = nullptr;
};

TEST_F(RunOnTest, GaitAndSpeedFollowWhereThePadPoints)
{
    // Facing +x (4). Walk 100, step 120, run 250, fast 320, backward 60 %.
    const struct {
        int dir, sprint, command, speed, behavior, facing;
    } cases[] = {
        {4, 0, 0, 250, 2, 4},
        {4, 1, 0, 320, 3, 4},
        {6, 1, 0, 320, 3, 6},   // within 2 directions: runs, facing the pad
        {2, 0, 0, 250, 2, 2},
        {8, 1, 0, 120, 12, 4},  // 4 to the right: side step, still facing +x
        {10, 0, 0, 120, 12, 4},
        {0, 1, 0, 120, 11, 4},  // 4 to the left
        {14, 0, 0, 120, 11, 4},
        {12, 0, PLAYER_COMMAND_INPUTHANDLE, 60, 14, 4},  // behind: step back at 60 % of the walk
        {11, 0, PLAYER_COMMAND_GETBALL, 60, 14, 4},
        {12, 1, PLAYER_COMMAND_RUNTO, 150, 15, 4},       // other commands run backward
    };
    for (const auto& c : cases) {
        Stand(0, 0, 4);
        p->m_Move.m_nCommand = c.command;
        Run(c.dir, c.sprint);
        EXPECT_FALSE(p->m_StateRunOn.IsComplete()) << c.dir;
        EXPECT_EQ(c.speed, p->m_Move.m_nSpeed) << c.dir << " " << c.sprint;
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.dir << " " << c.sprint;
        EXPECT_EQ(c.facing, p->m_Move.m_nDir) << c.dir;
        // The velocity heads for the pad direction, never faster than the run.
        // Turning runs start along the old heading; the others head for the pad.
        const M3DXVector3& v = p->m_Move.m_vVelocity;
        const int heading = c.facing != 4 && c.behavior <= 3 ? 4 : c.dir;
        const M3DXVector3 want = CVectorHelper::Vec3FromDirAndLen(std::min(c.speed, 250), heading);
        EXPECT_NEAR(want.x, v.x, 2) << c.dir;
        EXPECT_NEAR(want.z, v.z, 2) << c.dir;
    }
}

TEST_F(RunOnTest, TheHeadingTurnsAboutTenDegreesAFrameThenHoldsTheTarget)
{
    Stand(0, 0, 4);
    Run(6, 0);  // 45 degrees to the right
    EXPECT_EQ(1, p->m_StateRunOn.m_bTurning);
    int last = p->m_Move.m_nAngle;
    EXPECT_EQ(4 * 4096, last);  // the body starts on the old heading
    int frames = 0;
    while (p->m_StateRunOn.m_bTurning && frames < 20) {
        Frame();
        const int a = p->m_Move.m_nAngle;
        // 0.17257284 radians are 1,798 angle units.
        if (p->m_StateRunOn.m_bTurning) {
            EXPECT_NEAR(1798, a - last, 3) << frames;
        }
        EXPECT_GT(a, last);
        last = a;
        ++frames;
    }
    EXPECT_EQ(5, frames);  // 8,192 units: four full steps and the snap
    EXPECT_EQ(6 * 4096, p->m_Move.m_nAngle);
    EXPECT_EQ(6, p->m_Move.m_nDir);
    Frame();
    EXPECT_EQ(6 * 4096, p->m_Move.m_nAngle);
    const M3DXVector3& v = p->m_Move.m_vVelocity;
    EXPECT_NEAR(250, CVectorHelper::Distance(v.x, v.z), 2);
    EXPECT_EQ(6, CVectorHelper::DirFromCoordinate(v.x, v.z));
}

TEST_F(RunOnTest, ALimitedRunStopsAtItsLimit)
{
    // The player may not pass A (x = 10,000) on the side away from B.
    _State_Param_RunOn rec;
    rec.m_nDir = 12;
    rec.m_bLimited = 1;
    rec.m_vLimitA = M3DXVector3(10000, 0, 0);
    rec.m_vLimitB = M3DXVector3(20000, 0, 0);
    // Already beyond A: waits at once.
    Stand(9000, 0, 12);
    p->SetState(PLAYER_STATE_RUNON, &rec);
    EXPECT_TRUE(p->m_StateRunOn.IsComplete());
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
    EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
    // Between A and B: runs toward A and stops once past it.
    Stand(11000, 0, 12);
    p->SetState(PLAYER_STATE_RUNON, &rec);
    ASSERT_EQ(&p->m_StateRunOn, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunOn.IsComplete());
    int frames = 0;
    while (p->m_pCurState == &p->m_StateRunOn && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(&p->m_StateWait, p->m_pCurState);
    EXPECT_LT(p->m_Move.m_vPos.x, 10000);
    EXPECT_GT(p->m_Move.m_vPos.x, 10000 - 250);
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
}

TEST_F(RunOnTest, RangesOfThePitchAndOfAnOpponentsSetPiece)
{
    // Inside the pitch's run range.
    // (The state runs before the movement step: each state update puts the
    // player back in range.)
    Stand(137500, 88000, 4);
    Run(4, 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    p->m_StateRunOn.Update();
    EXPECT_EQ(137728, p->m_Move.m_vPos.x);
    Stand(-137500, -88400, 0);
    Run(0, 0);
    for (int i = 0; i < 10; ++i)
        Frame();
    p->m_StateRunOn.Update();
    EXPECT_EQ(-88576, p->m_Move.m_vPos.z);

    // An opponent takes a free kick: a player running at the ball is held
    // on the 22,400 circle around it.
    share->m_eMatchState = 8;
    share->m_ePlacementState = 3;
    share->m_pSetPieceTaker = t1->GetPlayer(7);
    ball.m_Status.m_Position = M3DXVector3(40000, 0, 0);
    Stand(10000, 0, 4);
    Run(4, 0);
    for (int i = 0; i < 100; ++i)
        Frame();
    p->m_StateRunOn.Update();
    const M3DXVector3 d = p->m_Move.m_vPos - ball.GetPosition();
    EXPECT_NEAR(22400, CVectorHelper::Distance(d.x, d.z), 2);
    EXPECT_LT(p->m_Move.m_vPos.x, 40000);
    // A team-mate's set piece does not hold him off.
    share->m_pSetPieceTaker = t0->GetPlayer(7);
    Stand(10000, 0, 4);
    Run(4, 0);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_GT(p->m_Move.m_vPos.x, 40000 - 22400 + 5000);
}

TEST_F(RunOnTest, DuringAPenaltyNobodyRunsIntoTheArea)
{
    share->m_eMatchState = PLAYER_MATCHSTATE_PENALTY;
    for (int side : {1, -1}) {
        ball.m_Status.m_Position = M3DXVector3(side * 104000, 0, 0);
        Stand(side * 85000, 3000, side > 0 ? 4 : 12);
        Run(side > 0 ? 4 : 12, 1);
        for (int i = 0; i < 60; ++i) {
            Relate();
            p->m_StateRunOn.Update();
            EXPECT_LE(side * p->m_Move.m_vPos.x, 92160) << i;
            p->UpdatePosition();
        }
        p->m_StateRunOn.Update();
        EXPECT_EQ(side * 92160, p->m_Move.m_vPos.x);
    }
}

}  // namespace
