// Sample data of the drawn match's people: every team's kit pictures in the
// team's colours, the keepers' kits, skin tones, hair colours and boots that
// the kit composition paints onto the 256 x 256 kit texture (KitLayout.h),
// the shirt-number sprite and the number style table, the referees' kits and
// faces, the bench clothes and the seated bench group, the camera crew,
// stewards and big cameras with their textures, the gloves and the
// linesman's flag, the shadow, marker, arrow, flash and slide-trace pictures
// and the ball textures.
//
// Orientation. Pictures that the kit composition reads as software images
// are written top row first when 16-bit RGB (the image keeps the file's row
// order) and bottom row first when RGBA (the image reverses those rows), so
// both come out with the top row first. Textures that are uploaded as they
// are read (mesh textures, the bench group, shadows and markers) are written
// top row first: texel row 0 lies at v = 0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/scene/KitFiles.h"
#include "tools/gendata/GenContext.h"
#include "tools/gendata/TeamNames.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/KitLayout.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/PlayerModel.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace {

using tools::RgbaImage;
namespace kit = tools::kit;
using kit::Rect;

// ------------------------------------------------------------ colours

uint32_t Shade(uint32_t c, int d) {
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
int Luma(uint32_t c) { return (int)(((c >> 16) & 255) * 299 + ((c >> 8) & 255) * 587 + (c & 255) * 114) / 1000; }
// Kit colour classes 0-15 (the team record's nibbles). Classes 1 and 5 are the
// blue kits, 6 the black one and 8 the yellow one: the officials avoid those
// colours next to them.
const uint32_t kClassColour[16] = {
    0xFFC8102E,  // 0 red
    0xFF1F4FB4,  // 1 blue
    0xFFF2F2F2,  // 2 white
    0xFF1E8C3A,  // 3 green
    0xFFF07818,  // 4 orange
    0xFF6CB4E8,  // 5 sky blue
    0xFF1A1A1A,  // 6 black
    0xFF7A1530,  // 7 claret
    0xFFF5D328,  // 8 yellow
    0xFF5A2A8C,  // 9 purple
    0xFFA8ACB0,  // 10 silver
    0xFF0F4A2A,  // 11 dark green
    0xFFE87AA8,  // 12 pink
    0xFF0E8C8C,  // 13 teal
    0xFFC8B48C,  // 14 sand
    0xFF3C3C44,  // 15 charcoal
};

// Number styles of the sprite: digit fill and outline. Styles 0-3 are dark
// numbers for light kits, 4-7 light ones for dark kits; 8-12 are the special
// sets (teams 171, 13 and 170).
struct NumberStyle {
    uint32_t fill, outline;
};
const NumberStyle kNumberStyle[13] = {
    {0xFF101010, 0xFFF0F0F0}, {0xFF14285A, 0xFFF0F0F0}, {0xFFB4141E, 0xFFF0F0F0}, {0xFF145A28, 0xFFF0F0F0},
    {0xFFF8F8F8, 0xFF101010}, {0xFFF5D020, 0xFF101010}, {0xFFB4DCFA, 0xFF0A1E46}, {0xFFF0A020, 0xFF101010},
    {0xFF8C1020, 0xFFE6C050}, {0xFFF8F8F8, 0xFF0A5A28}, {0xFFE6C050, 0xFF101010}, {0xFF101010, 0xFFE6C050},
    {0xFFF8F8F8, 0xFFB4141E},
};

// ------------------------------------------------------------ digits

// The shirt digits are drawn from the free font through FreeType.
class DigitFont {
public:
    bool Ok() const { return m_text.Ok(); }
    // Coverage (0-255) of a glyph in a w x h cell, baseline at `base`, centred.
    std::vector<uint8_t> Glyph(char c, int px, int w, int h, int base) { return m_text.CellCoverage(c, px, w, h, base); }

private:
    tools::TextRenderer m_text;
};

// A digit picture: fill over a two-pixel outline, transparent elsewhere.
RgbaImage DigitPicture(const std::vector<uint8_t>& cov, int w, int h, const NumberStyle& st) {
    RgbaImage img(w, h, 0x00000000u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int o = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int X = x + dx, Y = y + dy;
                    if (X >= 0 && Y >= 0 && X < w && Y < h && dx * dx + dy * dy <= 5)
                        o = std::max(o, (int)cov[(size_t)Y * w + X]);
                }
            if (o > 0) img.Set(x, y, ((uint32_t)o << 24) | (st.outline & 0xFFFFFF));
            const int c = cov[(size_t)y * w + x];
            if (c > 0) img.Blend(x, y, ((uint32_t)c << 24) | (st.fill & 0xFFFFFF));
        }
    return img;
}

// ------------------------------------------------------------ kits

struct Kit {
    uint32_t main, trim, shorts, socks;
    int pattern;  // 0 plain, 1 stripes, 2 hoops, 3 halves, 4 sash, 5 chest band, 6 contrast sleeves
};

// Paints the shirt pattern over a panel (front or back).
void Pattern(RgbaImage& img, const Rect& r, const Kit& k, bool back) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            bool alt = false;
            switch (k.pattern) {
            case 1: alt = ((x - r.x0) / 7) % 2 == 1; break;
            case 2: alt = ((y - r.y0) / 8) % 2 == 1; break;
            case 3: alt = back ? x >= (r.x0 + r.x1) / 2 : x < (r.x0 + r.x1) / 2; break;
            case 4: {
                const int d = (x - r.x0) - (y - r.y0) * r.W() / r.H();
                alt = d > -12 && d < 12;
                break;
            }
            case 5: alt = y >= r.y0 + 26 && y < r.y0 + 44; break;
            default: break;
            }
            img.Set(x, y, alt ? k.trim : k.main);
        }
}

// Opaque rectangle fill (clipped), without blending.
void Solid(RgbaImage& img, int x, int y, int w, int h, uint32_t c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(img.width, x + w), y1 = std::min(img.height, y + h);
    const uint8_t px[4] = {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, (uint8_t)(c >> 24)};
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) std::memcpy(&img.px[((size_t)j * img.width + i) * 4], px, 4);
}
void Fill(RgbaImage& img, const Rect& r, uint32_t c) { Solid(img, r.x0, r.y0, r.W(), r.H(), c); }

