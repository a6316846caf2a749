// The player's command and state dispatch: lock counter, restarts, refusals,
// resets, resuming, and which finished work leads to the default command.
#include <vector>

#include "PlayerFixture.h"
#include "src/game/ai/match/input/Input.h"

namespace {

// Checks registration through the pointers each object holds: an entry has to report the number it
// is looked up by, so two swapped registrations fail here even though neither pointer is null.
TEST_F(PlayerTest, FreshPlayerHasEveryCommandAndStateRegisteredByNumber)
{
    EXPECT_EQ(nullptr, p->m_pCurCommand);
    EXPECT_EQ(nullptr, p->m_pCurState);
    for (int n = 1; n <= 20; ++n) {
        // An ASSERT and not an EXPECT, because the next lines dereference the pointer; a missing
        // entry then ends the test instead of crashing it.
        ASSERT_NE(nullptr, p->GetPlayerCommand(n)) << n;
        EXPECT_EQ(n, p->GetPlayerCommand(n)->GetType()) << n;
        EXPECT_EQ(p.get(), p->GetPlayerCommand(n)->m_pPlayer) << n;
        EXPECT_EQ(&ball, p->GetPlayerCommand(n)->m_pBall) << n;
    }
    for (int n = 1; n <= 24; ++n) {
        ASSERT_NE(nullptr, p->GetPlayerState(n)) << n;
        EXPECT_EQ(n, p->GetPlayerState(n)->GetState()) << n;
        EXPECT_EQ(&p->m_Move, p->GetPlayerState(n)->m_pMotion) << n;
    }
    // Numbers outside the tables give nothing.
    for (int n : {-1, 0, 21, 1000})
        EXPECT_EQ(nullptr, p->GetPlayerCommand(n)) << n;
    // 0 and 25 are the direct neighbours of the state table's range 1 to 24, so an off-by-one in
    // the bounds check shows up here.
    for (int n : {-1, 0, 25, 1000})
        EXPECT_EQ(nullptr, p->GetPlayerState(n)) << n;
    EXPECT_EQ(-1, p->m_nCoverSlot);
    EXPECT_EQ(-1, p->m_nCommandLock);
    EXPECT_EQ(0xFFFF, p->m_GetBallSearch.m_nBestLowDist);
    EXPECT_EQ(32767.0f, p->m_GetBallSearch.m_fGetBallWork);
}

// A lock of n swallows n + 1 commands, since 0 still locks and -1 is the open value. With lock 1
// the first GetBall is dropped (lock 0), the second is dropped (lock -1) and the third becomes
// command 6. Wait passes through a lock and leaves the counter alone: at lock 3 it is accepted and
// the lock stays 3, then RunTo is dropped and the lock falls to 2.
TEST_F(PlayerTest, CommandLockDropsCommandsOtherThanWait)
{
    struct Step {
        PLAYER_COMMAND cmd;
        int commandAfter;  // m_nCommand after the call
        int lockAfter;
    };
    const struct {
        int lock;
        std::vector<Step> steps;
    } cases[] = {
        {1, {{PLAYER_COMMAND_GETBALL, 0, 0}, {PLAYER_COMMAND_GETBALL, 0, -1}, {PLAYER_COMMAND_GETBALL, 6, -1}}},
        {3, {{PLAYER_COMMAND_WAIT, 1, 3}, {PLAYER_COMMAND_RUNTO, 1, 2}, {PLAYER_COMMAND_WAIT, 1, 2}}},
        {0, {{PLAYER_COMMAND_TURNON, 0, -1}, {PLAYER_COMMAND_TURNON, 11, -1}}},
        {-1, {{PLAYER_COMMAND_PRESS, 16, -1}}},
    };
    for (const auto& c : cases) {
        // SetUp is run again for each case so that nothing carries over. The third case depends on
        // it: it expects command 0 after its first step, while the second case ends with command
        // 1.
        SetUp();
        p->m_nCommandLock = c.lock;
        int i = 0;
        for (const Step& s : c.steps) {
            p->SetCommand(s.cmd, nullptr);
            EXPECT_EQ(s.commandAfter, p->m_Move.m_nCommand) << "lock " << c.lock << " step " << i;
            EXPECT_EQ(s.lockAfter, p->m_nCommandLock) << "lock " << c.lock << " step " << i;
            ++i;
        }
    }
}

// The step counter shows the restart: the update moves it from 0 to 1, and giving the same command
// again puts it back to 0. The repeat is handled as a real change of command, so RunTo also
// becomes its own previous command.
TEST_F(PlayerTest, GivingTheCurrentCommandAgainRestartsIt)
{
    _CmdParam_RunTo rec;
    rec.m_nRunType = 0;
    rec.m_vDest = M3DXVector3(1000, 0, 0);
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    p->UpdateCommand();
    EXPECT_EQ(1, p->m_CmdRunTo.m_nStep);
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    EXPECT_EQ(0, p->m_CmdRunTo.m_nStep);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nPrevCommand);
}

