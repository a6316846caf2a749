// The game program walked by injected taps through a manager career, every
// match played by the computer for both sides ("--cpu --length 4 --ratio
// 32"), over several program runs on one save area.
//
// First run: the title, the play menu, the game modes, the manager career,
// a new game in the save slots, its settings, the rules and the club picker
// lead to the career's hub. Every screen the hub reaches is opened once and
// shot: the calendar with a day chosen; the own club's list with the season
// result and the club information; the competitions' list with the league's
// table, top ten and other clubs, and the league cup's bracket; the
// transfers' list: a bid for the young player at the end of another club's
// list, the young player at the end of the own list released (both with the
// first budget), the bid list; the settings; the save question. The advance
// button then carries out the bid (its results; the run's draws come from a
// fixed seed), and on through the days (the notices of days without the
// user's match) to the user's first match, played from the kits and the
// pre-match hub; the hub then saves the career.
//
// Later runs continue the saved career from the save slots. A match starts
// once per run (a match moment places the taps that wait for it only the
// first time), so each run plays one of the user's matches from the hub:
// while the club is in the league cup, its next cup match; once it is out,
// the last league match. The career test screen (the developer door, opened
// by the hub's tap code) settles the user's matches up to the league cup's
// next day; the advance button goes on from there. After the season's last
// match of the user the hub saves (a copy of the save area is kept), the
// season result shows the season with that match, the career test screen
// plays the other clubs' rounds to the season's end, and the advance button
// finds the season over: the season's trophies and summary, the promotion
// screen, and the hub of the second season with its calendar. A screenshot
// of every screen goes on one contact sheet. The save files are read by the
// game's store: the played last match is in the season's record, and the
// squad the next matches load holds the bought player and not the released
// one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kLeft = 1, kRight = 2, kNext = 5, kBack = 6, kSelect = 9 };
// Hub buttons; in a sub-list, its items then the closing button (3).
enum { kAdvance = 0, kCalendar = 1, kMyClub = 2, kCompetitions = 3, kTransfers = 4, kSettings = 5, kSave = 6 };
enum { kClose = 3 };
// The career test screen's items: the manager career played to the end of
// its season; the user's matches won up to the league cup's next day.
enum { kSeasonEnd = 0, kToLeagueCup = 13 };
// A finger drawn down the transfer lists: steps of 20 px over the list, as
// many as the longest squad needs to reach its last player.
enum { kListX = 250, kListY = 200, kListStep = 20, kListSteps = 29 };
// The draws of the run (the bid's chance among them) are the same every time.
enum { kSeed = 2011 };
// The computer plays the matches at 32 times their speed (four times the
// match's own fastest).
enum { kRatio = 32 };
enum { kYes = 0, kStep = 20 };
// The second flag of the club picker's grid.
enum { kSecondFlagX = (854 - 571) / 2 + 84 + 30, kSecondFlagY = 240 + 30 };
// The pre-match hub's start; the taps that skip the walk-out and page the
// statistics on.
enum { kStart = 0, kSkipX = 427, kSkipY = 100, kGoOnX = 427, kGoOnY = 300, kStatsPage = 25 };
// The skip button of the highlights after the final whistle, tried
// `kSkipTries` times `kSkipEvery` frames apart. The screen under the first
// half; taps that end its replays.
enum { kHighlightsSkipX = 775, kHighlightsSkipY = 400, kSkipEvery = 25, kSkipTries = 3 };
enum { kMatchScreen = 128, kReplayTapEvery = 20, kReplayTaps = 40 };
// Days the advance button may need to reach the user's first match.
enum { kAdvanceDays = 10 };
// Program runs after the first: the league cup's five rounds and the last
// league match at most.
enum { kLaterRuns = 6 };

