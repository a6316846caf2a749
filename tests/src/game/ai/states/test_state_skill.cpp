// Skill moves: the flip-flap's two touches and its end facing, the
// cross-over's two pushes, the roulette's three touches, the move lengths.
#include <vector>

#include <gtest/gtest.h>

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"
#include "tests/src/game/scene/AnimTestSource.h"

namespace {

class SkillTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        ClearKeyFrameInfo();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        p = t0->GetPlayer(5);
        p->SetAvailable(1);
        lib.Initialize(&clips);  // every clip 14 frames long
        p->SetAnimationLibrary(&lib);
        _PlayerMove& mv = p->m_Move;
        mv.m_nSpeedRunLow = 150;
        mv.m_nSpeedWalk = 100;
        mv.m_nSpeedRun = 250;
        mv.m_nSpeedFast = 320;
        mv.m_nSpeedFastBall = 300;
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SetMatchHost(nullptr);
    }

    void Hold(int dir, const M3DXVector3& b)
    {
        p->SetPosition(M3DXVector3(0, 0, 0));
        p->SetRotation(dir * 4096);
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        BallAt(b);
        share->m_pBallOwner = p;
        Relate();
    }
    void BallAt(const M3DXVector3& b)
    {
        ball.ResetStatus();
        ball.m_nDestFrame = -1;
        ball.m_Status.m_Position = b;
        ball.m_Status.m_PrevPosition = b;
    }
    void Relate()
    {
        const M3DXVector3 d = ball.GetPosition() - p->m_Move.m_vPos;
        p->m_Move.m_nBallDist = CVectorHelper::Distance(d.x, d.z);
        p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }
    void Move(int behavior)
    {
        _State_Param_SpecialDribble rec;
        rec.m_nBehavior = behavior;
        rec.m_vMove = M3DXVector3(-2000, 0, 0);
        p->SetState(PLAYER_STATE_SPECIALDRIBBLE, &rec);
    }
    struct Kick {
        M3DXVector3 from;  // the player when the ball was kicked
        M3DXVector3 to;    // the kick's target
        int frame;       // the move's 50 ms frame when it was kicked
    };
    // Runs the move to its end. Before the frame in which the clock reaches
    // a listed time the ball is put at rest at the given offset from the
    // player, so that the touch due then finds it in reach.
    std::vector<Kick> RunMove(const std::vector<std::pair<int, M3DXVector3>>& placements, int maxFrames = 60)
    {
        std::vector<Kick> kicks;
        size_t next = 0;
        int frames = 0;
        CPlayerState_SpecialDribble& s = p->m_StateSpecialDribble;
        while (p->m_pCurState == &s && !s.IsComplete() && frames < maxFrames) {
            if (next < placements.size() && s.m_nElapsedMs >= placements[next].first) {
                BallAt(p->m_Move.m_vPos + placements[next].second);
                ++next;
            }
            ball.UpdateBallInfo();
            Relate();
            const M3DXVector3 at = p->m_Move.m_vPos;
            const int moveFrame = s.m_nFrame;
            const int before = ball.m_Status.m_nKickCounter;
            p->UpdateState();
            if (ball.m_Status.m_nKickCounter != before)
                kicks.push_back({at, M3DXVector3(ball.m_KickArgs[0], 0, ball.m_KickArgs[1]), moveFrame});
            p->UpdatePosition();
            ++frames;
        }
        return kicks;
    }

    CHeadlessMatchHost host{33};
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
    CPlayer* p = nullptr;
};

TEST_F(SkillTest, FlipFlapTouchesOutThenAcrossAndEndsFacingTheSideOfItsRun)
{
    const struct {
        int behavior, facing, firstTouchDir, secondTouchDir, endFacing;
    } cases[] = {
        {141, 4, 5, 2, 2}, {142, 4, 3, 6, 6}, {141, 0, 1, 14, 14}, {142, 15, 14, 1, 1},
    };
    for (const auto& c : cases) {
        Hold(c.facing, CVectorHelper::Vec3FromDirAndLen(600, c.facing));
        Move(c.behavior);
        ASSERT_EQ(&p->m_StateSpecialDribble, p->m_pCurState);
        EXPECT_EQ(c.behavior, p->GetBehavior());
        EXPECT_EQ(13, p->m_StateSpecialDribble.m_nEndFrame);  // 14-frame clip - 1
        // The second touch (at 400 ms) finds the ball 1,200 ahead.
        const auto kicks = RunMove({{380, CVectorHelper::Vec3FromDirAndLen(1200, c.facing)}});
        ASSERT_EQ(2u, kicks.size()) << c.behavior << " " << c.facing;
        for (int k = 0; k < 2; ++k) {
            const M3DXVector3 d = kicks[k].to - kicks[k].from;
            const int dir = CVectorHelper::DirFromCoordinate(d.x, d.z);
            const int want = k == 0 ? c.firstTouchDir : c.secondTouchDir;
            // The first touch goes out along f +/- 1 (less the forward drift
            // of the run); the second across, 10 frames of 675 along f -/+ 2.
            EXPECT_LE(std::abs(CVectorHelper::DirDiff(want, dir)), k == 0 ? 1 : 0)
                << c.behavior << " " << c.facing << " touch " << k;
            const int side = CVectorHelper::DirDiff(c.facing, dir);
            EXPECT_EQ(k == 0 ? (c.behavior == 141) : (c.behavior == 142), side > 0) << c.behavior << " touch " << k;
        }
        EXPECT_NEAR(6750, CVectorHelper::Distance(kicks[1].to.x - kicks[1].from.x, kicks[1].to.z - kicks[1].from.z),
                    12)
            << c.behavior;
        // The move ends facing the side of its last run; the dribble goes on
        // toward the ball's last target.
        EXPECT_TRUE(p->m_StateSpecialDribble.IsComplete());
        EXPECT_EQ(c.endFacing, p->m_Move.m_nDir) << c.behavior << " " << c.facing;
        EXPECT_EQ(c.endFacing * 4096, p->m_Move.m_nAngle);
        EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
        EXPECT_EQ(kicks[1].to, p->m_StateRunToWithBall.m_vDest);
        EXPECT_EQ(1, p->m_StateRunToWithBall.m_bFast);
    }
}

