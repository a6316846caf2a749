// Turning on the spot: turns that need no turning, small turns by rotation,
// large turns by clip, the frame-count query, the interpolated angle and the
// distance kept at an opponent's set piece.
#include <cstdlib>

#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/PlayerFixture.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// Every clip of the library is 14 frames long: ((20 + 2) x 2) / 3.
constexpr int kClipFrames = 14;

class TurnOnTest : public PlayerTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        PlayerTest::SetUp();
        lib.Initialize(&clips);
        p->SetAnimationLibrary(&lib);
        p->m_Move.m_nSpeedRunLow = 150;
        p->m_Move.m_nBallDist = 50000;  // the ball far away
        Face(4);
    }
    void TearDown() override { SetMatchHost(nullptr); }

    void Face(int dir)
    {
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir << 12);
    }
    void Turn(int dir, int resume = 0, int alt = 0)
    {
        _State_Param_TurnOn rec;
        rec.m_nDir = dir;
        rec.m_nDegree = CVectorHelper::DegreeFromDir(dir & 15);
        rec.m_nResumeState = resume;
        rec.m_bAltTurn = (int8_t)alt;
        p->SetState(PLAYER_STATE_TURNON, &rec);
    }
    // Runs the turn to its end; the number of logic frames it took.
    int RunTurn(int limit = 200)
    {
        int frames = 0;
        while (p->m_pCurState == &p->m_StateTurnOn && !p->m_StateTurnOn.IsComplete() && frames < limit) {
            p->UpdateState();
            p->UpdatePosition();
            ++frames;
        }
        return frames;
    }

    CHeadlessMatchHost host{33};
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
};

TEST_F(TurnOnTest, FacingTheTargetFinishesAtOnceWithoutAClip)
{
    p->m_Move.m_nBehavior = 0;
    Turn(4);
    EXPECT_TRUE(p->m_StateTurnOn.IsComplete());
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_EQ(0, p->GetBehavior());

    // A target of -1 is the direction to the ball; 20 is direction 4.
    p->m_Move.m_nBallDir = 4;
    Turn(-1);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    Turn(20);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_EQ(4, p->m_StateTurnOn.m_nTargetDir);

    // With a paused run named, the run goes on instead.
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(40000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    p->m_StateRunTo.PauseState();
    Turn(4, PLAYER_STATE_RUNTO);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nPrevState);
    EXPECT_FALSE(p->m_StateRunTo.m_bPaused);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
}

TEST_F(TurnOnTest, ASmallTurnRotatesTheBodyOverOneFramePerDirection)
{
    // Standing, three directions to the left of +x: 4 -> 1.
    p->m_Move.m_nBehavior = 0;
    Turn(1);
    ASSERT_EQ(&p->m_StateTurnOn, p->m_pCurState);
    EXPECT_EQ(0, p->m_StateTurnOn.m_bTurnClip);
    EXPECT_EQ(3, p->m_StateTurnOn.m_nTurnFrames);
    EXPECT_EQ(-3 * 4096 / 150, p->m_StateTurnOn.m_nDegreePerMs);
    EXPECT_EQ(0, p->GetBehavior());
    int last = p->m_Move.m_nAngle;
    int frames = 0;
    while (!p->m_StateTurnOn.IsComplete() && frames < 20) {
        p->UpdateState();
        ++frames;
        if (!p->m_StateTurnOn.IsComplete()) {
            // The body turns toward the target and never past it.
            EXPECT_LT(p->m_Move.m_nAngle, last);
            EXPECT_GE(p->m_Move.m_nAngle, 1 * 4096);
            last = p->m_Move.m_nAngle;
        }
    }
    // Three frames of 50 ms on the clip's clock: the turn ends in the logic
    // frame whose clock reaches them (less half a frame of window).
    const int step = p->GetTickTimeOffset(true);
    const int ms = p->m_StateTurnOn.m_nElapsedMs;
    EXPECT_GE(ms, 150 - step / 2);
    EXPECT_LT(ms - step, 150 - step / 2);
    EXPECT_GE(frames, 2);
    EXPECT_EQ(1, p->m_Move.m_nDir);
    EXPECT_EQ(1 * 4096, p->m_Move.m_nAngle);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_TRUE(p->IsTurnFinished());
}

