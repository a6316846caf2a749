// The virtual pads: direction codes and dribble classes, key questions
// through a real keypad, the stick angle, association with a player, the
// special-move recognition of a controlled ball owner, peer key words, and
// the input manager's slots, sides and departed users.
#include <gtest/gtest.h>

#include "tests/src/game/ai/match/input/PadTestHost.h"

namespace {

// ---------------------------------------------------------------------------
// Direction codes and dribble classes

TEST(PadDirection, KeyMasksGiveDirectionCodesInTheirOrderOfPrecedence)
{
    struct Case {
        unsigned mask;
        int dir;
    };
    // Codes run clockwise in steps of two: up 0, right 4, down 8, left 12, with the diagonals
    // between them at 2, 6, 10 and 14. A diagonal may arrive as its own key or as two straight
    // keys, and it is matched before a straight one: KEY_DOWN_LEFT with KEY_UP gives 10, not 0.
    // Among the straight keys up beats down and right beats left. No direction has to be -1
    // because 0 already means up.
    const Case cases[] = {
        {0, -1},
        {KEY_SHOOT | KEY_PASS, -1},
        {KEY_UP, 0},
        {KEY_UP_RIGHT, 2},
        {KEY_UP | KEY_RIGHT, 2},
        {KEY_RIGHT, 4},
        {KEY_DOWN_RIGHT, 6},
        {KEY_RIGHT | KEY_DOWN, 6},
        {KEY_DOWN, 8},
        {KEY_DOWN_LEFT, 10},
        {KEY_DOWN | KEY_LEFT, 10},
        {KEY_LEFT, 12},
        {KEY_UP_LEFT, 14},
        {KEY_LEFT | KEY_UP, 14},
        // Several directions at once: the first rule that matches wins.
        {KEY_UP | KEY_RIGHT | KEY_DOWN, 2},
        {KEY_LEFT | KEY_RIGHT, 4},
        {KEY_UP | KEY_DOWN, 0},
        {KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT, 2},
        {KEY_UP_LEFT | KEY_DOWN_RIGHT, 6},
        {KEY_DOWN_LEFT | KEY_UP, 10},
        {KEY_LEFT | KEY_DOWN_RIGHT, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dir, CInput::GetDirection(c.mask)) << std::hex << "mask 0x" << c.mask;
}

// The class depends on the direction minus the facing, modulo 16: 15, 0 and 1 are ahead, right
// begins at 2 and ends at 6, 7 to 9 are behind, and left begins at 10 and ends at 14. The rows sit
// on these borders, so moving a border by one code fails here.
TEST(PadDirection, DribbleClassOfADirectionRelativeToTheFacing)
{
    struct Case {
        int dir, facing, cls;
    };
    // The rows with a facing other than 0 check the wrap round 16. Direction 0 seen from facing 14
    // is -14, which wraps to 2 and so is right; direction 4 from facing 12 is -8, which wraps to 8
    // and so is behind.
    const Case cases[] = {
        {0, 0, DRIBBLE_DIR_AHEAD},   {1, 0, DRIBBLE_DIR_AHEAD},   {15, 0, DRIBBLE_DIR_AHEAD},
        {2, 0, DRIBBLE_DIR_RIGHT},   {6, 0, DRIBBLE_DIR_RIGHT},   {7, 0, DRIBBLE_DIR_BEHIND},
        {8, 0, DRIBBLE_DIR_BEHIND},  {9, 0, DRIBBLE_DIR_BEHIND},  {10, 0, DRIBBLE_DIR_LEFT},
        {14, 0, DRIBBLE_DIR_LEFT},   {0, 14, DRIBBLE_DIR_RIGHT},  {12, 2, DRIBBLE_DIR_LEFT},
        {4, 12, DRIBBLE_DIR_BEHIND}, {13, 12, DRIBBLE_DIR_AHEAD}, {2, 12, DRIBBLE_DIR_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cls, CInput::GetDribbleInputDir((uint16_t)c.dir, (uint16_t)c.facing))
            << "dir " << c.dir << " facing " << c.facing;
}

// ---------------------------------------------------------------------------
// Keys, stick angle and caches of the local pad

class PadKeys : public PadMatchTest {};

// A press is true only in the frame where the key goes down, a hold as long as it stays down, and
// a release in the frame where it goes up. The keypad compares successive words for this, so the
// order of the Frame calls is part of the test.
TEST_F(PadKeys, PressHoldReleaseAndAnyKeyFollowTheKeypadWords)
{
    CInput* in = Pad();
    ASSERT_NE(nullptr, in);
    host.Frame(KEY_SHOOT);
    EXPECT_TRUE(in->IsKeyPressed(KEY_SHOOT));
    // A mask of several keys counts as held when one of them is down: only the shoot key is, yet
    // the pair answers true.
    EXPECT_TRUE(in->IsKeyHold(KEY_SHOOT | KEY_PASS));
    EXPECT_FALSE(in->IsKeyPressed(KEY_PASS));
    EXPECT_TRUE(in->IsAnyKeyPressed());
    host.Frame(KEY_SHOOT);
    EXPECT_FALSE(in->IsKeyPressed(KEY_SHOOT));
    EXPECT_TRUE(in->IsKeyHold(KEY_SHOOT));
    EXPECT_TRUE(in->IsAnyKeyHold());
    host.Frame(0);
    EXPECT_TRUE(in->IsKeyReleased(KEY_SHOOT));
    EXPECT_FALSE(in->IsAnyKeyHold());

    // The any-key questions look at bits 0 to 19 only.
    host.Frame(KEY_SPRINT | KEY_PAUSE);
    // Asked for by its own mask the key is seen as pressed, so the limit belongs to the any-key
    // questions and not to the stored key word.
    EXPECT_TRUE(in->IsKeyPressed(KEY_SPRINT));
    EXPECT_FALSE(in->IsAnyKeyPressed());
    EXPECT_FALSE(in->IsAnyKeyHold());
}

// A single press gives a hold direction but no press direction; that needs the same key to go down
// twice within the keypad's double-press time. Code that wants the direction currently pushed must
// therefore ask GetHoldDirection.
TEST_F(PadKeys, PressDirectionIsTheDoublePressedDirection)
{
    CInput* in = Pad();
    host.Frame(KEY_RIGHT);
    EXPECT_EQ(4, in->GetHoldDirection());
    EXPECT_EQ(-1, in->GetPressDirection());
    // The empty frame is needed: without it the key would simply stay held, and the next word
    // would not be a second press.
    host.Frame(0);
    host.Frame(KEY_RIGHT);
    EXPECT_TRUE(in->IsKeyDoublePressed(KEY_RIGHT));
    EXPECT_EQ(4, in->GetPressDirection());
    EXPECT_EQ(4, in->GetTwicePressDirection());
}

TEST_F(PadKeys, StickAngleIsStoredRoundedTowardZero)
{
    struct Case {
        int angle, stored;
    };
    // The angle is kept in whole steps of 1024, cut toward zero. -1500 becomes -1024, where
    // rounding down would give -2048, and 65535 becomes 63 * 1024 = 64512. Both 1023 and -1023
    // fall to 0.
    const Case cases[] = {{-1500, -1024}, {1500, 1024}, {1023, 0}, {-1023, 0}, {2048, 2048}, {65535, 64512}};
    CInput* in = Pad();
    // A direction must be held while reading back, as GetDegree answers -1 without one whatever
    // angle is stored.
    host.Frame(KEY_UP);
    for (const Case& c : cases) {
        in->SetDegree(c.angle);
        EXPECT_EQ(c.stored, in->GetDegree()) << c.angle;
    }
}

// Three sources compete for the angle. Without a held direction the answer is -1; with one it is
// the stored stick angle, unless a touch screen in the fixed-pad scheme is present, where the held
// direction decides. The stored value here is 20000 cut to 19 * 1024 = 19456.
TEST_F(PadKeys, DegreeIsMinusOneWithoutADirectionAndFollowsTheStickMode)
{
    CInput* in = Pad();
    in->SetDegree(20000);
    host.Frame(0);
    EXPECT_EQ(-1, in->GetDegree());
    host.Frame(KEY_DOWN);
    // No touch screen: the stored angle.
    EXPECT_EQ(19456, in->GetDegree());

    CTouchScreen touch(nullptr);
    host.m_touch = &touch;
    touch.m_nControlScheme = 1;  // floating stick
    EXPECT_EQ(19456, in->GetDegree());
    touch.m_nControlScheme = 0;  // fixed eight-way pad: the held direction
    // The direction code is scaled by 4096, so down, code 8, reads 32768 and the stored 19456 is
    // ignored.
    EXPECT_EQ(8 * 4096, in->GetDegree());
    host.Frame(0);
    EXPECT_EQ(-1, in->GetDegree());
    // The host outlives this local touch screen and TearDown still runs with the host installed,
    // so the pointer is taken back before the object goes out of scope.
    host.m_touch = nullptr;
}

TEST_F(PadKeys, CachesReadAsSignedWordsAndClearOnRequest)
{
    CInput* in = Pad();
    // An empty cache reads -1. Zero would not do for the direction cache, where it is the code for
    // up.
    EXPECT_EQ(-1, in->GetActionCache());
    EXPECT_EQ(-1, in->GetDirectionCache());
    // Past the keypad's grace frames for completing a diagonal.
    for (int i = 0; i < 3; ++i)
        host.Frame(0);
    // One word fills both caches, each in its own form: the action cache keeps the key mask of the
    // shot, the direction cache the code 12 for left.
    host.Frame(KEY_SHOOT | KEY_LEFT);
    EXPECT_EQ((int)KEY_SHOOT, in->GetActionCache());
    EXPECT_EQ(12, in->GetDirectionCache());
    // The two arguments choose the caches separately, first the action and then the direction, so
    // using up an action does not lose the direction that came with it.
    in->ClearCache(1, 0);
    EXPECT_EQ(-1, in->GetActionCache());
    EXPECT_EQ(12, in->GetDirectionCache());
    in->ClearCache(0, 1);
    EXPECT_EQ(-1, in->GetDirectionCache());
}

TEST_F(PadKeys, PeerKeyWordsOutsideTheKeyBitsAreDropped)
{
    CInput* in = Pad();
    EXPECT_TRUE(in->ReceiveRemoteKeys(KEY_SHOOT | KEY_UP));
    EXPECT_TRUE(in->IsKeyHold(KEY_SHOOT));
    struct Case {
        unsigned keys;
        bool valid;
    };
    // Zero is a valid word, as it says that no key is down. The refused words carry a bit that
    // belongs to no key: bit 18, 25, 31 or 28. One such bit spoils the whole word, even next to a
    // real key like KEY_SHOOT.
    const Case cases[] = {
        {0, true},
        {KEY_PASS_SIDE | KEY_LONG_PASS | KEY_SPRINT | KEY_SHOOT_FEINT | KEY_STICK_EXTRA | KEY_PRESS_TOUCH, true},
        {KEY_SCREEN_TAP2 | KEY_PAUSE | KEY_PASS_TAP | KEY_LONG_FEINT, true},
        {0x40000, false},
        {0x2000000, false},
        {0x80000000u, false},
        {KEY_SHOOT | 0x10000000, false},
    };
    // The check is static and leaves the pad alone, so the word received at the top, shoot and up,
    // is still the held one when the checks below run.
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, CInput::IsValidKeyWord(c.keys)) << std::hex << c.keys;

    // A dropped word leaves the last valid word held: nothing is pressed or
    // released by it.
    EXPECT_FALSE(in->ReceiveRemoteKeys(KEY_PASS | 0x80000000u));
    EXPECT_TRUE(in->IsKeyHold(KEY_SHOOT));
    EXPECT_FALSE(in->IsKeyHold(KEY_PASS));
    EXPECT_FALSE(in->IsKeyReleased(KEY_SHOOT));
    EXPECT_FALSE(in->IsKeyPressed(KEY_PASS));
    // An accepted zero word does release the key. That the release shows up only now proves that
    // the dropped word did not take the place of the held one.
    EXPECT_TRUE(in->ReceiveRemoteKeys(0));
    EXPECT_TRUE(in->IsKeyReleased(KEY_SHOOT));
}

// ---------------------------------------------------------------------------
// Association with a player

class PadAssociation : public PadMatchTest {};

// The link has two ends, the pad's associated player and the player's m_pInput, and both must
// change together. Control goes through the player's SetInputHandle, which sets the two at once.
TEST_F(PadAssociation, BindingAPlayerActivatesThePadAndResetsThePower)
{
    CInput* in = Pad();
    EXPECT_FALSE(in->IsActive());
    // A power left from earlier is planted here so that the zero read after binding can only come
    // from the reset.
    in->GetPowerGuage()->SetPower(55.0f);
    CPlayer* p = Control(7);
    EXPECT_EQ(p, in->GetAssociatePlayer());
    EXPECT_EQ(in, p->m_pInput);
    EXPECT_TRUE(in->IsActive());
    EXPECT_EQ(0.0f, in->GetPowerGuage()->GetPower());
    // Not a networked match: no record is written.
    EXPECT_EQ(0, host.m_nSwitchMessages);

    // Another player while one is associated: nothing.
    in->SetAssociatePlayer(Player(0, 3));
    EXPECT_EQ(p, in->GetAssociatePlayer());

    // Null hands the player back to the computer.
    in->SetAssociatePlayer(nullptr);
    EXPECT_EQ(nullptr, in->GetAssociatePlayer());
    EXPECT_EQ(nullptr, p->m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, p->m_nControl);
    // Losing its player does not switch the pad off. The active flag therefore cannot tell whether
    // a player is bound; ask GetAssociatePlayer for that.
    EXPECT_TRUE(in->IsActive());
}

TEST_F(PadAssociation, SwitchingPlayersMovesThePad)
{
    CInput* in = Pad();
    CPlayer* a = Control(7);
    // Switching goes through the new player's SetInputHandle. Calling SetAssociatePlayer on a pad
    // that still has a player would be ignored. The old player must lose his pointer, or two
    // players would follow one pad.
    CPlayer* b = Control(9);
    EXPECT_EQ(b, in->GetAssociatePlayer());
    EXPECT_EQ(nullptr, a->m_pInput);
    EXPECT_EQ(in, b->m_pInput);
}

TEST_F(PadAssociation, NetworkedMatchRecordsThePlayerAndTheSide)
{
    // The session is switched on before the player is bound because the record is written at the
    // moment of binding: the slot number 10 goes to user 0's record and one switch message is
    // sent. The side is recorded separately, by ModifyTeamID.
    host.m_bNetworked = true;
    CInput* in = Pad();
    Control(10);
    EXPECT_EQ(10, host.m_number[0]);
    EXPECT_EQ(1, host.m_nSwitchMessages);
    in->ModifyTeamID(1);
    EXPECT_EQ(1, in->GetTeamID());
    EXPECT_EQ(1, host.m_side[0]);
}

// ---------------------------------------------------------------------------
// The input manager

class PadManager : public PadMatchTest {};

// Outside a session there is one pad, in slot 0, with input type 0 for local. Slot 1 was not
// created, while -1 and 4 lie outside the range; the answer is null in both cases, so callers need
// only one check.
TEST_F(PadManager, SlotsOutsideTheCreatedOnesAreNull)
{
    EXPECT_EQ(1, inputs->GetInputCount());
    EXPECT_NE(nullptr, inputs->GetInput(0));
    EXPECT_EQ(0, inputs->GetInput(0)->GetInputType());
    EXPECT_EQ(nullptr, inputs->GetInput(1));
    EXPECT_EQ(nullptr, inputs->GetInput(4));
    EXPECT_EQ(nullptr, inputs->GetInput(-1));
    inputs->ReleaseAllInput();
    // Initialising with a count of 0 leaves no pad at all, so even slot 0 becomes null.
    inputs->InitializeInput(0);
    for (int i = -1; i <= 4; ++i)
        EXPECT_EQ(nullptr, inputs->GetInput(i)) << i;
}

// A rebuild must first unbind the players, otherwise p->m_pInput would still name a pad from
// before it. Pad() is called again afterwards, not kept in a local, for the same reason. The new
// pad starts without a player and inactive.
TEST_F(PadManager, RebuildingThePadsHandsTheirPlayersBack)
{
    CPlayer* p = Control(6);
    ASSERT_EQ(Pad(), p->m_pInput);
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(nullptr, p->m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, p->m_nControl);
    EXPECT_EQ(nullptr, Pad()->GetAssociatePlayer());
    EXPECT_FALSE(Pad()->IsActive());
}

TEST_F(PadManager, LocalUserSideInAHistoryChallenge)
{
    struct Case {
        int challenge, side;
    };
    // The user's side depends on the challenge index: 0, 6 and 21 put him on side 1, 2 and 20 on
    // side 0.
    const Case cases[] = {{0, 1}, {2, 0}, {6, 1}, {21, 1}, {20, 0}};
    for (const Case& c : cases) {
        // The flags are read while the pads are built, so they are set first and the pads rebuilt
        // for each row. SetUp resets the flags, which keeps these values out of other tests.
        MatchHost()->m_flags.historyChallenge = 1;
        MatchHost()->m_flags.challengeIndex = c.challenge;
        inputs->AllocInputManagerByUserCount();
        EXPECT_EQ(c.side, inputs->GetInput(0)->GetTeamID()) << c.challenge;
    }
    MatchHost()->m_flags.historyChallenge = 0;
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(0, inputs->GetInput(0)->GetTeamID());
}

// On the session host the number of pads follows the number of valid records, down to zero, where
// not even the local pad exists. Slot 0 is then the local user and slot 1 the peer.
TEST_F(PadManager, NetworkedHostHasOneInputPerValidRecord)
{
    host.m_bNetworked = true;
    host.m_bHost = true;
    host.m_nValidCount = 0;
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(0, inputs->GetInputCount());
    EXPECT_EQ(nullptr, inputs->GetInput(0));

    host.m_nValidCount = 2;
    host.m_side[0] = 1;
    // The child AID names the peer's user index, so slot 1 belongs to user 2 here. Side, user
    // index and keypad must all be looked up by that index: using the slot number would read
    // record 1 and keypad 1 instead.
    host.m_childAID[0] = 2;
    host.m_side[2] = 0;
    inputs->AllocInputManagerByUserCount();
    ASSERT_EQ(2, inputs->GetInputCount());
    CInput* local = inputs->GetInput(0);
    CInput* remote = inputs->GetInput(1);
    EXPECT_EQ(0, local->GetUserIndex());
    EXPECT_EQ(1, local->GetTeamID());
    EXPECT_EQ(0, local->GetInputType());
    EXPECT_EQ(2, remote->GetUserIndex());
    EXPECT_EQ(0, remote->GetTeamID());
    EXPECT_EQ(1, remote->GetInputType());
    EXPECT_EQ(&host.m_pads[2], remote->m_pKeypad);
}

TEST_F(PadManager, APeerSideOutsideZeroAndOneIsNotTaken)
{
    host.m_bNetworked = true;
    host.m_bHost = true;
    host.m_nValidCount = 2;
    // Slot 0 reads record 0 and slot 1 reads record 1, through the default child AID of 1. Neither
    // 7 nor -3 is a side of the match, and each pad stays on side 0.
    host.m_side[0] = 7;
    host.m_side[1] = -3;
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(0, inputs->GetInput(0)->GetTeamID());
    EXPECT_EQ(0, inputs->GetInput(1)->GetTeamID());
}

// Two valid records still give a client one pad: the number of records matters only on the host.
// The side comes from the client's own record.
TEST_F(PadManager, ClientCreatesOnlyItsLocalInput)
{
    host.m_bNetworked = true;
    host.m_bHost = false;
    host.m_nValidCount = 2;
    host.m_side[0] = 1;
    inputs->AllocInputManagerByUserCount();
    EXPECT_EQ(1, inputs->GetInputCount());
    EXPECT_EQ(1, inputs->GetInput(0)->GetTeamID());
}

TEST_F(PadManager, SideCountsHoldActiveInputsOnly)
{
    // The counts are stored, not worked out on reading, so they must be recalculated after a
    // change. The pad already exists and is on side 0, but without a player it has not been
    // activated and is not counted.
    inputs->CalculateInputCountOfTeam();
    EXPECT_EQ(0, inputs->GetInputCountOfTeam(0));
    Control(5);
    inputs->CalculateInputCountOfTeam();
    EXPECT_EQ(1, inputs->GetInputCountOfTeam(0));
    EXPECT_EQ(0, inputs->GetInputCountOfTeam(1));
    EXPECT_EQ(0, inputs->GetInputCountOfTeam(2));
    Pad()->ModifyTeamID(1);
    // The recount starts from zero: the pad moves from side 0 to side 1 instead of being counted
    // on both.
    inputs->CalculateInputCountOfTeam();
    EXPECT_EQ(0, inputs->GetInputCountOfTeam(0));
    EXPECT_EQ(1, inputs->GetInputCountOfTeam(1));
}

TEST_F(PadManager, ADepartedUserKeepsHisSlotInactiveWithoutSideOrPlayer)
{
    host.m_bNetworked = true;
    host.m_bHost = true;
    host.m_nValidCount = 2;
    host.m_childAID[0] = 1;
    host.m_side[1] = 1;
    inputs->AllocInputManagerByUserCount();
    CInput* remote = inputs->GetInput(1);
    CPlayer* p = Player(1, 8);
    p->SetInputHandle(remote);
    ASSERT_EQ(p, remote->GetAssociatePlayer());
    // With the records still valid this call changes no binding, but it refreshes the side counts
    // itself, so no separate recount is needed before reading them.
    inputs->ReAllocInputManagerByUserValidState();
    EXPECT_EQ(1, inputs->GetInputCountOfTeam(1));

    host.m_valid[1] = false;
    // The slot and its pad object are kept so that other slots do not shift and held pointers stay
    // good. What goes is the activity, the side, which becomes -1 in the pad and in the session
    // record, and the player, who returns to the computer.
    inputs->ReAllocInputManagerByUserValidState();
    EXPECT_EQ(2, inputs->GetInputCount());
    EXPECT_EQ(remote, inputs->GetInput(1));
    EXPECT_FALSE(remote->IsActive());
    EXPECT_EQ(-1, remote->GetTeamID());
    EXPECT_EQ(nullptr, remote->GetAssociatePlayer());
    EXPECT_EQ(nullptr, p->m_pInput);
    EXPECT_EQ(PLAYER_CONTROL_CPU, p->m_nControl);
    EXPECT_EQ(0, inputs->GetInputCountOfTeam(1));
    EXPECT_EQ(-1, host.m_side[1]);
}

// ---------------------------------------------------------------------------
// Special moves of the controlled ball owner

class PadSpecialMove : public PadMatchTest {
protected:
    // The base SetUp comes first because Control needs the teams and the pad it builds. The rest
    // meets the conditions for recognising a move: the pad's player owns the ball, he is in a
    // state that allows it, and no cool-down is running. The match state is already normal.
    void SetUp() override
    {
        PadMatchTest::SetUp();
        owner = Control(9);
        Status().m_pBallOwner = owner;
        owner->m_Move.m_nState = PLAYER_STATE_RUNTOWITHBALL;
        owner->m_Move.m_nDir = 0;
        owner->m_Move.m_nSpecialDribbleDelay = 0;
        owner->m_Move.m_nSpecialDribbleCount = 0;
        owner->m_Move.m_bSpecialDribbleHeld = 0;
    }
    // One frame: the keypad takes the word, then the pad recognises.
    void Step(unsigned keys)
    {
        host.Frame(keys);
        Pad()->UpdateInput();
    }
    int Code() { return Pad()->m_nSpecialMove; }

    CPlayer* owner = nullptr;
};

// The starting frame counts as 0, so frames 1 to 29 keep the move and frame 30 ends it. A swipe
// has no direction of its own and reports -1.
TEST_F(PadSpecialMove, SwipeMoveEndsOnItsThirtiethFrameWithoutKeys)
{
    Step(KEY_SCREEN_SWIPE);
    EXPECT_EQ(SPECIAL_MOVE_SWIPE, Code());
    EXPECT_EQ(0, Pad()->m_nSpecialMoveFrames);
    EXPECT_EQ(1, Pad()->m_nSideChange);
    EXPECT_EQ(-1, Pad()->m_nSpecialMoveDir);
    for (int frame = 1; frame <= 29; ++frame) {
        Step(0);
        ASSERT_EQ(SPECIAL_MOVE_SWIPE, Code()) << frame;
        EXPECT_EQ(frame, Pad()->m_nSpecialMoveFrames);
    }
    Step(0);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    // The counter keeps its last value after the end. Whether a move is running must be read from
    // m_nSpecialMove, not from the counter.
    EXPECT_EQ(30, Pad()->m_nSpecialMoveFrames);
}

// The swipe key is read as held, not as pressed, so the counter returns to 0 in each of the 40
// frames and never reaches 30. The thirty frames start to run only once the key is let go.
TEST_F(PadSpecialMove, HoldingTheSwipeRestartsTheMoveEveryFrame)
{
    for (int frame = 0; frame < 40; ++frame)
        Step(KEY_SCREEN_SWIPE);
    EXPECT_EQ(SPECIAL_MOVE_SWIPE, Code());
    EXPECT_EQ(0, Pad()->m_nSpecialMoveFrames);
}

TEST_F(PadSpecialMove, DoubleTapWinsOverASwipeHeldInTheSameFrame)
{
    // The keypad sees the tap twice while the swipe is held; the pad only
    // looks in the last frame, when the player has just got the ball.
    host.Frame(KEY_SCREEN_SWIPE);
    // Over these words the tap bit goes on, off and on again, which makes the double press. They
    // go to the keypad alone, so the pad has not yet started a swipe move by the time both keys
    // compete.
    host.Frame(KEY_SCREEN_SWIPE | KEY_SCREEN_TAP);
    host.Frame(KEY_SCREEN_SWIPE);
    Step(KEY_SCREEN_SWIPE | KEY_SCREEN_TAP);
    ASSERT_TRUE(Pad()->IsKeyDoublePressed(KEY_SCREEN_TAP));
    EXPECT_EQ(SPECIAL_MOVE_DOUBLE_TAP, Code());
    EXPECT_EQ(1, Pad()->m_bDoubleTap);
    EXPECT_EQ(1, Pad()->m_nSideChange);
    EXPECT_EQ(0, Pad()->m_nSpecialMoveFrames);
}

TEST_F(PadSpecialMove, KickKeysEndAMove)
{
    for (unsigned key : {(unsigned)KEY_PASS, (unsigned)KEY_SHOOT, (unsigned)KEY_LONG_PASS}) {
        Step(KEY_SCREEN_SWIPE);
        // A frame without the swipe key shows that the move is running on by itself before the
        // kick key arrives.
        Step(0);
        ASSERT_EQ(SPECIAL_MOVE_SWIPE, Code());
        Step(key);
        EXPECT_EQ(SPECIAL_MOVE_NONE, Code()) << std::hex << key;
        Step(0);
    }
}

// Of the eight directions only straight ahead and straight behind keep the move; with facing 0
// these are codes 0 and 8. The diagonals next to the facing end it too, although a diagonal is
// only two codes away.
TEST_F(PadSpecialMove, DoubleTapMoveEndsWhenTheHeldDirectionTurnsAway)
{
    struct Case {
        unsigned hold;
        bool ends;
    };
    // Facing 0 (up).
    const Case cases[] = {
        {KEY_UP, false},        {KEY_UP_RIGHT, true},  {KEY_RIGHT, true}, {KEY_DOWN_RIGHT, true},
        {KEY_DOWN, false},      {KEY_DOWN_LEFT, true}, {KEY_LEFT, true},  {KEY_UP_LEFT, true},
    };
    for (const Case& c : cases) {
        Pad()->m_nSpecialMove = SPECIAL_MOVE_NONE;
        host.Frame(0);
        host.Frame(KEY_SCREEN_TAP);
        host.Frame(0);
        Step(KEY_SCREEN_TAP);
        ASSERT_EQ(SPECIAL_MOVE_DOUBLE_TAP, Code());
        Step(c.hold);
        EXPECT_EQ(c.ends, Code() == SPECIAL_MOVE_NONE) << std::hex << c.hold;
        // Let the double press run out before the next case.
        Pad()->m_nSpecialMove = SPECIAL_MOVE_NONE;
        // These frames go to the keypad and not to the pad, so no move is counted on meanwhile.
        // That is why the move code is cleared by hand above: after up or down the double-tap move
        // is still running.
        for (int i = 0; i < 25; ++i)
            host.Frame(0);
    }
}

TEST_F(PadSpecialMove, ScreenHoldAheadStartsTheHoldMoveAndArmsThePlayer)
{
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_HOLD, Code());
    // Without a held direction the move takes the player's facing, here 0. This differs from a
    // swipe, which reports -1.
    EXPECT_EQ(0, Pad()->m_nSpecialMoveDir);
    EXPECT_EQ(1, owner->m_Move.m_bSpecialDribbleHeld);
    // While held, the move runs on along the facing.
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_HOLD, Code());
    // The second held frame counts on from 0 to 1. Unlike a held swipe, a held screen does not
    // restart the move.
    EXPECT_EQ(1, Pad()->m_nSpecialMoveFrames);
    // Releasing the hold disarms the player.
    Step(0);
    EXPECT_EQ(0, owner->m_Move.m_bSpecialDribbleHeld);
}

