// The scripted scene cameras: the stadium's fixed cameras read from the
// layout file (record by stadium, zero-filled when the file is short or
// missing), the step-to-camera tables with their bounds, the walk-out shots
// and their per-frame drifts, half time and the end of the match, and the
// goal celebration around the scorer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/FxMath.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

enum { kVarViewDistance = 347, kVarViewAngleXZ = 349 };

// A layout file whose every int16 holds 1000 + its own byte offset / 2, so a
// value tells where it was read.
std::vector<uint8_t> MarkedLayout(int bytes)
{
    std::vector<uint8_t> b((size_t)bytes);
    for (int at = 0; at + 1 < bytes; at += 2) {
        const int v = 1000 + at / 2;
        b[(size_t)at] = (uint8_t)(v & 0xFF);
        b[(size_t)at + 1] = (uint8_t)(v >> 8);
    }
    return b;
}

// Writes one camera of a 16-camera set into a layout record (stadium 0).
void PutCamera(std::vector<uint8_t>& b, int id, M3DXVector3 pos, M3DXVector3 target)
{
    const int v[6] = {pos.x, pos.y, pos.z, target.x, target.y, target.z};
    for (int i = 0; i < 6; ++i) {
        const size_t at = (size_t)id * 12 + (size_t)i * 2;
        b[at] = (uint8_t)(v[i] & 0xFF);
        b[at + 1] = (uint8_t)((v[i] >> 8) & 0xFF);
    }
}

void ExpectVec(const M3DXVector3& v, int x, int y, int z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

class CameraScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(m_ball, m_device, m_tm, m_presenter);
        m_cam.m_pDevice = m_device.get();
        m_cam.m_pTeamManager = m_tm.get();
        m_cam.m_pFootBall = &m_ball;
        m_cam.m_pAnimationManager = m_presenter.get();
        m_device->m_bClient = 0;
        m_device->m_nTPStep = TP_STEP_RESET;
        m_device->GetMatchInfo()->m_nStadium = 3;
        m_cam.ResetCameraModeStack(CAMERAMODE_PLAY);
        m_layout.assign(192 * 16, 0);
    }
    void TearDown() override
    {
        VarsManager::m_Vars[kVarViewAngleXZ].value = 0;
        VarsManager::m_Vars[kVarViewDistance].value = 0;
    }
    void LoadLayout() { m_cam.LoadEntranceCameraPosFrom(m_layout.data(), (int)m_layout.size(), 0); }
    CPlayer* Player(int side, int slot) { return m_tm->m_Team[side].GetPlayer(slot); }
    static void PlaceAt(CPlayer* p, int x, int y, int z)
    {
        p->m_Move.m_vPos = M3DXVector3(x * 16, y * 16, z * 16);
        p->m_Action.m_vRenderPos = M3DXVector3(x, y, z);
    }

    CFootBall m_ball;
    std::unique_ptr<CDevice> m_device;
    std::unique_ptr<CTeamManager> m_tm;
    std::unique_ptr<CAnimationManager> m_presenter;
    CKXCamera m_cam;
    std::vector<uint8_t> m_layout;
};

// ---- The layout file ----------------------------------------------------------