TEST_F(TurnOnTest, ASlowPlayerTurningOneDirectionSnapsRound)
{
    p->m_Move.m_nSpeed = 80;
    p->m_Move.m_nBehavior = 1;
    Turn(5);
    EXPECT_TRUE(p->m_StateTurnOn.IsComplete());
    EXPECT_EQ(5, p->m_Move.m_nDir);
    EXPECT_EQ(5 * 4096, p->m_Move.m_nAngle);
    EXPECT_EQ(0, p->m_Move.m_nSpeed);
    EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
}

TEST_F(TurnOnTest, ARunningSmallTurnSetsItsSpeedByTheTurn)
{
    // Walk 100, low run 150, run 250, fast 320; facing 4.
    const struct {
        int speed, behavior, target, wantBehavior, wantSpeed;
    } cases[] = {
        {200, 2, 6, 2, 200},   // 2 directions: 8/10 of the run speed
        {200, 2, 7, 2, 125},   // 3: half the run speed
        {0, 2, 7, 2, 125},     // starting from 0 in a run clip
        {300, 3, 6, 3, 250},   // faster than the run speed: sprint, run speed for 2
        {300, 3, 7, 3, 200},   // ... 8/10 for 3
        {200, 2, 2, 2, 200},   // turning the other way: 8/10 (the difference is signed)
    };
    for (const auto& c : cases) {
        Face(4);
        p->m_Move.m_nSpeed = c.speed;
        p->m_Move.m_nBehavior = c.behavior;
        Turn(c.target);
        EXPECT_EQ(0, p->m_StateTurnOn.m_bTurnClip) << c.target;
        EXPECT_EQ(c.wantBehavior, p->GetBehavior()) << c.speed << " " << c.target;
        EXPECT_EQ(c.wantSpeed, p->m_Move.m_nSpeed) << c.speed << " " << c.target;
        const M3DXVector3& v = p->m_Move.m_vVelocity;
        EXPECT_EQ(c.target, CVectorHelper::DirFromCoordinate(v.x, v.z)) << c.target;
    }
}

TEST_F(TurnOnTest, ALargeTurnChoosesItsClipAndSpreadsTheRest)
{
    // Facing 4. Speeds: run 250; "fast" is a target or current speed above it.
    const struct {
        int target, speed;
        float current;
        int behavior, alt, wantBehavior;
    } cases[] = {
        {8, 200, 0.0f, 2, 0, 19},      // 4 right, running slowly: run and turn 90
        {8, 300, 300.0f, 3, 0, 21},    // ... fast: fast turn 90
        {0, 200, 0.0f, 2, 0, 18},      // 4 left
        {15, 300, 300.0f, 3, 0, 20},   // 5 left, fast
        {10, 0, 300.0f, 3, 0, 25},     // 6 right at speed, the ball far: fast turn 180
        {14, 0, 300.0f, 3, 0, 24},     // 6 left at speed
        {10, 0, 0.0f, 0, 0, 23},       // 6 right standing: the standing 180
        {12, 0, 0.0f, 0, 0, 23},       // 8 from standing
        {14, 0, 0.0f, 0, 0, 22},       // 6 left standing
        {10, 0, 0.0f, 2, 1, 27},       // the alternate standing-to-run turn
        {10, 0, 0.0f, 0, 1, 23},       // ... not from standing still in behaviour 0
    };
    for (const auto& c : cases) {
        Face(4);
        p->m_Move.m_nSpeed = c.speed;
        p->m_Move.m_fSpeed = c.current;
        p->m_Move.m_nBehavior = c.behavior;
        Turn(c.target, 0, c.alt);
        ASSERT_EQ(&p->m_StateTurnOn, p->m_pCurState) << c.target;
        EXPECT_EQ(1, p->m_StateTurnOn.m_bTurnClip) << c.target;
        EXPECT_EQ(c.wantBehavior, p->GetBehavior()) << c.target << " " << c.speed;
        if (c.wantBehavior == 20 || c.wantBehavior == 21) {
            EXPECT_EQ(150, p->m_Move.m_nSpeed) << c.target;  // runs on at the low run speed
        }
        if (c.wantBehavior >= 22) {
            EXPECT_EQ(0, p->m_Move.m_nSpeed);
            EXPECT_EQ(M3DXVector3(0, 0, 0), p->m_Move.m_vVelocity);
        }
        // The turn frames: the clip's frames less one (less the start offset of
        // the standing turns), at least one.
        const int frames = p->m_StateTurnOn.m_nTurnFrames;
        EXPECT_GE(frames, 1);
        EXPECT_LE(frames, kClipFrames - 1);
        // What the clip does not turn is spread over those frames.
        const int diff = CVectorHelper::DirDiff(4, c.target);
        const int clipTurn = diff > 0 ? (diff <= 5 ? 4 : 8) : (diff >= -5 ? -4 : -8);
        const int after = (4 + clipTurn + 16) & 15;
        EXPECT_EQ(CVectorHelper::DirDiff(after, c.target) * 4096 / frames, p->m_StateTurnOn.m_nDegreePerFrame)
            << c.target;
        RunTurn();
        EXPECT_TRUE(p->m_StateTurnOn.IsComplete()) << c.target;
        EXPECT_EQ(c.target, p->m_Move.m_nDir) << c.target;
        EXPECT_EQ(c.target * 4096, p->m_Move.m_nAngle) << c.target;
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << c.target;
    }
}

