// The pictures the match settings and the pre-match hub are built from: the
// screens draw through the menu factory onto a recording canvas, with stand-in
// sheets in the factory's sprite slots (StandInSheets.h), so every recorded
// region names the slot and the frame that drew it. A last table checks that
// the generated sheets hold those frames.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/SettingMenu.h"
#include "src/game/menus/setup/StartMatchMenu.h"
#include "src/game/modes/DataBase.h"
#include "tests/src/game/menus/StandInSheets.h"

namespace {

using namespace sheettest;

const int kSlots[] = {MENU_SPRITE_MENUBG, MENU_SPRITE_MENUBG_01, MENU_SPRITE_INTERFACE, MENU_SPRITE_BALL};

class SettingsPanels : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        for (int s : kSlots)
            images[s] = std::make_unique<CMutableImage>(64, 64, 16);
        m_f->ResetMatchSetting();
        m_f->SetMatchInfo(5, 7);
    }
    // Puts stand-in sheets in the slots the screens draw from.
    void StandIns(RecordingCanvas& canvas)
    {
        for (int s : kSlots) {
            m_f->ReleaseMenuSprite((MENU_ASPRITE)s);
            m_f->SetMenuSprite(StandInSheet(images[s].get()).release(), (MENU_ASPRITE)s);
            canvas.slotOf[images[s].get()] = s;
        }
    }
    template <class T>
    T* Open(int id)
    {
        m_f->ChangeMenu(id, 0);
        T* screen = dynamic_cast<T*>(m_f->GetCurrentMenu());
        EXPECT_NE(nullptr, screen) << "screen " << id;
        return screen;
    }

    std::map<int, std::unique_ptr<CMutableImage>> images;
};

// --- Match settings ---------------------------------------------------------------------

TEST_F(SettingsPanels, SettingsRowsTabsAndArrowsAreTheSheetsFrames)
{
    CSettingMenu* s = Open<CSettingMenu>(3);
    ASSERT_NE(nullptr, s);
    const int W = m_game->GetViewportWidth();
    // The stand-in row panel is one pixel wide: the row stands centred.
    const int x0 = (W - 1) / 2;
    struct Case {
        int page;
        int tabFrame;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 7}}) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        RecordingCanvas canvas;
        StandIns(canvas);
        s->m_nPage = c.page;
        s->m_uiHeldMask = 0;
        s->DrawItems(&canvas);
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG_01, c.tabFrame, 612, 0)) << canvas.Of(MENU_SPRITE_MENUBG_01);
        EXPECT_EQ(0, canvas.Count(MENU_SPRITE_MENUBG_01, 13 - c.tabFrame)) << "one tab picture";
        for (int slot = 0; slot < CSettingMenu::kRowsPerPage; ++slot) {
            const int row = CSettingMenu::kRowsPerPage * c.page + slot;
            const int y = 54 * slot;
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG_01, 5, x0 - 5, y + 56)) << canvas.Of(MENU_SPRITE_MENUBG_01);
            if (row == CSettingMenu::kRowBall) {
                EXPECT_TRUE(canvas.Drew(MENU_SPRITE_BALL, 17 + s->m_nValue[row], x0 + 359, y + 60))
                    << canvas.Of(MENU_SPRITE_BALL);
                continue;
            }
            // The left arrow covers the pixels from x 445 on, the right one
            // ends at x 700 (its last pixel column is 699).
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 445, y + 60)) << canvas.Of(MENU_SPRITE_MENUBG);
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 699, y + 60)) << canvas.Of(MENU_SPRITE_MENUBG);
        }
        EXPECT_EQ(CSettingMenu::kRowsPerPage, canvas.Count(MENU_SPRITE_MENUBG_01, 5));
        EXPECT_EQ(2 * (CSettingMenu::kRowsPerPage - (c.page == 0 ? 1 : 0)), canvas.Count(MENU_SPRITE_MENUBG, 24));
    }

    // A held arrow plays its pressed animation in place of the picture.
    stMenuTouchList* list = m_game->GetTouchList(0);
    ASSERT_NE(nullptr, list);
    ASSERT_GT(list->count, 5);
    ASSERT_EQ(TOUCH_LEFT, list->rects[4].type);
    ASSERT_EQ(TOUCH_RIGHT, list->rects[5].type);
    for (int side = 0; side < 2; ++side) {
        RecordingCanvas canvas;
        StandIns(canvas);
        s->m_nPage = 0;
        s->m_uiHeldMask = 1u << (4 + side);  // row slot 1
        s->DrawItems(&canvas);
        const int y = 54;
        if (side == 0) {
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, kAnimBase + 2, 468, y + 98)) << canvas.Of(MENU_SPRITE_MENUBG);
            EXPECT_FALSE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 445, y + 60));
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 699, y + 60));
        } else {
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, kAnimBase + 3, 678, y + 98)) << canvas.Of(MENU_SPRITE_MENUBG);
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 445, y + 60));
            EXPECT_FALSE(canvas.Drew(MENU_SPRITE_MENUBG, 24, 699, y + 60));
        }
    }
    s->m_uiHeldMask = 0;

    // The open ball panel: the row moved 315 up, the icons six to a row with
    // the stand-in icon's height (1), the chosen one over its highlight.
    s->m_nPage = 0;
    s->m_nCursor = CSettingMenu::kRowBall;
    s->OnItemMoveRight();
    ASSERT_TRUE(s->m_bBallPanel);
    s->m_nPanelCounter = 30;
    s->m_nCursor = 7;
    RecordingCanvas canvas;
    StandIns(canvas);
    s->DrawItems(&canvas);
    EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG_01, 5, x0 - 5, 54 * 6 - 315 + 56));
    const int step = 1 + 21, left = W / 2 - 3 - 38;
    for (int i = 0; i < CSettingMenu::kBallTypes; ++i) {
        const int x = left + step * (i % 6), y = 126 + step * (i / 6);
        if (i == 7) {
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_BALL, 36, x - 12, y - 12)) << canvas.Of(MENU_SPRITE_BALL);
            EXPECT_EQ(1, canvas.Count(MENU_SPRITE_BALL, i));
        } else {
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_BALL, i, x, y)) << i << ": " << canvas.Of(MENU_SPRITE_BALL);
        }
    }
    EXPECT_TRUE(canvas.Drew(MENU_SPRITE_BALL, 34, 656, 354));
}

