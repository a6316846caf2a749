// The emotion pool: how long each stoppage holds the players, the reaction
// every member gets, the goal celebration's steps (scorer, team-mates,
// conceding side), an own goal, the celebration without stoppage scenes,
// the command queues, and a turn that had paused a run when play stopped.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "tests/src/game/ai/player/ContactFixture.h"

namespace {

class EmotionPoolTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        device->GetMatchInfo()->m_bStoppageScenes = 1;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->SetPosition(M3DXVector3(t->ConvertPos(-20000 + 9000 * s), 0, 2000 * s - 10000));
                std::memset(t->m_SquadPlayers[s].data, 0, sizeof t->m_SquadPlayers[s].data);
                t->m_SquadPlayers[s].SetIds((uint16_t)t->m_iTeamID, (int16_t)(100 * (t->m_iTeamIndex + 1) + s));
                p->m_pDataBase = &t->m_SquadPlayers[s];
            }
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    }
    CPlacementEmotion* Pool(CTeam* t) { return static_cast<CPlacementEmotion*>(t->GetPool(AI_POOL_EMOTION)); }
    // Both sides' players go into their emotion pools for match state m
    // with `awarded` given the restart.
    void Stoppage(MATCH_STATE m, CTeam* awarded)
    {
        share->m_eMatchState = m;
        share->m_pAwardedTeam = awarded;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        for (CTeam* t : {t0, t1}) {
            t->AssignAllPlayerToPool(AI_POOL_EMOTION, 1, 0);
            Pool(t)->InitializeAction();
        }
    }
    // t0 scores its first goal through its player in slot `slot`.
    void Goal(int slot, CPlayer* scorerOnRecord)
    {
        t0->m_iGoals = 1;
        tm->m_GoalRecords[0][0].m_nScorer = (uint16_t)(100 + slot);
        share->m_pLastScorer = scorerOnRecord;
        Stoppage(MATCH_STATE_GOAL, t1);  // the side that conceded kicks off
    }
};

TEST_F(EmotionPoolTest, EachStoppageHoldsThePlayersForItsNominalFrames)
{
    const struct {
        MATCH_STATE state;
        int frames;
        int next;  // the placement state that hands over (-1: not checked)
    } cases[] = {
        {MATCH_STATE_CARD, 10, PLACEMENT_STATE_WAITING},
        {MATCH_STATE_DECISION, 20, PLACEMENT_STATE_PENDING},
        {MATCH_STATE_INJURY, 50, PLACEMENT_STATE_WAITING},
        {MATCH_STATE_HALF_END, 90, -1},
        {MATCH_STATE_THROW_IN, 50, -1},
        {MATCH_STATE_INTERACTION, 0, -1},
    };
    for (const auto& c : cases) {
        Stoppage(c.state, t1);
        EXPECT_EQ(c.frames, Pool(t0)->m_nTimer) << c.state;
        EXPECT_EQ(c.frames, Pool(t1)->m_nTimer) << c.state;
        EXPECT_EQ(1, Pool(t0)->m_nPhaseCount);
        if (c.next < 0)
            continue;
        // Only the side not given the restart counts (33 ms a frame).
        for (int i = 1; i < c.frames; ++i) {
            Pool(t1)->Update();
            Pool(t0)->Update();
            ASSERT_EQ(PLACEMENT_STATE_ENTERED, share->m_ePlacementState) << c.state << " frame " << i;
        }
        Pool(t1)->Update();
        EXPECT_EQ(PLACEMENT_STATE_ENTERED, share->m_ePlacementState);
        Pool(t0)->Update();
        EXPECT_EQ(c.next, share->m_ePlacementState) << c.state;
    }
}

TEST_F(EmotionPoolTest, AtAStoppageEveryMemberWalksOnAndAnInjuredVictimFalls)
{
    CPlayer* victim = P(0, 4);
    victim->m_bInjured = 1;
    share->m_pFouledPlayer = victim;
    P(1, 3)->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    Stoppage(MATCH_STATE_DECISION, t0);
    for (CTeam* t : {t0, t1})
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t->GetPlayer(s);
            EXPECT_EQ(PLAYER_COMMAND_EMOTION, p->m_Move.m_nCommand);
            EXPECT_EQ(p == victim ? 11 : 14, p->m_CmdEmotion.m_nEmotion);
        }
    // The shoot-out's first kick holds nobody.
    share->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    share->m_nShootOutKicks = 0;
    Stoppage(MATCH_STATE_PENALTY, t0);
    EXPECT_EQ(0, Pool(t0)->m_nTimer);
}

