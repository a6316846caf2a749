// The match camera object: construction, the mode stack and its bounds,
// mode changes with their lighting-set swap, special-mode setters, the
// set-piece re-arm on pop, the status save/restore and the stadium's
// drawing queries.
#include <gtest/gtest.h>

#include "tests/src/game/scene/CameraTestUtil.h"

namespace {

using cameratest::CameraTest;

// The camera is built bare, with no device, team manager or ball wired in, so the constructor must
// not need them. The stack already holds one live-play entry, which gives the first pushed mode
// something to pop back to.
TEST(CameraModes, ConstructionStartsInLivePlayWithUnsetPreset)
{
    CKXCamera cam;
    EXPECT_EQ(1, cam.GetCameraMode());
    EXPECT_EQ(1, cam.m_nModeDepth);
    EXPECT_EQ(CAMERAMODE_PLAY, cam.m_aModeStack[0]);
    EXPECT_EQ(CAMERA_PLAY_MODE_UNSET, cam.m_ePlayMode);
    EXPECT_EQ(0, cam.m_nReplayFocusIndex);
    EXPECT_EQ(0, cam.m_bReplayFocusOn);
    EXPECT_EQ(M3DXVector3(), cam.m_vEye);
    EXPECT_EQ(M3DXVector3(), cam.m_Saved.eye);
}

// The reset leaves one entry and the stack holds eight, so the seventh push (25) fills it. The
// eighth (33) then takes the place of 25, and the ninth (6) the place of 33. A push onto a full
// stack thus loses the former top but never the modes beneath it.
TEST_F(CameraTest, NinePushesStayInsideTheStack)
{
    cam.ResetCameraModeStack(1);
    // A marker value: a push that wrote beyond the array would land here and change it.
    cam.m_nEntranceMove = 0x5A5A;  // the field right after the stack
    const int modes[9] = {12, 13, 14, 15, 21, 22, 25, 33, 6};
    for (int m : modes)
        cam.PushCameraMode(m);
    EXPECT_EQ(CKXCamera::kModeStackSize, cam.m_nModeDepth);
    EXPECT_EQ(6, cam.GetCameraMode());
    // The ninth push replaced the top entry; everything below is intact.
    const int expected[8] = {1, 12, 13, 14, 15, 21, 22, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], cam.m_aModeStack[i]) << "entry " << i;
    EXPECT_EQ(0x5A5A, cam.m_nEntranceMove);
    // Popping walks back down the kept entries.
    cam.PopCameraMode();
    EXPECT_EQ(22, cam.GetCameraMode());
    EXPECT_EQ(7, cam.m_nModeDepth);
}

// Depth zero is a legal state that still reports live play, and popping an empty stack changes
// nothing. Callers may therefore pop once too often without the depth going negative.
TEST_F(CameraTest, PoppingTheLastModeLeavesDepthZeroAndLivePlay)
{
    cam.ResetCameraModeStack(1);
    cam.PushCameraMode(12);
    cam.PopCameraMode();
    EXPECT_EQ(1, cam.m_nModeDepth);
    EXPECT_EQ(1, cam.GetCameraMode());
    cam.PopCameraMode();
    EXPECT_EQ(0, cam.m_nModeDepth);
    EXPECT_EQ(1, cam.GetCameraMode());
    cam.PopCameraMode();
    EXPECT_EQ(0, cam.m_nModeDepth);
    EXPECT_EQ(1, cam.GetCameraMode());
    // A push from the empty stack lands at the bottom.
    cam.PushCameraMode(13);
    EXPECT_EQ(1, cam.m_nModeDepth);
    EXPECT_EQ(13, cam.m_aModeStack[0]);
}

