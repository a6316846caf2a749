// Crowd stands of the stadium: the tier meshes J to N, their split into
// independently animated triangle groups, the crowd textures painted in the
// teams' colours from a paletted image, and the tier draw.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variables read here (group AUDIENCE, the performance switch).
enum {
    kVarMultipleColors = 49,
    kVarFilterTopView = 50,
    kVarFilterLow = 51,
    kVarFilterHigh = 52,
    kVarHighOffY = 54,
    kVarPerfAudience = 458,
};

// Match states that show only the lowest tiers.
enum { kMatchStateOpenPlay = 1, kMatchStateKickOff = 3 };
// Camera mode that always shows the upper tiers (throw-in close-up).
enum { kCameraModeThrowInCloseUp = 31 };
// Bytes of a crowd tier vertex: position, colour, texture coordinates.
constexpr int kTierVertexSize = 24;
// This is GL_ALPHA_TEST. DrawAudience enables it around the two low tiers only, so the upper tiers
// are drawn without the cut-out.
constexpr int kAlphaTest = 0x0BC0;
constexpr unsigned kAlphaEqual = 0x0202;  // GL_EQUAL

// Largest palette image file read.
constexpr size_t kMaxPaletteFile = 8u << 20;

int CrowdVar(int i) { return VarsManager::getVar(i); }

// Compares only the three floats at the start of each vertex, bit-exact in value with no
// tolerance. Colour and texture coordinates are ignored, so vertices duplicated for different
// coordinates still count as one corner. memcpy avoids reading floats through a byte pointer that
// may be unaligned.
bool SamePosition(const uint8_t* vertices, int vertexSize, int a, int b)
{
    float pa[3];
    float pb[3];
    std::memcpy(pa, vertices + (size_t)a * vertexSize, sizeof pa);
    std::memcpy(pb, vertices + (size_t)b * vertexSize, sizeof pb);
    return pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2];
}

}  // namespace

void CPlayGround::TextureDeleter::operator()(CM3DTexture2* t) const { delete t; }

// ---- pure building blocks ----------------------------------------------------

void CPlayGround::BuildAudiencePalette(int r, int g, int b, const uint16_t* imagePalette565, uint16_t out[256])
{
    const int c[3] = {r, g, b};
    for (int i = 0; i < 256; ++i) {
        int ch[3] = {0, 0, 0};
        // Index 0 is the one entry with a clear alpha bit. The low tiers' alpha test drops it, and
        // the mip averaging leaves it out.
        if (i == 0) {
            out[i] = 0;
            continue;
        }
        // Ramp from near white to the team colour in fifteenths. For a channel of 1, entry 225
        // gives 31 - 30/15 = 29 and entry 238 gives 31 - 28 = 3; entry 239 then holds the colour
        // itself.
        if (i >= 225 && i <= 238) {
            for (int k = 0; k < 3; ++k)
                ch[k] = (int)(31.0f + (float)(c[k] - 31) * (float)(i - 224) / 15.0f);
        } else if (i == 239) {
            for (int k = 0; k < 3; ++k)
                ch[k] = c[k];
        } else if (i >= 240 && i <= 254) {
            // Ramp from the team colour towards black in sixteenths. For a channel of 30, entry
            // 240 gives 28 and entry 254 gives 1, both truncated.
            for (int k = 0; k < 3; ++k)
                ch[k] = (int)((float)c[k] - (float)c[k] * (float)(i - 239) * 0.0625f);
        } else {
            // The image's own colour, RGB565 made opaque RGBA 5-5-5-1.
            const uint16_t v = imagePalette565 ? imagePalette565[i] : 0;
            // Red and the top five green bits keep their place, the lowest green bit is lost, and
            // blue moves up one bit to make room for alpha. Pure green 0x07E0 becomes 0x07C1.
            // Without an image palette the entry is opaque black, 0x0001.
            out[i] = (uint16_t)((v & 0xFFC0) | ((v & 0x1F) << 1) | 1);
            continue;
        }
        // Each channel must fit five bits before packing, or it would spill into its neighbour.
        // Only the ramp entries get here; the image's own colours have already gone on to the next
        // index.
        for (int k = 0; k < 3; ++k)
            ch[k] = ch[k] < 0 ? 0 : (ch[k] > 31 ? 31 : ch[k]);
        out[i] = (uint16_t)((ch[0] << 11) | (ch[1] << 6) | (ch[2] << 1) | 1);
    }
}

