// The game program walked by injected taps through a manager career, every
// match played by the computer for both sides ("--cpu --length 4 --ratio
// 32").
//
// The title, the play menu, the game modes, the manager career, a new game
// in the save slots, its settings, the rules and the club picker lead to the
// career's hub. Every screen the hub reaches is opened once and shot: the
// calendar with a day chosen; the own club's list with the season result and
// the club information; the competitions' list with the league's table, top
// ten and other clubs, and the league cup's bracket; the transfers' list:
// a bid for the young player at the end of another club's list, the young
// player at the end of the own list released (both with the first budget),
// the bid list; the settings; the save question. The advance button then
// carries out the bid (its results; the run's draws come from a fixed seed),
// and on through the days (the notices of days without the user's match) to
// the user's first match, played from the kits and the pre-match hub. The
// rest of the season is settled from the career test screen (the developer
// door, opened by the hub's tap code); the advance button then finds the
// season over: the season's trophies and summary, the promotion screen, and
// the hub of the second season with its calendar. A screenshot of every
// screen goes on one contact sheet. The save file the run leaves is read by
// the game's store: the squad the next matches load holds the bought player
// and not the released one.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "tests/shell/Scenario.h"

namespace {

enum { kItem = 0, kLeft = 1, kRight = 2, kNext = 5, kBack = 6, kSelect = 9 };
// Hub buttons; in a sub-list, its items then the closing button (3).
enum { kAdvance = 0, kCalendar = 1, kMyClub = 2, kCompetitions = 3, kTransfers = 4, kSettings = 5, kSave = 6 };
enum { kClose = 3 };
// The career test screen's item that plays the manager career to the end of
// its season.
enum { kSeasonEnd = 0 };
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
// Days the advance button may need to reach the user's first match.
enum { kAdvanceDays = 10 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

    bool Rect(int screen, int type, int value, int variant, int& x, int& y)
    {
        const size_t at = (size_t)(screen * TouchLayoutFile::kVariants + variant);
        if (at < m_table.size())
            for (const TouchLayoutFile::Rect& r : m_table[at])
                if (r.type == type && (value < 0 || r.value == value)) {
                    x = r.x + r.width / 2;
                    y = r.y + r.height / 2;
                    return true;
                }
        m_missing += "screen " + std::to_string(screen) + " type " + std::to_string(type) + " value " +
                     std::to_string(value) + "; ";
        return false;
    }
    void Tap(int screen, int type, int value, int variant = 0, int wait = kStep)
    {
        int x = 0, y = 0;
        if (Rect(screen, type, value, variant, x, y))
            TapAt(x, y, wait);
    }
    // A tap the program leaves out unless `screen` shows.
    void TapOn(int screen, int type, int value, int variant = 0, int wait = kStep)
    {
        int x = 0, y = 0;
        if (Rect(screen, type, value, variant, x, y))
            TapAt(x, y, wait, screen);
    }
    void TapAt(int x, int y, int wait = kStep, int onlyOn = -1)
    {
        m_taps += When() + ":" + std::to_string(x) + "," + std::to_string(y) +
                  (onlyOn >= 0 ? "@" + std::to_string(onlyOn) : std::string()) + ";";
        m_frame += wait;
    }
    void From(const std::string& moment, long frame = 0)
    {
        m_moment = moment;
        m_frame = frame;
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
    void HubCode()
    {
        for (int i = 0; i < 8; ++i)
            TapAt(i < 4 ? 20 : 460, 20, i < 7 ? 6 : kStep);
    }
    void Shot(const std::string& name, int wait = 0)
    {
        m_frame += wait;
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk/" +
                                 (m_files.size() < 9 ? "0" : "") + std::to_string(m_files.size() + 1) + "_" + name +
                                 ".png";
        m_shots += When() + "=" + path + ";";
        m_files.push_back(path);
        m_frame += 5;
    }
    std::string Run() const
    {
        const std::string env = std::string("TOLVANE_WALK_RATIO=") + std::to_string((int)kRatio) +
                                " TOLVANE_DEVELOPER=1 TOLVANE_RANDOM_SEED=" + std::to_string((int)kSeed) +
                                " TOLVANE_DEBUG_TAPS='" + m_taps +
                                "' TOLVANE_DEBUG_SHOTS='" + m_shots + "' TOLVANE_WALK_LAST_FILE='" +
                                (m_files.empty() ? std::string() : m_files.back()) + "' TOLVANE_WALK_KEEP_SAVES='" +
                                m_saves + "' ";
        return RunGameScenario("cpuwalk", env);
    }

    std::string m_taps = "88:427,240;", m_shots, m_missing, m_saves;
    std::vector<std::string> m_files;
    long m_frame = 130;

private:
    std::string When() const
    {
        return m_moment.empty() ? std::to_string(m_frame) : m_moment + "+" + std::to_string(m_frame);
    }
    const TouchLayoutFile::Table& m_table;
    std::string m_moment;
};

// The screens the program reported, in order, without repeats.
std::string ScreensShown(const std::string& out)
{
    std::string shown;
    int last = -1;
    const std::string key = " shows screen ";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        const int id = std::atoi(out.c_str() + at + key.size());
        if (id != last)
            shown += std::to_string(id) + " ";
        last = id;
    }
    return shown;
}

bool Shows(const std::string& shown, const std::string& path) { return (" " + shown).find(" " + path + " ") != std::string::npos; }

// The career as the walk left it in its save file, read by the game's own
// store: the user's club, its squad in the database the new career started
// from and in the career's saved database.
struct SavedCareer {
    int club = -1;
    std::vector<unsigned short> before, after;
    std::vector<int> afterValues;
};

void ReadSavedCareer(const std::string& saves, SavedCareer& out)
{
    setenv("TOLVANE_DATA_DIR", TOLVANE_DATA_DIR, 1);
    InitPathRoots();
    CResFile res, db;
    CResourceManager manager;
    ASSERT_EQ(1, res.Open("res.pak"));
    ASSERT_EQ(1, db.Open("res_db.pak"));
    manager.AddResFile(&res, 2);
    manager.AddResFile(&db, 2);
    SetGameResourceManager(&manager);
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s/KX2011_", saves.c_str());
    {
        CTournament store;
        EXPECT_EQ(CTournament::kStartLoaded, store.SaveStartUpCheck());
        store.EnterTournament(CL_MASTER_LEAGUE);
        EXPECT_TRUE(store.LoadTournament());
        if (const CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament())) {
            out.club = c->GetMyTeamId();
            CDataBase::GetTeamPlayIDs(out.club, out.after);
            for (unsigned short id : out.after)
                out.afterValues.push_back(CMasterLeague::GetPlayerValue(id));
        }
        store.ExitTournament();
        if (out.club >= 0)
            CDataBase::GetTeamPlayIDs(out.club, out.before);
    }
    StringInGame::Free();
    SetGameResourceManager(nullptr);
    InitPathRoots();
}

