// The player state frame: numbering, links, the start records each state
// copies, and the flags Start, Pause and Resume manage.
#include <memory>

#include <gtest/gtest.h>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

namespace {

// Puts one real player through its numbered states and reads back what each state object holds
// afterwards. The fixture ties a share record, a ball and the player together, so the states have
// live objects to point at. The tests start a state either by calling Start on the state object or
// by handing SetState a filled record, then compare the state's public fields with that record. No
// test ticks the player, so what is checked is the effect of the start itself, of the pause,
// resume and complete calls, and of re-aiming a run.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Initialize, so the ball is already in the share when the player is set up;
        // the link test expects each state to hold this ball's address.
        share.m_pFootBall = &ball;
        p = std::make_unique<CPlayer>();
        p->Initialize(&share, nullptr);
        p->SetAvailable(1);
    }
    // Members are destroyed in reverse order, so the player goes first and its pointers to the
    // share and the ball stay valid for as long as it lives.
    _TeamShareStatus share;
    CFootBall ball;
    std::unique_ptr<CPlayer> p;
};

TEST_F(StateTest, EveryStateIsLinkedToItsPlayer)
{
    for (int n = 1; n <= 24; ++n) {
        CPlayerState* s = p->GetPlayerState(n);
        // An assert, not an expect: the lines below dereference s, so a null state has to end the
        // test here.
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(n, s->GetState());
        EXPECT_EQ(p.get(), s->m_pPlayer);
        EXPECT_EQ(&ball, s->m_pBall);
        EXPECT_EQ(&p->m_Action, s->m_pAction);
        EXPECT_EQ(&p->m_Move, s->m_pMotion);
        EXPECT_FALSE(s->IsComplete());
    }
}

TEST_F(StateTest, StartClearsPausedAndComplete)
{
    for (int n = 1; n <= 24; ++n) {
        CPlayerState* s = p->GetPlayerState(n);
        // Both flags are raised first; otherwise the checks after Start would pass even if Start
        // cleared nothing.
        s->PauseState();
        s->SetComplete(true);
        EXPECT_TRUE(s->m_bPaused);
        // Wait and WarmUp take no record; every state accepts a restart.
        // A waiting player, and a keeper on guard, are finished for their
        // command from the start.
        s->Start(nullptr);
        EXPECT_FALSE(s->m_bPaused) << n;
        EXPECT_EQ(n == PLAYER_STATE_WAIT || n == PLAYER_STATE_GK_GUARDMOVE, s->IsComplete()) << n;
        // Start has just cleared the flag, so it is raised again to show that ResumeState clears
        // it without a restart.
        s->PauseState();
        s->ResumeState();
        EXPECT_FALSE(s->m_bPaused) << n;
    }
}