TEST_F(EmotionPoolTest, AfterAGoalTheCelebrationAdvancesThroughItsSteps)
{
    CPlayer* scorer = P(0, 9);
    scorer->SetRotation(8 * 4096);  // facing +z: he celebrates at the +z corner
    Goal(9, scorer);
    CPlacementEmotion* mine = Pool(t0);
    CPlacementEmotion* theirs = Pool(t1);
    EXPECT_EQ(3, mine->m_nPhaseCount);
    EXPECT_EQ(0, mine->m_nTimer);
    EXPECT_EQ(GOAL_CELEBRATION_STEP_NONE, mine->GetCurrentCelebraionStep());

    // A goal holds nobody: the first update starts the celebration.
    mine->Update();
    EXPECT_EQ(PLACEMENT_STATE_ENTERED, share->m_ePlacementState);
    EXPECT_EQ(1, mine->m_nPhase);
    EXPECT_EQ(60, mine->m_nTimer);
    const int first = mine->GetCurrentCelebraionStep();
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 4);
    EXPECT_EQ(scorer, share->m_pCelebratingPlayer);

    // The scorer runs toward the corner (grid column 15, row 9) ...
    const M3DXVector3 spot(15 * 8192, 0, 9 * 8192);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, scorer->m_Move.m_nCommand);
    EXPECT_EQ(spot.x, scorer->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(spot.z, scorer->m_CmdRunTo.m_vDest.z);
    EXPECT_LE(CVectorHelper::Distance(scorer->m_Move.m_vPos.x - spot.x, scorer->m_Move.m_vPos.z - spot.z), 27034);
    const _EmotionCommandEntry celebration = mine->m_Commands[9][0];
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, celebration.m_nCommand);
    EXPECT_GE(celebration.x, 75);
    EXPECT_LE(celebration.x, 103);
    // ... team-mates 6 to 10 join him ...
    for (int s = 6; s <= 10; ++s) {
        if (s == 9)
            continue;
        CPlayer* p = P(0, s);
        EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand) << s;
        const int dx = std::abs(p->m_CmdRunTo.m_vDest.x - spot.x), dz = std::abs(p->m_CmdRunTo.m_vDest.z - spot.z);
        EXPECT_TRUE(dx >= 5000 && dx <= 10000 && dz >= 5000 && dz <= 10000) << s;
        EXPECT_GE(mine->m_Commands[s][0].x, 104);
        EXPECT_LE(mine->m_Commands[s][0].x, 106);
    }
    EXPECT_EQ(0, mine->m_Commands[3][0].m_nCommand);  // the others stay
    // ... and the side that conceded reacts.
    const int keeper = theirs->m_Commands[0][0].x;
    EXPECT_TRUE(keeper == 12 || keeper == 9);
    int reacting = 0;
    for (int s = 1; s < CTeam::kFieldPlayers; ++s)
        if (theirs->m_Commands[s][0].m_nCommand == PLAYER_COMMAND_EMOTION) {
            ++reacting;
            const int k = theirs->m_Commands[s][0].x;
            EXPECT_TRUE(k == 9 || k == 13 || k == 14) << k;
        }
    EXPECT_GE(reacting, 8);

    // A conceding player whose command is done takes his first reaction.
    CPlayer* sad = P(1, 5);
    const int queued = theirs->m_Commands[5][0].x;
    sad->m_pCurCommand->SetComplete(true);
    theirs->Update();
    if (queued != 0) {
        EXPECT_EQ(PLAYER_COMMAND_EMOTION, sad->m_Move.m_nCommand);
        EXPECT_EQ(queued, sad->m_CmdEmotion.m_nEmotion);
    }

    // 60 frames later the second step.
    for (int i = 1; i < 60; ++i) {
        mine->Update();
        ASSERT_EQ(PLACEMENT_STATE_ENTERED, share->m_ePlacementState) << i;
    }
    mine->Update();
    EXPECT_EQ(PLACEMENT_STATE_CELEBRATION, share->m_ePlacementState);
    EXPECT_EQ(2, mine->m_nPhase);
    EXPECT_EQ(200, mine->m_nTimer);
    const int second = mine->GetCurrentCelebraionStep();
    EXPECT_GE(second, 5);
    EXPECT_LE(second, 9);

    // The last step ends the celebration.
    scorer->m_Action.m_nActionLength = 1 << 30;  // his clip is still playing
    for (int i = 1; i < 200; ++i) {
        mine->Update();
        ASSERT_EQ(PLACEMENT_STATE_CELEBRATION, share->m_ePlacementState) << i;
    }
    mine->Update();
    EXPECT_EQ(GOAL_CELEBRATION_STEP_NONE, mine->GetCurrentCelebraionStep());
    EXPECT_NE(PLACEMENT_STATE_CELEBRATION, share->m_ePlacementState);
}

