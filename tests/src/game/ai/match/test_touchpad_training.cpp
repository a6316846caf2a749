// The touch-pad tutorial of a training match over the real match objects:
// where each tutorial state puts the players and the ball, the scripted
// command and the hand-over to the pad, the result, the restart when the ball
// leaves play, scripted runs of whole tutorial states, and a tutorial entered
// without a pad or without match objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_GK_RushOut.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/Keypad.h"

namespace {

// A headless host whose pad 0 is a keypad driven by the test, one key word a
// frame.
class PadHost : public CHeadlessMatchHost {
public:
    PadHost() : m_pad(nullptr) {}
    // Only index 0 can have a pad. Any other index, or index 0 with m_bPad off, gives null, which
    // callers have to expect.
    CKeypad* GetKeypad(int i) override { return (i == 0 && m_bPad) ? &m_pad : nullptr; }
    // Sets the key word for the coming logic frame, so it has to be called before the CAIManager
    // update that should see the keys.
    void Frame(unsigned keys) { m_pad.UpdateKeyStatusRemote(keys); }
    CKeypad m_pad;
    bool m_bPad = true;
};

// Builds the whole set of match objects on a headless host and starts a training match, from which
// each test enters a tutorial state. Tests either step the script alone with UpdateTPTraining,
// which keeps positions and commands easy to predict, or run full logic frames with Update. The
// short accessors look the players up through tm on each call, so nothing is held across a
// NewMatch.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is registered before the manager is built, so it is in place for everything the
        // initialization steps do.
        SetMatchHost(&host);
        ai = std::make_unique<CAIManager>();
        // Each call does one step of the initialization and 0 means it is finished, so the loop
        // needs no body.
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        device = ai->GetDevice();
        tm = ai->GetTeamManager();
        ball = ai->GetFootBall();
        device->InitializeNewMatchInfo(nullptr);
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_SIDE;
        // The match starts as this training type; entering a tutorial state changes it to
        // AI_TYPE_TRAINING, which the set-up test checks.
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
    }
    void TearDown() override
    {
        // The match objects go while the host is still registered. Only then is the global pointer
        // cleared, before the host member itself is destroyed.
        ai.reset();
        SetMatchHost(nullptr);
    }
    CPlayer* P() { return tm->GetTeam(0)->GetPlayer(10); }
    CPlayer* P9() { return tm->GetTeam(0)->GetPlayer(9); }
    CPlayer* Q() { return tm->GetTeam(1)->GetPlayer(10); }
    CPlayer* Keeper(int side) { return tm->GetTeam(side)->GetPlayer(0); }
    CPlayer* Owner() { return tm->GetShareStatus()->m_pBallOwner; }
    // A player without any control takes no part in the current state; this is how the set-up
    // leaves players out.
    static bool Available(const CPlayer* p) { return p->m_nControl != PLAYER_CONTROL_NONE; }
    // The keys go in before each update, so a frame acts on its own key word and not on that of
    // the frame before.
    void Frames(int n, unsigned keys = 0)
    {
        for (int i = 0; i < n; ++i) {
            host.Frame(keys);
            ai->Update(1);
        }
    }

    PadHost host;
    std::unique_ptr<CAIManager> ai;
    CDevice* device = nullptr;
    CTeamManager* tm = nullptr;
    CFootBall* ball = nullptr;
};

// The largest int, far outside any coordinate on the pitch, so it cannot be mistaken for a real
// place.
enum { kOff = 0x7FFFFFFF };  // a player the state leaves out
enum Holder { kNobody, kHolderP, kHolderQ };

struct SetUpCase {
    int state;
    int px, pz;    // P's place (kOff: unavailable)
    int p9x, p9z;  // P9's place (kOff: unavailable)
    int p9dir;     // P9's facing (-1: not set by the state)
    int qx, qz;    // Q's place (kOff: unavailable)
    int qdir;
    Holder holder;
    int ballDx;  // the ball from its holder in x
};

