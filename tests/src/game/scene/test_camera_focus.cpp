// The match camera's focus and look-at: the ball-following focus and its
// pitch limits, the per-preset clamps, the smoothed cursor, the sideways
// lean toward the ball owner's attack and the long-pass lead timer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/src/game/scene/CameraTestUtil.h"

namespace {

using cameratest::CameraTest;

// Variable numbers for SetVar. The fixture sets them to 1, 0 and 1 before and after each test, so
// a test may change one without affecting the next.
constexpr int kDribbleFix = 269, kLongPassLook = 345, kSmooth = 346;

// Puts the camera into live play with preset 4, cursor smoothing on and the long-pass look off;
// tests change only what they are about.
class CameraFocusTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        SetVar(kDribbleFix, 1);
        SetVar(kLongPassLook, 0);
        SetVar(kSmooth, 1);
        tm->m_ShareStatus.m_eMatchState = MATCH_STATE_NORMAL;
        tm->m_ShareStatus.m_ePlacementState = PLACEMENT_STATE_ENTERED;
        cam.m_ePlayMode = CAMERA_PLAY_MODE_4;
    }
    void TearDown() override
    {
        // Restored before the base class tears down, while its fixture is still complete.
        SetVar(kDribbleFix, 1);
        SetVar(kLongPassLook, 0);
        SetVar(kSmooth, 1);
        CameraTest::TearDown();
    }
};

// The limits are inclusive, 8,608 in x and 5,536 in z. One unit beyond on either axis and the ball
// is ignored altogether: the focus keeps its old value instead of stopping at the edge. The ball's
// height of 200 never reaches the focus, whose y stays 0.
TEST_F(CameraFocusTest, BallOutsideThePitchLimitsKeepsTheFocus)
{
    struct Case {
        int x, z;
        bool follows;
    } cases[] = {{8608, 0, true},   {-8608, 5536, true}, {8609, 0, false}, {-8609, 0, false},
                 {0, 5537, false},  {0, -5537, false},   {12000, 9000, false}};
    cam.m_eCameraMode = CAMERAMODE_TEAM_PLAYER;  // follows the ball, no clamp
    for (const Case& c : cases) {
        cam.m_vFocus = M3DXVector3(-123, 0, 45);
        BallAt(c.x, 200, c.z);
        cam.GetFocusPos();
        if (c.follows) {
            EXPECT_EQ(M3DXVector3(c.x, 0, c.z), cam.m_vFocus) << c.x << "," << c.z;
        } else {
            EXPECT_EQ(M3DXVector3(-123, 0, 45), cam.m_vFocus) << c.x << "," << c.z;
        }
        // The focus from before the call is saved whether or not the ball is followed.
        EXPECT_EQ(M3DXVector3(-123, 0, 45), cam.m_vPrevFocus);
    }
}

TEST_F(CameraFocusTest, LivePlayClampsTheFocusByPreset)
{
    struct Case {
        // One x limit serves both signs, but z has two, as most presets allow more room at
        // positive z; preset 8 is even, with 4,800 either way.
        int preset, x, zMin, zMax;
    } cases[] = {{1, 8400, -3500, 4500}, {4, 8400, -3500, 4500}, {7, 8400, -3500, 4500}, {2, 8000, -3000, 4000},
                 {6, 8000, -3000, 4000}, {8, 8000, -4800, 4800}, {0, 8000, -3200, 4200}, {10, 8000, -3200, 4200}};
    for (const Case& c : cases) {
        cam.m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(c.preset);
        // This corner lies beyond every limit in the table, and the opposite one is used below, so
        // two calls reach all four bounds of a preset.
        cam.m_vFocus = M3DXVector3(9000, 0, -9000);
        cam.CalibrateFocusPos();
        EXPECT_EQ(c.x, cam.m_vFocus.x) << "preset " << c.preset;
        EXPECT_EQ(c.zMin, cam.m_vFocus.z) << "preset " << c.preset;
        cam.m_vFocus = M3DXVector3(-9000, 0, 9000);
        cam.CalibrateFocusPos();
        EXPECT_EQ(-c.x, cam.m_vFocus.x);
        EXPECT_EQ(c.zMax, cam.m_vFocus.z);
    }
    // Other modes are not clamped.
    cam.m_eCameraMode = CAMERAMODE_COACH_PREPARE;
    // The same point that live play pulled back passes through unchanged in this mode.
    cam.m_vFocus = M3DXVector3(9000, 0, -9000);
    cam.CalibrateFocusPos();
    EXPECT_EQ(M3DXVector3(9000, 0, -9000), cam.m_vFocus);
}

