// Sample data of the front end: the title band, item plates, page and exit
// buttons of the title and play menus, the game-mode plates, the community
// button, the popup's buttons and header, and the "Twitter.gtx" picture.
#include "tools/gendata/gen_art_front.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/gendata/GenContext.h"

namespace gendata {

namespace {

using tools::RgbaImage;

std::u32string U32(const char* s)
{
    std::u32string o;
    for (; *s; ++s)
        o.push_back((char32_t)(unsigned char)*s);
    return o;
}

uint32_t Mix(uint32_t a, uint32_t b, int t)  // t 0..255
{
    auto ch = [&](int s) { return (uint32_t)((((a >> s) & 255) * (255 - t) + ((b >> s) & 255) * t) / 255); };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

bool Inside(int x, int y, int w, int h, int r)
{
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A rounded plate shaded from `top` to `bottom` with a border.
RgbaImage Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t border, int radius = 10, int edge = 2)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!Inside(x, y, w, h, radius))
                continue;
            const bool rim = !Inside(x, y, w, h, radius + edge) || x < edge || y < edge || x >= w - edge ||
                             y >= h - edge || !Inside(x - edge, y - edge, w - 2 * edge, h - 2 * edge, radius);
            img.Set(x, y, rim ? border : Mix(top, bottom, y * 255 / std::max(1, h - 1)));
        }
    return img;
}

// A filled triangle pointing right (or left), w x h, at (x, y).
void Triangle(RgbaImage& img, int x, int y, int w, int h, uint32_t c, bool left)
{
    for (int yy = 0; yy < h; ++yy) {
        const int half = h / 2;
        const int span = w * (half - std::abs(yy - half)) / std::max(1, half);
        for (int xx = 0; xx < span; ++xx)
            img.Set(left ? x + w - 1 - xx : x + xx, y + yy, c);
    }
}

void Ring(RgbaImage& img, int cx, int cy, float r, float width, uint32_t c, float gapFrom = 9, float gapTo = 9)
{
    for (int y = (int)(cy - r - 2); y <= cy + r + 2; ++y)
        for (int x = (int)(cx - r - 2); x <= cx + r + 2; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > r || d < r - width)
                continue;
            const float a = std::atan2((float)(x - cx), (float)(cy - y));  // 0 at the top
            if (a > gapFrom && a < gapTo)
                continue;
            img.Set(x, y, c);
        }
}

void Centred(tools::TextRenderer& tr, RgbaImage& img, const char* text, int cx, int baseline, int px, uint32_t c)
{
    tr.Draw(img, cx - tr.Width(U32(text), px) / 2, baseline, U32(text), px, c);
}

// The football of the title band.
RgbaImage Ball(int d)
{
    RgbaImage img(d, d, 0);
    const float r = d / 2.0f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float q = std::hypot(dx, dy);
            if (q > r)
                continue;
            // Dark patches on a pentagon-like grid, shaded towards the edge.
            const float a = std::atan2(dy, dx) * 5.0f / 6.2831853f;
            const bool patch = q < r * 0.28f || (q > r * 0.62f && q < r * 0.9f && ((int)std::floor(a + 10.5f) % 2) == 0);
            const int shade = (int)(60 * q / r);
            const uint32_t base = patch ? 0xFF202020 : 0xFFF4F4F4;
            img.Set(x, y, Mix(base, 0xFF606060, std::min(255, shade)));
        }
    return img;
}

const uint32_t kGold = 0xFFF0C020, kWhite = 0xFFFFFFFF;

