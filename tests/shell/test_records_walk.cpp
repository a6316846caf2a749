// One competition match played through the game's screens, the computer
// playing both sides, and its records read three ways: the match's event log
// (starters, substitutes, cards, scorers and assisters), the full-time
// statistics screen (the figures and rated players it writes to that log
// as it opens) and the saved competition read back with the store's own
// loader. The three must agree: each side's scorers add up to its goals,
// every scorer and assister was on the pitch when the goal came, the rated
// players are the starters and the substitutes who came on, the cards match,
// and the competition keeps each player's goals, assists and cards of the
// match. The half-time statistics show the goals scored before the break,
// and no full-time figure is below its half-time one.
//
// The walk: the title, the play menu, the game modes, a league, a new game
// with its settings and the team the picker shows (or the club of another
// flag of its grid), the hub; the round's
// match from its screens (the walk-out skipped, both breaks' statistics
// paged on), the match-day results, the hub, whose save button stores the
// competition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kNext = 5, kBack = 6 };
enum { kModeLeagues = 7 };
enum { kHubNextMatch = 0, kHubSave = 4 };
enum { kYes = 0 };
enum { kStep = 20 };
enum { kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };

// What the event log says of one side.
struct SideLog {
    std::set<int> started, cameOn, rated;
    std::vector<int> scorers, assisters, ownGoalsBy, yellow, red;
    int goalEvents = 0;  // "goal_scored"/"goal_scored_own" credited to the side
    int shownGoals = -1, shownShots = -1, shownYellow = -1, shownRed = -1;
    // The half-time statistics: the figures shown, the goal events before.
    int breakGoals = -1, breakShots = -1, goalEventsAtBreak = -1;
};

struct MatchLog {
    SideLog side[2];
    std::vector<std::string> faults;  // players who scored or assisted off the pitch, late changes
    int fullTimeLines = 0;
};

// Reads the event log; tracks who is on the pitch as it goes.
MatchLog ReadLog(const std::string& path)
{
    MatchLog m;
    std::set<int> onPitch[2];
    bool overall = false;  // the full-time figures have been written
    int lastHalfEnd = -1, lastCameOn = -1, n = 0;  // n: the event's number
    for (const walk::Event& e : walk::ReadEvents(path)) {
        ++n;
        std::istringstream ls(e.rest);
        const std::string& kind = e.kind;
        int s = -1, id = -1;
        if (kind == "break_stats") {
            std::string key;
            int v = 0;
            ls >> s;
            if (s != 0 && s != 1)
                continue;
            SideLog& sl = m.side[s];
            sl.goalEventsAtBreak = sl.goalEvents;
            while (ls >> key >> v) {
                if (key == "goals")
                    sl.breakGoals = v;
                else if (key == "shots")
                    sl.breakShots = v;
            }
            continue;
        }
        if (kind == "full_time_stats") {
            std::string key;
            int v = 0;
            ls >> s;
            if (s != 0 && s != 1)
                continue;
            while (ls >> key >> v) {
                if (key == "goals")
                    m.side[s].shownGoals = v;
                else if (key == "shots")
                    m.side[s].shownShots = v;
                else if (key == "yellow")
                    m.side[s].shownYellow = v;
                else if (key == "red")
                    m.side[s].shownRed = v;
            }
            ++m.fullTimeLines;
            overall = true;
            continue;
        }
        if (kind == "half_end")
            lastHalfEnd = n;
        if (kind == "goal_scored" || kind == "goal_scored_own") {
            ls >> s;
            if (s == 0 || s == 1)
                ++m.side[s].goalEvents;
            continue;
        }
        if (!(ls >> s >> id) || (s != 0 && s != 1))
            continue;
        SideLog& sl = m.side[s];
        const std::string who = "side " + std::to_string(s) + " player " + std::to_string(id);
        if (kind == "started") {
            sl.started.insert(id);
            onPitch[s].insert(id);
        } else if (kind == "came_on") {
            sl.cameOn.insert(id);
            onPitch[s].insert(id);
            lastCameOn = n;
        } else if (kind == "went_off") {
            onPitch[s].erase(id);
        } else if (kind == "yellow_card") {
            sl.yellow.push_back(id);
            if (!onPitch[s].count(id))
                m.faults.push_back("yellow card to " + who + " off the pitch");
        } else if (kind == "red_card") {
            sl.red.push_back(id);
            if (!onPitch[s].count(id))
                m.faults.push_back("red card to " + who + " off the pitch");
            onPitch[s].erase(id);
        } else if (kind == "scorer" || kind == "assist" || kind == "own_goal_by") {
            (kind == "scorer" ? sl.scorers : kind == "assist" ? sl.assisters : sl.ownGoalsBy).push_back(id);
            if (!onPitch[s].count(id))
                m.faults.push_back(kind + " " + who + " was not on the pitch");
        } else if (kind == "rated" && overall) {
            sl.rated.insert(id);
        }
    }
    if (lastCameOn > lastHalfEnd && lastHalfEnd > 0)
        m.faults.push_back("a substitute came on after the final whistle");
    return m;
}

