// The new hero's first match with his club, played through the game's
// screens with the computer playing both sides ("--cpu --length 4 --ratio
// 32"), and what it leaves behind.
//
// The walk: the title, the play menu, the game modes, the player career's
// slot and settings, the rules, a new hero (name, nationality, looks, card),
// the league choice and the first offers, one of which he signs; the
// advance button goes on through the days to his club's first match, played
// from the kits and the pre-match hub with both breaks paged on; the
// match-day results, the hub, the club season's statistics and the career
// saved from the hub.
//
// The match's event log must name the hero among his club's players (a
// starter or a substitute who came on) and the full-time ratings must list
// him; the saved career must count the match as his first appearance.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kNext = 5, kBack = 6, kSelect = 9 };
enum { kModeCareer = 5, kStep = 20 };
enum { kList = 8 };
// Keys of the on-screen keyboard: the clear button, the field, k, a, i and
// the key that hides the keyboard.
enum { kClear = 2, kField = 1, kKeyK = 19, kKeyA = 12, kKeyI = 9, kKeyHide = 31 };
// Hub buttons; the player information list and its statistics list.
enum { kAdvance = 0, kPlayerInfo = 2, kSave = 6 };
enum { kStatistics = 2, kInfoClose = 5, kClubSeason = 0, kStatisticsClose = 2 };
enum { kYes = 0 };
enum { kRatio = 32 };
enum { kStart = 0, kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };
// Days the advance button may need to reach the club's first match.
enum { kAdvanceDays = 4 };
enum { kSeed = 2011 };

// Who the event log names for each side: the starters, the substitutes who
// came on and the players the full-time ratings page lists.
struct SideLog {
    std::set<int> started, cameOn, rated;
};

void ReadLog(const std::string& path, SideLog side[2], int& fullTimeLines)
{
    bool overall = false;
    fullTimeLines = 0;
    for (const walk::Event& e : walk::ReadEvents(path)) {
        std::istringstream ls(e.rest);
        const std::string& kind = e.kind;
        int s = -1, id = -1;
        if (kind == "full_time_stats") {
            overall = true;
            ++fullTimeLines;
            continue;
        }
        if (!(ls >> s >> id) || (s != 0 && s != 1))
            continue;
        if (kind == "started")
            side[s].started.insert(id);
        else if (kind == "came_on")
            side[s].cameOn.insert(id);
        else if (kind == "rated" && overall)
            side[s].rated.insert(id);
    }
}

// The career as the walk saved it, read by the game's own store: the hero's
// club and his record with it this season.
struct SavedCareer {
    int club = -1;
    size_t clubSeasons = 0;
    BaLHeroStatistic season{};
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
                out.season = c->GetAllHeroRecrodsClub().back();
        }
        store.ExitTournament();
    }
}