// --- Pre-match hub -----------------------------------------------------------------------

TEST_F(SettingsPanels, HubItemsWeatherStarsLabelsAndPopupAreTheSheetsFrames)
{
    CStartMatchMenu* hub = Open<CStartMatchMenu>(5);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(4, hub->m_nItemCount);
    const int W = m_game->GetViewportWidth(), H = 480;
    _NewMatchInfo* info = m_game->GetAIManager()->GetDevice()->GetMatchInfo();
    struct Case {
        int night, weather;
        int dayNightFrame, weatherFrame;
    };
    const Case cases[] = {{0, 0, 33, 16}, {1, 1, 32, 18}, {0, 2, 33, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE("night " + std::to_string(c.night) + " weather " + std::to_string(c.weather));
        info->m_nNight = c.night;
        info->m_nWeather = c.weather;
        hub->m_nCursor = 1;
        hub->m_uiHeldMask = 0;
        RecordingCanvas canvas;
        StandIns(canvas);
        hub->DrawItems(&canvas);
        const std::string ui = canvas.Of(MENU_SPRITE_INTERFACE);
        // Items two to a row from H/2 + 42, 67 apart: the left column's
        // plate at x 29, the right column's mirrored at W - 29 (its one
        // stand-in pixel at W - 30); the item under the cursor lit.
        for (int i = 0; i < 4; ++i) {
            const int y = H / 2 + 42 + 67 * (i / 2);
            const int x = i % 2 == 0 ? 29 : W - 30;
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, i == 1 ? 31 : 30, x, y)) << "item " << i << ": " << ui;
        }
        EXPECT_EQ(1, canvas.Count(MENU_SPRITE_INTERFACE, 31));
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, 19, 136, 73)) << ui;
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, 38, W / 2 + 58, 126)) << ui;
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, c.dayNightFrame, W / 2 + 55, 125)) << ui;
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, c.weatherFrame, W / 2 + 56, 152)) << ui;
        // English side labels.
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, 51, 36, 160)) << ui;
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, 52, W - 32, 160)) << ui;
        // Five star places per team, 18 apart and centred under the panel,
        // the rating lit.
        for (int side = 0; side < 2; ++side) {
            const int team = m_f->GetTeamPanel(side).team;
            const int stars = CDataBase::GetTeamStarRange((unsigned short)team);
            const int x = side == 0 ? 180 : W - 180;
            for (int k = 0; k < 5; ++k)
                EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, k < stars ? 11 : 13, x - 36 + 18 * k, 129 + 105))
                    << "side " << side << " star " << k << ": " << ui;
        }
    }

    // The suspension popup's two answers, the one under the cursor lit.
    hub->m_bSuspensionPopup = true;
    for (int cursor = 0; cursor < 2; ++cursor) {
        hub->m_nCursor = cursor;
        RecordingCanvas canvas;
        StandIns(canvas);
        hub->DrawItems(&canvas);
        const std::string bg01 = canvas.Of(MENU_SPRITE_MENUBG_01);
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG_01, cursor == 0 ? 9 : 8, 502, 300)) << bg01;
        EXPECT_TRUE(canvas.Drew(MENU_SPRITE_MENUBG_01, cursor == 1 ? 9 : 8, 220, 300)) << bg01;
        EXPECT_EQ(0, canvas.Count(MENU_SPRITE_INTERFACE, 30)) << "the popup hides the items";
    }
    hub->m_bSuspensionPopup = false;
}

