// The presenter's visibility pass: the in-view test against the engine
// camera, the distance order of the 22 players, the face budget and the
// level-of-detail rules, the in-view bytes of ball, corner flags and nets,
// and the projection of the officials.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

using PersonView = CAnimationManager::PersonView;

// A body of the given face count: one frame holding one mesh.
std::unique_ptr<CM3DXSkinMesh> MakeBody(int faces)
{
    auto body = std::make_unique<CM3DXSkinMesh>();
    body->m_pFrameRoot = new M3DXFrame();
    auto* c = new M3DXMeshContainer{nullptr, nullptr, new CM3DXMesh(), nullptr};
    c->pMesh->m_nFaceCount = faces;
    body->m_pFrameRoot->pMeshContainer = c;
    return body;
}

// A match with both teams, the ball, the officials and the two cameras:
// the engine camera 1,500 units up and 9,000 units back from the centre
// spot, looking at it, and the 3D device's view from the same place.
class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        presenter->m_pFootBall = &ball;
        presenter->m_pKXCamera = &kx;
        presenter->m_pDevice3D = &dev;
        presenter->m_pViewCamera = &camera;
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 11; ++s) {
                CPlayer* p = tm->GetTeam(t)->GetPlayer(s);
                p->m_nControl = 2;
                p->m_pInput = nullptr;
                p->m_Action.m_nAction = 0;
                presenter->m_pPlayerTable[t * 11 + s] = p;
            }
        // Everybody in a row across the view, 300 units apart in depth.
        for (int i = 0; i < 22; ++i)
            Put(i, (i % 5 - 2) * 200, -3000 + 300 * i);
        tm->m_ShareStatus.m_eMatchState = MATCH_STATE_NORMAL;
        tm->m_ShareStatus.m_pBallOwner = nullptr;
        tm->m_ShareStatus.m_pBallReceiver[0] = tm->m_ShareStatus.m_pBallReceiver[1] = nullptr;
        kx.SetCameraMode(1);
        LookFrom(0, 1500, 9000, 0, 0, 0);
        ball.m_RenderPos = M3DXVector3(0, 20, 0);
    }
    void TearDown() override
    {
        for (CM3DXSkinMesh*& m : presenter->m_pPlayerMesh)
            m = nullptr;
        VarsManager::resetAllVars();
    }
    // Both cameras at eye looking at target (render units).
    void LookFrom(int ex, int ey, int ez, int tx, int ty, int tz)
    {
        camera.Init((CGame*)nullptr, false);
        camera.SetLookAt(GLTvec3D{ex * 16, ey * 16, ez * 16}, GLTvec3D{tx * 16, ty * 16, tz * 16});
        camera.ApplyTransform();
        M3DXMatrix view;
        view.CameraLookAtRH(M3DXVector3f(ex / 4096.0f, ey / 4096.0f, ez / 4096.0f),
                            M3DXVector3f(tx / 4096.0f, ty / 4096.0f, tz / 4096.0f), M3DXVector3f(0, 1, 0));
        dev.SetTransform(M3DTS_VIEW, &view);
        kx.m_vEye.x = ex;
        kx.m_vEye.y = ey;
        kx.m_vEye.z = ez;
        kx.m_vLookAt.x = tx;
        kx.m_vLookAt.y = ty;
        kx.m_vLookAt.z = tz;
    }
    CPlayer* P(int slot) { return presenter->m_pPlayerTable[slot]; }
    void Put(int slot, int x, int z, int y = 0) { P(slot)->m_Action.m_vRenderPos = M3DXVector3(x, y, z); }
    const PersonView& View(int slot) { return presenter->m_PlayerView[slot]; }
    void SetBodies(int f0, int f1, int f2, int f3, int f4)
    {
        const int f[5] = {f0, f1, f2, f3, f4};
        for (int k = 0; k < 5; ++k) {
            bodies[k] = MakeBody(f[k]);
            presenter->m_pPlayerMesh[k] = bodies[k].get();
        }
    }
    int CountLod(int lod)
    {
        int n = 0;
        for (const PersonView& v : presenter->m_PlayerView)
            n += v.m_nLOD == lod;
        return n;
    }
    int CountVisible()
    {
        int n = 0;
        for (const PersonView& v : presenter->m_PlayerView)
            n += v.m_bVisible == 1;
        return n;
    }

    CFootBall ball;
    CKXCamera kx;
    CM3DDevice2 dev{nullptr};
    GL3DCamera camera;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CM3DXSkinMesh> bodies[5];
};

