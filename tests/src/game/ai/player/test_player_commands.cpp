// The movement, reaction and emotion commands: Wait, TurnOn, RunTo,
// Dribble, Foul, LoseBallInertia and Emotion.
#include <vector>

#include "PlayerFixture.h"
#include "src/game/ai/match/input/Input.h"

namespace {

// Gives a player one command at a time and checks which state it starts, which record that state
// receives and when the command counts as complete. SetCommand hands over the record; some
// commands act right there, while others wait for an UpdateCommand, called either on the player or
// on the command object itself. Calling SetComplete(true) on a state stands in for its natural
// end, and the command notices this at its next update. Ball owner, match state and one-two
// starters live in share and must be set before the command that reads them. Loops that call
// SetUp() give each row a fresh player.
TEST_F(PlayerTest, WaitWithoutATimeIsCompleteAtOnceButStillStartsTheWaitState)
{
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    EXPECT_TRUE(p->m_CmdWait.IsComplete());
    // -1 is also the value a timed wait ends on, so a Wait without a time begins where a timed one
    // finishes.
    EXPECT_EQ(-1.0f, p->m_CmdWait.m_fWaitFrames);
    // A CPU outfielder keeps his complete Wait; it starts the Wait state
    // once the current state has finished.
    p->SetState(PLAYER_STATE_RUNTO, nullptr);
    p->UpdateCommand();
    // The Wait is already complete here, yet it must not cut off a run that is still going.
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    p->m_StateRunTo.SetComplete(true);
    p->UpdateCommand();
    EXPECT_EQ(&p->m_CmdWait, p->m_pCurCommand);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
}

TEST_F(PlayerTest, WaitRunsDownItsFramesAndCompletesAfterwards)
{
    float frames = 3.0f;
    p->SetCommand(PLAYER_COMMAND_WAIT, &frames);
    EXPECT_FALSE(p->m_CmdWait.IsComplete());
    // Per update: the wait left afterwards and whether the command is done.
    const struct {
        float left;
        // A wait of 3 takes five updates: the first four leave 2, 1, 0 and -1 without completing,
        // and the fifth finds -1 and completes.
        bool complete;
    } frames33ms[] = {{2.0f, false}, {1.0f, false}, {0.0f, false}, {-1.0f, false}, {-1.0f, true}};
    int i = 0;
    for (const auto& f : frames33ms) {
        p->m_CmdWait.UpdateCommand();
        if (i == 0) {
            EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
            // The state ends after the first update, yet the command stays open until its frames
            // have run down.
            p->m_StateWait.SetComplete(true);
        }
        EXPECT_EQ(f.left, p->m_CmdWait.m_fWaitFrames) << i;
        EXPECT_EQ(f.complete, p->m_CmdWait.IsComplete()) << i;
        ++i;
    }
    EXPECT_EQ(2, p->m_CmdWait.m_nStep);
}

TEST_F(PlayerTest, RunToBuildsTheRunRecord)
{
    const struct {
        // With run type 1 the speed decides: 120 and 250 pass on as mode 1 with that number as the
        // gait, while 300 falls back to mode 0 and gait 0. Type 4 hands its 4 and 7 through
        // unchanged.
        int runType, speed;
        int speedMode, gait;
    } cases[] = {
        {1, 300, 0, 0},  // above the run speed: the run class
        {1, 250, 1, 250}, {1, 120, 1, 120},
        {0, 1, 0, 0},    // class 1 is given as class 0
        {0, 2, 0, 2},     {0, 0, 0, 0},
        {4, 7, 4, 7},
    };
    for (const auto& c : cases) {
        // A run left over from the previous row could be adopted instead of restarted, and the new
        // record would then never reach the state.
        SetUp();
        // Facing the destination, so that the run starts without a turn.
        p->m_Move.m_nDir = 4;
        // The angle holds the same heading as m_nDir in steps of 4096, so direction 4 is 16384;
        // both are set so that they agree.
        p->m_Move.m_nAngle = 4 << 12;
        _CmdParam_RunTo rec;
        rec.m_nRunType = c.runType;
        rec.m_nSpeed = c.speed;
        rec.m_nAutoTurn = 1;
        rec.m_vDest = M3DXVector3(20000, 500, -3000);
        p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
        p->UpdateCommand();
        ASSERT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState) << c.runType << " " << c.speed;
        const CPlayerState_RunTo& run = p->m_StateRunTo;
        EXPECT_EQ(c.speedMode, run.m_nSpeedMode) << c.runType << " " << c.speed;
        EXPECT_EQ(c.gait, run.m_nGait) << c.runType << " " << c.speed;
        EXPECT_EQ(1, run.m_bAutoTurn);
        // The record's height of 500 is dropped, as the run's destination lies on the ground.
        EXPECT_EQ(M3DXVector3(20000, 0, -3000), run.m_vDest);
        EXPECT_EQ(1, run.m_bPadMayCancel);
        // Step 1 means that the run has been started and the command now waits for it to end.
        EXPECT_EQ(1, p->m_CmdRunTo.m_nStep);
    }
}

