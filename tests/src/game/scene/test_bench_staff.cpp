// Bench, camera crew and stewards: the placement tables, the variants drawn
// at load, what is drawn where (recording GL), the stadium without staff and
// the switches that turn whole groups off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"

namespace {

// Seats count from 1 and lie 128 units apart, going outward from the centre: seat 3 of bench 0 is
// at -2176 - 2 * 128 = -2432. Bench 1 is the mirror image in x.
TEST(BenchStaffPlacement, BenchSeatsWithoutOffset)
{
    const int expected[7] = {-2176, -2304, -2432, -2560, -2688, -2816, -2944};
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(expected[j - 1], CAnimationManager::GetBenchSeatX(0, j, 0)) << j;
        EXPECT_EQ(-expected[j - 1], CAnimationManager::GetBenchSeatX(1, j, 0)) << j;
    }
    // The offset is added to the seat's x, which moves bench 0 toward the centre: -2176 + 669 =
    // -1507.
    EXPECT_EQ(-2176 + 669, CAnimationManager::GetBenchSeatX(0, 1, 669));
}

// Variant 2 stands closer to the pitch than the others, along a direction that depends on the
// position: cameraman 0 moves 150 units in x (-10085 to -9935), cameraman 12 moves 250 in z (-6750
// to -6500). Cameramen 12 and 13 mirror each other, with x and angle changing sign.
TEST(BenchStaffPlacement, CameramenVariants)
{
    struct Case {
        int i, variant, x, z, angle;
    } cases[] = {
        {0, 2, -9935, -6000, 10000}, {0, 0, -10085, -6000, 10000}, {7, 1, 10085, -1900, -12384},
        {12, 2, -5300, -6500, 6000}, {12, 1, -5300, -6750, 6000},  {13, 0, 5300, -6750, -6000},
    };
    for (const Case& c : cases) {
        int x, z, a;
        CAnimationManager::GetCameramanPlacement(c.i, c.variant, &x, &z, &a);
        EXPECT_EQ(c.x, x) << c.i;
        EXPECT_EQ(c.z, z) << c.i;
        EXPECT_EQ(c.angle, a) << c.i;
    }
}

// The stadium shifts the stewards: number 0 stands at z 7040 in stadium 2 but at 6800 in stadium
// 1, and the height differs too in some rows. The turn follows the side of the pitch: 0 at
// positive z, a half at negative z, three quarters at negative x and a quarter at positive x.
TEST(BenchStaffPlacement, Stewards)
{
    struct Case {
        int i, stadium, x, y, z;
        float turns;
    } cases[] = {
        {0, 2, -5872, 0, 7040, 0.0f},   {0, 1, -5872, 0, 6800, 0.0f},    {9, 1, -8592, 0, -6800, 0.5f},
        {11, 0, 5872, -10, -7040, 0.5f}, {12, 6, -9856, 50, 2384, 0.75f}, {23, 3, 9856, 0, 1360, 0.25f},
    };
    for (const Case& c : cases) {
        int x, y, z;
        float t;
        CAnimationManager::GetStewardPlacement(c.i, c.stadium, &x, &y, &z, &t);
        EXPECT_EQ(c.x, x) << c.i;
        EXPECT_EQ(c.y, y) << c.i;
        EXPECT_EQ(c.z, z) << c.i;
        EXPECT_FLOAT_EQ(c.turns, t) << c.i;
    }
}

// A presenter put together by hand with just the managers, device and meshes that staff drawing
// uses. It holds plain pointers to the objects owned by the fixture, so it is declared last and
// destroyed before them.
class Staff : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        // A fixed seed makes the variants drawn at random the same in every run.
        Math::SeedRandom(11);
        tm = std::make_unique<CTeamManager>();
        device = std::make_unique<CDevice>();
        device3D = std::make_unique<CM3DDevice2>(nullptr);
        M3DXMatrix identity;
        identity.LoadIdentity();
        device3D->SetTransform(M3DTS_VIEW, &identity);
        device->m_NewMatchInfo.m_nAIType = 0;  // an ordinary match
        am.m_pTeamManager = tm.get();
        am.m_pDevice = device.get();
        am.m_pDevice3D = device3D.get();
        // Empty meshes are enough, since the tests look at the transforms recorded around the
        // draws and not at geometry.
        for (auto& m : am.m_pCameramanMesh)
            m = std::make_unique<CM3DXMesh>();
        am.m_pSecuritySitMesh = std::make_unique<CM3DXMesh>();
        am.m_pSecurityStandMesh = std::make_unique<CM3DXMesh>();
        am.m_pCameraBigMesh = std::make_unique<CM3DXMesh>();
        am.m_pBenchGroupMesh = std::make_unique<CM3DXMesh>();
    }
    // Draws the three staff groups on a cleared record and returns how many figures appeared, as
    // each one drawn issues one translation. Benches are not part of it.
    int DrawnStaff()
    {
        gl.calls.clear();
        am.RenderCameraman();
        am.RenderSecurity();
        am.RenderCameraBig(nullptr);
        return gl.Count("Translatef");
    }
    m3dtest::RecordingGL gl;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CM3DDevice2> device3D;
    CAnimationManager am;
};

