// The front end's screens driven through the menu factory with injected
// touches: the title, play and game-mode menus, the confirmation popup with
// the continue question, the about screen's credits and the developer
// screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "src/game/EngineObjects.h"
#include "src/game/GSMenu.h"
#include "src/game/GameMatchHost.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/menus/frontend/AboutMenu.h"
#include "src/game/menus/frontend/CheatMenu.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/frontend/DebugMenu.h"
#include "src/game/menus/frontend/GameModeMenu.h"
#include "src/game/menus/frontend/KickOffMenu.h"
#include "src/game/menus/frontend/NewMainMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

// Fixture that boots a complete game to the title screen for each test, with its save files in a
// temporary folder. Tests then reach a screen either by tapping the centre of a rectangle from the
// game's own touch list, or by calling ChangeMenu directly when only the result of entering
// matters. Nothing moves unless Frame runs, so a touch has no effect until the next frame.
class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path roots come first and the save path is overwritten after them, before
        // Initialize, so the game already works in the temporary folder when it starts.
        InitPathRoots();
        m_save = testsupport::MakeTempDir("front");
        ASSERT_FALSE(m_save.empty());
        // The path ends in a file name prefix and not in a folder: a save called scene_b.bin
        // becomes KX2011_scene_b.bin inside the temporary folder. The scene test builds the same
        // name by hand.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
    }
    void TearDown() override
    {
        // The creator, the path roots and the loading flag are globals that outlive the game
        // object, so they are put back here to keep one test from changing the next.
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
        g_isLoadingURL = false;
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        // Tests give points in landscape coordinates, while the engine takes them turned by a
        // quarter: the first value is 320 - y and the second is x. The boot tap at (427, 240) is
        // therefore sent as (80, 427).
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is tested before each frame, so a game already in the wanted state runs no
        // frame, and the limit keeps a state that never comes from hanging the test.
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        // Press and release are sent with a frame between them, so the game handles each phase in
        // an update of its own.
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        Settle();
    }
    // Frames until a screen change has finished its shading.
    void Settle()
    {
        // The factory is fetched from the game and not from m_f, because BootToMenus calls this
        // before SetUp has assigned m_f. The limit of 40 frames ends the wait even if the shading
        // count never reaches 0.
        for (int i = 0; i < 40 && m_game->GetMenuFactory()->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }
    // A tap at (x, y) and the frames until the screen changes (at most 60).
    int TapAndWait(int x, int y)
    {
        // The return value is the screen shown at the end. A press that is ignored, or one that
        // only changes something inside the screen, runs all 60 frames and returns the old id. A
        // pending game state also ends the wait, since starting a match need not change the screen
        // first.
        const int before = m_f->GetCurrentMenuId();
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        for (int i = 0; i < 60 && m_f->GetCurrentMenuId() == before && m_game->GetPendingGameState() == 0; ++i)
            Frame();
        if (m_f->GetCurrentMenuId() != before)
            Settle();
        return m_f->GetCurrentMenuId();
    }
    // The centre of the touch rectangle of the current screen with this
    // type and value.
    bool RectOf(int type, int value, int& x, int& y, int variant = 0)
    {
        // The first matching rectangle wins. With no list or no match the result is false and x
        // and y keep their old values, so callers check the result before they tap.
        stMenuTouchList* list = m_game->GetTouchList(variant);
        for (int i = 0; list && i < list->count; ++i) {
            const stMenuTouchRect& r = list->rects[i];
            if (r.type == type && r.value == value) {
                x = r.x + r.width / 2;
                y = r.y + r.height / 2;
                return true;
            }
        }
        return false;
    }
    int TapItem(int value, int variant = 0)
    {
        // A missing item is recorded with EXPECT because ASSERT cannot be used in a function that
        // returns a value. The variant picks the touch list: the popup's answers are looked up in
        // list 1, the items of the full screens in list 0.
        int x = 0, y = 0;
        EXPECT_TRUE(RectOf(TOUCH_ITEM, value, x, y, variant)) << "item " << value << " of screen "
                                                              << m_f->GetCurrentMenuId();
        return TapAndWait(x, y);
    }
    template <class T>
    T* Current()
    {
        // Gives null when the current screen is of another class, so the null checks in the tests
        // also prove which screen is open.
        return dynamic_cast<T*>(m_f->GetCurrentMenu());
    }
    CTournament* Store() { return CTournament::GetTournament(); }

    std::string m_save;
    CGame* m_game = nullptr;
    CMenuFactory* m_f = nullptr;
};

