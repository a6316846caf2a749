/*
 * Shows the intro video and then the game in one stacked widget: initGame is the step from the
 * first to the second, and it starts the timer that drives the GL widget. The event handlers take
 * a non-null g_VideoWidget to mean that the intro is still on. After it, losing activation stops
 * the timer and pauses the game, and regaining it undoes both, except while m_onZorvuEnable says
 * that the companion program has the screen. Signals pass through a pipe, so that leaving the
 * program happens in the event loop.
 */
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/GLWidget.h"
#include "shell/Platform.h"
#include "shell/X11Focus.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/system/Paths.h"

MainWindow* window_handler = nullptr;
ScreenSaver* s_saver = nullptr;
QStackedWidget* g_MainWidget = nullptr;
QVideoWidget* g_VideoWidget = nullptr;
QMediaPlayer* g_MediaPlayer = nullptr;
// A companion still running when the window closes: kept, not watched.
QProcess* g_pLeftRunningCompanion = nullptr;

namespace {

const char kCommunityGameId[] = "48170";
// How often an interrupted game looks whether the focus went to nobody.
const int kFocusWatchMs = 1000;
const char kAdRedirect[] = "https://ads.brenmoor.com";
const char kStoreMoreGames[] = "https://store.brenmoor.com/store/moregames?intc=KX2011_IGP";

// --- Signals ------------------------------------------------------------------

int s_signalPipe[2] = {-1, -1};

// Runs in signal context, where only calls such as write are permitted, so it just passes the
// number on as one byte: SIGTERM, 15, becomes the byte 15. errno is restored because write may
// change it while the interrupted code is about to read it.
extern "C" void signalToPipe(int sig)
{
    int saved = errno;
    unsigned char b = (unsigned char)sig;
    ssize_t r = write(s_signalPipe[1], &b, 1);
    (void)r;
    errno = saved;
}

// Empties the pipe in one call, so signals that arrived close together are all handled. The loop
// ends when read fails on the empty pipe, which needs O_NONBLOCK: a blocking read would freeze the
// event loop here.
void onSignalPipeReadable()
{
    unsigned char b = 0;
    while (read(s_signalPipe[0], &b, 1) == 1) {
        if (b == SIGINT)
            printf("\nRecive SIGINT %d\n", (int)b);
        else if (b == SIGTERM)
            printf("\nRecive SIGTERM %d\n", (int)b);
        fflush(stdout);
        exitApplication();
    }
}

bool installHandler(int sig)
{
    struct sigaction sa = {};
    sa.sa_handler = signalToPipe;
    sigemptyset(&sa.sa_mask);
    // Lets restartable system calls continue after the signal instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    return sigaction(sig, &sa, nullptr) == 0;
}

}  // namespace

void installSignalHandlers()
{
    // The pipe and its notifier are made once; a later call only installs the handlers again. The
    // pipe has to come first, because signalToPipe writes to it as soon as a signal arrives.
    if (s_signalPipe[0] < 0) {
        if (pipe(s_signalPipe) != 0) {
            puts("\n------------ Signal pipe Error ----------");
            return;
        }
        for (int fd : s_signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            // Keeps both pipe ends out of programs started later, such as the companion.
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        // Owned by qApp, so the application object must exist before this function is called.
        QSocketNotifier* notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, [] { onSignalPipeReadable(); });
    }
    // SIGINT and SIGTERM end the game cleanly (SIGKILL cannot be caught, so
    // no handler is asked for it).
    if (!installHandler(SIGINT))
        puts("\n------------ Handler SIGINT Error ----------");
    if (!installHandler(SIGTERM))
        puts("\n------------ Handler SIGTERM Error ----------");
}

// Only asks the event loop to end; the window is not deleted here. With window_handler cleared, a
// later startIGP skips minimising it.
void exitApplication()
{
    window_handler = nullptr;
    g_appExit = true;
    QCoreApplication::exit(0);
}

// --- Screen saver, web pages, network -------------------------------------------

void disableScreenSaver()
{
    if (!s_saver)
        s_saver = new ScreenSaver(nullptr);
    s_saver->setScreenSaverInhibited(true);
}

void enableScreenSaver()
{
    if (!s_saver)
        s_saver = new ScreenSaver(nullptr);
    s_saver->setScreenSaverInhibited(false);
}

