// Still screens in the real program: the logic frames go on at their rate
// while the picture is drawn only when something on it changes. On the title
// screen left alone only a few frames are drawn; a touch and a change of
// screen are drawn at once; screenshots taken on frames that were not drawn
// still show the screen. A running match draws every frame, a paused one
// stays still until touched.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

// "frames N state S fps F frame-ms X drawn D" every ten frames.
struct FramesLine {
    long frames = -1;
    int state = -1;
    long drawn = -1;
};

std::map<long, FramesLine> ReadFramesLines(const std::string& out)
{
    std::map<long, FramesLine> lines;
    for (size_t at = out.find("\nframes "); at != std::string::npos; at = out.find("\nframes ", at + 1)) {
        const size_t eol = out.find('\n', at + 1);
        const std::string line = out.substr(at + 1, eol == std::string::npos ? std::string::npos : eol - at - 1);
        FramesLine l;
        if (std::sscanf(line.c_str(), "frames %ld state %d", &l.frames, &l.state) != 2)
            continue;
        // A program that does not count its drawings draws every frame.
        const size_t d = line.find(" drawn ");
        l.drawn = d != std::string::npos ? std::atol(line.c_str() + d + 7) : l.frames;
        lines[l.frames] = l;
    }
    return lines;
}

// Drawn frames between the lines of frames `from` and `to` (-1 when either
// line is missing or has no count).
long DrawnBetween(const std::map<long, FramesLine>& lines, long from, long to)
{
    const auto a = lines.find(from), b = lines.find(to);
    if (a == lines.end() || b == lines.end() || a->second.drawn < 0 || b->second.drawn < 0)
        return -1;
    return b->second.drawn - a->second.drawn;
}

// The frame named in the first "<key> ... in frame N" line after `from`.
long FrameOf(const std::string& out, const std::string& key, size_t from = 0)
{
    const size_t at = out.find(key, from);
    if (at == std::string::npos)
        return -1;
    const size_t in = out.find(" in frame ", at);
    return in == std::string::npos ? -1 : std::atol(out.c_str() + in + 10);
}

int Colours(const std::string& path)
{
    return walk::Colours(QImage(QString::fromStdString(path)));
}

std::string Excerpt(const std::string& out) { return out.size() > 6000 ? out.substr(out.size() - 6000) : out; }

bool OptionsItem(int* x, int* y)
{
    std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    if (bytes.empty() || !TouchLayoutFile::Read(bytes.data(), bytes.size(), table))
        return false;
    for (const TouchLayoutFile::Rect& r : table[0])
        if (r.type == 0 && r.value == 2) {
            *x = r.x + r.width / 2;
            *y = r.y + r.height / 2;
            return true;
        }
    return false;
}

const std::string kArt = std::string(TOLVANE_ARTIFACTS_DIR) + "/still_screens";

}  // namespace

// The splash is left at frame 88; the title then shows from about frame 92.
// From frame 300 to 600 nobody touches it: the logic frames go on, few
// frames are drawn. A touch on an empty part of the title at 600 is drawn;
// the options item at 800 changes the screen, which is drawn too.
TEST(StillScreensWalk, TitleDrawsOnlyWhatChangesWhileItsFramesGoOn)
{
    int optX = 0, optY = 0;
    ASSERT_TRUE(OptionsItem(&optX, &optY)) << "no touch layout under " << TOLVANE_DATA_DIR;
    std::system(("mkdir -p '" + kArt + "' && rm -f '" + kArt + "'/title_*.png").c_str());
    const std::string stillShot = kArt + "/title_still.png", optionsShot = kArt + "/title_options.png";
    const std::string env = "TOLVANE_DEBUG_TAPS='88:427,240;600:427,470;800:" + std::to_string(optX) + "," +
                            std::to_string(optY) + "' TOLVANE_DEBUG_SHOTS='455=" + stillShot + ";1000=" +
                            optionsShot + "' TOLVANE_WALK_LAST=1000 ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_NE(out.find("walk_done"), std::string::npos) << Excerpt(out);
    const std::map<long, FramesLine> lines = ReadFramesLines(out);

    // Left alone, the title's logic frames go on, every line of ten in the
    // menu state; at most one frame in five is drawn (a second passes with
    // at least one drawing, and the title's animations draw at their rate).
    for (long f = 300; f <= 600; f += 10) {
        ASSERT_TRUE(lines.count(f)) << "no line for frame " << f << "\n" << Excerpt(out);
        EXPECT_EQ(lines.at(f).state, 2) << "frame " << f;
    }
    const long still = DrawnBetween(lines, 300, 600);
    ASSERT_GE(still, 0) << Excerpt(out);
    EXPECT_GE(still, 300 / 30 - 1) << "a still screen is still drawn at least once a second";
    EXPECT_LE(still, 300 / 5) << "the still title was drawn in " << still << " of 300 frames";

    // The touch: its press and release frames are drawn.
    const long down = FrameOf(out, "debug tap down 427,470");
    ASSERT_GT(down, 0) << Excerpt(out);
    EXPECT_GE(DrawnBetween(lines, 600, 610), 2) << "the touch at frame " << down << " was not drawn";

    // The change of screen is drawn in the frame it shows.
    const size_t shown = out.find("shows screen 23");
    ASSERT_NE(shown, std::string::npos) << Excerpt(out);
    EXPECT_GE(DrawnBetween(lines, 800, 820), 2);

    // Screenshots taken while the screen was still show it (a screenshot
    // draws the frame when it was not drawn).
    EXPECT_NE(out.find("debug shot 455 saved"), std::string::npos) << Excerpt(out);
    EXPECT_NE(out.find("debug shot 1000 saved"), std::string::npos) << Excerpt(out);
    EXPECT_GT(Colours(stillShot), 20) << stillShot;
    EXPECT_GT(Colours(optionsShot), 20) << optionsShot;
}