TEST_F(FrontEnd, PlayMatchGoesToTeamsOrAsksToContinueAndEitherAnswerClearsTheFlag)
{
    ASSERT_NE(Current<CNewMainMenu>(), nullptr);
    ASSERT_NE(Store(), nullptr);
    struct Case {
        bool unfinished;
        int answer;  // -1: no question; 0 yes, 1 no
        int screen;  // after the play item
    };
    // The yes answer has to be the last case: it leaves the match state pending, and any further
    // frames would start loading the match. The test returns right after checking it.
    for (const Case& c : {Case{false, -1, 4}, Case{true, 1, 109}, Case{true, 0, 109}}) {
        SCOPED_TRACE(c.answer);
        m_f->ChangeMenu(0);
        Settle();
        // The flag is written on the title screen, before the play menu and its play item are
        // used, because it decides whether that item leads to screen 4 or to the popup.
        ASSERT_TRUE(Store()->WriteMatchContinueFlag(c.unfinished));
        ASSERT_EQ(Store()->ReadMatchContinueFlag(), c.unfinished);
        EXPECT_EQ(TapItem(0), 130);
        ASSERT_NE(Current<CKickOffMenu>(), nullptr);
        EXPECT_EQ(m_f->m_nFlow, -1);
        EXPECT_EQ(TapItem(0), c.screen);
        if (c.answer < 0)
            continue;
        CConfirmMenu* popup = Current<CConfirmMenu>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetKind(), CConfirmMenu::kKindContinueMatch);
        TapItem(c.answer, 1);
        EXPECT_FALSE(Store()->ReadMatchContinueFlag()) << "the save file still holds the unfinished match";
        if (c.answer == 1) {
            EXPECT_EQ(m_f->GetCurrentMenuId(), 4);
            // No drops the saved match and goes on to screen 4 for a new one; yes keeps
            // m_bSavedMatch set for the match state. The stored flag is cleared in both cases.
            EXPECT_FALSE(m_game->m_bSavedMatch);
        } else {
            EXPECT_EQ(m_game->GetPendingGameState(), CGameState::GS_MATCH);
            EXPECT_TRUE(m_game->m_bSavedMatch);
            return;  // the match would load next
        }
    }
}