TEST_F(PlayerTest, NumbersOutsideTheTablesAreIgnored)
{
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    // A live lock shows that a number outside the table is rejected before the lock is counted
    // down; if it were treated as a dropped command, the 2 would fall to 1.
    p->m_nCommandLock = 2;
    // 0 is missing from this list, unlike the state list below, because as a command it has a
    // meaning of its own, tested at the end.
    for (int n : {-1, 21, 255}) {
        p->SetCommand((PLAYER_COMMAND)n, nullptr);
        EXPECT_EQ(&p->m_CmdWait, p->m_pCurCommand) << n;
        EXPECT_EQ(PLAYER_COMMAND_WAIT, p->m_Move.m_nCommand) << n;
        EXPECT_EQ(2, p->m_nCommandLock) << n;
    }
    for (int n : {-1, 0, 25, 300}) {
        p->SetState((PLAYER_STATE)n, nullptr);
        EXPECT_EQ(&p->m_StateWait, p->m_pCurState) << n;
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << n;
        p->ResumeState((PLAYER_STATE)n);
        EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState) << n;
    }
    // Command 0 leaves the player without a command.
    p->m_nCommandLock = -1;
    // The lock is opened first so that it has no say in what happens to command 0. Without a
    // current command the player counts as finished, so callers can ask without checking the
    // pointer.
    p->SetCommand(PLAYER_COMMAND_NONE, nullptr);
    EXPECT_EQ(nullptr, p->m_pCurCommand);
    EXPECT_EQ(1, p->IsCommandFinished());
}

TEST_F(PlayerTest, TurnIsRefusedDuringAStruggleRun)
{
    // Behaviours 7 to 10 refuse the turn; 6 and 11 are the nearest values on either side and must
    // let it through.
    for (int behavior : {6, 7, 8, 9, 10, 11}) {
        SetUp();
        p->SetState(PLAYER_STATE_WAIT, nullptr);
        // The flag is set by hand so that a refusal which had already begun to restart or clear
        // the old state would be noticed.
        p->m_StateWait.SetComplete(true);
        p->m_Move.m_nBehavior = behavior;
        _State_Param_TurnOn rec;
        rec.m_nDir = 3;
        p->SetState(PLAYER_STATE_TURNON, &rec);
        const bool refused = behavior >= 7 && behavior <= 10;
        EXPECT_EQ(refused ? PLAYER_STATE_WAIT : PLAYER_STATE_TURNON, p->m_Move.m_nState) << behavior;
        // A refusal leaves the old state current with its flags as they were.
        EXPECT_EQ(refused, p->m_pCurState == &p->m_StateWait) << behavior;
        // This holds for the accepted turns too: starting another state does not clear the flag of
        // the one left behind.
        EXPECT_TRUE(p->m_StateWait.IsComplete()) << behavior;
    }
}

