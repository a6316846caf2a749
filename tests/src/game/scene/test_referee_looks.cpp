// The officials' looks: the kit colour that clashes with neither side, the
// faces, the appearance record a peer sends (refused when out of range),
// the composed textures and the card quad.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tools/lib/ImageWriter.h"

namespace {

// Checks how the officials' kit and faces are chosen, passed on as a record and turned into
// textures. The choice is tested first through static functions that take the random draw as an
// argument, so whole ranges of draws can be counted; the fixture then runs the presenter's own
// methods on a team manager and a device. This GL recorder keeps a copy of the uploaded texels,
// which lets the texture test read single pixels of the composed picture.
class CaptureGL : public m3dtest::RecordingGL {
public:
    // One entry per upload, in call order and row by row, so texel (x, y) is at y * w + x.
    std::vector<std::vector<uint16_t>> uploads;
    void TexImage2D(unsigned target, int level, int internal, int w, int h, int border, unsigned f, unsigned type,
                    const void* p) override
    {
        // Only 16-bit 5-6-5 base levels that come with pixels are kept. They are copied because
        // the memory belongs to the caller.
        if (type == 0x8363 && p && level == 0)
            uploads.emplace_back((const uint16_t*)p, (const uint16_t*)p + (size_t)w * h);
        RecordingGL::TexImage2D(target, level, internal, w, h, border, f, type, p);
    }
};

// The colour goes in as 8-bit ARGB and is stored as 5-6-5: 0xFFFF0000 becomes 0xF800, 0xFFFFFF00
// becomes 0xFFE0 and 0xFF0000FF becomes 0x001F.
std::vector<uint8_t> Solid565(int w, int h, uint32_t argb)
{
    return tools::WriteGtx(tools::RgbaImage(w, h, argb), tools::kGtxRgb565, false);
}

TEST(RefereeLooks, KitColourAvoidsBothSides)
{
    struct Case {
        int c0, c1;
        std::set<int> kits;
    } cases[] = {
        {1, 6, {2}},        // only Yellow is left
        {8, 1, {0}},        // only Black
        {1, 1, {0, 2}},     // Blue excluded
        {5, 8, {0}},
        {6, 5, {2}},
        {6, 6, {1, 2}},     // Black removed twice
        {0, 0, {0, 1, 2}},  // neither side clashes
        {3, 8, {0, 1}},
    };
    for (const Case& c : cases) {
        const int mask = CAnimationManager::RefereeColourMask(c.c0, c.c1);
        // In these cases a side rules out at most one of the three kits, so at least one is left.
        // For {1, 6}, class 1 removes Blue and class 6 removes Black, which leaves Yellow, kit 2.
        ASSERT_NE(0, mask);
        std::set<int> seen;
        for (int r = 0; r <= 100; ++r)
            seen.insert(CAnimationManager::RefereeKitFromMask(mask, r));
        // Equal sets mean two things: no draw gives a kit that clashes, and each permitted kit can
        // come up.
        EXPECT_EQ(c.kits, seen) << c.c0 << "," << c.c1;
    }
    int counts[3] = {};
    for (int r = 0; r <= 100; ++r)
        ++counts[CAnimationManager::RefereeKitFromMask(7, r)];
    // The draws 0 to 100 are 101 values, which three kits cannot share equally, so one gets 33.
    EXPECT_EQ(34, counts[0]);
    EXPECT_EQ(34, counts[1]);
    EXPECT_EQ(33, counts[2]);
}

TEST(RefereeLooks, FaceChances)
{
    int counts[3] = {};
    for (int d = 0; d <= 100; ++d)
        ++counts[CAnimationManager::RefereeFaceFromDraw(d)];
    // Again 101 draws, both ends included: 60 + 20 + 21.
    EXPECT_EQ(60, counts[0]);
    EXPECT_EQ(20, counts[1]);
    EXPECT_EQ(21, counts[2]);
}

class Referees : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        tm = std::make_unique<CTeamManager>();
        device = std::make_unique<CDevice>();
        am.m_pTeamManager = tm.get();
        am.m_pDevice = device.get();
    }
    void TearDown() override { am.ReleaseKitsAndStaff(); }
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CDevice> device;
    // Declared last and so destroyed first, while the manager and device it points to still exist.
    CAnimationManager am;
};

