// Keypad key words (held, pressed, released, double presses), the remembered
// direction, the follow-camera turn, the cache clearing rule and the touch pad.
#include "src/system/Keypad.h"
#include "src/system/Touchpad.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a keypad one frame at a time with raw key words and checks what it derives from them: key
// edges, double presses, a remembered direction and keys turned for the camera. The keypad asks
// about the match through g_inputHooks, and the fixture points those hooks at g_match, so a test
// changes the match by writing a field before the next frame. The touch pad is tested last, on its
// own and without the fixture.
struct Match {
    int gameState = 0;
    bool underMenu = false;
    int matchState = -1;
    int stateFrames = 0;
    bool ballHeld = false;
    int camMode = -1;
    bool side = false;
    int padDegree = -1;
    std::vector<int> setDegrees;
};
Match g_match;

class KeypadTest : public ::testing::Test {
protected:
    // gtest builds the fixture, pad included, before it calls SetUp, so the keypad is constructed
    // before these hooks are in place. The lambdas ignore their CGame argument, which lets the pad
    // be built on nullptr.
    void SetUp() override
    {
        g_match = Match{};
        g_inputHooks = InputHooks{};
        g_inputHooks.gameState = [](CGame*) { return g_match.gameState; };
        g_inputHooks.matchUnderMenu = [](CGame*) { return g_match.underMenu; };
        g_inputHooks.matchState = [](CGame*) { return g_match.matchState; };
        g_inputHooks.matchStateFrames = [](CGame*) { return g_match.stateFrames; };
        g_inputHooks.ballHeld = [](CGame*) { return g_match.ballHeld; };
        g_inputHooks.cameraPlayMode = [](CGame*) { return g_match.camMode; };
        g_inputHooks.userTeamSide = [](CGame*) { return g_match.side; };
        g_inputHooks.padGetDegree = [](CGame*) { return g_match.padDegree; };
        g_inputHooks.padSetDegree = [](CGame*, int a) {
            g_match.setDegrees.push_back(a);
            g_match.padDegree = a;
        };
    }
    void TearDown() override { g_inputHooks = InputHooks{}; }

    // Feeds one frame's key word and advances the keypad.
    void Frame(unsigned keys)
    {
        pad.m_uiBuildKey = keys;
        pad.Update();
    }
    // Lets the press counters run out so that no key counts as recent.
    void Settle()
    {
        // Five empty frames outlast the two frames in which a press still affects the direction,
        // but not the nine-frame window for a double press.
        for (int i = 0; i < 5; ++i)
            Frame(0);
    }

    CKeypad pad{nullptr};
};

TEST_F(KeypadTest, ConstructionAndBuildWord)
{
    EXPECT_EQ(pad.GetKeyHeld(), 0u);
    EXPECT_EQ(pad.GetDirection(), -1);
    EXPECT_EQ(pad.GetLastActionKey(), -1);
    pad.OperateBuildKey(0x800 | 0x4, true);
    pad.OperateBuildKey(0x4, false);
    EXPECT_EQ(pad.m_uiBuildKey, 0x800u);
    pad.Update();
    EXPECT_EQ(pad.GetKeyHeld(), 0x800u);
    EXPECT_EQ(pad.m_uiBuildKey, 0u);  // consumed
}

TEST_F(KeypadTest, HeldPressedReleasedWords)
{
    struct Step {
        unsigned keys, held, pressed, released;
    };
    const Step steps[] = {
        {0x800, 0x800, 0x800, 0},
        {0x800 | 0x20, 0x820, 0x20, 0},
        {0x20, 0x20, 0, 0x800},
        {0, 0, 0, 0x20},
        {0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        Frame(s.keys);
        EXPECT_EQ(pad.GetKeyHeld(), s.held);
        EXPECT_EQ(pad.GetKeyPressed(), s.pressed);
        EXPECT_EQ(pad.GetKeyReleased(), s.released);
    }
}

TEST_F(KeypadTest, DoublePressWindowAndHold)
{
    // Second press 2 frames after the first: double-pressed for 20 frames.
    Frame(0x800);
    Frame(0);
    Frame(0x800);
    // The 20 frames include the one with the second press: the flag is checked there and after 19
    // empty frames, and the 20th empty frame ends it.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(pad.IsKeyDoublePressed(0x800)) << "frame " << i;
        Frame(0);
    }
    EXPECT_EQ(pad.GetKeyDoublePressed(), 0u);

    // The ninth frame after the first press still counts; the tenth does not.
    for (int gap : {9, 10}) {
        CKeypad p(nullptr);
        p.m_uiBuildKey = 0x1;
        p.Update();
        for (int i = 1; i < gap; ++i)
            p.Update();
        p.m_uiBuildKey = 0x1;
        p.Update();
        EXPECT_EQ(p.IsKeyDoublePressed(0x1), gap == 9) << "gap " << gap;
    }

    // A different key in between restarts the candidate.
    CKeypad p(nullptr);
    for (unsigned k : {0x1u, 0u, 0x20u, 0u, 0x1u}) {
        p.m_uiBuildKey = k;
        p.Update();
    }
    EXPECT_EQ(p.GetKeyDoublePressed(), 0u);
}

