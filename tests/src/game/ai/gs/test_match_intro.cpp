// Walk-out presentation: camera step to board sequence, the boards' timing
// and order, the stadium and weather tables at and past their ends, name
// scrolling and the featured player's one change per card.
#include <gtest/gtest.h>

#include "src/game/Game.h"
#include "src/game/ai/GSMatchPlaying.h"

namespace {

TEST(MatchIntro, StepToSequence)
{
    // The range starts below zero and ends five past step 40, the last with a sequence, so the
    // gaps 0-10 and 16-32 and both outer ends are checked to give -1.
    for (int step = -2; step <= 45; ++step) {
        int expected = -1;
        // Sequence 1 has two separate runs, 11-15 and 34-35; step 33, the card, stands just before
        // the second.
        if ((step >= 11 && step <= 15) || step == 34 || step == 35)
            expected = 1;
        else if (step == 33)
            expected = 3;
        else if (step >= 36 && step <= 40)
            expected = 2;
        EXPECT_EQ(CGSMatchPlaying::IntroSequenceOf(step), expected) << step;
    }
}

TEST(MatchIntro, StadiumAndWeatherTablesEndCleanly)
{
    // The ids form two runs, tested at their ends: 12 gives 32 + 12 = 44, then 13 jumps to 2274
    // and 15 gives 2274 + 2 = 2276.
    EXPECT_EQ(CGSMatchPlaying::StadiumTextId(0), 32);
    EXPECT_EQ(CGSMatchPlaying::StadiumTextId(12), 44);
    EXPECT_EQ(CGSMatchPlaying::StadiumTextId(13), 2274);
    EXPECT_EQ(CGSMatchPlaying::StadiumTextId(15), 2276);
    // Stadium 16 and other ids outside the table have no name.
    for (int s : {16, 17, 100, -1, 32767})
        EXPECT_EQ(CGSMatchPlaying::StadiumTextId(s), -1) << s;
    const int text[3] = {46, 128, 129};
    for (int w = 0; w < 3; ++w) {
        EXPECT_EQ(CGSMatchPlaying::WeatherFrameId(w), 186);
        EXPECT_EQ(CGSMatchPlaying::WeatherTextId(w), text[w]);
    }
    for (int w : {3, -1, 9}) {
        EXPECT_EQ(CGSMatchPlaying::WeatherFrameId(w), -1);
        EXPECT_EQ(CGSMatchPlaying::WeatherTextId(w), -1);
    }
}

TEST(MatchIntro, BoardsInOrderWithoutTheCardBetweenSides)
{
    // o counts frames from frame 40, where the first side begins. The board changes at 110 and 330
    // and the side at 221, one frame later than an even 2 * 110 split would put it.
    struct Case {
        int o, side, board;
    } cases[] = {
        {0, 0, 0},   {109, 0, 0}, {110, 0, 1}, {219, 0, 1}, {220, 0, 1},  // o = 220: side 0 keeps its board
        {221, 1, 0}, {329, 1, 0}, {330, 1, 1}, {440, 1, 1},
    };
    for (const Case& c : cases) {
        // Preset to -1, so a call that returns true without filling its outputs fails the checks
        // below.
        int side = -1, board = -1, t = -1;
        ASSERT_TRUE(CGSMatchPlaying::IntroBoardOf(40 + c.o, &side, &board, &t)) << c.o;
        EXPECT_EQ(side, c.side) << c.o;
        EXPECT_EQ(board, c.board) << c.o;
        EXPECT_EQ(t, c.o);
    }
    int side, board, t;
    EXPECT_FALSE(CGSMatchPlaying::IntroBoardOf(39, &side, &board, &t));   // the opening board
    EXPECT_FALSE(CGSMatchPlaying::IntroBoardOf(481, &side, &board, &t));  // past the end
}

TEST(MatchIntro, NameScrolling)
{
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(7, 200, true), 0);
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(0, 300, true), 1);
    // A 300-pixel name wraps at (300 + 200) / 2 = 250 (+50 for the home name).
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(300, 300, true), -200);
    // The limit itself is still a valid offset: 299 moves to 300, and the next step would be 301,
    // so it wraps to -250 + 50 = -200. The other name does the same at 250 and wraps to -250.
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(299, 300, true), 300);
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(250, 300, false), -250);
    EXPECT_EQ(CGSMatchPlaying::IntroNameScroll(249, 300, false), 250);
}

class MatchIntroTiming : public ::testing::Test {
protected:
    // Declared before state because members are built in order and state takes this object's
    // address.
    CGame game;
    CGSMatchPlaying state{&game};
};

TEST_F(MatchIntroTiming, CardRunsTwoHundredTenFramesAndSwitchesOnce)
{
    int frame = -1;
    EXPECT_EQ(state.StepIntroTiming(33, 500, &frame), 3);
    EXPECT_EQ(frame, 0);
    int switches = 0;
    int switchFrame = -1;
    // Frames 500 to 710 give card frames 0 to 210, the last one drawn; 711 would be 211 and gives
    // -1.
    for (int now = 500; now <= 710; ++now) {
        state.StepIntroTiming(33, now, &frame);
        ASSERT_EQ(frame, now - 500);
        // The flag is read before the update, so a switch is counted on its change from 0 to 1 and
        // not again while it stays set.
        const int before = state.m_bIntroSpecialPlayerChanged;
        state.UpdateIntroFeatured(frame);
        if (!before && state.m_bIntroSpecialPlayerChanged) {
            ++switches;
            switchFrame = frame;
        }
    }
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(switchFrame, 106);
    state.StepIntroTiming(33, 711, &frame);
    EXPECT_EQ(frame, -1);  // the card is over
}

TEST_F(MatchIntroTiming, StepChangeRestartsTheSequence)
{
    int frame = -1;
    state.StepIntroTiming(36, 100, &frame);
    state.StepIntroTiming(36, 150, &frame);
    EXPECT_EQ(frame, 50);
    // Steps 36 and 37 share sequence 2, yet the new step restarts the count: frame 160 gives 0,
    // not 160 - 100 = 60. From there 640 gives 480, the last frame, and 641 ends it.
    EXPECT_EQ(state.StepIntroTiming(37, 160, &frame), 2);
    EXPECT_EQ(frame, 0);
    state.StepIntroTiming(37, 640, &frame);
    EXPECT_EQ(frame, 480);
    state.StepIntroTiming(37, 641, &frame);
    EXPECT_EQ(frame, -1);
    // Sequence 1 and steps without a sequence draw nothing.
    EXPECT_EQ(state.StepIntroTiming(12, 700, &frame), 1);
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(state.StepIntroTiming(20, 700, &frame), -1);
    EXPECT_EQ(frame, -1);
}

TEST_F(MatchIntroTiming, NoMatchObjectsNoCrash)
{
    // These calls return nothing to compare. The test passes by reaching SUCCEED with no match
    // objects and null arguments.
    state.RenderIntro();
    state.RenderProductionValue();
    state.DrawMatchIntroKeyFrame(nullptr, 0, 0, 0);
    state.DrawMatchIntroKeyFrame(nullptr, 5, 2, 0);
    SUCCEED();
}

}  // namespace