int Colours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

TEST(VvCareerWalk, ANewCareerItsScreensTransfersAndASeasonIntoTheNext)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk";
    const std::string saves = art + "_saves";
    std::system(("rm -rf '" + saves + "' && mkdir -p '" + art + "' && rm -f '" + art + "/'*.png").c_str());

    Walk w(table);
    w.m_saves = saves;
    // Into a new career.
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
    for (int day = 0; day < kAdvanceDays; ++day) {
        w.TapOn(81, kItem, kAdvance);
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
    // The rest of the season settled; its end and the next season.
    w.HubCode();
    w.Shot("career_test", 5);
    w.Tap(120, kItem, kSeasonEnd);
    w.Shot("hub_season_over", 15);
    w.Tap(81, kItem, kAdvance);
    w.Shot("season_end", 15);
    for (int page = 0; page < 4; ++page)
        w.TapOn(123, kNext, -1);
    w.Shot("season_summary", 15);
    w.TapOn(119, kNext, -1);
    w.TapOn(122, kNext, -1);
    w.Shot("promotion", 15);
    w.Tap(121, kNext, -1);
    w.Shot("hub_second_season", 15);
    w.Tap(81, kItem, kCalendar);
    w.Shot("calendar_second_season", 10);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out = w.Run();
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    const std::string shown = ScreensShown(out);
    // Into the career, the screens of the hub and the transfers.
    EXPECT_TRUE(Shows(shown, "11 13 125 86 16 81 83 81 115 81 80 81 84 81 30 81 116 81 31 81 16 102 "
                             "16 81 85 81 103 "
                             "81 125 81 109 81 104"))
        << shown;
    // A match played, the season settled and ended, the next one begun.
    EXPECT_TRUE(Shows(shown, "2 5 128 26 49 81 120 81")) << shown;
    EXPECT_NE(shown.find(" 121 81 83 "), std::string::npos) << shown;
    ASSERT_TRUE(std::ifstream(saves + "/KX2011_kxbsav").good()) << "no save file kept\n" << out;
    // The save holds the squad the next matches load: the own last player
    // gone, one player of another club's end of squad in, bought with the
    // first budget.
    SavedCareer saved;
    ReadSavedCareer(saves, saved);
    ASSERT_GE(saved.club, 0) << "no manager career in the save file";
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

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/vv_career_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 8 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