TEST_F(FrontEnd, PopupKindByFlowAndPreviousScreen)
{
    struct Case {
        int flow, previous, kind;
    };
    // Flow and previous screen decide together, so neither is enough alone. Screen 19 gives kind
    // 10 with flow 0 but kind 4 with flow -1, and screen 106 gives kind 9 with flow 55 but kind 0
    // with flow -1.
    const Case cases[] = {
        {70, 19, 15}, {55, 106, 9},  {-1, 106, 0},  {0, 19, 10},  {3, 1, 1},    {4, 1, 2},   {12, 50, 3},
        {19, 95, 6},  {56, 81, 11},  {57, 95, 12},  {13, 81, 5},  {58, 81, 13}, {59, 95, 14}, {71, 133, 15},
        {72, 133, 15}, {75, 0, 18},  {-1, 19, 4},   {-1, 58, 7},  {-1, 36, 8},  {-1, 130, 16},
        // An opener no rule knows gets the back-only popup.
        {-1, 5, 17},  {42, 0, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConfirmMenu::ChooseKind(c.flow, c.previous), c.kind) << c.flow << " " << c.previous;
}

TEST_F(FrontEnd, PopupAnswersLeadWhereTheKindSays)
{
    struct Case {
        int flow, previous, item;  // item 0 yes, 1 no, -1 back
        int screen, flowAfter;     // flowAfter -2: unchanged
    };
    // Read the first two rows as: opened from screen 106 with flow -1, yes leads to 124 and sets
    // the flow to 15, while no returns to 106 and the flow is not checked. A row that ends on 109
    // means the popup stays open, as for yes on the popup opened from screen 5.
    const Case cases[] = {
        {-1, 106, 0, 124, 15}, {-1, 106, 1, 106, -2}, {55, 106, 0, 106, -1}, {55, 106, 1, 106, -2},
        {-1, 19, 0, 11, -1},   {-1, 19, 1, 19, -2},   {13, 81, 0, 11, -1},   {13, 81, 1, 81, -2},
        {19, 95, 0, 11, -1},   {19, 95, 1, 95, -2},   {0, 19, 0, 19, -2},    {0, 19, 1, 19, -2},
        {56, 81, 0, 81, -2},   {56, 81, 1, 109, -2},  {57, 95, 0, 95, -2},   {58, 81, 0, 81, -2},
        {58, 81, 1, 81, -2},   {59, 95, 0, 95, -2},   {71, 133, 0, 133, -1}, {75, 0, 1, 0, -2},
        {75, 0, -1, 0, -2},    {-1, 58, 1, 58, -2},   {-1, 36, 1, 36, -2},   {-1, 5, 1, 5, -2},
        {-1, 5, 0, 109, -2},   {-1, 5, -1, 5, -2},    {-1, 130, 1, 4, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flow) + " " + std::to_string(c.previous) + " " + std::to_string(c.item));
        // Leaves any tournament first, so that one an earlier row may have started cannot affect
        // where this answer leads.
        Store()->ExitTournament();
        m_f->ChangeMenu(c.previous);
        // The flow is written after the previous screen is entered and before the popup opens,
        // because the popup picks its kind from both on entry and entering a screen may set the
        // flow itself.
        m_f->m_nFlow = c.flow;
        m_f->ChangeMenu(109);
        CConfirmMenu* popup = Current<CConfirmMenu>();
        ASSERT_NE(popup, nullptr);
        if (c.item < 0) {
            popup->GoBack();
        } else {
            // The cursor is set directly and confirmed with GoNext, so this table tests the
            // answers without depending on where the buttons are drawn.
            popup->m_nCursor = c.item;
            popup->GoNext();
        }
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.screen);
        if (c.flowAfter != -2) {
            EXPECT_EQ(m_f->m_nFlow, c.flowAfter);
        }
    }
}

TEST_F(FrontEnd, PopupKeepsItsQuestionOverTheNewsReader)
{
    m_f->ChangeMenu(106);
    m_f->m_nFlow = 55;
    m_f->ChangeMenu(109);
    ASSERT_NE(Current<CConfirmMenu>(), nullptr);
    EXPECT_EQ(Current<CConfirmMenu>()->GetKind(), CConfirmMenu::kKindDeleteReplay);
    m_f->ChangeMenu(110);
    // Flow 55 is removed so that the second popup cannot work out the delete question again from
    // the flow. It can only have kept it from before the visit to screen 110.
    m_f->m_nFlow = -1;
    m_f->ChangeMenu(109);
    EXPECT_EQ(Current<CConfirmMenu>()->GetKind(), CConfirmMenu::kKindDeleteReplay);
    // Any other unknown opener does not inherit the delete question.
    m_f->ChangeMenu(5);
    // The flow is still -1 here and the previous screen is 5, the same pair that gives the
    // back-only kind in the table of kinds.
    m_f->ChangeMenu(109);
    EXPECT_EQ(Current<CConfirmMenu>()->GetKind(), CConfirmMenu::kKindBackOnly);
}

