// The editor's strategy and tactics tabs, squad list, name entry (with both
// keyboard layouts), name notice, transfer mode and reset question drawn on
// the headless GL context with the generated art; the pictures are kept
// under the build's artifacts (editor_b/) for the editor's contact sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/editor/TransferStrategyMenu.h"
#include "src/game/menus/editor/TransferStrategyTuningMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "tests/PngWriter.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::s_now;

std::string ShotsDir()
{
    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/editor_b";
    std::filesystem::create_directories(dir);
    return dir;
}

class EditorPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = scenegltest::SampleDataDir();
        if (data.empty())
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        OS_SetTickSource(matchtest::SteppedClock);
        m_saveDir = testsupport::MakeTempDir("editor_pictures");
        ASSERT_FALSE(m_saveDir.empty());
        m_scene = std::make_unique<kickoffscene::KickOffScene>();
        ASSERT_TRUE(m_scene->Boot(data, m_saveDir));
    }
    void TearDown() override
    {
        m_scene.reset();
        OS_SetTickSource(nullptr);
        if (!m_saveDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_saveDir, ignored);
        }
    }
    CGame* Game() const { return m_scene->Game(); }
    // One frame on a cleared picture, as the program's widget draws it.
    void Frame()
    {
        s_now += 33;
        Game()->Update();
        m_scene->GL()->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_scene->GL()->glClear(GL_COLOR_BUFFER_BIT);
        Game()->Paint();
    }
    // A finger on the screen at (x, y).
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    // Draws a few frames and keeps the last as a picture; the number of
    // colours seen.
    int Shot(const std::string& name, int frames = 24)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
        auto* gl = m_scene->GL();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        gl->glFinish();
        gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(ShotsDir() + "/" + name + ".png", rgba, w, h, 4, true));
        std::set<uint32_t> colours;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }

    std::string m_saveDir;
    std::unique_ptr<kickoffscene::KickOffScene> m_scene;
};

TEST_F(EditorPictures, EveryScreenDrawsItsArtAndTexts)
{
    CGame* game = Game();
    CMenuFactory* f = game->GetMenuFactory();
    game->SetGameState(CGameState::GS_MENU);
    for (int i = 0; i < 60 && game->GetCurrenGameState() != CGameState::GS_MENU; ++i)
        Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    auto open = [&](int id) {
        f->ChangeMenu(id);
        for (int i = 0; i < 40 && f->GetMenuShadingCount() != 0; ++i)
            Frame();
        EXPECT_EQ(f->GetCurrentMenuId(), id);
    };
    // Strategy and tactics tabs of team 7, as the picker leaves them.
    f->m_nFlow = 39;
    f->m_nEditedTeam = 7;
    f->m_nEditedFormation = -1;
    for (int& w : f->m_nEditedStrategy)
        w = -1;
    for (int i = 0; i < 30; ++i)
        f->m_nSwitchOrder[i] = i;
    open(72);
    EXPECT_GT(Shot("72_strategy"), 12);
    // The selected main formation tapped again opens its variants.
    auto* strategy = dynamic_cast<CTransferStrategyMenu*>(f->GetCurrentMenu());
    ASSERT_NE(strategy, nullptr);
    strategy->m_nCursor = strategy->GetMainFormation() - 1;
    strategy->OnItemMoveDown();
    EXPECT_TRUE(strategy->IsSubListOpen());
    EXPECT_GT(Shot("72_strategy_variants"), 12);
    open(73);
    EXPECT_GT(Shot("73_tactics"), 12);
    // The squad list of a team for renaming one of its players.
    f->m_nFlow = 40;
    f->m_nPlayerEditTeam = 7;
    open(70);
    EXPECT_GT(Shot("70_squad_list"), 12);
    // The panel switch shows the card of the player under the cursor, on
    // its three pages.
    CMenu* squad = f->GetCurrentMenu();
    squad->OnItemPageDown();
    EXPECT_GT(Shot("70_squad_card"), 12);
    squad->OnItemMoveRight();
    EXPECT_GT(Shot("70_squad_card_abilities"), 12);
    squad->OnItemMoveRight();
    EXPECT_GT(Shot("70_squad_card_skills"), 12);
    squad->OnItemMoveRight();
    // A swipe over the card, half-way through its slide.
    Touch(EngineObjects::TOUCH_BEGAN, 660, 220);
    Frame();
    Touch(EngineObjects::TOUCH_MOVED, 720, 220);
    EXPECT_GT(Shot("70_squad_card_sliding", 5), 12);
    Touch(EngineObjects::TOUCH_ENDED, 720, 220);
    for (int i = 0; i < 12; ++i)
        Frame();
    // Row 2 marked; the cursor on row 4 compares the two players.
    squad->m_nCursor = 2;
    squad->OnItemPressed();
    squad->m_nCursor = 4;
    EXPECT_GT(Shot("70_squad_marked"), 12);
    squad->GoBack();
    squad->OnItemMoveLeft();
    squad->OnItemPageDown();
    for (int i = 0; i < 12; ++i)
        Frame();
    // The name entry, its keyboard in both layouts, the notice.
    f->m_nRenamePlayerIndex = 3;
    open(75);
    EXPECT_GT(Shot("75_name_entry"), 8);
    auto* entry = dynamic_cast<CTransferRenPlayerMenu*>(f->GetCurrentMenu());
    ASSERT_NE(entry, nullptr);
    entry->m_nCursor = CTransferRenPlayerMenu::kItemKeyboard - 1;
    entry->OnItemMoveDown();
    EXPECT_GT(Shot("75_keyboard_letters"), 8);
    entry->m_nCursor = CTransferRenPlayerMenu::kKeySwitch - 1;
    entry->OnItemMoveDown();
    EXPECT_GT(Shot("75_keyboard_symbols"), 8);
    entry->m_nCursor = CTransferRenPlayerMenu::kKeyHide - 1;
    entry->OnItemMoveDown();
    entry->OnRename("o'neil");
    open(79);
    EXPECT_GT(Shot("79_name_notice"), 4);
    f->m_nFlow = 41;
    f->m_nTeamRenameTeam = 7;
    open(75);
    EXPECT_GT(Shot("75_team_name_entry"), 8);
    open(76);
    EXPECT_GT(Shot("76_transfer_mode"), 4);
    open(74);
    EXPECT_GT(Shot("74_position_board"), 4);
    // Player 6 picked up and held over the board.
    auto* board = dynamic_cast<CTransferStrategyTuningMenu*>(f->GetCurrentMenu());
    ASSERT_NE(board, nullptr);
    int px = 0, py = 0;
    board->IconPlace(6, px, py);
    Touch(EngineObjects::TOUCH_BEGAN, px + 15, py + 15);
    Frame();
    Touch(EngineObjects::TOUCH_MOVED, 260, 200);
    EXPECT_GT(Shot("74_position_board_dragging", 3), 4);
    EXPECT_EQ(board->GetDragged(), 6);
    Touch(EngineObjects::TOUCH_ENDED, 260, 200);
    EXPECT_GT(Shot("74_position_board_dropped"), 4);
    open(78);
    EXPECT_GT(Shot("78_reset_question"), 4);
}

