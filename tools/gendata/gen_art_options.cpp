// Sample art of the options, controls and trophy screens: the achievement
// icon sheets "Trophies" (bronze) and "Trophies_01" (gold), whose frames 0-47
// are the achievements and 48 and 49 a won and a not-won cup; the controls
// sheet "Control" (the virtual pad, a row background, the control icons and a
// heading mark); and the cabinet's cup models "NN.mesh" (1-25, turned
// profiles with normals and texture coordinates) with their textures
// "pvr/NN.pvr".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace {

using tools::RgbaImage;
using tools::TextRenderer;
namespace m3df = tools::m3df;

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

// A packed sheet of frames, one module each.
class Sheet {
public:
    explicit Sheet(int width) : m_atlas(width, 2048, 0) {}

    int AddFrame(const RgbaImage& art)
    {
        if (m_penX + art.width + 1 > m_atlas.width) {
            m_penX = 0;
            m_penY += m_rowH + 1;
            m_rowH = 0;
        }
        for (int y = 0; y < art.height && m_penY + y < m_atlas.height; ++y)
            for (int x = 0; x < art.width; ++x)
                m_atlas.Set(m_penX + x, m_penY + y, art.Get(x, y));
        layout.modules.push_back({m_penX, m_penY, art.width, art.height});
        m_penX += art.width + 1;
        m_rowH = std::max(m_rowH, art.height);
        tools::SpriteFrame f;
        f.fmodules.push_back({(int)layout.modules.size() - 1, 0, 0, 0, false});
        f.rx = 0;
        f.ry = 0;
        f.rw = art.width;
        f.rh = art.height;
        f.cl = 0;
        f.ct = 0;
        f.cr = (int8_t)std::min(art.width, 127);
        f.cb = (int8_t)std::min(art.height, 127);
        layout.frames.push_back(f);
        return (int)layout.frames.size() - 1;
    }
    RgbaImage Image() const
    {
        int h = 1;
        while (h < m_penY + m_rowH + 1)
            h <<= 1;
        RgbaImage out(m_atlas.width, h, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.px[(size_t)y * out.width * 4], &m_atlas.px[(size_t)y * m_atlas.width * 4],
                        (size_t)out.width * 4);
        return out;
    }
    tools::SpriteLayout layout;

private:
    RgbaImage m_atlas;
    int m_penX = 0, m_penY = 0, m_rowH = 0;
};

void Disc(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                img.Set(cx + x, cy + y, c);
}

void Box(RgbaImage& img, int x0, int y0, int w, int h, uint32_t c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.Set(x, y, c);
}

void Line(RgbaImage& img, int x0, int y0, int x1, int y1, int width, uint32_t c)
{
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int i = 0; i <= n; ++i)
        Disc(img, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, width, c);
}

// A small cup: bowl, two handles, stem and base, in the metal's colour.
void DrawCup(RgbaImage& img, int cx, int top, int size, uint32_t metal)
{
    const int bowlR = size / 3;
    for (int y = 0; y < bowlR; ++y) {
        const int half = (int)std::sqrt((double)(bowlR * bowlR - y * y));
        for (int x = -half; x <= half; ++x)
            img.Set(cx + x, top + y, Shade(metal, 30 - 60 * std::abs(x) / std::max(1, half)));
    }
    for (int s = -1; s <= 1; s += 2)
        for (int a = 0; a < 24; ++a) {
            const double t = a * 3.14159 / 23;
            img.Set(cx + s * (bowlR + (int)(size / 8 * std::sin(t))), top + (int)(bowlR * 0.7 * a / 23), metal);
            img.Set(cx + s * (bowlR + (int)(size / 8 * std::sin(t))) - s, top + (int)(bowlR * 0.7 * a / 23), metal);
        }
    Box(img, cx - size / 16, top + bowlR, size / 8, size / 4, Shade(metal, -20));
    Box(img, cx - size / 4, top + bowlR + size / 4, size / 2, size / 10, Shade(metal, -40));
}

// Icon of achievement id in a tier: a medal with the id's number.
RgbaImage AchievementIcon(TextRenderer& tr, int id, bool gold)
{
    const uint32_t metal = gold ? 0xFFF3B300 : 0xFFC46A2A;
    RgbaImage img(60, 60, 0);
    Disc(img, 30, 30, 28, Shade(metal, -50));
    Disc(img, 30, 30, 24, metal);
    Disc(img, 30, 26, 14, Shade(metal, 35));
    char label[8];
    std::snprintf(label, sizeof(label), "%d", id + 1);
    tr.Draw(img, 30 - tr.Width(U32(label), 20) / 2, 38, U32(label), 20, 0xFF202020);
    return img;
}

