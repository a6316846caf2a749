// The game program walked by injected taps into a new player career and
// through its first match, every match played by the computer for both
// sides ("--cpu --length 4 --ratio 32").
//
// The title, the play menu, the game modes, the player career's save slots
// and settings, the rules, the start page, the name typed on the on-screen
// keyboard, the nationality, the appearance and presentation screens, the
// league choice, the first offers with their notice and the offered club's
// squad, and the career hub. From the hub every information screen is
// opened once: the league's young talents, best eleven and player of the
// season; the club history and the season statistics. The advance button
// then goes on through the days to the hero's first match, played from the
// kits and the pre-match hub; back at the hub the season statistics show it,
// and the career saved from the hub holds it. A screenshot of every screen
// goes on one contact sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kRight = 2, kNext = 5, kBack = 6, kPageDown = 8, kSelect = 9 };
enum { kModeCareer = 5, kStep = 20 };
// A tap within the hub's lists changes no screen and needs fewer frames.
enum { kList = 8 };
// Keys of the on-screen keyboard: the clear button, the field, k, a, i and
// the key that hides the keyboard.
enum { kClear = 2, kField = 1, kKeyK = 19, kKeyA = 12, kKeyI = 9, kKeyHide = 31 };
// Hub buttons; in a sub-list, its items then the closing button.
enum { kAdvance = 0, kPlayerInfo = 2, kCompetitions = 4, kSave = 6 };
// The player information list: club history, the statistics list, growth;
// the statistics list: the club's season.
enum { kClubHistory = 1, kStatistics = 2, kGrowth = 4, kInfoClose = 5, kClubSeason = 0, kStatisticsClose = 2 };
// The competitions list: the league; its list: young talents, best eleven,
// player of the season, and the two closing buttons on the way out.
enum { kLeague = 0, kTalents = 2, kBest11 = 3, kBestPlayer = 4, kRankClose = 5, kLeaguesClose = 4 };
enum { kYes = 0 };
// The computer plays the matches at 32 times their speed.
enum { kRatio = 32 };
// The pre-match hub's start; the taps that skip the walk-out and page the
// statistics on.
enum { kStart = 0, kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };
// Days the advance button may need to reach the hero's first match.
enum { kAdvanceDays = 4 };
// The draws of the run are the same every time.
enum { kSeed = 2011 };

// The career as the walk left it in its save file, read by the game's own
// store: the hero's club and the matches it has played in the season's
// competitions.
struct SavedCareer {
    int club = -1;
    int played = 0;
    size_t clubSeasons = 0;
    int seasonRating = 0;
    int growthPoints = 0;
};

