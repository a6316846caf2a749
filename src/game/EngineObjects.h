// Creation and use of the engine objects that the game object and the game
// states hold: 3D device, cameras, renderer, texture managers, screen
// description, 2D canvas, keypads and touch controls. Every other file of the
// game reaches these classes through the functions here, so the game frame
// runs (drawing nothing of its own) while a class is not available yet.
#pragma once

class CGame;
class CM3DDevice2;
class GL3DCamera;
class GlRenderer;
class CM3DTextureManager;
class CDisplay;
class CGraphicsGL;
class CKeypad;
class CTouchpad;
class CTouchScreen;

namespace EngineObjects {

CM3DDevice2* CreateDevice(CGame* game);
void DeleteDevice(CM3DDevice2* device);

GL3DCamera* CreateCamera();
void DeleteCamera(GL3DCamera* camera);

GlRenderer* CreateRenderer();
void DeleteRenderer(GlRenderer* renderer);
// Re-initialises the camera for the game's screen, points the renderer at it
// and, once a GL context is current (g_bGLContextReady), re-initialises the
// renderer's GL state.
void SetupScreen(CGame* game, GL3DCamera* camera, GlRenderer* renderer);
extern bool g_bGLContextReady;

CM3DTextureManager* CreateTextureManager();
void DeleteTextureManager(CM3DTextureManager* manager);

// Screen description, created and initialised.
CDisplay* CreateDisplay();
void DeleteDisplay(CDisplay* display);
int GetDisplayMode(CDisplay* display);

CGraphicsGL* CreateCanvas();
void DeleteCanvas(CGraphicsGL* canvas);

CKeypad* CreateKeypad(CGame* game);
void DeleteKeypad(CKeypad* keypad);
CTouchScreen* CreateTouchScreen(CGame* game);
void DeleteTouchScreen(CTouchScreen* touch);
CTouchpad* CreateTouchpad(CGame* game);
void DeleteTouchpad(CTouchpad* touchpad);

// Touch-control settings from the save file.
void ApplyTouchSettings(CTouchScreen* touch, int accelerometer, int floatingStick, int controlScheme);

// Per-frame input step (keypad and touch pad).
void UpdateInput(CGame* game);
// Forgets every touch of the touch controls (after a screen change).
void ClearTouchControls(CGame* game);
// Forgets every finger held down, without a release: a finger lifted while
// the game's window was hidden never sent its release, and it must not count
// as a tap (nor stay held) when the game comes back.
void ForgetHeldTouches(CGame* game);

// Touch points for the touch controls: a TouchPoint {320 - y, x} and the
// slot (the platform's point id + 1).
enum TouchPhase { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2 };
void Touch(TouchPhase phase, short first, short second, int slot);
// Accelerometer values for the touch controls' tilt input.
void UpdateAccelerometer(double x, double y, double z);
// Takes the current tilt as the touch controls' reference.
void ResetAccelerometerReference(CGame* game);

// Image file manager of the texture loader.
void InitializeImageFiles();
void DestroyImageFiles();
// Frees the glyph fonts of Japanese, Chinese, Korean and Arabic.
void FreeGlyphFonts();

// The black frame drawn while no state is ready (landscape screen filled
// with opaque black on the 2D canvas).
void DrawBlackFrame(CGame* game);
// Clears the colour buffer to opaque black.
void ClearScreen();

// Raw clear used while the GL layer is not available; set by the GL widget
// once its context is current.
extern void (*g_pfnRawClear)();

}  // namespace EngineObjects