TEST_F(SkillTest, AFlipFlapWithoutTheBallStillRunsItsScript)
{
    for (int behavior : {141, 142}) {
        Hold(8, CVectorHelper::Vec3FromDirAndLen(600, 8));
        share->m_pBallOwner = nullptr;
        BallAt(M3DXVector3(40000, 0, 40000));  // far out of reach
        Relate();
        Move(behavior);
        const auto kicks = RunMove({});
        EXPECT_TRUE(kicks.empty());
        EXPECT_TRUE(p->m_StateSpecialDribble.IsComplete());
        EXPECT_EQ(&p->m_StateSpecialDribble, p->m_pCurState);  // no dribble follows
        EXPECT_EQ(behavior == 141 ? 6 : 10, p->m_Move.m_nDir);
        // It has moved: out along the side of its last run.
        EXPECT_NE(M3DXVector3(0, 0, 0), p->m_Move.m_vPos);
    }
}

TEST_F(SkillTest, CrossOverPushesTwiceByRunSpeedTimesSixPlus1200)
{
    Hold(4, M3DXVector3(600, 0, 0));
    Move(140);
    EXPECT_EQ(12, p->m_StateSpecialDribble.m_nEndFrame);  // 14-frame clip - 2
    EXPECT_EQ(1, ball.m_Status.m_nKickCounter);
    EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
    EXPECT_EQ(250 * 6 + 1200, ball.m_KickArgs[0]);
    EXPECT_EQ(0, ball.m_KickArgs[1]);
    EXPECT_EQ(250, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(250, 0, 0), p->m_Move.m_vVelocity);
    EXPECT_EQ(1, p->m_Move.m_nSpecialDribbleCount);
    const auto kicks = RunMove({});
    ASSERT_EQ(1u, kicks.size());
    EXPECT_EQ(kicks[0].from + M3DXVector3(250 * 6 + 1200, 0, 0), kicks[0].to);
    EXPECT_EQ(5, kicks[0].frame);  // the second push at frame 5 of the move
    EXPECT_TRUE(p->m_StateSpecialDribble.IsComplete());
}

TEST_F(SkillTest, RouletteTouchesAtMostThreeTimes)
{
    Hold(4, M3DXVector3(600, 0, 0));
    Move(143);
    // Each touch finds the ball: ahead at 300 ms, behind at 500 and 550 ms;
    // a ball left in reach afterwards is not touched again.
    const auto kicks = RunMove({{280, M3DXVector3(1800, 0, 0)},
                                {480, M3DXVector3(-1200, 0, 0)},
                                {530, M3DXVector3(-600, 0, 0)},
                                {600, M3DXVector3(-600, 0, 0)}});
    ASSERT_EQ(3u, kicks.size());
    // 12 frames at 450 less 4,700; then 6 and 16 frames of the run.
    EXPECT_EQ(kicks[0].from + M3DXVector3(450 * 12 - 4700, 0, 0), kicks[0].to);
    EXPECT_EQ(kicks[1].from + M3DXVector3(450 * 6, 0, 0), kicks[1].to);
    EXPECT_EQ(kicks[2].from + M3DXVector3(450 * 16, 0, 0), kicks[2].to);
    EXPECT_TRUE(p->m_StateSpecialDribble.IsComplete());
}

TEST_F(SkillTest, DragBackPullsTheBallBackThenStopsIt)
{
    Hold(4, M3DXVector3(600, 0, 0));
    Move(145);
    EXPECT_EQ(M3DXVector3(-500, 0, 0), p->m_Move.m_vVelocity);  // a quarter of the record's move
    const auto kicks = RunMove({});
    ASSERT_EQ(2u, kicks.size());
    EXPECT_EQ(2, kicks[0].frame);
    EXPECT_EQ(8, kicks[1].frame);
    EXPECT_EQ(kicks[0].from + M3DXVector3(-2200, 0, 0), kicks[0].to);
    EXPECT_EQ(kicks[1].from + M3DXVector3(300, 0, 0), kicks[1].to);
    EXPECT_EQ(M3DXVector3(-300, 0, 0), p->m_Move.m_vVelocity);
}

}  // namespace
