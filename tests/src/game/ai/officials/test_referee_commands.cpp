// The officials' commands and states: Wait, RunTo, TurnOn, gestures and
// the card, each driven frame by frame as the team manager drives them.
#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_Emotion.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "tests/src/game/ai/officials/RefereeFixture.h"

namespace {

class RefereeCommandTest : public RefereeTest {
protected:
    // Frames until the current command completes (limit + 1 when never).
    int FramesToCommandEnd(int limit = 400)
    {
        for (int f = 1; f <= limit; ++f) {
            Frame();
            if (ref.IsCommandFinished())
                return f;
        }
        return limit + 1;
    }
    void Gesture(int kind, M3DXVector3 point = M3DXVector3(-1, 0, -1), int duration = 0, int flag = 0)
    {
        _RefereeEmotionParam p;
        p.m_nKind = kind;
        p.m_nDuration = duration;
        p.m_vPoint = point;
        p.m_nFlag = flag;
        ref.SetCommand(REFEREE_COMMAND_EMOTION, &p);
    }
    void RunTo(const M3DXVector3& dest)
    {
        _RefereeRunToParam p;
        p.m_nWord[1] = p.m_nWord[2] = 1;
        p.m_vDest = dest;
        ref.SetCommand(REFEREE_COMMAND_RUNTO, &p);
    }
};

// ---- Wait -------------------------------------------------------------------

TEST_F(RefereeCommandTest, WaitCommandCases)
{
    struct Case {
        const char* name;
        float duration;  // < -1: no record
        bool running;
        int frames;      // 0: complete at once
    } cases[] = {
        {"duration 3 while standing", 3.0f, false, 5},
        {"duration 1 while standing", 1.0f, false, 3},
        {"no duration while standing", -2.0f, false, 0},
    };
    for (const Case& c : cases) {
        Build();
        Face(4);
        if (c.duration < -1.0f)
            ref.SetCommand(REFEREE_COMMAND_WAIT, nullptr);
        else
            ref.SetCommand(REFEREE_COMMAND_WAIT, const_cast<float*>(&c.duration));
        if (c.frames == 0) {
            EXPECT_TRUE(ref.IsCommandFinished()) << c.name;
            continue;
        }
        EXPECT_FALSE(ref.IsCommandFinished()) << c.name;
        EXPECT_EQ(c.frames, FramesToCommandEnd()) << c.name;
    }
}

// A Wait command given to a running official lets the run finish first.
TEST_F(RefereeCommandTest, WaitCommandLetsTheRunFinish)
{
    Build();
    Face(4);
    const M3DXVector3 dest(20000, 0, 0);
    RunTo(dest);
    Frame();
    Frame();
    ASSERT_EQ(REFEREE_BEHAVIOR_RUN, ref.GetBehavior());
    ref.SetCommand(REFEREE_COMMAND_WAIT, nullptr);
    EXPECT_FALSE(ref.IsCommandFinished());
    Frame();
    EXPECT_FALSE(ref.IsCommandFinished());
    EXPECT_EQ(&ref.m_StateRunTo, ref.m_pCurState);
    FramesToCommandEnd();
    EXPECT_TRUE(ref.IsCommandFinished());
    EXPECT_EQ(dest, ref.m_Motion.m_vPos);
    EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState);
}

// ---- RunTo ------------------------------------------------------------------

TEST_F(RefereeCommandTest, RunToCommandCases)
{
    struct Case {
        const char* name;
        M3DXVector3 dest;
        bool atOnce;  // complete in OnCommand, without moving
    } cases[] = {
        {"499 away", {499, 0, 0}, true},
        {"499 away, height ignored", {0, 9000, 499}, true},
        {"500 away", {500, 0, 0}, false},
        {"far ahead", {40000, 0, 0}, false},
        {"far, across", {30000, 0, 25000}, false},
    };
    for (const Case& c : cases) {
        Build();
        const int dir = CVectorHelper::DirFromCoordinate(c.dest.x, c.dest.z);
        Face(dir);
        RunTo(c.dest);
        if (c.atOnce) {
            EXPECT_TRUE(ref.IsCommandFinished()) << c.name;
            Frame();
            EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vPos) << c.name;
            continue;
        }
        EXPECT_FALSE(ref.IsCommandFinished()) << c.name;
        const int frames = FramesToCommandEnd();
        EXPECT_LE(frames, 400) << c.name;
        // A run ends exactly on the destination, standing.
        EXPECT_EQ(M3DXVector3(c.dest.x, 0, c.dest.z), ref.m_Motion.m_vPos) << c.name;
        EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vVelocity) << c.name;
        EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref.GetBehavior()) << c.name;
    }
}

