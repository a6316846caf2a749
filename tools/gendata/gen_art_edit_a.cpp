#include "tools/gendata/gen_art_edit_a.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gendata {

namespace {

using tools::RgbaImage;

// A plate of w x h with a one-pixel border and rounded-off corners.
RgbaImage RowPlate(int w, int h, uint32_t fill, uint32_t border)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
            if (corner)
                continue;
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            img.Set(x, y, rim ? border : fill);
        }
    return img;
}

void Disc(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                img.Set(cx + x, cy + y, c);
}

void Line(RgbaImage& img, int x0, int y0, int x1, int y1, uint32_t c)
{
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
        img.Blend(x0 + (x1 - x0) * i / std::max(1, n), y0 + (y1 - y0) * i / std::max(1, n), c);
}

// Two arrows pointing opposite ways: the board / card switch.
RgbaImage SwitchButton(bool lit)
{
    RgbaImage img = RowPlate(50, 36, lit ? 0xFFE09010 : 0xFF3A2A70, lit ? 0xFFFFFFFF : 0xFF8070C0);
    const uint32_t c = 0xFFFFFFFF;
    for (int k = 0; k < 7; ++k) {
        img.FillRect(12 + k, 11 - k / 2, 1, 1 + k, c);       // left-pointing head, top
        img.FillRect(31 + k, 18 + k / 2, 1, 7 - k, c);       // right-pointing head, bottom
    }
    img.FillRect(18, 10, 20, 2, c);
    img.FillRect(12, 24, 20, 2, c);
    return img;
}

// The ability chart's grid: two octagon rings and the eight axes, centred at
// (82, 97) with an outer radius of 70.
RgbaImage ChartGrid()
{
    RgbaImage img(164, 194, 0);
    const int cx = 82, cy = 97;
    Disc(img, cx, cy, 72, 0x60101828);
    for (int ring = 1; ring <= 2; ++ring) {
        const int r = 35 * ring;
        for (int i = 0; i < 8; ++i) {
            const double a0 = i * 3.14159265 / 4 - 3.14159265 / 2, a1 = a0 + 3.14159265 / 4;
            Line(img, cx + (int)std::lround(r * std::cos(a0)), cy + (int)std::lround(r * std::sin(a0)),
                 cx + (int)std::lround(r * std::cos(a1)), cy + (int)std::lround(r * std::sin(a1)), 0xC0B8C8E8);
        }
    }
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4 - 3.14159265 / 2;
        Line(img, cx, cy, cx + (int)std::lround(70 * std::cos(a)), cy + (int)std::lround(70 * std::sin(a)),
             0x80B8C8E8);
    }
    return img;
}

}  // namespace

bool EditorArtFrame(int frame, RgbaImage& art, int& x, int& y)
{
    x = 0;
    y = 0;
    switch (frame) {
    case 5:  // panel switch
    case 6:  // panel switch, flipping
        art = SwitchButton(frame == 6);
        return true;
    case 19:
        art = ChartGrid();
        return true;
    case 20:  // current card page
    case 21:  // other card pages
        art = RgbaImage(8, 8, 0);
        Disc(art, 4, 4, 3, frame == 20 ? 0xFFF0C020 : 0xFF8090B0);
        return true;
    case 25: {  // fit to play: a green tick
        art = RgbaImage(18, 18, 0);
        Disc(art, 9, 9, 8, 0xFF1F7A3A);
        Line(art, 5, 9, 8, 13, 0xFFFFFFFF);
        Line(art, 8, 13, 13, 5, 0xFFFFFFFF);
        return true;
    }
    case 27: {  // injured: a red cross
        art = RgbaImage(18, 18, 0);
        Disc(art, 9, 9, 8, 0xFFFFFFFF);
        art.FillRect(7, 3, 4, 12, 0xFFD02020);
        art.FillRect(3, 7, 12, 4, 0xFFD02020);
        return true;
    }
    case 46:  // marked row, bright
    case 47:  // marked row
        art = RowPlate(420, 27, frame == 46 ? 0xFFC07018 : 0xFF9A5010, 0xFFFFD860);
        return true;
    case 48:  // cursor row
        art = RowPlate(420, 27, 0xFF2A5FB0, 0xFFFFFFFF);
        return true;
    case 49:  // other rows
        art = RowPlate(420, 27, 0xB0203050, 0xFF533D85);
        return true;
    default:
        return false;
    }
}

tools::SpriteAnim EditorMarkedRowAnim()
{
    tools::SpriteAnim an;
    an.aframes = {{47, 8, 0, 0, 0}, {46, 8, 0, 0, 0}};
    return an;
}

}  // namespace gendata