RgbaImage CupIcon(bool won)
{
    RgbaImage img(44, 44, 0);
    DrawCup(img, 22, 4, 40, won ? 0xFFF3C300 : 0xFF707070);
    return img;
}

bool WriteSheet(gendata::GenContext& ctx, const char* name, const Sheet& s)
{
    ctx.res.Add(std::string(name) + ".bsprite", tools::WriteBsprite(s.layout));
    // The GL canvas samples the image's top row at v = 1: bottom row first.
    ctx.res.Add(std::string(name) + ".gtx", tools::WriteGtx(s.Image(), tools::kGtxRgba8888, true));
    return true;
}

bool TrophySheets(gendata::GenContext& ctx, TextRenderer& tr)
{
    for (int tier = 0; tier < 2; ++tier) {
        Sheet s(512);
        for (int id = 0; id < 48; ++id)
            s.AddFrame(AchievementIcon(tr, id, tier == 1));
        s.AddFrame(CupIcon(true));
        s.AddFrame(CupIcon(false));
        WriteSheet(ctx, tier ? "Trophies_01" : "Trophies", s);
    }
    return true;
}

// Icons of the controls list: a symbol on a round button each.
RgbaImage ControlIcon(TextRenderer& tr, int frame)
{
    static const char* kSymbols[] = {"A", "B", "C", "D", "<>", "S", "P", "T", "X", "Y", "L",
                                     "R", "G", "K", "H", "1", "2", "3", "4", "5"};
    RgbaImage img(48, 48, 0);
    const uint32_t c = frame < 17 ? 0xFF2060C0 : 0xFF2E8B3A;
    Disc(img, 24, 24, 22, Shade(c, -40));
    Disc(img, 24, 24, 19, c);
    const char* sym = kSymbols[(frame - 3) % 20];
    tr.Draw(img, 24 - tr.Width(U32(sym), 20) / 2, 31, U32(sym), 20, 0xFFFFFFFF);
    return img;
}

// The virtual pad as the match shows it: a stick on the left, two buttons on
// the right, the sprint button between.
RgbaImage PadPicture()
{
    RgbaImage img(400, 260, 0);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 400; ++x)
            img.Set(x, y, 0xC0203040);
    Box(img, 0, 0, 400, 3, 0xFF8090A0);
    Box(img, 0, 257, 400, 3, 0xFF8090A0);
    Disc(img, 100, 130, 62, 0xFF506070);
    Disc(img, 100, 130, 56, 0xFF304050);
    Disc(img, 100, 130, 26, 0xFFB0B8C0);
    Disc(img, 300, 100, 30, 0xFFC03030);
    Disc(img, 340, 170, 30, 0xFF3050C0);
    Disc(img, 220, 200, 20, 0xFFE0B020);
    Line(img, 40, 130, 160, 130, 1, 0xFF8090A0);
    Line(img, 100, 70, 100, 190, 1, 0xFF8090A0);
    return img;
}

bool ControlSheet(gendata::GenContext& ctx, TextRenderer& tr)
{
    Sheet s(1024);
    s.AddFrame(PadPicture());
    s.AddFrame(RgbaImage(4, 4, 0));
    RgbaImage row(784, 56, 0);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 784; ++x)
            row.Set(x, y, (y < 2 || y > 53) ? 0xFF7080A0 : Shade(0xE0D8E0F0, -y / 2));
    s.AddFrame(row);
    for (int f = 3; f <= 22; ++f)
        s.AddFrame(ControlIcon(tr, f));
    RgbaImage heading(48, 48, 0);
    Disc(heading, 24, 24, 12, 0xFFE0B020);
    s.AddFrame(heading);
    return WriteSheet(ctx, "Control", s);
}

// ---------------------------------------------------------------- cups

// A profile point: radius and height (model units).
struct ProfilePoint {
    float r, y;
};