void startFacebook()
{
    QDesktopServices::openUrl(QUrl(QString(kAdRedirect) + "/redir/?from=ZB4M&op=TBFV&game=ZB4M&t=facebook"));
}

void startTwitter()
{
    QDesktopServices::openUrl(QUrl(QString(kAdRedirect) + "/redir/?from=ZB4M&op=TBFV&game=ZB4M&t=twitter"));
}

void startIGP(int)
{
    puts("\n-------------Start IGP------------");
    // Minimised before the page opens, so that the game window does not cover the browser.
    if (window_handler)
        window_handler->showMinimized();
    QDesktopServices::openUrl(QUrl(kStoreMoreGames));
}

int isPhoneOnline(int)
{
    // Only the platform's own state is asked; no request is sent to find out.
    return platformIsOnline() ? 1 : 0;
}

// The trophy value packs two numbers into 64 bits: g_trophyBronze from bit 0 and g_trophyGold from
// bit 48. With 5 and 2 it is 5 + 2 * 2^48 = 562949953421317. Without trophies the argument is
// still passed, as 0.
QStringList companionArguments(bool withTrophies)
{
    if (g_communityLanguageIdx < 0)
        g_communityLanguageIdx = 0;
    quint64 trophies = 0;
    if (withTrophies)
        trophies = (quint64)g_trophyBronze | ((quint64)g_trophyGold << 48);
    return QStringList() << kCommunityGameId << QString::number(g_communityLanguageIdx)
                         << QString::number(trophies);
}

// --- Main window -------------------------------------------------------------------

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_pGLWidget(nullptr), m_pSecondPage(nullptr), m_pTimer(nullptr), m_pCompanion(nullptr)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    isInterrupt = false;

    g_MainWidget = new QStackedWidget(this);
    g_MainWidget->setPalette(pal);
    setCentralWidget(g_MainWidget);

    m_pGLWidget = new GLWidget(this);
    g_MainWidget->addWidget(m_pGLWidget);

    // The window filters its own events, so eventFilter sees each of them before event() does.
    installEventFilter(this);
    // Comes last because it adds the video to g_MainWidget, and the game start it arranges needs
    // m_pGLWidget.
    initVideo();
}

MainWindow::~MainWindow()
{
    // The screen saver object allows the saver again as it goes.
    delete s_saver;
    s_saver = nullptr;
    // The timer goes before the GL widget, since its ticks call updateGL on that widget.
    if (m_pTimer) {
        m_pTimer->stop();
        delete m_pTimer;
        m_pTimer = nullptr;
    }
    deleteMediaPlayer();
    if (m_pCompanion) {
        // Cut off first, so that the end of the process cannot call back into a window being
        // destroyed.
        m_pCompanion->disconnect(this);
        if (m_pCompanion->state() != QProcess::NotRunning) {
            // The companion goes on by itself: its process object is kept
            // (deleting it would end the program) but no longer watched.
            m_pCompanion->setParent(nullptr);
            g_pLeftRunningCompanion = m_pCompanion;
        } else {
            delete m_pCompanion;
        }
        m_pCompanion = nullptr;
    }
    delete m_pGLWidget;
    m_pGLWidget = nullptr;
    delete m_pSecondPage;
    delete g_MainWidget;
    g_MainWidget = nullptr;
    // If the intro was still on, the stack owned the video widget and has just deleted it, so only
    // the pointer is cleared.
    g_VideoWidget = nullptr;
}

void MainWindow::deleteMediaPlayer()
{
    if (!g_MediaPlayer)
        return;
    // Must precede stop(): stopping a playing video emits stateChanged, which would enter initGame
    // from here.
    g_MediaPlayer->disconnect(this);
    g_MediaPlayer->stop();
    delete g_MediaPlayer;
    g_MediaPlayer = nullptr;
}