class Walk : public walk::Walk {
public:
    // A program run's walk; its shots' names start with `run`.
    Walk(const TouchLayoutFile::Table& table, const std::string& run)
        : walk::Walk(table, std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk", kStep), m_run(run)
    {
        shotPrefix = run;
    }

    // The finger put down on a list and, a frame later, put down again
    // `kListStep` px lower: the one touch slot reads it as the finger moving,
    // and the list steps its selection down by one; `steps` such strokes.
    void DragDown(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            TapAt(kListX, kListY, 1);
            TapAt(kListX, kListY + kListStep, 3);
        }
        m_frame += 5;
    }
    // From the hub: the advance button and the notices of days without the
    // user's match, `days` times at most, to the kits of the user's match;
    // then the match played: the pre-match hub, the walk-out skipped, the
    // kick-off, the statistics of the half-time break and of full time each
    // paged on, the match-day results and back to the hub.
    void PlayNextMatch(const std::string& name, int days)
    {
        for (int day = 0; day < days; ++day) {
            TapOn(81, kItem, kAdvance);
            TapOn(109, kItem, kYes, 1);
        }
        From("screen2", 10);
        Shot(name + "_kits");
        TapOn(2, kNext, -1);
        TapOn(5, kItem, kStart);
        From("walkout", 5);
        TapAt(kSkipX, kSkipY);
        TapAt(kSkipX, kSkipY);
        From("kickoff");
        Shot(name + "_kick_off", 30);
        // The replays of the first half end at a tap; taps every
        // `kReplayTapEvery` frames while it is played (the match shows over
        // the loading screen until the half-time statistics).
        From("kickoff", 40);
        for (int i = 0; i < kReplayTaps; ++i)
            TapAt(kSkipX, kSkipY, kReplayTapEvery, kMatchScreen);
        From("halftimestats");
        TapAt(kGoOnX, kGoOnY, kStatsPage);
        TapAt(kGoOnX, kGoOnY);
        // The highlights after the final whistle skipped by their button.
        // Their start varies a little: the button is tried a few times, and
        // a try after they have ended pages the statistics on (the taps
        // after full time then find the match-day results, where the
        // spots they tap hold nothing).
        From("fulltimewhistle", kSkipEvery);
        for (int i = 0; i < kSkipTries; ++i)
            TapAt(kHighlightsSkipX, kHighlightsSkipY, kSkipEvery);
        From("fulltime");
        Shot(name + "_full_time", kStatsPage);
        TapAt(kGoOnX, kGoOnY, kStatsPage);
        TapAt(kGoOnX, kGoOnY);
        Shot(name + "_match_day_results", 10);
        Tap(49, kNext, -1);
        // A match that earns a trophy (a cup won) shows its pages before the
        // hub: each is closed by its own button.
        for (int page = 0; page < 3; ++page)
            TapOn(27, kItem, 0);
        Shot(name + "_hub", 15);
    }
    // The hub's save button and the question's yes.
    void Save(const std::string& name)
    {
        Tap(81, kItem, kSave);
        Tap(109, kItem, kYes, 1);
        Shot(name, 15);
    }
    std::string Run(const std::string& extraEnv) const
    {
        const std::string env = std::string("TOLVANE_WALK_RATIO=") + std::to_string((int)kRatio) +
                                " TOLVANE_DEVELOPER=1 TOLVANE_RANDOM_SEED=" + std::to_string((int)kSeed) +
                                " " + Env() + "TOLVANE_WALK_LAST_FILE='" + LastFile() + "' " + extraEnv + " ";
        const std::string out = RunGameScenario("cpuwalk", env);
        // The program's whole log beside the run's pictures, for a run that
        // went wrong.
        std::ofstream(std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk/" + m_run + "_program.log") << out;
        return out;
    }

private:
    std::string m_run;
};

bool Shows(const std::string& shown, const std::string& path) { return (" " + shown).find(" " + path + " ") != std::string::npos; }
// The screens of a played match to the hub, with or without a trophy's pages
// between the match-day results and the hub.
bool ShowsMatchToHub(const std::string& shown, const std::string& after)
{
    return Shows(shown, "2 5 128 26 49 81 " + after) || Shows(shown, "2 5 128 26 49 27 81 " + after);
}

// The score the program reported at the final whistle of its last match
// (side 0 first); false when it reported none.
bool FullTimeScore(const std::string& out, int goals[2])
{
    const std::string key = "full time: score ";
    const size_t at = out.rfind(key);
    return at != std::string::npos && std::sscanf(out.c_str() + at + key.size(), "%d %d", &goals[0], &goals[1]) == 2;
}

// The career as a save file left it, read by the game's own store.
struct SavedCareer {
    int club = -1;
    int season = -1;
    MatchDate date;
    // The user's match of the day is scheduled and not played.
    bool pending = false;
    // The club has a match in the league cup's next round, on `cupDay`.
    bool inCup = false;
    MatchDate cupDay;
    // The league cup's days and the league's last day in the calendar.
    std::vector<MatchDate> cupDays;
    MatchDate lastLeagueDay;
    // The season's record (what the season result screen shows) and the
    // record of the first season.
    TeamSortItemEx record{}, firstSeason{};
    // The user's result in the last closed round of the day's competition.
    bool dayPlayed = false;
    MatchResult dayResult;
    // The club's squad in the database the new career started from and in
    // the career's saved database.
    std::vector<unsigned short> before, after;
    std::vector<int> afterValues;
};

void ReadCareer(const CMasterLeague& constCareer, SavedCareer& out)
{
    CMasterLeague& c = const_cast<CMasterLeague&>(constCareer);
    out.club = c.GetMyTeamId();
    out.season = c.GetSeasonIndex();
    out.date = c.GetCurDate();
    out.pending = c.HasMatch() && c.HasMyMatch() && c.IsMyMatchPending();
    for (int week = 0; week < CCalendar::kWeeks; ++week)
        for (MATCH_DAY day : {MATCH_DAY_FIRST, MATCH_DAY_SECOND}) {
            const MatchDate d(week, day);
            const CCalendar::MATCH_TYPE type = c.GetCalendarType(d);
            if (type == CCalendar::MATCH_LEAGUE)
                out.lastLeagueDay = d;
            if (type != CCalendar::MATCH_LEAGUE_CUP)
                continue;
            out.cupDays.push_back(d);
            if (c.GetLeagueCup() && c.GetMatchRound(d) == c.GetLeagueCup()->GetCurRound())
                out.cupDay = d;
        }
    if (CLeagueCupRuler* cup = c.GetLeagueCup()) {
        const int round = cup->GetCurRound();
        const MatchResult mine = round < cup->GetTotalRound() ? cup->GetMyMatchResult(round) : MatchResult();
        out.inCup = round < cup->GetTotalRound() && mine.m_nTeamID[0] != 0xFFFF && mine.m_nTeamID[1] != 0xFFFF;
    }
    out.record = c.GetYearRecrods(c.GetCurYearSlot());
    out.firstSeason = c.GetYearRecrods(0);
    if (IMatchRuler* today = c.GetCurTypeRuler())
        if (today->GetCurRound() > 0) {
            out.dayResult = today->GetMyMatchResult(today->GetCurRound() - 1);
            out.dayPlayed = out.dayResult.m_nGoals[0] != 0xFFFF && out.dayResult.m_nGoals[1] != 0xFFFF;
        }
    CDataBase::GetTeamPlayIDs(out.club, out.after);
    for (unsigned short id : out.after)
        out.afterValues.push_back(CMasterLeague::GetPlayerValue(id));
}

void ReadSavedCareer(const std::string& saves, SavedCareer& out)
{
    walk::SaveArea area;
    ASSERT_NO_FATAL_FAILURE(area.Open(TOLVANE_DATA_DIR, saves));
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(CL_MASTER_LEAGUE);
        EXPECT_TRUE(store.LoadTournament());
        if (const CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament()))
            ReadCareer(*c, out);
        store.ExitTournament();
        if (out.club >= 0)
            CDataBase::GetTeamPlayIDs(out.club, out.before);
    }
}

