// Reposition close-ups (camera mode 16): the shot of each stoppage scene type
// around its person, the default shot by variant, and what happens without a
// person or a scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "src/game/ai/Team.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/KXCamera.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

// Drives one frame of the camera's reposition update at a time and compares the resulting
// distance, elevation, yaw, look-at and eye with worked-out values. The fixture builds a match and
// wires a camera to it; the tests then place a person, choose a scene through the static fields of
// CPlacementReposition and run the update. Expected eyes come from a separate integer orbit
// formula applied to the look-at the camera ended with. Scene, person, tuning variables and
// controlled team are shared state outside the camera, so they must be set before the update and
// reset between tests.
enum { kVarVD = 347, kVarVE = 348, kVarVY = 349, kVarFocusX = 350, kVarFocusY = 351, kVarFocusZ = 352 };

// Eye of orbit B around l: yaw 0 puts the eye on the +x side.
M3DXVector3 OrbitBEye(const M3DXVector3& l, int d, int e, int y)
{
    // Sines and cosines are scaled by 4096, and h is the horizontal radius left after the
    // elevation. Each product is divided separately and truncates toward zero; merging the
    // divisions could shift the result by a unit and break the exact eye comparisons.
    const int h = d * M3DXCosIdx(e) / 4096;
    return M3DXVector3(l.x + h * M3DXCosIdx(y) / 4096, l.y + d * M3DXSinIdx(e) / 4096, l.z + h * M3DXSinIdx(y) / 4096);
}

// Checks each axis on its own, so a tolerance of 1 accepts a point that is off by one on all three
// axes at once.
void ExpectNear(const M3DXVector3& want, const M3DXVector3& got, int tol)
{
    EXPECT_LE(std::abs(want.x - got.x), tol) << "x " << want.x << " vs " << got.x;
    EXPECT_LE(std::abs(want.y - got.y), tol) << "y " << want.y << " vs " << got.y;
    EXPECT_LE(std::abs(want.z - got.z), tol) << "z " << want.z << " vs " << got.z;
}

class RepositionCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must run first: the camera takes raw pointers to the device and team manager that this
        // call fills in, while the fixture keeps ownership.
        presentertest::MakeMatch(ball, device, tm, presenter);
        cam = std::make_unique<CKXCamera>();
        cam->m_pDevice = device.get();
        cam->m_pTeamManager = tm.get();
        cam->m_pFootBall = &ball;
        // The variables are static and outlive a test, so both SetUp and TearDown clear the whole
        // range from kVarVD to kVarFocusZ.
        for (int i = kVarVD; i <= kVarFocusZ; ++i)
            VarsManager::m_Vars[i].value = 0;
        SetCtrlTeamGameplay(0);
        subject = &tm->GetTeam(0)->m_Players[4];
        PlaceSubject(subject, M3DXVector3(1200, 180, -640), 0);
    }
    void TearDown() override
    {
        CPlacementReposition::s_RP_type = 0;
        // The fixture's team manager, which owns the players, is destroyed after TearDown; a
        // static pointer left set would dangle into the next test.
        CPlacementReposition::s_pPVPlayer = nullptr;
        for (int i = kVarVD; i <= kVarFocusZ; ++i)
            VarsManager::m_Vars[i].value = 0;
    }

    static void PlaceSubject(CPlayer* p, const M3DXVector3& pos, int facing)
    {
        p->m_Action.m_vRenderPos = pos;
        // The angle is stored in 16 bits, so a facing outside 0 to 65535 would wrap here before
        // the camera sees it.
        p->m_Move.m_nAngle = (uint16_t)facing;
    }

    // One frame of mode 16 with the look-at on the person, as the focus
    // rules leave it.
    void Film(int scene, IPlayer* who, int variant = 0)
    {
        CPlacementReposition::s_RP_type = scene;
        CPlacementReposition::s_pPVPlayer = who;
        cam->m_nVariant = variant;
        // With a null person the look-at keeps its earlier value. Otherwise it starts on the
        // person, and the scene's row may then move it.
        if (who)
            cam->m_vLookAt = who->GetCommonPosition();
        cam->UpdateRepositionCamera();
    }

    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> cam;
    // Points into team 0 of tm, which owns the player.
    CPlayer* subject = nullptr;
};

TEST_F(RepositionCameraTest, Scene23FilmsTheDefaultShotByVariant)
{
    VarsManager::m_Vars[kVarVY].value = 300;
    const int yaws[3] = {8192, 0, -8192};
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Film(23, subject, variant);
        EXPECT_EQ(400, cam->m_nDistance);
        EXPECT_EQ(589, cam->m_nElevation);
        EXPECT_EQ(yaws[variant] + 300, cam->m_nYaw);
        EXPECT_EQ(subject->GetCommonPosition(), cam->m_vLookAt);
        EXPECT_EQ(OrbitBEye(cam->m_vLookAt, 400, 589, yaws[variant] + 300), cam->m_vEye);
    }
}