// A new RunTo command redirects the run in progress, except at a throw-in,
// where the first run ends before the next starts.
TEST_F(RefereeCommandTest, NewRunToRedirectsTheRunExceptAtAThrowIn)
{
    struct Case {
        int matchState;
        bool passesFirstPoint;
    } cases[] = {{MATCH_STATE_FOUL_FREE_KICK, false}, {MATCH_STATE_THROW_IN, true}};
    for (const Case& c : cases) {
        Build(REFEREE_TYPE_LINESMAN1);
        status.m_eMatchState = c.matchState;
        Face(4);
        const M3DXVector3 first(30000, 0, 0);
        const M3DXVector3 second(30000, 0, 4000);
        RunTo(first);
        for (int f = 0; f < 10; ++f)
            Frame();
        ASSERT_EQ(&ref.m_StateRunTo, ref.m_pCurState);
        RunTo(second);
        bool atFirst = false;
        for (int f = 0; f < 400 && !ref.IsCommandFinished(); ++f) {
            Frame();
            atFirst = atFirst || ref.m_Motion.m_vPos == first;
        }
        EXPECT_TRUE(ref.IsCommandFinished()) << c.matchState;
        EXPECT_EQ(second, ref.m_Motion.m_vPos) << c.matchState;
        EXPECT_EQ(c.passesFirstPoint, atFirst) << c.matchState;
    }
}

TEST_F(RefereeCommandTest, RunToFarRunsAtRunSpeed)
{
    Build();
    Face(4);
    RunTo(M3DXVector3(60000, 0, 0));
    Frame();
    Frame();
    EXPECT_EQ(&ref.m_StateRunTo, ref.m_pCurState);
    EXPECT_EQ(REFEREE_BEHAVIOR_RUN, ref.GetBehavior());
    EXPECT_EQ(705, ref.m_Motion.m_nTargetSpeed);
    EXPECT_EQ(705, ref.m_Motion.m_vVelocity.x);
}

TEST_F(RefereeCommandTest, RunToBehindTurnsFirstThenRuns)
{
    Build(REFEREE_TYPE_LINESMAN1);
    Face(4);
    RunTo(M3DXVector3(-40000, 0, 0));
    Frame();
    // The RunTo state handed the half turn to the TurnOn state.
    EXPECT_EQ(&ref.m_StateTurnOn, ref.m_pCurState);
    EXPECT_TRUE(ref.m_StateRunTo.m_bPaused);
    FramesToCommandEnd();
    EXPECT_EQ(M3DXVector3(-40000, 0, 0), ref.m_Motion.m_vPos);
    EXPECT_EQ(12, ref.m_Motion.m_nDir);
}

// ---- TurnOn -----------------------------------------------------------------

TEST_F(RefereeCommandTest, TurnOnCommandTurnsToTheWantedDirection)
{
    Build();
    Face(4);
    ref.m_Motion.m_nBallDir = 6;
    int32_t dir = 6;
    ref.SetCommand(REFEREE_COMMAND_TURNON, &dir);
    const int frames = FramesToCommandEnd();
    EXPECT_LE(frames, 10);
    EXPECT_EQ(6, ref.m_Motion.m_nDir);
    EXPECT_EQ(6 << 12, ref.m_Motion.m_nAngle);
    EXPECT_TRUE(ref.m_Action.m_bTurnEnded);
}

// The idle official turns toward the ball while play can go on.
TEST_F(RefereeCommandTest, WaitStateTurnsTowardTheBall)
{
    struct Case {
        int matchState;
        bool turns;
    } cases[] = {{MATCH_STATE_NORMAL, true},         {MATCH_STATE_THROW_IN, true},
                 {MATCH_STATE_GOAL_KICK, true},      {MATCH_STATE_CORNER, true},
                 {MATCH_STATE_PENALTY, true},        {MATCH_STATE_FOUL_FREE_KICK, false},
                 {MATCH_STATE_DECISION, false},      {MATCH_STATE_KICK_OFF, false}};
    for (const Case& c : cases) {
        Build();
        status.m_eMatchState = c.matchState;
        Face(4);
        ref.m_Motion.m_nBallDir = 5;
        Frame();
        // One direction while standing: he snaps at once.
        EXPECT_EQ(c.turns ? 5 : 4, ref.m_Motion.m_nDir) << c.matchState;
        EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState) << c.matchState;
        EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vPos) << c.matchState;
    }
}

TEST_F(RefereeCommandTest, TurnOnStateCases)
{
    struct Case {
        const char* name;
        int from, to;
        int updates;     // updates of the state until it completes
        int endDir;
        int behaviorAtStart;
        int dirAtStart;  // direction right after Start
    } cases[] = {
        // Small turns (frame total 4) end on the fifth update at 33 ms.
        {"two to the right", 4, 6, 5, 6, REFEREE_BEHAVIOR_WALK, 4},
        {"three to the left", 4, 1, 5, 1, REFEREE_BEHAVIOR_WALK, 4},
        // Quarter turn clip (14 frames, total 13): ends 4 from the start.
        {"five to the right", 4, 9, 19, 8, 12, 4},
        {"five to the left", 4, 15, 19, 0, 11, 4},
        // Half turn: the direction snaps to the opposite of the target first.
        {"eight", 4, 12, 19, 12, 9, 4},
        {"seven", 4, 11, 19, 11, 9, 3},
        {"seven left", 4, 13, 19, 13, 10, 5},
        // Six: no clip chosen, the turn is spread over the clip.
        {"six", 4, 10, 19, 10, REFEREE_BEHAVIOR_STAND, 4},
    };
    for (const Case& c : cases) {
        Build();
        status.m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
        Face(c.from);
        _RefereeTurnOnParam p;
        p.m_nDir = c.to;
        p.m_nResumeState = 0;
        p.m_bFaceWanted = 0;
        ref.SetState(REFEREE_STATE_TURNON, &p);
        ASSERT_EQ(&ref.m_StateTurnOn, ref.m_pCurState) << c.name;
        EXPECT_EQ(c.behaviorAtStart, ref.GetBehavior()) << c.name;
        EXPECT_EQ(c.dirAtStart, ref.m_Motion.m_nDir) << c.name;
        int n = 0;
        while (ref.m_pCurState == &ref.m_StateTurnOn && n < 100) {
            ref.AdvanceFrame();
            ref.m_pCurState->Update();
            ref.UpdatePosition();
            ++n;
        }
        EXPECT_EQ(c.updates, n) << c.name;
        EXPECT_EQ(c.endDir, ref.m_Motion.m_nDir) << c.name;
        EXPECT_EQ(c.endDir << 12, ref.m_Motion.m_nAngle) << c.name;
        EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState) << c.name;
        EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref.GetBehavior()) << c.name;
    }
}