// A CPU-versus-CPU match: every frame of open play is drawn. Paused from
// open play it draws its pause screen and then stays still; the resume item
// brings the drawing of every frame back.
TEST(StillScreensWalk, RunningMatchDrawsEveryFramePausedMatchStaysStill)
{
    std::system(("mkdir -p '" + kArt + "' && rm -f '" + kArt + "'/match_*.png").c_str());
    const std::string pausedShot = kArt + "/match_paused.png", lastShot = kArt + "/match_resumed.png";
    // Pause (again should a stoppage or a restart refuse the first: a tap
    // that lands on the pause screen does nothing there), then the pause
    // screen's resume item 300 frames after the pause.
    int resumeX = 0, resumeY = 0;
    {
        std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/touch_320_480.db", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TouchLayoutFile::Table table;
        ASSERT_TRUE(!bytes.empty() && TouchLayoutFile::Read(bytes.data(), bytes.size(), table));
        for (const TouchLayoutFile::Rect& r : table[1 * TouchLayoutFile::kVariants])
            if (r.type == 0 && r.value == 0) {
                resumeX = r.x + r.width / 2;
                resumeY = r.y + r.height / 2;
                break;
            }
        ASSERT_GT(resumeX + resumeY, 0) << "no resume item on the pause screen's layout";
    }
    const std::string env = "TOLVANE_DEBUG_TAPS='openplay+60:26,26;openplay+85:26,26;openplay+110:26,26;openplay+160:26,26;"
                            "openplay+210:26,26;openplay+260:26,26;paused+300:" +
                            std::to_string(resumeX) + "," + std::to_string(resumeY) + "' TOLVANE_DEBUG_SHOTS='paused+150=" +
                            pausedShot + ";paused+400=" + lastShot + "' TOLVANE_WALK_LAST_FILE='" + lastShot + "' ";
    const std::string out = RunGameScenario("matchwalk", env);
    ASSERT_NE(out.find("walk_done"), std::string::npos) << Excerpt(out);
    const std::map<long, FramesLine> lines = ReadFramesLines(out);

    // Open play before the pause: every frame drawn.
    const long firstTap = FrameOf(out, "debug tap down 26,26");
    ASSERT_GT(firstTap, 100) << Excerpt(out);
    const long playTo = firstTap / 10 * 10, playFrom = playTo - 50;
    ASSERT_EQ(lines.count(playFrom) + lines.count(playTo), 2u) << Excerpt(out);
    EXPECT_EQ(lines.at(playFrom).state, 3);
    EXPECT_EQ(DrawnBetween(lines, playFrom, playTo), playTo - playFrom) << "open play skipped drawings";

    // Paused: from 50 frames after the pause to 250 after it, few drawings;
    // the logic frames go on.
    const size_t pausedAt = out.find("match moment paused");
    ASSERT_NE(pausedAt, std::string::npos) << Excerpt(out);
    // The first line of ten after the pause.
    const size_t next = out.find("\nframes ", pausedAt);
    const long pauseFrame = next == std::string::npos ? -1 : std::atol(out.c_str() + next + 8);
    ASSERT_GT(pauseFrame, 0) << Excerpt(out);
    const long from = pauseFrame + 50, to = pauseFrame + 250;
    for (long f = from; f <= to; f += 10)
        ASSERT_TRUE(lines.count(f)) << "no line for frame " << f << "\n" << Excerpt(out);
    const long still = DrawnBetween(lines, from, to);
    EXPECT_LE(still, (to - from) / 5) << "the paused match was drawn in " << still << " of " << (to - from)
                                      << " frames";
    EXPECT_NE(out.find("saved " + pausedShot), std::string::npos) << Excerpt(out);
    EXPECT_GT(Colours(pausedShot), 20) << pausedShot;

    // Resumed: every frame drawn again.
    const long resumed = FrameOf(out, "debug tap down " + std::to_string(resumeX) + "," + std::to_string(resumeY));
    ASSERT_GT(resumed, 0) << Excerpt(out);
    const long again = (resumed / 10 + 5) * 10;
    if (lines.count(again) && lines.count(again + 30) && lines.at(again).state == 3 &&
        lines.at(again + 30).state == 3) {
        EXPECT_EQ(DrawnBetween(lines, again, again + 30), 30) << "the resumed match skipped drawings";
    }
    EXPECT_GT(Colours(lastShot), 20) << lastShot;
}