// Averages the opaque texels of a 2x2 block only, so transparent neighbours neither darken nor
// thin out the figures. One opaque texel with red 20 among three transparent ones gives an opaque
// texel with red 20.
uint16_t CPlayGround::AudienceMipTexel(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    const uint16_t t[4] = {a, b, c, d};
    int n = 0;
    int sr = 0;
    int sg = 0;
    int sb = 0;
    for (uint16_t v : t) {
        if (!(v & 1))
            continue;
        ++n;
        sr += (v >> 11) & 31;
        sg += (v >> 6) & 31;
        sb += (v >> 1) & 31;
    }
    if (n == 0)
        return 0;
    int r = sr / n;
    int g = sg / n;
    int bl = sb / n;
    if (r > 31)
        r = 31;
    if (bl > 31)
        bl = 31;
    // An average that truncates to black in all three channels turns transparent, so opaque black
    // areas vanish from the smaller levels.
    if (r == 0 && g == 0 && bl == 0)
        return 0;
    return (uint16_t)((r << 11) | ((g & 31) << 6) | (bl << 1) | 1);
}

void CPlayGround::AudienceMipLevel(const uint16_t* src, int side, uint16_t* dst)
{
    const int half = side / 2;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            // Top left texel of the source block; p[side] is the one directly below it. With side
            // 4, x = 1 and y = 1 the offset is 10, and the block is texels 10, 11, 14 and 15.
            const uint16_t* p = src + (size_t)(2 * y) * side + 2 * x;
            dst[(size_t)y * half + x] = AudienceMipTexel(p[0], p[1], p[side], p[side + 1]);
        }
}

void CPlayGround::ChooseAudienceColours(const int teamRgb[6], int out[3][3])
{
    // Scales 0-255 to the 0-31 range that the palette builder works in, truncating: 128 becomes 15
    // and 255 becomes 31.
    auto c5 = [](int x) { return x * 31 / 255; };
    auto white = [](const int* rgb) { return rgb[0] > 196 && rgb[1] > 196 && rgb[2] > 196; };
    auto lightBlue = [](const int* rgb) { return rgb[2] > rgb[0] && rgb[2] > rgb[1] && rgb[2] > 196; };
    const int* t0 = teamRgb;
    const int* t1 = teamRgb + 3;
    auto set = [&out](int i, int r, int g, int b) {
        out[i][0] = r;
        out[i][1] = g;
        out[i][2] = b;
    };
    set(0, c5(t0[0]), c5(t0[1]), c5(t0[2]));
    // A white second team beside a white or light blue first team would give two pale crowds, so
    // its colour is replaced by a fixed one. The return keeps the code below from overwriting that
    // choice.
    if (white(t1) && (white(t0) || lightBlue(t0))) {
        set(1, 30, 26, 5);
        set(2, 12, 15, 18);
        return;
    }
    set(1, c5(t1[0]), c5(t1[1]), c5(t1[2]));
    // Both tests can hold at once: 200, 210, 255 is above 196 throughout and has blue as its
    // largest channel. This case therefore has to come before the plain white one.
    if (white(t1) && lightBlue(t1))
        set(2, 22, 1, 1);
    else if (white(t1))
        set(2, 5, 6, 11);
    else
        set(2, 12, 15, 18);
}

bool CPlayGround::AudiencePaletteSizeOk(int w, int h)
{
    // A power of two has a single bit set, so w & (w - 1) is zero: 64 & 63 is 0, but 96 & 95 is
    // 64. Zero would pass that test too, hence the lower bound.
    return w == h && w >= 1 && w <= kAudienceMaxSide && (w & (w - 1)) == 0;
}

int CPlayGround::AudienceTierLetters(int stadium, char out[kAudienceTiers + 1])
{
    int n = 0;
    // Terminated before the early return, so callers may walk the string even when the stadium has
    // no audience.
    out[0] = 0;
    if (!gStadiumHasAudience(stadium))
        return 0;
    const char* letters = "JKLMN";
    for (int t = 0; t < kAudienceTiers; ++t) {
        bool keep = true;
        if (stadium == 9)
            keep = (t == 0 || t == 4);
        else if ((stadium == 7 || stadium == 11) && t == 3)
            keep = false;
        // Applied after the stadium cases, so it can also take N away from stadium 9, which then
        // keeps J alone.
        if (t == 4 && !gStadiumHasHighestAudience(stadium))
            keep = false;
        if (keep)
            out[n++] = letters[t];
    }
    out[n] = 0;
    return n;
}

