// Sample data of the stadiums: for every new stadium its mesh parts (A
// structure, B pitch ground, C perimeter wall, D and E roofs, F roof glow,
// G advertising boards, O and P floodlight spots) with the light-map
// companions of A-E ("_LM.mesh", same vertices, light-map coordinates), the
// day, cloud and night light maps and the part textures; the single meshes of
// the old stadiums 8 and 12 in their three variants with their textures; the
// sky textures and the sky box; the grass tiles; the board textures; the
// pitch markings mesh and the line textures.
//
// Geometry follows StadiumLayout.h (render units, written in scene units).
// Textures uploaded as they are read are written top row first (v = 0 is
// the top row).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/StadiumLayout.h"

namespace {

using tools::RgbaImage;
namespace m3df = tools::m3df;
namespace st = tools::stadium;

const float kPi = 3.14159265358979f;

// ------------------------------------------------------------ predicates
// (the same table the game reads; kept here so the data has no link to it)

bool IsNew(int n) { return (n >= 0 && n <= 7) || (n >= 9 && n <= 11) || (n >= 13 && n <= 16); }
bool HasD(int n) { return n != 3 && n != 4 && n != 14; }
bool HasE(int n) { return n != 5 && n != 9 && n != 13 && n != 14; }
bool HasG(int n) { return n != 16; }
bool HasO(int n) { return n == 0 || n == 1 || n == 2 || n == 5 || n == 6 || n == 9 || n == 10 || n == 13 || n == 14 || n == 15; }
bool HasP(int n) { return n == 3 || n == 10; }
bool Mea(int n) { return n == 3 || n == 4; }

// ------------------------------------------------------------ colours per stadium

struct Palette {
    uint32_t seat;    // seats of the stands
    uint32_t accent;  // stripes in the seats
    uint32_t wall;    // concrete and roof
    uint32_t trim;    // roof edge and perimeter wall
};

Palette PaletteOf(int s)
{
    static const Palette k[st::kStadiumCount] = {
        {0xFFB02020, 0xFFE0E0E0, 0xFF9A9A9A, 0xFF303040}, {0xFF2040A0, 0xFFE0E0E0, 0xFF8C8C94, 0xFF202830},
        {0xFFC0A020, 0xFF203060, 0xFFA09A90, 0xFF302820}, {0xFF3070C0, 0xFFFFFFFF, 0xFFB0B0B8, 0xFF182030},
        {0xFFC03030, 0xFF2050A0, 0xFFA8A8A8, 0xFF202020}, {0xFF208040, 0xFFE0E0E0, 0xFF909090, 0xFF203020},
        {0xFF6030A0, 0xFFE0E0E0, 0xFF989098, 0xFF281838}, {0xFFD06020, 0xFF202020, 0xFFA09890, 0xFF302010},
        {0xFF707070, 0xFF909090, 0xFF808080, 0xFF404040}, {0xFF30A0C0, 0xFFF0F0F0, 0xFF9AA0A0, 0xFF183038},
        {0xFFA02040, 0xFFF0D020, 0xFF9C9C9C, 0xFF301018}, {0xFF2060C0, 0xFFC02020, 0xFF949494, 0xFF202838},
        {0xFF606060, 0xFF888888, 0xFF7C7C7C, 0xFF383838}, {0xFF40A040, 0xFFF0F0F0, 0xFF98A098, 0xFF183018},
        {0xFFE0C040, 0xFF3050A0, 0xFFA4A4A0, 0xFF303020}, {0xFFC02060, 0xFFF0F0F0, 0xFF9C98A0, 0xFF301828},
        {0xFF505868, 0xFF8090A0, 0xFF707880, 0xFF202428},
    };
    return k[(s >= 0 && s < st::kStadiumCount) ? s : 0];
}

uint32_t Shade(uint32_t argb, float f)
{
    auto c = [&](int sh) {
        const float v = (float)((argb >> sh) & 0xFF) * f;
        return (uint32_t)std::min(255.0f, std::max(0.0f, v)) << sh;
    };
    return (argb & 0xFF000000u) | c(16) | c(8) | c(0);
}

// ------------------------------------------------------------ mesh building

// A vertex with its base and light-map coordinates, position in render units.
struct V {
    float x, y, z, u, v, lu, lv;
};

struct Part {
    std::string texture;
    std::vector<V> v;
    std::vector<uint16_t> i;
    float lmRadius = 16000.0f;

