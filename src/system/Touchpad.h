// Single-pointer view of the touch screen that the menus read: current and
// previous position, pressed flags and the frame of the last press, plus the
// same for two fingers.
#pragma once

// A touch position in landscape pixels.
struct stTouchPoint {
    int x;
    int y;
};

class CTouchpad {
public:
    CTouchpad();

    // Once per frame with the touch controls' position and pressed flag.
    void Update(float x, float y, bool pressed);
    // Right after Update with the two mapped fingers.
    void UpdateMultiTouch(float x0, float y0, float x1, float y1, bool twoFingers);

    bool IsPressed() const { return m_bPressed; }
    bool WasPressed() const { return m_bPrevPressed; }
    bool IsNewPress() const { return m_bPressed && !m_bPrevPressed; }
    bool IsReleased() const { return !m_bPressed && m_bPrevPressed; }
    stTouchPoint GetPoint() const { return stTouchPoint{m_nX, m_nY}; }
    stTouchPoint GetPrevPoint() const { return stTouchPoint{m_nPrevX, m_nPrevY}; }
    bool IsMultiTouched() const { return m_bMulti; }

    int m_nFrame;
    int m_nX, m_nY;
    int m_nPrevX, m_nPrevY;
    int m_nX0, m_nY0;
    int m_nX1, m_nY1;
    int m_nPrevX0, m_nPrevY0;
    int m_nPrevX1, m_nPrevY1;
    bool m_bMulti, m_bPrevMulti;
    bool m_bPressed, m_bPrevPressed;
    int m_nPressFrame;
    int m_nPrevPressFrame;
};