RgbaImage KitPicture(const Kit& k, bool keeper) {
    RgbaImage img(kit::kKitW, kit::kKitH, k.main);
    // Sleeves with a cuff, shoulders with a collar.
    Fill(img, kit::kSleeve, k.pattern == 6 ? k.trim : k.main);
    Solid(img, kit::kSleeve.x0, kit::kSleeve.y1 - 5, kit::kSleeve.W(), 5, k.pattern == 6 ? k.main : k.trim);
    Fill(img, kit::kShoulder, k.main);
    Solid(img, kit::kShoulder.x0 + 30, kit::kShoulder.y0, 40, 4, k.trim);
    // Long sleeves (keepers) with elbow pads.
    Fill(img, kit::kLongSleeve, keeper ? Shade(k.main, -18) : k.main);
    if (keeper)
        for (int q = 0; q < 4; ++q) Solid(img, kit::kLongSleeve.x0 + q * 25 + 8, kit::kLongSleeve.y0 + 2, 9, 5, k.trim);
    Solid(img, kit::kLongSleeve.x0, kit::kLongSleeve.y1 - 3, kit::kLongSleeve.W(), 3, k.trim);
    // Socks with a band at the top.
    Fill(img, kit::kSock, k.socks);
    Solid(img, kit::kSock.x0, kit::kSock.y0 + 3, kit::kSock.W(), 6, k.trim == k.socks ? k.main : k.trim);
    // Shirt: flanks with piping, front and back in the pattern.
    Fill(img, kit::kShirtSide, k.main);
    Solid(img, kit::kShirtSide.x0 + 4, kit::kShirtSide.y0, 4, kit::kShirtSide.H(), k.trim);
    Pattern(img, kit::kShirtFront, k, false);
    Pattern(img, kit::kShirtBack, k, true);
    // Collar edges, hems and the crest on the left breast (the viewer's right).
    Solid(img, kit::kShirtFront.x0 + 30, kit::kShirtFront.y0, 28, 5, k.trim);
    Solid(img, kit::kShirtBack.x0 + 22, kit::kShirtBack.y0, 30, 4, k.trim);
    Solid(img, kit::kShirtFront.x0, kit::kShirtFront.y1 - 3, kit::kShirtFront.W(), 3, Shade(k.main, -30));
    Solid(img, kit::kShirtBack.x0, kit::kShirtBack.y1 - 3, kit::kShirtBack.W(), 3, Shade(k.main, -30));
    const int cx = kit::kShirtFront.x0 + 64, cy = kit::kShirtFront.y0 + 22;
    for (int y = -6; y <= 6; ++y)
        for (int x = -5; x <= 5; ++x)
            if (std::abs(x) * 6 + std::max(0, y) * 5 <= 36) img.Set(cx + x, cy + y, (std::abs(x) + std::abs(y)) < 3 ? k.main : k.trim);
    // Shorts with a stripe down each side.
    Fill(img, kit::kShortsFront, k.shorts);
    Fill(img, kit::kShortsBack, k.shorts);
    const uint32_t stripe = k.trim == k.shorts ? k.main : k.trim;
    Solid(img, kit::kShortsFront.x0, kit::kShortsFront.y0 + 18, 5, kit::kShortsFront.H() - 18, stripe);
    Solid(img, kit::kShortsFront.x1 - 5, kit::kShortsFront.y0 + 18, 5, kit::kShortsFront.H() - 18, stripe);
    Solid(img, kit::kShortsFront.x0, kit::kShortsFront.y0, kit::kShortsFront.W(), 4, Shade(k.shorts, -25));
    Solid(img, kit::kShortsBack.x0, kit::kShortsBack.y0, kit::kShortsBack.W(), 4, Shade(k.shorts, -25));
    // The team colour test point stays the kit's own colour.
    img.Set(kit::kColourX, kit::kColourY, k.main);
    return img;
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// A team's kit from its colour classes (kit worn 0 first, 1 second).
Kit TeamKit(int team, int mainClass, int trimClass, int worn) {
    Kit k;
    k.main = kClassColour[mainClass & 15];
    uint32_t trim = kClassColour[trimClass & 15];
    if ((trimClass & 15) == (mainClass & 15) || std::abs(Luma(trim) - Luma(k.main)) < 40)
        trim = Luma(k.main) > 140 ? 0xFF1A1A1A : 0xFFF2F2F2;
    k.trim = trim;
    const uint32_t h = Hash((uint32_t)team * 2 + (uint32_t)worn);
    k.pattern = (int)(h % 10);
    if (k.pattern > 6) k.pattern = 0;  // plain shirts are the most common
    k.shorts = (h >> 8) % 3 == 0 ? k.main : (h >> 8) % 3 == 1 ? k.trim : (Luma(k.main) > 140 ? 0xFF1A1A1A : 0xFFF2F2F2);
    k.socks = (h >> 12) % 2 ? k.main : k.shorts;
    return k;
}

// Number style for a kit: dark digits on a light shirt, light ones on a dark one.
int NumberStyleFor(const Kit& k, int team) {
    const uint32_t h = Hash((uint32_t)team + 977u);
    if (Luma(k.main) > 150) {
        if (Luma(k.trim) < 110) {
            // The trim colour if it is one of the dark styles' colours.
            const int dr = (int)((k.trim >> 16) & 255), dg = (int)((k.trim >> 8) & 255), db = (int)(k.trim & 255);
            if (dr > dg + 40 && dr > db + 40) return 2;
            if (dg > dr + 30 && dg > db) return 3;
            if (db > dr + 30) return 1;
        }
        return (int)(h % 2);  // black or navy
    }
    if (Luma(k.main) < 70 && (h % 3) == 0) return 5;  // yellow on a very dark shirt
    return (h % 4) == 1 ? 7 : 4;
}

// Keeper kits A-I.
Kit KeeperKit(int index) {
    static const uint32_t kMain[9] = {0xFFC8E632, 0xFF7FD8E8, 0xFFC8C8C8, 0xFFFF9A2E, 0xFF202020,
                                      0xFFF08CC8, 0xFF9AE68C, 0xFFF0C850, 0xFF1E5A5A};
    Kit k;
    k.main = kMain[index];
    k.trim = Luma(k.main) > 140 ? 0xFF1A1A1A : 0xFFE6E6E6;
    k.shorts = Luma(k.main) > 140 ? 0xFF1A1A1A : k.main;
    k.socks = k.main;
    k.pattern = index % 3 == 1 ? 5 : 0;
    return k;
}

// ------------------------------------------------------------ skin, hair, boots

const uint32_t kSkinTone[5] = {0xFFF5D0B0, 0xFFE8B890, 0xFFC89060, 0xFF96643C, 0xFF5A3A22};
const uint32_t kHairColour[5] = {0xFF1A1410, 0xFF3C2414, 0xFF6E4628, 0xFFD2B060, 0xFFA04A1E};

// Draws rect r of the atlas into a picture whose origin is the atlas point (ox, oy).
void FillAt(RgbaImage& img, const Rect& r, int ox, int oy, uint32_t c) {
    img.FillRect(r.x0 - ox, r.y0 - oy, r.W(), r.H(), c);
}

// The skin region (kSkinW x kSkinH) of a skin tone: face, ears, fingers.
RgbaImage SkinPicture(uint32_t tone) {
    const int ox = kit::kSkinX, oy = kit::kSkinY;
    RgbaImage img(kit::kSkinW, kit::kSkinH, tone);
    const Rect& f = kit::kFace;
    const int fx = f.x0 - ox, fy = f.y0 - oy;
    const uint32_t dark = Shade(tone, -70), mid = Shade(tone, -35);
    // Brows, eyes, nose, mouth on the 38 x 38 face.
    img.FillRect(fx + 8, fy + 12, 8, 2, dark);
    img.FillRect(fx + 22, fy + 12, 8, 2, dark);
    img.FillRect(fx + 9, fy + 16, 6, 3, 0xFFF8F8F8);
    img.FillRect(fx + 23, fy + 16, 6, 3, 0xFFF8F8F8);
    img.FillRect(fx + 11, fy + 16, 3, 3, 0xFF3A2A1A);
    img.FillRect(fx + 25, fy + 16, 3, 3, 0xFF3A2A1A);
    img.FillRect(fx + 18, fy + 19, 3, 8, mid);
    img.FillRect(fx + 13, fy + 30, 12, 2, Shade(tone, -55));
    // Ears on the sides of the head.
    FillAt(img, {kit::kHeadSide.x0 + 15, kit::kHeadSide.y0 + 8, kit::kHeadSide.x0 + 23, kit::kHeadSide.y0 + 20}, ox,
           oy, mid);
    // Knuckles and a shaded palm.
    for (int i = 0; i < 4; ++i) FillAt(img, {kit::kHand.x0 + 6 + i * 18, kit::kHand.y0 + 18, kit::kHand.x0 + 8 + i * 18, kit::kHand.y1}, ox, oy, mid);
    return img;
}

// The hair region: hair colour on the crown, back and upper sides of the head,
// a fringe over the face and the hair meshes' strip; transparent elsewhere.
RgbaImage HairPicture(uint32_t colour) {
    const int ox = kit::kSkinX, oy = kit::kSkinY;
    RgbaImage img(kit::kSkinW, kit::kSkinH, 0x00000000u);
    const uint32_t streak = Shade(colour, 22);
    FillAt(img, kit::kHeadTop, ox, oy, colour);
    FillAt(img, {kit::kHeadBack.x0, kit::kHeadBack.y0, kit::kHeadBack.x1, kit::kHeadBack.y0 + 26}, ox, oy, colour);
    FillAt(img, {kit::kHeadSide.x0, kit::kHeadSide.y0, kit::kHeadSide.x1, kit::kHeadSide.y0 + 9}, ox, oy, colour);
    FillAt(img, {kit::kFace.x0, kit::kFace.y0, kit::kFace.x1, kit::kFace.y0 + 6}, ox, oy, colour);
    FillAt(img, kit::kHairCap, ox, oy, colour);
    for (int x = 2; x < kit::kSkinW; x += 6) {
        img.FillRect(x, kit::kHeadTop.y0 - oy, 2, kit::kHeadTop.H(), streak);
        img.FillRect(x, kit::kHairCap.y0 - oy, 2, kit::kHairCap.H(), streak);
    }
    return img;
}

// A boots picture (kBootsW x kBootsH): the upper with two stripes, the sole
// and the laced top.
RgbaImage BootsPicture(uint32_t upper, uint32_t stripe, uint32_t sole) {
    const int ox = kit::kBootsX, oy = kit::kBootsY;
    RgbaImage img(kit::kBootsW, kit::kBootsH, upper);
    if (stripe != upper)
        for (int q = 0; q < 4; ++q) {
            const int x = kit::kBootUpper.x0 - ox + q * 19 + 6;
            img.FillRect(x, 10, 3, 24, stripe);
            img.FillRect(x + 5, 10, 3, 24, stripe);
        }
    FillAt(img, kit::kBootSole, ox, oy, sole);
    FillAt(img, kit::kBootTop, ox, oy, Shade(upper, -30));
    for (int x = 4; x < kit::kBootsW; x += 8) img.FillRect(x, kit::kBootTop.y0 - oy + 3, 5, 2, 0xFFF0F0F0);
    return img;
}

// ------------------------------------------------------------ static meshes

// A static mesh made of boxes, each in one UV rectangle (0-1) of its subset's
// texture. Sizes are designed metres turned into model units by `scale`.
struct StaticMesh {
    struct Sub {
        std::string texture;
        std::vector<tools::m3df::Vertex> v;
        std::vector<uint16_t> i;
    };
    std::vector<Sub> subs;
    float unit;  // model units per designed metre

    explicit StaticMesh(float drawScale) : unit(tools::model::kSceneUnitsPerMetre / drawScale) {}
    int Subset(const std::string& texture) {
        for (size_t s = 0; s < subs.size(); ++s)
            if (subs[s].texture == texture) return (int)s;
        subs.push_back({texture, {}, {}});
        return (int)subs.size() - 1;
    }
    // Box centred at (cx, cy, cz) with size (sx, sy, sz), tilted by `pitch`
    // radians about x; every face maps the UV rectangle (u0, v0)-(u1, v1).
    void Box(int sub, float cx, float cy, float cz, float sx, float sy, float sz, float u0, float v0, float u1, float v1,
             float pitch = 0.0f) {
        static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        Sub& s = subs[(size_t)sub];
        const float h[3] = {sx / 2, sy / 2, sz / 2};
        const float cp = std::cos(pitch), sp = std::sin(pitch);
        for (const auto& f : n) {
            // Two axes across the face.
            float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            if (f[0] != 0) { a[2] = 1; b[1] = 1; }
            else if (f[1] != 0) { a[0] = 1; b[2] = 1; }
            else { a[0] = 1; b[1] = 1; }
            const uint16_t base = (uint16_t)s.v.size();
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                tools::m3df::Vertex vx;
                float p[3], nn[3];
                for (int k = 0; k < 3; ++k) {
                    p[k] = h[k] * (f[k] + c[0] * a[k] + c[1] * b[k]);
                    nn[k] = f[k];
                }
                // Tilt about x, then place.
                const float y = p[1] * cp - p[2] * sp, z = p[1] * sp + p[2] * cp;
                const float ny = nn[1] * cp - nn[2] * sp, nz = nn[1] * sp + nn[2] * cp;
                vx.pos[0] = (cx + p[0]) * unit;
                vx.pos[1] = (cy + y) * unit;
                vx.pos[2] = (cz + z) * unit;
                vx.normal[0] = nn[0];
                vx.normal[1] = ny;
                vx.normal[2] = nz;
                vx.uv[0] = u0 + (u1 - u0) * (c[0] * 0.5f + 0.5f);
                vx.uv[1] = v0 + (v1 - v0) * (0.5f - c[1] * 0.5f);
                s.v.push_back(vx);
            }
            // Wound so the face looks outwards.
            const float* p0 = s.v[base].pos;
            const float* p1 = s.v[base + 1].pos;
            const float* p2 = s.v[base + 2].pos;
            const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const float cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            const float* nv = s.v[base].normal;
            const bool flip = cr[0] * nv[0] + cr[1] * nv[1] + cr[2] * nv[2] < 0;
            const uint16_t t[6] = {base, (uint16_t)(base + (flip ? 2 : 1)), (uint16_t)(base + (flip ? 1 : 2)),
                                   base, (uint16_t)(base + (flip ? 3 : 2)), (uint16_t)(base + (flip ? 2 : 3))};
            s.i.insert(s.i.end(), t, t + 6);
        }
    }
    std::vector<uint8_t> Write(float radiusMetres) const {
        tools::m3df::Mesh m;
        m.name = "mesh";
        m.format = tools::m3df::kFmtXYZNT;
        for (const Sub& s : subs) {
            tools::m3df::Subset sub;
            sub.texture = s.texture;
            sub.attribId = (int32_t)m.subsets.size();
            sub.firstFace = (int32_t)(m.indices.size() / 3);
            sub.faceCount = (int32_t)(s.i.size() / 3);
            sub.firstVertex = (int32_t)m.vertices.size();
            sub.vertexCount = (int32_t)s.v.size();
            const uint16_t base = (uint16_t)m.vertices.size();
            m.vertices.insert(m.vertices.end(), s.v.begin(), s.v.end());
            for (uint16_t i : s.i) m.indices.push_back((uint16_t)(i + base));
            m.subsets.push_back(sub);
        }
        tools::m3df::FileHeader h;
        h.scalar = radiusMetres * unit;
        h.vector[1] = radiusMetres * unit;
        return tools::m3df::WriteMeshFile(h, m);
    }
};