// The name entry opened on the longest team name and on a player with two
// surnames: each shows the whole name the database holds.
TEST_F(EditorPictures, TheNameEntryShowsTheLongestNamesWhole)
{
    CGame* game = Game();
    CMenuFactory* f = game->GetMenuFactory();
    game->SetGameState(CGameState::GS_MENU);
    for (int i = 0; i < 60 && game->GetCurrenGameState() != CGameState::GS_MENU; ++i)
        Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    CTournament* store = CTournament::GetTournament();
    ASSERT_NE(store, nullptr);
    int longestTeam = 0, doubleTeam = -1, doubleSlot = -1;
    for (int t = 0; t < DataBaseLayout::kTeamCount; ++t) {
        if (std::string(CDataBase::GetTeamName((unsigned short)t)).size() >
            std::string(CDataBase::GetTeamName((unsigned short)longestTeam)).size())
            longestTeam = t;
        for (int slot = 0; doubleTeam < 0 && slot < CDataBase::GetTeamPlayerCount((unsigned short)t); ++slot) {
            const std::string name = CDataBase::GetPlayerName((unsigned short)store->GetTeamMemberIndex(t, slot));
            // Two surnames: joined by a hyphen, or apart without an initial.
            if (name.find('-') != std::string::npos ||
                (name.find(". ") == std::string::npos && name.find(' ') != std::string::npos))
                doubleTeam = t, doubleSlot = slot;
        }
    }
    ASSERT_GE(doubleTeam, 0);
    struct Case {
        const char* shot;
        int flow, team, slot;
        std::string name;
    };
    const Case cases[] = {
        {"75_longest_team_name", 41, longestTeam, 0, CDataBase::GetTeamName((unsigned short)longestTeam)},
        {"75_double_surname", 40, doubleTeam, doubleSlot,
         CDataBase::GetPlayerName((unsigned short)store->GetTeamMemberIndex(doubleTeam, doubleSlot))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->m_nFlow = c.flow;
        f->m_nTeamRenameTeam = c.team;
        f->m_nPlayerEditTeam = c.team;
        f->m_nRenamePlayerIndex = c.slot;
        f->ChangeMenu(75);
        for (int i = 0; i < 40 && f->GetMenuShadingCount() != 0; ++i)
            Frame();
        ASSERT_EQ(f->GetCurrentMenuId(), 75);
        EXPECT_GT(Shot(c.shot), 8);
        auto* entry = dynamic_cast<CTransferRenPlayerMenu*>(f->GetCurrentMenu());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::string(entry->GetValue()), c.name);
    }
}

}  // namespace