TEST_F(KeypadTest, LastActionKeyOrder)
{
    // When several action keys go down together, one wins by an order that is not numeric: 0x20
    // beats the lower 0x1, yet 0x400 beats the higher 0x800.
    Frame(0x1 | 0x20);
    EXPECT_EQ(pad.GetLastActionKey(), 0x20);
    Frame(0x1 | 0x20 | 0x400 | 0x800);
    EXPECT_EQ(pad.GetLastActionKey(), 0x400);
    Frame(0);  // nothing new: unchanged
    EXPECT_EQ(pad.GetLastActionKey(), 0x400);
    Frame(0x2000);  // not an action key
    EXPECT_EQ(pad.GetLastActionKey(), 0x400);
    Frame(0x10000);
    EXPECT_EQ(pad.GetLastActionKey(), 0x10000);
}

TEST_F(KeypadTest, RememberedDirectionFromHeldKeys)
{
    struct Case {
        unsigned keys;
        int dir;
    };
    // Directions are sixteenths of a turn, with the single keys 2 apart. Two keys give the
    // direction between them the short way round, so 0x10 (12) with 0x4 (0) gives 14, not 6. In
    // the last row the diagonal key 0x8 decides over 0x100.
    const Case cases[] = {
        {0x4, 0},           {0x40, 4},          {0x100, 8},         {0x10, 12},  {0x8, 2},
        {0x200, 6},         {0x80, 10},         {0x2, 14},          {0x4 | 0x40, 2}, {0x40 | 0x100, 6},
        {0x100 | 0x10, 10}, {0x10 | 0x4, 14},   {0x8 | 0x100, 2},
    };
    for (const Case& c : cases) {
        Settle();
        Frame(c.keys);
        Settle();  // held long enough for the counters to run out
        pad.m_uiBuildKey = c.keys;
        pad.Update();
        EXPECT_EQ(pad.GetDirection(), c.dir) << std::hex << c.keys;
    }
    // Nothing held keeps the last direction.
    Frame(0);
    EXPECT_EQ(pad.GetDirection(), 10 - 8);
}

TEST_F(KeypadTest, TwoKeysWithinTwoFramesGiveTheDiagonal)
{
    Settle();
    Frame(0x4);
    EXPECT_EQ(pad.GetDirection(), 0);
    // The 0x4 press is one frame old here and two on the next frame, so both frames give the
    // diagonal between 0 and 4. At three frames old, only the held 0x40 counts.
    Frame(0x40);  // 0x4 released, 0x40 pressed the next frame
    EXPECT_EQ(pad.GetDirection(), 2);
    Frame(0x40);
    EXPECT_EQ(pad.GetDirection(), 2);
    Frame(0x40);  // third frame after the 0x4 press
    EXPECT_EQ(pad.GetDirection(), 4);
    Frame(0x40 | 0x4);  // both held: 2 at any time
    EXPECT_EQ(pad.GetDirection(), 2);
}

TEST_F(KeypadTest, PressCountersSaturate)
{
    Frame(0x4);
    EXPECT_EQ(pad.m_ucPressCount[0], 0);
    // A count is the number of frames since the press, 0 on the press itself. It stops at 128,
    // because wrapping back towards 0 would make an old press look recent.
    for (int i = 0; i < 200; ++i)
        Frame(0x4);
    EXPECT_EQ(pad.m_ucPressCount[0], 128);
    EXPECT_EQ(pad.m_ucPressCount[3], 128);
}

