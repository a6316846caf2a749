// Running with the ball: the dribble push (power and friction by ability and
// speed, fast and normal, never outside open play), the fast-dribble rule,
// the run after the pushed ball, and the side dribble's steps.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/match/input/PadTestHost.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"
#include "tests/src/game/scene/AnimTestSource.h"

namespace {

class DribbleTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        ClearKeyFrameInfo();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            t0->m_LineUp[i].squadRecord = (uint8_t)i;
        p = t0->GetPlayer(5);
        p->SetAvailable(1);
        p->SetupPlayerDataBaseAndStatistic(5);
        ability = t0->m_PlayerAbility[5];
        lib.Initialize(&clips);  // every clip 14 frames long
        p->SetAnimationLibrary(&lib);
        _PlayerMove& mv = p->m_Move;
        mv.m_nSpeedRunLow = 150;
        mv.m_nSpeedWalk = 100;
        mv.m_nSpeedStep = 120;
        mv.m_nSpeedRun = 644;
        mv.m_nSpeedFast = 800;
        mv.m_nSpeedFastBall = 700;
        ability[2] = 60;
        ability[11] = 60;
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SetMatchHost(nullptr);
    }

    // The player at (x, z) facing dir, holding the ball that lies at b.
    void Hold(int x, int z, int dir, const M3DXVector3& b)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        p->SetRotation(dir * 4096);
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_fSpeed = 0.0f;
        ball.ResetStatus();
        ball.m_Status.m_Position = b;
        ball.m_Status.m_PrevPosition = b;
        share->m_pBallOwner = p;
        Relate();
    }
    // The ball relation the team manager refreshes before the players run.
    void Relate()
    {
        const M3DXVector3 d = ball.GetPosition() - p->m_Move.m_vPos;
        p->m_Move.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    // A CPU dribble command with the fast flag, as the dribble pool gives it.
    void DribbleCommand(int fast)
    {
        p->m_Move.m_nCommand = PLAYER_COMMAND_DRIBBLE;
        p->m_CmdDribble.m_nRunType = (int8_t)fast;
    }
    // Length of the ball path's step from entry i to i + 1.
    int PathStep(int i) const
    {
        const M3DXVector3 d = ball.m_Trajectory[i + 1] - ball.m_Trajectory[i];
        return CVectorHelper::Distance(d.x, d.z);
    }
    void Frame()
    {
        ball.UpdateBallInfo();
        Relate();
        p->UpdateState();
        p->UpdatePosition();
    }

    CHeadlessMatchHost host{33};
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
    CPlayer* p = nullptr;
    uint8_t* ability = nullptr;
};

TEST_F(DribbleTest, NormalPushPowerAndFrictionFollowDribbleAbilityAndRunSpeed)
{
    // 82 x (c x run / 700) / 100 with c = 780, less 3.5 per 10 points of
    // ability 11 above 60 at 50 % influence; friction 56 slows the ball by
    // 56 x 45 / 100 = 25 per entry.
    const struct {
        int dribble, run, power;
    } cases[] = {
        {0, 644, 587}, {40, 644, 587}, {60, 644, 587}, {80, 644, 561}, {99, 644, 537}, {60, 700, 639}, {60, 0, 0},
    };
    for (const auto& c : cases) {
        ability[11] = (uint8_t)c.dribble;
        p->m_Move.m_nSpeedRun = (uint16_t)c.run;
        Hold(1000, 0, 4, M3DXVector3(1500, 0, 0));
        p->SetAfterFastDribbled();
        const int kicks = ball.m_Status.m_nKickCounter;
        p->m_StateRunToWithBall.SendBallDribble(4, 0, 0, -1);
        EXPECT_EQ(kicks + 1, ball.m_Status.m_nKickCounter);
        EXPECT_EQ(FOOTBALL_STATE_DRIBBLE, ball.GetBallState());
        EXPECT_EQ(c.power, ball.m_KickArgs[3]) << c.dribble << " " << c.run;
        // Aimed 4,096 from the ball along the direction.
        EXPECT_EQ(1500 + 4096, ball.m_KickArgs[0]);
        EXPECT_EQ(0, ball.m_KickArgs[1]);
        if (c.power > 0) {
            EXPECT_EQ(25, PathStep(1) - PathStep(2)) << c.dribble;
            EXPECT_EQ(25, PathStep(2) - PathStep(3)) << c.dribble;
        }
        EXPECT_FALSE(p->IsAfterFastDribbled());
    }
}