TEST_F(PlayerTest, RunToOfTheOneTwoStarterCannotBeCancelledByThePad)
{
    // Set before the command is given, so that the run starts with m_bPadMayCancel at 0; the run
    // in the test above, which sets no starter, gets 1.
    share.m_pOneTwoStarter[0] = p.get();
    _CmdParam_RunTo rec;
    rec.m_vDest = M3DXVector3(1000, 0, 0);
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    p->UpdateCommand();
    EXPECT_EQ(0, p->m_StateRunTo.m_bPadMayCancel);
    // Arriving ends the one-two of both teams.
    share.m_pOneTwoStarter[1] = p.get();
    p->m_StateRunTo.SetComplete(true);
    p->m_CmdRunTo.UpdateCommand();
    EXPECT_TRUE(p->m_CmdRunTo.IsComplete());
    EXPECT_EQ(nullptr, share.m_pOneTwoStarter[0]);
    EXPECT_EQ(nullptr, share.m_pOneTwoStarter[1]);
}

TEST_F(PlayerTest, RunToAdoptsARunningRunOutsideAThrowIn)
{
    // In match state 1 the command takes over the run in progress: it moves to step 1 and
    // completes when that run ends, although its own destination of 9000 was not passed on. In
    // state 4 it stays at step 0, and the end of the old run does not complete it.
    for (int matchState : {1, 4}) {
        SetUp();
        share.m_eMatchState = matchState;
        _State_Param_RunTo running;
        running.m_vDest = M3DXVector3(5000, 0, 0);
        p->SetState(PLAYER_STATE_RUNTO, &running);
        _CmdParam_RunTo rec;
        rec.m_vDest = M3DXVector3(9000, 0, 0);
        p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
        p->m_CmdRunTo.UpdateCommand();
        // The running RunTo is not restarted.
        EXPECT_EQ(M3DXVector3(5000, 0, 0), p->m_StateRunTo.m_vDest) << matchState;
        EXPECT_EQ(matchState == 4 ? 0 : 1, p->m_CmdRunTo.m_nStep) << matchState;
        p->m_StateRunTo.SetComplete(true);
        p->m_CmdRunTo.UpdateCommand();
        EXPECT_EQ(matchState != 4, p->m_CmdRunTo.IsComplete()) << matchState;
    }
}

TEST_F(PlayerTest, RunToAndTurnOnWithoutARecordKeepTheirStep)
{
    _CmdParam_RunTo rec;
    rec.m_nRunType = 1;
    rec.m_nSpeed = 123;
    rec.m_vDest = M3DXVector3(4000, 0, 0);
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    p->UpdateCommand();
    // Without a record the command keeps its step and its old values, unlike Wait, which treats a
    // missing record as a wait that is already over.
    p->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    EXPECT_EQ(1, p->m_CmdRunTo.m_nStep);
    EXPECT_EQ(123, p->m_CmdRunTo.m_nSpeed);
    EXPECT_FALSE(p->m_CmdRunTo.IsComplete());
    int dir = 6;
    p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
    // Raised by hand so that a reset to 0 by the next SetCommand would show.
    p->m_CmdTurnOn.m_nStep = 1;
    p->SetCommand(PLAYER_COMMAND_TURNON, nullptr);
    EXPECT_EQ(1, p->m_CmdTurnOn.m_nStep);
    EXPECT_EQ(6, p->m_CmdTurnOn.m_nDir);
}