TEST_F(KeypadTest, PadAngleKeptWithinOneSector)
{
    Settle();
    // One sector is 4096 wide: (4 * 4096 + 3000 + 2048) / 4096 gives 5, which is one away from
    // direction 4.
    g_match.padDegree = 4 * 4096 + 3000;  // sector 5 (rounded)
    g_match.setDegrees.clear();
    Frame(0x40);
    Settle();
    Frame(0x40);  // direction 4, pad within one sector: kept
    EXPECT_TRUE(g_match.setDegrees.empty());
    g_match.padDegree = 8 * 4096;  // two sectors off wraps nothing: reset
    Frame(0x40);
    ASSERT_FALSE(g_match.setDegrees.empty());
    EXPECT_EQ(g_match.setDegrees.back(), 4 * 4096);
    // Sector 15 next to direction 0 wraps around.
    Settle();
    Frame(0x4);
    Settle();
    g_match.setDegrees.clear();
    g_match.padDegree = 15 * 4096;
    Frame(0x4);
    EXPECT_TRUE(g_match.setDegrees.empty());
    g_match.padDegree = -1;  // no exact angle
    Frame(0x4);
    ASSERT_EQ(g_match.setDegrees.size(), 1u);
    EXPECT_EQ(g_match.setDegrees[0], 0);
}

TEST_F(KeypadTest, CacheFrozenUnderMatchMenu)
{
    Settle();
    Frame(0x40);
    Settle();
    Frame(0x40);
    EXPECT_EQ(pad.GetDirection(), 4);
    g_match.gameState = 3;
    g_match.underMenu = true;
    Frame(0x100 | 0x800);
    EXPECT_EQ(pad.GetDirection(), 4);
    EXPECT_EQ(pad.GetLastActionKey(), -1);
    EXPECT_EQ(pad.GetKeyHeld(), 0x900u);  // key words still advance
}

TEST_F(KeypadTest, FollowCameraTurnsKeys)
{
    g_match.gameState = 3;
    g_match.camMode = 8;
    g_match.matchState = 1;
    g_match.side = true;
    Frame(0x4 | 0x800);
    EXPECT_EQ(pad.GetKeyHeld(), 0x40u | 0x800u);
    g_match.side = false;
    Frame(0x4 | 0x1000);
    EXPECT_EQ(pad.GetKeyHeld(), 0x10u | 0x2000u);
    // Not turned during a penalty, under a menu or in another camera mode.
    g_match.matchState = 9;
    Frame(0x4);
    EXPECT_EQ(pad.GetKeyHeld(), 0x4u);
    g_match.matchState = 1;
    g_match.camMode = 3;
    Frame(0x4);
    EXPECT_EQ(pad.GetKeyHeld(), 0x4u);
    // Every row of the table, both columns.
    for (int side = 0; side < 2; ++side) {
        for (int r = 0; r < 12; ++r) {
            // The camera mode is still 3 here and the keys turn all the same: UpdateFollowCamera
            // maps without checking the mode, so that check happens before it is called. The added
            // 0x1 must come through unchanged.
            pad.m_uiCurKey = kInputMapingTable[r][0] | 0x1;
            g_match.side = side != 0;
            pad.UpdateFollowCamera();
            EXPECT_EQ(pad.GetKeyHeld(), kInputMapingTable[r][side ? 3 : 1] | 0x1) << r;
        }
    }
}

TEST_F(KeypadTest, RemoteKeysSkipFollowCamera)
{
    g_match.gameState = 3;
    g_match.camMode = 8;
    g_match.side = true;
    // The previous test turned 0x4 into 0x40 for this side, while a remote word stays as it came.
    // It still feeds the edge and double-press tracking, so a second press two frames later counts
    // as double.
    pad.UpdateKeyStatusRemote(0x4);
    EXPECT_EQ(pad.GetKeyHeld(), 0x4u);
    EXPECT_EQ(pad.GetKeyPressed(), 0x4u);
    pad.UpdateKeyStatusRemote(0);
    pad.UpdateKeyStatusRemote(0x4);
    EXPECT_TRUE(pad.IsKeyDoublePressed(0x4));
}

