// Pictures of a whole CPU-versus-CPU match of the game program, from the
// start to full time at the shortest length and the highest speed: one
// screenshot at each moment of the match (walk-out, kick-off, open play, a
// corner or free kick, a goal and its replay, half-time, full time), every
// Nth frame, and a contact sheet of those frames. Everything is kept under the
// build folder's artifacts/match_pictures. Moments that the match did not
// bring are named and skipped; walk-out, kick-off, open play, half-time and
// full time come in every match.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/PrivateDisplay.h"
#include "tests/shell/WalkLib.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEveryNth = 45;          // frames between the strip's pictures
// The whole match, boot to the menus, is waited for by the program's own
// progress: the frames it reports drawing. An idle machine draws it in about
// kNormalFrames frames; the wait gives up after kFrameLimit frames, or when
// no new frame has been reported for kStuckSeconds (the program hangs).
constexpr long kNormalFrames = 1500;
constexpr long kFrameLimit = 10 * kNormalFrames;
constexpr int kStuckSeconds = 300;
constexpr int kWidth = 854, kHeight = 480;

struct Moment {
    const char* key;    // the moment's name in the game's log
    const char* file;   // the screenshot's name
    bool required;
};
const Moment kMoments[] = {
    {"walkout", "match_walkout.png", true},
    {"kickoff", "match_kickoff.png", true},
    {"openplay", "match_openplay.png", true},
    {"corner", "match_corner.png", false},
    {"freekick", "match_freekick.png", false},
    {"goal", "match_goal.png", false},
    {"goalreplay", "match_goal_replay.png", false},
    {"replay", "match_replay.png", false},
    {"halftime", "match_halftime.png", true},
    {"fulltimewhistle", "match_fulltime.png", true},
    {"fulltime", "match_fulltime_statistics.png", false},
};

bool Has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

// The last frame count the game reported ("frames N state ..."), 0 before the first.
long LastFrames(const std::string& log)
{
    const size_t at = log.rfind("\nframes ");
    return at == std::string::npos ? 0 : std::atol(log.c_str() + at + 8);
}

// Drawn content: many distinct colours (sampled on a grid) and no single
// colour covering nearly the whole picture. A shot close on the grass with
// a player or two and the head-up display holds a few hundred colours, and
// the flat-shaded grass of a close-up may fill most of it; a blank frame
// holds a handful of colours, one of them nearly everywhere.
void ExpectDrawn(const QImage& img, const std::string& name)
{
    std::set<QRgb> colours;
    int samples = 0, top = 0;
    std::map<QRgb, int> hist;
    for (int y = 0; y < img.height(); y += 4) {
        for (int x = 0; x < img.width(); x += 4) {
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            colours.insert(c);
            top = std::max(top, ++hist[c]);
            ++samples;
        }
    }
    EXPECT_GE(colours.size(), 200u) << name << ": too few colours";
    EXPECT_LT(top, samples * 9 / 10) << name << ": one colour covers nearly the whole picture";
}

// A pixel of something drawn over the grass: anything but the grass's
// green, lit, striped or under a shadow (the shadows are blended over the
// grass and stay green, with little red). Kits may be green too: a lime or
// pale green keeper's shirt has far more red than the grass, and a black one
// is no grass at all; a shirt of the grass's own green still leaves the
// skin, hair, shorts and socks.
bool IsFigurePixel(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const bool grass = g > r + 12 && g > b + 12 && r < 110;
    return !grass;
}

