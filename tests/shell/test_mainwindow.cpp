// The main window in process: pause on deactivation and resume on
// activation, and the start, failure and end of the companion program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QtDBus/QDBusConnection>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "engine/murv/src/SoundManager.h"
#include "tests/shell/LeakCheckNow.h"
#include "tests/shell/PrivateBus.h"
#include "tests/shell/PrivateDisplay.h"
#include "shell/BusProtocol.h"
#include "shell/ServiceHandler.h"
#include "shell/GLWidget.h"
#include "shell/MainWindow.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"

namespace {

// Names the companion program the game starts. The window's threads are
// running by then and Qt's own threads read the environment as they start, so
// the change goes through Qt's environment lock: a plain setenv may move the
// environment under a thread reading it.
void SetCompanion(const std::string& path) { qputenv("TOLVANE_COMPANION", QByteArray::fromStdString(path)); }

// A companion stand-in: writes its pid and arguments, then waits or ends.
std::string WriteCompanion(const std::string& dir, const char* name, bool stays)
{
    std::string path = dir + name;
    std::string log = dir + name + ".log";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\necho \"$$ $*\" >> '%s'\n%s\n", log.c_str(), stays ? "exec sleep 30" : "exit 0");
    std::fclose(f);
    chmod(path.c_str(), 0755);
    return path;
}

// Resident memory of this process in kB.
long ResidentKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QStringList ReadLines(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_display = new PrivateDisplay();
        if (!s_display->Start())
            return;
        s_dir = testsupport::MakeTempDir("shell_window");
        setenv("TOLVANE_SAVE_PREFIX", (s_dir + "KX_").c_str(), 1);
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(2, 0);
        QSurfaceFormat::setDefaultFormat(format);
        static int argc = 1;
        static char arg0[] = "test_mainwindow";
        static char* argv[] = {arg0, nullptr};
        s_app = new QApplication(argc, argv);
        s_window = new MainWindow();
        window_handler = s_window;
        // No intro video here: the game starts at once.
        bool started = QTest::qWaitFor([] { return s_window->frameTimer() != nullptr; }, 5000);
        (void)started;  // checked by every test's SetUp
    }
    static void TearDownTestSuite()
    {
        window_handler = nullptr;
        delete s_window;
        s_window = nullptr;
        testsupport::CheckLeaksNow();
        // The application object stays: Qt keeps its connection to the
        // display until the process ends, so the server goes last: it is
        // stopped by the kernel when this process ends (see PrivateDisplay).
    }
    void SetUp() override
    {
        if (!s_window)
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_NE(s_window->frameTimer(), nullptr);
    }
    void Send(QEvent::Type type)
    {
        QEvent e(type);
        QCoreApplication::sendEvent(s_window, &e);
    }
    void Tap()
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(s_window, &release);
    }

    static PrivateDisplay* s_display;
    static QApplication* s_app;
    static MainWindow* s_window;
    static std::string s_dir;
};

PrivateDisplay* MainWindowTest::s_display = nullptr;
QApplication* MainWindowTest::s_app = nullptr;
MainWindow* MainWindowTest::s_window = nullptr;
std::string MainWindowTest::s_dir;

TEST_F(MainWindowTest, DeactivationPausesOnceAndActivationResumesOnce)
{
    CGame* game = g_pGameApp;
    ASSERT_NE(game, nullptr);
    CSoundManager* sound = game->GetSoundManager();
    ASSERT_TRUE(s_window->frameTimer()->isActive());

    // Activation without a deactivation before it does nothing.
    Send(QEvent::WindowActivate);
    EXPECT_EQ(sound->m_nPauseDepth, 0);
    EXPECT_FALSE(isInterrupt);

    Send(QEvent::WindowDeactivate);
    Send(QEvent::WindowDeactivate);
    EXPECT_TRUE(isInterrupt);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(s_window->frameTimer()->isActive());
    EXPECT_EQ(sound->m_nPauseDepth, 1);

    Send(QEvent::WindowActivate);
    Send(QEvent::WindowActivate);
    EXPECT_FALSE(isInterrupt);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(s_window->frameTimer()->isActive());
    EXPECT_EQ(sound->m_nPauseDepth, 0);
}

