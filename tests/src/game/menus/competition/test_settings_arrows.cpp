// The competition settings' rows as the sheets' pictures: each row's band,
// its step arrows (the left one from x0 + 370 on, the right one ending at
// x0 + 660) and their press animations while an arrow is held, and the ball
// row's icon. The screen draws onto a recording canvas with stand-in sheets
// in the factory's sprite slots (StandInSheets.h).
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <map>
#include <memory>
#include <string>

#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CupLeagueSettingsMenu.h"
#include "src/game/modes/Tournament.h"
#include "tests/src/game/menus/StandInSheets.h"

namespace {

using namespace sheettest;

const int kSlots[] = {MENU_SPRITE_MENUBG, MENU_SPRITE_INTERFACE, MENU_SPRITE_BALL};

class SettingsArrows : public editortest::EditorFixture {
protected:
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    void StandIns(RecordingCanvas& canvas)
    {
        for (int s : kSlots) {
            std::unique_ptr<CMutableImage>& image = images[s];
            if (!image)
                image = std::make_unique<CMutableImage>(64, 64, 16);
            m_f->ReleaseMenuSprite((MENU_ASPRITE)s);
            m_f->SetMenuSprite(StandInSheet(image.get()).release(), (MENU_ASPRITE)s);
            canvas.slotOf[image.get()] = s;
        }
    }
    std::map<int, std::unique_ptr<CMutableImage>> images;
};

TEST_F(SettingsArrows, RowsBandsArrowsAndPressAnimations)
{
    CTournament* store = CTournament::GetTournament();
    store->EnterTournament(0);
    ASSERT_TRUE(store->NewTournament());
    Show(13);
    m_f->m_nFlow = 7;
    Show(125);
    CCupLeagueSettingsMenu* m = Current<CCupLeagueSettingsMenu>();
    ASSERT_NE(nullptr, m);
    ASSERT_TRUE(m->m_bEditable);
    ASSERT_EQ(5, m->m_nItemCount);
    int x0 = 0, y0 = 0;
    m_f->GetReferencePoint(125, 0, x0, y0);
    if (x0 == 0 && y0 == 0) {
        x0 = (m_game->GetViewportWidth() - 400) / 2;
        y0 = 58;
    }
    stMenuTouchList* list = m_game->GetTouchList(0);
    ASSERT_NE(nullptr, list);
    ASSERT_GT(list->count, 11);
    // The arrows' touch entries of items 0-4, left and right.
    const int entries[5][2] = {{8, 9}, {10, 11}, {2, 3}, {4, 5}, {6, 7}};
    // Nothing held, then each item's left and then right arrow held.
    for (int held = -1; held < 10; ++held) {
        const int heldItem = held < 0 ? -1 : held / 2, heldSide = held < 0 ? -1 : held % 2;
        const int entry = held < 0 ? -1 : entries[heldItem][heldSide];
        if (entry >= 0) {
            ASSERT_EQ(heldSide == 0 ? TOUCH_LEFT : TOUCH_RIGHT, list->rects[entry].type) << "entry " << entry;
        }
        SCOPED_TRACE("held entry " + std::to_string(entry));
        RecordingCanvas canvas;
        StandIns(canvas);
        m->m_uiHeldMask = entry < 0 ? 0u : 1u << entry;
        m->DrawItems(&canvas);
        const std::string bg = canvas.Of(MENU_SPRITE_MENUBG);
        for (int k = 0; k < 5; ++k) {
            const int y = y0 + 65 * k;
            SCOPED_TRACE("item " + std::to_string(k));
            EXPECT_TRUE(canvas.Drew(MENU_SPRITE_INTERFACE, 19, x0 + 86, y + 56)) << canvas.Of(MENU_SPRITE_INTERFACE);
            if (k == CCupLeagueSettingsMenu::kBall) {
                const int icon = 17 + m->m_nValue[k];
                const bool big = k == heldItem;
                EXPECT_TRUE(canvas.Drew(MENU_SPRITE_BALL, icon, big ? x0 + 495 : x0 + 500, big ? y + 62 : y + 67))
                    << canvas.Of(MENU_SPRITE_BALL);
                continue;
            }
            const bool leftHeld = k == heldItem && heldSide == 0, rightHeld = k == heldItem && heldSide == 1;
            EXPECT_EQ(!leftHeld, canvas.Drew(MENU_SPRITE_MENUBG, 24, x0 + 370, y + 67)) << bg;
            EXPECT_EQ(leftHeld, canvas.Drew(MENU_SPRITE_MENUBG, kAnimBase + 2, x0 + 385, y + 79)) << bg;
            EXPECT_EQ(!rightHeld, canvas.Drew(MENU_SPRITE_MENUBG, 24, x0 + 659, y + 67)) << bg;
            EXPECT_EQ(rightHeld, canvas.Drew(MENU_SPRITE_MENUBG, kAnimBase + 3, x0 + 645, y + 79)) << bg;
        }
    }
    m->m_uiHeldMask = 0;
}

}  // namespace