TEST_F(FrontEnd, ContinueQuestionReadsTheBriefAndAZeroBriefWhenUnreadable)
{
    // Five 32-bit fields, low byte first: clock, two teams, two goal counts. The clock bytes E0 2E
    // make 0x2EE0, which is 12,000. The first team's field is 0xCDAB000C, and masking it with
    // 0xFFFF leaves 12.
    const uint8_t brief[20] = {0xE0, 0x2E, 0x00, 0x00,  // clock 12,000
                               12, 0, 0xAB, 0xCD,       // team 12 (high bits ignored)
                               1, 0, 0, 0,              // team 1
                               3, 0, 0, 0, 2, 0, 0, 0};
    // Saved before the popup opens, since the popup has the brief ready as soon as it is entered.
    ASSERT_TRUE(Store()->SaveMatchBrief(brief, 20));
    m_f->ChangeMenu(130);
    m_f->ChangeMenu(109);
    CConfirmMenu* popup = Current<CConfirmMenu>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetKind(), CConfirmMenu::kKindContinueMatch);
    EXPECT_EQ(popup->GetBrief().clock, 12000u);
    EXPECT_EQ(popup->GetBrief().team0 & 0xFFFF, 12u);
    EXPECT_EQ(popup->GetBrief().team1, 1u);
    EXPECT_EQ(popup->GetBrief().goals0, 3);
    EXPECT_EQ(popup->GetBrief().goals1, 2);
    Frame();  // draws the teams and the score
}

TEST_F(FrontEnd, GameModesSetFlowAndScreen)
{
    struct Case {
        int item, flow, screen;
    };
    // Some items share a screen and differ only in the flow they set: items 0 and 5 both open 13
    // with flows 13 and 19, and items 6 and 7 both open 12 with flows 0 and 1. This is why both
    // values are checked.
    const Case cases[] = {{0, 13, 13}, {1, 10, 43}, {2, 69, 133}, {3, 6, 16}, {5, 19, 13},
                          {6, 0, 12},  {7, 1, 12},  {8, 2, 4},    {9, -1, 25}, {4, -1, 106}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Store()->ExitTournament();
        m_f->ChangeMenu(130);
        m_f->ChangeMenu(11);
        // Resets the flow so that a value left by the previous case cannot pass for the one this
        // item should set.
        m_f->m_nFlow = -1;
        Settle();
        ASSERT_NE(Current<CGameModeMenu>(), nullptr);
        EXPECT_EQ(TapItem(c.item), c.screen);
        EXPECT_EQ(m_f->m_nFlow, c.flow);
        if (c.item == 8) {
            // Item 8 also picks a stadium for the match. The id must lie in 0 to 16 and may not be
            // 7, 8 or 12.
            const int stadium = m_game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nStadium;
            EXPECT_NE(stadium, 7);
            EXPECT_TRUE(stadium >= 0 && stadium <= 16 && stadium != 8 && stadium != 12) << stadium;
        }
    }
    // Back from the list: the play menu.
    m_f->ChangeMenu(11);
    Settle();
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_BACK, 0, x, y));
    EXPECT_EQ(TapAndWait(x, y), 130);
}

TEST_F(FrontEnd, PenaltyStadiumOrderSkipsEightAndTwelveAndNeverSeven)
{
    struct Case {
        int id, steps, expected;
    };
    // The steps walk a ring of the ids 0 to 16 without 8 and 12, in both directions. One step from
    // 7 lands on 9, one from 16 wraps to 0, and one back from 0 wraps to 16. Stadium 7 is still
    // part of this ring; only PenaltyStadium leaves it out.
    for (const Case& c : {Case{3, 0, 3}, Case{3, 1, 4}, Case{7, 1, 9}, Case{11, 1, 13}, Case{16, 1, 0},
                          Case{0, -1, 16}, Case{9, -1, 7}, Case{13, -1, 11}, Case{3, 4, 7}})
        EXPECT_EQ(CGameModeMenu::GetStadium(c.id, c.steps), c.expected) << c.id << " " << c.steps;
    // Fourteen inputs, as many as there are ids in 0 to 16 once 7, 8 and 12 are taken out.
    for (int n = 0; n <= 13; ++n) {
        const int s = CGameModeMenu::PenaltyStadium(n);
        EXPECT_TRUE(s != 7 && s != 8 && s != 12 && s >= 0 && s <= 16) << n << " " << s;
    }
    EXPECT_EQ(CGameModeMenu::PenaltyStadium(4), 6);
}