TEST_F(CameraScenes, LoadReadsTheStadiumsRecordAndRecordZeroOutsideTheRange)
{
    const std::vector<uint8_t> file = MarkedLayout(3072);
    struct Case {
        int stadium;
        int offset;  // byte offset of camera 0's position x
    } cases[] = {{0, 0}, {1, 192}, {2, 384}, {15, 2880}, {16, 0}, {-1, 0}, {1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stadium " + std::to_string(c.stadium));
        m_cam.LoadEntranceCameraPosFrom(file.data(), (int)file.size(), c.stadium);
        EXPECT_EQ(m_cam.m_aStadiumCams[0].posX, 1000 + c.offset / 2);
        EXPECT_EQ(m_cam.m_aStadiumCams[0].targetZ, 1000 + c.offset / 2 + 5);
        EXPECT_EQ(m_cam.m_aStadiumCams[15].targetZ, 1000 + c.offset / 2 + 95);
    }
}

TEST_F(CameraScenes, ShortOrMissingFileZeroFillsTheCamerasItLacks)
{
    // 200 bytes: record 1 holds only four values of camera 0.
    const std::vector<uint8_t> file = MarkedLayout(200);
    m_cam.LoadEntranceCameraPosFrom(file.data(), (int)file.size(), 1);
    EXPECT_EQ(m_cam.m_aStadiumCams[0].posX, 1096);
    EXPECT_EQ(m_cam.m_aStadiumCams[0].targetX, 1099);
    EXPECT_EQ(m_cam.m_aStadiumCams[0].targetY, 0);
    EXPECT_EQ(m_cam.m_aStadiumCams[15].posX, 0);
    // An odd length does not read half a value.
    const std::vector<uint8_t> odd = MarkedLayout(3071);
    m_cam.LoadEntranceCameraPosFrom(odd.data(), 3071, 15);
    EXPECT_EQ(m_cam.m_aStadiumCams[15].targetY, 1000 + 2880 / 2 + 94);
    EXPECT_EQ(m_cam.m_aStadiumCams[15].targetZ, 0);
    // A stadium beyond a short file's end, and no file at all: all zero,
    // nothing kept from the previous stadium.
    m_cam.LoadEntranceCameraPosFrom(file.data(), (int)file.size(), 9);
    EXPECT_EQ(m_cam.m_aStadiumCams[0].posX, 0);
    m_cam.LoadEntranceCameraPosFrom(odd.data(), 3071, 3);
    m_cam.LoadEntranceCameraPosFrom(nullptr, 0, 3);
    for (const KXStadiumCamera& c : m_cam.m_aStadiumCams) {
        EXPECT_EQ(c.posX, 0);
        EXPECT_EQ(c.targetZ, 0);
    }
}

TEST_F(CameraScenes, LoadsTheSampleDataFileByName)
{
    const char* dir = std::getenv("TOLVANE_DATA_DIR");
    struct stat st;
    if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0)
        GTEST_SKIP() << "no sample data";
    InitPathRoots();
    CResFile res;
    CResourceManager mgr;
    ASSERT_EQ(res.Open("res.pak"), 1);
    mgr.AddResFile(&res, 1);
    SetGameResourceManager(&mgr);
    m_cam.LoadEntranceCameraPos(0);
    KXStadiumCamera first[CAMERA_ID_COUNT];
    std::copy(m_cam.m_aStadiumCams, m_cam.m_aStadiumCams + CAMERA_ID_COUNT, first);
    m_cam.LoadEntranceCameraPos(16);
    SetGameResourceManager(nullptr);
    int nonZero = 0;
    for (int i = 0; i < CAMERA_ID_COUNT; ++i) {
        EXPECT_EQ(m_cam.m_aStadiumCams[i].posX, first[i].posX);
        EXPECT_EQ(m_cam.m_aStadiumCams[i].targetZ, first[i].targetZ);
        nonZero += first[i].posY != 0;
    }
    EXPECT_EQ(nonZero, CAMERA_ID_COUNT);
}

// ---- Step tables -----------------------------------------------------------------

