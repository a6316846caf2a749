// A waiting player and the ball around him: the standing tackle on an
// opposing holder, the holder who stops his own rolling ball, a ball that
// bounces off the body, and the direction a computer chaser wants to take
// the ball toward.
#include <gtest/gtest.h>

#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/DribblePool.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

enum { kVarControlDelay = 416 };

class WaitBallTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        me = P(0, 5);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            P(0, s)->SetAvailable(1);
            P(1, s)->SetAvailable(1);
        }
    }
    void Wait(CPlayer* p, int x, int z, int dir)
    {
        Stand(p, x, z, dir);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
    CPlayer* me = nullptr;
};

TEST_F(WaitBallTest, AWaitingPlayerTacklesTheOpposingHolderWhenTheOpponentsHaveNoHuman)
{
    // The standing-tackle clips reach the ball at the feet of an opponent who
    // faces the waiting player.
    LoadKeyFrames({{146, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}, {220, 4, 8, 12, 0, 5, 0, 10, 0, 0, 0}});
    CInputManager inputs(nullptr);
    // A point inside side 0's own penalty area.
    Stand(P(0, 0), -120000, 0, 4);
    const int ownArea = P(0, 0)->IsInForbiddenZone(1) ? -120000 : 120000;
    const struct {
        const char* what;
        int team, slot;      // the waiting player
        int x;               // his position (the holder's ball lies at 1,200)
        int holderTeam;      // the holder's side
        int opponentHumans;  // human players of the holder's side
        bool tackles;
    } cases[] = {
        {"opponent holder, CPU opponents", 0, 5, 0, 1, 0, true},
        {"opponent holder, human opponents", 0, 5, 0, 1, 1, false},
        {"team-mate holder", 0, 5, 0, 0, 0, false},
        {"keeper outside his area", 0, 0, 0, 1, 0, true},
        {"keeper inside his area", 0, 0, ownArea, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayer* p = P(c.team, c.slot);
        CPlayer* holder = P(c.holderTeam, 9);
        const int ballX = c.x + 1200;
        BallAt(M3DXVector3(ballX, 0, 0));
        Stand(holder, ballX + 300, 0, 12);
        share->m_pBallOwner = holder;
        share->m_fOwnerDirDelayTimer = 100.0f;  // the owner's prediction is not used
        holder->m_pTeam->m_sTeamState = 1;
        holder->m_pOpTeam->m_sTeamState = -1;
        inputs.m_nHumanCount[0] = 0;
        inputs.m_nHumanCount[1] = c.opponentHumans;
        t0->m_pInputManager = &inputs;
        t1->m_pInputManager = &inputs;
        Wait(p, c.x, 0, 4);
        p->UpdateState();
        EXPECT_EQ(c.tackles ? PLAYER_STATE_TACKLE : PLAYER_STATE_WAIT, p->m_Move.m_nState);
        if (c.tackles) {
            EXPECT_TRUE(p->m_StateWait.IsComplete());
            EXPECT_EQ(4, p->m_StateTackle.m_Param.m_nDir);
        }
        EXPECT_EQ(holder, share->m_pBallOwner);
        t0->m_pInputManager = nullptr;
        t1->m_pInputManager = nullptr;
    }
}

TEST_F(WaitBallTest, AHolderWhoseBallRollsOnStopsItWhenHeCanElseRunsAfterIt)
{
    // Only the stop-ball trap (33, or 231 for the other leg) meets the ball
    // at the body at once.
    const struct {
        bool stopClips;
        int state;
        int behavior;
    } cases[] = {
        {true, PLAYER_STATE_TRAP, -1},
        {false, PLAYER_STATE_WAIT, 2},
    };
    for (const auto& c : cases) {
        ClearKeyFrameInfo();
        if (c.stopClips)
            LoadKeyFrames({{33, 0, 6, 0, 0, 10, 0, 25, 0, 0, 0}, {231, 0, 6, 0, 0, 10, 0, 25, 0, 0, 0}});
        else
            LoadKeyFrames({});
        // His ball rolls back toward him along -x.
        BallPath(FOOTBALL_STATE_REFLECT, {M3DXVector3(900, 0, 0), M3DXVector3(700, 0, 0), M3DXVector3(500, 0, 0),
                                          M3DXVector3(300, 0, 0)});
        share->m_pBallOwner = me;
        me->m_Move.m_nPrevState = PLAYER_STATE_RUNTOWITHBALL;
        Stand(me, 0, 0, 4);
        me->m_StateWait.Start(nullptr);
        me->m_pCurState = &me->m_StateWait;
        me->m_Move.m_nState = PLAYER_STATE_WAIT;
        me->m_Move.m_nPrevState = PLAYER_STATE_RUNTOWITHBALL;
        me->UpdateState();
        EXPECT_EQ(c.state, me->m_Move.m_nState) << c.stopClips;
        if (c.behavior >= 0) {
            EXPECT_EQ(c.behavior, me->GetBehavior()) << c.stopClips;
        } else {
            EXPECT_TRUE(me->m_StateTrap.m_Param.m_nBehavior == 33 || me->m_StateTrap.m_Param.m_nBehavior == 231)
                << me->m_StateTrap.m_Param.m_nBehavior;
        }
    }
}

// After the end-of-period whistle play has stopped: a holder whose ball
// rolls on (a clearance flying on past the stands) stays where he is instead
// of running after it out of the stadium.
TEST_F(WaitBallTest, AfterTheWhistleAHolderDoesNotRunAfterHisRollingBall)
{
    LoadKeyFrames({});
    BallPath(FOOTBALL_STATE_REFLECT, {M3DXVector3(9000, 0, 0), M3DXVector3(11000, 0, 0), M3DXVector3(13000, 0, 0),
                                      M3DXVector3(15000, 0, 0)});
    share->m_pBallOwner = me;
    share->m_eMatchState = MATCH_STATE_HALF_END;
    Stand(me, 0, 0, 4);
    me->m_StateWait.Start(nullptr);
    me->m_pCurState = &me->m_StateWait;
    me->m_Move.m_nState = PLAYER_STATE_WAIT;
    me->m_Move.m_nPrevState = PLAYER_STATE_RUNTOWITHBALL;
    me->UpdateState();
    EXPECT_EQ(PLAYER_STATE_WAIT, me->m_Move.m_nState);
    EXPECT_NE(2, me->GetBehavior()) << "he runs after the ball";
    EXPECT_EQ(0, me->m_Move.m_vVelocity.x);
    EXPECT_EQ(0, me->m_Move.m_vVelocity.z);
}

TEST_F(WaitBallTest, ALooseBallThatReachesAWaitingPlayerBouncesOffHim)
{
    // No clip meets the ball, so nobody receives it: it can only bounce.
    LoadKeyFrames({});
    const struct {
        const char* what;
        int holderTeam;  // -1 loose
        int ballX;       // the ball rolls toward him along -x, now here
        bool bounces;
    } cases[] = {
        {"loose ball at the body", -1, 600, true},
        {"loose ball still far", -1, 4000, false},
        {"team-mate's ball at the body", 0, 600, false},
        {"opponent's ball at the body", 1, 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        share->m_sDeflectionCountdown = 0;
        share->m_pLastBallOwner = nullptr;
        share->m_pBallReceiver[0] = share->m_pBallReceiver[1] = nullptr;
        BallPath(FOOTBALL_STATE_REFLECT, {M3DXVector3(c.ballX, 0, 0), M3DXVector3(c.ballX - 200, 0, 0),
                                          M3DXVector3(c.ballX - 400, 0, 0)});
        ball.m_Status.m_PrevPosition = M3DXVector3(c.ballX + 200, 0, 0);
        CPlayer* holder = c.holderTeam < 0 ? nullptr : P(c.holderTeam, 9);
        if (holder)
            Stand(holder, c.ballX + 500, 0, 12);
        share->m_pBallOwner = holder;
        Wait(me, 0, 0, 4);
        me->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        me->UpdateState();
        EXPECT_EQ(c.bounces ? 30 : 0, share->m_sDeflectionCountdown);
        if (c.bounces) {
            EXPECT_EQ(nullptr, share->m_pBallOwner);
            EXPECT_EQ(me, share->m_pLastBallOwner);
            EXPECT_EQ(FOOTBALL_STATE_REFLECT, ball.GetBallState());
            EXPECT_GT(ball.m_KickArgs[0], 0);  // sent on along +x, away from him
        } else {
            EXPECT_EQ(holder, share->m_pBallOwner);
        }
    }
}

TEST_F(WaitBallTest, AComputerChaserWantsHisSidesDribbleDirectionOnlyWithoutAControlDelayOrInHisArea)
{
    CPlayer* p = P(0, 6);
    auto* pool = static_cast<CDribblePool*>(t0->GetPool(AI_POOL_DRIBBLE));
    ASSERT_NE(nullptr, pool);
    // A point inside side 0's own penalty area.
    Stand(p, -120000, 0, 4);
    const int ownArea = p->IsInForbiddenZone(1) ? -120000 : 120000;
    const struct {
        const char* what;
        int command;
        int delay;
        int x;
        int decisionType, decisionDir;
        int prevMatchState, frameCounter;
        int wanted;  // -2: his side's best free direction
    } cases[] = {
        {"chasing, no delay, dribble decision", PLAYER_COMMAND_GETBALL, 0, 0, CPU_DECIDE_DRIBBLE, 9, 1, 100, 9},
        {"chasing, no delay, pass decision", PLAYER_COMMAND_GETBALL, 0, 0, CPU_DECIDE_SHORTPASS, 9, 1, 100, -2},
        {"chasing with a delay in the middle", PLAYER_COMMAND_GETBALL, 20, 0, CPU_DECIDE_DRIBBLE, 9, 1, 100, -1},
        {"chasing with a delay in his area", PLAYER_COMMAND_GETBALL, 20, ownArea, CPU_DECIDE_DRIBBLE, 9, 1, 100, 9},
        {"just after a free kick", PLAYER_COMMAND_GETBALL, 0, 0, CPU_DECIDE_DRIBBLE, 9, 2, 19, -1},
        {"not chasing", PLAYER_COMMAND_WAIT, 0, 0, CPU_DECIDE_DRIBBLE, 9, 1, 100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VarsManager::setVarClamped(kVarControlDelay, c.delay);
        pool->m_Decision.m_nType = c.decisionType;
        pool->m_Decision.m_nDirection = c.decisionDir;
        (*share).m_ePrevMatchState = c.prevMatchState;
        (*share).m_nFrameCounter = c.frameCounter;
        BallAt(M3DXVector3(0, 0, -60000));  // far from him
        Stand(p, c.x, 0, 4);
        p->m_Move.m_nCommand = c.command;
        if (c.wanted == -2) {
            Math::SeedRandom(7);
            const int best = t0->GetPlayerBestDirection(p);
            Math::SeedRandom(7);
            EXPECT_EQ(best, CPlayerState_Wait::CpuWantedDirection(p));
        } else {
            EXPECT_EQ(c.wanted, CPlayerState_Wait::CpuWantedDirection(p));
        }
        // The waiting state uses it.
        p->m_StateWait.Start(nullptr);
        p->m_pCurState = &p->m_StateWait;
        p->m_Move.m_nState = PLAYER_STATE_WAIT;
        Math::SeedRandom(7);
        p->UpdateState();
        if (c.wanted >= 0) {
            EXPECT_EQ(c.wanted, p->m_StateWait.m_nWantedDir);
        } else if (c.wanted == -1) {
            EXPECT_EQ(-1, p->m_StateWait.m_nWantedDir);
        }
    }
    VarsManager::setVarClamped(kVarControlDelay, 20);
}

}  // namespace
