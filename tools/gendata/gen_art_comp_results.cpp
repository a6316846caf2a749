// Sample art of the season trophies screen: the cup picture sheet
// "Interface_Cups" (menu sprite 6), frames 0-24, one cup per competition
// trophy (0-16) and per award (17-24), each a large cup in its own colour
// with the frame's number on the base.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace {

using tools::RgbaImage;

const int kCupFrames = 25;
const int kCupW = 200, kCupH = 170;

uint32_t Shade(uint32_t c, int d)
{
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void Box(RgbaImage& img, int x0, int y0, int w, int h, uint32_t c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.Set(x, y, c);
}

// A cup filling the frame: bowl, handles, stem and a two-step base.
RgbaImage Cup(tools::TextRenderer& tr, int frame)
{
    static const uint32_t kMetals[] = {0xFFF3C300, 0xFFD8D8D8, 0xFFCD7F32, 0xFFE0B040, 0xFFB0C4DE};
    const uint32_t metal = frame >= 17 ? 0xFFE8E8F0 : kMetals[frame % 5];
    RgbaImage img(kCupW, kCupH, 0);
    const int cx = kCupW / 2, top = 6, bowlR = 52 + (frame % 3) * 4;
    for (int y = 0; y < bowlR; ++y) {
        const int half = (int)std::sqrt((double)(bowlR * bowlR - y * y));
        for (int x = -half; x <= half; ++x)
            img.Set(cx + x, top + y, Shade(metal, 35 - 70 * std::abs(x) / std::max(1, half)));
    }
    for (int s = -1; s <= 1; s += 2)
        for (int a = 0; a < 60; ++a) {
            const double t = a * 3.14159 / 59;
            const int hx = cx + s * (bowlR + (int)(18 * std::sin(t)));
            const int hy = top + (int)(bowlR * 0.75 * a / 59);
            for (int w = 0; w < 4; ++w)
                img.Set(hx - s * w, hy, metal);
        }
    Box(img, cx - 8, top + bowlR, 16, 34, Shade(metal, -25));
    Box(img, cx - 42, top + bowlR + 34, 84, 16, Shade(metal, -45));
    Box(img, cx - 54, top + bowlR + 50, 108, 22, 0xFF3A2A1A);
    char label[8];
    std::snprintf(label, sizeof label, "%d", frame);
    tr.Centred(img, label, cx, top + bowlR + 61, 16, 0xFFFFFFFF);
    return img;
}

bool GenArtCompResults(gendata::GenContext& ctx)
{
    tools::TextRenderer tr;
    if (!tr.Ok()) {
        std::fprintf(stderr, "gen art competition results: no DejaVu font\n");
        return false;
    }
    // Five cups a row on a 1024-pixel sheet.
    const int perRow = 5;
    const int rows = (kCupFrames + perRow - 1) / perRow;
    int h = 1;
    while (h < rows * (kCupH + 1))
        h <<= 1;
    RgbaImage atlas(1024, h, 0);
    tools::SpriteLayout layout;
    for (int i = 0; i < kCupFrames; ++i) {
        const RgbaImage art = Cup(tr, i);
        const int x0 = (i % perRow) * (kCupW + 1), y0 = (i / perRow) * (kCupH + 1);
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x)
                atlas.Set(x0 + x, y0 + y, art.Get(x, y));
        layout.modules.push_back({x0, y0, art.width, art.height});
        tools::SpriteFrame f;
        f.fmodules.push_back({i, 0, 0, 0, false});
        f.rx = 0;
        f.ry = 0;
        f.rw = art.width;
        f.rh = art.height;
        f.cl = 0;
        f.ct = 0;
        f.cr = 127;
        f.cb = 127;
        layout.frames.push_back(f);
    }
    ctx.res.Add("Interface_Cups.bsprite", tools::WriteBsprite(layout));
    // The GL canvas samples the image's top row at v = 1: bottom row first.
    ctx.res.Add("Interface_Cups.gtx", tools::WriteGtx(atlas, tools::kGtxRgba8888, true));
    return true;
}

gendata::StepRegistrar reg("art_comp_results", 211, GenArtCompResults);

}  // namespace
