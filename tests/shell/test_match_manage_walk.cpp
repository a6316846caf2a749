// The match managed from its screens in the real program, by injected taps
// only: a CPU-versus-CPU friendly at the shortest length is paused; the
// formation screen brings a substitute on; the strategy screen changes the
// formation; the tactics tab opens; the match goes on. At half time the
// statistics screen shows the team statistics, then the ratings, and the
// match resumes; at full time the same two pages lead to the rematch screen.
// The match's own lines show the substitute on the pitch and the new
// formation's shape. A screenshot of every screen goes on one contact sheet.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kTouchItem = 0, kTouchNext = 5, kTouchBack = 6, kTouchPageUp = 7, kTouchSelect = 9 };
// The match's pause button; a point of the statistics screen outside its
// scroll strips (a tap there goes on).
enum { kPauseX = 26, kPauseY = 26, kGoOnX = 427, kGoOnY = 300 };

// The screens of the walk and their items: the pause screen's resume,
// formation and strategy items; the formation screen's rows of the player
// going off and (on the bench panel) the one coming on; the strategy screen's
// formation row and variant row.
enum { kPause = 1, kStrategy = 6, kFormation = 7, kTactics = 10, kStatistics = 26, kRematch = 50 };
enum { kPauseResume = 0, kPauseFormation = 2, kPauseStrategy = 3 };
enum { kLastRow = 10, kKeep = 0, kFormationQuestion = 1, kFormationRow = 5 };

// Whether `want` appears in `all` in order (not necessarily adjacent).
bool InOrder(const std::vector<int>& all, const std::vector<int>& want)
{
    size_t k = 0;
    for (int id : all)
        if (k < want.size() && id == want[k])
            ++k;
    return k == want.size();
}

// A line the match prints about the home side: formation, shape and the
// squad records on the pitch.
struct LineUpLine {
    int formation = -1;
    std::string shape;
    std::set<int> records;
};
bool ReadLineUp(const std::string& out, const std::string& prefix, LineUpLine& l, size_t from = 0)
{
    const size_t at = out.find(prefix + ": home formation ", from);
    if (at == std::string::npos)
        return false;
    const size_t end = out.find('\n', at);
    std::istringstream in(out.substr(at + prefix.size() + 17, end - at - prefix.size() - 17));
    in >> l.formation;
    std::string shape;
    in >> shape;  // "(4-4-2),"
    l.shape = shape.size() > 3 ? shape.substr(1, shape.size() - 3) : shape;
    std::string word;
    in >> word >> word >> word;  // "on the pitch:"
    while (in >> word)
        l.records.insert(std::atoi(word.c_str()));
    return true;
}

