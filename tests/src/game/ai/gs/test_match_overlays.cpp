// Event overlays of the match state: the goal rating board (when it shows,
// its slide, count and flash, colours, digits), shoot-out kick marks, the
// speed read-out, the throw-in tip, the added-time board and its spoken
// announcement, and the substitution board.
#include <gtest/gtest.h>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/gs/MatchOverlaysMath.h"
#include "tests/src/game/ai/gs/MatchOverlaysFixture.h"

using namespace overlaytest;
using namespace matchoverlay;

namespace {

// ---- goal rating board ----------------------------------------------------------

class GoalRatingTest : public OverlayTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since status(), camera and info() used below belong to it.
        // The values then describe a goal celebration in which the board may show, without the
        // slide; tests change one condition at a time from here.
        OverlayTest::SetUp();
        rating = CGoalRatingManager::Create();
        status().m_eMatchState = MATCH_STATE_GOAL;
        status().m_ePlacementState = PLACEMENT_STATE_ENTERED;
        camera.SetCameraMode(10);
        info().m_bStoppageScenes = 0;
    }
    void TearDown() override
    {
        // The rating manager is created and removed through static calls, so it must go here or it
        // would outlive the test. It goes before the base fixture, the reverse of SetUp.
        CGoalRatingManager::Destory();
        OverlayTest::TearDown();
    }
    // Total rating 4 + extra, in single precision as the manager adds it.
    void SetRating(float extra) { rating->m_fBonus[0] = extra; }

    // Not owned: the pointer is valid between Create in SetUp and the static removal in TearDown.
    CGoalRatingManager* rating = nullptr;
};

TEST_F(GoalRatingTest, ShowsOnlyAboveFourPointZero)
{
    // A rating of exactly 4.0 is not enough. The draw counter stays at 0 as well, so a hidden
    // board does not use up frames of its animation.
    SetRating(0.0f);
    state->DrawGoalRating(ctx);
    EXPECT_TRUE(canvas.paints.empty());
    EXPECT_EQ(CGSMatchPlaying::s_goalRating.nDrawTick, 0);

    SetRating(0.1f);
    state->DrawGoalRating(ctx);
    EXPECT_EQ(CGSMatchPlaying::s_goalRating.nDrawTick, 1);
    ASSERT_NE(canvas.Find(164), nullptr);
    // Scores are kept in tenths: 4 + 0.1 gives 41. The board is not animated here, so the final
    // score stands at once.
    EXPECT_EQ(CGSMatchPlaying::s_goalRating.nCurScore, 41);
}

TEST_F(GoalRatingTest, ShowsOnlyDuringTheCelebration)
{
    // At 7.0 the rating is high enough, so the state, placement and camera of each case decide
    // alone.
    SetRating(3.0f);
    struct Case {
        int matchState, placement, cameraMode;
        bool shown;
    } cases[] = {
        {MATCH_STATE_GOAL, PLACEMENT_STATE_ENTERED, 10, true},
        {MATCH_STATE_GOAL, PLACEMENT_STATE_CELEBRATION, 10, true},
        {MATCH_STATE_GOAL, PLACEMENT_STATE_PENDING, 10, false},
        {MATCH_STATE_GOAL, PLACEMENT_STATE_ENTERED, 11, false},
        {MATCH_STATE_KICK_OFF, PLACEMENT_STATE_ENTERED, 10, false},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        // The board is static, so it is reset to keep the frames drawn in one case out of the
        // next.
        CGSMatchPlaying::s_goalRating = CGSMatchPlaying::GoalRatingBoard();
        status().m_eMatchState = c.matchState;
        status().m_ePlacementState = c.placement;
        camera.SetCameraMode(c.cameraMode);
        state->DrawGoalRating(ctx);
        EXPECT_EQ(!canvas.paints.empty(), c.shown) << c.matchState << " " << c.placement << " " << c.cameraMode;
    }
    // Without the match objects the board stays hidden.
    canvas.Clear();
    ctx.tm = nullptr;
    state->DrawGoalRating(ctx);
    EXPECT_TRUE(canvas.paints.empty());
}

