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

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "engine/murv/src/SoundManager.h"
#include "tests/shell/PrivateDisplay.h"
#include "shell/GLWidget.h"
#include "shell/MainWindow.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"

namespace {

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
        // The application object stays: Qt keeps its connection to the
        // display until the process ends, so the server goes last.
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
    setenv("TOLVANE_COMPANION", companion.c_str(), 1);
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

TEST_F(MainWindowTest, CompanionThatCannotStartGivesTheScreenBack)
{
    setenv("TOLVANE_COMPANION", (s_dir + "missing/companion").c_str(), 1);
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
    setenv("TOLVANE_COMPANION", companion.c_str(), 1);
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
    QImage image = gl->grabFramebuffer();
    EXPECT_GT(gl->frameCount(), before);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, 0u);
}

}  // namespace
