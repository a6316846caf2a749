// A match official: command and state switching, the speed ramp and the
// movement, the clip clock and the behaviour-to-clip table.
#include <gtest/gtest.h>

#include "src/game/ai/officials/Referee.h"
#include "tests/src/game/ai/officials/RefereeFixture.h"

namespace {

// Drives one official through his public calls and fields and checks the results against fixed
// numbers. Build starts most tests from a known state: standing, switched on, with the Wait
// command and state. From there UpdateRefereeAI works on commands and states, UpdatePosition turns
// speed and velocity into position and render values, and AdvanceFrame moves the clip clock. The
// three can be called separately, so a test can set a field and run just the step that reads it.
// Both movement and clip clock scale with the host's frame time.
TEST_F(RefereeTest, InitializeSetsSpeedsAndClearsTheSignalFlag)
{
    // Raised before Build, so the zero checked below must come from the set-up itself.
    ref.m_bSignalFlag = 1;
    Build();
    EXPECT_EQ(206, ref.m_Motion.m_nSpeedWalk);
    EXPECT_EQ(550, ref.m_Motion.m_nSpeedBriskWalk);
    EXPECT_EQ(705, ref.m_Motion.m_nSpeedRun);
    EXPECT_EQ(1043, ref.m_Motion.m_nSpeedFourth);
    EXPECT_EQ(60, ref.m_Motion.m_nBackPercent);
    EXPECT_EQ(0, ref.m_bSignalFlag);
    EXPECT_EQ(&ref.m_CmdWait, ref.m_pCurCommand);
    EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState);
    // The clip length is half the source period: 20,480 gives 10,240.
    EXPECT_EQ(kPeriod >> 1, ref.m_Action.m_nLength);
}

TEST_F(RefereeTest, CommandAndStateNumbersOutsideTheTableAreIgnored)
{
    Build();
    // Zero is left out because it is a valid request that clears the command or state. These
    // values must leave both the pointers and the recorded numbers as Build set them.
    for (int n : {-1, 6, 9, 1000}) {
        ref.SetCommand((REFEREE_COMMAND)n, nullptr);
        ref.SetState((REFEREE_STATE)n, nullptr);
        ref.ResumeState((REFEREE_STATE)n);
        EXPECT_EQ(&ref.m_CmdWait, ref.m_pCurCommand) << n;
        EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState) << n;
        EXPECT_EQ(REFEREE_COMMAND_WAIT, ref.m_nCurCommand) << n;
        EXPECT_EQ(REFEREE_STATE_WAIT, ref.m_nCurState) << n;
    }
}

TEST_F(RefereeTest, SetCommandRecordsTheNumbersAndZeroClearsOnly)
{
    Build();
    int32_t dir = 4;
    ref.SetCommand(REFEREE_COMMAND_TURNON, &dir);
    EXPECT_EQ(REFEREE_COMMAND_TURNON, ref.m_nCurCommand);
    // The previous number is the Wait command that Build gave through Reset.
    EXPECT_EQ(REFEREE_COMMAND_WAIT, ref.m_nPrevCommand);
    // After this the pointer is null while the number still says TurnOn, so the number alone does
    // not show that a command is running.
    ref.SetCommand(REFEREE_COMMAND_NONE, nullptr);
    EXPECT_EQ(nullptr, ref.m_pCurCommand);
    EXPECT_EQ(REFEREE_COMMAND_TURNON, ref.m_nCurCommand);  // no number recorded
    EXPECT_TRUE(ref.IsCommandFinished());
}

// After the official was switched off (no command, no state) and on again
// through the availability word only, nothing is dereferenced and he falls
// back to the Wait command, except during the walk-out.
TEST_F(RefereeTest, NoCommandOrStateFallsBackToWaitExceptDuringTheEntrance)
{
    Build();
    struct Case {
        int matchState;
        bool wait;
    } cases[] = {{MATCH_STATE_NORMAL, true}, {MATCH_STATE_FOUL_FREE_KICK, true}, {MATCH_STATE_ENTRANCE, false}};
    for (const Case& c : cases) {
        status.m_eMatchState = c.matchState;
        // The official is not rebuilt between cases, so the Wait command that the last case fell
        // back to has to be cleared again.
        ref.SetCommand(REFEREE_COMMAND_NONE, nullptr);
        ref.SetState(REFEREE_STATE_NONE, nullptr);
        EXPECT_TRUE(ref.IsStateFinished());
        ref.UpdateRefereeAI();
        EXPECT_EQ(c.wait ? &ref.m_CmdWait : nullptr, ref.m_pCurCommand) << c.matchState;
        // In the walk-out case the command is still null here, so moving and the clip clock must
        // cope without one.
        ref.UpdatePosition();
        ref.AdvanceFrame();
    }
}