// Each call covers a sixth of the distance left, in whole units, so the steps shrink: 6000 / 6 =
// 1000, then 5000 / 6 = 833, which puts the cursor at 1833. The length of the step is kept in
// m_nLookAtStep.
TEST_F(CameraFocusTest, SmoothCursorCoversASixthPerFrame)
{
    cam.m_vFocus = M3DXVector3(6000, 0, 0);
    cam.m_vLookAtCursor = M3DXVector3();
    cam.GetLookAtPosByFocusPos();
    EXPECT_EQ(1000, cam.m_vLookAtCursor.x);
    EXPECT_EQ(0, cam.m_vLookAtCursor.z);
    EXPECT_EQ(1000, cam.m_nLookAtStep);
    cam.GetLookAtPosByFocusPos();
    EXPECT_EQ(1000 + 5000 / 6, cam.m_vLookAtCursor.x);

    // With smoothing off the cursor takes over the focus in one call, however far away it is.
    SetVar(kSmooth, 0);
    cam.GetLookAtPosByFocusPos();
    EXPECT_EQ(cam.m_vFocus, cam.m_vLookAtCursor);
}

TEST_F(CameraFocusTest, WithoutDribbleFixTheCursorSnapsWhenClose)
{
    // In this branch a distance of 9 is closed at once and the step recorded as 0, while 600 still
    // moves by a sixth, to 100. Height is not smoothed: y takes the full 50 straight away.
    SetVar(kDribbleFix, 0);
    cam.m_vFocus = M3DXVector3(9, 0, 0);
    cam.m_vLookAtCursor = M3DXVector3();
    cam.GetLookAtPosByFocusPos();
    EXPECT_EQ(cam.m_vFocus, cam.m_vLookAtCursor);
    EXPECT_EQ(0, cam.m_nLookAtStep);
    cam.m_vFocus = M3DXVector3(0, 50, 600);
    cam.m_vLookAtCursor = M3DXVector3();
    cam.GetLookAtPosByFocusPos();
    EXPECT_EQ(M3DXVector3(0, 50, 100), cam.m_vLookAtCursor);
}

// The lean grows by 20 a frame up to 400, toward positive x for side 0 and negative x for side 1.
// Frame 19 gives 380, frame 20 reaches 400 and the last five frames check that it holds.
TEST_F(CameraFocusTest, OwnerLeansTheLookAtTowardHisAttack)
{
    struct Case {
        int side, target;
    } cases[] = {{0, 400}, {1, -400}};
    for (const Case& c : cases) {
        CPlayer* owner = PlayerAt(c.side, 7, 0, 0);
        tm->m_ShareStatus.m_pBallOwner = owner;
        cam.ResetCameraModeStack(1);
        // Cleared for each side; otherwise side 1 would start from the 400 left by side 0.
        cam.m_nXDisplace = 0;
        cam.m_vLookAtCursor = M3DXVector3();
        BallAt(0, 0, 0);
        for (int frame = 1; frame <= 25; ++frame) {
            cam.UpdateCamera();
            const int expected = frame * 20 < 400 ? frame * 20 : 400;
            ASSERT_EQ(c.target > 0 ? expected : -expected, cam.m_nXDisplace) << "side " << c.side << " frame " << frame;
            // The lean is added on top of the cursor when the look-at is formed, and the cursor
            // itself does not contain it.
            EXPECT_EQ(cam.m_vLookAtCursor.x + cam.m_nXDisplace, cam.m_vLookAt.x);
        }
    }
    // Without owner or last owner the lean decays at once.
    tm->m_ShareStatus.m_pBallOwner = nullptr;
    // The last owner has to be cleared as well, since the lean is dropped only when neither is
    // known.
    tm->m_ShareStatus.m_pLastBallOwner = nullptr;
    cam.UpdateCamera();
    // From -400 to 0 in a single frame, not in steps of 20.
    EXPECT_EQ(0, cam.m_nXDisplace);
}

