// On-screen match controls: turns raw touches into the key bits a hardware
// keypad would give (stick, buttons A and B, sprint, pause, blank area,
// computer-match speed), reads the stick direction from the direction map,
// keeps the global touch variables the menus read, a two-finger map and the
// accelerometer values for the shake, tilt and coach gestures.
//
// Screen coordinates are landscape pixels: x 0..853 to the right, y 0..479
// downwards. Touch points arrive as (u, v) = (320 - y, x).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/system/InputHooks.h"

class CKeypad;
class CTouchpad;

// A touch position as the GL widget delivers it: u = 320 - y, v = x.
struct TouchPoint {
    short u;
    short v;
};

struct TouchStatus {
    unsigned id;          // 0 = none
    unsigned beginFrame;  // frame counter when the touch began
    TouchPoint start;
    TouchPoint prev;
    TouchPoint cur;
    int state;            // gesture, see CTouchScreen::GetState
    bool pressed;
};

// Slot and region index of a touch.
enum TOUCH_TYPE {
    TOUCH_PAUSE = 0,
    TOUCH_RESERVED1 = 1,
    TOUCH_RESERVED2 = 2,
    TOUCH_STICK = 3,
    TOUCH_A = 4,
    TOUCH_B = 5,
    TOUCH_SPRINT = 6,
    TOUCH_CVC_SLOW = 7,
    TOUCH_CVC_FAST = 8,
    TOUCH_BLANK = 9,
    TOUCH_NONE = 10,
};

// Gestures of GetState.
enum {
    GESTURE_NONE = 0,
    GESTURE_TAP = 1,   // tap or hold
    GESTURE_UP = 2,
    GESTURE_DOWN = 3,
    GESTURE_LEFT = 4,
    GESTURE_RIGHT = 5,
};

// Screen regions {x0, y0, x1, y1}, inclusive; 3, 5 and 6 are rewritten at
// run time.
extern short TouchRegiion[11][4];
// Key bit of each direction-map index 0..7.
extern const unsigned g_KeyMaps[8];

// Touch state shared with the menus (through the touch pad).
extern int g_mouseX;
extern int g_mouseY;
extern int g_touchX[2];
extern int g_touchY[2];
extern bool g_bMousePressed;
extern bool g_bMousePressedMulti;
extern int curCoachStatus;

class CTouchScreen {
public:
    // The keypad receives the key bits; it may be set later (SetKeypad).
    explicit CTouchScreen(CGame* game, CKeypad* keypad = nullptr);
    ~CTouchScreen();

    void SetKeypad(CKeypad* keypad) { m_pKeypad = keypad; }
    // The touch pad whose points the training-panel test reads.
    void SetTouchpad(CTouchpad* touchpad) { m_pTouchpad = touchpad; }
    // Replaces the direction map by a ".gtx" image in memory (paletted, 8-bit
    // indices); false and no map on bad data.
    bool LoadDirectionMap(const uint8_t* data, size_t size);
    bool HasDirectionMap() const { return m_mapSide > 0; }

    void TouchBegan(const TouchPoint& point, int id);
    void TouchMoved(const TouchPoint& point, int id);
    void TouchEnded(const TouchPoint& point, int id);
    void TouchCancelled(int id);

    // Once per match frame; mode 2 while the user's team takes a throw-in.
    void Update(int mode);
    void UpdateAccelerometer(double x, double y, double z, double);
    int ParseCoachAccelerometer();
    void ClearAll();
    void ResetAsCurAccValue();
    void OperateKey(int bits, bool on);

    int GetTouchType(const TouchPoint& point);
    int GetTouchType(int id);
    int GetState(TouchStatus& slot, TOUCH_TYPE type);
    int GetMultiTouchMapEmptySlot(int id);
    int GetMultiTouchMapByID(int id);
    void ClearMultiTouchMap(int id);
    bool IsMultiTouched() const { return m_multiMap[0] != 0 && m_multiMap[1] != 0; }
    int getDirectionWaitCount();

    // Settings written by the option screens and the game object.
    void SetControlScheme(int scheme) { m_nControlScheme = scheme; }
    void SetAccelerometerOption(bool on) { m_bAccelOption = on; }
    void SetFloatingStick(bool on) { m_bFloatingStick = on; }
    void SetAccelerometerRate(int rate) { m_nAccelRate = rate; }
    bool IsAccelerometerRunning() const { return m_bAccelRunning; }

    void ParseDirection();
    void ParseSprintButton();
    void ParseA();
    void ParseB();
    void ParseCvCLow();
    void ParseCvCFast();
    void ParseBlank();
    void ParseAccelerometer(int mode);
    void ParseFastRun();
    void ParseThrowIn();

    int m_nAccelDeviation;
    int m_nCenterU, m_nCenterV;
    int m_nTouchStartU, m_nTouchStartV;
    int m_nKnobU, m_nKnobV;
    int m_nControlScheme;  // 1 analogue stick, 0 direction pad
    bool m_bFastRun;
    bool m_bSprint;
    int m_nFastRunCounter;
    CGame* m_pGame;
    CKeypad* m_pKeypad;
    unsigned m_uiFrame;
    TouchStatus m_slots[10];
    int m_nLastStickDir;
    unsigned m_uiStickBeginFrame;
    unsigned m_uiStickEndFrame;
    // Direction map: side length (square) and the index bytes, rows from the top.
    int m_mapSide;
    std::vector<uint8_t> m_map;
    int m_accX, m_accY, m_accZ;
    int m_refX, m_refY, m_refZ;
    int m_nAccelRate;
    bool m_bAccelOption;
    bool m_bFloatingStick;
    bool m_bTouchStarted;
    bool m_bBlankHold;
    int m_smoothX, m_smoothY, m_smoothZ;
    int m_nDirWait;
    int m_nCurDir;
    bool m_bSprintStarted;
    unsigned m_multiMap[2];
    bool m_bAccelRunning;
    CTouchpad* m_pTouchpad;

private:
    void ReleaseSlot(int type);
    void PressSlotKey(int direction);
    void SetAccelRunning(bool on);
    int SlotOfId(int id) const;
};
