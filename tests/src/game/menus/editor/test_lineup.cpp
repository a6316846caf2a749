// The line-up editor (screen 71) driven through the menu factory: the list
// window, marking and swapping rows, leaving with and without changes, the
// keep-changes popup (keep rewrites the roster with the shirt numbers and
// writes the save file; discard restores the order found on entry), and the
// switch order that the match set-up seeds.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <algorithm>
#include <vector>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"

namespace {

using editortest::EditorFixture;
using editortest::WordsRecorder;

class Lineup : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_NE(Store(), nullptr);
        // The club with the longest list.
        for (int team = 74; team < CMenuFactory::kTeamCount; ++team)
            if (CDataBase::GetTeamPlayerCount(team) > CDataBase::GetTeamPlayerCount(m_team))
                m_team = team;
        ASSERT_GE(CDataBase::GetTeamPlayerCount(m_team), 21);
        SeedSetup([](int k) { return k; });
    }
    CTournament* Store() { return CTournament::GetTournament(); }
    _NewMatchInfo* MatchSetup() { return m_game->GetAIManager()->GetDevice()->GetMatchInfo(); }
    // Writes the controlled side's 30 line-up slots of the match set-up.
    template <class F>
    void SeedSetup(F slot)
    {
        const int side = CMenu::GetTeamIDInCurrentState();
        for (int k = 0; k < _NewMatchInfo::kSlots; ++k)
            MatchSetup()->m_LineUp[side][k].m_nSlot = (uint8_t)slot(k);
    }
    CTransferLineupMenu* Enter(int team)
    {
        m_f->m_nLineupTeamId = team;
        Show(71);
        CTransferLineupMenu* m = Current<CTransferLineupMenu>();
        EXPECT_NE(m, nullptr);
        return m;
    }
    std::vector<int> Ids(int team)
    {
        std::vector<int> v;
        for (int k = 0; k < CDataBase::GetTeamPlayerCount(team); ++k)
            v.push_back(Store()->GetTeamMemberIndex(team, k));
        return v;
    }
    std::vector<int> Shirts(int team)
    {
        std::vector<int> v;
        for (int k = 0; k < CDataBase::GetTeamPlayerCount(team); ++k)
            v.push_back(Store()->GetTeamMemberNumber(team, k));
        return v;
    }
    std::vector<int> Order(int n) { return std::vector<int>(m_f->m_nSwitchOrder, m_f->m_nSwitchOrder + n); }
    static std::vector<int> Identity(int n)
    {
        std::vector<int> v(n);
        for (int k = 0; k < n; ++k)
            v[k] = k;
        return v;
    }
    // Marks absolute row `a` and swaps it with absolute row `b` by next.
    void Swap(CTransferLineupMenu* m, int a, int b)
    {
        const int window = m->WindowSize();
        m->SetListPosition(std::max(0, a - window + 1), a - std::max(0, a - window + 1));
        m->GoNext();
        ASSERT_EQ(m->GetMarkedRow(), a);
        m->SetListPosition(std::max(0, b - window + 1), b - std::max(0, b - window + 1));
        m->GoNext();
        ASSERT_EQ(m->GetMarkedRow(), -1);
    }

    int m_team = 74;
};

TEST_F(Lineup, EntryLoadsTheEditedTeamAndItsFormationAndResetsTheList)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    const int count = CDataBase::GetTeamPlayerCount(m_team);
    EXPECT_EQ(m->GetTeamId(), m_team);
    EXPECT_EQ(m->GetPlayerCount(), count);
    _TeamDataBase info{};
    CDataBase::LoadTeamInfo(m_team, &info);
    EXPECT_EQ(m->GetFormation(), info.Formation());
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ((int)m->GetPlayer(k).PlayerID(), (int)(int16_t)Store()->GetTeamMemberIndex(m_team, k));
        EXPECT_EQ((int)m->GetPlayer(k).data[_PlayerDataBase::kShirtNumber], Store()->GetTeamMemberNumber(m_team, k));
    }
    EXPECT_EQ(Order(count), Identity(count));
    EXPECT_EQ(m->GetFirstRow(), 0);
    EXPECT_EQ(m->GetRow(), 0);
    EXPECT_EQ(m->GetMarkedRow(), -1);
    EXPECT_EQ(m->GetPendingRow(), -1);
    EXPECT_FALSE(m->IsChanged());
    EXPECT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupNone);
    EXPECT_TRUE(m->m_bShowBack);
    EXPECT_TRUE(m->m_bShowNext);
    EXPECT_EQ(m->m_nTouchVariant, 0);
    EXPECT_EQ(m->m_nItemCount, 2);
    // The chart shows the player under the cursor.
    EXPECT_EQ(m->GetChart().m_values[0], (int)m->GetPlayer(0).data[29]);
    EXPECT_EQ(m->GetChart().m_values[1], (int)m->GetPlayer(0).data[24]);
}

