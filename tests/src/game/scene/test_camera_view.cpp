// The match camera's eye by mode: play presets, orbit placements, the live
// camera's high-eye lift, the kick-off zoom, the set-piece and close-up
// modes that end themselves, and the view matrix.
#include <gtest/gtest.h>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXMatrix.h"
#include "tests/src/game/scene/CameraTestUtil.h"

namespace {

using cameratest::CameraTest;

// Puts the camera into a mode, films frames and checks the eye, look-at and orbit values that come
// out. A mode is entered by a push, which films its first frame at once, or by writing the mode
// field and calling GenerateViewMatrix, which films one frame per call. Modes sit on a stack, so
// one that ends itself must uncover the mode beneath it. Positions use 4096 to one view unit, and
// angles use 65536 to a full turn.
constexpr int kVD = 347, kVE = 348, kVY = 349;

// Clears the three camera vars after the base set-up and again before the base tear-down, so
// offsets set by one test don't reach the next.
class CameraViewTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        SetVar(kVD, 0);
        SetVar(kVE, 0);
        SetVar(kVY, 0);
    }
    void TearDown() override
    {
        SetVar(kVD, 0);
        SetVar(kVE, 0);
        SetVar(kVY, 0);
        CameraTest::TearDown();
    }
};

TEST_F(CameraViewTest, PresetParameters)
{
    // The last five rows expect the same pair, 4200 and 5461: out-of-range values such as -3 and
    // 1000 get that default instead of failing.
    struct Case {
        int preset, distance, elevation;
    } cases[] = {{1, 3200, 5205}, {2, 5100, 5405}, {3, 3600, 3961}, {4, 4000, 3961}, {5, 5000, 3961},
                 {6, 6000, 3961}, {7, 3270, 4907}, {8, 3200, 3200}, {0, 4200, 5461}, {9, 4200, 5461},
                 {10, 4200, 5461}, {-3, 4200, 5461}, {1000, 4200, 5461}};
    SetVar(kVD, 11);
    SetVar(kVE, 22);
    SetVar(kVY, 33);
    for (const Case& c : cases) {
        cam.m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(c.preset);
        int d = 0, e = 0, y = 0;
        cam.GetPlayCameraParameters(d, e, y);
        EXPECT_EQ(c.distance + 11, d) << "preset " << c.preset;
        EXPECT_EQ(c.elevation + 22, e) << "preset " << c.preset;
        if (c.preset != 8) {
            EXPECT_EQ(33, y) << "preset " << c.preset;
        } else {
            EXPECT_TRUE(y == 33 + 16384 || y == 33 - 16384);
        }
    }
}

TEST_F(CameraViewTest, PresetEightTurnsTowardThePlayedSidesAttack)
{
    // Side 0 plays unmirrored and attacks toward +x: flag 1 gives -16384.
    cam.m_ePlayMode = CAMERA_PLAY_MODE_8;
    int d = 0, e = 0, y = 0;
    cam.GetPlayCameraParameters(d, e, y);
    EXPECT_EQ(-16384, y);
}

TEST_F(CameraViewTest, OrbitsPutYawZeroOnTheirAxis)
{
    // The off-centre look-at proves that orbits are relative to it: at yaw 0, OrbitA gives z = -50
    // + 1000 = 950 and OrbitB gives x = 100 + 1000 = 1100.
    cam.m_vLookAt = M3DXVector3(100, 0, -50);
    cam.OrbitA(1000, 0, 0);
    EXPECT_EQ(M3DXVector3(100, 0, 950), cam.m_vEye);
    cam.OrbitB(1000, 0, 0);
    EXPECT_EQ(M3DXVector3(1100, 0, -50), cam.m_vEye);
    cam.OrbitA(1000, 16384, 0);  // straight above
    EXPECT_EQ(100, cam.m_vEye.x);
    EXPECT_EQ(1000, cam.m_vEye.y);
    EXPECT_EQ(-50, cam.m_vEye.z);
    // Negative products truncate toward zero.
    cam.m_vLookAt = M3DXVector3();
    // Yaw 32772 is just past a half turn, where the sine is tiny and not positive. Dividing the
    // product by 4096 gives 0, while a right shift of a negative product would give -1.
    cam.OrbitA(3, 0, 32768 + 4);
    EXPECT_EQ(0, cam.m_vEye.x);
    EXPECT_LE(M3DXSinIdx(32772), 0);
}