// The refusal depends on the tackle's completion flag: the same Wait request is ignored while the
// flag is clear and accepted once it is set. No frames are run, so the test sets the flag itself.
TEST_F(PlayerTest, RunningSlideTackleCannotBeReplaced)
{
    p->SetState(PLAYER_STATE_SLIDETACKLE, nullptr);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nState);
    EXPECT_EQ(&p->m_StateSlideTackle, p->m_pCurState);
    p->m_StateSlideTackle.SetComplete(true);
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
    EXPECT_EQ(PLAYER_STATE_SLIDETACKLE, p->m_Move.m_nPrevState);
}

TEST_F(PlayerTest, StartingAStateResetsTheStruggleAndSpecialDribbleBytes)
{
    // Each row lists what is left after the state starts, from 5.0, 1, 7 and 1. The first three
    // states keep everything. Wait clears the count and the delay but keeps the other two.
    // TurnOnWithBall, RunOn and Shoot clear the rest and load a new delay of 5 or 32.
    const struct {
        PLAYER_STATE state;
        float pull;
        int count, delay, held;
    } cases[] = {
        {PLAYER_STATE_INERTIA, 5.0f, 1, 7, 1},        {PLAYER_STATE_RUNTOWITHBALL, 5.0f, 1, 7, 1},
        {PLAYER_STATE_SPECIALDRIBBLE, 5.0f, 1, 7, 1}, {PLAYER_STATE_WAIT, 5.0f, 0, 0, 1},
        {PLAYER_STATE_TURNONWITHBALL, 0.0f, 0, 5, 0}, {PLAYER_STATE_RUNON, 0.0f, 0, 32, 0},
        {PLAYER_STATE_SHOOT, 0.0f, 0, 32, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        // The starting values differ from each value a reset writes (0 for the pull, count and
        // held flag; 0, 5 or 32 for the delay), so a kept value cannot be mistaken for a reset
        // one.
        p->m_Move.m_fPullResist = 5.0f;
        p->m_Move.m_nSpecialDribbleCount = 1;
        p->m_Move.m_nSpecialDribbleDelay = 7;
        p->m_Move.m_bSpecialDribbleHeld = 1;
        p->SetState(c.state, nullptr);
        EXPECT_EQ(c.pull, p->m_Move.m_fPullResist) << c.state;
        EXPECT_EQ(c.count, p->m_Move.m_nSpecialDribbleCount) << c.state;
        EXPECT_EQ(c.delay, p->m_Move.m_nSpecialDribbleDelay) << c.state;
        EXPECT_EQ(c.held, p->m_Move.m_bSpecialDribbleHeld) << c.state;
        EXPECT_EQ(c.state, p->m_Move.m_nState);
    }
}

TEST_F(PlayerTest, ARunStartedAgainInAStruggleKeepsTheStruggleTime)
{
    // A presser locked with the ball owner whose run ends and starts again
    // every frame must still reach the time that ends the struggle; any
    // other change of state, or a run while not locked, starts it afresh.
    const struct {
        PLAYER_STATE from, to;
        int lock;
        float pull;
    } cases[] = {
        {PLAYER_STATE_RUNTO, PLAYER_STATE_RUNTO, 4, 5.0f}, {PLAYER_STATE_RUNTO, PLAYER_STATE_RUNTO, 1, 5.0f},
        {PLAYER_STATE_RUNTO, PLAYER_STATE_RUNTO, 0, 0.0f}, {PLAYER_STATE_RUNON, PLAYER_STATE_RUNTO, 4, 0.0f},
        {PLAYER_STATE_RUNTO, PLAYER_STATE_RUNON, 4, 0.0f},
    };
    for (const auto& c : cases) {
        SetUp();
        _State_Param_RunTo run;
        run.m_vDest = M3DXVector3(9000, 0, 100);
        p->SetState(c.from, c.from == PLAYER_STATE_RUNTO ? &run : nullptr);
        // Lock and pull are written after the first SetState, because starting a state can itself
        // clear the pull; written earlier, the 5.0 could be gone before the change under test.
        p->m_Move.m_nShoveLock = c.lock;
        p->m_Move.m_fPullResist = 5.0f;
        p->SetState(c.to, c.to == PLAYER_STATE_RUNTO ? &run : nullptr);
        EXPECT_EQ(c.pull, p->m_Move.m_fPullResist) << c.from << " -> " << c.to << " lock " << c.lock;
        EXPECT_EQ(c.to, p->m_Move.m_nState);
    }
}

// The turn is never run to its end here; the test calls ResumeState itself. Resuming must clear
// the pause on the existing run object and keep its destination, while the bookkeeping still
// records TurnOn as the previous state.
TEST_F(PlayerTest, ResumingARunAfterATurn)
{
    _State_Param_RunTo run;
    run.m_vDest = M3DXVector3(9000, 300, 100);
    p->SetState(PLAYER_STATE_RUNTO, &run);
    p->m_StateRunTo.PauseState();
    _State_Param_TurnOn turn;
    turn.m_nDir = 8;
    turn.m_nResumeState = PLAYER_STATE_RUNTO;
    p->SetState(PLAYER_STATE_TURNON, &turn);
    p->m_Move.m_fPullResist = 2.0f;
    p->ResumeState(PLAYER_STATE_RUNTO);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunTo.IsComplete());
    EXPECT_FALSE(p->m_StateRunTo.m_bPaused);
    // The height of 300 given in the record is dropped: the run keeps its destination on the
    // ground.
    EXPECT_EQ(M3DXVector3(9000, 0, 100), p->m_StateRunTo.GetDestination());
    EXPECT_EQ(PLAYER_STATE_RUNTO, p->m_Move.m_nState);
    EXPECT_EQ(PLAYER_STATE_TURNON, p->m_Move.m_nPrevState);
    EXPECT_EQ(0.0f, p->m_Move.m_fPullResist);

    // Any other number resumes the current object.
    p->m_StateRunTo.PauseState();
    // After this call the state number and the current object disagree: m_nState says Shoot while
    // m_pCurState is still the RunTo object. Code that reads one must not assume the other
    // matches.
    p->ResumeState(PLAYER_STATE_SHOOT);
    EXPECT_EQ(&p->m_StateRunTo, p->m_pCurState);
    EXPECT_FALSE(p->m_StateRunTo.m_bPaused);
    EXPECT_EQ(PLAYER_STATE_SHOOT, p->m_Move.m_nState);

    // RunToWithBall keeps the struggle amount.
    p->m_Move.m_fPullResist = 2.0f;
    p->ResumeState(PLAYER_STATE_RUNTOWITHBALL);
    EXPECT_EQ(&p->m_StateRunToWithBall, p->m_pCurState);
    EXPECT_EQ(2.0f, p->m_Move.m_fPullResist);
}