TEST_F(RepositionCameraTest, ViewTuningVariablesAddToTheShot)
{
    VarsManager::m_Vars[kVarVD].value = 50;
    VarsManager::m_Vars[kVarVE].value = -89;
    // The sum is not wrapped into a positive angle: variant 2 starts at -8192, and adding 1000
    // gives -7192.
    VarsManager::m_Vars[kVarVY].value = 1000;
    Film(23, subject, 2);
    EXPECT_EQ(450, cam->m_nDistance);
    EXPECT_EQ(500, cam->m_nElevation);
    EXPECT_EQ(-7192, cam->m_nYaw);
}

TEST_F(RepositionCameraTest, ScenesWithoutARowKeepTheDefaults)
{
    for (int scene : {42, 99, 100000}) {
        SCOPED_TRACE(scene);
        // A marker value: a scene without a row must not write the field-of-view correction. A
        // scene with a row does write it, even when it is 0.
        cam->m_nFovDelta = 7;
        Film(scene, subject, 1);
        EXPECT_EQ(400, cam->m_nDistance);
        EXPECT_EQ(589, cam->m_nElevation);
        EXPECT_EQ(0, cam->m_nYaw);
        EXPECT_EQ(subject->GetCommonPosition(), cam->m_vLookAt);
        EXPECT_EQ(7, cam->m_nFovDelta);
    }
}

TEST_F(RepositionCameraTest, NoPersonOrNoSceneLeavesTheEye)
{
    const M3DXVector3 eye(111, 222, 333);
    // The first two cases have a person but a scene number that is not positive; the last two have
    // a usable scene but no person. Either one alone must stop the update.
    struct Case { int scene; bool withSubject; } cases[] = {{0, true}, {-3, true}, {5, false}, {23, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        cam->m_vEye = eye;
        cam->m_nDistance = 1234;
        cam->m_nElevation = 55;
        cam->m_nYaw = 66;
        // The fields are filled with unlike marker values and the update is called directly,
        // because Film would overwrite the look-at with the person's position.
        cam->m_vLookAt = M3DXVector3(7, 8, 9);
        CPlacementReposition::s_RP_type = c.scene;
        CPlacementReposition::s_pPVPlayer = c.withSubject ? subject : nullptr;
        cam->UpdateRepositionCamera();
        EXPECT_EQ(eye, cam->m_vEye);
        EXPECT_EQ(M3DXVector3(7, 8, 9), cam->m_vLookAt);
        EXPECT_EQ(1234, cam->m_nDistance);
        EXPECT_EQ(55, cam->m_nElevation);
        EXPECT_EQ(66, cam->m_nYaw);
    }
}

// A row's shot: angles and distance, look-at height and offset turned with
// the person's facing, field-of-view correction and yaw turned by the facing
// (remainder of a signed division by 65,535).
TEST_F(RepositionCameraTest, RowsSetTheShotAroundThePerson)
{
    // Expected result for one scene and facing. A default-built lookAt means that the look-at is
    // not compared for that row, as for scene 5.
    struct Row {
        int scene, facing;
        int yaw, distance, elevation;
        M3DXVector3 lookAt;  // from the person at (1200, 180, -640)
        int fov;
    } rows[] = {
        // Facing 0: the offset stays as it is (a whole turn).
        {1, 0, 0, 294, 2731, M3DXVector3(1200 - 16, 210, -640 + 32), 0},
        // A quarter turn: offset (x, z) becomes (-z, x).
        {1, 16384, 16384, 294, 2731, M3DXVector3(1200 - 32, 210, -640 - 16), 0},
        {7, 0, 28580, 256, 2282, M3DXVector3(1200 + 16, 234, -640 + 40), -224},
        // 38774 + 40000 = 78774, remainder 13239.
        {5, 40000, 13239, 266, 496, M3DXVector3(), -64},
        // A negative sum stays negative.
        {12, 0, -28580, 500, -960, M3DXVector3(1200 + 136, 216, -640 + 56), -272},
        // Height relative to the look-at.
        {6, 0, 4004, 280, 3584, M3DXVector3(1200 + 16, 180 - 36, -640 + 16), 124},
        {16, 0, 27670, 322, 3292, M3DXVector3(1200 + 64, 180 - 48, -640 + 24), -92},
        // Second-heading rows turn by the facing too.
        {38, 1000, 9555, 436, 3804, M3DXVector3(1200, 228, -640), -84},
        {41, 1000, 17384, 500, 1500, M3DXVector3(1200, 220, -640), 0},
    };
    // One camera serves all rows, so values left by the previous row must be replaced: scene 41
    // expects a correction of 0 right after scene 38 set -84.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scene);
        SCOPED_TRACE(r.facing);
        PlaceSubject(subject, M3DXVector3(1200, 180, -640), r.facing);
        Film(r.scene, subject);
        EXPECT_EQ(r.yaw, cam->m_nYaw);
        EXPECT_EQ(r.distance, cam->m_nDistance);
        EXPECT_EQ(r.elevation, cam->m_nElevation);
        EXPECT_EQ(r.fov, cam->m_nFovDelta);
        if (r.lookAt != M3DXVector3())
            ExpectNear(r.lookAt, cam->m_vLookAt, 1);
        // Uses the camera's own look-at, so the one-unit rounding allowed above does not carry
        // over into this exact comparison.
        EXPECT_EQ(OrbitBEye(cam->m_vLookAt, r.distance, r.elevation, r.yaw), cam->m_vEye);
    }
}

