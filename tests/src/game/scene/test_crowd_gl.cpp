// The generated crowd tiers and giant screen drawn on the headless ES 2.0
// context: a stand of stadium 0 seen from the pitch shows the crowd in its
// painted colour, and the screen shows its picture with the current score;
// leaving the triangles out of view out of the draw changes no pixel.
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
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/CrowdCulling.h"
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

// Every tier drawn (a stoppage), in several colours, from close views on the
// pitch and in the stands that see little of the crowd and from afar: the
// picture with the triangles out of view left out is the picture of every
// triangle, byte for byte, and the views do leave triangles out.
TEST_F(CrowdOnGl, TrianglesOutOfViewLeftOutChangeNoPixel)
{
    VarsManager::setVarClamped(VAR_MULTIPLE_COLORS, 1);
    struct View {
        M3DXVector3f eye, target;
        const char* name;
    } views[] = {
        {M3DXVector3f(1.2f, 0.25f, 0.0f), M3DXVector3f(3.0f, 0.6f, 0.0f), "stand behind the goal"},
        {M3DXVector3f(0.0f, 0.1f, 1.0f), M3DXVector3f(0.5f, 0.15f, 1.6f), "close, at the side stand"},
        {M3DXVector3f(0.0f, 0.12f, 0.0f), M3DXVector3f(0.3f, 0.12f, 0.1f), "close, along the pitch"},
        {M3DXVector3f(2.0f, 0.5f, 1.5f), M3DXVector3f(2.5f, 1.2f, 2.5f), "up at the corner's upper tiers"},
        {M3DXVector3f(0.0f, 6.0f, 0.0f), M3DXVector3f(0.0f, 0.0f, 0.01f), "the whole stadium from above"},
    };
    int leftOut = 0;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        std::vector<uint8_t> pictures[2];
        for (int cull = 0; cull < 2; ++cull) {
            // The same tiers, groups and phases for both pictures.
            Math::SetPresentationRandomState(12345);
            CPlayGround crowd;
            crowd.SetFiles(&files);
            crowd.SetAudienceStadium(0, 0);
            crowd.SetAudienceLinks(&device, &camera, nullptr);
            crowd.LoadAudienceTiers("stadium\\");
            crowd.BuildAudienceTextures();
            gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            Look(v.eye, v.target);
            crowdcull::SetEnabled(cull != 0);
            crowd.DrawAudience();
            crowdcull::SetEnabled(true);
            EXPECT_EQ(0u, (unsigned)gl->glGetError());
            pictures[cull] = ReadBack(cull ? "crowd_view_cut.png" : "crowd_view_all.png");
            if (!cull)
                continue;
            // The triangles the cut leaves out under this view (the lower
            // tiers under the view itself, which is what they are drawn with).
            float mv[16], proj[16], mvp[16];
            gl->glGetFloatv(GL_MODELVIEW_MATRIX, mv);
            gl->glGetFloatv(GL_PROJECTION_MATRIX, proj);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    mvp[c * 4 + r] = proj[r] * mv[c * 4] + proj[4 + r] * mv[c * 4 + 1] + proj[8 + r] * mv[c * 4 + 2] +
                                     proj[12 + r] * mv[c * 4 + 3];
            for (int t = 0; t < 2; ++t) {
                const CM3DXMesh& mesh = crowd.GetAudienceTierMesh(t);
                std::vector<uint8_t> codes((size_t)mesh.m_nVertexCount);
                crowdcull::ClipCodes(mvp, mesh.m_pVertices, mesh.m_nVertexSize, mesh.m_nVertexCount, codes.data());
                for (int g = 0; g < CPlayGround::kAudienceGroups; ++g) {
                    const int n = crowd.GetAudienceGroupCount(t, g);
                    std::vector<uint16_t> out((size_t)n * 3 + 1);
                    leftOut += n - crowdcull::KeepTrianglesInView(codes.data(), mesh.m_nVertexCount,
                                                                  crowd.GetAudienceGroupIndices(t, g), n,
                                                                  out.data());
                }
            }
        }
        int covered = 0, differ = 0;
        for (size_t i = 0; i < pictures[0].size(); i += 4) {
            if (pictures[0][i] > 8 || pictures[0][i + 1] > 8 || pictures[0][i + 2] > 8)
                ++covered;
            if (std::memcmp(&pictures[0][i], &pictures[1][i], 4) != 0)
                ++differ;
        }
        EXPECT_GT(covered, 0);
        EXPECT_EQ(0, differ);
    }
    EXPECT_GT(leftOut, 0);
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
