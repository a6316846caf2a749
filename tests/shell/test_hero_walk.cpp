// The game program walked by injected taps into a new player career: the
// title, the play menu, the game modes, the player career's save slots and
// settings, the rules, the start page, the name typed on the on-screen
// keyboard, the nationality, the appearance and presentation screens (still
// shown by their numbers), the league choice, the first offers with their
// notice, and the career hub with its competitions list. A screenshot of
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

enum { kItem = 0, kNext = 5, kBack = 6, kPageDown = 8, kSelect = 9 };
enum { kModeCareer = 5, kStep = 20 };
// Keys of the on-screen keyboard: the clear button, the field, k, a, i and
// the key that hides the keyboard.
enum { kClear = 2, kField = 1, kKeyK = 19, kKeyA = 12, kKeyI = 9, kKeyHide = 31 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

    void Tap(int screen, int type, int value, int variant = 0, int wait = kStep)
    {
        const size_t at = (size_t)(screen * TouchLayoutFile::kVariants + variant);
        if (at < m_table.size())
            for (const TouchLayoutFile::Rect& r : m_table[at])
                if (r.type == type && (value < 0 || r.value == value)) {
                    TapAt(r.x + r.width / 2, r.y + r.height / 2, wait);
                    return;
                }
        m_missing += "screen " + std::to_string(screen) + " type " + std::to_string(type) + " value " +
                     std::to_string(value) + "; ";
    }
    void TapAt(int x, int y, int wait = kStep)
    {
        m_taps += std::to_string(m_frame) + ":" + std::to_string(x) + "," + std::to_string(y) + ";";
        m_frame += wait;
    }
    void Shot(const std::string& name, int wait = 0)
    {
        m_frame += wait;
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk/" +
                                 (m_files.size() < 9 ? "0" : "") + std::to_string(m_files.size() + 1) + "_" + name +
                                 ".png";
        m_shots += std::to_string(m_frame) + "=" + path + ";";
        m_files.push_back(path);
        m_frame += 5;
    }
    std::string Run() const
    {
        const std::string env = std::string("TOLVANE_DEBUG_TAPS='") + m_taps + "' TOLVANE_DEBUG_SHOTS='" + m_shots +
                                "' TOLVANE_WALK_LAST_FILE='" + (m_files.empty() ? std::string() : m_files.back()) +
                                "' ";
        return RunGameScenario("cpuwalk", env);
    }

    std::string m_taps = "88:427,240;", m_shots, m_missing;
    std::vector<std::string> m_files;
    long m_frame = 130;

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

TEST(HeroWalk, ANewHeroFromTheRulesToTheCareerHub)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk";
    std::system(("mkdir -p '" + art + "' && rm -f '" + art + "/'*.png").c_str());

    Walk w(table);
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
    w.Tap(91, kItem, 0);  // the appearance, still a stand-in
    w.Tap(92, kItem, 0);  // the presentation, still a stand-in
    w.Shot("league_choice", 10);
    w.Tap(93, kNext, -1);
    w.Shot("offers_notice", 10);
    w.TapAt(435, 315);  // the notice's OK
    w.Tap(94, kSelect, 1);
    w.Shot("offers", 10);
    w.Tap(94, kNext, -1);
    w.Shot("hub", 40);
    w.Tap(95, kItem, 4);  // competitions
    w.Shot("hub_competitions", 10);
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out = w.Run();
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_EQ(ScreensShown(out), "0 130 11 13 125 88 132 89 127 91 92 93 94 95 ") << out;
    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 5 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
