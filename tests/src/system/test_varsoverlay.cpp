// Tuning-variable editor overlay: buttons, group browsing, stepping the
// selected variable, drawing and the animation history.
#include "src/system/VarsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/Touchpad.h"

namespace {

// One recorded draw call. Rectangles come from the fillRect hook with fill true and zero font and
// colour; labels come from drawText with fill false and zero w, h and argb. The order in g_drawn
// is the order of drawing, and the tests index into it.
struct Drawn {
    bool fill;
    int x, y, w, h;
    unsigned argb;
    int font, colour;
    std::string text;
};
std::vector<Drawn> g_drawn;
CTouchpad* g_touchpad = nullptr;
bool g_ready = true;
CPlayer* g_padPlayer = nullptr;
CPlayer* g_holder = nullptr;
std::vector<int> g_fpsSet;

// Storage that only lends its address: the hooks ignore the CGame pointer they get, and the tests
// compare player pointers without reading through them.
int g_fakeGame;
CGame* const kGame = reinterpret_cast<CGame*>(&g_fakeGame);
int g_fakePlayers[2];
CPlayer* const kPlayerA = reinterpret_cast<CPlayer*>(&g_fakePlayers[0]);
CPlayer* const kPlayerB = reinterpret_cast<CPlayer*>(&g_fakePlayers[1]);

class OverlayTest : public ::testing::Test {
protected:
    // The hooks go in before the manager is built and given its game, so code that runs in either
    // step already finds them. The lambdas capture nothing, which is why the state they read or
    // write lives in the globals above.
    void SetUp() override
    {
        g_drawn.clear();
        g_ready = true;
        g_padPlayer = g_holder = nullptr;
        g_fpsSet.clear();
        g_touchpad = &touchpad;
        g_varsHooks = VarsHooks{};
        g_varsHooks.gameSetFpsModify = [](int v) { g_fpsSet.push_back(v); };
        // The answer depends on the ability number, so a drawn value tells which ability was asked
        // for: 52 means ability 2, 61 means ability 11.
        g_varsHooks.playerAbility = [](CPlayer*, int ability) { return 50 + ability; };
        g_varsOverlayHooks = VarsOverlayHooks{};
        g_varsOverlayHooks.touchpad = [](CGame*) { return g_touchpad; };
        g_varsOverlayHooks.fillRect = [](CGame*, int x, int y, int w, int h, unsigned argb) {
            g_drawn.push_back(Drawn{true, x, y, w, h, argb, 0, 0, ""});
        };
        g_varsOverlayHooks.drawText = [](CGame*, int font, int colour, const char* t, int x, int y, int) {
            g_drawn.push_back(Drawn{false, x, y, 0, 0, 0, font, colour, t});
        };
        g_varsOverlayHooks.matchReady = [](CGame*) { return g_ready; };
        g_varsOverlayHooks.padControlledPlayer = [](CGame*) { return g_padPlayer; };
        g_varsOverlayHooks.ballHolder = [](CGame*) { return g_holder; };
        // Three cases for the name handling: a long name with an ending to cut, one too short to
        // cut, and no name at all for other actions.
        g_varsOverlayHooks.actionName = [](int action) -> const char* {
            return action == 7 ? "STAND_IDLE_anim" : action == 8 ? "Ab" : nullptr;
        };
        mgr = new VarsManager();
        EXPECT_EQ(VarsManager::m_iCurGroupID, VAR_GRP_SHOOT);  // where a new table starts
        // The browsing and display tests count from group 0, so the starting group is overridden.
        VarsManager::m_iCurGroupID = 0;
        VarsManager::setGamePtr(kGame);
    }
    // The manager is deleted while the test hooks are still in place; only then do the defaults
    // come back.
    void TearDown() override
    {
        delete mgr;
        g_varsHooks = VarsHooks{};
        g_varsOverlayHooks = VarsOverlayHooks{};
    }

