// Taps that the touch screen reports between two frames of a slow run: each
// reaches the menus as a press on one frame and a release on a later one,
// however many come in one gap.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <string>

#include "src/system/Touchpad.h"

namespace {

class QuickTaps : public editortest::EditorFixture {
protected:
    // What the menus' touch pad shows after each of `frames` frames:
    // P a new press, R a release, - neither.
    std::string PadFrames(int frames)
    {
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            Frame();
            CTouchpad* pad = m_game->GetTouchpad();
            seen += pad->IsNewPress() ? 'P' : pad->IsReleased() ? 'R' : '-';
        }
        return seen;
    }
};

TEST_F(QuickTaps, EveryTapBetweenTwoFramesReachesTheTouchPad)
{
    struct Case {
        const char* what;
        int taps;
        bool moveBetween;
        const char* seen;
    };
    const Case cases[] = {
        {"one tap", 1, false, "PR----"},
        {"two taps", 2, false, "PRPR--"},
        {"three taps, the finger moving", 3, true, "PRPRPR"},
    };
    for (const Case& c : cases) {
        PadFrames(2);
        for (int k = 0; k < c.taps; ++k) {
            Touch(EngineObjects::TOUCH_BEGAN, 400 + 10 * k, 200);
            if (c.moveBetween)
                Touch(EngineObjects::TOUCH_MOVED, 402 + 10 * k, 201);
            Touch(EngineObjects::TOUCH_ENDED, 402 + 10 * k, 201);
        }
        EXPECT_EQ(c.seen, PadFrames(6)) << c.what;
    }
}

TEST_F(QuickTaps, AQuickTapOnBackLeavesTheScreen)
{
    Show(11);
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_BACK, 0, x, y));
    Touch(EngineObjects::TOUCH_BEGAN, x, y);
    Touch(EngineObjects::TOUCH_ENDED, x, y);
    for (int i = 0; i < 60 && m_f->GetCurrentMenuId() == 11; ++i)
        Frame();
    EXPECT_EQ(130, m_f->GetCurrentMenuId()) << "the tap, press and release within one frame, reached the screen";
}

}  // namespace
