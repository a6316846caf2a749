// Screen description: the display mode and aspect class of the screen size,
// and the screen globals the 3D view set-up and the 2D canvas read.
#pragma once

#include "engine/m3d/ScreenGeometry.h"

// An object a display slot may hold (no slot is filled in this program).
class CDisplayObject {
public:
    virtual ~CDisplayObject() {}
};

class CDisplay {
public:
    // Known screens: (long side, short side) in pixels; mode = row index.
    static const int kScreenSize[4][2];

    // Reads the screen size globals once.
    CDisplay();
    virtual ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // Stores the size, classifies it and resets the four scale factors to 1.
    void ResetScreen(int width, int height);
    int GetDisplayMode() const { return m_displayMode; }
    int GetAspectRatio() const { return m_aspect; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetOrientation() const { return m_orientation; }

    int InitializeScreen() { return 1; }
    int UpdateScreen(int n) { return n; }
    int UpdateOrientation() { return m_displayMode; }

    // Display mode 0 to 4 and aspect class 0 to 2 of a width x height screen.
    static int ModeOf(int width, int height);
    static int AspectOf(int width, int height);

private:
    int m_orientation = 1;
    CDisplayObject* m_slots[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_width = 0;
    int m_height = 0;
    int m_displayMode = 4;
    int m_aspect = 2;
};