TEST(PlayerScale, FromHeightAndTheTwoFormulas)
{
    VarsManager::createAllVars();
    EXPECT_NEAR(1.2837f, CAnimationManager::GetPlayerScaleFromHeight(181), 0.0001f);
    EXPECT_NEAR(1.41f / 1.41f, CAnimationManager::GetPlayerScaleFromHeight(141), 1e-6f);
    VarsManager::setVarClamped(55, 50);  // "GLOBAL_FACTOR"
    EXPECT_NEAR(0.5f * 1.81f / 1.41f, CAnimationManager::GetPlayerScaleFromHeight(181), 1e-5f);
    VarsManager::setVarClamped(58, 0);  // "NEW_FORMULA" off: one scale for everybody
    EXPECT_FLOAT_EQ(0.5f * 1.28564453125f, CAnimationManager::GetPlayerScaleFromHeight(150));
    EXPECT_FLOAT_EQ(0.5f * 1.28564453125f, CAnimationManager::GetPlayerScaleFromHeight(210));
    VarsManager::resetAllVars();
}

TEST(FaceBudget, SplitsTheVisiblePlayersOverThreeLevels)
{
    struct Case {
        int faces[5];
        int visible, budget;
        int a1, a2, a3;
    } cases[] = {
        {{0, 100, 200, 400, 800}, 10, 3000, 0, 5, 5},    // 5 x 400 + 5 x 200 = 3,000
        {{0, 100, 200, 400, 800}, 10, 4000, 0, 0, 10},   // everybody fits at LOD 3
        {{0, 100, 200, 400, 800}, 22, 3000, 16, 5, 1},   // one LOD 3 stays, then LOD 2 gives way
        {{0, 100, 200, 400, 800}, 22, 0, 21, 0, 1},      // nothing fits: all but one at LOD 1
        {{0, 100, 200, 400, 800}, 1, 0, 0, 0, 1},        // the last LOD 3 player is never moved
        {{0, 100, 200, 400, 800}, 0, 0, 0, 0, 0},
        {{0, 0, 0, 0, 0}, 22, 0, 0, 0, 22},              // bodies without faces cost nothing
    };
    for (const Case& c : cases) {
        int a1 = -1, a2 = -1, a3 = -1;
        CAnimationManager::SplitFaceBudget(c.faces, c.visible, c.budget, &a1, &a2, &a3);
        EXPECT_EQ(c.a1, a1) << c.visible << " " << c.budget;
        EXPECT_EQ(c.a2, a2) << c.visible << " " << c.budget;
        EXPECT_EQ(c.a3, a3) << c.visible << " " << c.budget;
    }
}

TEST_F(VisibilityTest, InViewTestAgainstTheCameraView)
{
    struct Case {
        M3DXVector3 p;
        int inView;
    } cases[] = {
        {M3DXVector3(0, 0, 0), 1},          // the look-at point
        {M3DXVector3(0, 1500, 9500), 0},    // just behind the eye: outside the side planes
        {M3DXVector3(0, 1500, 12000), 0},   // far behind the eye: before the near limit
        {M3DXVector3(40000, 0, 0), 0},      // far to the right
        {M3DXVector3(-40000, 0, 0), 0},     // far to the left
        {M3DXVector3(0, 30000, 0), 0},      // far above
        {M3DXVector3(0, 0, -200000), 0},    // beyond the far plane
        {M3DXVector3(1000, 0, -3000), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inView, presenter->IsPointInView(c.p)) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(0, CAnimationManager::IsPointInView(nullptr, M3DXVector3(0, 0, 0)));
}

TEST_F(VisibilityTest, DistanceOrderPutsPlayersWhoTakeNoPartLast)
{
    P(3)->m_nControl = 0;
    // A stale projection of the benched player stays as it was.
    presenter->m_PlayerView[3].m_vProjected = M3DXVector3(7, 8, 9);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, View(3).m_bVisible);
    EXPECT_EQ(9, View(3).m_vProjected.z);
    EXPECT_EQ(21, CountVisible());
    const auto& recs = presenter->m_SortedPlayers;
    EXPECT_EQ(3, recs[21].m_nSlot);
    EXPECT_EQ(CAnimationManager::kFarDistance, recs[21].m_nDistance);
    for (int i = 1; i < 22; ++i)
        EXPECT_LE(recs[i - 1].m_nDistance, recs[i].m_nDistance) << i;
    // Each slot appears once.
    std::vector<int> seen(22, 0);
    for (const auto& r : recs)
        ++seen[r.m_nSlot];
    for (int n : seen)
        EXPECT_EQ(1, n);
    EXPECT_EQ(1, View(3).m_nLOD);
    // With the distance culling option the far record's player gets LOD 0.
    presenter->m_bDistanceCulling = 1;
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, View(3).m_nLOD);
}