TEST_F(CameraScenes, CameraInUseFollowsTheStepTablesAndIsNoneOutsideThem)
{
    struct Case {
        CAMERAMODE mode;
        int step;
        int camera;
    } cases[] = {
        {CAMERAMODE_ENTRANCE, 0, 16}, {CAMERAMODE_ENTRANCE, 5, 16},  {CAMERAMODE_ENTRANCE, 6, 0},
        {CAMERAMODE_ENTRANCE, 16, 5}, {CAMERAMODE_ENTRANCE, 30, 11}, {CAMERAMODE_ENTRANCE, 34, 15},
        {CAMERAMODE_ENTRANCE, 40, 2}, {CAMERAMODE_ENTRANCE, 41, 16}, {CAMERAMODE_ENTRANCE, -7, 16},
        {CAMERAMODE_HALFMATCH, 0, 16}, {CAMERAMODE_HALFMATCH, 1, 14}, {CAMERAMODE_HALFMATCH, 2, 5},
        {CAMERAMODE_ENDMATCH, 7, 2},   {CAMERAMODE_ENDMATCH, 8, 16},   {CAMERAMODE_ENDMATCH, -1, 16},
        {CAMERAMODE_CELEBRATE, 0, 4},  {CAMERAMODE_CELEBRATE, 18, 5},  {CAMERAMODE_CELEBRATE, 19, 13},
        {CAMERAMODE_CELEBRATE, 31, 2}, {CAMERAMODE_CELEBRATE, 32, 16}, {CAMERAMODE_CELEBRATE, -1, 16},
        {CAMERAMODE_PLAY, 6, 16},      {CAMERAMODE_REPLAY, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " step " + std::to_string(c.step));
        m_cam.m_eCameraMode = c.mode;
        m_cam.m_nVariant = c.step;
        m_cam.m_eHalfEndStep = c.step;
        m_cam.m_nStep = c.step;
        EXPECT_EQ((int)m_cam.GetCameraPos(), c.camera);
    }
}

TEST_F(CameraScenes, CameraByIdOutsideTheSetLeavesTheVectors)
{
    PutCamera(m_layout, 15, M3DXVector3(1, 2, 3), M3DXVector3(4, 5, 6));
    LoadLayout();
    M3DXVector3 p(7, 7, 7), t(8, 8, 8);
    m_cam.GetCameraPosByCameraID(CAMERA_ID_NONE, p, t);
    m_cam.GetCameraPosByCameraID(static_cast<CAMERA_ID>(-1), p, t);
    ExpectVec(p, 7, 7, 7);
    ExpectVec(t, 8, 8, 8);
    m_cam.GetCameraPosByCameraID(static_cast<CAMERA_ID>(15), p, t);
    ExpectVec(p, 1, 2, 3);
    ExpectVec(t, 4, 5, 6);
    // The walk-out's waiting step films from no fixed camera.
    m_cam.m_eCameraMode = CAMERAMODE_ENTRANCE;
    m_cam.m_nVariant = 41;
    m_cam.GetEntranceCameraPos(0, p, t);
    ExpectVec(p, 1, 2, 3);
}

// ---- Walk-out ------------------------------------------------------------------

TEST_F(CameraScenes, EntranceStepsPlaceTheEyeAtTheirFixedCameraAndStep30Mirrors)
{
    PutCamera(m_layout, 11, M3DXVector3(100, 50, 200), M3DXVector3(300, 60, -400));
    LoadLayout();
    m_cam.SetEntranceStep(28);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_ENTRANCE);
    EXPECT_EQ(m_cam.m_nVariant, 28);
    ExpectVec(m_cam.m_vEye, 100, 50, 200);
    ExpectVec(m_cam.m_vFocus, 300, 60, -400);

    m_cam.SetEntranceStep(30);
    ExpectVec(m_cam.m_vEye, 300 - 2400, 50, -400);
    ExpectVec(m_cam.m_vFocus, 100 - 2400, 60, 200);
    EXPECT_EQ((int)m_cam.GetCameraPos(), 11);

    // The waiting step keeps the shot it follows (and reads no table).
    m_cam.SetEntranceMode(41);
    EXPECT_EQ(m_cam.m_nVariant, 41);
    EXPECT_EQ((int)m_cam.GetCameraPos(), 16);
    ExpectVec(m_cam.m_vEye, -2100, 50, -400);
    ExpectVec(m_cam.m_vFocus, -2300, 60, 200);
    EXPECT_EQ(m_cam.m_nEntranceMove, 1);
    EXPECT_EQ(m_cam.m_nEntranceShot, 1);
    // The entrance replaces the mode: nothing was pushed.
    EXPECT_EQ(m_cam.m_nModeDepth, 1);
}