// The title and the options menu left alone: once a screen has been still
// for two seconds its animations (the band, the title bar's flash, the next
// button's glow) go on at their own rate but are shown by the drawing made
// once a second, not every time one of them shows another frame. The
// options menu is entered at frame 800 and left alone until frame 1400.
TEST(StillScreensWalk, ScreensLeftAloneDrawTheirAnimationsAboutOnceASecond)
{
    int optX = 0, optY = 0;
    ASSERT_TRUE(OptionsItem(&optX, &optY)) << "no touch layout under " << TOLVANE_DATA_DIR;
    std::system(("mkdir -p '" + kArt + "' && rm -f '" + kArt + "'/alone_*.png").c_str());
    const std::string titleShot = kArt + "/alone_title.png", optionsShot = kArt + "/alone_options.png";
    const std::string env = "TOLVANE_DEBUG_TAPS='88:427,240;800:" + std::to_string(optX) + "," +
                            std::to_string(optY) + "' TOLVANE_DEBUG_SHOTS='700=" + titleShot + ";1400=" +
                            optionsShot + "' TOLVANE_WALK_LAST=1400 ";
    const std::string out = RunGameScenario("frontwalk", env);
    ASSERT_NE(out.find("walk_done"), std::string::npos) << Excerpt(out);
    const std::map<long, FramesLine> lines = ReadFramesLines(out);
    const size_t options = out.find("shows screen 23");
    ASSERT_NE(options, std::string::npos) << Excerpt(out);
    const long optionsFrame = FrameOf(out, "debug tap down " + std::to_string(optX));
    ASSERT_GT(optionsFrame, 0) << Excerpt(out);

    // 300 logic frames (10 s) on each screen, from two seconds after it
    // was last touched: a drawing a second, and two to spare.
    struct Spell {
        const char* screen;
        long from, to;
    };
    const Spell spells[] = {{"title", 380, 680}, {"options menu", 1080, 1380}};
    for (const Spell& s : spells) {
        for (long f = s.from; f <= s.to; f += 10)
            ASSERT_TRUE(lines.count(f)) << "no line for frame " << f << "\n" << Excerpt(out);
        const long drawn = DrawnBetween(lines, s.from, s.to);
        ASSERT_GE(drawn, 0) << Excerpt(out);
        EXPECT_GE(drawn, (s.to - s.from) / 30 - 1) << s.screen << ": still drawn at least once a second";
        EXPECT_LE(drawn, (s.to - s.from) / 30 + 2) << s.screen << " left alone was drawn in " << drawn << " of "
                                                << (s.to - s.from) << " frames";
    }
    EXPECT_NE(out.find("debug shot 1400 saved"), std::string::npos) << Excerpt(out);
    EXPECT_GT(Colours(titleShot), 20) << titleShot;
    EXPECT_GT(Colours(optionsShot), 20) << optionsShot;
}