    // The state a developer build switches on: both flags and all buttons.
    void Activate()
    {
        // Both flags are needed: handleVars hides the buttons again if either one is clear.
        VarsManager::m_bVisible = true;
        VarsManager::m_bVarSettingIsActivated = true;
        for (Button* b : gVarButtons)
            b->m_bVisible = true;
    }
    // One frame with the finger on button i (-1: no finger).
    void Frame(int i)
    {
        if (i < 0) {
            touchpad.Update(0, 0, false);
        } else {
            const Button* b = gVarButtons[i];
            // Two pixels in from the top left corner, so inside the button: L at 4,4 is touched at
            // 6,6.
            touchpad.Update(static_cast<float>(b->m_x + 2), static_cast<float>(b->m_y + 2), true);
        }
        // Must follow the touchpad update, so that the buttons react to this frame's finger and
        // not the last one's.
        VarsManager::handleVars();
    }
    // The frame without a finger returns the button to state 0. Without it a second tap on the
    // same button would count as holding.
    void Tap(int i)
    {
        Frame(i);
        Frame(-1);
    }
    int Value(int index) { return VarsManager::m_Vars[index].value; }

    CTouchpad touchpad;
    VarsManager* mgr = nullptr;
};

TEST_F(OverlayTest, ButtonsCreatedOnce)
{
    const char* labels[] = {"Debug", "L", "R", "U", "D", "A", "B"};
    const int xs[] = {806, 4, 52, 100, 148, 196, 244};
    Button* first = gVarButtons[0];
    // A second call with the game already set must keep the existing buttons, hence the pointer
    // comparison.
    VarsManager::setGamePtr(kGame);
    EXPECT_EQ(gVarButtons[0], first);
    for (int i = 0; i < kNbVarButtons; ++i) {
        ASSERT_NE(gVarButtons[i], nullptr);
        EXPECT_STREQ(gVarButtons[i]->m_label, labels[i]);
        EXPECT_EQ(gVarButtons[i]->m_x, xs[i]);
        EXPECT_EQ(gVarButtons[i]->m_alpha, 224);
        EXPECT_EQ(gVarButtons[i]->m_pGame, kGame);
        EXPECT_FALSE(gVarButtons[i]->m_bVisible);
    }
    EXPECT_EQ(gVarButtons[0]->m_y, 216);
    EXPECT_EQ(gVarButtons[0]->m_width, 48);
    EXPECT_EQ(gVarButtons[6]->m_height, 44);
    // Deleting the manager also clears the button table. mgr is nulled at once so that it can't be
    // deleted twice, and a new manager is made for TearDown.
    delete mgr;
    mgr = nullptr;
    EXPECT_EQ(gVarButtons[0], nullptr);
    mgr = new VarsManager();
}

TEST_F(OverlayTest, ButtonFollowsTheTouchPad)
{
    Button& b = *gVarButtons[VAR_BUTTON_L];  // 4..48 x 4..48
    b.m_bVisible = true;
    struct Step {
        int x, y;
        bool pressed;
        int state;
    };
    // State 1 is the first frame of a touch, 2 a held one, 0 none. The edges belong to the button:
    // 48,48 still holds, while 49,10 drops to 0 with the finger still down. Sliding back in at 4,4
    // starts again at 1. The last step leaves state 1 for the hidden check below.
    const Step steps[] = {
        {10, 10, true, 1}, {10, 10, true, 2}, {48, 48, true, 2}, {49, 10, true, 0},
        {4, 4, true, 1},   {4, 4, false, 0},  {30, 30, true, 1},
    };
    for (const Step& s : steps) {
        touchpad.Update(static_cast<float>(s.x), static_cast<float>(s.y), s.pressed);
        b.update();
        EXPECT_EQ(b.m_state, s.state) << s.x << "," << s.y;
    }
    b.m_bVisible = false;  // hidden buttons do not follow
    touchpad.Update(0, 0, false);
    b.update();
    EXPECT_EQ(b.m_state, 1);
}

TEST_F(OverlayTest, FlagsClearKeepEverythingHidden)
{
    // Visible buttons in the held state, so that both the hiding and the reset to 0 show.
    for (Button* b : gVarButtons) {
        b->m_bVisible = true;
        b->m_state = 2;
    }
    VarsManager::m_bVisible = true;  // activation clear
    VarsManager::m_iCurGroupID = VAR_GRP_ANIMS;
    VarsManager::handleVars();
    for (Button* b : gVarButtons) {
        EXPECT_FALSE(b->m_bVisible);
        EXPECT_EQ(b->m_state, 0);
    }
    VarsManager::m_bVisible = false;
    // The opposite case: activation without visibility. handleVars clears the activation flag
    // itself, and displayVars then draws nothing.
    VarsManager::m_bVarSettingIsActivated = true;
    VarsManager::handleVars();
    EXPECT_FALSE(VarsManager::m_bVarSettingIsActivated);
    VarsManager::displayVars();
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(OverlayTest, DebugButtonSwitchesTheEditorOff)
{
    Activate();
    Frame(VAR_BUTTON_DEBUG);
    EXPECT_FALSE(VarsManager::m_bVarSettingIsActivated);
    EXPECT_TRUE(VarsManager::m_bQuittingThisFrame);
    // Starts at 1 because the Debug button's own hiding is checked only after the next frame.
    for (int i = 1; i < kNbVarButtons; ++i)
        EXPECT_FALSE(gVarButtons[i]->m_bVisible);
    Frame(VAR_BUTTON_DEBUG);  // held: nothing more; the editor is off
    EXPECT_FALSE(VarsManager::m_bQuittingThisFrame);
    EXPECT_FALSE(gVarButtons[0]->m_bVisible);
}

TEST_F(OverlayTest, GroupBrowsingAndContinuousToggle)
{
    Activate();
    // Values other than 0, so that the reset on changing group can be seen.
    VarsManager::m_iCurSelection = 3;
    VarsManager::m_iCurScroll = 1;
    Tap(VAR_BUTTON_A);
    EXPECT_EQ(VarsManager::m_iCurGroupID, 1);
    EXPECT_EQ(VarsManager::m_iCurSelection, 0);
    EXPECT_EQ(VarsManager::m_iCurScroll, 0);
    Frame(VAR_BUTTON_A);
    Frame(VAR_BUTTON_A);  // held: acts once
    EXPECT_EQ(VarsManager::m_iCurGroupID, 2);
    Frame(-1);
    // The last of the 35 groups; the next step wraps to 0.
    VarsManager::m_iCurGroupID = 34;
    Tap(VAR_BUTTON_A);
    EXPECT_EQ(VarsManager::m_iCurGroupID, 0);

    Tap(VAR_BUTTON_B);
    EXPECT_TRUE(VarsManager::m_bContinuous);
    Tap(VAR_BUTTON_B);
    EXPECT_FALSE(VarsManager::m_bContinuous);
}

TEST_F(OverlayTest, SelectionRepeatAndScroll)
{
    Activate();
    const int count = VarsManager::getGroupVarCount(0);
    ASSERT_GT(count, 12);
    Frame(VAR_BUTTON_D);
    EXPECT_EQ(VarsManager::m_iCurSelection, 1);
    // A held button repeats every 15 frames: still 1 at frame 14, 2 at frame 15, 3 at frame 30.
    // The nine taps that follow bring it to 12.
    for (int f = 1; f <= 30; ++f) {
        Frame(VAR_BUTTON_D);
        EXPECT_EQ(VarsManager::m_iCurSelection, 1 + f / 15) << f;
    }
    Frame(-1);
    for (int i = 0; i < 9; ++i)
        Tap(VAR_BUTTON_D);
    EXPECT_EQ(VarsManager::m_iCurSelection, 12);
    EXPECT_EQ(VarsManager::m_iCurScroll, 3);  // the selection stays on the 10th line
    Tap(VAR_BUTTON_U);
    EXPECT_EQ(VarsManager::m_iCurSelection, 11);
    EXPECT_EQ(VarsManager::m_iCurScroll, 3);

    // Limits of the group.
    VarsManager::m_iCurSelection = count - 1;
    // Unlike the group number, the selection stops at both ends instead of wrapping.
    Tap(VAR_BUTTON_D);
    EXPECT_EQ(VarsManager::m_iCurSelection, count - 1);
    VarsManager::m_iCurSelection = 0;
    VarsManager::m_iCurScroll = 0;
    Tap(VAR_BUTTON_U);
    EXPECT_EQ(VarsManager::m_iCurSelection, 0);
}

TEST_F(OverlayTest, SteppingClampsAndReports)
{
    Activate();
    VarsManager::m_iCurGroupID = VAR_GRP_DEBUG;
    // The selection counts from the group's first variable, while m_Vars is indexed over all
    // groups, so the first index is subtracted.
    VarsManager::m_iCurSelection = VAR_MODIFY_FPS - VarsManager::getGroupFirstVar(VAR_GRP_DEBUG);
    ASSERT_EQ(Value(VAR_MODIFY_FPS), 30);

    Tap(VAR_BUTTON_R);
    EXPECT_EQ(Value(VAR_MODIFY_FPS), 31);
    // The hook receives the new value, once for the tap.
    EXPECT_EQ(g_fpsSet, std::vector<int>{31});
    // Step mode: holding acts once.
    for (int i = 0; i < 5; ++i)
        Frame(VAR_BUTTON_L);
    Frame(-1);
    EXPECT_EQ(Value(VAR_MODIFY_FPS), 30);

    // Continuous mode: every frame while held, down to the minimum.
    VarsManager::m_bContinuous = true;
    // From 30 down to 5 takes 25 steps of one; the other 15 frames show that the value stays at
    // the limit.
    for (int i = 0; i < 40; ++i)
        Frame(VAR_BUTTON_L);
    Frame(-1);
    EXPECT_EQ(Value(VAR_MODIFY_FPS), 5);
    VarsManager::m_bContinuous = false;
    Tap(VAR_BUTTON_L);
    EXPECT_EQ(Value(VAR_MODIFY_FPS), 5);  // stays at the minimum
    // Written straight into the table to reach the maximum; the tap on R must leave it at 60.
    VarsManager::m_Vars[VAR_MODIFY_FPS].value = 60;
    Tap(VAR_BUTTON_R);
    EXPECT_EQ(Value(VAR_MODIFY_FPS), 60);
}

TEST_F(OverlayTest, DisplayListAndButtons)
{
    Activate();
    VarsManager::m_iCurSelection = 1;
    VarsManager::displayVars();
    // Seven buttons (rectangle and label), then the panel.
    ASSERT_GE(g_drawn.size(), 14u + 2u);
    EXPECT_TRUE(g_drawn[0].fill);
    // The top byte 0xE0 is 224, the buttons' m_alpha.
    EXPECT_EQ(g_drawn[0].argb, 0xE0000000u);
    EXPECT_EQ(g_drawn[0].x, 806);
    EXPECT_EQ(g_drawn[1].text, "Debug");
    EXPECT_EQ(g_drawn[1].font, 2);
    const Drawn& panel = g_drawn[14];
    EXPECT_TRUE(panel.fill);
    EXPECT_EQ(panel.argb, 0x7F000000u);
    EXPECT_EQ(panel.y, 60);
    EXPECT_EQ(panel.w, 148);
    // A title and ten lines of 14 pixels plus 8 of margin, 162 in all.
    EXPECT_EQ(panel.h, 8 + 11 * 14);
    // The title counts groups from 1, so group 0 reads 01.
    EXPECT_EQ(g_drawn[15].text, "01/35 LIGHTS (step)");
    EXPECT_EQ(g_drawn[15].y, 64);
    EXPECT_EQ(g_drawn[15].colour, 5);
    std::vector<Drawn> lines(g_drawn.begin() + 16, g_drawn.end());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].y, 78);
    EXPECT_EQ(lines[1].text[0], '>');
    EXPECT_EQ(lines[1].colour, 2);
    EXPECT_EQ(lines[0].text, std::string(VarsManager::m_Vars[0].name) + " " + std::to_string(Value(0)));