// One row per state the tutorial accepts, 25 to 41. In row 28, for example, P stands at (7680,
// 3840) with the ball 700 further on at x 8380, P9 waits at (46080, 7680) facing 12, and Q is left
// out.
const SetUpCase kSetUps[] = {
    {25, kOff, 0, kOff, 0, -1, kOff, 0, -1, kNobody, 0},
    {26, 7680, 3840, kOff, 0, -1, kOff, 0, -1, kHolderP, 700},
    {27, 7680, 3840, kOff, 0, -1, kOff, 0, -1, kHolderP, 700},
    {28, 7680, 3840, 46080, 7680, 12, kOff, 0, -1, kHolderP, 700},
    {29, 7680, 3840, 46080, 7680, 12, kOff, 0, -1, kHolderP, 700},
    {30, -7680, 2560, 46080, 20480, 12, kOff, 0, -1, kHolderP, 700},
    {31, 11520, 2560, 40960, 15360, 12, kOff, 0, -1, kHolderP, 700},
    {32, 84480, 5120, kOff, 0, -1, kOff, 0, -1, kHolderP, 700},
    {33, 84480, 5120, kOff, 0, -1, kOff, 0, -1, kHolderP, 700},
    {34, 11520, 2560, 40960, 15360, 12, kOff, 0, -1, kHolderP, 700},
    {35, 11520, 2560, 40960, 15360, 12, kOff, 0, -1, kHolderP, 700},
    {36, 11520, 2560, 40960, 15360, 12, kOff, 0, -1, kHolderP, 700},
    {37, 84480, 5120, kOff, 0, -1, kOff, 0, -1, kHolderP, 700},
    {38, -46080, 2560, kOff, 0, -1, -33280, 2560, 4, kHolderQ, -700},
    {39, -51200, 2560, kOff, 0, -1, -28160, 2560, 4, kHolderQ, -700},
    {40, -64000, 20480, -92160, 5120, -1, -71680, 5120, -1, kHolderQ, -1000},
    {41, -64000, 20480, kOff, 0, -1, -84480, 5120, -1, kHolderQ, -1000},
};

// For a player left out only the missing control is checked and z is ignored, because his position
// has no meaning then. A player who takes part must also stand on the ground, with y at 0.
void ExpectPlace(const CPlayer* p, int x, int z, const char* who)
{
    SCOPED_TRACE(who);
    if (x == kOff) {
        EXPECT_EQ(PLAYER_CONTROL_NONE, p->m_nControl);
        return;
    }
    EXPECT_NE(PLAYER_CONTROL_NONE, p->m_nControl);
    EXPECT_EQ(x, p->m_Move.m_vPos.x);
    EXPECT_EQ(0, p->m_Move.m_vPos.y);
    EXPECT_EQ(z, p->m_Move.m_vPos.z);
}

}  // namespace

