// Ball, nets and pitch markers: the arrow's turning and texture strip, the
// free-kick circle's segments, alpha and draw calls, the ball shadow's
// opacity, the landing cross's flight kinds and the goal nets' stepping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/Keypad.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

TEST(PropsArrow, TurnsOneStepTheShortWayOrJumps)
{
    struct Case {
        int current, dir8, expected;
    } cases[] = {
        {2, 3, 3},    // two steps away: one step toward it
        {2, 5, 10},   // opposite: jumps
        {0, 7, 15},   // the short way round through 15
        {-1, 4, 8},   // no arrow yet: jumps
        {4, 2, 4},    // already there
        {6, 7, 14},   // one step from the opposite of 6 (which is 14): jumps
        {15, 0, 0},   // one step forward over the wrap
        {8, 0, 0},    // opposite
        {3, 3, 4},    // three steps: one step
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CAnimationManager::TurnArrow(c.current, c.dir8)) << c.current << " -> " << c.dir8;
    // A turn of two steps takes two frames.
    CAnimationManager am;
    am.m_nArrowDirection = 0;
    am.UpdatePlayerArrowCurrentDirection(1);
    EXPECT_EQ(1, am.m_nArrowDirection);
    am.UpdatePlayerArrowCurrentDirection(1);
    EXPECT_EQ(2, am.m_nArrowDirection);
}

TEST(PropsArrow, AngleAndTextureStrip)
{
    EXPECT_EQ(65535, CAnimationManager::ArrowAngle(0));
    EXPECT_EQ(65535 - 16383, CAnimationManager::ArrowAngle(4));
    EXPECT_EQ(65535 - 61439, CAnimationManager::ArrowAngle(15));
    float uv[8];
    // Running: the strip scrolls by a quarter every four frames.
    struct Strip {
        int counter;
        float v0, v1;
    } strips[] = {{0, 1.25f, 1.0f}, {1, 1.0f, 0.75f}, {4, 1.0f, 0.75f}, {5, 0.75f, 0.5f}, {12, 0.5f, 0.25f},
                  {13, 1.25f, 1.0f}};
    for (const Strip& s : strips) {
        CAnimationManager::ArrowTexCoords(true, false, false, s.counter, uv);
        EXPECT_FLOAT_EQ(0.375f, uv[0]);
        EXPECT_FLOAT_EQ(0.1875f, uv[4]);
        EXPECT_FLOAT_EQ(s.v0, uv[1]) << s.counter;
        EXPECT_FLOAT_EQ(s.v1, uv[3]) << s.counter;
        EXPECT_FLOAT_EQ(s.v1, uv[5]) << s.counter;
        EXPECT_FLOAT_EQ(s.v0, uv[7]) << s.counter;
    }
    CAnimationManager::ArrowTexCoords(true, true, false, 0, uv);
    EXPECT_FLOAT_EQ(0.1875f, uv[0]);
    EXPECT_FLOAT_EQ(0.0f, uv[6]);
    // Walking: the focus player's row is a quarter above the others'.
    CAnimationManager::ArrowTexCoords(false, false, true, 7, uv);
    EXPECT_FLOAT_EQ(0.5625f, uv[0]);
    EXPECT_FLOAT_EQ(0.75f, uv[1]);
    EXPECT_FLOAT_EQ(0.5f, uv[3]);
    CAnimationManager::ArrowTexCoords(false, false, false, 7, uv);
    EXPECT_FLOAT_EQ(1.0f, uv[1]);
    EXPECT_FLOAT_EQ(0.75f, uv[3]);
    EXPECT_FLOAT_EQ(0.3828125f, uv[4]);
}

TEST(PropsArrow, AngleFromTheInputFacesTheSameWayAsTheKeys)
{
    // The pad's right key (input angle 16,384) and its up key (input angle
    // 0) turn the arrow as the keys' own directions do (0 and 12).
    const int right = CAnimationManager::ArrowAngleFromDegree(16384);
    EXPECT_TRUE(right == 0 || right == 65535 || right == 1) << right;
    EXPECT_NEAR(CAnimationManager::ArrowAngle(12), CAnimationManager::ArrowAngleFromDegree(0), 2);
    EXPECT_NEAR(CAnimationManager::ArrowAngle(4), CAnimationManager::ArrowAngleFromDegree(32768), 2);
}