    void LightMapUV(V& p) const
    {
        p.lu = (p.x + lmRadius) / (2.0f * lmRadius);
        p.lv = (p.z + lmRadius) / (2.0f * lmRadius);
    }
    // A quad a-b-c-d; both windings when twoSided.
    void Quad(V a, V b, V c, V d, bool twoSided = true)
    {
        if (v.size() + 4 > 65535)
            return;
        for (V* p : {&a, &b, &c, &d})
            LightMapUV(*p);
        const uint16_t n = (uint16_t)v.size();
        v.push_back(a);
        v.push_back(b);
        v.push_back(c);
        v.push_back(d);
        const uint16_t t[6] = {n, (uint16_t)(n + 1), (uint16_t)(n + 2), n, (uint16_t)(n + 2), (uint16_t)(n + 3)};
        i.insert(i.end(), t, t + 6);
        if (twoSided) {
            const uint16_t r[6] = {n, (uint16_t)(n + 2), (uint16_t)(n + 1), n, (uint16_t)(n + 3), (uint16_t)(n + 2)};
            i.insert(i.end(), r, r + 6);
        }
    }
    // Writes the part (base coordinates) or its light-map companion.
    std::vector<uint8_t> Write(bool lightMap) const
    {
        m3df::Mesh m;
        m.name = "part";
        m.format = m3df::kFmtXYZT;
        float r = 0.0f;
        for (const V& p : v) {
            m3df::Vertex q;
            q.pos[0] = p.x * st::kRenderToScene;
            q.pos[1] = p.y * st::kRenderToScene;
            q.pos[2] = p.z * st::kRenderToScene;
            q.uv[0] = lightMap ? p.lu : p.u;
            q.uv[1] = lightMap ? p.lv : p.v;
            m.vertices.push_back(q);
            r = std::max(r, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
        }
        m.indices = i;
        m3df::Subset s;
        s.texture = texture;
        s.faceCount = (int32_t)(i.size() / 3);
        s.vertexCount = (int32_t)v.size();
        m.subsets.push_back(s);
        m3df::FileHeader h;
        h.scalar = r * st::kRenderToScene;
        return m3df::WriteMeshFile(h, m);
    }
};

// The four sides of a bowl as (sign, along-x) pairs: a side with alongX runs
// along the pitch at z = sign * innerZ; the others at x = sign * innerX.
struct Side {
    int sign;
    bool alongX;
};
const Side kSides[4] = {{-1, true}, {1, true}, {-1, false}, {1, false}};

// A point of a side: `along` runs the side's length, `out` the distance
// behind its inner edge.
V SidePoint(const st::Bowl& b, const Side& s, float along, float out, float y, float u, float v)
{
    if (s.alongX)
        return V{along, y, (float)s.sign * (b.innerZ + out), u, v, 0, 0};
    return V{(float)s.sign * (b.innerX + out), y, along, u, v, 0, 0};
}

float SideHalfLength(const st::Bowl& b, const Side& s, float out)
{
    // Sides meet at the corners diagonally: the half-length grows with the depth.
    return (s.alongX ? b.innerX : b.innerZ) + out;
}

// The goal frames stand in part A, so every new stadium draws them with its
// structure (the old stadiums draw their cage meshes instead). Each goal has
// two 12 cm posts whose axes stand on the goal line at the match's post
// positions (z = +-10,140 match units) and a crossbar whose axis is at the
// match's bar height (6,400), in render units here; the presenter's net hangs
// behind them. Every vertex takes the white band of the part's texture at
// one texture coordinate, so the frame stays white at every distance.
const float kGoalPostZ = 10140.0f / 16.0f;
const float kGoalBarY = 6400.0f / 16.0f;
const float kGoalPostThickness = 0.12f * 160.0f;
const float kGoalFrameU = 0.5f;
const float kGoalFrameV = 40.0f / 64.0f;  // inside rows 34-45 of SeatsTexture

// An axis-aligned box from (x0, y0, z0) to (x1, y1, z1), every face showing
// the goal frame's white.
void FrameBox(Part& p, float x0, float y0, float z0, float x1, float y1, float z1)
{
    const float u = kGoalFrameU, v = kGoalFrameV;
    auto q = [&](V a, V b, V c, V d) { p.Quad(a, b, c, d); };
    // Sides facing -x, +x, -z, +z, then the top and the bottom.
    q(V{x0, y0, z0, u, v, 0, 0}, V{x0, y0, z1, u, v, 0, 0}, V{x0, y1, z1, u, v, 0, 0}, V{x0, y1, z0, u, v, 0, 0});
    q(V{x1, y0, z0, u, v, 0, 0}, V{x1, y1, z0, u, v, 0, 0}, V{x1, y1, z1, u, v, 0, 0}, V{x1, y0, z1, u, v, 0, 0});
    q(V{x0, y0, z0, u, v, 0, 0}, V{x0, y1, z0, u, v, 0, 0}, V{x1, y1, z0, u, v, 0, 0}, V{x1, y0, z0, u, v, 0, 0});
    q(V{x0, y0, z1, u, v, 0, 0}, V{x1, y0, z1, u, v, 0, 0}, V{x1, y1, z1, u, v, 0, 0}, V{x0, y1, z1, u, v, 0, 0});
    q(V{x0, y1, z0, u, v, 0, 0}, V{x0, y1, z1, u, v, 0, 0}, V{x1, y1, z1, u, v, 0, 0}, V{x1, y1, z0, u, v, 0, 0});
    q(V{x0, y0, z0, u, v, 0, 0}, V{x1, y0, z0, u, v, 0, 0}, V{x1, y0, z1, u, v, 0, 0}, V{x0, y0, z1, u, v, 0, 0});
}

void AddGoalFrames(Part& p)
{
    const float h = kGoalPostThickness / 2.0f;
    for (int sign = -1; sign <= 1; sign += 2) {
        const float x = (float)sign * st::kGoalLineX;
        for (int side = -1; side <= 1; side += 2) {
            const float z = (float)side * kGoalPostZ;
            FrameBox(p, x - h, 0.0f, z - h, x + h, kGoalBarY + h, z + h);
        }
        FrameBox(p, x - h, kGoalBarY - h, -kGoalPostZ + h, x + h, kGoalBarY + h, kGoalPostZ - h);
    }
}

// Part A: tier slopes and risers, walkways, the back wall, the corner wedges
// and the goal frames.
Part BuildStructure(int s, const st::Bowl& b)
{
    Part p;
    char tex[32];
    std::snprintf(tex, sizeof tex, "Stadium_%02dA.pvr", s);
    p.texture = tex;
    for (const Side& side : kSides) {
        for (int t = 0; t < st::kTierCount; ++t) {
            const st::Tier& tr = b.tier[t];
            const float o0 = tr.front, o1 = tr.front + tr.depth;
            const float h0 = SideHalfLength(b, side, o0), h1 = SideHalfLength(b, side, o1);
            const float y0 = tr.base, y1 = tr.base + tr.rise;
            const float reps = std::max(1.0f, std::floor(2.0f * h0 / 1600.0f));
            // Slope (seats): texture upper half.
            p.Quad(SidePoint(b, side, -h0, o0, y0, 0, 0.5f), SidePoint(b, side, h0, o0, y0, reps, 0.5f),
                   SidePoint(b, side, h1, o1, y1, reps, 0.0f), SidePoint(b, side, -h1, o1, y1, 0, 0.0f));
            // Riser in front of the tier, down to the previous tier's back (or the ground).
            const float below = t == 0 ? 0.0f : b.tier[t - 1].base + b.tier[t - 1].rise;
            p.Quad(SidePoint(b, side, -h0, o0, below, 0, 1.0f), SidePoint(b, side, h0, o0, below, reps, 1.0f),
                   SidePoint(b, side, h0, o0, y0, reps, 0.75f), SidePoint(b, side, -h0, o0, y0, 0, 0.75f));
            // Walkway behind the tier.
            if (t + 1 < st::kTierCount) {
                const float o2 = b.tier[t + 1].front;
                const float h2 = SideHalfLength(b, side, o2);
                p.Quad(SidePoint(b, side, -h1, o1, y1, 0, 0.8f), SidePoint(b, side, h1, o1, y1, reps, 0.8f),
                       SidePoint(b, side, h2, o2, y1, reps, 0.75f), SidePoint(b, side, -h2, o2, y1, 0, 0.75f));
            }
        }
        // Back wall from the ground to the roof line.
        const float oBack = b.tier[4].front + b.tier[4].depth;
        const float hb = SideHalfLength(b, side, oBack);
        const float top = st::TopHeight(b) + b.roofHeight;
        p.Quad(SidePoint(b, side, -hb, oBack, 0.0f, 0, 1.0f), SidePoint(b, side, hb, oBack, 0.0f, 8, 1.0f),
               SidePoint(b, side, hb, oBack, top, 8, 0.75f), SidePoint(b, side, -hb, oBack, top, 0, 0.75f));
    }
    // Floor of the apron between the grass and the stands is part B; the
    // corner wedges close the bowl: a slope from the inner corner to the outer.
    for (int cx = -1; cx <= 1; cx += 2) {
        for (int cz = -1; cz <= 1; cz += 2) {
            for (int t = 0; t < st::kTierCount; ++t) {
                const st::Tier& tr = b.tier[t];
                const float o0 = tr.front, o1 = tr.front + tr.depth;
                const float y0 = tr.base, y1 = tr.base + tr.rise;
                const V a{(float)cx * (b.innerX + o0), y0, (float)cz * (b.innerZ + o0), 0, 0.5f, 0, 0};
                const V c{(float)cx * (b.innerX + o1), y1, (float)cz * (b.innerZ + o1), 1, 0.0f, 0, 0};
                const V a2{(float)cx * (b.innerX + o0), y0, (float)cz * (b.innerZ + o0), 0, 0.5f, 0, 0};
                // Two triangles as degenerate quads along both adjoining sides.
                p.Quad(a, V{(float)cx * (b.innerX + o1), y1, (float)cz * (b.innerZ + o0), 1, 0.0f, 0, 0}, c, a2);
                p.Quad(a, c, V{(float)cx * (b.innerX + o0), y1, (float)cz * (b.innerZ + o1), 0, 0.0f, 0, 0}, a2);
            }
        }
    }
    AddGoalFrames(p);
    return p;
}

// Part B: the ground from stand to stand, tiled by the grass tile: one tile
// is two mown stripes (17.6 m); u starts at 0 on the -x stand.
Part BuildGround(int s, const st::Bowl& b)
{
    Part p;
    char tex[32];
    std::snprintf(tex, sizeof tex, "Stadium_%02dB.pvr", s);
    p.texture = tex;
    const float tile = 2816.0f;  // 8448 / 3: stripe edges fall on the goal lines
    const int nx = 8, nz = 6;
    const float x0 = -b.innerX, z0 = -b.innerZ;
    const float dx = 2.0f * b.innerX / nx, dz = 2.0f * b.innerZ / nz;
    // u origin so that a stripe edge lies on x = 0 as well.
    const float uOff = std::ceil(b.innerX / tile) * tile - b.innerX;
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const float xa = x0 + dx * (float)i, xb = xa + dx, za = z0 + dz * (float)k, zb = za + dz;
            auto P = [&](float x, float z) {
                return V{x, 0.0f, z, (x - x0 + uOff) / tile - uOff / tile, (z - z0) / tile, 0, 0};
            };
            p.Quad(P(xa, za), P(xa, zb), P(xb, zb), P(xb, za), false);
        }
    }
    return p;
}

