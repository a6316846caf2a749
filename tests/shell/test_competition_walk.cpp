// The game program walked by injected taps only to the competition screens:
// the title, the play menu and the game modes, then the history challenges
// (the list, the first challenge's situation and its line-ups) and back to
// the game modes, then the cups' road as far as it goes. A screenshot of
// every screen goes on one contact sheet.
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

enum { kTouchItem = 0, kTouchNext = 5, kTouchBack = 6, kTouchItemSelect = 9 };
// Game-mode items: the history challenges and the cups.
enum { kModeChallenges = 2, kModeCups = 6 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

    // A tap on the centre of the rectangle of `type` and `value` in the
    // screen's layout.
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
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_walk/" +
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

TEST(CompetitionWalk, TapsToTheChallengesAndTheCompetitionRoad)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    std::system((std::string("mkdir -p '") + TOLVANE_ARTIFACTS_DIR + "/competition_walk' && rm -f '" +
                 TOLVANE_ARTIFACTS_DIR + "/competition_walk/'*.png")
                    .c_str());

    Walk w(table);
    w.Shot("title");
    w.Tap(0, kTouchItem, 0);  // play
    w.Tap(130, kTouchItem, 1);  // game modes
    w.Shot("game_modes", 20);
    // The history challenges: the first (the only open one) and its screens.
    w.Tap(11, kTouchItem, kModeChallenges);
    w.Shot("challenges", 20);
    w.Tap(133, kTouchItemSelect, 0, 0);
    w.Shot("challenge_chosen", 10);
    w.Tap(133, kTouchNext, 0);
    w.Shot("challenge_situation", 20);
    w.Tap(134, kTouchNext, 0);
    w.Shot("challenge_lineups", 20);
    w.Tap(135, kTouchBack, 0);
    w.Tap(134, kTouchBack, 0);
    w.Tap(133, kTouchBack, 0);
    // The cups: the competition choice onwards.
    w.Tap(11, kTouchItem, kModeCups);
    w.Shot("cup_choice", 20);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string env = std::string("TOLVANE_DEBUG_TAPS='") + w.m_taps + "' TOLVANE_DEBUG_SHOTS='" + w.m_shots +
                            "' TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    const std::vector<int> expected = {0, 130, 11, 133, 134, 135, 134, 133, 11, 12};
    EXPECT_EQ(Join(ScreensShown(out)).find(Join(expected)), 0u) << Join(ScreensShown(out)) << "\n" << out;

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_EQ(img.width(), 854) << f;
        EXPECT_EQ(img.height(), 480) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/competition_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 4 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