TEST_F(KeypadTest, ClearCacheKeepsTapOnlyInOpenPlay)
{
    struct Case {
        int matchState, frames;
        bool ball;
        unsigned left;
    };
    // 0x800 is dropped in every row; only 0x200000 can stay. It stays without a team manager, or
    // in match state 1 after 2 frames with the ball not held. One frame, a held ball or state 4
    // clears it as well.
    const Case cases[] = {
        {-1, 0, false, 0x200000},  // no team manager
        {1, 2, false, 0x200000},   {1, 1, false, 0},       {1, 5, true, 0},
        {4, 5, false, 0},
    };
    for (const Case& c : cases) {
        g_match.matchState = c.matchState;
        g_match.stateFrames = c.frames;
        g_match.ballHeld = c.ball;
        pad.m_uiDoublePressed = 0x200000 | 0x800;
        pad.m_nLastAction = 0x800;
        pad.m_nDirection = 6;
        // The first flag decides about the last action key, which survives here and becomes -1 in
        // the call after the loop. The direction is reset even with that flag false.
        pad.ClearCache(false, true);
        EXPECT_EQ(pad.GetKeyDoublePressed(), c.left);
        EXPECT_EQ(pad.GetLastActionKey(), 0x800);
        EXPECT_EQ(pad.GetDirection(), -1);
    }
    pad.ClearCache(true, false);
    EXPECT_EQ(pad.GetLastActionKey(), -1);
}

TEST_F(KeypadTest, OrientationKeepsTurnedDirectionsOnly)
{
    int mode = 0;
    // A lambda without captures cannot use the local mode, but it can read a static pointer to it.
    // TearDown resets the hooks, so later tests do not follow the pointer.
    static int* s_mode;
    s_mode = &mode;
    g_inputHooks.displayMode = [](CGame*) { return *s_mode; };
    pad.m_uiCurKey = 0x4 | 0x800;
    pad.UpdateOrientation();
    EXPECT_EQ(pad.GetKeyHeld(), 0x804u);  // mode 0: untouched
    mode = 4;
    pad.UpdateOrientation();
    // Mode 4 turns by half a circle, from 0x4 (sector 0) to 0x100 (sector 8). 0x800 has no sector
    // and is dropped.
    EXPECT_EQ(pad.GetKeyHeld(), 0x100u);
    EXPECT_EQ(KeyToSector(0x200), 6);
    EXPECT_EQ(KeyToSector(0x800), -1);
}

TEST(TouchpadTest, PressMoveRelease)
{
    CTouchpad tp;
    tp.Update(10.7f, 20.2f, false);
    EXPECT_FALSE(tp.IsPressed());
    // Coordinates are cut to whole numbers, not rounded, so 100.9 becomes 100. A new press also
    // sets the previous point to the current one; otherwise the finger would seem to jump here
    // from (10, 20).
    tp.Update(100.9f, 200.5f, true);  // new press: no movement shown
    EXPECT_TRUE(tp.IsNewPress());
    EXPECT_EQ(tp.m_nX, 100);
    EXPECT_EQ(tp.m_nY, 200);
    EXPECT_EQ(tp.m_nPrevX, 100);
    EXPECT_EQ(tp.m_nPrevY, 200);
    EXPECT_EQ(tp.m_nPressFrame, 2);
    tp.Update(110.f, 190.f, true);
    EXPECT_FALSE(tp.IsNewPress());
    EXPECT_EQ(tp.m_nPrevX, 100);
    EXPECT_EQ(tp.m_nX, 110);
    EXPECT_EQ(tp.m_nPrevPressFrame, 2);
    tp.Update(110.f, 190.f, false);
    EXPECT_TRUE(tp.IsReleased());
    tp.Update(5.f, 5.f, true);
    EXPECT_EQ(tp.m_nPressFrame, 5);
    EXPECT_EQ(tp.m_nPrevPressFrame, 2);

    tp.UpdateMultiTouch(1.f, 2.f, 3.f, 4.f, false);
    tp.UpdateMultiTouch(10.f, 20.f, 30.f, 40.f, true);
    EXPECT_TRUE(tp.IsMultiTouched());
    EXPECT_EQ(tp.m_nPrevX0, 10);
    EXPECT_EQ(tp.m_nPrevY1, 40);
    tp.UpdateMultiTouch(11.f, 21.f, 31.f, 41.f, true);
    EXPECT_EQ(tp.m_nPrevX0, 10);
    EXPECT_EQ(tp.m_nX1, 31);
}

}  // namespace