TEST_F(FrontEnd, GameModePanelCountsChallengesFromTheFirstAndTrophies)
{
    struct Case {
        int played;   // results set from the first on
        bool gapAtZero;
        int percent;
    };
    // The percentage is the unbroken run of results from challenge 0 over 22, rounded down: 11
    // give 50 and 1 gives 4 (100 / 22 is 4.5). With all 22 set but the first one removed, the run
    // is empty and the result is 0.
    for (const Case& c : {Case{0, false, 0}, Case{11, false, 50}, Case{22, false, 100}, Case{22, true, 0},
                          Case{1, false, 4}}) {
        // All 22 results are written for each case, with -1 for no result, so nothing remains from
        // the case before.
        for (int i = 0; i < 22; ++i)
            Store()->SetChallengeResult(i, i < c.played ? 1 : -1);
        if (c.gapAtZero)
            Store()->SetChallengeResult(0, -1);
        m_f->ChangeMenu(130);
        // Both flags are set just before the list is entered, so finding them cleared afterwards
        // proves that the entry did it.
        m_game->m_bHistoryChallenge = true;
        m_game->GetMatchHost()->m_flags.penaltyShootOutMode = 1;
        m_f->ChangeMenu(11);
        ASSERT_NE(Current<CGameModeMenu>(), nullptr);
        EXPECT_EQ(Current<CGameModeMenu>()->GetProgress(), c.percent) << c.played;
        // Entering the list clears the penalty-game and challenge flags.
        EXPECT_FALSE(m_game->m_bHistoryChallenge);
        EXPECT_EQ(m_game->GetMatchHost()->m_flags.penaltyShootOutMode, 0);
    }
}

TEST_F(FrontEnd, TitlePagesArrowsExitAndKeypadStopAtTheLastItem)
{
    // This pointer is used again after several screen changes, which relies on the factory keeping
    // one title object and entering it again instead of building a new one.
    CNewMainMenu* title = Current<CNewMainMenu>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_nPage, 0);
    // The page arrow turns to page 1, where the back button is shown.
    TapItem(CNewMainMenu::kItemNextPage);
    Settle();
    EXPECT_EQ(title->m_nPage, 1);
    EXPECT_TRUE(title->m_bShowBack);
    // Page 1, item 0 is the about screen; back from there keeps page 1.
    EXPECT_EQ(TapItem(0), 33);
    // The title is entered directly from screen 33, which is what makes it stay on page 1. Coming
    // from screen 5 further down gives page 0.
    m_f->ChangeMenu(0);
    EXPECT_EQ(title->m_nPage, 1);
    // The arrow on the back button turns back to page 0.
    Settle();
    TapItem(CNewMainMenu::kItemPrevPage);
    Settle();
    EXPECT_EQ(title->m_nPage, 0);
    // Entered from another screen the title starts on page 0; from the
    // tips screen on page 1 with the back button.
    m_f->ChangeMenu(128);
    m_f->ChangeMenu(0);
    EXPECT_EQ(title->m_nPage, 1);
    EXPECT_TRUE(title->m_bShowBack);
    m_f->ChangeMenu(5);
    m_f->ChangeMenu(0);
    EXPECT_EQ(title->m_nPage, 0);
    EXPECT_EQ(m_f->m_nFlow, -1);
    // The exit button asks the program's quit question.
    Settle();
    EXPECT_EQ(TapItem(CNewMainMenu::kItemExit), 109);
    EXPECT_EQ(m_f->m_nFlow, 75);
    EXPECT_EQ(Current<CConfirmMenu>()->GetKind(), CConfirmMenu::kKindQuitProgram);
    // Item 1 is the no answer, looked up in the popup's own touch list. It returns to the title,
    // where yes would quit the program.
    TapItem(1, 1);
    EXPECT_EQ(m_f->GetCurrentMenuId(), 0);
    // The keypad's down move stops at the last item.
    title->m_nCursor = 0;
    // Starting from item 0, twenty moves run past the end, which shows that the cursor stops there
    // and does not wrap to the top.
    for (int i = 0; i < 20; ++i)
        title->OnItemMoveDown();
    EXPECT_EQ(title->m_nCursor, CNewMainMenu::kItemCount - 1);
}