TEST_F(CameraScenes, StepCameraDriftsAndAimsOneUnitTowardTheFocus)
{
    PutCamera(m_layout, 0, M3DXVector3(1000, 500, 0), M3DXVector3(1000, 500, -8000));
    PutCamera(m_layout, 5, M3DXVector3(1000, 500, 0), M3DXVector3(1000, 500, -8000));
    LoadLayout();
    // Step 16 (camera 5) does not move: the look-at is 4096 toward the focus.
    m_cam.SetEntranceStep(16);
    m_cam.UpdateEntranceCameraByStep(16);
    ExpectVec(m_cam.m_vEye, 1000, 500, 0);
    ExpectVec(m_cam.m_vLookAt, 1000, 500, -4096);
    // The view distance lengthens the aim.
    VarsManager::m_Vars[kVarViewDistance].value = 4096;
    m_cam.UpdateEntranceCameraByStep(16);
    ExpectVec(m_cam.m_vLookAt, 1000, 500, -8192);
    VarsManager::m_Vars[kVarViewDistance].value = 0;
    // The yaw tuning turns the step cameras' view by a quarter turn.
    VarsManager::m_Vars[kVarViewAngleXZ].value = 16384;
    m_cam.UpdateEntranceCameraByStep(16);
    EXPECT_EQ(m_cam.m_vLookAt.z, 0);
    EXPECT_EQ(std::abs(m_cam.m_vLookAt.x - 1000), 4096);
    VarsManager::m_Vars[kVarViewAngleXZ].value = 0;

    // Step 6 slides the eye along x and down, every frame.
    m_cam.SetEntranceStep(6);
    for (int i = 0; i < 10; ++i)
        m_cam.UpdateEntranceCameraByStep(6);
    ExpectVec(m_cam.m_vEye, 1320, 340, 0);
    ExpectVec(m_cam.m_vFocus, 1000, 500, -8000);

    // While the logic is paused, nothing moves.
    CAIManager ai;
    m_cam.m_pAIManager = &ai;
    ai.m_bPaused = 1;
    m_cam.UpdateEntranceCameraByStep(6);
    ExpectVec(m_cam.m_vEye, 1320, 340, 0);
    ai.m_bPaused = 0;
    m_cam.m_pAIManager = nullptr;

    // In the touch-pad tutorial's human step the camera looks at its focus.
    m_device->m_nTPStep = TP_STEP_HUMAN;
    m_cam.UpdateEntranceCameraByStep(6);
    ExpectVec(m_cam.m_vEye, 1320, 340, 0);
    ExpectVec(m_cam.m_vLookAt, 1000, 500, -8000);
}

TEST_F(CameraScenes, EntranceOrbitKeepsTheDistanceToTheFocus)
{
    PutCamera(m_layout, 0, M3DXVector3(3000, 400, 0), M3DXVector3(0, 100, 0));
    LoadLayout();
    m_cam.SetEntranceStep(7);
    for (int i = 0; i < 200; ++i)
        m_cam.UpdateEntranceCameraByStep(7);
    const M3DXVector3 d = m_cam.m_vEye - m_cam.m_vFocus;
    EXPECT_EQ(d.y, 300);
    const double r = std::sqrt((double)d.x * d.x + (double)d.z * d.z);
    // Each frame's turn truncates toward zero, at most a unit per axis.
    EXPECT_NEAR(r, 3000.0, 2.0 * 200);
    EXPECT_GT(r, 2500.0);
    EXPECT_NE(d.z, 0) << "the eye has turned about the focus";
}

TEST_F(CameraScenes, WalkOutCloseUpFilmsTheNamedPlayer)
{
    CPlayer* p = Player(0, 7);
    PlaceAt(p, 480, 0, -1792);
    p->m_Move.m_nAngle = 0;
    m_cam.SetEntranceStep(33);
    m_cam.m_vEye = M3DXVector3(9, 9, 9);
    m_cam.m_vFocus = M3DXVector3(5, 5, 5);
    // Without the named player the shot keeps its points.
    m_tm->m_pEntranceFocusPlayer = nullptr;
    m_cam.UpdateEntranceCameraByStep(33);
    ExpectVec(m_cam.m_vEye, 9, 9, 9);
    ExpectVec(m_cam.m_vFocus, 5, 5, 5);
    m_tm->m_pEntranceFocusPlayer = p;
    m_cam.UpdateEntranceCameraByStep(33);
    ExpectVec(m_cam.m_vFocus, 480, 200, -1792);
    ExpectVec(m_cam.m_vEye, 480 - 400, 450, -1792 - 300);
}

