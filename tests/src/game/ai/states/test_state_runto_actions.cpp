// A player running to a destination and the ball on his way: the rebound off
// his body, the cut-out of the other side's pass, the reception of a ball he
// robs from a holder, and the standing tackle.
#include <gtest/gtest.h>

#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/DribblePool.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

enum { kVarControlDelay = 416 };

class RunToBallTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        me = P(0, 5);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            P(0, s)->SetAvailable(1);
            P(1, s)->SetAvailable(1);
        }
        me->m_Move.m_nSpeedWalk = 100;
        me->m_Move.m_nSpeedRun = 250;
        me->m_Move.m_nSpeedFast = 320;
        me->m_Move.m_nSpeedFastBall = 300;
        me->m_Move.m_nSpeedRunLow = 150;
        me->m_Move.m_nSpeedStep = 120;
    }
    // Sets p running from (x, z), facing dir, toward a point 30,000 ahead.
    void RunFrom(CPlayer* p, int x, int z, int dir, int gait = 0)
    {
        Stand(p, x, z, dir);
        _State_Param_RunTo rec;
        rec.m_nSpeedMode = 0;
        rec.m_nGait = gait;
        rec.m_bAutoTurn = 0;
        rec.m_vDest = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(30000, dir);
        p->SetState(PLAYER_STATE_RUNTO, &rec);
        ASSERT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    }
    CPlayer* me = nullptr;
};