TEST_F(Lineup, MarkingMovesTheCursorOnOrBackFromRowTwenty)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    const int count = m->GetPlayerCount();
    const int window = m->WindowSize();
    struct Case {
        int row;     // absolute row marked
        int cursor;  // absolute cursor row afterwards
    };
    const Case cases[] = {{0, 1}, {5, 6}, {9, 10}, {10, 11}, {19, 20}, {20, 19}};
    for (const Case& c : cases) {
        if (c.row >= count)
            continue;
        SCOPED_TRACE(c.row);
        Show(0);
        m = Enter(m_team);
        const int first = std::max(0, c.row - window + 1);
        m->SetListPosition(first, c.row - first);
        m->GoNext();
        EXPECT_EQ(m->GetMarkedRow(), c.row);
        EXPECT_EQ(m->GetPendingRow(), c.row);
        EXPECT_EQ(m->m_nNextLabel, 3u);
        EXPECT_EQ(m->GetFirstRow() + m->GetRow(), c.cursor);
        EXPECT_GE(m->GetRow(), 0);
        EXPECT_LT(m->GetRow(), window);
        EXPECT_EQ(Order(count), Identity(count)) << "a mark alone changes nothing";
    }
}

TEST_F(Lineup, TheCursorSkipsThePendingRowAndTheWindowStopsAtTheLastPlayer)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    const int count = m->GetPlayerCount();
    const int window = m->WindowSize();
    m->SetListPosition(0, 2);
    m->GoNext();  // marks row 2, the cursor goes to row 3
    ASSERT_EQ(m->GetRow(), 3);
    m->OnItemMoveUp();  // over the pending row 2
    EXPECT_EQ(m->GetRow(), 1);
    m->OnItemMoveDown();
    EXPECT_EQ(m->GetRow(), 3);
    for (int i = 0; i < 2 * count; ++i)
        m->OnItemMoveDown();
    EXPECT_EQ(m->GetFirstRow(), count - window);
    EXPECT_EQ(m->GetRow(), window - 1);
    for (int i = 0; i < 2 * count; ++i)
        m->OnItemMoveUp();
    EXPECT_EQ(m->GetFirstRow(), 0);
    EXPECT_EQ(m->GetRow(), 0);
}

TEST_F(Lineup, NextOnThePartnerSwapsAndBackWithAMarkOnlyCancels)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    const int count = m->GetPlayerCount();
    std::vector<int> expected = Identity(count);
    m->SetListPosition(0, 3);
    m->GoNext();
    m->GoBack();  // cancels the mark of row 3
    EXPECT_EQ(m_f->GetCurrentMenuId(), 71);
    EXPECT_EQ(m->GetMarkedRow(), -1);
    EXPECT_EQ(m->GetPendingRow(), -1);
    EXPECT_EQ(m->GetFirstRow() + m->GetRow(), 3);
    EXPECT_EQ(m->m_nNextLabel, 1u);
    EXPECT_FALSE(m->IsChanged());
    EXPECT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupNone);
    EXPECT_EQ(Order(count), expected);
    // Mark row 0; the cursor moves to row 1; next swaps them.
    m->SetListPosition(0, 0);
    m->GoNext();
    EXPECT_EQ(m->GetRow(), 1);
    m->GoNext();
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(Order(count), expected);
    EXPECT_TRUE(m->IsChanged());
    EXPECT_EQ(m->GetPendingRow(), -1);
    EXPECT_EQ(m->m_nNextLabel, 1u);
    // A press on the marked row itself only clears the mark, yet counts as a change.
    Show(0);
    m = Enter(m_team);
    m->SetListPosition(0, 4);
    m->GoNext();
    m->SetListPosition(0, 4);
    m->GoNext();
    EXPECT_EQ(Order(count), Identity(count));
    EXPECT_TRUE(m->IsChanged());
}