TEST_F(CameraScenes, OpeningShotsByValueAndStadium)
{
    m_device->GetMatchInfo()->m_nStadium = 8;
    m_cam.SetEntranceMode(0);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_ENTRANCE);
    EXPECT_EQ(m_cam.m_nVariant, 0);
    ExpectVec(m_cam.m_vEye, -10400, 448, 6080);
    ExpectVec(m_cam.m_vFocus, 8448, 3520, -1280);
    EXPECT_EQ(m_cam.m_nEntranceMove, 1);
    // Stadium 8 turns the opening view by 12 a frame up to 6000.
    const int before = m_cam.m_nStep;
    m_cam.UpdateEntranceCamera();
    EXPECT_EQ(m_cam.m_nStep, before + 12);
    for (int i = 0; i < 1000; ++i)
        m_cam.UpdateEntranceCamera();
    EXPECT_EQ(m_cam.m_nStep, 6000);

    m_device->GetMatchInfo()->m_nStadium = 0;
    m_cam.SetEntranceMode(0);
    ExpectVec(m_cam.m_vEye, 11840, 368 + 6, -4000);  // lifted by the frame of the mode's view

    m_cam.SetEntranceMode(5);
    ExpectVec(m_cam.m_vFocus, 0, 0, 0);
    const int h = 1600 * M3DXCosIdx(5461) / 4096;
    ExpectVec(m_cam.m_vEye, 0, 1600 * M3DXSinIdx(5461) / 4096, h);
    EXPECT_NEAR(m_cam.m_vEye.y, 800, 2);
    EXPECT_NEAR(m_cam.m_vEye.z, 1385, 2);

    // Variant 3 pans: eye -17, focus +4 in x per frame; aimed without the
    // yaw tuning.
    VarsManager::m_Vars[kVarViewAngleXZ].value = 16384;
    m_cam.SetEntranceMode(3);
    const M3DXVector3 e = m_cam.m_vEye, f = m_cam.m_vFocus;
    m_cam.UpdateEntranceCamera();
    EXPECT_EQ(m_cam.m_vEye.x, e.x - 17);
    EXPECT_EQ(m_cam.m_vFocus.x, f.x + 4);
    const M3DXVector3 look = m_cam.m_vLookAt - m_cam.m_vEye;
    const M3DXVector3 toFocus = m_cam.m_vFocus - m_cam.m_vEye;
    EXPECT_GT((int64_t)look.x * toFocus.x + (int64_t)look.z * toFocus.z, 0);
}

// ---- Half time and end of match ----------------------------------------------

TEST_F(CameraScenes, HalfTimeVariantZeroSlidesAlongTheTouchLineThenCircles)
{
    m_device->m_bClient = 1;  // a client always films variant 0
    m_ball.SetPosition(M3DXVector3(-3000, 0, 500));
    m_cam.SetHalfMatchMode(0);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_HALFMATCH);
    EXPECT_EQ(m_cam.m_nVariant, 0);
    EXPECT_EQ(m_cam.m_nModeDepth, 2);
    EXPECT_EQ(m_cam.m_nEntranceMove, 0);
    EXPECT_GE(m_cam.m_nStep, 0);
    EXPECT_LE(m_cam.m_nStep, 19);
    // The frames made while the mode was entered count.
    ASSERT_GE(m_cam.m_nStepFrame, 1);
    EXPECT_EQ(m_cam.m_vEye.z, 20 * (m_cam.m_nStepFrame - 1) - 6576);

    m_cam.m_nStepFrame = 0;
    m_cam.GenerateViewMatrix();
    ExpectVec(m_cam.m_vEye, -7648, 200, -6576);
    ExpectVec(m_cam.m_vLookAt, 0, 40, -2688);
    for (int t = 1; t < 300; ++t)
        m_cam.GenerateViewMatrix();
    ExpectVec(m_cam.m_vEye, -7648, 200, -6576 + 20 * 299);
    m_cam.GenerateViewMatrix();  // t = 300: the circle over the pitch
    ExpectVec(m_cam.m_vLookAt, 0, 1400, 0);
    const int a = (200 & 2047) * 32;
    ExpectVec(m_cam.m_vEye, 9000 * M3DXSinIdx(a) / 4096, 2400, 9000 * M3DXCosIdx(a) / 4096);

    // A ball in the positive half starts from the other corner.
    m_ball.SetPosition(M3DXVector3(3000, 0, 500));
    m_cam.m_nStepFrame = 0;
    m_cam.GenerateViewMatrix();
    ExpectVec(m_cam.m_vEye, 7648, 200, -6576);
}