TEST_F(TurnOnTest, SixRightAtSpeedPlaysTheFastTurnAndTakesBackTwoDirections)
{
    Face(4);
    p->m_Move.m_fSpeed = 300.0f;
    p->m_Move.m_nSpeed = 300;
    p->m_Move.m_nBehavior = 3;
    Turn(10);
    ASSERT_EQ(25, p->GetBehavior());
    EXPECT_EQ(kClipFrames - 1, p->m_StateTurnOn.m_nTurnFrames);
    EXPECT_EQ(-2 * 4096 / (kClipFrames - 1), p->m_StateTurnOn.m_nDegreePerFrame);
    // During the clip the code turns the body back by at most two directions.
    p->UpdateState();
    EXPECT_LT(p->m_Move.m_nAngle, 4 * 4096);
    EXPECT_GT(p->m_Move.m_nAngle, 2 * 4096);
}

TEST_F(TurnOnTest, TheFrameCountQueryFollowsTheTurnItWouldPlay)
{
    const CPlayerState_TurnOn& t = p->m_StateTurnOn;
    EXPECT_EQ(2, t.GetTurnOnAnimFrameCount(0, 0));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(4, t.GetTurnOnAnimFrameCount(n, 0)) << n;
    // Larger turns take the clip's frames less one, in real frames at the
    // clip's speed (18 and 19 turn 90 degrees, 22 and 23 turn 180).
    const int real90 = (int)(p->GetAnimRealFrame(GetPlayerActionFromBehavior(19), kClipFrames - 1) + 0.99f);
    const int real180 = (int)(p->GetAnimRealFrame(GetPlayerActionFromBehavior(23), kClipFrames - 1) + 0.99f);
    for (int n = 4; n <= 8; ++n)
        EXPECT_EQ(n <= 5 ? real90 : real180, t.GetTurnOnAnimFrameCount(n, 0)) << n;
    // In the formation pool four directions are still a small turn.
    CFormationPool pool;
    p->m_Move.m_pPool = &pool;
    EXPECT_EQ(4, t.GetTurnOnAnimFrameCount(4, 0));
    EXPECT_EQ(real90, t.GetTurnOnAnimFrameCount(5, 0));
    p->m_Move.m_pPool = nullptr;
    // A human who holds no direction turns small only by one direction.
    CInput pad(nullptr, 0, 0, 0);
    p->m_pInput = &pad;
    p->m_nControl = PLAYER_CONTROL_HUMAN;
    EXPECT_EQ(4, t.GetTurnOnAnimFrameCount(1, 0));
    EXPECT_EQ(real90, t.GetTurnOnAnimFrameCount(2, 0));
    p->m_pInput = nullptr;
    p->m_nControl = PLAYER_CONTROL_CPU;
}