TEST_F(VisibilityTest, OpenPlayMeasuresFromTheBallAndTheEyeOtherwise)
{
    ball.m_RenderPos = M3DXVector3(-400, 20, -3100);
    presenter->SortAllPlayerWithDistance(0);
    // Open play with the live camera: from the ball (player 0 stands at (-400, 0, -3000)).
    EXPECT_EQ(0, presenter->m_SortedPlayers[0].m_nSlot);
    EXPECT_EQ(M3DXVector3(0, -20, 100).Length(), presenter->m_SortedPlayers[0].m_nDistance);

    // A kick-off: from the ball too, whatever the camera mode.
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_KICK_OFF;
    kx.SetCameraMode(6);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, presenter->m_SortedPlayers[0].m_nSlot);

    // Another state: from the eye at (0, 1500, 9000), ignoring the eye's height.
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_THROW_IN;
    presenter->SortAllPlayerWithDistance(0);
    const int nearest = presenter->m_SortedPlayers[0].m_nSlot;
    const M3DXVector3& r = P(nearest)->m_Action.m_vRenderPos;
    EXPECT_EQ(M3DXVector3(-r.x, 0, 9000 - r.z).Length(), presenter->m_SortedPlayers[0].m_nDistance);
    EXPECT_GT(r.z, 2000);

    // A replay: from the look-at point.
    presenter->SortAllPlayerWithDistance(1);
    const int fromLookAt = presenter->m_SortedPlayers[0].m_nSlot;
    const M3DXVector3& q = P(fromLookAt)->m_Action.m_vRenderPos;
    EXPECT_EQ(M3DXVector3(q.x, 0, q.z).Length(), presenter->m_SortedPlayers[0].m_nDistance);
}

TEST_F(VisibilityTest, TrainingKindsHideTeamOnesSecondPlayer)
{
    for (int ai : {0, 1, 4, 5, 7, 8, 9}) {
        device->m_NewMatchInfo.m_nAIType = ai;
        presenter->SortAllPlayerWithDistance(0);
        const bool training = ai == 5 || ai >= 7;
        EXPECT_EQ(training ? 0 : 1, View(12).m_bVisible) << ai;
        EXPECT_EQ(1, View(11).m_bVisible) << ai;
        EXPECT_EQ(1, View(1).m_bVisible) << ai;
        if (training) {
            EXPECT_EQ(CAnimationManager::kFarDistance, presenter->m_SortedPlayers[21].m_nDistance);
        }
    }
}

TEST_F(VisibilityTest, WalkOutShowsNobodyUntilStepSeventeen)
{
    SetBodies(0, 100, 200, 400, 800);
    VarsManager::setVarClamped(461, 0);  // the walk-out ignores the budget
    LookFrom(0, 300, 3000, 0, 0, 0);
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_ENTRANCE;
    kx.SetCameraMode(20);
    tm->m_nEntranceCameraStep = 16;
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, CountVisible());
    tm->m_nEntranceCameraStep = 17;
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_GT(CountVisible(), 10);
    // Nothing is reduced during the walk-out, and the near ones get LOD 4.
    int close = 0;
    for (const auto& rec : presenter->m_SortedPlayers) {
        const int lod = View(rec.m_nSlot).m_nLOD;
        if (rec.m_nDistance == CAnimationManager::kFarDistance) {
            EXPECT_EQ(1, lod) << rec.m_nSlot;
        } else if (rec.m_nDistance < 2000) {
            EXPECT_EQ(4, lod) << rec.m_nSlot;
            ++close;
        } else {
            EXPECT_EQ(3, lod) << rec.m_nSlot;
        }
    }
    EXPECT_GT(close, 0);
}