TEST_F(RunToBallTest, ALooseBallAtTheBodyOfARunnerBouncesOff)
{
    // No clip meets the ball: it can only bounce off him. He runs along +x;
    // the ball rolls toward him, now at x along his way. A running player
    // reaches 600 ahead, a sprinting one 1,000; a defender reaches 1,000
    // however he runs.
    LoadKeyFrames({});
    const struct {
        const char* what;
        int gait;       // 0 run, 1 sprint
        int teamState;  // his side: 1 attacking, -1 defending
        int ballX;
        bool bounces;
    } cases[] = {
        {"running, ball near", 0, 1, 1000, true},
        {"running, ball 1,500 ahead", 0, 1, 1500, false},
        {"sprinting, ball 1,500 ahead", 1, 1, 1500, true},
        {"defending, ball 1,500 ahead", 0, -1, 1500, true},
        {"running, ball far", 0, 1, 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        share->m_sDeflectionCountdown = 0;
        share->m_pLastBallOwner = nullptr;
        share->m_pBallOwner = nullptr;
        share->m_pBallReceiver[0] = share->m_pBallReceiver[1] = nullptr;
        t0->m_sTeamState = c.teamState;
        t1->m_sTeamState = -c.teamState;
        BallPath(FOOTBALL_STATE_REFLECT, {M3DXVector3(c.ballX, 0, 0), M3DXVector3(c.ballX - 20, 0, 0),
                                          M3DXVector3(c.ballX - 40, 0, 0)});
        ball.m_Status.m_PrevPosition = M3DXVector3(c.ballX + 20, 0, 0);
        RunFrom(me, 0, 0, 4, c.gait);
        me->UpdateState();
        EXPECT_EQ(c.bounces ? 30 : 0, share->m_sDeflectionCountdown);
        if (c.bounces) {
            EXPECT_EQ(me, share->m_pLastBallOwner);
            EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
        }
    }
}

TEST_F(RunToBallTest, AComputerRunnerCutsOutTheOtherSidesPassInFrontOfHim)
{
    // Only the cut-out clip 206 reaches the ball; the pass crosses his way
    // from +z to -z, 1,000 ahead of him.
    LoadKeyFrames({{206, 2, 6, 20, 0, 5, 0, 10, 0, 0, 0}});
    CInput pad(nullptr, 0, 0, 0);
    const struct {
        const char* what;
        int passerTeam;
        bool human;
        FOOTBALLSTATE flight;
        bool cuts;
    } cases[] = {
        {"opponent's pass", 1, false, FOOTBALL_STATE_PASS, true},
        {"opponent's through pass", 1, false, FOOTBALL_STATE_THROUGH_PASS, true},
        {"team-mate's pass", 0, false, FOOTBALL_STATE_PASS, false},
        {"a human runner", 1, true, FOOTBALL_STATE_PASS, false},
        {"a loose rebound", 1, false, FOOTBALL_STATE_REFLECT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        share->m_pBallOwner = nullptr;
        share->m_pBallReceiver[0] = share->m_pBallReceiver[1] = nullptr;
        share->m_pLastBallOwner = P(c.passerTeam, 8);
        share->m_sDeflectionCountdown = 30;  // no rebound in the way
        t0->m_sTeamState = 0;
        t1->m_sTeamState = 0;
        me->m_pInput = c.human ? &pad : nullptr;
        me->m_nControl = c.human ? PLAYER_CONTROL_HUMAN : PLAYER_CONTROL_CPU;
        std::vector<M3DXVector3> path;
        for (int i = 0; i < 10; ++i)
            path.push_back(M3DXVector3(1000, 0, 700 - 300 * i));
        BallPath(c.flight, path);
        ball.m_Status.m_PrevPosition = M3DXVector3(1000, 0, 1000);
        ball.m_nCurFrame = 0;
        RunFrom(me, 0, 0, 4);
        me->UpdateState();
        EXPECT_EQ(c.cuts ? PLAYER_STATE_TRAP : PLAYER_STATE_RUNTO, me->m_Move.m_nState);
        if (c.cuts) {
            EXPECT_TRUE(me->m_StateRunTo.IsComplete());
            EXPECT_EQ(206, me->m_StateTrap.m_Param.m_nBehavior);
            EXPECT_EQ(4, me->m_StateTrap.m_Param.m_nEndDir);
        }
    }
    me->m_pInput = nullptr;
    me->m_nControl = PLAYER_CONTROL_CPU;
}

TEST_F(RunToBallTest, AComputerChaserTakesABallOffHisWayAsHeFacesWhenHeCannotTakeItLater)
{
    // Only the running clip 2 meets the ball, at the body at once. He
    // chases (GetBall, his side's receiver) along +x; the ball rolls toward
    // him along -x, 600 to his side. He cannot take it later toward +z.
    LoadKeyFrames({{2, 0, 6, 0, 0, 10, 0, 25, 0, 0, 0}});
    auto* pool = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
    ASSERT_NE(nullptr, pool);
    const struct {
        const char* what;
        int controlDelay;
        int decisionDir;
        int state;  // after the frame
    } cases[] = {
        // Taken as he faces, to dribble on at once.
        {"no control delay, dribble toward +z", 0, 8, PLAYER_STATE_TRAP},
        // Received toward where he wants to go, which is where he runs.
        {"no control delay, dribble along his run", 0, 4, PLAYER_STATE_TURNONWITHBALL},
        // No direction wanted: only a trap would do, and none reaches.
        {"a control delay outside his area", 20, 8, PLAYER_STATE_RUNTO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VarsManager::setVarClamped(kVarControlDelay, c.controlDelay);
        pool->m_Decision.m_nType = CPU_DECIDE_DRIBBLE;
        pool->m_Decision.m_nDirection = c.decisionDir;
        share->m_pBallOwner = nullptr;
        share->m_pBallReceiver[0] = me;
        share->m_pBallReceiver[1] = nullptr;
        share->m_sDeflectionCountdown = 30;  // no rebound in the way
        t0->m_sTeamState = 0;
        t1->m_sTeamState = 0;
        BallPath(FOOTBALL_STATE_REFLECT, {M3DXVector3(800, 0, 600), M3DXVector3(500, 0, 600), M3DXVector3(200, 0, 600),
                                          M3DXVector3(-100, 0, 600), M3DXVector3(-400, 0, 600)});
        ball.m_Status.m_PrevPosition = M3DXVector3(1100, 0, 600);
        ball.m_nCurFrame = 10;
        RunFrom(me, 0, 0, 4);
        me->m_Move.m_nCommand = PLAYER_COMMAND_GETBALL;
        me->UpdateState();
        EXPECT_EQ(c.state, me->m_Move.m_nState);
        if (c.state == PLAYER_STATE_TRAP) {
            EXPECT_TRUE(me->m_StateRunTo.IsComplete());
            EXPECT_EQ(2, me->m_StateTrap.m_Param.m_nBehavior);
            EXPECT_EQ(PLAYER_STATE_RUNTOWITHBALL, me->m_StateTrap.m_Param.m_nResumeState);
        }
    }
    VarsManager::setVarClamped(kVarControlDelay, 20);
}

TEST_F(RunToBallTest, ARunnerTacklesTheOpposingHolderWhenTheOpponentsHaveNoHuman)
{
    LoadKeyFrames({{146, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}, {220, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}});
    CInputManager inputs(nullptr);
    const struct {
        int opponentHumans;
        bool tackles;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        CPlayer* holder = P(1, 9);
        BallAt(M3DXVector3(1200, 0, 0));
        Stand(holder, 1500, 0, 12);
        share->m_pBallOwner = holder;
        share->m_fOwnerDirDelayTimer = 100.0f;  // the owner's prediction is not used
        t1->m_sTeamState = 1;
        t0->m_sTeamState = -1;
        share->m_sDeflectionCountdown = 30;  // no rebound in the way
        inputs.m_nHumanCount[0] = 0;
        inputs.m_nHumanCount[1] = c.opponentHumans;
        t1->m_pInputManager = &inputs;
        RunFrom(me, 0, 0, 4);
        me->UpdateState();
        EXPECT_EQ(c.tackles ? PLAYER_STATE_TACKLE : PLAYER_STATE_RUNTO, me->m_Move.m_nState) << c.opponentHumans;
        if (c.tackles) {
            EXPECT_TRUE(me->m_StateRunTo.IsComplete());
        }
        EXPECT_EQ(holder, share->m_pBallOwner);
        t1->m_pInputManager = nullptr;
    }
}

}  // namespace
