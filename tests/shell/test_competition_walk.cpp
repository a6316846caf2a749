// The game program walked by injected taps only to the competition screens:
// the title, the play menu and the game modes, then the history challenges
// (the list, the first challenge's situation and its line-ups) and back to
// the game modes, then the cups' road as far as it goes. A screenshot of
// every screen goes on one contact sheet.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchNext = 5, kTouchBack = 6, kTouchItemSelect = 9 };
// Game-mode items: the history challenges and the cups.
enum { kModeChallenges = 2, kModeCups = 6 };

TEST(CompetitionWalk, TapsToTheChallengesAndTheCompetitionRoad)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_walk");

    walk::Walk w(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_walk", 45);
    w.Shot("title");
    w.Tap(0, kTouchItem, 0);  // play
    w.Tap(130, kTouchItem, 1);  // game modes
    w.Shot("game_modes", 20);
    // The history challenges: the first (the only open one) and its screens.
    w.Tap(11, kTouchItem, kModeChallenges);
    w.Shot("challenges", 20);
    w.Tap(133, kTouchItemSelect, 0, 0);
    w.Shot("challenge_chosen", 10);
    w.Tap(133, kTouchNext, 0);
    w.Shot("challenge_situation", 20);
    w.Tap(134, kTouchNext, 0);
    w.Shot("challenge_lineups", 20);
    w.Tap(135, kTouchBack, 0);
    w.Tap(134, kTouchBack, 0);
    w.Tap(133, kTouchBack, 0);
    // The cups: the competition choice onwards.
    w.Tap(11, kTouchItem, kModeCups);
    w.Shot("cup_choice", 20);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = w.Env() + "TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    const std::vector<int> expected = {0, 130, 11, 133, 134, 135, 134, 133, 11, 12};
    EXPECT_EQ(walk::ScreensShownText(out).find(walk::Join(expected)), 0u) << walk::ScreensShownText(out) << "\n"
                                                                        << out;

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 4));
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
}

}  // namespace
