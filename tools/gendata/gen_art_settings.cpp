// Sample art of the match settings and the pre-match hub in the shared menu
// sheets. "menu_2011\MenuBG_01" (slot 11): the settings' page tabs, frame 6
// with tab "1" lit and frame 7 with tab "2" lit, drawn at (612, 0) under the
// numbers at x 666 and 792. "menu_2011\Interface" (slot 12): the hub's item
// plate (30, lit 31), its outer end on the left (the right column draws it
// mirrored); the weather block's backdrop (38); the time of day, day (33) and
// night (32); the weather, fine (16), snow (17) and rain (18). The image step
// asks for these frames while it builds the sheets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tools/lib/ImageWriter.h"

namespace gendata {
bool SettingsArtFrame(const char* sheet, int frame, tools::RgbaImage& art, int& x, int& y);
}  // namespace gendata

namespace {

using tools::RgbaImage;

uint32_t Mix(uint32_t a, uint32_t b, int t)
{
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const int ca = (int)((a >> s) & 255), cb = (int)((b >> s) & 255);
        out |= (uint32_t)((ca * (255 - t) + cb * t) / 255) << s;
    }
    return out;
}

bool InsideRounded(int x, int y, int w, int h, int r)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// A rounded plate with a vertical gradient and a rim.
RgbaImage Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, int r)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InsideRounded(x, y, w, h, r))
                continue;
            const bool edge = !InsideRounded(x - 2, y - 2, w - 4, h - 4, std::max(0, r - 2));
            img.Set(x, y, edge ? rim : Mix(top, bottom, y * 255 / std::max(1, h - 1)));
        }
    return img;
}

void Disc(RgbaImage& img, float cx, float cy, float r, uint32_t c)
{
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r)
                img.Set(x, y, c);
}

// Two tabs side by side, the chosen one gold.
RgbaImage PageTabs(int lit)
{
    RgbaImage img(242, 42, 0);
    for (int t = 0; t < 2; ++t) {
        const bool on = t == lit;
        const RgbaImage tab = on ? Plate(110, 38, 0xFFFFD860, 0xFFE09010, 0xFFFFFFFF, 10)
                                 : Plate(110, 38, 0xF02A5FB0, 0xF0123A78, 0xFFB8C8E8, 10);
        img.Blit(tab, 10 + 122 * t, 2);
    }
    return img;
}

// A hub item plate: its outer end (the left) carries a gold bar.
RgbaImage ItemPlate(bool lit)
{
    RgbaImage img = lit ? Plate(320, 54, 0xFFFFD860, 0xFFE09010, 0xFFFFFFFF, 14)
                        : Plate(320, 54, 0xF02A5FB0, 0xF0123A78, 0xFFB8C8E8, 14);
    img.FillRect(8, 12, 7, 30, lit ? 0xFFFFFFFF : 0xFFF0C020);
    return img;
}

RgbaImage Sun(int size, uint32_t c)
{
    RgbaImage img(size, size, 0);
    const float m = size / 2.0f;
    for (int k = 0; k < 8; ++k) {
        const float a = k * 3.14159265f / 4;
        for (float t = m * 0.55f; t < m * 0.95f; t += 0.5f)
            Disc(img, m + t * std::cos(a), m + t * std::sin(a), 1.3f, c);
    }
    Disc(img, m, m, m * 0.4f, c);
    return img;
}

RgbaImage Moon(int size)
{
    RgbaImage img(size, size, 0);
    const float m = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d0 = std::hypot(x + 0.5f - m, y + 0.5f - m);
            const float d1 = std::hypot(x + 0.5f - m - size * 0.22f, y + 0.5f - m + size * 0.12f);
            if (d0 <= m * 0.8f && d1 > m * 0.62f)
                img.Set(x, y, 0xFFF0E8B0);
        }
    return img;
}

// A cloud with rain drops or snow flakes under it.
RgbaImage Cloud(int size, bool snow)
{
    RgbaImage img(size, size, 0);
    const float s = (float)size;
    const uint32_t grey = 0xFFD8DCE4;
    Disc(img, s * 0.35f, s * 0.42f, s * 0.18f, grey);
    Disc(img, s * 0.58f, s * 0.34f, s * 0.22f, grey);
    Disc(img, s * 0.76f, s * 0.46f, s * 0.14f, grey);
    img.FillRect((int)(s * 0.2f), (int)(s * 0.44f), (int)(s * 0.62f), (int)(s * 0.14f), grey);
    for (int k = 0; k < 3; ++k) {
        const float x = s * (0.3f + 0.22f * k), y = s * 0.78f;
        if (snow) {
            Disc(img, x, y, s * 0.07f, 0xFFFFFFFF);
        } else {
            for (int t = 0; t < (int)(s * 0.18f); ++t)
                img.Set((int)x - t / 3, (int)(s * 0.66f) + t, 0xFF60A8F0);
        }
    }
    return img;
}

}  // namespace

namespace gendata {

bool SettingsArtFrame(const char* sheet, int frame, RgbaImage& art, int& x, int& y)
{
    x = y = 0;
    if (!sheet)
        return false;
    if (std::strcmp(sheet, "menu_2011\\MenuBG_01") == 0) {
        if (frame != 6 && frame != 7)
            return false;
        art = PageTabs(frame - 6);
        return true;
    }
    if (std::strcmp(sheet, "menu_2011\\Interface") != 0 && std::strcmp(sheet, "Interface") != 0)
        return false;
    switch (frame) {
    case 30:
    case 31:
        art = ItemPlate(frame == 31);
        return true;
    case 38:  // backdrop of the time of day and the weather, stacked
        art = Plate(40, 62, 0xC0102040, 0xC0081020, 0xFF8070C0, 8);
        x = -6;
        y = -4;
        return true;
    case 33:
        art = Sun(26, 0xFFFFD040);
        return true;
    case 32:
        art = Moon(26);
        return true;
    case 16:
        art = Sun(26, 0xFFFFB020);
        return true;
    case 17:
    case 18:
        art = Cloud(26, frame == 17);
        return true;
    default:
        return false;
    }
}

}  // namespace gendata