// A turn by one direction while standing snaps without a frame; a turn to
// the current direction ends in Start.
TEST_F(RefereeCommandTest, TurnOnSnapsOrEndsAtOnce)
{
    for (int to : {4, 5, 3}) {
        Build();
        Face(4);
        _RefereeTurnOnParam p;
        p.m_nDir = to;
        ref.SetState(REFEREE_STATE_TURNON, &p);
        EXPECT_TRUE(ref.m_StateTurnOn.IsComplete()) << to;
        EXPECT_EQ(to, ref.m_Motion.m_nDir) << to;
        EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState) << to;
    }
}

// Face-wanted and direction -1 turn to the direction to the ball.
TEST_F(RefereeCommandTest, TurnOnToTheWantedDirection)
{
    for (int flag : {0, 1}) {
        Build();
        Face(4);
        ref.m_Motion.m_nBallDir = 5;
        _RefereeTurnOnParam p;
        p.m_nDir = flag ? 9 : -1;
        p.m_bFaceWanted = (int8_t)flag;
        ref.SetState(REFEREE_STATE_TURNON, &p);
        EXPECT_EQ(5, ref.m_Motion.m_nDir) << flag;
    }
}

// ---- RunTo state in open play ---------------------------------------------------

// The chief keeps facing the ball and chooses his gait by the angle between
// facing and path; speeds from half the distance.
TEST_F(RefereeCommandTest, OpenPlayGaitOfTheChief)
{
    struct Case {
        const char* name;
        M3DXVector3 dest;
        int ballDist;
        int behavior, speed;
    } cases[] = {
        {"right, near: side step", {3000, 0, 0}, 5000, 21, 366},
        {"right, very near", {600, 0, 0}, 5000, 21, 300},
        {"left: side step", {-3000, 0, 0}, 5000, 18, 366},
        {"behind: backward run", {0, 0, 4000}, 5000, REFEREE_BEHAVIOR_RUN_BACK, 423},
        {"behind, near", {0, 0, 600}, 5000, REFEREE_BEHAVIOR_RUN_BACK, 300},
        {"ahead, far", {0, 0, -30000}, 5000, REFEREE_BEHAVIOR_RUN, 705},
        {"ahead, middle, ball near", {0, 0, -16000}, 5000, REFEREE_BEHAVIOR_WALK, 550},
        {"ahead, middle, ball far", {0, 0, -16000}, 20000, REFEREE_BEHAVIOR_RUN, 705},
        {"ahead, near", {0, 0, -800}, 20000, REFEREE_BEHAVIOR_WALK, 400},
    };
    for (const Case& c : cases) {
        Build();
        status.m_eMatchState = MATCH_STATE_NORMAL;
        Face(0);
        ref.m_Motion.m_nBallDist = c.ballDist;
        CRefereeState_RunTo& s = ref.m_StateRunTo;
        s.m_vDest = c.dest;
        s.m_bAutoRun = 0;
        s.m_bPaused = 0;
        s.DeterminSpeedAndBehavior();
        EXPECT_EQ(c.behavior, ref.GetBehavior()) << c.name;
        EXPECT_EQ(c.speed, ref.m_Motion.m_nTargetSpeed) << c.name;
    }
}

// Side step and backward run keep the body across or against the path.
TEST_F(RefereeCommandTest, SideStepFacesAcrossThePath)
{
    Build();
    status.m_eMatchState = MATCH_STATE_NORMAL;
    Face(0);
    CRefereeState_RunTo& s = ref.m_StateRunTo;
    s.m_vDest = M3DXVector3(30000, 0, 0);
    s.m_bAutoRun = 0;
    s.m_bAutoTurn = 0;
    s.DeterminSpeedAndBehavior();
    ASSERT_EQ(21, ref.GetBehavior());
    s.UpdateDirection();
    EXPECT_EQ(0, ref.m_Motion.m_nDir);  // still facing -z
    EXPECT_EQ(366, ref.m_Motion.m_vVelocity.x);
    EXPECT_EQ(0, ref.m_Motion.m_vVelocity.z);
}

// ---- gestures ---------------------------------------------------------------------

