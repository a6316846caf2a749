// The GL widget in which the whole game is drawn. Its constructor builds the
// game's core objects and runs the game's initialisation; every tick of the
// main window's frame timer paints one frame.
#pragma once

#include <QOpenGLWidget>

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

class GLWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit GLWidget(QWidget* parent = nullptr);
    ~GLWidget() override;

    void GamePause();
    void GameResume();

    // Frames painted since the start (for the debug output).
    long frameCount() const { return m_nFrames; }

public slots:
    void updateGL();

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    SystemInfo* m_pSystemInfo;
    long m_nFrames;
    long long m_nPaintMicros = 0;  // update and drawing time since the last debug line
    int m_nDebugEvery;  // TOLVANE_DEBUG_FRAMES: print a line every N frames (0 = off)
};
