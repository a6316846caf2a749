#include "shell/GLWidget.h"
#include "shell/DebugTaps.h"
#include "shell/FrameTiming.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTimer>
#include <QWindow>
#include <QOpenGLFunctions>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/OpenGLES20Context.h"
#include "shell/MainWindow.h"
#include "shell/Platform.h"
#include "src/game/CoreData.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/hero/BecomeLegendRegisterMenu.h"
#include "src/game/menus/multiplayer/MPIPAddrMenu.h"
#include "src/game/menus/online/MPLoginMenu.h"
#include "src/system/InputHooks.h"
#include "src/system/Paths.h"

CGame* g_pGameApp = nullptr;
CGlobal* g_pGlobal = nullptr;
Accelerometer* accel = nullptr;
static AccelerometerReading* accelInfo = nullptr;

void InstallAccelerometerHook()
{
    g_inputHooks.setAccelerometerRunning = [](bool on) { needUpdateAccel = on; };
}

void StepAccelerometer(Accelerometer* sensor)
{
    // The touch controls measure shakes against a reference reading; the
    // first reading after a start becomes it, so that the phone held still
    // (gravity alone) is no shake.
    static bool s_referencePending = true;
    if (!sensor)
        return;
    if (needUpdateAccel) {
        if (needStartAccel) {
            printf("Start Accel ");
            sensor->start();
            needStartAccel = false;
            s_referencePending = true;
        }
        // Until the sensor reports, the touch controls keep their reading
        // (level without a sensor).
        if (sensor->readingsSinceStart() == 0)
            return;
        const AccelerometerReading* r = sensor->reading();
        accel_x = r->x;
        accel_y = -r->y;
        accel_z = r->z;
        EngineObjects::UpdateAccelerometer(accel_x, accel_y, accel_z);
        if (s_referencePending) {
            EngineObjects::ResetAccelerometerReference(g_pGameApp);
            s_referencePending = false;
        }
    } else if (!needStartAccel) {
        printf("Stop Accel ");
        sensor->stop();
        needStartAccel = true;
    }
}