// Regions of a 64 x 64 person texture (UV 0-1).
struct PersonUv {
    float jacket[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    float trousers[4] = {0.5f, 0.0f, 1.0f, 0.5f};
    float skin[4] = {0.0f, 0.5f, 0.25f, 0.75f};
    float hair[4] = {0.25f, 0.5f, 0.5f, 0.75f};
    float shoes[4] = {0.5f, 0.5f, 0.75f, 0.75f};
    float accent[4] = {0.75f, 0.5f, 1.0f, 0.75f};
    float face[4] = {0.0f, 0.75f, 0.25f, 1.0f};
};

RgbaImage PersonTexture(uint32_t jacket, uint32_t trousers, uint32_t skin, uint32_t hair, uint32_t accent,
                        bool vest) {
    RgbaImage img(64, 64, jacket);
    img.FillRect(32, 0, 32, 32, trousers);
    img.FillRect(0, 32, 16, 16, skin);
    img.FillRect(16, 32, 16, 16, hair);
    img.FillRect(32, 32, 16, 16, 0xFF202020);
    img.FillRect(48, 32, 16, 16, accent);
    img.FillRect(0, 48, 16, 16, skin);
    img.FillRect(3, 53, 3, 2, 0xFF202020);
    img.FillRect(10, 53, 3, 2, 0xFF202020);
    img.FillRect(5, 59, 6, 1, Shade(skin, -60));
    img.FillRect(0, 48, 16, 3, hair);
    if (vest) {
        // Reflective bands.
        img.FillRect(0, 10, 32, 3, 0xFFE0E0E0);
        img.FillRect(0, 20, 32, 3, 0xFFE0E0E0);
    }
    img.FillRect(16, 48, 48, 16, accent);
    return img;
}

// A person about 1.8 designed metres tall at (x, z), facing +z; a seated one
// sits on a seat 0.45 up. Arms forward hold something in front of the chest.
void AddPerson(StaticMesh& m, int sub, const PersonUv& uv, float x, float z, bool seated, bool armsForward) {
    auto box = [&](float cx, float cy, float cz, float sx, float sy, float sz, const float* r, float pitch = 0.0f) {
        m.Box(sub, x + cx, cy, z + cz, sx, sy, sz, r[0], r[1], r[2], r[3], pitch);
    };
    const float hip = seated ? 0.48f : 0.90f;
    if (seated) {
        box(0.10f, 0.53f, 0.18f, 0.14f, 0.14f, 0.44f, uv.trousers);
        box(-0.10f, 0.53f, 0.18f, 0.14f, 0.14f, 0.44f, uv.trousers);
        box(0.10f, 0.25f, 0.38f, 0.12f, 0.46f, 0.12f, uv.trousers);
        box(-0.10f, 0.25f, 0.38f, 0.12f, 0.46f, 0.12f, uv.trousers);
        box(0.10f, 0.04f, 0.44f, 0.11f, 0.08f, 0.22f, uv.shoes);
        box(-0.10f, 0.04f, 0.44f, 0.11f, 0.08f, 0.22f, uv.shoes);
    } else {
        box(0.10f, 0.47f, 0.0f, 0.14f, 0.86f, 0.14f, uv.trousers);
        box(-0.10f, 0.47f, 0.0f, 0.14f, 0.86f, 0.14f, uv.trousers);
        box(0.10f, 0.04f, 0.05f, 0.11f, 0.08f, 0.24f, uv.shoes);
        box(-0.10f, 0.04f, 0.05f, 0.11f, 0.08f, 0.24f, uv.shoes);
    }
    box(0.0f, hip + 0.33f, 0.0f, 0.42f, 0.66f, 0.24f, uv.jacket);
    box(0.0f, hip + 0.70f, 0.0f, 0.10f, 0.08f, 0.10f, uv.skin);
    box(0.0f, hip + 0.86f, 0.01f, 0.21f, 0.24f, 0.23f, uv.skin);
    box(0.0f, hip + 0.86f, 0.125f, 0.17f, 0.16f, 0.005f, uv.face);
    box(0.0f, hip + 0.99f, -0.01f, 0.23f, 0.04f, 0.25f, uv.hair);
    for (int s = -1; s <= 1; s += 2) {
        if (armsForward) {
            box(0.26f * s, hip + 0.50f, 0.10f, 0.10f, 0.32f, 0.10f, uv.jacket, -0.6f);
            box(0.20f * s, hip + 0.45f, 0.30f, 0.09f, 0.09f, 0.30f, uv.jacket);
            box(0.16f * s, hip + 0.45f, 0.48f, 0.08f, 0.08f, 0.08f, uv.skin);
        } else {
            box(0.26f * s, hip + 0.38f, 0.0f, 0.10f, 0.56f, 0.10f, uv.jacket);
            box(0.26f * s, hip + 0.06f, 0.0f, 0.08f, 0.10f, 0.06f, uv.skin);
        }
    }
}

// ------------------------------------------------------------ small pictures

RgbaImage SoftBlob(int w, int h, float cx, float cy, float rx, float ry, uint32_t rgb, int maxAlpha) {
    RgbaImage img(w, h, rgb & 0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = d >= 1.0f ? 0.0f : (1.0f - d * d);
            img.Set(x, y, ((uint32_t)(a * maxAlpha) << 24) | (rgb & 0xFFFFFF));
        }
    return img;
}

void Add(gendata::GenContext& ctx, const std::string& name, const RgbaImage& img, tools::GtxFormat f, bool bottomUp) {
    ctx.res.Add(name, tools::WriteGtx(img, f, bottomUp));
}

bool AddPvr(gendata::GenContext& ctx, const std::string& name, const RgbaImage& img, bool alpha) {
    std::vector<uint8_t> bytes = tools::WritePvr(img, false, alpha);
    if (bytes.empty()) {
        std::fprintf(stderr, "gen scene people: cannot encode %s\n", name.c_str());
        return false;
    }
    ctx.res.Add(name, std::move(bytes));
    return true;
}

// The team file's 12-byte headers, by team id; empty when the file is absent.
std::vector<std::vector<uint8_t>> TeamHeaders(const gendata::GenContext& ctx) {
    std::vector<std::vector<uint8_t>> out;
    const std::vector<uint8_t>* f = ctx.db.Find("db_team_MEA.bin");
    if (!f || f->size() < 8) return out;
    const std::vector<uint8_t>& d = *f;
    const uint32_t n = (uint32_t)d[4] << 24 | (uint32_t)d[5] << 16 | (uint32_t)d[6] << 8 | d[7];
    const size_t first = 8 + (size_t)n * 4;
    for (int t = 0; t < gendata::kDbTeamCount; ++t) {
        const size_t at = first + (size_t)t * 12;
        if (at + 12 > d.size()) break;
        out.emplace_back(d.begin() + (long)at, d.begin() + (long)at + 12);
    }
    return out;
}

// ------------------------------------------------------------ the step

bool GenSceneKits(gendata::GenContext& ctx) {
    const std::vector<std::vector<uint8_t>> headers = TeamHeaders(ctx);
    if ((int)headers.size() != gendata::kDbTeamCount) {
        std::fprintf(stderr, "gen scene people: the team file is missing or short\n");
        return false;
    }
    // Outfield kits and the number style table ("PlayerNumber.bin": byte
    // 3 + team id, low nibble the first kit's style, high nibble the second's).
    std::vector<uint8_t> numbers(3 + gendata::kDbTeamCount, 0);
    numbers[0] = 'N';
    numbers[1] = 'U';
    numbers[2] = 'M';
    char name[96];
    for (int team = 0; team < gendata::kDbTeamCount; ++team) {
        const uint8_t* h = headers[(size_t)team].data();
        int styles[2];
        for (int worn = 0; worn < 2; ++worn) {
            // Byte 0: first kit's class (high), second kit's (low); byte 1 the trims.
            const int mainClass = worn == 0 ? h[0] >> 4 : h[0] & 15;
            int trimClass = worn == 0 ? h[1] >> 4 : h[1] & 15;
            Kit k = TeamKit(team, mainClass, trimClass, worn);
            if (worn == 1 && (h[0] >> 4) == (h[0] & 15)) {
                // The same colour twice: the second kit swaps shirt and trim.
                std::swap(k.main, k.trim);
                k.shorts = k.main;
            }
            styles[worn] = NumberStyleFor(k, team);
            kit_files::KitTextureName(team, worn, name, sizeof name);
            Add(ctx, name, KitPicture(k, false), tools::kGtxRgb565, false);
        }
        numbers[3 + (size_t)team] = (uint8_t)(styles[0] | styles[1] << 4);
    }
    ctx.res.Add("PlayerNumber.bin", std::move(numbers));
    // Keeper kits A-I, also in the "_MEA" set.
    for (int i = 0; i < 9; ++i) {
        const RgbaImage img = KitPicture(KeeperKit(i), true);
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + i);
        Add(ctx, name, img, tools::kGtxRgb565, false);
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c_MEA.gtx", 'A' + i);
        Add(ctx, name, img, tools::kGtxRgb565, false);
    }
    // Skin tones 1-5 and hair colours 0-4.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_SkinHair%d.gtx", i + 1);
        Add(ctx, name, SkinPicture(kSkinTone[i]), tools::kGtxRgb565, false);
        std::snprintf(name, sizeof name, "Texture_SkinHair_%d.gtx", i);
        Add(ctx, name, HairPicture(kHairColour[i]), tools::kGtxRgba8888, true);
    }
    // Boots: four groups of six, and four plain pairs.
    static const uint32_t kBootUpper[4][6] = {
        {0xFF101010, 0xFFF2F2F2, 0xFFC8102E, 0xFF1F4FB4, 0xFFF5D328, 0xFFF07818},
        {0xFF1A1A1A, 0xFF2E8BD8, 0xFFE8E8E8, 0xFF8CE62E, 0xFFE8327A, 0xFF5A2A8C},
        {0xFFF2F2F2, 0xFF101010, 0xFFFF6A00, 0xFF00A0A0, 0xFFB4B4B4, 0xFFD4AF37},
        {0xFF0A1E50, 0xFFC8102E, 0xFF101010, 0xFFF2F2F2, 0xFF3CB44A, 0xFFFF4FA0},
    };
    for (int g = 0; g < 4; ++g)
        for (int s = 0; s < 6; ++s) {
            const uint32_t up = kBootUpper[g][s];
            const uint32_t stripe = Luma(up) > 140 ? 0xFF101010 : 0xFFF2F2F2;
            std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d_%02d.gtx", g + 1, s + 1);
            Add(ctx, name, BootsPicture(up, stripe, Shade(up, -60)), tools::kGtxRgb565, false);
        }
    static const uint32_t kPlain[4] = {0xFF101010, 0xFFF2F2F2, 0xFF0A1E50, 0xFF8C1010};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d.gtx", i + 5);
        Add(ctx, name, BootsPicture(kPlain[i], kPlain[i], 0xFF202020), tools::kGtxRgb565, false);
    }
    // Bench clothes 1-4: a tracksuit top with a bib and long trousers.
    static const uint32_t kTrack[4][2] = {
        {0xFF14285A, 0xFFF07818}, {0xFF505560, 0xFFC8E632}, {0xFF0F4A2A, 0xFFF5D328}, {0xFF1A1A1A, 0xFFE8327A}};
    for (int i = 0; i < 4; ++i) {
        Kit k;
        k.main = kTrack[i][0];
        k.trim = kTrack[i][1];
        k.shorts = k.socks = kTrack[i][0];
        k.pattern = 0;
        RgbaImage img = KitPicture(k, true);
        // The bib over the shirt.
        img.FillRect(kit::kShirtFront.x0 + 8, kit::kShirtFront.y0 + 10, kit::kShirtFront.W() - 16, 80, kTrack[i][1]);
        img.FillRect(kit::kShirtBack.x0 + 6, kit::kShirtBack.y0 + 10, kit::kShirtBack.W() - 12, 80, kTrack[i][1]);
        std::snprintf(name, sizeof name, "benchplayer_cloth_%02d.gtx", i + 1);
        Add(ctx, name, img, tools::kGtxRgb565, false);
    }
    // Officials: the three kits and the three faces (shoes on top).
    static const char* const kColours[3] = {"Black", "Blue", "Yellow"};
    static const uint32_t kShirt[3] = {0xFF181818, 0xFF2A5CC8, 0xFFF0DC28};
    static const uint32_t kFaceSkin[3] = {0xFFE8B890, 0xFFC89060, 0xFF5A3A22};
    static const uint32_t kFaceHair[3] = {0xFF1A1410, 0xFF6E4628, 0xFF101010};
    for (int i = 0; i < 3; ++i) {
        Kit k;
        k.main = kShirt[i];
        k.trim = i == 0 ? 0xFFF2F2F2 : 0xFF181818;
        k.shorts = 0xFF181818;
        k.socks = 0xFF181818;
        k.pattern = 0;
        std::snprintf(name, sizeof name, "Arbitre%s_cloth.gtx", kColours[i]);
        Add(ctx, name, KitPicture(k, false), tools::kGtxRgb565, false);
        RgbaImage face(kit::kSkinW, kit::kAtlas, 0xFF000000u);
        face.Blit(BootsPicture(0xFF141414, 0xFF141414, 0xFF0A0A0A), 0, 0);
        RgbaImage skin = SkinPicture(kFaceSkin[i]);
        if (i < 2) skin.Blit(HairPicture(kFaceHair[i]), 0, 0);
        face.Blit(skin, 0, kit::kSkinY);
        std::snprintf(name, sizeof name, "%s_face.gtx", kColours[i]);
        Add(ctx, name, face, tools::kGtxRgb565, false);
    }
    return true;
}

