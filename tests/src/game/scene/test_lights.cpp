// Scene lights and materials of the presenter, checked on a recording GL
// backend: the ambient choice by camera situation, the three light modes of
// both draw groups, the camera lights' directions and colours, and the
// material from tuning variables.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/GL3DCamera.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"

namespace {

// Recomputes the expected light directions in double precision and compares them with the
// fixed-point values the presenter hands to GL. A test picks a camera mode or changes tuning
// variables, calls a Begin or End function for the players or the other objects, and reads the
// recorded calls: as whole strings where order matters, through Position where only the direction
// does. Tuning variables are global and outlive a test, so the fixture creates them before and
// resets them after. Since lookups return the first matching call, tests clear the record before
// they measure again.
const double kPi = 3.14159265358979323846;

struct Vec {
    double x, y, z;
};

// There is no check for a zero vector, which would divide by zero, so callers must pass a real
// direction.
Vec Normalized(Vec v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

// Right-handed turn of v by `degrees` about the axis k (as glRotate).
Vec Turn(Vec v, double degrees, Vec k)
{
    // The rotation formula below needs a unit axis, and callers pass axes of other lengths. It
    // sums v * cos, (k x v) * sin and the part along the axis: (1, 0, 0) turned 90 degrees about z
    // gives (0, 1, 0).
    k = Normalized(k);
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const double dot = k.x * v.x + k.y * v.y + k.z * v.z;
    const Vec cross = {k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return {v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
            v.z * c + cross.z * s + k.z * dot * (1 - c)};
}

// The light direction of an unlocked camera light: horizontal angle ax
// (degrees) tilted by `tilt` degrees about the horizontal perpendicular;
// GL receives the opposite direction.
Vec UnlockedDirection(double ax, double tilt)
{
    const Vec h = {std::cos(ax * kPi / 180.0), 0, std::sin(ax * kPi / 180.0)};
    // The axis is h turned by a right angle within the horizontal plane. For ax = 0 and tilt -45,
    // h = (1, 0, 0) turns about z to (0.707, -0.707, 0), so the negated result points up at 45
    // degrees.
    const Vec r = Turn(h, tilt, {-h.z, 0, h.x});
    return {-r.x, -r.y, -r.z};
}

// The direction of a camera-locked light for view direction v.
Vec LockedDirection(Vec v, double ax, double ay)
{
    v = Normalized(v);
    // The axis is at right angles to v and leans upward: its dot product with v cancels to zero.
    // For a level view such as (0, 0, -1) it is simply (0, 1, 0). A view straight up or down would
    // make it zero.
    const Vec w = Turn(v, ax, {-v.x * v.y, v.x * v.x + v.z * v.z, -v.z * v.y});
    // ay is negated here, while UnlockedDirection takes its tilt already signed: 45 in this call
    // matches -45 in the other.
    const Vec r = Turn(w, -ay, {-w.z, 0, w.x});
    return {-r.x, -r.y, -r.z};
}

// Presenter with a live-play camera and an AI manager linked by raw pointers. It is declared after
// them, so it is destroyed first.
class LightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        presenter = std::make_unique<CAnimationManager>();
        presenter->m_pKXCamera = &camera;
        presenter->m_pAIManager = &ai;
        camera.SetCameraMode(CKXCamera::kModeLive);
    }
    // Without this, a light mode or colour set by one test would carry over into the next.
    void TearDown() override { VarsManager::resetAllVars(); }

    // The four values of the first recorded call that starts with head.
    std::vector<double> Values(const std::string& head) const
    {
        for (const std::string& c : gl.calls) {
            if (c.compare(0, head.size(), head) != 0)
                continue;
            std::vector<double> v;
            const char* p = c.c_str() + head.size();
            double d;
            int n;
            // %n reports how many characters were read and is not counted in sscanf's result, so 1
            // means that one number was found. The loop ends at the closing bracket:
            // ",0.2,0.2,0.2,1)" yields four values.
            while (std::sscanf(p, ",%lf%n", &d, &n) == 1) {
                v.push_back(d);
                p += n;
            }
            return v;
        }
        // No matching call gives an empty list, which Position reports as a failure.
        return {};
    }
    // The light direction handed to GL for light i, in units of 1.0.
    Vec Position(int light) const
    {
        // Lights are numbered from GL_LIGHT0 = 0x4000, and 0x1203 is GL_POSITION. The call takes
        // 16.16 fixed point, so 65536 stands for 1.0.
        const std::vector<double> v = Values("Lightxv(" + m3dtest::Hex(0x4000 + light) + ",0x1203");
        EXPECT_EQ(4u, v.size());
        // ASSERT cannot be used in a function that returns a value, so this return is what
        // prevents reading past a short list.
        if (v.size() != 4)
            return {0, 0, 0};
        // A fourth component of 0 makes GL treat the light as directional, coming from infinitely
        // far away.
        EXPECT_EQ(0, v[3]);
        return {v[0] / 65536.0, v[1] / 65536.0, v[2] / 65536.0};
    }
    // The default tolerance absorbs the rounding of the presenter's fixed-point arithmetic.
    static void ExpectNear(Vec want, Vec got, double tolerance = 0.003)
    {
        EXPECT_NEAR(want.x, got.x, tolerance);
        EXPECT_NEAR(want.y, got.y, tolerance);
        EXPECT_NEAR(want.z, got.z, tolerance);
    }

    m3dtest::RecordingGL gl;
    CKXCamera camera;
    CAIManager ai;
    std::unique_ptr<CAnimationManager> presenter;
    M3DXMatrix matrix;
    int8_t flag = 1;
};

// 17 and 18 are indexes of tuning variables, not brightness values. A running replay overrides the
// camera mode: modes 1 and 11 move from 17 to 18.
TEST_F(LightsTest, AmbientVariableByCameraModeAndReplay)
{
    struct Case {
        int mode;
        int replay;
        int want;
    };
    const Case cases[] = {
        {1, 0, 17}, {2, 0, 17}, {3, 0, 17}, {11, 0, 17}, {14, 0, 17}, {18, 0, 17}, {32, 0, 17},
        {6, 0, 18}, {7, 0, 18}, {12, 0, 18}, {13, 0, 18}, {15, 0, 18}, {16, 0, 18}, {17, 0, 18},
        {1, 1, 18}, {11, 1, 18},
    };
    for (const Case& c : cases) {
        camera.SetCameraMode(c.mode);
        ai.m_bReplayPlaying = (signed char)c.replay;
        EXPECT_EQ(c.want, presenter->choosePlayerAmbient()) << "mode " << c.mode << " replay " << c.replay;
    }
}

TEST_F(LightsTest, AmbientFollowsTheSharedStatusCamera)
{
    CDevice device;
    CTeamManager tm;
    CFootBall ball;
    tm.m_pDevice = &device;
    tm.m_pFootBall = &ball;
    tm.SetupStatusAndInfo();
    CKXCamera shared;
    shared.SetCameraMode(16);
    tm.GetShareStatus()->m_pKXCamera = &shared;
    presenter->m_pTeamManager = &tm;
    // The fixture's own camera does not change between the two checks, so the change of answer can
    // only come from the shared status camera.
    EXPECT_EQ(18, presenter->choosePlayerAmbient());
    shared.SetCameraMode(1);
    EXPECT_EQ(17, presenter->choosePlayerAmbient());
}

// Variable 15 selects the light mode, and 0 means no lighting. Each of the four calls then turns
// GL_LIGHTING off again, and only the players' end also resets the colour to white. The caller's
// flag stays as it was.
TEST_F(LightsTest, LightModeZeroTurnsLightingOffForBothGroups)
{
    VarsManager::setVarClamped(15, 0);
    presenter->BeginLightsForOthers(&flag, &matrix);
    presenter->EndLightsForOthers(&flag);
    presenter->BeginLightsForPlayers(&matrix);
    presenter->EndLightsForPlayers();
    EXPECT_EQ("Disable(0xb50);Disable(0xb50);Disable(0xb50);Disable(0xb50);Color4f(1,1,1,1);", gl.Joined());
    EXPECT_EQ(1, flag);
}

TEST_F(LightsTest, LivePlayLightsComeFromFixedHorizontalAngles)
{
    presenter->BeginLightsForPlayers(&matrix);
    ASSERT_EQ("Enable(0xb50)", gl.calls.at(0));
    EXPECT_EQ("Enable(0x4000)", gl.calls.at(1));
    EXPECT_EQ("Enable(0x4001)", gl.calls.at(2));
    // 0xba1 is GL_NORMALIZE and 0x803a GL_RESCALE_NORMAL: both are off while the camera lights are
    // in use.
    EXPECT_EQ("Disable(0xba1)", gl.calls.at(3));
    EXPECT_EQ("Disable(0x803a)", gl.calls.at(4));
    // Each light is set inside its own matrix push.
    EXPECT_EQ("PushMatrix", gl.calls.at(5));
    // find returning 0 means "starts with". The numbers after the prefix are left to the direction
    // checks below, which allow for rounding.
    EXPECT_EQ(0u, gl.calls.at(6).find("Lightxv(0x4000,0x1203,"));
    EXPECT_EQ("Lightfv(0x4000,0x1200,1,1,1,1)", gl.calls.at(7));
    EXPECT_EQ("Lightfv(0x4000,0x1201,1,1,1,1)", gl.calls.at(8));
    EXPECT_EQ("Lightfv(0x4000,0x1202,1,1,1,1)", gl.calls.at(9));
    EXPECT_EQ("PopMatrix", gl.calls.at(10));
    EXPECT_EQ("PushMatrix", gl.calls.at(11));
    EXPECT_EQ(0u, gl.calls.at(12).find("Lightxv(0x4001,0x1203,"));
    // Light 1 repeats light 0's white at a fifth of the strength; the percentage is variable 5.
    EXPECT_EQ("Lightfv(0x4001,0x1200,0.2,0.2,0.2,1)", gl.calls.at(13));
    EXPECT_EQ("Lightfv(0x4001,0x1201,0.2,0.2,0.2,1)", gl.calls.at(14));
    EXPECT_EQ("Lightfv(0x4001,0x1202,0.2,0.2,0.2,1)", gl.calls.at(15));
    EXPECT_EQ("PopMatrix", gl.calls.at(16));
    // The exact total rules out further state changes after the second light.
    EXPECT_EQ(17u, gl.calls.size());

    // Light 0 at -159 degrees tilted by -45; light 1 at -46 degrees plus
    // 3.1415927 (degrees) and tilted by light 0's -45, not by its own 0.
    ExpectNear(UnlockedDirection(-159, -45), Position(0));
    ExpectNear(UnlockedDirection(-46 + 3.1415927, -45), Position(1));
    // With its own tilt of 0 the light would be level and y would be 0; light 0's tilt gives about
    // 0.707.
    EXPECT_GT(std::fabs(Position(1).y), 0.5);
}

TEST_F(LightsTest, LivePlayLightsIgnoreTheView)
{
    GL3DCamera view;
    view.lookAtEye = {0, 0, 0};
    view.lookAtTarget = {30000, -20000, 10000};
    presenter->m_pViewCamera = &view;
    presenter->BeginLightsForOthers(&flag, &matrix);
    const Vec a = Position(0);
    gl.calls.clear();
    view.lookAtTarget = {-30000, 0, 50000};
    presenter->BeginLightsForOthers(&flag, &matrix);
    // Zero tolerance: in live play the view must have no influence at all, not even through
    // rounding.
    ExpectNear(a, Position(0), 0);
}

TEST_F(LightsTest, OtherCameraModesTurnTheLightsWithTheView)
{
    gSynchroniseSettingsFrom(0, 2);  // the settings set of every mode but live play
    // Confirms that the copied settings lock the lights to the camera, which the expected
    // directions below depend on.
    ASSERT_EQ(1, VarsManager::getVar(0));
    GL3DCamera view;
    const Vec dirs[] = {{0.6, -0.3, -0.5}, {-0.2, -0.1, 0.9}, {1, 0, 0}};
    for (const Vec& d : dirs) {
        gl.calls.clear();
        // The eye is away from the origin, so the result is right only if the direction is taken
        // as target minus eye.
        view.lookAtEye = {65536, 65536, -65536};
        view.lookAtTarget = {65536 + (int)(d.x * 40000), 65536 + (int)(d.y * 40000), -65536 + (int)(d.z * 40000)};
        presenter->m_pViewCamera = &view;
        presenter->BeginLightsForPlayers(&matrix);
        // The view is cut to whole units before the presenter turns it, so the tolerance is twice
        // the usual one.
        ExpectNear(LockedDirection(d, 65, 45), Position(0), 0.006);
        ExpectNear(LockedDirection(d, -46, 0), Position(1), 0.006);
    }
}

TEST_F(LightsTest, ElevationLowersTheViewDirectionOfLightZeroOnly)
{
    gSynchroniseSettingsFrom(0, 2);
    VarsManager::setVarClamped(3, 500);  // lift 500 * 4096 / 100 = 20480 (0.3125)
    GL3DCamera view;
    view.lookAtEye = {0, 0, 0};
    view.lookAtTarget = {0, 0, -65536};
    presenter->m_pViewCamera = &view;
    presenter->BeginLightsForPlayers(&matrix);
    // The lift is taken off the y of the view before it is normalized: (0, 0, -1) becomes (0,
    // -0.3125, -1). Light 1 still starts from the unchanged view.
    ExpectNear(LockedDirection({0, -0.3125, -1}, 65, 45), Position(0), 0.006);
    ExpectNear(LockedDirection({0, 0, -1}, -46, 0), Position(1), 0.006);
}

// Variable 4 switches the second light. Begin must then leave light 1 alone completely, while End
// disables it in either case.
TEST_F(LightsTest, SecondLightOffSetsOnlyLightZero)
{
    VarsManager::setVarClamped(4, 0);
    presenter->BeginLightsForPlayers(&matrix);
    EXPECT_FALSE(gl.Has("Enable(0x4001)"));
    EXPECT_EQ(0, gl.Count("Lightxv(0x4001"));
    EXPECT_EQ(0, gl.Count("Lightfv(0x4001"));
    EXPECT_EQ(1, gl.Count("Lightxv(0x4000"));
    gl.calls.clear();
    presenter->EndLightsForPlayers();
    EXPECT_EQ("Disable(0xb50);Disable(0x4001);Color4f(1,1,1,1);", gl.Joined());
}

// Variable 14 replaces the colours so that the lights can be told apart: only the diffuse part
// remains, red for light 0 and green for light 1. Light 1 keeps its strength of 0.2.
TEST_F(LightsTest, DebugColoursLightZeroRedAndLightOneGreen)
{
    VarsManager::setVarClamped(14, 1);
    presenter->BeginLightsForOthers(&flag, &matrix);
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1200,0,0,0,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1201,1,0,0,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1202,0,0,0,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4001,0x1200,0,0,0,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4001,0x1201,0,0.2,0,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4001,0x1202,0,0,0,1)"));
}