TEST_F(TutorialTest, EachStateSetsUpItsPlayersAndBall)
{
    for (const SetUpCase& c : kSetUps) {
        SCOPED_TRACE(c.state);
        // Every state starts from the same match: a re-entry must not depend
        // on the state before.
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
        // The start does the complete set-up within this call; no frame runs before the checks, so
        // the table can hold exact coordinates.
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)c.state));
        EXPECT_EQ(AI_TYPE_TRAINING, device->GetAIType());
        EXPECT_EQ(c.state, device->GetTrainingState());
        EXPECT_EQ(0, device->m_bTrainingPending);
        EXPECT_EQ(MATCH_STATE_NORMAL, tm->GetShareStatus()->m_eMatchState);
        EXPECT_EQ(TP_STEP_SCRIPTED, device->GetTPStep());

        // Keepers on their goal lines; in state 41 side 0's on the goal's centre.
        EXPECT_NE(PLAYER_CONTROL_NONE, Keeper(0)->m_nControl);
        EXPECT_NE(PLAYER_CONTROL_NONE, Keeper(1)->m_nControl);
        EXPECT_EQ(-135168, Keeper(0)->m_Move.m_vPos.x);
        EXPECT_EQ(135168, Keeper(1)->m_Move.m_vPos.x);
        if (c.state == 41) {
            EXPECT_EQ(0, Keeper(0)->m_Move.m_vPos.z);
        }

        ExpectPlace(P(), c.px, c.pz, "P");
        ExpectPlace(P9(), c.p9x, c.p9z, "P9");
        ExpectPlace(Q(), c.qx, c.qz, "Q");
        if (c.p9dir >= 0) {
            EXPECT_EQ(c.p9dir, P9()->m_Move.m_nDir);
        }
        if (c.qdir >= 0) {
            EXPECT_EQ(c.qdir, Q()->m_Move.m_nDir);
        }

        // State 25 has no holder, so the pointer stays null and the ball checks are skipped.
        CPlayer* holder = c.holder == kHolderP ? P() : c.holder == kHolderQ ? Q() : nullptr;
        if (holder) {
            // Checked before the first frame moves anything.
            EXPECT_EQ(holder, Owner());
            // The offset counts from the holder's place: in state 38, Q at -33280 with -700 puts
            // the ball at x -33980.
            EXPECT_EQ(c.ballDx == 0 ? 0 : holder->m_Move.m_vPos.x + c.ballDx, ball->GetPosition().x);
            EXPECT_EQ(holder->m_Move.m_vPos.z, ball->GetPosition().z);
            EXPECT_EQ(0, ball->GetPosition().y);
        }
        // P turns to face the ball last.
        if (c.px != kOff) {
            // Worked out from the final positions, so placing the ball after P has turned would
            // show. In state 40 the ball lies at (-72680, 5120) and P at (-64000, 20480), which
            // gives the direction of (-8680, -15360).
            const M3DXVector3 b = ball->GetPosition();
            const M3DXVector3 me = P()->m_Move.m_vPos;
            EXPECT_EQ(CVectorHelper::DirFromCoordinate(b.x - me.x, b.z - me.z), P()->m_Move.m_nDir);
        }
    }
}

// 24 and 42 are the neighbours of the accepted range 25 to 41. A refused start must leave the
// training state as it was, which is why one value read beforehand serves for the whole loop.
TEST_F(TutorialTest, StartRefusesStatesOutsideTheTutorial)
{
    const int before = device->GetTrainingState();
    for (int s : {0, 1, 2, 18, 24, 42, -1, 1000}) {
        EXPECT_FALSE(device->StartTouchPadTutorial((_TrainingState)s)) << s;
        EXPECT_EQ(before, device->GetTrainingState()) << s;
    }
}

TEST_F(TutorialTest, ScriptedCommandOfEachState)
{
    struct Case {
        int state;
        int who;  // 0 nobody is given a command, 1 P, 2 Q
        int command;
        int runType;
        int dx;  // destination from the player in x
    };
    const Case cases[] = {
        {25, 0, 0, 0, 0},
        {26, 1, PLAYER_COMMAND_DRIBBLE, 1, 38000},
        {27, 1, PLAYER_COMMAND_DRIBBLE, 0, 38000},
        {28, 1, PLAYER_COMMAND_DRIBBLE, 1, 38000},
        {33, 1, PLAYER_COMMAND_DRIBBLE, 1, 38000},
        {37, 1, PLAYER_COMMAND_DRIBBLE, 1, 38000},
        {38, 0, 0, 0, 0},
        {39, 1, PLAYER_COMMAND_RUNTO, 0, 20000},
        {40, 2, PLAYER_COMMAND_DRIBBLE, 1, -30000},
        {41, 2, PLAYER_COMMAND_DRIBBLE, 1, -30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)c.state));
        // The scripted step runs under the computer.
        if (Available(P())) {
            EXPECT_EQ(PLAYER_CONTROL_CPU, P()->m_nControl);
        }
        EXPECT_EQ(nullptr, P()->m_pInput);
        // Being given no command does not mean an empty one; the test only rules out the scripted
        // dribble and run.
        if (c.who == 0) {
            EXPECT_NE(PLAYER_COMMAND_DRIBBLE, P()->m_Move.m_nCommand);
            EXPECT_NE(PLAYER_COMMAND_RUNTO, P()->m_Move.m_nCommand);
            EXPECT_NE(PLAYER_COMMAND_DRIBBLE, Q()->m_Move.m_nCommand);
            continue;
        }
        CPlayer* p = c.who == 1 ? P() : Q();
        ASSERT_EQ(c.command, p->m_Move.m_nCommand);
        // No frame has run since the start, so this is still the set-up position and the
        // destination can be checked exactly: in state 40, Q at -71680 heads for -101680, and in
        // state 39 P at -51200 heads for -31200.
        const int x = p->m_Move.m_vPos.x;
        if (c.command == PLAYER_COMMAND_DRIBBLE) {
            EXPECT_EQ(c.runType, p->m_CmdDribble.m_nRunType);
            EXPECT_EQ(x + c.dx, p->m_CmdDribble.m_vDest.x);
            EXPECT_EQ(p->m_Move.m_vPos.z, p->m_CmdDribble.m_vDest.z);
        } else {
            EXPECT_EQ(0, p->m_CmdRunTo.m_nRunType);
            EXPECT_EQ(0, p->m_CmdRunTo.m_nSpeed);
            EXPECT_EQ(1, p->m_CmdRunTo.m_nAutoTurn);
            EXPECT_EQ(x + c.dx, p->m_CmdRunTo.m_vDest.x);
        }
    }
}

