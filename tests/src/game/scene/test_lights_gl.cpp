// The scene lights on the headless ES 2.0 context: a surface facing the
// camera light of live play is lit by it, one facing away keeps only the
// ambient part, and with lighting off a surface takes the current colour.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/AIManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

const double kPi = 3.14159265358979323846;

class LightsOnGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        gltest::UseSourceShaders();
        VarsManager::createAllVars();
        scenegltest::ClearFrame(gl.Make());
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_NORMAL_ARRAY);
        presenter = std::make_unique<CAnimationManager>();
        presenter->m_pKXCamera = &camera;
        presenter->m_pAIManager = &ai;
        camera.SetCameraMode(CKXCamera::kModeLive);
        // One light; a dull material without specular, from tuning values.
        VarsManager::setVarClamped(4, 0);
        VarsManager::setVarClamped(17, 20);
        VarsManager::setVarClamped(19, 100);
        VarsManager::setVarClamped(20, 0);
    }
    void TearDown() override
    {
        EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
        presenter.reset();
        gl.Restore();
        VarsManager::resetAllVars();
    }

    // A full-viewport quad whose normals are n; returns the centre pixel's
    // red channel.
    float DrawWithNormal(double nx, double ny, double nz)
    {
        const float quad[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        float normals[12];
        for (int i = 0; i < 4; ++i) {
            normals[3 * i] = (float)nx;
            normals[3 * i + 1] = (float)ny;
            normals[3 * i + 2] = (float)nz;
        }
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glVertexPointer(3, GL_FLOAT, 0, quad);
        gl->glNormalPointer(GL_FLOAT, 0, normals);
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        uint8_t p[4] = {0, 0, 0, 0};
        gl->glReadPixels(gltest::EglContext::kWidth / 2, gltest::EglContext::kHeight / 2, 1, 1, GL_RGBA,
                         GL_UNSIGNED_BYTE, p);
        return p[0] / 255.0f;
    }

    gltest::LogCollector log;
    scenegltest::CurrentGl gl;
    CKXCamera camera;
    CAIManager ai;
    std::unique_ptr<CAnimationManager> presenter;
    M3DXMatrix matrix;
};

TEST_F(LightsOnGl, SurfaceFacingTheLiveLightIsLit)
{
    presenter->BeginLightsForPlayers(&matrix);
    presenter->SetupMaterial(presenter->choosePlayerAmbient(), 19, 20, 21);
    // Light 0 of live play: -159 degrees, tilted by -45 degrees; GL gets the
    // direction towards the light.
    const double ax = -159 * kPi / 180, tilt = -45 * kPi / 180;
    const double hx = std::cos(ax), hz = std::sin(ax);
    // h turned by the tilt about (-hz, 0, hx): h cos t + (k x h) sin t.
    const double rx = hx * std::cos(tilt), ry = std::sin(tilt), rz = hz * std::cos(tilt);
    const float ambient = 20.0f / 255;
    const float diffuse = 100.0f / 255;
    // global ambient 0.2 and the light's ambient 1 on the material ambient,
    // plus the full diffuse part when facing the light.
    EXPECT_NEAR(ambient * 1.2f + diffuse, DrawWithNormal(-rx, -ry, -rz), 0.02f);
    EXPECT_NEAR(ambient * 1.2f, DrawWithNormal(rx, ry, rz), 0.02f);
    presenter->EndLightsForPlayers();
}

TEST_F(LightsOnGl, LightingOffDrawsTheCurrentColour)
{
    VarsManager::setVarClamped(15, 0);
    presenter->BeginLightsForOthers(nullptr, &matrix);
    gl->glColor4f(0.75f, 0.5f, 0.25f, 1.0f);
    EXPECT_NEAR(0.75f, DrawWithNormal(0, 0, 1), 0.01f);
    presenter->EndLightsForOthers(nullptr);
}

}  // namespace