TEST_F(CameraViewTest, LivePlayLiftsAFarEye)
{
    // The rows fit a lift of half the distance by which the eye's z passes a limit: 9500 for
    // stadiums 0 and 3, (9502 - 9500) / 2 = 1, and 8500 for stadium 9, (10500 - 8500) / 2 = 1000.
    struct Case {
        int stadium, eyeZ, lift;
    } cases[] = {{0, 10500, 500}, {3, 9500, 0}, {3, 9502, 1}, {9, 10500, 1000}, {9, 8400, 0}};
    cam.m_ePlayMode = CAMERA_PLAY_MODE_4;
    int d = 0, e = 0, y = 0;
    cam.GetPlayCameraParameters(d, e, y);
    const int h = d * M3DXCosIdx(e) / 4096;
    const int up = d * M3DXSinIdx(e) / 4096;
    for (const Case& c : cases) {
        device->GetMatchInfo()->m_nStadium = (int16_t)c.stadium;
        // Backing the look-at off by the flat orbit distance makes the eye land exactly on the
        // row's z, the value that decides the lift.
        cam.m_vLookAt = M3DXVector3(0, 0, c.eyeZ - h);
        cam.GenerateViewMatrix();
        EXPECT_EQ(c.eyeZ, cam.m_vEye.z);
        EXPECT_EQ(up + c.lift, cam.m_vEye.y) << "stadium " << c.stadium << " z " << c.eyeZ;
    }
}

TEST_F(CameraViewTest, PresetNineTracksAQuarterOfTheLookAt)
{
    cam.m_ePlayMode = CAMERA_PLAY_MODE_9;
    SetVar(kVD, 999);
    SetVar(kVY, 12345);
    // The eye's x is 4000 / 4 = 1000 despite the distance and yaw offsets set above. Moving the
    // look-at's z from 0 to 4500 lowers the eye from 2100 to 1800 and moves it from z 4500 to
    // 7500.
    cam.m_vLookAt = M3DXVector3(4000, 0, 0);
    cam.GenerateViewMatrix();
    EXPECT_EQ(1000, cam.m_vEye.x);
    EXPECT_EQ(4500 / 15 + 1800, cam.m_vEye.y);
    EXPECT_EQ(7500 - 3000, cam.m_vEye.z);
    cam.m_vLookAt = M3DXVector3(-800, 0, 4500);
    cam.GenerateViewMatrix();
    EXPECT_EQ(M3DXVector3(-200, 1800, 7500), cam.m_vEye);
}

TEST_F(CameraViewTest, KickOffZoomRunsFortyFramesThenPops)
{
    cam.m_ePlayMode = CAMERA_PLAY_MODE_4;
    cam.ResetCameraModeStack(1);
    cam.PushCameraMode(3);  // the push films the first frame
    EXPECT_EQ(3, cam.GetCameraMode());
    EXPECT_EQ(1400, cam.m_nDistance);
    EXPECT_EQ(3961, cam.m_nElevation);
    int frames = 1;
    // The limit of 100 keeps a mode that fails to end from hanging the test. The total of 40 is
    // the push's frame plus 39 calls, including the one that pops the mode.
    while (cam.GetCameraMode() == 3 && frames < 100) {
        cam.GenerateViewMatrix();
        ++frames;
    }
    EXPECT_EQ(40, frames);
    EXPECT_EQ(1, cam.GetCameraMode());
    EXPECT_EQ(1, cam.m_nModeDepth);
    EXPECT_EQ(4000, cam.m_nDistance);
    EXPECT_EQ(0, cam.m_nXDisplace);
}

TEST_F(CameraViewTest, KickOffZoomPresetDistancesOnTheFirstFrame)
{
    // The first frame is 2600 nearer than the preset's play distance, 3200 - 2600 = 600 for preset
    // 1, but 3200 nearer for presets 2 and 6: 5100 - 3200 = 1900.
    struct Case {
        int preset, distance;
    } cases[] = {{1, 600}, {2, 1900}, {3, 1000}, {5, 2400}, {6, 2800}, {7, 670}, {8, 600}, {0, 1600}};
    for (const Case& c : cases) {
        cam.m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(c.preset);
        cam.ResetCameraModeStack(1);
        cam.PushCameraMode(3);
        EXPECT_EQ(c.distance, cam.m_nDistance) << "preset " << c.preset;
    }
}

TEST_F(CameraViewTest, KickOffZoomAfterAnotherModeKeepsTheParameters)
{
    cam.m_ePlayMode = CAMERA_PLAY_MODE_4;
    cam.ResetCameraModeStack(1);
    // With mode 12 under the zoom instead of mode 1, the zoom's first frame must leave the 777
    // alone rather than set preset 4's 1400.
    cam.PushCameraMode(12);
    cam.m_nDistance = 777;
    cam.PushCameraMode(3);
    EXPECT_EQ(777, cam.m_nDistance);
}