TEST_F(RefereeTest, SwitchedOffHeNeitherThinksNorMovesButTheClipRuns)
{
    Build();
    ref.m_nAvailable = REFEREE_OFF;
    // A velocity that would show at once: 500 at 33 ms would move him 330.
    ref.m_Motion.m_vVelocity = M3DXVector3(500, 0, 0);
    // In this match state an available official would get the Wait command back, so a pointer that
    // stays null shows that the thinking was skipped.
    ref.SetCommand(REFEREE_COMMAND_NONE, nullptr);
    Frame();
    EXPECT_EQ(0, ref.m_Motion.m_vPos.x);
    EXPECT_EQ(nullptr, ref.m_pCurCommand);
    EXPECT_EQ(512, ref.m_Action.m_nTime);
}

// Speed ramp of a run: +12 per frame; the 59th frame shows 708, the next
// 705. After a turn, and in every other state, the target at once.
TEST_F(RefereeTest, RunSpeedRampsToTheTarget)
{
    Build();
    struct Case {
        int cur, prev;
        bool ramps;
    } cases[] = {{REFEREE_STATE_RUNTO, REFEREE_STATE_WAIT, true},
                 {REFEREE_STATE_RUNTO, REFEREE_STATE_RUNTO, true},
                 {REFEREE_STATE_RUNTO, REFEREE_STATE_TURNON, false},
                 {REFEREE_STATE_WAIT, REFEREE_STATE_RUNTO, false},
                 {REFEREE_STATE_EMOTION, REFEREE_STATE_WAIT, false}};
    for (const Case& c : cases) {
        // Only the numbers are written and the state pointer stays on Wait: the ramp is chosen by
        // the current and previous state numbers.
        ref.m_nCurState = c.cur;
        ref.m_nPrevState = c.prev;
        ref.m_Motion.m_nSpeed = 0;
        ref.m_Motion.m_nTargetSpeed = 705;
        if (!c.ramps) {
            ref.UpdatePosition();
            EXPECT_EQ(705, ref.m_Motion.m_nSpeed) << c.cur << "/" << c.prev;
            continue;
        }
        // 58 steps of 12 give 696, still under 705. The next step is added in full, so the speed
        // passes the target for one update before it is set back.
        for (int f = 1; f <= 58; ++f) {
            ref.UpdatePosition();
            ASSERT_EQ(12 * f, ref.m_Motion.m_nSpeed) << f;
        }
        ref.UpdatePosition();
        EXPECT_EQ(708, ref.m_Motion.m_nSpeed);
        ref.UpdatePosition();
        EXPECT_EQ(705, ref.m_Motion.m_nSpeed);
    }
}

TEST_F(RefereeTest, PositionMovesByVelocityPerFiftyMilliseconds)
{
    Build();
    struct Case {
        int ms;
        M3DXVector3 velocity, moved;
    } cases[] = {{50, {705, 0, -423}, {705, 0, -423}},
                 {33, {705, 0, -423}, {465, 0, -279}},
                 {33, {-7, 0, 7}, {-4, 0, 4}}};  // truncation toward zero
    // Each axis moves by velocity * ms / 50. At 33 ms, 705 gives 465.3 and so 465; -7 gives -4.62
    // and so -4, where rounding down would give -5.
    for (const Case& c : cases) {
        host.SetFrameTime(c.ms);
        const M3DXVector3 start(1000, 0, -2000);
        ref.SetPosition(&start);
        ref.m_Motion.m_vVelocity = c.velocity;
        // Not a multiple of 4,096, so the drawn angle must carry the full angle and not just one
        // of the 16 directions.
        ref.SetRotation(0x1234);
        ref.UpdatePosition();
        EXPECT_EQ(start, ref.m_Motion.m_vPrevPos);
        EXPECT_EQ(start + c.moved, ref.m_Motion.m_vPos) << c.ms;
        const M3DXVector3 p = ref.m_Motion.m_vPos;
        // The shift rounds negative values down, unlike the movement: z = -2279 is drawn at -143,
        // while a division by 16 would give -142.
        EXPECT_EQ(M3DXVector3(p.x >> 4, p.y >> 4, p.z >> 4), ref.m_Action.m_vRenderPos);
        EXPECT_EQ(0x1234, ref.m_Action.m_nRenderAngle);
    }
}