int CPlayGround::AdvanceAudiencePhase(uint16_t& phase, int speed, int rate, int frameMs)
{
    // Integer steps, each truncated: speed 200, rate 100 and 33 ms advance the phase by 66. The
    // 16-bit phase may start anywhere, since only its remainder by 1100 is used.
    phase = (uint16_t)(phase + rate * (speed * frameMs / 100) / 100);
    const int p = phase % 1100;
    const float t = (float)p / 1000.0f;
    // The cycle restarts from 0 on the next call; this call still returns frame 2, because t was
    // taken before the reset. Frames change at about 330 and 660.
    if (p >= 1000)
        phase = 0;
    return t > 0.66f ? 2 : (t > 0.33f ? 1 : 0);
}

// ---- links -------------------------------------------------------------------

void CPlayGround::SyncAudienceLinks()
{
    // Without a device the earlier copies stay as they are. The crowd code reads these copies, so
    // loading and texture building both refresh them first.
    if (!m_pDevice)
        return;
    m_pAudienceDevice = m_pDevice;
    m_pAudienceCamera = m_pCamera;
    m_pAudienceTextures = m_pTextureManager;
    m_nAudienceStored = m_nStadium;
    m_nAudienceSetup = m_nSetupStadium;
}

bool CPlayGround::CrowdAboveRoof() const
{
    return m_pAudienceCamera && m_pAudienceCamera->m_vEye.y > kAboveRoofHeight;
}

// Without a camera the state is 0, which is neither open play nor kick-off, so the upper tiers
// stay enabled.
int CPlayGround::CrowdMatchState() const { return m_pAudienceCamera ? m_pAudienceCamera->MatchState() : 0; }

int CPlayGround::CrowdFrameMs() const
{
    CGame* game = m_pAudienceDevice ? m_pAudienceDevice->GetGame() : nullptr;
    // Falls back to 33 ms, about thirty frames a second, when no game can supply the frame time.
    return game ? game->GetTickTimeOffset(false) : 33;
}

// ---- loading -----------------------------------------------------------------

void CPlayGround::LoadAudienceTiers(const char* folderPrefix)
{
    SyncAudienceLinks();
    char letters[kAudienceTiers + 1];
    AudienceTierLetters(m_nAudienceStored, letters);
    for (int i = 0; letters[i]; ++i) {
        // The letter fixes the slot, so L is always tier 2 even when other letters are left out
        // for this stadium.
        const int tier = letters[i] - 'J';
        char name[96];
        std::snprintf(name, sizeof name, "%sstadium_%02d_%c.mesh", folderPrefix ? folderPrefix : "stadium\\",
                      m_nAudienceStored, letters[i]);
        LoadMeshFile(m_audienceMesh[tier], name);
    }
    // Has to follow the loads, because the groups are built from the index and vertex buffers of
    // the meshes.
    BuildAudienceTriGroups();
}

