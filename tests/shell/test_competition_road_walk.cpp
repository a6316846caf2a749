// The game program walked by injected taps from the title into a cup: the
// play menu, the game modes, the cup choice (one step of the carousel), the
// save slots with their no-data page, a new competition, its settings with
// the ball chooser and the manual draw, and the group draw by one hand-placed
// team and the random button, which leads to the competition hub. A
// screenshot of every screen goes on one contact sheet.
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
#include "tests/shell/Scenario.h"

namespace {

enum { kItem = 0, kLeft = 1, kRight = 2, kNext = 5, kPageUp = 7, kSelect = 9 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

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
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_road_walk/" +
                                 (m_files.size() < 9 ? "0" : "") + std::to_string(m_files.size() + 1) + "_" + name +
                                 ".png";
        m_shots += std::to_string(m_frame) + "=" + path + ";";
        m_files.push_back(path);
        m_last = m_frame;
        m_frame += 5;
    }

    std::string m_taps = "88:427,240;", m_shots, m_missing;
    std::vector<std::string> m_files;
    long m_frame = 130, m_last = 0;

private:
    const TouchLayoutFile::Table& m_table;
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

TEST(CompetitionRoadWalk, TapsFromTheTitleThroughACupSetUpToTheHub)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    std::system((std::string("mkdir -p '") + TOLVANE_ARTIFACTS_DIR + "/competition_road_walk' && rm -f '" +
                 TOLVANE_ARTIFACTS_DIR + "/competition_road_walk/'*.png")
                    .c_str());

    Walk w(table);
    w.Tap(0, kItem, 0);     // play
    w.Tap(130, kItem, 1);   // game modes
    w.Tap(11, kItem, 6);    // cups
    w.Shot("cup_choice", 20);
    w.Tap(12, kRight, -1);  // the champions cup
    w.Shot("cup_choice_next", 20);
    w.Tap(12, kNext, -1);
    w.Shot("save_slots", 20);
    w.Tap(13, kItem, 1);    // continue: there is no saved game
    w.Shot("no_saved_game", 10);
    w.Tap(13, kItem, 0, 1);
    w.Tap(13, kItem, 0);    // new
    w.Shot("settings", 20);
    w.Tap(125, kRight, 4);  // draw by hand
    w.Tap(125, kRight, 2);  // the ball chooser
    w.Shot("ball_chooser", 30);
    w.Tap(125, kSelect, 5, 1);
    w.Tap(125, kPageUp, -1, 1);
    w.Shot("settings_chosen", 30);
    w.Tap(125, kNext, -1);
    w.Shot("group_draw", 20);
    // The first flag of the grid into the first slot of group A.
    w.TapAt((854 - 571) / 2 + 20, 228 + 20, 20);
    w.Tap(17, kNext, -1);
    w.Shot("group_draw_placed", 20);
    w.Tap(17, kSelect, 4);  // random
    w.Shot("group_draw_full", 20);
    w.Tap(17, kNext, -1);
    w.Shot("hub", 30);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = std::string("TOLVANE_DEBUG_TAPS='") + w.m_taps + "' TOLVANE_DEBUG_SHOTS='" + w.m_shots +
                            "' TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_EQ(ScreensShown(out).find("0 130 11 12 13 125 17 19 "), 0u) << ScreensShown(out) << "\n" << out;

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_road_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 4 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
