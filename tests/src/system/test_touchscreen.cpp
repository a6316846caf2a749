// Touch controls: regions, gestures, buttons, the stick and its direction
// map, the blank area, the two-finger map and the accelerometer gestures.
#include "src/system/TouchScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "src/system/Keypad.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"
#include "tools/lib/ImageWriter.h"

namespace {

// Direction-map index of a pixel of a 147 x 147 map with its centre at
// (73, 73): 9 near the centre, else 0..7 clockwise from up-left; no borders.
uint8_t SyntheticDirection(int col, int row)
{
    // Rows grow downward, so a positive dy lies below the centre.
    int dx = col - 73, dy = row - 73;
    // Comparing squares avoids a root. The test is strict, so a pixel exactly 8 away, such as (81,
    // 73), already belongs to a sector.
    if (dx * dx + dy * dy < 64)
        return 9;
    // The arguments are swapped and dy is negated so that 0 degrees points up and angles grow
    // clockwise: right of the centre gives 90, straight below gives 180.
    double a = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) * 180.0 / 3.14159265358979;
    // atan2 returns negative angles for the left half. Without this shift a pixel straight left
    // would give -90 + 67.5 = -22.5 and land in sector 0 instead of 7.
    if (a < 0)
        a += 360.0;
    // The offset of 67.5 is one sector plus half a sector, which centres the sectors on the eight
    // directions with up-left first. Up gives 67.5 / 45, sector 1; up-left is 315, wraps to 22.5
    // and gives sector 0.
    return static_cast<uint8_t>(static_cast<int>(std::fmod(a + 67.5, 360.0) / 45.0) % 8);
}

// Encodes the sectors row by row as an indexed image. The 256 palette entries are zero because the
// tests look at the indices, not at colours.
std::vector<uint8_t> SyntheticMap()
{
    std::vector<uint8_t> idx(147 * 147);
    for (int r = 0; r < 147; ++r)
        for (int c = 0; c < 147; ++c)
            idx[r * 147 + c] = SyntheticDirection(c, r);
    return tools::WriteGtxIndexed(147, 147, std::vector<uint16_t>(256, 0), idx);
}

// Turns landscape screen coordinates into the rotated point the touch calls take: the first
// component is 320 - y, the second is x. At(500, 100) becomes {220, 500}, and the touch code is
// expected to report 500 and 100 again. A y above 320 gives a negative first component, so the
// stick centre (133, 377) is {-57, 133}.
TouchPoint At(int x, int y) { return TouchPoint{static_cast<short>(320 - y), static_cast<short>(x)}; }

// Game state as the hooks see it. The hook lambdas capture nothing, so tests steer them and read
// their results through one global instance. The speed steps and degrees are logs in call order.
struct World {
    int gameState = 3;
    int matchState = 1;
    bool cvc = false;
    bool throwInStarted = false;
    bool opponentBall = false;
    bool training = false;
    std::vector<int> speedSteps;
    std::vector<int> degrees;
    bool accelRunning = false;
};
World g_world;
int g_fakeGame;
// Just an address to pass around: an int lies behind it, so it must not be dereferenced as a
// CGame. The hooks below ignore the pointer they receive.
CGame* const kGame = reinterpret_cast<CGame*>(&g_fakeGame);

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable table comes first because SetVar and the button layout depend on its
        // entries, variable 300 among them.
        vars = new VarsManager();
        // The world, the hooks and the mouse globals outlive a fixture, so they are put back to a
        // known state before the touch controls are created.
        g_world = World{};
        g_inputHooks = InputHooks{};
        g_inputHooks.gameState = [](CGame*) { return g_world.gameState; };
        g_inputHooks.matchState = [](CGame*) { return g_world.matchState; };
        g_inputHooks.cvcSpeedRegionsActive = [](CGame*) { return g_world.cvc; };
        g_inputHooks.cvcSpeedStep = [](CGame*, int d) { g_world.speedSteps.push_back(d); };
        g_inputHooks.throwInStarted = [](CGame*) { return g_world.throwInStarted; };
        g_inputHooks.ballHolderIsOpponent = [](CGame*) { return g_world.opponentBall; };
        g_inputHooks.trainingPanelShown = [](CGame*) { return g_world.training; };
        g_inputHooks.padSetDegree = [](CGame*, int a) { g_world.degrees.push_back(a); };
        g_inputHooks.setAccelerometerRunning = [](bool on) { g_world.accelRunning = on; };
        g_mouseX = g_mouseY = 0;
        g_bMousePressed = g_bMousePressedMulti = false;
        ts = new CTouchScreen(kGame, &pad);
        std::vector<uint8_t> map = SyntheticMap();
        // A fatal failure here skips the test body, but gtest still runs TearDown, so both objects
        // are freed.
        ASSERT_TRUE(ts->LoadDirectionMap(map.data(), map.size()));
        ts->Update(0);  // places the button regions
        // Takes the word left by the first touch update, so that a test starts with its own
        // frames.
        pad.Update();
    }
    // Frees the objects in reverse order of creation. The hooks are emptied so that the plain
    // tests further down, which use no fixture, don't inherit these lambdas.
    void TearDown() override
    {
        delete ts;
        delete vars;
        g_inputHooks = InputHooks{};
    }
    // Writes the value straight into the table, with neither the clamping nor the change callback
    // of an overlay edit.
    void SetVar(int i, int v) { VarsManager::m_Vars[i].value = v; }

    // One game frame: the keypad takes last frame's word, the touch controls
    // build this frame's; returns what they built.
    unsigned Step(int mode = 0)
    {
        pad.Update();
        ts->Update(mode);
        return pad.m_uiBuildKey;
    }
    // Classifies a point by a complete short touch. The type is read while the finger is down, and
    // the touch is ended again so that the next point starts with no finger left over.
    int Type(int x, int y)
    {
        ts->TouchBegan(At(x, y), 77);
        int t = ts->GetTouchType(77);
        ts->TouchEnded(At(x, y), 77);
        return t;
    }

    // The pad is built together with the fixture, before SetUp creates the table. The two pointers
    // stay null until SetUp fills them.
    VarsManager* vars = nullptr;
    CKeypad pad{kGame};
    CTouchScreen* ts = nullptr;
};