void MainWindow::initVideo()
{
    g_MediaPlayer = new QMediaPlayer(nullptr);
    g_VideoWidget = new QVideoWidget();
    QPalette pal = g_VideoWidget->palette();
    pal.setColor(QPalette::Window, Qt::black);
    g_VideoWidget->setPalette(pal);
    g_VideoWidget->setAutoFillBackground(true);
    g_MediaPlayer->setVideoOutput(g_VideoWidget);

    QString path = QString::fromLocal8Bit(g_moudlePath) + "intro.mp4";
    g_MediaPlayer->setMedia(QUrl::fromLocalFile(path));
    g_MediaPlayer->setMuted(false);
    g_VideoWidget->setFullScreen(false);

    // Reaching the end of the video reports StoppedState, which starts the game; initGame ignores
    // the playing and paused states.
    connect(g_MediaPlayer, &QMediaPlayer::stateChanged, this, &MainWindow::initGame);
    connect(g_MediaPlayer, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &MainWindow::onVideoError);

    g_MainWidget->addWidget(g_VideoWidget);
    g_MainWidget->setCurrentWidget(g_VideoWidget);

    SystemInfo info;
    g_MediaPlayer->setVolume(info.isSilentProfile() ? 0 : 70);

    // A missing file, or no media service on this machine, leaves the player
    // stopped without a state change: the game starts at once.
    if (!QFileInfo::exists(path) || g_MediaPlayer->availability() != QMultimedia::Available) {
        // Put off to the event loop, because initVideo runs inside the constructor and the window
        // should be complete before the game starts.
        QTimer::singleShot(0, this, [this] { initGame(QMediaPlayer::StoppedState); });
        return;
    }
    g_MediaPlayer->play();
}

// initGame deletes the player, so the call waits until the player's error signal has returned.
void MainWindow::onVideoError()
{
    // An unplayable file ends the video like its end does.
    QTimer::singleShot(0, this, [this] { initGame(QMediaPlayer::StoppedState); });
}

// The end of the video, an error, a missing file and a click can all lead here, even more than
// once. m_pTimer exists from the first successful call on, so later ones change nothing.
void MainWindow::initGame(QMediaPlayer::State state)
{
    if (state != QMediaPlayer::StoppedState)
        return;
    if (m_pTimer)
        return;  // the game runs already
    g_MainWidget->setCurrentWidget(m_pGLWidget);
    if (g_VideoWidget) {
        // The player goes before the widget it draws into.
        deleteMediaPlayer();
        g_MainWidget->removeWidget(g_VideoWidget);
        delete g_VideoWidget;
        g_VideoWidget = nullptr;
    }
    // The first frame is timed from here, not from the program start.
    g_uiLastTime = (unsigned)OS_GetTicks();
    m_pTimer = new QTimer(this);
    // A tick every 33 ms gives about 30 frames a second (1000 / 33).
    m_pTimer->setInterval(33);
    connect(m_pTimer, &QTimer::timeout, m_pGLWidget, &GLWidget::updateGL);
    m_pTimer->start();
    printf("frame timer started\n");
}

void MainWindow::finishLoading(bool) { Switch(true); }

// Pauses or resumes the game only; the frame timer and isInterrupt stay as they are, unlike in
// eventFilter.
void MainWindow::Switch(bool pause)
{
    if (pause) {
        m_pGLWidget->GamePause();
    } else {
        m_pGLWidget->GameResume();
        g_MainWidget->setCurrentWidget(m_pGLWidget);
    }
}

bool MainWindow::isCompanionProcess(qint64 pid) const
{
    return pid > 0 && m_pCompanion && m_pCompanion->state() != QProcess::NotRunning &&
           m_pCompanion->processId() == pid;
}

// At most one companion runs at a time: a running one is left alone, and the object of a finished
// one is replaced.
void MainWindow::startCompanion(bool withTrophies)
{
    if (m_pCompanion && m_pCompanion->state() != QProcess::NotRunning)
        return;
    if (m_pCompanion) {
        m_pCompanion->deleteLater();
        m_pCompanion = nullptr;
    }
    m_pCompanion = new QProcess(this);
    connect(m_pCompanion, &QProcess::errorOccurred, this, &MainWindow::onCompanionError);
    connect(m_pCompanion, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MainWindow::onCompanionFinished);
    m_pCompanion->start(companionProgramPath(), companionArguments(withTrophies), QIODevice::ReadWrite);
    setVisible(false);
    // From here until on_ZorvuExit, eventFilter neither pauses nor resumes the game when
    // activation changes.
    m_onZorvuEnable = true;
    deleteMediaPlayer();
}