TEST_F(RefereeTest, ClipClockAdvancesBy512Per33Milliseconds)
{
    Build();
    struct Case {
        int ms, advance;
    } cases[] = {{33, 512}, {50, 775}, {16, 248}};
    // The advance is 512 * ms / 33, cut to a whole number: 50 ms gives 775.7 and so 775, 16 ms
    // gives 248.2 and so 248.
    for (const Case& c : cases) {
        host.SetFrameTime(c.ms);
        // Puts the clip time back to zero; otherwise the second case would read 512 + 775.
        ref.SetCurrentAction(REFEREE_ACTION_STAND, 0, 0);
        ref.AdvanceFrame();
        EXPECT_EQ(c.advance, ref.m_Action.m_nTime) << c.ms;
    }
}

TEST_F(RefereeTest, LoopingClipsWrapAndOtherClipsHoldTheirEnd)
{
    Build();
    // 10,240 / 512 = 20 frames to the end of a clip.
    ref.SetBehavior(REFEREE_BEHAVIOR_RUN);
    // 21 frames make 10,752, one length plus 512: the remainder is carried into the next round,
    // not dropped.
    for (int f = 0; f < 21; ++f)
        ref.AdvanceFrame();
    EXPECT_EQ(1, ref.m_Action.m_nLoop);
    EXPECT_EQ(512, ref.m_Action.m_nTime);
    ref.SetBehavior(REFEREE_BEHAVIOR_DIRECT_FREE_KICK);
    // 60 frames would cover three lengths, yet the loop count stops at 1, so it can serve as an
    // "ended" mark for a held clip.
    for (int f = 0; f < 60; ++f)
        ref.AdvanceFrame();
    EXPECT_EQ(1, ref.m_Action.m_nLoop);
    EXPECT_EQ(ref.m_Action.m_nLength, ref.m_Action.m_nTime);
}

// A clip of more than 4.2 s (length 65,536 or more) still ends.
TEST_F(RefereeTest, LongClipEnds)
{
    // Has to come before Build, which loads the clips.
    SetClipPeriod(REFEREE_ACTION_SHOW_CARD, 150000);
    Build();
    ref.SetBehavior(27);
    EXPECT_EQ(75000, ref.m_Action.m_nLength);
    int frames = 0;
    // The limit keeps a clip that never ends from hanging the test.
    while (ref.m_Action.m_nLoop == 0 && frames < 1000) {
        ref.AdvanceFrame();
        ++frames;
    }
    EXPECT_EQ(147, frames);  // 75,000 / 512 rounded up
    // 147 steps add up to 75,264; the time is held at the length.
    EXPECT_EQ(75000, ref.m_Action.m_nTime);
}