TEST_F(RefereeCommandTest, GestureToAPointAheadWalksAtOnce)
{
    Build();
    Face(4);
    Gesture(0, M3DXVector3(20000, 0, 0));
    Frame();
    Frame();
    EXPECT_EQ(&ref.m_StateEmotion, ref.m_pCurState);
    EXPECT_EQ(REFEREE_BEHAVIOR_WALK_SLOW, ref.GetBehavior());
    EXPECT_EQ(M3DXVector3(206, 0, 0), ref.m_Motion.m_vVelocity);
    EXPECT_EQ(REFEREE_STATE_WAIT, ref.m_nPrevState);  // no turn first
    // He walks past the point and stops; the gesture ends with the state.
    FramesToCommandEnd(800);
    EXPECT_TRUE(ref.IsCommandFinished());
    EXPECT_GE(ref.m_Motion.m_vPos.x, 20000);
    EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vVelocity);
}

TEST_F(RefereeCommandTest, GestureToAPointBehindTurnsFirst)
{
    Build();
    Face(4);
    Gesture(0, M3DXVector3(-20000, 0, 0));
    Frame();
    EXPECT_EQ(&ref.m_StateTurnOn, ref.m_pCurState);
    for (int f = 0; f < 40 && ref.m_pCurState != &ref.m_StateEmotion; ++f)
        Frame();
    EXPECT_EQ(&ref.m_StateEmotion, ref.m_pCurState);
    EXPECT_EQ(12, ref.m_Motion.m_nDir);
    EXPECT_EQ(M3DXVector3(-206, 0, 0), ref.m_Motion.m_vVelocity);
}

TEST_F(RefereeCommandTest, GestureBeyondTheGoalLineKeepsHisZ)
{
    Build();
    const M3DXVector3 start(140000, 0, 3000);
    ref.SetPosition(&start);
    Face(12);
    Gesture(0, M3DXVector3(100000, 0, 40000));
    EXPECT_EQ(M3DXVector3(100000, 0, 3000), ref.m_Motion.m_vDest);
    Frame();
    Frame();
    EXPECT_EQ(M3DXVector3(-206, 0, 0), ref.m_Motion.m_vVelocity);
}

TEST_F(RefereeCommandTest, GestureSpeedsByKind)
{
    struct Case {
        int kind, flag, speed;
    } cases[] = {{0, 0, 206}, {0, 1, 412}, {1, 0, 206}, {1, 1, 412}, {2, 0, 705}};
    for (const Case& c : cases) {
        Build();
        Face(4);
        Gesture(c.kind, M3DXVector3(60000, 0, 0), 0, c.flag);
        Frame();
        Frame();
        EXPECT_EQ(c.speed, ref.m_Motion.m_vVelocity.x) << c.kind << "/" << c.flag;
    }
}

// Gestures that end with their clip: the command completes once the state
// has played the clip (14 frames: end frame 13 = 650 ms).
TEST_F(RefereeCommandTest, InPlaceGestureEndsWithItsClip)
{
    for (int kind : {6, 11}) {
        Build();
        Face(4);
        Gesture(kind);
        const int frames = FramesToCommandEnd();
        // 1 frame to start the state, 20 frames of 33 ms to reach 650 ms, 1
        // frame for the command to see it.
        EXPECT_EQ(21, frames) << kind;
    }
}

// Signals whose command is held: the clip plays once and he stands, and the
// command completes only after a positive duration.
TEST_F(RefereeCommandTest, HeldSignalsEndOnlyAfterTheirDuration)
{
    struct Case {
        int kind, duration, behavior;
        bool ends;
    } cases[] = {{17, 40, REFEREE_BEHAVIOR_GOAL_KICK, true},
                 {18, 40, REFEREE_BEHAVIOR_CORNER_KICK, true},
                 {17, 0, REFEREE_BEHAVIOR_GOAL_KICK, false},
                 {9, 0, REFEREE_BEHAVIOR_DIRECT_FREE_KICK, false}};
    for (const Case& c : cases) {
        Build();
        Face(4);
        status.m_pAwardedTeam = nullptr;
        ref.m_Motion.m_nBallDir = 4;
        Gesture(c.kind, M3DXVector3(-1, 0, -1), c.duration);
        Frame();
        EXPECT_EQ(c.behavior, ref.GetBehavior()) << c.kind;
        const int frames = 1 + FramesToCommandEnd(199);
        EXPECT_EQ(REFEREE_BEHAVIOR_STAND, ref.GetBehavior()) << c.kind;
        EXPECT_TRUE(ref.m_StateEmotion.IsComplete()) << c.kind;
        if (c.ends)
            EXPECT_EQ(c.duration + 1, frames) << c.kind;
        else
            EXPECT_EQ(201, frames) << c.kind;
    }
}

TEST_F(RefereeCommandTest, KickOffSignalStopsAtOnceAndFollowsTheRestartSide)
{
    Build();
    Face(4);
    ref.m_Motion.m_nTargetSpeed = 550;
    ref.m_Motion.m_nSpeed = 550;
    ref.m_Motion.m_vVelocity = M3DXVector3(550, 0, 0);
    Gesture(5);
    EXPECT_EQ(0, ref.m_Motion.m_nTargetSpeed);
    EXPECT_EQ(0, ref.m_Motion.m_nSpeed);
    EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vVelocity);
    Frame();
    EXPECT_EQ(REFEREE_BEHAVIOR_KICK_OFF_MIRRORED, ref.GetBehavior());  // no team: mirrored
}

