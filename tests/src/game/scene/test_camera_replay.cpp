// The replay camera (mode 11): the key-driven free orbit, the fixed and
// ball-following presets, the goal presets with their memories, the final
// eye clamp, and the replay focus and its switching order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/scene/KXCamera.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

// A host whose held keys the test sets.
class KeyHost : public CHeadlessMatchHost {
public:
    int held = 0;
    bool IsKeyHold(int mask) override { return (held & mask) != 0; }
};

// Eye of orbit A around l: yaw 0 puts the eye on the +z side.
M3DXVector3 OrbitAEye(const M3DXVector3& l, int d, int e, int y)
{
    const int h = d * M3DXCosIdx(e) / 4096;
    return M3DXVector3(l.x + h * M3DXSinIdx(y) / 4096, l.y + d * M3DXSinIdx(e) / 4096, l.z + h * M3DXCosIdx(y) / 4096);
}

class ReplayCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        device->m_pGame = &host;
        cam = MakeCamera();
        share = tm->GetShareStatus();
    }

    std::unique_ptr<CKXCamera> MakeCamera()
    {
        auto c = std::make_unique<CKXCamera>();
        c->m_pDevice = device.get();
        c->m_pTeamManager = tm.get();
        c->m_pFootBall = &ball;
        return c;
    }

    // Puts the ball at a render position (its match position 16 times it).
    void PutBall(const M3DXVector3& render)
    {
        ball.m_RenderPos = render;
        ball.SetPosition(render * 16);
    }

    // Runs one frame of a preset without the variant draw of presets 18, 19.
    void Frame(CKXCamera& c, int preset)
    {
        c.m_eReplayMode = static_cast<CAMERAREPLAYMODE>(preset);
        c.UpdateReplayCamera();
    }

    CPlayer* Player(int side, int slot) { return &tm->GetTeam(side)->m_Players[slot]; }

    KeyHost host;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> cam;
    _TeamShareStatus* share = nullptr;
};

TEST_F(ReplayCameraTest, FreeOrbitZoomStopsAt1000And8000)
{
    cam->m_eReplayMode = CAMERAREPLAYMODE_FREE;
    cam->m_nDistance = 4200;
    cam->m_nElevation = 5461;
    cam->m_nYaw = 0;
    cam->m_vLookAt = M3DXVector3(100, 0, 200);
    host.held = 0x4;
    for (int i = 0; i < 31; ++i)
        cam->UpdateReplayCamera();
    EXPECT_EQ(1100, cam->m_nDistance);
    for (int i = 0; i < 100; ++i)
        cam->UpdateReplayCamera();
    EXPECT_EQ(1000, cam->m_nDistance);
    EXPECT_EQ(OrbitAEye(M3DXVector3(100, 0, 200), 1000, 5461, 0), cam->m_vEye);

    host.held = 0x100;
    for (int i = 0; i < 200; ++i)
        cam->UpdateReplayCamera();
    EXPECT_EQ(8000, cam->m_nDistance);
    // Zoom-in wins when both keys are held.
    host.held = 0x4 | 0x100;
    cam->UpdateReplayCamera();
    EXPECT_EQ(7900, cam->m_nDistance);
}

TEST_F(ReplayCameraTest, FreeOrbitTurnsAndTiltsWithinLimits)
{
    cam->m_eReplayMode = CAMERAREPLAYMODE_FREE;
    cam->m_nDistance = 3000;
    cam->m_nElevation = 1000;
    cam->m_nYaw = 0;
    struct Step { int keys; int yaw; int elevation; } steps[] = {
        {0x2, 1024, 1000}, {0x2 | 0x8, 2048, 1000}, {0x8, 1024, 1000},
        {0x80, 1024, 1512}, {0x200, 1024, 1000}, {0x200, 1024, 488}, {0x200, 1024, 200}, {0x200, 1024, 200},
    };
    for (const Step& s : steps) {
        host.held = s.keys;
        cam->UpdateReplayCamera();
        EXPECT_EQ(s.yaw, cam->m_nYaw);
        EXPECT_EQ(s.elevation, cam->m_nElevation);
    }
    host.held = 0x80;
    for (int i = 0; i < 40; ++i)
        cam->UpdateReplayCamera();
    EXPECT_EQ(12000, cam->m_nElevation);
}

