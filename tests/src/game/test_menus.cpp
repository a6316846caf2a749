// Boot states, menu factory switching, the screen base class with its touch
// handling and click delay, list screens, text entry, flags and the touch and
// reference-point files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/EngineObjects.h"
#include "src/game/GSBoot.h"
#include "src/game/GSMenu.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/MenuRegistry.h"
#include "src/game/menus/ScreenNumberMenu.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/menus/frontend/NewMainMenu.h"
#include "src/system/Keypad.h"
#include "src/system/Paths.h"
#include "src/system/Touchpad.h"

namespace {

// Every screen has a class of its own; the stand-in class still shows a
// screen that has none. The framework tests below drive it in place of screen
// 77, whose touch layout is the stand-in's (two items, back and next).
const int kStandIn = 77;

CMenu* StandInCreator(CMenuFactory* f, int id)
{
    return id == kStandIn ? new CScreenNumberMenu(f, id) : MenuRegistry::Create(f, id);
}

// A game started in a private save area over the generated sample data.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("menus");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
    }
    void TearDown() override
    {
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    // A finger at (x, y) of the landscape screen, through the touch controls.
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    // Runs frames until the game state is `state` (at most `limit` frames).
    bool RunUntilState(int state, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (m_game->GetCurrenGameState() == state)
                return true;
            Frame();
        }
        return m_game->GetCurrenGameState() == state;
    }
    // Boots to the menu state: the splash takes a tap once it accepts one.
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
    }

    // Shows screen `id` and runs the frames of the change's shading.
    void ToStandIn(int id)
    {
        CMenuFactory* f = m_game->GetMenuFactory();
        f->ChangeMenu(id);
        for (int i = 0; i < 40 && f->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }

    std::string m_save;
    CGame* m_game = nullptr;
};

TEST_F(GameFixture, BootRunsFirstStateThenSplashThenMenusOnScreenZero)
{
    std::vector<int> states;
    int factoryFrame = -1;
    for (int f = 1; f <= 30; ++f) {
        Frame();
        if (states.empty() || states.back() != m_game->GetCurrenGameState())
            states.push_back(m_game->GetCurrenGameState());
        if (factoryFrame < 0 && m_game->GetMenuFactory())
            factoryFrame = f;
    }
    EXPECT_EQ(states, (std::vector<int>{CGameState::GS_BRENMOOR, CGameState::GS_SPLASH}));
    // The first state loads and updates in frame 1; its 4th update builds the
    // factory with every screen.
    EXPECT_EQ(factoryFrame, 4);
    CMenuFactory* f = m_game->GetMenuFactory();
    ASSERT_NE(f, nullptr);
    int screens = 0;
    for (int id = 0; id < CMenuFactory::kMenuCount; ++id)
        screens += f->GetMenu(id) != nullptr;
    EXPECT_EQ(screens, 133);
    EXPECT_FALSE(f->LoadMenus(-1));

    // A tap before the splash accepts input does nothing; later it leads to
    // the menus, which show the title screen.
    Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 427, 240);
    Frame();
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_SPLASH);
    BootToMenus();
    EXPECT_EQ(f->GetCurrentMenuId(), 0);
    EXPECT_FALSE(m_game->m_bRandomMatch);
    ASSERT_NE(f->GetCurrentMenu(), nullptr);
    EXPECT_NE(dynamic_cast<CNewMainMenu*>(f->GetCurrentMenu()), nullptr);
}

TEST_F(GameFixture, TapOnItemActsInTheSixthFrameAfterRelease)
{
    CMenuFactory::SetMenuCreator(StandInCreator);
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    ASSERT_EQ(f->GetCurrentMenuId(), 0);
    ToStandIn(kStandIn);
    ASSERT_NE(dynamic_cast<CScreenNumberMenu*>(f->GetCurrentMenu()), nullptr);
    // Item 0 of the stand-in ("Screen 78"), from the touch layout file.
    stMenuTouchList* list = m_game->GetTouchList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 4);
    const stMenuTouchRect item = list->rects[0];
    const int x = item.x + item.width / 2, y = item.y + item.height / 2;
    Touch(EngineObjects::TOUCH_BEGAN, x, y);
    Frame();
    EXPECT_EQ(f->GetCurrentMenu()->m_nHeldItem, 0);
    Touch(EngineObjects::TOUCH_ENDED, x, y);
    Frame();  // the release: click effect starts
    CMenu* menu = f->GetCurrentMenu();
    EXPECT_EQ(menu->m_nClickEffect, 5);
    EXPECT_EQ(menu->m_nPendingAction, 0);
    for (int i = 1; i <= 5; ++i) {
        Frame();
        EXPECT_EQ(f->GetCurrentMenuId(), kStandIn) << "frame " << i << " after the release";
    }
    Frame();
    EXPECT_EQ(f->GetCurrentMenuId(), kStandIn + 1);
    // Back (the command bar's back button) on the stand-in returns to the
    // screen it was entered from.
    ToStandIn(kStandIn);
    Touch(EngineObjects::TOUCH_BEGAN, 40, 455);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 40, 455);
    for (int i = 0; i < 7; ++i)
        Frame();
    EXPECT_EQ(f->GetCurrentMenuId(), kStandIn + 1);
}

