// The game program walked from boot to kick-off by injected taps only: the
// title, the play menu's friendly, the home and the away team, the stadium,
// the kits, the match settings and the pre-match hub, whose start item
// starts the match. A screenshot of every screen and of the kick-off goes on
// one contact sheet, and the match that loads has the teams, stadium, kits,
// weather, time of day and length the walk chose (the set-up line the match
// prints when it loads).
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "tests/shell/Scenario.h"

namespace {

enum { kTouchItem = 0, kTouchLeft = 1, kTouchRight = 2, kTouchUp = 3, kTouchDown = 4, kTouchNext = 5 };

// The walk's choices: the flag cells of the first page of teams (area
// kFirstArea, kTeamFlagsPerRow flags a row) and the stadium one turn of the
// carousel shows.
enum { kTeamFlagsPerRow = 7, kHomeCell = 2, kAwayCell = 4, kTurnedStadium = 3 };
// The pass button of the match.
enum { kPassX = 788, kPassY = 330 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

    // A tap on the centre of the rectangle of `type` (and `value`, unless
    // -1) in the screen's layout.
    void Tap(int screen, int type, int value, int variant = 0)
    {
        const size_t at = (size_t)(screen * TouchLayoutFile::kVariants + variant);
        if (at < m_table.size())
            for (const TouchLayoutFile::Rect& r : m_table[at])
                if (r.type == type && (value < 0 || r.value == value)) {
                    TapAt(r.x + r.width / 2, r.y + r.height / 2);
                    return;
                }
        m_missing += "screen " + std::to_string(screen) + " type " + std::to_string(type) + " value " +
                     std::to_string(value) + "; ";
    }
    void TapAt(int x, int y, int wait = 45)
    {
        m_taps += std::to_string(m_frame) + ":" + std::to_string(x) + "," + std::to_string(y) + ";";
        m_frame += wait;
    }
    void Shot(const std::string& name, int wait = 0)
    {
        m_frame += wait;
        Add(std::to_string(m_frame), name);
        m_last = m_frame;
        m_frame += 5;
    }
    // A shot of a match moment ("kickoff").
    void MomentShot(const std::string& moment) { Add(moment, moment); }

    std::string m_taps = "88:427,240;", m_shots, m_missing;
    std::vector<std::string> m_files;
    long m_frame = 130, m_last = 0;

private:
    void Add(const std::string& when, const std::string& name)
    {
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk/" +
                                 (m_files.size() < 9 ? "0" : "") + std::to_string(m_files.size() + 1) + "_" + name +
                                 ".png";
        m_shots += when + "=" + path + ";";
        m_files.push_back(path);
    }
    const TouchLayoutFile::Table& m_table;
};

// The screens the program reported, in order, without repeats.
std::vector<int> ScreensShown(const std::string& out)
{
    std::vector<int> shown;
    const std::string key = " shows screen ";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        const int id = std::atoi(out.c_str() + at + key.size());
        if (shown.empty() || shown.back() != id)
            shown.push_back(id);
    }
    return shown;
}

std::string Join(const std::vector<int>& v)
{
    std::string s;
    for (int id : v)
        s += std::to_string(id) + " ";
    return s;
}

int Colours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

// The centre of cell `cell` of the team screen's flag page (rows of
// `perRow` flags 61 pixels apart under y 240, the page 571 pixels wide).
void FlagCell(int cell, int perRow, int& x, int& y)
{
    int gap = 0, spacing = 0;
    CMenuFactory::FlagRowSpacing(perRow, gap, spacing);
    x = (854 - 571) / 2 + (cell % perRow) * spacing + 33;
    y = 240 + (cell / perRow) * 61 + 24;
}

// A save area whose settings say the first-match tutorial was seen, made
// with the store's own code: the walk's match then starts as a returning
// player's does, at the walk-out.
void SaveAreaWithTheTutorialSeen(const std::string& dir)
{
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    setenv("TOLVANE_DATA_DIR", TOLVANE_DATA_DIR, 1);
    InitPathRoots();
    CResFile res, db;
    CResourceManager manager;
    ASSERT_EQ(1, res.Open("res.pak"));
    ASSERT_EQ(1, db.Open("res_db.pak"));
    manager.AddResFile(&res, 2);
    manager.AddResFile(&db, 2);
    SetGameResourceManager(&manager);
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s/KX2011_", dir.c_str());
    {
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        store.GetMainSetting().touchTutorial = 0;
        ASSERT_TRUE(store.SaveSetting());
    }
    StringInGame::Free();
    SetGameResourceManager(nullptr);
    InitPathRoots();
}