TEST_F(RefereeTest, BehaviourPicksItsClipAndMirror)
{
    Build();
    // Two behaviours can share one clip and differ only in the mirror flag, and the mirrored one
    // may have the lower number (9 and 10) or the higher (11 and 12).
    struct Case {
        int behavior, action, mirror;
    } cases[] = {{0, 0, 0},   {1, 1, 0},   {8, 8, 0},   {9, 9, 1},   {10, 9, 0},  {11, 10, 0}, {12, 10, 1},
                 {13, 11, 0}, {14, 11, 1}, {15, 12, 0}, {16, 12, 1}, {17, 13, 0}, {18, 14, 0}, {19, 15, 0},
                 {20, 13, 1}, {21, 14, 1}, {22, 15, 1}, {23, 16, 0}, {24, 16, 1}, {25, 17, 0}, {27, 19, 0},
                 {28, 20, 0}, {29, 20, 1}, {30, 21, 0}, {31, 21, 1}, {32, 22, 0}, {42, 32, 0}, {43, 33, 1},
                 {44, 33, 0}, {45, 34, 0}, {46, 35, 0}};
    for (const Case& c : cases) {
        ref.SetBehavior(c.behavior == 0 ? 5 : 0);  // leave the clip first
        ref.SetBehavior(c.behavior);
        REFEREE_ACTION a;
        int8_t mirror;
        ref.GetCurrentAction(&a, &mirror);
        EXPECT_EQ(c.action, a) << c.behavior;
        EXPECT_EQ(c.mirror, mirror) << c.behavior;
        EXPECT_EQ(0, ref.m_Action.m_nTime);
        EXPECT_EQ(0, ref.m_Action.m_nLoop);
    }
}

TEST_F(RefereeTest, RepeatedBehaviourRestartsOnlySomeClips)
{
    Build();
    // Restarting goes by behaviour, not by clip: 18 and 21 share clip 14, yet 18 runs on when
    // repeated and 21 starts over.
    struct Case {
        int behavior;
        bool restarts;
    } cases[] = {{0, false}, {4, false}, {6, false}, {18, false}, {3, true}, {7, true}, {21, true}, {27, true}};
    for (const Case& c : cases) {
        ref.SetBehavior(c.behavior == 5 ? 0 : 5);
        ref.SetBehavior(c.behavior);
        // One frame moves the clock to 512, so a restart (0) can be told from a clip that runs on.
        ref.AdvanceFrame();
        ref.SetBehavior(c.behavior);
        EXPECT_EQ(c.restarts ? 0 : 512, ref.m_Action.m_nTime) << c.behavior;
    }
    // Out of the table: nothing changes.
    ref.SetBehavior(REFEREE_BEHAVIOR_RUN);
    ref.SetBehavior(47);
    ref.SetBehavior(-1);
    EXPECT_EQ(REFEREE_BEHAVIOR_RUN, ref.GetBehavior());
}

TEST_F(RefereeTest, CommonPositionLiftsOnlyTheBodyMiddleClips)
{
    Build();
    ref.m_Motion.m_vPos = M3DXVector3(16000, 0, -3200);
    // Refreshes the drawn position from the one just written: 16,000 >> 4 = 1,000 and -3,200 >> 4
    // = -200. The velocity is zero after Build, so he does not move.
    ref.UpdatePosition();
    const M3DXVector3 drawn(1000, 0, -200);
    struct Case {
        int behavior;
        int lift;
    } cases[] = {{REFEREE_BEHAVIOR_POINT_WALK, 252}, {REFEREE_BEHAVIOR_DIRECT_FREE_KICK, 252}, {0, 0}, {6, 0}};
    for (const Case& c : cases) {
        ref.SetBehavior(c.behavior);
        const M3DXVector3 p = ref.GetCommonPosition();
        EXPECT_EQ(drawn.x, p.x) << c.behavior;
        // The lift is added in drawn units, after the division by 16.
        EXPECT_EQ(drawn.y + c.lift, p.y) << c.behavior;
        EXPECT_EQ(drawn.z, p.z) << c.behavior;
    }
}

TEST_F(RefereeTest, ResetStandsHimWithWaitCommandAndState)
{
    Build();
    ref.SetBehavior(REFEREE_BEHAVIOR_RUN);
    ref.m_Motion.m_vVelocity = M3DXVector3(100, 0, 100);
    ref.m_Motion.m_nTargetSpeed = 705;
    M3DXVector3 dest(50000, 0, 0);
    ref.SetState(REFEREE_STATE_RUNTO, &dest);
    ref.Reset();
    EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref.GetBehavior());
    EXPECT_EQ(&ref.m_CmdWait, ref.m_pCurCommand);
    EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState);
    // Movement follows the velocity even in the Wait state, so a leftover value would make him
    // slide while standing.
    EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vVelocity);
    // Outside a run the speed jumps straight to its target, so an old 705 would come back with the
    // next UpdatePosition.
    EXPECT_EQ(0, ref.m_Motion.m_nTargetSpeed);
}

}  // namespace
