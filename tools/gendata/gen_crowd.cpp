// Crowd data: the crowd tier meshes J-N of every stadium that has a crowd,
// the paletted crowd picture whose colour ramp the game paints in the team
// colours, the giant-screen mesh and picture, and the close-up fans (bodies,
// hair, caps, looks, clips and the crowd picture behind them).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/KitLayout.h"
#include "tools/lib/M3dfWriter.h"
#include "tools/lib/PlayerModel.h"
#include "tools/lib/StadiumLayout.h"

namespace {

using tools::RgbaImage;
namespace m3df = tools::m3df;
namespace st = tools::stadium;
namespace kit = tools::kit;

// ---------------------------------------------------------------- crowd tiers

// Stadiums with a crowd, and those with the highest tier.
bool HasAudience(int s) { return (s >= 0 && s <= 7) || (s >= 9 && s <= 11) || (s >= 13 && s <= 15); }
bool HasHighestAudience(int s) { return s == 0 || (s >= 2 && s <= 7) || (s >= 9 && s <= 11) || s == 13 || s == 14; }

// Tier letters a stadium loads (J always; 9 keeps J and N; 7 and 11 drop M;
// N only with the highest tier).
std::string TierLetters(int s)
{
    std::string out;
    if (!HasAudience(s))
        return out;
    const char* letters = "JKLMN";
    for (int t = 0; t < 5; ++t) {
        bool keep = true;
        if (s == 9)
            keep = (t == 0 || t == 4);
        else if ((s == 7 || s == 11) && t == 3)
            keep = false;
        if (t == 4 && !HasHighestAudience(s))
            keep = false;
        if (keep)
            out += letters[t];
    }
    return out;
}

// Picture layout of the crowd image: 4 columns of 64-texel blocks across, 3
// animation frames stacked a quarter of the height apart (rows 0, 64, 128);
// the last quarter is unused.
constexpr int kCrowdSide = 256;
constexpr int kBlockSide = 64;
constexpr int kBlockVariants = 4;

// Block quad size and row pitch in render units (160 to the metre): a block
// of three spectators is 1.5 m wide and 0.9 m high, rows are 0.8 m apart.
constexpr float kBlockWidth = 240.0f;
constexpr float kBlockHeight = 144.0f;
constexpr float kBlockGap = 8.0f;
constexpr float kRowPitch = 128.0f;

void AddQuad(m3df::Mesh& m, const float bl[3], const float right[3], float height, int variant, uint8_t shade)
{
    const uint16_t base = (uint16_t)m.vertices.size();
    const float u0 = (float)(variant * kBlockSide) / kCrowdSide;
    const float u1 = (float)((variant + 1) * kBlockSide) / kCrowdSide;
    const float v0 = 0.0f;
    const float v1 = (float)kBlockSide / kCrowdSide;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // (along, up): BL, BR, TR, TL
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    for (int i = 0; i < 4; ++i) {
        m3df::Vertex v;
        for (int k = 0; k < 3; ++k)
            v.pos[k] = bl[k] + right[k] * kBlockWidth * corners[i][0];
        v.pos[1] += height * corners[i][1];
        for (float& c : v.pos)
            c *= st::kRenderToScene;
        v.colour[0] = v.colour[1] = v.colour[2] = shade;
        v.colour[3] = 255;
        v.uv[0] = uv[i][0];
        v.uv[1] = uv[i][1];
        m.vertices.push_back(v);
    }
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (uint16_t i : idx)
        m.indices.push_back((uint16_t)(base + i));
}

// One tier of a bowl: rows of spectator blocks on the four stands, facing
// the pitch, standing on the tier's slope.
std::vector<uint8_t> TierMesh(const st::Bowl& b, int tier, int stadium)
{
    m3df::Mesh m;
    m.name = "crowd";
    m.format = m3df::kFmtXYZDT;
    const st::Tier& t = b.tier[tier];
    const int rows = (int)(t.depth / kRowPitch);
    uint32_t seed = 2166136261u ^ (uint32_t)(stadium * 31 + tier);
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (int side = 0; side < 4; ++side) {
        // Outward direction and the viewer's right along the stand.
        const float out[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        const float right[4][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
        const bool end = side < 2;
        const float inner = end ? b.innerX : b.innerZ;
        for (int r = 0; r < rows; ++r) {
            const float d = t.front + (r + 0.5f) * kRowPitch;
            const float y = t.base + t.rise * ((r + 0.5f) * kRowPitch / t.depth);
            const float dist = inner + d;
            // The stand runs the length of the inner edge of its side plus
            // the depth reached so far (so rows wrap into the corners).
            const float half = (end ? b.innerZ : b.innerX) + d * 0.6f;
            const int blocks = (int)((2.0f * half) / (kBlockWidth + kBlockGap));
            const float start = -0.5f * blocks * (kBlockWidth + kBlockGap);
            for (int i = 0; i < blocks; ++i) {
                const float along = start + i * (kBlockWidth + kBlockGap);
                float bl[3];
                for (int k = 0; k < 3; ++k)
                    bl[k] = out[side][k] * dist + right[side][k] * along;
                bl[1] = y;
                if (next() % 100 < 6)
                    continue;  // an empty seat block here and there
                const uint8_t shade = (uint8_t)(200 + next() % 56);
                AddQuad(m, bl, right[side], kBlockHeight, (int)(next() % kBlockVariants), shade);
            }
        }
    }
    m3df::Subset sub;
    sub.texture = "Audience0.gtx";
    sub.faceCount = (int32_t)(m.indices.size() / 3);
    sub.vertexCount = (int32_t)m.vertices.size();
    m.subsets.push_back(sub);
    m3df::FileHeader h;
    h.scalar = (st::OuterX(b) + 1600.0f) * st::kRenderToScene;
    return m3df::WriteMeshFile(h, m);
}

// ---------------------------------------------------------------- crowd picture

// Palette of the crowd picture (RGB565). 1-224 and 255 are the picture's own
// colours; 225-254 are replaced by the colour ramp of the crowd colour.
enum : uint8_t {
    kIdxSkin0 = 1,    // 1-4 skin tones
    kIdxHair0 = 8,    // 8-11 hair colours
    kIdxDark = 16,    // trousers, shadows
    kIdxScarfWhite = 20,
    kIdxSeat = 24,      // the seats and the people behind, seen between the fans
    kIdxSeatEdge = 25,
    kIdxRampLight = 230,  // shirts, lit side
    kIdxRampMid = 239,    // shirts: the crowd colour itself
    kIdxRampDark = 246,   // shirts, shaded side
    kIdxFlag = 255,
};

uint16_t To565(uint32_t rgb)
{
    return (uint16_t)((((rgb >> 16) & 0xF8) << 8) | (((rgb >> 8) & 0xFC) << 3) | ((rgb & 0xFF) >> 3));
}

void FillIdx(std::vector<uint8_t>& px, int x, int y, int w, int h, uint8_t idx)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < kCrowdSide && j < kCrowdSide)
                px[(size_t)j * kCrowdSide + i] = idx;
}

// One spectator in a block cell: body, head and arms; frame 1 raises the
// arms, frame 2 jumps with both arms up.
void DrawFan(std::vector<uint8_t>& px, int cx, int cy, int frame, int look)
{
    const int jump = frame == 2 ? 4 : 0;
    const int top = cy + 26 - jump;
    FillIdx(px, cx - 5, top + 10, 10, 20, (look & 1) ? kIdxRampMid : kIdxRampLight);  // shirt
    FillIdx(px, cx + 2, top + 10, 3, 20, kIdxRampDark);                                // shaded side
    FillIdx(px, cx - 3, top, 7, 8, (uint8_t)(kIdxSkin0 + look % 4));                   // head
    FillIdx(px, cx - 3, top, 7, 2, (uint8_t)(kIdxHair0 + (look / 2) % 4));             // hair
    if (frame == 0) {
        FillIdx(px, cx - 7, top + 11, 2, 12, kIdxRampMid);
        FillIdx(px, cx + 5, top + 11, 2, 12, kIdxRampDark);
    } else {
        FillIdx(px, cx - 8, top - 8, 2, 18, kIdxRampMid);
        FillIdx(px, cx + 6, top - 8, 2, 18, kIdxRampDark);
        FillIdx(px, cx - 8, top - 10, 2, 2, (uint8_t)(kIdxSkin0 + look % 4));
        FillIdx(px, cx + 6, top - 10, 2, 2, (uint8_t)(kIdxSkin0 + look % 4));
        if (look % 3 == 0)
            FillIdx(px, cx - 8, top - 14, 16, 4, kIdxScarfWhite);  // a scarf held up
    }
}

std::vector<uint8_t> CrowdPalette()
{
    std::vector<uint16_t> pal(256, 0);
    const uint32_t skins[4] = {0xF0C8A0, 0xD8A070, 0xA87040, 0x684028};
    const uint32_t hairs[4] = {0x201810, 0x584020, 0xC8A050, 0x101010};
    for (int i = 0; i < 4; ++i) {
        pal[kIdxSkin0 + i] = To565(skins[i]);
        pal[kIdxHair0 + i] = To565(hairs[i]);
    }
    pal[kIdxDark] = To565(0x202028);
    pal[kIdxScarfWhite] = To565(0xF0F0F0);
    pal[kIdxSeat] = To565(0x2A2E38);
    pal[kIdxSeatEdge] = To565(0x3A404C);
    pal[kIdxFlag] = To565(0xE0E020);
    // The ramp entries get a neutral grey in the file (the game replaces them).
    for (int i = 225; i <= 254; ++i)
        pal[i] = To565(0x808080);
    std::vector<uint8_t> px((size_t)kCrowdSide * kCrowdSide, 0);
    for (int frame = 0; frame < 3; ++frame)
        for (int v = 0; v < kBlockVariants; ++v) {
            const int x0 = v * kBlockSide;
            const int y0 = frame * kBlockSide;
            // The block is opaque: seats fill what the fans leave (the upper
            // tiers are drawn without an alpha test).
            FillIdx(px, x0, y0, kBlockSide, kBlockSide, kIdxSeat);
            for (int r = 0; r < kBlockSide; r += 16)
                FillIdx(px, x0, y0 + r + 14, kBlockSide, 2, kIdxSeatEdge);
            // Two rows of three fans per block, the back row higher.
            for (int row = 0; row < 2; ++row)
                for (int f = 0; f < 3; ++f) {
                    const int look = (v * 7 + row * 3 + f * 5) % 12;
                    const int fanFrame = (frame + f + row + v) % 3 == 2 && frame == 0 ? 0 : frame;
                    DrawFan(px, x0 + 11 + f * 21 + row * 8, y0 + (row == 0 ? -6 : 6), fanFrame, look);
                }
        }
    return tools::WriteGtxIndexed(kCrowdSide, kCrowdSide, pal, px);
}

// ---------------------------------------------------------------- giant screen

constexpr int kScreenW = 256;
constexpr int kScreenH = 256;

// Digit glyphs 19 x 28 on a 20-texel pitch from x = 7 at row 136, drawn as
// seven-segment figures.
void DrawDigit(RgbaImage& img, int d, int x, int y, uint32_t colour)
{
    static const uint8_t kSeg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int w = 19, h = 28, t = 3;
    const uint8_t s = kSeg[d];
    if (s & 0x01) img.FillRect(x + 2, y + 1, w - 4, t, colour);
    if (s & 0x02) img.FillRect(x + w - 1 - t, y + 2, t, h / 2 - 2, colour);
    if (s & 0x04) img.FillRect(x + w - 1 - t, y + h / 2, t, h / 2 - 2, colour);
    if (s & 0x08) img.FillRect(x + 2, y + h - 1 - t, w - 4, t, colour);
    if (s & 0x10) img.FillRect(x + 1, y + h / 2, t, h / 2 - 2, colour);
    if (s & 0x20) img.FillRect(x + 1, y + 2, t, h / 2 - 2, colour);
    if (s & 0x40) img.FillRect(x + 2, y + h / 2 - 1, w - 4, t, colour);
}

std::vector<uint8_t> ScreenPicture()
{
    RgbaImage img(kScreenW, kScreenH, 0xFF101418);
    // Panel: a frame, the two flag boxes and name plates, and a clock strip.
    img.FillRect(0, 0, kScreenW, 4, 0xFF505860);
    img.FillRect(0, kScreenH - 4, kScreenW, 4, 0xFF505860);
    img.FillRect(8, 48, 240, 72, 0xFF1C2A3A);
    img.FillRect(22, 61, 52, 37, 0xFF303840);   // flag box of side 0 (flag at 24, 63)
    img.FillRect(186, 61, 52, 37, 0xFF303840);  // flag box of side 1 (flag at 188, 63)
    img.FillRect(76, 66, 104, 36, 0xFF0A0A0A);  // score area
    img.FillRect(122, 82, 12, 4, 0xFFE0E0E0);   // the dash between the scores
    img.FillRect(60, 172, 118, 36, 0xFF0A0A0A); // clock area
    img.FillRect(126, 181, 4, 4, 0xFFE0E0E0);   // clock colon
    img.FillRect(126, 193, 4, 4, 0xFFE0E0E0);
    for (int d = 0; d < 10; ++d)
        DrawDigit(img, d, 20 * d + 7, 136, 0xFFF0E060);
    return tools::WriteGtx(img, tools::kGtxRgb565, false);
}

// The screen mesh: nine digit quads first (vertices 4k .. 4k + 3 in the
// order top-right, bottom-left, top-left, bottom-right), then the panel.
// Local units: scene units before the stadium's scale (5 to 14); the panel
// is 0.07 wide, facing +z, centred on x and standing on y = 0. The panel
// shows the picture without its glyph row (rows 132 to 168), so it is made
// of an upper part (picture rows 0-132) and a lower part (rows 168-256).
std::vector<uint8_t> ScreenMesh()
{
    m3df::Mesh m;
    m.name = "giantscreen";
    m.format = m3df::kFmtXYZNT;
    const float kGapTop = 132.0f, kGapBottom = 168.0f;
    const float panelRows = kScreenH - (kGapBottom - kGapTop);
    const float W = 0.07f, H = W * panelRows / kScreenW;
    // Picture row to panel height (rows below the glyph row move up).
    auto py = [&](float y) { return H - H * (y >= kGapBottom ? y - (kGapBottom - kGapTop) : y) / panelRows; };
    auto px = [&](float x) { return -W / 2 + W * x / kScreenW; };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, float z,
                    float nz) {
        const uint16_t base = (uint16_t)m.vertices.size();
        const float pos[4][2] = {{x1, y0}, {x0, y1}, {x0, y0}, {x1, y1}};
        const float uv[4][2] = {{u1, v0}, {u0, v1}, {u0, v0}, {u1, v1}};
        for (int i = 0; i < 4; ++i) {
            m3df::Vertex v;
            v.pos[0] = px(pos[i][0]);
            v.pos[1] = py(pos[i][1]);
            v.pos[2] = z;
            v.normal[2] = nz;
            v.uv[0] = uv[i][0];
            v.uv[1] = uv[i][1];
            m.vertices.push_back(v);
        }
        const uint16_t front[6] = {2, 1, 3, 2, 3, 0};
        const uint16_t back[6] = {2, 3, 1, 2, 0, 3};
        for (uint16_t i : (nz > 0.0f ? front : back))
            m.indices.push_back((uint16_t)(base + i));
    };
    // Quads in picture pixels: 0 hundreds of minutes, 1-2 side 0's goals,
    // 3-4 side 1's goals, 5 seconds' units, 6 seconds' tens, 7 minutes'
    // units, 8 minutes' tens. Until a digit is set they show the dark
    // background of the score and clock areas.
    const float blankU = 62.5f / 256, blankV = 174.5f / 256;
    const float slots[9][2] = {{64, 176}, {80, 70}, {99, 70}, {138, 70}, {157, 70},
                               {154, 176}, {134, 176}, {104, 176}, {84, 176}};
    for (int q = 0; q < 9; ++q) {
        const float x = slots[q][0];
        const float y = slots[q][1];
        quad(x, y, x + 19, y + 28, blankU, blankV, blankU, blankV, 0.0005f, 1.0f);
    }
    // The panel with the composed picture (flags, names, frame), in two parts
    // around the glyph row.
    quad(0, 0, kScreenW, kGapTop, 0.0f, 0.0f, 1.0f, kGapTop / kScreenH, 0.0f, 1.0f);
    quad(0, kGapBottom, kScreenW, kScreenH, 0.0f, kGapBottom / kScreenH, 1.0f, 1.0f, 0.0f, 1.0f);
    // Its back, a plain dark face.
    quad(0, 0, kScreenW, kScreenH, blankU, blankV, blankU, blankV, -0.002f, -1.0f);
    m3df::Subset sub;
    sub.texture = "giantscreen.gtx";
    sub.faceCount = (int32_t)(m.indices.size() / 3);
    sub.vertexCount = (int32_t)m.vertices.size();
    m.subsets.push_back(sub);
    m3df::FileHeader h;
    h.scalar = 0.06f;
    return m3df::WriteMeshFile(h, m);
}