// Variables 8-10 hold the ambient colour and 11-13 the one shared by diffuse and specular, on a
// scale of 255: 51 gives 0.2 and 153 gives 0.6. Variable 5 is light 1's strength in percent, so 50
// halves them to 0.1 and 0.3.
TEST_F(LightsTest, LightColoursComeFromTheColourVariables)
{
    const int values[] = {51, 102, 204, 255, 0, 153};  // ambient r g b, diffuse/specular r g b
    for (int i = 0; i < 6; ++i)
        VarsManager::setVarClamped(8 + i, values[i]);
    VarsManager::setVarClamped(5, 50);
    presenter->BeginLightsForPlayers(&matrix);
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1200,0.2,0.4,0.8,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1201,1,0,0.6,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4000,0x1202,1,0,0.6,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4001,0x1200,0.1,0.2,0.4,1)"));
    EXPECT_TRUE(gl.Has("Lightfv(0x4001,0x1201,0.5,0,0.3,1)"));
}

// The two groups end differently: the others also switch off both normal-scaling states, the
// players reset the colour instead. Neither disables light 0.
TEST_F(LightsTest, EndOfTheCameraLights)
{
    presenter->EndLightsForOthers(&flag);
    EXPECT_EQ("Disable(0xb50);Disable(0x4001);Disable(0xba1);Disable(0x803a);", gl.Joined());
    gl.calls.clear();
    presenter->EndLightsForPlayers();
    EXPECT_EQ("Disable(0xb50);Disable(0x4001);Color4f(1,1,1,1);", gl.Joined());
}

