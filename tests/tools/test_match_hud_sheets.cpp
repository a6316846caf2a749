// The sample data's sheets of the match's head-up display: every frame,
// module and animation the match display paints exists, with the size the
// drawing code positions or clips by.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/m3d/ScreenGeometry.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace {

class MatchHudSheets : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TOLVANE_DATA_DIR");
        struct stat st;
        if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0) GTEST_SKIP() << "no sample data";
        InitPathRoots();
        ASSERT_EQ(m_res.Open("res.pak"), 1);
        m_mgr.AddResFile(&m_res, 1);
        SetGameResourceManager(&m_mgr);
        for (int i = 0; i < 4; ++i) {
            m_sheets[i].reset(new ASprite());
            m_sheets[i]->LoadSprite(kNames[i], 1.0f);
        }
    }
    void TearDown() override { SetGameResourceManager(nullptr); }

    enum { kPause, kReplay, kPad, kArrow };
    static constexpr const char* kNames[4] = {"menu_2011\\pause", "menu_2011\\Interface_Replay", "PadButton", "arrow"};
    CResFile m_res;
    CResourceManager m_mgr;
    std::unique_ptr<ASprite> m_sheets[4];
};

// One row per frame the display paints: sheet, first and last frame of a
// run, and the size where the code positions or clips by it (0: any size).
struct FrameUse {
    int sheet;
    int first, last;
    int w, h;
    const char* what;
};

const FrameUse kFrames[] = {
    // Pause sheet (menu sprite slot 4).
    {0, 17, 17, 0, 0, "pause button"},
    {0, 216, 216, 0, 0, "pause button held"},
    {0, 24, 24, 0, 0, "score board plate"},
    {0, 181, 181, 0, 0, "red-card mark"},
    {0, 25, 26, 0, 0, "player panel and shirt badge"},
    {0, 47, 47, 196, 0, "stamina / mentality bar (clipped to 2 x stamina, at most 200)"},
    {0, 49, 49, 0, 0, "mentality track"},
    {0, 55, 56, 0, 0, "red and yellow card"},
    {0, 107, 116, 0, 0, "shirt-number digits 0-9"},
    {0, 32, 45, 0, 0, "radar plate, dots of kit colours, user markers"},
    {0, 60, 60, 18, 24, "edge arrow, second network player"},
    {0, 65, 65, 14, 16, "arrow over the second network player"},
    {0, 66, 69, 18, 24, "edge arrows by type"},
    {0, 71, 74, 14, 16, "arrows over a player by type"},
    {0, 54, 54, 40, 10, "power gauge fill"},
    {0, 99, 99, 40, 10, "power gauge back"},
    {0, 93, 94, 0, 0, "substitution arrows"},
    {0, 101, 104, 0, 0, "CPU-match speed buttons"},
    {0, 170, 170, 0, 0, "speed / player-script plate"},
    {0, 146, 147, 0, 0, "rain streaks"},
    {0, 158, 168, 0, 0, "added-time digits and board"},
    {0, 169, 169, 0, 0, "player card"},
    {0, 182, 182, 0, 0, "result board base"},
    {0, 187, 187, 0, 0, "result board title"},
    {0, 196, 196, 0, 20, "result board row (line height)"},
    {0, 197, 198, 0, 0, "result board caps"},
    {0, 175, 175, 54, 216, "team sheet (placed by 407 - (w + 446) / 2, 240 - (h + 256) / 2)"},
    {0, 179, 179, 54, 216, "formation board"},
    {0, 180, 180, 0, 0, "formation board player"},
    {0, 184, 185, 0, 0, "stadium header and versus board"},
    {0, 186, 186, 47, 40, "weather line (placed by W - w - 660, H - h - 10)"},
    {0, 207, 209, 0, 0, "training header, unseen mark, next button"},
    {0, 213, 213, 0, 0, "training seen mark"},
    {0, 217, 217, 0, 0, "training header of the control choice"},
    {0, 201, 202, 24, 24, "hero's goals and assists icons (centred by x - 12)"},
    {0, 206, 206, 24, 24, "hero's rating icon (centred by x - 12)"},
    // Replay-interface sheet (slot 5).
    {1, 0, 3, 0, 0, "play / pause, time line and rim"},
    {1, 5, 5, 0, 0, "replay label mark"},
    {1, 10, 10, 27, 0, "time-line knob (module 10, kKnobWidth)"},
    {1, 32, 32, 0, 0, "skip button"},
    {1, 95, 97, 0, 0, "lens drops"},
    {1, 125, 126, 0, 0, "lens drops, snow flake"},
    {1, 155, 155, 0, 0, "goal rating field"},
    {1, 164, 164, 0, 0, "goal rating board"},
    {1, 165, 166, 0, 0, "highlights buttons"},
    {1, 187, 188, 0, 0, "highlights buttons lit"},
    {1, 168, 169, 0, 0, "penalty taker plate, shoot-out plate"},
    {1, 171, 181, 0, 0, "goal rating digits and point"},
    {1, 182, 183, 0, 0, "shoot-out kick marks"},
    {1, 189, 193, 0, 0, "goal rating titles"},
    {1, 197, 197, 0, 0, "goal rating title (language 5)"},
    // PadButton.
    {2, 20, 23, 0, 0, "shoot and pass buttons"},
    {2, 44, 51, 0, 0, "second-column and sprint buttons"},
    {2, 32, 33, 0, 0, "floating stick base and knob"},
    // Arrow sheet: the sizes the arrows are pulled inside the screen by.
    {3, 6, 6, 18, 24, "edge arrow size, type 0 / network"},
    {3, 7, 7, 14, 16, "over-player arrow size, type 0 / network"},
    {3, 8, 11, 0, 0, "arrow sizes, types 1 and 2"},
};