// Small flag atlases read by the giant screens: 48 x 33 cells every 49 x 34
// texels from (3, 3), 9 flags or 10 cup crests a row, RGB565.
std::vector<uint8_t> SmallFlagAtlas(int columns, int cells, uint32_t seedBase)
{
    const int rows = (cells + columns - 1) / columns;
    RgbaImage img(columns * 49 + 3, rows * 34 + 3, 0xFF000000);
    for (int c = 0; c < cells; ++c) {
        uint32_t seed = (seedBase + (uint32_t)c) * 2654435761u;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        const uint32_t colours[3] = {0xFF000000 | (next() & 0xFFFFFF), 0xFF000000 | (next() & 0xFFFFFF),
                                     0xFF000000 | (next() & 0xFFFFFF)};
        const int x = (c % columns) * 49 + 3;
        const int y = (c / columns) * 34 + 3;
        if (next() & 1) {
            for (int k = 0; k < 3; ++k)
                img.FillRect(x + k * 16, y, 16, 33, colours[k]);
        } else {
            for (int k = 0; k < 3; ++k)
                img.FillRect(x, y + k * 11, 48, 11, colours[k]);
        }
    }
    return tools::WriteGtx(img, tools::kGtxRgb565, false);
}

// ---------------------------------------------------------------- close-up fans

