// Screen and GL surface sizes and the screen scale factors, shared by the 3D
// camera, the 2D canvas, the screen description and the game frame. The
// surface is portrait: the landscape game stores the screen height in the
// width and the width in the height.
#pragma once

extern int g_screenWidth;        // 480
extern int g_screenHeight;       // 854
extern int GL_VIEWPORT_WIDTH;    // 480
extern int GL_VIEWPORT_HEIGHT;   // 854
extern float SCALE_LEVEL_X;      // 1.0
extern float SCALE_LEVEL_Y;      // 1.0
extern float SCALE_LEVEL_BG_X;   // 1.0
extern float SCALE_LEVEL_BG_Y;   // 1.0
