// The pitch ground and markings: tiling of the pitch coordinates (kept per
// stadium), the light-map companion names, the grass tile's single owner,
// the line set's geometry and the technical areas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PlayGroundTestUtil.h"

namespace {

struct UV {
    float u, v;
};

// Fills part B with one vertex per (u, v) pair.
void FillPartB(CPlayGround& pg, CM3DDevice2& device, const std::vector<UV>& uvs)
{
    // The ASSERTs in this helper return from the helper alone: a failure is recorded, but the
    // calling test carries on with an unfilled mesh.
    CM3DXMesh* b = pg.GetPartMesh('B');
    ASSERT_NE(nullptr, b);
    b->Initialize(1, M3DFVF_XYZT, (int)uvs.size(), 1, &device, (CM3DTexture2*)nullptr);
    ASSERT_NE(nullptr, b->m_pVertices);
    for (size_t i = 0; i < uvs.size(); ++i) {
        // A vertex is five floats, 20 bytes: the position, then u and v. The index serves as x, so
        // vertex 3 starts at byte 60 with x = 3.
        const float v[5] = {(float)i, 0.0f, 0.0f, uvs[i].u, uvs[i].v};
        std::memcpy(b->m_pVertices + i * 20, v, sizeof v);
    }
}

UV ReadUV(CPlayGround& pg, int i)
{
    // The unique_ptr takes over the array that GetUVBuffer returns and frees it on return, so the
    // two values are copied out first.
    std::unique_ptr<M3DXVector2f[]> uv(pg.GetPartMesh('B')->GetUVBuffer());
    return UV{uv[i].x, uv[i].y};
}

class StadiumTiling : public ::testing::Test {
protected:
    // The tiling ratio is a global variable: it has to exist before a test sets it, and TearDown
    // resets it so that one test's ratio does not reach the next.
    void SetUp() override { VarsManager::createAllVars(); }
    void TearDown() override { VarsManager::resetAllVars(); }
    CM3DDevice2 device{nullptr};
};

TEST_F(StadiumTiling, RatioScalesAboutHalfTheURangeAndTheMiddleOfV)
{
    struct Case {
        std::vector<UV> pitch;
        int ratio;
        int vertex;
        UV expect;
    };
    const std::vector<UV> a = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 1}};
    const std::vector<UV> b = {{1, 0}, {5, 0}, {5, 2}, {1, 2}};
    // The ratio is in thousandths. For pitch a, vertex 2 at 2000: u = 2 + (4 - 2) * 2 = 6 and v =
    // 1 + (2 - 1) * 2 = 3. Pitch b tells half the range from the middle: its u runs from 1 to 5,
    // so the pivot is (5 - 1) / 2 = 2 and vertex 1 gives 2 + (5 - 2) * 2 = 8; the middle, 3, would
    // give 7.
    const Case cases[] = {
        {a, 2000, 2, {6, 3}},  {a, 2000, 0, {-2, -1}}, {a, 2000, 4, {2, 1}}, {a, 1000, 2, {4, 2}},
        {a, 500, 2, {3, 1.5f}}, {b, 2000, 1, {8, -1}},  {b, 1000, 0, {1, 0}},
    };
    for (const Case& c : cases) {
        // A new ground for each case, so that the coordinates being scaled are the ones just
        // filled in and not those of the case before.
        CPlayGround pg;
        FillPartB(pg, device, c.pitch);
        VarsManager::setVarClamped(CPlayGround::kVarTilingRatio, c.ratio);
        pg.SetupTiling();
        const UV got = ReadUV(pg, c.vertex);
        EXPECT_FLOAT_EQ(c.expect.u, got.u) << c.ratio << " vertex " << c.vertex;
        EXPECT_FLOAT_EQ(c.expect.v, got.v) << c.ratio << " vertex " << c.vertex;
    }
}