TEST(GoalRatingBoard, StandsInPlaceAndFlashesFifteenFramesWhenNotAnimated)
{
    CGSMatchPlaying::GoalRatingBoard b;
    // Two frames more than the flash lasts: frames 1 to 15 flash, 16 and 17 do not, and the board
    // stays where it is with the full score.
    for (int frame = 1; frame <= 17; ++frame) {
        const GoalRatingStep s = StepGoalRatingBoard(b, 72, true, false);
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(b.nBGOffset, 0) << frame;
        EXPECT_EQ(b.nCurScore, 72) << frame;
        EXPECT_EQ(s.flash, frame <= 15) << frame;
    }
}

TEST(GoalRatingBoard, SlidesInCountsUpThenFlashes)
{
    CGSMatchPlaying::GoalRatingBoard b;
    for (int frame = 1; frame <= 15; ++frame) {
        const GoalRatingStep s = StepGoalRatingBoard(b, 20 * 3 + 2, true, true);
        // The slide starts at -150 and moves 10 a frame, so it reaches 0 on frame 15. The count
        // takes its first step of 3 on that same frame, not on the one after.
        EXPECT_EQ(b.nBGOffset, -150 + 10 * frame) << frame;
        EXPECT_EQ(b.nCurScore, frame == 15 ? 3 : 0) << frame;
        EXPECT_FALSE(s.flash);
    }
    // 3, 6, ... 60 on frames 15-34, then 62 on frame 35: the flash starts.
    int frame = 15;
    GoalRatingStep s;
    // The count adds 3 a frame and stops at the score: 60 would be followed by 63, so it is held
    // at 62. The flash may not begin before the count has arrived.
    while (b.nCurScore < 62) {
        s = StepGoalRatingBoard(b, 62, true, true);
        ++frame;
        EXPECT_EQ(s.flash, b.nCurScore == 62);
    }
    EXPECT_EQ(frame, 35);
    // The flash runs down from 15, and the frame that starts it has already taken one off.
    EXPECT_EQ(b.nScoreConfirmedFrame, 14);
    // Hidden for one frame: it starts again from the slide.
    StepGoalRatingBoard(b, 62, false, true);
    EXPECT_EQ(b.nDrawTick, 0);
    StepGoalRatingBoard(b, 62, true, true);
    // One step after the restart: -150 + 10 = -140, with the count back at 0.
    EXPECT_EQ(b.nBGOffset, -140);
    EXPECT_EQ(b.nCurScore, 0);
}

