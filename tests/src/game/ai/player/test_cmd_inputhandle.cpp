// The human's default command: the direction the pad gives (with the hold
// delay for the ball owner), losing a ball run too far ahead, the press and
// chase keys, the slide key, the stops at the entrance and at decisions, and
// the end of a turn with the ball.
#include "KickTestFixture.h"

#include <memory>

#include "src/game/ai/Device.h"
#include "src/game/ai/player/PlayerCmd_InputHandle.h"

namespace {

// Shared set-up for these tests: one player driven by the pad, standing in WAIT with the input
// command active. A test stages ownership and distances, sets the keys of a frame, then either
// queries the command through Cmd() or runs human->UpdateCommand() and reads the resulting state
// and command from m_Move.
class InputHandleTest : public KickMatchTest {
protected:
    void SetUp() override
    {
        KickMatchTest::SetUp();
        human = Passer(0, 0, 4);
        human->SetInputHandle(Pad());
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        // The restart table below gets no direction in a throw-in at placement 2 but gets one at
        // 3, so 3 keeps the placement state from blocking the pad in the other tests.
        Status().m_ePlacementState = 3;
    }
    CPlayerCmd_InputHandle& Cmd() { return human->m_CmdInputHandle; }
    // Puts the ball ballDist along +x from the player and makes him current and last owner. With
    // null only the two owner pointers are cleared: the ball and the stored distances keep their
    // old values, so callers place the ball and set m_nBallDist themselves.
    void Own(CPlayer* p, int ballDist)
    {
        Status().m_pBallOwner = p;
        Status().m_pLastBallOwner = p;
        if (p) {
            PlaceBall(p->m_Move.m_vPos.x + ballDist, p->m_Move.m_vPos.z);
            // Written by hand, because the tests call the command directly and it has to find a
            // distance that matches the ball just placed.
            p->m_Move.m_nBallDist = ballDist;
        }
    }
    // One frame of the pad with these keys held, the special-move and hold
    // time bookkeeping as the player's frame runs it.
    void PadFrame(unsigned keys)
    {
        host.Frame(keys);
        Pad()->UpdateInput();
        host.UpdateLogicMTime();
    }
    CPlayer* human = nullptr;
};

TEST_F(InputHandleTest, OwnersNewDirectionCountsOnlyOnceHeldForTheHoldDelay)
{
    // The table below holds only for a delay of 90 ms, which falls between the third frame (66 ms)
    // and the fourth (99 ms). With another default the test stops here instead of failing frame by
    // frame.
    ASSERT_EQ(90, VarsManager::getVar(CPlayerCmd_InputHandle::VAR_HOLD_DIR_DELAY));
    Own(human, 600);
    // 33 ms frames: held for 0, 33, 66 ms the owner sees no direction yet;
    // from the fourth frame (99 ms) he does.
    const int expected[] = {-1, -1, -1, 4, 4};
    for (int f = 0; f < 5; ++f) {
        PadFrame(KEY_RIGHT);
        EXPECT_EQ(expected[f], Cmd().GetDirection()) << "frame " << f << " hold " << Pad()->m_nHoldTime;
    }
    // A new direction starts the delay again.
    PadFrame(KEY_DOWN);
    // Right had been held well past the delay by now, so a hold time carried over to the new key
    // would give a direction at once.
    EXPECT_EQ(-1, Cmd().GetDirection());
}

TEST_F(InputHandleTest, HoldDelayBoundaryAndPlayersWithoutTheBall)
{
    struct Case {
        bool owner;
        int holdMs;
        int dir;
    };
    const Case cases[] = {{true, 89, -1}, {true, 90, 4}, {false, 0, 4}, {false, 89, 4}};
    for (const Case& c : cases) {
        Own(c.owner ? human : nullptr, 600);
        host.Frame(KEY_RIGHT);
        // Set directly, without UpdateInput, because 33 ms frames step from 66 to 99 and can never
        // land on 89 or 90, the two sides of the limit.
        Pad()->m_nHoldTime = c.holdMs;
        EXPECT_EQ(c.dir, Cmd().GetDirection()) << "owner " << c.owner << " hold " << c.holdMs;
    }
}

TEST_F(InputHandleTest, NoDirectionAtKickOffsDecisionsAndBeforeARestartIsUnderWay)
{
    struct Case {
        int match, placement, dir;
    };
    // Open play gives the direction even at placement 0, while kick-off, goal and decision refuse
    // it even at 5. Only the throw-in rows turn on the placement state: none at 2, right (4) at 3.
    const Case cases[] = {
        {MATCH_STATE_NORMAL, 0, 4},  {MATCH_STATE_KICK_OFF, 5, -1}, {MATCH_STATE_GOAL, 5, -1},
        {MATCH_STATE_DECISION, 5, -1}, {MATCH_STATE_THROW_IN, 2, -1}, {MATCH_STATE_THROW_IN, 3, 4},
    };
    host.Frame(KEY_RIGHT);
    for (const Case& c : cases) {
        Status().m_eMatchState = c.match;
        Status().m_ePlacementState = c.placement;
        EXPECT_EQ(c.dir, Cmd().GetDirection()) << c.match << "/" << c.placement;
    }
}

TEST_F(InputHandleTest, DribblerTooFarFromTheBallLosesIt)
{
    struct Case {
        int dist;
        bool keeps;
    };
    // The limit is inclusive: at 8000 he still owns the ball, one unit more and he loses it.
    const Case cases[] = {{8000, true}, {8001, false}, {20000, false}};
    for (const Case& c : cases) {
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        Own(human, c.dist);
        host.Frame(0);
        human->UpdateCommand();
        EXPECT_EQ(c.keeps, Status().m_pBallOwner == human) << c.dist;
    }
}

TEST_F(InputHandleTest, PressKeyNextToAnOpposingOwnerPressesHimOnALooseBallChases)
{
    CPlayer* owner = Player(1, 7);
    Place(owner, 2500, 0);
    Own(owner, 500);
    // Own() stored only the owner's distance. The ball lies at 2500 + 500 = 3000 and the human
    // stands at 0, so his own distance is 3000.
    human->m_Move.m_nBallDist = 3000;
    host.Frame(KEY_PASS);
    human->UpdateCommand();
    // Asserted first, since the target slot below means something only if the press was really
    // ordered.
    ASSERT_EQ(PLAYER_COMMAND_PRESS, human->m_Move.m_nCommand);
    EXPECT_EQ(7, human->m_CmdPress.m_nTargetSlot);

    // Every key of the press mask counts.
    for (unsigned key : {(unsigned)KEY_PASS, (unsigned)KEY_THROUGH_CHARGE, (unsigned)KEY_LONG_THROUGH,
                         (unsigned)KEY_LONG_PASS}) {
        // The previous pass left him chasing. Without this reset a key that does nothing would
        // still find GETBALL from the pass before and the check would prove nothing.
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        Own(nullptr, 0);
        PlaceBall(4000, 0);
        human->m_Move.m_nBallDist = 4000;
        host.Frame(key);
        human->UpdateCommand();
        EXPECT_EQ(PLAYER_COMMAND_GETBALL, human->m_Move.m_nCommand) << std::hex << key;
    }
}

TEST_F(InputHandleTest, WithoutAPressKeyNothingIsOrderedUnlessTheSlideKeyIsPressed)
{
    CPlayer* owner = Player(1, 7);
    Place(owner, 2500, 0);
    Own(owner, 500);
    // The opponent owns the ball exactly where the press test puts him, so the missing key is what
    // keeps the input command in place.
    host.Frame(0);
    human->UpdateCommand();
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand);
}