TEST_F(ReplayCameraTest, FreeOrbitLookAtStaysOnThePitch)
{
    cam->m_eReplayMode = CAMERAREPLAYMODE_FREE;
    cam->m_nDistance = 3000;
    cam->m_nElevation = 1000;
    cam->m_vLookAt = M3DXVector3(9000, 50, -6000);
    cam->UpdateReplayCamera();
    EXPECT_EQ(M3DXVector3(8448, 50, -5376), cam->m_vLookAt);
}

TEST_F(ReplayCameraTest, SetReplayCameraModeDrawsAVariantOnlyFor18And19)
{
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        cam->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(18 + (i & 1)));
        ASSERT_GE(cam->m_nReplayVariant, 0);
        ASSERT_LE(cam->m_nReplayVariant, 3);
        seen.insert(cam->m_nReplayVariant);
    }
    EXPECT_EQ(4u, seen.size());
    cam->m_nReplayVariant = 3;
    cam->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(20));
    EXPECT_EQ(20, cam->m_eReplayMode);
    EXPECT_EQ(0, cam->m_nReplayVariant);
}

// Fixed and ball-following presets, for a ball on either half.
TEST_F(ReplayCameraTest, FixedAndBallPresetsFilmFromTheBallsSide)
{
    struct Case { int preset; M3DXVector3 ball; M3DXVector3 lookAt; M3DXVector3 eye; } cases[] = {
        {1, {2000, 30, 500}, {2000, 40, 500}, {3700, 1600, 5376}},
        {1, {-2000, 30, 500}, {-2000, 40, 500}, {-3700, 1600, 5376}},
        {2, {-2000, 30, 500}, {-2000, 40, 500}, {1600, 3040, 500}},
        {3, {0, 30, 500}, {0, 40, 500}, {9248, 600, 0}},
        {4, {-10, 0, 0}, {-10, 40, 0}, {-7500, 600, -4000}},
        {8, {1000, 0, 1000}, {1000, 40, 1000}, {-3100, 2940, 2900}},
        {9, {-1, 0, 0}, {-8464, 160, 0}, {-5000, 2000, -5376}},
        {10, {9000, 70, 300}, {8464, 70, 300}, {8800, 800, -700}},
        {12, {-9000, 70, 300}, {-8464, 70, 300}, {-5000, 100, 700}},
        // The eye is held within x +-9472, z +-6400.
        {14, {3000, 0, 0}, {3000, 0, 0}, {9472, 2000, 0}},
        {15, {-3000, 0, 0}, {-3000, 0, 0}, {-9200, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        PutBall(c.ball);
        Frame(*cam, c.preset);
        EXPECT_EQ(c.lookAt, cam->m_vLookAt);
        EXPECT_EQ(c.eye, cam->m_vEye);
    }
}

TEST_F(ReplayCameraTest, OffsidePresetsFilmTheCaughtPlayer)
{
    PutBall(M3DXVector3(500, 0, 0));
    // Without an offside player preset 16 keeps its view (only clamped).
    cam->m_vLookAt = M3DXVector3(1, 2, 3);
    cam->m_vEye = M3DXVector3(20000, 5, -7000);
    Frame(*cam, 16);
    EXPECT_EQ(M3DXVector3(1, 2, 3), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(9472, 5, -6400), cam->m_vEye);
    // Preset 17 without him films from a fixed eye and keeps the look-at.
    Frame(*cam, 17);
    EXPECT_EQ(M3DXVector3(1, 2, 3), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(4320, 1400, 6400), cam->m_vEye);

    CPlayer* caught = Player(1, 9);
    caught->m_Action.m_vRenderPos = M3DXVector3(4000, 180, -2000);
    share->m_pOffsideCaught = caught;
    Frame(*cam, 16);
    EXPECT_EQ(M3DXVector3(4000, 20, -2000), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(3880, 1620, 4400), cam->m_vEye);
    Frame(*cam, 17);
    EXPECT_EQ(M3DXVector3(4000, 620, 6400), cam->m_vEye);
}

TEST_F(ReplayCameraTest, CelebrationAndStoppagePresetsCircleThePlayer)
{
    CPlayer* scorer = Player(0, 9);
    scorer->m_Action.m_vRenderPos = M3DXVector3(7000, 170, 1000);
    share->m_pCelebratingPlayer = scorer;
    const std::pair<int, int> corners[4] = {{2121, 2121}, {-2121, 2121}, {2121, -2121}, {-2121, -2121}};
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        cam->m_nReplayVariant = v;
        Frame(*cam, 18);
        EXPECT_EQ(M3DXVector3(7000, 40, 1000), cam->m_vLookAt);
        const M3DXVector3 want(7000 + corners[v].first, 640, 1000 + corners[v].second);
        EXPECT_EQ(M3DXVector3(std::min(want.x, 9472), want.y, want.z), cam->m_vEye);
    }

    // Preset 19: the card player of the side that did not get the restart.
    CPlayer* booked = Player(1, 6);
    booked->m_Action.m_vRenderPos = M3DXVector3(-1000, 170, 0);
    tm->GetTeam(1)->m_iCardPlayer = 6;
    share->m_pAwardedTeam = tm->GetTeam(0);
    cam->m_nReplayVariant = 3;
    Frame(*cam, 19);
    EXPECT_EQ(M3DXVector3(-1000, 40, 0), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(-3121, 640, -2121), cam->m_vEye);

    // No such player: the view stays.
    tm->GetTeam(1)->m_iCardPlayer = -1;
    cam->m_vLookAt = M3DXVector3(5, 5, 5);
    Frame(*cam, 19);
    EXPECT_EQ(M3DXVector3(5, 5, 5), cam->m_vLookAt);
}

TEST_F(ReplayCameraTest, Preset21WithoutShooterLeavesTheViewUnclamped)
{
    ball.m_Status.m_pShooter = nullptr;
    share->m_pLastKicker = nullptr;
    PutBall(M3DXVector3(8000, 0, 0));
    cam->m_vEye = M3DXVector3(30000, 10, -30000);
    cam->m_vLookAt = M3DXVector3(1, 2, 3);
    for (int preset : {21, 22}) {
        SCOPED_TRACE(preset);
        Frame(*cam, preset);
        EXPECT_EQ(M3DXVector3(30000, 10, -30000), cam->m_vEye);
        EXPECT_EQ(M3DXVector3(1, 2, 3), cam->m_vLookAt);
    }
}

TEST_F(ReplayCameraTest, Preset21GoalLineViewAndSideMemory)
{
    CPlayer* shooter = Player(0, 9);
    shooter->m_Action.m_vRenderPos = M3DXVector3(6000, 0, 2000);
    ball.m_Status.m_pShooter = shooter;
    share->m_vLastKickBallPos = M3DXVector3(6000 * 16, 0, 2000 * 16);
    // The ball far from the shooter: the look-at is the ball; the eye stands
    // 1000 from it toward the corner point (9448, 800, -1424).
    PutBall(M3DXVector3(7000, 100, 0));
    Frame(*cam, 21);
    EXPECT_EQ(M3DXVector3(7000, 100, 0), cam->m_vLookAt);
    const float dx = 2448, dy = 700, dz = -1424;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(7000 + 1000 * dx / len, cam->m_vEye.x, 2);
    EXPECT_NEAR(100 + 1000 * dy / len, cam->m_vEye.y, 2);
    EXPECT_NEAR(1000 * dz / len, cam->m_vEye.z, 2);

    // The ball near the corner point: the eye is that point itself; the view
    // is filmed from the ball's side (d <= -100 with the ball at x > 0), so
    // it is kept.
    PutBall(M3DXVector3(9000, 500, -1000));
    Frame(*cam, 21);
    EXPECT_EQ(M3DXVector3(9448, 800, -1424), cam->m_vEye);

    // A ball at x < 0 filmed with the eye beyond it toward +x repeats the last
    // good view.
    PutBall(M3DXVector3(-50, 0, 0));
    shooter->m_Action.m_vRenderPos = M3DXVector3(-4000, 0, 0);
    Frame(*cam, 21);
    EXPECT_EQ(M3DXVector3(9000, 500, -1000), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(9448, 800, -1424), cam->m_vEye);
}

TEST_F(ReplayCameraTest, Preset22FromMidfield)
{
    ball.m_Status.m_pShooter = Player(0, 9);
    share->m_vLastKickBallPos = M3DXVector3(0, 0, 2000 * 16);  // K.z >= 951: E0 z = 1
    PutBall(M3DXVector3(0, 1843, 4096));                       // 0.45 up, 1 across: |v| = 0
    Frame(*cam, 22);
    EXPECT_EQ(M3DXVector3(0, 1843, 4096), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(0, 1843, 4096), cam->m_vEye);
    // Far along x: the eye moves 1.58 toward the ball.
    PutBall(M3DXVector3(4096 * 5, 1843, 4096));
    Frame(*cam, 22);
    EXPECT_NEAR(1.58 * 4096, cam->m_vEye.x, 2);
    EXPECT_NEAR(1843, cam->m_vEye.y, 2);
    EXPECT_NEAR(4096, cam->m_vEye.z, 2);
}

TEST_F(ReplayCameraTest, Preset25KeepsAndLowersTheLastLookAtBehindTheLine)
{
    PutBall(M3DXVector3(8000, 263, 300));
    Frame(*cam, 25);
    EXPECT_EQ(M3DXVector3(9248, 213, 0), cam->m_vEye);
    EXPECT_EQ(M3DXVector3(8000, 263, 300), cam->m_vLookAt);
    PutBall(M3DXVector3(8800, 100, 400));
    std::vector<int> heights;
    for (int i = 0; i < 7; ++i) {
        Frame(*cam, 25);
        EXPECT_EQ(8000, cam->m_vLookAt.x);
        heights.push_back(cam->m_vLookAt.y);
    }
    EXPECT_EQ((std::vector<int>{253, 243, 233, 223, 213, 213, 213}), heights);
    // On the other side the camera turns round.
    PutBall(M3DXVector3(-500, 0, 0));
    Frame(*cam, 25);
    EXPECT_EQ(M3DXVector3(-9248, 213, 0), cam->m_vEye);
    EXPECT_EQ(M3DXVector3(-500, 0, 0), cam->m_vLookAt);
}

TEST_F(ReplayCameraTest, Preset20BehindTheShotAndItsMemory)
{
    share->m_vLastKickBallPos = M3DXVector3(-5000 * 16, 0, -100 * 16);
    share->m_pLastKicker = nullptr;
    // The ball far from the look-at point: the look-at stays at (-7000, 0, 0).
    PutBall(M3DXVector3(-500, 0, 0));
    Frame(*cam, 20);
    EXPECT_EQ(M3DXVector3(-7000, 0, 0), cam->m_vLookAt);
    EXPECT_EQ(M3DXVector3(-6000, 2500, 3000), cam->m_vEye);
    // The ball near it: the look-at is drawn part of the way toward the ball.
    PutBall(M3DXVector3(-6000, 0, 2000));
    Frame(*cam, 20);
    EXPECT_GT(cam->m_vLookAt.x, -7000);
    EXPECT_LT(cam->m_vLookAt.x, -6000);
    EXPECT_GT(cam->m_vLookAt.z, 0);
    const M3DXVector3 kept = cam->m_vLookAt;
    // Drawn toward a ball at z = 3500 the look-at would leave z +-3152: the
    // last one is repeated.
    PutBall(M3DXVector3(-7000, 0, 3500));
    Frame(*cam, 20);
    EXPECT_EQ(kept, cam->m_vLookAt);
    // A second camera starts from its own memory (zero).
    std::unique_ptr<CKXCamera> other = MakeCamera();
    Frame(*other, 20);
    EXPECT_EQ(M3DXVector3(), other->m_vLookAt);
}

TEST_F(ReplayCameraTest, GoalLowPresetsRestoreTheirMemoriesPerCamera)
{
    share->m_vLastKickBallPos = M3DXVector3(6000 * 16, 0, 1000 * 16);
    PutBall(M3DXVector3(6000, 0, 1000));
    for (int preset : {23, 24}) {
        SCOPED_TRACE(preset);
        Frame(*cam, preset);
        const M3DXVector3 look = cam->m_vLookAt, eye = cam->m_vEye;
        EXPECT_GT(look.x, 0);
        EXPECT_GT(eye.x, look.x);  // filmed from behind the +x goal
        // Beyond the goal line: the last view comes back.
        PutBall(M3DXVector3(9500, 0, 1000));
        share->m_vLastKickBallPos = M3DXVector3(9500 * 16, 0, 1000 * 16);
        Frame(*cam, preset);
        if (preset == 23) {
            EXPECT_EQ(look, cam->m_vLookAt);
            EXPECT_EQ(eye, cam->m_vEye);
        }
        // Another camera has its own memories: it starts from zero.
        std::unique_ptr<CKXCamera> other = MakeCamera();
        Frame(*other, preset);
        if (preset == 23) {
            EXPECT_EQ(M3DXVector3(), other->m_vLookAt);
            EXPECT_EQ(M3DXVector3(), other->m_vEye);
        }
        PutBall(M3DXVector3(6000, 0, 1000));
        share->m_vLastKickBallPos = M3DXVector3(6000 * 16, 0, 1000 * 16);
    }
}

TEST_F(ReplayCameraTest, PresetsBeyond25LeaveTheViewButClampTheEye)
{
    for (int preset : {26, 1000, -1}) {
        SCOPED_TRACE(preset);
        cam->m_vLookAt = M3DXVector3(1, 2, 3);
        cam->m_vEye = M3DXVector3(-12000, 9, 9000);
        Frame(*cam, preset);
        EXPECT_EQ(M3DXVector3(1, 2, 3), cam->m_vLookAt);
        EXPECT_EQ(M3DXVector3(-9472, 9, 6400), cam->m_vEye);
    }
}

TEST_F(ReplayCameraTest, NoBallNoChange)
{
    cam->m_pFootBall = nullptr;
    cam->m_vEye = M3DXVector3(20000, 0, 0);
    Frame(*cam, 1);
    EXPECT_EQ(M3DXVector3(20000, 0, 0), cam->m_vEye);
}

TEST_F(ReplayCameraTest, ReplayFocusIsTheBallOrTheChosenPlayer)
{
    PutBall(M3DXVector3(300, 20, -100));
    CPlayer* p = Player(1, 4);
    p->m_Action.m_vRenderPos = M3DXVector3(-800, 190, 700);
    cam->SetReplayFocus();
    int team = -1, index = -1;
    cam->GetReplayFocusInfo(team, index);
    EXPECT_EQ(0, team);
    EXPECT_EQ(11, index);
    cam->m_bReplayFocusOn = 1;
    EXPECT_EQ(M3DXVector3(300, 170, -100), cam->GetReplayFocus());
    cam->m_nReplayFocusTeam = 1;
    cam->m_nReplayFocusIndex = 4;
    EXPECT_EQ(M3DXVector3(-800, 140, 700), cam->GetReplayFocus());
    cam->m_bReplayFocusOn = 0;
    EXPECT_EQ(M3DXVector3(300, 170, -100), cam->GetReplayFocus());
    // Values outside the slots fall back to the ball.
    cam->m_bReplayFocusOn = 1;
    for (auto ti : {std::make_pair(1, 12), std::make_pair(1, -2), std::make_pair(7, 3)}) {
        cam->m_nReplayFocusTeam = ti.first;
        cam->m_nReplayFocusIndex = ti.second;
        EXPECT_EQ(M3DXVector3(300, 170, -100), cam->GetReplayFocus());
    }
}

std::vector<std::pair<int, int>> Walk(CKXCamera& c, bool forward, int steps)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < steps; ++i) {
        c.SwitchReplayFocus(forward);
        int team = 0, index = 0;
        c.GetReplayFocusInfo(team, index);
        out.emplace_back(team, index);
    }
    return out;
}