TEST_F(GameFixture, NextButtonWhileHiddenDoesNothing)
{
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    ToStandIn(6);
    f->GetCurrentMenu()->m_bShowNext = false;
    Touch(EngineObjects::TOUCH_BEGAN, 800, 455);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 800, 455);
    Frame();
    EXPECT_EQ(f->GetCurrentMenu()->m_nClickEffect, -1);
    EXPECT_EQ(f->GetCurrentMenu()->m_nPendingAction, (int)CMenu::kPendingNone);
}

// Screens that record the factory's calls.
std::vector<std::string>* s_log = nullptr;
CGame* s_logGame = nullptr;

class RecordingMenu : public CMenu {
public:
    RecordingMenu(CMenuFactory* f, int id) : CMenu(f), m_id(id) { Log("create"); }
    void Log(const char* what)
    {
        if (s_log)
            s_log->push_back(std::string(what) + " " + std::to_string(m_id));
    }
    int Load() override { return ++m_loads >= 2 ? 1 : 0; }  // needs two calls
    void OnEnter() override
    {
        CMenu::OnEnter();
        Log(s_logGame->GetKeypad()->m_uiBuildKey ? "enter(touch kept)" : "enter(touch cleared)");
    }
    void OnExit() override { Log("exit"); }
    void ResetCountDown() override
    {
        CMenu::ResetCountDown();
        Log(("reset music " + std::to_string(s_logGame->GetSoundManager()->m_nCurMusicId)).c_str());
    }
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    int m_id;
    int m_loads = 0;
};

CMenu* RecordingCreator(CMenuFactory* f, int id)
{
    return MenuRegistry::IsEmptyId(id) || id >= CMenuFactory::kMenuCount ? nullptr : new RecordingMenu(f, id);
}

TEST_F(GameFixture, ScreenChangeRunsExitCreateMusicResetEnterThenTouchClear)
{
    std::vector<std::string> log;
    s_log = &log;
    s_logGame = m_game;
    CMenuFactory::SetMenuCreator(RecordingCreator);
    CMenuFactory factory(m_game, m_game->GetM3DDevice2());
    CSoundManager* sound = m_game->GetSoundManager();
    sound->StopBGM();

    factory.ChangeMenu(23);  // options: keeps the music id (-1)
    m_game->GetKeypad()->m_uiBuildKey = 0x4;
    log.clear();
    factory.ChangeMenu(0, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"exit 23", "create 0", "reset music 4 0", "enter(touch kept) 0"}));
    EXPECT_EQ(m_game->GetKeypad()->m_uiBuildKey, 0u);
    EXPECT_EQ(factory.GetPreviousMenuId(), 23);
    EXPECT_EQ(factory.GetCurrentMenu()->m_nCursor, 2);

    // Locked: nothing happens, not even the old screen's exit.
    log.clear();
    factory.m_bChangeLocked = true;
    factory.ChangeMenu(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(factory.GetCurrentMenuId(), 0);
    factory.m_bChangeLocked = false;

    // The pause screen leaves the music alone; the in-match developer screen
    // stops it; from the news reader the cursor stays.
    factory.ChangeMenu(1);
    EXPECT_EQ(sound->m_nCurMusicId, 4);
    factory.ChangeMenu(21);
    EXPECT_EQ(sound->m_nCurMusicId, -1);
    factory.ChangeMenu(110);
    factory.ChangeMenu(11, 0);
    factory.GetMenu(11)->m_nCursor = 3;
    factory.ChangeMenu(110);
    factory.ChangeMenu(11, 1);
    EXPECT_EQ(factory.GetMenu(11)->m_nCursor, 3);
    // Flow 3 starts no music except on the options and online screens.
    sound->StopBGM();
    factory.m_nFlow = 3;
    factory.ChangeMenu(0);
    EXPECT_EQ(sound->m_nCurMusicId, -1);
    factory.ChangeMenu(23);
    factory.m_nFlow = -1;

    // Start-up loading calls Load until it reports 1, and skips empty ids.
    CMenuFactory loader(m_game, m_game->GetM3DDevice2());
    int steps = 0;
    while (loader.LoadMenus(-1))
        ++steps;
    EXPECT_GT(steps, 133);
    EXPECT_FALSE(loader.LoadMenus(-1));
    EXPECT_EQ(loader.GetMenu(42), nullptr);
    EXPECT_NE(loader.GetMenu(135), nullptr);
    s_log = nullptr;
}