TEST_F(InputHandleTest, EntranceDoesNothingAndADecisionMakesHimWait)
{
    // He starts out running so that the two match states can be told apart: the entrance must
    // leave RUNON alone, the decision must replace it with WAIT. The pass key stays held over a
    // loose ball throughout, and neither may turn it into a chase.
    human->SetState(PLAYER_STATE_RUNON, nullptr);
    Status().m_eMatchState = MATCH_STATE_ENTRANCE;
    Own(nullptr, 0);
    host.Frame(KEY_PASS);
    human->UpdateCommand();
    EXPECT_EQ(PLAYER_STATE_RUNON, human->m_Move.m_nState);
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand);

    Status().m_eMatchState = MATCH_STATE_DECISION;
    human->UpdateCommand();
    EXPECT_EQ(PLAYER_STATE_WAIT, human->m_Move.m_nState);
    EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand);
}

TEST_F(InputHandleTest, TurnWithTheBallEndsInWaitOrInertiaByTheBallDistance)
{
    struct Case {
        int behavior, dist;
        int8_t inertia;
    };
    // The distance limit depends on the turn's behaviour: 57 needs inertia from 2071 on, 43
    // already from 2001. Behaviours 62, 209 and 210 need none even at 9000.
    const Case cases[] = {
        {57, 1500, 0}, {57, 2100, 1}, {57, 2070, 0}, {57, 2071, 1}, {43, 2001, 1},
        {43, 2000, 0}, {62, 9000, 0}, {209, 9000, 0}, {210, 9000, 0},
    };
    for (const Case& c : cases) {
        human->m_Move.m_nBehavior = c.behavior;
        human->m_Move.m_nBallDist = c.dist;
        EXPECT_EQ(c.inertia, Cmd().IsTurnAngleNeedInertia()) << c.behavior << " at " << c.dist;
    }
    // Played through the command: the turn finished, no direction held.
    for (const Case& c : {cases[0], cases[1]}) {
        Own(human, c.dist);
        human->SetState(PLAYER_STATE_TURNONWITHBALL, nullptr);
        // The choice between WAIT and INERTIA belongs to the end of the turn, so the state is
        // marked finished rather than played out.
        human->m_pCurState->SetComplete(true);
        // Behaviour and distance are set after SetState, so that entering the turn cannot replace
        // the values under test. At 1500 he must end in WAIT, at 2100 in INERTIA.
        human->m_Move.m_nBehavior = c.behavior;
        human->m_Move.m_nBallDist = c.dist;
        host.Frame(0);
        human->UpdateCommand();
        EXPECT_EQ(c.inertia ? PLAYER_STATE_INERTIA : PLAYER_STATE_WAIT, human->m_Move.m_nState) << c.dist;
    }
}