// The argument 14 is ignored: the bottom entry becomes mode 1 and the slots above it are zeroed,
// so nothing of 12 and 13 remains.
TEST_F(CameraTest, ResetStackPushesLivePlayWhateverTheArgument)
{
    cam.PushCameraMode(12);
    cam.PushCameraMode(13);
    cam.ResetCameraModeStack(14);
    EXPECT_EQ(1, cam.m_nModeDepth);
    EXPECT_EQ(1, cam.GetCameraMode());
    for (int i = 1; i < CKXCamera::kModeStackSize; ++i)
        EXPECT_EQ(0, cam.m_aModeStack[i]);
}

TEST_F(CameraTest, SettingTheCurrentModeSwapsNoSettings)
{
    cam.m_ePlayMode = CAMERA_PLAY_MODE_DEFAULT;
    const int liveSet = gPlayCamToSettingsSet[0];
    ASSERT_GE(liveSet, 0);
    ASSERT_LT(liveSet, kNbSettingsSets);
    // Set 3 is the one loaded for mode 12. If live play used the same set, the store and the load
    // below would hit one row and the test could not tell them apart.
    ASSERT_NE(3, liveSet);
    const int replayValue = gSettingsSets[3][0];
    // The edited value has to differ from the one in set 3, yet stay in the variable's range. With
    // 10 stored it becomes 11; if 10 is already the maximum, the clamp gives 10 back and the next
    // line takes 9.
    const int up = VarsManager::clampToVar(0, replayValue + 1);
    const int edited = up != replayValue ? up : VarsManager::clampToVar(0, replayValue - 1);
    ASSERT_NE(edited, replayValue);
    const int savedLive = gSettingsSets[liveSet][0];
    SetVar(0, edited);
    cam.m_nStepFrame = 7;

    cam.SetCameraMode(1);  // already current
    EXPECT_EQ(edited, VarsManager::getVar(0));
    EXPECT_EQ(savedLive, gSettingsSets[liveSet][0]);
    EXPECT_EQ(7, cam.m_nStepFrame);

    // A real change stores the live set and loads the other-mode set.
    cam.SetCameraMode(12);
    EXPECT_EQ(edited, gSettingsSets[liveSet][0]);
    EXPECT_EQ(replayValue, VarsManager::getVar(0));
    EXPECT_EQ(1, cam.m_nStepFrame);  // reset, then the new mode's first frame
    EXPECT_EQ(1, cam.m_ePrevCameraMode);
    // The sets are global and outlive this test, so the edit is taken out again, before the last
    // mode change can touch the sets.
    gSettingsSets[liveSet][0] = savedLive;
    cam.SetCameraMode(1);
}

TEST_F(CameraTest, UnsetPresetSwapsNothingInLivePlay)
{
    // Preset 10 has no lighting set of its own: nothing is read or written.
    cam.SetCameraMode(12);
    SetVar(0, VarsManager::clampToVar(0, gSettingsSets[3][0]));
    int before[kNbSettingsSets];
    for (int s = 0; s < kNbSettingsSets; ++s)
        before[s] = gSettingsSets[s][0];
    cam.SetCameraMode(1);
    for (int s = 0; s < kNbSettingsSets; ++s) {
        // Set 3 belongs to mode 12, which is being left here, so the change may store into it; the
        // other sets must stay as they were.
        if (s != 3) {
            EXPECT_EQ(before[s], gSettingsSets[s][0]) << "set " << s;
        }
    }
}

// The counter carries over only between modes 3 and 11, in either direction. Any other pair in the
// table starts it afresh, even when 11 is one of the two.
TEST_F(CameraTest, StepFrameSurvivesOnlyKickOffZoomToReplay)
{
    struct Case {
        int from, to;
        bool kept;
    } cases[] = {{3, 11, true}, {11, 3, true}, {12, 13, false}, {1, 11, false}, {11, 12, false}};
    for (const Case& c : cases) {
        cam.ResetCameraModeStack(1);
        cam.m_ePlayMode = CAMERA_PLAY_MODE_UNSET;
        // The starting mode is written straight into the field, because going through
        // SetCameraMode would itself touch the frame counter.
        cam.m_eCameraMode = static_cast<CAMERAMODE>(c.from);
        cam.m_ePrevCameraMode = CAMERAMODE_NONE;  // keeps the kick-off zoom from stepping
        cam.m_nStepFrame = 17;
        cam.SetCameraMode(c.to);
        if (c.kept) {
            // Bounds are used instead of exact values because a mode change may also run the new
            // mode's first frame: a kept 17 may have moved on, and a reset 0 may already be 1.
            EXPECT_GE(cam.m_nStepFrame, 17) << c.from << " -> " << c.to;
        } else {
            EXPECT_LE(cam.m_nStepFrame, 1) << c.from << " -> " << c.to;
        }
    }
}

