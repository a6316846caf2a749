// The television cameras and the cameramen around the pitch, as the sample
// data shapes them and the presenter places them, stand clear of the goals:
// no vertex of any of them comes within 1 m of the space the goal net takes
// at rest (the net bulges out when the ball hits it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMesh.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

const float kRenderPerScene = 4096.0f;
const float kClearance = 160.0f;    // 1 m in render units
const float kCrewScale = 1.342f;     // the cameramen's drawn scale
const float kTwoPi = 6.2831853f;

class GoalClearance : public scenegltest::SampleGlTest {};

// The space of the net of the goal at +x at rest, render units.
struct GoalBox {
    float front, back, halfWidth, top;
};

GoalBox NetAtRest(int stadium)
{
    CKineticGoal::SetStadium(stadium, false);
    CKineticGoal net(0, CKineticGoal::DefaultOrigin(stadium));
    GoalBox b;
    b.front = net.m_pLeft->m_vOrigin.x * kRenderPerScene;
    b.back = net.m_pBack->m_vOrigin.x * kRenderPerScene;
    b.halfWidth = net.m_pRight->m_vOrigin.z * kRenderPerScene;
    b.top = net.m_pTop->m_vOrigin.y * kRenderPerScene;
    return b;
}

struct Placement {
    std::string mesh;
    float x, z, scale, turns;
    std::string what;
};

TEST_F(GoalClearance, CamerasAndCameramenStandClearOfBothNets)
{
    std::vector<Placement> props;
    for (int k = 0; k < CAnimationManager::kBigCameras; ++k)
        props.push_back({"camera_big.mesh", (float)CAnimationManager::CAMERABIG_POS[k][0],
                         (float)CAnimationManager::CAMERABIG_POS[k][2], 1.0f,
                         (float)CAnimationManager::CAMERABIG_ROTATE[k] / 65536.0f, "big camera " + std::to_string(k)});
    for (int i = 0; i < CAnimationManager::kCameramen; ++i)
        for (int v = 0; v < CAnimationManager::kCameramanMeshes; ++v) {
            int x, z, angle;
            CAnimationManager::GetCameramanPlacement(i, v, &x, &z, &angle);
            props.push_back({"cameraman_" + std::to_string(v + 1) + ".mesh", (float)x, (float)z, kCrewScale,
                             (float)angle / 65536.0f, "cameraman " + std::to_string(i) + " variant " + std::to_string(v)});
        }

    CM3DDevice2 device(nullptr);
    for (int stadium : {0, 16}) {
        const GoalBox g = NetAtRest(stadium);
        ASSERT_GT(g.back, g.front);
        ASSERT_GT(g.halfWidth, 500.0f);
        for (const Placement& p : props) {
            CM3DXMesh mesh;
            ASSERT_GE(mesh.Load(p.mesh.c_str(), &device, (CM3DTextureManager*)nullptr, false), 0) << p.mesh;
            ASSERT_GT(mesh.m_nVertexCount, 0) << p.mesh;
            // As the presenter draws it: turned about the vertical, scaled,
            // then moved to its place (a turn of t is t x 360 degrees, as
            // glRotatef takes it).
            const float a = p.turns * kTwoPi, c = std::cos(a), s = std::sin(a);
            int inside = 0;
            float nearestBehind = 1e9f;
            for (int i = 0; i < mesh.m_nVertexCount; ++i) {
                const float* v = reinterpret_cast<const float*>(mesh.m_pVertices + (size_t)i * mesh.m_nVertexSize);
                const float mx = v[0] * kRenderPerScene * p.scale, my = v[1] * kRenderPerScene * p.scale,
                            mz = v[2] * kRenderPerScene * p.scale;
                const float wx = p.x + mx * c + mz * s, wz = p.z - mx * s + mz * c, wy = my;
                // Both goals: the one at -x mirrors the one at +x.
                const float ax = std::fabs(wx);
                if (ax > g.front - kClearance && ax < g.back + kClearance && std::fabs(wz) < g.halfWidth + kClearance &&
                    wy < g.top + kClearance)
                    ++inside;
                if (std::fabs(wz) < g.halfWidth && ax >= g.back)
                    nearestBehind = std::min(nearestBehind, ax - g.back);
            }
            EXPECT_EQ(0, inside) << p.what << " in stadium " << stadium << ": " << inside
                                 << " vertices within 1 m of the net (nearest behind its back: " << nearestBehind
                                 << ")";
        }
    }
}

}  // namespace
