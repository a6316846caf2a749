// Projection camera: look-at angles, field of view, the frustum handed to GL
// on the 854 x 480 landscape screen, focal length, normals and projection.
#include <gtest/gtest.h>

#include "engine/m3d/GL3DCamera.h"
#include "tests/engine/m3d/M3DTestUtil.h"

namespace {

// Checks a camera in 16.16 fixed point, where 65536 is one unit or one degree: 5898240 is 90
// degrees. Each test starts from a camera set up by Landscape, then reads its public fields or the
// GL calls it caused. Those calls are captured by a RecordingGL, which has to exist before the
// camera issues them.
const int kOne = 0x10000;

GL3DCamera Landscape() {
    // The globals hold portrait sizes and must be set before Init, which swaps them into an 854 x
    // 480 viewport.
    GL_VIEWPORT_WIDTH = 480;
    GL_VIEWPORT_HEIGHT = 854;
    GL3DCamera cam;
    cam.Init((CGame*)nullptr, false);
    return cam;
}

TEST(GL3DCamera, LookAtAngles) {
    struct Case {
        GLTvec3D target;
        int pitch, yaw;
    };
    // Yaw is 0 toward -z and negative toward +x. The 45 degree pitch is 2949124 where the exact
    // value is 2949120, which shows the table's small error.
    const Case cases[] = {
        {{0, 0, -kOne}, 0, 0},
        {{kOne, 0, 0}, 0, -5898240},
        {{0, 0, kOne}, 0, 11796480},
        {{0, kOne, -kOne}, 2949124, 0},
    };
    for (const Case& c : cases) {
        GL3DCamera cam = Landscape();
        cam.SetLookAt(GLTvec3D{0, 0, 0}, c.target);
        EXPECT_EQ(c.pitch, cam.rotation[0]);
        EXPECT_EQ(c.yaw, cam.rotation[1]);
        EXPECT_EQ(0, cam.rotation[2]);
    }
    // Straight up: no horizontal distance, only the look-at vectors change.
    GL3DCamera cam = Landscape();
    // The nonzero rotation and cleared flag make any unwanted write visible.
    cam.Set(GLTvec3D{1, 2, 3}, GLTvec3D{4, 5, 6});
    cam.dirty = false;
    cam.SetLookAt(GLTvec3D{0, 0, 0}, GLTvec3D{0, kOne, 0});
    EXPECT_EQ(4, cam.rotation[0]);
    EXPECT_FALSE(cam.dirty);
    EXPECT_EQ(kOne, cam.lookAtDirection.y);
}

TEST(GL3DCamera, SetFov) {
    GL3DCamera cam = Landscape();
    cam.SetFov(1507328);
    // The stored angle is two thirds of the argument, truncated: 23 degrees becomes 15.33, and 21
    // becomes 14.
    EXPECT_EQ(1004885, cam.fov);
    cam.SetFov(1376256);
    EXPECT_EQ(917504, cam.fov);
}

TEST(GL3DCamera, InitAndApplyTransformOnLandscape) {
    m3dtest::RecordingGL gl;
    GL3DCamera cam = Landscape();
    EXPECT_EQ(854, cam.viewport[2]);
    EXPECT_EQ(480, cam.viewport[3]);
    EXPECT_EQ(720896, cam.fov);
    EXPECT_EQ(1024, cam.nearPlane);
    EXPECT_EQ(2560000, cam.farPlane);
    cam.ApplyTransform();
    // Fatal, because the lines below index the first three calls.
    ASSERT_GE(gl.calls.size(), 3u);
    EXPECT_EQ("MatrixMode(0x1701)", gl.calls[0]);
    EXPECT_EQ("LoadIdentity", gl.calls[1]);
    EXPECT_EQ("Frustumx(-352,352,-198,198,1024,2560000)", gl.calls[2]);
    EXPECT_EQ(81016977, cam.GetFocalLength());
    // The normals come in mirrored pairs, one without x and one without y, each about 65536 long.
    const GLTvec3D* n = cam.frustumNormals;
    EXPECT_EQ((std::vector<int>{0, -64256, 12288, 0, 64256, 12288, -61952, 0, 21248, 61952, 0, 21248}),
              (std::vector<int>{n[0].x, n[0].y, n[0].z, n[1].x, n[1].y, n[1].z, n[2].x, n[2].y, n[2].z, n[3].x,
                                n[3].y, n[3].z}));
    EXPECT_TRUE(gl.Has("Translatex(0,0,0)"));
}

TEST(GL3DCamera, ScreenPositionAndASin) {
    GL3DCamera cam = Landscape();
    cam.SetLookAt(GLTvec3D{0, 0, 0}, GLTvec3D{0, 0, -kOne});
    // A z of 0 marks a point that cannot be projected, at the eye or behind it; points in front
    // get a negative z.
    EXPECT_EQ(0, cam.GetScreenPosition(GLTvec3D{0, 0, 0}).z);
    EXPECT_EQ(0, cam.GetScreenPosition(GLTvec3D{0, 0, 5 * kOne}).z);
    // A point straight ahead lands on the view centre (0, 0).
    GLTvec3D s = cam.GetScreenPosition(GLTvec3D{0, 0, -10 * kOne});
    EXPECT_EQ(0, s.x);
    EXPECT_EQ(0, s.y);
    EXPECT_LT(s.z, 0);
    EXPECT_EQ(5898240, GL3DCamera::ASin(65536));
    // Arguments beyond 1.0 are clamped to 90 degrees.
    EXPECT_EQ(5898240, GL3DCamera::ASin(2147483647));
    EXPECT_EQ(-5898240, GL3DCamera::ASin(-65536));
    // One table step covers 64 units, so 64 reads entry 1.
    EXPECT_EQ(3671, GL3DCamera::ASin(64));
    EXPECT_EQ(kASinTable[1], 3671);
    EXPECT_EQ(0, cam.TestVisibility(GLTvec3D{0, 0, 0}));
    EXPECT_EQ(-5898240, GL3DCamera::GetAlignmentRotation(GLTvec3D{0, 0, 0}, GLTvec3D{kOne, 0, 0}));
}

}  // namespace
