/*
 * Loads or builds the cup's texture and draws the cup mesh with fixed-point GL matrices. The
 * caller owns the texture returned by LoadTexture or MakeSilhouetteTexture and passes it to Draw
 * with a matching `textured` flag. Draw sets up camera, light and material on each call, and turns
 * lighting off again before it ends the render.
 */
#include "src/game/menus/frontend/CupRender.h"

#include <cstdio>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/Game.h"
#include "src/system/Stream.h"

namespace CupRender {

namespace {

// One in 16.16 fixed point, the format of the GL calls ending in x. The product below needs 64
// bits, since it passes the int range from 92 steps on; 1024 steps give 90 * 65536 = 5898240.
const int kOne = 65536;
// 16.16 degrees of a spin given in 4096 steps a turn.
int StepsToDegrees(int steps) { return (int)((long long)steps * 360 * kOne / 4096); }

}  // namespace

std::unique_ptr<CM3DTexture2> LoadTexture(const char* name)
{
    bool present = false;
    if (name) {
        // The probe sits in its own block, so it is destroyed before the texture opens the same
        // name.
        CMemoryStream probe(name);
        present = probe.GetLength() > 0;
    }
    if (!present) {
        // One flag serves all names, so just the first missing texture is reported.
        static bool s_logged = false;
        if (!s_logged)
            std::printf("trophies: no cup texture %s\n", name ? name : "");
        s_logged = true;
        return nullptr;
    }
    // Minification GL_LINEAR_MIPMAP_LINEAR, magnification GL_LINEAR.
    return std::unique_ptr<CM3DTexture2>(new CM3DTexture2(name, false, 9987, 9729, MIPMAP_NONE, false));
}

std::unique_ptr<CM3DTexture2> MakeSilhouetteTexture()
{
    const int kSide = 8;
    unsigned char pixels[kSide * kSide * 4];
    for (int i = 0; i < kSide * kSide; ++i) {
        pixels[4 * i + 0] = pixels[4 * i + 1] = pixels[4 * i + 2] = 77;  // 0.3
        pixels[4 * i + 3] = 255;
    }
    // GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR filters.
    return std::unique_ptr<CM3DTexture2>(
        new CM3DTexture2(pixels, kSide, kSide, "silhouette", 0x1908, 0x1401, 9729, 9729, MIPMAP_NONE));
}

void Draw(CGame* game, CM3DXMesh* mesh, CM3DTexture2* texture, bool textured, int scale, int ty, int angle)
{
    if (!game || !mesh || !g_pGL)
        return;
    GL3DCamera* camera = game->GetGLCamera();
    GlRenderer* renderer = game->GetGLRender();
    // Every early return comes before BeginRender, which keeps it paired with EndRender.
    if (!camera || !renderer)
        return;
    // In 16.16 this is about (0.36, 0.35, 1.0), looking at the origin.
    const GLTvec3D eye = {23592, 22937, 65536};
    const GLTvec3D target = {0, 0, 0};
    camera->SetLookAt(eye, target);
    renderer->BeginRender();
    renderer->PerspectiveCorrection(true);

    OpenGLES::OpenGLESContext* gl = g_pGL;
    // Lights, material and colour through the 3D layer the meshes draw with.
    m3dgl::Backend& m3 = m3dgl::gl();
    // Clears depth but not colour: the page already drawn stays as the background and cannot hide
    // the cup.
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    m3.Disable(GL_CULL_FACE);
    m3.Enable(GL_LIGHTING);
    m3.Enable(GL_LIGHT0);
    // A w of 0 makes this a direction, not a place. It is set before the cup's matrix is built, so
    // the spin is not part of the matrix at that point.
    const float position[4] = {0.0f, -10.0f, 50.0f, 0.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m3.Lightfv(GL_LIGHT0, GL_POSITION, position);
    m3.Lightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    m3.Lightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    m3.Lightfv(GL_LIGHT0, GL_SPECULAR, specular);
    const float k = 1.0f;
    const float mAmbient[4] = {0.9f * k, 0.9f * k, 0.9f * k, 1.0f};
    const float mDiffuse[4] = {0.16f * k, 0.16f * k, 0.16f * k, 1.0f};
    // Emission carries most of the brightness. The light's diffuse share adds at most 0.16 * 0.8 =
    // 0.128 to it.
    const float mEmission[4] = {0.83f * k, 0.83f * k, 0.83f * k, 1.0f};
    const float mSpecular[4] = {0.9f * k, 0.9f * k, 0.9f * k, 1.0f};
    m3.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mAmbient);
    m3.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, mDiffuse);
    m3.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, mEmission);
    m3.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mSpecular);

    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    // Spun about Y first, then tilted about Z, then scaled and moved.
    gl->glTranslatex(-20971, ty, -4 * kOne);
    // Only x and y follow `scale`; depth is fixed at 21. The product must fit an int, so `scale`
    // has to stay below 32768.
    gl->glScalex(scale * kOne, scale * kOne, 21 * kOne);
    gl->glRotatex(0, kOne, 0, 0);
    // A constant tilt of 30 * 360 / 4096, about 2.6 degrees.
    gl->glRotatex(StepsToDegrees(30), 0, 0, kOne);
    gl->glRotatex(StepsToDegrees(angle), 0, kOne, 0);
    const float grey = textured ? 1.0f : 19660.0f / kOne;
    m3.Color4f(grey, grey, grey, 1.0f);
    mesh->DrawDisplayListWithTexture(texture, nullptr, false);
    gl->glPopMatrix();
    m3.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    m3.Disable(GL_LIGHTING);
    m3.Disable(GL_LIGHT0);
    renderer->EndRender();
}

}  // namespace CupRender