TEST_F(PadSpecialMove, CoolDownBlocksTheHoldMoveAndCountsDown)
{
    // The delay found at the start of a frame decides. It goes 3, 2, 1, 0 over three frames, and
    // the third still starts nothing because it began with 1; the fourth begins with 0 and starts
    // the move. Holding the key throughout does not stop the countdown.
    owner->m_Move.m_nSpecialDribbleDelay = 3;
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    EXPECT_EQ(2, owner->m_Move.m_nSpecialDribbleDelay);
    Step(KEY_SCREEN_HOLD);
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(0, owner->m_Move.m_nSpecialDribbleDelay);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_HOLD, Code());
}

TEST_F(PadSpecialMove, HoldMoveNeedsTheWantedDirectionAhead)
{
    owner->m_Move.m_nDir = 4;  // facing right
    Step(KEY_LEFT | KEY_SCREEN_HOLD);
    // Held direction 12 is not the facing and nothing is double-pressed: the
    // wanted direction is straight on.
    EXPECT_EQ(SPECIAL_MOVE_HOLD, Code());
    EXPECT_EQ(4, Pad()->m_nSpecialMoveDir);

    // The running move is cleared first, so that NONE below means a refused start. With a dribble
    // count of 2 and the held mark off, the same key and facing no longer start the move.
    Pad()->m_nSpecialMove = SPECIAL_MOVE_NONE;
    owner->m_Move.m_nSpecialDribbleCount = 2;
    owner->m_Move.m_bSpecialDribbleHeld = 0;
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
}