TEST(PropsFreeKickCircle, SegmentsAndAlphaOverItsLife)
{
    // Calls 1-16 draw 1, 3, ... 31 segments; calls 17-32 all 32.
    int counter = CAnimationManager::kFreeKickCircleStart;
    for (int call = 1; call <= 32; ++call, counter -= 2) {
        const int n = CAnimationManager::FreeKickCircleSegments(counter);
        EXPECT_EQ(call <= 16 ? 2 * call - 1 : 32, n) << call;
    }
    struct Alpha {
        int counter, alpha;
    } alphas[] = {{64, 65536}, {22, 65536}, {21, 65536}, {20, 62416}, {10, 65536 - (11 * 65536) / 21},
                  {2, 65536 - (19 * 65536) / 21}};
    for (const Alpha& a : alphas)
        EXPECT_EQ(a.alpha, CAnimationManager::FreeKickCircleAlpha(a.counter)) << a.counter;
}

TEST(PropsFreeKickCircle, VerticesArePairsOnThePolygon)
{
    int32_t v[3 * 65];
    uint16_t idx[64];
    ASSERT_EQ(2, CAnimationManager::BuildFreeKickCircle(64, v, idx));
    EXPECT_EQ(22400, v[0]);
    EXPECT_EQ(0, v[2]);
    ASSERT_EQ(64, CAnimationManager::BuildFreeKickCircle(20, v, idx));
    for (int i = 1; i <= 32; ++i) {
        EXPECT_EQ(v[3 * (2 * i - 1)], v[3 * (2 * i)]) << i;
        EXPECT_EQ(v[3 * (2 * i - 1) + 2], v[3 * (2 * i) + 2]) << i;
    }
    // A quarter turn (vertex 8) lies on +z; vertex 32 closes the circle.
    EXPECT_EQ(0, v[3 * 15]);
    EXPECT_EQ(22400, v[3 * 15 + 2]);
    EXPECT_EQ(22400, v[3 * 63]);
    EXPECT_EQ(0, v[3 * 63 + 2]);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(i, idx[i]);
}

class PropsDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, am);
        device3D = std::make_unique<CM3DDevice2>(nullptr);
        am->m_pDevice3D = device3D.get();
        am->m_pFootBall = &ball;
        am->SetHost(&host);
    }
    void TearDown() override { VarsManager::resetAllVars(); }
    int Draws(const std::string& what) const { return gl.Count(what); }

    m3dtest::RecordingGL gl;
    presentertest::RecordingHost host;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> am;
    std::unique_ptr<CM3DDevice2> device3D;
};

TEST_F(PropsDraw, FreeKickCircleRunsThirtyTwoCallsOnlyWithAWall)
{
    // Without a wall: the centre moves, no circle starts.
    tm->m_ShareStatus.m_nWallCount = 0;
    am->EnableFreeKickCircle(M3DXVector3(100, 0, 200));
    EXPECT_EQ(100, am->m_FreeKickCircle.x);
    am->RenderFreeKickCircle();
    EXPECT_EQ(0, Draws("DrawElements"));

    tm->m_ShareStatus.m_nWallCount = 4;
    am->EnableFreeKickCircle(M3DXVector3(4096, 0, 0));
    for (int call = 1; call <= 32; ++call) {
        gl.calls.clear();
        am->RenderFreeKickCircle();
        const int n = call <= 16 ? 2 * call - 1 : 32;
        EXPECT_TRUE(gl.Has("DrawElements(1," + std::to_string(2 * n) + ")")) << call << " " << gl.Joined();
        EXPECT_TRUE(gl.Has("Translatef(1,0,0)"));
    }
    gl.calls.clear();
    am->RenderFreeKickCircle();
    EXPECT_EQ(0, Draws("DrawElements"));

    // A second free kick without a wall while one still runs only moves it.
    am->EnableFreeKickCircle(M3DXVector3(0, 0, 0));
    am->RenderFreeKickCircle();
    tm->m_ShareStatus.m_nWallCount = 0;
    am->EnableFreeKickCircle(M3DXVector3(8192, 0, 0));
    gl.calls.clear();
    am->RenderFreeKickCircle();
    EXPECT_TRUE(gl.Has("Translatef(2,0,0)"));
    EXPECT_TRUE(gl.Has("DrawElements(1,6)"));
}

TEST_F(PropsDraw, BallShadowOpacityByHeight)
{
    EXPECT_FLOAT_EQ(0.75f, CAnimationManager::BallShadowFactor(4));
    EXPECT_FLOAT_EQ(0.5f, CAnimationManager::BallShadowFactor(5));
    M3DXMatrix m;
    ball.m_RenderPos = M3DXVector3(4096, 4, 0);
    am->DrawFootBallShadow(&m, 2600);
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,0.75)")) << gl.Joined();
    EXPECT_FLOAT_EQ(2600.0f / 4096.0f, m.m0);
    EXPECT_FLOAT_EQ(1.0f, m.m12);
    gl.calls.clear();
    ball.m_RenderPos = M3DXVector3(0, 5, 0);
    am->DrawFootBallShadow(&m, 2600);
    EXPECT_TRUE(gl.Has("Color4f(1,1,1,0.5)"));
}

