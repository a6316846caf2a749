// The team and player editor in the game program. The walk taps (injected
// taps only) through the editor screens: the play menu, the editor's main
// list, the reset question both ways, the team list, and through the team
// picker the squad list, the strategy and tactics tabs, the name entry and
// its notice of an unusable name, each back to the team list. A second program run plays a friendly from the command
// line on a save file edited through the editor's screens (a transfer, a
// player's and a team's new name, a new formation) and photographs the
// intro's line-up sheet. The screenshots, with the editor pictures drawn on
// the headless GL context when they exist, go on one contact sheet.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/Online/RSSUtility.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/editor/TransferStrategyMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

enum { kTouchItem = 0, kTouchDown = 4, kTouchNext = 5, kTouchBack = 6, kTouchPageUp = 7, kTouchPageDown = 8 };

std::string ArtifactsDir()
{
    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/editor_walk";
    std::filesystem::create_directories(dir);
    return dir;
}

// The editor's contact sheet: the pictures of its screens drawn on the
// headless GL context (the editor's picture tests), then the program's
// screenshots of both program tests; each program test builds it again from
// what exists, so the later one leaves the whole sheet.
void BuildContactSheet()
{
    std::vector<std::string> dirs = {std::string(TOLVANE_ARTIFACTS_DIR) + "/editor_b"};
    const char* art = std::getenv("TOLVANE_ARTIFACTS");
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    dirs.push_back(art && *art ? std::string(art) : std::string(tmp && *tmp ? tmp : "/tmp") + "/editor_shots");
    dirs.push_back(ArtifactsDir());
    const std::string sheet = ArtifactsDir() + "/editor_contact_sheet.png";
    std::vector<std::string> files;
    for (const std::string& d : dirs) {
        if (!std::filesystem::is_directory(d))
            continue;
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(d))
            if (e.path().extension() == ".png" && e.path().string() != sheet)
                found.push_back(e.path().string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(files.empty());
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, files, 5));
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
}

TEST(EditorWalk, TapsThroughTheEditorListsAndTheResetQuestion)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));

    // A tap on an item picks it by its value; any other kind of rectangle is
    // the screen's first of that kind.
    walk::Walk w(table, ArtifactsDir(), 45);
    std::vector<int> expected = {0};
    auto go = [&](int from, int type, int value, int to, int variant = 0) {
        w.Tap(from, type, type == kTouchItem ? value : -1, variant);
        if (to != expected.back())
            expected.push_back(to);
    };
    auto shot = [&](const std::string& name) { w.Shot(name); };
    go(0, kTouchItem, 0, 130);
    go(130, kTouchItem, 2, 111);
    shot("editor_main_111");
    go(111, kTouchItem, 3, 78);
    shot("reset_question_78");
    go(78, kTouchItem, 1, 111);  // keep the edits
    go(111, kTouchItem, 0, 112);
    shot("editor_team_112");
    // The picker opens with its notice; the notice's button closes it and
    // next confirms the team under the cursor.
    auto pick = [&](int item, int to, const std::string& name) {
        go(112, kTouchItem, item, 16);
        if (!name.empty())
            shot(name);
        go(16, kTouchDown, 0, 16, 2);
        go(16, kTouchNext, 0, to);
    };
    pick(2, 70, "team_picker_notice_16");  // transfer: the source team's squad list
    shot("squad_list_70");
    go(70, kTouchBack, 0, 16);
    shot("team_picker_16");
    go(16, kTouchBack, 0, 112);
    pick(0, 72, "");  // strategy
    shot("strategy_tab_72");
    go(72, kTouchPageUp, 0, 73);
    shot("tactics_tab_73");
    go(73, kTouchBack, 0, 16);
    go(16, kTouchBack, 0, 112);
    pick(1, 71, "");  // line-up
    shot("lineup_editor_71");
    go(71, kTouchBack, 0, 16);
    go(16, kTouchBack, 0, 112);
    go(112, kTouchPageDown, 0, 112);  // the list's second page
    pick(0, 75, "");                  // abbreviation
    shot("name_entry_75");
    // The keyboard, one letter erased (an abbreviation has all its letters),
    // the keyboard hidden, next: the notice of an unusable name.
    go(75, kTouchItem, 1, 75);
    go(75, kTouchItem, 29, 75, 1);
    go(75, kTouchItem, 31, 75, 1);
    go(75, kTouchNext, 0, 79);
    shot("name_notice_79");
    go(79, kTouchItem, 0, 75);
    go(75, kTouchBack, 0, 16);
    go(16, kTouchBack, 0, 112);
    go(112, kTouchBack, 0, 111);
    go(111, kTouchItem, 3, 78);
    go(78, kTouchItem, 0, 111);  // reset
    shot("editor_main_after_reset_111");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = w.Env() + "TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_EQ(walk::ScreensShownText(out), walk::Join(expected)) << out;
    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files));
    BuildContactSheet();
}