// --- The generated sheets ---------------------------------------------------------------

TEST_F(SettingsPanels, TheGeneratedSheetsHoldTheScreensFrames)
{
    struct Case {
        const char* sheet;
        int frame;
        int minWidth, minHeight;
    };
    const Case cases[] = {
        {"menu_2011\\MenuBG_01", 5, 300, 30},  // the settings' row panel
        {"menu_2011\\MenuBG_01", 6, 230, 30},  // the page tabs, "1" lit
        {"menu_2011\\MenuBG_01", 7, 230, 30},  // the page tabs, "2" lit
        {"menu_2011\\MenuBG_01", 8, 100, 40},  // the popup's answer
        {"menu_2011\\MenuBG_01", 9, 100, 40},  // the popup's answer, lit
        {"menu_2011\\MenuBG", 24, 16, 16},     // the step arrow
        {"menu_2011\\Interface", 30, 300, 40}, // the hub's item plate
        {"menu_2011\\Interface", 31, 300, 40}, // the hub's item plate, lit
        {"menu_2011\\Interface", 38, 30, 50},  // the weather block
        {"menu_2011\\Interface", 32, 16, 16},  // night
        {"menu_2011\\Interface", 33, 16, 16},  // day
        {"menu_2011\\Interface", 16, 16, 16},  // fine
        {"menu_2011\\Interface", 17, 16, 16},  // snow
        {"menu_2011\\Interface", 18, 16, 16},  // rain
        {"menu_2011\\Interface", 11, 10, 10},  // a star of the rating
        {"menu_2011\\Interface", 13, 10, 10},  // a star not reached
        {"menu_2011\\Interface", 19, 300, 20}, // the heading band
    };
    std::map<std::string, std::unique_ptr<ASprite>> sheets;
    for (const Case& c : cases) {
        std::unique_ptr<ASprite>& s = sheets[c.sheet];
        if (!s)
            s = std::make_unique<ASprite>(c.sheet, 1.0f, 1, false);
        SCOPED_TRACE(std::string(c.sheet) + " frame " + std::to_string(c.frame));
        ASSERT_LT(c.frame, s->GetFrameCount());
        EXPECT_GE(s->GetFrameWidth(c.frame), c.minWidth);
        EXPECT_GE(s->GetFrameHeight(c.frame), c.minHeight);
    }
    // The arrow sheet's animations 2 and 3 exist for the pressed arrows.
    EXPECT_GT(sheets["menu_2011\\MenuBG"]->GetAnimationCount(), 3);
}

}  // namespace