namespace {

// Clears the colour buffer to opaque black through the GL layer.
void ClearThroughGL()
{
    if (!g_pGL || !QOpenGLContext::currentContext())
        return;
    g_pGL->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g_pGL->glClear(GL_COLOR_BUFFER_BIT);
}

// Developer aids read from the environment:
//   TOLVANE_DEBUG_SHOTS="frame=path.png;..." saves the frame buffer after
//   that frame is painted; a match moment in place of the frame number
//   ("kickoff", "shot", "goal", "fulltime") saves the frame painted when the
//   match reports it, "moment+n" the frame painted n frames later, and
//   "screenN+n" the frame painted n frames after screen N first shows;
//   TOLVANE_DEBUG_TAPS="frame:x,y;..." touches (x, y) of the landscape
//   screen at that frame and lifts the finger two frames later ("moment+n"
//   in place of the frame: n frames after the match reports the moment);
//   TOLVANE_DEBUG_EVERY_SHOT="N:dir" saves every Nth frame as
//   dir/frame_NNNNNN.png (the frame number, six digits);
//   TOLVANE_FIXED_FRAME_MS=ms counts every frame as ms of logic time (1-100),
//   however long it took to draw, and TOLVANE_MATCH_SEED=n (below 2^32)
//   starts every match's random numbers from n at its first logic frame:
//   with both, a seed plays the match the match runner plays for it.
struct DebugShot {
    long frame;
    std::string path;
    std::string moment;  // empty for a shot at a frame number
    std::string after;   // a shot `offset` frames after this moment
    long offset = 0;
};
std::vector<DebugShot> g_debugShots;
std::vector<DebugTap> g_debugTaps;
long g_debugEveryShot = 0;  // 0: no periodic shots
std::string g_debugEveryDir;

// Beside a screenshot of the match: where the scene put the ball and the
// players in it (nothing for a frame without a scene).
void WriteDrawnScene(const std::string& path)
{
    if (!g_pGameApp || g_pGameApp->GetCurrenGameState() != CGameState::GS_MATCH)
        return;
    const auto* match = static_cast<const CGSMatchPlaying*>(g_pGameApp->GetCurrenState());
    const std::string where = match ? match->DescribeDrawnScene() : std::string();
    if (where.empty())
        return;
    std::ofstream out(path, std::ios::trunc);
    out << where;
}

void ReadDebugAids()
{
    if (const char* shots = std::getenv("TOLVANE_DEBUG_SHOTS")) {
        std::string all(shots);
        size_t pos = 0;
        while (pos < all.size()) {
            size_t end = all.find(';', pos);
            if (end == std::string::npos)
                end = all.size();
            std::string item = all.substr(pos, end - pos);
            size_t eq = item.find('=');
            if (eq != std::string::npos && eq + 1 < item.size()) {
                const std::string key = item.substr(0, eq);
                const bool moment = !key.empty() && (key[0] < '0' || key[0] > '9');
                const size_t plus = key.find('+');
                if (moment && plus != std::string::npos && plus + 1 < key.size()) {
                    // "moment+n": n frames after the moment, through the taps' placing.
                    g_debugShots.push_back({-1, item.substr(eq + 1), std::string(), key.substr(0, plus),
                                            std::atol(key.c_str() + plus + 1)});
                } else {
                    g_debugShots.push_back({moment ? -1 : std::atol(key.c_str()), item.substr(eq + 1),
                                            moment ? key : std::string(), std::string(), 0});
                }
            }
            pos = end + 1;
        }
    }
    if (const char* every = std::getenv("TOLVANE_DEBUG_EVERY_SHOT")) {
        const char* colon = std::strchr(every, ':');
        const long n = std::atol(every);
        if (colon && colon[1] && n > 0) {
            g_debugEveryShot = n;
            g_debugEveryDir = colon + 1;
        }
    }
    std::string tapsError;
    if (!ParseDebugTaps(std::getenv("TOLVANE_DEBUG_TAPS"), g_debugTaps, &tapsError))
        printf("%s\n", tapsError.c_str());
}

// Reads a whole number lo..hi from the environment variable name; false
// (with a line saying so) when it is set to anything else.
bool ReadNumberAid(const char* name, unsigned long long lo, unsigned long long hi, unsigned long long& out)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || v < lo || v > hi) {
        printf("%s \"%.32s\" is not a whole number %llu..%llu; ignored\n", name, text, lo, hi);
        return false;
    }
    out = v;
    return true;
}

void ReadMatchAids(CGame* game)
{
    unsigned long long v = 0;
    if (ReadNumberAid("TOLVANE_FIXED_FRAME_MS", 1, 100, v)) {
        game->SetFixedFrameTime((int)v);
        printf("every frame counts as %d ms\n", (int)v);
    }
    if (ReadNumberAid("TOLVANE_MATCH_SEED", 0, 0xFFFFFFFFull, v)) {
        game->SetMatchSeed((uint32_t)v);
        printf("matches start from seed %u\n", (unsigned)v);
    }
}

// TOLVANE_DEBUG_TIMING=1 measures the match: each frame of the match state is
// split into the logic update, the CPU side of drawing and the GL's own work
// (the frame is finished with glFinish, so the software rasteriser's time is
// not left to the swap), and the CPU time the whole process spent from this
// frame to the next (every thread: the rasteriser's own and the window's
// composition too), which a busy machine hardly changes. The frames are kept
// apart by the moment of the match they draw (FrameTiming.h): the loading
// screen before the match's first logic frame, the walk-out, open play after
// the kick-off, and the rest (the line-up before the kick-off, set pieces,
// replays, breaks). When the match state is left, the frame count, mean and
// 99th percentile of each are printed per moment, with the boot time
// (program start to the first frame of the first screen after the company
// logo), the time from the title screen to the match's first logic frame
// (when the match was started from the screens), the times at which the
// match state was entered, its loading ended (its first logic frame) and the
// ball was kicked off, and the peak resident memory.
struct FrameTiming {
    bool on = false;
    FrameTimes times;
    bool loaded = false;     // the match's first logic frame has run
    bool kickedOff = false;
    long bootMs = -1;
    long titleMs = -1;          // the title screen last started showing
    bool titleShown = false;    // the last frame showed the title screen
    bool titleReported = false;
    long titleToLoadedMs = -1;  // from there to the match's first logic frame
    long matchMs = -1;
    long loadedMs = -1;
    long kickoffMs = -1;