TEST_F(GameFixture, EveryScreenNumberCanBeCreatedAndEntered)
{
    CMenuFactory::SetMenuCreator(StandInCreator);
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    for (int id = 0; id < CMenuFactory::kMenuCount; ++id) {
        f->ChangeMenu(id);
        EXPECT_EQ(f->GetCurrentMenuId(), id);
        if (MenuRegistry::IsEmptyId(id)) {
            EXPECT_EQ(f->GetCurrentMenu(), nullptr) << id;
        } else {
            ASSERT_NE(f->GetCurrentMenu(), nullptr) << id;
            // A stand-in shows the id it serves; screens with a class of
            // their own are not stand-ins.
            if (auto* standIn = dynamic_cast<CScreenNumberMenu*>(f->GetCurrentMenu())) {
                EXPECT_EQ(standIn->GetScreenId(), id);
            }
        }
        Frame();
        Frame();
        // The roster check holds the screen while it waits for its answer.
        f->m_bChangeLocked = false;
        f->ChangeMenu(0);
    }
    // A stand-in goes back to where it was entered from.
    f->ChangeMenu(12);
    f->ChangeMenu(kStandIn);
    ASSERT_NE(dynamic_cast<CScreenNumberMenu*>(f->GetCurrentMenu()), nullptr);
    f->GetCurrentMenu()->GoBack();
    EXPECT_EQ(f->GetCurrentMenuId(), 12);
    EXPECT_EQ(CScreenNumberMenu::NextScreenId(41), 43);
    EXPECT_EQ(CScreenNumberMenu::NextScreenId(135), 0);
    EXPECT_EQ(CScreenNumberMenu::BackTarget(5, 42), 0);
}

TEST_F(GameFixture, StoreExitComesBackToTitleInOneFrame)
{
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    f->ChangeMenu(11);
    m_isTwitter = true;
    m_game->SetGameState(CGameState::GS_IGP);
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_IGP);
    EXPECT_EQ(m_game->GetPendingGameState(), CGameState::GS_MENU);
    EXPECT_EQ(f->GetCurrentMenuId(), 0);
    EXPECT_FALSE(m_isTwitter);
    EXPECT_TRUE(m_isBackFromIGP);
    EXPECT_EQ(m_game->GetSoundManager()->m_nPauseDepth, 0);
    Frame();
    EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU);
    EXPECT_EQ(CGSIGP::StoreLanguageCode(2), 2);
    EXPECT_EQ(CGSIGP::StoreLanguageCode(5), 0);
    m_isBackFromIGP = false;
}

TEST_F(GameFixture, LanguageAndSoundStatesUseTheirOwnTouchListsAndLeaveToSplash)
{
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    // Each is left by a tap on its first answer.
    const struct {
        int state, screen, list, x, y;
    } cases[] = {{CGameState::GS_LANGUAGE, 41, 136, 200, 120}, {CGameState::GS_SOUND, 40, 137, 427, 200}};
    for (const auto& c : cases) {
        m_game->SetGameState((CGameState::GameState)c.state);
        Frame();
        ASSERT_EQ(m_game->GetCurrenGameState(), c.state);
        EXPECT_EQ(f->GetCurrentMenuId(), c.screen);
        EXPECT_EQ(m_game->GetTouchListId(), c.list);
        EXPECT_EQ(m_game->GetTouchList(0), f->GetTouchList(c.list, 0));
        Touch(EngineObjects::TOUCH_BEGAN, c.x, c.y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, c.x, c.y);
        for (int i = 0; i < 7; ++i)
            Frame();
        // Requested in the sixth frame after the release, entered in the next.
        EXPECT_EQ(m_game->GetPendingGameState(), CGameState::GS_SPLASH) << c.state;
        Frame();
        EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_SPLASH) << c.state;
    }
}