// Figure pixels inside a rectangle, clipped to the picture; `area` gets the
// clipped rectangle's size.
int CountFigurePixels(const QImage& img, QRect box, int* area)
{
    box = box.intersected(img.rect());
    *area = box.isValid() ? box.width() * box.height() : 0;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += IsFigurePixel(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// The picture against the game's note of where it drew the ball and the
// players ("ball X Y", "player SIDE SLOT FEET_X FEET_Y HEAD_X HEAD_Y POSED_X
// POSED_Y", window pixels: HEAD upright, POSED in the pose drawn): each player
// mostly inside the picture must show a figure in the box from his feet to
// his head, and the ball a figure pixel within a few pixels of its point.
// Occlusion and the head-up display may hide a few players, so four in five
// are asked for. A copy of the picture with the
// boxes drawn (green found, red not) is kept beside it.
void ExpectPeopleWhereProjected(const QImage& img, const std::string& wherePath, const std::string& checkedPath,
                                const std::string& name, bool needPeople)
{
    std::ifstream in(wherePath);
    ASSERT_TRUE(in.good()) << name << ": the game did not say where it drew the scene";
    QImage marked = img.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&marked);
    int checked = 0, found = 0;
    bool ballChecked = false, ballFound = false, haveBall = false;
    int ballX = 0, ballY = 0;
    // Where players stand in the picture: a ball behind one of them may be
    // hidden by him (a kit can be as green as the grass).
    std::vector<QRect> playerBoxes;
    std::string kind;
    while (in >> kind) {
        if (kind == "ball") {
            ASSERT_TRUE(bool(in >> ballX >> ballY)) << name << ": bad ball line";
            haveBall = true;
        } else if (kind == "player") {
            int side, slot, fx, fy, hx, hy, px, py;
            ASSERT_TRUE(bool(in >> side >> slot >> fx >> fy >> hx >> hy >> px >> py))
                << name << ": bad player line";
            // From the feet to the head of the pose drawn, as wide as half a
            // standing player's height: upright, the box of a standing man;
            // a diver's lies along the grass.
            const int height = std::max(4, fy - hy);
            const QRect box(QPoint(std::min(fx, px) - height / 4, std::min(fy, py) - height / 8),
                            QPoint(std::max(fx, px) + height / 4, std::max(fy, py)));
            playerBoxes.push_back(box);
            int area;
            const int figure = CountFigurePixels(img, box, &area);
            // Mostly outside the picture: nothing to judge.
            if (area * 2 < box.width() * box.height())
                continue;
            ++checked;
            const bool ok = figure >= std::max(3, area / 25);
            found += ok ? 1 : 0;
            painter.setPen(ok ? Qt::green : Qt::red);
            painter.drawRect(box);
            if (!ok)
                std::printf("%s: player %d #%d not seen in (%d,%d)-(%d,%d): %d of %d pixels\n", name.c_str(), side,
                            slot, box.left(), box.top(), box.right(), box.bottom(), figure, area);
        } else {
            ADD_FAILURE() << name << ": unknown line " << kind;
            return;
        }
    }
    if (haveBall && img.rect().contains(ballX, ballY)) {
        const QRect box(ballX - 3, ballY - 3, 7, 7);
        bool behindPlayer = false;
        for (const QRect& p : playerBoxes)
            behindPlayer = behindPlayer || p.contains(ballX, ballY);
        int area;
        ballFound = CountFigurePixels(img, box, &area) > 0;
        // Seen, or possibly hidden behind a player standing over its point.
        ballChecked = ballFound || !behindPlayer;
        painter.setPen(ballFound ? Qt::green : (ballChecked ? Qt::red : Qt::yellow));
        painter.drawRect(box);
        if (!ballChecked)
            std::printf("%s: the ball's point lies behind a player\n", name.c_str());
    }
    painter.end();
    marked.save(QString::fromStdString(checkedPath));
    std::printf("%s: %d of %d players in the picture found where projected; ball %s\n", name.c_str(), found,
                checked, ballChecked ? (ballFound ? "found" : "not found") : "outside the picture");
    if (needPeople) {
        EXPECT_GT(checked, 0) << name << ": no player in the picture";
    }
    EXPECT_GE(found * 5, checked * 4) << name << ": players missing where the camera puts them";
    if (ballChecked) {
        EXPECT_TRUE(ballFound) << name << ": no ball where the camera puts it";
    }
}

// Starts the game on a private session bus with its output in `log`; the
// child leads its own process group so that all of it can be stopped.
pid_t StartGame(const std::string& log)
{
    return walk::Spawn(
        {"dbus-run-session", "--", TOLVANE_GAME_BIN, "--match", "--cpu", "--length", "4", "--ratio", "8"}, log);
}

TEST(MatchPicturesTest, WholeCpuMatchInPictures)
{
    const fs::path art = fs::path(TOLVANE_ARTIFACTS_DIR) / "match_pictures";
    const fs::path frames = art / "frames";
    std::error_code ec;
    fs::remove_all(art, ec);
    fs::create_directories(frames, ec);
    ASSERT_FALSE(ec) << ec.message();
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / "match_pictures_work";
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);

    PrivateDisplay display;
    ASSERT_TRUE(display.Start()) << "no Xvfb";
    std::string shots;
    for (const Moment& m : kMoments)
        shots += std::string(shots.empty() ? "" : ";") + m.key + "=" + (art / m.file).string();
    setenv("TOLVANE_DEBUG_SHOTS", shots.c_str(), 1);
    setenv("TOLVANE_DEBUG_EVERY_SHOT", (std::to_string(kEveryNth) + ":" + frames.string()).c_str(), 1);
    setenv("TOLVANE_DEBUG_FRAMES", "10", 1);
    setenv("TOLVANE_SAVE_PREFIX", (work / "KX2011_").c_str(), 1);
    setenv("TOLVANE_COMPANION", (work / "no-companion").c_str(), 1);
    // In the sanitizer build the GL driver's libraries leave allocations
    // without a known module behind at exit.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(),
           1);

    const std::string logPath = (work / "game.log").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = StartGame(logPath);
    ASSERT_GT(pid, 0);
    std::string log;
    bool back = false, exited = false;
    int status = 0;
    long drawn = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    std::string gaveUp;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        log = walk::ReadFile(logPath);
        if ((back = Has(log, "enters state 2")))
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        const long now = LastFrames(log);
        if (now != drawn) {
            drawn = now;
            lastProgress = std::chrono::steady_clock::now();
        }
        if (drawn > kFrameLimit) {
            gaveUp = "no full time after " + std::to_string(drawn) + " frames (a whole match takes about " +
                     std::to_string(kNormalFrames) + ")";
            break;
        }
        if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(kStuckSeconds)) {
            gaveUp = "the game drew no frame for " + std::to_string(kStuckSeconds) + " s (stopped at frame " +
                     std::to_string(drawn) + ")";
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!exited) {
        kill(-pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    log = walk::ReadFile(logPath);
    ASSERT_TRUE(back) << (exited ? "the game ended early" : gaveUp) << "\n" << log;
    std::printf("boot to the menus after full time: %ld frames, %.1f s\n", LastFrames(log), seconds);

    // The moments' screenshots.
    for (const Moment& m : kMoments) {
        const bool came = Has(log, std::string("match moment ") + m.key + "\n");
        if (!came) {
            EXPECT_FALSE(m.required) << "no " << m.key << " in the match\n" << log;
            std::printf("moment %s did not come in this match: no picture\n", m.key);
            continue;
        }
        const std::string path = (art / m.file).string();
        QImage img(QString::fromStdString(path));
        ASSERT_FALSE(img.isNull()) << path;
        EXPECT_EQ(img.width(), kWidth) << m.file;
        EXPECT_EQ(img.height(), kHeight) << m.file;
        // The statistics screen is a menu; the other pictures show the match
        // and where its people are.
        if (std::string(m.key) != "fulltime") {
            ExpectDrawn(img, m.file);
            const std::string key = m.key;
            std::string checked = path;
            checked.insert(checked.size() - 4, "_checked");
            ExpectPeopleWhereProjected(img, path + ".where", checked, m.file,
                                       key == "walkout" || key == "kickoff" || key == "openplay");
        }
        std::printf("moment %s: %s\n", m.key, path.c_str());
    }
    // A match may well have a goal without a corner or a free kick (which
    // match is played varies with the machine's load): the set pieces'
    // pictures are checked when they come, above, and not asked for.

    // The strip of every Nth frame and its contact sheet.
    std::vector<std::string> strip;
    for (const auto& e : fs::directory_iterator(frames))
        strip.push_back(e.path().string());
    std::sort(strip.begin(), strip.end());
    ASSERT_GE(strip.size(), 10u) << "too few frames saved";
    const std::string sheet = (art / "match_contact_sheet.png").string();
    std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' -o '" + sheet + "'";
    for (const std::string& f : strip)
        cmd += " '" + f + "'";
    std::fflush(stdout);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    QImage sheetImg(QString::fromStdString(sheet));
    ASSERT_FALSE(sheetImg.isNull());
    const int rows = ((int)strip.size() + 5) / 6;
    EXPECT_EQ(sheetImg.width(), 6 * (284 + 4) + 4);
    EXPECT_EQ(sheetImg.height(), rows * (160 + 4) + 4);
    std::printf("contact sheet of %zu frames: %s\n", strip.size(), sheet.c_str());
}

}  // namespace
