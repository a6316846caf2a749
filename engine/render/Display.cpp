/*
 * Sorts a screen size into a mode and an aspect class. The constructor passes the global size to
 * ResetScreen, which stores it, derives both classes and returns the four global scale factors to
 * 1.
 */
#include "engine/render/Display.h"

const int CDisplay::kScreenSize[4][2] = {{854, 480}, {480, 320}, {960, 640}, {1024, 768}};

CDisplay::CDisplay()
{
    ResetScreen(g_screenWidth, g_screenHeight);
}

CDisplay::~CDisplay()
{
    for (CDisplayObject*& slot : m_slots) {
        delete slot;
        slot = nullptr;
    }
}

int CDisplay::ModeOf(int width, int height)
{
    for (int i = 0; i < 4; ++i) {
        // Rows store the long side first: 320 x 480 gives mode 1, 480 x 320 gives 4.
        if (kScreenSize[i][1] == width && kScreenSize[i][0] == height)
            return i;
    }
    return 4;
}

int CDisplay::AspectOf(int width, int height)
{
    const float r = static_cast<float>(height) / static_cast<float>(width);
    if (r > 1.49999f)
        return 0;
    if (r > 1.33332f)
        return 1;
    return 2;
}

void CDisplay::ResetScreen(int width, int height)
{
    m_width = width;
    m_height = height;
    m_displayMode = ModeOf(width, height);
    m_aspect = AspectOf(width, height);
    SCALE_LEVEL_X = 1.0f;
    SCALE_LEVEL_Y = 1.0f;
    SCALE_LEVEL_BG_X = 1.0f;
    SCALE_LEVEL_BG_Y = 1.0f;
}