TEST_F(MainWindowTest, CompanionArguments)
{
    g_trophyBronze = 1;
    g_trophyGold = 1;
    g_communityLanguageIdx = -3;
    QStringList args = companionArguments(true);
    EXPECT_EQ(args, QStringList({"48170", "0", "281474976710657"}));
    EXPECT_EQ(g_communityLanguageIdx, 0);
    g_trophyBronze = 0x5;
    g_trophyGold = 0x1FFFF;  // only the low 16 bits fit above bit 48
    g_communityLanguageIdx = 2;
    args = companionArguments(true);
    EXPECT_EQ(args, QStringList({"48170", "2", "18446462598732840965"}));
    EXPECT_EQ(companionArguments(false).last(), "0");
    g_trophyBronze = g_trophyGold = 0;
}

TEST_F(MainWindowTest, TapStartsTheCompanionOnceAndOnlyItMayQuit)
{
    std::string companion = WriteCompanion(s_dir, "companion_stays", true);
    SetCompanion(companion);
    g_communityLanguageIdx = 1;

    m_isZorvuEnable = false;
    Tap();
    EXPECT_FALSE(m_onZorvuEnable);

    m_isZorvuEnable = true;
    Tap();
    EXPECT_TRUE(m_onZorvuEnable);
    EXPECT_FALSE(s_window->isVisible());
    std::string log = companion + ".log";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadLines(log).size() == 1; }, 5000));
    QStringList fields = ReadLines(log).first().split(' ');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.mid(1), QStringList({"48170", "1", "0"}));
    qint64 pid = fields[0].toLongLong();
    EXPECT_TRUE(s_window->isCompanionProcess(pid));
    EXPECT_FALSE(s_window->isCompanionProcess(getpid()));
    EXPECT_FALSE(s_window->isCompanionProcess(-1));

    // Further taps and "MAXIMIZE" start no second companion while it runs.
    Tap();
    s_window->restartCompanion();
    QTest::qWait(300);
    EXPECT_EQ(ReadLines(log).size(), 1);

    // "RESUMEGAME": the game takes the screen back.
    s_window->on_ZorvuExit();
    EXPECT_FALSE(m_onZorvuEnable);
    EXPECT_FALSE(m_isZorvuEnable);
    EXPECT_TRUE(s_window->frameTimer()->isActive());
    kill((pid_t)pid, SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s_window->isCompanionProcess(pid); }, 5000));
}

