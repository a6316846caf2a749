/*
 * Gathers what a menu needs to show one player in 3D and brackets the drawing of the figure.
 * LoadImage reads pictures that DrawPart copies onto a canvas, MakeTexture turns a finished pixel
 * buffer into a texture, and LoadBody prepares the skinned mesh. The body is drawn while a
 * DrawPass is alive, because its constructor opens the pass and its destructor closes it. Both
 * loaders report a failure through LogMissing and return null.
 */
#include "src/game/menus/PlayerFigure.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/Game.h"
#include "src/system/Stream.h"

namespace playerfigure {

namespace {
// The menu camera (16.16).
const int32_t kCameraFov = 21 << 16;
const GLTvec3D kCameraEye = {0, 19661, 65536};
const GLTvec3D kCameraTarget = {0, 0, 0};
}  // namespace

void LogMissing(const char* who, const char* name)
{
    // The set lives as long as the program, so a screen that retries a load still prints one line.
    // The newline between the strings keeps pairs such as "ab", "c" and "a", "bc" apart.
    static std::set<std::string> said;
    if (said.insert(std::string(who) + '\n' + name).second)
        std::fprintf(stderr, "%s: %s is missing; the model is left out\n", who, name);
}

std::unique_ptr<CRgbImage> LoadImage(const char* who, const char* name)
{
    CMemoryStream s(name);
    if (s.GetLength() <= 0) {
        LogMissing(who, name);
        return nullptr;
    }
    auto image = std::make_unique<CRgbImage>(s, false);
    s.Close();
    // A stream with bytes can still yield no usable picture, so the size and the pixels are
    // checked before the image is handed out.
    if (image->m_width <= 0 || image->m_height <= 0 || !image->m_pixels) {
        LogMissing(who, name);
        return nullptr;
    }
    return image;
}

void DrawPart(CGraphics565& g, CRgbImage* image, int w, int h, int x, int y)
{
    if (!image)
        return;
    if (w > image->m_width)
        w = image->m_width;
    if (h > image->m_height)
        h = image->m_height;
    g.DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

std::unique_ptr<CM3DTexture2> MakeTexture(const uint16_t* pixels)
{
    // The buffer must hold kSide * kSide = 65536 pixels, which is 131072 bytes.
    return std::make_unique<CM3DTexture2>(pixels, kSide, kSide, "Player.gtx", kTexFormat, kTexType, kTexMinFilter,
                                          kTexMagFilter, MIPMAP_GL);
}

std::unique_ptr<CM3DXSkinMesh> LoadBody(const char* who, CM3DDevice2* device, CM3DXAnimationController* controller)
{
    auto body = std::make_unique<CM3DXSkinMesh>();
    // The device is tested first, so Load is not reached without one.
    if (!device || body->Load("Player4.smesh", device, static_cast<CM3DTextureManager*>(nullptr), 0) < 0 ||
        !body->m_pFrameRoot) {
        LogMissing(who, "Player4.smesh");
        return nullptr;
    }
    body->SetupPatch("Bip01_Head", MESH_PATCH_0);
    body->SetupPatch_Card("Bip01_R_Hand", MESH_PATCH_CARD);
    if (controller)
        body->SetupAnimationControllers(controller, 0);
    return body;
}

DrawPass::DrawPass(CGame* game, const GLTmatrix& model) : m_pGame(game)
{
    GlRenderer* renderer = game ? game->GetGLRender() : nullptr;
    if (!g_pGL || !renderer)
        return;
    if (GL3DCamera* camera = game->GetGLCamera()) {
        // A copy taken before the changes lets the destructor put the camera back.
        m_pSaved = std::make_unique<GL3DCamera>(*camera);
        camera->fov = kCameraFov;
        camera->SetLookAt(kCameraEye, kCameraTarget);
    }
    g_pGL->glClear(GL_DEPTH_BUFFER_BIT);
    g_pGL->glCullFace(GL_BACK);
    renderer->BeginRender();
    renderer->PerspectiveCorrection(true);
    g_pGL->glMatrixMode(GL_MODELVIEW);
    g_pGL->glPushMatrix();
    g_pGL->glMultMatrixx(model.m);
    // Set last, so the destructor unwinds nothing unless the pass was begun.
    m_bReady = true;
}

DrawPass::~DrawPass()
{
    if (!m_bReady)
        return;
    GlRenderer* renderer = m_pGame->GetGLRender();
    // glPopMatrix acts on the current matrix mode, so the drawing in between must leave
    // GL_MODELVIEW selected and its own pushes balanced.
    g_pGL->glPopMatrix();
    renderer->EndRender();
    renderer->SwapBuffers();
    if (GL3DCamera* camera = m_pGame->GetGLCamera())
        if (m_pSaved)
            *camera = *m_pSaved;
}

}  // namespace playerfigure