TEST_F(StateTest, StartRecordsAreCopied)
{
    // Never initialized, because only its address is compared when the pass and the goal kick hand
    // it over.
    CPlayer receiver;

    _State_Param_RunTo run;
    run.m_nSpeedMode = 1;
    run.m_nGait = 180;
    run.m_bAutoTurn = 1;
    run.m_vDest = M3DXVector3(3000, 900, -4000);
    run.m_bPadMayCancel = 1;
    // Has to come before SetState: the run takes its start point from where the player stands when
    // the state begins.
    p->SetPosition(M3DXVector3(10, 0, 20));
    p->SetState(PLAYER_STATE_RUNTO, &run);
    EXPECT_EQ(1, p->m_StateRunTo.m_nSpeedMode);
    EXPECT_EQ(180, p->m_StateRunTo.m_nGait);
    EXPECT_EQ(1, p->m_StateRunTo.m_bAutoTurn);
    EXPECT_EQ(M3DXVector3(3000, 0, -4000), p->m_StateRunTo.m_vDest);  // height forced to 0
    EXPECT_EQ(1, p->m_StateRunTo.m_bPadMayCancel);
    EXPECT_EQ(M3DXVector3(10, 0, 20), p->m_StateRunTo.m_vStartPos);

    _State_Param_TurnOn turn;
    turn.m_nDir = 7;
    // The same direction in units of 4096: 7 << 12 is 28672.
    turn.m_nDegree = 7 << 12;
    turn.m_nResumeState = 8;
    turn.m_bAltTurn = 1;
    p->SetState(PLAYER_STATE_TURNON, &turn);
    EXPECT_EQ(7, p->m_StateTurnOn.m_nTargetDir);
    EXPECT_EQ(8, p->m_StateTurnOn.m_nResumeState);
    EXPECT_EQ(1, p->m_StateTurnOn.m_bAltTurn);

    _State_Param_RunOn runOn;
    // The -1 must arrive unchanged, not replaced by a direction worked out from m_vTarget.
    runOn.m_nDir = -1;
    runOn.m_vTarget = M3DXVector3(4096, 0, 0);
    runOn.m_bSprint = 1;
    runOn.m_bLimited = 1;
    // All six limit components differ, so a mix-up of the two points or of their axes would show
    // in m_vLimitB.
    runOn.m_vLimitA = M3DXVector3(1, 2, 3);
    runOn.m_vLimitB = M3DXVector3(4, 5, 6);
    p->SetState(PLAYER_STATE_RUNON, &runOn);
    EXPECT_EQ(-1, p->m_StateRunOn.m_nTargetDir);
    EXPECT_EQ(1, p->m_StateRunOn.m_bSprint);
    EXPECT_EQ(M3DXVector3(4, 5, 6), p->m_StateRunOn.m_vLimitB);

    _State_Param_RunToWithBall dribble;
    dribble.m_bFast = 1;
    dribble.m_vDest = M3DXVector3(500, 0, 600);
    dribble.m_bNoInputAction = 1;
    p->SetState(PLAYER_STATE_RUNTOWITHBALL, &dribble);
    EXPECT_EQ(1, p->m_StateRunToWithBall.m_bFast);
    EXPECT_EQ(M3DXVector3(500, 0, 600), p->m_StateRunToWithBall.m_vDest);
    EXPECT_EQ(1, p->m_StateRunToWithBall.m_bNoInputAction);

    _State_Param_LongPass pass;
    pass.m_nBehavior = 104;
    pass.m_nKickDir = 3;
    pass.m_vTarget = M3DXVector3(7, 80, 9);
    pass.m_pReceiver = &receiver;
    pass.m_nKind = 8;
    p->SetState(PLAYER_STATE_LONGPASS, &pass);
    EXPECT_EQ(104, p->m_StateLongPass.m_Param.m_nBehavior);
    EXPECT_EQ(&receiver, p->m_StateLongPass.GetReceiver());
    // Kind 8 gives full power whatever the height, so the 80 in the target does not turn up here.
    EXPECT_EQ(100, p->m_StateLongPass.m_nPower);

    _State_Param_ThrowIn throwIn;
    throwIn.m_nReceiverIndex = 6;
    throwIn.m_vSpot = M3DXVector3(20000, 0, 86016);
    p->SetState(PLAYER_STATE_THROWIN, &throwIn);
    EXPECT_EQ(6, p->m_StateThrowIn.m_nReceiverIndex);
    EXPECT_EQ(M3DXVector3(20000, 0, 86016), p->m_StateThrowIn.m_vSpot);

    _State_Param_Placement placement;
    placement.m_vSpot = M3DXVector3(-124000, 0, 80000);
    placement.m_nKind = 1;
    p->SetState(PLAYER_STATE_PLACEMENT, &placement);
    EXPECT_EQ(1, p->m_StatePlacement.m_nKind);
    EXPECT_EQ(M3DXVector3(-124000, 0, 80000), p->m_StatePlacement.m_vSpot);

    _State_Param_Emotion emotion;
    emotion.m_nKind = 20;
    emotion.m_nMode = 2;
    emotion.m_nSpeed = 55;
    emotion.m_nFrameLimit = 90;
    p->SetState(PLAYER_STATE_EMOTION, &emotion);
    EXPECT_EQ(20, p->m_StateEmotion.m_nKind);
    EXPECT_EQ(2, p->m_StateEmotion.m_nMode);
    EXPECT_EQ(55, p->m_StateEmotion.m_nSpeed);
    EXPECT_EQ(90, p->m_StateEmotion.m_nFrameLimit);

    _State_Param_DribbleSide side;
    side.m_bLeft = 1;
    p->SetState(PLAYER_STATE_DRIBBLESIDE, &side);
    EXPECT_EQ(1, p->m_StateDribbleSide.m_bLeft);

    _State_Param_Tackle tackle;
    tackle.m_nBehavior = 146;
    tackle.m_nDir = 5;
    p->SetState(PLAYER_STATE_TACKLE, &tackle);
    EXPECT_EQ(146, p->m_StateTackle.m_Param.m_nBehavior);
    EXPECT_EQ(5, p->m_StateTackle.m_Param.m_nDir);

    _State_Param_GK_KickOut kick;
    kick.m_nKind = 2;
    kick.m_pReceiver = &receiver;
    p->SetState(PLAYER_STATE_GK_KICKOUT, &kick);
    EXPECT_EQ(2, p->m_StateGKKickOut.m_Param.m_nKind);
    EXPECT_EQ(&receiver, p->m_StateGKKickOut.m_Param.m_pReceiver);
}

