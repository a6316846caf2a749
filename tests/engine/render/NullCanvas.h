// A 2D canvas that draws nothing: every primitive of CGraphics is a no-op.
// Tests and fuzzers derive from it and record only the calls they look at.
#pragma once

#include "engine/render/Graphics.h"

class NullCanvas : public CGraphics {
public:
    unsigned ToNativeColor(unsigned) override { return 0; }
    unsigned ToRGB24Color(unsigned) override { return 0; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CImage*, int, int, int, int, int, int, int, unsigned) override {}
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}
};
