// The game program walked by injected taps only: title, play menu, game
// modes, options (each page), replays, trophies, news, the quit question and
// the about screen. The taps come from the generated touch layout, so the
// walk follows the screens' own rectangles; a screenshot of every screen and
// a contact sheet of them are kept as build artifacts.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchNext = 5, kTouchBack = 6, kTouchPageUp = 7, kTouchPageDown = 8 };

TEST(FrontWalk, TapsThroughTheFrontEndAndPhotographsEveryScreen)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk");

    // The walk and the screens it must show, in order. A tap on an item
    // picks it by its value; any other kind of rectangle is the screen's
    // first of that kind.
    walk::Walk w(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk", 45);
    std::vector<int> expected = {0};
    auto go = [&](int from, int type, int value, int to, int variant = 0) {
        w.Tap(from, type, type == kTouchItem ? value : -1, variant);
        if (to != expected.back())
            expected.push_back(to);
    };
    w.Shot("title");
    go(0, kTouchItem, 0, 130);
    w.Shot("play");
    go(130, kTouchItem, 1, 11);
    w.Shot("game_modes");
    go(11, kTouchBack, 0, 130);
    go(130, kTouchBack, 0, 0);
    go(0, kTouchItem, 2, 23);
    w.Shot("options");
    int x, y;
    if (walk::Centre(table, 23, kTouchPageDown, -1, 0, x, y)) {
        go(23, kTouchPageDown, 0, 23);
        w.Shot("options_page_2");
        if (walk::Centre(table, 23, kTouchPageUp, -1, 0, x, y))
            go(23, kTouchPageUp, 0, 23);
    }
    go(23, kTouchBack, 0, 0);
    go(0, kTouchItem, 0, 130);
    go(130, kTouchItem, 1, 11);
    go(11, kTouchItem, 4, 106);
    w.Shot("replays");
    go(106, kTouchBack, 0, 11);
    go(11, kTouchItem, 9, 25);
    w.Shot("trophies");
    go(25, kTouchBack, 0, 11);
    go(11, kTouchBack, 0, 130);
    go(130, kTouchBack, 0, 0);
    // The news ticker along the bottom opens the news reader when the feed
    // has items; a second tap on it closes the reader.
    const size_t newsAt = expected.size();
    w.TapAt(427, 462);
    w.Shot("news");
    w.TapAt(427, 462);
    go(0, kTouchItem, 12, 109);
    w.Shot("quit_question");
    go(109, kTouchItem, 1, 0, 1);
    go(0, kTouchItem, 10, 0);
    w.Shot("title_page_2");
    go(0, kTouchItem, 0, 33);
    w.Shot("about", 60);
    go(33, kTouchNext, 0, 0);
    w.Shot("title_again");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    // Two news items, as the feed would bring them.
    const std::string news = std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk/news.txt";
    {
        std::ofstream feed(news);
        feed << "Mon, 14 Dec 2026 09:00|Season opens this weekend|Twenty clubs start the new league season on "
                "Saturday; the champions open at home.\n"
                "Sun, 13 Dec 2026 18:30|Cup draw made|The league cup draw paired the holders with a second-division "
                "side.\n";
    }
    const std::string env =
        w.Env() + "TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " TOLVANE_DEBUG_NEWS='" + news + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    // The developer's feed gives the ticker items: a tap on it opens the
    // news reader and a second closes it.
    expected.insert(expected.begin() + (long)newsAt, {110, 0});
    EXPECT_EQ(walk::ScreensShownText(out), walk::Join(expected)) << out;

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 4));
    QImage sheetImg(QString::fromStdString(sheet));
    EXPECT_FALSE(sheetImg.isNull());
}

}  // namespace
