// The cups of "Interface_Cups": one picture per trophy frame (0-24), a cup
// on a plinth whose shape, handles and metal vary with the frame so that
// neighbouring competitions are told apart. The competition choice paints a
// frame 20 pixels left of and 20 below the place of a carousel slot; the
// offset centres the cup 91 pixels right of that point.
#include "tools/gendata/gen_art_comp_road.h"

#include <algorithm>
#include <cmath>

namespace gendata {

namespace {

using tools::RgbaImage;

uint32_t Shade(uint32_t c, int d)
{
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A horizontal band of the body from row y0 to y1 whose half width goes
// from w0 to w1, lit from the left.
void Body(RgbaImage& img, int cx, int y0, int y1, int w0, int w1, uint32_t metal)
{
    for (int y = y0; y <= y1; ++y) {
        const int half = w0 + (w1 - w0) * (y - y0) / std::max(1, y1 - y0);
        for (int x = -half; x <= half; ++x) {
            const int light = 40 - 80 * (x + half) / std::max(1, 2 * half);
            img.Set(cx + x, y, Shade(metal, light));
        }
    }
}

void Ring(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d <= r * r && d >= (r - 4) * (r - 4))
                img.Set(cx + x, cy + y, c);
        }
}

}  // namespace

bool CompetitionCupFrame(int frame, RgbaImage& art, int& x, int& y)
{
    if (frame < 0 || frame > 24)
        return false;
    static const uint32_t kMetal[4] = {0xFFE0B030, 0xFFC8CCD4, 0xFFD08A3A, 0xFFE8D070};
    const uint32_t metal = kMetal[frame % 4];
    const int w = 120, h = 150, cx = w / 2;
    art.Reset(w, h, 0);
    const int shape = frame % 5;
    // The bowl: wide and shallow, tall and narrow, or a tapering goblet.
    const int bowlTop = 8 + 3 * (frame % 3);
    const int bowlBottom = 70 + 4 * shape;
    const int topHalf = 28 + 4 * (shape % 3), bottomHalf = 10 + 3 * (frame % 4);
    Body(art, cx, bowlTop, bowlBottom, topHalf, bottomHalf, metal);
    // The rim.
    art.FillRect(cx - topHalf - 2, bowlTop - 4, 2 * topHalf + 5, 5, Shade(metal, 50));
    // Handles on the cups whose frame is even.
    if (frame % 2 == 0) {
        Ring(art, cx - topHalf - 6, bowlTop + 22, 12, Shade(metal, -20));
        Ring(art, cx + topHalf + 6, bowlTop + 22, 12, Shade(metal, -20));
    }
    // The stem and the plinth.
    Body(art, cx, bowlBottom, bowlBottom + 26, 6, 6, Shade(metal, -10));
    Body(art, cx, bowlBottom + 26, bowlBottom + 34, 22, 26, metal);
    art.FillRect(cx - 34, bowlBottom + 35, 69, h - bowlBottom - 37, 0xFF2A1A10);
    art.FillRect(cx - 34, bowlBottom + 35, 69, 3, 0xFF5A3A20);
    // A band on the plinth with as many dots as the frame's place in its row
    // of five, so that each cup differs.
    for (int k = 0; k <= frame / 5; ++k)
        art.FillRect(cx - 4 * (frame / 5) + 8 * k - 2, h - 16, 5, 5, Shade(metal, 30));
    x = 91 - cx;
    y = 0;
    return true;
}

void CompetitionLightFrame(RgbaImage& art, int& x, int& y)
{
    const int w = 260, h = 56;
    art.Reset(w, h, 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double dx = (px - w / 2.0) / (w / 2.0), dy = (py - h / 2.0) / (h / 2.0);
            const double q = 1.0 - std::sqrt(dx * dx + dy * dy);
            if (q > 0)
                art.Set(px, py, ((uint32_t)(q * 150) << 24) | 0xFFF0C0u);
        }
    x = -w / 2;
    y = -h / 2;
}

}  // namespace gendata