TEST_F(TouchTest, RegionsOfTheButtonLayout)
{
    struct Case {
        int x, y, type;
    };
    // Several points sit on edges: (720, 249) is the upper left corner of B and still counts as B,
    // and (854, 480) is still on the screen, while x 900 lies beyond it and gives no type.
    const Case cases[] = {
        {10, 10, TOUCH_PAUSE},   {20, 60, TOUCH_RESERVED1}, {200, 20, TOUCH_RESERVED2},
        {133, 377, TOUCH_STICK}, {0, 480, TOUCH_STICK},     {100, 224, TOUCH_BLANK},
        {600, 400, TOUCH_A},     {511, 344, TOUCH_A},       {750, 300, TOUCH_B},
        {720, 249, TOUCH_B},     {700, 440, TOUCH_SPRINT},  {750, 440, TOUCH_SPRINT},
        {500, 100, TOUCH_BLANK}, {700, 20, TOUCH_BLANK},    {800, 20, TOUCH_BLANK},
        {900, 100, TOUCH_NONE},  {854, 480, TOUCH_BLANK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type(c.x, c.y), c.type) << c.x << "," << c.y;

    // The computer-match speed regions count only in a computer match.
    g_world.cvc = true;
    // Both points were blank area in the table above. No frame runs after the flag changes, so the
    // match kind has to be looked up when the finger lands.
    EXPECT_EQ(Type(700, 20), TOUCH_CVC_SLOW);
    EXPECT_EQ(Type(800, 20), TOUCH_CVC_FAST);

    // The floating stick widens the stick area.
    EXPECT_EQ(Type(350, 200), TOUCH_BLANK);
    ts->SetFloatingStick(true);
    EXPECT_EQ(Type(350, 200), TOUCH_STICK);

    // Without the button layout B is lower and the sprint button is gone.
    SetVar(300, 0);
    // The regions are placed by Update, so the changed variable shows only after a frame. The
    // floating stick above needed none.
    Step();
    EXPECT_EQ(Type(750, 440), TOUCH_B);
    EXPECT_EQ(Type(700, 400), TOUCH_B);
    EXPECT_EQ(Type(750, 300), TOUCH_BLANK);
}

// Follows three fingers through the mouse globals and the two-slot map. Slot numbers are 0 and 1,
// and a lookup that returns 2 means the finger has no slot.
TEST_F(TouchTest, GlobalsAndTwoFingerMap)
{
    ts->TouchBegan(At(500, 100), 1);
    EXPECT_TRUE(g_bMousePressed);
    EXPECT_FALSE(g_bMousePressedMulti);
    EXPECT_EQ(g_mouseX, 500);
    EXPECT_EQ(g_mouseY, 100);
    ts->TouchBegan(At(600, 120), 2);
    EXPECT_TRUE(g_bMousePressedMulti);
    EXPECT_TRUE(ts->IsMultiTouched());
    ts->TouchBegan(At(10, 400), 3);  // a third finger is not mapped
    EXPECT_EQ(ts->GetMultiTouchMapByID(3), 2);
    EXPECT_EQ(g_touchX[0], 500);
    EXPECT_EQ(g_touchX[1], 600);
    // The mouse position follows the latest finger to land, even one that got no slot.
    EXPECT_EQ(g_mouseX, 10);
    ts->TouchMoved(At(610, 130), 2);
    EXPECT_EQ(g_touchX[1], 610);
    EXPECT_EQ(g_touchY[1], 130);
    // An unmapped finger may move without disturbing the positions stored for the two mapped ones.
    ts->TouchMoved(At(20, 400), 3);
    EXPECT_EQ(g_touchX[0], 500);
    EXPECT_EQ(g_touchX[1], 610);

    ts->TouchEnded(At(500, 100), 1);
    EXPECT_FALSE(g_bMousePressedMulti);  // the multi flag goes first
    EXPECT_TRUE(g_bMousePressed);
    // Slot 0 is free again, while finger 2 keeps slot 1: the map doesn't close up when a finger
    // leaves.
    EXPECT_EQ(ts->GetMultiTouchMapByID(1), 2);
    EXPECT_EQ(ts->GetMultiTouchMapByID(2), 1);
    EXPECT_EQ(ts->GetMultiTouchMapEmptySlot(9), 0);
    // Finger 2 held slot 1, yet it is no longer found after this call, so the clear isn't limited
    // to slot 0.
    ts->ClearMultiTouchMap(0);
    EXPECT_FALSE(ts->IsMultiTouched());
    EXPECT_EQ(ts->GetMultiTouchMapByID(2), 2);
    // This finger has already lost its slot, but ending it must still clear the pressed flag.
    ts->TouchEnded(At(610, 130), 2);
    EXPECT_FALSE(g_bMousePressed);
}

TEST_F(TouchTest, GestureOfASlot)
{
    struct Case {
        int dx, dy, gesture;
    };
    // B spans x 720..854, y 249..378; the finger lands at (760, 300).
    const Case cases[] = {
        {15, 0, GESTURE_TAP},    {25, 0, GESTURE_RIGHT},  {-25, 0, GESTURE_LEFT}, {0, -25, GESTURE_UP},
        {0, 25, GESTURE_DOWN},   {12, 16, GESTURE_TAP},   {21, -21, GESTURE_UP},  {-30, 0, GESTURE_LEFT},
        {-50, 0, GESTURE_LEFT},  // out of the region
    };
    for (const Case& c : cases) {
        // GetState is called directly on a zeroed status holding just a start and a current point,
        // so no touch or frame is needed.
        TouchStatus s{};
        s.start = At(760, 300);
        s.cur = At(760 + c.dx, 300 + c.dy);
        EXPECT_EQ(ts->GetState(s, TOUCH_B), c.gesture) << c.dx << "," << c.dy;
    }
    // Outside the own region only 5 pixels count as a tap.
    TouchStatus s{};
    // The finger starts inside B and leaves it: x 716 is 6 pixels away and a swipe, while (718,
    // 303) is offset by (-4, 3), exactly 5 pixels, and still a tap.
    s.start = At(722, 300);
    s.cur = At(716, 300);
    EXPECT_EQ(ts->GetState(s, TOUCH_B), GESTURE_LEFT);
    s.cur = At(718, 303);
    EXPECT_EQ(ts->GetState(s, TOUCH_B), GESTURE_TAP);
}

TEST_F(TouchTest, ButtonBSwipesAndMoves)
{
    struct Case {
        int dx, dy;
        unsigned keys;
    };
    // A right swipe gives no key, and up differs from down by the extra bit 0x40000000. The
    // 15-pixel case stays within the tap distance and ends up as a hold.
    const Case cases[] = {
        {15, 0, 0x20},  {25, 0, 0},  {0, -30, 0x40000000 | 0x10000}, {0, 30, 0x10000}, {-30, 0, 0x400},
    };
    for (const Case& c : cases) {
        ts->TouchBegan(At(760, 300), 5);
        ts->TouchMoved(At(760 + c.dx, 300 + c.dy), 5);
        unsigned k = 0;
        // Eight frames are enough for the hold key, which appears in frame 7 of a touch. The word
        // of the last frame is the one compared.
        for (int i = 0; i < 8; ++i)
            k = Step();
        EXPECT_EQ(k & ~GKEY_SPRINT, c.keys) << c.dx << "," << c.dy;
        ts->TouchEnded(At(760 + c.dx, 300 + c.dy), 5);
        // Idle frames let the keys built on release die away before the next case touches the
        // button.
        for (int i = 0; i < 30; ++i)
            Step();
    }
}

// Checks B over time: nothing in frames 1 to 6, the hold key from frame 7 on, and the tap keys for
// a single frame after a release that comes soon enough.
TEST_F(TouchTest, ButtonBHoldTapAndLongPress)
{
    const unsigned kBKeys = 0x1 | 0x20 | 0x10000 | 0x400 | 0x200000 | 0x40000000;
    ts->TouchBegan(At(760, 300), 5);
    for (int f = 1; f <= 10; ++f)
        EXPECT_EQ(Step() & kBKeys, f >= 7 ? 0x20u : 0u) << "frame " << f;
    ts->TouchEnded(At(760, 300), 5);
    // The release after 10 frames still counts as a tap, although the hold key was already being
    // sent.
    EXPECT_EQ(Step() & kBKeys, 0x1u | 0x200000u);
    EXPECT_EQ(Step() & kBKeys, 0u);
    EXPECT_EQ(Step() & kBKeys, 0u);

    // Released after 25 frames: nothing on release.
    ts->TouchBegan(At(760, 300), 5);
    for (int f = 1; f <= 25; ++f)
        Step();
    ts->TouchEnded(At(760, 300), 5);
    EXPECT_EQ(Step() & kBKeys, 0u);

    // During a corner the hold gives 0x10000.
    g_world.matchState = 6;
    ts->TouchBegan(At(760, 300), 5);
    unsigned k = 0;
    for (int f = 1; f <= 8; ++f)
        k = Step();
    EXPECT_EQ(k & kBKeys, 0x10000u);
    ts->TouchEnded(At(760, 300), 5);
    Step();

    // A tap after a touch that began on the sprint button gives no 0x200000.
    ts->TouchBegan(At(700, 440), 6);
    ts->TouchEnded(At(700, 440), 6);
    // The match state is still 6 here. The release word is nevertheless the same as in match state
    // 1, so the corner changes the hold key and leaves the tap keys alone.
    ts->TouchBegan(At(760, 300), 5);
    Step();
    Step();
    ts->TouchEnded(At(760, 300), 5);
    EXPECT_EQ(Step() & kBKeys, 0x1u | 0x200000u);  // B itself reset the flag
}

TEST_F(TouchTest, ButtonAGestures)
{
    struct Case {
        int dx, dy;
        unsigned keys;
    };
    // Unlike B, A answers in the first frame. A vertical or right swipe adds a bit to 0x800, while
    // a left swipe suppresses even that one.
    const Case cases[] = {
        {0, 0, 0x800}, {0, -30, 0x800 | 0x1000}, {0, 30, 0x800 | 0x1000}, {30, 0, 0x800 | 0x4000000}, {-30, 0, 0},
    };
    const unsigned kAKeys = 0x800 | 0x1000 | 0x4000000;
    for (const Case& c : cases) {
        ts->TouchBegan(At(600, 420), 4);
        ts->TouchMoved(At(600 + c.dx, 420 + c.dy), 4);
        EXPECT_EQ(Step() & kAKeys, c.keys) << c.dx << "," << c.dy;
        ts->TouchEnded(At(600 + c.dx, 420 + c.dy), 4);
        // A sends nothing on release, where B would send its tap keys.
        EXPECT_EQ(Step() & kAKeys, 0u);
    }
}

TEST_F(TouchTest, SprintButtonAndSlideOntoA)
{
    ts->TouchBegan(At(700, 440), 6);
    EXPECT_EQ(Step() & GKEY_SPRINT, GKEY_SPRINT);
    EXPECT_TRUE(ts->m_bSprint);
    // Sliding from the sprint button onto A presses A with the same finger.
    ts->TouchMoved(At(650, 440), 6);
    EXPECT_TRUE(ts->m_slots[TOUCH_A].pressed);
    EXPECT_EQ(Step() & (GKEY_A | GKEY_SPRINT), GKEY_A | GKEY_SPRINT);
    // Ending the finger releases A and the sprint button.
    ts->TouchEnded(At(650, 440), 6);
    EXPECT_FALSE(ts->m_slots[TOUCH_SPRINT].pressed);
    EXPECT_EQ(Step() & (GKEY_A | GKEY_SPRINT), 0u);
}

TEST_F(TouchTest, PauseRegion)
{
    ts->TouchBegan(At(20, 20), 3);
    // The pause key follows the finger: it is sent in the first frame of the touch and gone in the
    // first frame after it.
    EXPECT_EQ(Step() & GKEY_PAUSE, GKEY_PAUSE);
    ts->TouchEnded(At(20, 20), 3);
    EXPECT_EQ(Step() & GKEY_PAUSE, 0u);
}

// The fixed analogue stick: the finger's offset from x 133, y 377.
TEST_F(TouchTest, AnalogueStickDirections)
{
    struct Case {
        int dx, dy;
        unsigned key;
        int angle;
    };
    // Angles count a full turn as 0x10000, from up and clockwise: right is a quarter, 0x4000, and
    // the diagonal (35, -35) an eighth, 0x2000.
    const Case cases[] = {
        {50, 0, 0x40, 0x4000},      {0, -50, 0x4, 0},           {-50, 0, 0x10, 0xC000},
        {0, 50, 0x100, 0x8000},     {35, -35, 0x8, 0x2000},     {-35, -35, 0x2, 0xE000},
        {35, 35, 0x200, 0x6000},    {-35, 35, 0x80, 0xA000},
    };
    for (const Case& c : cases) {
        // Empties the log so that the last entry belongs to this case.
        g_world.degrees.clear();
        ts->TouchBegan(At(133, 377), 3);
        EXPECT_EQ(Step() & GKEY_DIRECTIONS, 0u);  // centre: dead zone
        ts->TouchMoved(At(133 + c.dx, 377 + c.dy), 3);
        EXPECT_EQ(Step() & GKEY_DIRECTIONS, c.key) << c.dx << "," << c.dy;
        // The last angle is the stick's (the keypad's runs earlier in the frame).
        ASSERT_FALSE(g_world.degrees.empty());
        // The tolerance of 0x400 is about 5.6 degrees. The comparison doesn't wrap, so for up the
        // angle must come out near 0 and not just below 0x10000.
        EXPECT_NEAR(g_world.degrees.back(), c.angle, 0x400);
        ts->TouchEnded(At(133 + c.dx, 377 + c.dy), 3);
        EXPECT_EQ(Step() & GKEY_DIRECTIONS, 0u);
    }
}

TEST_F(TouchTest, KnobLimitAndSprintRadius)
{
    // Removes the sprint button, so that the sprint key seen below can come from the stick alone.
    SetVar(300, 0);
    ts->TouchBegan(At(133, 377), 3);
    ts->TouchMoved(At(173, 377), 3);  // 40 pixels: no sprint yet
    unsigned k = Step();
    EXPECT_EQ(k & GKEY_DIRECTIONS, 0x40u);
    EXPECT_EQ(k & GKEY_SPRINT, 0u);
    ts->TouchMoved(At(233, 377), 3);  // 100 pixels
    k = Step();
    // The finger is 100 pixels away but the knob stops at 85. A horizontal offset shows up in V
    // and leaves U unchanged.
    EXPECT_EQ(ts->m_nKnobV - ts->m_nCenterV, 85);
    EXPECT_EQ(ts->m_nKnobU - ts->m_nCenterU, 0);
    EXPECT_EQ(k & GKEY_SPRINT, GKEY_SPRINT);
    EXPECT_EQ(k & GKEY_DIRECTIONS, 0x40u);  // beyond the map: direction kept
    // The same value that ClearAll leaves: no sector was read here, since 85 pixels lies outside a
    // map reaching 73 from its centre.
    EXPECT_EQ(ts->m_nLastStickDir, 255);
    ts->TouchEnded(At(233, 377), 3);
    k = Step();
    EXPECT_EQ(k & (GKEY_SPRINT | GKEY_DIRECTIONS), 0u);
    EXPECT_FALSE(ts->m_bSprint);
}

TEST_F(TouchTest, TheKnobReturnsWhenTheFingerLifts)
{
    struct Case {
        const char* what;
        int scheme;
        bool floating;
        bool cancel;
        int mode;  // of the frames after the lift (2: a throw-in, which parses no stick)
    };
    const Case cases[] = {
        {"analogue stick", 1, false, false, 0},
        {"analogue stick, throw-in frames", 1, false, false, 2},
        {"floating stick, throw-in frames", 1, true, false, 2},
        {"floating stick, cancelled touch", 1, true, true, 2},
        {"direction pad, throw-in frames", 0, false, false, 2},
    };
    for (const Case& c : cases) {
        ts->m_nControlScheme = c.scheme;
        ts->SetFloatingStick(c.floating);
        // Runs a frame with the new scheme and stick kind before the finger lands.
        Step();
        ts->TouchBegan(At(133, 377), 5);
        ts->TouchMoved(At(190, 340), 5);
        Step();
        // Keeps the centre in use during the touch. The checks after further frames read the
        // centre anew, since a floating stick's centre may itself move.
        const int cu = ts->m_nCenterU, cv = ts->m_nCenterV;
        // Without a displaced knob the checks for its return would pass and prove nothing.
        ASSERT_TRUE(ts->m_nKnobU != cu || ts->m_nKnobV != cv) << c.what << ": the knob follows the finger";
        if (c.cancel)
            ts->TouchCancelled(5);
        else
            ts->TouchEnded(At(190, 340), 5);
        EXPECT_EQ(cu, ts->m_nKnobU) << c.what << ": at the lift";
        EXPECT_EQ(cv, ts->m_nKnobV) << c.what << ": at the lift";
        // Throw-in frames parse no stick, so they can't bring the knob back; the lift itself has
        // to do it.
        for (int i = 0; i < 3; ++i)
            Step(c.mode);
        EXPECT_EQ(ts->m_nCenterU, ts->m_nKnobU) << c.what << ": frames after the lift";
        EXPECT_EQ(ts->m_nCenterV, ts->m_nKnobV) << c.what << ": frames after the lift";
    }
}

TEST_F(TouchTest, DirectionPadDoubleTapSprint)
{
    SetVar(300, 0);
    ts->SetControlScheme(0);
    // The pad's centre is x 127, y 363; the knob is the finger.
    ts->TouchBegan(At(177, 363), 3);
    EXPECT_EQ(Step() & GKEY_DIRECTIONS, 0x40u);
    EXPECT_FALSE(ts->m_bSprint);
    ts->TouchEnded(At(177, 363), 3);
    Step();
    // One frame after the lift the same direction is tapped again, which is soon enough to count
    // as a double tap.
    ts->TouchBegan(At(177, 363), 3);
    unsigned k = Step();
    EXPECT_EQ(k & (GKEY_DIRECTIONS | GKEY_SPRINT), 0x40u | GKEY_SPRINT);
    EXPECT_EQ(Step() & GKEY_SPRINT, GKEY_SPRINT);  // the flag holds while touched
    ts->TouchEnded(At(177, 363), 3);
    Step();

    // A different direction, or a late second tap, gives no sprint.
    ts->TouchBegan(At(127, 313), 3);
    EXPECT_EQ(Step() & (GKEY_DIRECTIONS | GKEY_SPRINT), 0x4u);
    ts->TouchEnded(At(127, 313), 3);
    // Twenty idle frames put the second upward tap too late, although its direction matches.
    for (int i = 0; i < 20; ++i)
        Step();
    ts->TouchBegan(At(127, 313), 3);
    EXPECT_EQ(Step() & (GKEY_DIRECTIONS | GKEY_SPRINT), 0x4u);
}

TEST_F(TouchTest, BlankAreaTapHoldSwipe)
{
    const unsigned kBlank = 0x2000 | 0x80000 | 0x4000 | 0x8000 | 0x400000;
    // Tap: both tap keys for one frame.
    ts->TouchBegan(At(500, 150), 9);
    // The area stays silent while a short touch lasts, because tap and hold can't be told apart
    // before the release.
    EXPECT_EQ(Step() & kBlank, 0u);
    Step();
    ts->TouchEnded(At(500, 150), 9);
    EXPECT_EQ(Step() & kBlank, 0x2000u | 0x80000u);
    EXPECT_EQ(Step() & kBlank, 0u);
    // Clears what the previous gesture left so that the next one is judged alone.
    ts->ClearAll();

    // Hold: 0x4000 after 6 frames, and once more on release.
    ts->TouchBegan(At(500, 150), 9);
    for (int f = 1; f <= 8; ++f)
        EXPECT_EQ(Step() & kBlank, f > 6 ? 0x4000u : 0u) << f;
    ts->TouchEnded(At(500, 150), 9);
    EXPECT_EQ(Step() & kBlank, 0x4000u);
    ts->ClearAll();

    // Swipe, with the opponent holding the ball.
    g_world.opponentBall = true;
    ts->TouchBegan(At(500, 150), 9);
    ts->TouchMoved(At(560, 150), 9);
    // The 60-pixel swipe is reported in the first frame, without waiting for the release.
    EXPECT_EQ(Step() & kBlank, 0x8000u | 0x400000u);
    ts->TouchEnded(At(560, 150), 9);
    EXPECT_EQ(Step() & 0x8000u, 0u);
}

TEST_F(TouchTest, TrainingPanelTakesBothFingers)
{
    CTouchpad tp;
    ts->SetTouchpad(&tp);
    g_world.training = true;
    // Places the fingers on the touchpad, holds a fixed point of the blank area for 8 frames and
    // returns the hold key, which needs more than 6. Just the touchpad coordinates vary, so a
    // result of 0 means the panel claimed a finger.
    auto blankKeys = [&](int x0, int y0, int x1, int y1, bool two) {
        tp.Update(static_cast<float>(x0), static_cast<float>(y0), true);
        tp.UpdateMultiTouch(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                            static_cast<float>(y1), two);
        ts->TouchBegan(At(500, 300), 9);
        unsigned k = 0;
        for (int i = 0; i < 8; ++i)
            k = Step();
        ts->TouchEnded(At(500, 300), 9);
        // Ten idle frames let the key sent on release fade before the next call.
        for (int i = 0; i < 10; ++i)
            Step();
        return k & 0x4000u;
    };
    EXPECT_EQ(blankKeys(200, 100, 0, 0, false), 0u);       // on the panel
    EXPECT_EQ(blankKeys(500, 300, 0, 0, false), 0x4000u);  // off it
    EXPECT_EQ(blankKeys(500, 300, 300, 100, true), 0u);    // second finger on it
    // The second finger is tested like the first (not on swapped axes).
    EXPECT_EQ(blankKeys(500, 300, 200, 300, true), 0x4000u);
    // The same finger position as in the first check now gives the hold key: the panel counts only
    // while it is shown.
    g_world.training = false;
    EXPECT_EQ(blankKeys(200, 100, 0, 0, false), 0x4000u);
}

TEST_F(TouchTest, ComputerMatchSpeedRegions)
{
    g_world.cvc = true;
    ts->TouchBegan(At(700, 20), 4);
    Step();
    ts->TouchEnded(At(700, 20), 4);
    Step();
    ts->TouchBegan(At(800, 20), 4);
    Step();
    ts->TouchEnded(At(800, 20), 4);
    Step();
    Step();
    // One step per completed touch. The extra frame after the second release would reveal a
    // repeated step.
    EXPECT_EQ(g_world.speedSteps, (std::vector<int>{-1, +1}));

    // In a normal match the region is blank area.
    g_world.cvc = false;
    ts->TouchBegan(At(700, 20), 4);
    Step();
    ts->TouchEnded(At(700, 20), 4);
    // Clears the hold flag by hand so that the release is read as a tap.
    ts->m_bBlankHold = false;
    EXPECT_EQ(Step() & 0x2000u, 0x2000u);
    EXPECT_EQ(g_world.speedSteps.size(), 2u);
}

TEST_F(TouchTest, AccelerometerThrowInAndFastRun)
{
    // Readings are multiplied by ten and cut toward zero: 1.29 gives 12, and -4.45 gives -44, not
    // -45.
    ts->UpdateAccelerometer(1.29, -4.45, 9.81, 0.0);
    EXPECT_EQ(ts->m_accX, 12);
    EXPECT_EQ(ts->m_accY, -44);
    EXPECT_EQ(ts->m_accZ, 98);
    // Makes this reading the previous one, so the first case below repeats it and shows a tilt
    // without a jump.
    ts->ResetAsCurAccValue();

    // Throw-in: tilt and shake, measured against the previous reading.
    struct Case {
        double x, y, z;
        unsigned keys;
    };
    // The order of the rows matters, since a shake is the change from the row before. From 43 to 0
    // is a change of 43 and no shake, while the 92 in the second row is one.
    const Case cases[] = {
        {1.29, -4.45, 9.81, 0x40},        // y -44: right
        {1.29, 4.8, 9.81, 0x10 | 0x1},    // y 48, a jump of 92: shake
        {1.29, 4.39, 9.81, 0},            // y 43 (truncated): inside the threshold
        {1.29, 0.0, 9.81, 0},
    };
    for (const Case& c : cases) {
        ts->UpdateAccelerometer(c.x, c.y, c.z, 0);
        EXPECT_EQ(Step(2) & (0x1u | 0x10u | 0x40u), c.keys) << c.y;
        EXPECT_TRUE(g_world.accelRunning);
        EXPECT_EQ(ts->m_nAccelRate, 15);
    }
    g_world.throwInStarted = true;
    // A reading of -90 would pass the tilt threshold that -44 already passed, but once the
    // throw-in has started no key may follow.
    ts->UpdateAccelerometer(1.29, -9.0, 9.81, 0);
    EXPECT_EQ(Step(2) & (0x1u | 0x10u | 0x40u), 0u);
    Step(1);
    EXPECT_FALSE(g_world.accelRunning);

    // Normal play: the accelerometer runs only for the direction pad with
    // the option on; a shake then toggles fast running.
    Step(0);
    EXPECT_FALSE(g_world.accelRunning);
    EXPECT_EQ(ts->m_nAccelRate, 1);
    ts->SetControlScheme(0);
    ts->SetAccelerometerOption(true);
    // Sets a baseline of zero, so that the later reading of 100 on x deviates by 100 squared.
    ts->UpdateAccelerometer(0, 0, 0, 0);
    ts->ResetAsCurAccValue();
    // Lets 21 quiet frames pass, one more than the 20 during which a toggle is held off.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(Step(0) & GKEY_SPRINT, 0u);
    EXPECT_TRUE(g_world.accelRunning);
    EXPECT_EQ(ts->m_nAccelRate, 15);
    ts->TouchBegan(At(177, 363), 3);  // the toggle lives while the stick is held
    ts->UpdateAccelerometer(10, 0, 0, 0);  // deviation 10,000
    EXPECT_EQ(Step(0) & GKEY_SPRINT, GKEY_SPRINT);
    EXPECT_EQ(Step(0) & GKEY_SPRINT, GKEY_SPRINT);  // no toggle back within 20 frames
    EXPECT_EQ(ts->m_nFastRunCounter, 1);
    ts->TouchEnded(At(177, 363), 3);
    EXPECT_EQ(Step(0) & GKEY_SPRINT, 0u);
    EXPECT_FALSE(ts->m_bFastRun);
}

TEST_F(TouchTest, CoachGestures)
{
    struct Case {
        int dx, dy, dz, result;
    };
    // With 30 on z, an x of 17 with a y of 8 still gives 1, while an x of 18 or a y of 9 turns the
    // result into 3. With z at rest, 30 on x gives 2.
    const Case cases[] = {
        {0, 0, 0, 0},   {10, 10, 10, 0},  {30, 0, 0, 2},  {0, 19, 17, 2},  {17, 17, 17, 0},
        {25, 0, 18, 0}, {0, 0, 30, 1},    {17, 8, 30, 1}, {18, 0, 30, 3},  {0, 9, 30, 3},
    };
    for (const Case& c : cases) {
        // The baseline is not zero and y moves in the negative direction, so the result must come
        // from the size of the differences, not from raw values or their sign.
        ts->m_smoothX = 5 + c.dx;
        ts->m_smoothY = -5 - c.dy;
        ts->m_smoothZ = 50 + c.dz;
        ts->m_accX = 5;
        ts->m_accY = -5;
        ts->m_accZ = 50;
        EXPECT_EQ(ts->ParseCoachAccelerometer(), c.result) << c.dx << "," << c.dy << "," << c.dz;
        EXPECT_EQ(curCoachStatus, c.result);
    }
}

TEST_F(TouchTest, ClearAllAndSmoothing)
{
    ts->UpdateAccelerometer(10, 0, 0, 0);
    Step();
    EXPECT_EQ(ts->m_smoothX, 60);  // 0.6 x 100 + 0.4 x 0
    Step();
    // The second frame blends again: 0.6 x 100 + 0.4 x 60.
    EXPECT_EQ(ts->m_smoothX, 84);
    ts->TouchBegan(At(760, 300), 5);
    // Sets the word by hand, so that the zero expected below must come from ClearAll.
    pad.m_uiBuildKey = 0x20;
    ts->ClearAll();
    EXPECT_FALSE(ts->m_slots[TOUCH_B].pressed);
    EXPECT_EQ(ts->m_uiFrame, 0u);
    EXPECT_EQ(pad.m_uiBuildKey, 0u);
    EXPECT_EQ(ts->m_nLastStickDir, 255);
    // The smoothed value jumps from 84 to the current reading instead of going back to zero.
    EXPECT_EQ(ts->m_smoothX, 100);
}

TEST_F(TouchTest, DirectionWaitCount)
{
    EXPECT_EQ(ts->getDirectionWaitCount(), 0);  // (0 x 33 + 32) / 33
    // Static, so that the lambda can read it without a capture and each assignment below takes
    // effect at the next call.
    static int frameTime;
    g_inputHooks.smoothedFrameTime = [](CGame*) { return frameTime; };
    frameTime = 16;
    // (0 x 33 + 32) / 16 gives 2: the frame time replaces the divisor, not the 33 in the
    // numerator.
    EXPECT_EQ(ts->getDirectionWaitCount(), 2);
    SetVar(322, 3);
    frameTime = 33;
    // (3 x 33 + 32) / 33 is 131 / 33, cut to 3.
    EXPECT_EQ(ts->getDirectionWaitCount(), 3);
    frameTime = 0;  // no division by zero
    // The full numerator comes back, so a frame time of 0 divides as if it were 1.
    EXPECT_EQ(ts->getDirectionWaitCount(), 131);
}

TEST(DirectionMapTest, BadImagesAreRefused)
{
    CTouchScreen ts(nullptr);
    std::vector<uint8_t> good = tools::WriteGtxIndexed(4, 4, std::vector<uint16_t>(256, 0),
                                                       std::vector<uint8_t>(16, 1));
    EXPECT_TRUE(ts.LoadDirectionMap(good.data(), good.size()));
    // One missing byte is enough for a refusal, so the size is checked against the whole image.
    EXPECT_FALSE(ts.LoadDirectionMap(good.data(), good.size() - 1));
    EXPECT_FALSE(ts.LoadDirectionMap(good.data(), 11));
    EXPECT_FALSE(ts.LoadDirectionMap(nullptr, 0));
    std::vector<uint8_t> bad = good;
    bad[8] = 0xFF;  // palette count far beyond the data
    bad[9] = 0xFF;
    EXPECT_FALSE(ts.LoadDirectionMap(bad.data(), bad.size()));
    bad = tools::WriteGtxIndexed(4, 3, std::vector<uint16_t>(256, 0), std::vector<uint8_t>(12, 1));
    EXPECT_FALSE(ts.LoadDirectionMap(bad.data(), bad.size()));  // not square
    // The first load succeeded, so a refused image also drops the map held before it.
    EXPECT_FALSE(ts.HasDirectionMap());

    // A tiny map: the stick reads nothing outside it and does not crash.
    ASSERT_TRUE(ts.LoadDirectionMap(good.data(), good.size()));
    ts.m_slots[TOUCH_STICK].pressed = true;
    for (int v = -200; v <= 200; v += 25) {
        // The start point {-57, 133} is the stick centre in rotated coordinates. The sweep reaches
        // 200 pixels along one axis and 100 along the other, far outside 4 x 4 pixels. Passing
        // means that no call crashes.
        ts.m_slots[TOUCH_STICK].cur = TouchPoint{static_cast<short>(-57 + v), static_cast<short>(133 - v / 2)};
        ts.ParseDirection();
    }
}

// The generated sample data holds a map whose sectors follow the key table.
TEST(DirectionMapTest, GeneratedMapSectors)
{
    InitPathRoots();
    CResFile archive;
    if (!archive.Open("res.pak"))
        GTEST_SKIP() << "no sample data";
    CResourceManager manager;
    manager.AddResFile(&archive, 1);
    CResourceManager* previous = GetGameResourceManager();
    // The constructor loads the map through the current manager, so this one is installed just
    // around it. The previous manager is restored at once, before the local one can go out of
    // scope.
    SetGameResourceManager(&manager);
    CTouchScreen ts(nullptr);
    SetGameResourceManager(previous);
    // The checks below run after the archive is closed, so the touch controls must hold their own
    // map data.
    archive.Close();
    ASSERT_TRUE(ts.HasDirectionMap());
    ASSERT_EQ(ts.m_mapSide, 147);
    auto at = [&](int col, int row) { return ts.m_map[row * 147 + col]; };
    // Index 8 marks a border, and the last loop allows at most 9, so the centre has to be 9.
    EXPECT_GT(at(73, 73), 8);  // dead centre
    EXPECT_EQ(at(20, 20), 0);  // up-left
    EXPECT_EQ(at(73, 10), 1);
    EXPECT_EQ(at(126, 20), 2);
    EXPECT_EQ(at(136, 73), 3);
    EXPECT_EQ(at(126, 126), 4);
    EXPECT_EQ(at(73, 136), 5);
    EXPECT_EQ(at(20, 126), 6);
    EXPECT_EQ(at(10, 73), 7);
    // Borders between neighbouring sectors.
    int borders = 0;
    // The top row runs from the up-left through the up to the up-right sector, so it must cross
    // borders.
    for (int c = 0; c < 147; ++c)
        borders += at(c, 0) == 8;
    EXPECT_GT(borders, 0);
    for (int i = 0; i < 147 * 147; ++i)
        ASSERT_LE(ts.m_map[i], 9);
}

}  // namespace
