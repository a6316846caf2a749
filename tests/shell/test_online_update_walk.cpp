// The roster update and the replay upload in the real program against the
// local online service (HTTPS, its authority trusted through the CA-file
// setting), by injected taps only: play menu, editor, the version check
// offering a newer database, the download and its done page; then the replay
// list, the upload button on a saved replay, the form typed on the
// on-screen keyboard, the upload and its result page. The screenshots go on
// one contact sheet.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/ReplaySave.h"
#include "src/system/Paths.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/menus/frontend/SelectReplayMenu.h"
#include "src/game/scene/ReplayRecord.h"
#include "tests/online_service/ServiceProcess.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchUp = 3, kTouchNext = 5, kTouchBack = 6, kTouchItemSelect = 9 };

// A saved replay of teams 12 and 40 in the first card of a replay store in
// dir; the record's bytes.
std::string MakeReplayStore(const std::string& dir)
{
    std::vector<uint8_t> d(replayrec::kSize, 0);
    for (size_t i = 800; i < d.size(); ++i)
        d[i] = (uint8_t)((i * 7u) ^ (i >> 9));
    d[CSelectReplayMenu::kAIType] = 0;
    replayrec::Put16(&d[CSelectReplayMenu::kTeam0], 12);
    replayrec::Put16(&d[CSelectReplayMenu::kTeam1], 40);
    d[CSelectReplayMenu::kChallenge] = 255;
    replayrec::Put32(&d[CSelectReplayMenu::kClock], 10 * 12000);
    d[CSelectReplayMenu::kPeriod] = 1;
    std::memcpy(&d[CSelectReplayMenu::kFirstName], "SCORER", 6);
    char old[sizeof g_saveDataPath];
    std::snprintf(old, sizeof old, "%s", g_saveDataPath);
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", dir.c_str());
    {
        CReplaySave store("REPLAY.REC");
        store.Initialize();
        store.SaveStartUpCheck();
        EXPECT_EQ(store.SaveReplay(0, d.data(), (unsigned)d.size()), 0);
    }
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s", old);
    return std::string(d.begin(), d.end());
}

TEST(OnlineUpdateWalk, RosterUpdateAndReplayUploadAgainstTheLocalService)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));

    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();
    svc.Set("ggi", "52811");
    svc.Set("urls", "https");
    svc.Set("download_user", "q7rwzp3bn0tkhd5vajx2mc9sle");
    svc.Set("plain_passwords", "refuse");
    const std::string archive = walk::ReadFile(std::string(TOLVANE_DATA_DIR) + "/res_db.pak");
    ASSERT_FALSE(archive.empty());
    svc.SetRoster(101, 1, archive);

    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/online_update_walk";
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    const std::string files = root + "/files/", kept = root + "/kept/";
    std::filesystem::create_directories(files);
    const std::string replay = MakeReplayStore(files);
    ASSERT_TRUE(std::filesystem::exists(files + "KX2011_REPLAY.REC"));

    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/online_update_walk";
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);

    // A tap on an item picks it by its value; any other kind of rectangle is
    // the screen's first of that kind.
    walk::Walk w(table, dir, 45);
    auto tap = [&](int screen, int type, int value, int variant, int wait) {
        w.Tap(screen, type, type == kTouchItem ? value : -1, variant, wait);
    };
    auto shot = [&](const std::string& name) { w.Shot(name); };
    tap(0, kTouchItem, 0, 0, 45);     // play menu
    tap(130, kTouchItem, 2, 0, 45);   // editor
    tap(111, kTouchItem, 2, 0, 60);   // update the database: the check
    shot("roster_check_offer_117");
    tap(117, kTouchItem, 1, 0, 240);  // yes: the download
    shot("roster_download_done_118");
    tap(118, kTouchItem, 0, 1, 45);   // back to the editor
    tap(111, kTouchBack, 0, 0, 45);   // play menu
    tap(130, kTouchItem, 1, 0, 45);   // game modes
    tap(11, kTouchItem, 4, 0, 45);    // replays
    tap(106, kTouchItemSelect, 0, 0, 20);
    tap(106, kTouchUp, 255, 0, 60);   // upload the first card
    tap(107, kTouchItem, 0, 0, 15);   // the account field: keyboard
    for (int key : {4, 26, 2})        // "ebq"
        tap(107, kTouchItem, key, 1, 12);
    shot("upload_keyboard_107");
    tap(107, kTouchItem, 31, 1, 15);  // hide
    tap(107, kTouchItem, 1, 0, 15);   // the password field
    for (int key : {12, 13, 14, 5})  // "asdr"
        tap(107, kTouchItem, key, 1, 12);
    tap(107, kTouchItem, 31, 1, 15);
    shot("upload_form_107");
    tap(107, kTouchNext, 0, 0, 90);   // send
    shot("upload_result_107");
    tap(107, kTouchNext, 0, 0, 45);   // back to the list
    shot("replay_list_106");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = "TOLVANE_CONFIG_URL='" + svc.BaseUrl("https") + "' TOLVANE_ONLINE_CA_FILE='" +
                            svc.CaFile() + "' " + w.Env() + "TOLVANE_WALK_LAST=" + std::to_string(w.m_last) +
                            " TOLVANE_WALK_SAVE_FILES='" + files +
                            "' TOLVANE_WALK_KEEP_SAVES='" + kept + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    std::ofstream(dir + "/program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_EQ(walk::ScreensShownText(out), "0 130 111 117 118 111 130 11 106 107 106 ") << out;

    // The download is installed: the archive, and the version kept beside
    // the save file.
    EXPECT_TRUE(walk::ReadFile(kept + "KX2011_res_new_db.pak") == archive);
    // The version line: version, the archive's size and its FNV-1a digest.
    unsigned long long digest = 0xcbf29ce484222325ULL;
    for (unsigned char c : archive)
        digest = (digest ^ c) * 0x100000001b3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", digest);
    EXPECT_EQ(walk::ReadFile(kept + "KX2011_kxdbver"), "101 " + std::to_string(archive.size()) + " " + hex + "\n");
    // The replay reached the service whole (the first video id is 41).
    const std::string uploaded = svc.Upload(41, "inner");
    EXPECT_EQ(uploaded.size(), replay.size());
    EXPECT_TRUE(uploaded == replay) << "the service's replay differs from the saved one";
    EXPECT_EQ(replay.size(), 334449u);
    EXPECT_TRUE(svc.Errors().empty());

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files, walk::kColourful));
    const std::string sheet = dir + "/online_update_contact_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 3));
}

}  // namespace