TEST_F(DribbleTest, FastPushUsesSpeedAndMarksThePlayer)
{
    // 84 x (e + fast-with-ball speed + g) / 100, scaled by how fast he runs
    // against his target speed; friction 56.
    const struct {
        int dribble, speed, vel, target, power;
    } cases[] = {
        {60, 60, 700, 700, 663},   // e 60, g 30: 84 x 790 / 100
        {80, 60, 700, 700, 646},   // e = 2 x (30 - 10) = 40
        {60, 80, 700, 700, 656},   // g = 3 x (40 - 10) / 4 = 22
        {60, 60, 350, 700, 331},   // half his target speed: half the push
    };
    for (const auto& c : cases) {
        ability[11] = (uint8_t)c.dribble;
        ability[2] = (uint8_t)c.speed;
        Hold(1000, 0, 4, M3DXVector3(1500, 0, 0));
        DribbleCommand(1);
        p->m_Move.m_vVelocity = M3DXVector3(c.vel, 0, 0);
        p->m_Move.m_nSpeed = c.target;
        p->m_StateRunToWithBall.SendBallDribble(4, 1, 0, -1);
        EXPECT_EQ(c.power, ball.m_KickArgs[3]) << c.dribble << " " << c.speed << " " << c.vel;
        EXPECT_EQ(25, PathStep(1) - PathStep(2));
        EXPECT_TRUE(p->IsAfterFastDribbled());
    }
    // Asked fast without the fast rule (the command's flag is clear): normal.
    p->ClearAfterFastDribbled();
    Hold(1000, 0, 4, M3DXVector3(1500, 0, 0));
    DribbleCommand(0);
    p->m_StateRunToWithBall.SendBallDribble(4, 1, 0, -1);
    EXPECT_EQ(587, ball.m_KickArgs[3]);
    EXPECT_FALSE(p->IsAfterFastDribbled());
}

TEST_F(DribbleTest, NoPushAndNoFastDribbleOutsideOpenPlay)
{
    for (int state : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18}) {
        share->m_eMatchState = state;
        Hold(1000, 0, 4, M3DXVector3(1500, 0, 0));
        DribbleCommand(1);
        const int kicks = ball.m_Status.m_nKickCounter;
        for (int fast = 0; fast < 2; ++fast) {
            p->m_StateRunToWithBall.SendBallDribble(4, (signed char)fast, 0, -1);
            EXPECT_EQ(kicks, ball.m_Status.m_nKickCounter) << state;
            EXPECT_EQ(FOOTBALL_STATE_NONE, ball.GetBallState()) << state;
            EXPECT_EQ(M3DXVector3(1500, 0, 0), ball.GetPosition()) << state;
        }
        EXPECT_FALSE(p->m_StateRunToWithBall.IsFastRunAllowed()) << state;
        // A running dribble outside open play runs at the run speed.
        _State_Param_RunToWithBall rec;
        rec.m_bFast = 1;
        rec.m_vDest = M3DXVector3(40000, 0, 0);
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
        EXPECT_EQ(644, p->m_Move.m_nSpeed) << state;
        EXPECT_EQ(2, p->GetBehavior()) << state;
    }
}

TEST_F(DribbleTest, TheFastRule)
{
    // A CPU dribbler runs fast only under a fast dribble command.
    const struct {
        int command, fast, speed, behavior;
    } cases[] = {
        {PLAYER_COMMAND_DRIBBLE, 1, 700, 3},
        {PLAYER_COMMAND_DRIBBLE, 0, 644, 2},
        {PLAYER_COMMAND_GETBALL, 1, 644, 2},
    };
    for (const auto& c : cases) {
        Hold(1000, 0, 4, M3DXVector3(6000, 0, 0));
        p->m_Move.m_nCommand = c.command;
        p->m_CmdDribble.m_nRunType = (int8_t)c.fast;
        _State_Param_RunToWithBall rec;
        rec.m_bFast = 1;
        rec.m_vDest = M3DXVector3(40000, 0, 0);
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
        EXPECT_EQ(c.speed, p->m_Move.m_nSpeed) << c.command << " " << c.fast;
        EXPECT_EQ(c.behavior, p->GetBehavior()) << c.command << " " << c.fast;
        // He runs toward where the ball stops, at most at the run speed.
        const M3DXVector3& v = p->m_Move.m_vVelocity;
        EXPECT_GT(v.x, 0);
        EXPECT_NEAR(644, CVectorHelper::Distance(v.x, v.z), 2);
    }
    // After a fast push the rule holds while the ball is far, and the mark
    // goes once the ball is back within 2,559.
    Hold(1000, 0, 4, M3DXVector3(6000, 0, 0));
    DribbleCommand(0);
    p->SetAfterFastDribbled();
    EXPECT_TRUE(p->m_StateRunToWithBall.IsFastRunAllowed());
    EXPECT_TRUE(p->IsAfterFastDribbled());
    ball.m_Status.m_Position = M3DXVector3(3000, 0, 0);
    EXPECT_FALSE(p->m_StateRunToWithBall.IsFastRunAllowed());
    EXPECT_FALSE(p->IsAfterFastDribbled());
}