// Pointing out from a run keeps the running clip and the run speed; the
// side of the pointing follows the spot seen from the point.
TEST_F(RefereeCommandTest, PointingOutWhileRunning)
{
    struct Case {
        bool running;
        int spotZ;
        int behavior, speed;
    } cases[] = {{true, -20000, 30, 705}, {true, 20000, 31, 705}, {false, -20000, 28, 206}, {false, 20000, 29, 206}};
    for (const Case& c : cases) {
        Build();
        Face(4);
        if (c.running) {
            M3DXVector3 far(60000, 0, 0);
            ref.SetState(REFEREE_STATE_RUNTO, &far);
            ASSERT_EQ(REFEREE_BEHAVIOR_RUN, ref.GetBehavior());
            ref.m_StateRunTo.SetComplete(true);  // the pool ends the run
        }
        status.m_nRestartX = 30000;
        status.m_nRestartZ = c.spotZ;
        Gesture(8, M3DXVector3(30000, 0, 0));
        Frame();
        Frame();
        ASSERT_EQ(&ref.m_StateEmotion, ref.m_pCurState) << c.running << c.spotZ;
        EXPECT_EQ(c.behavior, ref.GetBehavior()) << c.running << c.spotZ;
        EXPECT_EQ(c.speed, ref.m_Motion.m_vVelocity.x) << c.running << c.spotZ;
    }
}

// Offside: linesman 2 faces -z at once and plays the start clip, then the
// clip for the distance across to the spot.
TEST_F(RefereeCommandTest, OffsideSequenceForLinesmanTwo)
{
    struct Case {
        int across, followUp;
    } cases[] = {{20000, 40}, {28671, 40}, {28672, 41}, {57344, 41}, {57345, 42}};
    for (const Case& c : cases) {
        Build(REFEREE_TYPE_LINESMAN2);
        const M3DXVector3 start(10000, 0, 87000);
        ref.SetPosition(&start);
        Face(6);
        ref.m_Motion.m_vVelocity = M3DXVector3(300, 0, 0);
        status.m_nRestartZ = 87000 - c.across;
        Gesture(15);
        Frame();
        EXPECT_EQ(0, ref.m_Motion.m_nDir) << c.across;
        EXPECT_EQ(0, ref.m_Motion.m_nAngle) << c.across;
        EXPECT_EQ(39, ref.GetBehavior()) << c.across;
        EXPECT_EQ(start, ref.m_Motion.m_vPos) << c.across;
        for (int f = 0; f < 19; ++f)
            Frame();
        EXPECT_EQ(39, ref.GetBehavior()) << c.across;
        Frame();  // 660 ms: the start clip (end frame 13) has played
        EXPECT_EQ(c.followUp, ref.GetBehavior()) << c.across;
        EXPECT_FALSE(ref.m_StateEmotion.IsComplete()) << c.across;
    }
}

TEST_F(RefereeCommandTest, OffsideLinesmanOneFacesPlusZ)
{
    Build(REFEREE_TYPE_LINESMAN1);
    Face(6);
    Gesture(15);
    Frame();
    EXPECT_EQ(8, ref.m_Motion.m_nDir);
    EXPECT_EQ(32768, ref.m_Motion.m_nAngle);
}

// Pointing while walking: the walk slows from 206 and the gesture ends
// after 14 frames of 50 ms (700 ms).
TEST_F(RefereeCommandTest, PointingWhileWalkingEndsAfter700Milliseconds)
{
    SetClipPeriod(REFEREE_ACTION_POINT_WALK, 30 * 1024);  // 21 frames
    Build();
    Face(4);
    Gesture(12);
    Frame();
    ASSERT_EQ(&ref.m_StateEmotion, ref.m_pCurState);
    EXPECT_EQ(REFEREE_BEHAVIOR_POINT_WALK, ref.GetBehavior());
    // The state's first update comes with the next frame.
    int last = ref.m_Motion.m_vVelocity.x;
    EXPECT_EQ(206, last);
    int updates = 0;
    while (!ref.m_StateEmotion.IsComplete() && updates < 100) {
        Frame();
        ++updates;
        if (!ref.m_StateEmotion.IsComplete()) {
            EXPECT_LT(ref.m_Motion.m_vVelocity.x, last);
            last = ref.m_Motion.m_vVelocity.x;
        }
    }
    EXPECT_EQ(23, updates);  // 759 ms: frame 15 is the first after 700 ms
    EXPECT_EQ(M3DXVector3(), ref.m_Motion.m_vVelocity);
    EXPECT_EQ(REFEREE_BEHAVIOR_POINT_WALK, ref.GetBehavior());  // held
    EXPECT_FALSE(ref.IsCommandFinished());  // no duration: held until replaced
}

TEST_F(RefereeCommandTest, GestureWithoutARecordIsCompleteAtOnce)
{
    Build();
    ref.SetCommand(REFEREE_COMMAND_EMOTION, nullptr);
    EXPECT_TRUE(ref.IsCommandFinished());
    Frame();
    EXPECT_TRUE(ref.IsCommandFinished());
    EXPECT_EQ(&ref.m_StateWait, ref.m_pCurState);
}