// Animations the match sets its slots to (pause: slots 0-10; replay: 0-12;
// PadButton: 0-9) and the direction highlights it paints by number.
struct AnimUse {
    int sheet;
    int last;  // animations 0..last must exist
};
const AnimUse kAnims[] = {{0, 24}, {1, 17}, {2, 26}};

TEST_F(MatchHudSheets, EveryFrameTheDisplayPaintsExistsWithItsSize) {
    for (const FrameUse& u : kFrames) {
        ASprite& s = *m_sheets[u.sheet];
        ASSERT_FALSE(s.IsNull()) << kNames[u.sheet];
        for (int f = u.first; f <= u.last; ++f) {
            SCOPED_TRACE(std::string(kNames[u.sheet]) + " frame " + std::to_string(f) + ": " + u.what);
            ASSERT_LT(f, s.GetFrameCount());
            EXPECT_GT(s.GetFModules(f), 0);
            EXPECT_GT(s.GetFrameWidth(f), 0);
            EXPECT_GT(s.GetFrameHeight(f), 0);
            if (u.w) {
                EXPECT_EQ(s.GetFrameWidth(f), u.w);
            }
            if (u.h) {
                EXPECT_EQ(s.GetFrameHeight(f), u.h);
            }
        }
    }
}

TEST_F(MatchHudSheets, AnimationsTheMatchSetsExistAndNameRealFrames) {
    for (const AnimUse& u : kAnims) {
        ASprite& s = *m_sheets[u.sheet];
        ASSERT_GT(s.GetAnimationCount(), u.last) << kNames[u.sheet];
        for (int a = 0; a <= u.last; ++a) {
            ASSERT_GT(s.GetAFrames(a), 0) << kNames[u.sheet] << " animation " << a;
            for (int k = 0; k < s.GetAFrames(a); ++k) {
                const int f = s.GetAnimFrame(a, k);
                EXPECT_GE(f, 0);
                EXPECT_LT(f, s.GetFrameCount()) << kNames[u.sheet] << " animation " << a;
                EXPECT_GT(s.GetAFrameTime(a, k), 0);
            }
        }
    }
}