tools::model::ClipDef FanClip(const std::string& file, int kind)
{
    using tools::model::BoneRot;
    using tools::model::KeyPose;
    const std::vector<BoneRot> rest = {{"Bip01_L_UpperArm", 0, 0, 0.15f}, {"Bip01_R_UpperArm", 0, 0, -0.15f}};
    switch (kind) {
    case 0:  // horn to the mouth, blowing
        return {file,
                {{0, 0.0f, {{"Bip01_R_UpperArm", -1.1f, 0, -0.3f}, {"Bip01_R_Forearm", -1.7f, 0, 0}, {"Bip01_Head", -0.1f, 0, 0}}},
                 {15, 0.0f, {{"Bip01_R_UpperArm", -1.3f, 0, -0.3f}, {"Bip01_R_Forearm", -1.6f, 0, 0}, {"Bip01_Head", -0.25f, 0, 0}, {"Bip01_Spine", -0.1f, 0, 0}}},
                 {30, 0.0f, {{"Bip01_R_UpperArm", -1.1f, 0, -0.3f}, {"Bip01_R_Forearm", -1.7f, 0, 0}, {"Bip01_Head", -0.1f, 0, 0}}}}};
    case 1:  // dance: sway and arms swinging overhead
        return {file,
                {{0, 0.0f, {{"Bip01_Spine", 0, 0, 0.15f}, {"Bip01_L_UpperArm", 0, 0, 2.4f}, {"Bip01_R_UpperArm", 0, 0, -1.0f}}},
                 {10, 0.04f, {{"Bip01_Spine", 0, 0, -0.15f}, {"Bip01_L_UpperArm", 0, 0, 1.0f}, {"Bip01_R_UpperArm", 0, 0, -2.4f}}},
                 {20, 0.0f, {{"Bip01_Spine", 0, 0, 0.15f}, {"Bip01_L_UpperArm", 0, 0, 2.4f}, {"Bip01_R_UpperArm", 0, 0, -1.0f}}}}};
    case 2:  // happy: both arms up, jumping
        return {file,
                {{0, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 2.7f}, {"Bip01_R_UpperArm", 0, 0, -2.7f}}},
                 {8, 0.12f, {{"Bip01_L_UpperArm", 0, 0, 2.9f}, {"Bip01_R_UpperArm", 0, 0, -2.9f}, {"Bip01_Head", -0.2f, 0, 0}}},
                 {16, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 2.7f}, {"Bip01_R_UpperArm", 0, 0, -2.7f}}}}};
    case 3:  // mad: fists shaking forward
        return {file,
                {{0, 0.0f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_L_UpperArm", -1.2f, 0, 0.3f}, {"Bip01_L_Forearm", -1.2f, 0, 0}, {"Bip01_R_UpperArm", -1.2f, 0, -0.3f}, {"Bip01_R_Forearm", -1.2f, 0, 0}}},
                 {6, 0.0f, {{"Bip01_Spine", 0.2f, 0, 0}, {"Bip01_L_UpperArm", -1.6f, 0, 0.3f}, {"Bip01_L_Forearm", -0.6f, 0, 0}, {"Bip01_R_UpperArm", -1.6f, 0, -0.3f}, {"Bip01_R_Forearm", -0.6f, 0, 0}}},
                 {12, 0.0f, {{"Bip01_Spine", 0.15f, 0, 0}, {"Bip01_L_UpperArm", -1.2f, 0, 0.3f}, {"Bip01_L_Forearm", -1.2f, 0, 0}, {"Bip01_R_UpperArm", -1.2f, 0, -0.3f}, {"Bip01_R_Forearm", -1.2f, 0, 0}}}}};
    case 4:  // booing: hands round the mouth, leaning forward
        return {file,
                {{0, 0.0f, {{"Bip01_Spine", 0.2f, 0, 0}, {"Bip01_L_UpperArm", -1.3f, 0, 0.6f}, {"Bip01_L_Forearm", -2.0f, 0, 0}, {"Bip01_R_UpperArm", -1.3f, 0, -0.6f}, {"Bip01_R_Forearm", -2.0f, 0, 0}}},
                 {20, 0.0f, {{"Bip01_Spine", 0.3f, 0, 0}, {"Bip01_Head", -0.2f, 0, 0}, {"Bip01_L_UpperArm", -1.3f, 0, 0.6f}, {"Bip01_L_Forearm", -2.0f, 0, 0}, {"Bip01_R_UpperArm", -1.3f, 0, -0.6f}, {"Bip01_R_Forearm", -2.0f, 0, 0}}},
                 {40, 0.0f, {{"Bip01_Spine", 0.2f, 0, 0}, {"Bip01_L_UpperArm", -1.3f, 0, 0.6f}, {"Bip01_L_Forearm", -2.0f, 0, 0}, {"Bip01_R_UpperArm", -1.3f, 0, -0.6f}, {"Bip01_R_Forearm", -2.0f, 0, 0}}}}};
    case 5:  // clapping
        return {file,
                {{0, 0.0f, {{"Bip01_L_UpperArm", -0.9f, 0, 0.5f}, {"Bip01_L_Forearm", -1.3f, 0, 0}, {"Bip01_R_UpperArm", -0.9f, 0, -0.5f}, {"Bip01_R_Forearm", -1.3f, 0, 0}}},
                 {5, 0.0f, {{"Bip01_L_UpperArm", -0.9f, 0, 0.1f}, {"Bip01_L_Forearm", -1.3f, 0, 0}, {"Bip01_R_UpperArm", -0.9f, 0, -0.1f}, {"Bip01_R_Forearm", -1.3f, 0, 0}}},
                 {10, 0.0f, {{"Bip01_L_UpperArm", -0.9f, 0, 0.5f}, {"Bip01_L_Forearm", -1.3f, 0, 0}, {"Bip01_R_UpperArm", -0.9f, 0, -0.5f}, {"Bip01_R_Forearm", -1.3f, 0, 0}}}}};
    case 6:  // pissed: arms crossed, head shaking
        return {file,
                {{0, 0.0f, {{"Bip01_Head", 0, 0.25f, 0}, {"Bip01_L_UpperArm", -0.5f, 0, 0.2f}, {"Bip01_L_Forearm", -1.8f, 0, 0}, {"Bip01_R_UpperArm", -0.5f, 0, -0.2f}, {"Bip01_R_Forearm", -1.8f, 0, 0}}},
                 {12, 0.0f, {{"Bip01_Head", 0, -0.25f, 0}, {"Bip01_L_UpperArm", -0.5f, 0, 0.2f}, {"Bip01_L_Forearm", -1.8f, 0, 0}, {"Bip01_R_UpperArm", -0.5f, 0, -0.2f}, {"Bip01_R_Forearm", -1.8f, 0, 0}}},
                 {24, 0.0f, {{"Bip01_Head", 0, 0.25f, 0}, {"Bip01_L_UpperArm", -0.5f, 0, 0.2f}, {"Bip01_L_Forearm", -1.8f, 0, 0}, {"Bip01_R_UpperArm", -0.5f, 0, -0.2f}, {"Bip01_R_Forearm", -1.8f, 0, 0}}}}};
    default:  // standing, breathing
        return {file, {{0, 0.0f, rest}, {30, -0.01f, {{"Bip01_Spine", 0.03f, 0, 0}, {"Bip01_L_UpperArm", 0, 0, 0.18f}, {"Bip01_R_UpperArm", 0, 0, -0.18f}}}, {60, 0.0f, rest}}};
    }
}