TEST_F(CameraViewTest, CornerTakerYawByQuarter)
{
    // The signs of the taker's x and z choose the yaw and the look-at shift, which points back
    // toward the middle of the pitch. Zero counts as positive, so the taker at (0, 0) matches the
    // one at (8448, 5376).
    struct Case {
        int x, z, yaw, dx, dz;
    } cases[] = {{-8448, -5376, -4202, 16, 88}, {8448, -5376, 36969, -16, 88},
                 {-8448, 5376, 4202, 16, -88},  {8448, 5376, 28565, -16, -88}, {0, 0, 28565, -16, -88}};
    for (const Case& c : cases) {
        CPlacementCornerKick::s_pKickPlayer = PlayerAt(0, 9, c.x, c.z);
        cam.ResetCameraModeStack(1);
        // The frame adds its shift to the current look-at, so this is set afresh for each row: the
        // first one ends at (516, 134, 688).
        cam.m_vLookAt = M3DXVector3(500, 0, 600);
        cam.m_eCameraMode = CAMERAMODE_CORNER;
        cam.GenerateViewMatrix();
        EXPECT_EQ(c.yaw, cam.m_nYaw) << c.x << "," << c.z;
        EXPECT_EQ(1184, cam.m_nDistance);
        EXPECT_EQ(4378, cam.m_nElevation);
        EXPECT_EQ(M3DXVector3(500 + c.dx, 134, 600 + c.dz), cam.m_vLookAt);
    }
}

TEST_F(CameraViewTest, CornerTakerModePopsWhenTheBallMoves)
{
    CPlacementCornerKick::s_pKickPlayer = PlayerAt(0, 9, 8448, -5376);
    cam.ResetCameraModeStack(1);
    cam.SetCornerMode();
    cam.UpdateCamera();
    cam.UpdateCamera();
    EXPECT_EQ(18, cam.GetCameraMode());
    ball.m_Status.m_Velocity = M3DXVector3(0, 0, 10);
    cam.UpdateCamera();
    EXPECT_EQ(1, cam.GetCameraMode());
}

TEST_F(CameraViewTest, TakerModeEndingOnItsFirstFrameLeavesTheStackWhole)
{
    CPlacementFreekick::s_pKickPlayer = PlayerAt(0, 9, 1000, 1000);
    ball.m_Status.m_Velocity = M3DXVector3(5, 0, 0);
    cam.ResetCameraModeStack(1);
    cam.PushCameraMode(13);
    // The ball is already moving, so mode 19 ends inside its own push. The pop must leave 1 and 13
    // on the stack and clear the slot that 19 had taken.
    cam.PushCameraMode(19);
    EXPECT_EQ(13, cam.GetCameraMode());
    EXPECT_EQ(2, cam.m_nModeDepth);
    EXPECT_EQ(0, cam.m_aModeStack[2]);
}

TEST_F(CameraViewTest, ModeWithoutItsPersonKeepsTheEye)
{
    const int modes[] = {5, 17, 18, 19, 20, 24, 26, 27, 28, 31, 32};
    for (int m : modes) {
        cam.m_pSubject = nullptr;
        cam.m_eCameraMode = static_cast<CAMERAMODE>(m);
        cam.m_vEye = M3DXVector3(1, 2, 3);
        cam.m_nStepFrame = 0;
        cam.GenerateViewMatrix();
        EXPECT_EQ(M3DXVector3(1, 2, 3), cam.m_vEye) << "mode " << m;
        EXPECT_EQ(m, cam.GetCameraMode());
    }
}

TEST_F(CameraViewTest, CloseUpsEndThemselves)
{
    // Mode 31 shortens with the update ratio, fitting 20 / ratio + 1: 21, 6 and 3 frames with
    // integer division. Mode 32 runs 71 frames at either ratio.
    struct Case {
        int mode, ratio, frames;
    } cases[] = {{31, 1, 21}, {31, 4, 6}, {31, 8, 3}, {32, 1, 71}, {32, 4, 71}};
    for (const Case& c : cases) {
        cam.m_pSubject = PlayerAt(1, 0, 300, 300);
        cam.m_nCpuUpdateRatio = c.ratio;
        cam.ResetCameraModeStack(1);
        cam.PushCameraMode(c.mode);  // first frame
        int frames = 1;
        while (cam.GetCameraMode() == c.mode && frames < 200) {
            cam.GenerateViewMatrix();
            ++frames;
        }
        EXPECT_EQ(c.frames, frames) << "mode " << c.mode << " ratio " << c.ratio;
        EXPECT_EQ(1, cam.GetCameraMode());
    }
    cam.m_nCpuUpdateRatio = 1;
}