int Count(const std::vector<int>& v, int id)
{
    int c = 0;
    for (int x : v)
        c += x == id;
    return c;
}

// The saved competition, read with the store's loader: the user's match of
// the first round and the player rows of its two clubs.
struct SavedRound {
    int type = -1;
    int myTeam = -1;  // the user's club
    MatchResult result{};
    std::vector<unsigned short> squad[2];  // of result.m_nTeamID[0], [1]
    std::map<int, PlayerGoalAssist> rows;
};

void ReadSaved(const std::string& saves, SavedRound& out)
{
    walk::SaveArea area;
    ASSERT_NO_FATAL_FAILURE(area.Open(TOLVANE_DATA_DIR, saves));
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        for (int type = CL_ENGLAND_LEAGUE; type <= CL_NATIONAL_LEAGUE && out.type < 0; ++type)
            if (store.HasSaved(type))
                out.type = type;
        ASSERT_GE(out.type, 0) << "no league in the save file";
        store.EnterTournament((CL_TYPE)out.type);
        ASSERT_TRUE(store.LoadTournament());
        auto* ruler = dynamic_cast<CMatchRuler*>(CTournament::GetCurTournament());
        ASSERT_NE(nullptr, ruler);
        EXPECT_EQ(1, ruler->GetCurRound()) << "the saved league is not after its first round";
        out.result = ruler->GetMyMatchResult(0);
        out.myTeam = ruler->GetMyTeamId();
        for (int s = 0; s < 2; ++s)
            CDataBase::GetTeamPlayIDs(out.result.m_nTeamID[s], out.squad[s]);
        for (const PlayerGoalAssist& row : ruler->GetPlayerList())
            out.rows[row.playerId] = row;
        store.ExitTournament();
    }
}

// The team picker's flag grid: seven flags a row (a league of up to 21
// clubs), 84 pixels apart, rows 61 high, from (141, 240) on the 854-wide
// screen.
void TapPickerFlag(walk::Walk& w, int cell)
{
    w.TapAt(141 + (cell % 7) * 84 + 33, 240 + (cell / 7) * 61 + 30);
}