std::string DateText(MatchDate d) { return "week " + std::to_string(d.week) + " day " + std::to_string((int)d.day); }

// The next program run's road to the user's next match: how many times the
// career test screen settles the matches up to the league cup's next day,
// the days the advance button then takes to the match, and whether it is
// the user's last match of the season. While the club is in the league cup
// the road leads to its next cup match; once it is out, to the last league
// match. Empty `why` when there is such a road.
struct Road {
    int settles = 0;
    int days = 1;
    MatchDate match;
    bool last = false;
};

Road NextRoad(const SavedCareer& s, std::string& why)
{
    Road r;
    MatchDate from = s.date;
    if (s.inCup) {
        r.match = s.cupDay;
        r.settles = s.pending && s.date == s.cupDay ? 0 : 1;
        r.last = s.lastLeagueDay < s.cupDay;
        for (const MatchDate& d : s.cupDays)
            if (s.date < d && d < s.cupDay)
                why = "a league cup day before the club's next cup match";
        if (!(s.date < s.cupDay) && !(s.pending && s.date == s.cupDay))
            why = "the club's next cup match is not ahead";
        return r;
    }
    r.match = s.lastLeagueDay;
    r.last = true;
    for (const MatchDate& d : s.cupDays)
        if (s.date < d && d < s.lastLeagueDay) {
            ++r.settles;
            from = d;
        }
    if (!(s.date < s.lastLeagueDay))
        why = "the league's last match is not ahead";
    r.days = r.match.Index() - from.Index() + 1;
    return r;
}