// The shirt-number sprite: digit modules in 13 styles and one frame per
// (style, number); its picture "number_10.gtx".
bool GenNumberSprite(gendata::GenContext& ctx) {
    DigitFont font;
    if (!font.Ok()) {
        std::fprintf(stderr, "gen scene people: no DejaVu font under /usr/share/fonts/truetype/dejavu/\n");
        return false;
    }
    const int cw = 24, ch = 34, px = 32, base = 28;
    const int perRow = 512 / (cw + 1);
    RgbaImage atlas(512, 256, 0x00000000u);
    tools::SpriteLayout layout;
    std::vector<std::vector<uint8_t>> cover(10);
    for (int d = 0; d < 10; ++d) cover[(size_t)d] = font.Glyph((char)('0' + d), px, cw, ch, base);
    for (int s = 0; s < 13; ++s)
        for (int d = 0; d < 10; ++d) {
            const int m = s * 10 + d;
            const int x = (m % perRow) * (cw + 1), y = (m / perRow) * (ch + 1);
            atlas.Blit(DigitPicture(cover[(size_t)d], cw, ch, kNumberStyle[s]), x, y);
            layout.modules.push_back({x, y, cw, ch});
        }
    // Frames: styles 0-7 at s * 99 + n - 1; the special sets at their bases.
    struct Set {
        int first, style;
    };
    const Set sets[] = {{793, 8}, {893, 9}, {1094, 10}, {1193, 11}, {1292, 12}};
    for (int f = 0; f < kit::kNumberFrameCount; ++f) {
        int style = -1, number = 0;
        if (f < kit::kStyleFrames) {
            style = f / 99;
            number = f % 99 + 1;
        }
        for (const Set& st : sets)
            if (f >= st.first && f < st.first + 99) {
                style = st.style;
                number = f - st.first + 1;
            }
        if (style < 0) {
            // Frames between the sets: plain numbers, never chosen.
            style = 0;
            number = f % 99 + 1;
        }
        tools::SpriteFrame fr;
        const int tens = number / 10, ones = number % 10;
        const int gap = -3;
        if (tens > 0) {
            fr.fmodules.push_back({style * 10 + tens, 0, 0, 0, false});
            fr.fmodules.push_back({style * 10 + ones, cw + gap, 0, 0, false});
            fr.rw = 2 * cw + gap;
        } else {
            fr.fmodules.push_back({style * 10 + ones, 0, 0, 0, false});
            fr.rw = cw;
        }
        fr.rh = ch;
        layout.frames.push_back(fr);
    }
    ctx.res.Add("number_10.bsprite", tools::WriteBsprite(layout));
    ctx.res.Add("number_10.gtx", tools::WriteGtx(atlas, tools::kGtxRgba8888, true));
    return true;
}