TEST_F(PlayerTest, TurnOnPausesARunAndResumesItAfterTheTurn)
{
    const struct {
        // An unfinished run is interrupted and noted as the state to go back to; a finished Wait
        // is replaced with nothing to resume, which is 0; an unfinished Wait holds the turn back.
        PLAYER_STATE current;
        bool currentComplete;
        bool turns;
        int resume;
    } cases[] = {
        {PLAYER_STATE_RUNTO, false, true, PLAYER_STATE_RUNTO},
        {PLAYER_STATE_WAIT, true, true, 0},
        {PLAYER_STATE_WAIT, false, false, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        p->SetState(c.current, nullptr);
        p->m_pCurState->SetComplete(c.currentComplete);
        int dir = 10;
        p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        p->m_CmdTurnOn.UpdateCommand();
        EXPECT_EQ(c.turns ? PLAYER_STATE_TURNON : c.current, p->m_Move.m_nState) << c.current;
        if (!c.turns)
            continue;
        EXPECT_EQ(c.current == PLAYER_STATE_RUNTO, p->m_StateRunTo.m_bPaused);
        EXPECT_EQ(10, p->m_StateTurnOn.m_nTargetDir);
        EXPECT_EQ(c.resume, p->m_StateTurnOn.m_nResumeState);
        EXPECT_EQ(1, p->m_StateTurnOn.m_bAltTurn);
        // The turn is still running, so this update changes nothing; only the one after
        // SetComplete moves the command to step 2.
        p->m_CmdTurnOn.UpdateCommand();
        EXPECT_FALSE(p->m_CmdTurnOn.IsComplete());
        p->m_StateTurnOn.SetComplete(true);
        p->m_CmdTurnOn.UpdateCommand();
        EXPECT_TRUE(p->m_CmdTurnOn.IsComplete());
        EXPECT_EQ(2, p->m_CmdTurnOn.m_nStep);
    }
}

TEST_F(PlayerTest, DribbleRunsOnlyForAnOwnerWithRoomAhead)
{
    const struct {
        const char* name;
        bool owner, human;
        int destX;
        bool runs;
    } cases[] = {
        {"cpu owner far", true, false, 1200, true},
        {"cpu owner near", true, false, 1199, false},
        {"not the owner", false, false, 5000, false},
        {"human owner", true, true, 5000, false},
    };
    for (const auto& c : cases) {
        SetUp();
        CInput pad(nullptr, 0, 0, 0);
        if (c.human)
            p->SetInputHandle(&pad);
        // Ownership has to be in place before SetCommand, because Dribble decides there whether to
        // run; no update follows in this test.
        share.m_pBallOwner = c.owner ? p.get() : nullptr;
        // Facing the destination, so that the run starts without a turn.
        p->m_Move.m_nDir = 4;
        p->m_Move.m_nAngle = 4 << 12;
        _CmdParam_Dribble rec;
        rec.m_nRunType = 1;
        rec.m_vDest = M3DXVector3(c.destX, 0, 0);
        p->SetCommand(PLAYER_COMMAND_DRIBBLE, &rec);
        EXPECT_EQ(c.runs, p->m_Move.m_nState == PLAYER_STATE_RUNTOWITHBALL) << c.name;
        EXPECT_EQ(!c.runs, p->m_CmdDribble.IsComplete()) << c.name;
        // A refused dribble goes straight to step 2 and is complete, so it does not hold the
        // player up.
        EXPECT_EQ(c.runs ? 1 : 2, p->m_CmdDribble.m_nStep) << c.name;
        if (c.runs) {
            EXPECT_EQ(1, p->m_StateRunToWithBall.m_bFast);
            EXPECT_EQ(M3DXVector3(c.destX, 0, 0), p->m_StateRunToWithBall.m_vDest);
            // The start direction is a vector of length 4096, whatever the distance: a destination
            // 1200 away still gives 4096.
            EXPECT_EQ(M3DXVector3(4096, 0, 0), p->m_CmdDribble.m_vStartDir);
        }
    }
}

TEST_F(PlayerTest, DribbleEndsWhenTheDestinationIsPassed)
{
    share.m_pBallOwner = p.get();
    // Facing the destination, so that the run starts without a turn.
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nAngle = 4 << 12;
    _CmdParam_Dribble rec;
    rec.m_vDest = M3DXVector3(5000, 0, 0);
    p->SetCommand(PLAYER_COMMAND_DRIBBLE, &rec);
    ASSERT_EQ(PLAYER_STATE_RUNTOWITHBALL, p->m_Move.m_nState);
    // Steered further on, the run goes on.
    M3DXVector3 further(12000, 0, 0);
    p->m_CmdDribble.ModifyDestination(&further);
    EXPECT_EQ(further, p->m_StateRunToWithBall.m_vDest);
    // The new destination must reach both the running state and the player's movement data.
    EXPECT_EQ(further, p->m_Move.m_vDest);
    EXPECT_EQ(PLAYER_COMMAND_DRIBBLE, p->m_CmdDribble.ModifyRunType(1));
    // 14000 lies beyond the steered destination of 12000, not just beyond the 5000 of the record.
    p->SetPosition(M3DXVector3(14000, 0, 0));
    p->m_StateRunToWithBall.SetComplete(true);
    p->m_CmdDribble.UpdateCommand();
    EXPECT_TRUE(p->m_CmdDribble.IsComplete());
    // Losing the ball during the run ends the dribble when the run ends.
    p->SetPosition(M3DXVector3());
    p->m_Move.m_nDir = 4;
    p->m_Move.m_nAngle = 4 << 12;
    p->SetCommand(PLAYER_COMMAND_DRIBBLE, &rec);
    // Taken away only after the start, because a player without the ball would be refused at once.
    share.m_pBallOwner = nullptr;
    p->m_CmdDribble.UpdateCommand();
    EXPECT_FALSE(p->m_CmdDribble.IsComplete());
    // (A standing start may take the ball on with a turn first: the state
    // the run has handed over to is the one that ends.)
    ASSERT_NE(nullptr, p->m_pCurState);
    p->m_pCurState->SetComplete(true);
    p->m_CmdDribble.UpdateCommand();
    EXPECT_TRUE(p->m_CmdDribble.IsComplete());
}

TEST_F(PlayerTest, FoulCommandHandsItsRecordToTheFoulState)
{
    CPlayer other;
    _CmdParam_Foul rec;
    rec.m_bSlide = 1;
    rec.m_pOther = &other;
    rec.m_bReactionGiven = 1;
    rec.m_nReaction = 14;
    rec.m_bFlag = 1;
    rec.m_nDir = 9;
    rec.m_bFlag2 = 1;
    p->SetState(PLAYER_STATE_RUNTO, nullptr);
    p->SetCommand(PLAYER_COMMAND_FOUL, &rec);
    // SetCommand itself ends the run and enters the Foul state, without waiting for an update.
    EXPECT_TRUE(p->m_StateRunTo.IsComplete());
    ASSERT_EQ(PLAYER_STATE_FOUL, p->m_Move.m_nState);
    const _State_Param_Foul& f = p->m_StateFoul.m_Param;
    EXPECT_EQ(14, f.m_nReaction);
    EXPECT_EQ(&other, f.m_pFouler);
    EXPECT_EQ(1, f.m_bMild);
    EXPECT_EQ(1, f.m_bSlide);
    EXPECT_EQ(9, f.m_nDir);
    EXPECT_EQ(1, f.m_bNoCall);
    EXPECT_EQ(1, f.m_bSendingOff);
    p->m_CmdFoul.UpdateCommand();
    EXPECT_FALSE(p->m_CmdFoul.IsComplete());
    p->m_StateFoul.SetComplete(true);
    p->m_CmdFoul.UpdateCommand();
    EXPECT_TRUE(p->m_CmdFoul.IsComplete());
}

TEST_F(PlayerTest, LoseBallInertiaReactionByMomentum)
{
    const struct {
        // Behaviours 0 and 6 give reaction 8 even at speed 500, as does behaviour 2 at speed 50.
        // At speed 500 with the ball 4000 or more away the result is 9. With the ball 100 away the
        // behaviour decides: 2 and 3 give 6, 13 gives 7.
        int behavior, speed, ballDist;
        int reaction;
    } cases[] = {
        {0, 500, 0, 8},    {6, 500, 0, 8},   {2, 50, 0, 8},    {2, 500, 5000, 9},
        {13, 500, 4000, 9}, {2, 500, 100, 6}, {3, 500, 100, 6}, {13, 500, 100, 7},
    };
    for (const auto& c : cases) {
        SetUp();
        p->m_Move.m_nBehavior = c.behavior;
        p->m_Move.m_nSpeed = c.speed;
        p->m_Move.m_nBallDist = c.ballDist;
        p->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
        ASSERT_EQ(PLAYER_STATE_FOUL, p->m_Move.m_nState) << c.behavior;
        EXPECT_EQ(c.reaction, p->m_StateFoul.m_Param.m_nReaction) << c.behavior << " " << c.speed << " " << c.ballDist;
        // Without a record the player stands in as his own fouler, and the direction is -1.
        EXPECT_EQ(p.get(), p->m_StateFoul.m_Param.m_pFouler);
        EXPECT_EQ(-1, p->m_StateFoul.m_Param.m_nDir);
    }
    // Turning with the ball: no stumble yet.
    SetUp();
    p->SetState(PLAYER_STATE_TURNONWITHBALL, nullptr);
    p->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
    EXPECT_EQ(PLAYER_STATE_TURNONWITHBALL, p->m_Move.m_nState);
}

TEST_F(PlayerTest, LoseBallInertiaFromAFarTacklerStandsOrSlows)
{
    for (int speed : {0, 300}) {
        SetUp();
        CPlayer other;
        // With the tackler this far off, speed alone separates the two rows: 0 gives reaction 8
        // and 300 gives 9.
        other.SetPosition(M3DXVector3(4001, 0, 0));
        p->m_Move.m_nSpeed = speed;
        _CmdParam_LoseBallInertia rec;
        rec.m_pOther = &other;
        rec.m_bFlag = 1;
        rec.m_nDir = 3;
        p->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, &rec);
        EXPECT_EQ(speed ? 9 : 8, p->m_StateFoul.m_Param.m_nReaction);
        EXPECT_EQ(&other, p->m_StateFoul.m_Param.m_pFouler);
        EXPECT_EQ(3, p->m_StateFoul.m_Param.m_nDir);
    }
}

