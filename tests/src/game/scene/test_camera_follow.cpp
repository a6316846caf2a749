// The broadcast camera over a whole match: the game boots on the sample data
// into a CPU-versus-CPU friendly of the shortest length and plays it to full
// time on a stepped clock (33 ms a frame). After each logic frame the match
// state places the camera as it does before drawing, and the ball is
// projected with the view the 3D device gets and the projection the frame is
// drawn with. In open play, on the live play camera, the ball's point on the
// grass (where its shadow falls) must be inside the picture on at least 95%
// of the frames, and the ball itself on at least 90%: the camera follows the
// ball over the pitch without tilting up after it, so a long kick that climbs
// twenty metres and more leaves through the top of the picture for a second
// or two and comes back down into it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/m3d/GL3DCamera.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/ball/FootBall.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::Projected;
using matchtest::s_now;

TEST(CameraFollow, WholeMatchKeepsTheBallInViewInOpenPlay)
{
    const std::string data = scenegltest::SampleDataDir();
    if (data.empty())
        GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
    ASSERT_TRUE(gltest::EglContext::Ready());
    matchtest::SteppedClockScope clock;

    kickoffscene::KickOffScene scene;
    ASSERT_TRUE(scene.Boot(data, testsupport::MakeTempDir("camera_follow")));
    CGame* game = scene.Game();
    CKXCamera* camera = game->GetKXCamera();
    GL3DCamera* glCamera = game->GetGLCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(glCamera, nullptr);

    int openPlay = 0, inView = 0, groundInView = 0, frames = 0;
    bool fullTime = false;
    int worstX = 0, worstZ = 0;
    // The shortest match with its walk-out, breaks and replays stays far
    // below this many frames.
    for (; frames < 40000 && !fullTime; ++frames) {
        s_now += 33;
        game->Update();
        // The replays move on as they are drawn.
        if (game->GetAIManager() && game->GetAIManager()->m_bReplayPlaying)
            game->Paint();
        for (const std::string& m : game->TakeMatchMoments())
            fullTime = fullTime || m == "fulltime";
        if (game->GetCurrenGameState() != CGameState::GS_MATCH)
            break;
        auto* match = static_cast<CGSMatchPlaying*>(game->GetCurrenState());
        CAIManager* ai = game->GetAIManager();
        if (!match || !ai || !ai->GetTeamManager() || !ai->GetFootBall())
            continue;
        match->UpdateCamera();
        const _TeamShareStatus* s = ai->GetTeamManager()->GetShareStatus();
        if (s->m_eMatchState != MATCH_STATE_NORMAL || camera->GetCameraMode() != CAMERAMODE_PLAY ||
            ai->m_bReplayPlaying)
            continue;
        glCamera->ApplyTransform();
        const float* projection = scene.GL()->getMatrixStack().getProjectionMatrix();
        const M3DXVector3 ball = ai->GetFootBall()->GetPosition();
        const Projected p = matchtest::ProjectPoint(camera->GetViewMatrix(), projection, ball);
        ++openPlay;
        const M3DXVector3 ground(ball.x, 0, ball.z);
        const Projected g = matchtest::ProjectPoint(camera->GetViewMatrix(), projection, ground);
        if (g.inFront && std::fabs(g.x) <= 1.0 && std::fabs(g.y) <= 1.0)
            ++groundInView;
        if (p.inFront && std::fabs(p.x) <= 1.0 && std::fabs(p.y) <= 1.0)
            ++inView;
        else {
            worstX = ball.x;
            worstZ = ball.z;
        }
    }
    if (CAIManager* ai = game->GetAIManager()) {
        const _TeamShareStatus* s = ai->GetTeamManager()->GetShareStatus();
        std::printf("end: state %d placement %d period %d time %d camera %d replay %d phase %d\n", s->m_eMatchState,
                    s->m_ePlacementState, s->m_nPeriod, (int)s->m_uMatchTime, camera->GetCameraMode(), ai->m_bReplayPlaying,
                    static_cast<CGSMatchPlaying*>(game->GetCurrenState())->GetPhase());
    }
    std::printf("camera follow: %d frames, %d in open play, ball in view on %d (%.1f%%), its point on the grass "
                "on %d (%.1f%%)\n",
                frames, openPlay, inView, openPlay ? 100.0 * inView / openPlay : 0.0, groundInView,
                openPlay ? 100.0 * groundInView / openPlay : 0.0);
    EXPECT_TRUE(fullTime) << "the match did not reach full time in " << frames << " frames";
    ASSERT_GT(openPlay, 1000) << "too little open play to judge";
    EXPECT_GE(groundInView * 100, openPlay * 95) << "the ball's point on the grass out of view on "
                                                 << (openPlay - groundInView) << " open-play frames";
    EXPECT_GE(inView * 100, openPlay * 90) << "ball out of view on " << (openPlay - inView)
                                           << " open-play frames, last at (" << worstX << ", " << worstZ << ")";
}

}  // namespace