bool MenuBGFrame(int frame, tools::TextRenderer& tr, RgbaImage& art, int& x, int& y)
{
    switch (frame) {
    case 1:  // the news ticker's band along the bottom edge
        art = RgbaImage(854, 42, 0xE0081830);
        art.FillRect(0, 0, 854, 2, kGold);
        x = 0;
        y = 435;
        return true;
    case 21: {  // the title bar behind a screen's title
        art = Plate(620, 44, 0xF0123A78, 0xF00B2A5C, 0xFF3A6AB0, 0, 0);
        art.FillRect(0, 41, 620, 3, kGold);
        x = 0;
        y = 0;
        return true;
    }
    case 3:  // a thin rule under the title bar (the lists draw it 90 px right)
        art = RgbaImage(944, 2, 0x80F0C020);
        x = -90;
        y = 48;
        return true;
    case 4:  // list item plate, plain
    case 5:  // list item plate, lit
        art = frame == 4 ? Plate(480, 50, 0xF02A5FB0, 0xF0123A78, 0xFFB8C8E8, 12)
                         : Plate(480, 50, 0xFFFFD860, 0xFFE09010, kWhite, 12);
        x = 53;
        y = 0;
        return true;
    case 17:  // page arrow, lit
    case 18:  // page arrow
        art = frame == 18 ? Plate(100, 60, 0xF02A5FB0, 0xF0123A78, 0xFFB8C8E8, 14)
                          : Plate(100, 60, 0xFFFFD860, 0xFFE09010, kWhite, 14);
        Triangle(art, 36, 12, 30, 36, kWhite, false);
        return (x = 0, y = 0, true);
    case 56:  // exit button, lit
    case 57:  // exit button
        art = frame == 57 ? Plate(100, 60, 0xF0B03030, 0xF0701818, 0xFFF0C0C0, 14)
                          : Plate(100, 60, 0xFFFF7050, 0xFFD03020, kWhite, 14);
        // A power sign: a ring open at the top and a bar through the gap.
        Ring(art, 50, 32, 17, 4, kWhite, -0.6f, 0.6f);
        art.FillRect(48, 10, 5, 20, kWhite);
        return (x = 0, y = 0, true);
    case 58: {  // the title band's picture
        art = RgbaImage(144, 400, 0);
        for (int yy = 0; yy < 400; ++yy)
            for (int xx = 0; xx < 144; ++xx)
                art.Set(xx, yy, Mix(0xFF102E66, 0xFF000000, yy * 255 / 399));
        art.FillRect(140, 0, 4, 400, kGold);
        art.Blit(Ball(88), 26, 30);
        Centred(tr, art, "TOL", 70, 180, 40, kWhite);
        Centred(tr, art, "VANE", 70, 225, 40, kWhite);
        Centred(tr, art, "2011", 70, 285, 44, kGold);
        Centred(tr, art, "FOOTBALL", 70, 340, 18, 0xFFB8C8E8);
        x = 0;
        y = 55;
        return true;
    }
    default:
        return false;
    }
}

// Icons of the game-mode panel, 40 x 40: challenge progress, replays, trophies.
RgbaImage Icon(int kind)
{
    RgbaImage img(40, 40, 0);
    if (kind == 0) {  // a progress ring, half full
        Ring(img, 20, 20, 18, 6, 0x80FFFFFF);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (std::hypot(x - 20.0f, y - 20.0f) <= 18 && std::hypot(x - 20.0f, y - 20.0f) >= 12 && x >= 20)
                    img.Set(x, y, kGold);
    } else if (kind == 1) {  // a play sign in a circle
        Ring(img, 20, 20, 18, 3, kWhite);
        Triangle(img, 15, 10, 16, 20, kWhite, false);
    } else {  // a cup on a base
        for (int y = 4; y < 24; ++y) {
            const int half = 14 - (y - 4) / 3;
            img.FillRect(20 - half, y, 2 * half, 1, kGold);
        }
        Ring(img, 6, 11, 6, 2, kGold);
        Ring(img, 34, 11, 6, 2, kGold);
        img.FillRect(18, 24, 4, 8, kGold);
        img.FillRect(11, 32, 18, 5, kGold);
    }
    return img;
}

bool ReplaySheetFrame(int frame, RgbaImage& art, int& x, int& y)
{
    x = 0;
    y = 0;
    switch (frame) {
    case 49:  // a number box
        art = Plate(110, 44, 0xF0101828, 0xF0182848, 0xFF8090B0, 8);
        return true;
    case 54:
    case 75: {  // the panel: three sections, each with its icon
        art = Plate(142, 318, 0xC0102040, 0xC0081020, 0xFFB8C8E8, 12);
        for (int k = 0; k < 3; ++k) {
            art.Blit(Icon(k), 51, 8 + 106 * k);
            if (k > 0)
                art.FillRect(12, 106 * k, 118, 2, 0x80B8C8E8);
        }
        return true;
    }
    default:
        return false;
    }
}

bool MenuBG01Frame(int frame, tools::TextRenderer&, RgbaImage& art, int& x, int& y)
{
    x = 0;
    y = 0;
    switch (frame) {
    case 8:  // popup answer
        art = Plate(138, 58, 0xF02A5FB0, 0xF0123A78, 0xFFB8C8E8, 12);
        return true;
    case 9:  // popup answer, lit
        art = Plate(138, 58, 0xFFFFD860, 0xFFE09010, kWhite, 12);
        return true;
    case 20:  // popup header strip
        art = Plate(392, 46, 0xFF3A2A70, 0xFF533D85, 0xFF8070C0, 6);
        return true;
    default:
        return false;
    }
}