// Part C: the perimeter wall in front of tier 0.
Part BuildWall(int s, const st::Bowl& b)
{
    Part p;
    char tex[32];
    if (s == 16)
        std::snprintf(tex, sizeof tex, "Stadium_16A.pvr");
    else
        std::snprintf(tex, sizeof tex, "Stadium_%02dC_noe.pvr", s);
    p.texture = tex;
    for (const Side& side : kSides) {
        const float h = SideHalfLength(b, side, 0.0f);
        const float top = b.tier[0].base;
        const float reps = std::floor(2.0f * h / 960.0f);
        p.Quad(SidePoint(b, side, -h, -1.0f, 0.0f, 0, 1), SidePoint(b, side, h, -1.0f, 0.0f, reps, 1),
               SidePoint(b, side, h, -1.0f, top, reps, 0), SidePoint(b, side, -h, -1.0f, top, 0, 0));
    }
    return p;
}

// Parts D (long sides) and E (ends): the roof canopies, tilted up towards the pitch.
Part BuildRoof(int s, const st::Bowl& b, bool longSides)
{
    Part p;
    char tex[32];
    std::snprintf(tex, sizeof tex, s == 16 ? "Stadium_16D.pvr" : "Stadium_%02dA.pvr", s);
    p.texture = tex;
    const float oBack = b.tier[4].front + b.tier[4].depth;
    const float y = st::TopHeight(b) + b.roofHeight;
    for (const Side& side : kSides) {
        if (side.alongX != longSides)
            continue;
        const float hb = SideHalfLength(b, side, oBack), hf = SideHalfLength(b, side, -b.roofOverhang);
        p.Quad(SidePoint(b, side, -hb, oBack, y, 0, 0.75f), SidePoint(b, side, hb, oBack, y, 8, 0.75f),
               SidePoint(b, side, hf, -b.roofOverhang, y + 240.0f, 8, 1.0f),
               SidePoint(b, side, -hf, -b.roofOverhang, y + 240.0f, 0, 1.0f));
    }
    return p;
}

// Part F: glow strips under the front edge of the roofs.
Part BuildGlow(int s, const st::Bowl& b)
{
    Part p;
    char tex[32];
    std::snprintf(tex, sizeof tex, s == 16 ? "Stadium_16D.pvr" : Mea(s) ? "Stadium_%02dF.pvr" : "Stadium_%02dF.pvr", s);
    p.texture = tex;
    const float y = st::TopHeight(b) + b.roofHeight + 200.0f;
    for (const Side& side : kSides) {
        const float hf = SideHalfLength(b, side, -b.roofOverhang) - 400.0f;
        p.Quad(SidePoint(b, side, -hf, -b.roofOverhang, y, 0, 0), SidePoint(b, side, hf, -b.roofOverhang, y, 6, 0),
               SidePoint(b, side, hf, -b.roofOverhang + 200.0f, y - 300.0f, 6, 1),
               SidePoint(b, side, -hf, -b.roofOverhang + 200.0f, y - 300.0f, 0, 1));
    }
    return p;
}

// Part G: advertising boards around the pitch, 0.9 m high; each board shows
// the top 7/16 of the board texture (the slide moves it in 1/16 steps).
Part BuildBoards(const st::Bowl& b)
{
    Part p;
    p.texture = "Adv01_noe.pvr";
    const float h = 144.0f, zb = st::kTouchLineZ + 640.0f, xb = st::kGoalLineX + 560.0f;
    const float len = 1600.0f;  // one board, one texture width
    for (int sign = -1; sign <= 1; sign += 2) {
        for (float x = -xb; x + len <= xb + 1.0f; x += len) {
            const float z = (float)sign * zb;
            p.Quad(V{x, 0, z, 0, 7.0f / 16.0f, 0, 0}, V{x + len, 0, z, 1, 7.0f / 16.0f, 0, 0},
                   V{x + len, h, z, 1, 0, 0, 0}, V{x, h, z, 0, 0, 0, 0});
        }
        for (float z = -zb + 400.0f; z + len <= zb - 400.0f + 1.0f; z += len) {
            // Behind the goals the boards leave the goal mouth free.
            if (z < 900.0f && z + len > -900.0f)
                continue;
            const float x = (float)sign * xb;
            p.Quad(V{x, 0, z, 0, 7.0f / 16.0f, 0, 0}, V{x, 0, z + len, 1, 7.0f / 16.0f, 0, 0},
                   V{x, h, z + len, 1, 0, 0, 0}, V{x, h, z, 0, 0, 0, 0});
        }
    }
    (void)b;
    return p;
}

