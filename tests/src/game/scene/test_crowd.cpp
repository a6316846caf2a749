// Crowd stands: the palette ramp painted in the crowd colour, the 2 x 2 mip
// averaging, the colour choice from the team colours, the refusal of a
// palette image that is not a square power of two, the tier letters per
// stadium, the phase cycle, and the triangle groups of the generated tiers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/Image.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/src/game/scene/PlayGroundTestUtil.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "src/system/VarsManager.h"

namespace {

// Packs 5-bit channels as red in bits 11-15, green in 6-10, blue in 1-5, with bit 0 set for
// opaque. Nothing is masked, so a channel must stay within 0..31 or it spills into its neighbour.
// Texel(22, 1, 1) gives 0xB043; a transparent texel has to be made by clearing bit 0 afterwards.
uint16_t Texel(int r, int g, int b) { return (uint16_t)((r << 11) | (g << 6) | (b << 1) | 1); }
int Red(uint16_t t) { return (t >> 11) & 31; }
int Green(uint16_t t) { return (t >> 6) & 31; }
int Blue(uint16_t t) { return (t >> 1) & 31; }

// Records the texture uploads.
class UploadRecorder : public m3dgl::Backend {
public:
    struct Upload {
        int level, w, h;
        unsigned type;
    };
    std::vector<Upload> uploads;
    int draws = 0;
    // Installs itself as the GL backend and keeps the one it replaces, which the destructor puts
    // back. Recorders therefore nest, but only if they are destroyed in the reverse order of their
    // creation.
    UploadRecorder() { old = m3dgl::Set(this); }
    ~UploadRecorder() override { m3dgl::Set(old); }
    // Numbering starts again at 100 on each call, so names are non-zero but can repeat between
    // textures. The tests tell uploads apart by their order, not by name.
    void GenTextures(int n, unsigned* names) override
    {
        for (int i = 0; i < n; ++i)
            names[i] = 100 + i;
    }
    // Keeps only the level, size and pixel type. The pixel pointer is not followed, so texel
    // values are checked through the static palette and mip functions instead.
    void TexImage2D(unsigned, int level, int, int w, int h, int, unsigned, unsigned type, const void*) override
    {
        uploads.push_back({level, w, h, type});
    }
    // Holds the pointer as GL state does, so that a later DrawElements can be traced back to the
    // mesh whose vertices it uses.
    void VertexPointer(int, unsigned, int, const void* p) override { vertices = p; }
    // Notes the vertex pointer current at the draw, or null if none was set. A mesh drawn in
    // several index groups leaves the same pointer several times in a row.
    void DrawElements(unsigned, int, unsigned, const void*) override
    {
        ++draws;
        drawnFrom.push_back(vertices);
    }
    m3dgl::Backend* old = nullptr;
    const void* vertices = nullptr;
    std::vector<const void*> drawnFrom;
};

TEST(CrowdPalette, RampAndOwnColours)
{
    uint16_t image[256];
    // Repeats the index in both bytes, which gives 256 different colours; the largest, 255 * 257 =
    // 65,535, just fits 16 bits.
    for (int i = 0; i < 256; ++i)
        image[i] = (uint16_t)(i * 257);
    // The cases follow two ramps that meet at index 239. From 225 to 239 a channel goes from near
    // white to the crowd colour c, as int(31 + (c - 31) * (index - 224) / 15). From 240 to 254 it
    // darkens, as int(c - c * (index - 239) * 0.0625). Both cut the fraction off: index 232 with c
    // = 0 is 14.47, stored as 14.
    struct Case {
        int index;
        int c;          // crowd colour, the same on every channel
        int expected;   // channel value (red, green and blue alike)
    } cases[] = {
        {225, 1, 29},   // int(31 + (1 - 31) * 1 / 15)
        {254, 16, 1},   // int(16 - 16 * 15 * 0.0625)
        {239, 22, 22},  // the crowd colour itself
        {238, 0, 2},    // int(31 - 31 * 14 / 15)
        {240, 16, 15},  // int(16 - 16 * 0.0625)
        {232, 0, 14},   // int(31 - 31 * 8 / 15)
    };
    for (const Case& k : cases) {
        uint16_t out[256];
        CPlayGround::BuildAudiencePalette(k.c, k.c, k.c, image, out);
        EXPECT_EQ(k.expected, Red(out[k.index])) << "index " << k.index;
        EXPECT_EQ(k.expected, Green(out[k.index])) << "index " << k.index;
        EXPECT_EQ(k.expected, Blue(out[k.index])) << "index " << k.index;
        EXPECT_EQ(1, out[k.index] & 1);
    }
    uint16_t out[256];
    // Unequal channels here, so a mix-up of red with green or blue shows; the cases above use one
    // value for all three and could not reveal it.
    CPlayGround::BuildAudiencePalette(22, 1, 1, image, out);
    EXPECT_EQ(0, out[0]);  // transparent black
    for (int i : {1, 100, 224, 255}) {
        // RGB565 to RGBA 5-5-5-1: red and the upper green bits kept, blue one
        // bit up, opaque.
        const uint16_t v = image[i];
        EXPECT_EQ((uint16_t)((v & 0xFFC0) | ((v & 0x1F) << 1) | 1), out[i]) << "index " << i;
    }
    // A colour with distinct channels keeps them apart.
    EXPECT_EQ(Texel(22, 1, 1), out[239]);
}

TEST(CrowdMips, TwoByTwoAveraging)
{
    const uint16_t none = 0;
    // Each channel is summed over the texels with bit 0 set and divided by their number, not by
    // four. Reds 10 and 20 give 30 / 2 = 15, and four opaque texels of 31, 30, 31, 30 give 122 / 4
    // = 30. A result that is black in all channels comes back as 0, so it also loses its opaque
    // bit.
    struct Case {
        uint16_t a, b, c, d, expected;
        const char* what;
    } cases[] = {
        {Texel(10, 20, 30), none, none, none, Texel(10, 20, 30), "one opaque texel averages to itself"},
        {none, none, none, none, 0, "only transparent texels"},
        {Texel(0, 0, 0), Texel(0, 0, 0), none, none, 0, "opaque pure black becomes transparent"},
        {Texel(10, 0, 4), Texel(20, 0, 8), none, none, Texel(15, 0, 6), "two opaque texels"},
        {Texel(31, 31, 31), Texel(30, 30, 30), Texel(31, 31, 31), Texel(30, 30, 30), Texel(30, 30, 30),
         "integer division"},
        {(uint16_t)(Texel(31, 31, 31) & ~1), Texel(2, 4, 6), none, none, Texel(2, 4, 6),
         "a transparent texel's colour is not counted"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, CPlayGround::AudienceMipTexel(k.a, k.b, k.c, k.d)) << k.what;

    // A whole 4 x 4 level to 2 x 2.
    std::vector<uint16_t> level(16, 0);
    // Texels 0 and 5 share the top left block (0, 1, 4, 5), hence (8 + 16) / 2 = 12. Texel 2 is
    // alone in the top right block, the bottom left one is empty, and texel 15 is opaque black in
    // the last, which turns transparent.
    level[0] = Texel(8, 8, 8);
    level[5] = Texel(16, 16, 16);
    level[2] = Texel(3, 3, 3);
    level[15] = Texel(0, 0, 0);
    uint16_t half[4];
    CPlayGround::AudienceMipLevel(level.data(), 4, half);
    EXPECT_EQ(Texel(12, 12, 12), half[0]);
    EXPECT_EQ(Texel(3, 3, 3), half[1]);
    EXPECT_EQ(0, half[2]);
    EXPECT_EQ(0, half[3]);
}

TEST(CrowdColours, SeveralColourModeFromTheTeams)
{
    // The six inputs are red, green and blue of side 0, then of side 1, on a 0..255 scale; results
    // are 0..31. The scaling is value * 31 / 255 rounded down: 200 gives 24, where a shift by
    // three bits would give 25. In these cases texture 0 takes side 0's colour, while a white side
    // 1 can give way to a fixed colour when it is too close to side 0.
    struct Case {
        int team[6];
        int expected[3][3];
        const char* what;
    } cases[] = {
        {{255, 255, 255, 255, 255, 255}, {{31, 31, 31}, {30, 26, 5}, {12, 15, 18}}, "both sides in white"},
        {{200, 0, 0, 255, 255, 255}, {{24, 0, 0}, {31, 31, 31}, {5, 6, 11}}, "side 1 white against red"},
        {{200, 0, 0, 200, 220, 250}, {{24, 0, 0}, {24, 26, 30}, {22, 1, 1}}, "side 1 white and light blue"},
        {{100, 150, 250, 255, 255, 255}, {{12, 18, 30}, {30, 26, 5}, {12, 15, 18}},
         "side 1 white against light blue"},
        {{0, 0, 200, 0, 128, 0}, {{0, 0, 24}, {0, 15, 0}, {12, 15, 18}}, "side 1 not white"},
    };
    for (const Case& k : cases) {
        int out[3][3];
        CPlayGround::ChooseAudienceColours(k.team, out);
        for (int t = 0; t < 3; ++t)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(k.expected[t][c], out[t][c]) << k.what << " texture " << t << " channel " << c;
    }
}

TEST(CrowdTexture, PaletteImageSizesRefused)
{
    // Zero is listed because it slips through the usual n & (n - 1) power-of-two test, and -4
    // because a size is signed here. The largest accepted size in the table is 2048; the next
    // power of two is refused.
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {
        {256, 256, true}, {1, 1, true},     {2048, 2048, true}, {256, 128, false}, {100, 100, false},
        {0, 0, false},    {4096, 4096, false}, {3, 3, false},   {-4, -4, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.ok, CPlayGround::AudiencePaletteSizeOk(k.w, k.h)) << k.w << " x " << k.h;
}

// A paletted ".gtx" of w x h with one palette (indices i % 256).
std::vector<uint8_t> IndexedGtx(int w, int h)
{
    // Layout: six 16-bit header words (12 bytes), 256 palette entries of two bytes (512), then one
    // index byte per pixel. The size_t cast makes the product of width and height size_t
    // arithmetic, not int.
    std::vector<uint8_t> f(12 + 512 + (size_t)w * h, 0);
    const uint16_t head[6] = {0x8B97, 0, (uint16_t)w, (uint16_t)h, 1, 0};
    std::memcpy(f.data(), head, sizeof head);
    for (int i = 0; i < 256; ++i) {
        // The largest entry, 255 * 97 = 24,735, fits 16 bits, so no two palette entries are equal.
        const uint16_t v = (uint16_t)(i * 97);
        std::memcpy(f.data() + 12 + 2 * i, &v, 2);
    }
    for (int i = 0; i < w * h; ++i)
        f[12 + 512 + i] = (uint8_t)(i % 256);
    return f;
}

TEST(CrowdTexture, BuildsLevelsOrRefusesTheImage)
{
    // The level value is the number of the last mip level, so a 4 x 4 image (4, 2, 1) has 2 and a
    // 1 x 1 image has 0. The -1 marks a refusal and is tested before it could be used as a count.
    struct Case {
        int w, h;
        int levels;  // -1: refused
    } cases[] = {{4, 4, 2}, {8, 8, 3}, {1, 1, 0}, {8, 4, -1}, {6, 6, -1}};
    for (const Case& k : cases) {
        // A new recorder for each case keeps its uploads separate. It is declared before pg, so it
        // is still the backend when pg and its textures are destroyed.
        UploadRecorder rec;
        std::vector<uint8_t> file = IndexedGtx(k.w, k.h);
        CIndexedImage image;
        // Even the 8 x 4 and 6 x 6 images must load here; it is BuildAudienceTexture that has to
        // turn them down, not the image reader.
        ASSERT_TRUE(image.Load(file.data(), file.size()));
        CPlayGround pg;
        pg.BuildAudienceTexture(0, 22, 1, 1, &image);
        if (k.levels < 0) {
            EXPECT_EQ(nullptr, pg.GetAudienceTexture(0)) << k.w << " x " << k.h;
            EXPECT_TRUE(rec.uploads.empty());
            continue;
        }
        ASSERT_NE(nullptr, pg.GetAudienceTexture(0));
        EXPECT_STREQ("Audience0.gtx", pg.GetAudienceTexture(0)->GetName());
        EXPECT_EQ(k.levels, pg.GetAudienceLastLevelCount());
        ASSERT_EQ((size_t)k.levels + 1, rec.uploads.size());
        for (int l = 0; l <= k.levels; ++l) {
            EXPECT_EQ(l, rec.uploads[l].level);
            // The height below is compared with the width as well, which works because only square
            // images get this far.
            EXPECT_EQ(k.w >> l, rec.uploads[l].w);
            EXPECT_EQ(k.w >> l, rec.uploads[l].h);
            EXPECT_EQ((unsigned)m3dgl::UNSIGNED_SHORT_5_5_5_1, rec.uploads[l].type);
        }
    }
    // Index out of range and no image: nothing built.
    CPlayGround pg;
    pg.BuildAudienceTexture(3, 1, 1, 1, nullptr);
    pg.BuildAudienceTexture(-1, 1, 1, 1, nullptr);
    EXPECT_EQ(nullptr, pg.GetAudienceTexture(0));
}

TEST(CrowdTiers, LettersPerStadium)
{
    // Letters J to N stand for tiers 0 to 4. Stadium 7 has J, K, L and N, so a letter's place in
    // the string is not its tier number. Stadiums without a crowd, and the out-of-range -1, give
    // an empty string.
    struct Case {
        int stadium;
        const char* letters;
    } cases[] = {
        {0, "JKLMN"}, {1, "JKLM"}, {2, "JKLMN"}, {3, "JKLMN"}, {4, "JKLMN"}, {5, "JKLMN"},
        {6, "JKLMN"}, {7, "JKLN"}, {8, ""},      {9, "JN"},    {10, "JKLMN"}, {11, "JKLN"},
        {12, ""},     {13, "JKLMN"}, {14, "JKLMN"}, {15, "JKLM"}, {16, ""},  {17, ""}, {-1, ""},
    };
    for (const Case& k : cases) {
        char out[CPlayGround::kAudienceTiers + 1];
        CPlayGround::AudienceTierLetters(k.stadium, out);
        EXPECT_STREQ(k.letters, out) << "stadium " << k.stadium;
    }
}

TEST(CrowdAnimation, PhaseFramesAndRestart)
{
    // A phase that starts at 1,050 shows frame 2 once and restarts from 0.
    uint16_t phase = 1050;
    EXPECT_EQ(2, CPlayGround::AdvanceAudiencePhase(phase, 150, 100, 0));
    EXPECT_EQ(0, phase);
    EXPECT_EQ(0, CPlayGround::AdvanceAudiencePhase(phase, 150, 100, 0));
    // Nominal frames: speed 150 at 33 ms adds 49 a frame.
    phase = 0;
    // 150 * 33 / 100 is 49.5, and the fraction is dropped.
    CPlayGround::AdvanceAudiencePhase(phase, 150, 100, 33);
    EXPECT_EQ(49, phase);
    // The starts sit on both sides of each frame boundary: 330 / 331 and 660 / 661. A start of
    // 1,431 shows the same frame as 331, which fits a cycle of 1,100.
    struct Case {
        uint16_t start;
        int frame;
    } cases[] = {{0, 0}, {330, 0}, {331, 1}, {660, 1}, {661, 2}, {999, 2}, {1100, 0}, {1431, 1}};
    for (const Case& k : cases) {
        uint16_t p = k.start;
        EXPECT_EQ(k.frame, CPlayGround::AdvanceAudiencePhase(p, 200, 100, 0)) << k.start;
    }
    // The phase wraps at 65,536.
    phase = 65530;
    CPlayGround::AdvanceAudiencePhase(phase, 250, 100, 33);
    // 65,530 + 82 is 65,612, which leaves 76 in 16 bits. The cast is needed because the sum is
    // computed as int and would not wrap by itself.
    EXPECT_EQ((uint16_t)(65530 + 82), phase);
    // Low tiers: the random draw picks groups 2 / 1 / 0 above 69 / 34.
    EXPECT_EQ(2, CPlayGround::AudienceLowTierGroup(70));
    EXPECT_EQ(1, CPlayGround::AudienceLowTierGroup(69));
    EXPECT_EQ(1, CPlayGround::AudienceLowTierGroup(35));
    EXPECT_EQ(0, CPlayGround::AudienceLowTierGroup(34));
}

// Reads the generated sample data; the meshes load with a device of ours.
class SampleTiers : public scenegltest::SampleDataTest {
protected:
    using DeviceFiles = playgroundtest::DeviceFiles;

    // A skip or fatal failure in the base SetUp returns only from that function, so SetUpStopped
    // has to be asked before going on.
    void SetUp() override
    {
        SampleDataTest::SetUp();
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
    }
    void TearDown() override
    {
        SampleDataTest::TearDown();
    }

    // Declared before the device, so the recorder is the backend before the device is constructed
    // and until after it is destroyed.
    UploadRecorder rec;
    CM3DDevice2 device{nullptr};
};

TEST_F(SampleTiers, QuadsKeepTheirGroupAndEveryTriangleIsPlaced)
{
    // Stadium 0 has all five tiers, 9 only tiers 0 and 4, and 3 reads from the other folder. The
    // seed is set again for each, so random draws made while loading repeat from run to run.
    for (int stadium : {0, 9, 3}) {
        Math::SeedRandom(7);
        DeviceFiles files(&device);
        CPlayGround pg;
        pg.SetFiles(&files);
        pg.SetAudienceStadium(stadium, stadium);
        pg.LoadAudienceTiers(stadium == 3 ? "mea\\" : "stadium\\");
        char letters[CPlayGround::kAudienceTiers + 1];
        CPlayGround::AudienceTierLetters(stadium, letters);
        ASSERT_EQ(std::strlen(letters), files.names.size());
        for (int t = 0; t < CPlayGround::kAudienceTiers; ++t) {
            const CM3DXMesh& mesh = pg.GetAudienceTierMesh(t);
            const bool loaded = std::strchr(letters, 'J' + t) != nullptr;
            EXPECT_EQ(loaded, mesh.m_nFaceCount > 0) << "stadium " << stadium << " tier " << t;
            // The group and speed checks also run for tiers that are not loaded. Their groups must
            // add up to zero triangles, while their speeds must still lie within 150..250.
            int total = 0;
            for (int g = 0; g < CPlayGround::kAudienceGroups; ++g) {
                total += pg.GetAudienceGroupCount(t, g);
                EXPECT_GE(pg.GetAudienceGroupSpeed(t, g), 150);
                EXPECT_LE(pg.GetAudienceGroupSpeed(t, g), 250);
            }
            EXPECT_EQ(mesh.m_nFaceCount, total);
            if (!loaded)
                continue;
            // Both triangles of a quad (vertices 4q .. 4q + 3) land in one group.
            std::vector<int> groupOfQuad((size_t)mesh.m_nVertexCount / 4 + 1, -1);
            for (int g = 0; g < CPlayGround::kAudienceGroups; ++g) {
                const uint16_t* idx = pg.GetAudienceGroupIndices(t, g);
                for (int i = 0; i < pg.GetAudienceGroupCount(t, g) * 3; ++i) {
                    int& q = groupOfQuad[idx[i] / 4];
                    if (q < 0)
                        q = g;
                    EXPECT_EQ(q, g) << "quad " << idx[i] / 4;
                }
            }
            // Tiers 2-4 use only groups 0 and 1 after the first quad.
            if (t >= 2) {
                // Two is the pair of triangles of that first quad.
                EXPECT_LE(pg.GetAudienceGroupCount(t, 2), 2);
            }
        }
    }
}

TEST_F(SampleTiers, GeneratedPaletteBuildsTheCrowdTexture)
{
    for (int multiple : {0, 1}) {
        VarsManager::setVarClamped(VAR_MULTIPLE_COLORS, multiple);
        // The recorder belongs to the fixture and would otherwise still hold the uploads of the
        // previous mode.
        rec.uploads.clear();
        CPlayGround pg;
        pg.BuildAudienceTextures();
        const int textures = multiple ? 3 : 1;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i < textures, pg.GetAudienceTexture(i) != nullptr) << "mode " << multiple << " texture " << i;
        EXPECT_EQ(8, pg.GetAudienceLastLevelCount());  // 256 down to 1
        // Nine levels per texture, 256 down to 1, so 9 uploads in one-colour mode and 27 with
        // three textures. Entry 8 is the last level of the first texture.
        ASSERT_EQ((size_t)textures * 9, rec.uploads.size());
        EXPECT_EQ(256, rec.uploads[0].w);
        EXPECT_EQ(1, rec.uploads[8].w);
    }
}

TEST_F(SampleTiers, TiersDrawnBySituationAndStadium)
{
    auto tm = std::make_unique<CTeamManager>();
    CKXCamera camera;
    camera.m_pTeamManager = tm.get();
    // A tier is drawn only if the situation asks for it and the stadium has it. Above the roof in
    // a stoppage, stadium 0 draws 2, 3 and 4, stadium 1 only 2 and 3 as it has no tier 4, and
    // stadium 9 only 4. State 3 gives the same result as open play, and preset 8 adds tier 1 where
    // there is one.
    struct Case {
        int stadium;
        int matchState;  // 1 open play (one level), 2 a stoppage (four levels)
        int eyeY;        // 12,000: above the roof
        int preset;
        const char* tiers;  // tiers drawn, in order
    } cases[] = {
        {0, 1, 2000, 0, "0"},       {0, 1, 2000, 8, "01"},   {0, 3, 2000, 0, "0"},
        {0, 2, 2000, 0, "2301"},    {0, 2, 12000, 0, "234"}, {0, 1, 12000, 0, ""},
        {9, 2, 2000, 0, "0"},       {9, 2, 12000, 0, "4"},   {9, 1, 2000, 8, "0"},
        {4, 2, 2000, 0, "23401"},   {4, 1, 2000, 0, "0"},    {1, 2, 12000, 0, "23"},
    };
    for (const Case& k : cases) {
        DeviceFiles files(&device);
        CPlayGround pg;
        pg.SetFiles(&files);
        pg.SetAudienceStadium(k.stadium, k.stadium);
        pg.SetAudienceLinks(&device, &camera, nullptr);
        pg.LoadAudienceTiers(k.stadium == 3 || k.stadium == 4 ? "mea\\" : "stadium\\");
        tm->m_ShareStatus.m_eMatchState = k.matchState;
        camera.m_vEye.y = k.eyeY;
        camera.m_ePlayMode = (CAMERA_PLAY_MODE)k.preset;
        rec.drawnFrom.clear();
        pg.DrawAudience();
        std::string drawn;
        const void* last = nullptr;
        // Folds a run of draws from the same vertices into one, since a tier is drawn group by
        // group, then turns the pointer into its tier digit. The null test keeps a draw without
        // vertices from matching a tier that was not loaded.
        for (const void* p : rec.drawnFrom) {
            if (p == last)
                continue;
            last = p;
            for (int t = 0; t < CPlayGround::kAudienceTiers; ++t)
                if (p && p == pg.GetAudienceTierMesh(t).m_pVertices)
                    drawn += (char)('0' + t);
        }
        EXPECT_EQ(k.tiers, drawn) << "stadium " << k.stadium << ", state " << k.matchState << ", eye " << k.eyeY
                                  << ", preset " << k.preset;
    }
    // The performance switch turns every tier off.
    VarsManager::setVarClamped(458, 0);
    DeviceFiles files(&device);
    CPlayGround pg;
    pg.SetFiles(&files);
    pg.SetAudienceStadium(0, 0);
    pg.SetAudienceLinks(&device, &camera, nullptr);
    pg.LoadAudienceTiers("stadium\\");
    rec.drawnFrom.clear();
    pg.DrawAudience();
    EXPECT_TRUE(rec.drawnFrom.empty());
    VarsManager::setVarClamped(458, 1);
}

}  // namespace