void CPlayGround::BuildAudienceTriGroups()
{
    for (int t = 0; t < kAudienceTiers; ++t) {
        CM3DXMesh& mesh = m_audienceMesh[t];
        // A tier is usable when its buffers hold what its counts say; a tier
        // with more triangles than a 16-bit count can hold is cut there.
        int tris = (mesh.m_pIndices && mesh.m_pVertices && mesh.m_nFaceCount > 0) ? mesh.m_nFaceCount : 0;
        if (tris > 0xFFFF)
            tris = 0xFFFF;
        for (int g = 0; g < kAudienceGroups; ++g) {
            // Any one group may receive every triangle of the tier, so each gets room for all of
            // them. The extra element keeps the array from having zero length for an empty tier.
            m_audienceTriIndices[t][g] = std::make_unique<uint16_t[]>((size_t)tris * 3 + 1);
            m_audienceTriCount[t][g] = 0;
            // Every group has its own random start and speed, so the groups of a tier do not move
            // in step.
            m_audiencePhase[t][g] = (uint16_t)Math::PresentationRandom(0, 65535);
            m_audienceSpeed[t][g] = (uint16_t)(150 + Math::PresentationRandom(0, 100));
        }
        int group = Math::PresentationRandom(0, 2);
        const int vsize = mesh.m_nVertexSize > 0 ? mesh.m_nVertexSize : kTierVertexSize;
        for (int i = 0; i < tris; ++i) {
            const uint16_t* tri = mesh.m_pIndices + (size_t)i * 3;
            bool valid = true;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= mesh.m_nVertexCount)
                    valid = false;
            if (!valid)
                continue;  // a corrupt index never reaches the draw
            // Consecutive triangles that touch at a corner stay in one group, so a figure made of
            // two triangles moves as a whole. A new group is drawn only where the chain breaks.
            // The previous triangle may itself have been skipped as corrupt, which is why its
            // indices are checked again.
            if (i > 0) {
                const uint16_t* prev = tri - 3;
                bool shared = false;
                for (int a = 0; a < 3 && !shared; ++a)
                    for (int b = 0; b < 3 && !shared; ++b)
                        if (prev[a] < mesh.m_nVertexCount &&
                            SamePosition(mesh.m_pVertices, vsize, prev[a], tri[b]))
                            shared = true;
                if (!shared) {
                    // The two lowest tiers spread over the groups through a percentage-style draw,
                    // while the upper tiers ask only for group 0 or 1.
                    if (t < 2)
                        group = AudienceLowTierGroup(Math::PresentationRandom(0, 100));
                    else
                        group = Math::PresentationRandom(0, 1);
                }
            }
            uint16_t* dst = m_audienceTriIndices[t][group].get() + (size_t)m_audienceTriCount[t][group] * 3;
            dst[0] = tri[0];
            dst[1] = tri[1];
            dst[2] = tri[2];
            ++m_audienceTriCount[t][group];
        }
    }
}

void CPlayGround::BuildAudienceTextures()
{
    SyncAudienceLinks();
    std::vector<uint8_t> bytes;
    {
        CMemoryStream stream("Audience_Palette.gtx");
        ReadWholeStream(stream, &bytes, kMaxPaletteFile);
    }
    auto image = std::make_unique<CIndexedImage>();
    if (bytes.empty() || !image->Load(bytes.data(), bytes.size()))
        return;  // the crowd stays untextured
    // Single-colour mode fills texture 0 alone; DrawAudience then binds it once for all groups.
    if (CrowdVar(VAR_MULTIPLE_COLORS) == 0) {
        BuildAudienceTexture(0, 22, 1, 1, image.get());
        return;
    }
    int team[6] = {0, 0, 0, 0, 0, 0};
    // Without a presenter both teams stay black, and only the third texture gets a non-black
    // colour, 12, 15, 18.
    CAnimationManager* presenter = m_pAudienceCamera ? m_pAudienceCamera->m_pAnimationManager : nullptr;
    if (presenter)
        for (int i = 0; i < 6; ++i)
            team[i] = presenter->m_nTeamColor[i];
    int colours[3][3];
    ChooseAudienceColours(team, colours);
    for (int i = 0; i < kAudienceTextures; ++i)
        BuildAudienceTexture(i, colours[i][0], colours[i][1], colours[i][2], image.get());
}