// Parts O and P: flare sprites at the floodlights; O on four corner masts,
// P along the roof fronts.
Part BuildSpots(int s, const st::Bowl& b, bool corners)
{
    Part p;
    char tex[32];
    std::snprintf(tex, sizeof tex, "Stadium_%02dK.pvr", s);
    p.texture = tex;
    const float r = 700.0f;
    auto flare = [&](float x, float y, float z) {
        // Facing the pitch centre, standing upright.
        const float len = std::sqrt(x * x + z * z);
        const float tx = len > 0 ? -z / len : 1.0f, tz = len > 0 ? x / len : 0.0f;
        p.Quad(V{x - tx * r, y - r, z - tz * r, 0, 1, 0, 0}, V{x + tx * r, y - r, z + tz * r, 1, 1, 0, 0},
               V{x + tx * r, y + r, z + tz * r, 1, 0, 0, 0}, V{x - tx * r, y + r, z - tz * r, 0, 0, 0, 0});
    };
    const float top = st::TopHeight(b) + b.roofHeight;
    if (corners) {
        for (int cx = -1; cx <= 1; cx += 2)
            for (int cz = -1; cz <= 1; cz += 2)
                flare((float)cx * (b.innerX + 1800.0f), top + 1600.0f, (float)cz * (b.innerZ + 1800.0f));
    } else {
        for (int sign = -1; sign <= 1; sign += 2)
            for (int k = -2; k <= 2; ++k)
                flare((float)k * 3000.0f, top + 300.0f, (float)sign * (b.innerZ - b.roofOverhang + 100.0f));
    }
    return p;
}

// ------------------------------------------------------------ textures

RgbaImage SeatsTexture(const Palette& pal, bool night)
{
    // Upper half: rows of seats; lower quarter: concrete.
    RgbaImage img(64, 64, pal.wall);
    const float k = night ? 0.85f : 1.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool gap = (y % 4) == 3;
            const bool stripe = ((x / 8) % 5) == 2;
            img.Set(x, y, Shade(gap ? pal.wall : stripe ? pal.accent : pal.seat, k * (gap ? 0.6f : 1.0f)));
        }
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.Set(x, y, Shade(pal.wall, k * (0.9f + 0.1f * (float)(((x * 7 + y * 13) % 5)) / 5.0f)));
    img.FillRect(0, 46, 64, 4, Shade(pal.trim, k));
    // Rows 34-45 (between the seats and the concrete the stands use) are
    // the goal frames' white paint.
    img.FillRect(0, 34, 64, 12, 0xFFF4F4F4u);
    return img;
}

RgbaImage WallTexture(const Palette& pal, int s)
{
    // Perimeter wall: a band in the trim colour with light panels.
    RgbaImage img(64, 64, pal.trim);
    for (int x = 0; x < 64; x += 16)
        img.FillRect(x + 2, 10, 12, 44, Shade(pal.accent, 0.9f));
    img.FillRect(0, 0, 64, 4, pal.seat);
    img.FillRect(0, 60, 64, 4, pal.seat);
    img.FillRect(4 + (s % 3) * 16, 20, 8, 24, pal.seat);
    return img;
}

RgbaImage GlowTexture(uint32_t tint)
{
    RgbaImage img(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float fy = 1.0f - (float)y / 63.0f;
            const float a = std::max(0.0f, fy) * (0.6f + 0.4f * std::cos((float)x / 64.0f * 2.0f * kPi * 2.0f));
            img.Set(x, y, ((uint32_t)(a * 200.0f) << 24) | (tint & 0xFFFFFF));
        }
    return img;
}

RgbaImage FlareTexture()
{
    RgbaImage img(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = ((float)x - 31.5f) / 31.5f, dy = ((float)y - 31.5f) / 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::max(0.0f, 1.0f - d);
            const float core = a * a;
            const uint32_t al = (uint32_t)std::min(255.0f, core * 255.0f + (std::fabs(dx) < 0.05f || std::fabs(dy) < 0.05f ? 60.0f * a : 0.0f));
            img.Set(x, y, (al << 24) | 0xFFF8E0);
        }
    return img;
}

RgbaImage Roof16Texture()
{
    // Stadium 16's translucent roof panels (alpha tested at 0.5 for F).
    RgbaImage img(64, 64, 0xC0707880);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x % 16 < 2 || y % 16 < 2)
                img.Set(x, y, 0xFF303840);
    return img;
}

// Light map of a stadium seen from above over [-R, R]^2.
RgbaImage LightMap(const st::Bowl& b, float R, int kind)  // 0 day, 1 cloud, 2 night
{
    const int n = 64;
    RgbaImage img(n, n, 0xFF000000);
    const float oX = st::OuterX(b), oZ = st::OuterZ(b);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float wx = -R + (x + 0.5f) * 2.0f * R / n, wz = -R + (y + 0.5f) * 2.0f * R / n;
            const bool inStands = std::fabs(wx) > b.innerX || std::fabs(wz) > b.innerZ;
            const bool outside = std::fabs(wx) > oX || std::fabs(wz) > oZ;
            float l;
            if (kind == 0) {
                // Sunny: the south stand throws a shadow onto the near side of the pitch.
                l = outside ? 0.8f : inStands ? 0.85f : 1.0f;
                if (!inStands && wz < -b.innerZ + 1800.0f)
                    l = 0.72f;
            } else if (kind == 1) {
                l = outside ? 0.62f : inStands ? 0.7f : 0.8f;
            } else {
                // Floodlit pitch with a falloff, stands in half light.
                const float ex = std::fabs(wx) / b.innerX, ez = std::fabs(wz) / b.innerZ;
                const float e = std::max(ex, ez);
                l = outside ? 0.25f : inStands ? 0.55f : 0.98f - 0.12f * e * e;
            }
            const uint32_t c = (uint32_t)(l * 255.0f);
            const uint32_t warm = kind == 2 ? (uint32_t)std::min(255.0f, l * 240.0f) : c;
            img.Set(x, y, 0xFF000000u | (c << 16) | (c << 8) | warm);
        }
    return img;
}

