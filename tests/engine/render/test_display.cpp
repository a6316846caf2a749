// Screen description and the 3D view set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/m3d/GL3DCamera.h"
#include "engine/render/Display.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OpenGLES20Context.h"
#include "tests/engine/render/EglFixture.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

TEST(Display, ModesAndAspectClasses)
{
    // Four exact portrait sizes have modes 0 to 3 and the rest get 4. The aspect class goes with
    // height / width: 480x720 at 1.5 is class 0, 500x700 at 1.4 is class 1, 768x1000 at about 1.30
    // is class 2. The 0x0 row must not fail on the division.
    struct Case {
        int width, height, mode, aspect;
    } cases[] = {
        {480, 854, 0, 0},  {854, 480, 4, 2},  {320, 480, 1, 0}, {640, 960, 2, 0},
        {768, 1024, 3, 1}, {480, 640, 4, 1},  {768, 1000, 4, 2}, {480, 720, 4, 0},  {500, 700, 4, 1},
        {100, 150, 4, 0},  {1, 1, 4, 2},      {0, 0, 4, 2},
    };
    for (const Case& c : cases) {
        CDisplay display;
        // Set to values other than 1 so that the checks below prove that ResetScreen puts both
        // scales back.
        SCALE_LEVEL_X = 2.0f;
        SCALE_LEVEL_BG_Y = 3.0f;
        display.ResetScreen(c.width, c.height);
        EXPECT_EQ(c.mode, display.GetDisplayMode()) << c.width << "x" << c.height;
        EXPECT_EQ(c.aspect, display.GetAspectRatio()) << c.width << "x" << c.height;
        EXPECT_EQ(c.width, display.GetWidth());
        EXPECT_EQ(1.0f, SCALE_LEVEL_X);
        EXPECT_EQ(1.0f, SCALE_LEVEL_BG_Y);
        EXPECT_EQ(c.mode, display.UpdateOrientation());
    }
}

TEST(Display, ConstructionReadsTheScreenGlobals)
{
    g_screenWidth = 320;
    g_screenHeight = 480;
    CDisplay display;
    EXPECT_EQ(1, display.GetDisplayMode());
    EXPECT_EQ(1, display.GetOrientation());
    EXPECT_EQ(1, display.InitializeScreen());
    EXPECT_EQ(7, display.UpdateScreen(7));
    // The globals outlive this test, so they are left at 480x854 for the tests that follow.
    g_screenWidth = 480;
    g_screenHeight = 854;
}

class Renderer : public ::testing::Test {
protected:
    // The renderer draws through this global pointer. It is cleared in TearDown, which runs before
    // the fixture's context is destroyed.
    void SetUp() override { g_pGL = &m_gl; }
    void TearDown() override { g_pGL = nullptr; }

    gltest::GlRecorder m_recorder{gltest::GlRecorder::Fake};
    gltest::LogCollector m_log;
    OpenGLES20Context m_gl;
    GlRenderer m_renderer;
};

TEST_F(Renderer, InitSetsTheFixedStateOfTheViews)
{
    // The state is disturbed first: lighting on, one extra modelview matrix, a shifted projection
    // left current. Init must undo the first and the last, but keep the pushed matrix.
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glPushMatrix();
    m_gl.glMatrixMode(GL_PROJECTION);
    m_gl.glTranslatef(1, 0, 0);
    m_recorder.Clear();
    EXPECT_EQ(1, m_renderer.Init(static_cast<CGame*>(nullptr), nullptr));

    EXPECT_EQ((std::vector<std::string>{"Disable", "Enable", "Viewport", "Disable"}), m_recorder.Calls())
        << "depth test off, culling on, viewport, blending off";
    EXPECT_FALSE(m_gl.getState().isLighting());
    // Element 12 is the x translation and would still be 1 if the projection had not been reset.
    EXPECT_EQ(0.0f, m_gl.getMatrixStack().getProjectionMatrix()[12]) << "identity projection";
    EXPECT_EQ(2, m_gl.getMatrixStack().getModelViewDepth()) << "the pushes and pops balance";
    // The projection stack was never pushed, so a current depth of 2 can belong to the modelview
    // stack alone.
    EXPECT_EQ(2, m_gl.getMatrixStack().getCurrentDepth()) << "modelview is current";
    // The ES 2.0 layer shades smoothly as asked and only reports the
    // perspective hint.
    EXPECT_EQ((std::vector<std::string>{"ERROR: Unknown hint model3152"}), m_log.All());

    m_recorder.Clear();
    EXPECT_EQ(1, m_renderer.InvertAspect(static_cast<CGame*>(nullptr), nullptr));
    // As many GL calls as Init made, though their names are not compared here.
    EXPECT_EQ(4u, m_recorder.Calls().size());
    m_renderer.BackFaceCulling(false);
    EXPECT_EQ("Disable", m_recorder.Calls().back());
}

TEST_F(Renderer, BeginRenderAppliesTheCameraAndSwitchesTexturingAndDepthOn)
{
    GL3DCamera camera(false);
    camera.Init(static_cast<CGame*>(nullptr), false);
    m_renderer.SetCamera(&camera);
    m_gl.glTranslatef(5, 5, 5);
    m_recorder.Clear();
    m_renderer.BeginRender();
    EXPECT_EQ((std::vector<std::string>{"Enable"}), m_recorder.Calls()) << "GL_DEPTH_TEST";
    EXPECT_EQ(1, m_gl.getState().getUniform(15)->getIntValue()) << "texturing on unit 0";
    const float* projection = m_gl.getMatrixStack().getProjectionMatrix();
    // In a perspective matrix element 11 is -1, which makes clip w the negated eye z. The identity
    // has 0 there.
    EXPECT_EQ(-1.0f, projection[11]) << "the camera loaded a perspective projection";
    m_renderer.EndRender();
    m_renderer.SwapBuffers();
    EXPECT_EQ(1, m_renderer.Free());
}

}  // namespace
