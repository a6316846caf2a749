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

#include <QImage>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "tests/shell/Scenario.h"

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
    void Shot(const std::string& name, int wait = 0)
    {
        m_frame += wait;
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk/" +
                                 (m_files.size() < 9 ? "0" : "") + std::to_string(m_files.size() + 1) + "_" + name +
                                 ".png";
        m_shots += When() + "=" + path + ";";
        m_files.push_back(path);
        m_frame += 5;
    }
    std::string Run() const
    {
        const std::string env = std::string("TOLVANE_WALK_RATIO=") + std::to_string((int)kRatio) +
                                " TOLVANE_RANDOM_SEED=" + std::to_string((int)kSeed) + " TOLVANE_DEBUG_TAPS='" +
                                m_taps + "' TOLVANE_DEBUG_SHOTS='" + m_shots +
                                "' TOLVANE_WALK_LAST_FILE='" + (m_files.empty() ? std::string() : m_files.back()) +
                                "' TOLVANE_WALK_KEEP_SAVES='" + m_saves + "' ";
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

int Colours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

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
    StringInGame::Free();
    SetGameResourceManager(nullptr);
    InitPathRoots();
}

TEST(HeroWalk, ANewHeroItsInformationScreensAndAMatch)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk";
    const std::string saves = art + "_saves";
    std::system(("rm -rf '" + saves + "' && mkdir -p '" + art + "' && rm -f '" + art + "/'*.png").c_str());

    Walk w(table);
    w.m_saves = saves;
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

    const std::string out = w.Run();
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    const std::string shown = ScreensShown(out);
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

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 6 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
