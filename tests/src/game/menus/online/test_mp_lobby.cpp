// The online lobby's screens through the menu factory: the main screen's
// lists and where they lead, each screen's next and back, the option rows,
// the rank list's paging and titles, the profile's box and the history's
// pages and record texts.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "src/game/Game.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/online/MPCreateMatchMenu.h"
#include "src/game/menus/online/MPLobbyCommon.h"
#include "src/game/menus/online/MPMatchHistoryMenu.h"
#include "src/game/menus/online/MPNewCreateMatchMenu.h"
#include "src/game/menus/online/MPOnlineMainMenu.h"
#include "src/game/menus/online/MPPlayerProfileMenu.h"
#include "src/game/menus/online/MPRankListMenu.h"
#include "src/game/menus/online/MPSearchConditionMenu.h"
#include "src/game/menus/online/MPZoneModeMenu.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// Adds nothing to EditorFixture. TEST_F takes its suite name from the class, so the empty subclass
// gives the lobby tests a suite of their own on the shared set-up.
class LobbyScreens : public EditorFixture {};

TEST(LobbyOptionRows, StepWrapsWithinTheRowAndRowsWithoutOptionsStay)
{
    // A row is a label index and an option count. A step wraps at both ends, so with four options
    // 3 + 1 gives 0 and 0 - 1 gives 3. A count of 0 leaves the index at 0 in either direction.
    struct Case {
        MPLobby::OptionRow row;
        int index, dir, expected;
    };
    const Case cases[] = {
        {{0, 4}, 0, 1, 1}, {{0, 4}, 3, 1, 0}, {{0, 4}, 0, -1, 3}, {{5, 3}, 2, -1, 1}, {{16, 0}, 0, 1, 0},
        {{16, 0}, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MPLobby::StepOption(c.row, c.index, c.dir), c.expected) << c.row.label << " " << c.index;
    // An option's text comes after its label's: 5 + 1 + 2 = 8. The last option of a row is
    // therefore at label + count, which is the sum the table check below bounds.
    EXPECT_EQ(MPLobby::OptionTextIndex({5, 3}, 2), 8);
    // With no options there is no text to name, and -1 says so.
    EXPECT_EQ(MPLobby::OptionTextIndex({16, 0}, 0), -1);
    // Every row of every table names texts inside its table.
    for (const auto& r : CMPCreateMatchMenu::kMPCreateMenuData)
        EXPECT_LE(r.label + r.count, 21);
}

// --- The main screen ----------------------------------------------------------------------

TEST_F(LobbyScreens, MainScreenEndsAnyLocalGameAndLeadsByListAndCursor)
{
    // The manager is created first so that its absence after Show proves that opening the lobby
    // removed it. Both the game's pointer and the menus' static copy must be null, or a menu could
    // still reach the ended game.
    m_game->InitializeMultiPlayerManager();
    ASSERT_NE(m_game->GetMultiPlayerManager(), nullptr);
    Show(CMPOnlineMainMenu::kScreenId);
    auto* lobby = Current<CMPOnlineMainMenu>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(m_game->GetMultiPlayerManager(), nullptr);
    EXPECT_EQ(CMenu::m_pMPManager, nullptr);
    EXPECT_EQ(lobby->GetState(), CMPOnlineMainMenu::OL_MAIN);
    EXPECT_EQ(lobby->m_nItemCount, 7);
    EXPECT_TRUE(lobby->m_bShowBack);

    // One row is one press of next with a list and a cursor set by hand. For example {0, 3, -1, 3}
    // stays on the screen but swaps list 0 for list 3, while {0, 2, 62, 0} opens screen 62.
    // newState is compared only when screen is -1.
    struct Case {
        int state, cursor;
        int screen;    // the screen opened, or -1 to stay
        int newState;  // the list shown when staying
    };
    const Case cases[] = {
        {0, 0, -1, 0}, {0, 1, -1, 0}, {0, 2, 62, 0}, {0, 3, -1, 3}, {0, 4, 68, 0}, {0, 5, -1, 0},
        {1, 0, -1, 1}, {1, 1, 61, 1}, {1, 2, 60, 1}, {2, 1, 61, 2}, {2, 2, 60, 2}, {3, 0, -1, 3},
    };
    // lobby was fetched once, before the loop, so the cases rely on the same menu object still
    // serving the screen after each Show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.cursor);
        Show(CMPOnlineMainMenu::kScreenId);
        // The recorder must be in place before GoNext opens the target. Cases that stay install
        // none.
        if (c.screen >= 0)
            RecordAt(c.screen);
        lobby->SetState(c.state);
        lobby->m_nCursor = c.cursor;
        lobby->GoNext();
        Settle();
        if (c.screen >= 0) {
            EXPECT_EQ(m_f->GetCurrentMenuId(), c.screen);
        } else {
            EXPECT_EQ(m_f->GetCurrentMenuId(), CMPOnlineMainMenu::kScreenId);
            EXPECT_EQ(lobby->GetState(), c.newState);
        }
        // Undone after every case so that a recorder doesn't carry over into the next one.
        RestoreScreens();
    }
}