TEST_F(TutorialTest, TheUserTakesOverAfterOneFrameExceptInWatchedStates)
{
    struct Case {
        int state;
        // False for the states the user only watches: 26, 27, 36 and 39.
        bool padToP;
    };
    const Case cases[] = {{26, false}, {27, false}, {28, true}, {30, true}, {32, true}, {36, false},
                          {37, true},  {38, true},  {39, false}, {40, true}, {41, true}};
    // Fetched once for all cases: the input object has to stay the same through each NewMatch, or
    // the comparison with P's input fails.
    CInput* pad = ai->GetInputManager()->GetInput(0);
    ASSERT_NE(nullptr, pad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)c.state));
        EXPECT_EQ(0, device->m_bTPResultEnable);
        // A single script update makes the hand-over, without running the rest of the logic frame.
        device->UpdateTPTraining();
        EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
        EXPECT_EQ(1, device->m_bTPResultEnable);
        if (c.padToP) {
            EXPECT_EQ(pad, P()->m_pInput);
            EXPECT_EQ(PLAYER_CONTROL_HUMAN, P()->m_nControl);
            EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, P()->m_Move.m_nCommand);
        } else {
            // The step is TP_STEP_HUMAN in watched states as well, so the step alone does not tell
            // who controls P; his input does.
            EXPECT_EQ(nullptr, P()->m_pInput);
            EXPECT_NE(PLAYER_COMMAND_INPUTHANDLE, P()->m_Move.m_nCommand);
        }
        // The human step stays until a result or a reset.
        device->UpdateTPTraining();
        EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
    }
}

TEST_F(TutorialTest, ResetStepCancelsTheCommandsAndHandsPBack)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)41));
    device->UpdateTPTraining();
    // These two checks make sure there is an input to take away and a running command to cancel
    // before the reset.
    ASSERT_NE(nullptr, P()->m_pInput);
    ASSERT_EQ(PLAYER_COMMAND_DRIBBLE, Q()->m_Move.m_nCommand);
    // A non-zero start shows that changing the step clears the counter.
    device->m_nTrainingCounter = 17;
    device->SetTPStep(TP_STEP_RESET);
    EXPECT_EQ(TP_STEP_RESET, device->GetTPStep());
    EXPECT_EQ(0, device->m_nTrainingCounter);
    EXPECT_EQ(nullptr, P()->m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, P()->m_nControl);
    EXPECT_EQ(1, Q()->IsCommandFinished());
    EXPECT_EQ(1, P()->IsCommandFinished());
    // SetNextTPStep goes one step on.
    device->SetNextTPStep();
    EXPECT_EQ(TP_STEP_SCRIPTED, device->GetTPStep());
    // Entering the scripted step issues the command anew, so Q dribbles again although the reset
    // had finished his command.
    EXPECT_EQ(PLAYER_COMMAND_DRIBBLE, Q()->m_Move.m_nCommand);
    EXPECT_EQ(0, Q()->IsCommandFinished());
}

