// The ball, its shadow and landing cross, the goal nets, the corner and
// tournament flags, the flashes, the free-kick circle, the offside line and
// a slide trace drawn on the headless ES 2.0 context without a GL error.
// With the generated sample data the real meshes, clips and textures are
// drawn; without it the prepared lists and the nets still are.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

class PropsOnGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        const char* dir = std::getenv("TOLVANE_DATA_DIR");
        struct stat st;
        haveData = dir && stat((std::string(dir) + "/res.pak").c_str(), &st) == 0;
        if (haveData) {
            InitPathRoots();
            haveData = res.Open("res.pak") == 1;
            if (haveData) {
                mgr.AddResFile(&res, 1);
                SetGameResourceManager(&mgr);
            }
        }
        gltest::UseSourceShaders();
        presentertest::MakeMatch(ball, device, tm, presenter);
        scenegltest::ClearFrame(gl.Make());
        device3D = std::make_unique<CM3DDevice2>(nullptr);
        presenter->m_pDevice3D = device3D.get();
        presenter->m_pFootBall = &ball;
        presenter->SetHost(&host);
    }
    void TearDown() override
    {
        EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
        presenter.reset();
        gl.Restore();
        SetGameResourceManager(nullptr);
        VarsManager::resetAllVars();
    }

    bool haveData = false;
    CResFile res;
    CResourceManager mgr;
    gltest::LogCollector log;
    scenegltest::CurrentGl gl;
    presentertest::RecordingHost host;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CM3DDevice2> device3D;
};

TEST_F(PropsOnGl, BallNetsFlagsAndMarkersDrawWithoutGlError)
{
    CAnimationManager& am = *presenter;
    // The props' lists, textures, flag and trace meshes, and the nets.
    am.LoadShadowsAndProps(nullptr);
    am.Initialize4(device3D.get());
    am.PrepareGoalNets();
    if (haveData) {
        EXPECT_NE(nullptr, am.m_pCornerFlagSkin);
        EXPECT_NE(nullptr, am.m_pCornerFlagMesh);
        EXPECT_GT(am.m_nCornerFlagPeriod, 0);
        EXPECT_NE(nullptr, am.m_pTraceMesh);
        EXPECT_GT(am.m_nTracePeriod, 0);
        CMatchAssetFileLoader files;
        am.m_pBallMesh[1] = files.LoadMesh("football_360_01-05.mesh", device3D.get(), nullptr);
        // The tournament flags as a world cup in stadium 1 builds them.
        am.m_pWorldCupFlagController = std::make_unique<CM3DXAnimationController>();
        am.m_pWorldCupFlagSet = files.LoadAnimation(am.m_pWorldCupFlagController.get(), "TeamFlag.anim");
        ASSERT_NE(nullptr, am.m_pWorldCupFlagSet);
        am.m_nWorldCupFlagPeriod = am.m_pWorldCupFlagSet->GetPeriod();
        am.m_pWorldCupFlagMesh = files.LoadSkinMesh("TeamFlag.smesh", device3D.get(), nullptr);
        ASSERT_NE(nullptr, am.m_pWorldCupFlagMesh);
        am.m_pWorldCupFlagMesh->SetupAnimationControllers(am.m_pWorldCupFlagController.get());
        for (int k = 0; k < CAnimationManager::kWorldCupFlagTextures; ++k) {
            am.m_pWorldCupFlagTextures[k] = files.LoadTexture("worldcup.gtx", 0x2703, 0x2601, MIPMAP_GL);
            ASSERT_NE(nullptr, am.m_pWorldCupFlagTextures[k]);
            am.m_WorldCupFlagPos[k] = M3DXVector3(-8000 + 550 * k, 8100, 10500);
        }
        am.m_bWorldCupFlagsOn = 1;
    }

    // The scene: a long pass in the air, a walk-out with flashes, a free kick
    // with a wall, an offside line, a slide.
    ball.m_RenderPos = M3DXVector3(100, 40, -200);
    ball.m_Status.m_State = FOOTBALL_STATE_LONG_PASS;
    ball.m_TargetPos = M3DXVector3(32000, 0, 16000);
    tm->m_ShareStatus.m_eMatchState = 15;
    tm->m_ShareStatus.m_nWallCount = 3;
    VarsManager::setVarClamped(CAnimationManager::kVarFlashLights, 1);
    for (int8_t& v : am.m_bCornerFlagInView)
        v = 1;
    CPlayer* slider = &tm->m_Team[0].m_Players[4];
    am.m_pPlayerTable[4] = slider;
    slider->m_Action.m_nAction = CAnimationManager::kSlideActionRight;
    slider->m_Action.m_nActionTime = 3000;
    am.m_PlayerView[4].m_bVisible = 1;
    am.EnableFreeKickCircle(M3DXVector3(0, 0, 0));

    M3DXMatrix m;
    int8_t flag = 1;
    for (int frame = 0; frame < 3; ++frame) {
        am.BeginShadowPass();
        am.DrawFootBallShadow(&m, 2600);
        am.DrawFootball(&flag, &m);
        am.BeginBlendedPass();
        am.RenderGoalInMatch();
        am.RenderCornerFlag();
        am.DrawFootBallDest();
        am.RenderFlashLight();
        am.RenderFreeKickCircle();
        am.RenderWorldCupFlag();
        am.RenderAllSlideTrace();
        am.RenderGoalInReplay();
        EXPECT_EQ(0u, gl->glGetError()) << frame;
    }
    // The offside line of a replayed offside.
    tm->m_ShareStatus.m_eMatchState = 7;
    tm->m_ShareStatus.m_pOffsideCaught = slider;
    am.RenderOffsideLine();
    EXPECT_EQ(0u, gl->glGetError());
    EXPECT_EQ(1, am.m_nSlideTraceCount);
}

}  // namespace