TEST_F(PlayerTest, CompletedStateAndCommandLeadToTheDefaultCommand)
{
    // The current state is complete in every row, so the rows differ in what else is needed to
    // fall back to Wait. A finished command is enough. An unfinished TurnOn gives way when the
    // previous command was TurnOn too, but not in match state 4. An unfinished GetBall gives way
    // after RunToWithBall but not after Trap.
    const struct {
        const char* name;
        int control;
        PLAYER_COMMAND prevCommand, command;
        PLAYER_STATE state;
        bool commandComplete;
        int matchState;
        int expectedCommand;
    } cases[] = {
        {"command done", 2, PLAYER_COMMAND_RUNTO, PLAYER_COMMAND_RUNTO, PLAYER_STATE_RUNTO, true, 1, PLAYER_COMMAND_WAIT},
        {"command running", 2, PLAYER_COMMAND_WAIT, PLAYER_COMMAND_RUNTO, PLAYER_STATE_RUNTO, false, 1, PLAYER_COMMAND_RUNTO},
        {"cpu turning twice", 2, PLAYER_COMMAND_TURNON, PLAYER_COMMAND_TURNON, PLAYER_STATE_TURNON, false, 1, PLAYER_COMMAND_WAIT},
        {"cpu turning twice, dead ball", 2, PLAYER_COMMAND_TURNON, PLAYER_COMMAND_TURNON, PLAYER_STATE_TURNON, false, 4,
         PLAYER_COMMAND_TURNON},
        {"cpu turning once", 2, PLAYER_COMMAND_WAIT, PLAYER_COMMAND_TURNON, PLAYER_STATE_TURNON, false, 1,
         PLAYER_COMMAND_TURNON},
        {"getball after dribble", 2, PLAYER_COMMAND_WAIT, PLAYER_COMMAND_GETBALL, PLAYER_STATE_RUNTOWITHBALL, false, 1,
         PLAYER_COMMAND_WAIT},
        {"getball after trap", 2, PLAYER_COMMAND_WAIT, PLAYER_COMMAND_GETBALL, PLAYER_STATE_TRAP, false, 1,
         PLAYER_COMMAND_GETBALL},
    };
    for (const auto& c : cases) {
        SetUp();
        share.m_eMatchState = c.matchState;
        p->m_nControl = c.control;
        // Two commands are given in a row so that the first is recorded as the previous command,
        // which separates turning twice from turning once.
        p->SetCommand(c.prevCommand, nullptr);
        p->SetCommand(c.command, nullptr);
        // The completion flags are written after the command and the state have started, so
        // whatever a start with a null record leaves in them does not decide the case.
        p->m_pCurCommand->SetComplete(c.commandComplete);
        p->SetState(c.state, nullptr);
        p->m_pCurState->SetComplete(true);
        p->UpdateState();
        EXPECT_EQ(c.expectedCommand, p->m_Move.m_nCommand) << c.name;
    }
}

