// Sample art of the team, stadium and kit selection screens:
// - the ability chart's border texture "pvr\\border.pvr";
// - the stadium thumbnails in "Stadium_MEA.pvr", "Stadium_01_MEA.pvr" and
//   "Stadium_02.pvr" (the hub's regions; the random stadium's picture and the
//   picture of stadiums without a thumbnail also in "Stadium_02.pvr");
// - the shirt meshes "Strip.mesh" and "Strip_New.mesh", mapped onto the kit
//   texture layout (tools/lib/KitLayout.h), and the boots "Texture_Shoe1/2";
// - their frames of the interface sheet: side labels, stars, the chart
//   backdrop, plates and the kit screen's emblem and spotlights.
#include "tools/gendata/gen_art_kick_a.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/KitLayout.h"
#include "tools/lib/M3dfWriter.h"

namespace {

using tools::RgbaImage;
using tools::TextRenderer;
namespace m3df = tools::m3df;
namespace kit = tools::kit;

std::u32string U32(const char* s)
{
    std::u32string o;
    for (; *s; ++s)
        o.push_back((char32_t)(unsigned char)*s);
    return o;
}

uint32_t Shade(uint32_t c, int d)
{
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        return (uint32_t)std::clamp((int)(((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t + 0.5f), 0, 255);
    };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A rounded plate with a vertical gradient and a border.
RgbaImage Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t border, int radius)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = std::max({radius - x, x - (w - 1 - radius), 0});
            const int dy = std::max({radius - y, y - (h - 1 - radius), 0});
            const int d2 = dx * dx + dy * dy;
            if (d2 > radius * radius)
                continue;
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || d2 > (radius - 2) * (radius - 2);
            img.Set(x, y, edge ? border : Mix(top, bottom, (float)y / std::max(1, h - 1)));
        }
    return img;
}

void CentredText(TextRenderer& tr, RgbaImage& img, const char* text, int cx, int baseline, int px, uint32_t c)
{
    tr.Draw(img, cx - tr.Width(U32(text), px) / 2, baseline, U32(text), px, c);
}

RgbaImage Star(int d, uint32_t fill, uint32_t line, bool filled)
{
    RgbaImage img(d, d, 0);
    const double cx = d / 2.0, cy = d / 2.0 + d * 0.04, ro = d * 0.48, ri = ro * 0.42;
    double px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const double a = -1.5707963 + k * 3.14159265 / 5;
        const double r = k % 2 ? ri : ro;
        px[k] = cx + r * std::cos(a);
        py[k] = cy + r * std::sin(a);
    }
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const double sx = x + 0.5, sy = y + 0.5;
            bool in = false;
            double best = 1e9;
            for (int i = 0, j = 9; i < 10; j = i++) {
                if ((py[i] > sy) != (py[j] > sy) && sx < (px[j] - px[i]) * (sy - py[i]) / (py[j] - py[i]) + px[i])
                    in = !in;
                const double ex = px[j] - px[i], ey = py[j] - py[i];
                const double t = std::clamp(((sx - px[i]) * ex + (sy - py[i]) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                best = std::min(best, std::hypot(sx - px[i] - t * ex, sy - py[i] - t * ey));
            }
            if (best < 1.2)
                img.Set(x, y, line);
            else if (in && filled)
                img.Set(x, y, fill);
        }
    return img;
}

// ------------------------------------------------------------ interface frames

// Side labels: home and away in English, French, German, Italian, Spanish
// (frames 51/52, 53/54, 59/60, 55/56, 57/58) and the sixth language (168/169).
struct SideLabel {
    int frame;
    const char* text;
    bool right;
};
const SideLabel kSideLabels[] = {
    {51, "HOME", false},  {52, "AWAY", true},    {53, "DOMICILE", false}, {54, "EXTÉRIEUR", true},
    {59, "HEIM", false},  {60, "GAST", true},    {55, "CASA", false},     {56, "OSPITI", true},
    {57, "LOCAL", false}, {58, "VISITANTE", true}, {168, "HOME", false},  {169, "AWAY", true},
};

