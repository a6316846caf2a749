// CPU cost of the game program on still screens, beside a reference measured
// in the same run on the same X display: a minimal program that draws one
// full-screen textured quad 30 times a second in a GL widget of the game's
// size (this program itself with --reference).
//
// Each measured program runs alone; once it shows the screen (its debug
// output says so) and a few seconds have settled, its process CPU time
// (every thread) over a stretch of wall time gives the fraction of a core.
// The still screens: the title, the options menu, and a CPU-versus-CPU match
// paused from open play.
//
// Usage (a display, a session bus and a sound server are needed: run it
// under scripts/with-services):
//   bench_idle [--game BINARY]... [--seconds N] [--settle N]
// Several --game options measure several builds of the program in one run
// (for example an untouched one and a changed one). Not a test: it prints
// figures.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QuadProgram.h"
#include "src/game/menus/TouchLayoutFile.h"

namespace {

// --- The reference: one full-screen textured quad, 30 frames a second --------------

class QuadWidget : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        m_quad.Make(static_cast<QOpenGLFunctions&>(*this));
    }
    void paintGL() override { m_quad.Draw(static_cast<QOpenGLFunctions&>(*this)); }

private:
    quad::TexturedQuad m_quad;
};

int RunReference(int argc, char** argv)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    QuadWidget w;
    w.setMinimumSize(854, 480);
    w.resize(854, 480);
    w.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &w, [&w] { w.update(); });
    timer.start(33);
    std::printf("reference drawing\n");
    std::fflush(stdout);
    return app.exec();
}

// --- Measuring a program -----------------------------------------------------------

// CPU seconds the process has used (user and system, every thread).
double ProcessCpuSeconds(qint64 pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the name: state is field 3; utime and stime are 14, 15.
    std::vector<std::string> fields;
    size_t pos = close + 2;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        fields.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    if (fields.size() < 13)
        return -1;
    const double ticks = (double)sysconf(_SC_CLK_TCK);
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / ticks;
}

struct Scenario {
    std::string name;
    QStringList args;
    std::string taps;
    std::string ready;  // printed once the screen shows
};

struct Options {
    std::vector<std::string> games;
    double seconds = 10;
    double settle = 4;
};

// Starts the program, waits for `ready` in its output (up to two minutes),
// lets it settle, and answers its CPU fraction of a core over the stretch
// (-1 when it never got there). `drawn` gets the frames it drew meanwhile
// when its debug output counts them (-1 otherwise) and `ticks` its frames.
double Measure(const std::string& program, const QStringList& args, const QProcessEnvironment& env,
               const std::string& ready, const Options& o, long* drawn, long* ticks)
{
    *drawn = -1;
    *ticks = -1;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(program), args);
    if (!p.waitForStarted(20000)) {
        std::printf("  %s did not start\n", program.c_str());
        return -1;
    }
    std::string out;
    QElapsedTimer clock;
    clock.start();
    while (out.find(ready) == std::string::npos && clock.elapsed() < 120000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        out += p.readAll().toStdString();
    }
    if (out.find(ready) == std::string::npos) {
        std::printf("  gave up waiting for \"%s\"; the program printed:\n%s\n", ready.c_str(),
                    out.substr(out.size() > 3000 ? out.size() - 3000 : 0).c_str());
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    // The last "frames N ... drawn D" line printed so far.
    auto counts = [&out](long* frames, long* drawnFrames) {
        const size_t at = out.rfind("\nframes ");
        if (at == std::string::npos)
            return;
        long f = -1, d = -1;
        const size_t k = out.find(" drawn ", at + 1);
        const size_t eol = out.find('\n', at + 1);
        *frames = std::atol(out.c_str() + at + 8);
        f = *frames;
        if (k != std::string::npos && (eol == std::string::npos || k < eol))
            d = std::atol(out.c_str() + k + 7);
        *drawnFrames = d;
        (void)f;
    };
    const qint64 pid = p.processId();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < o.settle * 1000) {
        p.waitForReadyRead(100);
        out += p.readAll().toStdString();
    }
    long f0 = -1, d0 = -1;
    counts(&f0, &d0);
    const double cpu0 = ProcessCpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < o.seconds * 1000) {
        p.waitForReadyRead(100);
        out += p.readAll().toStdString();
    }
    const double cpu1 = ProcessCpuSeconds(pid);
    const double elapsed = wall.nsecsElapsed() / 1e9;
    out += p.readAll().toStdString();
    long f1 = -1, d1 = -1;
    counts(&f1, &d1);
    if (f0 >= 0 && f1 >= 0)
        *ticks = f1 - f0;
    if (d0 >= 0 && d1 >= 0)
        *drawn = d1 - d0;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (cpu0 < 0 || cpu1 < 0)
        return -1;
    return (cpu1 - cpu0) / elapsed;
}