TEST_F(DribbleTest, LosingTheBallOrATackleEndsTheRun)
{
    Hold(1000, 0, 4, M3DXVector3(6000, 0, 0));
    p->m_Move.m_nCommand = PLAYER_COMMAND_LOSEBALLINERTIA;
    _State_Param_RunToWithBall rec;
    rec.m_vDest = M3DXVector3(40000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    EXPECT_TRUE(p->m_StateRunToWithBall.IsComplete());
    EXPECT_EQ(0, ball.m_Status.m_nKickCounter);

    DribbleCommand(0);
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    ASSERT_FALSE(p->m_StateRunToWithBall.IsComplete());
    share->m_pBallOwner = nullptr;
    p->m_Move.m_nSpecialDribbleCount = 3;
    p->UpdateState();
    EXPECT_TRUE(p->m_StateRunToWithBall.IsComplete());
    EXPECT_EQ(0, p->m_Move.m_nSpecialDribbleCount);
}

TEST_F(DribbleTest, AHighBallComingDownNearTheDribblerStopsHim)
{
    const struct {
        int dist, height;
        bool waits;
    } cases[] = {{5000, 3000, true}, {10240, 2400, true}, {12000, 3000, false}, {5000, 2304, false}};
    for (const auto& c : cases) {
        Hold(0, 0, 4, M3DXVector3(c.dist, 0, 0));
        DribbleCommand(0);
        _State_Param_RunToWithBall rec;
        rec.m_vDest = M3DXVector3(40000, 0, 0);
        p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
        ASSERT_FALSE(p->m_StateRunToWithBall.IsComplete());
        ball.m_Status.m_Position.y = c.height;
        p->UpdateState();
        if (c.waits) {
            EXPECT_EQ(0, p->m_Move.m_nSpeed) << c.dist;
            EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity) << c.dist;
            EXPECT_EQ(0, p->GetBehavior()) << c.dist;
        } else {
            EXPECT_NE(0, p->m_Move.m_nSpeed) << c.dist;
        }
    }
}