std::u32string Utf8(const char* s)
{
    std::u32string o;
    for (const unsigned char* p = (const unsigned char*)s; *p;) {
        if (*p < 0x80) {
            o.push_back(*p++);
        } else if ((*p & 0xE0) == 0xC0 && p[1]) {
            o.push_back((char32_t)((*p & 0x1F) << 6 | (p[1] & 0x3F)));
            p += 2;
        } else {
            ++p;
        }
    }
    return o;
}

RgbaImage SideLabelArt(TextRenderer& tr, const char* text, bool right)
{
    const std::u32string t = Utf8(text);
    const int w = std::max(64, tr.Width(t, 13) + 16);
    RgbaImage img = Plate(w, 22, right ? 0xFFB03030 : 0xFF2F6FD0, right ? 0xFF701818 : 0xFF173F80, 0xFFFFFFFF, 6);
    tr.Draw(img, (w - tr.Width(t, 13)) / 2, 16, t, 13, 0xFFFFFFFF);
    return img;
}

// The chart's backdrop: the frame octagon of a scale-1.4 chart (R 37,
// D 26) with faint spokes, 120 x 74 with its centre at (60, 36).
RgbaImage ChartBackdrop()
{
    RgbaImage img(120, 74, 0);
    const int cx = 60, cy = 36, R = 37, D = 26;
    const int vx[9] = {-D, 0, D, R, D, 0, -D, -R, -D};
    const int vy[9] = {-D, -R, -D, 0, D, R, D, 0, -D};
    // Filled octagon (even-odd test) in a dark translucent blue.
    for (int y = 0; y < 74; ++y)
        for (int x = 0; x < 120; ++x) {
            const double sx = x - cx + 0.5, sy = y - cy + 0.5;
            bool in = false;
            for (int i = 0, j = 7; i < 8; j = i++)
                if ((vy[i] > sy) != (vy[j] > sy) && sx < (double)(vx[j] - vx[i]) * (sy - vy[i]) / (vy[j] - vy[i]) + vx[i])
                    in = !in;
            if (in)
                img.Set(x, y, 0xA0102040);
        }
    auto line = [&](int x0, int y0, int x1, int y1, uint32_t c) {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int k = 0; k <= n; ++k)
            img.Blend(cx + x0 + (x1 - x0) * k / std::max(1, n), cy + y0 + (y1 - y0) * k / std::max(1, n), c);
    };
    for (int k = 0; k < 8; ++k) {
        line(vx[k], vy[k], vx[k + 1], vy[k + 1], 0xFFB0C0E0);
        line(0, 0, vx[k], vy[k], 0x60B0C0E0);
        // The inner ring at half size.
        line(vx[k] / 2, vy[k] / 2, vx[k + 1] / 2, vy[k + 1] / 2, 0x60B0C0E0);
    }
    return img;
}

// A spotlight cone under a shirt: bright at the top, fading downwards.
RgbaImage Spotlight()
{
    RgbaImage img(90, 150, 0);
    for (int y = 0; y < 150; ++y) {
        const float t = (float)y / 149.0f;
        const int half = 10 + (int)(35 * t);
        const uint32_t a = (uint32_t)(90 * (1.0f - t));
        for (int x = 45 - half; x < 45 + half; ++x)
            img.Set(x, y, (a << 24) | 0xFFF4C0);
    }
    return img;
}

}  // namespace

