// Canvas base rules (clipping, transforms, lines, triangles), the blitters and
// the RGB565 software canvas.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Blitters.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"

namespace {

// Records what reaches the pure virtual slots after the base class has clipped.
class RecordingCanvas : public CGraphics {
public:
    struct Region {
        int sx, sy, w, h, code, x, y;
    };
    std::vector<Region> regions;
    std::vector<std::vector<int>> lines, rects, circles;

    // target is declared after the recording vectors, but the constructor body runs once all
    // members exist, so SetImage gets a finished image. It also opens the clip to the full w x h,
    // which the tests without a SetClip call rely on.
    explicit RecordingCanvas(int w = 100, int h = 100) : target(w, h, 16) { SetImage(&target); }
    // Colour results are constant because tests on this canvas compare only geometry and clip
    // state.
    unsigned ToNativeColor(unsigned) override { return 0; }
    unsigned ToRGB24Color(unsigned) override { return 0; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(CImage*, int sx, int sy, int w, int h, int code, int x, int y,
                                      unsigned) override {
        regions.push_back({sx, sy, w, h, code, x, y});
    }
    void FillRect(int x, int y, int w, int h) override { rects.push_back({x, y, w, h}); }
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) override { lines.push_back({x0, y0, x1, y1}); }
    void DrawCircle(int x, int y, int r) override { circles.push_back({x, y, r}); }
    void FillCircle(int, int, int) override {}
    void FillHLineT(int, int, int, int, CImage*, void*, int, int, unsigned) override {}