TEST_F(DribbleTest, ACPUDribblerPushesRunsAfterTheBallAndPushesAgain)
{
    // Standing with the ball at his feet, the run starts with a push along
    // the facing toward the destination.
    Hold(0, 0, 4, M3DXVector3(600, 0, 0));
    DribbleCommand(0);
    _State_Param_RunToWithBall rec;
    rec.m_vDest = M3DXVector3(60000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    ASSERT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
    EXPECT_EQ(1, ball.m_Status.m_nKickCounter);
    EXPECT_EQ(FOOTBALL_STATE_DRIBBLE, ball.GetBallState());
    EXPECT_EQ(587, ball.m_KickArgs[3]);
    EXPECT_FALSE(p->m_StateRunToWithBall.IsComplete());
    // He runs after it and, when it is within reach again, pushes it on and
    // completes for his command to start the next run.
    int frames = 0;
    while (!p->m_StateRunToWithBall.IsComplete() && frames < 200) {
        Frame();
        ++frames;
        EXPECT_EQ(0, p->m_Move.m_vVelocity.y);
        EXPECT_EQ(2, p->GetBehavior());
    }
    ASSERT_TRUE(p->m_StateRunToWithBall.IsComplete()) << frames;
    EXPECT_GT(frames, 3);
    EXPECT_EQ(2, ball.m_Status.m_nKickCounter);
    EXPECT_EQ(FOOTBALL_STATE_DRIBBLE, ball.GetBallState());
    EXPECT_GT(p->m_Move.m_vPos.x, 1500);
    EXPECT_EQ(0, p->m_Move.m_vPos.z);
    // The second push goes on along the facing.
    EXPECT_GT(ball.m_KickArgs[0], p->m_Move.m_vPos.x);
    EXPECT_EQ(0, ball.m_KickArgs[1]);
}

TEST_F(DribbleTest, ABallOffHisLineMakesHimTurnToItAndTheRunResumesAfterTheTurn)
{
    // Running along +x; the ball lies 3,000 to his right (+z).
    Hold(0, 0, 4, M3DXVector3(0, 0, 3000));
    p->m_Move.m_fSpeed = 644.0f;
    p->m_Move.m_vVelocity = M3DXVector3(644, 0, 0);
    DribbleCommand(0);
    _State_Param_RunToWithBall rec;
    rec.m_vDest = M3DXVector3(40000, 0, 3000);
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &rec);
    ASSERT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nState);
    EXPECT_EQ(8, p->m_StateTurnOn.m_nTargetDir);
    EXPECT_EQ(PLAYER_STATE_RUNTOWITHBALL, p->m_StateTurnOn.m_nResumeState);
    EXPECT_TRUE(p->m_StateRunToWithBall.m_bPaused);
    EXPECT_FALSE(p->m_StateRunToWithBall.IsComplete());
    // The turn hands the run back: it runs after the ball again.
    p->SetRotation(8 * 4096);
    p->ResumeState(PLAYER_STATE_RUNTOWITHBALL);
    EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunToWithBall.m_bPaused);
    EXPECT_FALSE(p->m_StateRunToWithBall.IsComplete());
    EXPECT_EQ(M3DXVector3(40000, 0, 3000), p->m_StateRunToWithBall.m_vDest);
    EXPECT_EQ(644, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(0, 0, 644), p->m_Move.m_vVelocity);
}

// The side dribble: pushes across the body along facing -/+ 4, three steps
// at most, then the turn to run along the side or the end facing it.
class DribbleSideTest : public DribbleTest {
protected:
    struct Push {
        int length;  // from the player to the kick's target
        int dir;     // its direction
    };
    // Runs the side dribble to its end; the ball is put at the player's
    // feet (along the side) at the start of every cycle when keepBall.
    std::vector<Push> RunSide(bool keepBall, int* frames)
    {
        std::vector<Push> pushes;
        CPlayerState_DribbleSide& s = p->m_StateDribbleSide;
        int n = 0, lastStep = -1;
        while (p->m_pCurState == &s && !s.IsComplete() && n < 200) {
            if (keepBall && s.m_nElapsedMs == 0 && s.m_nStep != lastStep) {
                lastStep = s.m_nStep;
                const M3DXVector3 at = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(300, s.m_nSideDir);
                ball.ResetStatus();
                ball.m_nDestFrame = -1;
                ball.m_Status.m_Position = at;
                ball.m_Status.m_PrevPosition = at;
            }
            ball.UpdateBallInfo();
            Relate();
            const M3DXVector3 from = p->m_Move.m_vPos;
            const int before = ball.m_Status.m_nKickCounter;
            p->UpdateState();
            if (ball.m_Status.m_nKickCounter != before) {
                const int dx = ball.m_KickArgs[0] - from.x, dz = ball.m_KickArgs[1] - from.z;
                pushes.push_back({CVectorHelper::Distance(dx, dz), CVectorHelper::DirFromCoordinate(dx, dz)});
            }
            p->UpdatePosition();
            ++n;
        }
        *frames = n;
        return pushes;
    }
};