// The walk's shot whose file name ends in `suffix`.png.
std::string ShotFile(const std::vector<std::string>& files, const std::string& suffix)
{
    for (const std::string& f : files)
        if (f.size() > suffix.size() + 4 && f.compare(f.size() - suffix.size() - 4, suffix.size(), suffix) == 0)
            return f;
    return std::string();
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(VvCareerWalk, ANewCareerItsScreensTransfersAndASeasonIntoTheNext)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk";
    const std::string saves = art + "_saves";
    const std::string beforeLast = art + "_saves_before_last_match";
    const std::string afterLast = art + "_saves_after_last_match";
    walk::EmptyShotsFolder(art, {saves, beforeLast, afterLast});
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> files;

    // ---- First run: a new career, the hub's screens, the transfers, the
    // first match; saved.
    Walk w(table, "a");
    w.Shot("title");
    w.Tap(0, kItem, 0);
    w.Tap(130, kItem, 1);
    w.Tap(11, kItem, 0);
    w.Shot("career_slots", 10);
    w.Tap(13, kItem, 0);
    w.Shot("career_settings", 10);
    w.Tap(125, kNext, -1);
    w.Shot("rules", 10);
    w.Tap(86, kNext, -1);
    w.Shot("club_picker", 10);
    w.Tap(16, kNext, -1);
    w.Shot("hub", 15);

    // The calendar with a day chosen.
    w.Tap(81, kItem, kCalendar);
    w.Tap(83, kSelect, 3);
    w.Shot("calendar", 10);
    w.Tap(83, kBack, -1);
    // The own club: season result and club information.
    w.Tap(81, kItem, kMyClub);
    w.Shot("my_club_list", 5);
    w.Tap(81, kItem, 0);
    w.Shot("season_result", 10);
    w.Tap(115, kBack, -1);
    w.Tap(81, kItem, 1);
    w.Shot("club_information", 10);
    w.Tap(80, kBack, -1, 1);
    w.Tap(81, kItem, kClose);
    // The competitions: the league's table, top ten and clubs; the league
    // cup's bracket.
    w.Tap(81, kItem, kCompetitions);
    w.Tap(81, kItem, 0);
    w.Shot("league_list", 5);
    w.Tap(81, kItem, 0);
    w.Shot("league_table", 10);
    w.Tap(84, kBack, -1, 1);
    w.Tap(81, kItem, 1);
    w.Shot("top_ten", 10);
    w.Tap(30, kBack, -1);
    w.Tap(81, kItem, 2);
    w.Shot("other_clubs", 10);
    w.Tap(116, kRight, 255);
    w.Shot("other_clubs_next", 5);
    w.Tap(116, kBack, -1);
    w.Tap(81, kItem, kClose);
    w.Tap(81, kItem, 1);
    w.Tap(81, kItem, 0);
    w.Shot("league_cup_bracket", 10);
    w.Tap(31, kNext, -1);
    w.Tap(81, kItem, kClose);
    w.Tap(81, kItem, kClose);
    // Transfers: a bid for the last player of another club (a young one the
    // new career's budget pays), a release of the own squad's last (young)
    // player, the bid list.
    w.Tap(81, kItem, kTransfers);
    w.Shot("transfer_list", 5);
    w.Tap(81, kItem, 0);
    w.TapAt(kSecondFlagX, kSecondFlagY);
    w.Shot("buy_from_club", 10);
    w.Tap(16, kNext, -1);
    w.Shot("club_values", 10);
    w.DragDown(kListSteps);
    w.Shot("club_values_last", 5);
    w.Tap(102, kNext, -1);
    w.Shot("bid_question", 5);
    w.Tap(102, kItem, kYes, 1);
    w.Tap(102, kBack, -1);
    w.Tap(16, kBack, -1);
    w.Tap(81, kItem, 1);
    w.Shot("release", 10);
    w.DragDown(kListSteps);
    w.Tap(85, kNext, -1);
    w.Shot("release_question", 5);
    w.Tap(85, kItem, kYes, 1);
    w.Shot("released", 5);
    w.Tap(85, kBack, -1);
    w.Tap(81, kItem, 2);
    w.Shot("bids", 10);
    w.Tap(103, kBack, -1);
    w.Tap(81, kItem, kClose);
    // Settings and the save question.
    w.Tap(81, kItem, kSettings);
    w.Shot("settings", 10);
    w.Tap(125, kNext, -1);
    w.Tap(81, kItem, kSave);
    w.Shot("save_question", 10);
    w.Tap(109, kItem, kYes, 1);
    // The advance: the bid's results, then day by day to the user's match.
    w.Tap(81, kItem, kAdvance);
    w.Shot("transfer_results", 10);
    w.TapOn(104, kNext, -1);
    w.Shot("advance", 10);
    w.PlayNextMatch("first_match", kAdvanceDays);
    w.Save("first_match_saved");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    auto at = std::chrono::steady_clock::now();
    const std::string outA = w.Run("TOLVANE_WALK_KEEP_SAVES='" + saves + "'");
    std::printf("first run: %.1f s\n", Seconds(at));
    ASSERT_EQ(outA.find("TIMEOUT"), std::string::npos) << outA;
    ASSERT_NE(outA.find("walk_done"), std::string::npos) << outA;
    const std::string shownA = walk::ScreensShownText(outA);
    // Into the career, the screens of the hub and the transfers; a match
    // played and the career saved.
    EXPECT_TRUE(Shows(shownA, "11 13 125 86 16 81 83 81 115 81 80 81 84 81 30 81 116 81 31 81 16 102 "
                              "16 81 85 81 103 "
                              "81 125 81 109 81 104"))
        << shownA;
    EXPECT_TRUE(ShowsMatchToHub(shownA, "109 81")) << shownA;
    ASSERT_TRUE(std::ifstream(saves + "/KX2011_kxbsav").good()) << "no save file kept\n" << outA;
    files = w.m_files;

    // ---- Later runs: one match of the user each, to the season's last.
    SavedCareer before;
    ReadSavedCareer(saves, before);
    ASSERT_GE(before.club, 0) << "no manager career in the save file";
    EXPECT_EQ(before.record.wins + before.record.draws + before.record.losses, 1) << "the first match in the record";
    bool last = false;
    std::string outLast;
    for (int run = 0; run < kLaterRuns && !last; ++run) {
        std::string why;
        const Road road = NextRoad(before, why);
        ASSERT_EQ(why, "") << "from " << DateText(before.date);
        last = road.last;
        const std::string name = last ? "last_match" : "cup_match";
        std::printf("run %d: from %s, %d settled stretches, %d days, to the %s on %s\n", run + 2,
                    DateText(before.date).c_str(), road.settles, road.days, name.c_str(), DateText(road.match).c_str());

        Walk r(table, std::string(1, (char)('b' + run)));
        r.Tap(0, kItem, 0);
        r.Tap(130, kItem, 1);
        r.Tap(11, kItem, 0);
        r.Tap(13, kItem, 1);  // continue
        r.Tap(13, kItem, 0, 2);  // into the saved career
        r.Shot("hub_continued", 15);
        for (int i = 0; i < road.settles; ++i) {
            r.HubCode();
            if (i == 0)
                r.Shot("career_test", 5);
            r.Tap(120, kItem, kToLeagueCup);
            r.Shot("hub_settled", 15);
        }
        // Before the season's last match the career is saved and a copy of
        // the save area kept, and again after it.
        if (last)
            r.Save("before_last_match");
        r.PlayNextMatch(name, road.days);
        if (last) {
            // The season result with the match; the rest of the season and
            // the next one.
            r.Save("last_match_saved");
            r.Tap(81, kItem, kMyClub);
            r.Tap(81, kItem, 0);
            r.Shot("season_result_after_last_match", 10);
            r.Tap(115, kBack, -1);
            r.Tap(81, kItem, kClose);
            r.HubCode();
            r.Tap(120, kItem, kSeasonEnd);
            r.Shot("hub_season_over", 15);
            r.Tap(81, kItem, kAdvance);
            r.Shot("season_end", 15);
            for (int page = 0; page < 4; ++page)
                r.TapOn(123, kNext, -1);
            r.Shot("season_summary", 15);
            r.TapOn(119, kNext, -1);
            r.TapOn(122, kNext, -1);
            r.Shot("promotion", 15);
            r.Tap(121, kNext, -1);
            r.Shot("hub_second_season", 15);
            r.Tap(81, kItem, kCalendar);
            r.Shot("calendar_second_season", 10);
        } else {
            r.Save("cup_match_saved");
        }
        ASSERT_EQ(r.m_missing, "") << "rectangles the walk needs are not in the touch layout";

        std::string env = "TOLVANE_WALK_SAVE_FILES='" + saves + "' TOLVANE_WALK_KEEP_SAVES='" + saves + "'";
        if (last)
            env += " TOLVANE_WALK_SNAPSHOT_AT='" + ShotFile(r.m_files, "_before_last_match") +
                   "' TOLVANE_WALK_SNAPSHOT_DIR='" + beforeLast + "' TOLVANE_WALK_SNAPSHOT2_AT='" +
                   ShotFile(r.m_files, "_last_match_saved") + "' TOLVANE_WALK_SNAPSHOT2_DIR='" + afterLast + "'";
        at = std::chrono::steady_clock::now();
        const std::string out = r.Run(env);
        std::printf("run %d: %.1f s\n", run + 2, Seconds(at));
        ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
        ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
        const std::string shown = walk::ScreensShownText(out);
        // Continued from the save slots; the match played from the kits and
        // the career saved after it.
        EXPECT_TRUE(Shows(shown, "0 130 11 13 81")) << shown;
        EXPECT_TRUE(ShowsMatchToHub(shown, "109 81")) << shown;
        files.insert(files.end(), r.m_files.begin(), r.m_files.end());

        SavedCareer after;
        ReadSavedCareer(last ? afterLast : saves, after);
        ASSERT_EQ(after.club, before.club);
        // The day of the match; the match played, and in the season's record.
        EXPECT_EQ(DateText(after.date), DateText(road.match));
        EXPECT_FALSE(after.pending);
        ASSERT_TRUE(after.dayPlayed) << "no result of the user's match on " << DateText(after.date);
        const bool home = after.dayResult.m_nTeamID[0] == after.club;
        ASSERT_TRUE(home || after.dayResult.m_nTeamID[1] == after.club);
        const int mine = after.dayResult.m_nGoals[home ? 0 : 1], theirs = after.dayResult.m_nGoals[home ? 1 : 0];
        std::printf("run %d: the user's match %d-%d\n", run + 2, mine, theirs);
        if (last) {
            outLast = out;
            // The season's record, which the season result screen shows:
            // the record saved just before the match and the match's result.
            SavedCareer justBefore;
            ReadSavedCareer(beforeLast, justBefore);
            EXPECT_TRUE(justBefore.pending || !(justBefore.date == road.match)) << DateText(justBefore.date);
            // The record books the score as played. The competition's
            // result is the same, but a cup tie level at the final whistle
            // is settled there by one more goal for its winner on penalties.
            int played[2];
            ASSERT_TRUE(FullTimeScore(out, played)) << "no full-time line in the program's log";
            const int playedMine = played[home ? 0 : 1], playedTheirs = played[home ? 1 : 0];
            std::printf("run %d: played %d-%d\n", run + 2, playedMine, playedTheirs);
            const bool settled = playedMine == playedTheirs && mine + theirs == playedMine + playedTheirs + 1 &&
                                 std::min(mine, theirs) == playedMine;
            EXPECT_TRUE((mine == playedMine && theirs == playedTheirs) || settled)
                << "played " << playedMine << "-" << playedTheirs << ", in the competition " << mine << "-" << theirs;
            EXPECT_EQ(after.record.wins, justBefore.record.wins + (playedMine > playedTheirs ? 1 : 0));
            EXPECT_EQ(after.record.draws, justBefore.record.draws + (playedMine == playedTheirs ? 1 : 0));
            EXPECT_EQ(after.record.losses, justBefore.record.losses + (playedMine < playedTheirs ? 1 : 0));
            EXPECT_EQ(after.record.goalsFor, justBefore.record.goalsFor + playedMine);
            EXPECT_EQ(after.record.goalsAgainst, justBefore.record.goalsAgainst + playedTheirs);
        }
        before = after;
        if (last)
            break;
    }
    ASSERT_TRUE(last) << "the season's last match was not reached in " << (int)kLaterRuns << " more runs";
    const std::string shownLast = walk::ScreensShownText(outLast);
    // The season result after the last match; the season settled and ended,
    // the next one begun.
    EXPECT_TRUE(Shows(shownLast, "81 115 81 120 81")) << shownLast;
    EXPECT_NE(shownLast.find(" 121 81 83 "), std::string::npos) << shownLast;

    // The final save: the first season's record is the one with the played
    // last match (no match of the user's after it); the squad the next
    // matches load: the own last player gone, one player of another club's
    // end of squad in, bought with the first budget.
    SavedCareer saved;
    ReadSavedCareer(saves, saved);
    ASSERT_GE(saved.club, 0) << "no manager career in the save file";
    EXPECT_EQ(saved.season, before.season + 1) << "the second season";
    EXPECT_EQ(saved.firstSeason.wins, before.record.wins);
    EXPECT_EQ(saved.firstSeason.draws, before.record.draws);
    EXPECT_EQ(saved.firstSeason.losses, before.record.losses);
    EXPECT_EQ(saved.firstSeason.goalsFor, before.record.goalsFor);
    EXPECT_EQ(saved.firstSeason.goalsAgainst, before.record.goalsAgainst);
    ASSERT_FALSE(saved.before.empty());
    std::vector<unsigned short> joined;
    for (size_t i = 0; i < saved.after.size(); ++i)
        if (std::find(saved.before.begin(), saved.before.end(), saved.after[i]) == saved.before.end()) {
            joined.push_back(saved.after[i]);
            EXPECT_LT(saved.afterValues[i], 500) << "player " << saved.after[i];
        }
    EXPECT_EQ(joined.size(), 1u) << "players who joined the club";
    EXPECT_EQ(std::find(saved.after.begin(), saved.after.end(), saved.before.back()), saved.after.end())
        << "the released player " << saved.before.back() << " is still in the squad";
    EXPECT_EQ(saved.after.size(), saved.before.size());

    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(files, walk::kColourful));
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk_sheet.png";
    ASSERT_NO_FATAL_FAILURE(walk::MakeContactSheet(TOLVANE_CONTACTSHEET_BIN, sheet, files, 8));
    std::printf("walk: %.1f s\n", Seconds(start));
}

}  // namespace