TEST_F(VisibilityTest, ReplayCountsAnUpperBodyInViewAsInView)
{
    // A flat camera 800 units up: a player close in front has his feet
    // under the picture and his head in it.
    LookFrom(0, 800, 6000, 0, 800, 0);
    int z = 0;
    for (int cand = 5900; cand > 0; cand -= 10)
        if (!presenter->IsPointInView(M3DXVector3(0, 0, cand)) && presenter->IsPointInView(M3DXVector3(0, 240, cand))) {
            z = cand;
            break;
        }
    ASSERT_NE(0, z);
    for (int i = 0; i < 22; ++i)
        Put(i, 0, -100000);
    Put(5, 0, z);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, View(5).m_bVisible);
    presenter->SortAllPlayerWithDistance(1);
    EXPECT_EQ(1, View(5).m_bVisible);
}

TEST_F(VisibilityTest, BudgetAndOpenPlayRaisesTheControlledPlayer)
{
    SetBodies(0, 100, 200, 400, 800);
    VarsManager::setVarClamped(461, 3000);
    // Ten players in view, the others far behind the eye.
    for (int i = 10; i < 22; ++i)
        Put(i, 0, 20000);
    presenter->SortAllPlayerWithDistance(0);
    ASSERT_EQ(10, CountVisible());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(bodies[k]->GetFaceCount(bodies[k]->m_pFrameRoot), presenter->m_nbFaces[k]);
    // Budget 3,000 with faces (100, 200, 400): five at LOD 3, five at LOD 2.
    EXPECT_EQ(5, CountLod(3));
    EXPECT_EQ(5, CountLod(2));
    EXPECT_EQ(12, CountLod(1));

    // The user's player, the farthest from the ball, is served first.
    CInput pad(nullptr, 0, 0, 0);
    P(0)->m_pInput = &pad;
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(3, View(0).m_nLOD);
    EXPECT_EQ(5, CountLod(3));
    EXPECT_EQ(5, CountLod(2));
    P(0)->m_pInput = nullptr;

    // The ball owner and the ball receivers likewise; a player met twice
    // who already has LOD 3 takes one place only.
    tm->m_ShareStatus.m_pBallOwner = P(1);
    tm->m_ShareStatus.m_pBallReceiver[0] = P(2);
    tm->m_ShareStatus.m_pBallReceiver[1] = P(1);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(3, View(1).m_nLOD);
    EXPECT_EQ(3, View(2).m_nLOD);
    EXPECT_EQ(5, CountLod(3));
    EXPECT_EQ(5, CountLod(2));
    tm->m_ShareStatus.m_pBallReceiver[1] = nullptr;
    // Without a budget the receivers are not raised.
    VarsManager::setVarClamped(461, 0);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(3, View(1).m_nLOD);
    EXPECT_EQ(1, CountLod(3));
    EXPECT_EQ(1, View(2).m_nLOD);
}

TEST_F(VisibilityTest, CloseUpRulesOfTheCameraModes)
{
    SetBodies(0, 100, 200, 400, 800);
    VarsManager::setVarClamped(461, 5000);
    // Open play with a non-live camera: the two nearest at LOD 4.
    kx.SetCameraMode(3);
    presenter->SortAllPlayerWithDistance(0);
    const int n1 = presenter->m_SortedPlayers[0].m_nSlot, n2 = presenter->m_SortedPlayers[1].m_nSlot;
    EXPECT_EQ(4, View(n1).m_nLOD);
    EXPECT_EQ(4, View(n2).m_nLOD);
    EXPECT_EQ(0, CountLod(3));  // no LOD 3 share left in this rule
    EXPECT_EQ(20, CountLod(2));

    // A set-piece camera: only the nearest at LOD 4.
    for (int mode : {4, 5, 18, 19, 20, 24, 26, 28}) {
        kx.SetCameraMode(mode);
        presenter->SortAllPlayerWithDistance(0);
        EXPECT_EQ(4, View(presenter->m_SortedPlayers[0].m_nSlot).m_nLOD) << mode;
        EXPECT_EQ(1, CountLod(4)) << mode;
    }

    // The close rule (a replay): LOD 4 inside 2,000 of view depth, else 3;
    // everybody else within 2,000 at least 3.
    kx.SetCameraMode(11);
    Put(0, 0, 7600);  // 1,400 in front of the eye
    presenter->SortAllPlayerWithDistance(1);
    for (int i = 0; i < 22; ++i) {
        if (View(i).m_vProjected.z <= 2000) {
            EXPECT_GE(View(i).m_nLOD, 3) << i;
        }
    }
    const int r1 = presenter->m_SortedPlayers[0].m_nSlot;
    EXPECT_EQ(View(r1).m_vProjected.z > 2000 ? 3 : 4, View(r1).m_nLOD);
}