// Thousands of calls from strangers cost one look-up per caller, keep the
// event loop turning and memory flat; the companion's own flood and its QUIT
// afterwards are answered at once.
TEST_F(MainWindowTest, BusFloodKeepsTheGameRunningAndTheCompanionMayStillQuit)
{
    PrivateBus daemon;
    const QString address = QString::fromStdString(daemon.Start());
    if (address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection game = QDBusConnection::connectToBus(address, "flood_game");
    ASSERT_TRUE(game.isConnected());
    ASSERT_TRUE(game.registerService(KX2011_SERVICE_NAME));
    ServiceHandler handler;
    ASSERT_TRUE(handler.exportOn(game));

    // The companion waits for a go, then floods and ends the game.
    const std::string go = s_dir + "flood_go", log = s_dir + "companion_floods.log";
    const std::string companion = s_dir + "companion_floods";
    FILE* f = std::fopen(companion.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "#!/bin/sh\necho \"$$\" >> '%s'\nwhile [ ! -e '%s' ]; do sleep 0.05; done\n"
                    "exec '%s' '%s' 3000 RESUMEGAME QUIT >> '%s' 2>&1\n",
                 log.c_str(), go.c_str(), TOLVANE_BUS_FLOODER, qPrintable(address), log.c_str());
    std::fclose(f);
    chmod(companion.c_str(), 0755);
    SetCompanion(companion);
    m_isZorvuEnable = true;
    Tap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadLines(log).size() == 1; }, 5000));

    // Strangers flood every command while a timer counts the loop's turns.
    const long before = ResidentKb();
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QProcess quit, resume, maximize;
    quit.start(TOLVANE_BUS_FLOODER, {address, "5000", "QUIT"});
    resume.start(TOLVANE_BUS_FLOODER, {address, "5000", "RESUMEGAME"});
    maximize.start(TOLVANE_BUS_FLOODER, {address, "2000", "MAXIMIZE"});
    QElapsedTimer flood;
    flood.start();
    for (QProcess* p : {&quit, &resume, &maximize})
        ASSERT_TRUE(QTest::qWaitFor([p] { return p->state() == QProcess::NotRunning; }, 20000));
    QTest::qWait(1000);
    const double seconds = flood.elapsed() / 1000.0;
    EXPECT_GE(ticks, (int)(seconds * 5)) << "the event loop stalled during the flood";
    EXPECT_LE(handler.lookups(), 2) << "one look-up per stranger's connection";
    EXPECT_LE(handler.pendingLookups(), (int)ServiceHandler::kMaxPendingLookups);
    EXPECT_GT(handler.dropped(), 0);
    EXPECT_EQ(handler.companionCommands(), 0);
    EXPECT_LT(ResidentKb() - before, 64 * 1024) << "memory grew during the flood";
    EXPECT_TRUE(m_onZorvuEnable) << "a stranger handed the screen back";

    // The companion's flood, then its QUIT: answered promptly and carried out.
    QElapsedTimer clock;
    clock.start();
    FILE* g = std::fopen(go.c_str(), "w");
    ASSERT_NE(g, nullptr);
    std::fclose(g);
    // 3,000 round trips take a few seconds on a quiet machine; the bound
    // leaves room for a loaded one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadLines(log).contains("last call answered"); }, 30000))
        << ReadLines(log).join('\n').toStdString() << "\nafter " << clock.elapsed() << " ms";
    EXPECT_EQ(handler.lastCompanionCommand(), QString(KX2011_CMD_QUIT));
    EXPECT_GT(handler.companionCommands(), 1);
    EXPECT_LE(handler.lookups(), 3) << "one look-up for the companion";

    game.unregisterObject(KX2011_OBJECT_PATH);
    game.unregisterService(KX2011_SERVICE_NAME);
    QDBusConnection::disconnectFromBus("flood_game");
    EXPECT_TRUE(QTest::qWaitFor([] { return !m_onZorvuEnable; }, 5000));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// While the game thread is busy (a long frame), a flood of 120,000 calls