// Edits made through the editor's screens in a game of this process, which
// writes them into the save file in saveDir; the home team's id, or -1.
int EditThroughTheScreens(const std::string& saveDir, std::string& playerName, std::string& teamName)
{
    const std::string data = scenegltest::SampleDataDir();
    EXPECT_FALSE(data.empty()) << "TOLVANE_DATA_DIR is not set";
    EXPECT_TRUE(gltest::EglContext::Ready());
    if (data.empty() || !gltest::EglContext::Ready())
        return -1;
    matchtest::SteppedClockScope clock;
    auto scene = std::make_unique<kickoffscene::KickOffScene>();
    EXPECT_TRUE(scene->Boot(data, saveDir));
    CGame* game = scene->Game();
    CMenuFactory* f = game ? game->GetMenuFactory() : nullptr;
    CTournament* store = CTournament::GetTournament();
    EXPECT_TRUE(f && store);
    if (!f || !store)
        return -1;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            matchtest::s_now += 33;
            game->Update();
            game->Paint();
        }
    };
    game->SetGameState(CGameState::GS_MENU);
    for (int i = 0; i < 60 && game->GetCurrenGameState() != CGameState::GS_MENU; ++i)
        frames(1);
    auto open = [&](int id) {
        f->ChangeMenu(id);
        for (int i = 0; i < 40 && f->GetMenuShadingCount() != 0; ++i)
            frames(1);
        frames(1);
        return f->GetCurrentMenu();
    };
    auto count = [&](int t) { return (int)CDataBase::GetTeamInfo((unsigned short)t)->data[STeamExDatabase::kPlayerCount]; };
    int home = -1, source = -1;
    for (int t = 1; t < DataBaseLayout::kTeamCount && (home < 0 || source < 0); ++t) {
        if (home < 0 && count(t) >= 17 && count(t) < 26)
            home = t;
        else if (source < 0 && count(t) > 17 && count(t) < 30)
            source = t;
    }
    EXPECT_GE(home, 0);
    EXPECT_GE(source, 0);
    if (home < 0 || source < 0)
        return -1;
    // A transfer from the source team's list (its fourth row) into the home
    // team, the picker's step done as the picker does it.
    f->m_nFlow = 36;
    f->m_nTransferSourceTeam = source;
    for (int i = 0; i < 30; ++i)
        f->m_nSwitchOrder[i] = i;
    auto* list = dynamic_cast<CTransferPlayerSelectionMenu*>(open(70));
    EXPECT_NE(list, nullptr);
    if (!list)
        return -1;
    list->m_nCursor = 3;
    list->GoNext();
    frames(2);
    EXPECT_EQ(f->m_nFlow, 37);
    EXPECT_EQ(store->TransferPlayerByIndex(source, home, f->m_nTransferPlayerIndex), 1);
    store->Save();
    // The home team's second player and the team get new names.
    f->m_nFlow = 40;
    f->m_nPlayerEditTeam = home;
    f->m_nRenamePlayerIndex = 1;
    auto* entry = dynamic_cast<CTransferRenPlayerMenu*>(open(75));
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return -1;
    entry->OnRename("zed quill");
    entry->GoNext();
    frames(2);
    f->m_nFlow = 41;
    f->m_nTeamRenameTeam = home;
    entry = dynamic_cast<CTransferRenPlayerMenu*>(open(75));
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return -1;
    entry->OnRename("edited fc");
    entry->GoNext();
    frames(2);
    // A new formation for the home team from the strategy tab.
    f->m_nFlow = 39;
    f->m_nEditedTeam = home;
    f->m_nEditedFormation = -1;
    for (int& w : f->m_nEditedStrategy)
        w = -1;
    auto* strategy = dynamic_cast<CTransferStrategyMenu*>(open(72));
    EXPECT_NE(strategy, nullptr);
    if (!strategy)
        return -1;
    strategy->m_nCursor = strategy->GetMainFormation() == 2 ? 0 : 1;
    strategy->OnItemMoveDown();
    strategy->GoNext();
    frames(2);
    playerName = CDataBase::GetPlayerName((unsigned short)store->GetTeamMemberIndex(home, 1));
    teamName = CDataBase::GetTeamName((unsigned short)home);
    scene.reset();
    CRSSUtility::Destory();
    return home;
}

TEST(EditorWalk, EditedNamesAndSquadShowInTheNextFriendly)
{
    const std::string saveDir = std::string(TOLVANE_ARTIFACTS_DIR) + "/editor_walk_save/";
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir);
    std::string playerName, teamName;
    const int home = EditThroughTheScreens(saveDir, playerName, teamName);
    ASSERT_GE(home, 0);
    EXPECT_EQ(playerName, "Zed Quill");
    EXPECT_EQ(teamName, "Edited Fc");
    // Only the save file goes to the program.
    for (const auto& e : std::filesystem::directory_iterator(saveDir))
        if (e.path().filename().string().find("kxbsav") == std::string::npos)
            std::filesystem::remove(e.path());
    const std::string shot = ArtifactsDir() + "/match_lineup_sheet.png";
    std::filesystem::remove(shot);
    const int away = home == 2 ? 3 : 2;
    const std::string env = "TOLVANE_WALK_SAVE_FILES='" + saveDir + "' TOLVANE_MATCH_TEAMS='" +
                            std::to_string(home) + " " + std::to_string(away) + "' TOLVANE_DEBUG_SHOTS='lineup=" +
                            shot + "' ";
    const std::string out = RunGameScenario("editormatch", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("editormatch_done"), std::string::npos) << out;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    EXPECT_GT(walk::Colours(img), 8);
    std::printf("line-up sheet: %s\n", shot.c_str());
    BuildContactSheet();
}

}  // namespace
