#include "src/game/EngineObjects.h"

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Display.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/system/Keypad.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"

namespace EngineObjects {

void (*g_pfnRawClear)() = nullptr;

CM3DDevice2* CreateDevice(CGame* game) { return new CM3DDevice2(game); }
void DeleteDevice(CM3DDevice2* device) { delete device; }

GL3DCamera* CreateCamera() { return new GL3DCamera(false); }
void DeleteCamera(GL3DCamera* camera) { delete camera; }

CM3DTextureManager* CreateTextureManager() { return new CM3DTextureManager(); }
void DeleteTextureManager(CM3DTextureManager* manager) { delete manager; }


bool g_bGLContextReady = false;

GlRenderer* CreateRenderer() { return new GlRenderer(); }
void DeleteRenderer(GlRenderer* renderer) { delete renderer; }
void SetupScreen(CGame* game, GL3DCamera* camera, GlRenderer* renderer)
{
    if (camera)
        camera->Init(game, false);
    if (renderer) {
        renderer->SetCamera(camera);
        // The renderer's fixed state is GL state: it is set once a context
        // is current (the GL widget sets up the screen again at that point).
        if (g_bGLContextReady)
            renderer->Init(game, nullptr);
    }
}

CDisplay* CreateDisplay() { return new CDisplay(); }
void DeleteDisplay(CDisplay* display) { delete display; }
int GetDisplayMode(CDisplay* display)
{
    // The game's screen modes are 0-3; the description knows a few more
    // screen sizes, which the game draws as its first mode.
    int m = display ? display->GetDisplayMode() : 0;
    return (m >= 0 && m <= 3) ? m : 0;
}

CGraphicsGL* CreateCanvas()
{
    CGraphicsGL::s_pEditMode = &CCustomControl::s_bIsEditMode;
    return new CGraphicsGL();
}
void DeleteCanvas(CGraphicsGL* canvas) { delete canvas; }

// The touch controls receive the shell's touch points; the keypad and the
// touch pad are read by the game every frame.
static CTouchScreen* s_pTouchScreen = nullptr;

CKeypad* CreateKeypad(CGame* game) { return new CKeypad(game); }
void DeleteKeypad(CKeypad* keypad) { delete keypad; }
CTouchScreen* CreateTouchScreen(CGame* game)
{
    CTouchScreen* touch = new CTouchScreen(game, game ? game->GetKeypad() : nullptr);
    if (!s_pTouchScreen)
        s_pTouchScreen = touch;
    return touch;
}
void DeleteTouchScreen(CTouchScreen* touch)
{
    if (touch == s_pTouchScreen)
        s_pTouchScreen = nullptr;
    delete touch;
}
CTouchpad* CreateTouchpad(CGame* game)
{
    CTouchpad* pad = new CTouchpad();
    if (game && game->GetTouchScreen())
        game->GetTouchScreen()->SetTouchpad(pad);
    return pad;
}
void DeleteTouchpad(CTouchpad* touchpad) { delete touchpad; }

void ApplyTouchSettings(CTouchScreen* touch, int accelerometer, int floatingStick, int controlScheme)
{
    if (!touch)
        return;
    if (accelerometer != -1)
        touch->SetAccelerometerOption(accelerometer != 0);
    if (floatingStick != -1)
        touch->SetFloatingStick(floatingStick != 0);
    if (controlScheme != -1)
        touch->SetControlScheme(controlScheme);
}

void UpdateInput(CGame* game)
{
    if (!game)
        return;
    if (CKeypad* keypad = game->GetKeypad())
        keypad->Update();
    if (CTouchpad* pad = game->GetTouchpad())
        pad->Update((float)g_mouseX, (float)g_mouseY, g_bMousePressed);
}

void ClearTouchControls(CGame* game)
{
    if (game && game->GetTouchScreen())
        game->GetTouchScreen()->ClearAll();
}

void ForgetHeldTouches(CGame* game)
{
    g_bMousePressed = false;
    g_bMousePressedMulti = false;
    ClearTouchControls(game);
    if (CTouchpad* pad = game ? game->GetTouchpad() : nullptr) {
        pad->m_bPressed = pad->m_bPrevPressed = false;
        pad->m_bMulti = pad->m_bPrevMulti = false;
    }
}

void Touch(TouchPhase phase, short first, short second, int slot)
{
    if (!s_pTouchScreen)
        return;
    TouchPoint p;
    p.u = first;
    p.v = second;
    switch (phase) {
    case TOUCH_BEGAN:
        s_pTouchScreen->TouchBegan(p, slot);
        break;
    case TOUCH_MOVED:
        s_pTouchScreen->TouchMoved(p, slot);
        break;
    default:
        s_pTouchScreen->TouchEnded(p, slot);
        break;
    }
}
void UpdateAccelerometer(double x, double y, double z)
{
    if (s_pTouchScreen)
        s_pTouchScreen->UpdateAccelerometer(x, y, z, 0.0);
}
void ResetAccelerometerReference(CGame* game)
{
    if (game && game->GetTouchScreen())
        game->GetTouchScreen()->ResetAsCurAccValue();
}

void InitializeImageFiles() { CImageFileManager::Initialize(); }
void DestroyImageFiles() { CImageFileManager::Destory(); }
void FreeGlyphFonts() {}

void DrawBlackFrame(CGame*)
{
    if (g_pfnRawClear)
        g_pfnRawClear();
}

void ClearScreen()
{
    if (g_pfnRawClear)
        g_pfnRawClear();
}

}  // namespace EngineObjects