    // A pressed button is drawn in the pressed colour; group 25 lists 14 lines.
    g_drawn.clear();
    // Set by hand, since no handleVars runs before this drawing. L is button 1, so its rectangle
    // is entry 2.
    gVarButtons[VAR_BUTTON_L]->m_state = 2;
    VarsManager::m_iCurGroupID = VAR_GRP_DEBUG;
    VarsManager::m_bContinuous = true;
    VarsManager::displayVars();
    EXPECT_EQ(g_drawn[2].argb, 0xE0FF8080u);
    // This group isn't held to ten lines: a title and 14 lines give 8 + 210 = 218.
    EXPECT_EQ(g_drawn[14].h, 8 + 15 * 14);
    EXPECT_EQ(g_drawn[15].text, "26/35 DEBUG (cont)");
    EXPECT_EQ(g_drawn.size(), 16u + 14u);
}

TEST_F(OverlayTest, AnimationHistory)
{
    char name[kAnimNameSize];
    VarsManager::formatAnimName("STAND_IDLE_anim", name);
    EXPECT_STREQ(name, "stand_idle");
    VarsManager::formatAnimName("Ab", name);  // too short: kept
    EXPECT_STREQ(name, "ab");

    VarsManager::pushAnimInHistory(7, nullptr);
    EXPECT_EQ(VarsManager::m_animHistoryCur, 1);
    // The three digits overwrite the start of the text rather than going before it: "stand_idle
    // (100%)" becomes "007nd_idle (100%)". Likewise "ab (100%)" gives "008(100%)", and an empty
    // name, " (100%)", gives "12300%)".
    EXPECT_STREQ(VarsManager::m_animHistory[1], "007nd_idle (100%)");
    for (int i = 0; i < 9; ++i)
        VarsManager::pushAnimInHistory(8, nullptr);
    // The index moves on before each write and wraps after ten entries: 1 plus nine pushes ends at
    // 0. The next push lands on 1 and replaces the first entry.
    EXPECT_EQ(VarsManager::m_animHistoryCur, 0);
    EXPECT_STREQ(VarsManager::m_animHistory[0], "008(100%)");
    VarsManager::pushAnimInHistory(123, nullptr);  // no name
    EXPECT_STREQ(VarsManager::m_animHistory[1], "12300%)");

    // Drawn newest last, on line 9, in groups 17 to 21 while visible.
    VarsManager::m_bVisible = true;
    VarsManager::m_iCurGroupID = VAR_GRP_SPEEDS;
    VarsManager::displayVars();
    ASSERT_FALSE(g_drawn.empty());
    EXPECT_TRUE(g_drawn[0].fill);
    EXPECT_EQ(g_drawn[0].x, 630);
    EXPECT_EQ(g_drawn[0].w, 224);
    // One background rectangle and the ten entries. Activation is off, so there are no buttons or
    // variable list.
    ASSERT_EQ(g_drawn.size(), 11u);
    EXPECT_EQ(g_drawn.back().text, "12300%)");
    EXPECT_EQ(g_drawn.back().y, 9 * 14);
    EXPECT_EQ(g_drawn[1].text, "008(100%)");  // the oldest

    g_drawn.clear();
    // A group outside the history range, so nothing is left to draw.
    VarsManager::m_iCurGroupID = VAR_GRP_SHOOT;
    VarsManager::displayVars();
    EXPECT_TRUE(g_drawn.empty());

    VarsManager::clearAnimHistory();
    EXPECT_EQ(VarsManager::m_animHistory[1], nullptr);
}