RgbaImage SkyTexture(int kind)  // 0 day, 1 cloud, 2 night; v = 0 at the top
{
    const int n = 128;
    RgbaImage img(n, n, 0xFF000000);
    uint32_t seed = 12345u + (uint32_t)kind * 777u;
    auto rnd = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int y = 0; y < n; ++y) {
        const float t = (float)y / (n - 1);  // 0 zenith .. 1 horizon
        float r, g, b;
        if (kind == 0) {
            r = 70 + 120 * t;
            g = 130 + 90 * t;
            b = 220 + 30 * t;
        } else if (kind == 1) {
            r = 120 + 60 * t;
            g = 125 + 60 * t;
            b = 135 + 55 * t;
        } else {
            r = 4 + 16 * t;
            g = 8 + 20 * t;
            b = 30 + 40 * t;
        }
        for (int x = 0; x < n; ++x)
            img.Set(x, y, 0xFF000000u | ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b);
    }
    if (kind != 2) {
        // Soft clouds.
        const int count = kind == 0 ? 18 : 60;
        for (int c = 0; c < count; ++c) {
            const int cx = (int)(rnd() % n), cy = 20 + (int)(rnd() % (n - 40)), rad = 6 + (int)(rnd() % 10);
            for (int y = -rad; y <= rad; ++y)
                for (int x = -2 * rad; x <= 2 * rad; ++x) {
                    const float d = std::sqrt((float)(x * x) / 4.0f + (float)(y * y)) / (float)rad;
                    if (d >= 1.0f)
                        continue;
                    const uint32_t a = (uint32_t)((1.0f - d) * (kind == 0 ? 150.0f : 110.0f));
                    const uint32_t col = kind == 0 ? 0xFFFFFF : 0xB4B4BC;
                    img.Blend(((cx + x) % n + n) % n, cy + y, (a << 24) | col);
                }
        }
    } else {
        for (int k = 0; k < 90; ++k) {
            const int x = (int)(rnd() % n), y = (int)(rnd() % (n * 3 / 4));
            img.Set(x, y, 0xFFE0E0F0);
        }
    }
    return img;
}

// Grass tile: two mown stripes across u, in the tile's green.
RgbaImage GrassTile(int n)
{
    struct G {
        uint32_t light, dark;
    };
    // Tiles 1-19 green in shades, 20-21 snow, 22-24 worn.
    G g;
    if (n == 20 || n == 21) {
        g = {n == 20 ? 0xFFF4F6FAu : 0xFFE8ECF2u, n == 20 ? 0xFFE4E8F0u : 0xFFD8DEE8u};
    } else if (n >= 22) {
        g = {0xFF7A9040u, 0xFF6A7C38u};
    } else {
        const bool wet = (n % 2) == 0;
        const int hue = (n * 37) % 5;
        const uint32_t base = 0xFF000000u | (uint32_t)(40 + hue * 6) << 16 | (uint32_t)(120 + hue * 8) << 8 | (uint32_t)(34 + hue * 4);
        g = {Shade(base, wet ? 0.95f : 1.12f), Shade(base, wet ? 0.78f : 0.92f)};
    }
    RgbaImage img(64, 64, g.dark);
    uint32_t seed = 99u + (uint32_t)n;
    // Snow covers the mown stripes.
    const bool snow = n == 20 || n == 21;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const float noise = (snow ? 0.97f : 0.94f) + (snow ? 0.06f : 0.12f) * (float)((seed >> 24) & 0xFF) / 255.0f;
            img.Set(x, y, Shade(snow || x < 32 ? g.light : g.dark, noise));
        }
    return img;
}

RgbaImage BoardTexture(int variant)
{
    // Rows 0-6 of 16: first advert; 7-8 a gap; 9-15: second advert.
    const int n = 128, row = n / 16;
    static const uint32_t kColours[3][4] = {{0xFFD02020, 0xFFFFFFFF, 0xFF2040C0, 0xFFF0C000},
                                            {0xFF2070D0, 0xFFF0F0F0, 0xFF20A040, 0xFFFF8000},
                                            {0xFF101010, 0xFFF0D000, 0xFFC01040, 0xFFFFFFFF}};
    const uint32_t* c = kColours[variant % 3];
    RgbaImage img(n, n, 0xFF202020);
    img.FillRect(0, 0, n, 7 * row, c[0]);
    img.FillRect(0, 9 * row, n, 7 * row, c[2]);
    for (int k = 0; k < 4; ++k) {
        img.FillRect(8 + k * 30, 2 * row, 20, 3 * row, c[1]);
        img.FillRect(12 + k * 30, 11 * row, 16, 3 * row, c[3]);
    }
    return img;
}