TEST_F(GameFixture, LogoStateRequestsSplashInItsThirtyFifthFrame)
{
    BootToMenus();
    m_game->SetGameState(CGameState::GS_VIDEO);
    int frames = 0;
    while (frames < 100 && m_game->GetPendingGameState() != CGameState::GS_SPLASH) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 35);
}

TEST_F(GameFixture, CountDownKeepsRunningBetweenListedScreens)
{
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    f->ChangeMenu(7);
    CMenu::m_uiCountDownMTime = 5000;
    f->ChangeMenu(6);
    EXPECT_EQ(CMenu::m_uiCountDownMTime, 5000u);
    EXPECT_EQ(f->GetCurrentMenu()->m_uiCountDownLimit, 90000u);
    f->ChangeMenu(12);
    EXPECT_EQ(CMenu::m_uiCountDownMTime, 5000u);  // left from a listed screen
    f->ChangeMenu(13);
    EXPECT_EQ(CMenu::m_uiCountDownMTime, 0u);
    EXPECT_EQ(f->GetCurrentMenu()->m_uiCountDownLimit, 60000u);
}

TEST_F(GameFixture, ReplayTouchpadAnswersItemsOnlyOnRelease)
{
    CMenuFactory::SetMenuCreator(StandInCreator);
    BootToMenus();
    ToStandIn(kStandIn);
    Touch(EngineObjects::TOUCH_BEGAN, 427, 202);  // item 0 (type 0)
    m_game->Update();
    EXPECT_EQ(m_game->UpdateReplayTouchpad(0), -1);
    Touch(EngineObjects::TOUCH_ENDED, 427, 202);
    EngineObjects::UpdateInput(m_game);
    EXPECT_EQ(m_game->UpdateReplayTouchpad(0), 0);
    Touch(EngineObjects::TOUCH_BEGAN, 800, 455);  // next button (type 5): at once
    EngineObjects::UpdateInput(m_game);
    EXPECT_EQ(m_game->UpdateReplayTouchpad(0), 5);
    Touch(EngineObjects::TOUCH_ENDED, 800, 455);
    EngineObjects::UpdateInput(m_game);
    EngineObjects::UpdateInput(m_game);
    EXPECT_EQ(m_game->UpdateReplayTouchpad(0), -1);
}

// --- Pieces without a game ---------------------------------------------------------------

class Lists : public ::testing::Test {
protected:
    CMenuFactory m_factory{nullptr, nullptr};
};

TEST_F(Lists, BaseCursorWrapsThroughMinusOne)
{
    CScreenNumberMenu m(&m_factory, 3);
    m.m_nItemCount = 4;
    const struct {
        int from;
        bool down;
        int to;
    } cases[] = {{3, true, -1}, {-1, true, 0}, {-1, false, 2}, {0, false, 3}, {1, true, 2}};
    for (const auto& c : cases) {
        m.m_nCursor = c.from;
        c.down ? m.OnItemMoveDown() : m.OnItemMoveUp();
        EXPECT_EQ(m.m_nCursor, c.to) << c.from << (c.down ? " down" : " up");
    }
}

class TestMainMenu : public CMainMenu {
public:
    using CMainMenu::CMainMenu;
};

TEST_F(Lists, MainMenuKeepsSixRowWindow)
{
    TestMainMenu m(&m_factory);
    EXPECT_EQ(m.m_nMenuTag, 99);
    EXPECT_FALSE(m.m_bShowBack);
    m.m_nItemCount = 10;
    m.m_nCursor = 0;
    for (int i = 0; i < 9; ++i)
        m.OnItemMoveDown();
    EXPECT_EQ(m.m_nCursor, 9);
    EXPECT_EQ(m.m_nScrollTop, 4);
    m.OnItemMoveDown();  // no wrap
    EXPECT_EQ(m.m_nCursor, 9);
    for (int i = 0; i < 6; ++i)
        m.OnItemMoveUp();
    EXPECT_EQ(m.m_nCursor, 3);
    EXPECT_EQ(m.m_nScrollTop, 3);
}

class TestPaged : public CPagedMenu {
public:
    using CPagedMenu::CPagedMenu;
};