TEST_F(StadiumTiling, RepeatedCallsDoNotCompoundAndEachStadiumKeepsItsOwnPitch)
{
    CPlayGround first, second;
    FillPartB(first, device, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    // A different pitch with more vertices.
    FillPartB(second, device, {{1, 0}, {5, 0}, {5, 2}, {1, 2}, {3, 1}, {3, 2}});
    VarsManager::setVarClamped(CPlayGround::kVarTilingRatio, 2000);
    first.SetupTiling();
    // The second call must start from the stored coordinates again. Scaling its own result would
    // use a u range of -2 to 6, with pivot 4, and move vertex 2 from 6 to 8.
    first.SetupTiling();
    second.SetupTiling();
    EXPECT_FLOAT_EQ(6.0f, ReadUV(first, 2).u);
    EXPECT_FLOAT_EQ(3.0f, ReadUV(first, 2).v);
    EXPECT_FLOAT_EQ(8.0f, ReadUV(second, 1).u);
    EXPECT_FLOAT_EQ(-1.0f, ReadUV(second, 1).v);
    // Vertex 5 exists in the second pitch alone, so this also shows that the kept copy has the
    // second mesh's size: 2 + (3 - 2) * 2 = 4.
    EXPECT_FLOAT_EQ(4.0f, ReadUV(second, 5).u);
    // Back to 1,000: every stadium returns to its own coordinates.
    VarsManager::setVarClamped(CPlayGround::kVarTilingRatio, 1000);
    first.SetupTiling();
    second.SetupTiling();
    EXPECT_FLOAT_EQ(4.0f, ReadUV(first, 2).u);
    EXPECT_FLOAT_EQ(5.0f, ReadUV(second, 1).u);
    EXPECT_FLOAT_EQ(2.0f, ReadUV(second, 5).v);
}

// Records the names asked for and hands out empty textures (as the
// resource loader makes them for a missing file: without image, named).
class Files : public playgroundtest::RecordingFiles {
public:
    Files() { namedTextures = true; }
};

TEST(StadiumLightMap, CompanionNameIsThePartNameWithLmBeforeTheExtension)
{
    Files files;
    CPlayGround pg;
    pg.SetFiles(&files);
    std::unique_ptr<M3DXVector2f[]> out;
    // Starts at a value other than 0, so the check below proves that the call itself resets the
    // count when the companion file is missing.
    int count = 7;
    const char* cases[][2] = {{"stadium\\stadium_05_A.mesh", "stadium\\stadium_05_A_LM.mesh"},
                              {"mea\\stadium_03_B.mesh", "mea\\stadium_03_B_LM.mesh"}};
    for (const auto& c : cases) {
        // The recorder appends, so it is emptied to make names[0] the request of this case.
        files.names.clear();
        pg.loadLightmapUVs(c[0], nullptr, out, count, nullptr, false);
        ASSERT_EQ(1u, files.names.size());
        EXPECT_EQ(c[1], files.names[0]);
        EXPECT_EQ(nullptr, out.get()) << "a missing companion leaves no coordinates";
        EXPECT_EQ(0, count);
    }
}

TEST(StadiumGrass, OneOwnerWhenTheTileIsReplaced)
{
    Files files;
    CM3DDevice2 device(nullptr);
    {
        CPlayGround pg;
        pg.SetFiles(&files);
        pg.Initialize(&device, nullptr, nullptr, 3, WEATHER_RAIN, DAYNIGHT_NIGHT);
        ASSERT_NE(nullptr, pg.GetGrassTexture());
        EXPECT_EQ(pg.GetGrassTexture(), g_pPGTexture);
        // The texture's own name has no folder, although the file is asked for as
        // "pvr\\BGTile_8.pvr".
        EXPECT_STREQ("BGTile_8.pvr", pg.GetGrassTexture()->GetName());
        // The global pointer has to move to the new tile together with the member; otherwise it
        // would still name the replaced texture.
        pg.ReplaceGrassTexture("pvr\\BGTile_7.pvr");
        EXPECT_EQ(pg.GetGrassTexture(), g_pPGTexture);
        EXPECT_STREQ("BGTile_7.pvr", g_pPGTexture->GetName());
    }
    EXPECT_EQ(nullptr, g_pPGTexture) << "the stadium takes its tile away with it";
}

// ---------------------------------------------------------------------------
// Markings

TEST(StadiumLines, CentreCircleAndPenaltyArcs)
{
    // Angles count 65,536 to the turn and sines are scaled by 4096. 5472 is about 30.06 degrees,
    // which with radius 1500 gives 751 and 1298; the latter is the z of the arc ends below.
    EXPECT_EQ(751, FX_SinIdx(5472) * 1500 / 4096);
    EXPECT_EQ(1298, FX_CosIdx(5472) * 1500 / 4096);
    const std::vector<CPlayGround::Point> c = CPlayGround::CircleLine();
    // 64 segments need 65 points, because the last point repeats the first to close the circle. A
    // quarter turn is therefore 16 points on, and a penalty arc of 33 points has its middle at
    // index 16.
    ASSERT_EQ(65u, c.size());
    EXPECT_EQ(0, c.front().x);
    EXPECT_EQ(1500, c.front().z);
    EXPECT_EQ(0, c.back().x);
    EXPECT_EQ(1500, c.back().z);
    EXPECT_EQ(1500, c[16].x);  // a quarter turn
    EXPECT_EQ(0, c[16].z);
    struct Arc {
        bool left;
        int x;
    };
    for (const Arc& a : {Arc{true, -5760}, Arc{false, 5760}}) {
        const std::vector<CPlayGround::Point> h = CPlayGround::HalfCircleLine(a.left);
        ASSERT_EQ(33u, h.size());
        EXPECT_EQ(a.x, h.front().x);
        EXPECT_EQ(1298, h.front().z);
        EXPECT_EQ(a.x, h.back().x);
        EXPECT_EQ(-1298, h.back().z);
        // The arc bulges towards the halfway line.
        EXPECT_LT(std::abs(h[16].x), 5760) << a.left;
    }
    // Three sides of a box, four points. The flag picks the side left open: the first and last
    // points both lie on x = -8448 here and on x = 8448 for the other box.
    const std::vector<CPlayGround::Point> left = CPlayGround::UncoverRectLine(-8448, -3152, -5760, 3152, true);
    ASSERT_EQ(4u, left.size());
    EXPECT_EQ(-8448, left[0].x);
    EXPECT_EQ(-8448, left[3].x);
    const std::vector<CPlayGround::Point> right = CPlayGround::UncoverRectLine(5760, -3152, 8448, 3152, false);
    EXPECT_EQ(8448, right[0].x);
    EXPECT_EQ(8448, right[3].x);
    EXPECT_EQ(5u, CPlayGround::RectLine(-8448, -5376, 8448, 5376).size());
}

TEST(StadiumLines, TechnicalAreasFollowBenchOffset)
{
    struct Case {
        int bench, first, second;
    };
    // The first centre is 2746 minus the bench offset, so 669 gives 2077, and the second is its
    // mirror image. The result is not clamped: 5000 carries both areas across the middle, to -2254
    // and 2254.
    const Case cases[] = {{669, 2077, -2077}, {0, 2746, -2746}, {5000, -2254, 2254}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.first, CPlayGround::CoachAreaCentreX(0, c.bench)) << c.bench;
        EXPECT_EQ(c.second, CPlayGround::CoachAreaCentreX(1, c.bench)) << c.bench;
    }
    // 18 dashes; pitch side dashed, far side only corner stubs.
    int farSide = 0;
    for (const auto& d : CPlayGround::kCoachDashes) {
        // A dash runs along x or along z, never diagonally. Those with both ends at z = 600 are
        // the stubs counted for the far side.
        EXPECT_TRUE(d[0].x == d[1].x || d[0].z == d[1].z);
        if (d[0].z == 600 && d[1].z == 600)
            ++farSide;
    }
    EXPECT_EQ(2, farSide);
}