// A cancelled mark whose row has scrolled out of the window puts the window
// back on it; the cursor never stays above the window, and a press there
// (which once called next, which pressed again without end) does nothing.
TEST_F(Lineup, CancelBringsTheMarkedRowBackIntoTheWindow)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    const int count = m->GetPlayerCount();
    m->SetListPosition(0, 0);
    m->GoNext();
    for (int i = 0; i < count; ++i)
        m->OnItemMoveDown();
    ASSERT_GT(m->GetFirstRow(), 0);
    m->GoBack();
    EXPECT_EQ(m->GetFirstRow(), 0);
    EXPECT_EQ(m->GetRow(), 0);
    EXPECT_EQ(m->GetMarkedRow(), -1);
    // The same with the mark below the window.
    m->SetListPosition(count - m->WindowSize(), m->WindowSize() - 1);
    m->GoNext();
    const int marked = m->GetMarkedRow();
    for (int i = 0; i < count; ++i)
        m->OnItemMoveUp();
    m->GoBack();
    EXPECT_EQ(m->GetFirstRow() + m->GetRow(), marked);
    EXPECT_GE(m->GetRow(), 0);
    EXPECT_LT(m->GetRow(), m->WindowSize());
    // A cursor of -1 is no row.
    m->SetListPosition(0, -1);
    m->OnItemPressed();
    m->GoNext();
    EXPECT_EQ(m->GetMarkedRow(), -1);
    EXPECT_EQ(m->GetPendingRow(), -1);
    EXPECT_EQ(Order(count), Identity(count));
}

// A team the window holds whole: the first row stays 0.
TEST_F(Lineup, AShortListNeverScrollsAboveItsFirstRow)
{
    STeamExDatabase* rec = CDataBase::GetTeamInfo((unsigned short)m_team);
    const uint8_t kept = rec->data[STeamExDatabase::kPlayerCount];
    rec->data[STeamExDatabase::kPlayerCount] = 8;
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetPlayerCount(), 8);
    for (int i = 0; i < 20; ++i) {
        m->OnItemMoveDown();
        EXPECT_EQ(m->GetFirstRow(), 0);
    }
    for (int i = 0; i < 20; ++i) {
        m->OnItemMoveUp();
        EXPECT_EQ(m->GetFirstRow(), 0);
    }
    rec->data[STeamExDatabase::kPlayerCount] = kept;
}

TEST_F(Lineup, BackWithChangesAsksAndDiscardRestoresTheOrderFoundOnEntry)
{
    WordsRecorder* picker = RecordAt(16);
    // The order the screen finds on entry beyond the team's list is kept.
    const int count = CDataBase::GetTeamPlayerCount(m_team);
    for (int k = count; k < CTransferLineupMenu::kMaxRows; ++k)
        m_f->m_nSwitchOrder[k] = 29 - k;
    const std::vector<int> found = Order(CTransferLineupMenu::kMaxRows);
    const std::vector<int> ids = Ids(m_team);
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    Swap(m, 0, 5);
    m->GoBack();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 71);
    EXPECT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupOpen);
    EXPECT_FALSE(m->m_bShowBack);
    EXPECT_FALSE(m->m_bShowNext);
    EXPECT_EQ(m->m_nCursor, -1);
    EXPECT_EQ(m->m_nTouchVariant, 1);
    // The discard button, tapped.
    m_f->m_nFlow = -1;
    EXPECT_EQ(TapRect(TOUCH_ITEM, CTransferLineupMenu::kButtonDiscard, 1), 16);
    EXPECT_EQ(picker->m_words.flow, 38);
    EXPECT_EQ(Order(CTransferLineupMenu::kMaxRows), found);
    EXPECT_EQ(Ids(m_team), ids) << "discarding wrote the roster";
}