// from strangers leaves at most a bounded number waiting for it: the rest
// are answered and dropped at once, and memory stays where it was.
TEST_F(MainWindowTest, AFloodWhileTheGameIsBusyWaitsInABoundedQueue)
{
    PrivateBus daemon;
    const QString address = QString::fromStdString(daemon.Start());
    if (address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection game = QDBusConnection::connectToBus(address, "busy_game");
    ASSERT_TRUE(game.isConnected());
    ASSERT_TRUE(game.registerService(KX2011_SERVICE_NAME));
    ServiceHandler handler;
    ASSERT_TRUE(handler.exportOn(game));
    auto flood = [&](int count, QStringList last = {}) {
        auto* p = new QProcess();
        p->start(TOLVANE_BUS_FLOODER, QStringList{address, QString::number(count), "NOTHING"} + last);
        return p;
    };
    // A first flood settles the allocations any flood makes.
    std::unique_ptr<QProcess> warm(flood(3000));
    ASSERT_TRUE(warm->waitForFinished(30000));
    QTest::qWait(1500);
    const long before = ResidentKb();

    // The game thread blocks while three strangers send 40,000 calls each
    // (each below the bus's bound on a caller's calls awaiting answers).
    std::vector<std::unique_ptr<QProcess>> floods;
    for (int i = 0; i < 3; ++i)
        floods.emplace_back(flood(40000));
    for (auto& p : floods)
        ASSERT_TRUE(p->waitForFinished(60000)) << "a flooder did not finish";
    // The calls sent have reached the game's connection meanwhile.
    long peak = ResidentKb();
    for (int i = 0; i < 30; ++i) {
        ::usleep(100000);
        peak = std::max(peak, ResidentKb());
    }
    std::printf("resident memory while the game was busy: %ld kB before, %ld kB at the most\n", before, peak);
    // The address sanitizer keeps freed memory in quarantine, so there the
    // resident size says nothing about what waits: the queue's bound below
    // is checked in every build, the memory in the others.
    const bool residentTells = !kAddressSanitizer;
    if (residentTells) {
        EXPECT_LT(peak - before, 24 * 1024) << "memory grew while the game was busy";
    }
    EXPECT_LE(handler.queuedPeak(), (int)ServiceHandler::kMaxQueued);
    EXPECT_GT(handler.droppedAtGate(), 10000);

    // Once the game thread runs again, a stranger's call is answered.
    QTest::qWait(500);
    std::unique_ptr<QProcess> after(flood(0, {"NOTHING"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return after->state() == QProcess::NotRunning; }, 30000));
    EXPECT_NE(after->readAllStandardOutput().indexOf("last call answered"), -1);
    if (residentTells) {
        EXPECT_LT(ResidentKb() - before, 24 * 1024);
    }

    game.unregisterObject(KX2011_OBJECT_PATH);
    game.unregisterService(KX2011_SERVICE_NAME);
    QDBusConnection::disconnectFromBus("busy_game");
}

TEST_F(MainWindowTest, CompanionThatCannotStartGivesTheScreenBack)
{
    SetCompanion(s_dir + "missing/companion");
    m_isZorvuEnable = true;
    Tap();
    EXPECT_TRUE(QTest::qWaitFor([] { return !m_onZorvuEnable; }, 5000));
    EXPECT_TRUE(s_window->isVisible());
    EXPECT_FALSE(g_pGameApp->IsPaused());
    EXPECT_TRUE(s_window->frameTimer()->isActive());
}

TEST_F(MainWindowTest, CompanionEndingWithoutMessageGivesTheScreenBack)
{
    std::string companion = WriteCompanion(s_dir, "companion_ends", false);
    SetCompanion(companion);
    m_isZorvuEnable = true;
    Tap();
    EXPECT_TRUE(m_onZorvuEnable);
    EXPECT_TRUE(QTest::qWaitFor([] { return !m_onZorvuEnable; }, 5000));
    EXPECT_TRUE(s_window->isVisible());
    EXPECT_EQ(ReadLines(companion + ".log").size(), 1);
}

}  // namespace

namespace {

TEST(GLWidgetTouch, PointsAreTurnedForTheTouchControls)
{
    const struct {
        double x, y;
        int id;
        short first, second;
        int slot;
    } cases[] = {{100.7, 50.2, 0, 270, 100, 1}, {0.0, 0.0, 3, 320, 0, 4}, {853.9, 479.9, 1, -159, 853, 2}};
    for (const auto& c : cases) {
        GLTouchPoint p = MapTouchPoint(c.x, c.y, c.id);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.slot, c.slot);
    }
}

}  // namespace

namespace {

TEST_F(MainWindowTest, FrameIsClearedThroughTheGLLayer)
{
    s_window->show();
    GLWidget* gl = s_window->glWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s_window));
    // Paint the framebuffer red with the widget's own functions, then let a
    // frame run: the frame's clear through the GL layer makes it black.
    gl->makeCurrent();
    QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
    f->glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    f->glClear(GL_COLOR_BUFFER_BIT);
    gl->doneCurrent();
    long before = gl->frameCount();
    // One tick of the frame timer runs the frame; the grab draws it.
    gl->updateGL();
    QImage image = gl->grabFramebuffer();
    EXPECT_GT(gl->frameCount(), before);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, 0u);
}

}  // namespace
