// Giant screens: the digits of the score and the clock, the texture
// coordinates of the digit quads, the canvas size check of the screen
// picture, and the generated screen drawn for a match in progress.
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
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/src/game/scene/PlayGroundTestUtil.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "src/system/VarsManager.h"

namespace {

// Checks how score and clock become digit numbers, how those pick glyphs in the texture, which
// picture sizes are accepted, and when a draw rewrites the mesh. The first tests call static
// functions of CPlayGround on plain arrays. The later ones load the sample data behind a GL
// backend that only records uploads, so they read back texture coordinates and pixels instead of a
// rendered frame. There the order is load, snapshot the coordinates, set the match state, draw,
// compare.
constexpr int kQuads = CPlayGround::kGiantScreenDigitQuads;

TEST(GiantScreenDigits, ScoreAndClock)
{
    // Quad 0 is the hundreds of minutes, 1 and 2 the first side's tens and ones, 3 and 4 the
    // second side's digits from the left, 5 to 8 the clock from second ones up to minute tens. -1
    // means the quad has no digit to show. The clock counts 200 units a second: 59800 / 200 = 299
    // s, which is 4:59 and gives 9, 5, 4, 0.
    struct Case {
        int goals0, goals1;
        unsigned clock;
        int period;
        int digits[kQuads];
        const char* what;
    } cases[] = {
        {0, 0, 59800, 1, {-1, -1, 0, 0, -1, 9, 5, 4, 0}, "4:59 at 0-0"},
        {0, 0, 1140000, 3, {-1, -1, 0, 0, -1, 0, 0, 5, 0}, "95 minutes in period 3 show 05:00"},
        {0, 0, 1140000, 2, {-1, -1, 0, 0, -1, 0, 0, 5, 9}, "95 minutes in period 2 show 95:00"},
        {3, 12, 0, 1, {-1, -1, 3, 1, 2, 0, 0, 0, 0}, "3-12: quads 2, 3, 4; quad 1 kept"},
        {12, 3, 0, 1, {-1, 1, 2, 3, -1, 0, 0, 0, 0}, "12-3"},
        {10, 10, 0, 1, {-1, 1, 0, 1, 0, 0, 0, 0, 0}, "10-10"},
        {0, 0, 1200000 + 12000 * 3 + 200 * 7, 1, {1, -1, 0, 0, -1, 7, 0, 3, 0}, "103:07 shows the hundreds"},
        {0, 0, 199, 1, {-1, -1, 0, 0, -1, 0, 0, 0, 0}, "a part second counts nothing"},
    };
    for (const Case& k : cases) {
        int d[kQuads];
        CPlayGround::ComputeGiantScreenDigits(k.goals0, k.goals1, k.clock, k.period, d);
        for (int q = 0; q < kQuads; ++q)
            EXPECT_EQ(k.digits[q], d[q]) << k.what << ", quad " << q;
    }
}

TEST(GiantScreenDigits, QuadCoordinatesPickTheGlyphs)
{
    // Ten quads of four vertices, one more than the digits need, filled with a value no glyph can
    // have, so an untouched vertex is recognisable.
    std::vector<M3DXVector2f> uv(40, M3DXVector2f{-7.0f, -7.0f});
    int d[kQuads];
    CPlayGround::ComputeGiantScreenDigits(3, 12, 59800, 1, d);
    CPlayGround::SetGiantScreenDigitUVs(uv.data(), (int)uv.size(), d);
    // Quad 1 keeps what it had; quad 2 shows 3, quad 3 shows 1, quad 4 shows 2.
    for (int v = 4; v < 8; ++v) {
        EXPECT_EQ(-7.0f, uv[v].x);
        EXPECT_EQ(-7.0f, uv[v].y);
    }
    const struct {
        int quad, digit;
    } shown[] = {{2, 3}, {3, 1}, {4, 2}, {5, 9}, {6, 5}, {7, 4}, {8, 0}};
    for (const auto& s : shown) {
        // Glyphs stand 20 texels apart and are 19 wide in a picture 256 wide: digit 3 runs from
        // 67/256 to 86/256. The v values are rows 136 and 164 of 256.
        const float u0 = (float)(20 * s.digit + 7) / 256.0f;
        const float u1 = (float)(20 * s.digit + 26) / 256.0f;
        const M3DXVector2f* v = &uv[4 * s.quad];
        // Vertex order in a quad is right, left, left, right, with v alternating between the two
        // rows.
        EXPECT_FLOAT_EQ(u1, v[0].x);
        EXPECT_FLOAT_EQ(0.53125f, v[0].y);
        EXPECT_FLOAT_EQ(u0, v[1].x);
        EXPECT_FLOAT_EQ(0.640625f, v[1].y);
        EXPECT_FLOAT_EQ(u0, v[2].x);
        EXPECT_FLOAT_EQ(0.53125f, v[2].y);
        EXPECT_FLOAT_EQ(u1, v[3].x);
        EXPECT_FLOAT_EQ(0.640625f, v[3].y);
    }
    // A mesh with fewer vertices than the digit quads: only whole quads in it
    // are written.
    std::vector<M3DXVector2f> small(10, M3DXVector2f{-1.0f, -1.0f});
    CPlayGround::SetGiantScreenDigitUVs(small.data(), (int)small.size(), d);
    // Ten vertices hold quads 0 and 1 and half of quad 2. Quad 2 has a digit to show (3), so only
    // the size check keeps vertices 8 and 9 unchanged.
    EXPECT_EQ(-1.0f, small[8].x);
    EXPECT_EQ(-1.0f, small[9].x);
    // No expectation follows: the call passes by returning without touching the null buffer.
    CPlayGround::SetGiantScreenDigitUVs(nullptr, 40, d);
}

TEST(GiantScreenCanvas, HeaderSizesRefused)
{
    // The header's size must equal the decoded size, and both sides must be positive. 2048 is
    // accepted and 4096 refused, even when the two sizes agree.
    struct Case {
        int hw, hh, dw, dh;
        bool ok;
    } cases[] = {
        {256, 256, 256, 256, true},  {1, 1, 1, 1, true},        {2048, 64, 2048, 64, true},
        {0, 256, 0, 256, false},     {256, 0, 256, 0, false},   {4096, 16, 4096, 16, false},
        {256, 256, 128, 256, false}, {256, 256, 256, 255, false}, {65535, 65535, 65535, 65535, false},
        {-1, 4, -1, 4, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.ok, CPlayGround::GiantScreenCanvasSizeOk(k.hw, k.hh, k.dw, k.dh))
            << k.hw << "x" << k.hh << " / " << k.dw << "x" << k.dh;
}

// Keeps a copy of the last 16-bit level-0 upload (the composed picture).
class NullGl : public m3dgl::Backend {
public:
    // The previous backend is kept and put back by the destructor, so nested instances must be
    // destroyed in reverse order.
    NullGl() { old = m3dgl::Set(this); }
    ~NullGl() override { m3dgl::Set(old); }
    void GenTextures(int n, unsigned* names) override
    {
        for (int i = 0; i < n; ++i)
            names[i] = 7;
    }
    void TexImage2D(unsigned, int level, int, int w, int h, int, unsigned, unsigned type, const void* data) override
    {
        // Other mip levels, other pixel formats and uploads without data leave the last kept
        // picture in place.
        if (level != 0 || type != m3dgl::UNSIGNED_SHORT_5_6_5 || !data)
            return;
        width = w;
        const uint16_t* p = static_cast<const uint16_t*>(data);
        pixels.assign(p, p + (size_t)w * h);
    }
    // There is no range check, so a test must first make sure a picture was uploaded.
    uint16_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    m3dgl::Backend* old = nullptr;
    std::vector<uint16_t> pixels;
    int width = 0;
};

uint16_t To565(uint32_t rgb)
{
    // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xF0E060 becomes 0xF70C.
    return (uint16_t)((((rgb >> 16) & 0xF8) << 8) | (((rgb >> 8) & 0xFC) << 3) | ((rgb & 0xFF) >> 3));
}

class SampleScreen : public scenegltest::SampleDataTest {
protected:
    using DeviceFiles = playgroundtest::DeviceFiles;

    void SetUp() override
    {
        SampleDataTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped or failed base must be
        // asked about before the objects are built.
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
        tm = std::make_unique<CTeamManager>();
        camera.m_pTeamManager = tm.get();
        pg.SetFiles(&files);
        pg.SetAudienceStadium(0, 0);
        pg.SetAudienceLinks(&device, &camera, nullptr);
    }
    void TearDown() override
    {
        // The camera lets go of the team manager here; the manager itself is freed later, with the
        // fixture's members.
        camera.m_pTeamManager = nullptr;
        SampleDataTest::TearDown();
    }

    std::vector<M3DXVector2f> Uvs()
    {
        CM3DXMesh& mesh = const_cast<CM3DXMesh&>(pg.GetGiantScreenMesh());
        // The buffer handed out is owned by the caller. Its contents are copied, so a snapshot
        // stays as it was when a later draw changes the mesh.
        std::unique_ptr<M3DXVector2f[]> uv(mesh.GetUVBuffer());
        return std::vector<M3DXVector2f>(uv.get(), uv.get() + mesh.m_nVertexCount);
    }

    // Members are destroyed in reverse order: the playground goes first, while the camera, files
    // and device it was given still exist, and the backend goes last.
    NullGl nullGl;
    CM3DDevice2 device{nullptr};
    DeviceFiles files{&device};
    CKXCamera camera;
    std::unique_ptr<CTeamManager> tm;
    CPlayGround pg;
};

TEST_F(SampleScreen, ScoreThreeTwelveSetsQuadsTwoToFourAndKeepsQuadOne)
{
    pg.LoadGiantScreen();
    // The loops below index up to quad 8, which needs 36 vertices.
    ASSERT_GE(pg.GetGiantScreenMesh().m_nVertexCount, 4 * kQuads);
    ASSERT_NE(nullptr, pg.GetGiantScreenTexture());
    EXPECT_EQ(256, pg.GetGiantScreenTexture()->GetWidth());
    const std::vector<M3DXVector2f> before = Uvs();

    tm->GetTeam(0)->m_iGoals = 3;
    tm->GetTeam(1)->m_iGoals = 12;
    tm->m_ShareStatus.m_uMatchTime = 59800;
    tm->m_ShareStatus.m_nPeriod = 1;
    tm->m_ShareStatus.m_eMatchState = 2;  // a stoppage: the screens are shown
    pg.DrawGiantScreen();
    const std::vector<M3DXVector2f> after = Uvs();
    // Three goals need no tens digit, so the draw must leave quad 1 as the mesh file had it.
    for (int v = 4; v < 8; ++v) {
        EXPECT_EQ(before[v].x, after[v].x) << "quad 1 keeps its coordinates";
        EXPECT_EQ(before[v].y, after[v].y);
    }
    const int expected[][2] = {{2, 3}, {3, 1}, {4, 2}, {5, 9}, {6, 5}, {7, 4}, {8, 0}};
    for (const auto& e : expected) {
        EXPECT_FLOAT_EQ((float)(20 * e[1] + 26) / 256.0f, after[4 * e[0]].x) << "quad " << e[0];
        EXPECT_FLOAT_EQ((float)(20 * e[1] + 7) / 256.0f, after[4 * e[0] + 1].x) << "quad " << e[0];
    }
}

TEST_F(SampleScreen, PictureCarriesTheGlyphRowAndTheSidesFlags)
{
    struct Case {
        int flag0, flag1;
        bool flags;
    } cases[] = {{0, 0, false}, {4, 131, true}};
    for (const Case& k : cases) {
        // A new playground for each case, because the picture is composed at load from the flags
        // set before it.
        CPlayGround screen;
        screen.SetFiles(&files);
        screen.SetAudienceLinks(&device, &camera, nullptr);
        screen.SetGiantScreenTeams("ABC", "XYZ", k.flag0, k.flag1);
        // Cleared so that a load which uploads nothing fails the size check instead of passing on
        // the previous case's picture.
        nullGl.pixels.clear();
        screen.LoadGiantScreen();
        ASSERT_EQ((size_t)256 * 256, nullGl.pixels.size());
        // The digit row: the top segment of glyph 8 and the gap between glyphs.
        EXPECT_EQ(To565(0xF0E060), nullGl.At(20 * 8 + 7 + 9, 136 + 2));
        EXPECT_EQ(To565(0x101418), nullGl.At(20 * 8 + 7 + 19, 136 + 2));
        // Inside the flag boxes (flags at (24, 63) and (188, 63), 48 x 33).
        for (int x : {30, 194}) {
            // Two points are sampled in each box, and the box counts as empty only if both have
            // the base colour. A flag that happens to match at one point is still detected.
            const bool base = nullGl.At(x, 70) == To565(0x303840) && nullGl.At(x + 30, 90) == To565(0x303840);
            EXPECT_EQ(!k.flags, base) << "flag box at " << x;
        }
    }
}

TEST_F(SampleScreen, NothingChangesDuringOpenPlayWithALowCameraOrWhenSwitchedOff)
{
    pg.LoadGiantScreen();
    const std::vector<M3DXVector2f> before = Uvs();
    tm->GetTeam(0)->m_iGoals = 5;
    struct Case {
        int matchState;
        int eyeY;
        int giantScreen;
        bool changes;
    } cases[] = {
        {1, 2000, 1, false},   // open play, low camera
        {3, 2000, 1, false},   // kick-off, low camera
        {1, 12000, 1, true},   // open play seen from above the roof
        {5, 2000, 0, false},   // switched off
    };
    for (const Case& k : cases) {
        // The third case rewrites its mesh, so each case loads its own and compares it with the
        // untouched coordinates taken above.
        CPlayGround fresh;
        fresh.SetFiles(&files);
        fresh.SetAudienceStadium(0, 0);
        fresh.SetAudienceLinks(&device, &camera, nullptr);
        fresh.LoadGiantScreen();
        tm->m_ShareStatus.m_eMatchState = k.matchState;
        camera.m_vEye.y = k.eyeY;
        VarsManager::setVarClamped(CPlayGround::kVarGiantScreen, k.giantScreen);
        fresh.DrawGiantScreen();
        CM3DXMesh& mesh = const_cast<CM3DXMesh&>(fresh.GetGiantScreenMesh());
        std::unique_ptr<M3DXVector2f[]> uv(mesh.GetUVBuffer());
        // Vertex 8 is the first of quad 2, the first side's ones digit. A draw with 5 goals moves
        // its u to 126/256.
        EXPECT_EQ(k.changes, uv[8].x != before[8].x) << "match state " << k.matchState << ", eye " << k.eyeY;
    }
    // The setting is shared beyond this test, so it is switched on again for those that follow.
    VarsManager::setVarClamped(CPlayGround::kVarGiantScreen, 1);
}

}  // namespace