// Line texture: white across the band with soft edges; the dot: a round spot.
std::vector<uint8_t> LineTexture(bool dot, bool snow)
{
    RgbaImage img(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float a;
            if (dot) {
                const float dx = ((float)x - 15.5f) / 15.5f, dy = ((float)y - 15.5f) / 15.5f;
                a = std::min(1.0f, std::max(0.0f, (1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f));
            } else {
                const float d = std::fabs((float)y - 15.5f) / 15.5f;
                a = std::min(1.0f, std::max(0.0f, (1.0f - d) * 3.0f));
            }
            const uint32_t w = snow ? 0xFFFFFF : 0xF8FFF8;
            img.Set(x, y, ((uint32_t)(a * 255.0f) << 24) | w);
        }
    return tools::WriteGtx(img, tools::kGtxRgba8888, false);
}

// ------------------------------------------------------------ markings mesh

struct LineMesh {
    std::vector<V> lines, dots;
    std::vector<uint16_t> li, di;
    static void Q(std::vector<V>& v, std::vector<uint16_t>& idx, V a, V b, V c, V d)
    {
        const uint16_t n = (uint16_t)v.size();
        for (const V& p : {a, b, c, d})
            v.push_back(p);
        // Both windings: seen from above whatever the order of the corners.
        const uint16_t t[12] = {n, (uint16_t)(n + 1), (uint16_t)(n + 2), n, (uint16_t)(n + 2), (uint16_t)(n + 3),
                                n, (uint16_t)(n + 2), (uint16_t)(n + 1), n, (uint16_t)(n + 3), (uint16_t)(n + 2)};
        idx.insert(idx.end(), t, t + 12);
    }
    void Segment(float x1, float z1, float x2, float z2)
    {
        const float w = 24.0f;  // half-width: 0.3 m lines (they stand out at TV distance)
        const float dx = x2 - x1, dz = z2 - z1, len = std::sqrt(dx * dx + dz * dz);
        if (len <= 0.0f)
            return;
        const float nx = -dz / len * w, nz = dx / len * w;
        // Extend by the half-width so that corners close.
        const float ex = dx / len * w, ez = dz / len * w;
        Q(lines, li, V{x1 - ex + nx, 0, z1 - ez + nz, 0, 0, 0, 0}, V{x2 + ex + nx, 0, z2 + ez + nz, 1, 0, 0, 0},
          V{x2 + ex - nx, 0, z2 + ez - nz, 1, 1, 0, 0}, V{x1 - ex - nx, 0, z1 - ez - nz, 0, 1, 0, 0});
    }
    void Arc(float cx, float cz, float r, float a0, float a1, int n)
    {
        for (int k = 0; k < n; ++k) {
            const float t0 = a0 + (a1 - a0) * (float)k / (float)n, t1 = a0 + (a1 - a0) * (float)(k + 1) / (float)n;
            Segment(cx + r * std::sin(t0), cz + r * std::cos(t0), cx + r * std::sin(t1), cz + r * std::cos(t1));
        }
    }
    void Dot(float x, float z, float r)
    {
        Q(dots, di, V{x - r, 0, z - r, 0, 0, 0, 0}, V{x + r, 0, z - r, 1, 0, 0, 0}, V{x + r, 0, z + r, 1, 1, 0, 0},
          V{x - r, 0, z + r, 0, 1, 0, 0});
    }
    std::vector<uint8_t> Write() const
    {
        m3df::Mesh m;
        m.name = "pglines";
        m.format = m3df::kFmtXYZT;
        auto add = [&](const std::vector<V>& v, const std::vector<uint16_t>& idx, const char* tex) {
            m3df::Subset s;
            s.texture = tex;
            s.attribId = (int32_t)m.subsets.size();
            s.firstFace = (int32_t)(m.indices.size() / 3);
            s.faceCount = (int32_t)(idx.size() / 3);
            s.firstVertex = (int32_t)m.vertices.size();
            s.vertexCount = (int32_t)v.size();
            const uint16_t base = (uint16_t)m.vertices.size();
            for (const V& p : v) {
                m3df::Vertex q;
                q.pos[0] = p.x * st::kRenderToScene;
                q.pos[1] = 0.0f;
                q.pos[2] = p.z * st::kRenderToScene;
                q.uv[0] = p.u;
                q.uv[1] = p.v;
                m.vertices.push_back(q);
            }
            for (uint16_t i : idx)
                m.indices.push_back((uint16_t)(i + base));
            m.subsets.push_back(s);
        };
        add(lines, li, "Lign_NM.gtx");
        add(dots, di, "Lign_DOT_NM.gtx");
        m3df::FileHeader h;
        h.scalar = 10000.0f * st::kRenderToScene;
        return m3df::WriteMeshFile(h, m);
    }
};

std::vector<uint8_t> MarkingsMesh()
{
    LineMesh m;
    const float X = 8448, Z = 5376;
    // Touch lines, goal lines, halfway line.
    m.Segment(-X, -Z, X, -Z);
    m.Segment(-X, Z, X, Z);
    m.Segment(-X, -Z, -X, Z);
    m.Segment(X, -Z, X, Z);
    m.Segment(0, -Z, 0, Z);
    for (int s = -1; s <= 1; s += 2) {
        const float g = X * (float)s;
        // Penalty area (to 5,760 from the centre, z +-3,152) and goal area (7,504, +-1,424).
        m.Segment(g, -3152, (float)s * 5760, -3152);
        m.Segment((float)s * 5760, -3152, (float)s * 5760, 3152);
        m.Segment((float)s * 5760, 3152, g, 3152);
        m.Segment(g, -1424, (float)s * 7504, -1424);
        m.Segment((float)s * 7504, -1424, (float)s * 7504, 1424);
        m.Segment((float)s * 7504, 1424, g, 1424);
        // Penalty spot (11 m = 1,760 from the goal line) and the arc outside the area.
        m.Dot((float)s * (X - 1760), 0, 28);
        const float ac = (float)s * (5760 + 751);
        const float half = std::acos(751.0f / 1500.0f);
        if (s < 0)
            m.Arc(ac, 0, 1500, kPi / 2 - half, kPi / 2 + half, 16);
        else
            m.Arc(ac, 0, 1500, -kPi / 2 - half, -kPi / 2 + half, 16);
        // Corner arcs (1 m).
        for (int t = -1; t <= 1; t += 2) {
            const float cz = Z * (float)t;
            const float a0 = std::atan2(-(float)s, 0.0f), a1 = std::atan2(0.0f, -(float)t);
            float from = a0, to = a1;
            if (std::fabs(to - from) > kPi)
                to += (to < from ? 2 * kPi : -2 * kPi);
            m.Arc(g, cz, 160, from, to, 4);
        }
    }
    m.Arc(0, 0, 1500, 0, 2 * kPi, 48);
    m.Dot(0, 0, 28);
    return m.Write();
}

// ------------------------------------------------------------ sky box

std::vector<uint8_t> SkyBoxMesh()
{
    // An open-bottomed cylinder with a cap, centred on the pitch, 128 m in
    // radius; v runs from 0 at the zenith to 1 at the horizon and the
    // cylinder wall continues below it to hide the ground line.
    m3df::Mesh m;
    m.name = "skybox";
    m.format = m3df::kFmtXYZT;
    const float R = 20480.0f * st::kRenderToScene, H = 9000.0f * st::kRenderToScene;
    const float low = -2000.0f * st::kRenderToScene;
    const int seg = 24;
    auto add = [&](float x, float y, float z, float u, float v) {
        m3df::Vertex q;
        q.pos[0] = x;
        q.pos[1] = y;
        q.pos[2] = z;
        q.uv[0] = u;
        q.uv[1] = v;
        m.vertices.push_back(q);
        return (uint16_t)(m.vertices.size() - 1);
    };
    for (int k = 0; k < seg; ++k) {
        const float a0 = 2 * kPi * (float)k / seg, a1 = 2 * kPi * (float)(k + 1) / seg;
        const float u0 = 4.0f * (float)k / seg, u1 = 4.0f * (float)(k + 1) / seg;
        const float x0 = R * std::cos(a0), z0 = R * std::sin(a0), x1 = R * std::cos(a1), z1 = R * std::sin(a1);
        // Wall: horizon (v 1) at y = 0 up to v 0.35 at the top; below the horizon v stays 1.
        const uint16_t b0 = add(x0, low, z0, u0, 1.0f), b1 = add(x1, low, z1, u1, 1.0f);
        const uint16_t m0 = add(x0, 0.0f, z0, u0, 0.999f), m1 = add(x1, 0.0f, z1, u1, 0.999f);
        const uint16_t t0 = add(x0, H, z0, u0, 0.35f), t1 = add(x1, H, z1, u1, 0.35f);
        const uint16_t c = add(0.0f, H * 1.4f, 0.0f, (u0 + u1) * 0.5f, 0.0f);
        const uint16_t tri[] = {b0, b1, m1, b0, m1, m0, m0, m1, t1, m0, t1, t0, t0, t1, c};
        for (uint16_t i : tri)
            m.indices.push_back(i);
        // Inside faces are drawn without culling; add the reverse for safety.
        for (int t = 0; t < 5; ++t) {
            m.indices.push_back(tri[3 * t]);
            m.indices.push_back(tri[3 * t + 2]);
            m.indices.push_back(tri[3 * t + 1]);
        }
    }
    m3df::Subset s;
    s.texture = "sky";
    s.faceCount = (int32_t)(m.indices.size() / 3);
    s.vertexCount = (int32_t)m.vertices.size();
    m.subsets.push_back(s);
    m3df::FileHeader h;
    h.scalar = R * 1.2f;
    return m3df::WriteMeshFile(h, m);
}

// ------------------------------------------------------------ old stadiums

// Distance (render units) from (x, z) to the nearest painted marking.
float MarkingDistance(float x, float z)
{
    auto seg = [&](float x1, float z1, float x2, float z2) {
        const float dx = x2 - x1, dz = z2 - z1;
        const float l2 = dx * dx + dz * dz;
        float t = l2 > 0 ? ((x - x1) * dx + (z - z1) * dz) / l2 : 0.0f;
        t = std::max(0.0f, std::min(1.0f, t));
        const float ex = x1 + t * dx - x, ez = z1 + t * dz - z;
        return std::sqrt(ex * ex + ez * ez);
    };
    const float X = 8448, Z = 5376;
    float d = std::min({seg(-X, -Z, X, -Z), seg(-X, Z, X, Z), seg(-X, -Z, -X, Z), seg(X, -Z, X, Z), seg(0, -Z, 0, Z)});
    for (int s = -1; s <= 1; s += 2) {
        const float g = X * (float)s, p = 5760.0f * (float)s, a = 7504.0f * (float)s;
        d = std::min({d, seg(g, -3152, p, -3152), seg(p, -3152, p, 3152), seg(p, 3152, g, 3152),
                      seg(g, -1424, a, -1424), seg(a, -1424, a, 1424), seg(a, 1424, g, 1424)});
        // The arc outside the penalty area.
        const float ac = (float)s * 6511.0f;
        if (std::fabs(x) < 5760.0f)
            d = std::min(d, std::fabs(std::hypot(x - ac, z) - 1500.0f));
        // Penalty spot.
        d = std::min(d, std::max(0.0f, std::hypot(x - (float)s * (X - 1760), z) - 20.0f));
        // Corner arcs, inside the pitch.
        for (int t = -1; t <= 1; t += 2)
            if (std::fabs(x) <= X && std::fabs(z) <= Z)
                d = std::min(d, std::fabs(std::hypot(x - g, z - Z * (float)t) - 160.0f));
    }
    d = std::min(d, std::fabs(std::hypot(x, z) - 1500.0f));
    d = std::min(d, std::max(0.0f, std::hypot(x, z) - 20.0f));
    return d;
}

// The whole ground of an old stadium in one picture: mown stripes and the
// painted markings (an old stadium draws no separate pitch).
RgbaImage OldGroundTexture(const st::Bowl& b, float shade)
{
    const int w = 512, h = 256;
    RgbaImage img(w, h, 0);
    const RgbaImage tile = GrassTile(13);
    const float px = 2.0f * b.innerX / (float)w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wx = -b.innerX + ((float)x + 0.5f) * px;
            const float wz = -b.innerZ + ((float)y + 0.5f) * 2.0f * b.innerZ / (float)h;
            // Twelve stripes over the pitch length.
            const int stripe = (int)std::floor((wx + 8448.0f) / 1408.0f);
            uint32_t c = tile.Get((stripe & 1) ? 48 : 16, (x * 7 + y * 3) % 64);
            const float d = MarkingDistance(wx, wz);
            const float a = std::max(0.0f, std::min(1.0f, 1.0f - (d - 14.0f) / px));
            const uint32_t r = (uint32_t)((float)((c >> 16) & 0xFF) * (1 - a) + 240.0f * a);
            const uint32_t g = (uint32_t)((float)((c >> 8) & 0xFF) * (1 - a) + 245.0f * a);
            const uint32_t bl = (uint32_t)((float)(c & 0xFF) * (1 - a) + 240.0f * a);
            c = 0xFF000000u | (r << 16) | (g << 8) | bl;
            img.Set(x, y, Shade(c, shade));
        }
    return img;
}