TEST_F(TurnOnTest, TheCurrentAngleIsInterpolatedTheShortWayRound)
{
    CPlayerState_TurnOn& t = p->m_StateTurnOn;
    const struct {
        int start, target, frames, elapsed, want;
    } cases[] = {
        {1 * 4096, 15, 2, 1, 0},                // across angle 0: halfway is 0
        {1 * 4096, 15, 2, 2, 15 * 4096},        // ... and at the end the target
        {15 * 4096, 2, 3, 1, 0},                // the other way across 0
        {4 * 4096, 8, 4, 2, 6 * 4096},          // no wrap
        {4 * 4096, 8, 0, 0, 4 * 4096},          // no frames counts as one
    };
    for (const auto& c : cases) {
        t.m_nStartDegree = c.start;
        t.m_nTargetDir = c.target;
        t.m_nTurnFrames = c.frames;
        t.m_nElapsedFrames = c.elapsed;
        EXPECT_EQ(c.want, t.GetCurrentDegree()) << c.start << " " << c.target;
        EXPECT_EQ(CVectorHelper::DirFromDegree(c.want), t.GetCurrentDir());
    }
}

class TurnOnSetPieceTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        TeamMatchTest::SetUp();
        p = t0->GetPlayer(5);
        p->SetAvailable(1);
    }
    void TearDown() override { SetMatchHost(nullptr); }
    CHeadlessMatchHost host{33};
    CPlayer* p = nullptr;
};

TEST_F(TurnOnSetPieceTest, ADefenderInsideTheBallCircleIsPutBackOnIt)
{
    ball.PutDownFootball(10000, 0);
    share->m_eMatchState = 8;  // free kick after a foul
    share->m_ePlacementState = 3;
    share->m_pSetPieceTaker = t1->GetPlayer(7);
    p->m_Move.m_vPos = M3DXVector3(10000 - 6000, 0, 8000);
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nAngle = 4 << 12;
    _State_Param_TurnOn rec;
    rec.m_nDir = 8;
    p->SetState(PLAYER_STATE_TURNON, &rec);
    const M3DXVector3& at = p->m_Move.m_vPos;
    EXPECT_NEAR(22400, CVectorHelper::Distance(at.x - 10000, at.z), 16);
    // On the line from the ball through where he stood.
    EXPECT_LT(at.x, 10000);
    EXPECT_GT(at.z, 0);
    EXPECT_NEAR(-6 * at.z, 8 * (at.x - 10000), 40);

    // His own side's set piece, or open play, leaves him where he is.
    for (int variant = 0; variant < 2; ++variant) {
        share->m_eMatchState = variant == 0 ? 8 : 1;
        share->m_pSetPieceTaker = variant == 0 ? t0->GetPlayer(7) : t1->GetPlayer(7);
        p->m_Move.m_vPos = M3DXVector3(4000, 0, 8000);
        p->m_Move.m_nDir = 4;
        p->SetState(PLAYER_STATE_TURNON, &rec);
        EXPECT_EQ(M3DXVector3(4000, 0, 8000), p->m_Move.m_vPos) << variant;
    }

    // Near a corner the circle point is kept inside the clamp.
    ball.PutDownFootball(134000, 85000);
    share->m_eMatchState = 6;
    share->m_pSetPieceTaker = t1->GetPlayer(7);
    p->m_Move.m_vPos = M3DXVector3(134000 + 100, 0, 85000 + 100);
    p->m_Move.m_nDir = 4;
    p->SetState(PLAYER_STATE_TURNON, &rec);
    EXPECT_LE(p->m_Move.m_vPos.x, 137728);
    EXPECT_LE(p->m_Move.m_vPos.z, 88576);
}

}  // namespace