TEST_F(PadSpecialMove, ScreenHoldWithoutDirectionEndsASwipeMoveAfterFourFrames)
{
    Step(KEY_SCREEN_SWIPE);
    // The swipe survives five frames of screen hold without a direction and ends on the sixth, far
    // earlier than the thirty frames it gets with no keys. The hold move does not take over in
    // that frame: the code becomes NONE.
    for (int frame = 1; frame <= 5; ++frame) {
        Step(KEY_SCREEN_HOLD);
        ASSERT_EQ(SPECIAL_MOVE_SWIPE, Code()) << frame;
    }
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    EXPECT_EQ(6, Pad()->m_nSpecialMoveFrames);
}

TEST_F(PadSpecialMove, CoolDownWaitsWhileAMoveIsHeldWithoutDirection)
{
    Step(KEY_SCREEN_SWIPE);
    // The delay is set after the swipe has begun, because that frame would already have counted it
    // down. It then stands still while the screen is held without a direction during a move, and
    // goes from 5 to 4 in the first frame without the key.
    owner->m_Move.m_nSpecialDribbleDelay = 5;
    Step(KEY_SCREEN_HOLD);
    EXPECT_EQ(5, owner->m_Move.m_nSpecialDribbleDelay);
    Step(0);
    EXPECT_EQ(4, owner->m_Move.m_nSpecialDribbleDelay);
}