TEST_F(InputHandleTest, HeldDirectionTurnsRunsOrDribbles)
{
    struct Case {
        bool owner;
        unsigned keys;
        int ballDir;
        int state;
        const char* what;
    };
    const Case cases[] = {
        {false, KEY_DOWN, 12, PLAYER_STATE_TURNON, "no ball, a new direction: turn to it"},
        {false, KEY_RIGHT, 12, PLAYER_STATE_RUNON, "no ball, the facing held: run on"},
        {false, 0, 4, PLAYER_STATE_WAIT, "no ball, no direction, facing the ball: stay"},
        {true, KEY_RIGHT, 4, PLAYER_STATE_RUNTOWITHBALL, "owner, the facing held: dribble"},
        {true, 0, 4, PLAYER_STATE_WAIT, "owner, no direction: stay"},
    };
    for (const Case& c : cases) {
        Place(human, 0, 0);
        Face(human, 4);
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        if (c.owner) {
            Own(human, 600);
        } else {
            Own(nullptr, 0);
            // Keeps the ball's place in line with the direction stored below: 12 is towards -x,
            // behind a player facing 4, and 4 is towards +x, ahead of him.
            PlaceBall(c.ballDir == 12 ? -30000 : 30000, 0);
            human->m_Move.m_nBallDist = 30000;
        }
        human->m_Move.m_nBallDir = (uint16_t)c.ballDir;
        host.Frame(c.keys);
        // Well over the 90 ms hold delay, so the owner's held key counts as a direction at once
        // and the dribble row can start within a single update.
        Pad()->m_nHoldTime = 200;
        human->UpdateCommand();
        EXPECT_EQ(c.state, human->m_Move.m_nState) << c.what;
        EXPECT_EQ(PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand) << c.what;
    }
}

