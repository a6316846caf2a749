/*
 * Constant initial values, so they are in place before any constructor runs.
 */
#include "engine/m3d/ScreenGeometry.h"

int g_screenWidth = 480;
int g_screenHeight = 854;
int GL_VIEWPORT_WIDTH = 480;
int GL_VIEWPORT_HEIGHT = 854;
float SCALE_LEVEL_X = 1.0f;
float SCALE_LEVEL_Y = 1.0f;
float SCALE_LEVEL_BG_X = 1.0f;
float SCALE_LEVEL_BG_Y = 1.0f;