TEST(GoalRatingBoard, Colours)
{
    // From 7.0 to 8.0 the channels blend from 00D0FD to FD7E00, so 7.5 lies halfway. From 8.0 to
    // 9.0 red stays while green falls from 126 to 0: at 8.9 it is 13, or 0D. Above 9.0 the colour
    // no longer changes.
    struct Case {
        int tenths;
        uint32_t colour;
    } cases[] = {
        {41, 0xFF00D0FD}, {59, 0xFF00D0FD}, {60, 0xFF00D0FD}, {69, 0xFF00D0FD},  // 6.0-6.9 keep the colour below
        {70, 0xFF00D0FD}, {75, 0xFF7EA77F},  // 7.5: red 126, green 167, blue 127
        {79, 0xFFE3871A}, {80, 0xFFFD7E00}, {89, 0xFFFD0D00}, {90, 0xFFFD0000}, {120, 0xFFFD0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalRatingColour(c.tenths), c.colour) << c.tenths;
}

TEST(GoalRatingBoard, FramesAndFlash)
{
    // The digit frames run 171 to 179 for 1 to 9, with zero after them at 180, so frame = base +
    // digit does not hold for 0.
    const int digits[10] = {180, 171, 172, 173, 174, 175, 176, 177, 178, 179};
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(GoalRatingDigitFrame(d), digits[d]);
    EXPECT_EQ(GoalRatingDigitFrame(10), -1);
    EXPECT_EQ(GoalRatingDigitFrame(-1), -1);
    // One title per language. An index outside the table, such as 6, 14 or -1, falls back to frame
    // 189, the title of language 0.
    const int titles[7][2] = {{0, 189}, {1, 190}, {2, 193}, {3, 191}, {4, 192}, {5, 197}, {6, 189}};
    for (const auto& t : titles)
        EXPECT_EQ(GoalRatingTitleFrame(t[0]), t[1]);
    EXPECT_EQ(GoalRatingTitleFrame(14), 189);
    EXPECT_EQ(GoalRatingTitleFrame(-1), 189);

    // The argument counts down, so 14 is the first flash frame and 0 the last. Over those 14 steps
    // the digits grow from 0.64 to 1.2, lose 112 of alpha and rise 7 pixels, which is 0.04, 8 and
    // 0.5 a step.
    const GoalRatingFlash first = GoalRatingFlashOf(14);
    EXPECT_NEAR(first.scale, 0.64f, 1e-6);
    EXPECT_EQ(first.colour, 0xF0FFFFFFu);
    EXPECT_FLOAT_EQ(first.dy, -0.5f);
    const GoalRatingFlash last = GoalRatingFlashOf(0);
    EXPECT_NEAR(last.scale, 1.2f, 1e-6);
    EXPECT_EQ(last.colour, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(last.dy, -7.5f);
}

TEST_F(GoalRatingTest, DrawsBoardTitleFieldAndNumberWithHundreds)
{
    // 4 + 6.3 makes 103 tenths, the case that needs a third digit in front of the point, frame
    // 181. It is also above 9.0, so the rating field is drawn in full red.
    SetRating(6.3f);  // 10.3
    ctx.languageIndex = 2;
    state->DrawGoalRating(ctx);
    // Board, German title, rating field, then 1 0 . 3.
    EXPECT_EQ(canvas.Frames(), (std::vector<int>{164, 193, 155, 171, 180, 181, 173}));
    EXPECT_EQ(canvas.paints[0].x, 0);
    EXPECT_EQ(canvas.paints[0].y, 212);
    EXPECT_EQ(canvas.paints[1].x, -2);
    EXPECT_EQ(canvas.paints[2].colour, 0xFFFD0000u);
    // The first frame of the flash: translucent white digits.
    EXPECT_EQ(canvas.paints[3].colour, 0xF0FFFFFFu);
    EXPECT_EQ(canvas.paints[0].colour, 0xFFFFFFFFu);
}

TEST_F(GoalRatingTest, CountingBoardShowsTheCountAnimation)
{
    // Turns on the slide and the count, which SetUp had switched off.
    info().m_bStoppageScenes = 1;
    SetRating(1.5f);
    // Fifteen draws end the slide and take the count to 3 tenths, the earliest frame with a
    // number. The canvas is cleared before each draw, so the last one alone is left to compare.
    for (int i = 0; i < 15; ++i) {
        canvas.Clear();
        state->DrawGoalRating(ctx);
    }
    // In place with the count at 0.3: the count animation (slot 10 shows
    // animation 0 here) and the number 0.3 are drawn.
    EXPECT_EQ(canvas.Frames(), (std::vector<int>{164, 189, 155, 200, 180, 181, 173}));
    EXPECT_EQ(canvas.paints[3].x, 113);
    EXPECT_EQ(canvas.paints[3].y, 211);
    // Sliding: the number is not drawn yet.
    CGSMatchPlaying::s_goalRating = CGSMatchPlaying::GoalRatingBoard();
    canvas.Clear();
    state->DrawGoalRating(ctx);
    EXPECT_EQ(canvas.Frames(), (std::vector<int>{164, 189, 155, 200}));
    EXPECT_EQ(canvas.paints[0].x, -140);
}

// ---- shoot-out marks and speed read-out -------------------------------------------

TEST_F(OverlayTest, PenaltyMarks)
{
    // The shoot-out mark takes 1 or -1 as a result. The values 0 and 2 give -1, which means no
    // frame, so they draw no mark.
    EXPECT_EQ(PenaltyMarkFrame(1), 182);
    EXPECT_EQ(PenaltyMarkFrame(-1), 183);
    EXPECT_EQ(PenaltyMarkFrame(0), -1);
    EXPECT_EQ(PenaltyMarkFrame(2), -1);
    // Through the state: the replay sheet comes from the game's menus,
    // which this game has not: nothing is drawn, nothing breaks.
    state->RenderPenaltyScore(&canvas, 1, 10, 20);
    state->RenderPenaltyScore(nullptr, 1, 10, 20);
    EXPECT_TRUE(canvas.paints.empty());
}

TEST_F(OverlayTest, CvCReadOutButtons)
{
    // The two low bits of the counter stand for the two buttons, which covers the four
    // combinations of held and released.
    for (int held = 0; held < 4; ++held) {
        canvas.Clear();
        ctx.cvcSlowerHeld = (held & 1) != 0;
        ctx.cvcFasterHeld = (held & 2) != 0;
        state->RenderCvCRatio(ctx);
        ASSERT_EQ(canvas.paints.size(), 3u);
        EXPECT_EQ(canvas.paints[0].frame, 170);
        EXPECT_EQ(canvas.paints[0].x, 670);
        EXPECT_EQ(canvas.paints[0].y, 20);
        EXPECT_EQ(canvas.paints[1].frame, ctx.cvcSlowerHeld ? 103 : 102);
        EXPECT_EQ(canvas.paints[1].x, 666);
        EXPECT_EQ(canvas.paints[2].frame, ctx.cvcFasterHeld ? 104 : 101);
        EXPECT_EQ(canvas.paints[2].x, 802);
        // The drawing colour must be back at opaque white, or a tint would carry over into
        // whatever is painted next.
        EXPECT_EQ(canvas.m_color, 0xFFFFFFFFu);
    }
}

// ---- throw-in tip -----------------------------------------------------------------------

TEST_F(OverlayTest, ThrowInTipFollowsTheThrowInCamera)
{
    // The steps run on one state in this order, so they test changes too: the tip appears once the
    // camera reaches mode 5, stays, and goes when the camera leaves it, although the throw-in is
    // still on.
    struct Step {
        int matchState, cameraMode, tip;
    } steps[] = {
        {MATCH_STATE_NORMAL, 5, 0}, {MATCH_STATE_THROW_IN, 1, 0}, {MATCH_STATE_THROW_IN, 5, 1},
        {MATCH_STATE_THROW_IN, 5, 1}, {MATCH_STATE_THROW_IN, 4, 0},
    };
    for (const Step& s : steps) {
        status().m_eMatchState = s.matchState;
        camera.SetCameraMode(s.cameraMode);
        state->UpdateTips(ctx);
        EXPECT_EQ(state->m_tipState, s.tip) << s.matchState << " " << s.cameraMode;
    }
    ctx.tm = nullptr;
    state->UpdateTips(ctx);
    EXPECT_EQ(state->m_tipState, 0);
}

TEST_F(OverlayTest, ThrowInTipDrawsItsAnimationUnlessPausedOrReplaying)
{
    state->RenderTips(ctx);
    EXPECT_TRUE(canvas.paints.empty());
    state->m_tipState = 1;
    state->RenderTips(ctx);
    ASSERT_EQ(canvas.paints.size(), 1u);
    EXPECT_EQ(canvas.paints[0].frame, 200);  // animation 0 of slot 8 here
    EXPECT_EQ(canvas.paints[0].x, 400);
    EXPECT_EQ(canvas.paints[0].y, 45);
    canvas.Clear();
    ctx.phase = CGameState::PHASE_PAUSED;
    state->RenderTips(ctx);
    // The phase is set back to running first, so the replay alone must suppress the second draw.
    // The canvas is not cleared in between, and the one check at the end covers both cases.
    ctx.phase = CGameState::PHASE_RUNNING;
    ctx.replayMode = 2;
    state->RenderTips(ctx);
    EXPECT_TRUE(canvas.paints.empty());
}

// ---- added-time board -----------------------------------------------------------------------

TEST(AddedTimeBoard, MinutesDigitsAndSlide)
{
    // Time is rounded to the nearest minute of 12000 units: 5999 gives 0, 6000 gives 1 and 18000
    // gives 2. Negative time counts as none.
    const int minutes[][2] = {{-5, 0}, {0, 0}, {5999, 0}, {6000, 1}, {17999, 1}, {18000, 2}, {108000, 9}, {120000, 10}};
    for (const auto& m : minutes)
        EXPECT_EQ(AddedTimeMinutes(m[0]), m[1]) << m[0];
    const int digits[10] = {167, 158, 159, 160, 161, 162, 163, 164, 165, 166};
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(AddedTimeDigitFrame(m), digits[m]);
    // Ten minutes or more show the highest digit instead of a frame past the digits.
    EXPECT_EQ(AddedTimeDigitFrame(10), 166);
    EXPECT_EQ(AddedTimeDigitFrame(99), 166);
    // The board moves 2 pixels a frame from -2 to 38 during frames 0 to 20, holds until 160 and is
    // back at -2 by 180. Later frames leave it there, out of sight.
    const int ys[][2] = {{0, -2}, {10, 18}, {19, 36}, {20, 38}, {160, 38}, {170, 18}, {180, -2}, {500, -2}};
    for (const auto& y : ys)
        EXPECT_EQ(AddedTimeBoardY(y[0], 40), y[1]) << y[0];
    // The hint starts three minutes before the end of a half: 42 * 12000 = 504000 and 87 * 12000 =
    // 1044000.
    EXPECT_EQ(AddedTimeHintStart(1), 504000u);
    EXPECT_EQ(AddedTimeHintStart(2), 1044000u);
    EXPECT_EQ(AddedTimeHintStart(4), 1044000u);
}

TEST_F(OverlayTest, AddedTimeBoardAndAnnouncement)
{
    // said lists the recordings of one announcement. One minute has a phrase of its own, 4828.
    // Otherwise the number goes between 4826 and 4827 as recording 380 + 2 * minutes: 5 gives 390
    // and 9 gives 398. Zero minutes are shown but not spoken.
    struct Case {
        int added;
        int digit;
        std::vector<std::vector<int>> said;
    } cases[] = {
        {5000, 167, {}},
        {12000, 158, {{4828}}},
        {60000, 162, {{4826, 390, 4827}}},
        {108000, 166, {{4826, 398, 4827}}},
        {120000, 166, {}},  // ten minutes: no recording of the number
    };
    for (const Case& c : cases) {
        canvas.Clear();
        host.said.clear();
        // The announced flag blocks repeats, so it is cleared for every case; otherwise the cases
        // after the first spoken one would stay silent.
        status().m_bAddedTimeAnnounced = 0;
        status().m_nPeriod = 1;
        // One frame is 200 time units. Frame 30 is past the 20 frames of the slide, so the board
        // stands at its full y of 38.
        status().m_uMatchTime = 504000 + 200 * 30;  // 30 frames into the window
        status().m_nAddedTime = c.added;
        state->RenderExtraTimeHint(ctx);
        ASSERT_EQ(canvas.paints.size(), 2u);
        EXPECT_EQ(canvas.paints[0].frame, 168);
        EXPECT_EQ(canvas.paints[0].x, 54);
        EXPECT_EQ(canvas.paints[0].y, 38);
        EXPECT_EQ(canvas.paints[1].frame, c.digit) << c.added;
        ASSERT_EQ(canvas.clips.size(), 1u);
        EXPECT_EQ(canvas.clips[0], (std::vector<int>{34, 28, 120, 50}));
        EXPECT_EQ(host.said, c.said) << c.added;
        // Said once only.
        host.said.clear();
        state->RenderExtraTimeHint(ctx);
        EXPECT_TRUE(host.said.empty());
    }
}

TEST_F(OverlayTest, AddedTimeBoardSlidesAtTheStartOfTheSecondHalfWindow)
{
    status().m_nPeriod = 2;
    status().m_nAddedTime = 0;
    // Ten frames into the window the board is halfway: -2 + 10 * 2 = 18.
    status().m_uMatchTime = 1044000 + 200 * 10;
    state->RenderExtraTimeHint(ctx);
    ASSERT_EQ(canvas.paints.size(), 2u);
    EXPECT_EQ(canvas.paints[0].y, 18);
    EXPECT_EQ(canvas.paints[1].frame, 167);
    EXPECT_TRUE(host.said.empty());
    // With no added time nothing is spoken, and the flag is not set either.
    EXPECT_EQ(status().m_bAddedTimeAnnounced, 0);
}

// A sound director whose layer plays nothing and reports what the test says.

TEST_F(OverlayTest, AddedTimeAnnouncementWaitsForSilenceAndIsNotSpokenByAClient)
{
    RecordingSound sound;
    sound.Initialize(false);
    ASSERT_NE(sound.layer, nullptr);
    ctx.sound = &sound;
    status().m_nPeriod = 1;
    status().m_uMatchTime = 504000;
    status().m_nAddedTime = 24000;
    // The director's current stream and the layer's busy stream match, which means a voice is
    // still playing. The announcement is put off and the flag stays clear, so a later frame can
    // try again.
    sound.m_nCurStream = 4700;
    sound.layer->busy = 4700;
    state->RenderExtraTimeHint(ctx);
    EXPECT_TRUE(host.said.empty());
    EXPECT_EQ(status().m_bAddedTimeAnnounced, 0);
    sound.layer->busy = -1;
    state->RenderExtraTimeHint(ctx);
    EXPECT_EQ(host.said, (std::vector<std::vector<int>>{{4826, 384, 4827}}));
    EXPECT_EQ(status().m_bAddedTimeAnnounced, 1);

    // A client shows the board and never speaks.
    CMultiPlayerManager3 mp;
    mp.m_bIsParent = 0;
    ctx.mp = &mp;
    // Without a sound director nothing counts as playing, so the client's role is the reason for
    // the silence. The host speaks below under the same conditions.
    ctx.sound = nullptr;
    status().m_bAddedTimeAnnounced = 0;
    host.said.clear();
    canvas.Clear();
    state->RenderExtraTimeHint(ctx);
    EXPECT_TRUE(host.said.empty());
    EXPECT_EQ(canvas.paints.size(), 2u);
    // The host speaks.
    mp.m_bIsParent = 1;
    state->RenderExtraTimeHint(ctx);
    EXPECT_EQ(host.said.size(), 1u);
}

// ---- substitution board -----------------------------------------------------------------------

TEST(SubstitutionBoard, RowsFadeAndMarquee)
{
    // The rows hold until counter 65 and then swap places over 25 frames, 60 pixels in all. At 77
    // they have moved 12 * 60 / 25 = 28, giving 382 and 378; at 89 the move is 57, and from 90 the
    // swap is complete.
    const int rows[][3] = {{0, 410, 350}, {64, 410, 350}, {65, 410, 350}, {77, 382, 378}, {89, 353, 407},
                           {90, 350, 410}, {146, 350, 410}};
    for (const auto& r : rows) {
        int y1 = 0, y2 = 0;
        SubstitutionRows(r[0], &y1, &y2);
        EXPECT_EQ(y1, r[1]) << r[0];
        EXPECT_EQ(y2, r[2]) << r[0];
    }
    // Up to counter 90 the last argument is returned untouched. From 91 the alpha is (145 -
    // counter) * alpha / 55 over the given colour, so 144 leaves 1 * 255 / 55 = 4. At 145 the
    // whole value is 0, colour included.
    EXPECT_EQ(SubstitutionFade(90, 0xFFFFFF, 255, 0xFF123456), 0xFF123456u);
    EXPECT_EQ(SubstitutionFade(91, 0xFFFFFF, 255, 0), 0xFAFFFFFFu);  // (54 * 255) / 55 = 250
    EXPECT_EQ(SubstitutionFade(144, 0xFFFFFF, 255, 0), 0x04FFFFFFu);
    EXPECT_EQ(SubstitutionFade(145, 0xFFFFFF, 255, 0xFFFFFFFF), 0u);
    EXPECT_EQ(SubstitutionFade(100, 0, 127, 0), 0x67000000u);  // (45 * 127) / 55 = 103

    EXPECT_EQ(MarqueeStep(0, 180), 0);
    // A name of at most 180 pixels stands still, and an offset left over from a longer name is put
    // back to 0.
    EXPECT_EQ(MarqueeStep(40, 120), 0);
    EXPECT_EQ(MarqueeStep(0, 181), 2);
    // The offset grows by 2 a step. 180 + 2 = 182 passes the width of 181, so the name starts
    // again at -80.
    EXPECT_EQ(MarqueeStep(180, 181), 182 > 181 ? -80 : 182);
    EXPECT_EQ(MarqueeStep(-80, 200), -78);
}

class SubstitutionTest : public OverlayTest {
protected:
    // A slot counts as pending when its two entries differ, so out and in must not be equal. The
    // incoming player gets shirt number in + 1, which keeps it from being zero.
    void Pending(int side, int slot, int out, int in)
    {
        tm.m_Substitution.m_nPairs[side][slot][0] = out;
        tm.m_Substitution.m_nPairs[side][slot][1] = in;
        tm.GetTeam(side)->m_SquadPlayers[in].data[_PlayerDataBase::kShirtNumber] = (uint8_t)(in + 1);
    }
};

TEST_F(SubstitutionTest, NoPendingSlotClearsBothFlagsAndDrawsNothing)
{
    status().m_bSubstitutionPending = 1;
    status().m_bCPUSubstitution = 1;
    // The counter is past the 120 that a computer change waits for, so nothing is drawn because no
    // slot is pending and not because of the wait.
    status().m_nFramesSinceSetMatchState = 130;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_EQ(status().m_bSubstitutionPending, 0);
    EXPECT_EQ(status().m_bCPUSubstitution, 0);
    EXPECT_TRUE(canvas.paints.empty());
    EXPECT_TRUE(canvas.rects.empty());
}

TEST_F(SubstitutionTest, ComputerChangeWaitsForCounter120)
{
    Pending(0, 4, 4, 14);
    status().m_bSubstitutionPending = 1;
    status().m_bCPUSubstitution = 1;
    // One frame short of the limit: the board must stay hidden at 119 and appear at 120.
    status().m_nFramesSinceSetMatchState = 119;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_TRUE(canvas.paints.empty());
    status().m_nFramesSinceSetMatchState = 120;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_FALSE(canvas.paints.empty());
}

TEST_F(SubstitutionTest, BoardLayoutAtTheSwap)
{
    Pending(1, 2, 2, 17);
    status().m_bSubstitutionPending = 1;
    // Counter 77 is in the middle of the swap, with the rows at 382 and 378. Arrows sit 14 below
    // their row and the dark bars 10 below, hence 392 and 388.
    status().m_nFramesSinceSetMatchState = 77;
    state->RenderSubstitutionInfo(ctx);
    // Module 0 (source x 0) of the board, then the in and out arrows.
    ASSERT_EQ(canvas.paints.size(), 3u);
    EXPECT_EQ(canvas.paints[0].frame, 0);
    EXPECT_EQ(canvas.paints[0].x, 215);
    EXPECT_EQ(canvas.paints[0].y, 320);
    EXPECT_EQ(canvas.paints[1].frame, 93);
    EXPECT_EQ(canvas.paints[1].x, 225);
    EXPECT_EQ(canvas.paints[1].y, 382 + 14);
    EXPECT_EQ(canvas.paints[2].frame, 94);
    EXPECT_EQ(canvas.paints[2].x, 617);
    EXPECT_EQ(canvas.paints[2].y, 378 + 14);
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.rects[0].y, 392);
    EXPECT_EQ(canvas.rects[0].colour, 0x7F000000u);
    EXPECT_EQ(canvas.rects[1].y, 388);
    EXPECT_EQ(canvas.rects[1].w, 432);
}

TEST_F(SubstitutionTest, OutgoingRowFadesAndArrowBlinks)
{
    Pending(0, 0, 0, 12);
    status().m_bSubstitutionPending = 1;
    status().m_nFramesSinceSetMatchState = 4;
    state->RenderSubstitutionInfo(ctx);
    ASSERT_EQ(canvas.paints.size(), 3u);
    EXPECT_EQ(canvas.paints[1].colour, 0u);  // counter 3-5: the arrows are invisible
    EXPECT_EQ(canvas.paints[2].colour, 0u);
    canvas.Clear();
    // Counter 100 lies after the swap, in the fade of the outgoing player. The first arrow stays
    // opaque while the second arrow and the second bar fade together.
    status().m_nFramesSinceSetMatchState = 100;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_EQ(canvas.paints[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(canvas.paints[2].colour, 0xD0FFFFFFu);  // (45 * 255) / 55 = 208
    EXPECT_EQ(canvas.rects[1].colour, 0x67000000u);
}

TEST_F(SubstitutionTest, SeveralChangesShowOneAfterAnother)
{
    // Entered in mixed order on purpose: the board works through side 0 first and by rising slot,
    // whatever the order of entry.
    Pending(1, 0, 0, 20);
    Pending(0, 7, 7, 15);
    Pending(0, 3, 3, 13);
    status().m_bSubstitutionPending = 1;
    status().m_nFramesSinceSetMatchState = 65;
    std::vector<std::pair<int, int>> shown;  // side and slot at each swap's end
    // One change takes the 82 counter values from 65 to 146, so three need 246 frames. The cap of
    // 400 ends the loop if the flag never clears.
    for (int frame = 0; frame < 400 && status().m_bSubstitutionPending; ++frame) {
        // Counter and pairs are copied before the call, because the call that ends a change sets
        // the counter back and closes the slot.
        const int c = status().m_nFramesSinceSetMatchState;
        const auto before = tm.m_Substitution;
        state->RenderSubstitutionInfo(ctx);
        if (c >= 146) {
            for (int side = 0; side < 2; ++side)
                for (int slot = 0; slot < 11; ++slot)
                    if (before.m_nPairs[side][slot][0] != before.m_nPairs[side][slot][1] &&
                        tm.m_Substitution.m_nPairs[side][slot][0] == tm.m_Substitution.m_nPairs[side][slot][1])
                        shown.push_back({side, slot});
            // Going back to 65 and not to 0 starts the next change right at its swap, without the
            // still part before it.
            EXPECT_EQ(status().m_nFramesSinceSetMatchState, 65);
        } else {
            ++status().m_nFramesSinceSetMatchState;  // the placement state counts the frames
        }
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 3}, {0, 7}, {1, 0}}));
    EXPECT_EQ(status().m_bSubstitutionPending, 0);
    EXPECT_EQ(state->m_substitutionScroll[0], 0);
}