TEST_F(ReplayCameraTest, ForwardSwitchRunsBothTeamsAndTheBall)
{
    host.m_flags.requestedAIType = 0;
    cam->SetReplayFocus();
    std::vector<std::pair<int, int>> want;
    for (int i = 0; i <= 11; ++i)
        want.emplace_back(1, i);
    for (int i = 0; i <= 11; ++i)
        want.emplace_back(0, i);
    EXPECT_EQ(want, Walk(*cam, true, 24));
}

TEST_F(ReplayCameraTest, BackwardSwitchWrapsToTheOtherTeamsBall)
{
    host.m_flags.requestedAIType = 0;
    cam->m_nReplayFocusTeam = 0;
    cam->m_nReplayFocusIndex = 1;
    std::vector<std::pair<int, int>> want = {{0, 0}, {1, 11}, {1, 10}};
    EXPECT_EQ(want, Walk(*cam, false, 3));
    // A team value other than 0 or 1 switches to 0.
    cam->m_nReplayFocusTeam = 5;
    cam->m_nReplayFocusIndex = 11;
    Walk(*cam, true, 1);
    int team = -1, index = -1;
    cam->GetReplayFocusInfo(team, index);
    EXPECT_EQ(0, team);
    EXPECT_EQ(0, index);
}

TEST_F(ReplayCameraTest, TrainingKindsOfferOnlyPlayer0OfTeam1)
{
    for (int kind : {5, 7, 8}) {
        SCOPED_TRACE(kind);
        host.m_flags.requestedAIType = kind;
        cam->SetReplayFocus();
        std::vector<std::pair<int, int>> want = {{1, 0}, {0, 0}};
        EXPECT_EQ(want, Walk(*cam, true, 2));
        // Backward from team 0 player 0: team 1's ball, then its player 10
        // leads to team 0's ball.
        std::vector<std::pair<int, int>> back = {{1, 11}, {0, 11}};
        EXPECT_EQ(back, Walk(*cam, false, 2));
    }
}

}  // namespace
