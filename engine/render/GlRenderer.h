// Fixed GL state of the 3D views and the per-view camera set-up, issued
// through the GL layer (g_pGL).
#pragma once

class CGame;
class CZorvu;
class CMutableImage;
class GL3DCamera;

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer() { Free(); }
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Sets the fixed state of the 3D views: smooth shading, no depth test,
    // back-face culling, perspective hint, the viewport, no lighting or
    // blending, identity projection, modelview current. Always 1.
    int Init(CGame* game, CMutableImage* image);
    int Init(CZorvu* zorvu, CMutableImage* image);
    int InvertAspect(CGame* game, CMutableImage* image);
    int InvertAspect(CZorvu* zorvu, CMutableImage* image);

    // Before each 3D view: identity modelview, the camera's transform,
    // texturing and depth testing on.
    void BeginRender();
    void EndRender() {}
    void SwapBuffers() {}
    int Free() { return 1; }

    void BackFaceCulling(bool on);
    void PerspectiveCorrection(bool on);

    void SetCamera(GL3DCamera* camera) { m_camera = camera; }
    GL3DCamera* GetCamera() const { return m_camera; }
    CMutableImage* GetImage() const { return m_image; }

private:
    int SetUp();

    CMutableImage* m_image = nullptr;
    GL3DCamera* m_camera = nullptr;
};
