// On-screen controls of the match state: the kick gauge's value, fill,
// hold-over and placement offsets; which pad parts and buttons are drawn
// where in each situation; the free-kick wall choice.
#include <gtest/gtest.h>

#include "src/game/Game.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "tests/src/game/ai/gs/MatchDrawRecorder.h"

using matchtest::RecordingCanvas;

namespace {

// Checks the kick gauge and the on-screen pad at two levels. The value, refresh, offset and
// wall-choice rules are static functions of plain arguments and are tested from tables or single
// calls. Stepping the gauge changes the value and hold-over count kept in the match state, and
// drawing reads that value, so it has to be stepped or set before the gauge is drawn. Pad drawing
// works from the view passed to it, and the recorded frame numbers tell which parts appeared.
TEST(MatchGauge, ValueAndFillByPower)
{
    // The value is nine tenths of the power, cut to a whole number and at least 4: 99.9 gives 89
    // and 3 gives 4. The fill is value * 40 / 90, also cut: 45 gives 20, 89 gives 39, 4 gives 1.
    struct Case {
        float power;
        int value, fill;
    } cases[] = {
        {50.0f, 45, 20}, {3.0f, 4, 1}, {100.0f, 90, 40}, {0.0f, 4, 1}, {4.9f, 4, 1}, {5.0f, 4, 1}, {10.0f, 9, 4},
        {99.9f, 89, 39},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGSMatchPlaying::GaugeValueOf(c.power), c.value) << c.power;
        EXPECT_EQ(CGSMatchPlaying::GaugeFillWidth(CGSMatchPlaying::GaugeValueOf(c.power)), c.fill) << c.power;
    }
}