    static double ProcessCpuMs()
    {
        timespec t{};
        if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
            return 0.0;
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    }
    static long PeakRssKb()
    {
        FILE* f = std::fopen("/proc/self/status", "r");
        if (!f)
            return -1;
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
                break;
        std::fclose(f);
        return kb;
    }
    // The moment of the match the frame just drawn shows.
    FrameTimingMoments::Moment MomentNow() const
    {
        FrameTimingMoments::Facts facts;
        facts.loaded = loaded;
        facts.kickedOff = kickedOff;
        CAIManager* ai = g_pGameApp ? g_pGameApp->GetAIManager() : nullptr;
        CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
        if (tm) {
            facts.teams = true;
            facts.matchState = tm->GetShareStatus()->m_eMatchState;
            facts.replay = ai->m_bReplayPlaying != 0;
        }
        return FrameTimingMoments::MomentOf(facts);
    }
    // At the start of every frame: the process CPU time since the last
    // frame's start goes to that frame's moment.
    void FrameStarts() { times.FrameStarts(ProcessCpuMs()); }
    void AddFrame(double logic, double draw, double gl, double total)
    {
        times.AddFrame(MomentNow(), logic, draw, gl, total);
    }
    // Printed at the kick-off, so that a run stopped early still has it.
    void ReportStart()
    {
        printf("timing: boot %ld ms; title screen to the match's first logic frame %ld ms; match state entered at "
               "%ld ms, loaded at %ld ms, kick-off at %ld ms (loading %ld ms, first logic frame to kick-off %ld ms)\n",
               bootMs, titleToLoadedMs, matchMs, loadedMs, kickoffMs, loadedMs - matchMs, kickoffMs - loadedMs);
        fflush(stdout);
    }
    void Report()
    {
        if (!on)
            return;
        const std::vector<std::string> lines = times.TakeReport();
        for (const std::string& line : lines)
            printf("%s\n", line.c_str());
        if (!lines.empty())
            printf("timing: peak RSS %ld kB\n", PeakRssKb());
        fflush(stdout);
        kickedOff = false;
        loaded = false;
    }
};
FrameTiming g_timing;
// The title screen, the first screen of the menus.
constexpr int kTitleScreen = 0;

}  // namespace

GLTouchPoint MapTouchPoint(double x, double y, int id)
{
    int ix = (int)x;
    int iy = (int)y;
    return GLTouchPoint{(short)(320 - iy), (short)ix, id + 1};
}