TEST(MatchManageWalk, PauseSubstituteChangeFormationTacticsAndTheBreaks)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    walk::EmptyShotsFolder(std::string(TOLVANE_ARTIFACTS_DIR) + "/match_manage_walk");

    // Taps and shots counted in frames from match moments; the match starts
    // by itself (no splash to tap).
    walk::Walk w(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/match_manage_walk", 40);
    w.m_taps.clear();
    w.shotWait = 30;
    // In open play: pause (again a little later should a replay or a
    // restart refuse the first; on the pause screen the button's place is
    // empty). The rest counts from the pause.
    w.From("openplay", 10);
    w.TapAt(kPauseX, kPauseY, 25);
    w.TapAt(kPauseX, kPauseY, 25);
    w.TapAt(kPauseX, kPauseY, 25);
    w.From("paused", 40);
    w.Shot("pause");
    // The formation screen: the last starter's row is picked (the list
    // steps on to the first substitute), the same row again brings the
    // substitute on; back, and the question keeps the change.
    w.Tap(kPause, kTouchItem, kPauseFormation);
    w.Shot("formation");
    w.Tap(kFormation, kTouchItem, kLastRow);
    w.Tap(kFormation, kTouchItem, kLastRow);
    w.Shot("substitution");
    w.Tap(kFormation, kTouchBack, -1);
    w.Shot("keep_changes");
    w.Tap(kFormation, kTouchItem, kKeep, kFormationQuestion);
    w.Shot("pause_again");
    // The strategy screen: another main formation.
    w.Tap(kPause, kTouchItem, kPauseStrategy);
    w.Shot("strategy");
    w.Tap(kStrategy, kTouchSelect, kFormationRow);
    w.Shot("formation_chosen");
    // The tactics tab, whose confirmation commits the formation and returns
    // to the pause screen; on with the match.
    w.Tap(kStrategy, kTouchPageUp, -1);
    w.Shot("tactics");
    w.Tap(kTactics, kTouchNext, -1);
    w.Shot("pause_last");
    w.Tap(kPause, kTouchItem, kPauseResume);
    w.Shot("resumed", 60);
    // Half time: the team statistics, the ratings, and on with the match.
    w.From("halftimestats", 10);
    w.Shot("halftime_statistics");
    w.TapAt(kGoOnX, kGoOnY);
    w.Shot("halftime_ratings");
    w.TapAt(kGoOnX, kGoOnY);
    // Full time: the same two pages, then the rematch screen.
    w.From("fulltime", 10);
    w.Shot("fulltime_statistics");
    w.TapAt(kGoOnX, kGoOnY);
    w.Shot("fulltime_ratings");
    w.TapAt(kGoOnX, kGoOnY, 30);
    w.Shot("rematch");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = w.Env() + "TOLVANE_WALK_LAST_FILE='" + w.m_files.back() + "' ";
    const std::string out = RunGameScenario("matchwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    const std::vector<int> shown = walk::ScreensShown(out);
    const std::vector<int> expected = {kPause, kFormation, kPause, kStrategy, kTactics, kPause, kStatistics, kRematch};
    EXPECT_TRUE(InOrder(shown, expected)) << walk::Join(shown) << "\n" << out;

    // The match's lines: the home line-up last printed before the pause
    // (at the kick-off or at a change the computer made), then the line of
    // the resumption with the chosen formation, and a substitute on the
    // pitch on it or on a change line after it (a substitution may wait for
    // the next stoppage) before half time.
    const size_t paused = out.find("match moment paused");
    const size_t resumed = out.find("match goes on: ", paused == std::string::npos ? 0 : paused);
    const size_t halfTime = out.find("match moment halftimestats");
    ASSERT_NE(paused, std::string::npos) << out;
    ASSERT_NE(resumed, std::string::npos) << out;
    LineUpLine before, after;
    size_t last = std::string::npos;
    for (const char* prefix : {"match kicks off: ", "home line-up changes: "}) {
        const size_t at = out.rfind(prefix, paused);
        if (at != std::string::npos && (last == std::string::npos || at > last))
            last = at;
    }
    ASSERT_NE(last, std::string::npos) << out;
    ASSERT_TRUE(ReadLineUp(out, out.substr(last, out.find(':', last) - last), before, last)) << out;
    ASSERT_TRUE(ReadLineUp(out, "match goes on", after, resumed)) << out;
    EXPECT_EQ(before.records.size(), 11u) << out;
    EXPECT_EQ(after.records.size(), 11u) << out;
    EXPECT_NE(after.formation, before.formation) << "the formation did not change\n" << out;
    EXPECT_NE(after.shape, "?") << out;
    bool substituted = after.records != before.records;
    for (size_t at = out.find("home line-up changes: ", resumed); !substituted && at != std::string::npos && at < halfTime;
         at = out.find("home line-up changes: ", at + 1)) {
        LineUpLine l;
        ASSERT_TRUE(ReadLineUp(out, "home line-up changes", l, at)) << out;
        substituted = l.records != before.records;
    }
    EXPECT_TRUE(substituted) << "no substitute came on\n" << out;
    std::printf("before the pause: formation %d (%s); after it: formation %d (%s)\n", before.formation,
                before.shape.c_str(), after.formation, after.shape.c_str());

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/match_manage_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 4));
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
}

}  // namespace