TEST(StadiumLines, SetUpBuildsTheListsOfTheLineSet)
{
    Files files;
    CM3DDevice2 device(nullptr);
    CM3DTextureManager textures;
    CPlayGround pg;
    pg.SetFiles(&files);
    pg.Initialize(&device, nullptr, &textures, 5, WEATHER_FINE, DAYNIGHT_DAY);
    // In order: the closed outline, a two-point line, four open boxes, the circle and the two
    // arcs. They add up to 154 vertices, and list 9 holds as many as the nine together.
    const int vertices[9] = {5, 2, 4, 4, 4, 4, 65, 33, 33};
    int total = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(vertices[i], pg.GetLineList(i).m_nVertexCount) << i;
        total += vertices[i];
    }
    EXPECT_EQ(total, pg.GetLineList(9).m_nVertexCount);
    // 18 dashes give 2 ends each for the lines, 36, and 4 corners each for the bands, 72.
    EXPECT_EQ(36, pg.GetCoachLines().m_nVertexCount);
    EXPECT_EQ(72, pg.GetCoachBands().m_nVertexCount);
    // The line textures belong to the texture manager under the normal names.
    EXPECT_NE(nullptr, textures.GetTextureFromName("Lign_NM.gtx"));
    EXPECT_NE(nullptr, textures.GetTextureFromName("Lign_DOT_NM.gtx"));
    // The first band's corners: start -12/+12 across, end +12/-12.
    const float* v = (const float*)pg.GetCoachBands().m_pVertices;
    ASSERT_NE(nullptr, v);
    // Converts whole units, 4096 to 1.0, into the floats of the vertex buffer. Corners lie four
    // values apart here, with x first and z third, so v[4] and v[6] belong to the second corner.
    const float k = 1.0f / 4096.0f;
    EXPECT_FLOAT_EQ(-840 * k, v[0]);
    EXPECT_FLOAT_EQ(588 * k, v[2]);
    EXPECT_FLOAT_EQ(-840 * k, v[4]);
    EXPECT_FLOAT_EQ(612 * k, v[6]);
}

TEST(StadiumLines, LeftVectorIsTwelveUnitsToTheLeft)
{
    struct Case {
        int x, z, lx, lz;
    };
    // Left of (x, z) is (-z, x) scaled to length 12, whatever the input's length: (-100, 0) gives
    // (0, -12). A zero vector has no direction and has to give zero rather than a division by
    // zero.
    const Case cases[] = {{4096, 0, 0, 12}, {0, 4096, -12, 0}, {-100, 0, 0, -12}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const M3DXVector3 l = CPlayGround::GetLeftVector(M3DXVector3(c.x, 0, c.z));
        EXPECT_EQ(c.lx, l.x) << c.x << "," << c.z;
        EXPECT_EQ(0, l.y);
        EXPECT_EQ(c.lz, l.z) << c.x << "," << c.z;
    }
}

}  // namespace