void MainWindow::restartCompanion() { startCompanion(false); }

void MainWindow::onCompanionError(QProcess::ProcessError error)
{
    // Other errors, such as a crash, also end in finished(), which onCompanionFinished handles; a
    // failed start never emits it.
    if (error != QProcess::FailedToStart)
        return;
    printf("companion program did not start\n");
    // The game takes the screen back instead of staying hidden.
    if (m_onZorvuEnable) {
        on_ZorvuExit();
        showFullScreen();
    }
}

void MainWindow::onCompanionFinished(int, QProcess::ExitStatus)
{
    // A companion that ended without handing control back over the bus.
    if (m_onZorvuEnable) {
        on_ZorvuExit();
        showFullScreen();
    }
}

// Clearing m_onZorvuEnable lets eventFilter work again and makes a second call from
// onCompanionFinished unnecessary; clearing m_isZorvuEnable keeps the next click from starting the
// companion. The window is not shown here, so the two companion handlers call showFullScreen
// afterwards.
void MainWindow::on_ZorvuExit()
{
    m_onZorvuEnable = false;
    m_isZorvuEnable = false;
    m_pGLWidget->GameResume();
    g_MainWidget->setCurrentWidget(m_pGLWidget);
    if (m_pTimer)
        m_pTimer->start();
}

bool MainWindow::event(QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease)
        return QMainWindow::event(e);
    // A click skips the intro only from 6000 ms on: at 4000 ms it goes to the base class, at 6000
    // ms it starts the game. That same click then goes on to the companion test below.
    if (g_VideoWidget) {
        if (g_MediaPlayer && g_MediaPlayer->position() <= 5999)
            return QMainWindow::event(e);
        initGame(QMediaPlayer::StoppedState);
    }
    if (!m_isZorvuEnable || m_onZorvuEnable)
        return true;
    startCompanion(true);
    return true;
}

void MainWindow::replayVideo()
{
    // The player may have been deleted during the two-second delay.
    if (g_MediaPlayer)
        g_MediaPlayer->play();
}

bool MainWindow::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) {
        if (g_VideoWidget) {
            if (g_MediaPlayer)
                g_MediaPlayer->pause();
            return QMainWindow::eventFilter(obj, e);
        }
        // isInterrupt makes the pause happen once per interruption, and activation resumes only a
        // game that was paused here.
        if (m_pGLWidget && !isInterrupt && !m_onZorvuEnable) {
            isInterrupt = true;
            deleteMediaPlayer();
            if (m_pTimer)
                m_pTimer->stop();
            m_pGLWidget->GamePause();
            if (!m_pFocusWatch) {
                m_pFocusWatch = new QTimer(this);
                m_pFocusWatch->setInterval(kFocusWatchMs);
                connect(m_pFocusWatch, &QTimer::timeout, this, &MainWindow::watchFreeFocus);
            }
            m_pFocusWatch->start();
        }
        return true;
    }
    if (e->type() == QEvent::WindowActivate) {
        if (g_VideoWidget) {
            if (g_MediaPlayer) {
                g_MediaPlayer->play();
                // Some players need a second start after the window returns;
                // asked later without holding the event loop.
                QTimer::singleShot(2000, this, &MainWindow::replayVideo);
            }
            return QMainWindow::eventFilter(obj, e);
        }
        if (m_pFocusWatch)
            m_pFocusWatch->stop();
        if (m_pGLWidget && isInterrupt && !m_onZorvuEnable) {
            isInterrupt = false;
            if (m_pTimer)
                m_pTimer->start();
            m_pGLWidget->GameResume();
        }
        return true;
    }
    return QMainWindow::eventFilter(obj, e);
}

void MainWindow::watchFreeFocus()
{
    // The interruption may have ended in the meantime; the watch then stops itself.
    if (!isInterrupt) {
        m_pFocusWatch->stop();
        return;
    }
    // A window manager, or another window holding the focus, gives the
    // window back by activating it as before; only a focus left with nobody
    // is taken back.
    if (m_onZorvuEnable || !isVisible() || isMinimized() || !x11FocusIsFreeWithoutWindowManager())
        return;
    // Success arrives as a WindowActivate event, and eventFilter then restarts the timer and
    // resumes the game.
    activateWindow();
}