GLWidget::GLWidget(QWidget* parent) : QOpenGLWidget(parent), m_pSystemInfo(nullptr), m_nFrames(0), m_nDebugEvery(0)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    StartTicks();

    // QOpenGLWidget composes through its own framebuffer: painting on screen
    // directly would stop it from drawing at all.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // The game draws a landscape screen of the GL surface's size; without a
    // window manager that honours full-screen requests the widget would stay
    // at its default size.
    setMinimumSize(GL_VIEWPORT_HEIGHT, GL_VIEWPORT_WIDTH);
    grabKeyboard();

    InitPathRoots();

    m_pSystemInfo = new SystemInfo(this);
    strLang = m_pSystemInfo->currentLanguage().toStdString();
    g_iLanguageIndex = GetPhoneLanguage();

    g_pGL = new OpenGLES::OpenGLES2::OpenGLES20Context();
    // The black frame and the frame clear go through the GL layer until the
    // 2D canvas draws them.
    EngineObjects::g_pfnRawClear = ClearThroughGL;

    g_pGameApp = new CGame();
    g_pGlobal = new CGlobal(g_pGameApp);
    SetGlobal(g_pGlobal);
    g_pGameApp->Initialize();

    accel = new Accelerometer(this);
    accel->setDataRate(40);
    InstallAccelerometerHook();

    const char* timing = std::getenv("TOLVANE_DEBUG_TIMING");
    g_timing.on = timing && *timing && std::strcmp(timing, "0") != 0;
    const char* debug = std::getenv("TOLVANE_DEBUG_FRAMES");
    if (debug && *debug) {
        m_nDebugEvery = std::atoi(debug);
        if (m_nDebugEvery <= 0)
            m_nDebugEvery = 1;
        if (m_nDebugEvery == 1)
            m_nDebugEvery = 30;  // "1" switches it on: a line per second of frames
    }
    ReadDebugAids();
    ReadMatchAids(g_pGameApp);
}

GLWidget::~GLWidget()
{
    puts("destroy GLwidget");
    g_timing.Report();
    if (accel)
        accel->stop();
}

void GLWidget::updateGL()
{
    if (isInterrupt || g_appExit)
        return;
    // Until the first paint has made the GL context no logic runs; nor
    // while the window is hidden or not on the screen (the companion
    // program has it, or it is minimised).
    const QWindow* shown = window() ? window()->windowHandle() : nullptr;
    if (!m_bGLReady) {
        update();
        return;
    }
    if (!isVisible() || !shown || !shown->isExposed())
        return;
    // The last frame is still to be drawn: its drawing ends it first.
    if (m_bFramePending) {
        update();
        return;
    }
    Tick();
}

bool GameFrameNeedsDrawing(CGame* game)
{
    static int s_lastState = -1, s_lastPhase = -1;
    CGameState* current = game ? game->GetCurrenState() : nullptr;
    if (!current || !game->IsStateReady()) {
        s_lastState = -1;
        return true;
    }
    const int state = game->GetCurrenGameState();
    const int phase = current->GetPhase();
    const bool changed = state != s_lastState || phase != s_lastPhase;
    s_lastState = state;
    s_lastPhase = phase;
    CMenuFactory* menus = game->GetMenuFactory();
    bool still = menus && (state == CGameState::GS_MENU || state == CGameState::GS_SOUND ||
                           state == CGameState::GS_TROPHY);
    if (menus && state == CGameState::GS_MATCH && phase == CGameState::PHASE_PAUSED &&
        !game->GetMultiPlayerManager()) {
        // A paused match stays still unless a replay plays under its screens.
        CAIManager* ai = game->GetAIManager();
        still = !ai || !ai->m_bReplayPlaying;
    }
    if (!still)
        return true;
    // The factory's answer steps what it watches when nothing is drawn:
    // asked on every still frame, after any other reason to draw.
    if (changed)
        CMenuFactory::RequestRedraw();
    return menus->NeedsRedraw();
}

bool GLWidget::ShotDue() const
{
    for (const DebugShot& shot : g_debugShots)
        if (shot.frame == m_nFrames + 1)
            return true;
    return g_debugEveryShot > 0 && (m_nFrames + 1) % g_debugEveryShot == 0;
}