TEST_F(CameraFocusTest, PresetFourLookAtStaysWithinItsLimit)
{
    // The owner attacks toward +x at the goal line: focus clamp plus lean
    // would carry the look-at past the limit.
    tm->m_ShareStatus.m_pBallOwner = PlayerAt(0, 9, 8440, 0);
    BallAt(8440, 0, 0);
    // The cursor starts near the goal line. At 8,000 a full lean of 400 already makes 8,400, so
    // the limit of 8,200 comes into play within the 60 frames.
    cam.m_vLookAtCursor = M3DXVector3(8000, 0, 0);
    cam.ResetCameraModeStack(1);
    for (int frame = 0; frame < 60; ++frame) {
        cam.UpdateCamera();
        ASSERT_LE(std::abs(cam.m_vLookAt.x), 8200) << "frame " << frame;
        ASSERT_LE(std::abs(cam.m_vFocus.x), 8400);
    }
    // Equality shows that the limit was really reached, which the loop's upper bounds alone would
    // not prove.
    EXPECT_EQ(8200, cam.m_vLookAt.x);
    // Other presets stop at 7,800.
    cam.m_ePlayMode = CAMERA_PLAY_MODE_2;
    // One frame is enough, because the lower limit cuts the finished look-at and is not approached
    // step by step.
    cam.UpdateCamera();
    EXPECT_EQ(7800, cam.m_vLookAt.x);
    // Both sides.
    tm->m_ShareStatus.m_pBallOwner = PlayerAt(1, 9, -8440, 0);
    // Many frames, so that cursor and lean have time to cross to the other side.
    for (int frame = 0; frame < 200; ++frame)
        cam.UpdateCamera();
    EXPECT_EQ(-7800, cam.m_vLookAt.x);
}

TEST_F(CameraFocusTest, KickOffSnapsFocusCursorAndLookAtToTheBall)
{
    tm->m_ShareStatus.m_eMatchState = MATCH_STATE_KICK_OFF;
    tm->m_ShareStatus.m_ePlacementState = PLACEMENT_STATE_PENDING;
    // An old lean is planted here, so that the 0 below proves it was cleared.
    cam.m_nXDisplace = 400;
    BallAt(30, 0, -20);
    cam.m_eCameraMode = CAMERAMODE_TEAM_PLAYER;
    // Called on its own, without GetFocusPos or UpdateCamera before it, so the snap to the ball
    // happens inside this method while the kick-off placement is pending.
    cam.AddXDisplaceToLookAtPos();
    EXPECT_EQ(M3DXVector3(30, 0, -20), cam.m_vFocus);
    EXPECT_EQ(M3DXVector3(30, 0, -20), cam.m_vLookAtCursor);
    EXPECT_EQ(0, cam.m_nXDisplace);
    EXPECT_EQ(M3DXVector3(30, 0, -20), cam.m_vLookAt);
}