TEST_F(CameraScenes, HalfEndVariantsAreRandomOffAClientAndZeroOnIt)
{
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        m_cam.ResetCameraModeStack(CAMERAMODE_PLAY);
        m_cam.SetEndMatchMode(0);
        ASSERT_GE(m_cam.m_nVariant, 0);
        ASSERT_LE(m_cam.m_nVariant, 2);
        seen[m_cam.m_nVariant] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    m_device->m_bClient = 1;
    for (int i = 0; i < 50; ++i) {
        m_cam.ResetCameraModeStack(CAMERAMODE_PLAY);
        m_cam.SetHalfMatchMode(0);
        ASSERT_EQ(m_cam.m_nVariant, 0);
        m_cam.SetEndMatchMode(0);
        ASSERT_EQ(m_cam.m_nVariant, 0);
    }
}

TEST_F(CameraScenes, EndOfMatchPhases)
{
    m_device->m_bClient = 1;
    m_cam.SetEndMatchMode(0);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_ENDMATCH);
    struct Case {
        int t;
        int eyeX, eyeY, eyeZ;
        int lookX;
    } cases[] = {
        {150, 7448, 1000, -5376, 7448 - 7384},
        {299, 7448, 1000, -5376, 7448 - 7384},
    };
    for (const Case& c : cases) {
        m_cam.m_nStepFrame = c.t;
        m_cam.GenerateViewMatrix();
        ExpectVec(m_cam.m_vEye, c.eyeX, c.eyeY, c.eyeZ);
        const int b = 10 * (c.t - 100);
        ExpectVec(m_cam.m_vLookAt, c.lookX, 1000 + M3DXSinIdx(b), -5376 + M3DXCosIdx(b));
        EXPECT_EQ(m_cam.m_nStepFrame, c.t + 1);
    }
    m_cam.m_nStepFrame = 300;
    m_cam.GenerateViewMatrix();
    const int a = (400 & 2047) * 32;
    ExpectVec(m_cam.m_vEye, 9000 * M3DXSinIdx(a) / 4096, 2400, 9000 * M3DXCosIdx(a) / 4096);
}

TEST_F(CameraScenes, HalfEndStepsCutToTheirFixedCamera)
{
    PutCamera(m_layout, 0, M3DXVector3(2000, 600, -3000), M3DXVector3(0, 100, 0));
    LoadLayout();
    m_cam.SetHalfMatchMode(0);
    const int depth = m_cam.m_nModeDepth;
    m_cam.SetHalfMatchMode(3);
    EXPECT_EQ(m_cam.m_nModeDepth, depth) << "the steps do not push";
    EXPECT_EQ(m_cam.m_eHalfEndStep, 3);
    EXPECT_EQ((int)m_cam.GetCameraPos(), 0);
    ExpectVec(m_cam.m_vFocus, 0, 100, 0);
    // Step 3 drifts +32 x and -16 y per frame (once already by the setter).
    const M3DXVector3 e = m_cam.m_vEye;
    m_cam.GenerateViewMatrix();
    ExpectVec(m_cam.m_vEye, e.x + 32, e.y - 16, e.z);
}

