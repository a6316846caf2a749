// The state frame: what SetState refuses, a run paused under a real turn and
// resumed after it, the turn-length query and a run that is already there.
#include <gtest/gtest.h>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/PlayerFixture.h"

namespace {

// Drives one player's state machine through SetState and checks which requests it refuses and what
// it leaves behind. SetUp installs a headless match host and a clip library, sets fixed speeds and
// faces the player along direction 0. Tests then request a state, with a parameter record where it
// needs one, and either inspect the player at once or step him with Frame. The state objects live
// on the player, so a paused or finished state can still be examined when another one is current.
class StateFrameTest : public PlayerTest {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        VarsManager::createAllVars();
        PlayerTest::SetUp();
        // The library is filled from the clip source before the player gets it, and p is touched
        // only after PlayerTest::SetUp.
        lib.Initialize(&clips);
        p->SetAnimationLibrary(&lib);
        p->m_Move.m_nSpeedRunLow = 150;
        p->m_Move.m_nSpeedStep = 120;
        p->m_Move.m_nBallDist = 50000;
        Face(0);
    }
    // The host is a member of the fixture and dies with it, so the global pointer is cleared
    // first.
    void TearDown() override { SetMatchHost(nullptr); }
    // Keeps direction and angle in step: sixteen directions share a 16-bit circle, 4,096 units
    // each, so direction 4 gives 16,384, a quarter turn.
    void Face(int dir)
    {
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)(dir << 12);
    }
    void Frame()
    {
        p->UpdateState();
        p->UpdatePosition();
    }

    CHeadlessMatchHost host{33};
    RecordingClipSource clips;
    CPlayerAnimationLibrary lib;
};

TEST_F(StateFrameTest, ATurnDuringAStruggleRunLeavesTheRunningStateAlone)
{
    // Behaviors 6 and 11 lie just outside the refused range 7 to 10, so both of its edges are
    // tested.
    for (int behavior = 6; behavior <= 11; ++behavior) {
        // Runs again for every case, so that nothing carries over from the previous behavior.
        SetUp();
        _State_Param_RunTo run;
        run.m_vDest = M3DXVector3(0, 0, -40000);  // straight ahead
        p->SetState(PLAYER_STATE_RUNTO, &run);
        ASSERT_EQ(&p->m_StateRunTo, p->m_pCurState);
        // Behavior and pause flag are set by hand once the run is current, so starting the run
        // cannot overwrite them.
        p->m_Move.m_nBehavior = behavior;
        p->m_StateRunTo.m_bPaused = 1;
        _State_Param_TurnOn turn;
        turn.m_nDir = 8;
        p->SetState(PLAYER_STATE_TURNON, &turn);
        const bool refused = behavior >= 7 && behavior <= 10;
        EXPECT_EQ(refused, p->m_pCurState == &p->m_StateRunTo) << behavior;
        if (refused) {
            EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
            EXPECT_EQ(behavior, p->GetBehavior());
            EXPECT_EQ(1, p->m_StateRunTo.m_bPaused);  // flags untouched
            EXPECT_FALSE(p->m_StateRunTo.IsComplete());
            EXPECT_EQ(M3DXVector3(0, 0, -40000), p->m_StateRunTo.GetDestination());
        } else {
            EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nState) << behavior;
        }
    }
}

TEST_F(StateFrameTest, NothingReplacesASlideTackleUntilItIsComplete)
{
    const PLAYER_STATE asks[] = {PLAYER_STATE_WAIT,  PLAYER_STATE_TURNON, PLAYER_STATE_RUNTO,
                                 PLAYER_STATE_EMOTION, PLAYER_STATE_WARMUP, PLAYER_STATE_SLIDETACKLE};
    for (PLAYER_STATE ask : asks) {
        SetUp();
        p->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
        ASSERT_EQ(&p->m_StateSlideTackle, p->m_pCurState);
        // Read after the slide has begun: a refused request must not shift the state history
        // either.
        const int prev = p->m_Move.m_nPrevState;
        _State_Param_TurnOn turn;
        turn.m_nDir = 8;
        _State_Param_RunTo run;
        run.m_vDest = M3DXVector3(30000, 0, 0);
        _State_Param_Emotion emotion;
        emotion.m_nKind = 9;
        emotion.m_nMode = 2;
        // SetState takes an untyped record, so each request must be paired with its own type;
        // wait, warm-up and slide tackle go without one.
        void* rec = ask == PLAYER_STATE_TURNON ? (void*)&turn
                    : ask == PLAYER_STATE_RUNTO ? (void*)&run
                    : ask == PLAYER_STATE_EMOTION ? (void*)&emotion
                                                  : nullptr;
        p->SetState(ask, rec);
        EXPECT_EQ(&p->m_StateSlideTackle, p->m_pCurState) << ask;
        EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nState) << ask;
        EXPECT_EQ(prev, p->m_Move.m_nPrevState) << ask;
        // Once the slide is over the same request goes through.
        p->m_StateSlideTackle.SetComplete(true);
        p->SetState(ask, rec);
        EXPECT_EQ(ask, p->m_Move.m_nState) << ask;
        // When the request is itself a slide tackle, current and previous state are both the
        // slide: a finished slide may be followed by another.
        EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nPrevState) << ask;
    }
}