std::vector<uint8_t> OldStadiumMesh(int s, const char* suffix)
{
    // One mesh: the ground (texture B: the painted pitch) and plain stands (texture A).
    const st::Bowl& b = st::BowlOf(s);
    Part stands = BuildStructure(s, b);
    Part ground;
    ground.Quad(V{-b.innerX, 0, -b.innerZ, 0, 0, 0, 0}, V{-b.innerX, 0, b.innerZ, 0, 1, 0, 0},
                V{b.innerX, 0, b.innerZ, 1, 1, 0, 0}, V{b.innerX, 0, -b.innerZ, 1, 0, 0, 0}, false);
    char ta[48], tb[48];
    std::snprintf(ta, sizeof ta, "stadium_%02dA%s.gtx", s, suffix);
    std::snprintf(tb, sizeof tb, "stadium_%02dB%s.gtx", s, suffix);
    m3df::Mesh m;
    m.name = "old";
    m.format = m3df::kFmtXYZT;
    auto add = [&](const Part& p, const char* tex) {
        m3df::Subset sub;
        sub.texture = tex;
        sub.attribId = (int32_t)m.subsets.size();
        sub.firstFace = (int32_t)(m.indices.size() / 3);
        sub.faceCount = (int32_t)(p.i.size() / 3);
        sub.firstVertex = (int32_t)m.vertices.size();
        sub.vertexCount = (int32_t)p.v.size();
        const uint16_t base = (uint16_t)m.vertices.size();
        for (const V& q : p.v) {
            m3df::Vertex w;
            w.pos[0] = q.x * st::kRenderToScene;
            w.pos[1] = q.y * st::kRenderToScene;
            w.pos[2] = q.z * st::kRenderToScene;
            w.uv[0] = q.u;
            w.uv[1] = q.v;
            m.vertices.push_back(w);
        }
        for (uint16_t i : p.i)
            m.indices.push_back((uint16_t)(i + base));
        m.subsets.push_back(sub);
    };
    add(ground, tb);
    add(stands, ta);
    m3df::FileHeader h;
    h.scalar = 20000.0f * st::kRenderToScene;
    return m3df::WriteMeshFile(h, m);
}