// A fan's body texture in the kit layout: casual clothes over the kit area
// (the team strip is drawn over it in the game), skin, hair and shoes.
RgbaImage FanTexture(uint32_t clothes, uint32_t trousers, uint32_t skin, uint32_t hair)
{
    RgbaImage img(kit::kAtlas, kit::kAtlas, clothes);
    img.FillRect(kit::kShortsFront.x0, kit::kShortsFront.y0, kit::kShortsFront.W(), kit::kShortsFront.H(), trousers);
    img.FillRect(kit::kShortsBack.x0, kit::kShortsBack.y0, kit::kShortsBack.W(), kit::kShortsBack.H(), trousers);
    img.FillRect(kit::kSock.x0, kit::kSock.y0, kit::kSock.W(), kit::kSock.H(), trousers);
    img.FillRect(180, 0, 76, 69, 0xFF282828);   // shoes
    img.FillRect(180, 69, 76, 171, skin);        // face, head, neck, arms, hands
    img.FillRect(kit::kHeadBack.x0, kit::kHeadBack.y0, kit::kHeadBack.W(), kit::kHeadBack.H(), hair);
    img.FillRect(kit::kHeadTop.x0, kit::kHeadTop.y0, kit::kHeadTop.W(), kit::kHeadTop.H(), hair);
    img.FillRect(kit::kHairCap.x0, kit::kHairCap.y0, kit::kHairCap.W(), kit::kHairCap.H(), hair);
    // Eyes and mouth on the face.
    img.FillRect(kit::kFace.x0 + 10, kit::kFace.y0 + 14, 5, 3, 0xFF202020);
    img.FillRect(kit::kFace.x0 + 23, kit::kFace.y0 + 14, 5, 3, 0xFF202020);
    img.FillRect(kit::kFace.x0 + 13, kit::kFace.y0 + 27, 12, 2, 0xFF803030);
    return img;
}

