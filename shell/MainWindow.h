// Main window of the game program: plays the intro video, then shows the GL
// widget driven by the 33 ms frame timer; pauses on deactivation, starts the
// community companion program, and leaves on a signal.
#pragma once

#include <QMainWindow>
#include <QMediaPlayer>
#include <QProcess>

class GLWidget;
class QTimer;
class QStackedWidget;
class QVideoWidget;
class ScreenSaver;
class MainWindow;

extern MainWindow* window_handler;
extern ScreenSaver* s_saver;
extern QStackedWidget* g_MainWidget;
extern QVideoWidget* g_VideoWidget;
extern QMediaPlayer* g_MediaPlayer;

void exitApplication();
void disableScreenSaver();
void enableScreenSaver();
void startFacebook();
void startTwitter();
void startIGP(int);
int isPhoneOnline(int);

// SIGINT and SIGTERM reach the event loop through a pipe: the handlers only
// write the signal number; the loop prints the line and leaves.
void installSignalHandlers();

// Arguments of the companion program: community game id, language index
// (a negative one is stored back as 0) and the 64-bit trophy value.
QStringList companionArguments(bool withTrophies);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void Switch(bool pause);
    void updateZorvu() {}
    void LoadUrl(const char*) {}

    GLWidget* glWidget() { return m_pGLWidget; }
    QTimer* frameTimer() { return m_pTimer; }
    // Whether pid is the running companion process started by this window.
    bool isCompanionProcess(qint64 pid) const;
    // "MAXIMIZE" while the companion has the screen: start it again unless
    // it still runs.
    void restartCompanion();
    // Starts the companion program and hands the screen to it.
    void startCompanion(bool withTrophies);

public slots:
    void finishLoading(bool);
    void backButtonClicked() {}
    void initGame(QMediaPlayer::State state = QMediaPlayer::StoppedState);
    void initVideo();
    void on_ZorvuExit();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private slots:
    void onCompanionError(QProcess::ProcessError error);
    void onCompanionFinished(int exitCode, QProcess::ExitStatus status);
    void onVideoError();
    void replayVideo();

private:
    void deleteMediaPlayer();
    // While the game is interrupted: takes the window back when the focus
    // that deactivated it has gone to nobody on a display without a window
    // manager (the window that had taken it went away).
    void watchFreeFocus();

    GLWidget* m_pGLWidget;
    QTimer* m_pFocusWatch = nullptr;  // runs while interrupted (watchFreeFocus)
    QWidget* m_pSecondPage;
    QTimer* m_pTimer;
    QProcess* m_pCompanion;
};
