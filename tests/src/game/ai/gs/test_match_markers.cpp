// Player markers: the arrow's screen place and edge direction from a
// player's projection, the pause-sheet frame and place of each kind of
// arrow, the camera lift, the focus panel's shirt digits, stamina bar and
// name marquee, and the player card armed by a commentary code.
#include <gtest/gtest.h>

#include "src/game/ai/gs/MatchHudLayout.h"

using namespace matchhud;

namespace {

ScreenProjection Proj(float x, float y, float depth, int flags)
{
    ScreenProjection p;
    p.x = x;
    p.y = y;
    p.depth = depth;
    p.flags = flags;
    return p;
}

TEST(MatchMarkersArrow, ScreenPlaceAndEdgeFromTheProjection)
{
    // The centre is 426, 239 on an 854 by 480 screen. The drop shrinks with distance: 1200 at
    // depth -150 and 600 at -300. State 6, the corner, scales the two halves differently: x of
    // -100 becomes -115 but 100 becomes 105, and y of 20 becomes 30 but -20 becomes -34.
    struct Case {
        const char* what;
        ScreenProjection p;
        int matchState;
        int dir, x, y;
    } cases[] = {
        {"not projected", Proj(0, 0, -100, kNotProjected), 1, kArrowOnScreen, -100, -100},
        {"on screen", Proj(100, -50, -150, 0), 1, kArrowOnScreen, 426 + 106, 239 - 85 + 1200},
        {"corner, left half", Proj(-100, 20, -300, 0), 6, kArrowOnScreen, 426 - 115, 239 + 30 + 600},
        {"corner, right half", Proj(100, -20, -300, 0), 6, kArrowOnScreen, 426 + 105, 239 - 34 + 600},
        {"left of the screen", Proj(-900, 0, -150, kOffLeft), 1, kArrowLeft, 0, 239 + 1200},
        {"right of the screen", Proj(900, 0, -150, kOffRight), 1, kArrowRight, 853, 239 + 1200},
        {"above the screen", Proj(0, -400, -150, kOffAbove), 1, kArrowTop, 426, 4},
        {"above and left keeps the side", Proj(0, -400, -150, kOffAbove | kOffLeft), 1, kArrowLeft, 0, 4},
        {"below keeps the horizontal test", Proj(10, 400, -150, kOffBelow), 1, kArrowOnScreen, 436, 479},
    };
    for (const Case& c : cases) {
        const ArrowAnim a = ArrowAnimFromProjection(c.p, 854, 480, c.matchState);
        EXPECT_EQ(a.dir, c.dir) << c.what;
        EXPECT_EQ(a.x, c.x) << c.what;
        EXPECT_EQ(a.y, c.y) << c.what;
    }
    // A point at the eye's depth is treated as not projected.
    EXPECT_EQ(ArrowAnimFromProjection(Proj(0, 0, 0.0f, 0), 854, 480, 1).x, -100);
}

ArrowAnim At(int dir, int x, int y)
{
    ArrowAnim a;
    a.dir = dir;
    a.x = x;
    a.y = y;
    return a;
}

TEST(MatchMarkersArrow, FramesAndPlaces)
{
    // On screen the arrow stands 6 left of and 50 above the point: 400, 300 becomes 394, 250. Side
    // edges pull it 20 inward, so 853 becomes 833 and 0 becomes 20. Flag 1 mirrors it, flag 2
    // flips it for the top. Types 0 to 2 use frames 71 to 73 on screen and 66 to 68 at a side
    // edge; multiplayer user 1 has 65 and 69.
    struct Case {
        const char* what;
        ArrowAnim a;
        int type;
        bool mp;
        int cam;
        int frame, x, y, flags;
    } cases[] = {
        {"user's player on screen", At(kArrowOnScreen, 400, 300), 0, false, 0, 71, 394, 250, 0},
        {"user's player at the right edge", At(kArrowRight, 853, 200), 0, false, 0, 66, 833, 150, 0},
        {"at the left edge, mirrored", At(kArrowLeft, 0, 200), 0, false, 0, 66, 20, 150, 1},
        {"at the top edge, mirrored and pulled in", At(kArrowTop, 426, 4), 0, false, 0, 71, 416, -10, 2},
        {"pass receiver on screen", At(kArrowOnScreen, 400, 300), 1, false, 0, 72, 394, 250, 0},
        {"pass receiver at an edge", At(kArrowRight, 853, 200), 1, false, 0, 67, 833, 150, 0},
        {"offside on screen / edge", At(kArrowOnScreen, 400, 300), 2, false, 0, 73, 394, 250, 0},
        {"offside at an edge", At(kArrowLeft, 0, 300), 2, false, 0, 68, 20, 250, 1},
        {"multiplayer user 0", At(kArrowOnScreen, 400, 300), 100, true, 0, 71, 394, 250, 0},
        {"multiplayer user 1 on screen", At(kArrowOnScreen, 400, 300), 101, true, 0, 65, 394, 250, 0},
        {"multiplayer user 1 at an edge", At(kArrowRight, 853, 300), 101, true, 0, 69, 833, 250, 0},
        {"near the top on screen flips below", At(kArrowOnScreen, 300, 5), 0, false, 0, 71, 290, 10, 2},
        {"high above on screen", At(kArrowOnScreen, 300, -60), 0, false, 0, 71, 290, -15, 2},
        {"behind the camera stays off screen", At(kArrowOnScreen, -100, -100), 0, false, 0, 71, -106, -15, 2},
        {"edge arrow above the top clamps to 0", At(kArrowRight, 853, 5), 0, false, 0, 66, 833, -35, 0},
        {"placement camera lifts it", At(kArrowOnScreen, 400, 300), 0, false, 35, 71, 394, 215, 0},
    };
    for (const Case& c : cases) {
        // The camera lift is taken off y after the usual 50: in the last case 300 - 50 - 35 = 215.
        const ArrowPaint p = PlaceArrow(c.a, c.type, c.mp, true, 20, 30, c.cam);
        EXPECT_EQ(p.frame, c.frame) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.flags, c.flags) << c.what;
    }
}