// ---- the card without teams: clip, sounds once, held --------------------------

TEST_F(RefereeCommandTest, CardClipPlaysSoundsOnceAndIsHeld)
{
    Build();
    Face(4);
    _RefereeCardParam card;
    card.m_nCard = 0;
    ref.SetState(REFEREE_STATE_RAISECARD, &card);
    ASSERT_EQ(1u, host.streams.size());
    EXPECT_EQ(5044, host.streams[0]);
    Frame();
    EXPECT_EQ(27, ref.GetBehavior());
    EXPECT_EQ(REFEREE_ACTION_SHOW_CARD, ref.m_Action.m_eAction);
    for (int f = 0; f < 3; ++f)
        Frame();
    EXPECT_EQ(31, status.m_nCommentEvent);
    for (int f = 0; f < 200; ++f)
        Frame();
    ASSERT_EQ(2u, host.streams.size());
    EXPECT_EQ(5048, host.streams[1]);
    ASSERT_EQ(1u, host.effects.size());
    EXPECT_TRUE(host.effects[0] == 76 || host.effects[0] == 77);
    EXPECT_FALSE(ref.m_StateRaiseCard.IsComplete());
    EXPECT_EQ(&ref.m_StateRaiseCard, ref.m_pCurState);
    EXPECT_EQ(1, ref.m_Action.m_nLoop);
    EXPECT_EQ(ref.m_Action.m_nLength, ref.m_Action.m_nTime);
}

// The RaiseCard command starts the card once the official stands and
// completes when the card's state has been ended (by the card pool).
TEST_F(RefereeCommandTest, RaiseCardCommandRunsTheCardState)
{
    Build();
    Face(4);
    _RefereeCardParam card;
    card.m_nCard = 1;
    ref.SetCommand(REFEREE_COMMAND_RAISECARD, &card);
    Frame();
    EXPECT_EQ(&ref.m_StateRaiseCard, ref.m_pCurState);
    EXPECT_EQ(1, ref.m_StateRaiseCard.m_nCard);
    for (int f = 0; f < 100; ++f)
        Frame();
    EXPECT_FALSE(ref.IsCommandFinished());
    ASSERT_EQ(2u, host.streams.size());
    EXPECT_TRUE(host.streams[1] == 4992 || host.streams[1] == 4996);
    ref.m_StateRaiseCard.SetComplete(true);
    Frame();
    EXPECT_TRUE(ref.IsCommandFinished());
}

// ---- officials of a team manager ---------------------------------------------------

// The four officials as the team manager holds them, with both teams.
class OfficialsInMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        Math::SeedRandom(99);
        tm = std::make_unique<CTeamManager>();
        CAIBase links;
        links.m_pFootBall = &ball;
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = &presenter;
        links.m_pKXCamera = &camera;
        tm->CopyLinks(links);
        tm->SetupStatusAndInfo();
        lib.InitializeReferee(&clips);
        for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
            CReferee* r = tm->GetReferee((REFEREE_TYPE)t);
            r->SetAnimationLibrary(&lib);
            r->Reset();
        }
        chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        // Everybody well away from the middle of the pitch.
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < 11; ++slot) {
                const M3DXVector3 far(-120000, 0, -80000 + 8000 * slot + 4000 * side);
                Player(side, slot)->SetPosition(&far);
            }
    }
    void TearDown() override { SetMatchHost(nullptr); }

    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }
    CPlayer* Player(int side, int slot) { return tm->GetTeam(side)->GetPlayer(slot); }
    void Place(CPlayer* p, const M3DXVector3& at) { p->SetPosition(&at); }
    void Place(CReferee* r, const M3DXVector3& at) { r->SetPosition(&at); }
    void Gesture(CReferee* r, int kind)
    {
        _RefereeEmotionParam p;
        p.m_nKind = kind;
        p.m_vPoint = M3DXVector3(-1, 0, -1);
        r->SetCommand(REFEREE_COMMAND_EMOTION, &p);
    }

    RecordingRefereeHost host;
    RecordingClipSource clips{20 * 1024};
    CPlayerAnimationLibrary lib;
    CFootBall ball;
    CAnimationManager presenter;
    CKXCamera camera;
    std::unique_ptr<CTeamManager> tm;
    CReferee* chief = nullptr;
};