// The crowd behind the close-up fans: rows of blurred heads and shirts.
RgbaImage CloseUpBackground()
{
    RgbaImage img(256, 256, 0xFF202028);
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const uint32_t shirts[6] = {0xFFB02020, 0xFFE0E0E0, 0xFF2040A0, 0xFFC02828, 0xFFE8D040, 0xFF303030};
    const uint32_t skins[4] = {0xFFF0C8A0, 0xFFD8A070, 0xFFA87040, 0xFF684028};
    for (int row = 0; row < 9; ++row) {
        const int y = 8 + row * 28;
        for (int x = -8 + (row % 2) * 10; x < 256; x += 20) {
            img.FillRect(x + 2, y + 12, 16, 18, shirts[next() % 6]);
            img.FillRect(x + 5, y + 1, 10, 11, skins[next() % 4]);
        }
    }
    return img;
}

bool GenCrowd(gendata::GenContext& ctx)
{
    // Crowd tiers.
    for (int s = 0; s < st::kStadiumCount; ++s) {
        const std::string letters = TierLetters(s);
        const char* folder = (s == 3 || s == 4) ? "mea\\" : "stadium\\";
        for (char c : letters) {
            char name[64];
            std::snprintf(name, sizeof name, "%sstadium_%02d_%c.mesh", folder, s, c);
            std::vector<uint8_t> bytes = TierMesh(st::BowlOf(s), c - 'J', s);
            if (bytes.empty()) {
                std::fprintf(stderr, "gen crowd: cannot write %s\n", name);
                return false;
            }
            ctx.res.Add(name, std::move(bytes));
        }
    }
    ctx.res.Add("Audience_Palette.gtx", CrowdPalette());

    // Giant screen.
    ctx.res.Add("giantscreen.mesh", ScreenMesh());
    ctx.res.Add("giantscreen.gtx", ScreenPicture());
    if (!ctx.res.Has("flag_all_small.gtx"))
        ctx.res.Add("flag_all_small.gtx", SmallFlagAtlas(9, 136, 1));
    if (!ctx.res.Has("cup_all_MEA_small.gtx"))
        ctx.res.Add("cup_all_MEA_small.gtx", SmallFlagAtlas(10, 280, 500));

    // Close-up fans: five bodies on the player rig, hair and caps, looks.
    const char* bodies[5] = {"andience_high_mesh_man.smesh", "andience_high_mesh_man_with_horn.smesh",
                             "andience_high_mesh_women_1.smesh", "andience_high_mesh_women_2.smesh",
                             "andience_high_mesh_women_3.smesh"};
    tools::model::BodyStyle style;
    style.lod = 2;
    for (int i = 0; i < 5; ++i) {
        // The game turns men half a turn and women not at all: the men's body
        // is authored facing away (a turned frame above the rig), so both
        // face the camera.
        std::vector<m3df::Frame> frames = tools::model::PlayerFrames("Player.gtx", style);
        if (i <= 1) {
            m3df::Frame turn;
            turn.name = "Audience_Turn";
            turn.transform = m3df::Mat4::RotationY(3.14159265f);
            turn.children = std::move(frames);
            frames.clear();
            frames.push_back(std::move(turn));
        }
        m3df::FileHeader h;
        h.scalar = tools::model::kBodyScale;
        h.vector[1] = 0.9f * tools::model::kBodyScale;
        ctx.res.Add(std::string("audiences\\") + bodies[i], m3df::WriteSkinMeshFile(h, frames));
    }
    ctx.res.Add("audiences\\andience_men_hair.mesh", tools::model::HairMesh(1, "Player.gtx"));
    for (int i = 1; i <= 3; ++i)
        ctx.res.Add("audiences\\andience_women_hair" + std::to_string(i) + ".mesh",
                    tools::model::HairMesh(i == 2 ? 2 : 0, "Player.gtx"));
    for (int i = 1; i <= 4; ++i)
        ctx.res.Add("audiences\\andience_cap" + std::to_string(i) + ".mesh", tools::model::HairMesh(1, "Player.gtx"));

    const uint32_t clothes[6] = {0xFF3A4A6A, 0xFF6A3A2A, 0xFF2A5A3A, 0xFF505050, 0xFF7A6A3A, 0xFF3A3A5A};
    const uint32_t skins[6] = {0xFFF0C8A0, 0xFFD8A070, 0xFFA87040, 0xFF684028, 0xFFE8B890, 0xFFC09060};
    const uint32_t hairs[6] = {0xFF201810, 0xFF584020, 0xFFC8A050, 0xFF101010, 0xFF803018, 0xFF606060};
    for (int i = 1; i <= 6; ++i) {
        const int k = i - 1;
        ctx.res.Add("audiences\\andience_mesh_men_" + std::to_string(i) + ".gtx",
                    tools::WriteGtx(FanTexture(clothes[k], 0xFF202830, skins[k], hairs[k]), tools::kGtxRgb565, false));
        if (i >= 2)
            ctx.res.Add("audiences\\andience_mesh_women_MEA_" + std::to_string(i) + ".gtx",
                        tools::WriteGtx(FanTexture(clothes[(k + 3) % 6], 0xFF303040, skins[(k + 2) % 6],
                                                   hairs[(k + 4) % 6]),
                                        tools::kGtxRgb565, false));
    }

    // Clips by action: horn, horn, dance, happy, mad, mad-boo, idle, woman
    // clap, woman dance, woman happy, woman mad, woman mad-boo, woman pissed.
    const char* clips[13] = {"PV_andience_horn.anim",          "PV_andience_horn1.anim",
                             "PV_andience_dance.anim",         "PV_audience_happy.anim",
                             "PV_andience_mad.anim",           "PV_andience_mad_stand_boo.anim",
                             "PV_andience_stand_idle.anim",    "PV_andience_woman_clap.anim",
                             "PV_andience_woman_dance.anim",   "PV_andience_woman_happy.anim",
                             "PV_andience_woman_mad.anim",     "PV_andience_woman_mad_stand_boo.anim",
                             "PV_andience_woman_pissed.anim"};
    const int kinds[13] = {0, 0, 1, 2, 3, 4, 7, 5, 1, 2, 3, 4, 6};
    for (int i = 0; i < 13; ++i) {
        const std::string file = std::string("audiences\\") + clips[i];
        ctx.res.Add(file, tools::model::ClipAnim(FanClip(file, kinds[i])));
    }

    std::vector<uint8_t> background = tools::WritePvr(CloseUpBackground(), false, false);
    if (background.empty()) {
        std::fprintf(stderr, "gen crowd: cannot encode the close-up background\n");
        return false;
    }
    ctx.res.Add("pvr\\audience_background.pvr", std::move(background));
    return true;
}

gendata::StepRegistrar reg("crowd", 345, GenCrowd);

}  // namespace