TEST_F(MatchHudSheets, ModulesPaintedByNumberAreTheBoards) {
    // The substitution board is module 0 of the pause sheet at (215, 320):
    // its rows are 432 wide from y 350 to 470.
    EXPECT_EQ(m_sheets[kPause]->GetModuleWidth(0), 432);
    EXPECT_GE(320 + m_sheets[kPause]->GetModuleHeight(0), 470);
    // The fixed pad is module 0 of PadButton, the knob module 10 of the replay sheet.
    EXPECT_GT(m_sheets[kPad]->GetModuleWidth(0), 100);
    EXPECT_EQ(m_sheets[kReplay]->GetModuleWidth(10), 27);
}

TEST_F(MatchHudSheets, CentredBoardsLandOnTheCanvas) {
    ASprite& p = *m_sheets[kPause];
    // The radar plate, mirrored at (left + 122, H - 94), covers the radar box
    // from left to left + 139.
    const int left = (854 - 135) / 2;
    ASSERT_EQ(p.GetFModules(33), 1);
    const int paintedLeft = left + 122 - p.GetFrameModuleX(33, 0) - p.GetFrameModuleWidth(33, 0);
    EXPECT_LE(paintedLeft, left);
    EXPECT_GE(paintedLeft + p.GetFrameModuleWidth(33, 0), left + 139);
    const int paintedTop = 480 - 94 + p.GetFrameModuleY(33, 0);
    EXPECT_LE(paintedTop, 480 - 95);
    EXPECT_GE(paintedTop + p.GetFrameModuleHeight(33, 0), 480 - 10);
    // The boards the intro centres by their size stay inside 854 x 480.
    const int x175 = 407 - (p.GetFrameWidth(175) + 446) / 2, y175 = 240 - (p.GetFrameHeight(175) + 256) / 2;
    EXPECT_GE(x175, 0);
    EXPECT_GE(y175, 0);
    const int wx = 854 - p.GetFrameWidth(186) - 660;
    EXPECT_GE(wx, 0);
}

// The ratings page marks the man of the match at (195, y - 2) on the left
// and (443, y - 2) on the right, beside the shirt numbers it centres at x
// 217 and 464 with game font 2: the mark must leave even a two-digit shirt
// number clear.
TEST_F(MatchHudSheets, TheManOfTheMatchMarkLeavesTwoDigitShirtNumbersClear) {
    CFont font;
    font.Load("menu_2011\\font_11", 1, SCALE_LEVEL_X);
    font.SetCharSpacing(-3);
    font.SetFontId(2);
    ASSERT_FALSE(m_sheets[kPause]->IsNull());
    ASprite& p = *m_sheets[kPause];
    ASSERT_GT(p.GetFModules(177), 0);
    int markLeft = 1 << 20, markRight = -(1 << 20);
    for (int m = 0; m < p.GetFModules(177); ++m) {
        markLeft = std::min(markLeft, p.GetFrameModuleX(177, m));
        markRight = std::max(markRight, p.GetFrameModuleX(177, m) + p.GetFrameModuleWidth(177, m));
    }
    const struct {
        int markX, numberX;
    } columns[] = {{195, 217}, {443, 464}};
    for (const char* number : {"11", "18", "23", "88", "99"}) {
        font.UpdateStringSize(number, false);
        const int w = font.GetMeasuredWidth();
        ASSERT_GT(w, 0) << number;
        for (const auto& c : columns) {
            SCOPED_TRACE(std::string("shirt ") + number + " at x " + std::to_string(c.numberX));
            EXPECT_LE(c.markX + markRight, c.numberX - w / 2) << "the mark covers the number's first digit";
            // ... and keeps to the panel (from x 172) and, on the right, clear
            // of the left column's ratings centred at 395.
            EXPECT_GE(c.markX + markLeft, c.markX == 195 ? 172 : 420);
        }
    }
}

}  // namespace