TEST_F(Referees, AppearanceFollowsTheKitsWorn)
{
    // Side 0 wears its second kit (class 1), side 1 its first (class 6).
    device->m_NewMatchInfo.m_nKit[0] = 1;
    device->m_NewMatchInfo.m_nKit[1] = 0;
    // The first kit of side 0 is a decoy. Classes 8 and 6 would remove Yellow and Black and leave
    // Blue, kit 1; the worn classes 1 and 6 leave only kit 2, whatever the seed.
    tm->m_Team[0].m_TeamInfo.data[12] = 8;
    tm->m_Team[0].m_TeamInfo.data[14] = 1;
    tm->m_Team[1].m_TeamInfo.data[12] = 6;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        Math::SeedRandom(seed);
        am.SetRefereeAppearance();
        EXPECT_EQ(2, am.m_nRefereeAppearance);
        for (int f : am.m_nRefereeFace) {
            EXPECT_GE(f, 0);
            EXPECT_LE(f, 2);
        }
    }
}

TEST_F(Referees, RecordRoundTripAndRefusal)
{
    am.m_nRefereeAppearance = 1;
    const int faces[4] = {2, 0, 1, 2};
    std::copy(faces, faces + 4, am.m_nRefereeFace);
    // The layout is four faces followed by the kit at index 4.
    short record[5];
    am.GetRefereeAppearance(record);
    EXPECT_EQ(2, record[0]);
    EXPECT_EQ(1, record[4]);

    CAnimationManager other;
    ASSERT_TRUE(other.ApplyRefereeAppearance(record));
    EXPECT_EQ(1, other.m_nRefereeAppearance);
    EXPECT_TRUE(std::equal(faces, faces + 4, other.m_nRefereeFace));

    // Each row has one value out of range, among them kit 3, just past the last. The third row
    // starts with valid faces that differ from those held, so storing before the whole record is
    // checked would show.
    const short bad[][5] = {{0, 0, 0, 0, 3}, {0, -1, 0, 0, 0}, {0, 0, 0, 7, 1}, {0, 0, 0, 0, -32768}};
    for (const auto& r : bad) {
        EXPECT_FALSE(other.ApplyRefereeAppearance(r));
        EXPECT_EQ(1, other.m_nRefereeAppearance);
        EXPECT_TRUE(std::equal(faces, faces + 4, other.m_nRefereeFace));
    }
    EXPECT_FALSE(other.ApplyRefereeAppearance(nullptr));
}

TEST_F(Referees, TexturesComposeFaceAndKit)
{
    m3dtest::ScratchData data;
    // The cloth is 180 wide and a face 76, which together fill the 256 texels of a canvas row.
    data.Write("ArbitreBlue_cloth.gtx", Solid565(180, 256, 0xFF0000FF));
    data.Write("Black_face.gtx", Solid565(76, 256, 0xFFFF0000));
    data.Write("Yellow_face.gtx", Solid565(76, 256, 0xFFFFFF00));
    CaptureGL gl;
    am.m_nRefereeAppearance = 1;
    const int faces[4] = {0, 2, 0, 1};  // face 1 ("Blue") has no picture
    std::copy(faces, faces + 4, am.m_nRefereeFace);
    am.BuildRefereeTexture();
    ASSERT_EQ(4u, gl.uploads.size());
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(nullptr, am.m_pRefereeTexture[i]);
        EXPECT_STREQ("Player.gtx", am.m_pRefereeTexture[i]->GetName());
        EXPECT_EQ(0x001F, gl.uploads[i][10 * 256 + 10]) << i;  // kit at (0, 0)
    }
    EXPECT_EQ(0xF800, gl.uploads[0][5 * 256 + 200]);  // face at (180, 0)
    EXPECT_EQ(0xFFE0, gl.uploads[1][5 * 256 + 200]);
    // The canvas is not cleared between officials: the missing face keeps
    // the one before.
    EXPECT_EQ(0xF800, gl.uploads[3][5 * 256 + 200]);
    // Two builds of the same looks give the same texels.
    am.BuildRefereeTexture();
    // Upload 4 is the first official of the second build, drawn on top of nothing left over from
    // the first.
    EXPECT_EQ(gl.uploads[0], gl.uploads[4]);
}

TEST_F(Referees, CardQuad)
{
    CM3DDevice2 device3D(nullptr);
    am.m_pDevice3D = &device3D;
    am.SetRefereeCardType(5);
    // Type 5 is not kept as given but reads back as 1.
    EXPECT_EQ(1, am.m_nRefereeCard);
    ASSERT_NE(nullptr, am.m_pRefereeCardList);
    EXPECT_EQ(4, am.m_pRefereeCardList->m_nVertexCount);
    am.SetRefereeCardType(0);
    EXPECT_EQ(0, am.m_nRefereeCard);
    // Taking the card away resets the type, yet a list is still held.
    ASSERT_NE(nullptr, am.m_pRefereeCardList);
}

}  // namespace