TEST_F(EmotionPoolTest, AnOwnGoalIsNotCelebratedButTheConcedingSideStillReacts)
{
    Goal(10, P(1, 4));  // side 1's player put it in his own net
    Pool(t0)->Update();
    for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
        EXPECT_NE(PLAYER_COMMAND_RUNTO, P(0, s)->m_Move.m_nCommand) << s;
        EXPECT_EQ(0, Pool(t0)->m_Commands[s][0].m_nCommand) << s;
    }
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, Pool(t1)->m_Commands[0][0].m_nCommand);
}

TEST_F(EmotionPoolTest, WithoutStoppageScenesAGoalEndsTheCelebrationAtOnce)
{
    device->GetMatchInfo()->m_bStoppageScenes = 0;
    Goal(9, P(0, 9));
    Pool(t0)->Update();
    EXPECT_EQ(PLACEMENT_STATE_REPLAY, share->m_ePlacementState);
    EXPECT_EQ(GOAL_CELEBRATION_STEP_NONE, Pool(t0)->GetCurrentCelebraionStep());
    EXPECT_EQ(0, Pool(t0)->m_Commands[9][0].m_nCommand);
}

TEST_F(EmotionPoolTest, AQueueHoldsThreeCommandsAndPopsThemInOrder)
{
    CPlacementEmotion* pool = Pool(t0);
    pool->CleanCommandList();
    for (int k = 0; k < 3; ++k) {
        M3DXVector3 v(20 + k, k, 0);
        EXPECT_EQ(1, pool->AddCmd(4, PLAYER_COMMAND_EMOTION, &v));
    }
    M3DXVector3 v(99, 0, 0);
    EXPECT_EQ(0, pool->AddCmd(4, PLAYER_COMMAND_EMOTION, &v));
    EXPECT_EQ(0, pool->AddCmd(11, PLAYER_COMMAND_EMOTION, &v));
    EXPECT_EQ(0, pool->AddCmd(-1, PLAYER_COMMAND_EMOTION, &v));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(20 + k, pool->Pop(4).x);
    EXPECT_EQ(0, pool->Pop(4).m_nCommand);
}