TEST_F(Lists, PagedMenuPagesAndBackButton)
{
    TestPaged m(&m_factory);
    m.m_nItemCount = 5;
    m.OnEnter();
    EXPECT_EQ(m.m_nCursor, -1);
    EXPECT_FALSE(m.m_bShowBack);
    m.OnItemPageDown();
    EXPECT_EQ(m.m_nPage, 1);
    EXPECT_TRUE(m.m_bShowBack);
    m.OnItemPageDown();
    EXPECT_EQ(m.m_nPage, 0);
    EXPECT_FALSE(m.m_bShowBack);
    m.OnItemPageUp();
    EXPECT_EQ(m.m_nPage, 1);
    // No items: paging is refused instead of dividing by zero.
    m.m_nItemCount = 0;
    m.OnItemPageDown();
    m.OnItemPageUp();
    EXPECT_EQ(m.m_nPage, 1);
    // Highlight: held record bit or the confirmed cursor.
    m.m_uiHeldMask = 1u << 2;
    EXPECT_TRUE(m.IsItemHighlighted(2));
    EXPECT_FALSE(m.IsItemHighlighted(1));
    m.GoNext();
    m.m_nCursor = 1;
    EXPECT_TRUE(m.m_bConfirming);
    EXPECT_TRUE(m.IsItemHighlighted(1));
}

class CountingTwoColumns : public CTwoColumnsMenu {
public:
    using CTwoColumnsMenu::CTwoColumnsMenu;
    using CTwoColumnsMenu::DrawItems;
    void DrawItem(CGraphics*, int*, int row, int column, bool, int) override { drawn.push_back(row * 2 + column); }
    std::vector<int> drawn;
};