// One walk: the league started with the club in the picker's flag cell
// (-1: the one it shows), the game's random numbers from the seed (0: the
// clock's). Checks the three records agree; gives the saved round.
void PlayAndCheck(const std::string& name, int cell, unsigned seed, SavedRound& saved)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/" + name;
    const std::string saves = art + "_saves";
    const std::string events = art + "_events.log";
    walk::EmptyShotsFolder(art, {saves, events});

    walk::Walk w(table, art, kStep);
    w.firstShot = 10;
    w.Tap(0, kItem, 0);    // play
    w.Tap(130, kItem, 1);  // game modes
    w.Tap(11, kItem, kModeLeagues);
    w.Tap(12, kNext, -1);
    w.Tap(13, kItem, 0);  // new
    w.Tap(125, kNext, -1);
    if (cell >= 0)
        TapPickerFlag(w, cell);
    w.Tap(16, kNext, -1, 0, 35);
    w.Tap(19, kItem, kHubNextMatch, 0, 35);
    w.Tap(18, kNext, -1, 0, 35);
    w.Tap(2, kNext, -1, 0, 35);
    w.Tap(5, kItem, 0);  // start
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
    w.Tap(49, kNext, -1, 0, 35);
    w.Tap(19, kItem, kHubSave, 0, 35);
    w.Tap(109, kItem, kYes);
    w.Shot("saved", 15);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = w.Env() + "TOLVANE_WALK_LAST_FILE='" + w.m_files.back() + "' TOLVANE_WALK_KEEP_SAVES='" + saves +
                            "' TOLVANE_DEBUG_EVENTS='" + events + "' TOLVANE_WALK_RATIO=32 " +
                            (seed ? "TOLVANE_RANDOM_SEED=" + std::to_string(seed) + " " : std::string());
    const std::string out = RunGameScenario("cpuwalk", env);
    std::ofstream(art + "_program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    ASSERT_NE(out.find("shows screen 49"), std::string::npos) << "no match-day results\n" << out;

    // ---- The event log against the statistics screen.
    const MatchLog m = ReadLog(events);
    ASSERT_EQ(2, m.fullTimeLines) << "the full-time statistics screen wrote no figures to " << events;
    EXPECT_TRUE(m.faults.empty()) << m.faults.front();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("side " + std::to_string(s));
        const SideLog& sl = m.side[s];
        const SideLog& other = m.side[1 - s];
        EXPECT_EQ(11u, sl.started.size()) << walk::Ids(sl.started);
        EXPECT_EQ(sl.shownGoals, sl.goalEvents);
        EXPECT_EQ(sl.shownGoals, (int)(sl.scorers.size() + other.ownGoalsBy.size()));
        // Every goal of the side's own players came from a shot.
        EXPECT_GE(sl.shownShots, (int)sl.scorers.size());
        // The half-time figures: as the goals before the break, and never
        // more than those of full time.
        EXPECT_EQ(sl.breakGoals, sl.goalEventsAtBreak);
        EXPECT_GE(sl.breakShots, 0) << "no half-time figures";
        EXPECT_LE(sl.breakGoals, sl.shownGoals);
        EXPECT_LE(sl.breakShots, sl.shownShots);
        EXPECT_LE(sl.assisters.size(), sl.scorers.size());
        EXPECT_EQ(sl.shownYellow, (int)sl.yellow.size());
        EXPECT_EQ(sl.shownRed, (int)sl.red.size());
        std::set<int> played = sl.started;
        played.insert(sl.cameOn.begin(), sl.cameOn.end());
        EXPECT_EQ(walk::Ids(played), walk::Ids(sl.rated)) << "the rated players are not those who played";
    }

    // ---- The saved competition against the log.
    ReadSaved(saves, saved);
    if (::testing::Test::HasFatalFailure())
        return;
    std::printf("%s: user %d, league type %d: team %d %d - %d team %d; shots %d - %d, at half time %d - %d (shots %d - %d)\n",
                name.c_str(), saved.myTeam, saved.type, saved.result.m_nTeamID[0], saved.result.m_nGoals[0],
                saved.result.m_nGoals[1], saved.result.m_nTeamID[1], m.side[0].shownShots, m.side[1].shownShots,
                m.side[0].breakGoals, m.side[1].breakGoals, m.side[0].breakShots, m.side[1].breakShots);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("side " + std::to_string(s));
        const SideLog& sl = m.side[s];
        // The side's club: the one of the saved match whose squad holds its
        // starters.
        int club = -1;
        for (int c = 0; c < 2; ++c) {
            const std::set<int> squad(saved.squad[c].begin(), saved.squad[c].end());
            bool all = true;
            for (int id : sl.started)
                all = all && squad.count(id);
            if (all && !sl.started.empty())
                club = c;
        }
        ASSERT_GE(club, 0) << "the starters " << walk::Ids(sl.started)
                           << "are not the squad of either saved club";
        EXPECT_EQ(sl.shownGoals, (int)saved.result.m_nGoals[club]);
        for (int id : sl.cameOn)
            EXPECT_TRUE(std::count(saved.squad[club].begin(), saved.squad[club].end(), id)) << id;
        for (unsigned short id : saved.squad[club]) {
            SCOPED_TRACE("player " + std::to_string(id));
            const auto row = saved.rows.find(id);
            ASSERT_NE(row, saved.rows.end()) << "the saved competition has no row for him";
            EXPECT_EQ(Count(sl.scorers, id), row->second.goals);
            EXPECT_EQ(Count(sl.assisters, id), row->second.assists);
            EXPECT_EQ(Count(sl.yellow, id), row->second.yellowTotal);
            EXPECT_EQ(Count(sl.red, id), row->second.redTotal);
        }
    }
}

TEST(RecordsWalk, ACompetitionMatchKeepsTheSameRecordsInItsLogItsStatisticsAndTheSave)
{
    SavedRound saved;
    PlayAndCheck("records_walk", -1, 0, saved);
}

// The user's club plays away in its first match (the picker's third flag,
// whose club the league sends to the eighth one's ground in round 1): the
// user plays side 1.
TEST(RecordsWalk, TheUsersClubPlayingAwayKeepsTheSameRecords)
{
    SavedRound saved;
    PlayAndCheck("records_walk_away", 2, 1, saved);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(saved.myTeam, saved.result.m_nTeamID[1]) << "the user's club is not the away side of round 1";
}

// For runs by hand: the club of flag cell TOLVANE_RECORDS_WALK_CELL (the
// picker's order, from 0), the game's random numbers from
// TOLVANE_RECORDS_WALK_SEED.
TEST(RecordsWalk, DISABLED_PickedClub)
{
    const char* c = std::getenv("TOLVANE_RECORDS_WALK_CELL");
    const char* sd = std::getenv("TOLVANE_RECORDS_WALK_SEED");
    SavedRound saved;
    PlayAndCheck(std::string("records_walk_cell") + (c ? c : "") + "_" + (sd ? sd : "0"), c ? std::atoi(c) : -1,
                 sd ? (unsigned)std::atol(sd) : 0u, saved);
}

}  // namespace
