// The game program walked by injected taps only: title, play menu, game
// modes, options (each page), replays, trophies, news, the quit question and
// the about screen. The taps come from the generated touch layout, so the
// walk follows the screens' own rectangles; a screenshot of every screen and
// a contact sheet of them are kept as build artifacts.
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

enum { kTouchItem = 0, kTouchNext = 5, kTouchBack = 6, kTouchPageUp = 7, kTouchPageDown = 8 };

class Walk {
public:
    explicit Walk(const TouchLayoutFile::Table& table) : m_table(table) {}

    // The centre of the rectangle of `type` and `value` in the screen's
    // layout; false when the screen has none.
    bool Centre(int screen, int variant, int type, int value, int& x, int& y) const
    {
        const size_t at = (size_t)(screen * TouchLayoutFile::kVariants + variant);
        if (at >= m_table.size())
            return false;
        for (const TouchLayoutFile::Rect& r : m_table[at])
            if (r.type == type && (type != kTouchItem || r.value == value)) {
                x = r.x + r.width / 2;
                y = r.y + r.height / 2;
                return true;
            }
        return false;
    }
    // A tap on a rectangle of the screen; the next step comes 45 frames later.
    bool Tap(int screen, int type, int value = 0, int variant = 0)
    {
        int x, y;
        if (!Centre(screen, variant, type, value, x, y)) {
            m_missing += "screen " + std::to_string(screen) + " type " + std::to_string(type) + " value " +
                         std::to_string(value) + "; ";
            return false;
        }
        TapAt(x, y);
        return true;
    }
    void TapAt(int x, int y)
    {
        m_taps += std::to_string(m_frame) + ":" + std::to_string(x) + "," + std::to_string(y) + ";";
        m_frame += 45;
    }
    void Shot(const std::string& name, int wait = 0)
    {
        m_frame += wait;
        const std::string path = std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk/" +
                                 (m_shotCount < 9 ? "0" : "") + std::to_string(m_shotCount + 1) + "_" + name + ".png";
        ++m_shotCount;
        m_shots += std::to_string(m_frame) + "=" + path + ";";
        m_files.push_back(path);
        m_last = m_frame;
        m_frame += 5;
    }

    std::string m_taps = "88:427,240;", m_shots, m_missing;
    std::vector<std::string> m_files;
    long m_frame = 130, m_last = 0;
    int m_shotCount = 0;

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

int Colours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            seen.insert(img.pixel(x, y));
    return seen.size();
}

std::string Join(const std::vector<int>& v)
{
    std::string s;
    for (int id : v)
        s += std::to_string(id) + " ";
    return s;
}

TEST(FrontWalk, TapsThroughTheFrontEndAndPhotographsEveryScreen)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no generated touch layout under " << TOLVANE_DATA_DIR;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    ASSERT_TRUE(TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
    std::system((std::string("mkdir -p '") + TOLVANE_ARTIFACTS_DIR + "/front_walk' && rm -f '" +
                 TOLVANE_ARTIFACTS_DIR + "/front_walk/'*.png")
                    .c_str());

    // The walk and the screens it must show, in order.
    Walk w(table);
    std::vector<int> expected = {0};
    auto go = [&](int from, int type, int value, int to, int variant = 0) {
        w.Tap(from, type, value, variant);
        if (to != expected.back())
            expected.push_back(to);
    };
    w.Shot("title");
    go(0, kTouchItem, 0, 130);
    w.Shot("play");
    go(130, kTouchItem, 1, 11);
    w.Shot("game_modes");
    go(11, kTouchBack, 0, 130);
    go(130, kTouchBack, 0, 0);
    go(0, kTouchItem, 2, 23);
    w.Shot("options");
    int x, y;
    if (w.Centre(23, 0, kTouchPageDown, 0, x, y)) {
        go(23, kTouchPageDown, 0, 23);
        w.Shot("options_page_2");
        if (w.Centre(23, 0, kTouchPageUp, 0, x, y))
            go(23, kTouchPageUp, 0, 23);
    }
    go(23, kTouchBack, 0, 0);
    go(0, kTouchItem, 0, 130);
    go(130, kTouchItem, 1, 11);
    go(11, kTouchItem, 4, 106);
    w.Shot("replays");
    go(106, kTouchBack, 0, 11);
    go(11, kTouchItem, 9, 25);
    w.Shot("trophies");
    go(25, kTouchBack, 0, 11);
    go(11, kTouchBack, 0, 130);
    go(130, kTouchBack, 0, 0);
    // The news ticker along the bottom opens the news reader when the feed
    // has items; a second tap on it closes the reader.
    const size_t newsAt = expected.size();
    w.TapAt(427, 462);
    w.Shot("news");
    w.TapAt(427, 462);
    go(0, kTouchItem, 12, 109);
    w.Shot("quit_question");
    go(109, kTouchItem, 1, 0, 1);
    go(0, kTouchItem, 10, 0);
    w.Shot("title_page_2");
    go(0, kTouchItem, 0, 33);
    w.Shot("about", 60);
    go(33, kTouchNext, 0, 0);
    w.Shot("title_again");
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    // Two news items, as the feed would bring them.
    const std::string news = std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk/news.txt";
    {
        std::ofstream feed(news);
        feed << "Mon, 14 Dec 2026 09:00|Season opens this weekend|Twenty clubs start the new league season on "
                "Saturday; the champions open at home.\n"
                "Sun, 13 Dec 2026 18:30|Cup draw made|The league cup draw paired the holders with a second-division "
                "side.\n";
    }
    const std::string env = std::string("TOLVANE_DEBUG_TAPS='") + w.m_taps + "' TOLVANE_DEBUG_SHOTS='" + w.m_shots +
                            "' TOLVANE_WALK_LAST=" + std::to_string(w.m_last) + " TOLVANE_DEBUG_NEWS='" + news + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;

    // The developer's feed gives the ticker items: a tap on it opens the
    // news reader and a second closes it.
    expected.insert(expected.begin() + (long)newsAt, {110, 0});
    EXPECT_EQ(Join(ScreensShown(out)), Join(expected)) << out;

    for (const std::string& f : w.m_files) {
        QImage img(QString::fromStdString(f));
        ASSERT_FALSE(img.isNull()) << f;
        EXPECT_EQ(img.width(), 854) << f;
        EXPECT_EQ(img.height(), 480) << f;
        EXPECT_GT(Colours(img), 8) << f;
    }
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/front_walk_sheet.png";
    std::remove(sheet.c_str());
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 4 -o '" + sheet + "'";
    for (const std::string& f : w.m_files)
        cmd += " '" + f + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    QImage sheetImg(QString::fromStdString(sheet));
    EXPECT_FALSE(sheetImg.isNull());
    std::printf("contact sheet: %s\n", sheet.c_str());
}

}  // namespace