TEST_F(StateTest, LongPassReadsItsPowerFromTheTargetHeight)
{
    const struct {
        // Kinds 0 and 1 take the height as the power, so 70 gives 70 and 0 gives 0. Kind 2 does
        // the same, except that height 0 means 100. Kind 8 gives 100 for height 0 and for 30
        // alike.
        int kind, y, power;
    } cases[] = {{0, 0, 0}, {0, 70, 70}, {2, 0, 100}, {2, 40, 40}, {8, 0, 100}, {8, 30, 100}, {1, 55, 55}};
    for (const auto& c : cases) {
        _State_Param_LongPass pass;
        pass.m_nKind = c.kind;
        pass.m_vTarget = M3DXVector3(1000, c.y, 2000);
        p->SetState(PLAYER_STATE_LONGPASS, &pass);
        EXPECT_EQ(c.power, p->m_StateLongPass.m_nPower) << c.kind << " " << c.y;
        // Once the height has been read as power it is dropped, and the stored target lies on the
        // ground.
        EXPECT_EQ(M3DXVector3(1000, 0, 2000), p->m_StateLongPass.m_Param.m_vTarget);
    }
}

TEST_F(StateTest, EmotionKindsChooseTheirBehaviour)
{
    const struct {
        // With a walk speed of 100, kind 14 gives 1 at speed 50 and 17 at speed 500. Kind 11 gives
        // 212, but keeps 213 if that is already playing. Kinds 67 and 106 both come out as the
        // kind plus 239 (306 and 345), while 66 gives 297. Kinds 0, 5 and 107 choose nothing and
        // leave the earlier 33 in place.
        int kind, speed, before, behavior;
    } cases[] = {
        {1, 0, 0, 199},   {4, 0, 0, 199},    {7, 0, 0, 246},   {8, 0, 0, 245},   {10, 0, 0, 195},  {11, 0, 0, 212},
        {11, 0, 213, 213}, {12, 0, 0, 196},  {14, 50, 0, 1},   {14, 500, 0, 17}, {16, 50, 0, 250}, {17, 500, 0, 17},
        {19, 0, 0, 198},  {21, 0, 0, 248},   {22, 0, 0, 139},  {23, 0, 0, 254},  {66, 0, 0, 297},  {67, 0, 0, 306},
        {106, 0, 0, 345}, {0, 0, 33, 33},    {5, 0, 33, 33},   {107, 0, 33, 33},
    };
    for (const auto& c : cases) {
        // Speed and current behaviour feed the choice, and the previous case has left its own
        // behaviour behind, so they are set afresh before each SetState.
        p->m_Move.m_nSpeedWalk = 100;
        p->m_Move.m_nSpeed = c.speed;
        p->m_Move.m_nBehavior = c.before;
        _State_Param_Emotion rec;
        rec.m_nKind = c.kind;
        p->SetState(PLAYER_STATE_EMOTION, &rec);
        EXPECT_EQ(c.behavior, p->m_Move.m_nBehavior) << c.kind << " " << c.speed;
    }
}

TEST_F(StateTest, ARestartKeepsTheObjectAndRereadsTheRecord)
{
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(10000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    // Marked complete by hand, so the check below proves that the second SetState cleared it.
    p->m_StateRunTo.SetComplete(true);
    run.m_vDest = M3DXVector3(20000, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
    EXPECT_EQ(M3DXVector3(20000, 0, 0), p->m_StateRunTo.m_vDest);
    // A restart counts as a change of state: the run becomes its own predecessor.
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nPrevState);
}

TEST_F(StateTest, RunCanBeReaimedWithoutARestart)
{
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(100, 0, 0);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    M3DXVector3 dest(800, 40, 900);
    // Goes through the command, not SetState, and drops the height of 40 just as a start does.
    p->m_CmdRunTo.ModifyDestination(&dest);
    EXPECT_EQ(M3DXVector3(800, 0, 900), p->m_StateRunTo.m_vDest);
    // Without a running RunTo nothing changes.
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    M3DXVector3 other(5, 0, 5);
    p->m_CmdRunTo.ModifyDestination(&other);
    // Leaving the run does not wipe its destination, so the old point is still there to show that
    // the second call was ignored.
    EXPECT_EQ(M3DXVector3(800, 0, 900), p->m_StateRunTo.m_vDest);
}

}  // namespace