// Light mode 2 uses constants instead of the camera. The two directions mirror each other in x.
// The whole string is compared, so the repeated enabling of lighting and the order of the calls
// are part of what is fixed here.
TEST_F(LightsTest, FixedLightsOfThePlayers)
{
    VarsManager::setVarClamped(15, 2);
    presenter->BeginLightsForPlayers(&matrix);
    EXPECT_EQ("Enable(0xb50);Enable(0x4000);Enable(0x4001);Enable(0xb50);Enable(0xba1);"
              "Lightfv(0x4000,0x1203,1,1,0.33,0);Lightfv(0x4000,0x1201,255,255,255,1);"
              "Lightfv(0x4000,0x1200,1,1,1,1);"
              "Lightfv(0x4001,0x1203,-1,1,0.33,0);Lightfv(0x4001,0x1201,255,255,255,1);"
              "Lightfv(0x4001,0x1200,1,1,1,1);"
              "Materialfv(0x408,0x1200,0.4,0.4,0.4,1);Materialfv(0x408,0x1201,0.1,0.1,0.1,1);"
              "Materialfv(0x408,0x1202,0.3,0.3,0.3,1);Materialfv(0x408,0x1600,0.2,0.2,0.2,1);"
              "Materialf(0x408,0x1601,0.005);",
              gl.Joined());
    gl.calls.clear();
    presenter->EndLightsForPlayers();
    EXPECT_EQ("Disable(0xb50);Disable(0xba1);Disable(0xb50);Disable(0x4000);Disable(0x4001);Color4f(1,1,1,1);",
              gl.Joined());
}