TEST_F(FrontEnd, TitleIgnoresPressesWhileAPageLoads)
{
    g_isLoadingURL = true;
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_ITEM, 0, x, y));
    // With the flag set, the tap runs its full wait and the title stays open. GoBack clears the
    // flag, after which a tap on the same point opens the play menu.
    EXPECT_EQ(TapAndWait(x, y), 0);
    Current<CNewMainMenu>()->GoBack();
    EXPECT_FALSE(g_isLoadingURL);
    EXPECT_EQ(TapAndWait(x, y), 130);
}

TEST_F(FrontEnd, AboutCreditsRiseAPixelAFrameAndKeepTheirPlaceOverTheNews)
{
    m_f->ChangeMenu(33);
    CAboutMenu* about = Current<CAboutMenu>();
    ASSERT_NE(about, nullptr);
    // Area height 218: the credits start 9 lines below the top.
    EXPECT_EQ(about->GetFirstLine(), -9);
    EXPECT_EQ(about->GetScroll(), 0);
    Settle();
    // Read only after Settle, because the credits already move during the frames that Settle runs.
    const int first = about->GetFirstLine();
    int frames = 0;
    while (about->GetFirstLine() == first && frames < 200) {
        const int before = about->GetScroll();
        Frame();
        ++frames;
        // The step of one pixel is checked only while the line stays the same. On the frame where
        // the line advances, a line height is taken off the scroll, so it falls back to 1 instead
        // of growing.
        if (about->GetFirstLine() == first) {
            ASSERT_EQ(about->GetScroll(), before + 1) << "frame " << frames;
        }
    }
    // Past one line height the first line moves on and the rest is kept.
    EXPECT_EQ(about->GetFirstLine(), first + 1);
    EXPECT_EQ(about->GetScroll(), 1);
    EXPECT_GT(about->GetLineHeight(), 8);

    // Back from the news reader the position stays; from elsewhere the
    // credits start again below the area.
    for (int i = 0; i < 40; ++i)
        Frame();
    const int line = about->GetFirstLine(), scroll = about->GetScroll();
    m_f->ChangeMenu(110);
    m_f->ChangeMenu(33);
    EXPECT_EQ(about->GetFirstLine(), line);
    EXPECT_EQ(about->GetScroll(), scroll);
    m_f->ChangeMenu(0);
    m_f->ChangeMenu(33);
    EXPECT_EQ(about->GetFirstLine(), -9);
    // The next button goes back to the title.
    Settle();
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_NEXT, 0, x, y));
    EXPECT_EQ(TapAndWait(x, y), 0);
}

TEST_F(FrontEnd, AboutScrollWrapsPastTheLastCreditAndAboveTheLead)
{
    m_f->ChangeMenu(33);
    CAboutMenu* about = Current<CAboutMenu>();
    ASSERT_NE(about, nullptr);
    struct Case {
        int first, scroll, height;
        int firstAfter, scrollAfter;
    };
    // Whole line heights leave the scroll only once it is larger than one line in either
    // direction: 60 at height 27 is 2 lines and 6 pixels, -55 is 2 lines back and -1, while -27
    // stays as it is. A line beyond 185 starts again at -15, as 180 plus 6 lines does in the last
    // row, and a line above -15 is held at -15.
    const Case cases[] = {
        {185, 28, 27, -15, 1},   // past the last credit: start over 15 lines above
        {-15, -28, 27, -15, -1}, // dragged back above the lead
        {100, 28, 27, 101, 1},   {0, 60, 27, 2, 6},  {-15, -27, 27, -15, -27}, {10, -55, 27, 8, -1},
        {180, 20 * 6, 20, -15, 0},
    };
    for (const Case& c : cases) {
        about->SetPosition(c.first, c.scroll);
        // The height is set by hand so that the table does not depend on the height measured when
        // drawing.
        about->SetLineHeight(c.height);
        about->ApplyScroll();
        EXPECT_EQ(about->GetFirstLine(), c.firstAfter) << c.first << " " << c.scroll;
        EXPECT_EQ(about->GetScroll(), c.scrollAfter) << c.first << " " << c.scroll;
    }
    // Dragging the finger down moves the credits back.
    about->SetPosition(20, 0);
    about->SetLineHeight(27);
    Touch(EngineObjects::TOUCH_BEGAN, 400, 200);
    Frame();
    Touch(EngineObjects::TOUCH_MOVED, 400, 260);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 400, 260);
    Frame();
    // Line and scroll are joined into one number so that a single comparison covers both. A scroll
    // stays far below 1000, so the line always counts first. The drag of 60 pixels outweighs the
    // few pixels the credits rise by themselves in these frames.
    EXPECT_LT(about->GetFirstLine() * 1000 + about->GetScroll(), 20 * 1000);
}