// Each block breaks one condition and restores it before the next: the match state, the ball
// owner, then the player's own state. The loop at the end lists the states in which a swipe is
// accepted.
TEST_F(PadSpecialMove, NothingIsRecognisedOutsideOpenPlayOrWithoutTheBall)
{
    Status().m_eMatchState = MATCH_STATE_THROW_IN;
    Step(KEY_SCREEN_SWIPE);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    Status().m_eMatchState = MATCH_STATE_NORMAL;
    Status().m_pBallOwner = Player(0, 3);
    Step(KEY_SCREEN_SWIPE);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    Status().m_pBallOwner = owner;
    owner->m_Move.m_nState = PLAYER_STATE_SHOOT;
    Step(KEY_SCREEN_SWIPE);
    EXPECT_EQ(SPECIAL_MOVE_NONE, Code());
    for (int state : {PLAYER_STATE_WAIT, PLAYER_STATE_TRAP, PLAYER_STATE_INERTIA, PLAYER_STATE_TURNONWITHBALL,
                      PLAYER_STATE_RUNTOWITHBALL, PLAYER_STATE_DRIBBLESIDE, PLAYER_STATE_SPECIALDRIBBLE}) {
        // Clearing the move first makes sure that the swipe code seen below was set in this state
        // and not left over from the previous one.
        Pad()->m_nSpecialMove = SPECIAL_MOVE_NONE;
        owner->m_Move.m_nState = state;
        Step(KEY_SCREEN_SWIPE);
        EXPECT_EQ(SPECIAL_MOVE_SWIPE, Code()) << state;
    }
}

TEST_F(PadSpecialMove, HeldTimeAddsTheFrameTimeWhileTheDirectionStays)
{
    // The frame in which a direction first appears adds nothing, so three frames of up give 2 * 33
    // = 66. A new direction starts again at 0, and frames without a direction add no time.
    host.SetFrameTime(33);
    Step(KEY_UP);
    EXPECT_EQ(0, Pad()->m_nHoldTime);
    Step(KEY_UP);
    Step(KEY_UP);
    EXPECT_EQ(66, Pad()->m_nHoldTime);
    Step(KEY_RIGHT);
    EXPECT_EQ(0, Pad()->m_nHoldTime);
    EXPECT_EQ(4, Pad()->m_nLastHoldDir);
    Step(0);
    EXPECT_EQ(0, Pad()->m_nHoldTime);
}

}  // namespace