TEST_F(LobbyScreens, MainScreenOpensTheOwnProfileAndBacksOutOfItsLists)
{
    Show(CMPOnlineMainMenu::kScreenId);
    auto* lobby = Current<CMPOnlineMainMenu>();
    ASSERT_NE(lobby, nullptr);
    // The profile item by a tap: the own profile.
    Show(CMPPlayerProfileMenu::kScreenId);
    // A player other than the own one is set beforehand, so the -1 read after the tap can only
    // come from the lobby resetting it.
    Current<CMPPlayerProfileMenu>()->SetPlayerIndex(4);
    Show(CMPOnlineMainMenu::kScreenId);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 2), CMPPlayerProfileMenu::kScreenId);
    EXPECT_EQ(Current<CMPPlayerProfileMenu>()->GetPlayerIndex(), -1);
    // Back from a sub-list shows the main list; from the main list the
    // confirmation opens with no flow.
    Show(CMPOnlineMainMenu::kScreenId);
    lobby->SetState(CMPOnlineMainMenu::OL_RANK);
    lobby->GoBack();
    EXPECT_EQ(lobby->GetState(), CMPOnlineMainMenu::OL_MAIN);
    // The recorder keeps the flow value the confirmation was opened with. The flow is set to 10
    // before the tap, so a recorded -1 shows that the back button cleared it instead of finding it
    // cleared.
    editortest::WordsRecorder* confirm = RecordAt(CMPOnlineMainMenu::kConfirmScreen);
    m_f->m_nFlow = 10;
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), CMPOnlineMainMenu::kConfirmScreen);
    EXPECT_EQ(confirm->m_words.flow, -1);
}

// --- Next and back of the other screens -------------------------------------------------

TEST_F(LobbyScreens, NextAndBackLeadWhereEachScreenSays)
{
    // Target 0 is a real screen, as in back from 66, so the tests below use target >= 0 and not a
    // plain truth check. A target of -1 expects the id to remain the case's own: next on 61 must
    // still read 61.
    struct Case {
        int screen;
        bool next;   // next, else back
        int target;  // -1: the screen stays
    };
    const Case cases[] = {
        {53, false, 51}, {54, false, 58}, {55, false, -1}, {56, false, -1}, {59, true, 58}, {59, false, 58},
        {60, false, -1}, {61, true, -1}, {61, false, -1}, {62, false, 58}, {63, true, -1}, {63, false, -1},
        {64, true, -1}, {64, false, -1}, {65, false, 53}, {66, true, -1}, {66, false, 0}, {67, false, -1},
        {68, true, 58}, {68, false, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + (c.next ? " next" : " back"));
        if (c.target >= 0)
            RecordAt(c.target);
        Show(c.screen);
        // Next and back are called through the base class, so one table can serve screens of
        // different types.
        CMenu* m = m_f->GetCurrentMenu();
        ASSERT_NE(m, nullptr);
        if (c.next)
            m->GoNext();
        else
            m->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target >= 0 ? c.target : c.screen);
        RestoreScreens();
    }
}