// The centre of a touch rectangle of a screen, from the data's touch layout.
bool TouchCentre(const std::string& dataDir, int screen, int type, int value, int* x, int* y)
{
    std::ifstream in(dataDir + "/touch_320_480.db", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TouchLayoutFile::Table table;
    if (bytes.empty() || !TouchLayoutFile::Read(bytes.data(), bytes.size(), table))
        return false;
    for (const TouchLayoutFile::Rect& r : table[(size_t)screen * TouchLayoutFile::kVariants])
        if (r.type == type && r.value == value) {
            *x = r.x + r.width / 2;
            *y = r.y + r.height / 2;
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--reference")
            return RunReference(argc, argv);

    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--game")
            o.games.push_back(argv[i + 1]);
        else if (a == "--seconds")
            o.seconds = std::atof(argv[i + 1]);
        else if (a == "--settle")
            o.settle = std::atof(argv[i + 1]);
    }
    if (o.games.empty())
        o.games.push_back(TOLVANE_GAME_BIN);
    if (!std::getenv("DISPLAY")) {
        std::printf("bench_idle needs an X display, a session bus and a sound server: run it under "
                    "scripts/with-services\n");
        return 1;
    }
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    const std::string dataDir = data && *data ? data : TOLVANE_BENCH_DATA_DIR;

    // The title's options item.
    int optX = 0, optY = 0;
    if (!TouchCentre(dataDir, 0, 0, 2, &optX, &optY)) {
        std::printf("no touch layout under %s\n", dataDir.c_str());
        return 1;
    }
    const std::string splashTap = "88:427,240";
    const std::vector<Scenario> scenarios = {
        {"title", {}, splashTap, "enters state 2"},
        {"options menu", {}, splashTap + ";150:" + std::to_string(optX) + "," + std::to_string(optY),
         "shows screen 23"},
        {"paused match", {"--match", "--cpu", "--length", "4", "--ratio", "8"},
         "openplay+10:26,26;openplay+35:26,26;openplay+60:26,26", "match moment paused"},
    };

    QTemporaryDir tmp;
    const std::string self = argv[0];
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert("TOLVANE_DATA_DIR", QString::fromStdString(dataDir));
    base.insert("TOLVANE_COMPANION", tmp.path() + "/no-companion");
    base.insert("TOLVANE_DEBUG_FRAMES", "10");

    std::printf("still screens: process CPU as a fraction of one core over %.0f s after %.0f s settling\n",
                o.seconds, o.settle);
    long drawn = 0, ticks = 0;
    auto reference = [&]() {
        const double r = Measure(self, {"--reference"}, base, "reference drawing", o, &drawn, &ticks);
        std::printf("%-40s %-14s %6.3f of a core\n", "reference (full-screen quad, 30/s)", "", r);
        std::fflush(stdout);
        return r;
    };
    const double refBefore = reference();
    struct Row {
        std::string game, scenario;
        double cpu;
        long drawn, ticks;
    };
    std::vector<Row> rows;
    int run = 0;
    for (const std::string& game : o.games) {
        for (const Scenario& s : scenarios) {
            QProcessEnvironment env = base;
            env.insert("TOLVANE_SAVE_PREFIX", tmp.path() + "/run" + QString::number(run++) + "_KX2011_");
            env.insert("TOLVANE_DEBUG_TAPS", QString::fromStdString(s.taps));
            const double cpu = Measure(game, s.args, env, s.ready, o, &drawn, &ticks);
            rows.push_back({game, s.name, cpu, drawn, ticks});
            std::printf("%-40s %-14s %6.3f of a core (frames %ld, drawn %ld)\n", game.c_str(), s.name.c_str(), cpu,
                        ticks, drawn);
            std::fflush(stdout);
        }
    }
    const double refAfter = reference();
    const double ref = (refBefore > 0 && refAfter > 0) ? (refBefore + refAfter) / 2 : std::max(refBefore, refAfter);
    std::printf("\nreference: %.3f of a core (mean of %.3f and %.3f)\n", ref, refBefore, refAfter);
    std::printf("%-40s %-14s %12s %12s %8s %8s\n", "program", "screen", "core", "x reference", "frames", "drawn");
    for (const Row& r : rows)
        std::printf("%-40s %-14s %12.3f %12.2f %8ld %8ld\n", r.game.c_str(), r.scenario.c_str(), r.cpu,
                    ref > 0 ? r.cpu / ref : -1.0, r.ticks, r.drawn);
    return 0;
}