TEST_F(Lineup, BackWithoutChangesReturnsToTheTeamPickerAndStoresNothing)
{
    WordsRecorder* picker = RecordAt(16);
    const std::vector<int> ids = Ids(m_team);
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    m->GoBack();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    EXPECT_EQ(picker->m_words.flow, 38);
    EXPECT_EQ(Ids(m_team), ids);
}

TEST_F(Lineup, KeepRewritesTheRosterWithShirtNumbersAndReachesTheSaveFile)
{
    const std::vector<int> ids = Ids(m_team), shirts = Shirts(m_team);
    const int count = (int)ids.size();
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    std::vector<int> order = Identity(count);
    Swap(m, 0, 1);
    std::swap(order[0], order[1]);
    Swap(m, 3, count - 1);
    std::swap(order[3], order[count - 1]);
    Swap(m, 10, 12);
    std::swap(order[10], order[12]);
    m->GoBack();
    ASSERT_EQ(m->GetPopup(), (int)CTransferLineupMenu::kPopupOpen);
    EXPECT_EQ(TapRect(TOUCH_ITEM, CTransferLineupMenu::kButtonKeep, 1), 112);
    std::vector<int> wantIds(count), wantShirts(count);
    for (int k = 0; k < count; ++k) {
        wantIds[k] = ids[order[k]];
        wantShirts[k] = shirts[order[k]];
    }
    EXPECT_EQ(Ids(m_team), wantIds);
    EXPECT_EQ(Shirts(m_team), wantShirts);
    // The next visit starts from the identity order.
    EXPECT_EQ(Order(CTransferLineupMenu::kMaxRows), Identity(CTransferLineupMenu::kMaxRows));
    const int side = CMenu::GetTeamIDInCurrentState();
    for (int k = 0; k < _NewMatchInfo::kSlots; ++k)
        EXPECT_EQ((int)MatchSetup()->m_LineUp[side][k].m_nSlot, k);
    // The save file holds the new list: the database files give the old one
    // back, loading the save gives the new one.
    ASSERT_TRUE(Store()->LoadDBFromPak(true));
    ASSERT_EQ(Ids(m_team), ids);
    ASSERT_TRUE(Store()->Load());
    EXPECT_EQ(Ids(m_team), wantIds);
    EXPECT_EQ(Shirts(m_team), wantShirts);
    // The line-up of the next visit shows the kept order.
    m = Enter(m_team);
    for (int k = 0; k < count; ++k)
        EXPECT_EQ((int)(uint16_t)m->GetPlayer(k).PlayerID(), wantIds[k]) << k;
}

// The match set-up's slots belong to the side the user controls, not to the
// edited team: an order that is not one of the team's players starts again
// from the team's own order, and keeping never writes a player twice.
TEST_F(Lineup, ASeededOrderThatIsNoPermutationIsReset)
{
    const std::vector<int> ids = Ids(m_team);
    const int count = (int)ids.size();
    struct Case {
        const char* what;
        int (*slot)(int);
    };
    const Case cases[] = {
        {"all zero", [](int) { return 0; }},
        {"beyond the list", [](int k) { return k + 5; }},
        {"negative", [](int k) { return k == 2 ? 0xF0 : k; }},
        {"a duplicate", [](int k) { return k == 7 ? 3 : k; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0);  // the title sets up a fresh match
        SeedSetup(c.slot);
        CTransferLineupMenu* m = Enter(m_team);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Order(count), Identity(count));
        Swap(m, 0, 2);
        m->GoBack();
        TapRect(TOUCH_ITEM, CTransferLineupMenu::kButtonKeep, 1);
        std::vector<int> now = Ids(m_team), sortedNow = now, sortedIds = ids;
        std::sort(sortedNow.begin(), sortedNow.end());
        std::sort(sortedIds.begin(), sortedIds.end());
        EXPECT_EQ(sortedNow, sortedIds) << "the roster lost or doubled a player";
    }
    // A permutation from the set-up is shown as it is.
    Show(0);
    SeedSetup([](int k) { return k == 0 ? 1 : k == 1 ? 0 : k; });
    Enter(m_team);
    std::vector<int> want = Identity(count);
    std::swap(want[0], want[1]);
    EXPECT_EQ(Order(count), want);
    // The order in the factory spoilt after entry is checked again on keep.
    Show(0);
    SeedSetup([](int k) { return k; });
    CTransferLineupMenu* m = Enter(m_team);
    const std::vector<int> before = Ids(m_team);
    Swap(m, 0, 1);
    m_f->m_nSwitchOrder[4] = m_f->m_nSwitchOrder[5];
    m->GoBack();
    TapRect(TOUCH_ITEM, CTransferLineupMenu::kButtonKeep, 1);
    EXPECT_EQ(Ids(m_team), before);
}