TEST_F(LobbyScreens, RankListBackShowsTheLobbysRankList)
{
    Show(CMPRankListMenu::kScreenId);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), CMPOnlineMainMenu::kScreenId);
    // The main list and the rank list share one screen id, so the id alone can't tell which is
    // shown. The state and the item count, 6 against the main list's 7, do.
    auto* lobby = Current<CMPOnlineMainMenu>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetState(), CMPOnlineMainMenu::OL_RANK);
    EXPECT_EQ(lobby->m_nItemCount, 6);
}

TEST_F(LobbyScreens, ZoneChoiceWaitsOnTheFirstAndOpensTheRanksOnTheSecond)
{
    Show(CMPZoneModeMenu::kScreenId);
    auto* zone = Current<CMPZoneModeMenu>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), CMPZoneModeMenu::kScreenId);
    EXPECT_TRUE(zone->IsWaitBoxShown());
    // Installed only now, as the first choice is expected to open nothing. Showing the zone screen
    // again must also clear the wait box left by that choice.
    RecordAt(CMPRankListMenu::kScreenId);
    Show(CMPZoneModeMenu::kScreenId);
    EXPECT_FALSE(zone->IsWaitBoxShown());
    EXPECT_EQ(TapRect(TOUCH_ITEM, 1), CMPRankListMenu::kScreenId);
}

// --- Screen details ----------------------------------------------------------------------

TEST_F(LobbyScreens, RankListPagesBySevenNeverAboveTheTopAndTitlesByCursor)
{
    Show(CMPRankListMenu::kScreenId);
    auto* ranks = Current<CMPRankListMenu>();
    ASSERT_NE(ranks, nullptr);
    EXPECT_EQ(ranks->GetFirstRow(), 0);
    // Two pages down go 0, 7, 14 and one up gives 7. Of the two further ups the first reaches 0
    // and the second must stay there instead of going to -7.
    TapRect(TOUCH_PAGE_DOWN, 0);
    TapRect(TOUCH_PAGE_DOWN, 0);
    EXPECT_EQ(ranks->GetFirstRow(), 14);
    TapRect(TOUCH_PAGE_UP, 0);
    EXPECT_EQ(ranks->GetFirstRow(), 7);
    TapRect(TOUCH_PAGE_UP, 0);
    TapRect(TOUCH_PAGE_UP, 0);
    EXPECT_EQ(ranks->GetFirstRow(), 0);
    // Slots 0 to 5 belong to the cursors of the same number, and slot 6 holds the title for cursor
    // -1. That title is the same as for cursor 5.
    const int titles[] = {2027, 2026, 2025, 2024, 2023, 2368, 2368};
    for (int c = -1; c < 6; ++c)
        EXPECT_EQ(CMPRankListMenu::TitleTextId(c), titles[c < 0 ? 6 : c]) << c;
}

TEST_F(LobbyScreens, OptionRowsStepByTouchAndTheNewMatchHidesItsButtonsOnce)
{
    Show(CMPNewCreateMatchMenu::kScreenId);
    auto* create = Current<CMPNewCreateMatchMenu>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->GetOption(0), 0);
    EXPECT_EQ(create->GetOption(1), 2);
    EXPECT_TRUE(create->m_bShowBack);
    TapRect(TOUCH_RIGHT, 1);
    EXPECT_EQ(create->GetOption(1), 0);  // wrapped past the third
    // Row 0 starts at 0, so a step left wraps to 3, the last of its four options.
    TapRect(TOUCH_LEFT, 0);
    EXPECT_EQ(create->GetOption(0), 3);
    create->GoNext();
    EXPECT_FALSE(create->m_bShowNext);
    EXPECT_FALSE(create->m_bShowBack);

    Show(CMPSearchConditionMenu::kScreenId);
    auto* search = Current<CMPSearchConditionMenu>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->m_bShowNext && search->m_bShowBack);
    for (int i = 0; i < 6; ++i)
        TapRect(TOUCH_RIGHT, 0);
    EXPECT_EQ(search->GetOption(0), 1);  // five options: six steps come round to one

    Show(CMPCreateMatchMenu::kScreenId);
    auto* room = Current<CMPCreateMatchMenu>();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(CMPCreateMatchMenu::MayEdit());
    TapRect(TOUCH_RIGHT, 4);  // a row without options
    EXPECT_EQ(room->GetOption(4), 0);
    TapRect(TOUCH_LEFT, 7);
    EXPECT_EQ(room->GetOption(7), 1);
    // Next keeps the room screen open and puts it into its waiting state, so the id alone would
    // not show that the press had worked.
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), CMPCreateMatchMenu::kScreenId);
    EXPECT_TRUE(room->IsWaiting());
}