TEST_F(LightsTest, FixedLightOfTheOthersMovesBackDuringTheWalkOut)
{
    VarsManager::setVarClamped(15, 2);
    CDevice device;
    CTeamManager tm;
    CFootBall ball;
    tm.m_pDevice = &device;
    tm.m_pFootBall = &ball;
    tm.SetupStatusAndInfo();
    presenter->m_pTeamManager = &tm;
    const char* tail =
        "Lightfv(0x4000,0x1200,0.2,0.2,0.2,1);Lightfv(0x4000,0x1201,0.1,0.1,0.1,1);"
        "Lightfv(0x4000,0x1202,0.6,0.6,0.6,1);"
        "Materialfv(0x408,0x1200,0.8,0.8,0.8,1);Materialfv(0x408,0x1201,0.2,0.2,0.2,1);"
        "Materialfv(0x408,0x1600,0.33,0.33,0.33,1);Materialfv(0x408,0x1202,1,1,1,1);";
    // In normal play z is 26, during the entrance 36. With a fourth component of 0 this is a
    // direction, so the change alters the angle of the light, not its distance. Colours and
    // material stay the same.
    tm.GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
    presenter->BeginLightsForOthers(&flag, &matrix);
    EXPECT_EQ(std::string("Enable(0xb50);Enable(0x4000);Lightfv(0x4000,0x1203,-40,60,26,0);") + tail, gl.Joined());
    gl.calls.clear();
    tm.GetShareStatus()->m_eMatchState = MATCH_STATE_ENTRANCE;
    presenter->BeginLightsForOthers(&flag, &matrix);
    EXPECT_EQ(std::string("Enable(0xb50);Enable(0x4000);Lightfv(0x4000,0x1203,-40,60,36,0);") + tail, gl.Joined());
    gl.calls.clear();
    presenter->EndLightsForOthers(&flag);
    // In this mode the others' end makes no GL call, so lighting and light 0 remain enabled
    // afterwards.
    EXPECT_TRUE(gl.calls.empty());
}