// Static meshes and textures of the side lines, the gloves and the flag.
bool GenSceneStaff(gendata::GenContext& ctx) {
    const float kCrewScale = 1.342f;
    const float kStewardScale = 180.0f / 100.0f / 1.41f;  // a 1.80 m person's body scale
    PersonUv uv;
    // Camera men: 1 behind a camera on a tripod, 2 seated behind a low one,
    // 3 with the camera on his shoulder. The camera textures: body, lens, legs.
    auto camera = [](StaticMesh& m, int sub, float y, float z, float len) {
        m.Box(sub, 0.0f, y, z, 0.16f, 0.22f, len, 0.0f, 0.0f, 0.5f, 0.5f);
        m.Box(sub, 0.0f, y + 0.02f, z + len / 2 + 0.06f, 0.12f, 0.12f, 0.12f, 0.5f, 0.0f, 1.0f, 0.5f);
    };
    {
        StaticMesh m(kCrewScale);
        AddPerson(m, m.Subset("reporter1.pvr"), uv, 0.0f, -0.25f, false, true);
        const int cam = m.Subset("camera_1.pvr");
        camera(m, cam, 1.45f, 0.40f, 0.45f);
        for (int s = -1; s <= 1; ++s)
            m.Box(cam, 0.16f * s, 0.66f, 0.40f + (s == 0 ? 0.15f : -0.05f), 0.03f, 1.32f, 0.03f, 0.0f, 0.5f, 0.5f, 1.0f,
                  s == 0 ? 0.12f : -0.06f);
        ctx.res.Add("cameraman_1.mesh", m.Write(1.0f));
    }
    {
        StaticMesh m(kCrewScale);
        AddPerson(m, m.Subset("reporter2.pvr"), uv, 0.0f, -0.20f, true, true);
        const int cam = m.Subset("camera_2.pvr");
        camera(m, cam, 1.05f, 0.45f, 0.40f);
        m.Box(cam, 0.0f, 0.47f, 0.45f, 0.04f, 0.94f, 0.04f, 0.0f, 0.5f, 0.5f, 1.0f);
        ctx.res.Add("cameraman_2.mesh", m.Write(1.0f));
    }
    {
        StaticMesh m(kCrewScale);
        const int sub = m.Subset("cameraman_3.pvr");
        AddPerson(m, sub, uv, 0.0f, 0.0f, false, true);
        m.Box(sub, 0.18f, 1.62f, 0.15f, 0.14f, 0.20f, 0.50f, uv.accent[0], uv.accent[1], uv.accent[2], uv.accent[3]);
        ctx.res.Add("cameraman_3.mesh", m.Write(1.0f));
    }
    // Stewards, seated on a chair or standing, facing the stands.
    for (int v = 1; v <= 2; ++v) {
        const std::string tex = "Security" + std::to_string(v) + ".pvr";
        StaticMesh sit(kStewardScale);
        AddPerson(sit, sit.Subset(tex), uv, 0.0f, 0.0f, true, false);
        const int chair = sit.Subset("s_chair.pvr");
        sit.Box(chair, 0.0f, 0.42f, 0.18f, 0.46f, 0.04f, 0.46f, 0.0f, 0.0f, 1.0f, 0.5f);
        sit.Box(chair, 0.0f, 0.70f, -0.07f, 0.46f, 0.50f, 0.04f, 0.0f, 0.0f, 1.0f, 0.5f);
        for (int lx = -1; lx <= 1; lx += 2)
            for (int lz = 0; lz <= 1; ++lz)
                sit.Box(chair, 0.20f * lx, 0.20f, lz ? 0.38f : -0.03f, 0.03f, 0.40f, 0.03f, 0.0f, 0.5f, 1.0f, 1.0f);
        ctx.res.Add("Security_sit" + std::to_string(v) + ".mesh", sit.Write(1.0f));
        StaticMesh stand(kStewardScale);
        AddPerson(stand, stand.Subset(tex), uv, 0.0f, 0.0f, false, false);
        ctx.res.Add("Security_stand" + std::to_string(v) + ".mesh", stand.Write(1.0f));
    }
    // The big television camera on its pedestal, lens forward (+z). The two
    // are placed 3.45 m behind the goal lines (less than 1 m behind the
    // nets' backs) and turned toward the pitch, so the whole camera lies
    // behind its origin: the lens ends 0.35 m back from it and the pedestal
    // stands 1 m back, clear of the net (which bulges out when it is hit)
    // and of the stand behind.
    {
        StaticMesh m(1.0f);
        const int sub = m.Subset("camera_big.pvr");
        m.Box(sub, 0.0f, 0.05f, -1.00f, 0.70f, 0.10f, 0.70f, 0.0f, 0.5f, 0.5f, 1.0f);
        m.Box(sub, 0.0f, 0.75f, -1.00f, 0.16f, 1.30f, 0.16f, 0.0f, 0.5f, 0.5f, 1.0f);
        m.Box(sub, 0.0f, 1.55f, -0.95f, 0.40f, 0.40f, 0.80f, 0.0f, 0.0f, 0.5f, 0.5f);
        m.Box(sub, 0.0f, 1.57f, -0.45f, 0.28f, 0.28f, 0.20f, 0.5f, 0.0f, 1.0f, 0.5f);
        m.Box(sub, 0.0f, 1.82f, -1.10f, 0.30f, 0.14f, 0.30f, 0.5f, 0.5f, 1.0f, 1.0f);
        ctx.res.Add("camera_big.mesh", m.Write(2.4f));
    }
    // The seated bench group: seven substitutes on a bench, facing the pitch.
    {
        StaticMesh m(kCrewScale);
        const int sub = m.Subset("benchplayer_n1.gtx");
        PersonUv b;
        const float q = 0.25f;
        const float jacket[4] = {0.0f, 0.0f, 0.5f, 0.5f}, legs[4] = {0.5f, 0.0f, 1.0f, 0.5f};
        std::memcpy(b.jacket, jacket, sizeof jacket);
        std::memcpy(b.trousers, legs, sizeof legs);
        const float skin[4] = {0.0f, 0.5f, q, 0.75f}, hair[4] = {q, 0.5f, 2 * q, 0.75f},
                    shoes[4] = {2 * q, 0.5f, 3 * q, 0.75f}, face[4] = {0.0f, 0.75f, q, 1.0f};
        std::memcpy(b.skin, skin, sizeof skin);
        std::memcpy(b.hair, hair, sizeof hair);
        std::memcpy(b.shoes, shoes, sizeof shoes);
        std::memcpy(b.face, face, sizeof face);
        for (int j = 0; j < 7; ++j) AddPerson(m, sub, b, (j - 3) * 0.8f, 0.0f, true, j % 2 == 0);
        const float seat[4] = {3 * q, 0.5f, 1.0f, 0.75f};
        m.Box(sub, 0.0f, 0.42f, 0.15f, 5.9f, 0.04f, 0.5f, seat[0], seat[1], seat[2], seat[3]);
        m.Box(sub, 0.0f, 0.70f, -0.12f, 5.9f, 0.56f, 0.05f, seat[0], seat[1], seat[2], seat[3]);
        ctx.res.Add("benchplayer_n1.mesh", m.Write(3.0f));
        for (int i = 0; i < 4; ++i) {
            static const uint32_t kTop[4] = {0xFF14285A, 0xFF505560, 0xFF0F4A2A, 0xFF1A1A1A};
            RgbaImage img = PersonTexture(kTop[i], Shade(kTop[i], -25), kSkinTone[(i + 1) % 5], kHairColour[i],
                                          0xFF2A5CC8, false);
            img.FillRect(4, 4, 24, 3, 0xFFF2F2F2);  // tracksuit stripes
            img.FillRect(36, 4, 3, 24, 0xFFF2F2F2);
            img.FillRect(48, 32, 16, 16, 0xFF2A6AC8);  // seats
            char name[32];
            std::snprintf(name, sizeof name, "benchplayer_n%d.gtx", i + 1);
            Add(ctx, name, img, tools::kGtxRgb565, false);
        }
    }
    // The dugout (loaded by the match, not drawn): roof, back wall and ends.
    {
        StaticMesh m(kCrewScale);
        const int sub = m.Subset("bench.gtx");
        m.Box(sub, 0.0f, 2.0f, 0.3f, 6.4f, 0.08f, 1.4f, 0.0f, 0.0f, 1.0f, 1.0f);
        m.Box(sub, 0.0f, 1.0f, -0.4f, 6.4f, 2.0f, 0.08f, 0.0f, 0.0f, 1.0f, 1.0f);
        m.Box(sub, 3.2f, 1.0f, 0.3f, 0.08f, 2.0f, 1.4f, 0.0f, 0.0f, 1.0f, 1.0f);
        m.Box(sub, -3.2f, 1.0f, 0.3f, 0.08f, 2.0f, 1.4f, 0.0f, 0.0f, 1.0f, 1.0f);
        const std::vector<uint8_t> dugout = m.Write(3.5f);
        for (int s = 0; s <= 12; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "bench_%02d.mesh", s);
            ctx.res.Add(name, dugout);
        }
        ctx.res.Add("bench.mesh", dugout);
    }
    // Crew and steward textures (PVRTC, queued by the match state by name).
    const bool ok =
        AddPvr(ctx, "pvr\\reporter1.pvr", PersonTexture(0xFF2A3440, 0xFF30302A, kSkinTone[1], kHairColour[1], 0xFF202020, false), false) &&
        AddPvr(ctx, "pvr\\reporter2.pvr", PersonTexture(0xFF5A1E1E, 0xFF202630, kSkinTone[3], kHairColour[0], 0xFF202020, false), false) &&
        AddPvr(ctx, "pvr\\cameraman_3.pvr", PersonTexture(0xFF1E3C5A, 0xFF303030, kSkinTone[2], kHairColour[2], 0xFF282828, false), false) &&
        AddPvr(ctx, "pvr\\Security1.pvr", PersonTexture(0xFFE6F028, 0xFF202020, kSkinTone[1], kHairColour[0], 0xFF202020, true), false) &&
        AddPvr(ctx, "pvr\\Security2.pvr", PersonTexture(0xFFFF7A1A, 0xFF1A2240, kSkinTone[4], kHairColour[0], 0xFF202020, true), false);
    if (!ok) return false;
    auto cameraTexture = [](uint32_t body) {
        RgbaImage img(64, 64, body);
        img.FillRect(32, 0, 32, 32, 0xFF101010);             // lens
        img.FillRect(40, 8, 16, 16, 0xFF2A3A5A);             // glass
        img.FillRect(0, 32, 32, 32, 0xFF2A2A2A);             // legs
        img.FillRect(32, 32, 32, 32, Shade(body, -40));      // handles
        img.FillRect(4, 4, 10, 4, 0xFFC81E1E);               // tally light
        return img;
    };
    if (!AddPvr(ctx, "pvr\\camera_1.pvr", cameraTexture(0xFF3A3A3E), false) ||
        !AddPvr(ctx, "pvr\\camera_2.pvr", cameraTexture(0xFF5A5A60), false) ||
        !AddPvr(ctx, "pvr\\camera_big.pvr", cameraTexture(0xFF606468), false))
        return false;
    {
        RgbaImage chair(64, 64, 0xFF2A5CC8);
        chair.FillRect(0, 32, 64, 32, 0xFF808890);
        if (!AddPvr(ctx, "pvr\\s_chair.pvr", chair, false)) return false;
    }
    // Keeper gloves 1-4 (the match attaches one as "gloves1.pvr").
    static const uint32_t kGlove[4][2] = {
        {0xFFF2F2F2, 0xFF1A1A1A}, {0xFF101010, 0xFF8CE62E}, {0xFFF07818, 0xFF101010}, {0xFF1F4FB4, 0xFFF2F2F2}};
    for (int i = 0; i < 4; ++i) {
        RgbaImage g(64, 64, kGlove[i][0]);
        g.FillRect(0, 40, 64, 24, kGlove[i][1]);
        for (int x = 6; x < 64; x += 16) g.FillRect(x, 0, 4, 40, Shade(kGlove[i][0], -40));
        if (!AddPvr(ctx, "pvr\\gloves" + std::to_string(i + 1) + ".pvr", g, false)) return false;
    }
    // The linesman's flag: the pole in the first 8 columns, red and yellow
    // quarters beside it.
    {
        RgbaImage f(64, 64, 0xFFF5D328);
        f.FillRect(0, 0, 8, 64, 0xFF303030);
        for (int y = 0; y < 64; ++y)
            for (int x = 8; x < 64; ++x)
                if (((x - 8) / 28 + y / 32) % 2 == 0) f.Set(x, y, 0xFFD2141E);
        if (!AddPvr(ctx, "pvr\\referee_flag.pvr", f, false)) return false;
    }
    return true;
}