TEST_F(DribbleSideTest, StartChoosesTheSideAndPushesAcross)
{
    const struct {
        int left, facing, behavior, side;
    } cases[] = {{1, 4, 78, 0}, {0, 4, 79, 8}, {1, 2, 78, 14}, {0, 14, 79, 2}};
    for (const auto& c : cases) {
        Hold(0, 0, c.facing, CVectorHelper::Vec3FromDirAndLen(400, c.facing));
        _State_Param_DribbleSide rec;
        rec.m_bLeft = (int8_t)c.left;
        p->SetState(PLAYER_STATE_DRIBBLESIDE, &rec);
        const CPlayerState_DribbleSide& s = p->m_StateDribbleSide;
        EXPECT_EQ(c.behavior, p->GetBehavior());
        EXPECT_EQ(c.side, s.m_nSideDir);
        EXPECT_EQ(1, s.m_nStep);
        EXPECT_EQ(13, s.m_nCycleFrames);  // the 14-frame side clip - 1
        // Low run speed x half a cycle along the side.
        EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
        const M3DXVector3 want = CVectorHelper::Vec3FromDirAndLen(150 * 6, c.side);
        EXPECT_EQ(want.x, ball.m_KickArgs[0]) << c.facing;
        EXPECT_EQ(want.z, ball.m_KickArgs[1]) << c.facing;
        EXPECT_EQ(0, ball.m_KickArgs[2]);  // no percentage of the length
    }
}

TEST_F(DribbleSideTest, WithTheBallAtHisFeetThreeStepsThenTheTurnToRunAlongTheSide)
{
    Hold(0, 0, 4, M3DXVector3(300, 0, 0));
    _State_Param_DribbleSide rec;
    rec.m_bLeft = 1;
    p->SetState(PLAYER_STATE_DRIBBLESIDE, &rec);
    int frames = 0;
    const std::vector<Push> pushes = RunSide(true, &frames);
    ASSERT_GE(pushes.size(), 3u);
    // Steps 1 and 2 push a cycle of walking across (13 x 100), step 3 4,800.
    EXPECT_EQ(1300, pushes[0].length);
    EXPECT_EQ(1300, pushes[1].length);
    EXPECT_EQ(4800, pushes[2].length);
    for (const Push& q : pushes)
        EXPECT_EQ(0, q.dir);
    EXPECT_TRUE(p->m_StateDribbleSide.IsComplete());
    EXPECT_EQ(0, p->m_Move.m_nDir);
    EXPECT_EQ(0, p->m_Move.m_nAngle);
    EXPECT_LT(frames, 200);
}

TEST_F(DribbleSideTest, WithoutTheBallTheCycleEndsFacingTheSide)
{
    Hold(0, 0, 4, M3DXVector3(300, 0, 0));
    _State_Param_DribbleSide rec;
    rec.m_bLeft = 0;
    p->SetState(PLAYER_STATE_DRIBBLESIDE, &rec);
    ball.ResetStatus();
    ball.m_nDestFrame = -1;
    ball.m_Status.m_Position = M3DXVector3(50000, 0, -50000);
    int frames = 0;
    const std::vector<Push> pushes = RunSide(false, &frames);
    EXPECT_TRUE(pushes.empty());
    EXPECT_TRUE(p->m_StateDribbleSide.IsComplete());
    EXPECT_EQ(CPlayerState_DribbleSide::kEndStep, p->m_StateDribbleSide.m_nStep);
    EXPECT_EQ(8, p->m_Move.m_nDir);
    EXPECT_EQ(8 * 4096, p->m_Move.m_nAngle);
}

// A human's fast dribble needs the sprint key together with a direction.
class HumanDribbleTest : public PadMatchTest {};

TEST_F(HumanDribbleTest, SprintKeyWithADirectionMakesTheDribbleFast)
{
    CPlayer* p = Control(5);
    ASSERT_EQ(Pad(), p->m_pInput);
    p->m_Move.m_nSpeedRun = 644;
    p->m_Move.m_nSpeedFastBall = 700;
    Place(p, 0, 0);
    p->SetRotation(4 * 4096);
    PlaceBall(600, 0);
    Status().m_pBallOwner = p;
    const struct {
        unsigned keys;
        int matchState;
        bool fast;
    } cases[] = {
        {KEY_SPRINT | KEY_RIGHT, MATCH_STATE_NORMAL, true},
        {KEY_SPRINT | KEY_UP, MATCH_STATE_NORMAL, true},
        {KEY_RIGHT, MATCH_STATE_NORMAL, false},
        {KEY_SPRINT, MATCH_STATE_NORMAL, false},
        {KEY_SPRINT | KEY_RIGHT, 4, false},
    };
    for (const auto& c : cases) {
        Status().m_eMatchState = c.matchState;
        host.Frame(c.keys);
        EXPECT_EQ(c.fast, p->m_StateRunToWithBall.IsFastRunAllowed()) << std::hex << c.keys;
    }
}

}  // namespace
