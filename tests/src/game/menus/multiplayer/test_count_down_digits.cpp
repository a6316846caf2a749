// The two-phone count-down in the corner of the set-up screens: its two
// digits, drawn from the menu sheet on a canvas that records each piece of
// art, stand side by side on the screen, tens first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/menus/Menu.h"
#include "tests/engine/render/NullCanvas.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

class ArtCanvas : public NullCanvas {
public:
    struct Box {
        int x, y, w, h;
    };
    std::vector<Box> boxes;
    void DrawRegion(CImage*, int, int, int w, int h, int, int x, int y, unsigned) override
    {
        boxes.push_back({x + m_transX, y + m_transY, w, h});
    }
};

using CountDownDigits = editortest::EditorFixture;

TEST_F(CountDownDigits, TheTwoDigitsStandSideBySideOnTheScreen)
{
    struct Case {
        int screen;     // a set-up screen the count-down runs on
        int x;          // where the screen puts the count-down
        uint32_t left;  // milliseconds left
    };
    const Case cases[] = {{2, 770, 59900}, {2, 770, 10000}, {2, 770, 5000}, {2, 770, 0}, {109, 430, 31000}};
    for (const Case& c : cases) {
        Show(c.screen);
        CMenu* m = m_f->GetCurrentMenu();
        ASSERT_NE(m, nullptr);
        m->ResetCountDown();
        m->m_bCountDown = true;
        m->m_nCountDownX = c.x;
        m->m_nCountDownY = 2;
        m->m_uiCountDownLimit = 60000;
        CMenu::m_uiCountDownMTime = 60000 - c.left;
        ArtCanvas canvas;
        m->DrawCountDown(&canvas);
        const std::string what = "screen " + std::to_string(c.screen) + " with " + std::to_string(c.left) + " ms left";
        ASSERT_EQ(canvas.boxes.size(), 2u) << what;
        const ArtCanvas::Box& units = canvas.boxes[0];
        const ArtCanvas::Box& tens = canvas.boxes[1];
        EXPECT_LE(tens.x + tens.w, units.x) << what << ": the tens digit (x " << tens.x << ", " << tens.w
                                            << " wide) runs into the units (x " << units.x << ")";
        EXPECT_LE(units.x + units.w, 854) << what << ": the units digit is cut by the screen's edge";
        // One line: the same height, the same top.
        EXPECT_EQ(tens.y, units.y) << what;
        EXPECT_EQ(tens.h, units.h) << what;
    }
    CMenu::m_uiCountDownMTime = 0;
}

}  // namespace