bool InterfaceFrame(int frame, tools::TextRenderer& tr, RgbaImage& art, int& x, int& y)
{
    switch (frame) {
    case 14:  // game-mode plate
    case 15:  // game-mode plate, lit
        art = frame == 14 ? Plate(300, 56, 0xF0287A50, 0xF0104A30, 0xFFB8E8C8, 14)
                          : Plate(300, 56, 0xFFFFD860, 0xFFE09010, kWhite, 14);
        // A tab on the outer side of the plate.
        art.FillRect(6, 14, 6, 28, frame == 14 ? kGold : kWhite);
        x = 0;
        y = 15;
        return true;
    case 65:  // community button
    case 66:  // community button, pressed
        art = frame == 65 ? Plate(130, 46, 0xFF6A3AB0, 0xFF3A1A70, 0xFFD0C0F0, 12)
                          : Plate(130, 46, 0xFFB080F0, 0xFF7040B0, kWhite, 12);
        Centred(tr, art, "ZORVU", 65, 31, 22, kWhite);
        x = 0;
        y = 0;
        return true;
    default:
        return false;
    }
}

bool GenFrontArt(GenContext& ctx)
{
    tools::TextRenderer tr;
    if (!tr.Ok()) {
        std::fprintf(stderr, "gen front art: no font\n");
        return false;
    }
    // The web-page item of the title: a 140 x 42 picture in a 256 x 64 texture.
    RgbaImage img(256, 64, 0);
    img.Blit(Plate(140, 42, 0xFF4AB0F0, 0xFF1A80C8, kWhite, 10), 0, 0);
    // A small bird: a round body, a head and a tail.
    for (int yy = 0; yy < 42; ++yy)
        for (int xx = 0; xx < 140; ++xx) {
            const float b = std::hypot((xx - 26) / 11.0f, (yy - 23) / 8.0f);
            const float h = std::hypot(xx - 35.0f, yy - 15.0f) / 5.0f;
            if (b <= 1.0f || h <= 1.0f)
                img.Set(xx, yy, kWhite);
        }
    Triangle(img, 10, 14, 10, 10, kWhite, true);
    Centred(tr, img, "@tolvane", 88, 28, 18, kWhite);
    ctx.res.Add("Twitter.gtx", tools::WriteGtx(img, tools::kGtxRgba8888, true));
    return true;
}

gendata::StepRegistrar reg("front art", 210, GenFrontArt);

}  // namespace

bool FrontArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, RgbaImage& art, int& x, int& y)
{
    if (!sheet)
        return false;
    if (std::strcmp(sheet, "menu_2011\\MenuBG") == 0)
        return MenuBGFrame(frame, tr, art, x, y);
    if (std::strcmp(sheet, "menu_2011\\Interface_Replay") == 0)
        return ReplaySheetFrame(frame, art, x, y);
    if (std::strcmp(sheet, "menu_2011\\MenuBG_01") == 0)
        return MenuBG01Frame(frame, tr, art, x, y);
    if (std::strcmp(sheet, "menu_2011\\Interface") == 0 || std::strcmp(sheet, "Interface") == 0)
        return InterfaceFrame(frame, tr, art, x, y);
    return false;
}

void FrontMenuBGAnims(std::vector<tools::SpriteAnim>& anims)
{
    if (anims.size() < 12)
        anims.resize(12);
    // The chosen item flashes: lit, plain, lit, plain.
    anims[0].aframes = {{5, 3, 0, 0, 0}, {4, 3, 0, 0, 0}, {5, 3, 0, 0, 0}, {4, 3, 0, 0, 0}};
    // The title band slides in from the left, idles, and slides out.
    anims[9].aframes = {{58, 2, -144, 0, 0}, {58, 2, -108, 0, 0}, {58, 2, -72, 0, 0},
                        {58, 2, -36, 0, 0},  {58, 2, -12, 0, 0},  {58, 2, 0, 0, 0}};
    anims[10].aframes = {{58, 30, 0, 0, 0}, {58, 30, 0, 0, 0}};
    anims[11].aframes = {{58, 2, -12, 0, 0}, {58, 2, -48, 0, 0}, {58, 2, -96, 0, 0}, {58, 2, -144, 0, 0}};
    // The title bar's pulsing arrow (animation 8, played in slot 5) stays
    // left of the title, which starts at x 19: the 22-pixel arrow pulses
    // between x -8 and -4.
    for (tools::SpriteAFrame& af : anims[8].aframes)
        af.x -= 8;
}

}  // namespace gendata