namespace gendata {

bool SetupInterfaceFrame(int frame, TextRenderer& tr, RgbaImage& art, int& x, int& y)
{
    x = 0;
    y = 0;
    for (const SideLabel& l : kSideLabels)
        if (l.frame == frame) {
            art = SideLabelArt(tr, l.text, l.right);
            // The right label is drawn at its right end.
            if (l.right)
                x = -art.width;
            return true;
        }
    switch (frame) {
    case 8:  // chart backdrop, centred 60 pixels right of its drawing point - 23
        art = ChartBackdrop();
        x = -23;
        return true;
    case 9:   // the chosen one of the kit screen's four dots
    case 10:  // the others
        art = RgbaImage(16, 16, 0);
        for (int yy = 0; yy < 16; ++yy)
            for (int xx = 0; xx < 16; ++xx) {
                const float r = std::hypot(xx - 7.5f, yy - 7.5f);
                if (r <= 7.5f)
                    art.Set(xx, yy, frame == 9 ? (r > 6.0f ? 0xFFFFFFFF : 0xFFFFC020)
                                               : (r > 5.5f ? 0xFFB0B8C8 : 0x60101828));
            }
        x = -8;
        y = -8;
        return true;
    case 11:  // star of the rating
        art = Star(16, 0xFFFFD040, 0xFF8A6010, true);
        return true;
    case 13:  // star not reached
        art = Star(16, 0, 0xFF6A7080, false);
        return true;
    case 19:  // band behind a heading line, running off the right edge
        art = Plate(880, 34, 0xFF4A3A8A, 0xFF2A1E5A, 0xFFB0A0E0, 8);
        return true;
    case 37: {  // the flag page's side tab
        art = RgbaImage(22, 170, 0);
        for (int yy = 0; yy < 170; ++yy)
            for (int xx = 0; xx < 22; ++xx)
                art.Set(xx, yy, xx < 2 ? 0xC0533D85 : 0x50533D85);
        return true;
    }
    case 34: {  // the kit screen's "VS" emblem
        art = Plate(64, 44, 0xFFFFD860, 0xFFE09010, 0xFFFFFFFF, 12);
        CentredText(tr, art, "VS", 32, 30, 22, 0xFF3A1A00);
        return true;
    }
    case 36:  // spotlight under a shirt, its top centre at the drawing point
        art = Spotlight();
        x = -45;
        return true;
    default:
        return false;
    }
}

}  // namespace gendata