TEST_F(Lists, TwoColumnsDrawEveryItemOfThePageOnwardAndPlaceColumns)
{
    CountingTwoColumns m(&m_factory);
    m.m_nItemCount = 6;
    int ids[6] = {1, 2, 3, 4, 5, 6};
    // Any non-null canvas pointer: DrawItem is replaced and draws nothing.
    m.DrawItems(reinterpret_cast<CGraphics*>(&m), ids, 100);
    EXPECT_EQ(m.drawn, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    m.m_nItemCount = 0;
    m.OnItemPageDown();
    EXPECT_EQ(m.m_nPage, 0);
    const struct {
        int row, column, language, bgX, labelX, itemY;
    } cases[] = {{0, 0, 0, -142, 163, 100}, {1, 0, 0, -132, 173, 169}, {0, 1, 0, 986, 681, 100},
                 {1, 1, 0, 996, 691, 169}, {1, 1, 1, 996, 683, 169}};
    for (const auto& c : cases) {
        int bx, lx, iy;
        CTwoColumnsMenu::ItemPlace(c.row, c.column, 100, c.language, bx, lx, iy);
        EXPECT_EQ(bx, c.bgX);
        EXPECT_EQ(lx, c.labelX);
        EXPECT_EQ(iy, c.itemY);
    }
}

class TestMini : public CMiniMenu {
public:
    using CMiniMenu::CMiniMenu;
    void GoNext(int item) override { last = item; }
    int last = -1;
};

TEST_F(Lists, MiniMenuSubListAndOwnerWord)
{
    int ownerWord = 7;
    {
        TestMini m(nullptr, &m_factory, &ownerWord);
        m.m_vStrIds = {10, 11, 12};
        m.GoBack();  // no sub-list: nothing
        EXPECT_EQ(m.GetMenuItemCount(), 3);
        TestMini* sub = new TestMini(nullptr, &m_factory);
        sub->m_vStrIds = {20};
        m.SetSubMenu(sub);
        ownerWord = 9;
        EXPECT_TRUE(m.InSubMenu());
        EXPECT_EQ(m.GetMenuItemCount(), 1);
        EXPECT_EQ(m.StrIds(), std::vector<int>{20});
        m.DoGoNext(0);
        EXPECT_EQ(sub->last, 0);
        m.GoBack();
        EXPECT_FALSE(m.InSubMenu());
        m.DoGoNext(2);
        EXPECT_EQ(m.last, 2);
    }
    EXPECT_EQ(ownerWord, 7);
}

TEST(EditBox, MasksCutsAndBoundsValues)
{
    CCustomEditBox box(0, 0, 100, 20, false);
    EXPECT_STREQ(box.GetText(), "");
    box.m_bPassword = true;
    box.SetValue("abcde");
    EXPECT_STREQ(box.GetText(), "*****");
    box.SetTextLengthMax(8);
    box.SetValue("abcdefghijkl");
    EXPECT_STREQ(box.GetText(), "********");
    box.m_bPassword = false;
    EXPECT_STREQ(box.GetText(), "abcdefgh");
    EXPECT_STREQ(box.GetValue(), "abcdefghijkl");
    // Longer than the field: 256 bytes at most, never half a character.
    std::string longAscii(300, 'x');
    box.SetValue(longAscii.c_str());
    EXPECT_EQ(strlen(box.GetValue()), 256u);
    std::string utf8(255, 'y');
    utf8 += "\xC3\xA9\xC3\xA9";  // a two-byte character across byte 256
    box.SetValue(utf8.c_str());
    EXPECT_EQ(strlen(box.GetValue()), 255u);
    box.SetActive(true);
    EXPECT_TRUE(box.IsActive());
}

TEST(EditBox, TypedKeysAreAppendedAndErasedWithinTheLength)
{
    CCustomEditBox box(0, 0, 100, 20, false);
    EXPECT_TRUE(box.AppendChar('a', 3));
    EXPECT_TRUE(box.AppendChar('b', 3));
    EXPECT_FALSE(box.AppendChar(0, 3));
    EXPECT_TRUE(box.AppendChar('c', 3));
    EXPECT_FALSE(box.AppendChar('d', 3));
    EXPECT_STREQ(box.GetValue(), "abc");
    // A value longer than the length is cut by the key that fits after the cut.
    box.SetValue("abcdef");
    EXPECT_FALSE(box.AppendChar('x', 6));
    EXPECT_STREQ(box.GetValue(), "abcdef");
    EXPECT_TRUE(box.AppendChar('x', 7));
    EXPECT_STREQ(box.GetValue(), "abcdefx");
    box.SetValue("abcdefx");
    EXPECT_FALSE(box.AppendChar('y', 4));
    EXPECT_STREQ(box.GetValue(), "abcdefx");
    EXPECT_TRUE(box.EraseLast(4));
    EXPECT_STREQ(box.GetValue(), "abc");
    EXPECT_TRUE(box.EraseLast());
    EXPECT_TRUE(box.EraseLast());
    EXPECT_TRUE(box.EraseLast());
    EXPECT_FALSE(box.EraseLast());
    EXPECT_STREQ(box.GetValue(), "");
    // The whole field: the 256th byte goes in, the 257th does not.
    box.SetValue(std::string(255, 'z').c_str());
    EXPECT_TRUE(box.AppendChar('z', 1000));
    EXPECT_FALSE(box.AppendChar('z', 1000));
    EXPECT_EQ(strlen(box.GetValue()), 256u);

    const struct {
        char in;
        bool upper, symbols;
        char out;
    } keys[] = {{'a', true, false, 'A'}, {'z', true, false, 'Z'}, {'a', false, false, 'a'}, {'a', true, true, 'a'},
                {' ', true, false, ' '}, {'1', true, false, '1'}, {'-', true, false, '-'}, {'A', true, false, 'A'}};
    for (const auto& k : keys)
        EXPECT_EQ(KeyboardCase(k.in, k.upper, k.symbols), k.out) << k.in << k.upper << k.symbols;

    char out[5];
    CopyBoundedText(out, sizeof out, "abcdefgh", 3);
    EXPECT_STREQ(out, "abc");
    CopyBoundedText(out, sizeof out, "abcdefgh", 100);
    EXPECT_STREQ(out, "abcd");
    CopyBoundedText(out, sizeof out, nullptr, 100);
    EXPECT_STREQ(out, "");
}

TEST(Flags, AtlasCellsAreasAndPageTouches)
{
    const struct {
        int team, atlas, cell, sx, sy;
    } cells[] = {{83, 0, 90, 0, 510}, {128, 1, 0, 0, 0}, {-1, 1, 115, 367, 561}, {0, 0, 0, 0, 0}, {10, 0, 10, 73, 51}};
    for (const auto& c : cells) {
        int atlas, sx, sy;
        EXPECT_EQ(CMenuFactory::GetFlagCell(c.team, atlas, sx, sy), c.cell) << c.team;
        EXPECT_EQ(atlas, c.atlas) << c.team;
        EXPECT_EQ(sx, c.sx) << c.team;
        EXPECT_EQ(sy, c.sy) << c.team;
    }
    const struct {
        int team, area, index;
    } areas[] = {{0, 0, 0}, {35, 0, 35}, {36, 1, 0}, {83, 5, 0}, {405, 15, 28}, {251, 9, 0}};
    for (const auto& a : areas) {
        int area = -5, index = -5;
        CMenuFactory::GetAreaIndexByTeamID(a.team, area, index);
        EXPECT_EQ(area, a.area) << a.team;
        EXPECT_EQ(index, a.index) << a.team;
    }
    int area = -5, index = -5;
    CMenuFactory::GetAreaIndexByTeamID(406, area, index);
    EXPECT_EQ(area, -5);
    // A club area is titled with its league's competition name (texts
    // 53-62), a continent with its grid row's title.
    EXPECT_EQ(CMenuFactory::GetTeamAreaNameIndex(7), 55);
    EXPECT_EQ(CMenuFactory::GetTeamAreaNameIndex(0), 1343);

    // First tap selects, second tap on the same flag confirms.
    int pageArea = 5, selected = 0;
    stTouchPoint p{84 * 2 + 5, 52 + 5};
    EXPECT_EQ(CMenuFactory::UpdateTouchFlagPage(p, pageArea, selected), 0);
    EXPECT_EQ(selected, 10);
    EXPECT_EQ(CMenuFactory::UpdateTouchFlagPage(p, pageArea, selected), 5);
    // Area 5 has 44 teams but rows below y 156 take no touch.
    stTouchPoint low{10, 160};
    EXPECT_EQ(CMenuFactory::UpdateTouchFlagPage(low, pageArea, selected), 0);
    EXPECT_EQ(selected, 10);
    // Cells past the count change nothing.
    int small = 4;  // 9 teams
    stTouchPoint far{84 * 2, 52};
    EXPECT_EQ(CMenuFactory::UpdateTouchFlagPage(far, small, selected), 0);
    EXPECT_EQ(selected, 10);

    // Matrix rows: one flag per row needs no gap (no division by zero).
    int gap, spacing;
    CMenuFactory::FlagRowSpacing(1, gap, spacing);
    EXPECT_EQ(gap, 0);
    EXPECT_EQ(spacing, 67);
    CMenuFactory::FlagRowSpacing(5, gap, spacing);
    EXPECT_EQ(gap, (571 - 335) / 4);
    CMenuFactory factory(nullptr, nullptr);
    factory.SetGroupColumnCount(5);
    int unused = 0, sel = -1;
    stTouchPoint q{spacing * 3 + 2, 10};
    EXPECT_EQ(factory.UpdateTouchFlagPageGroup(q, unused, sel, 5), 5);
    EXPECT_EQ(sel, 3);
    stTouchPoint one{10, 10};
    EXPECT_EQ(factory.UpdateTouchFlagPageGroup(one, unused, sel, 1), 5);
    EXPECT_EQ(factory.UpdateTouchFlagPageGroup(one, unused, sel, 0), 0);
}

TEST(FactoryHelpers, RenameKeyboardAndBallNames)
{
    const struct {
        int x, y, kind, key;
    } keys[] = {{125, 60, 9, -1}, {129, 64, 0, 0},  {405, 64, 0, 9},   {406, 161, 0, 39},
                {350, 170, 2, -1}, {200, 200, 3, -1}, {350, 200, 4, -1}, {80, 120, 5, -1},
                {80, 170, 6, -1}, {500, 300, 9, -1}};
    for (const auto& k : keys) {
        stTouchPoint p{k.x, k.y};
        int kind = -1, key = -1;
        EXPECT_EQ(CMenuFactory::UpdateTouchRenKeyboard(p, kind, key), 0);
        EXPECT_EQ(kind, k.kind) << k.x << "," << k.y;
        if (k.kind == 0) {
            EXPECT_EQ(key, k.key) << k.x << "," << k.y;
        }
    }
    char name[64] = "unchanged";
    EXPECT_TRUE(CMenuFactory::GetBallNameByIndex(name, 13, 1));
    EXPECT_STREQ(name, "football_384_13.mesh");
    EXPECT_TRUE(CMenuFactory::GetBallNameByIndex(name, 16, 0));
    EXPECT_STREQ(name, "football_184_14-17.mesh");
    strcpy(name, "unchanged");
    EXPECT_FALSE(CMenuFactory::GetBallNameByIndex(name, 17, 0));
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(CMenu::GetChampionStrId(-1), 2097);
    EXPECT_EQ(CMenu::GetChampionStrId(9), 2122);
    EXPECT_EQ(CMenu::GetChampionStrId(13), 2125);
}

std::vector<uint8_t> Le32(int32_t v)
{
    std::vector<uint8_t> out;
    TouchLayoutFile::PutI32(out, v);
    return out;
}

TEST(TouchLayout, CountsRecordsAndCorruptFiles)
{
    CMenuFactory factory(nullptr, nullptr);
    // Screen 0 variant 0 empty (4 bytes), variant 1 one record, rest absent.
    std::vector<uint8_t> data = Le32(0);
    auto one = Le32(1);
    data.insert(data.end(), one.begin(), one.end());
    for (int16_t w : {10, 20, 30, 40, 5, 7})
        TouchLayoutFile::PutI16(data, w);
    EXPECT_TRUE(factory.ParseTouch(data.data(), data.size()));
    EXPECT_EQ(factory.GetTouchList(0, 0)->count, 0);
    ASSERT_EQ(factory.GetTouchList(0, 1)->count, 1);
    const stMenuTouchRect r = factory.GetTouchList(0, 1)->rects[0];
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(r.type, 5);
    EXPECT_EQ(r.value, 7);
    EXPECT_EQ(factory.GetTouchList(140, 2)->count, 0);
    EXPECT_EQ(factory.GetTouchList(141, 0), nullptr);

    // Counts outside 0..80 and records cut short make the whole file corrupt.
    for (int32_t bad : {81, -1, 2}) {
        std::vector<uint8_t> d = data;
        auto c = Le32(bad);
        d.insert(d.end(), c.begin(), c.end());
        EXPECT_FALSE(factory.ParseTouch(d.data(), d.size())) << bad;
        EXPECT_EQ(factory.GetTouchList(0, 1)->count, 0) << bad;
    }

    // A written table reads back the same.
    TouchLayoutFile::Table t(TouchLayoutFile::kLists * TouchLayoutFile::kVariants);
    t[5 * 3 + 2] = {{1, 2, 3, 4, 0, 9}, {5, 6, 7, 8, 6, 0}};
    std::vector<uint8_t> image = TouchLayoutFile::Write(t);
    EXPECT_EQ(image.size(), 141u * 3 * 4 + 2 * 12);
    TouchLayoutFile::Table back;
    EXPECT_TRUE(TouchLayoutFile::Read(image.data(), image.size(), back));
    EXPECT_EQ(back[5 * 3 + 2].size(), 2u);
    EXPECT_EQ(back[5 * 3 + 2][1].type, 6);
}

TEST(TouchLayout, SaveTouchNeedsAnExplicitPathInDeveloperBuilds)
{
    CMenuFactory factory(nullptr, nullptr);
    EXPECT_FALSE(factory.SaveTouch(nullptr));
    EXPECT_FALSE(factory.SaveTouch(""));
}

TEST(MenuLayout, ShortFilesLeaveMissingPointsZero)
{
    CMenuFactory factory(nullptr, nullptr);
    std::vector<uint8_t> data;
    for (int16_t w : {11, 12, 13, 14, 15})  // two pairs and half of a third
        TouchLayoutFile::PutI16(data, w);
    factory.ParseMenuLayout(data.data(), data.size());
    int x = -1, y = -1;
    factory.GetReferencePoint(0, 1, x, y);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 14);
    factory.GetReferencePoint(0, 2, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    factory.ParseMenuLayout(nullptr, 0);
    factory.GetReferencePoint(136, 9, x, y);
    EXPECT_EQ(x, 0);
}

TEST(BootStates, SplashPictureByLanguage)
{
    EXPECT_STREQ(CGSSplash::PictureName(16), "splash_kor.gtx");
    EXPECT_STREQ(CGSSplash::PictureName(0), "splash_noe.gtx");
    EXPECT_STREQ(CGSSplash::PictureName(-1), "splash_noe.gtx");
}

}  // namespace