TEST_F(LobbyScreens, OwnProfileBoxIsActiveOnItsItemUntilNext)
{
    Show(CMPPlayerProfileMenu::kScreenId);
    auto* profile = Current<CMPPlayerProfileMenu>();
    ASSERT_NE(profile, nullptr);
    // Index -1 stands for the own profile. The box needs both that and the cursor on item 0, and
    // its state is read after a Frame each time something changes.
    profile->SetPlayerIndex(-1);
    profile->m_nCursor = 0;
    Frame();
    ASSERT_NE(profile->GetEditBox(), nullptr);
    EXPECT_TRUE(profile->GetEditBox()->IsActive());
    profile->GoNext();
    Frame();
    EXPECT_FALSE(profile->GetEditBox()->IsActive());
    // Another player's profile keeps the box inactive.
    Show(CMPPlayerProfileMenu::kScreenId);
    // The cursor is on item 0 again, as in the active case, so here the player index is what keeps
    // the box inactive.
    profile->SetPlayerIndex(3);
    profile->m_nCursor = 0;
    Frame();
    EXPECT_FALSE(profile->GetEditBox()->IsActive());
}

TEST_F(LobbyScreens, HistoryPagesWithinTwentyAndFormatsItsRecords)
{
    Show(CMPMatchHistoryMenu::kScreenId);
    auto* history = Current<CMPMatchHistoryMenu>();
    ASSERT_NE(history, nullptr);
    // More presses than there are pages, to show that paging stops at the ends. If it wrapped at
    // twenty, 25 presses would end on page 5 and not 19.
    for (int i = 0; i < 25; ++i)
        history->OnItemPageDown();
    EXPECT_EQ(history->GetPage(), 19);
    for (int i = 0; i < 25; ++i)
        history->OnItemPageUp();
    EXPECT_EQ(history->GetPage(), 0);

    CMPMatchHistoryMenu::MatchRecord r;
    std::memset(&r, 0, sizeof r);
    struct tm t;
    std::memset(&t, 0, sizeof t);
    // struct tm counts years from 1900 and months from 0, so 110 and 5 mean June 2010, printed as
    // 2010/06.
    t.tm_year = 2010 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    // A negative value lets mktime work out whether daylight saving applies. A fixed 0 or 1 could
    // shift the hour in some time zones. mktime reads the fields as local time, so 09:05 comes
    // back only if the formatting converts to local time too.
    t.tm_isdst = -1;
    r.time = mktime(&t);
    r.score[0] = 3;
    r.score[1] = 12;
    char text[64];
    CMPMatchHistoryMenu::FormatScore(r, text, sizeof text);
    EXPECT_STREQ(text, "3 : 12");
    CMPMatchHistoryMenu::FormatDate(r, text, sizeof text);
    EXPECT_STREQ(text, "2010/06/07 09:05");
    // A present record with names filling their fields and a team id out
    // of range is drawn without reading past either.
    std::memset(r.name, 'x', sizeof r.name);
    r.team[0] = 5;
    r.team[1] = 99999;
    // Filling the record isn't enough: the flag of the same slot marks it as present. No
    // expectation follows the Frame, so the check is that drawing such a record completes.
    history->m_records[0] = r;
    history->m_bPresent[0] = true;
    Frame();
    history->m_bPresent[0] = false;
}

}  // namespace