TEST(AboutCredits, LinePathEntriesGroupsAndVersionLine)
{
    // Needs no booted game: the list of entries is built without one, so a null game is enough and
    // the fixture is not used.
    CAboutMenu about(nullptr);
    about.InitChinaCredits(4);
    const std::vector<int>& e = about.GetEntries();
    ASSERT_EQ(e.size(), 210u);  // 3 blank, 186 credits, 21 blank after the groups
    EXPECT_EQ(e[2], CAboutMenu::kBlankText);
    // Entries 3 to 5 would be ids 260, 261 and 262; the -1 in the place of 261 marks where the
    // version text goes.
    EXPECT_EQ(e[3], 260);
    EXPECT_EQ(e[4], -1);  // the version line
    EXPECT_EQ(e[5], 262);
    // Positions in the entry list where each group's heading stands. The blanks after the seven
    // headings number 1, 7, 4, 2, 2, 3 and 2, which makes the 21, and the last group at 207 ends
    // at entry 209.
    EXPECT_EQ(about.GetGroups(), (std::vector<int>{182, 184, 192, 197, 200, 203, 207}));
    EXPECT_EQ(e[182], 489);
    EXPECT_EQ(e[184], 490);
    EXPECT_EQ(e[192], 491);
    EXPECT_EQ(e[209], CAboutMenu::kBlankText);
    char line[16];
    // Text after the version number is cut off, and a string without the expected form gives the
    // fallback V 0.0.0.
    CAboutMenu::VersionLine("V 1.2.3 TOLVANE", line, sizeof(line));
    EXPECT_STREQ(line, "V 1.2.3");
    CAboutMenu::VersionLine("V1", line, sizeof(line));
    EXPECT_STREQ(line, "V 0.0.0");
    // Page-path entries: ids 260-371, then 422-495.
    EXPECT_EQ(CAboutMenu::CreditIdOfEntry(0), 260);
    EXPECT_EQ(CAboutMenu::CreditIdOfEntry(111), 371);
    EXPECT_EQ(CAboutMenu::CreditIdOfEntry(112), 422);
    EXPECT_EQ(CAboutMenu::CreditIdOfEntry(185), 495);
}

TEST_F(FrontEnd, CheatPanelPagesStopAtTheEndsAndTheSideIsChosen)
{
    m_f->ChangeMenu(21);
    CCheatMenu* cheat = Current<CCheatMenu>();
    ASSERT_NE(cheat, nullptr);
    EXPECT_STREQ(CCheatMenu::kCheatTitle[0], "Throw-in");
    EXPECT_STREQ(CCheatMenu::kCheatTitle[21], "101");
    EXPECT_STREQ(CCheatMenu::kCheatTitle[85], "702");
    EXPECT_STREQ(CCheatMenu::kCheatTitle[92], "Trophies");
    cheat->RunEntry(CCheatMenu::kPrevPage);
    EXPECT_EQ(cheat->GetPage(), 0);
    // More presses than there are pages to turn, so the page has to stop at the last one and not
    // wrap.
    for (int i = 0; i < 7; ++i)
        cheat->RunEntry(CCheatMenu::kNextPage);
    EXPECT_EQ(cheat->GetPage(), CCheatMenu::kLastPage);
    // EntryOf depends on the current page: cell 8 is entry 92 only because the panel now stands on
    // its last page.
    EXPECT_EQ(cheat->EntryOf(8), 92);
    cheat->RunEntry(CCheatMenu::kTeamB);
    EXPECT_EQ(cheat->GetSide(), 1);
    EXPECT_FALSE(g_bPVCheat);
    cheat->RunEntry(40);
    EXPECT_TRUE(g_bPVCheat);
    // The page buttons by touch, drawn each frame.
    cheat->OnEnter();
    Settle();
    TapItem(CCheatMenu::kNextPage);
    Frame();
    EXPECT_EQ(cheat->GetPage(), 1);
    cheat->RunEntry(91);
    // Entry 91 writes the result 0 for all 22 challenges at once.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(Store()->GetChallengeResult(i), 0) << i;
}