// A finger held on the title's community entry while the window went away
// (the companion program took the screen) is lifted there: its release never
// comes. When the game comes back the held touch is forgotten: the entry is
// neither held any more nor tapped by a release that never happened.
TEST_F(GameFixture, AReleaseLostWhileHiddenIsNoTapWhenTheGameComesBack)
{
    BootToMenus();
    CMenuFactory* f = m_game->GetMenuFactory();
    ASSERT_EQ(f->GetCurrentMenuId(), 0);
    stMenuTouchList* list = m_game->GetTouchList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count, 5);
    const stMenuTouchRect entry = list->rects[5];
    const int x = entry.x + entry.width / 2, y = entry.y + entry.height / 2;
    Touch(EngineObjects::TOUCH_BEGAN, x, y);
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_TRUE(m_isZorvuEnable) << "the held entry asks for the companion";
    // Hidden: the release is lost. Back: what the window's resume does.
    m_game->Pause(false);
    m_isZorvuEnable = false;
    EngineObjects::ForgetHeldTouches(m_game);
    m_game->Resume();
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_FALSE(m_isZorvuEnable) << "frame " << i << " after the return";
    }
    EXPECT_EQ(f->GetCurrentMenuId(), 0);
    EXPECT_FALSE(m_game->GetTouchpad()->IsPressed());
}
