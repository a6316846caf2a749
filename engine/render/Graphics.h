// Abstract 2D canvas: clip rectangle, translation, colour and tint, region
// clipping with the eight transforms, lines, triangles and texture-mapped
// polygons. CGraphicsGL draws on the screen, CGraphicsT into RGB565 memory.
#pragma once

#include <cstdint>

class CFMath;
class CImage;
class CMutableImage;

class CGraphics {
public:
    struct Vertex2D {
        int x, y;  // canvas pixels
        int u, v;  // whole texels
    };

    struct SpanT {
        int16_t left, right;
        int32_t uLeft, uRight;  // 20.12 fixed point
        int32_t vLeft, vRight;
    };

    enum { kMaxSpanRows = 320 };

    class CSpanGenerator {
    public:
        int m_first;       // first row
        int m_end;         // end row (exclusive)
        int m_clipTop;
        int m_clipBottom;
        SpanT m_rows[kMaxSpanRows];

        // 0 when the clipped row range is empty or longer than 319 rows.
        int Prepare(int top, int bottom, int clipTop, int clipBottom);
        void EmitEdge(const Vertex2D* a, const Vertex2D* b);
        void EmitEdgeT(const Vertex2D* a, const Vertex2D* b);
    };

    virtual ~CGraphics() {}

    virtual void SetClip(int x, int y, int w, int h);
    virtual void ResetClip();
    virtual unsigned ToNativeColor(unsigned argb) = 0;
    virtual unsigned ToRGB24Color(unsigned native) = 0;
    virtual void SetPixel(int x, int y, unsigned colour) = 0;
    virtual void DrawRegion(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                            unsigned palette);
    virtual void DrawRegionWithVertex(CImage* image, int sx, int sy, int w, int h, int transform, int x,
                                      int y, unsigned palette, int* corners);
    virtual void DrawImage(CImage* image, int x, int y, int anchor);
    virtual void DrawRegion_NoClip_NoTranslat(CImage* image, int sx, int sy, int w, int h, int transform,
                                              int x, int y, unsigned palette) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void FillRoundRect(int x, int y, int w, int h);
    virtual void DrawArc(int x, int y, int a, int b) = 0;
    virtual void DrawLine(int x0, int y0, int x1, int y1);
    virtual void DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) = 0;
    virtual void DrawCircle(int x, int y, int r) = 0;
    virtual void FillCircle(int x, int y, int r) = 0;
    virtual void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2);
    virtual void BeginDraw2D(int a, int b);
    virtual void EndDraw2D(bool shade);
    virtual void BeginScale(float sx, float sy, int cx, int cy);
    virtual void EndScale();
    virtual void EnableBatch(bool on);
    virtual void BeginDraw3D();
    virtual void EndDraw3D();
    virtual void FillHLineT(int u, int du, int v, int dv, CImage* image, void* row, int x, int count,
                            unsigned palette) = 0;

    // The fonts report every text they draw: its UTF-8 bytes (or 16-bit
    // glyph codes when `wide`), the box it covers on the canvas after the
    // anchor is applied, and the font's id. The screen canvases ignore it; a
    // canvas that checks layouts records it (and says so by WantsTextBoxes,
    // which lets the fonts skip measuring for the others).
    virtual bool WantsTextBoxes() const { return false; }
    virtual void NoteText(const void* text, bool wide, int x, int y, int w, int h, int fontId)
    {
        (void)text, (void)wide, (void)x, (void)y, (void)w, (void)h, (void)fontId;
    }

    void SetImage(CMutableImage* image);
    void DrawRect(int x, int y, int w, int h);
    void DrawRoundRect(int x, int y, int w, int h, int arcW, int arcH);
    void DrawRegion(CImage* image, int sx, int sy, int sw, int sh, int transform, int x, int y, int dw,
                    int dh, int px, int py, int angle, unsigned palette);
    void DrawPoly3T(Vertex2D* v, CImage* image, unsigned palette);
    void DrawPoly4T(Vertex2D* v, CImage* image, unsigned palette);
    void DrawSpanT(int row, SpanT* span, CImage* image, unsigned palette, CFMath* math);

    static int TransformToFlag(int code);

    // Canvas state; screens set the colour (and the composing code the tint) directly.
    int16_t m_clipLeft = 0;
    int16_t m_clipTop = 0;
    int16_t m_clipRight = 0;   // exclusive
    int16_t m_clipBottom = 0;  // exclusive
    int16_t m_transX = 0;
    int16_t m_transY = 0;
    uint32_t m_color = 0xFF000000u;
    CMutableImage* m_pImage = nullptr;
    uint32_t m_tint = 0;
    uint8_t m_bVertexColor = 0;

protected:
    CGraphics() {}
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

private:
    void DrawPolyT(Vertex2D* v, int count, CImage* image, unsigned palette);
};

// Cohen-Sutherland clip of line (x0, y0, x1, y1) against rect (x, y, w, h), in place.
// Returns 1 when something is left to draw.
int ClipLine(int* rect, int* line);

namespace gfx2d {
// The canvas's integer math object (reciprocal table for FastDiv).
CFMath* Math();
// Truncating division: CFMath::FastDiv for divisors 1 to 4096, plain division
// beyond, 0 for a zero divisor.
int Div(CFMath* math, int num, int den);
}  // namespace gfx2d