TEST_F(VisibilityTest, BallCornerFlagsAndNets)
{
    presenter->m_GoalRefPoints[0] = M3DXVector3(8000, 640, -640);
    presenter->m_GoalRefPoints[1] = M3DXVector3(8000, 0, 640);
    presenter->m_GoalRefPoints[2] = M3DXVector3(-8448, 0, -5000);
    presenter->m_GoalRefPoints[3] = M3DXVector3(8000, 0, -5000);
    // Look at the left corners from the left touch line.
    LookFrom(-8448, 1500, 3000, -8448, 0, -5376);
    ball.m_RenderPos = M3DXVector3(-8000, 0, -5000);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(1, presenter->m_bBallInView);
    EXPECT_EQ(1, presenter->m_bCornerFlagInView[0]);
    EXPECT_EQ(0, presenter->m_bCornerFlagInView[2]);
    EXPECT_EQ(0, presenter->m_bCornerFlagInView[3]);
    EXPECT_EQ(0, presenter->m_NetView[0].m_bInView);
    EXPECT_EQ(0, presenter->m_NetView[1].m_bInView);
    EXPECT_EQ(1, presenter->m_NetView[2].m_bInView);
    EXPECT_EQ(0, presenter->m_NetView[3].m_bInView);
    // Outside the live camera mode the net bytes keep their values.
    kx.SetCameraMode(3);
    LookFrom(8448, 1500, 3000, 8448, 0, -5376);
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(1, presenter->IsPointInView(presenter->m_GoalRefPoints[3]));
    EXPECT_EQ(0, presenter->m_NetView[3].m_bInView);
    EXPECT_EQ(1, presenter->m_NetView[2].m_bInView);
    EXPECT_EQ(1, presenter->m_bCornerFlagInView[3]);
    EXPECT_EQ(0, presenter->m_bCornerFlagInView[0]);
    EXPECT_EQ(0, presenter->m_bBallInView);
}

TEST_F(VisibilityTest, OfficialsAreProjectedByTheDevice)
{
    CReferee* front = tm->GetReferee(REFEREE_TYPE_CHIEF);
    CReferee* behind = tm->GetReferee(REFEREE_TYPE_LINESMAN1);
    front->m_Action.m_vRenderPos = M3DXVector3(0, 0, 0);
    behind->m_Action.m_vRenderPos = M3DXVector3(0, 0, 12000);
    presenter->UpdateRefereeVisibleStatus();
    EXPECT_EQ(1, presenter->m_RefereeView[0].m_bVisible);
    EXPECT_NEAR(9124, presenter->m_RefereeView[0].m_vProjected.z, 5);  // distance to the eye
    EXPECT_EQ(0, presenter->m_RefereeView[1].m_bVisible);
    EXPECT_EQ(16u, presenter->m_RefereeView[1].m_uVisibilityBits);
}

TEST_F(VisibilityTest, MissingPlayersAndBodiesAreSkipped)
{
    presenter->m_pPlayerTable[4] = nullptr;
    presenter->SortAllPlayerWithDistance(0);
    presenter->SortAllPlayerWithDistance(1);
    EXPECT_EQ(0, View(4).m_bVisible);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(0, presenter->m_nbFaces[k]);
    // Without the engine camera nothing is in view.
    presenter->m_pViewCamera = nullptr;
    presenter->SortAllPlayerWithDistance(0);
    EXPECT_EQ(0, CountVisible());
    EXPECT_EQ(nullptr, presenter->GetPlayerView(nullptr));
}

}  // namespace
