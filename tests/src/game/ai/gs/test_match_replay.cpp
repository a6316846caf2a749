// Replay mode of the match state: the gestures and buttons, the play button
// at the end of the replay, stopping a running replay, the half-time
// highlights' skip button, seeking along the timeline, and the controls'
// layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/Paths.h"
#include "src/system/Touchpad.h"
#include "tests/TestSupport.h"

namespace {

using Touch = CGSMatchPlaying::ReplayTouch;

// Builds one frame of a one-finger touch. The caller supplies the previous position itself, so a
// drag has to pass on its last point by hand, and a start, tap or lift passes the same point twice
// to show no movement. The two-finger fields keep their defaults.
Touch Finger(bool pressed, bool was, int x, int y, int px, int py)
{
    Touch t;
    t.pressed = pressed;
    t.wasPressed = was;
    t.x = x;
    t.y = y;
    t.prevX = px;
    t.prevY = py;
    return t;
}

// Both fingers count as already down in the previous frame, so nothing here marks a gesture's
// first frame; StepReplayTouch has to know that from its own state. Only the two x positions are
// set, so the distance in these tests is purely horizontal.
Touch TwoFingers(int x0, int x1)
{
    Touch t;
    t.pressed = t.wasPressed = true;
    t.multi = true;
    t.x0 = x0;
    t.x1 = x1;
    return t;
}

// Runs the gesture code on a game that is constructed but never initialised: StepReplayTouch gets
// its whole input from the Touch passed in, so no touchpad or running match is needed. The state
// keeps its drag and distance memory between steps, which makes the order of steps within a test
// matter.
class ReplayGestures : public ::testing::Test {
protected:
    int Step(const Touch& t)
    {
        // StepReplayTouch reports the focus change through this reference. Clearing it first keeps
        // a value from an earlier step from passing as the result of this one.
        focus = 0;
        return state.StepReplayTouch(t, focus);
    }
    CGame game;
    // Declared after game because it takes its address: members are built in declaration order and
    // destroyed in reverse.
    CGSMatchPlaying state{&game};
    int focus = 0;
};

// The finger distances run 100, 160, 160, 80: growth gives 3, no change gives -1, shrinking gives
// 4. After the lift the distance 400 gives -1; if the old 80 had survived, it would have counted
// as a spread and given 3. The following 300 is then measured against 400 and gives 4.
TEST_F(ReplayGestures, TwoFingerSpreadGivesCommand3FromItsSecondFrame)
{
    EXPECT_EQ(-1, Step(TwoFingers(100, 200)));  // first frame: distance only
    EXPECT_EQ(3, Step(TwoFingers(100, 260)));
    EXPECT_TRUE(state.m_bReplaySpread);
    EXPECT_EQ(-1, Step(TwoFingers(100, 260)));  // unchanged
    EXPECT_EQ(4, Step(TwoFingers(120, 200)));
    EXPECT_TRUE(state.m_bReplayPinch);
    // After the fingers lift, the next two-finger frame only remembers again.
    EXPECT_EQ(-1, Step(Finger(false, true, 500, 100, 500, 100)));
    EXPECT_EQ(-1, Step(TwoFingers(0, 400)));
    EXPECT_EQ(4, Step(TwoFingers(0, 300)));
}

// Each command comes from the difference to the previous frame, not to where the drag began. The
// first move is 5 right and 7 down and still gives the horizontal command 8, so the horizontal
// axis wins even when the vertical movement is larger. One pixel is ignored, while the last move,
// 2 left and 2 down, is enough for 7.
TEST_F(ReplayGestures, OneFingerDragsGiveDirectionsAndADiagonalIsHorizontal)
{
    EXPECT_EQ(-1, Step(Finger(true, false, 300, 200, 300, 200)));  // the drag starts
    EXPECT_TRUE(state.m_bReplayDrag);
    struct Move {
        int x, y, command;
    } moves[] = {
        {305, 207, 8},  // diagonal: horizontal wins
        {305, 207, -1}, // no movement since the previous frame
        {306, 207, -1}, // one pixel is no move
        {306, 203, 6},  // up
        {306, 210, 5},  // down
        {300, 210, 7},  // left
        {298, 212, 7},  // diagonal left
    };
    int px = 300, py = 200;
    for (const Move& m : moves) {
        // Carries the last point forward as the previous position, as consecutive touch frames
        // would. A repeated point therefore yields a zero difference and -1.
        EXPECT_EQ(m.command, Step(Finger(true, true, m.x, m.y, px, py))) << m.x << "," << m.y;
        px = m.x;
        py = m.y;
    }
    // Lifting ends the drag.
    Step(Finger(false, true, 298, 212, 298, 212));
    EXPECT_FALSE(state.m_bReplayDrag);
}

// A touch that begins at y 430 on the timeline is claimed by the timeline for as long as it lasts.
// The 50-pixel move to the right would otherwise be a camera command, but it returns -1, and
// lifting the finger releases the claim.
TEST_F(ReplayGestures, TheTimelineBandTakesNoCameraGestures)
{
    EXPECT_EQ(-1, Step(Finger(true, false, 600, 430, 600, 430)));
    EXPECT_TRUE(state.m_bTimelineTouch);
    EXPECT_FALSE(state.m_bReplayDrag);
    EXPECT_EQ(-1, Step(Finger(true, true, 650, 430, 600, 430)));
    Step(Finger(false, true, 650, 430, 650, 430));
    EXPECT_FALSE(state.m_bTimelineTouch);
}

// Opposite corners of each button are tapped to pin its bounds as inclusive: play spans x 59 to
// 131 and y 381 to 447, exit x 321 to 357 and y 419 to 449. The last row lies one pixel outside,
// at x 58 and x 358. The focus buttons return no command and report only through focus, as 1 or
// -1.
TEST_F(ReplayGestures, ReleasedTapsHitTheButtons)
{
    struct Case {
        int x, y, command, focus;
    } cases[] = {
        {59, 381, 0, 0},   {131, 447, 0, 0},  // play, both corners
        {321, 419, 9, 0},  {357, 449, 9, 0},  // exit
        {236, 416, -1, 1}, {277, 449, -1, 1}, // focus forward
        {161, 416, -1, -1}, {199, 449, -1, -1}, // focus backward
        {58, 381, -1, 0},  {358, 449, -1, 0}, // just outside
    };
    for (const Case& c : cases) {
        // The press is needed so that the next step sees a finger going up. Its own result is not
        // checked, because the button answers on release.
        Step(Finger(true, false, c.x, c.y, c.x, c.y));
        EXPECT_EQ(c.command, Step(Finger(false, true, c.x, c.y, c.x, c.y))) << c.x << "," << c.y;
        EXPECT_EQ(c.focus, focus) << c.x << "," << c.y;
    }
}

// Commands 3 to 8 each map to one key bit, while play (0), exit (9) and no command (-1) map to 0.
TEST(ReplayLayout, CommandKeysAndTimeline)
{
    const int keys[][2] = {{3, 0x4}, {4, 0x100}, {5, 0x80}, {6, 0x200}, {7, 0x2}, {8, 0x8}, {0, 0}, {9, 0}, {-1, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(k[1], CGSMatchPlaying::ReplayCommandKey(k[0])) << k[0];
    // The knob travels 268 pixels from x 475 in proportion to the frame: 75 of 150 gives 475 +
    // 134. A frame count of zero has to yield the left end instead of a division by zero, and the
    // reverse function likewise returns 0 for it. Positions beyond either end are clamped to 0 and
    // to the count.
    EXPECT_EQ(475, CGSMatchPlaying::ReplayKnobX(0, 0));
    EXPECT_EQ(475, CGSMatchPlaying::ReplayKnobX(0, 150));
    EXPECT_EQ(475 + 268, CGSMatchPlaying::ReplayKnobX(150, 150));
    EXPECT_EQ(475 + 134, CGSMatchPlaying::ReplayKnobX(75, 150));
    EXPECT_EQ(0, CGSMatchPlaying::ReplayFrameAtX(0, 150));
    EXPECT_EQ(150, CGSMatchPlaying::ReplayFrameAtX(2000, 150));
    EXPECT_EQ(0, CGSMatchPlaying::ReplayFrameAtX(600, 0));
    // The knob's centre under the finger gives back the knob's frame.
    for (int c : {0, 10, 75, 149})
        EXPECT_NEAR(c, CGSMatchPlaying::ReplayFrameAtX(CGSMatchPlaying::ReplayKnobX(c, 150) + 13, 150), 1) << c;
}

// Checks the draw list by index, so the order of the entries is part of what is fixed here. The
// size is asserted before the indexing where the test depends on it, since reading past a shorter
// list would be undefined.
TEST(ReplayLayout, ControlsOfEachMode)
{
    using D = CGSMatchPlaying::ReplayDraw;
    // Mode 2 at frame 50 of 100: pause-look play button, timeline, knob,
    // the part still to play as a half-transparent bar.
    std::vector<D> ops = CGSMatchPlaying::ReplayInterfaceLayout(2, 50, 100, false, -1, false, true, false);
    ASSERT_EQ(6u, ops.size());
    EXPECT_EQ(1, ops[0].frame);
    EXPECT_EQ(20, ops[0].x);
    EXPECT_EQ(370, ops[0].y);
    EXPECT_EQ(2, ops[1].frame);
    EXPECT_EQ(450, ops[1].x);
    EXPECT_EQ(3, ops[2].frame);
    EXPECT_EQ(449, ops[2].x);
    EXPECT_EQ(-10, ops[3].frame);  // module 10
    EXPECT_EQ(475 + 134, ops[3].x);
    EXPECT_EQ(418, ops[3].y);
    EXPECT_EQ(D::kRect, ops[4].kind);
    // The bar begins 27 pixels right of the knob's x and runs to x 741, so it shrinks as the knob
    // advances. At frame 50 of 100 it starts at 636 and is 105 wide.
    EXPECT_EQ(475 + 134 + 27, ops[4].x);
    EXPECT_EQ(741 - (475 + 134 + 27), ops[4].w);
    EXPECT_EQ(423, ops[4].y);
    EXPECT_EQ(16, ops[4].h);
    EXPECT_EQ(0xA0FFFFFFu, ops[4].colour);
    EXPECT_EQ(32, ops[5].frame);
    EXPECT_EQ(620, ops[5].x);
    EXPECT_EQ(10, ops[5].y);

    // Modes 1 and 3 show the play frame; no frames: the knob at 475.
    ops = CGSMatchPlaying::ReplayInterfaceLayout(3, 0, 0, false, -1, false, false, false);
    EXPECT_EQ(0, ops[0].frame);
    EXPECT_EQ(475, ops[3].x);
    ops = CGSMatchPlaying::ReplayInterfaceLayout(1, 0, 10, false, -1, false, false, false);
    EXPECT_EQ(0, ops[0].frame);

    // Half-time highlights (mode 0, match state 14).
    ops = CGSMatchPlaying::ReplayInterfaceLayout(0, 0, 10, true, 3, false, false, false);
    ASSERT_EQ(2u, ops.size());
    EXPECT_EQ(187, ops[0].frame);
    EXPECT_EQ(685, ops[0].x);
    EXPECT_EQ(166, ops[1].frame);
    EXPECT_EQ(775, ops[1].x);
    ops = CGSMatchPlaying::ReplayInterfaceLayout(0, 0, 10, true, -1, true, false, false);
    EXPECT_EQ(165, ops[0].frame);
    EXPECT_EQ(188, ops[1].frame);
    // Mode 0 elsewhere draws nothing but the replay mark and its hint.
    EXPECT_TRUE(CGSMatchPlaying::ReplayInterfaceLayout(0, 0, 10, false, -1, false, false, false).empty());
    ops = CGSMatchPlaying::ReplayInterfaceLayout(0, 0, 10, false, -1, false, true, true);
    ASSERT_EQ(2u, ops.size());
    EXPECT_EQ(D::kText, ops[1].kind);
    EXPECT_EQ(1924, ops[1].frame);
    EXPECT_EQ(427, ops[1].x);
    EXPECT_EQ(465, ops[1].y);
    // Centred on y 465 (anchor 1 | 2): a line whose top sat at 465 ran off
    // the bottom of the 480-pixel screen.
    EXPECT_EQ(3, ops[1].anchor);
}

// --- on a booted game ------------------------------------------------------------------------

class ReplayGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("match_replay");
        ASSERT_FALSE(m_save.empty());
        // Written after InitPathRoots so that this value is the one in force when the game is
        // created, keeping the saves in the temporary directory.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        CGame::MatchStart start;
        start.requested = true;
        start.cpu = true;
        start.length = 4;
        // The request is static and has to be in place before the game starts up. TearDown
        // replaces it with a default one so that it does not carry over into later tests.
        CGame::SetStartRequest(start);
        m_game = new CGame();
        m_game->Initialize();
        // Both loops are bounded, so a boot that gets stuck ends in a failed assertion and not in
        // a hang. If the match state is never reached, Match() is null, the second loop stops at
        // once and the check below fails.
        for (int i = 0; i < 120 && m_game->GetCurrenGameState() != CGameState::GS_MATCH; ++i)
            Frame();
        for (int i = 0; i < 400 && Match() && Match()->GetPhase() != CGameState::PHASE_RUNNING; ++i)
            Frame();
        ASSERT_TRUE(Match() && Match()->GetPhase() == CGameState::PHASE_RUNNING);
        ASSERT_NE(nullptr, m_game->GetTouchpad());
        ASSERT_NE(nullptr, Presenter());
    }
    void TearDown() override
    {
        // Also runs when an assertion in SetUp failed before the game was created; deleting the
        // null pointer then does nothing.
        delete m_game;
        m_game = nullptr;
        CGame::SetStartRequest(CGame::MatchStart());
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    // The cast is valid only while the match is the current state, hence the check and the null
    // result. The tests use the result unchecked because SetUp has asserted that a match is
    // running.
    CGSMatchPlaying* Match()
    {
        return m_game->GetCurrenGameState() == CGameState::GS_MATCH
                   ? static_cast<CGSMatchPlaying*>(m_game->GetCurrenState())
                   : nullptr;
    }
    CAIManager* AI() { return m_game->GetAIManager(); }
    CAnimationManager* Presenter() { return AI()->GetAnimationManager(); }
    _TeamShareStatus* Status() { return AI()->GetTeamManager()->GetShareStatus(); }
    // A tap at (x, y): pressed in one frame, released in the next, each
    // followed by the replay's update.
    void Tap(int x, int y)
    {
        m_game->GetTouchpad()->Update((float)x, (float)y, true);
        Match()->UpdateReplay();
        m_game->GetTouchpad()->Update((float)x, (float)y, false);
        Match()->UpdateReplay();
    }
    // One replay update with no finger down, for letting a replay advance without any input.
    void Idle()
    {
        m_game->GetTouchpad()->Update(0.0f, 0.0f, false);
        Match()->UpdateReplay();
    }

    std::string m_save;
    CGame* m_game = nullptr;
};

// StartReplay acts as a toggle: the second call ends the replay that the first one began. Which
// mode it enters depends on the placement state set beforehand.
TEST_F(ReplayGame, StartReplayDuringARunningReplayStopsIt)
{
    Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    Match()->StartReplay();
    EXPECT_TRUE(AI()->m_bReplayPlaying);
    EXPECT_EQ(CGSMatchPlaying::kReplayStarted, Match()->m_nReplayMode);
    EXPECT_EQ(CGSMatchPlaying::kReplayFocusBall, Match()->m_nReplayFocus);
    Match()->StartReplay();
    EXPECT_FALSE(AI()->m_bReplayPlaying);
    EXPECT_EQ(CGSMatchPlaying::kReplayNone, Match()->m_nReplayMode);

    // The stoppage sequence's replay (placement 1) plays without controls.
    Status()->m_ePlacementState = PLACEMENT_STATE_REPLAY;
    Match()->StartReplay();
    EXPECT_TRUE(AI()->m_bReplayPlaying);
    EXPECT_EQ(CGSMatchPlaying::kReplayNone, Match()->m_nReplayMode);
    EXPECT_TRUE(AI()->IsReplaySkippable());
}

TEST_F(ReplayGame, PlayAtTheLastFrameRewindsAndPlaysAndPlayingStopsAtTheEnd)
{
    Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    Match()->StartReplay();
    // Three frames make index 2 the last one. Step and cursor are both set there, so the play
    // button finds the replay at its end.
    Presenter()->m_nReplayCount = 3;
    Presenter()->m_nReplayCursorStep = 2;
    Presenter()->m_nReplayCursor = 2;
    Match()->m_nReplayMode = CGSMatchPlaying::kReplayPaused;
    // The point lies inside the play button. The tap leaves the step at 0, so the update that
    // handles the release rewinds without also advancing.
    Tap(90, 400);
    EXPECT_EQ(CGSMatchPlaying::kReplayPlaying, Match()->m_nReplayMode);
    EXPECT_EQ(0, Presenter()->m_nReplayCursorStep);
    // Playing: one frame per update; at the last frame the mode pauses.
    Idle();
    EXPECT_EQ(1, Presenter()->m_nReplayCursorStep);
    Idle();
    EXPECT_EQ(2, Presenter()->m_nReplayCursorStep);
    EXPECT_EQ(CGSMatchPlaying::kReplayPaused, Match()->m_nReplayMode);
    // Play in the middle toggles play and pause (far enough from the end
    // that the frames a tap takes do not reach it).
    Presenter()->m_nReplayCount = 10;
    Presenter()->m_nReplayCursorStep = 4;
    Presenter()->m_nReplayCursor = 4;
    Tap(90, 400);
    EXPECT_EQ(CGSMatchPlaying::kReplayPlaying, Match()->m_nReplayMode);
    Tap(90, 400);
    EXPECT_EQ(CGSMatchPlaying::kReplayPaused, Match()->m_nReplayMode);
}

TEST_F(ReplayGame, ExitEndsTheReplay)
{
    Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    m_inPauseMenuReplay = true;
    Match()->StartReplay();
    Presenter()->m_nReplayCount = 10;
    // Inside the exit button. Leaving the replay must not leave the match, which the last check
    // confirms.
    Tap(340, 430);
    EXPECT_FALSE(AI()->m_bReplayPlaying);
    EXPECT_EQ(CGSMatchPlaying::kReplayNone, Match()->m_nReplayMode);
    EXPECT_FALSE(m_inPauseMenuReplay);
    EXPECT_EQ(CGameState::GS_MATCH, m_game->GetCurrenGameState());
}

TEST_F(ReplayGame, DraggingTheKnobSeeksToTheFrameUnderTheFinger)
{
    Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    Match()->StartReplay();
    Presenter()->m_nReplayCount = 100;
    Presenter()->m_nReplayCursor = 0;
    Match()->m_nReplayMode = CGSMatchPlaying::kReplayPaused;
    CTouchpad* pad = m_game->GetTouchpad();
    const int knob = CGSMatchPlaying::ReplayKnobX(0, 100);
    // Grabs the knob 13 pixels in from its left edge, the same offset that ReplayFrameAtX takes
    // off again. That way the grab itself maps back to the knob's frame.
    pad->Update((float)(knob + 13), 430.0f, true);
    Match()->UpdateReplay();
    EXPECT_TRUE(Match()->m_bReplaySeek);
    const int x = CGSMatchPlaying::ReplayKnobX(60, 100) + 13;
    pad->Update((float)x, 430.0f, true);
    Match()->UpdateReplay();
    EXPECT_EQ(CGSMatchPlaying::ReplayFrameAtX(x, 100), Presenter()->m_nReplayCursor);
    // One frame covers 2.68 pixels here, so rounding to whole pixels may cost a frame. The check
    // above compares with the conversion function; this one ties the result to frame 60
    // independently.
    EXPECT_NEAR(60, Presenter()->m_nReplayCursor, 1);
    pad->Update((float)x, 430.0f, false);
    Match()->UpdateReplay();
    EXPECT_FALSE(Match()->m_bReplaySeek);
}

TEST_F(ReplayGame, SkippingTheHighlightsRestoresTheClockAndOpensTheBreak)
{
    Match()->m_nReplayMode = CGSMatchPlaying::kReplayNone;
    Match()->m_bHalfHighlights = true;
    Match()->m_nHighlightsCountdown = 5;
    Match()->m_nMatchTimeBackup = 45 * 12000;
    // An arbitrary time that differs from the backup, so that the restored clock can be told apart
    // from one that was never touched.
    Status()->m_uMatchTime = 99;
    AI()->StartReplay(0);
    Presenter()->m_nReplayCount = 50;
    Presenter()->m_nReplayCursor = 0;
    Idle();
    // With 4 still left, the two updates of the following tap do not use up the countdown, so it
    // is the tap that ends the highlights.
    EXPECT_EQ(4, Match()->m_nHighlightsCountdown);
    EXPECT_EQ(1, Presenter()->m_nReplayCursor);
    Tap(770, 400);
    EXPECT_EQ(MATCH_STATE_BETWEEN_PERIODS, Status()->m_eMatchState);
    EXPECT_EQ(45u * 12000u, Status()->m_uMatchTime);
    EXPECT_FALSE(Match()->m_bHalfHighlights);
    EXPECT_EQ(-1, Match()->m_nHighlightsCountdown);
    EXPECT_TRUE(Match()->m_bHighlightsFinished);
    EXPECT_FALSE(AI()->m_bReplayPlaying);
}

// Of three frames, the first update reaches index 1 and the highlights go on; the second reaches
// the last index, 2, and ends them. Unlike a skip, which leaves the countdown at -1, this natural
// end sets it to 1.
TEST_F(ReplayGame, HighlightsEndWhenTheLastOneReachesItsEnd)
{
    Match()->m_bHalfHighlights = true;
    Match()->m_nHighlightsCountdown = -1;
    Match()->m_nMatchTimeBackup = 45 * 12000;
    AI()->StartReplay(0);
    Presenter()->m_nReplayCount = 3;
    Presenter()->m_nReplayCursor = 0;
    Idle();
    EXPECT_TRUE(Match()->m_bHalfHighlights);
    Idle();
    // No further highlight is kept: the break opens with countdown 1.
    EXPECT_FALSE(Match()->m_bHalfHighlights);
    EXPECT_EQ(1, Match()->m_nHighlightsCountdown);
    EXPECT_EQ(MATCH_STATE_BETWEEN_PERIODS, Status()->m_eMatchState);
}

}  // namespace