TEST_F(PropsDraw, LandingCrossOnlyForLongFlights)
{
    for (int kind = 0; kind <= 16; ++kind)
        EXPECT_EQ(kind == 5 || kind == 7 || kind == 8 || kind == 9 || kind == 11,
                  CAnimationManager::BallTargetShown(kind))
            << kind;
    ball.m_TargetPos = M3DXVector3(16 * 4096, 0, -16 * 4096 - 1);
    ball.m_Status.m_State = FOOTBALL_STATE_CROSS;
    am->DrawFootBallDest();
    // The target's render position: shifted right by 4, rounding down.
    EXPECT_TRUE(gl.Has("Translatef(1,0.000244141,-1.00024)")) << gl.Joined();
    host.multiplayer = true;
    gl.calls.clear();
    am->DrawFootBallDest();
    EXPECT_EQ(0, Draws("Translatef"));
}

TEST_F(PropsDraw, NetsStepOnlyWithTheSwitchOn)
{
    am->Initialize4(device3D.get());
    for (CKineticGoal* net : am->m_pGoalNet) {
        ASSERT_NE(nullptr, net);
        net->m_bActive = 1;
        net->m_pBack->SetUpdate();
    }
    VarsManager::setVarClamped(CAnimationManager::kVarNet, 0);
    am->RenderGoalInMatch();
    EXPECT_TRUE(am->m_pGoalNet[0]->NeedUpdate());
    VarsManager::setVarClamped(CAnimationManager::kVarNet, 1);
    // Play camera, nets out of view: stepped until they settle.
    for (int i = 0; i < 2000 && am->m_pGoalNet[0]->NeedUpdate(); ++i)
        am->RenderGoalInMatch();
    EXPECT_FALSE(am->m_pGoalNet[0]->NeedUpdate());
    EXPECT_FALSE(am->m_pGoalNet[1]->NeedUpdate());
    am->RenderGoalInReplay();
    EXPECT_EQ(2u, device3D->GetRenderState(M3DRS_STATE14));
}

TEST_F(PropsDraw, ArrowFollowsTheHeldKeysAndHidesWhenReleased)
{
    CKeypad keypad(nullptr);
    keypad.m_uiCurKey = 0;
    CInput input(nullptr, 0, 0, 0);
    input.m_pKeypad = &keypad;
    CPlayer* p = &tm->m_Team[0].m_Players[5];
    p->m_pInput = &input;
    tm->m_ShareStatus.m_eMatchState = 1;
    tm->m_ShareStatus.m_ePlacementState = 1;
    keypad.m_uiCurKey = 0x40;  // the first direction key: 8-way 0
    am->DrawPlayerArrow(p);
    EXPECT_EQ(0, am->m_nArrowDirection);
    EXPECT_EQ(1, am->m_nArrowFrame);
    keypad.m_uiCurKey = 0x100;  // 8-way 2: two steps away, one step a frame
    am->DrawPlayerArrow(p);
    EXPECT_EQ(1, am->m_nArrowDirection);
    am->DrawPlayerArrow(p);
    EXPECT_EQ(2, am->m_nArrowDirection);
    keypad.m_uiCurKey = 0;  // released: no arrow
    am->DrawPlayerArrow(p);
    EXPECT_EQ(CAnimationManager::kArrowNone, am->m_nArrowDirection);
    EXPECT_EQ(4, am->m_nArrowFrame);
    // A free kick counts the frame but shows no arrow.
    tm->m_ShareStatus.m_eMatchState = 8;
    keypad.m_uiCurKey = 0x40;
    am->DrawPlayerArrow(p);
    EXPECT_EQ(5, am->m_nArrowFrame);
    EXPECT_EQ(CAnimationManager::kArrowNone, am->m_nArrowDirection);
    // Other stoppages, no placement yet, no player or no pad: nothing runs.
    for (int ms : {5, 6, 7, 10, 15, 20}) {
        tm->m_ShareStatus.m_eMatchState = ms;
        am->DrawPlayerArrow(p);
    }
    tm->m_ShareStatus.m_eMatchState = 1;
    am->DrawPlayerArrow(nullptr);
    tm->m_ShareStatus.m_ePlacementState = 0;
    tm->m_ShareStatus.m_ePrevPlacementState = 0;
    am->DrawPlayerArrow(p);
    tm->m_ShareStatus.m_ePlacementState = 1;
    p->m_pInput = nullptr;
    am->DrawPlayerArrow(p);
    EXPECT_EQ(5, am->m_nArrowFrame);
}

}  // namespace