TEST_F(PlayerTest, LoseBallInertiaEndsAfter40FramesWhileTheFallGoesOn)
{
    p->SetCommand(PLAYER_COMMAND_LOSEBALLINERTIA, nullptr);
    EXPECT_EQ(40, p->m_CmdLoseBallInertia.m_nFrames);
    // The count of 40 allows forty updates without completion; the forty-first completes the
    // command.
    for (int i = 0; i < 40; ++i) {
        p->m_CmdLoseBallInertia.UpdateCommand();
        ASSERT_FALSE(p->m_CmdLoseBallInertia.IsComplete()) << i;
    }
    p->m_CmdLoseBallInertia.UpdateCommand();
    EXPECT_TRUE(p->m_CmdLoseBallInertia.IsComplete());
    // The command ends by its own count, so the Foul state may outlast it.
    EXPECT_FALSE(p->m_StateFoul.IsComplete());
}

TEST_F(PlayerTest, EmotionMovesAndLoops)
{
    // A walk-on from beyond the goal line keeps the player's own z.
    p->SetPosition(M3DXVector3(140000, 0, 3000));
    _CmdParam_Emotion walk;
    walk.m_nEmotion = 14;
    walk.m_vTarget = M3DXVector3(130000, 77, -5000);
    p->SetCommand(PLAYER_COMMAND_EMOTION, &walk);
    // Only x comes from the target: its height of 77 becomes 0, and its z of -5000 gives way to
    // the player's 3000.
    EXPECT_EQ(M3DXVector3(130000, 0, 3000), p->m_Move.m_vDest);
    EXPECT_EQ(0, p->m_CmdEmotion.m_nMoveMode);
    EXPECT_EQ(206, p->m_CmdEmotion.m_nMoveSpeed);
    EXPECT_EQ(0, p->m_CmdEmotion.m_nStep);
    p->m_CmdEmotion.UpdateCommand();
    EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nState);
    // The way from x 140000 to 130000 leads towards -x, which is direction 12, opposite to 4, so
    // he turns before walking.
    EXPECT_EQ(12, p->m_StateTurnOn.m_nTargetDir);
    EXPECT_EQ(0, p->m_StateTurnOn.m_nResumeState);

    // A looping emotion: with duration 0 it never ends, with 90 it ends after
    // 90 frames in the Emotion state once the clip has finished.
    for (int duration : {0, 90}) {
        SetUp();
        _CmdParam_Emotion rec;
        rec.m_nEmotion = 3;
        rec.m_nDuration = duration;
        rec.m_vTarget = M3DXVector3(-1, 0, -1);
        p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
        // A target with -1 in x and z stands for no target, so the walk is skipped and the command
        // begins at step 1 instead of 0.
        EXPECT_EQ(1, p->m_CmdEmotion.m_nStep);
        // A duration of 0 is stored as -1, which keeps it apart from a count that has run down.
        EXPECT_EQ(duration ? 90 : -1, p->m_CmdEmotion.m_nDuration);
        p->m_CmdEmotion.UpdateCommand();
        ASSERT_EQ(PLAYER_STATE_EMOTION, p->m_Move.m_nState);
        EXPECT_EQ(3, p->m_StateEmotion.m_nKind);
        EXPECT_EQ(2, p->m_StateEmotion.m_nMode);
        // With the clip already finished, only the duration can keep the command open in the loop
        // below.
        p->m_StateEmotion.SetComplete(true);
        int completedAt = 0;
        for (int frame = 1; frame <= 200 && !completedAt; ++frame) {
            p->m_CmdEmotion.UpdateCommand();
            if (p->m_CmdEmotion.IsComplete())
                completedAt = frame;
        }
        // completedAt stays 0 if 200 updates pass without an end, so one comparison covers both
        // rows: 0 for the endless emotion and 90 for the timed one.
        EXPECT_EQ(duration, completedAt) << duration;
    }

    // An emotion that ends with its clip; no target leaves the destination.
    SetUp();
    p->m_Move.m_vDest = M3DXVector3(1, 2, 3);
    _CmdParam_Emotion once;
    once.m_nEmotion = 12;
    once.m_vTarget = M3DXVector3(-1, 0, -1);
    p->SetCommand(PLAYER_COMMAND_EMOTION, &once);
    EXPECT_EQ(M3DXVector3(1, 2, 3), p->m_Move.m_vDest);
    p->m_CmdEmotion.UpdateCommand();
    // The first update enters the Emotion state; this one finds the clip still running and must
    // leave the command open.
    p->m_CmdEmotion.UpdateCommand();
    EXPECT_FALSE(p->m_CmdEmotion.IsComplete());
    p->m_StateEmotion.SetComplete(true);
    p->m_CmdEmotion.UpdateCommand();
    EXPECT_TRUE(p->m_CmdEmotion.IsComplete());
}

TEST_F(PlayerTest, EmotionPlacesTheWalkOnPlayerAtOnce)
{
    _CmdParam_Emotion rec;
    rec.m_nEmotion = 47;
    rec.m_vTarget = M3DXVector3(1000, 50, 2000);
    p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
    // He is moved within SetCommand, before any update, with the height of 50 dropped; the
    // destination is set to the same point, so no walk is left to do.
    EXPECT_EQ(M3DXVector3(1000, 0, 2000), p->m_Move.m_vPos);
    EXPECT_EQ(M3DXVector3(1000, 0, 2000), p->m_Move.m_vDest);
}

}  // namespace