// One user playing one player: while his own kick is the last touch, or a
// team-mate meant to receive it has the smaller direction to the ball, the
// press and chase keys order nothing; with the humans controlling sides they
// always do.
TEST_F(InputHandleTest, OnePlayerControlLeavesTheBallToTheKickAndTheReceiver)
{
    auto device = std::make_unique<CDevice>();
    // The team borrows the device through a raw pointer while this test's unique_ptr owns it, so
    // the pointer has to be cleared before the test body ends.
    tm->m_pDevice = device.get();
    CPlayer* mate = Player(0, 8);
    enum { kNone, kLastKicker, kOwnerBeforeKick, kMateReceives };
    struct Case {
        int mode;
        int link;
        int mateBallDir;
        bool chases;
    };
    // The human's direction to the ball is 4 in each row. In hero mode a receiving mate at 3 is
    // smaller and stops the chase; at 4 the two are equal and he chases, as he does at 9. The
    // side-mode rows repeat the blocking links and must all chase.
    const Case cases[] = {
        {CONTROL_MODE_HERO, kNone, 0, true},
        {CONTROL_MODE_HERO, kLastKicker, 0, false},
        {CONTROL_MODE_HERO, kOwnerBeforeKick, 0, false},
        {CONTROL_MODE_HERO, kMateReceives, 3, false},
        {CONTROL_MODE_HERO, kMateReceives, 4, true},
        {CONTROL_MODE_HERO, kMateReceives, 9, true},
        {CONTROL_MODE_SIDE, kLastKicker, 0, true},
        {CONTROL_MODE_SIDE, kOwnerBeforeKick, 0, true},
        {CONTROL_MODE_SIDE, kMateReceives, 3, true},
    };
    for (const Case& c : cases) {
        device->GetMatchInfo()->m_nControlMode = c.mode;
        human->SetState(PLAYER_STATE_WAIT, nullptr);
        human->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        Own(nullptr, 0);
        // All three links are rewritten on each pass, so that at most one is set and none is left
        // over from the row before.
        Status().m_pLastKicker = c.link == kLastKicker ? human : nullptr;
        Status().m_pOwnerBeforeKick = c.link == kOwnerBeforeKick ? human : nullptr;
        Status().m_pBallReceiver[0] = c.link == kMateReceives ? mate : nullptr;
        PlaceBall(4000, 0);
        host.Frame(KEY_PASS);
        human->m_Move.m_nBallDist = 4000;
        human->m_Move.m_nBallDir = 4;
        mate->m_Move.m_nBallDir = (uint16_t)c.mateBallDir;
        human->UpdateCommand();
        EXPECT_EQ(c.chases ? PLAYER_COMMAND_GETBALL : PLAYER_COMMAND_INPUTHANDLE, human->m_Move.m_nCommand)
            << "mode " << c.mode << " link " << c.link << " mate's direction " << c.mateBallDir;
    }
    Status().m_pLastKicker = Status().m_pOwnerBeforeKick = Status().m_pBallReceiver[0] = nullptr;
    // The device is destroyed when this body returns, before the fixture's teardown runs, and the
    // team must not still point to it then.
    tm->m_pDevice = nullptr;
}

TEST_F(InputHandleTest, NoAutomaticPress)
{
    EXPECT_FALSE(Cmd().bAutoPress());
}

}  // namespace