namespace {

// ------------------------------------------------------------ stadium thumbnails

struct StadiumLook {
    const char* name;
    uint32_t stand, roof, sky;
};
const StadiumLook kStadiums[16] = {
    {"OAKRIDGE PARK", 0xFFB02828, 0xFFD8D8E0, 0xFF6AA8E8},   {"RIVERSIDE ARENA", 0xFF2850B0, 0xFFC0C8D8, 0xFF80B8F0},
    {"ESTADIO DEL SOL", 0xFFE0A020, 0xFFF0F0F0, 0xFF58A0F0}, {"JORDI", 0xFF803090, 0xFFD0D0D8, 0xFF4A90E0},
    {"CATALONIA", 0xFF2060A0, 0xFFB8B8C8, 0xFF70A8E0},       {"STADIO AURORA", 0xFF1A8A50, 0xFFE0E0E0, 0xFF60A0E0},
    {"NORDWALL ARENA", 0xFFC03020, 0xFF909098, 0xFF8AB0D0},  {"STADE DES PINS", 0xFF3050C0, 0xFFE8E8F0, 0xFF78B4EC},
    {"CRYSTAL DOME", 0xFF606070, 0xFFB0E0F0, 0xFF5088C8},    {"HARBOUR GROUND", 0xFF208080, 0xFFD0D0D0, 0xFF70B0E0},
    {"VALE STADIUM", 0xFF8A2020, 0xFFC8C8C8, 0xFF84B8E8},    {"KINGSGATE", 0xFF202060, 0xFFE0D090, 0xFF6098D8},
    {"MILLFIELD", 0xFF707070, 0xFFB0B0B0, 0xFF90A8C0},       {"TOLVANE ARENA", 0xFF1E4E9A, 0xFFF0C020, 0xFF4C8CDC},
    {"CAPITAL STADIUM", 0xFFD05010, 0xFFE0E0E8, 0xFF68A4E4}, {"PORT SAINT-AUBIN", 0xFF1A7040, 0xFFD8D8D8, 0xFF7CB0E4},
};

// Atlas (0 "Stadium_MEA", 1 "Stadium_01_MEA", 2 "Stadium_02") and region of
// each stadium's thumbnail (the hub's table).
struct Region {
    int atlas, x, y, w, h;
};
const Region kRegions[16] = {
    {0, 253, 0, 253, 172}, {2, 0, 0, 253, 170},     {1, 253, 0, 253, 170},   {0, 0, 172, 253, 172},
    {1, 253, 172, 253, 170}, {2, 253, 0, 253, 170},  {1, 0, 342, 253, 170},   {1, 253, 342, 253, 170},
    {-1, 0, 0, 0, 0},      {1, 0, 0, 253, 170},     {0, 253, 172, 253, 172}, {0, 0, 342, 253, 170},
    {-1, 0, 0, 0, 0},      {0, 253, 342, 253, 170}, {1, 0, 172, 253, 170},   {0, 0, 0, 253, 172},
};

// A stadium seen from the stands: sky, the far stand with its roof and
// floodlights, the pitch with its markings, the name on a band.
RgbaImage StadiumPicture(TextRenderer& tr, int w, int h, const StadiumLook& s, bool night)
{
    RgbaImage img(w, h, 0xFF000000);
    const int horizon = h * 30 / 100, standTop = h * 12 / 100, pitchTop = h * 42 / 100;
    const uint32_t sky = night ? 0xFF0A1430 : s.sky;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c;
            if (y < standTop) {
                c = Mix(Shade(sky, 30), sky, (float)y / standTop);
            } else if (y < standTop + 6) {
                c = s.roof;
            } else if (y < pitchTop) {
                // Rows of seats with a few spectators' dots.
                c = ((y - standTop) / 5) % 2 ? s.stand : Shade(s.stand, -35);
                if (((x * 7 + y * 13) % 11) == 0)
                    c = Shade(c, 60);
            } else {
                const int stripe = ((x + (y - pitchTop) * 2) / 28) % 2;
                c = stripe ? 0xFF2E8B3A : 0xFF37A045;
            }
            img.Set(x, y, c);
        }
    (void)horizon;
    // Pitch lines: the near touch line, the halfway line and the centre circle.
    const int lineY = h - 12;
    img.FillRect(0, pitchTop + 6, w, 2, 0xFFF0F0F0);
    img.FillRect(0, lineY, w, 2, 0xFFF0F0F0);
    img.FillRect(w / 2 - 1, pitchTop + 6, 2, lineY - pitchTop - 6, 0xFFF0F0F0);
    const int cy = (pitchTop + 6 + lineY) / 2, rx = w / 7, ry = (lineY - pitchTop) / 4;
    for (int a = 0; a < 720; ++a) {
        const double t = a * 3.14159265 / 360;
        img.Set(w / 2 + (int)(rx * std::cos(t)), cy + (int)(ry * std::sin(t)), 0xFFF0F0F0);
    }
    // Floodlight masts.
    for (int m : {w / 8, w - w / 8}) {
        img.FillRect(m - 1, 2, 3, standTop + 10, 0xFF909090);
        img.FillRect(m - 8, 0, 17, 6, 0xFFFFF4C0);
    }
    // The name on a dark band along the bottom.
    img.FillRect(0, h - 30, w, 20, 0xB0000000);
    CentredText(tr, img, s.name, w / 2, h - 15, 13, 0xFFFFFFFF);
    return img;
}