// The card scene: the chief at his place facing the spot, the fouler
// opposite him through the spot, field players within 29,999 of the spot
// pushed 40,960 outward, the booked player's reaction at frame 27.
TEST_F(OfficialsInMatchTest, CardSceneIsStagedOnceAroundTheSpot)
{
    _TeamShareStatus& s = Status();
    s.m_eMatchState = MATCH_STATE_CARD;
    s.m_pAwardedTeam = tm->GetTeam(0);
    s.m_nRestartX = 60000;
    s.m_nRestartZ = 0;
    CTeam* booking = tm->GetTeam(1);
    booking->m_iCardPlayer = 5;
    CPlayer* fouler = Player(1, 5);
    CPlayer* victim = Player(0, 3);
    s.m_pFoulOffender = fouler;
    s.m_pFouledPlayer = victim;
    Place(fouler, M3DXVector3(61000, 0, 500));
    Place(victim, M3DXVector3(60000, 0, 2000));
    Place(Player(0, 2), M3DXVector3(60000 + 29999, 0, 0));
    Place(Player(1, 7), M3DXVector3(60000, 0, 30000));
    Place(Player(0, 0), M3DXVector3(61000, 0, 0));  // goalkeepers stay
    Place(chief, M3DXVector3(50000, 0, 0));
    chief->m_Motion.m_vDest = M3DXVector3(50000, 0, 0);
    camera.ResetCameraModeStack();

    _RefereeCardParam card;
    card.m_pPlayer = fouler;
    card.m_nCard = 0;
    chief->SetState(REFEREE_STATE_RAISECARD, &card);
    chief->UpdateRefereeAI();
    EXPECT_EQ(27, chief->GetBehavior());
    // Chief and fouler face each other.
    EXPECT_EQ(4, chief->m_Motion.m_nDir);
    EXPECT_EQ(12, fouler->m_Move.m_nDir);
    chief->UpdateRefereeAI();
    EXPECT_EQ(30, camera.GetCameraMode());
    EXPECT_EQ(M3DXVector3(50000, 0, 0), chief->m_Motion.m_vPos);
    EXPECT_EQ(16384, chief->m_Motion.m_nAngle);
    EXPECT_EQ(M3DXVector3(70000, 0, 0), fouler->m_Move.m_vPos);
    EXPECT_EQ(16384 + 32767, fouler->m_Move.m_nAngle);
    EXPECT_EQ(fouler->GetPlayerCommand(PLAYER_COMMAND_EMOTION), fouler->m_pCurCommand);
    EXPECT_EQ(M3DXVector3(60000 + 29999 + 40960, 0, 0), Player(0, 2)->m_Move.m_vPos);
    EXPECT_EQ(M3DXVector3(60000, 0, 30000), Player(1, 7)->m_Move.m_vPos);
    EXPECT_EQ(M3DXVector3(61000, 0, 0), Player(0, 0)->m_Move.m_vPos);
    // The victim steps away by his own gesture.
    EXPECT_EQ(victim->GetPlayerCommand(PLAYER_COMMAND_EMOTION), victim->m_pCurCommand);
    EXPECT_EQ(M3DXVector3(60000, 0, 2000), victim->m_Move.m_vPos);

    // Staged once: a player moved into the circle later stays.
    Place(Player(0, 2), M3DXVector3(60000 + 1000, 0, 0));
    chief->UpdateRefereeAI();
    EXPECT_EQ(M3DXVector3(61000, 0, 0), Player(0, 2)->m_Move.m_vPos);

    // The booked player reacts at frame 27 (1,350 ms).
    fouler->SetCommand(PLAYER_COMMAND_NONE, nullptr);
    int since = 2;  // updates since the one that started the clip
    while (fouler->m_pCurCommand == nullptr && since < 100) {
        chief->UpdateRefereeAI();
        ++since;
    }
    EXPECT_EQ(41, since);  // 41 x 33 ms = 1,353 ms: frame 27
    EXPECT_EQ(fouler->GetPlayerCommand(PLAYER_COMMAND_EMOTION), fouler->m_pCurCommand);
    const int kind = static_cast<CPlayerCmd_Emotion*>(fouler->m_pCurCommand)->m_nEmotion;
    EXPECT_TRUE(kind == 9 || kind == 12) << kind;
}

// Gestures that depend on the teams: the kick-off signal's side, the
// linesmen's direction and throw-in signals, the restart team's facing.
TEST_F(OfficialsInMatchTest, SignalsFollowTheTeams)
{
    _TeamShareStatus& s = Status();
    s.m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    CTeam* plusX = tm->GetTeam(0)->m_bSide ? tm->GetTeam(0) : tm->GetTeam(1);
    CTeam* minusX = plusX->m_pOpponent;
    struct Case {
        int type, kind;
        CTeam* restartTeam;
        CTeam* decisionTeam;
        int behavior;
    } cases[] = {
        {REFEREE_TYPE_CHIEF, 5, plusX, nullptr, 23},
        {REFEREE_TYPE_CHIEF, 5, minusX, nullptr, 24},
        {REFEREE_TYPE_LINESMAN1, 14, nullptr, plusX, 37},
        {REFEREE_TYPE_LINESMAN2, 14, nullptr, plusX, 38},
        {REFEREE_TYPE_LINESMAN2, 14, nullptr, minusX, 37},
        {REFEREE_TYPE_LINESMAN1, 14, nullptr, minusX, 38},
        {REFEREE_TYPE_LINESMAN1, 16, nullptr, plusX, 43},
        {REFEREE_TYPE_LINESMAN2, 16, nullptr, plusX, 44},
        {REFEREE_TYPE_LINESMAN2, 16, nullptr, minusX, 43},
    };
    for (const Case& c : cases) {
        CReferee* r = tm->GetReferee((REFEREE_TYPE)c.type);
        r->Reset();
        r->SetRotation(0);
        r->m_Motion.m_nBallDir = 0;
        s.m_pAwardedTeam = c.restartTeam;
        tm->m_PendingDecision.m_pTeam = c.decisionTeam;
        Gesture(r, c.kind);
        r->UpdateRefereeAI();
        EXPECT_EQ(c.behavior, r->GetBehavior()) << c.type << "/" << c.kind;
    }
}

