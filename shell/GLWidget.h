// The GL widget in which the whole game is drawn. Its constructor builds the
// game's core objects and runs the game's initialisation; every tick of the
// main window's frame timer runs one logic frame of the game (and with it the
// sound), and draws it when the screen asks for that: always in a running
// match and the other states, and on the menus (a paused match's too) only
// when something on them changed or moves.
#pragma once

#include <QOpenGLWidget>

#include <chrono>

class SystemInfo;
class Accelerometer;
class CGame;
class CGlobal;

extern CGame* g_pGameApp;
extern CGlobal* g_pGlobal;
extern Accelerometer* accel;

// Lets the touch controls start and stop the accelerometer feed
// (needUpdateAccel) when they want tilt input.
void InstallAccelerometerHook();

// The accelerometer's part of a frame: while the touch controls want tilt
// input the sensor runs and its reading (x, minus y, z) goes to them; once
// they no longer do, the sensor stops.
void StepAccelerometer(Accelerometer* sensor);

// Touch point of the touch controls for a widget position and a platform
// point id: first field 320 - y, second field x (both truncated toward
// zero), slot id + 1.
struct GLTouchPoint {
    short first;
    short second;
    int slot;
};
GLTouchPoint MapTouchPoint(double x, double y, int id);

// Whether the logic frame the game has just run must be drawn. The menus
// (the title, the menu screens, the sound question, the trophy display and
// a paused match's screens) answer through the menu factory; everything else
// draws every frame, and so does a change of game state or of its phase.
// Called once after every logic frame.
bool GameFrameNeedsDrawing(CGame* game);

class GLWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit GLWidget(QWidget* parent = nullptr);
    ~GLWidget() override;

    void GamePause();
    void GameResume();

    // Logic frames run since the start (the frames the debug aids count).
    long frameCount() const { return m_nFrames; }
    // Of them, the frames drawn.
    long drawnFrameCount() const { return m_nDrawn; }

public slots:
    void updateGL();

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    // One logic frame: the debug taps, the game's update, the drawing when
    // it is due (through paintGL, which then ends the frame), and the end.
    void Tick();
    // The game's picture of the current state.
    void DrawGame();
    // After a logic frame (drawn or not): frame time, timing, debug output,
    // screenshots and the match's moments.
    void EndFrame(bool drawn);
    // A screenshot is to be taken at the end of the current frame.
    bool ShotDue() const;

    SystemInfo* m_pSystemInfo;
    long m_nFrames;
    long m_nDrawn = 0;
    bool m_bGLReady = false;       // initializeGL ran and the shaders compiled
    bool m_bFramePending = false;  // the frame's logic ran; paintGL draws and ends it
    int m_nStateBefore = 0;        // the game state before the frame's update
    std::chrono::steady_clock::time_point m_tFrameStart, m_tLogicStart, m_tDrawStart;
    long long m_nPaintMicros = 0;  // update and drawing time since the last debug line
    int m_nDebugEvery;  // TOLVANE_DEBUG_FRAMES: print a line every N frames (0 = off)
};
