// The editor's entry lists (screens 111, 112, 69, 113, 114) driven through the
// menu factory: what each item writes into the factory's words and which
// screen it opens, where back leads, and taps on their touch rectangles.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <vector>

#include "src/game/menus/editor/EditorFanList.h"
#include "src/game/menus/editor/EditorMenu.h"
#include "src/game/menus/editor/EditorPlayerMenu.h"
#include "src/game/menus/editor/EditorTeamEditMenu.h"
#include "src/game/menus/editor/EditorTeamMenu.h"
#include "src/game/menus/editor/TransferEditorMenu.h"

namespace {

using editortest::EditorFixture;
using editortest::Words;
using editortest::WordsRecorder;

using EditorEntry = EditorFixture;

// The words before an item is chosen: none of the editor's values.
const Words kBefore = {-7, -7, -7};

struct NextCase {
    int screen, page, cursor;
    Words words;  // as the opened screen finds them
    int target;   // -1: the screen stays
};

// Every item of the five lists and what it leads to.
const NextCase kNextCases[] = {
    // Main list.
    {111, 0, 0, {-7, -7, -7}, 112},
    {111, 0, 1, {40, -7, -7}, 16},
    {111, 0, 2, {-7, -7, -7}, 117},
    {111, 0, 3, {-7, -7, 8}, 78},
    {111, 0, 4, {-7, -7, -7}, -1},
    {111, 0, -1, {-7, -7, -7}, -1},
    // What to edit in a team; item 4 is alone on the second page.
    {112, 0, 0, {39, -7, -7}, 16},
    {112, 0, 1, {38, -7, -7}, 16},
    {112, 0, 2, {36, 0, -7}, 16},
    {112, 0, 3, {41, -7, -7}, 16},
    {112, 1, 0, {42, -7, -7}, 16},
    {112, 0, 4, {42, -7, -7}, 16},
    {112, 0, -1, {-7, -7, -7}, -1},
    {112, 1, -1, {-7, -7, -7}, -1},
    {112, 1, 1, {-7, -7, -7}, -1},
    // The combined list.
    {69, 0, 0, {36, 0, -7}, 16},
    {69, 0, 1, {38, -7, -7}, 16},
    {69, 0, 2, {39, -7, -7}, 16},
    {69, 0, 3, {40, -7, -7}, 16},
    {69, 0, 4, {41, -7, -7}, 16},
    {69, 0, 5, {42, -7, -7}, 16},
    {69, 0, 6, {-7, -7, 8}, 78},
    {69, 0, 7, {-7, -7, -7}, -1},
    {69, 0, -1, {-7, -7, -7}, -1},
    // The player list.
    {113, 0, 0, {40, -7, -7}, 16},
    {113, 0, 1, {-7, -7, -7}, -1},
    {113, 0, -1, {-7, -7, -7}, -1},
    // The four-item team list.
    {114, 0, 0, {38, -7, -7}, 16},
    {114, 0, 1, {39, -7, -7}, 16},
    {114, 0, 2, {41, -7, -7}, 16},
    {114, 0, 3, {42, -7, -7}, 16},
    {114, 0, 4, {-7, -7, -7}, -1},
    {114, 0, -1, {-7, -7, -7}, -1},
};

TEST_F(EditorEntry, NextWritesTheTaskWordsBeforeOpeningItsScreen)
{
    // The screens the items open are replaced by recorders, except the team
    // list, which the table itself goes through (it changes no word on entry).
    for (int id : {16, 78, 117})
        RecordAt(id);
    for (const NextCase& c : kNextCases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " page " << c.page << " cursor " << c.cursor);
        Show(c.screen);
        ASSERT_EQ(m_f->GetCurrentMenuId(), c.screen);
        CMenu* menu = m_f->GetCurrentMenu();
        if (CPagedMenu* paged = dynamic_cast<CPagedMenu*>(menu))
            paged->m_nPage = c.page;
        menu->m_nCursor = c.cursor;
        m_f->m_nFlow = kBefore.flow;
        m_f->m_nTransferStep = kBefore.step;
        m_f->m_nTransferMode = kBefore.mode;
        const bool recorded = c.target >= 0 && c.target != 112;
        const int entries = recorded ? RecordAt(c.target)->m_nEntries : 0;
        menu->GoNext();
        if (!recorded) {
            EXPECT_EQ(m_f->GetCurrentMenuId(), c.target < 0 ? c.screen : c.target);
            EXPECT_TRUE((Words{m_f->m_nFlow, m_f->m_nTransferStep, m_f->m_nTransferMode} == c.words));
            continue;
        }
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        WordsRecorder* opened = RecordAt(c.target);
        EXPECT_EQ(opened->m_nEntries, entries + 1);
        EXPECT_TRUE(opened->m_words == c.words)
            << "flow " << opened->m_words.flow << " step " << opened->m_words.step << " mode "
            << opened->m_words.mode;
    }
}