TEST_F(PlayerTest, CompleteWaitStateStillRuns)
{
    p->SetState(PLAYER_STATE_WAIT, nullptr);
    p->m_StateWait.SetComplete(true);
    p->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    p->UpdateState();
    // A complete Wait is updated, not replaced: the command is untouched.
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
}

// For a CPU keeper the default command is GKWait itself, so a finished one could be replaced by
// itself. That would restart it and record GKWait as the previous command, as the restart test
// shows for RunTo.
TEST_F(PlayerTest, KeeperKeepsACompleteGKWait)
{
    p->m_nSlot = 0;
    p->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    p->m_CmdGKWait.SetComplete(true);
    p->UpdateCommand();
    EXPECT_EQ(&p->m_CmdGKWait, p->m_pCurCommand);
    // Not given again: the previous command is still the one before it.
    EXPECT_EQ(PLAYER_COMMAND_NONE, p->m_Move.m_nPrevCommand);
}

TEST_F(PlayerTest, DefaultCommandsByRoleAndControl)
{
    CPlayer keeper;
    keeper.m_nSlot = 0;
    // Where RunTo is expected, the switch must do nothing, even though that command is already
    // complete: a human-controlled outfield player with no pad bound, match states 15 and 20, and
    // slot -1. Slot 0 is the keeper, whose default depends on the control mode.
    const struct {
        const char* name;
        int slot, control, matchState;
        bool keeperHolds;
        int expected;  // command after SwitchToDefaultCommand from RunTo (complete)
    } cases[] = {
        {"cpu outfield", 4, 2, 1, false, PLAYER_COMMAND_WAIT},
        {"human without pad keeps", 4, 1, 1, false, PLAYER_COMMAND_RUNTO},
        {"entrance", 4, 2, 15, false, PLAYER_COMMAND_RUNTO},
        {"substitution", 4, 2, 20, false, PLAYER_COMMAND_RUNTO},
        {"off the pitch", -1, 2, 1, false, PLAYER_COMMAND_RUNTO},
        {"cpu keeper", 0, 2, 1, false, PLAYER_COMMAND_GK_WAIT},
        {"human keeper", 0, 1, 1, false, PLAYER_COMMAND_INPUTHANDLE},
    };
    for (const auto& c : cases) {
        SetUp();
        share.m_eMatchState = c.matchState;
        p->m_nSlot = (int16_t)c.slot;
        p->m_nControl = c.control;
        p->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
        p->m_CmdRunTo.SetComplete(true);
        p->SwitchToDefaultCommand();
        EXPECT_EQ(c.expected, p->m_Move.m_nCommand) << c.name;
    }
}