TEST(MatchMarkersArrow, SizeFrameAndCameraLift)
{
    // The frames come in pairs picked by the second argument: 6 and 7 for type 0, and 11 for type
    // 2. Both multiplayer users, 100 and 101, share the pair of type 0.
    EXPECT_EQ(ArrowSizeFrame(0, 1, false), 7);
    EXPECT_EQ(ArrowSizeFrame(0, 0, false), 6);
    EXPECT_EQ(ArrowSizeFrame(2, 1, false), 11);
    EXPECT_EQ(ArrowSizeFrame(101, 0, true), 6);
    EXPECT_EQ(ArrowSizeFrame(100, 1, true), 7);
    // The lift depends on mode and match state together: mode 4 raises the arrow by 35 in state 5
    // but not in state 6.
    struct Case {
        int mode, state, lift;
    } cases[] = {{1, 1, 0}, {4, 5, 35}, {4, 6, 0}, {27, 1, 170}, {32, 1, 100}, {11, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ArrowCameraOffset(c.mode, c.state), c.lift) << c.mode << "/" << c.state;
}

TEST(MatchMarkersPanel, ShirtNumberDigits)
{
    // A digit's frame is 107 plus its value, so 9 gives 116. A single digit takes the right-hand
    // place at 818 and a second one goes 13 to its left at 805. With 200 the last two digits are
    // 00, which shows one zero. The f1 of one-digit rows is a filler.
    struct Case {
        int n, count, f0, x0, f1;
    } cases[] = {
        {0, 1, 107, 818, 0}, {7, 1, 114, 818, 0}, {10, 2, 108, 805, 107}, {99, 2, 116, 805, 116},
        {123, 2, 109, 805, 110},  // three digits show the last two
        {200, 1, 107, 818, 0}, {255, 2, 112, 805, 112},
    };
    for (const Case& c : cases) {
        const ShirtDigits d = ShirtNumberDigits(c.n, 854);
        EXPECT_EQ(d.count, c.count) << c.n;
        EXPECT_EQ(d.frame[0], c.f0) << c.n;
        EXPECT_EQ(d.x[0], c.x0) << c.n;
        // The second entry is checked only when two digits are drawn; a one-digit result makes no
        // promise about it.
        if (d.count == 2) {
            EXPECT_EQ(d.frame[1], c.f1) << c.n;
            EXPECT_EQ(d.x[1], 818) << c.n;
        }
    }
}

TEST(MatchMarkersPanel, StaminaBarAndNameMarquee)
{
    // Two pixels per point, with a floor of 2 so that an empty bar still shows a sliver: 50 gives
    // 100. Anything above 100 opens the clip to 250 instead of 202.
    struct Case {
        int s, w;
    } cases[] = {{-20, 2}, {0, 2}, {1, 2}, {50, 100}, {100, 200}, {101, 250}};
    for (const Case& c : cases)
        EXPECT_EQ(StaminaClipWidth(c.s), c.w) << c.s;
    // The panel name runs left: -129 may still step to -130, its full width, and the next step
    // starts again at 60. The card name below runs the other way and wraps from 260 to -260.
    EXPECT_EQ(PanelNameScroll(0, 130), -1);
    EXPECT_EQ(PanelNameScroll(-129, 130), -130);
    EXPECT_EQ(PanelNameScroll(-130, 130), 60);
    // The card's name: still while it fits, else running and wrapping.
    EXPECT_EQ(CardNameScroll(12, 200, 200), 0);
    EXPECT_EQ(CardNameScroll(0, 260, 200), 1);
    EXPECT_EQ(CardNameScroll(260, 260, 200), -260);
}

TEST(MatchMarkersCard, CommentCodesArmTheCard)
{
    // A code without a rule gives who 0 and -1 for state and placement. Codes 27 and 35 sit right
    // beside codes that do arm the card, 28 and 34, so a rule written as a range would fail. Code
    // 26 names a player but leaves state and placement at -1.
    struct Case {
        int code, who, state, placement;
    } cases[] = {
        {3, 1, 2, 1}, {34, 1, 2, 1}, {6, 2, 7, 1}, {15, 3, 5, 1}, {10, 4, 11, 1}, {13, 4, 11, 1},
        {28, 4, 11, 1}, {33, 4, 11, 1}, {26, 5, -1, -1}, {-1, 0, -1, -1}, {0, 0, -1, -1}, {27, 0, -1, -1},
        {35, 0, -1, -1}, {1000, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const FocusCardRule r = FocusCardForComment(c.code);
        EXPECT_EQ(r.who, c.who) << c.code;
        EXPECT_EQ(r.matchState, c.state) << c.code;
        EXPECT_EQ(r.placement, c.placement) << c.code;
    }
}

}  // namespace
