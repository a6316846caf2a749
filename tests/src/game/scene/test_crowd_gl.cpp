// The generated crowd tiers and giant screen drawn on the headless ES 2.0
// context: a stand of stadium 0 seen from the pitch shows the crowd in its
// painted colour, and the screen shows its picture with the current score.
// The pictures are kept under the test scratch folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/PlayGroundTestUtil.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

class CrowdOnGl : public scenegltest::SampleGlTest {
protected:
    using DeviceFiles = playgroundtest::DeviceFiles;

    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
        gl->glViewport(0, 0, kW, kH);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glDisable(GL_BLEND);
        gl->glDisable(GL_LIGHTING);
        gl->glEnable(GL_DEPTH_TEST);
        tm = std::make_unique<CTeamManager>();
        camera.m_pTeamManager = tm.get();
        tm->m_ShareStatus.m_eMatchState = 2;  // a stoppage: every tier and the screens
        pg.SetFiles(&files);
        pg.SetAudienceStadium(0, 0);
        pg.SetAudienceLinks(&device, &camera, nullptr);
    }
    void TearDown() override
    {
        camera.m_pTeamManager = nullptr;
        SampleGlTest::TearDown();
    }

    void Look(M3DXVector3f eye, M3DXVector3f target)
    {
        M3DXMatrix projection;
        projection.PerspectiveFovRH(0.9f, (float)kW / (float)kH, 0.01f, 20.0f);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixf(projection.m);
        M3DXMatrix view;
        view.CameraLookAtRH(eye, target, M3DXVector3f(0.0f, 1.0f, 0.0f));
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadMatrixf(view.m);
    }

    std::vector<uint8_t> ReadBack(const char* file)
    {
        std::vector<uint8_t> rgba((size_t)kW * kH * 4);
        gl->glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const char* tmp = std::getenv("TOLVANE_TEST_TMP");
        if (tmp && tmp[0])
            testpng::WritePng(std::string(tmp) + "/" + file, rgba, kW, kH, 4, true);
        return rgba;
    }

    static constexpr int kW = gltest::EglContext::kWidth;
    static constexpr int kH = gltest::EglContext::kHeight;
    CM3DDevice2 device{nullptr};
    DeviceFiles files{&device};
    CKXCamera camera;
    std::unique_ptr<CTeamManager> tm;
    CPlayGround pg;
};

TEST_F(CrowdOnGl, StandBehindTheGoalShowsTheCrowdInItsColour)
{
    VarsManager::setVarClamped(VAR_MULTIPLE_COLORS, 0);
    pg.LoadAudienceTiers("stadium\\");
    pg.BuildAudienceTextures();
    ASSERT_NE(nullptr, pg.GetAudienceTexture(0));
    // From the pitch, looking at the stand behind the +x goal.
    Look(M3DXVector3f(1.2f, 0.25f, 0.0f), M3DXVector3f(3.0f, 0.6f, 0.0f));
    pg.DrawAudience();
    EXPECT_EQ(0u, (unsigned)gl->glGetError());
    const std::vector<uint8_t> rgba = ReadBack("crowd_stand.png");
    int covered = 0;
    int shirts = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (r > 8 || g > 8 || b > 8)
            ++covered;
        if (r > 120 && g < 60 && b < 60)  // the crowd colour (22, 1, 1) and its ramp
            ++shirts;
    }
    EXPECT_GT(covered, kW * kH / 5);
    EXPECT_GT(shirts, 200);
}

TEST_F(CrowdOnGl, GiantScreenShowsItsPicture)
{
    pg.SetGiantScreenTeams("HOM", "AWY", 3, 40);
    pg.LoadGiantScreen();
    ASSERT_NE(nullptr, pg.GetGiantScreenTexture());
    tm->GetTeam(0)->m_iGoals = 3;
    tm->GetTeam(1)->m_iGoals = 12;
    tm->m_ShareStatus.m_uMatchTime = 59800;
    tm->m_ShareStatus.m_nPeriod = 1;
    // Facing the screen at the -x end (turned a quarter towards the pitch).
    Look(M3DXVector3f(-1.0f, 2.7f, 0.0f), M3DXVector3f(-4.4f, 2.75f, 0.0f));
    pg.DrawGiantScreen();
    EXPECT_EQ(0u, (unsigned)gl->glGetError());
    const std::vector<uint8_t> rgba = ReadBack("giant_screen.png");
    int lit = 0;
    int glyph = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (r > 8 || g > 8 || b > 8)
            ++lit;
        if (r > 180 && g > 160 && b < 140)  // the yellow digits
            ++glyph;
    }
    EXPECT_GT(lit, 2000);
    EXPECT_GT(glyph, 20);
}

}  // namespace