TEST_F(RepositionCameraTest, FocusOffsetVariablesTurnWithThePerson)
{
    // The variables join the row's offset before the turn. Turning the row's (0, 16) in x and z
    // first and adding (10, -20) afterwards would give (-6, -20) instead of (4, 10).
    VarsManager::m_Vars[kVarFocusX].value = 10;
    VarsManager::m_Vars[kVarFocusY].value = 7;
    VarsManager::m_Vars[kVarFocusZ].value = -20;
    PlaceSubject(subject, M3DXVector3(1200, 180, -640), 16384);
    Film(2, subject);
    // Offset (10, 7, 16 - 20) turned a quarter: (4, 7, 10).
    ExpectNear(M3DXVector3(1200 + 4, 226 + 7, -640 + 10), cam->m_vLookAt, 1);
}

TEST_F(RepositionCameraTest, Rows10And31EndOnThePersonsPosition)
{
    for (int scene : {10, 31}) {
        SCOPED_TRACE(scene);
        // A facing that is not a whole number of quarter turns would expose any leftover turned
        // offset in the exact comparison below.
        PlaceSubject(subject, M3DXVector3(-300, 190, 900), 12000);
        Film(scene, subject);
        EXPECT_EQ(M3DXVector3(-300, 190, 900), cam->m_vLookAt);
    }
    // Checks the shot left by the last pass, scene 31. 33677 + 12000 = 45677 is below 65535, so
    // the remainder changes nothing.
    EXPECT_EQ(OrbitBEye(M3DXVector3(-300, 190, 900), 250, 1500, (33677 + 12000) % 65535), cam->m_vEye);
}

TEST_F(RepositionCameraTest, HeightRowsOfThePerson)
{
    // Scene 24: the person's height divided by 16.
    PlaceSubject(subject, M3DXVector3(0, 3200, 0), 0);
    Film(24, subject);
    EXPECT_EQ(200, cam->m_vLookAt.y);

    // Scenes 28 and 30: the person's height minus 160 / 120, whatever the
    // look-at held before.
    PlaceSubject(subject, M3DXVector3(0, 400, 0), 0);
    for (auto sc : {std::make_pair(28, 240), std::make_pair(30, 280)}) {
        SCOPED_TRACE(sc.first);
        CPlacementReposition::s_RP_type = sc.first;
        CPlacementReposition::s_pPVPlayer = subject;
        // Film would put the look-at on the person first, so the fields are set by hand. From a
        // height of 400 the results must be 240 and 280, with no trace of 9999.
        cam->m_vLookAt = M3DXVector3(0, 9999, 0);
        cam->UpdateRepositionCamera();
        EXPECT_EQ(sc.second, cam->m_vLookAt.y);
    }
}

TEST_F(RepositionCameraTest, Scene19FilmsTheComputersTeamFromFurther)
{
    CPlayer* user = &tm->GetTeam(0)->m_Players[2];
    CPlayer* cpu = &tm->GetTeam(1)->m_Players[2];
    PlaceSubject(user, M3DXVector3(100, 180, 100), 2000);
    // Both players share position and facing, so only their team can account for the different
    // distance and yaw.
    PlaceSubject(cpu, M3DXVector3(100, 180, 100), 2000);
    Film(19, user);
    EXPECT_EQ(236, cam->m_nDistance);
    EXPECT_EQ(-26031 + 2000, cam->m_nYaw);
    Film(19, cpu);
    EXPECT_EQ(336, cam->m_nDistance);
    EXPECT_EQ(-32403 + 2000, cam->m_nYaw);
    // With the user on side 1 the roles swap.
    SetCtrlTeamGameplay(1);
    Film(19, user);
    EXPECT_EQ(336, cam->m_nDistance);
    // The controlled side is set through a global call, not a fixture member, so it is put back to
    // 0 here.
    SetCtrlTeamGameplay(0);
}

TEST_F(RepositionCameraTest, CoachSubjectTurnsByHisRotationButRow41KeepsItsYaw)
{
    // The coach lives on this test's stack while the static person pointer refers to him; TearDown
    // clears that pointer before another test can use it.
    CCoach coach(tm->GetTeam(0));
    coach.SetPosition(M3DXVector3(0, 0, -5600));
    coach.m_nRotation = 4000;
    Film(36, &coach);
    EXPECT_EQ(1820 + 4000, cam->m_nYaw);
    Film(41, &coach);
    // His rotation of 4000 must not be added here, although the same row turned by a player's
    // facing of 1000 gives 17384.
    EXPECT_EQ(16384, cam->m_nYaw);
    EXPECT_EQ(OrbitBEye(cam->m_vLookAt, 500, 1500, 16384), cam->m_vEye);
}

}  // namespace