TEST_F(OfficialsInMatchTest, FreeKickSignalFacesTheRestartTeamsAttack)
{
    _TeamShareStatus& s = Status();
    s.m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    CTeam* plusX = tm->GetTeam(0)->m_bSide ? tm->GetTeam(0) : tm->GetTeam(1);
    for (CTeam* team : {plusX, plusX->m_pOpponent}) {
        chief->Reset();
        chief->SetRotation(0);
        chief->m_Motion.m_nBallDir = 0;
        s.m_pAwardedTeam = team;
        Gesture(chief, 9);
        for (int f = 0; f < 40 && chief->m_pCurState != &chief->m_StateEmotion; ++f) {
            chief->AdvanceFrame();
            chief->UpdateRefereeAI();
            chief->UpdatePosition();
        }
        EXPECT_EQ(&chief->m_StateEmotion, chief->m_pCurState);
        EXPECT_EQ(team == plusX ? 4 : 12, chief->m_Motion.m_nDir);
        EXPECT_EQ(REFEREE_BEHAVIOR_DIRECT_FREE_KICK, chief->GetBehavior());
    }
}

// In open play under the open-play pool the chief keeps facing the ball
// (auto-run 0) while his facing is within two directions of it; the
// linesmen face the pitch from their touch lines.
TEST_F(OfficialsInMatchTest, AutoRunDecisionInOpenPlay)
{
    _TeamShareStatus& s = Status();
    struct Case {
        int type, dir, ballDir;
        M3DXVector3 pos, dest;
        int matchState, pool;
        int autoRun;
    } cases[] = {
        {REFEREE_TYPE_CHIEF, 0, 2, {0, 0, 0}, {20000, 0, 0}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 0},
        {REFEREE_TYPE_CHIEF, 0, 3, {0, 0, 0}, {20000, 0, 0}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 1},
        {REFEREE_TYPE_CHIEF, 0, 2, {0, 0, 0}, {20000, 0, 0}, MATCH_STATE_CORNER, REFEREE_POOL_CORNER, 1},
        {REFEREE_TYPE_LINESMAN1, 8, 8, {0, 0, -86000}, {5000, 0, -86000}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 0},
        {REFEREE_TYPE_LINESMAN1, 8, 8, {0, 0, -86000}, {12000, 0, -86000}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 1},
        {REFEREE_TYPE_LINESMAN1, 2, 8, {0, 0, -86000}, {5000, 0, -86000}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 1},
        {REFEREE_TYPE_LINESMAN2, 0, 0, {0, 0, 86000}, {-5000, 0, 86000}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 0},
        {REFEREE_TYPE_LINESMAN2, 6, 0, {0, 0, 86000}, {-5000, 0, 86000}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 1},
        {REFEREE_TYPE_FOURTH, 0, 0, {0, 0, 0}, {5000, 0, 0}, MATCH_STATE_NORMAL, REFEREE_POOL_NORMAL, 1},
    };
    for (const Case& c : cases) {
        CReferee* r = tm->GetReferee((REFEREE_TYPE)c.type);
        s.m_eMatchState = c.matchState;
        tm->m_nActiveRefereePool = c.pool;
        Place(r, c.pos);
        r->SetRotation(c.dir << 12);
        r->m_Motion.m_nBallDir = (uint16_t)c.ballDir;
        r->m_StateRunTo.m_vDest = c.dest;
        EXPECT_EQ(c.autoRun, r->m_StateRunTo.CheckAutoRun()) << c.type << " dir " << c.dir;
    }
}

// Switched off through the team manager (no command, no state), the
// officials survive the calls of the pools and of the frame.
TEST_F(OfficialsInMatchTest, SwitchedOffOfficialsAreSafeToDrive)
{
    tm->EnableAllReferee(0);
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = tm->GetReferee((REFEREE_TYPE)t);
        EXPECT_EQ(nullptr, r->m_pCurCommand);
        EXPECT_EQ(nullptr, r->m_pCurState);
        r->SwitchToDefaultCommand();
        r->CancelCurrentCommand();
        EXPECT_TRUE(r->IsCommandFinished());
        EXPECT_TRUE(r->IsStateFinished());
        r->AdvanceFrame();
        r->UpdateRefereeAI();
        r->UpdatePosition();
        // A pool's turn while no state exists: the missing state counts as
        // finished and the turn starts.
        r->m_nAvailable = REFEREE_ON;
        r->SetRotation(0);
        r->m_Motion.m_nBallDir = 1;
        int32_t dir = 1;
        r->SetCommand(REFEREE_COMMAND_TURNON, &dir);
        r->UpdateRefereeAI();
        EXPECT_EQ(1, r->m_Motion.m_nDir) << t;
    }
    tm->EnableAllReferee(1);
    for (int t = 0; t < REFEREE_TYPE_COUNT; ++t) {
        CReferee* r = tm->GetReferee((REFEREE_TYPE)t);
        EXPECT_EQ(&r->m_CmdWait, r->m_pCurCommand);
        EXPECT_EQ(&r->m_StateWait, r->m_pCurState);
        EXPECT_EQ(REFEREE_ON, r->m_nAvailable);
    }
}

}  // namespace