TEST_F(CameraTest, EnteringReplayResetsTheReplayPreset)
{
    // A preset left over from an earlier replay must not survive into the next one.
    cam.m_eReplayMode = static_cast<CAMERAREPLAYMODE>(5);
    cam.SetCameraMode(11);
    EXPECT_EQ(0, cam.m_eReplayMode);
}

// A repeat is recognised by mode and variant together. Calling the same setter every frame
// therefore doesn't fill the stack, while a changed variant gets an entry of its own, to be popped
// separately.
TEST_F(CameraTest, SpecialSetterPushesOnceForTheSameModeAndVariant)
{
    cam.ResetCameraModeStack(1);
    cam.SetCoachPrepareMode();
    EXPECT_EQ(13, cam.GetCameraMode());
    EXPECT_EQ(2, cam.m_nModeDepth);
    cam.SetCoachPrepareMode();
    EXPECT_EQ(2, cam.m_nModeDepth);
    cam.SetFoulCoachMode(false);
    EXPECT_EQ(3, cam.m_nModeDepth);
    cam.SetFoulCoachMode(true);  // another variant: pushed again
    EXPECT_EQ(4, cam.m_nModeDepth);
    EXPECT_EQ(1, cam.m_nVariant);
}

// For these setters only the range of the variant is checked, from 0 to the given maximum. The
// offside setter differs: its flag selects between two modes, 21 and 22.
TEST_F(CameraTest, SpecialSettersPickTheirModeAndVariantRange)
{
    struct Case {
        void (CKXCamera::*set)();
        int mode, maxVariant;
    } cases[] = {
        {&CKXCamera::SetRefereeRaiseCardMode, 7, 3}, {&CKXCamera::SetCoachInteractionMode, 12, 2},
        {&CKXCamera::SetCoachPrepareMode, 13, 0},    {&CKXCamera::SetOutPitchMode, 14, 0},
        {&CKXCamera::SetInterRaiseCardMode, 15, 0},  {&CKXCamera::SetSubstitutionMode, 17, 0},
        {&CKXCamera::SetCornerMode, 18, 1},          {&CKXCamera::SetFreeKickMode, 19, 1},
        {&CKXCamera::SetGoalKickMode, 20, 1},        {&CKXCamera::SetInjuryMode, 29, 3},
        {&CKXCamera::SetCardMode, 30, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from live play, so an entry left by the case before can't affect the
        // push.
        cam.ResetCameraModeStack(1);
        (cam.*c.set)();
        EXPECT_EQ(c.mode, cam.GetCameraMode());
        EXPECT_GE(cam.m_nVariant, 0);
        EXPECT_LE(cam.m_nVariant, c.maxVariant) << c.mode;
    }
    cam.ResetCameraModeStack(1);
    cam.SetOffsideMode(true);
    EXPECT_EQ(21, cam.GetCameraMode());
    cam.ResetCameraModeStack(1);
    cam.SetOffsideMode(false);
    EXPECT_EQ(22, cam.GetCameraMode());
}

TEST_F(CameraTest, CardModeKeepsTheFocusFromBeforeTheCall)
{
    cam.ResetCameraModeStack(1);
    BallAt(1000, 0, 500);
    cam.m_vFocus = M3DXVector3(-300, 0, 200);
    // Ball, focus and restart spot all lie at different x (1000, -300 and 4000 once divided by
    // 16), so a focus taken from either of the others would show.
    tm->m_ShareStatus.m_nRestartX = 4000 * 16;
    cam.SetCardMode();
    EXPECT_EQ(M3DXVector3(-300, 0, 200), cam.m_vFocus);
}

TEST_F(CameraTest, PoppingBackToPlacementReArmsItsView)
{
    cam.ResetCameraModeStack(1);
    int angle = 16384;
    // The spot comes in match units, 16 to one camera unit, and its height is dropped: (1600, 777,
    // -3200) becomes (100, 0, -200).
    cam.SetPlacementMode(M3DXVector3(1600, 777, -3200), &angle, 2);
    EXPECT_EQ(4, cam.GetCameraMode());
    EXPECT_EQ(2, cam.m_nVariant);
    EXPECT_EQ(0, cam.m_vPlacementSpot.y);
    EXPECT_EQ(M3DXVector3(100, 0, -200), cam.m_vLookAtCursor);
    // Directions are fixed point with 4096 as length one; the tolerance allows for integer
    // rounding.
    EXPECT_NEAR(4096, cam.m_vPlacementDir.Length(), 8);
    cam.PushCameraMode(13);
    // Junk values stand in for what another mode leaves behind, so the pop has to rebuild the view
    // from the stored placement spot.
    cam.m_vLookAtCursor = M3DXVector3(5, 5, 5);
    cam.m_vFocus = M3DXVector3(5, 5, 5);
    cam.PopCameraMode();
    EXPECT_EQ(4, cam.GetCameraMode());
    EXPECT_EQ(M3DXVector3(100, 0, -200), cam.m_vFocus);
    EXPECT_EQ(M3DXVector3(100, 0, -200), cam.m_vLookAtCursor);
}

// Push and pop run the same two steps in opposite order, and the last one decides the field of
// view. Swapping them in either path would change the picture while distance and look-at stayed
// right.
TEST_F(CameraTest, PoppingBackToThrowInReArmsFromTheTaker)
{
    cam.ResetCameraModeStack(1);
    CPlayer* taker = PlayerAt(0, 3, 2000, 5376);
    cam.SetThrowInMode(taker);
    EXPECT_EQ(5, cam.GetCameraMode());
    // The push's mode change sets 21.0 degrees after the re-arm's 19.0.
    EXPECT_EQ(1376256, cam.m_nFov);
    EXPECT_EQ(900, cam.m_nDistance);
    cam.PushCameraMode(13);
    cam.m_nDistance = 1;
    cam.PopCameraMode();
    EXPECT_EQ(900, cam.m_nDistance);
    EXPECT_EQ(1245184, cam.m_nFov);  // re-armed after the mode change: 19.0
    EXPECT_EQ(300, cam.m_vLookAt.y);
}

TEST_F(CameraTest, FieldOfViewFollowsTheMode)
{
    cam.SetCameraMode(14);
    // Angles are degrees in 16.16 fixed point: 12.8 * 65536 is 838860.8, cut to 838860, and 21 *
    // 65536 is 1376256.
    EXPECT_EQ(838860, cam.m_nFov);
    cam.SetCameraMode(12);
    EXPECT_EQ(1376256, cam.m_nFov);
}

// Every component set here has its own number, so two fields swapped between save and resume would
// be noticed.
TEST_F(CameraTest, SaveResumeAndResetStatus)
{
    cam.m_vLookAt = M3DXVector3(1, 2, 3);
    cam.m_vLookAtCursor = M3DXVector3(4, 5, 6);
    cam.m_vFixedCamPos = M3DXVector3(7, 8, 9);
    cam.m_vPrevFocus = M3DXVector3(10, 11, 12);
    cam.m_vEye = M3DXVector3(13, 14, 15);
    cam.m_vFocus = M3DXVector3(16, 17, 18);
    cam.m_vViewDir = M3DXVector3(0, 0, 4096);
    cam.m_nLookAtStep = 19;
    cam.m_nEntranceMove = 20;
    cam.m_nEntranceShot = 21;
    cam.SaveStatus();
    // Clearing the live fields in between proves that resume reads the saved copy, and that a
    // reset leaves that copy alone.
    cam.ResetStatus();
    EXPECT_EQ(M3DXVector3(), cam.m_vLookAt);
    EXPECT_EQ(M3DXVector3(), cam.m_vEye);
    EXPECT_EQ(M3DXVector3(), cam.m_vFocus);
    EXPECT_EQ(M3DXVector3(), cam.m_vViewDir);
    EXPECT_EQ(0, cam.m_nLookAtStep);
    EXPECT_EQ(0, cam.m_nEntranceShot);
    cam.ResumeStatus();
    EXPECT_EQ(M3DXVector3(1, 2, 3), cam.m_vLookAt);
    EXPECT_EQ(M3DXVector3(4, 5, 6), cam.m_vLookAtCursor);
    EXPECT_EQ(M3DXVector3(7, 8, 9), cam.m_vFixedCamPos);
    EXPECT_EQ(M3DXVector3(10, 11, 12), cam.m_vPrevFocus);
    EXPECT_EQ(M3DXVector3(13, 14, 15), cam.m_vEye);
    EXPECT_EQ(M3DXVector3(16, 17, 18), cam.m_vFocus);
    EXPECT_EQ(M3DXVector3(0, 0, 4096), cam.m_vViewDir);
    EXPECT_EQ(19, cam.m_nLookAtStep);
    EXPECT_EQ(20, cam.m_nEntranceMove);
    EXPECT_EQ(21, cam.m_nEntranceShot);
}

TEST_F(CameraTest, StadiumDrawingQueries)
{
    // In these rows a goal kick always shows the roof; otherwise it needs a mode other than live
    // play and a preset other than 8. The spots follow mode and preset alone, so the goal kick in
    // the last row doesn't bring them back.
    struct Case {
        int matchState, preset, mode;
        bool roof, spots;
    } cases[] = {
        {MATCH_STATE_GOAL_KICK, 4, 1, true, false},  // goal kick: roof even in live play
        {MATCH_STATE_NORMAL, 4, 1, false, false},
        {MATCH_STATE_NORMAL, 4, 12, true, true},
        {MATCH_STATE_NORMAL, 8, 12, false, false},
        {MATCH_STATE_GOAL_KICK, 8, 12, true, false},
    };
    for (const Case& c : cases) {
        tm->m_ShareStatus.m_eMatchState = c.matchState;
        cam.m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(c.preset);
        cam.m_eCameraMode = static_cast<CAMERAMODE>(c.mode);
        EXPECT_EQ(c.roof, cam.needToDrawRoof()) << c.matchState << "/" << c.preset << "/" << c.mode;
        EXPECT_EQ(c.roof, cam.needToDrawBigScreens());
        EXPECT_EQ(c.roof, cam.needToDrawSkyBox());
        EXPECT_EQ(c.spots, cam.needToDrawSpots());
    }
}

// Both getters multiply by 16 and keep the sign, so -3 gives -48. The z of 5888 becomes 94208,
// which no longer fits in 16 bits.
TEST_F(CameraTest, EyeAndLookAtAreHandedOutInMatchUnits)
{
    cam.m_vEye = M3DXVector3(100, -3, 5888);
    cam.m_vLookAt = M3DXVector3(-1, 0, 42);
    const GLTvec3D e = cam.GetEyePos(), t = cam.GetLookAtPos();
    EXPECT_EQ(1600, e.x);
    EXPECT_EQ(-48, e.y);
    EXPECT_EQ(5888 * 16, e.z);
    EXPECT_EQ(-16, t.x);
    EXPECT_EQ(672, t.z);
}

}  // namespace