RgbaImage RandomStadiumPicture(TextRenderer& tr, int w, int h)
{
    RgbaImage img(w, h, 0xFF101828);
    // A mosaic of small stadium pieces behind a big question mark.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const StadiumLook& s = kStadiums[((x / 48) + (y / 43) * 3) % 16];
            img.Set(x, y, ((x / 48 + y / 43) % 2) ? Shade(s.stand, -40) : Shade(s.sky, -50));
        }
    RgbaImage mark = Plate(150, 150, 0xFFFFD860, 0xFFE09010, 0xFFFFFFFF, 75);
    CentredText(tr, mark, "?", 75, 112, 110, 0xFF3A1A00);
    img.Blit(mark, w / 2 - 75, h / 2 - 85);
    img.FillRect(0, h - 34, w, 24, 0xB0000000);
    CentredText(tr, img, "RANDOM STADIUM", w / 2, h - 16, 16, 0xFFFFFFFF);
    return img;
}

// The GL canvas samples a texture whose top row lies at v = 1: the rows are
// stored bottom first.
RgbaImage BottomUp(const RgbaImage& img)
{
    RgbaImage out(img.width, img.height, 0);
    const size_t row = (size_t)img.width * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&out.px[(size_t)y * row], &img.px[(size_t)(img.height - 1 - y) * row], row);
    return out;
}

bool AddPvr(gendata::GenContext& ctx, const char* name, const RgbaImage& img, bool alpha)
{
    const std::vector<uint8_t> pvr = tools::WritePvr(img, false, alpha);
    if (pvr.empty()) {
        std::fprintf(stderr, "gen art kick_a: cannot encode %s\n", name);
        return false;
    }
    ctx.res.Add(name, pvr);
    return true;
}

// The random stadium's picture and the picture of stadiums without a
// thumbnail of their own, in the free part of "Stadium_02.pvr".
const int kRandomX = 512, kRandomY = 0, kRandomW = 379, kRandomH = 258;
const int kPlainX = 512, kPlainY = 261, kPlainW = 253, kPlainH = 172;

bool StadiumAtlases(gendata::GenContext& ctx, TextRenderer& tr)
{
    static const char* const kNames[3] = {"Stadium_MEA.pvr", "Stadium_01_MEA.pvr", "Stadium_02.pvr"};
    RgbaImage atlas[3] = {RgbaImage(512, 512, 0xFF000000), RgbaImage(512, 512, 0xFF000000),
                          RgbaImage(1024, 1024, 0xFF000000)};
    for (int id = 0; id < 16; ++id) {
        const Region& r = kRegions[id];
        if (r.atlas < 0)
            continue;
        atlas[r.atlas].Blit(StadiumPicture(tr, r.w, r.h, kStadiums[id], id == 8 || id == 11), r.x, r.y);
    }
    atlas[2].Blit(RandomStadiumPicture(tr, kRandomW, kRandomH), kRandomX, kRandomY);
    StadiumLook plain = {"", 0xFF505860, 0xFFA0A0A0, 0xFF7090B0};
    atlas[2].Blit(StadiumPicture(tr, kPlainW, kPlainH, plain, false), kPlainX, kPlainY);
    for (int i = 0; i < 3; ++i) {
        // Another step may already have written the hub's thumbnails.
        if (ctx.res.Has(kNames[i]) && i < 2)
            continue;
        if (!AddPvr(ctx, kNames[i], BottomUp(atlas[i]), false))
            return false;
    }
    return true;
}

// ------------------------------------------------------------ chart border

// Texture coordinate (1, 0) lies at the chart's centre and the edge v = 1 on
// the polygon: the fill grows brighter and more opaque towards its rim.
RgbaImage BorderTexture()
{
    const int n = 64;
    RgbaImage img(n, n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = (float)y / (n - 1);
            const uint32_t a = (uint32_t)(110 + 145 * v * v);
            const uint32_t c = v > 0.9f ? 0xFFFFFF : 0xE8E8E8;
            img.Set(x, y, (a << 24) | c);
        }
    return img;
}