TEST_F(TutorialTest, ResultCountsOnlyAfterTheHandOver)
{
    struct Case {
        bool handedOver;
        int8_t given;
        // The given value is kept only when handedOver is set; before that a success is stored as
        // 0.
        int8_t stored;
    };
    const Case cases[] = {{false, 1, 0}, {true, 1, 1}, {true, 0, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        // From the second case on, this starts from the result step of the case before, with no
        // NewMatch between, so the start itself must take the step and the result gate back.
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)38));
        // 5 is none of the expected values, so a stored 0 must have been written by SetResult and
        // not just left there.
        device->m_nTPResult = 5;
        if (c.handedOver)
            device->UpdateTPTraining();
        device->SetResult(c.given);
        EXPECT_EQ(c.stored, device->GetTPResult());
        EXPECT_EQ(TP_STEP_RESULT, device->GetTPStep());
        // The result step is kept: the script does not move on from it.
        device->UpdateTPTraining();
        EXPECT_EQ(TP_STEP_RESULT, device->GetTPStep());
        // A new set-up closes the result again.
        device->InitializeTouchPadTraining(TP_STEP_RESET);
        EXPECT_EQ(0, device->m_bTPResultEnable);
    }
}

TEST_F(TutorialTest, SetUpClearsTheCounterAndFlagsAndKeepsTheStep)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)30));
    device->UpdateTPTraining();
    device->m_nTrainingCounter = 9;
    device->m_bTutorial = 1;
    P()->SetPosition(M3DXVector3(1, 0, 1));
    // Passing the current step repeats only the set-up: the players and the ball go back, but the
    // script does not start again from the scripted command.
    device->InitializeTouchPadTraining(device->GetTPStep());
    EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
    EXPECT_EQ(0, device->m_nTrainingCounter);
    EXPECT_EQ(0, device->m_bTutorial);
    EXPECT_EQ(0, device->m_bTPResultEnable);
    // The x of row 30 in kSetUps; P had been moved to 1 before the call.
    EXPECT_EQ(-7680, P()->m_Move.m_vPos.x);
    // The user keeps his player through the restart.
    EXPECT_NE(nullptr, P()->m_pInput);
    EXPECT_EQ(P(), Owner());
}

TEST_F(TutorialTest, WaitingPlayersTurnToTheBall)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)28));
    device->UpdateTPTraining();
    // P9 waits with his back to the ball; the keeper of side 1 runs.
    CPlayer* mate = P9();
    mate->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Written after SetCommand, so the test's own state stands whatever the command put there.
    mate->m_Move.m_nState = PLAYER_STATE_WAIT;
    mate->m_Move.m_nAngle = 0;
    mate->m_Move.m_nDir = 0;
    CPlayer* runner = Keeper(1);
    runner->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // The keeper has the same wait command as P9, and only his state differs. This shows that the
    // turn to the ball goes by m_nState and not by the command.
    runner->m_Move.m_nState = PLAYER_STATE_RUNTO;
    runner->m_Move.m_nAngle = 0x1000;
    runner->m_Move.m_nDir = 1;
    ball->PutDownFootball(-20000, 7680);
    device->UpdateTPTraining();
    const M3DXVector3 at = mate->m_Move.m_vPos;
    // The expected angle comes from the mate's position after the update. If he still stands on
    // his mark at (46080, 7680), the vector to the ball is (-66080, 0).
    const int angle = CVectorHelper::DegreeFromCoordinate(-20000 - at.x, 7680 - at.z);
    // The cast brings the result into 16 bits before comparing; an angle of -1 would count as
    // 65535.
    EXPECT_EQ((uint16_t)angle, mate->m_Move.m_nAngle);
    EXPECT_EQ(CVectorHelper::DirFromDegree(angle), mate->m_Move.m_nDir);
    EXPECT_EQ(0x1000, runner->m_Move.m_nAngle);
    EXPECT_EQ(1, runner->m_Move.m_nDir);
}