TEST_F(EmotionPoolTest, QueuedEmotionsCarryATargetOrAFrameLimitByKind)
{
    CPlacementEmotion* pool = Pool(t0);
    CPlayer* p = P(0, 5);
    const struct {
        int kind, y;
        int duration;  // as the command keeps it (-1: none)
    } cases[] = {
        {13, 60, 60},   // a pose for 60 frames
        {9, 0, -1},     // held until cancelled
        {80, 60, -1},   // a celebration: no limit, the y word is the target's
    };
    for (const auto& c : cases) {
        _EmotionCommandEntry e;
        e.m_nCommand = PLAYER_COMMAND_EMOTION;
        e.x = c.kind;
        e.y = c.y;
        pool->RunCommand(p, e);
        EXPECT_EQ(PLAYER_COMMAND_EMOTION, p->m_Move.m_nCommand);
        EXPECT_EQ(c.kind, p->m_CmdEmotion.m_nEmotion);
        EXPECT_EQ(c.duration, p->m_CmdEmotion.m_nDuration) << c.kind;
    }
    _EmotionCommandEntry run;
    run.m_nCommand = PLAYER_COMMAND_RUNTO;
    run.x = 5000;
    run.z = -7000;
    pool->RunCommand(p, run);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
    EXPECT_EQ(5000, p->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(-7000, p->m_CmdRunTo.m_vDest.z);
    EXPECT_EQ(1, p->m_CmdRunTo.m_nAutoTurn);
}

TEST_F(EmotionPoolTest, WhileTheGoalIsDecidedTheScorerRunsOffOnceTowardTheCrowd)
{
    CPlayer* scorer = P(0, 9);
    scorer->SetRotation(0);  // facing -z
    ball.m_pGoalPlayer = scorer;
    ball.m_bGoalToCelebrate = 1;
    Stoppage(MATCH_STATE_DECISION, t1);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, scorer->m_Move.m_nCommand);
    EXPECT_EQ(15 * 8192, scorer->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(-20 * 8192, scorer->m_CmdRunTo.m_vDest.z);
    EXPECT_EQ(0, ball.m_bGoalToCelebrate);
    // Only the first staging after the goal sends him.
    Stoppage(MATCH_STATE_DECISION, t1);
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, scorer->m_Move.m_nCommand);
    ball.m_pGoalPlayer = nullptr;
}

TEST_F(EmotionPoolTest, ATurnThatPausedARunEndsAsATurnAndTheRunOffIsHisNextRun)
{
    // The scorer was running to a point in the net when a turn paused that
    // run; the goal is then decided and he is sent off toward the crowd.
    // Once the turn ends he runs to the crowd, not on into the net.
    CPlayer* scorer = P(0, 9);
    scorer->SetRotation(0);
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(-166394, 0, -22184);
    scorer->SetState(PLAYER_STATE_RUNTO, &run);
    _State_Param_TurnOn turn;
    turn.m_nDir = 8;
    turn.m_nDegree = 8 << 12;
    turn.m_nResumeState = PLAYER_STATE_RUNTO;
    scorer->SetState(PLAYER_STATE_TURNON, &turn);
    ASSERT_EQ(PLAYER_STATE_TURNON, scorer->m_Move.m_nState);
    ball.m_pGoalPlayer = scorer;
    ball.m_bGoalToCelebrate = 1;
    Stoppage(MATCH_STATE_DECISION, t1);
    ASSERT_EQ(PLAYER_COMMAND_RUNTO, scorer->m_Move.m_nCommand);
    const M3DXVector3 runOff = scorer->m_CmdRunTo.m_vDest;
    int frames = 0;
    for (; frames < 100 && scorer->m_Move.m_nState != PLAYER_STATE_RUNTO; ++frames)
        scorer->UpdatePlayerAI();
    ASSERT_EQ(PLAYER_STATE_RUNTO, scorer->m_Move.m_nState) << "after " << frames << " frames";
    EXPECT_EQ(runOff.x, scorer->m_StateRunTo.GetDestination().x);
    EXPECT_EQ(runOff.z, scorer->m_StateRunTo.GetDestination().z);
    ball.m_pGoalPlayer = nullptr;
}

TEST_F(EmotionPoolTest, AtAnOffsideTheCaughtPlayerWalksBackAndTheBallIsPutDownBehindHim)
{
    CPlayer* caught = P(0, 10);
    caught->SetPosition(M3DXVector3(90000, 0, 12000));
    share->m_pOffsideCaught = caught;
    tm->m_PendingDecision.m_eNextState = MATCH_STATE_OFFSIDE_FREE_KICK;
    tm->m_PendingDecision.m_pTeam = t1;
    Stoppage(MATCH_STATE_DECISION, t1);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, caught->m_Move.m_nCommand);
    EXPECT_EQ(0, caught->m_CmdRunTo.m_vDest.x);
    EXPECT_EQ(12000, caught->m_CmdRunTo.m_vDest.z);
    EXPECT_EQ(1, caught->m_CmdRunTo.m_nRunType);
    EXPECT_EQ(90000, ball.GetPosition().x);
    EXPECT_EQ(9000, ball.GetPosition().z);
    EXPECT_EQ(PLAYER_COMMAND_EMOTION, P(0, 9)->m_Move.m_nCommand);
}

}  // namespace