// ------------------------------------------------------------ shirt meshes

struct MeshBuilder {
    m3df::Mesh m;
    void Quad(const float p[4][3], const float n[3], const kit::Rect& r, bool flipU)
    {
        const uint16_t base = (uint16_t)m.vertices.size();
        const float u0 = (flipU ? r.x1 : r.x0) / 256.0f, u1 = (flipU ? r.x0 : r.x1) / 256.0f;
        const float v0 = r.y0 / 256.0f, v1 = r.y1 / 256.0f;
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i) {
            m3df::Vertex v;
            std::memcpy(v.pos, p[i], sizeof v.pos);
            std::memcpy(v.normal, n, sizeof v.normal);
            v.uv[0] = uv[i][0];
            v.uv[1] = uv[i][1];
            m.vertices.push_back(v);
        }
        m.indices.insert(m.indices.end(), {base, (uint16_t)(base + 2), (uint16_t)(base + 1), base,
                                           (uint16_t)(base + 3), (uint16_t)(base + 2)});
    }
};

// A shirt over shorts, standing on its origin: the front faces +z. Model
// units (the screen scales it by 13). `wide` gives the second shirt a
// broader cut with longer sleeves.
m3df::Mesh StripMesh(bool wide)
{
    MeshBuilder b;
    b.m.name = wide ? "Strip_New" : "Strip";
    b.m.format = m3df::kFmtXYZNT;
    const float base = 0.061f;                       // bottom of the shorts above the origin
    const float shortsH = 0.013f, shirtH = 0.034f;
    const float hw = wide ? 0.0185f : 0.0167f;        // half width of the torso
    const float d = 0.006f;                           // half depth
    const float y0 = base, y1 = base + shortsH, y2 = y1 - 0.004f, y3 = y2 + shirtH;
    const float front[3] = {0, 0, 1}, back[3] = {0, 0, -1}, left[3] = {-1, 0, 0}, right[3] = {1, 0, 0};
    const float up[3] = {0, 1, 0};
    // Shorts: front and back panels, a little narrower than the shirt.
    const float sw = hw * 0.92f;
    {
        const float p[4][3] = {{-sw, y1, d}, {sw, y1, d}, {sw, y0, d}, {-sw, y0, d}};
        b.Quad(p, front, kit::kShortsFront, false);
        const float q[4][3] = {{sw, y1, -d}, {-sw, y1, -d}, {-sw, y0, -d}, {sw, y0, -d}};
        b.Quad(q, back, kit::kShortsBack, false);
    }
    // Torso: front, back and flanks; the shoulders on top.
    {
        const float p[4][3] = {{-hw, y3, d}, {hw, y3, d}, {hw, y2, d}, {-hw, y2, d}};
        b.Quad(p, front, kit::kShirtFront, false);
        const float q[4][3] = {{hw, y3, -d}, {-hw, y3, -d}, {-hw, y2, -d}, {hw, y2, -d}};
        b.Quad(q, back, kit::kShirtBack, false);
        const float l[4][3] = {{-hw, y3, -d}, {-hw, y3, d}, {-hw, y2, d}, {-hw, y2, -d}};
        b.Quad(l, left, kit::kShirtSide, false);
        const float r[4][3] = {{hw, y3, d}, {hw, y3, -d}, {hw, y2, -d}, {hw, y2, d}};
        b.Quad(r, right, kit::kShirtSide, true);
        const float t[4][3] = {{-hw, y3, -d}, {hw, y3, -d}, {hw, y3, d}, {-hw, y3, d}};
        b.Quad(t, up, kit::kShoulder, false);
    }
    // Sleeves: boxes hanging down and out from the shoulders.
    const float sl = wide ? 0.014f : 0.0115f, sh = 0.0105f;
    for (int s = -1; s <= 1; s += 2) {
        const float x0 = s * hw, x1 = s * (hw + sl);
        const float top0 = y3, top1 = y3 - 0.007f;  // the outer end sits lower
        const float bot0 = y3 - sh, bot1 = top1 - sh;
        const kit::Rect half = s < 0 ? kit::Rect{kit::kSleeve.x0, kit::kSleeve.y0, kit::kSleeve.x0 + 50, kit::kSleeve.y1}
                                     : kit::Rect{kit::kSleeve.x0 + 50, kit::kSleeve.y0, kit::kSleeve.x1, kit::kSleeve.y1};
        const float nf[3] = {0, 0, 1}, nb[3] = {0, 0, -1};
        const float f[4][3] = {{x0, top0, d}, {x1, top1, d}, {x1, bot1, d}, {x0, bot0, d}};
        b.Quad(f, nf, half, s < 0);
        const float k[4][3] = {{x1, top1, -d}, {x0, top0, -d}, {x0, bot0, -d}, {x1, bot1, -d}};
        b.Quad(k, nb, half, s > 0);
        const float nt[3] = {0, 1, 0};
        const float t[4][3] = {{x0, top0, -d}, {x1, top1, -d}, {x1, top1, d}, {x0, top0, d}};
        b.Quad(t, nt, kit::kShoulder, false);
        const float nd[3] = {0, -1, 0};
        const float u[4][3] = {{x0, bot0, d}, {x1, bot1, d}, {x1, bot1, -d}, {x0, bot0, -d}};
        b.Quad(u, nd, half, false);
        const float ne[3] = {(float)s, 0, 0};
        const float e[4][3] = {{x1, top1, d}, {x1, top1, -d}, {x1, bot1, -d}, {x1, bot1, d}};
        b.Quad(e, ne, half, false);
    }
    m3df::Subset sub;
    sub.faceCount = (int32_t)(b.m.indices.size() / 3);
    sub.vertexCount = (int32_t)b.m.vertices.size();
    b.m.subsets.push_back(sub);
    return b.m;
}

