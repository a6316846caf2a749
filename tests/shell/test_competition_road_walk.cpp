// The game program walked by injected taps through whole competitions, in
// three runs on one save area, every match played by the computer for both
// sides ("--cpu --length 4 --ratio 32": the shortest length, 32 logic
// frames a tick; the walk's taps and shots in a match count from its
// moments, so the speed only shortens the wait for them).
//
// First run, a league: the title, the play menu, the game modes, the league
// choice, a new game in the save slots, its settings, the team picker and
// the hub; the hub's next-match button opens the round's fixtures, whose
// back button returns to the hub. The first match is played from its
// screens (the fixtures, the kits, the pre-match hub, the loading): the
// walk-out skipped, the statistics of both breaks paged on, the match-day
// results, back to the hub with the table after round 1. The other rounds
// up to the last are settled from the career test screen (the developer
// door, opened by the hub's tap code); the hub's save button stores the
// game.
//
// Second run, the program restarted: "continue" in the save slots shows the
// saved league and opens its hub at the round where it was left; the last
// match is played the same way and the season's trophy, the competition's
// results and the next screen follow; the trophy is in the save file.
//
// Third run, a cup: one step of the cup carousel, the save slots' no-data
// page, a new game, the settings with the ball chooser and the draw by
// hand, the group draw with one team placed by hand and the rest drawn, the
// hub; wins through the groups, the knock-out stage (the standings button
// opens the bracket screen) and wins to the final, settled from the career
// test screen; the hub saved before the final and its save area copied; the
// final played like the league's matches. Won, the season's trophy, the
// competition's results and the hub, whose next-match button then opens
// nothing; lost, the results and the game-over screen, and the program is
// started again on the copy, continues the saved cup and replays the final,
// until it is won (six plays at most).
//
// The other matches of every round are simulated by the competition. A
// screenshot of every screen goes on one contact sheet.
#include <gtest/gtest.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kLeft = 1, kRight = 2, kNext = 5, kBack = 6, kPageUp = 7, kSelect = 9 };
// Game-mode items: the cups and the leagues.
enum { kModeCups = 6, kModeLeagues = 7 };
// Hub buttons.
enum { kHubNextMatch = 0, kHubStandings = 1, kHubTopTen = 2, kHubSettings = 3, kHubSave = 4 };
// Frames for the hub's table, and for the match-day results' list, to rise
// far enough into view for a picture.
enum { kTableRise = 170, kResultsRise = 230 };
// Career test screen items that settle the user's matches.
enum { kWinGroupMatches = 2, kWinToFinal = 3 };
// The popup's yes.
enum { kYes = 0 };
// Frames from a tap to the next: the screen it opens has faded in.
enum { kStep = 20 };
// The pre-match hub's start; a tap on the pitch that skips the walk-out;
// a tap on the statistics screen that pages it on, and the frames a page is
// shown before the walk does.
enum { kStart = 0, kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };
// Plays of the cup final at most, the first one included.
enum { kFinalTries = 6 };
// Logic frames a tick of the matches.
enum { kRatio = 32 };

