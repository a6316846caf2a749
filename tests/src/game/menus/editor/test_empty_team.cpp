// The empty-team squad screen (screen 77), which no screen of the game opens:
// reached here through the menu factory directly. Its list is always empty,
// next serves the transfer modes, back resets them, and no row can be marked.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <vector>

#include "src/game/menus/editor/TransferEmptyTeamMenu.h"

namespace {

using editortest::EditorFixture;
using editortest::WordsRecorder;

class EmptyTeam : public EditorFixture {
protected:
    CTransferEmptyTeamMenu* Enter(int mode, int step, int flow = -1)
    {
        m_f->m_nTransferMode = mode;
        m_f->m_nTransferStep = step;
        m_f->m_nFlow = flow;
        Show(77);
        CTransferEmptyTeamMenu* m = Current<CTransferEmptyTeamMenu>();
        EXPECT_NE(m, nullptr);
        return m;
    }
    std::vector<int> Order() { return std::vector<int>(m_f->m_nSwitchOrder, m_f->m_nSwitchOrder + 30); }
};

TEST_F(EmptyTeam, EveryEntryShowsAnEmptyListAndNoRowCanBeMarked)
{
    for (int k = 0; k < 30; ++k)
        m_f->m_nSwitchOrder[k] = (k * 7) % 30;
    const std::vector<int> order = Order();
    CTransferEmptyTeamMenu* m = Enter(0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetPlayerCount(), 0);
    EXPECT_EQ(m->m_nCursor, (int)CTransferEmptyTeamMenu::kPopupNone);
    EXPECT_TRUE(m->m_bShowBack);
    EXPECT_TRUE(m->m_bShowNext);
    for (int i = 0; i < 3; ++i) {
        m->GoNext();
        m->OnItemMoveDown();
    }
    EXPECT_EQ(m_f->GetCurrentMenuId(), 77);
    EXPECT_EQ(m->GetMarkedRow(), -1);
    EXPECT_FALSE(m->IsChanged());
    EXPECT_EQ(Order(), order);
    // The list never scrolls: its first row stays 0 below 30 players.
    for (int i = 0; i < 40; ++i)
        m->OnItemMoveDown();
    EXPECT_EQ(m->GetFirstRow(), 0);
    EXPECT_EQ(m->GetRow(), m->WindowSize() - 1);
    // Left and right turn the card over.
    m->OnItemMoveLeft();
    EXPECT_EQ(m->GetCardToggle(), 1);
    m->OnItemMoveRight();
    EXPECT_EQ(m->GetCardToggle(), 0);
}

TEST_F(EmptyTeam, BackWithoutChangesResetsTheTransferModeOrReturnsToThePause)
{
    CTransferEmptyTeamMenu* m = Enter(5, 3);
    ASSERT_NE(m, nullptr);
    m->GoBack();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 77);
    EXPECT_EQ(m_f->m_nTransferMode, 1);
    EXPECT_EQ(m_f->m_nTransferStep, 0);
    WordsRecorder* pause = RecordAt(1);
    m = Enter(5, 3, 3);
    m->GoBack();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 1);
    EXPECT_EQ(pause->m_nEntries, 1);
}

TEST_F(EmptyTeam, NextServesTheTransferModes)
{
    struct Case {
        int mode, step, row;  // row: the cursor, -1 above the list
        int modeAfter, rowWord, screen;
    };
    const Case cases[] = {
        {1, 2, 4, 2, 4, 77},   // the chosen row goes back to the transfer screens
        {1, 2, -1, 2, 10, 77}, // a cursor above the list counts as row 10
        {1, 1, 4, 1, -5, 77},  // another step: nothing
        {0, 2, 4, 0, -5, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.step << " " << c.row);
        CTransferEmptyTeamMenu* m = Enter(c.mode, c.step);
        ASSERT_NE(m, nullptr);
        m->SetListPosition(0, c.row);
        m_f->m_nTransferRow = -5;
        m->GoNext();
        EXPECT_EQ(m_f->m_nTransferMode, c.modeAfter);
        EXPECT_EQ(m_f->m_nTransferRow, c.rowWord);
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.screen);
    }
}

TEST_F(EmptyTeam, ModeThirteenStartsAtTheFactoryRowAndNextOpensTheEditorList)
{
    struct Case {
        int row, first, cursor;
    };
    const Case cases[] = {{15, 5, 10}, {4, 0, 4}, {10, 0, 10}, {-3, 0, 0}, {99, 19, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        m_f->m_nTransferRow = c.row;
        CTransferEmptyTeamMenu* m = Enter(13, 0);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->m_bShowBack);
        EXPECT_EQ(m->m_nNextLabel, 0u);
        EXPECT_EQ(m->GetFirstRow(), c.first);
        EXPECT_EQ(m->GetRow(), c.cursor);
    }
    m_f->m_nTransferRow = 0;
    CTransferEmptyTeamMenu* m = Enter(13, 0);
    m->GoNext();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 69);
    EXPECT_EQ(m_f->m_nTransferMode, 0);
}

}  // namespace