// Boots seen from the side: the upper, a stripe, the sole and studs.
RgbaImage BootsPicture(uint32_t upper, uint32_t stripe)
{
    RgbaImage img(kit::kBootsW, kit::kBootsH, upper);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kit::kBootsW; ++x)
            if ((x + y) % 19 < 3)
                img.Set(x, y, stripe);
    img.FillRect(0, 42, kit::kBootsW, 14, 0xFF202020);
    for (int x = 4; x < kit::kBootsW; x += 12)
        img.FillRect(x, 52, 5, 4, 0xFFD0D0D0);
    img.FillRect(0, 58, kit::kBootsW, 11, Shade(upper, -40));
    return img;
}

bool GenArtKickA(gendata::GenContext& ctx)
{
    TextRenderer tr;
    if (!tr.Ok()) {
        std::fprintf(stderr, "gen art kick_a: no DejaVu font\n");
        return false;
    }
    if (!AddPvr(ctx, "pvr\\border.pvr", BorderTexture(), true) || !StadiumAtlases(ctx, tr))
        return false;
    m3df::FileHeader h;
    h.scalar = 0.05f;
    h.vector[1] = 0.09f;
    ctx.res.Add("Strip.mesh", m3df::WriteMeshFile(h, StripMesh(false)));
    ctx.res.Add("Strip_New.mesh", m3df::WriteMeshFile(h, StripMesh(true)));
    ctx.res.Add("Texture\\Texture_Shoe1.gtx",
                tools::WriteGtx(BootsPicture(0xFF101010, 0xFFF2F2F2), tools::kGtxRgb565, false));
    ctx.res.Add("Texture\\Texture_Shoe2.gtx",
                tools::WriteGtx(BootsPicture(0xFFF2F2F2, 0xFFC8102E), tools::kGtxRgb565, false));
    return true;
}

gendata::StepRegistrar reg("art_kick_a", 215, GenArtKickA);

}  // namespace
