// The game program walked from boot to kick-off by injected taps only: the
// title, the play menu's friendly, the home and the away team, the stadium,
// the kits, the match settings and the pre-match hub, whose start item
// starts the match. A screenshot of every screen and of the kick-off goes on
// one contact sheet, and the match that loads has the teams, stadium, kits,
// weather, time of day and length the walk chose (the set-up line the match
// prints when it loads).
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchLeft = 1, kTouchRight = 2, kTouchUp = 3, kTouchDown = 4, kTouchNext = 5 };

// The walk's choices: the flag cells of the first page of teams (area
// kFirstArea, kTeamFlagsPerRow flags a row) and the stadium one turn of the
// carousel shows.
enum { kTeamFlagsPerRow = 7, kHomeCell = 2, kAwayCell = 4, kTurnedStadium = 3 };
// The pass button of the match.
enum { kPassX = 788, kPassY = 330 };

// A save area whose settings say the first-match tutorial was seen, made
// with the store's own code: the walk's match then starts as a returning
// player's does, at the walk-out.
void SaveAreaWithTheTutorialSeen(const std::string& dir)
{
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    walk::SaveArea area;
    ASSERT_NO_FATAL_FAILURE(area.Open(TOLVANE_DATA_DIR, dir));
    CTournament store;
    ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
    store.GetMainSetting().touchTutorial = 0;
    ASSERT_TRUE(store.SaveSetting());
}

TEST(KickOffWalk, TapsFromBootToKickOffWithTheChosenSetUp)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk");

    walk::Walk w(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk", 45);
    w.Shot("title");
    w.Tap(0, kTouchItem, 0);  // play
    w.Shot("play");
    w.Tap(130, kTouchItem, 0);  // friendly
    // Home team: the third flag of the first page; then the away team: the
    // fifth flag.
    int x = 0, y = 0;
    const int perRow = kTeamFlagsPerRow;
    walk::FlagCell(kHomeCell, perRow, x, y);
    w.TapAt(x, y, 30);
    w.Shot("home_team", 20);
    w.Tap(4, kTouchNext, 0);
    walk::FlagCell(kAwayCell, perRow, x, y);
    w.TapAt(x, y, 30);
    w.Shot("away_team", 20);
    w.Tap(4, kTouchNext, 0);
    // Stadium: one turn of the carousel.
    w.Shot("stadium", 20);
    w.Tap(108, kTouchDown, -1, 0);
    w.Shot("stadium_turned", 40);
    w.Tap(108, kTouchNext, 0);
    // Kits: the home shirt flips to the second kit.
    w.Shot("kits", 20);
    w.Tap(2, kTouchUp, -1);
    w.Shot("kits_chosen", 20);
    w.Tap(2, kTouchNext, 0);
    // The hub, then its settings: ten minutes, rain, night.
    w.Shot("hub", 20);
    w.Tap(5, kTouchItem, 2);
    w.Shot("settings", 20);
    w.Tap(3, kTouchRight, 0);  // length 5 -> 10 minutes
    w.Tap(3, kTouchRight, 2);  // weather clear -> rain
    w.Tap(3, kTouchRight, 3);  // time of day random -> day
    w.Tap(3, kTouchRight, 3);  // day -> night
    w.Shot("settings_chosen", 5);
    w.Tap(3, kTouchNext, 0);
    w.Shot("hub_ready", 20);
    w.Tap(5, kTouchItem, 0, 0);  // start
    const long start = w.m_frame - 45;
    w.Shot("loading", 8);
    // The walk-out: a touch skips it; the kick-off waits for the user's
    // pass.
    w.m_frame = start + 555;
    w.TapAt(427, 100);
    w.TapAt(427, 100);
    w.m_frame = start + 800;
    w.Shot("kickoff_waiting");
    w.TapAt(kPassX, kPassY);
    w.MomentShot("kickoff");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string saves = std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk_saves";
    SaveAreaWithTheTutorialSeen(saves);
    if (HasFatalFailure())
        return;
    const std::string env = w.Env() + "TOLVANE_WALK_LAST=kickoff TOLVANE_WALK_SAVE_FILES='" + saves + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    const std::vector<int> expected = {0, 130, 4, 108, 2, 5, 3, 5, 128};
    EXPECT_EQ(walk::ScreensShownText(out).find(walk::Join(expected)), 0u) << walk::ScreensShownText(out) << "\n"
                                                                        << out;

    // The match loads with the walk's choices.
    const CTeamMatrix grid(CL_NONE);
    const int home = grid.GetTeam(0, kHomeCell);
    const int away = grid.GetTeam(0, kAwayCell);
    char line[160];
    std::snprintf(line, sizeof line, "match set-up: teams %d %d stadium %d kits 1 0 weather 1 night 1 length 1 ", home,
                  away, kTurnedStadium);
    EXPECT_NE(out.find(line), std::string::npos) << "expected \"" << line << "\"\n" << out;

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 4));
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
}

}  // namespace
