#include "src/game/EngineObjects.h"

#include <deque>
#include <set>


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

// Touch events wait here when a frame must see what came before them: a
// release whose press no frame has seen yet (a quick tap between two frames
// of a slow run), and everything after it, in order. Each frame takes its
// sample first, then the waiting events up to the next release.
namespace {
struct PendingTouch {
    TouchPhase phase;
    short first, second;
    int slot;
};
std::deque<PendingTouch> s_pendingTouches;
// Slots pressed since the last frame's sample.
std::set<int> s_unsampledPresses;

void DeliverTouch(const PendingTouch& t)
{
    if (!s_pTouchScreen)
        return;
    TouchPoint p;
    p.u = t.first;
    p.v = t.second;
    switch (t.phase) {
    case TOUCH_BEGAN:
        s_unsampledPresses.insert(t.slot);
        s_pTouchScreen->TouchBegan(p, t.slot);
        break;
    case TOUCH_MOVED:
        s_pTouchScreen->TouchMoved(p, t.slot);
        break;
    default:
        s_unsampledPresses.erase(t.slot);
        s_pTouchScreen->TouchEnded(p, t.slot);
        break;
    }
}

void DeliverPendingTouches()
{
    while (!s_pendingTouches.empty()) {
        const PendingTouch t = s_pendingTouches.front();
        if (t.phase != TOUCH_BEGAN && t.phase != TOUCH_MOVED && s_unsampledPresses.count(t.slot))
            return;  // its press is this frame's; the release is the next's
        s_pendingTouches.pop_front();
        DeliverTouch(t);
        if (t.phase != TOUCH_BEGAN && t.phase != TOUCH_MOVED)
            return;  // the next frame sees this release before any new press
    }
}
}  // namespace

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
    if (touch == s_pTouchScreen) {
        s_pTouchScreen = nullptr;
        s_pendingTouches.clear();
        s_unsampledPresses.clear();
    }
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
    s_unsampledPresses.clear();
    DeliverPendingTouches();
}

void ClearTouchControls(CGame* game)
{
    if (game && game->GetTouchScreen())
        game->GetTouchScreen()->ClearAll();
}

void ForgetHeldTouches(CGame* game)
{
    s_pendingTouches.clear();
    s_unsampledPresses.clear();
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
    const PendingTouch t{phase, first, second, slot};
    const bool release = phase != TOUCH_BEGAN && phase != TOUCH_MOVED;
    if (!s_pendingTouches.empty() || (release && s_unsampledPresses.count(slot)))
        s_pendingTouches.push_back(t);
    else
        DeliverTouch(t);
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