// ------------------------------------------------------------ the step

void AddPvr(gendata::GenContext& ctx, const std::string& name, const RgbaImage& img, bool alpha)
{
    ctx.res.Add(name, tools::WritePvr(img, false, alpha));
}

bool GenStadium(gendata::GenContext& ctx)
{
    char name[64];
    static const char* const kKinds[3] = {"Day", "Cloud", "Night"};
    for (int s = 0; s < st::kStadiumCount; ++s) {
        const st::Bowl& b = st::BowlOf(s);
        const Palette pal = PaletteOf(s);
        if (!IsNew(s)) {
            // Old stadium: three single meshes and their textures.
            const char* suffixMesh[3] = {"", "_Dark", "_Night"};
            const char* suffixTex[3] = {"", "_Dark", "_night"};
            for (int k = 0; k < 3; ++k) {
                std::snprintf(name, sizeof name, "stadium\\Stadium_%02d%s.mesh", s, suffixMesh[k]);
                ctx.res.Add(name, OldStadiumMesh(s, suffixTex[k]));
                const float shade = k == 0 ? 1.0f : k == 1 ? 0.8f : 0.65f;
                RgbaImage seats = SeatsTexture(pal, k == 2);
                for (int y = 0; y < seats.height; ++y)
                    for (int x = 0; x < seats.width; ++x)
                        seats.Set(x, y, Shade(seats.Get(x, y), shade));
                std::snprintf(name, sizeof name, "stadiumold\\stadium_%02dA%s.gtx", s, suffixTex[k]);
                ctx.res.Add(name, tools::WriteGtx(seats, tools::kGtxRgb565, false));
                const RgbaImage grass = OldGroundTexture(b, shade);
                std::snprintf(name, sizeof name, "stadiumold\\stadium_%02dB%s.gtx", s, suffixTex[k]);
                ctx.res.Add(name, tools::WriteGtx(grass, tools::kGtxRgb565, false));
            }
            continue;
        }
        const char* folder = Mea(s) ? "mea\\" : "stadium\\";
        const char* texFolder = Mea(s) ? "mea\\" : "pvr\\";
        auto addPart = [&](char letter, const Part& p, bool lightMap) {
            std::snprintf(name, sizeof name, "%sstadium_%02d_%c.mesh", folder, s, letter);
            ctx.res.Add(name, p.Write(false));
            if (lightMap) {
                std::snprintf(name, sizeof name, "%sstadium_%02d_%c_LM.mesh", folder, s, letter);
                ctx.res.Add(name, p.Write(true));
            }
        };
        addPart('A', BuildStructure(s, b), true);
        addPart('B', BuildGround(s, b), true);
        addPart('C', BuildWall(s, b), true);
        if (HasD(s))
            addPart('D', BuildRoof(s, b, true), true);
        if (HasE(s))
            addPart('E', BuildRoof(s, b, false), true);
        addPart('F', BuildGlow(s, b), false);
        if (HasG(s))
            addPart('G', BuildBoards(b), false);
        if (HasO(s))
            addPart('O', BuildSpots(s, b, true), false);
        if (HasP(s))
            addPart('P', BuildSpots(s, b, false), false);
        for (int k = 0; k < 3; ++k) {
            std::snprintf(name, sizeof name, "%sStadium_%02d_LM_%s.pvr", texFolder, s, kKinds[k]);
            AddPvr(ctx, name, LightMap(b, 16000.0f, k), false);
        }
        // Part textures under the names the match registers.
        if (s == 16) {
            AddPvr(ctx, "pvr\\Stadium_16A.pvr", SeatsTexture(pal, false), false);
            AddPvr(ctx, "pvr\\Stadium_16D.pvr", Roof16Texture(), true);
            continue;
        }
        std::snprintf(name, sizeof name, "%sStadium_%02dA.pvr", texFolder, s);
        AddPvr(ctx, name, SeatsTexture(pal, false), false);
        std::snprintf(name, sizeof name, "%sStadium_%02dB.pvr", texFolder, s);
        AddPvr(ctx, name, GrassTile(13), false);
        std::snprintf(name, sizeof name, "%sStadium_%02dF.pvr", texFolder, s);
        AddPvr(ctx, name, GlowTexture(0xFFF0E0), true);
        std::snprintf(name, sizeof name, "%sStadium_%02dK.pvr", texFolder, s);
        AddPvr(ctx, name, FlareTexture(), true);
        if (s == 3 || s == 4)
            std::snprintf(name, sizeof name, "mea\\Stadium_%02dc.pvr", s);
        else
            std::snprintf(name, sizeof name, "mea\\Stadium_%02dC_noe.pvr", s);
        AddPvr(ctx, name, WallTexture(pal, s), false);
    }
    // Sky.
    for (int k = 0; k < 3; ++k) {
        std::snprintf(name, sizeof name, "pvr\\Stadium_%s_sky.pvr", kKinds[k]);
        AddPvr(ctx, name, SkyTexture(k), false);
    }
    ctx.res.Add("SkyBox.mesh", SkyBoxMesh());
    // Grass tiles 1-24.
    for (int n = 1; n <= 24; ++n) {
        std::snprintf(name, sizeof name, "pvr\\BGTile_%d.pvr", n);
        AddPvr(ctx, name, GrassTile(n), false);
    }
    // Boards.
    AddPvr(ctx, "pvr\\Adv01_noe.pvr", BoardTexture(0), false);
    AddPvr(ctx, "mea\\Stadium_03G.pvr", BoardTexture(1), false);
    AddPvr(ctx, "mea\\Stadium_04G.pvr", BoardTexture(2), false);
    // Markings.
    ctx.res.Add("Lign_NM.gtx", LineTexture(false, false));
    ctx.res.Add("Lign_DOT_NM.gtx", LineTexture(true, false));
    ctx.res.Add("Lign_SN.gtx", LineTexture(false, true));
    ctx.res.Add("Lign_DOT_SN.gtx", LineTexture(true, true));
    ctx.res.Add("stadium\\PGLines.mesh", MarkingsMesh());
    return true;
}

}  // namespace

static gendata::StepRegistrar reg("stadium", 305, GenStadium);