// SetupMaterial takes indexes of variables, not values. Colours are on a scale of 255 and are not
// limited to 1: 1.00392 is 256 / 255 and 2.00784 is 512 / 255.
TEST_F(LightsTest, MaterialFromTuningVariables)
{
    presenter->SetupMaterial(presenter->choosePlayerAmbient(), 19, 20, 21);
    EXPECT_EQ("Materialfv(0x408,0x1200,0.333333,0.333333,0.333333,1);"
              "Materialfv(0x408,0x1201,1.00392,1.00392,1.00392,1);"
              "Materialfv(0x408,0x1600,0,0,0,1);"
              "Materialfv(0x408,0x1202,2.00784,2.00784,2.00784,1);"
              "Materialf(0x408,0x1601,3.5);",
              gl.Joined());
    // The ball's variables.
    gl.calls.clear();
    // The same function serves the ball through other indexes; 0.352941 is 90 / 255.
    presenter->SetupMaterial(65, 66, 67, 68);
    EXPECT_TRUE(gl.Has("Materialfv(0x408,0x1200,0.352941,0.352941,0.352941,1)"));
    EXPECT_TRUE(gl.Has("Materialf(0x408,0x1601,0.9)"));
}

// The first result leans upward and the second is horizontal. In units of 65536 they are (-xy, xx
// + zz, -zy) and (-z, 0, x), not normalized: (0.5, 0.5, 0) gives (-0.25, 0.25, 0), or -16384 and
// 16384. A vertical input gives two zero vectors, which cannot serve as a rotation axis.
TEST_F(LightsTest, PerpendicularVectors)
{
    struct Case {
        GLTvec3D d, first, second;
    };
    const Case cases[] = {
        {{65536, 0, 0}, {0, 65536, 0}, {0, 0, 65536}},
        {{0, 0, -65536}, {0, 65536, 0}, {65536, 0, 0}},
        {{0, 65536, 0}, {0, 0, 0}, {0, 0, 0}},
        {{32768, 32768, 0}, {-16384, 16384, 0}, {0, 0, 32768}},
    };
    for (const Case& c : cases) {
        GLTvec3D first, second;
        CAnimationManager::computeRightAndUp(c.d, first, second);
        EXPECT_EQ(c.first.x, first.x);
        EXPECT_EQ(c.first.y, first.y);
        EXPECT_EQ(c.first.z, first.z);
        EXPECT_EQ(c.second.x, second.x);
        EXPECT_EQ(c.second.y, second.y);
        EXPECT_EQ(c.second.z, second.z);
    }
}

TEST_F(LightsTest, DebugAxesRestoreTheState)
{
    presenter->displayAxises(65536);
    // Mode 1 is GL_LINES with two vertices per call, so there is one line for each axis.
    EXPECT_EQ(3, gl.Count("DrawArrays(1,0,2)"));
    EXPECT_EQ("LineWidth(3)", gl.calls.at(2));
    // The closing calls are found from the end of the record, whatever number of calls the drawing
    // needs. They put back line width 1, lighting (0xb50) and 2D texturing (0xde1).
    const size_t n = gl.calls.size();
    EXPECT_EQ("LineWidth(1)", gl.calls.at(n - 3));
    EXPECT_EQ("Enable(0xb50)", gl.calls.at(n - 2));
    EXPECT_EQ("Enable(0xde1)", gl.calls.at(n - 1));
}

}  // namespace