void CPlayGround::BuildAudienceTexture(int index, int red, int green, int blue, CIndexedImage* image)
{
    if (index < 0 || index >= kAudienceTextures || !image || !image->m_pixels || !image->m_palettes)
        return;
    const int w = image->m_width;
    // Only a square power-of-two picture has the mip chain built below.
    if (!AudiencePaletteSizeOk(w, image->m_height) || image->m_pitch < w)
        return;
    uint16_t palette[256];
    BuildAudiencePalette(red, green, blue, image->m_palettes, palette);
    std::vector<uint16_t> texels((size_t)w * w);
    // Source rows are stepped by the pitch, which may exceed the width, while the texel array is
    // tightly packed.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            texels[(size_t)y * w + x] = palette[image->m_pixels[(size_t)y * image->m_pitch + x]];

    std::vector<std::vector<uint16_t>> levels;
    const std::vector<uint16_t>* prev = &texels;
    for (int side = w; side > 1; side /= 2) {
        std::vector<uint16_t> next((size_t)(side / 2) * (side / 2));
        AudienceMipLevel(prev->data(), side, next.data());
        levels.push_back(std::move(next));
        // Taken again after each push_back, since growing the vector may move its elements. A side
        // of 64 yields six levels, 32 down to 1; a side of 1 yields none.
        prev = &levels.back();
    }
    m_nAudienceLastLevels = (int)levels.size();

    char name[32];
    std::snprintf(name, sizeof name, "Audience%d.gtx", index);
    // Created without mipmaps because the levels are uploaded by hand below. The pointer is handed
    // over through release since the member uses its own deleter type.
    m_pAudienceTexture[index].reset(std::make_unique<CM3DTexture2>(texels.data(), w, w, name, (int)m3dgl::RGBA,
                                                                   (int)m3dgl::UNSIGNED_SHORT_5_5_5_1,
                                                                   (int)m3dgl::LINEAR, (int)m3dgl::LINEAR, MIPMAP_NONE)
                                        .release());
    using namespace m3dgl;
    // TexImage2D writes to the bound texture, so the new one must be bound before its levels 1 and
    // up are filled.
    gl().BindTexture(TEXTURE_2D, m_pAudienceTexture[index]->GetGLName());
    int side = w / 2;
    for (size_t k = 0; k < levels.size(); ++k, side /= 2)
        gl().TexImage2D(TEXTURE_2D, (int)k + 1, RGBA, side, side, 0, RGBA, UNSIGNED_SHORT_5_5_5_1,
                        levels[k].data());
}

// ---- drawing -----------------------------------------------------------------

int CPlayGround::getAudienceNbLevelsToDraw() const
{
    // Checked before the match state, so a replay or the throw-in close-up shows the upper tiers
    // even during open play.
    if (m_pAudienceCamera &&
        (m_pAudienceCamera->IsReplayPlaying() || m_pAudienceCamera->GetCameraMode() == kCameraModeThrowInCloseUp))
        return 4;
    const int state = CrowdMatchState();
    return (state == kMatchStateOpenPlay || state == kMatchStateKickOff) ? 1 : 4;
}