TEST(HeroDebutWalk, TheNewHeroPlaysHisClubsFirstMatchAndTheCareerCountsIt)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_debut_walk";
    const std::string saves = art + "_saves";
    const std::string events = art + "_events.log";
    walk::EmptyShotsFolder(art, {saves, events});

    walk::Walk w(table, art, kStep);
    w.firstShot = 10;
    // A new hero.
    w.Tap(0, kItem, 0);    // play
    w.Tap(130, kItem, 1);  // game modes
    w.Tap(11, kItem, kModeCareer);
    w.Tap(13, kItem, 0);  // new
    w.Tap(125, kNext, -1, 0, kStep + 35);
    w.Tap(88, kNext, -1, 0, kStep + 15);
    w.Tap(132, kItem, 0, 0, 30 + 15);  // a new hero
    w.Tap(89, kSelect, kClear);
    w.Tap(89, kSelect, kField);
    for (int key : {kKeyK, kKeyA, kKeyI})
        w.Tap(89, kSelect, key, 1, 10);
    w.Tap(89, kSelect, kKeyHide, 1, kStep + 5);
    w.Tap(89, kNext, -1, 0, kStep + 15);
    w.TapAt(427, 260, kStep + 5);  // a flag of the page
    w.Tap(127, kNext, -1, 0, kStep + 41);  // the looks
    w.Tap(91, kNext, -1, 0, kStep + 15);   // the card
    w.Tap(92, kNext, -1, 0, kStep + 15);   // the league choice
    w.Tap(93, kNext, -1, 0, kStep + 15);
    w.TapAt(435, 315);  // the offers' notice: OK
    w.Tap(94, kSelect, 1);  // the second offer
    w.Shot("offers", 10);
    w.Tap(94, kNext, -1);
    w.Shot("hub", 40);
    // On through the days to the club's first match.
    for (int day = 0; day < kAdvanceDays; ++day) {
        w.TapOn(95, kItem, kAdvance);
        w.TapOn(109, kItem, kYes, 1);
    }
    w.Shot("kits", 5);
    w.TapOn(2, kNext, -1);
    w.TapOn(5, kItem, kStart);
    w.From("walkout", 5);
    w.TapAt(kSkipX, kSkipY);
    w.TapAt(kSkipX, kSkipY);
    w.From("halftimestats");
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.TapAt(kGoOnX, kGoOnY);
    w.From("fulltime");
    w.Shot("full_time_statistics", kStatsPage);
    w.TapAt(kGoOnX, kGoOnY, kStatsPage);
    w.Shot("full_time_ratings");
    w.TapAt(kGoOnX, kGoOnY);
    w.Shot("match_day_results", 10);
    w.Tap(49, kNext, -1);
    w.Shot("hub_after_match", 15);
    w.Tap(95, kItem, kPlayerInfo, 0, kList);
    w.Tap(95, kItem, kStatistics, 0, kList);
    w.Tap(95, kItem, kClubSeason);
    w.Shot("club_season_statistics", 10);
    w.Tap(129, kBack, -1);
    w.Tap(95, kItem, kStatisticsClose, 0, kList);
    w.Tap(95, kItem, kInfoClose, 0, kList);
    w.Tap(95, kItem, kSave);
    w.Tap(109, kItem, kYes, 1);
    w.Shot("hub_saved", 10);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = "TOLVANE_WALK_RATIO=" + std::to_string((int)kRatio) + " TOLVANE_RANDOM_SEED=" +
                            std::to_string((int)kSeed) + " " + w.Env() + "TOLVANE_WALK_LAST_FILE='" +
                            w.m_files.back() + "' TOLVANE_WALK_KEEP_SAVES='" + saves + "' TOLVANE_DEBUG_EVENTS='" +
                            events + "' ";
    const std::string out = RunGameScenario("cpuwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    ASSERT_NE(out.find("shows screen 49"), std::string::npos) << "no match-day results\n" << out;

    SavedCareer saved;
    ReadSavedCareer(saves, saved);
    if (HasFatalFailure())
        return;
    ASSERT_GE(saved.club, 0) << "no player career in the save file";

    // The hero's side: the one the log names him for.
    SideLog side[2];
    int fullTimeLines = 0;
    ReadLog(events, side, fullTimeLines);
    ASSERT_EQ(2, fullTimeLines) << "the full-time statistics screen wrote no figures to " << events;
    const int hero = DataBaseLayout::kHeroPlayerId;
    int mine = -1;
    for (int s = 0; s < 2; ++s)
        if (side[s].started.count(hero) || side[s].cameOn.count(hero) || side[s].rated.count(hero))
            mine = s;
    ASSERT_GE(mine, 0) << "the hero (" << hero << ") is named for neither side: started "
                       << walk::Ids(side[0].started) << "/ " << walk::Ids(side[1].started) << "; came on "
                       << walk::Ids(side[0].cameOn) << "/ " << walk::Ids(side[1].cameOn);
    const SideLog& sl = side[mine];
    EXPECT_TRUE(sl.started.count(hero) || sl.cameOn.count(hero)) << "the hero neither started nor came on";
    EXPECT_TRUE(sl.rated.count(hero)) << "the full-time ratings do not list the hero: " << walk::Ids(sl.rated);
    std::set<int> played = sl.started;
    played.insert(sl.cameOn.begin(), sl.cameOn.end());
    EXPECT_EQ(walk::Ids(played), walk::Ids(sl.rated)) << "the rated players are not those who played";

    EXPECT_EQ(1u, saved.clubSeasons);
    EXPECT_EQ(saved.club, saved.season.clubTeam);
    EXPECT_EQ(1, saved.season.appearances) << "the saved career does not count the match";
    EXPECT_GT(saved.season.rating, 0);
}

}  // namespace
