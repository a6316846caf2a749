// Sample data: the art of the saved-replay list, the replay rating and the
// news reader in the menu sheet "menu_2011\MenuBG_01" (menu sprite slot 11):
// the replay cards (frames 1 and 2), the small rating stars (3 and 4), the
// OK button (8, lit 9), the delete (10, pressed 11) and upload (12, pressed
// 13) buttons and the large rating stars (14 and 15); and the music box's
// buttons in "menu_2011\Interface" (slot 12: frame 14, the current view's
// 15). The image step asks for these frames while it builds the sheets.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/lib/ImageWriter.h"

namespace gendata {
bool MediaMenuBg01Frame(int frame, tools::RgbaImage& out);
bool MediaInterfaceFrame(int frame, tools::RgbaImage& out);
}

namespace {

using tools::RgbaImage;

uint32_t Mix(uint32_t a, uint32_t b, int t)  // t 0..255 from a to b
{
    auto ch = [&](int s) { return (uint32_t)((((a >> s) & 255) * (255 - t) + ((b >> s) & 255) * t) / 255); };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

bool InRounded(int x, int y, int w, int h, int r)
{
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A rounded plate shaded from top to bottom with a border of `border` pixels.
RgbaImage Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t edge, int radius, int border)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h, radius))
                continue;
            const bool rim = !InRounded(x, y, w, h, radius + 0) || x < border || y < border || x >= w - border ||
                             y >= h - border || !InRounded(x - border, y - border, w - 2 * border, h - 2 * border,
                                                           std::max(0, radius - border));
            img.Set(x, y, rim ? edge : Mix(top, bottom, y * 255 / std::max(1, h - 1)));
        }
    return img;
}

// A five-pointed star, filled or as an outline.
RgbaImage Star(int d, uint32_t fill, uint32_t line, bool filled)
{
    RgbaImage img(d, d, 0);
    const double cx = d / 2.0, cy = d / 2.0 + d * 0.04, ro = d * 0.48, ri = ro * 0.42;
    double px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double r = (k & 1) ? ri : ro;
        px[k] = cx + r * std::cos(a);
        py[k] = cy + r * std::sin(a);
    }
    auto inside = [&](double x, double y) {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++)
            if (((py[i] > y) != (py[j] > y)) && (x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]))
                in = !in;
        return in;
    };
    const double edge = std::max(1.5, d / 14.0);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const double sx = x + 0.5, sy = y + 0.5;
            if (!inside(sx, sy))
                continue;
            bool rim = false;
            for (int k = 0; k < 8 && !rim; ++k) {
                const double a = k * M_PI / 4;
                rim = !inside(sx + edge * std::cos(a), sy + edge * std::sin(a));
            }
            if (rim)
                img.Set(x, y, line);
            else if (filled)
                img.Set(x, y, Mix(fill, 0xFFFFFFFF, (int)(90 * (1.0 - sy / d))));
            else
                img.Set(x, y, 0x60202020);
        }
    return img;
}

// A bin: the delete button's picture.
void DrawBin(RgbaImage& img, int ox, int oy, uint32_t c)
{
    img.FillRect(ox + 4, oy + 2, 16, 3, c);
    img.FillRect(ox + 9, oy, 6, 2, c);
    for (int y = 6; y < 24; ++y) {
        const int inset = (y - 6) / 6;
        img.FillRect(ox + 6 + inset, oy + y, 12 - 2 * inset, 1, c);
    }
    for (int k = 0; k < 3; ++k)
        img.FillRect(ox + 8 + 3 * k, oy + 8, 1, 13, 0xFF702020);
}

// An arrow pointing up above a tray: the upload button's picture.
void DrawUpload(RgbaImage& img, int ox, int oy, uint32_t c)
{
    for (int y = 0; y < 10; ++y)
        img.FillRect(ox + 12 - y, oy + y, 2 * y + 1, 1, c);
    img.FillRect(ox + 8, oy + 10, 9, 9, c);
    img.FillRect(ox + 1, oy + 21, 23, 3, c);
}

RgbaImage Button(uint32_t base, bool pressed, int kind)
{
    const uint32_t top = pressed ? Mix(base, 0xFF000000, 90) : Mix(base, 0xFFFFFFFF, 60);
    const uint32_t bottom = pressed ? Mix(base, 0xFF000000, 140) : base;
    RgbaImage b = Plate(48, 48, top, bottom, pressed ? 0xFFFFE060 : 0xFFE8E8E8, 10, 2);
    if (kind == 0)
        DrawBin(b, 12, 11, 0xFFFFFFFF);
    else
        DrawUpload(b, 11, 11, 0xFFFFFFFF);
    return b;
}

}  // namespace

namespace gendata {

bool MediaMenuBg01Frame(int frame, RgbaImage& out)
{
    switch (frame) {
    case 1:  // the chosen card
        out = Plate(300, 160, 0xE02A4E86, 0xE0142848, 0xFFFFD040, 12, 3);
        return true;
    case 2:  // a card
        out = Plate(300, 160, 0xD0203450, 0xD00C1828, 0xFF8090B0, 12, 2);
        return true;
    case 3:
        out = Star(18, 0xFFF0B818, 0xFF805008, true);
        return true;
    case 4:
        out = Star(18, 0, 0xFFA0A8B8, false);
        return true;
    case 8:
    case 9:
        out = Plate(134, 58, frame == 9 ? 0xFF60C060 : 0xFF3A8A3A, frame == 9 ? 0xFF2A7A2A : 0xFF1A4A1A,
                    frame == 9 ? 0xFFFFE060 : 0xFFE8E8E8, 12, 2);
        return true;
    case 10:
    case 11:
        out = Button(0xFFB02828, frame == 11, 0);
        return true;
    case 12:
    case 13:
        out = Button(0xFF2878B0, frame == 13, 1);
        return true;
    case 14:
        out = Star(48, 0xFFF0B818, 0xFF805008, true);
        return true;
    case 15:
        out = Star(48, 0, 0xFFA0A8B8, false);
        return true;
    default:
        return false;
    }
}

bool MediaInterfaceFrame(int frame, RgbaImage& out)
{
    if (frame != 14 && frame != 15)
        return false;
    out = frame == 15 ? Plate(230, 32, 0xFF3C8AD8, 0xFF1A4A8A, 0xFFFFD040, 8, 2)
                      : Plate(230, 32, 0xFF2A4E86, 0xFF142848, 0xFF8090B0, 8, 2);
    return true;
}

}  // namespace gendata
