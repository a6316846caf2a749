// The on-screen 2D canvas: every image region is a textured quad of a CGLImage
// drawn through the GL layer (g_pGL), every fill an untextured quad, every line
// a GL line, in an orthographic projection with y pointing down. While batching
// is on, regions are collected per (texture, colour) and drawn at EndDraw2D,
// font textures last; each primitive gets its own depth so the depth test keeps
// the order in which they were asked for.
#pragma once

#include <cstdint>
#include <set>

#include "engine/m3d/FixedMatrix.h"  // GLTvec3D
#include "engine/render/Graphics.h"

struct GLTvertexUV {
    int32_t u, v;  // 16.16 fixed point
};

class CGraphicsGL : public CGraphics {
public:
    enum { kMaxBatches = 32, kMaxQuads = 512 };

    struct RegionBatch {
        GLTvec3D positions[kMaxQuads * 4];
        GLTvertexUV texcoords[kMaxQuads * 4];
        uint32_t texture;
        int quadCount;
        uint32_t colour;
    };

    CGraphicsGL();
    ~CGraphicsGL() override;

    void SetClip(int x, int y, int w, int h) override;
    void ResetClip() override;
    unsigned ToNativeColor(unsigned) override { return 0; }
    unsigned ToRGB24Color(unsigned) override { return 0; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegionWithVertex(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                              unsigned palette, int* corners) override;
    void DrawRegion_NoClip_NoTranslat(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                                      unsigned palette) override;
    void FillRect(int x, int y, int w, int h) override;
    void FillRoundRect(int x, int y, int w, int h) override;
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) override;
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2) override;
    void BeginDraw2D(int a, int b) override;
    void EndDraw2D(bool shade) override;
    void BeginScale(float sx, float sy, int cx, int cy) override;
    void EndScale() override;
    void EnableBatch(bool on) override;
    void BeginDraw3D() override;
    void EndDraw3D() override;
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}

    void ResetRegions();
    void AddRegion(unsigned texture, unsigned colour, const GLTvec3D* corners, const GLTvertexUV* texcoords);
    void RenderRegions();
    void DrawRegion_NoClip_NoTranslatWithVertex(CImage* image, int sx, int sy, int w, int h, int transform, int x,
                                                int y, unsigned palette, int* corners);
    bool AddFontImages(int texture);
    bool RemoveFontImages(int texture);

    int GetBatchCount() const { return m_batchCount; }
    const RegionBatch& GetBatch(int i) const { return m_batches[i]; }
    int GetDepth() const { return m_depth; }
    bool IsBatching() const { return m_batching != 0; }

    // Screen values the canvas needs from the application: the GL surface size
    // (portrait, width 480 by height 854), the screen scale factors, the screen
    // angle and the text-entry edit-mode flag (darkening at EndDraw2D).
    static int s_viewportWidth;
    static int s_viewportHeight;
    static float s_scaleX;
    static float s_scaleY;
    static int s_screenAngle;
    static const bool* s_pEditMode;

private:
    void DrawQuadNow(unsigned texture, const GLTvec3D* corners, const GLTvertexUV* uv);
    void SetGLColour(uint32_t argb);
    void SetGLWhite();
    void DrawFill(const GLTvec3D* corners, unsigned mode, int count, const uint16_t* indices);
    bool ClipFill(int& x, int& y, int& w, int& h);

    RegionBatch m_batches[kMaxBatches];
    int m_batchCount = 0;
    uint16_t m_quadIndices[kMaxQuads * 6];
    int m_depth = 0;
    uint8_t m_batching = 0;
    std::set<int> m_fontImages;
    int16_t m_savedClip[4] = {};
};