TEST_F(Staff, VariantTablesStayInRange)
{
    m3dtest::ScratchData data;
    am.BuildCameraman(nullptr);
    am.BuildSecurity(nullptr);
    int seen[3] = {};
    for (int v : am.nCameramanIdx) {
        // These stop the test on a bad value, because the value is used as an index into the three
        // counters just below.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        ++seen[v];
    }
    for (int v : am.nSecurityIdx) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
    }
    // The sum shows that the table has 14 entries; how they spread over the variants is left open.
    EXPECT_EQ(14, seen[0] + seen[1] + seen[2]);
}

TEST_F(Staff, CrewStewardsAndBigCamerasWithinDepth)
{
    device->m_NewMatchInfo.m_nStadium = 3;
    // Every cameraman gets variant 2, so the position expected below does not depend on the random
    // draw.
    for (int& v : am.nCameramanIdx)
        v = 2;
    // With the identity view every point's depth is its -z: the far side
    // (z > 0) lies behind, at a depth of z units as the device reports it.
    const int drawn = DrawnStaff();
    // 14 cameramen, 24 stewards and 2 big cameras, all drawn.
    EXPECT_EQ(14 + 24 + 2, drawn);
    // Positions are divided by 4,096 for GL: variant 2 puts cameraman 0 at x -9935 and z -6000,
    // which gives -2.42554 and -1.46484.
    EXPECT_TRUE(gl.Has("Translatef(-2.42554,0,-1.46484)"));  // cameraman 0 (variant 0 or 1 or 2)
    const std::string all = gl.Joined();
    EXPECT_NE(std::string::npos, all.find("Rotatef(68.0273,0,1,0)"));  // big camera 0: 12,384 / 65,536 turn
}

TEST_F(Staff, NoStaffInStadium16OrWithTheSwitchOff)
{
    device->m_NewMatchInfo.m_nStadium = 16;
    EXPECT_EQ(0, DrawnStaff());
    device->m_NewMatchInfo.m_nStadium = 2;
    VarsManager::setVarClamped(CAnimationManager::kVarCamAndSecurity, 0);
    EXPECT_EQ(0, DrawnStaff());
    VarsManager::setVarClamped(CAnimationManager::kVarCamAndSecurity, 1);
    // Figures come back with the switch on, which shows that the 0 above was the switch's doing.
    // It also leaves the switch on.
    EXPECT_GT(DrawnStaff(), 0);
}

TEST_F(Staff, BenchesAreGroupsInOpenPlayAndNoneWithTheSwitchOff)
{
    tm->m_ShareStatus.m_eMatchState = 1;
    // With both bench offsets at 0 the translations below are the bare group positions divided by
    // 4,096.
    VarsManager::setVarClamped(CAnimationManager::kVarBenchOffX, 0);
    VarsManager::setVarClamped(CAnimationManager::kVarBenchOffZ, 0);
    gl.calls.clear();
    am.DrawBenchPlayer(nullptr, 0);
    EXPECT_TRUE(gl.Has("Translatef(-0.676758,0,-1.51367)"));  // bench 0 group at (-2772, 0, -6200)
    EXPECT_TRUE(gl.Has("Translatef(0.568848,0,-1.51367)"));   // bench 1 group at (2330, 0, -6200)
    // In open play one group mesh stands for the whole bench, so no single seat is marked as
    // drawn.
    for (const auto& s : am.m_BenchSeats)
        EXPECT_EQ(0, s.m_bDrawn);

    // Only one bench outside an ordinary match.
    device->m_NewMatchInfo.m_nAIType = 5;
    gl.calls.clear();
    am.DrawBenchPlayer(nullptr, 0);
    EXPECT_EQ(1, gl.Count("Translatef"));
    device->m_NewMatchInfo.m_nAIType = 0;

    VarsManager::setVarClamped(CAnimationManager::kVarCoachAndBench, 0);
    gl.calls.clear();
    am.DrawBenchPlayer(nullptr, 0);
    EXPECT_EQ(0, gl.Count("Translatef"));
    VarsManager::setVarClamped(CAnimationManager::kVarCoachAndBench, 1);
}

TEST_F(Staff, CloseBenchInAStoppageMarksSixSeats)
{
    tm->m_ShareStatus.m_eMatchState = 5;  // not open play
    M3DXMatrix view;
    view.LoadIdentity();
    // The shift of about 1.587 brings z -6200, which is -1.514 after scaling, to about 0.07, right
    // next to the eye.
    view.Translate(0.0f, 0.0f, 6500.0f / 4096.0f);  // the benches right at the camera
    device3D->SetTransform(M3DTS_VIEW, &view);
    am.DrawBenchPlayer(nullptr, 0);
    int drawn = 0;
    for (int b = 0; b < 2; ++b)
        for (int j = 0; j < 7; ++j) {
            // Seats are stored bench by bench, seven to a bench, and index 3 of each stays
            // unmarked, leaving 2 * 6 = 12.
            EXPECT_EQ(j == 3 ? 0 : 1, am.m_BenchSeats[b * 7 + j].m_bDrawn) << b << " " << j;
            drawn += am.m_BenchSeats[b * 7 + j].m_bDrawn;
        }
    EXPECT_EQ(12, drawn);
}

}  // namespace