TEST_F(OverlayTest, PlayersAndStatsPanel)
{
    // getCurrentPlayer prefers the pad's player and falls back to the ball holder; getBallOwner
    // asks in the opposite order. With neither set the result is null, and so it is when the match
    // isn't ready, even though the pad's player is still set.
    EXPECT_EQ(VarsManager::getCurrentPlayer(), nullptr);
    g_holder = kPlayerB;
    EXPECT_EQ(VarsManager::getCurrentPlayer(), kPlayerB);
    g_padPlayer = kPlayerA;
    EXPECT_EQ(VarsManager::getCurrentPlayer(), kPlayerA);
    EXPECT_EQ(VarsManager::getBallOwner(), kPlayerB);
    g_holder = nullptr;
    EXPECT_EQ(VarsManager::getBallOwner(), kPlayerA);
    g_ready = false;
    EXPECT_EQ(VarsManager::getCurrentPlayer(), nullptr);
    g_ready = true;

    Activate();
    VarsManager::m_iCurGroupID = VAR_GRP_ANIMS;
    // Ability 2 reads 50 + 2 = 52 through the hook, the number in the Speed text. Action 7 gives
    // the name looked for at the end.
    VarsManager::m_Vars[VAR_ANIM_STAT_ID].value = 2;
    VarsManager::m_Vars[VAR_ANIM_ID].value = 7;
    VarsManager::displayVars();
    // Texts are searched by content, so the checks don't depend on how many buttons and lines are
    // drawn before them.
    std::vector<std::string> texts;
    for (const Drawn& d : g_drawn)
        if (!d.fill)
            texts.push_back(d.text);
    auto has = [&](const std::string& t) {
        for (const std::string& s : texts)
            if (s == t)
                return true;
        return false;
    };
    EXPECT_TRUE(has("D=61 S=52 T=53 A=62\nxcurSpd=0.00"));
    EXPECT_TRUE(has("Speed -> 52"));
    bool animLine = false;
    // Only the start is compared: the formatted name and the comma after it.
    for (const std::string& s : texts)
        animLine |= s.rfind("stand_idle, ", 0) == 0;
    EXPECT_TRUE(animLine);
}

}  // namespace
