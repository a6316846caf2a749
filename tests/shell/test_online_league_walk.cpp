// The online league in the real program, by injected taps only, against the
// local online service: the title, the play menu, the game modes, the
// league's rules, the club picker and the league hub; the calendar; the
// round's match from the hub (kits, pre-match hub, loading, played by the
// computer for both sides at the shortest length and 32 logic frames a
// tick: the taps and shots in it count from its moments), its statistics paged
// back to the hub; the ranking button, the login typed on the on-screen
// keyboard, the ranking, the score submitted and the ranking asked again,
// which then holds the user's row. A screenshot of every screen goes on one
// contact sheet.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/online_service/ServiceProcess.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kNext = 5, kBack = 6, kSelect = 9 };
enum { kModeOnlineLeague = 1 };
enum { kHubNextMatch = 0, kHubCalendar = 1, kHubRanking = 2 };
enum { kStep = 20 };
enum { kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };
// Logic frames a tick of the match.
enum { kRatio = 32 };
// The login's keyboard: the letters' key numbers (top row from 1, middle
// row from 11, bottom row from 21), the key that closes it.
const char kRow1[] = "qwertyuiop", kRow2[] = "asdfghjkl", kRow3[] = "zxcvbnm";
enum { kKeyOk = 30 };

// Every tap of the walk is for the screen whose rectangle it taps only.
class Walk : public walk::Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table)
        : walk::Walk(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/online_league_walk", kStep)
    {
        tapsOnlyOnTheirScreen = true;
    }

    // Types a word on the login's letter keyboard.
    void Type(const std::string& word)
    {
        for (char c : word) {
            int key = -1;
            if (const char* p = std::strchr(kRow1, c))
                key = 1 + (int)(p - kRow1);
            else if (const char* q = std::strchr(kRow2, c))
                key = 11 + (int)(q - kRow2);
            else if (const char* s = std::strchr(kRow3, c))
                key = 21 + (int)(s - kRow3);
            Tap(52, kSelect, key, 1, 6);
        }
    }
    std::string Run(const std::string& extraEnv) const
    {
        const std::string env = "TOLVANE_WALK_RATIO=" + std::to_string((int)kRatio) + " " + Env() +
                                "TOLVANE_WALK_LAST_FILE='" + LastFile() + "' " + extraEnv + " ";
        return RunGameScenario("cpuwalk", env);
    }
};

TEST(OnlineLeagueWalk, PlayARoundThenLogInAndSubmitTheScore)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/online_league_walk";
    walk::EmptyShotsFolder(art);

    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();
    svc.Set("ggi", "52811");
    svc.Set("urls", "https");
    svc.AddScore("Rival", 4, 150, "Club", "GBR");

    Walk w(table);
    w.Shot("title");
    w.Tap(0, kItem, 0);  // play
    w.Tap(130, kItem, 1);  // game modes
    w.Shot("game_modes", 5);
    w.Tap(11, kItem, kModeOnlineLeague);
    w.Shot("rules", 10);
    w.Tap(43, kNext, -1);
    w.Shot("club_picker", 10);
    w.Tap(16, kNext, -1);  // the club the picker shows
    w.Shot("hub", 15);
    w.Tap(36, kItem, kHubCalendar);
    w.Shot("calendar", 10);
    w.Tap(37, kBack, -1);
    // The round's match, the computer's for both sides.
    w.Tap(36, kItem, kHubNextMatch);
    w.Shot("kits", 10);
    w.Tap(2, kNext, -1);
    w.Shot("pre_match", 10);
    w.Tap(5, kItem, 0);
    w.From("walkout", 5);
    w.TapAt(kSkipX, kSkipY);
    w.TapAt(kSkipX, kSkipY);
    w.From("kickoff");
    w.Shot("kick_off", 30);
    w.From("halftimestats");
    w.Shot("half_time", kStatsPage);
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.TapAt(kGoOnX, kGoOnY);
    w.From("fulltime");
    w.Shot("full_time", kStatsPage);
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.TapAt(kGoOnX, kGoOnY, 30);
    w.Shot("hub_after_round_1", 15);
    // The ranking: first the login, typed on the keyboard.
    w.Tap(36, kItem, kHubRanking);
    w.Shot("login", 10);
    w.Tap(52, kSelect, 0);
    w.Type("ann");
    w.Shot("login_keyboard", 5);
    w.Tap(52, kSelect, kKeyOk, 1);
    w.Tap(52, kSelect, 1);
    w.Type("kickoff");
    w.Tap(52, kSelect, kKeyOk, 1);
    w.Tap(52, kNext, -1, 0, 90);
    w.Shot("ranking", 30);
    w.Tap(38, kItem, 0, 0, 90);  // submit
    w.Shot("ranking_submitted", 10);
    // The ranking asked again for all clubs: the filter list, "all clubs".
    w.Tap(38, kItem, 2);
    w.Shot("club_filter", 5);
    w.Tap(38, kItem, 0, 1, 90);
    w.Shot("ranking_with_the_user", 10);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out = w.Run("TOLVANE_CONFIG_URL='" + svc.BaseUrl("https") + "' TOLVANE_ONLINE_CA_FILE='" +
                                  svc.CaFile() + "'");
    std::ofstream(art + "/program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_EQ(walk::ScreensShownText(out), "0 130 11 43 16 36 37 36 2 5 128 26 36 52 38 ") << out;

    // The service holds the user's submitted league score.
    const std::string ranking = svc.Ranking();
    EXPECT_NE(ranking.find("ann"), std::string::npos) << ranking;
    std::string errors;
    for (const std::string& e : svc.Errors())
        errors += e + "\n";
    EXPECT_EQ(errors, "") << "the service found malformed requests";

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        EXPECT_FALSE(img.isNull()) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/online_league_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 6));
}

}  // namespace