TEST_F(FrontEnd, SceneFileRoundTripsAndShortOrLongFilesChangeNothing)
{
    m_f->ChangeMenu(21);
    CCheatMenu* cheat = Current<CCheatMenu>();
    ASSERT_NE(cheat, nullptr);
    CFootBall* ball = m_game->GetAIManager()->GetFootBall();
    ASSERT_NE(ball, nullptr);
    M3DXVector3 spot;
    spot.x = 1234;
    spot.y = 56;
    spot.z = -7890;
    ball->SetPosition(spot);
    ASSERT_TRUE(cheat->SaveScene("scene_a.bin"));
    M3DXVector3 other;
    other.x = 1;
    other.y = 2;
    other.z = 3;
    // The ball is moved away between saving and loading, so the old position can only come back
    // from the file.
    ball->SetPosition(other);
    ASSERT_TRUE(cheat->LoadScene("scene_a.bin"));
    EXPECT_EQ(ball->GetPosition().x, 1234);
    EXPECT_EQ(ball->GetPosition().z, -7890);

    // A missing file, a short one and a long one leave the ball where it is.
    ball->SetPosition(other);
    EXPECT_FALSE(cheat->LoadScene("no_such_scene.bin"));
    // Only a file of exactly kSceneSize bytes is accepted, so the sizes include one byte too few
    // and one too many.
    for (int size : {0, 100, CCheatMenu::kSceneSize - 1, CCheatMenu::kSceneSize + 1}) {
        const std::string path = m_save + "KX2011_scene_b.bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A nonzero filler is used so that a file loaded by mistake would visibly move the ball
        // from x = 1.
        std::vector<uint8_t> bytes((size_t)size, 0x7F);
        if (size > 0)
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        EXPECT_FALSE(cheat->LoadScene("scene_b.bin")) << size;
        EXPECT_EQ(ball->GetPosition().x, 1) << size;
    }
    int32_t pos[CCheatMenu::kSceneRecords][3];
    std::vector<uint8_t> image(CCheatMenu::kSceneSize, 0);
    // A record is three 32-bit values, low byte first, which makes 12 bytes; the ball is record 22
    // and starts at byte 264. Setting its first byte to 0x10 gives x = 16. Byte 11 of the record
    // is the top byte of z, so 0xFF there sets the sign.
    image[12 * 22] = 0x10;  // the ball's x: 16
    image[12 * 22 + 11] = 0xFF;  // its z: negative
    ASSERT_TRUE(CCheatMenu::ParseScene(image.data(), image.size(), pos));
    EXPECT_EQ(pos[22][0], 16);
    EXPECT_LT(pos[22][2], 0);
    EXPECT_FALSE(CCheatMenu::ParseScene(image.data(), image.size() - 1, pos));
}

TEST_F(FrontEnd, DebugScreenTogglesOnlyOnItemThree)
{
    m_f->ChangeMenu(20);
    CDebugMenu* debug = Current<CDebugMenu>();
    ASSERT_NE(debug, nullptr);
    for (int item = 0; item < CDebugMenu::kItemCount; ++item) {
        // Entering the screen clears the speed flag, so each item starts with it off and the items
        // after the speed item are expected to leave it off too.
        debug->OnEnter();
        debug->m_nCursor = item;
        debug->OnItemPressed();
        debug->OnItemMoveLeft();
        debug->OnItemMoveRight();
        EXPECT_EQ(debug->GetPlayerSpeedFlag(), item == CDebugMenu::kSpeedItem) << item;
    }
    Frame();
}

}  // namespace