TEST_F(StateFrameTest, ARunPausedByARealTurnIsCurrentAgainAfterIt)
{
    // Facing -z, the destination along +x: four directions round.
    const struct {
        M3DXVector3 dest;
        int speed;
        float current;
    } cases[] = {
        {M3DXVector3(40000, 0, 0), 0, 0.0f},         // a clip turn from standing
        {M3DXVector3(40000, 0, 40000), 0, 0.0f},     // six round: the standing 180
        {M3DXVector3(-40000, 0, 40000), 0, 0.0f},    // the other way
        {M3DXVector3(20000, 0, -10000), 0, 0.0f},    // three round: turned by rotation
    };
    for (const auto& c : cases) {
        SetUp();
        p->SetPosition(M3DXVector3(0, 0, 0));
        Face(0);
        _State_Param_RunTo run;
        run.m_nSpeedMode = 0;
        run.m_nGait = 0;
        run.m_bAutoTurn = 1;
        run.m_vDest = c.dest;
        p->SetState(PLAYER_STATE_RUNTO, &run);
        // The run was requested, yet the turn is already current when SetState returns: the run's
        // start pauses itself and hands over to the turn.
        ASSERT_EQ(&p->m_StateTurnOn, p->m_pCurState) << c.dest.x << "," << c.dest.z;
        EXPECT_TRUE(p->m_StateRunTo.m_bPaused);
        // Directions count from -z toward +x, so (40000, 0) gives 4 and (-40000, 40000) gives 10.
        const int want = CVectorHelper::DirFromCoordinate(c.dest.x, c.dest.z);
        EXPECT_EQ(want, p->m_StateTurnOn.m_nTargetDir);
        int frames = 0;
        // The limit of 100 makes a turn that never ends fail the test instead of hanging it.
        while (p->m_pCurState == &p->m_StateTurnOn && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_LT(frames, 100);
        EXPECT_GT(frames, 1);  // the turn takes its time
        EXPECT_TRUE(p->m_StateTurnOn.IsComplete());
        EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
        EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
        EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nPrevState);
        EXPECT_FALSE(p->m_StateRunTo.m_bPaused);
        EXPECT_FALSE(p->m_StateRunTo.IsComplete());
        EXPECT_EQ(c.dest, p->m_StateRunTo.GetDestination());
        EXPECT_EQ(want, p->m_Move.m_nDir);
        // And the run carries him toward the destination.
        const int before = CVectorHelper::Distance(c.dest.x - p->m_Move.m_vPos.x, c.dest.z - p->m_Move.m_vPos.z);
        for (int i = 0; i < 10; ++i)
            Frame();
        const int after = CVectorHelper::Distance(c.dest.x - p->m_Move.m_vPos.x, c.dest.z - p->m_Move.m_vPos.z);
        // The first distance is taken after the turn, so the gain of over 1,000 units must come
        // from the ten frames of running.
        EXPECT_LT(after, before - 1000);
    }
}

TEST_F(StateFrameTest, TurnLengthQuery)
{
    // Even a count of zero yields 2 frames, not none.
    EXPECT_EQ(2, p->m_StateTurnOn.GetTurnOnAnimFrameCount(0, 0));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(4, p->m_StateTurnOn.GetTurnOnAnimFrameCount(n, 0)) << n;
}

TEST_F(StateFrameTest, ARunToItsOwnPositionCompletesInStart)
{
    p->SetPosition(M3DXVector3(1234, 0, -5678));
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(1234, 0, -5678);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    // No Frame call has happened yet, so completion comes from SetState alone; the finished run
    // still stays current, as completing does not itself switch states.
    EXPECT_TRUE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
}

}  // namespace