TEST_F(TutorialTest, TheScriptRunsOnlyInTutorialStates)
{
    // A lesson of the ordinary training leaves the tutorial step alone.
    device->SetTrainingState((_TrainingState)5);
    // Set directly, so that a script running in the wrong state would show by moving on to the
    // human step.
    device->m_nTPStep = TP_STEP_SCRIPTED;
    device->UpdateTPTraining();
    EXPECT_EQ(TP_STEP_SCRIPTED, device->GetTPStep());
    EXPECT_FALSE(device->InTouchPadTutorial());
    // Covers both edges: 25 can be started but does not count as inside the tutorial, and neither
    // does 42. Code that asks InTouchPadTutorial therefore treats 25 differently from 26 to 41.
    for (int s = 25; s <= 42; ++s) {
        device->SetTrainingState((_TrainingState)s);
        EXPECT_EQ(s >= 26 && s <= 41, device->InTouchPadTutorial()) << s;
    }
}

TEST_F(TutorialTest, BallOverTheTouchLineRepeatsTheSetUp)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)33));
    device->UpdateTPTraining();
    ASSERT_EQ(TP_STEP_HUMAN, device->GetTPStep());
    // The ball rolls out over the touch line; the state of play stays
    // normal and P is back on his mark with the ball.
    ball->m_Status.m_Position = M3DXVector3(90000, 0, 90000);
    // P is moved off his mark too, so finding him at (84480, 5120) afterwards shows that the
    // set-up ran again.
    P()->SetPosition(M3DXVector3(90000, 0, 80000));
    ball->UpdateMatchStateByBall();
    EXPECT_EQ(MATCH_STATE_NORMAL, tm->GetShareStatus()->m_eMatchState);
    EXPECT_EQ(84480, P()->m_Move.m_vPos.x);
    EXPECT_EQ(5120, P()->m_Move.m_vPos.z);
    EXPECT_EQ(P(), Owner());
    EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
}

// Tutorial states played through the logic frame, with the lesson actions
// reported by the real player code.
TEST_F(TutorialTest, KeeperStateEndsWithTheResultWhenTheKeeperWinsTheBall)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)41));
    EXPECT_EQ(Q(), Owner());
    // One full logic frame runs the scripted step and ends in the hand-over, which also opens the
    // result.
    ai->Update(1);
    EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
    EXPECT_EQ(ai->GetInputManager()->GetInput(0), P()->m_pInput);
    // Q's possession is not a lesson action of side 0: no result.
    Q()->GetBall(true);
    EXPECT_EQ(TP_STEP_HUMAN, device->GetTPStep());
    // Side 0's keeper rushes out and takes the ball from Q.
    _CmdParam_GK_RushOut rush;
    rush.m_bGoToBall = 1;
    Keeper(0)->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &rush);
    // The rush-out command records the state in which it was given; the test checks this before
    // the keeper takes the ball.
    EXPECT_EQ(41, device->m_nWaitedTrainingState);
    Keeper(0)->GetBall(true);
    EXPECT_EQ(TP_STEP_RESULT, device->GetTPStep());
    EXPECT_EQ(1, device->GetTPResult());
    // The script stays on the result; the state is not left on its own.
    for (int f = 0; f < 120; ++f)
        ai->Update(1);
    EXPECT_EQ(TP_STEP_RESULT, device->GetTPStep());
    EXPECT_EQ(41, device->GetTrainingState());
    EXPECT_EQ(1, device->GetTPResult());
}