TEST_F(CameraViewTest, OffsideAndCentreSpotViews)
{
    cam.m_vLookAt = M3DXVector3(-100, 0, 0);
    cam.m_eCameraMode = CAMERAMODE_OFFSIDE_NOFLAG;
    cam.GenerateViewMatrix();
    // The yaw is stored wrapped to one turn, 70997 - 65536 = 5461. A look-at on the other side of
    // x = 0 gives the mirrored angle, 65536 - 5461 = 60075.
    EXPECT_EQ(70997 % 65536, cam.m_nYaw);
    EXPECT_EQ(350, cam.m_nDistance);
    cam.m_vLookAt = M3DXVector3(100, 0, 0);
    cam.GenerateViewMatrix();
    EXPECT_EQ(60075, cam.m_nYaw);
    cam.m_eCameraMode = CAMERAMODE_OFFSIDE_FLAG;
    cam.GenerateViewMatrix();
    EXPECT_EQ(50973, cam.m_nYaw);
    cam.m_eCameraMode = CAMERAMODE_CENTRE_SPOT;
    cam.m_vLookAt = M3DXVector3();
    cam.GenerateViewMatrix();
    EXPECT_EQ(M3DXVector3(8, 76, 0), cam.m_vLookAt);
    EXPECT_EQ(17796, cam.m_nYaw);
}

TEST_F(CameraViewTest, PlacementFramingByMatchState)
{
    struct Case {
        int state, period, distance, fov;
    } cases[] = {{MATCH_STATE_PENALTY, 1, 2800, 838860},
                 {MATCH_STATE_CORNER, 1, 2400, 1245184},
                 {MATCH_STATE_FOUL_FREE_KICK, 1, 2500, 1376256},
                 {MATCH_STATE_NORMAL, 5, 2800, 838860}};
    // With a zero angle the view runs along z, so the eye's offset from the look-at can be checked
    // on that axis alone.
    int angle = 0;
    for (const Case& c : cases) {
        cam.ResetCameraModeStack(1);
        tm->m_ShareStatus.m_eMatchState = c.state;
        tm->m_ShareStatus.m_nPeriod = c.period;
        cam.SetPlacementMode(M3DXVector3(16000, 0, 1600), &angle, 0);
        EXPECT_EQ(c.distance, cam.m_nDistance) << "state " << c.state;
        EXPECT_EQ(c.fov, cam.m_nFov) << "state " << c.state;
        // The eye sits behind the spot along the view direction.
        EXPECT_NEAR(cam.m_vLookAt.z + c.distance, cam.m_vEye.z, 4) << "state " << c.state;
    }
    tm->m_ShareStatus.m_nPeriod = 1;
}

TEST_F(CameraViewTest, FovCorrectionOnlyWithTheTuningEditor)
{
    cam.SetCameraMode(12);
    cam.ApplyFov(1245184);
    cam.GenerateViewMatrix();
    EXPECT_EQ(1245184, cam.m_nFov);
    VarsManager::m_bVarSettingIsActivated = true;
    cam.GenerateViewMatrix();
    // The flag is static, so it is cleared before the check and can't change the field of view in
    // later tests.
    VarsManager::m_bVarSettingIsActivated = false;
    EXPECT_EQ(1376256, cam.m_nFov);
}

TEST_F(CameraViewTest, ViewMatrixLooksFromEyeToLookAt)
{
    // These integers are the float points below times 4096: 4096, 8192 and 40960 become 1, 2 and
    // 10.
    cam.m_vEye = M3DXVector3(4096, 8192, 40960);
    cam.m_vLookAt = M3DXVector3(0, 0, 0);
    const M3DXMatrix m = cam.GetViewMatrix();
    M3DXMatrix expected;
    expected.CameraLookAtRH(M3DXVector3f(1.0f, 2.0f, 10.0f), M3DXVector3f(0, 0, 0), M3DXVector3f(0, 1, 0));
    M3DXVector3f p(1.0f, 2.0f, 10.0f), a, b;
    m.TransformVector(p, a);
    expected.TransformVector(p, b);
    EXPECT_FLOAT_EQ(b.x, a.x);
    EXPECT_FLOAT_EQ(b.y, a.y);
    EXPECT_FLOAT_EQ(b.z, a.z);
    // The eye maps to the origin of view space.
    EXPECT_NEAR(0.0f, a.x, 1e-4f);
    EXPECT_NEAR(0.0f, a.y, 1e-4f);
    EXPECT_NEAR(0.0f, a.z, 1e-4f);
}

}  // namespace