void ReadSavedCareer(const std::string& saves, SavedCareer& out)
{
    walk::SaveArea area;
    ASSERT_NO_FATAL_FAILURE(area.Open(TOLVANE_DATA_DIR, saves));
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(CL_BECOME_LEGEND);
        EXPECT_TRUE(store.LoadTournament());
        if (CBecomeLegend* c = store.GetBecomeLegend()) {
            out.club = c->GetMyTeamId();
            out.clubSeasons = c->GetAllHeroRecrodsClub().size();
            if (!c->GetAllHeroRecrodsClub().empty())
                out.seasonRating = c->GetAllHeroRecrodsClub().back().rating;
            out.growthPoints = c->GetHero().m_nGrowthPoints;
            for (CCalendar::MATCH_TYPE type :
                 {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
                for (const TeamSortItem& row : c->GetTeamSorted(type))
                    if (row.teamId == out.club)
                        out.played += row.wins + row.draws + row.losses;
        }
        store.ExitTournament();
    }
}

TEST(HeroWalk, ANewHeroItsInformationScreensAndAMatch)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk";
    const std::string saves = art + "_saves";
    walk::EmptyShotsFolder(art, {saves});

    walk::Walk w(table, art, kStep);
    // A new hero.
    w.Tap(0, kItem, 0);    // play
    w.Tap(130, kItem, 1);  // game modes
    w.Tap(11, kItem, kModeCareer);
    w.Tap(13, kItem, 0);  // new
    w.Tap(125, kNext, -1);
    w.Shot("rules", 30);
    w.Tap(88, kNext, -1);
    w.Shot("start_page", 10);
    w.Tap(132, kItem, 0, 0, 30);  // a new hero
    w.Shot("name_entry", 10);
    w.Tap(89, kSelect, kClear);
    w.Tap(89, kSelect, kField);
    for (int key : {kKeyK, kKeyA, kKeyI})
        w.Tap(89, kSelect, key, 1, 10);
    w.Shot("keyboard", 5);
    w.Tap(89, kSelect, kKeyHide, 1);
    w.Tap(89, kNext, -1);
    w.Shot("nationality", 10);
    w.TapAt(427, 260);  // a flag of the page
    w.Shot("nationality_chosen", 5);
    w.Tap(127, kNext, -1);
    // The looks: the model turns between three shots; the card.
    w.Shot("looks", 15);
    w.Shot("looks_turning", 8);
    w.Shot("looks_turned", 8);
    w.Tap(91, kNext, -1);
    w.Shot("hero_card", 15);
    w.Tap(92, kNext, -1);
    w.Shot("league_choice", 10);
    w.Tap(93, kNext, -1);
    w.Shot("offers_notice", 10);
    w.TapAt(435, 315);  // the notice's OK
    // The second offer's squad: the board, then the player panel.
    w.Tap(94, kRight, 255);
    w.Shot("offer_squad", 10);
    w.Tap(105, kPageDown, 0);
    w.Shot("offer_player", 15);
    w.Tap(105, kBack, -1);
    w.Tap(94, kSelect, 1);
    w.Shot("offers", 10);
    w.Tap(94, kNext, -1);
    w.Shot("hub", 40);
    // The league's awards.
    w.Tap(95, kItem, kCompetitions, 0, kList);
    w.Shot("hub_competitions", 10);
    w.Tap(95, kItem, kLeague, 0, kList);
    w.Tap(95, kItem, kTalents);
    w.Shot("young_talents", 10);
    w.Tap(131, kBack, -1);
    w.Tap(95, kItem, kBest11);
    w.Shot("best_eleven", 10);
    w.Tap(131, kBack, -1);
    w.Tap(95, kItem, kBestPlayer);
    w.Shot("player_of_the_season", 10);
    w.Tap(131, kBack, -1);
    w.Tap(95, kItem, kRankClose, 0, kList);
    w.Tap(95, kItem, kLeaguesClose, 0, kList);
    // The hero's club history and season statistics.
    w.Tap(95, kItem, kPlayerInfo, 0, kList);
    w.Tap(95, kItem, kClubHistory);
    w.Shot("club_history", 10);
    w.Tap(99, kBack, -1);
    w.Tap(95, kItem, kStatistics, 0, kList);
    w.Tap(95, kItem, kClubSeason);
    w.Shot("season_statistics", 10);
    w.Tap(129, kBack, -1);
    w.Tap(95, kItem, kStatisticsClose, 0, kList);
    w.Tap(95, kItem, kGrowth);
    w.Shot("growth", 10);
    w.Tap(96, kBack, -1);
    w.Tap(95, kItem, kInfoClose, 0, kList);
    // On through the days to the hero's first match.
    for (int day = 0; day < kAdvanceDays; ++day) {
        w.TapOn(95, kItem, kAdvance);
        if (day == 0)
            w.Shot("advance", 10);
        w.TapOn(109, kItem, kYes, 1);
    }
    w.Shot("kits", 5);
    w.TapOn(2, kNext, -1);
    w.TapOn(5, kItem, kStart);
    w.From("walkout", 5);
    w.TapAt(kSkipX, kSkipY);
    w.TapAt(kSkipX, kSkipY);
    w.From("kickoff");
    w.Shot("kick_off", 30);
    w.From("halftimestats");
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.TapAt(kGoOnX, kGoOnY);
    w.From("fulltime");
    w.Shot("full_time", kStatsPage);
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.TapAt(kGoOnX, kGoOnY);
    w.Shot("match_day_results", 10);
    w.Tap(49, kNext, -1);
    w.Shot("hub_after_match", 15);
    // The statistics after the match, and the career saved.
    w.Tap(95, kItem, kPlayerInfo, 0, kList);
    w.Tap(95, kItem, kStatistics, 0, kList);
    w.Tap(95, kItem, kClubSeason);
    w.Shot("season_statistics_after_match", 10);
    w.Tap(129, kBack, -1);
    w.Tap(95, kItem, kStatisticsClose, 0, kList);
    w.Tap(95, kItem, kInfoClose, 0, kList);
    w.Tap(95, kItem, kSave);
    w.Tap(109, kItem, kYes, 1);
    w.Shot("hub_saved", 10);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out =
        RunGameScenario("cpuwalk", "TOLVANE_WALK_RATIO=" + std::to_string((int)kRatio) + " TOLVANE_RANDOM_SEED=" +
                                       std::to_string((int)kSeed) + " " + w.Env() + "TOLVANE_WALK_LAST_FILE='" +
                                       w.LastFile() + "' TOLVANE_WALK_KEEP_SAVES='" + saves + "' ");
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    const std::string shown = walk::ScreensShownText(out);
    std::printf("screens: %s\n", shown.c_str());
    EXPECT_EQ(shown.substr(0, shown.find(" 95 ") + 4), "0 130 11 13 125 88 132 89 127 91 92 93 94 105 94 95 ")
        << shown;
    EXPECT_NE(shown.find(" 95 131 95 131 95 131 95 99 95 129 95 96 95 "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" 2 5 "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" 49 95 129 95 109 95"), std::string::npos) << shown;
    ASSERT_TRUE(std::ifstream(saves + "/KX2011_kxbsav").good()) << "no save file kept\n" << out;
    SavedCareer saved;
    ReadSavedCareer(saves, saved);
    ASSERT_GE(saved.club, 0) << "no player career in the save file";
    EXPECT_EQ(saved.played, 1) << "matches of the hero's club in the saved career";
    EXPECT_EQ(saved.clubSeasons, 1u);
    // The hero's part of it: his season's average rating and growth points.
    EXPECT_GT(saved.seasonRating, 0);
    EXPECT_GE(saved.growthPoints, 20);

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files, walk::kColourful));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, w.m_files, 6));
}

}  // namespace