class Walk : public walk::Walk {
public:
    // A program run's walk; its shots' names start with `run`.
    Walk(const TouchLayoutFile::Table& table, const std::string& run)
        : walk::Walk(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_road_walk", kStep)
    {
        shotPrefix = run;
    }

    // A tap on a screen's rectangle that the program leaves out unless that
    // screen shows.
    void TapIfShown(int screen, int type, int value = -1) { TapOn(screen, type, value); }
    // From the match-day results of a competition's last match: the season's
    // trophies when it is won, one page for the title and one for each of
    // the competition's leaders in the user's team (one to four pages), then
    // the competition's results and the screen after them.
    void SeasonEnd(const std::string& name)
    {
        Tap(49, kNext, -1);
        Shot(name + "_trophy", 15);
        for (int page = 0; page < 4; ++page)
            TapIfShown(123, kNext);
        Shot(name + "_results", 15);
        TapIfShown(122, kNext);
        Shot(name + "_after_results", 15);
    }
    // The career test screen's item, which settles matches and returns to
    // the hub.
    void Settle(int item, const std::string& shot)
    {
        HubCode();
        if (!shot.empty())
            Shot(shot, 5);
        Tap(120, kItem, item);
    }
    // The user's match of the round from the hub: the fixtures, the kits, the
    // pre-match hub, the loading; the walk-out skipped, the kick-off; the
    // statistics of the half-time break and of full time each paged on (the
    // ratings page, then on), which leads to the match-day results. Their
    // list enters from the bottom and creeps up a pixel a frame: the first
    // row shows at once, the others after `resultsWait` frames.
    void PlayMatch(const std::string& name, int resultsWait = 10)
    {
        Tap(19, kItem, kHubNextMatch);
        Shot(name + "_fixtures", 10);
        Tap(18, kNext, -1);
        Shot(name + "_kits", 10);
        Tap(2, kNext, -1);
        Shot(name + "_pre_match", 10);
        Tap(5, kItem, kStart);
        Shot(name + "_loading", 8);
        From("walkout", 5);
        TapAt(kSkipX, kSkipY);
        TapAt(kSkipX, kSkipY);
        From("kickoff");
        Shot(name + "_kick_off", 30);
        From("halftimestats");
        Shot(name + "_half_time", kStatsPage);
        TapAt(kGoOnX, kGoOnY, kStatsPage);
        TapAt(kGoOnX, kGoOnY);
        From("fulltime");
        Shot(name + "_full_time", kStatsPage);
        TapAt(kGoOnX, kGoOnY, kStatsPage);
        Shot(name + "_ratings");
        TapAt(kGoOnX, kGoOnY);
        Shot(name + "_match_day_results", resultsWait);
    }
    // The program run with the walk's taps and shots, every match the
    // computer's.
    std::string Run(const std::string& extraEnv) const
    {
        const std::string env =
            "TOLVANE_DEVELOPER=1 TOLVANE_WALK_RATIO=" + std::to_string((int)kRatio) + " " + Env() +
            "TOLVANE_WALK_LAST_FILE='" + LastFile() + "' " + extraEnv + " ";
        return RunGameScenario("cpuwalk", env);
    }
};

// Title to the game modes.
void ToGameModes(Walk& w, bool shots)
{
    if (shots)
        w.Shot("title");
    w.Tap(0, kItem, 0);  // play
    if (shots)
        w.Shot("play", 5);
    w.Tap(130, kItem, 1);  // game modes
    if (shots)
        w.Shot("game_modes", 5);
}

// The cup final played from the hub, then the screens of either outcome:
// won, the season's trophies, the competition's results and the hub, whose
// next-match button then opens nothing; lost, the results and the game-over
// screen. The taps of the other outcome's screens are left out.
void CupFinal(Walk& w)
{
    w.PlayMatch("cup_final");
    w.TapIfShown(49, kNext);
    w.Shot("cup_final_trophy_or_results", 15);
    for (int page = 0; page < 4; ++page)
        w.TapIfShown(123, kNext);
    w.Shot("cup_results", 15);
    w.TapIfShown(122, kNext);
    w.Shot("cup_hub_or_game_over", 15);
    w.TapIfShown(19, kItem, kHubNextMatch);
    w.Shot("cup_over", 10);
}

// Whether the screens shown are the road to the final and then exactly one
// of its outcomes; `won` tells which.
bool CupFinalRoad(const std::string& shown, const std::string& toFinal, bool& won)
{
    won = shown == toFinal + "123 122 19 ";
    return won || shown == toFinal + "122 32 ";
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(CompetitionRoadWalk, ALeagueSeasonOverARestartAndACupWithAManualDraw)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_road_walk";
    const std::string saves = art + "_saves";
    const std::string finalSaves = art + "_saves_before_final";
    walk::EmptyShotsFolder(art, {saves, finalSaves});
    const auto start = std::chrono::steady_clock::now();

    // ---- First run: a league's first match played, then on to its last
    // round, saved.
    Walk a(table, "a");
    ToGameModes(a, true);
    a.Tap(11, kItem, kModeLeagues);
    a.Shot("league_choice", 10);
    a.Tap(12, kNext, -1);
    a.Shot("league_slots", 10);
    a.Tap(13, kItem, 0);  // new
    a.Shot("league_settings", 10);
    a.Tap(125, kNext, -1);
    a.Shot("team_picker", 10);
    a.Tap(16, kNext, -1);  // the team the picker shows
    a.Shot("league_hub", 15);
    a.Tap(19, kItem, kHubNextMatch);
    a.Tap(18, kBack, -1);
    a.PlayMatch("league_round_1", kResultsRise);
    a.Tap(49, kNext, -1);
    a.Shot("hub_after_round_1", 15);
    // The hub's other buttons and back; each visit moves the hub's info zone
    // on by one panel, and the return from the save question brings the
    // table round.
    a.Tap(19, kItem, kHubStandings);
    a.Shot("standings", 10);
    a.Tap(84, kBack, -1, 1);  // a league's table: the layout without group arrows
    a.Tap(19, kItem, kHubTopTen);
    a.Shot("top_ten", 10);
    a.Tap(30, kBack, -1);
    a.Tap(19, kItem, kHubSettings);
    a.Shot("league_settings_running", 10);
    a.Tap(125, kBack, -1);
    a.Tap(19, kItem, kHubSave);
    a.Shot("save_question", 10);
    a.Tap(109, kItem, kYes);
    // The table's rows rise into the info zone a pixel a frame.
    a.Shot("league_table_after_round_1", kTableRise);
    a.Settle(kWinToFinal, "career_test");
    a.Shot("league_last_round_next", 15);
    a.Tap(19, kItem, kHubSave);
    a.Tap(109, kItem, kYes);
    a.Shot("league_saved", 15);
    ASSERT_EQ(a.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    auto at = std::chrono::steady_clock::now();
    const std::string outA = a.Run("TOLVANE_WALK_KEEP_SAVES='" + saves + "'");
    std::printf("first run: %.1f s\n", Seconds(at));
    ASSERT_EQ(outA.find("TIMEOUT"), std::string::npos) << outA;
    ASSERT_NE(outA.find("walk_done"), std::string::npos) << outA;
    EXPECT_EQ(walk::ScreensShownText(outA), "0 130 11 12 13 125 16 19 18 19 18 2 5 128 26 49 19 84 19 30 19 125 19 109 19 120 19 109 19 ")
        << outA;
    ASSERT_TRUE(std::ifstream(saves + "/KX2011_kxbsav").good()) << "no save file kept\n" << outA;

    // ---- Second run: the program restarted on the same save area; the
    // league's last match played.
    Walk b(table, "b");
    ToGameModes(b, false);
    b.Tap(11, kItem, kModeLeagues);
    b.Tap(12, kNext, -1);
    b.Shot("restart_slots", 10);
    b.Tap(13, kItem, 1);  // continue
    b.Shot("saved_league", 10);
    b.Tap(13, kItem, 0, 2);  // into the saved game
    b.Shot("league_resumed", 15);
    b.PlayMatch("league_last_round");
    b.SeasonEnd("league");
    ASSERT_EQ(b.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    at = std::chrono::steady_clock::now();
    const std::string outB = b.Run("TOLVANE_WALK_SAVE_FILES='" + saves + "' TOLVANE_WALK_KEEP_SAVES='" + saves + "'");
    std::printf("second run: %.1f s\n", Seconds(at));
    ASSERT_EQ(outB.find("TIMEOUT"), std::string::npos) << outB;
    ASSERT_NE(outB.find("walk_done"), std::string::npos) << outB;
    EXPECT_EQ(walk::ScreensShownText(outB), "0 130 11 12 13 19 18 2 5 128 26 49 123 122 121 ") << outB;
    // The won title is written to the save file at once.
    EXPECT_EQ(outB.find("trophy could not be written"), std::string::npos) << outB;

    // ---- Third run: a cup with a manual draw, its final played.
    Walk c(table, "c");
    ToGameModes(c, false);
    c.Tap(11, kItem, kModeCups);
    c.Shot("cup_choice", 10);
    c.Tap(12, kRight, -1);
    c.Shot("cup_choice_next", 10);
    c.Tap(12, kNext, -1);
    c.Shot("cup_slots", 10);
    c.Tap(13, kItem, 1);  // continue: there is no saved cup
    c.Shot("no_saved_game", 10);
    c.Tap(13, kItem, 0, 1);
    c.Tap(13, kItem, 0);  // new
    c.Shot("cup_settings", 10);
    c.Tap(125, kRight, 4);  // draw by hand
    c.Tap(125, kRight, 2);  // the ball chooser
    c.Shot("ball_chooser", 30);
    c.Tap(125, kSelect, 5, 1);
    c.Tap(125, kPageUp, -1, 1);
    c.Shot("cup_settings_chosen", 30);
    c.Tap(125, kNext, -1);
    c.Shot("group_draw", 10);
    // The first flag of the grid into the first slot of group A, then the
    // rest drawn at random.
    c.TapAt((854 - 571) / 2 + 20, 228 + 20, 20);
    c.Tap(17, kNext, -1);
    c.Shot("group_draw_placed", 10);
    c.Tap(17, kSelect, 4);
    c.Shot("group_draw_full", 10);
    c.Tap(17, kNext, -1);
    c.Shot("cup_hub", 15);
    c.Settle(kWinGroupMatches, "");
    c.Shot("cup_knockout", 15);
    c.Tap(19, kItem, kHubStandings);
    c.Shot("bracket", 10);
    c.Tap(31, kNext, -1);
    c.Settle(kWinToFinal, "");
    c.Shot("cup_final_next", 15);
    // The hub before the final saved; the save area as it stands then is
    // copied for the replays of a lost final.
    c.Tap(19, kItem, kHubSave);
    c.Tap(109, kItem, kYes);
    c.Shot("cup_saved_before_final", 15);
    const std::string beforeFinal = c.m_files.back();
    CupFinal(c);
    ASSERT_EQ(c.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    at = std::chrono::steady_clock::now();
    const std::string outC = c.Run("TOLVANE_WALK_SAVE_FILES='" + saves + "' TOLVANE_WALK_SNAPSHOT_AT='" + beforeFinal +
                                   "' TOLVANE_WALK_SNAPSHOT_DIR='" + finalSaves + "'");
    std::printf("third run: %.1f s\n", Seconds(at));
    ASSERT_EQ(outC.find("TIMEOUT"), std::string::npos) << outC;
    ASSERT_NE(outC.find("walk_done"), std::string::npos) << outC;
    ASSERT_NE(outC.find("snapshot_taken"), std::string::npos) << outC;
    ASSERT_TRUE(std::ifstream(finalSaves + "/KX2011_kxbsav").good()) << "no save file before the final\n" << outC;
    // The final's outcome is the computer's: either road, exactly.
    const std::string toFinal = "0 130 11 12 13 125 17 19 120 19 31 19 120 19 109 19 18 2 5 128 26 49 ";
    bool cupWon = false;
    ASSERT_TRUE(CupFinalRoad(walk::ScreensShownText(outC), toFinal, cupWon)) << outC;
    std::printf("cup final, try 1: %s\n", cupWon ? "won" : "lost");
    std::vector<std::string> cupFiles = c.m_files;

    // ---- A lost final: the program started again on the save area of the
    // hub before it, the saved cup continued and the final replayed, until
    // it is won. The sheet shows the winning try.
    int tries = 1;
    while (!cupWon && tries < kFinalTries) {
        ++tries;
        Walk d(table, "d" + std::to_string(tries) + "_");
        ToGameModes(d, false);
        d.Tap(11, kItem, kModeCups);
        d.Tap(12, kRight, -1);
        d.Tap(12, kNext, -1);
        d.Tap(13, kItem, 1);  // continue
        d.Tap(13, kItem, 0, 2);  // into the saved cup
        d.Shot("cup_resumed", 15);
        CupFinal(d);
        ASSERT_EQ(d.m_missing, "") << "rectangles the walk needs are not in the touch layout";
        at = std::chrono::steady_clock::now();
        const std::string outD = d.Run("TOLVANE_WALK_SAVE_FILES='" + finalSaves + "'");
        std::printf("cup final replay: %.1f s\n", Seconds(at));
        ASSERT_EQ(outD.find("TIMEOUT"), std::string::npos) << outD;
        ASSERT_NE(outD.find("walk_done"), std::string::npos) << outD;
        ASSERT_TRUE(CupFinalRoad(walk::ScreensShownText(outD), "0 130 11 12 13 19 18 2 5 128 26 49 ", cupWon)) << outD;
        std::printf("cup final, try %d: %s\n", tries, cupWon ? "won" : "lost");
        if (cupWon)
            cupFiles.insert(cupFiles.end(), d.m_files.begin(), d.m_files.end());
    }
    std::printf("cup final won after %d tries\n", tries);
    ASSERT_TRUE(cupWon) << "the cup final was lost " << tries << " times";
    std::printf("all runs: %.1f s\n", Seconds(start));

    std::vector<std::string> files = a.m_files;
    files.insert(files.end(), b.m_files.begin(), b.m_files.end());
    files.insert(files.end(), cupFiles.begin(), cupFiles.end());
    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(files, walk::kColourful));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_road_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, files, 8));
}

}  // namespace