TEST_F(EditorEntry, BackLeadsToTheOpenerOfEachList)
{
    struct Case {
        int screen, target;
    };
    // The combined list goes back to the title, not to the main list.
    const Case cases[] = {{111, 130}, {112, 111}, {69, 0}, {113, 111}, {114, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Show(c.screen);
        m_f->GetCurrentMenu()->GoBack();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
    }
}

TEST_F(EditorEntry, EntryResetsCursorPageAndButtons)
{
    struct Case {
        int screen, count;
    };
    const Case cases[] = {{111, 4}, {112, 5}, {69, 7}, {113, 1}, {114, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Show(c.screen);
        CMenu* menu = m_f->GetCurrentMenu();
        menu->m_nCursor = 2;
        if (CPagedMenu* paged = dynamic_cast<CPagedMenu*>(menu))
            paged->m_nPage = 1;
        Show(0);
        Show(c.screen);
        EXPECT_EQ(menu->m_nCursor, -1);
        EXPECT_EQ(menu->m_nItemCount, c.count);
        EXPECT_TRUE(menu->m_bShowBack);
        EXPECT_FALSE(menu->m_bShowNext);
        if (CPagedMenu* paged = dynamic_cast<CPagedMenu*>(menu)) {
            EXPECT_EQ(paged->m_nPage, 0);
        }
    }
}

TEST_F(EditorEntry, FannedListsFadeInOverSevenFrames)
{
    for (int id : {113, 114}) {
        SCOPED_TRACE(id);
        Show(id);
        Show(id == 113 ? 114 : 113);
        Show(id);
        const int after = id == 113 ? Current<CEditorPlayerMenu>()->GetEntryFrame()
                                    : Current<CEditorTeamEditMenu>()->GetEntryFrame();
        EXPECT_GT(after, 0);
        EXPECT_LE(after, 7);
    }
    EXPECT_EQ(EditorFanList::EntryAlpha(0), 0);
    EXPECT_EQ(EditorFanList::EntryAlpha(1), 255 / 7);
    EXPECT_EQ(EditorFanList::EntryAlpha(7), 255);
    EXPECT_EQ(EditorFanList::EntryAlpha(30), 255);
    EXPECT_EQ(EditorFanList::EntryOffset(70, 0), 70);
    EXPECT_EQ(EditorFanList::EntryOffset(70, 6), 10);
    EXPECT_EQ(EditorFanList::EntryOffset(70, 7), 0);
}

// The team list shows its back button on both pages, also after a task
// opened from the first page after a turn through the second, and a tap on
// it goes back to the editor's list.
TEST_F(EditorEntry, TheTeamListsBackButtonStaysOnEveryPage)
{
    WordsRecorder* picker = RecordAt(16);
    int x = 0, y = 0;
    for (int task : {-1, 3}) {
        SCOPED_TRACE(task);
        Show(112);
        ASSERT_TRUE(RectOf(TOUCH_PAGE_DOWN, 0, x, y));
        for (int page : {1, 0}) {
            TapAndWait(x, y);
            ASSERT_EQ(Current<CEditorTeamMenu>()->m_nPage, page);
            EXPECT_TRUE(m_f->GetCurrentMenu()->m_bShowBack) << "page " << page;
        }
        if (task >= 0) {
            // The team's name: the picker, and back from it when stored.
            EXPECT_EQ(TapRect(TOUCH_ITEM, task), 16);
            EXPECT_EQ(picker->m_words.flow, 41);
            Show(112);
            EXPECT_TRUE(m_f->GetCurrentMenu()->m_bShowBack);
        }
        EXPECT_EQ(TapRect(TOUCH_BACK, 0), 111);
    }
}

// From the play menu into the editor and through its lists by taps on the
// screens' own touch rectangles.
TEST_F(EditorEntry, TapsWalkFromThePlayMenuIntoTheEditorTasks)
{
    WordsRecorder* picker = RecordAt(16);
    Show(130);
    ASSERT_EQ(TapRect(TOUCH_ITEM, 2), 111);
    ASSERT_NE(Current<CEditorMenu>(), nullptr);
    ASSERT_EQ(TapRect(TOUCH_ITEM, 0), 112);
    ASSERT_NE(Current<CEditorTeamMenu>(), nullptr);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 1), 16);
    EXPECT_EQ(picker->m_words.flow, 38);
    // Back from the team list and the main list.
    Show(112);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 111);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 130);
    // The fifth item of the team list is on its second page.
    Show(112);
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_PAGE_DOWN, 0, x, y));
    TapAndWait(x, y);
    EXPECT_EQ(Current<CEditorTeamMenu>()->m_nPage, 1);
    m_f->m_nFlow = -1;
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 16);
    EXPECT_EQ(picker->m_words.flow, 42);
    // The combined list: every row by its rectangle; the last resets.
    WordsRecorder* reset = RecordAt(78);
    for (int item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        Show(69);
        EXPECT_EQ(TapRect(TOUCH_ITEM, item), item == 6 ? 78 : 16);
    }
    EXPECT_EQ(reset->m_words.mode, 8);
    EXPECT_EQ(picker->m_words.flow, 42);
    Show(69);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 0);
    // The fanned lists.
    Show(113);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 16);
    EXPECT_EQ(picker->m_words.flow, 40);
    for (int item = 0; item < 4; ++item) {
        Show(114);
        EXPECT_EQ(TapRect(TOUCH_ITEM, item), 16);
        EXPECT_EQ(picker->m_words.flow, (std::vector<int>{38, 39, 41, 42})[item]);
    }
}

}  // namespace