// ---- Goal celebration ----------------------------------------------------------

TEST_F(CameraScenes, CelebrationFilmsAroundTheScorer)
{
    PutCamera(m_layout, 14, M3DXVector3(0, 1800, -7200), M3DXVector3(0, 0, 0));
    PutCamera(m_layout, 4, M3DXVector3(-4000, 900, 3000), M3DXVector3(100, 0, 200));
    LoadLayout();
    CPlayer* scorer = Player(1, 9);
    PlaceAt(scorer, 6000, 0, -2000);
    m_tm->m_ShareStatus.m_pCelebratingPlayer = scorer;

    // Step 5 (camera 4): from the far side at a fixed offset.
    m_cam.SetCeleberateMode(5);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_CELEBRATE);
    EXPECT_EQ(m_cam.m_nStep, 5);
    ExpectVec(m_cam.m_vFixedCamPos, -4000, 900, 3000);
    ExpectVec(m_cam.m_vLookAt, 6000, 200, -2000);
    ExpectVec(m_cam.m_vEye, 6000 + 1024, 584, -2000 - 512);
    EXPECT_GE(m_cam.m_nVariant, 0);
    EXPECT_LE(m_cam.m_nVariant, 3);

    // Step 1 (camera 14): circles the scorer, 200 further each frame.
    m_cam.SetCeleberateMode(1);
    ExpectVec(m_cam.m_vFixedCamPos, 0, 1800, -7200);
    const int rot = CKXCamera::g_iCelebrateCameraRot;
    m_cam.GenerateViewMatrix();
    EXPECT_EQ(CKXCamera::g_iCelebrateCameraRot, rot - 200);
    ExpectVec(m_cam.m_vLookAt, 6000, 200, -2000);
    const M3DXVector3 v = m_cam.m_vEye - m_cam.m_vLookAt;
    EXPECT_EQ(v.y, (1800 - 200) / 20 - 150);
    const M3DXVector3 flat = (m_cam.m_vFixedCamPos - m_cam.m_vLookAt) / 20;
    EXPECT_NEAR(std::sqrt((double)v.x * v.x + (double)v.z * v.z),
                std::sqrt((double)flat.x * flat.x + (double)flat.z * flat.z), 2.0);

    // Without a scorer the frame changes nothing.
    m_tm->m_ShareStatus.m_pCelebratingPlayer = nullptr;
    const M3DXVector3 eye = m_cam.m_vEye;
    const int frames = m_cam.m_nStepFrame;
    m_cam.GenerateViewMatrix();
    ExpectVec(m_cam.m_vEye, eye.x, eye.y, eye.z);
    EXPECT_EQ(m_cam.m_nStepFrame, frames);
}

TEST_F(CameraScenes, CelebrationStepWithoutCameraKeepsThePreviousOneAndTheStackBounded)
{
    PutCamera(m_layout, 2, M3DXVector3(2400, 2800, 7600), M3DXVector3(0, 0, -2400));
    LoadLayout();
    m_tm->m_ShareStatus.m_pCelebratingPlayer = nullptr;
    m_cam.SetCeleberateMode(31);
    ExpectVec(m_cam.m_vFixedCamPos, 2400, 2800, 7600);
    const M3DXVector3 eye = m_cam.m_vEye;
    m_cam.SetCeleberateMode(32);  // no celebration: no camera in the table
    EXPECT_EQ(m_cam.m_nStep, 32);
    EXPECT_EQ((int)m_cam.GetCameraPos(), 16);
    ExpectVec(m_cam.m_vFixedCamPos, 2400, 2800, 7600);
    ExpectVec(m_cam.m_vEye, eye.x, eye.y, eye.z);
    // Every call pushes; the stack stays within its eight entries.
    for (int i = 0; i < 20; ++i)
        m_cam.SetCeleberateMode(i % 34);
    EXPECT_LE(m_cam.m_nModeDepth, CKXCamera::kModeStackSize);
    EXPECT_EQ(m_cam.GetCameraMode(), CAMERAMODE_CELEBRATE);
}

}  // namespace