// The profile of model n: base, stem, bowl; the models differ in their
// proportions so that each competition's cup has its own shape.
std::vector<ProfilePoint> CupProfile(int n)
{
    const float k = 0.004f;
    const float bowl = 0.030f + 0.002f * (float)(n % 5);
    const float stem = 0.040f + 0.008f * (float)(n % 4);
    const float top = stem + 0.070f + 0.006f * (float)(n % 3);
    std::vector<ProfilePoint> p;
    p.push_back({0.0f, 0.0f});
    p.push_back({0.040f, 0.0f});  // the foot
    p.push_back({0.040f, 0.012f});
    p.push_back({0.018f, 0.020f});
    p.push_back({0.010f, stem});
    p.push_back({bowl * 0.5f, stem + 0.012f});
    p.push_back({bowl, stem + 0.035f});
    p.push_back({bowl + k, top});
    p.push_back({bowl - k, top});
    p.push_back({bowl * 0.6f, stem + 0.030f});
    p.push_back({0.0f, stem + 0.020f});
    // The cabinet scales a cup by 21 or more and sets its origin 2.1 units
    // below the view's centre line: cups about 0.06 units tall, standing a
    // little above their origin, fill the view's middle.
    for (ProfilePoint& q : p) {
        q.r *= 0.38f;
        q.y = q.y * 0.38f + 0.016f;
    }
    return p;
}

m3df::Mesh CupMesh(int n)
{
    const std::vector<ProfilePoint> prof = CupProfile(n);
    const int segments = 24;
    m3df::Mesh m;
    char name[16];
    std::snprintf(name, sizeof(name), "Cup%02d", n);
    m.name = name;
    m.format = m3df::kFmtXYZNT;
    const int rows = (int)prof.size();
    for (int i = 0; i < rows; ++i) {
        // Normal of the profile at this point (from its neighbours).
        const ProfilePoint a = prof[std::max(0, i - 1)];
        const ProfilePoint b = prof[std::min(rows - 1, i + 1)];
        float nr = b.y - a.y, ny = -(b.r - a.r);
        const float len = std::sqrt(nr * nr + ny * ny);
        if (len > 0) {
            nr /= len;
            ny /= len;
        }
        for (int s = 0; s <= segments; ++s) {
            const float t = (float)s / segments * 6.2831853f;
            m3df::Vertex v;
            v.pos[0] = prof[i].r * std::cos(t);
            v.pos[1] = prof[i].y;
            v.pos[2] = prof[i].r * std::sin(t);
            v.normal[0] = nr * std::cos(t);
            v.normal[1] = ny;
            v.normal[2] = nr * std::sin(t);
            v.uv[0] = (float)s / segments;
            v.uv[1] = (float)i / (rows - 1);
            m.vertices.push_back(v);
        }
    }
    const int ring = segments + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int s = 0; s < segments; ++s) {
            const uint16_t a = (uint16_t)(i * ring + s), b = (uint16_t)(a + 1);
            const uint16_t c = (uint16_t)(a + ring), d = (uint16_t)(c + 1);
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    m3df::Subset sub;
    sub.faceCount = (int32_t)(m.indices.size() / 3);
    sub.vertexCount = (int32_t)m.vertices.size();
    m.subsets.push_back(sub);
    return m;
}

// Brushed metal with a band of the competition's colour.
RgbaImage CupTexture(int n)
{
    static const uint32_t kBand[5] = {0xFFB02020, 0xFF2050B0, 0xFF208040, 0xFF8030A0, 0xFF202020};
    RgbaImage img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t c = Shade(0xFFE8B830, ((x * 7 + y * 3) % 11) - 5);
            if (y >= 36 && y < 44)
                c = kBand[n % 5];
            img.Set(x, y, c);
        }
    return img;
}

bool CupModels(gendata::GenContext& ctx)
{
    for (int n = 1; n <= 25; ++n) {
        char mesh[16], tex[16];
        std::snprintf(mesh, sizeof(mesh), "%02d.mesh", n);
        std::snprintf(tex, sizeof(tex), "pvr/%02d.pvr", n);
        m3df::FileHeader h;
        h.scalar = 0.07f;
        h.vector[1] = 0.035f;
        ctx.res.Add(mesh, m3df::WriteMeshFile(h, CupMesh(n)));
        const std::vector<uint8_t> pvr = tools::WritePvr(CupTexture(n), false, false);
        if (pvr.empty()) {
            std::printf("gen art options: cannot encode %s\n", tex);
            return false;
        }
        ctx.res.Add(tex, pvr);
    }
    return true;
}

bool GenArtOptions(gendata::GenContext& ctx)
{
    TextRenderer tr;
    if (!tr.Ok()) {
        std::fprintf(stderr, "gen art options: no DejaVu font\n");
        return false;
    }
    return TrophySheets(ctx, tr) && ControlSheet(ctx, tr) && CupModels(ctx);
}

gendata::StepRegistrar reg("art_options", 210, GenArtOptions);

}  // namespace