// A kick that does not refresh leaves the shown value alone. The same kind can go either way by
// match state: a shot refreshes in normal play but not at a corner, a long pass at a corner but
// not at a kick-off.
TEST(MatchGauge, ImmediateAndSituationKicksDoNotRefresh)
{
    struct Case {
        int kind, state;
        bool refresh;
    } cases[] = {
        {POWERGUAGE_SHOOT, MATCH_STATE_NORMAL, true},          {POWERGUAGE_SHORT_PASS, MATCH_STATE_NORMAL, false},
        {POWERGUAGE_LONG_THROUGH, MATCH_STATE_NORMAL, false},  {POWERGUAGE_LONG_PASS, MATCH_STATE_NORMAL, true},
        {POWERGUAGE_SHOOT, MATCH_STATE_CORNER, false},         {POWERGUAGE_LONG_PASS, MATCH_STATE_CORNER, true},
        {POWERGUAGE_THROUGH, MATCH_STATE_CORNER, false},       {POWERGUAGE_THROUGH, MATCH_STATE_NORMAL, true},
        {POWERGUAGE_LONG_PASS, MATCH_STATE_KICK_OFF, false},   {POWERGUAGE_SHOOT, MATCH_STATE_GOAL, false},
        {POWERGUAGE_CROSS, MATCH_STATE_KICK_OFF, true},        {POWERGUAGE_SHOOT, MATCH_STATE_FOUL_FREE_KICK, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGSMatchPlaying::GaugeRefreshes(c.kind, c.state), c.refresh) << c.kind << " in " << c.state;
}

TEST(MatchGauge, PlacementCameraOffsets)
{
    // The shift of 140 at a goal kick needs both camera 4 and a short enough distance: 2000 has
    // it, 2800 does not, and camera 1 at 2000 does not either.
    struct Case {
        int state, camera, distance, dx, dy;
    } cases[] = {
        {MATCH_STATE_GOAL_KICK, 4, 2000, 0, 140}, {MATCH_STATE_GOAL_KICK, 4, 2800, 0, 0},
        {MATCH_STATE_GOAL_KICK, 1, 2000, 0, 0},   {MATCH_STATE_OFFSIDE_FREE_KICK, 4, 0, 0, 30},
        {MATCH_STATE_FOUL_FREE_KICK, 4, 0, 0, 30}, {MATCH_STATE_PENALTY, 4, 0, 80, 50},
        {MATCH_STATE_PENALTY, 11, 0, 0, 0},       {MATCH_STATE_CORNER, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1 so that an expected 0 proves the function wrote it.
        int dx = -1, dy = -1;
        CGSMatchPlaying::GaugeOffset(c.state, c.camera, c.distance, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.state;
        EXPECT_EQ(dy, c.dy) << c.state;
    }
}

class MatchControls : public ::testing::Test {
protected:
    CGame game;
    CGSMatchPlaying state{&game};
    std::unique_ptr<ASprite> sheet = matchtest::MakeSheet();
    // These addresses point at no object, so the code under test may compare them but must not
    // read through them.
    CPlayer* a = reinterpret_cast<CPlayer*>(0x1000);  // identities only
    CPlayer* b = reinterpret_cast<CPlayer*>(0x2000);
};

TEST_F(MatchControls, GaugeStaysTenFramesAfterTheKickThenHides)
{
    _PowerGuage r;
    r.kind = POWERGUAGE_SHOOT;
    r.power = 50.0f;
    state.StepPowerGauge(a, true, true, &r, MATCH_STATE_NORMAL);
    EXPECT_EQ(state.m_nGaugeValue, 45);
    // An immediate short pass of the same player keeps the shown value.
    r.kind = POWERGUAGE_SHORT_PASS;
    r.power = 100.0f;
    // Power 100 would show 90 if this kick refreshed the gauge, so an unchanged 45 proves it was
    // ignored.
    state.StepPowerGauge(a, true, true, &r, MATCH_STATE_NORMAL);
    EXPECT_EQ(state.m_nGaugeValue, 45);
    for (int i = 0; i < 10; ++i) {
        state.StepPowerGauge(a, true, false, &r, MATCH_STATE_NORMAL);
        EXPECT_EQ(state.m_nGaugeValue, 45) << i;
    }
    // Ten steps without a kick keep the value; this eleventh one ends the hold-over.
    state.StepPowerGauge(a, true, false, &r, MATCH_STATE_NORMAL);
    EXPECT_EQ(state.m_nGaugeValue, 0);

    // Another player without a kick hides it at once.
    r.kind = POWERGUAGE_SHOOT;
    state.StepPowerGauge(a, true, true, &r, MATCH_STATE_NORMAL);
    // The hold-over belongs to the player who kicked, so a step for b drops the 90 just set
    // without waiting ten frames and puts the count back to -1.
    state.StepPowerGauge(b, false, false, nullptr, MATCH_STATE_NORMAL);
    EXPECT_EQ(state.m_nGaugeValue, 0);
    EXPECT_EQ(state.m_nGaugeHoldOver, -1);
}

TEST_F(MatchControls, GaugeFillIsClippedToItsValue)
{
    state.m_nGaugeValue = CGSMatchPlaying::GaugeValueOf(50.0f);
    RecordingCanvas g;
    state.DrawPowerGauge(&g, sheet.get(), 300, 200, 0, 30);
    ASSERT_EQ(g.draws.size(), 2u);
    const auto& back = g.draws[0];
    EXPECT_EQ(back.frame, 99);
    EXPECT_EQ(back.x, 280);
    EXPECT_EQ(back.y, 100);
    EXPECT_EQ(back.clipRight - back.clipLeft, 40);
    EXPECT_EQ(back.clipBottom - back.clipTop, 10);
    const auto& fill = g.draws[1];
    EXPECT_EQ(fill.frame, 54);
    EXPECT_EQ(fill.clipLeft, 280);
    // Value 45 fills 45 * 40 / 90 = 20 of the background's 40 pixels, so the fill's clip runs from
    // 280 to 300.
    EXPECT_EQ(fill.clipRight - fill.clipLeft, 20);

    state.m_nGaugeValue = 0;  // hidden
    RecordingCanvas none;
    state.DrawPowerGauge(&none, sheet.get(), 300, 200, 0, 0);
    EXPECT_TRUE(none.draws.empty());
}

TEST_F(MatchControls, FixedPadShowsEveryHeldDirection)
{
    CGSMatchPlaying::PadView v;
    v.matchState = MATCH_STATE_NORMAL;
    v.heldKeys = 0x4 | 0x40;  // up and right
    RecordingCanvas g;
    CGSMatchPlaying::DrawVirtualPad(&g, sheet.get(), v);
    ASSERT_TRUE(g.Drew(0));  // the base module
    EXPECT_EQ(g.Of(0)[0].x, 29);
    EXPECT_EQ(g.Of(0)[0].y, 278);
    // The sheet turns slot numbers into frames: slot 3 is recorded as frame 243 and slot 5 as
    // frame 245, one for each of the two held directions.
    EXPECT_TRUE(g.Drew(matchtest::kAnimFrameBase + 3));
    EXPECT_TRUE(g.Drew(matchtest::kAnimFrameBase + 5));
    EXPECT_EQ(g.Of(matchtest::kAnimFrameBase + 3)[0].y, 280);
    for (int anim : {2, 4, 6, 7, 8, 9})
        EXPECT_FALSE(g.Drew(matchtest::kAnimFrameBase + anim)) << anim;
    ASSERT_TRUE(g.Drew(20));
    EXPECT_EQ(g.Of(20)[0].x, 560);
    ASSERT_TRUE(g.Drew(22));
    EXPECT_EQ(g.Of(22)[0].y, 394);
    EXPECT_FALSE(g.Drew(48));
}

TEST_F(MatchControls, FloatingStickAndButtonPlaces)
{
    CGSMatchPlaying::PadView v;
    v.stickMode = 1;
    v.centreX = 150;
    v.centreY = 100;
    v.knobX = 170;
    v.knobY = 90;
    v.matchState = MATCH_STATE_NORMAL;
    v.sprintButton = true;
    v.sprintSetting = true;
    v.shootTouched = true;
    RecordingCanvas g;
    CGSMatchPlaying::DrawVirtualPad(&g, sheet.get(), v);
    ASSERT_TRUE(g.Drew(32));
    // The parts are placed to the left of their points: the base at 150 - 67 = 83, the knob below
    // at 170 - 37 = 133.
    EXPECT_EQ(g.Of(32)[0].x, 83);
    EXPECT_EQ(g.Of(32)[0].y, 138);
    ASSERT_TRUE(g.Drew(33));
    EXPECT_EQ(g.Of(33)[0].x, 133);
    EXPECT_EQ(g.Of(33)[0].y, 181);
    EXPECT_FALSE(g.Drew(0));
    EXPECT_TRUE(g.Drew(matchtest::kAnimFrameBase + 0));  // shoot touched: slot 0
    // The touched button plays its slot's animation in place of the plain frame, so 240 appears
    // and 20 does not.
    EXPECT_FALSE(g.Drew(20));
    ASSERT_TRUE(g.Drew(22));
    EXPECT_EQ(g.Of(22)[0].x, 740);
    EXPECT_EQ(g.Of(22)[0].y, 290);
    ASSERT_TRUE(g.Drew(48));
    EXPECT_EQ(g.Of(48)[0].y, 394);

    v.secondColumn = true;  // camera play preset other than 0
    // The touch is dropped so that no touched animation takes the place of a plain button frame.
    v.shootTouched = false;
    RecordingCanvas h;
    CGSMatchPlaying::DrawVirtualPad(&h, sheet.get(), v);
    EXPECT_TRUE(h.Drew(44));
    EXPECT_TRUE(h.Drew(46));
    EXPECT_TRUE(h.Drew(50));
}

TEST_F(MatchControls, ButtonsBySituation)
{
    // The last three columns stand for frames 20, 22 and 48. A shoot-out hides all three, a
    // penalty leaves frame 20 to the taker and nothing to the keeper facing it, and a sprint
    // button asked for at a corner, kick-off, penalty or foul free kick is not drawn.
    struct Case {
        int state;
        bool keeper, taker, shootOut, sprint;
        bool shoot, pass, sprintDrawn;
    } cases[] = {
        {MATCH_STATE_NORMAL, false, false, false, true, true, true, true},
        {MATCH_STATE_CORNER, false, false, false, true, false, true, false},
        {MATCH_STATE_KICK_OFF, false, false, false, true, false, true, false},
        {MATCH_STATE_KICK_OFF, false, false, true, false, false, false, false},
        {MATCH_STATE_PENALTY, false, false, false, true, true, false, false},
        {MATCH_STATE_PENALTY, true, false, false, false, false, false, false},  // the keeper facing it
        {MATCH_STATE_PENALTY, true, true, false, false, true, false, false},    // the keeper taking it
        {MATCH_STATE_NORMAL, true, false, false, false, true, true, false},
        {MATCH_STATE_NORMAL, true, false, true, false, false, false, false},
        {MATCH_STATE_FOUL_FREE_KICK, false, false, false, true, true, true, false},
        {MATCH_STATE_GOAL_KICK, false, false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        CGSMatchPlaying::PadView v;
        v.matchState = c.state;
        v.focusIsKeeper = c.keeper;
        v.focusIsTaker = c.taker;
        v.shootOutMode = c.shootOut;
        v.sprintButton = c.sprint;
        RecordingCanvas g;
        CGSMatchPlaying::DrawVirtualPad(&g, sheet.get(), v);
        EXPECT_EQ(g.Drew(20), c.shoot) << c.state << " keeper " << c.keeper;
        EXPECT_EQ(g.Drew(22), c.pass) << c.state << " keeper " << c.keeper;
        EXPECT_EQ(g.Drew(48), c.sprintDrawn) << c.state;
    }
    // Nothing without a canvas or sheet.
    CGSMatchPlaying::DrawVirtualPad(nullptr, sheet.get(), CGSMatchPlaying::PadView());
    RecordingCanvas g;
    CGSMatchPlaying::DrawVirtualPad(&g, nullptr, CGSMatchPlaying::PadView());
    EXPECT_TRUE(g.draws.empty());
}

// Key 0x800 wins over 0x20 when both are held. Without either the choice is 2, also for 0x4, which
// the pad test uses as up.
TEST(MatchFreeKickDefence, ChoiceFromKeys)
{
    EXPECT_EQ(CGSMatchPlaying::FreekickDefenceChoice(0x800), 0);
    EXPECT_EQ(CGSMatchPlaying::FreekickDefenceChoice(0x800 | 0x20), 0);
    EXPECT_EQ(CGSMatchPlaying::FreekickDefenceChoice(0x20), 1);
    EXPECT_EQ(CGSMatchPlaying::FreekickDefenceChoice(0), 2);
    EXPECT_EQ(CGSMatchPlaying::FreekickDefenceChoice(0x4), 2);
}

// The game was just constructed and no match was set up in it, so these calls have to cope with
// absent match objects, and the focus player comes back null.
TEST_F(MatchControls, NoMatchObjectsNoCrash)
{
    state.RenderPowerGauge(nullptr);
    state.RenderVirtualPad();
    state.RenderFreekickSwitchBtn();
    state.UpdateFreekickDefence();
    EXPECT_EQ(state.LocalFocusPlayer(), nullptr);
}

}  // namespace
