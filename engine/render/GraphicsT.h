// Software canvas that draws into the pixels of a CMutableImage. The only
// instance is the RGB565 canvas CGraphicsT<unsigned short, 16>, used to compose
// kit, board and crowd textures in memory before they are uploaded.
#pragma once

#include "engine/render/Blitters.h"
#include "engine/render/Graphics.h"

template <class TPixel, int TBits>
class CGraphicsT;

template <>
class CGraphicsT<unsigned short, 16> : public CGraphics {
public:
    CGraphicsT();
    ~CGraphicsT() override {}

    unsigned ToNativeColor(unsigned argb) override;
    unsigned ToRGB24Color(unsigned native) override;
    void SetPixel(int x, int y, unsigned colour) override;
    void DrawRegion_NoClip_NoTranslat(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                                      unsigned palette) override;
    void FillRect(int x, int y, int w, int h) override;
    void DrawArc(int x, int y, int a, int b) override;
    void DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) override;
    void DrawCircle(int x, int y, int r) override;
    void FillCircle(int x, int y, int r) override;
    void FillHLineT(int u, int du, int v, int dv, CImage* image, void* row, int x, int count,
                    unsigned palette) override;

    unsigned short* GetPixelPointer(int x, int y);

    // Rows: 0 opaque, 1 opaque keyed, 2 translucent, 3 translucent keyed;
    // columns: 8-bit indexed, 32-bit, 16-bit source.
    BlitFn m_blitters[4][3];

private:
    void PlotClipped(int x, int y, unsigned short c);
    void FillSpan(int y, int x0, int x1, unsigned short c);
};

typedef CGraphicsT<unsigned short, 16> CGraphics565;