void CPlayGround::DrawAudience()
{
    using namespace m3dgl;
    const int s = m_nAudienceSetup;
    const bool above = CrowdAboveRoof();
    int lowFilter = CAnimationManager::getFiltering_GL_ID(CrowdVar(kVarFilterLow));
    int highFilter = CAnimationManager::getFiltering_GL_ID(CrowdVar(kVarFilterHigh));
    if (above)
        lowFilter = highFilter = CAnimationManager::getFiltering_GL_ID(CrowdVar(kVarFilterTopView));
    const bool multi = CrowdVar(VAR_MULTIPLE_COLORS) != 0;

    gl().ActiveTexture(TEXTURE0);
    gl().ClientActiveTexture(TEXTURE0);
    // In single-colour mode the texture is bound here for all tiers, as DrawAudienceMesh binds one
    // only in multi-colour mode.
    if (!multi && m_pAudienceTexture[0]) {
        gl().Enable(TEXTURE_2D);
        gl().BindTexture(TEXTURE_2D, m_pAudienceTexture[0]->GetGLName());
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, highFilter);
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, LINEAR);
    }
    const int n = getAudienceNbLevelsToDraw();
    if (n > 1) {
        // Keeps the height lift to the upper tiers; the low tiers are drawn after the matching
        // pop.
        gl().PushMatrix();
        // HIGH_OFFY is the 16.16 fixed-point lift itself (750 = 0.0114 units).
        gl().Translatex(0, CrowdVar(kVarHighOffY), 0);
        if (s == 9) {
            if (above)
                DrawAudienceMesh(4, highFilter, true);
        } else {
            // With four levels this draws tiers 2 and 3. Tier 4 is handled apart: stadium 4 shows
            // it from any height, others only from above the roof and if they have one.
            for (int t = 2; t <= n - 1 && t < kAudienceTiers; ++t)
                if (m_audienceMesh[t].m_nFaceCount > 0)
                    DrawAudienceMesh(t, highFilter, true);
            if (s == 4 || (above && gStadiumHasHighestAudience(s)))
                DrawAudienceMesh(4, highFilter, true);
        }
        gl().PopMatrix();
    }
    if (!above) {
        if (!multi && m_pAudienceTexture[0]) {
            // The filter belongs to the bound texture and was set for the upper tiers, so it is
            // changed before the low ones.
            gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, lowFilter);
            gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, LINEAR);
        }
        // Only fully opaque texels are drawn.
        gl().Enable(kAlphaTest);
        gl().AlphaFunc(kAlphaEqual, 1.0f);
        DrawAudienceMesh(0, lowFilter, false);
        // Tier 1 is left out when only one level is shown, except in play mode 8. Stadium 9 loads
        // no such tier.
        if (s != 9 && (n > 1 || (m_pAudienceCamera && m_pAudienceCamera->m_ePlayMode == CAMERA_PLAY_MODE_8)))
            DrawAudienceMesh(1, lowFilter, false);
        gl().Disable(kAlphaTest);
    }
    gl().DisableClientState(COLOR_ARRAY);
    // The current colour is undefined after drawing with a colour array, so it is set back to
    // white for whatever is drawn next.
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CPlayGround::DrawAudienceMesh(int tier, int minFilter, bool still)
{
    using namespace m3dgl;
    if (CrowdVar(kVarPerfAudience) == 0 || tier < 0 || tier >= kAudienceTiers)
        return;
    CM3DXMesh& mesh = m_audienceMesh[tier];
    // The pointers below read up to byte 24 of each vertex: position at 0, four colour bytes at
    // 12, two texture coordinates at 16.
    const bool drawable = mesh.m_pVertices && mesh.m_nVertexSize >= kTierVertexSize;
    if (drawable) {
        const int stride = mesh.m_nVertexSize;
        gl().EnableClientState(VERTEX_ARRAY);
        gl().VertexPointer(3, FLOAT, stride, mesh.m_pVertices);
        gl().DisableClientState(NORMAL_ARRAY);
        gl().EnableClientState(COLOR_ARRAY);
        gl().ColorPointer(4, UNSIGNED_BYTE, stride, mesh.m_pVertices + 12);
        gl().EnableClientState(TEXTURE_COORD_ARRAY);
        gl().TexCoordPointer(2, FLOAT, stride, mesh.m_pVertices + 16);
    }
    // From here the push, translate and pop act on texture coordinates, not on the geometry.
    gl().MatrixMode(TEXTURE);
    const bool multi = CrowdVar(VAR_MULTIPLE_COLORS) != 0;
    const int frameMs = CrowdFrameMs();
    for (int g = 0; g < kAudienceGroups; ++g) {
        if (m_audienceTriCount[tier][g] == 0)
            continue;
        // The phase advances on every draw of the tier, even when still is set and the frame is
        // not used.
        const int frame = AdvanceAudiencePhase(m_audiencePhase[tier][g], m_audienceSpeed[tier][g], m_nAudienceRate,
                                               frameMs);
        if (multi && m_pAudienceTexture[g]) {
            gl().Enable(TEXTURE_2D);
            gl().BindTexture(TEXTURE_2D, m_pAudienceTexture[g]->GetGLName());
            gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, minFilter);
            gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, LINEAR);
        }
        gl().PushMatrix();
        // Moves the coordinates by a quarter of the texture per frame: 0, 0.25 or 0.5. The push
        // and pop around it keep one group's shift from adding to the next.
        if (!still)
            gl().Translatef(0.0f, (float)frame * 0.25f, 0.0f);
        if (drawable)
            gl().DrawElements(TRIANGLES, m_audienceTriCount[tier][g] * 3, UNSIGNED_SHORT,
                              m_audienceTriIndices[tier][g].get());
        gl().PopMatrix();
    }
    // The caller's PopMatrix relies on this: in texture mode it would pop the wrong stack.
    gl().MatrixMode(MODELVIEW);
}

void CPlayGround::ReleaseAudience()
{
    for (int t = 0; t < kAudienceTiers; ++t)
        for (int g = 0; g < kAudienceGroups; ++g) {
            m_audienceTriIndices[t][g].reset();
            // Cleared together with the index array, so a later draw skips the group instead of
            // using a null pointer.
            m_audienceTriCount[t][g] = 0;
        }
    for (auto& tex : m_pAudienceTexture)
        tex.reset();
    m_pGiantScreenTexture.reset();
    m_giantScreenMesh.Release();
    for (int t = kAudienceTiers - 1; t >= 0; --t)
        m_audienceMesh[t].Release();
}