    CMutableImage target;
};

TEST(Canvas, TransformToFlagTable) {
    // The eight results are distinct. Compared with the pixel placement in
    // TransformCodesPlacePixels, flag bit 1 mirrors x, bit 2 mirrors y, and bit 4 then adds a
    // clockwise quarter turn. Code 4, the plain transpose, is therefore 2 + 4 = 6.
    const int expected[8] = {0, 2, 1, 3, 6, 4, 7, 5};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(CGraphics::TransformToFlag(c), expected[c]) << c;
}

TEST(Canvas, SetClipClampsToTarget) {
    RecordingCanvas g(100, 100);
    // Edges are computed before clamping: -5 + 20 = 15 becomes the right edge, while the left edge
    // rises to 0. Clamping the origin first would wrongly give 20.
    g.SetClip(-5, -5, 20, 20);
    EXPECT_EQ(g.m_clipLeft, 0);
    EXPECT_EQ(g.m_clipTop, 0);
    EXPECT_EQ(g.m_clipRight, 15);
    EXPECT_EQ(g.m_clipBottom, 15);
    CMutableImage t(128, 64, 16);
    // Binding another image replaces the clip with that image's full area, so the 15 x 15 clip set
    // above does not carry over.
    g.SetImage(&t);
    EXPECT_EQ(g.m_clipRight, 128);
    EXPECT_EQ(g.m_clipBottom, 64);
}

TEST(Canvas, RegionClippingFollowsTransform) {
    // The first row of fields is the call; the second is what the slot must receive. ow and oh
    // stay in source axes, so for codes 4 to 7 a cut in screen x shortens oh. Code 5 at x = 8
    // covers columns 8 to 11; losing two of them drops source rows 3 and 2, leaving sy = 0 and oh
    // = 2.
    struct Case {
        int code, x, y, w, h;
        int sx, sy, ow, oh, ox, oy;
        bool drawn;
    };
    // Clip rectangle (10, 10)-(100, 100).
    const Case cases[] = {
        {0, 5, 20, 10, 4, 5, 0, 5, 4, 10, 20, true},    // cut 5 on the left: source moves on
        {2, 5, 20, 10, 4, 0, 0, 5, 4, 10, 20, true},    // mirrored: source keeps sx
        {5, 8, 20, 10, 4, 0, 0, 10, 2, 10, 20, true},   // quarter turn: rows cut, sy unchanged
        {4, 8, 20, 10, 4, 0, 2, 10, 2, 10, 20, true},   // transposed: sy advances
        {0, 95, 20, 10, 4, 0, 0, 5, 4, 95, 20, true},   // right edge
        {2, 95, 20, 10, 4, 5, 0, 5, 4, 95, 20, true},   // right edge mirrored
        {0, 0, 20, 10, 4, 0, 0, 0, 0, 0, 0, false},     // entirely left of the clip
        {0, 20, 100, 10, 4, 0, 0, 0, 0, 0, 0, false},   // below the clip
    };
    for (const Case& c : cases) {
        RecordingCanvas g;
        g.SetClip(10, 10, 90, 90);
        // The image is null, so clipping here has to work from the rectangle arguments alone,
        // without looking at the image.
        g.DrawRegion(nullptr, 0, 0, c.w, c.h, c.code, c.x, c.y, 0);
        // A region that is fully clipped must not reach the slot at all, not even with zero width
        // or height.
        if (!c.drawn) {
            EXPECT_TRUE(g.regions.empty()) << c.code << " " << c.x;
            continue;
        }
        // ASSERT rather than EXPECT, because regions[0] below is valid only if exactly one call
        // was recorded.
        ASSERT_EQ(g.regions.size(), 1u) << c.code << " " << c.x;
        const auto& r = g.regions[0];
        EXPECT_EQ(r.sx, c.sx) << c.code << " " << c.x;
        EXPECT_EQ(r.sy, c.sy) << c.code << " " << c.x;
        EXPECT_EQ(r.w, c.ow) << c.code << " " << c.x;
        EXPECT_EQ(r.h, c.oh) << c.code << " " << c.x;
        EXPECT_EQ(r.x, c.ox) << c.code << " " << c.x;
        EXPECT_EQ(r.y, c.oy) << c.code << " " << c.x;
    }
}

TEST(Canvas, DrawImageAnchors) {
    RecordingCanvas g;
    CMutableImage img(10, 6, 16);
    // Bits 1 and 2 centre on x and y: 50 - 10 / 2 = 45 and 50 - 6 / 2 = 47.
    g.DrawImage(&img, 50, 50, 1 | 2);
    g.DrawImage(&img, 50, 50, 0);
    // Bits 8 and 0x20 put the anchor at the right and bottom edges: 50 - 10 = 40 and 50 - 6 = 44.
    g.DrawImage(&img, 50, 50, 8 | 0x20);
    g.DrawImage(&img, 50, 50, 1 | 8);  // centre wins over right-align
    ASSERT_EQ(g.regions.size(), 4u);
    EXPECT_EQ(g.regions[0].x, 45);
    EXPECT_EQ(g.regions[0].y, 47);
    EXPECT_EQ(g.regions[1].x, 50);
    EXPECT_EQ(g.regions[1].y, 50);
    EXPECT_EQ(g.regions[2].x, 40);
    EXPECT_EQ(g.regions[2].y, 44);
    EXPECT_EQ(g.regions[3].x, 45);
}

TEST(Canvas, ClipLineCases) {
    struct Case {
        int in[4];
        int ret;
        int out[4];
    };
    const Case cases[] = {
        {{-5, 3, 5, 3}, 1, {0, 3, 5, 3}},
        {{0, 10, 9, 10}, 0, {0, 0, 0, 0}},      // one row past the bottom
        {{2, 2, 7, 7}, 1, {2, 2, 7, 7}},        // inside
        {{5, -5, 5, 15}, 1, {5, 0, 5, 9}},      // vertical through both edges
        {{-10, 5, 20, 5}, 1, {0, 5, 9, 5}},     // horizontal through both sides
        {{-5, -5, -1, -1}, 0, {0, 0, 0, 0}},    // outside, same side
    };
    for (const Case& c : cases) {
        int rect[4] = {0, 0, 10, 10};
        // ClipLine rewrites the endpoints in place, so each case works on a copy of the constant
        // table entry.
        int line[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        EXPECT_EQ(ClipLine(rect, line), c.ret);
        // For a rejected line only the return value matters; the zeros in out are fillers and are
        // not compared.
        if (c.ret) {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(line[k], c.out[k]) << k;
        }
    }
}

TEST(Canvas, DrawRectRightEdgeOneRowLonger) {
    RecordingCanvas g;
    g.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(g.lines.size(), 4u);
    // The right edge is the fourth line recorded. It ends at y = 6, one past y + h = 5; the target
    // is large enough that clipping cannot alter it.
    EXPECT_EQ(g.lines[3], (std::vector<int>{10, 0, 10, 6}));
}

TEST(Canvas, FillTriangleSpansAndRefusals) {
    RecordingCanvas g(400, 400);
    g.FillTriangle(0, 0, 10, 0, 0, 10);
    // Rows 0..9 from the spans, plus the three outline lines.
    EXPECT_EQ(g.rects.size(), 10u);
    // The outline goes through the line slot separately from the spans, so a change to either part
    // shows up in its own count.
    EXPECT_EQ(g.lines.size(), 3u);
    // Span width follows the slanted edge, 10 - y: 10 pixels in row 0 and 5 in row 5.
    EXPECT_EQ(g.rects[0], (std::vector<int>{0, 0, 10, 1}));
    EXPECT_EQ(g.rects[5], (std::vector<int>{0, 5, 5, 1}));

    RecordingCanvas tall(400, 400);
    // The triangle is 320 rows high yet fits the 400-row target, so the empty result comes from a
    // height refusal and not from clipping. The refusal has to cover the outline as well as the
    // spans.
    tall.FillTriangle(0, 0, 10, 320, 0, 320);
    EXPECT_TRUE(tall.rects.empty());
    EXPECT_TRUE(tall.lines.empty());
    RecordingCanvas flat(400, 400);
    // All three corners share y = 5. With zero height nothing is drawn, not even the outline.
    flat.FillTriangle(0, 5, 10, 5, 20, 5);
    EXPECT_TRUE(flat.rects.empty());
    EXPECT_TRUE(flat.lines.empty());
}

TEST(Canvas, DrawRoundRectRestoresClip) {
    RecordingCanvas g;
    g.SetClip(1, 2, 50, 60);
    // DrawCircle receives only a centre and a radius, so each corner arrives as a whole circle.
    // Whatever the method does to the clip meanwhile, the caller's edges must come back: 1 + 50 =
    // 51 and 2 + 60 = 62.
    g.DrawRoundRect(10, 10, 40, 30, 4, 6);
    EXPECT_EQ(g.lines.size() >= 4u, true);
    EXPECT_EQ(g.circles.size(), 4u);
    EXPECT_EQ(g.m_clipLeft, 1);
    EXPECT_EQ(g.m_clipTop, 2);
    EXPECT_EQ(g.m_clipRight, 51);
    EXPECT_EQ(g.m_clipBottom, 62);
}

// --- Blitters -----------------------------------------------------------------

BlitParam Param(int w, int h, int srcPitch, int dstPitch) {
    // Value initialisation zeroes palette, key, tint and opacity, so a test sets only the fields
    // its blitter needs. Pitches are in bytes, and xStep is 2 because a destination pixel is 16
    // bits.
    BlitParam p{};
    p.width = (uint16_t)w;
    p.height = (uint16_t)h;
    p.srcPitch = (int16_t)srcPitch;
    p.xStep = 2;
    p.yStep = (int16_t)dstPitch;
    return p;
}

TEST(Blitters, KeyedPaletteSkipsKeyColourAndTints) {
    uint16_t pal[256] = {};
    pal[0] = 0xF81F;
    pal[1] = 0x1234;
    pal[2] = 0xF81F;  // a second index with the key colour
    const uint8_t src[3] = {0, 1, 2};
    // The value 7 marks untouched pixels, which tells a skipped pixel from one written as black.
    uint16_t dst[3] = {7, 7, 7};
    BlitParam p = Param(3, 1, 3, 6);
    p.palette = pal;
    p.colorKey = 0xF81F;
    // The key is matched against the palette colour, not the index, so indices 0 and 2 are both
    // skipped.
    BlitD16S8PK(dst, src, &p);
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[1], 0x1234);
    EXPECT_EQ(dst[2], 7);
    p.tint = 0x10101010;
    // Clearing the pixel ensures that the 0xFFFF expected below comes from the tinted pass.
    dst[1] = 0;
    BlitD16S8PK(dst, src, &p);
    EXPECT_EQ(dst[1], 0xFFFF);
    // Key pixels must still be skipped when a tint is set.
    EXPECT_EQ(dst[0], 7);
}

TEST(Blitters, OpacityAndAlphaBlends) {
    uint16_t pal[256] = {};
    pal[0] = 0xFFFF;
    const uint8_t idx = 0;
    uint16_t d = 0;
    BlitParam p = Param(1, 1, 1, 2);
    p.palette = pal;
    p.opacity = 128;
    BlitD16S8PO(&d, &idx, &p);
    // Half opacity over black truncates: 31 * 128 / 256 = 15.5 gives 15, and 63 * 128 / 256 = 31.5
    // gives 31.
    EXPECT_EQ(d >> 11, 15);
    EXPECT_EQ((d >> 5) & 63, 31);
    EXPECT_EQ(d & 31, 15);

    // RGBA4444 source: alpha nibble 0 keeps the destination, 15 writes the widened colour.
    uint16_t s4 = 0xF0A0;  // red 15, green 0, blue 10, alpha 0
    d = 0x1234;
    BlitParam q = Param(1, 1, 2, 2);
    // With this blitter a tint of 0x10 per channel leaves the colour unscaled, whereas the same
    // value drives 0x1234 to white in BlitD16S8PK.
    q.tint = 0x10101010;
    BlitD16S16A(&d, &s4, &q);
    EXPECT_EQ(d, 0x1234);
    s4 = 0xF0AF;
    BlitD16S16A(&d, &s4, &q);
    // Widening doubles the nibble, so 15 becomes 30 rather than 31, and 10 becomes 20. Green ends
    // at 0 although the destination held some, so nothing of the old pixel remains.
    EXPECT_EQ(d, (uint16_t)((30 << 11) | (0 << 5) | 20));

    // 32-bit source, full alpha of 255 does not quite reach the source value.
    uint32_t s32 = 0xFFFFFFFF;
    d = 0;
    BlitParam r = Param(1, 1, 4, 2);
    BlitD16S32A(&d, &s32, &r);
    // 31 * 255 / 256 is 30.9, which truncates to 30.
    EXPECT_EQ(d >> 11, 30);
}

TEST(Blitters, LinesAndTranslucentFill) {
    uint16_t buf[8 * 8] = {};
    // The arguments after the start pixel are offsets to the end point, then the pitch in bytes (8
    // pixels * 2). Both ends are drawn, so an offset of 3 sets 4 pixels.
    DrawLine16(&buf[8 * 2 + 1], 3, 0, 16, 0xAAAA);
    int n = 0;
    for (uint16_t v : buf) n += v == 0xAAAA;
    EXPECT_EQ(n, 4);
    uint16_t one[4] = {};
    // A zero-length line still sets its single start pixel.
    DrawLine16(one, 0, 0, 8, 0x5555);
    EXPECT_EQ(one[0], 0x5555);
    EXPECT_EQ(one[1], 0);
    uint16_t diag[8 * 8] = {};
    DrawLine16(&diag[7], -7, 7, 16, 1);  // up-right to down-left
    for (int i = 0; i < 8; ++i) EXPECT_EQ(diag[i * 8 + 7 - i], 1) << i;

    uint16_t f[4] = {0x1234, 0x4321, 0xFFFF, 0};
    // The top byte is alpha, here 0, so the red must leave every checked pixel exactly as it was.
    // 0xFFFF would reveal even a one-step blending loss.
    FillRectARGB16(f, 4, 1, 8, 0x00FF0000);
    EXPECT_EQ(f[0], 0x1234);
    EXPECT_EQ(f[1], 0x4321);
    EXPECT_EQ(f[2], 0xFFFF);
}

// --- RGB565 canvas -------------------------------------------------------------

TEST(SoftCanvas, ColourConversionsAndSetPixel) {
    CGraphics565 g;
    EXPECT_EQ(g.ToNativeColor(0xFFFF0000), 0xF800u);
    EXPECT_EQ(g.ToNativeColor(0xFF00FF00), 0x07E0u);
    EXPECT_EQ(g.ToNativeColor(0xFF0000FF), 0x001Fu);
    // Channels are widened by shifting, with low bits left at zero: 31 * 8 = 0xF8 and 63 * 4 =
    // 0xFC, so white does not come back as 0xFFFFFF.
    EXPECT_EQ(g.ToRGB24Color(0xFFFF), 0xF8FCF8u);
    CMutableImage img(4, 4, 16);
    g.SetImage(&img);
    g.SetPixel(1, 1, 0xF800);
    // SetPixel takes a native colour and keeps the low 16 bits, so this ARGB red is stored as 0
    // and not as 0xF800.
    g.SetPixel(2, 1, 0xFFFF0000);
    g.SetPixel(9, 9, 0x1234);  // outside: ignored
    const uint16_t* px = (const uint16_t*)img.m_pixels;
    EXPECT_EQ(px[5], 0xF800);
    EXPECT_EQ(px[6], 0x0000);
}

TEST(SoftCanvas, FillRectClipsAndBlends) {
    CGraphics565 g;
    CMutableImage img(16, 16, 16);
    g.SetImage(&img);
    g.m_color = 0xFFFFFFFF;
    // Clipping cuts the width along with the origin: x runs from -4 to 5, so columns 0 to 5 and
    // rows 0 to 9 are filled.
    g.FillRect(-4, 0, 10, 10);
    const uint16_t* px = (const uint16_t*)img.m_pixels;
    EXPECT_EQ(px[5], 0xFFFF);
    EXPECT_EQ(px[6], 0x0000);
    EXPECT_EQ(px[16 * 9], 0xFFFF);
    EXPECT_EQ(px[16 * 10], 0x0000);
    // Alpha 0x80 over the still black pixel halves red from 31 to 15; the 0x7FF mask below checks
    // that green and blue stay 0.
    g.m_color = 0x80FF0000;
    g.FillRect(10, 0, 1, 1);
    EXPECT_EQ(px[10] >> 11, 15);
    EXPECT_EQ(px[10] & 0x7FF, 0);
    g.DrawLine(12, 0, 15, 0);  // translucent: no line
    EXPECT_EQ(px[12], 0);
}

TEST(SoftCanvas, TransformCodesPlacePixels) {
    // 10 x 4 RGB565 source where every pixel holds its own coordinates.
    std::vector<uint16_t> srcPx(10 * 4);
    // x stays below 16, so y * 16 + x is unique per pixel, and the 0x100 offset keeps each value
    // different from a black destination.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) srcPx[y * 10 + x] = (uint16_t)(0x100 + y * 16 + x);
    CMutableImage src(10, 4, 20, 16, srcPx.data());
    for (int code = 0; code < 8; ++code) {
        CGraphics565 g;
        // A fresh target per code prevents pixels from the previous transform satisfying the
        // check. Its 16 x 16 size holds both the 10 x 4 and the turned 4 x 10 result.
        CMutableImage dst(16, 16, 16);
        g.SetImage(&dst);
        g.DrawRegion(&src, 0, 0, 10, 4, code, 0, 0, 0);
        const uint16_t* px = (const uint16_t*)dst.m_pixels;
        const int w = 10, h = 4;
        for (int sy = 0; sy < h; ++sy) {
            for (int sx = 0; sx < w; ++sx) {
                int dx = 0, dy = 0;
                // This mapping is written out independently of the blitters as the reference. For
                // code 5, source pixel (2, 1) lands at dx = 4 - 1 - 1 = 2, dy = 2.
                switch (code) {
                case 0: dx = sx; dy = sy; break;
                case 1: dx = sx; dy = h - 1 - sy; break;
                case 2: dx = w - 1 - sx; dy = sy; break;
                case 3: dx = w - 1 - sx; dy = h - 1 - sy; break;
                case 4: dx = sy; dy = sx; break;
                case 5: dx = h - 1 - sy; dy = sx; break;
                case 6: dx = sy; dy = w - 1 - sx; break;
                case 7: dx = h - 1 - sy; dy = w - 1 - sx; break;
                }
                ASSERT_EQ(px[dy * 16 + dx], srcPx[sy * 10 + sx]) << "code " << code << " " << sx << "," << sy;
            }
        }
    }
}

TEST(SoftCanvas, IndexedImagesKeyMaskAndTint) {
    // Indexed 2 x 1 image: index 0 is the key colour, index 1 dark grey.
    CIndexedImage img;
    img.m_paletteCount = 1;
    // A full 256 entries are allocated, zeroed, so any 8-bit index stays inside the palette.
    img.m_palettes = new uint16_t[256]();
    img.m_palettes[0] = 0xF81F;
    img.m_palettes[1] = 0x0841;
    img.m_pixels = new uint8_t[2]{0, 1};
    img.SetSize(2, 1, 2);
    img.m_flags = 2;
    img.m_colorKey = 0xF81F;

    CGraphics565 g;
    CMutableImage dst(4, 1, 16);
    g.SetImage(&dst);
    uint16_t* px = (uint16_t*)dst.m_pixels;
    // A nonzero marker is needed here to tell a skipped key pixel from a black one.
    px[0] = 0x1111;
    g.m_tint = 0;
    g.DrawRegion(&img, 0, 0, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(px[0], 0x1111);
    EXPECT_EQ(px[1], 0x0841);
    g.m_tint = 0x10101010;
    g.DrawRegion(&img, 0, 0, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(px[1], 0xFFFF);

    // A mask plane wins over key and opacity.
    img.m_mask = new uint8_t[2]{0, 128};
    g.m_tint = 0;
    g.m_color = 0x40000000;
    px[0] = 0x1111;
    // The channels of 0x0841 are only 1, 2 and 1. A truncating blend at mask 128 keeps green at 1,
    // while the colour's alpha 0x40 would reduce it to 0, so a nonzero result points to the mask.
    px[1] = 0;
    g.DrawRegion(&img, 0, 0, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(px[0], 0x1111);  // mask 0 keeps the destination even for the key colour
    EXPECT_NE(px[1], 0);
}

TEST(SoftCanvas, CirclesAndArcs) {
    CGraphics565 g;
    CMutableImage dst(21, 21, 16);
    g.SetImage(&dst);
    g.m_color = 0xFFFFFFFF;
    // Radius 0 must collapse to exactly the centre pixel, which the count over the whole image
    // confirms.
    g.DrawCircle(10, 10, 0);
    const uint16_t* px = (const uint16_t*)dst.m_pixels;
    int n = 0;
    for (int i = 0; i < 21 * 21; ++i) n += px[i] != 0;
    EXPECT_EQ(n, 1);
    EXPECT_EQ(px[10 * 21 + 10], 0xFFFF);
    CMutableImage d2(21, 21, 16);
    g.SetImage(&d2);
    g.FillCircle(10, 10, 5);
    const uint16_t* q = (const uint16_t*)d2.m_pixels;
    EXPECT_EQ(q[10 * 21 + 10], 0xFFFF);
    // The radius is inclusive: column 10 + 5 = 15 is filled and column 16 is not.
    EXPECT_EQ(q[10 * 21 + 15], 0xFFFF);
    EXPECT_EQ(q[10 * 21 + 16], 0);
    EXPECT_EQ(q[5 * 21 + 10], 0xFFFF);
    EXPECT_EQ(q[0], 0);
}

TEST(SoftCanvas, TexturedQuadStaysInsideImage) {
    // A rotated stretched region of a 32-bit image: every texel read must stay
    // inside the image whatever the geometry.
    std::vector<uint32_t> srcPx(8 * 8, 0xFF00FF00u);
    CRgbImage src;
    src.m_pixels = (uint8_t*)srcPx.data();
    src.m_bpp = 32;
    src.SetSize(8, 8, 32);
    CGraphics565 g;
    CMutableImage dst(64, 64, 16);
    g.SetImage(&dst);
    // The point (30, 25) is the centre of the 40 x 30 rectangle placed at (10, 10), so the pixel
    // checked below stays covered when the quad turns around it.
    g.DrawRegion(&src, 0, 0, 8, 8, 0, 10, 10, 40, 30, 30, 25, 512, 0);
    const uint16_t* px = (const uint16_t*)dst.m_pixels;
    EXPECT_EQ(px[25 * 64 + 30], 62 << 5);  // alpha 255 blends to 62 of 63
    src.m_pixels = nullptr;  // not owned
}

// Random geometry far outside and across the target: every write must stay in
// the pixel buffer (the sanitizer build checks), whatever the clip.
TEST(SoftCanvas, RandomGeometryStaysInsideTarget) {
    std::vector<uint32_t> texPx(16 * 16, 0xFF00FF00u);
    CRgbImage tex;
    tex.m_pixels = (uint8_t*)texPx.data();
    tex.m_bpp = 32;
    tex.SetSize(16, 16, 64);
    CGraphics565 g;
    CMutableImage dst(40, 30, 16);
    g.SetImage(&dst);
    uint32_t seed = 12345;
    // Both bounds are inclusive. The fixed seed and wrapping unsigned arithmetic make a run
    // repeatable, and the shift discards the low bits, which repeat quickly in this kind of
    // generator. C++ leaves argument evaluation order open, so another compiler may build
    // different shapes from the same seed.
    auto rnd = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (int)((seed >> 8) % (uint32_t)(hi - lo + 1));
    };
    for (int i = 0; i < 2000; ++i) {
        // Origins and sizes may be negative, so empty and inverted clips occur along with partly
        // visible ones.
        g.SetClip(rnd(-20, 50), rnd(-20, 40), rnd(-10, 60), rnd(-10, 60));
        // Alternating opaque and half-transparent colours sends the shapes through both the plain
        // and the blending paths.
        g.m_color = (i & 1) ? 0xFFFFFFFFu : 0x80FF8040u;
        g.FillTriangle(rnd(-100, 100), rnd(-100, 100), rnd(-100, 100), rnd(-100, 100), rnd(-100, 100),
                       rnd(-100, 100));
        g.DrawLine(rnd(-100, 100), rnd(-100, 100), rnd(-100, 100), rnd(-100, 100));
        g.DrawRegion(&tex, 0, 0, 16, 16, rnd(0, 7), rnd(-60, 60), rnd(-60, 60), rnd(1, 80), rnd(1, 80), rnd(-50, 50),
                     rnd(-50, 50), rnd(0, 4095), 0);
        // Source rectangles can reach 8 + 16 = 24, past the 16-pixel texture, and may be empty, so
        // the source side is exercised as well as the target.
        g.DrawRegion(&tex, rnd(0, 8), rnd(0, 8), rnd(0, 16), rnd(0, 16), rnd(0, 7), rnd(-30, 50), rnd(-30, 40), 0);
        g.FillCircle(rnd(-20, 60), rnd(-20, 50), rnd(0, 40));
        g.DrawArc(rnd(-20, 60), rnd(-20, 50), rnd(0, 40), rnd(0, 40));
        g.DrawRoundRect(rnd(-20, 60), rnd(-20, 50), rnd(0, 40), rnd(0, 40), rnd(0, 10), rnd(0, 10));
        g.FillRect(rnd(-50, 50), rnd(-50, 50), rnd(-10, 100), rnd(-10, 100));
    }
    // The vector owns these pixels, so the image lets go of them before it is destroyed.
    tex.m_pixels = nullptr;
    // No pixel values are compared; the test passes by finishing without a crash or a sanitizer
    // report.
    SUCCEED();
}

}  // namespace