TEST_F(SubstitutionTest, ClientWaitsForItsOwnCounterAndDropsTheFlagWhilePlaying)
{
    CMultiPlayerManager3 mp;
    mp.m_bIsParent = 0;
    mp.m_nCurState = 0;
    ctx.mp = &mp;
    Pending(0, 1, 1, 11);
    status().m_bSubstitutionPending = 1;
    status().m_nFramesSinceSetMatchState = 70;
    // A client goes by this counter and not by the shared one: at 100 the board stays hidden and
    // at 120 it appears, with the shared counter at 70 both times.
    status().m_nClientPhaseFrames = 100;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_TRUE(canvas.paints.empty());
    status().m_nClientPhaseFrames = 120;
    // State 17 is the one in which the client is playing. The pending flag is dropped there,
    // though the slot itself is still filled.
    mp.m_nCurState = 17;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_EQ(status().m_bSubstitutionPending, 0);
    EXPECT_FALSE(canvas.paints.empty());  // still drawn in this frame
}

TEST_F(OverlayTest, NothingBreaksWithoutCanvasSheetsOrMatch)
{
    // A context with nothing set. These calls have no result to compare; returning at all is what
    // is checked.
    CGSMatchPlaying::OverlayContext none;
    state->DrawGoalRating(none);
    state->RenderCvCRatio(none);
    state->RenderTips(none);
    state->RenderExtraTimeHint(none);
    state->RenderSubstitutionInfo(none);
    state->UpdateTips(none);
    // The game without a window: the state's own context.
    state->DrawGoalRating();
    state->RenderCvCRatio();
    state->RenderTips();
    state->RenderExtraTimeHint();
    state->RenderSubstitutionInfo();
    state->UpdateTips();
    // Sheets missing, match present: the logic still runs.
    ctx.g = nullptr;
    status().m_bSubstitutionPending = 1;
    state->RenderSubstitutionInfo(ctx);
    EXPECT_EQ(status().m_bSubstitutionPending, 0);
}

}  // namespace
