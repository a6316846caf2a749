/*
 * Sets the fixed-function GL state for the renderer and prepares the matrices and tests for each
 * frame. Both Init overloads ignore their arguments and run SetUp; InvertAspect frees first and
 * then goes through Init again, so the whole state is set anew. BeginRender then starts a frame
 * from the camera's transform. All of it calls through g_pGL without a check, so the GL layer must
 * exist before Init.
 */
#include "engine/render/GlRenderer.h"

#include "engine/m3d/GL3DCamera.h"
#include "engine/render/Display.h"
#include "engine/render/OpenGLESContext.h"

int GlRenderer::SetUp()
{
    OpenGLES::OpenGLESContext* gl = g_pGL;
    gl->glShadeModel(GL_SMOOTH);
    gl->glDisable(GL_DEPTH_TEST);
    BackFaceCulling(true);
    PerspectiveCorrection(true);
    gl->glViewport(0, 0, GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    gl->glDisable(GL_LIGHTING);
    gl->glDisable(GL_BLEND);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadIdentity();
    // The modelview matrix is left selected, so the pushes below and later matrix calls do not
    // touch the projection, which stays at identity until other code sets it.
    gl->glMatrixMode(GL_MODELVIEW);
    // Exercises the modelview stack once; it ends as it was.
    for (int i = 0; i < 100; ++i)
        gl->glPushMatrix();
    for (int i = 0; i < 100; ++i)
        gl->glPopMatrix();
    // The result is 1 on every call; no GL error is looked at.
    return 1;
}

int GlRenderer::Init(CGame*, CMutableImage*)
{
    return SetUp();
}

int GlRenderer::Init(CZorvu*, CMutableImage*)
{
    return SetUp();
}

int GlRenderer::InvertAspect(CGame* game, CMutableImage* image)
{
    Free();
    return Init(game, image);
}

int GlRenderer::InvertAspect(CZorvu* zorvu, CMutableImage* image)
{
    Free();
    return Init(zorvu, image);
}

void GlRenderer::BeginRender()
{
    OpenGLES::OpenGLESContext* gl = g_pGL;
    gl->glMatrixMode(GL_MODELVIEW);
    // Without this reset the camera's transform could pile up on the matrix of the frame before.
    // With no camera set, the frame starts from identity.
    gl->glLoadIdentity();
    if (m_camera)
        m_camera->ApplyTransform();
    gl->glEnable(GL_TEXTURE_2D);
    // SetUp leaves the depth test off, so it is turned on here for each frame, also after 2D
    // drawing that disabled it.
    gl->glEnable(GL_DEPTH_TEST);
}

void GlRenderer::BackFaceCulling(bool on)
{
    if (on)
        g_pGL->glEnable(GL_CULL_FACE);
    else
        g_pGL->glDisable(GL_CULL_FACE);
}

void GlRenderer::PerspectiveCorrection(bool on)
{
    // Only a hint: GL may ignore it, so neither setting guarantees a result.
    g_pGL->glHint(GL_PERSPECTIVE_CORRECTION_HINT, on ? GL_NICEST : GL_FASTEST);
}