// Dragging in the list moves the cursor one row per 14 pixels; the panel
// switch flips the board and the card after ten frames.
TEST_F(Lineup, ListDragAndPanelSwitch)
{
    CTransferLineupMenu* m = Enter(m_team);
    ASSERT_NE(m, nullptr);
    Touch(EngineObjects::TOUCH_BEGAN, 200, 150);
    Frame();
    for (int y = 150; y <= 150 + 14 * 3; y += 14) {
        Touch(EngineObjects::TOUCH_MOVED, 200, y);
        Frame();
    }
    Touch(EngineObjects::TOUCH_ENDED, 200, 192);
    Frame();
    EXPECT_EQ(m->GetRow(), 3);
    const bool board = m->IsBoardShown();
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_PAGE_DOWN, 0, x, y));
    Touch(EngineObjects::TOUCH_BEGAN, x, y);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, x, y);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_NE(m->IsBoardShown(), board);
    EXPECT_EQ(m->GetCardPage(), 0);
    m->OnItemMoveRight();
    EXPECT_EQ(m->GetCardPage(), 1);
    m->OnItemMoveLeft();
    m->OnItemMoveLeft();
    EXPECT_EQ(m->GetCardPage(), 2);
}

// The team id comes from the factory word the team picker leaves; ids the
// database does not hold show a list within the squad size and keep nothing
// that is not the team's.
TEST_F(Lineup, TeamIdsOutsideTheDatabaseStayWithinTheSquad)
{
    for (int team : {-1, 406, 449, 60000}) {
        SCOPED_TRACE(team);
        Show(0);
        CTransferLineupMenu* m = Enter(team);
        ASSERT_NE(m, nullptr);
        EXPECT_GE(m->GetPlayerCount(), 0);
        EXPECT_LE(m->GetPlayerCount(), (int)CTransferLineupMenu::kMaxRows);
        Frame();
        m->GoNext();
        m->OnItemMoveDown();
        m->GoNext();
        Frame();
        m->GoBack();
        if (m->GetPopup() == CTransferLineupMenu::kPopupOpen)
            TapRect(TOUCH_ITEM, CTransferLineupMenu::kButtonKeep, 1);
    }
}

TEST_F(Lineup, AOnePlayerCareerHidesNextOnEntry)
{
    struct Case {
        int type;
        bool next;
    };
    for (const Case& c : {Case{19, false}, Case{7, true}, Case{18, true}}) {
        SCOPED_TRACE(c.type);
        Show(0);  // the title leaves any competition
        Store()->EnterTournament(c.type);
        CTransferLineupMenu* m = Enter(m_team);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_bShowNext, c.next);
        Store()->SetInTournament(false);
    }
}

TEST_F(Lineup, AbilityColoursByValue)
{
    const struct {
        int value;
        unsigned colour;
    } cases[] = {{99, 0xFFB10000}, {95, 0xFFB10000}, {94, 0xFFEB3434}, {90, 0xFFEB3434}, {89, 0xFFE76B11},
                 {80, 0xFFE76B11}, {79, 0xFF00A000}, {70, 0xFF00A000}, {69, 0xFFFFFFFF}, {0, 0xFFFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(CTransferLineupMenu::AbilityColour(c.value), c.colour) << c.value;
}

}  // namespace