TEST_F(TutorialTest, KeeperWinningTheBallInTheScriptedFrameGivesNoResult)
{
    ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)41));
    _CmdParam_GK_RushOut rush;
    Keeper(0)->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &rush);
    // No update has run since the start, so the hand-over has not opened the result yet. Winning
    // the ball still moves the step on to the result, but the success is stored as 0.
    Keeper(0)->GetBall(true);
    EXPECT_EQ(TP_STEP_RESULT, device->GetTPStep());
    EXPECT_EQ(0, device->GetTPResult());
}

TEST_F(TutorialTest, LogicFramesRunTheScriptWithPadInput)
{
    const unsigned keys[] = {KEY_UP, KEY_RIGHT, KEY_UP | KEY_PASS, KEY_SHOOT, 0, KEY_DOWN_LEFT | KEY_SPRINT};
    for (int s = 25; s <= 41; ++s) {
        SCOPED_TRACE(s);
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)s));
        for (int f = 0; f < 120; ++f) {
            // Each key word is held for 20 frames, so the 120 frames use all six once; frame 45,
            // for example, takes index 2, up with pass.
            host.Frame(keys[(f / 20) % 6]);
            ai->Update(1);
        }
        EXPECT_EQ(s, device->GetTrainingState());
        // State 25 has no script: its step stays where the start left it.
        if (s == 25) {
            EXPECT_EQ(TP_STEP_SCRIPTED, device->GetTPStep());
        } else {
            // Where the step ends depends on how play went, so the test only asks that the
            // scripted step was left.
            EXPECT_NE(TP_STEP_SCRIPTED, device->GetTPStep());
        }
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 11; ++i) {
                const M3DXVector3 at = tm->GetTeam(side)->GetPlayer(i)->m_Move.m_vPos;
                // A wide limit beyond the goal lines at 135168: players may run off the pitch a
                // little, but a position that has gone astray is caught.
                EXPECT_LE(std::abs(at.x), 160000);
                EXPECT_LE(std::abs(at.z), 160000);
            }
        }
    }
}

TEST_F(TutorialTest, WithoutAPadTheComputerKeepsThePlayer)
{
    // Takes the input objects away while the host still offers its keypad, so what counts here is
    // the missing input and not the missing pad.
    ai->GetInputManager()->InitializeInput(0);
    ASSERT_EQ(nullptr, ai->GetInputManager()->GetInput(0));
    for (int s = 25; s <= 41; ++s) {
        SCOPED_TRACE(s);
        device->NewMatch(AI_TYPE_TRAINING_9, 0);
        ASSERT_TRUE(device->StartTouchPadTutorial((_TrainingState)s));
        // Far more than the single frame the hand-over needs, so the script has passed the point
        // where P would have received the input.
        Frames(60);
        EXPECT_EQ(nullptr, P()->m_pInput);
        EXPECT_NE(PLAYER_CONTROL_HUMAN, P()->m_nControl);
    }
}

TEST(TutorialWithoutMatchObjects, NothingHappensAndNothingBreaks)
{
    CHeadlessMatchHost host;
    SetMatchHost(&host);
    {
        // The device stands alone, with no CAIManager to give it teams or a ball. The inner block
        // makes sure it is destroyed while the host is still registered.
        CDevice device;
        // 30 is a valid tutorial state, so the refusal comes from the missing match objects.
        EXPECT_FALSE(device.StartTouchPadTutorial((_TrainingState)30));
        // Sets the state directly, since the start refused it; the calls below then reach the
        // tutorial code instead of stopping at a state outside the range.
        device.SetTrainingState((_TrainingState)30);
        device.InitializeTouchPadTraining(TP_STEP_SCRIPTED);
        EXPECT_EQ(TP_STEP_SCRIPTED, device.GetTPStep());
        for (int step = 0; step <= 3; ++step)
            device.SetTPStep((_TouchPadStep)step);
        device.SetTPStep(TP_STEP_SCRIPTED);
        device.UpdateTPTraining();
        // The step moves on to the result even without a match, because it is kept in the device
        // itself.
        device.SetResult(1);
        EXPECT_EQ(TP_STEP_RESULT, device.GetTPStep());
    }
    SetMatchHost(nullptr);
}