TEST_F(CameraFocusTest, CloseUpsLookAtTheFocus)
{
    const int modes[] = {16, 31, 32, 17, 20, 24, 29, 30, 34};
    for (int m : modes) {
        cam.m_eCameraMode = static_cast<CAMERAMODE>(m);
        cam.m_vFocus = M3DXVector3(10, 20, 30);
        // The cursor differs from the focus, so the result shows which of the two the look-at was
        // taken from.
        cam.m_vLookAtCursor = M3DXVector3(-1, -1, -1);
        cam.AddXDisplaceToLookAtPos();
        EXPECT_EQ(M3DXVector3(10, 20, 30), cam.m_vLookAt) << "mode " << m;
    }
    // Outside the close-ups the cursor is used: the focus is still (10, 20, 30), yet the look-at
    // becomes (-1, -1, -1).
    cam.m_eCameraMode = CAMERAMODE_COACH_PREPARE;
    cam.AddXDisplaceToLookAtPos();
    EXPECT_EQ(M3DXVector3(-1, -1, -1), cam.m_vLookAt);
}

TEST_F(CameraFocusTest, ModeFocusSources)
{
    CPlayer* taker = PlayerAt(0, 10, 8400, -5300);
    BallAt(8448, 0, -5376);
    // The taker is read from this static pointer, so it must be set before the focus is asked for.
    CPlacementCornerKick::s_pKickPlayer = taker;
    cam.m_eCameraMode = CAMERAMODE_CORNER;
    cam.GetFocusPos();
    // Half-way between taker and ball: (8400 + 8448) / 2 = 8424 and (-5300 - 5376) / 2 = -5338.
    EXPECT_EQ(M3DXVector3(8424, 0, -5338), cam.m_vFocus);

    // This mode looks at the origin, whatever the ball and the taker left over from the corner
    // case are doing.
    cam.m_eCameraMode = CAMERAMODE_CENTRE_SPOT;
    cam.GetFocusPos();
    EXPECT_EQ(M3DXVector3(), cam.m_vFocus);

    tm->m_ShareStatus.m_nRestartX = 3200;
    tm->m_ShareStatus.m_nRestartZ = -1600;
    cam.m_eCameraMode = CAMERAMODE_INJURY;
    cam.GetFocusPos();
    // The restart position is stored at 16 times the focus scale: 3200 / 16 = 200 and -1600 / 16 =
    // -100.
    EXPECT_EQ(M3DXVector3(200, 0, -100), cam.m_vFocus);

    // A missing subject keeps the focus.
    cam.m_eCameraMode = CAMERAMODE_KEEPER_CLOSEUP;
    cam.m_pSubject = nullptr;
    cam.m_vFocus = M3DXVector3(1, 2, 3);
    cam.GetFocusPos();
    EXPECT_EQ(M3DXVector3(1, 2, 3), cam.m_vFocus);
    cam.m_eCameraMode = CAMERAMODE_THROWIN_SUBJECT;
    cam.GetFocusPos();
    EXPECT_EQ(M3DXVector3(1, 2, 3), cam.m_vFocus);
}

TEST_F(CameraFocusTest, LongPassTimerRestsWithoutALongPass)
{
    SetVar(kLongPassLook, 1);
    // The timer is static and so shared by all cameras. It starts from a non-zero value here to
    // make the reset visible: with the look switched on but no long pass under way, one
    // GetFocusPos puts it back to 0.
    CKXCamera::s_cpt = 350;
    ball.m_Status.m_State = FOOTBALL_STATE_NONE;
    BallAt(100, 0, 100);
    cam.GetFocusPos();
    EXPECT_EQ(0, CKXCamera::s_cpt);
    EXPECT_FALSE(cam.IsLongPassInProgress());
}

// The step is at most 40 units, and a shorter remainder is covered exactly: from 0 toward 400 the
// focus goes to 40, then the 20 units left to 60 are taken in one go without overshooting.
TEST_F(CameraFocusTest, SmoothFocusStepsFortyUnitsOrLands)
{
    cam.m_vFocus = M3DXVector3();
    cam.SmoothFocusCursorToFocus(M3DXVector3(400, 0, 0));
    EXPECT_EQ(M3DXVector3(40, 0, 0), cam.m_vFocus);
    cam.SmoothFocusCursorToFocus(M3DXVector3(60, 0, 0));
    EXPECT_EQ(M3DXVector3(60, 0, 0), cam.m_vFocus);
}

}  // namespace
