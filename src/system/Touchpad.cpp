// Touch pad: the per-frame snapshot of the touch controls' pointer.
#include "src/system/Touchpad.h"

// Turns the touch controls' pointer into frame-to-frame state. Each Update shifts the current
// values into the previous ones before storing the new ones, and the press and release tests
// compare the two. UpdateMultiTouch does the same for two fingers with its own flag, so it needs
// one call per frame too.
CTouchpad::CTouchpad()
    : m_nFrame(0),
      m_nX(0), m_nY(0),
      m_nPrevX(0), m_nPrevY(0),
      m_nX0(0), m_nY0(0),
      m_nX1(0), m_nY1(0),
      m_nPrevX0(0), m_nPrevY0(0),
      m_nPrevX1(0), m_nPrevY1(0),
      m_bMulti(false), m_bPrevMulti(false),
      m_bPressed(false), m_bPrevPressed(false),
      m_nPressFrame(0),
      m_nPrevPressFrame(0)
{
}

void CTouchpad::Update(float x, float y, bool pressed)
{
    m_bPrevPressed = m_bPressed;
    m_nPrevX = m_nX;
    m_nPrevY = m_nY;
    m_nX = static_cast<int>(x);
    m_nY = static_cast<int>(y);
    ++m_nFrame;
    m_bPressed = pressed;
    if (m_bPressed && !m_bPrevPressed) {
        // A new press shows no movement.
        m_nPressFrame = m_nFrame;
        m_nPrevX = m_nX;
        m_nPrevY = m_nY;
    } else {
        // Runs on frames without a new press, so the two press frames differ only on the frame a
        // press begins.
        m_nPrevPressFrame = m_nPressFrame;
    }
}

void CTouchpad::UpdateMultiTouch(float x0, float y0, float x1, float y1, bool twoFingers)
{
    m_bPrevMulti = m_bMulti;
    m_nPrevX0 = m_nX0;
    m_nPrevY0 = m_nY0;
    m_nPrevX1 = m_nX1;
    m_nPrevY1 = m_nY1;
    m_nX0 = static_cast<int>(x0);
    m_nY0 = static_cast<int>(y0);
    m_nX1 = static_cast<int>(x1);
    m_nY1 = static_cast<int>(y1);
    m_bMulti = twoFingers;
    if (m_bMulti && !m_bPrevMulti) {
        m_nPrevX0 = m_nX0;
        m_nPrevY0 = m_nY0;
        m_nPrevX1 = m_nX1;
        m_nPrevY1 = m_nY1;
    }
}