// Shadows, markers and the ball textures.
bool GenScenePictures(gendata::GenContext& ctx) {
    // Player shadow: darkest at the feet (row 5 of 64, where the quad's
    // v = 0.078 begins), stretching away and fading.
    {
        RgbaImage img(32, 64, 0x00000000u);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = (x + 0.5f - 16.0f) / 13.0f;
                const float t = (y + 0.5f - 5.0f) / 58.0f;
                const float across = 1.0f - dx * dx * (1.0f + 2.0f * std::max(0.0f, t));
                const float along = t < 0.0f ? std::max(0.0f, 1.0f + t * 8.0f) : 1.0f - t;
                const float a = std::max(0.0f, across) * std::max(0.0f, along);
                img.Set(x, y, (uint32_t)(a * 170.0f) << 24);
            }
        Add(ctx, "PShadow2.gtx", img, tools::kGtxRgba8888, false);
    }
    Add(ctx, "BallShadow.gtx", SoftBlob(32, 32, 16, 16, 15, 15, 0x000000, 190), tools::kGtxRgba8888, false);
    // The ball's landing cross.
    {
        RgbaImage img(32, 32, 0x00FFD020u);
        for (int i = 3; i < 29; ++i)
            for (int w = -2; w <= 2; ++w) {
                const uint32_t c = std::abs(w) == 2 ? 0xC0201000u : 0xF0FFD020u;
                img.Set(i + w, i, c);
                img.Set(31 - i + w, i, c);
            }
        Add(ctx, "x.gtx", img, tools::kGtxRgba8888, false);
    }
    // The controlled player's ring.
    {
        RgbaImage img(64, 64, 0x00FFE040u);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
                const float a = std::max(0.0f, 1.0f - std::fabs(d - 26.0f) / 4.0f);
                img.Set(x, y, ((uint32_t)(a * 230.0f) << 24) | 0xFFE040u);
            }
        Add(ctx, "PlayerID1.gtx", img, tools::kGtxRgba8888, false);
    }
    // The direction arrow: in the top-left 24 x 32 texels of 128 x 128, its tip
    // at u = 0 (the far end of the quad).
    {
        RgbaImage img(128, 128, 0x00FFE040u);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x) {
                const float half = 15.0f * x / 14.0f;  // head widens from the tip
                const bool head = x < 14 && std::fabs(y + 0.5f - 16.0f) <= half;
                const bool shaft = x >= 14 && std::fabs(y + 0.5f - 16.0f) <= 5.0f;
                if (head || shaft) img.Set(x, y, 0xE6FFE040u);
            }
        Add(ctx, "PlayerDirArrow.gtx", img, tools::kGtxRgba8888, false);
    }
    // Photographers' flashes: four frames of a fading star, a quarter of u each.
    {
        RgbaImage img(128, 32, 0x00FFFFFFu);
        for (int f = 0; f < 4; ++f)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
                    const float d = std::hypot(dx, dy) / 16.0f;
                    const float ray = std::max(0.0f, 1.0f - std::min(std::fabs(dx), std::fabs(dy)) / 1.5f) * (1.0f - d);
                    const float a = std::min(1.0f, std::max(0.0f, 1.0f - d * 1.6f) + ray) * (1.0f - 0.22f * f);
                    img.Set(f * 32 + x, y, ((uint32_t)(a * 255.0f) << 24) | 0xFFFFF0u);
                }
        Add(ctx, "FlashLight_128.gtx", img, tools::kGtxRgba8888, false);
    }
    // A slide trace: torn turf and a brown streak.
    {
        RgbaImage img(32, 64, 0x005A4628u);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = (x + 0.5f - 16.0f) / 12.0f;
                const float a = std::max(0.0f, 1.0f - dx * dx) * (0.55f + 0.25f * (float)((x * 7 + y * 3) % 5) / 4.0f);
                img.Set(x, y, ((uint32_t)(a * 220.0f) << 24) | 0x5A4628u);
            }
        Add(ctx, "ta_trace.gtx", img, tools::kGtxRgba8888, false);
    }
    // Balls 1-17: white panels with dark or coloured spots; 17 is the orange
    // ball of snowy pitches.
    static const uint32_t kBallAccent[17] = {0xFF101010, 0xFF1F4FB4, 0xFFC8102E, 0xFF1E8C3A, 0xFF5A2A8C, 0xFFF07818,
                                             0xFF101010, 0xFFD4AF37, 0xFF0E8C8C, 0xFF14285A, 0xFFC8102E, 0xFF1A1A1A,
                                             0xFF3CB44A, 0xFFE8327A, 0xFF2E8BD8, 0xFF8C1010, 0xFF101010};
    for (int b = 0; b < 17; ++b) {
        const uint32_t base = b == 16 ? 0xFFFF8A1Eu : 0xFFF4F4F4u;
        RgbaImage img(64, 64, base);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x / 16 + y / 16) % 2 == 0 && std::hypot((x % 16) - 7.5f, (y % 16) - 7.5f) < 5.0f)
                    img.Set(x, y, kBallAccent[b]);
        char name[48];
        std::snprintf(name, sizeof name, "pvr\\football_%02d_iphone.pvr", b + 1);
        if (!AddPvr(ctx, name, img, false)) return false;
    }
    return true;
}

bool GenScenePeople(gendata::GenContext& ctx) {
    return GenSceneKits(ctx) && GenNumberSprite(ctx) && GenSceneStaff(ctx) && GenScenePictures(ctx);
}

gendata::StepRegistrar reg("scene people", 320, GenScenePeople);

}  // namespace