TEST_F(PlayerTest, InjuredPlayerLyingDownStaysInHisEmotion)
{
    p->m_bInjured = 1;
    p->SetCommand(PLAYER_COMMAND_RUNTO, nullptr);
    p->SetState(PLAYER_STATE_EMOTION, nullptr);
    // Written after SetState so that starting the emotion cannot overwrite it. The switch then
    // moves the behaviour on from 212 to 213 instead of giving a command.
    p->m_Move.m_nBehavior = 212;
    p->SwitchToDefaultCommand();
    EXPECT_EQ(213, p->m_Move.m_nBehavior);
    EXPECT_EQ(PLAYER_COMMAND_RUNTO, p->m_Move.m_nCommand);
}

// The binding is a link held at both ends, m_pInput in the player and the associated player in the
// pad. Taking a pad over has to update three objects: the new player, the pad and the player who
// loses it.
TEST_F(PlayerTest, PadBindingFollowsControlMode)
{
    CInput pad(nullptr, 0, 0, 0);
    CPlayer other;
    other.Initialize(&share, nullptr);
    // Availability comes before the pad, because an unavailable player is refused one, as the next
    // block shows.
    other.SetAvailable(1);
    other.SetInputHandle(&pad);
    EXPECT_EQ(&pad, other.m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_HUMAN, other.m_nControl);
    EXPECT_EQ(&other, pad.GetAssociatePlayer());

    // Not available: stays so, and the pad keeps its player.
    p->SetAvailable(0);
    p->SetInputHandle(&pad);
    EXPECT_EQ(PLAYER_CONTROL_NONE, p->m_nControl);
    EXPECT_EQ(nullptr, p->m_pInput);
    EXPECT_EQ(&other, pad.GetAssociatePlayer());

    // Available: takes the pad from the other player, who turns CPU.
    p->SetAvailable(1);
    p->SetInputHandle(&pad);
    EXPECT_EQ(&pad, p->m_pInput);
    EXPECT_EQ(p.get(), pad.GetAssociatePlayer());
    EXPECT_EQ(nullptr, other.m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, other.m_nControl);

    // The other input type gives control mode 3; null unbinds.
    CInput pad2(nullptr, 1, 1, 0);
    other.SetInputHandle(&pad2);
    EXPECT_EQ(PLAYER_CONTROL_HUMAN_OTHER, other.m_nControl);
    // Unbinding an available player hands him to the CPU, not to control mode None.
    other.SetInputHandle(nullptr);
    EXPECT_EQ(PLAYER_CONTROL_CPU, other.m_nControl);
    EXPECT_EQ(nullptr, other.m_pInput);

    // Refused while a goalkeeper other than the player holds the ball.
    CPlayer keeper;
    keeper.m_nSlot = 0;
    ball.SetCapture(&keeper);
    // The player enters this call unbound and under CPU control, so a refusal shows as both
    // staying that way.
    other.SetInputHandle(&pad2);
    EXPECT_EQ(nullptr, other.m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, other.m_nControl);
    // The keeper is a local object and the ball belongs to the fixture, so the capture is released
    // before the keeper goes out of scope.
    ball.ReleaseCapture();
}

// The command is given once, while the player is unavailable, and is not repeated. The first
// update must start no state from it; the second, after he becomes available, does.
TEST_F(PlayerTest, UnavailablePlayerGetsNoAI)
{
    p->SetAvailable(0);
    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    p->UpdatePlayerAI();
    EXPECT_EQ(PLAYER_STATE_NONE, p->m_Move.m_nState);
    p->SetAvailable(1);
    p->UpdatePlayerAI();
    // The Wait command starts the Wait state once there is no running state.
    EXPECT_EQ(PLAYER_STATE_WAIT, p->m_Move.m_nState);
}

}  // namespace