TEST(KickOffWalk, TapsFromBootToKickOffWithTheChosenSetUp)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    std::system((std::string("mkdir -p '") + TOLVANE_ARTIFACTS_DIR + "/kickoff_walk' && rm -f '" +
                 TOLVANE_ARTIFACTS_DIR + "/kickoff_walk/'*.png")
                    .c_str());

    Walk w(table);
    w.Shot("title");
    w.Tap(0, kTouchItem, 0);  // play
    w.Shot("play");
    w.Tap(130, kTouchItem, 0);  // friendly
    // Home team: the third flag of the first page; then the away team: the
    // fifth flag.
    int x = 0, y = 0;
    const int perRow = kTeamFlagsPerRow;
    FlagCell(kHomeCell, perRow, x, y);
    w.TapAt(x, y, 30);
    w.Shot("home_team", 20);
    w.Tap(4, kTouchNext, 0);
    FlagCell(kAwayCell, perRow, x, y);
    w.TapAt(x, y, 30);
    w.Shot("away_team", 20);
    w.Tap(4, kTouchNext, 0);
    // Stadium: one turn of the carousel.
    w.Shot("stadium", 20);
    w.Tap(108, kTouchDown, -1, 0);
    w.Shot("stadium_turned", 40);
    w.Tap(108, kTouchNext, 0);
    // Kits: the home shirt flips to the second kit.
    w.Shot("kits", 20);
    w.Tap(2, kTouchUp, -1);
    w.Shot("kits_chosen", 20);
    w.Tap(2, kTouchNext, 0);
    // The hub, then its settings: ten minutes, rain, night.
    w.Shot("hub", 20);
    w.Tap(5, kTouchItem, 2);
    w.Shot("settings", 20);
    w.Tap(3, kTouchRight, 0);  // length 5 -> 10 minutes
    w.Tap(3, kTouchRight, 2);  // weather clear -> rain
    w.Tap(3, kTouchRight, 3);  // time of day random -> day
    w.Tap(3, kTouchRight, 3);  // day -> night
    w.Shot("settings_chosen", 5);
    w.Tap(3, kTouchNext, 0);
    w.Shot("hub_ready", 20);
    w.Tap(5, kTouchItem, 0, 0);  // start
    const long start = w.m_frame - 45;
    w.Shot("loading", 8);
    // The walk-out: a touch skips it; the kick-off waits for the user's
    // pass.
    w.m_frame = start + 555;
    w.TapAt(427, 100);
    w.TapAt(427, 100);
    w.m_frame = start + 800;
    w.Shot("kickoff_waiting");
    w.TapAt(kPassX, kPassY);
    w.MomentShot("kickoff");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string saves = std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk_saves";
    SaveAreaWithTheTutorialSeen(saves);
    if (HasFatalFailure())
        return;
    const std::string env = std::string("TOLVANE_DEBUG_TAPS='") + w.m_taps + "' TOLVANE_DEBUG_SHOTS='" + w.m_shots +
                            "' TOLVANE_WALK_LAST=kickoff TOLVANE_WALK_SAVE_FILES='" + saves + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    const std::vector<int> expected = {0, 130, 4, 108, 2, 5, 3, 5, 128};
    EXPECT_EQ(Join(ScreensShown(out)).find(Join(expected)), 0u) << Join(ScreensShown(out)) << "\n" << out;

    // The match loads with the walk's choices.
    const CTeamMatrix grid(CL_NONE);
    const int home = grid.GetTeam(0, kHomeCell);
    const int away = grid.GetTeam(0, kAwayCell);
    char line[160];
    std::snprintf(line, sizeof line, "match set-up: teams %d %d stadium %d kits 1 0 weather 1 night 1 length 1 ", home,
                  away, kTurnedStadium);
    EXPECT_NE(out.find(line), std::string::npos) << "expected \"" << line << "\"\n" << out;

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_EQ(img.width(), 854) << f;
        EXPECT_EQ(img.height(), 480) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/kickoff_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 4 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