void GLWidget::Tick()
{
    makeCurrent();
    m_tFrameStart = std::chrono::steady_clock::now();
    if (g_timing.on)
        g_timing.FrameStarts();

    StepAccelerometer(accel);

    CMenuFactory* tapScreens = g_pGameApp->GetMenuFactory();
    const int tapScreen = tapScreens ? tapScreens->GetCurrentMenuId() : -1;
    for (DebugTap& t : g_debugTaps) {
        // A tap for one screen only: dropped, press and release, when its
        // press finds another screen.
        if (t.screen >= 0 && m_nFrames == t.frame && t.screen != tapScreen) {
            t.frame = kDebugTapMaxFrame * 4;
            continue;
        }
        // A tap waiting for its moment has no frame yet (-1).
        if (t.frame >= 0 && (m_nFrames == t.frame || m_nFrames == t.frame + 2)) {
            GLTouchPoint p = MapTouchPoint(t.x, t.y, 0);
            EngineObjects::Touch(m_nFrames == t.frame ? EngineObjects::TOUCH_BEGAN : EngineObjects::TOUCH_ENDED,
                                 p.first, p.second, p.slot);
            if (m_nDebugEvery > 0)
                printf("debug tap %s %d,%d in frame %ld\n", m_nFrames == t.frame ? "down" : "up", t.x, t.y,
                       m_nFrames + 1);
        }
    }

    m_nStateBefore = g_pGameApp->GetCurrenGameState();
    m_tLogicStart = std::chrono::steady_clock::now();
    g_pGameApp->Update();
    // The title's community entry has been chosen: the release that chose it
    // reaches the main window, which starts the companion program (this
    // widget takes every mouse event for the game's touch handling).
    if (m_isZorvuEnable && !m_onZorvuEnable && window_handler) {
        const QPointF centre(width() / 2.0, height() / 2.0);
        QCoreApplication::postEvent(window_handler, new QMouseEvent(QEvent::MouseButtonRelease, centre, centre,
                                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    m_tDrawStart = std::chrono::steady_clock::now();
    // A screenshot due now draws the frame whatever the screen says.
    if (ShotDue())
        CMenuFactory::RequestRedraw();
    const bool draw = GameFrameNeedsDrawing(g_pGameApp);
    if (draw) {
        // paintGL draws it and ends it.
        m_bFramePending = true;
        update();
    } else {
        g_pGameApp->CountUndrawnFrame();
        EndFrame(false);
    }
}

void GLWidget::DrawGame()
{
    if (g_pGameApp->GetCurrenGameState() != CGameState::GS_MENU)
        EngineObjects::ClearScreen();
    g_pGameApp->Paint();
}

void GLWidget::initializeGL()
{
    // The game object was set up before a GL context existed: now that one is
    // current, the screen set-up runs again and gives the 3D renderer its state.
    EngineObjects::g_bGLContextReady = true;

    // Shaders that do not compile would leave every frame black: say so and
    // end once the event loop runs; no frame is drawn meanwhile.
    std::string problem = CoreData::CheckShaders();
    if (!problem.empty()) {
        printf("%s\n", problem.c_str());
        fflush(stdout);
        g_appExit = true;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(CoreData::kExitShaderCompile); });
        return;
    }

    if (g_pGameApp)
        g_pGameApp->UpdateOrientation();

    if (accel) {
        printf("Start Accel ");
        accel->start();
        accelInfo = accel->reading();
        printf("Stop Accel ");
        accel->stop();
        needStartAccel = true;
    }
    m_bGLReady = true;
}

void GLWidget::paintGL()
{
    if (isInterrupt || g_appExit)
        return;
    // The animations this drawing moves on are watched until the next one.
    ASprite::ClearAnimationWatch();
    if (!m_bFramePending) {
        // Asked for by the window system (shown again, resized) or by a
        // screenshot between logic frames: the current picture again.
        if (m_nFrames == 0)
            ClearThroughGL();
        else
            DrawGame();
        return;
    }
    m_bFramePending = false;
    DrawGame();
    ++m_nDrawn;
    EndFrame(true);
}

void GLWidget::EndFrame(bool drawn)
{
    g_pGameApp->UpdateLastFrameTime();
    const int stateBefore = m_nStateBefore;
    // The match's moments of this frame; the loading's end is known before
    // the frame is timed, so that the first logic frame is not counted with
    // the loading screen.
    std::vector<std::string> moments = g_pGameApp->TakeMatchMoments();
    if (g_timing.on && std::find(moments.begin(), moments.end(), "loaded") != moments.end())
        g_timing.loaded = true;
    if (g_timing.on) {
        const auto glStart = std::chrono::steady_clock::now();
        if (g_pGL && drawn)
            g_pGL->glFinish();
        const auto end = std::chrono::steady_clock::now();
        auto ms = [](std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const auto logicStart = m_tLogicStart, drawStart = m_tDrawStart;
        const int state = g_pGameApp->GetCurrenGameState();
        if (g_timing.bootMs < 0 &&
            (state == CGameState::GS_SPLASH || state == CGameState::GS_MENU || state == CGameState::GS_MATCH))
            g_timing.bootMs = g_pGameApp->GetCurMTime();
        // The title screen starts showing (again): the menus show it in the
        // menu state.
        CMenuFactory* menus = g_pGameApp->GetMenuFactory();
        const bool title = state == CGameState::GS_MENU && menus && menus->GetCurrentMenuId() == kTitleScreen;
        if (title && !g_timing.titleShown) {
            g_timing.titleMs = g_pGameApp->GetCurMTime();
            if (!g_timing.titleReported) {
                // Printed once, for a run that never reaches a match.
                printf("timing: boot %ld ms; title screen first shown at %ld ms\n", g_timing.bootMs, g_timing.titleMs);
                fflush(stdout);
                g_timing.titleReported = true;
            }
        }
        g_timing.titleShown = title;
        if (g_timing.matchMs < 0 && state == CGameState::GS_MATCH)
            g_timing.matchMs = g_pGameApp->GetCurMTime();
        if (stateBefore == CGameState::GS_MATCH && state == CGameState::GS_MATCH) {
            g_timing.AddFrame(ms(logicStart, drawStart), ms(drawStart, glStart), ms(glStart, end),
                              ms(logicStart, end));
        } else if (stateBefore == CGameState::GS_MATCH) {
            g_timing.Report();
        }
    }
    // QOpenGLWidget presents the frame itself when paintGL returns.

    ++m_nFrames;
    if (m_nDebugEvery > 0) {
        static int s_lastState = -1, s_lastScreen = -1;
        CMenuFactory* f = g_pGameApp->GetMenuFactory();
        const int state = g_pGameApp->GetCurrenGameState();
        const int screen = f ? f->GetCurrentMenuId() : -1;
        if (state != s_lastState)
            printf("frame %ld enters state %d\n", m_nFrames, state);
        if (f && screen != s_lastScreen)
            printf("frame %ld shows screen %d\n", m_nFrames, screen);
        // A two-phone session reaching the pre-match hub: the stadium, teams
        // and kits this phone agreed with the other.
        if (f && screen != s_lastScreen && screen == 5 && CMenu::m_pMPManager)
            if (CAIManager* ai = g_pGameApp->GetAIManager())
                if (CDevice* device = ai->GetDevice()) {
                    const _NewMatchInfo* info = device->GetMatchInfo();
                    printf("frame %ld session match stadium %d teams %d %d kits %d %d\n", m_nFrames,
                           (int)info->m_nStadium, (int)info->m_nTeamID[0], (int)info->m_nTeamID[1],
                           (int)info->m_nKit[0], (int)info->m_nKit[1]);
                }
        s_lastState = state;
        s_lastScreen = screen;
    }
    // A shot keyed "screenN+k" is taken k frames after screen N first shows.
    if (CMenuFactory* f = g_pGameApp->GetMenuFactory()) {
        static int s_shotScreen = -1;
        const int screen = f->GetCurrentMenuId();
        if (screen != s_shotScreen) {
            const std::string name = "screen" + std::to_string(screen);
            PlaceMomentTaps(g_debugTaps, name, m_nFrames);
            for (DebugShot& shot : g_debugShots)
                if (shot.frame < 0 && shot.after == name)
                    shot.frame = m_nFrames + shot.offset;
        }
        s_shotScreen = screen;
    }
    for (const DebugShot& shot : g_debugShots) {
        if (shot.frame == m_nFrames) {
            bool ok = grabFramebuffer().save(QString::fromStdString(shot.path));
            printf("debug shot %ld %s %s\n", m_nFrames, ok ? "saved" : "failed", shot.path.c_str());
        }
    }
    if (g_debugEveryShot > 0 && m_nFrames % g_debugEveryShot == 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame_%06ld.png", m_nFrames);
        const std::string path = g_debugEveryDir + name;
        if (!grabFramebuffer().save(QString::fromStdString(path)))
            printf("debug shot %ld failed %s\n", m_nFrames, path.c_str());
    }
    // With the moments a screenshot's drawing reported meanwhile.
    for (std::string& later : g_pGameApp->TakeMatchMoments())
        moments.push_back(std::move(later));
    for (const std::string& moment : moments) {
        if (g_timing.on && moment == "loaded" && g_timing.loadedMs < 0) {
            g_timing.loadedMs = g_pGameApp->GetCurMTime();
            if (g_timing.titleMs >= 0)
                g_timing.titleToLoadedMs = g_timing.loadedMs - g_timing.titleMs;
        }
        if (g_timing.on && moment == "kickoff") {
            g_timing.kickedOff = true;
            if (g_timing.kickoffMs < 0) {
                g_timing.kickoffMs = g_pGameApp->GetCurMTime();
                g_timing.ReportStart();
            }
        }
        PlaceMomentTaps(g_debugTaps, moment, m_nFrames);
        for (DebugShot& shot : g_debugShots)
            if (shot.frame < 0 && shot.after == moment)
                shot.frame = m_nFrames + shot.offset;
        for (const DebugShot& shot : g_debugShots) {
            if (shot.moment == moment) {
                bool ok = grabFramebuffer().save(QString::fromStdString(shot.path));
                printf("debug shot %s in frame %ld %s %s\n", moment.c_str(), m_nFrames, ok ? "saved" : "failed",
                       shot.path.c_str());
                if (ok)
                    WriteDrawnScene(shot.path + ".where");
            }
        }
    }
    if (m_nDebugEvery > 0) {
        // The time of one frame's update and drawing, averaged over the
        // frames of the line (the frame timer alone caps the rate at 30).
        m_nPaintMicros += std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - m_tFrameStart).count();
        if (m_nFrames % m_nDebugEvery == 0) {
            printf("frames %ld state %d fps %d frame-ms %.2f drawn %ld\n", m_nFrames,
                   g_pGameApp->GetCurrenGameState(), g_pGameApp->GetFps(), m_nPaintMicros / 1000.0 / m_nDebugEvery,
                   m_nDrawn);
            fflush(stdout);
            m_nPaintMicros = 0;
        }
    }
}

void GLWidget::GamePause()
{
    if (accel && needUpdateAccel && !needStartAccel) {
        printf("Stop Accel ");
        accel->stop();
        needStartAccel = true;
    }
    g_pGameApp->Pause(false);
    if (m_nDebugEvery > 0)
        printf("game paused\n");
}

void GLWidget::GameResume()
{
    if (accel && needUpdateAccel && needStartAccel) {
        printf("Start Accel ");
        accel->start();
        needStartAccel = false;
    }
    // A finger lifted while the window was hidden sent no release.
    EngineObjects::ForgetHeldTouches(g_pGameApp);
    g_pGameApp->Resume();
    if (m_nDebugEvery > 0)
        printf("game resumed\n");
}

bool GLWidget::event(QEvent* e)
{
    // Whatever the finger or a key does is drawn in the next frame.
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        CMenuFactory::RequestRedraw();
        break;
    default:
        break;
    }
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const QList<QTouchEvent::TouchPoint>& points = static_cast<QTouchEvent*>(e)->touchPoints();
        for (const QTouchEvent::TouchPoint& tp : points) {
            Qt::TouchPointState st = tp.state();
            if (st == Qt::TouchPointStationary)
                continue;
            GLTouchPoint p = MapTouchPoint(tp.pos().x(), tp.pos().y(), tp.id());
            EngineObjects::TouchPhase phase = st == Qt::TouchPointPressed   ? EngineObjects::TOUCH_BEGAN
                                              : st == Qt::TouchPointMoved ? EngineObjects::TOUCH_MOVED
                                                                            : EngineObjects::TOUCH_ENDED;
            EngineObjects::Touch(phase, p.first, p.second, p.slot);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // Without a touch screen the left mouse button is the finger.
        QMouseEvent* me = static_cast<QMouseEvent*>(e);
        if (me->source() != Qt::MouseEventNotSynthesized)
            return true;
        if (e->type() == QEvent::MouseMove && !(me->buttons() & Qt::LeftButton))
            return true;
        if (e->type() != QEvent::MouseMove && me->button() != Qt::LeftButton)
            return true;
        GLTouchPoint p = MapTouchPoint(me->localPos().x(), me->localPos().y(), 0);
        EngineObjects::TouchPhase phase = e->type() == QEvent::MouseButtonPress ? EngineObjects::TOUCH_BEGAN
                                          : e->type() == QEvent::MouseMove      ? EngineObjects::TOUCH_MOVED
                                                                                : EngineObjects::TOUCH_ENDED;
        EngineObjects::Touch(phase, p.first, p.second, p.slot);
        return true;
    }
    case QEvent::KeyPress: {
        // The phone's text input of the editor's name entry: printable
        // characters and the erase keys go to the entry while it is shown.
        QKeyEvent* ke = static_cast<QKeyEvent*>(e);
        CMenuFactory* f = g_pGameApp ? g_pGameApp->GetMenuFactory() : nullptr;
        if (f && f->GetCurrentMenuId() == CTransferRenPlayerMenu::kScreenId) {
            if (auto* entry = dynamic_cast<CTransferRenPlayerMenu*>(f->GetCurrentMenu())) {
                const QString text = ke->text();
                if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
                    entry->OnHardwareKey(0, true);
                else if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126)
                    entry->OnHardwareKey((char)text[0].unicode(), false);
            }
        }
        // The same for the player career's name entry.
        if (f && f->GetCurrentMenuId() == CBecomeLegendRegisterMenu::kScreenId) {
            if (auto* entry = dynamic_cast<CBecomeLegendRegisterMenu*>(f->GetCurrentMenu())) {
                const QString text = ke->text();
                if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
                    entry->OnHardwareKey(0, true);
                else if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126)
                    entry->OnHardwareKey((char)text[0].unicode(), false);
            }
        }
        // The direct-IP screen: digits, the dot and the erase keys go to the
        // box under the cursor.
        if (f && f->GetCurrentMenuId() == 57) {
            if (auto* entry = dynamic_cast<CMPIPAddrMenu*>(f->GetCurrentMenu())) {
                const QString text = ke->text();
                if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
                    entry->OnHardwareKey(0, true);
                else if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126)
                    entry->OnHardwareKey((char)text[0].unicode(), false);
            }
        }
        // The online login: printable characters go to the selected box.
        if (f && f->GetCurrentMenuId() == CMPLoginMenu::kScreenId) {
            if (auto* login = dynamic_cast<CMPLoginMenu*>(f->GetCurrentMenu())) {
                const QString text = ke->text();
                if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 125)
                    login->OnHardwareKey((char)text[0].unicode());
            }
        }
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    default:
        return QOpenGLWidget::event(e);
    }
}

void GLWidget::enterEvent(QEvent* e)
{
    QOpenGLWidget::enterEvent(e);
    setFocus(Qt::OtherFocusReason);
}

void GLWidget::leaveEvent(QEvent* e) { QOpenGLWidget::leaveEvent(e); }
