// The coach's commands and states: what starts at once and what waits, the
// pending command, the clip wraps that complete commands and restart states,
// the standing spots and faces of the states, the idle choice and the
// walk-out handshake.
#include <gtest/gtest.h>

#include <memory>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachAnimManager.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachState.h"

namespace {

// Bench position that the tests hand the coach. Expected spots are offsets from its z: most
// standing states add 255, so -6135 becomes -5880, and state 5 adds 465, which gives -5670.
const M3DXVector3 kHome(-1869, 10, -6135);

// A coach without a team, at his bench, after his first update (seated,
// running the idle command 14).
std::unique_ptr<CCoach> SeatedCoach()
{
    // A fixed seed makes the random draws repeat from run to run. The tests still accept either
    // sitting clip, so they do not depend on which one this seed picks.
    Math::SeedRandom(5);
    auto c = std::make_unique<CCoach>(nullptr);
    c->Initialize();
    c->SetOriginalPosition(kHome);
    c->SetPosition(kHome);
    c->Update();
    return c;
}

// Runs logic frames (advance, then update, as the device does) until the
// current clip has wrapped once and the coach has updated after it.
void PlayClip(CCoach& c)
{
    // The wrap is recognised by a changed loop count. The limit of 1000 frames keeps a clip that
    // never wraps from hanging the test; the expectations after the call would then fail instead.
    const uint16_t loops = c.m_nLoops;
    for (int i = 0; i < 1000 && c.m_nLoops == loops; ++i) {
        c.AdvanceFrame();
        c.m_nIdleTimer = 0;  // no idle choice in these sequences
        // The frame that wraps gets no update inside the loop. It is left to the call below, so
        // exactly one update follows the wrap and the caller sees the coach just after a command
        // has completed or a state has restarted.
        if (c.m_nLoops == loops)
            c.Update();
    }
    c.Update();
}

TEST(CoachCommands, TheFirstUpdateSeatsTheCoach)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    EXPECT_EQ(14, c->GetCurCommand());
    EXPECT_EQ(0, c->GetPendingCommand());
    EXPECT_EQ(8, c->GetCurState());
    EXPECT_TRUE(c->m_nAction == COACH_ACT_SIT_1 || c->m_nAction == COACH_ACT_SIT_2);
    EXPECT_EQ(kHome.z, c->GetPosition().z);
    EXPECT_EQ(CCoach::kNoClipPeriod, c->m_nPeriod);  // no clip loaded without a presenter
}

// Each row gives one command to a fresh coach and reads both slots without an update in between,
// since an update could already move the pending command into the current one. Numbers outside 1
// to 20, here 0, 21 and -3, change neither slot.
TEST(CoachCommands, WhatStartsAtOnceAndWhatWaits)
{
    struct Case {
        int before;   // current command (set through SetCommand at once)
        int given;
        int current;  // afterwards
        int pending;
    } cases[] = {
        {14, 19, 17, 0},  // 19 starts at once as 17
        {17, 13, 13, 0},  // 13 over 17 starts at once
        {14, 13, 14, 13}, // otherwise it waits
        {17, 17, 17, 17}, // a later 17 only queues
        {14, 16, 16, 0},  {14, 18, 18, 0}, {14, 20, 20, 0},
        {14, 15, 14, 15}, {14, 1, 14, 1},  {14, 12, 14, 12},
        {14, 0, 14, 0},   {14, 21, 14, 0}, {14, -3, 14, 0},  // ignored
    };
    for (const Case& k : cases) {
        std::unique_ptr<CCoach> c = SeatedCoach();
        // Command 17 is reached through 19, which becomes 17 inside SetCommand. The assertion
        // below stops the test if this setup did not give the row its starting command.
        if (k.before == 17)
            c->SetCommand(19);
        ASSERT_EQ(k.before, c->GetCurCommand());
        c->SetCommand(k.given);
        EXPECT_EQ(k.current, c->GetCurCommand()) << k.before << " " << k.given;
        EXPECT_EQ(k.pending, c->GetPendingCommand()) << k.before << " " << k.given;
    }
}

// No update runs between the command and the checks: SetCommand itself has to start state 26,
// choose the clip and move the coach from z -6135 to -5880.
TEST(CoachCommands, SetCommand19StandsTheCoachAtOnce)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    c->SetCommand(19);
    EXPECT_EQ(17, c->GetCurCommand());
    EXPECT_EQ(26, c->GetCurState());
    EXPECT_FALSE(c->IsCommandComplete());
    EXPECT_EQ(COACH_ACT_STAND_IDLE, c->m_nAction);
    EXPECT_EQ(kHome.z + 255, c->GetPosition().z);
}

// There is one pending slot, so 10 overwrites 15 and 15 never runs. The plain update leaves 14
// running because its clip has not wrapped; the update after the wrap starts 10 as state 23 and
// empties the slot.
TEST(CoachCommands, OnlyTheLastPendingCommandRuns)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    c->SetCommand(15);
    c->SetCommand(10);
    EXPECT_EQ(10, c->GetPendingCommand());
    c->Update();
    EXPECT_EQ(14, c->GetCurCommand());  // waits for the running clip
    PlayClip(*c);
    EXPECT_EQ(10, c->GetCurCommand());
    EXPECT_EQ(23, c->GetCurState());
    EXPECT_EQ(COACH_ACT_VOCIFERATE, c->m_nAction);
    EXPECT_EQ(0, c->GetPendingCommand());
}

TEST(CoachCommands, CommandsOneToEightCutTheRunningOneShort)
{
    // Indexed by command, with entry 0 as unused padding: command 3 leads to state 2, command 7 to
    // state 25.
    const int states[9] = {0, 4, 1, 2, 3, 5, 7, 25, 6};
    for (int cmd = 1; cmd <= 8; ++cmd) {
        std::unique_ptr<CCoach> c = SeatedCoach();
        c->SetCommand(cmd);
        // A single update is enough although the sitting clip has not wrapped. Command 10 in the
        // test above has to wait for that wrap.
        c->Update();
        EXPECT_EQ(cmd, c->GetCurCommand()) << cmd;
        EXPECT_EQ(states[cmd], c->GetCurState()) << cmd;
    }
}

// The position changes at different ends of the two walks. Going forward, z stays at -6135 while
// the clip plays and becomes -5880 when standing begins; going back, z returns to -6135 as soon as
// the backward clip starts.
TEST(CoachCommands, StandingUpWalksForwardThenStands)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    c->SetCommand(15);
    // This wrap ends the sitting clip and lets the queued 15 start. The next PlayClip ends the
    // walk itself, and state 9 goes on with the standing clip.
    PlayClip(*c);
    EXPECT_EQ(15, c->GetCurCommand());
    EXPECT_EQ(9, c->GetCurState());
    EXPECT_EQ(COACH_ACT_WALKFORWARD, c->m_nAction);
    EXPECT_EQ(kHome.z, c->GetPosition().z);
    PlayClip(*c);
    EXPECT_EQ(9, c->GetCurState());
    EXPECT_EQ(COACH_ACT_STAND_IDLE, c->m_nAction);
    EXPECT_EQ(kHome.z + 255, c->GetPosition().z);
    // The animation position has to follow the jump in z, or the clip would be placed at the old
    // spot.
    EXPECT_EQ(kHome.z + 255, c->GetAinimPos().z);
    // Sent back (the standing command has completed, so 14 starts at the
    // next update): walks backward at the bench, then sits.
    EXPECT_TRUE(c->IsCommandComplete());
    c->SetCommand(14);
    c->Update();
    EXPECT_EQ(8, c->GetCurState());
    EXPECT_EQ(COACH_ACT_WALKBACKWARD, c->m_nAction);
    EXPECT_EQ(kHome.z, c->GetPosition().z);
    PlayClip(*c);
    EXPECT_TRUE(c->m_nAction == COACH_ACT_SIT_1 || c->m_nAction == COACH_ACT_SIT_2);
}

TEST(CoachStates, SpotFaceAndClipOfEachState)
{
    struct Case {
        int state, action, dz, expression;
    } cases[] = {
        {1, COACH_ACT_ARGUE, 255, 2},       {2, COACH_ACT_ARGUE_1, 255, 2},
        {3, COACH_ACT_STABLE, 255, 2},      {4, COACH_ACT_SILENCE, 255, 0},
        {5, COACH_ACT_FURY_STAND, 465, 3},  {6, COACH_ACT_CLAP, 255, 4},
        {7, COACH_ACT_GLAD_WALKBACKWARD, 255, 0}, {13, COACH_ACT_FORWARD, 255, 0},
        {23, COACH_ACT_VOCIFERATE, 255, 0}, {24, COACH_ACT_GOAL, 255, 0},
        {25, COACH_ACT_GOAL_1, 255, 2},     {26, COACH_ACT_STAND_IDLE, 255, 0},
        {27, COACH_ACT_BACKWARD, 255, 0},
    };
    for (const Case& k : cases) {
        std::unique_ptr<CCoach> c = SeatedCoach();
        // Face and turn are preset to values that show what Start writes: the turn must change
        // from 99 to 0, while a row expecting face 0 expects the preset to remain.
        c->m_nExpression = 0;
        c->m_nRotation = 99;
        COACH_STATE s;
        s.m_nState = k.state;
        // Starting the state directly goes around the command slots, so states can be checked here
        // without a command that leads to them.
        c->m_pState->Start(s);
        EXPECT_EQ(k.action, c->m_nAction) << k.state;
        EXPECT_EQ(kHome.z + k.dz, c->GetPosition().z) << k.state;
        EXPECT_EQ(k.expression, c->GetChangeExpression()) << k.state;
        EXPECT_EQ(0, c->m_nRotation) << k.state;
        EXPECT_EQ(0, c->m_nFrame);
        EXPECT_EQ(0, c->m_nLoops);
    }
    // Leaving states 1, 4, 5 and 6 restores the normal face; another
    // number keeps clip and turn.
    std::unique_ptr<CCoach> c = SeatedCoach();
    COACH_STATE s{4};
    c->m_pState->Start(s);
    // A turn of 77 makes it visible that state 18 writes the turn; without it the later check for
    // 0 would prove nothing.
    c->m_nRotation = 77;
    s.m_nState = 18;
    c->m_pState->Start(s);
    EXPECT_EQ(1, c->GetChangeExpression());
    EXPECT_EQ(COACH_ACT_WALK, c->m_nAction);
    // State 40 has no clip or turn of its own, yet the number is still stored as the current
    // state.
    s.m_nState = 40;
    c->m_pState->Start(s);
    EXPECT_EQ(COACH_ACT_WALK, c->m_nAction);
    EXPECT_EQ(0, c->m_nRotation);  // state 18 set it to 0
    EXPECT_EQ(40, c->GetCurState());
}

TEST(CoachStates, AdvanceFrameWrapsByThePeriod)
{
    CCoach c(nullptr);
    // At 1024 per frame this is 3.5 frames, or 3584. The half frame adds no fourth count: the
    // frame runs 1, 2, 3 and then returns to 1, not 0, as the loop count goes up.
    c.m_nPeriod = 3 * 1024 + 512;
    const int frames[6] = {1, 2, 3, 1, 2, 3};
    const int loops[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        c.AdvanceFrame();
        EXPECT_EQ(frames[i], c.m_nFrame) << i;
        EXPECT_EQ(loops[i], c.m_nLoops) << i;
    }
}

// The first draw of Math::Random(0, 99) after seeding with s.
int FirstDraw(uint32_t s)
{
    // The call leaves the generator one draw further on, so a test has to seed again with the
    // number it found before running the code that should see that draw.
    Math::SeedRandom(s);
    return Math::Random(0, 99);
}

TEST(CoachIdle, AnOddDrawKeepsTheTimerAndDrawsAgain)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    uint32_t odd = 1;
    while (FirstDraw(odd) % 2 == 0)
        ++odd;
    // At 300 the idle choice is due. The odd draw lets the timer run on to 330 instead of clearing
    // it, so the choice is still due at the next update.
    c->m_nIdleTimer = 300;
    Math::SeedRandom(odd);
    c->Update();
    EXPECT_EQ(330u, c->m_nIdleTimer);
    EXPECT_EQ(0, c->GetPendingCommand());
}

TEST(CoachIdle, EvenDrawResetsTheTimerAndChoosesByState)
{
    uint32_t even = 1;
    while (FirstDraw(even) % 2 != 0)
        ++even;
    // With an even draw the timer goes back to 0 in every row. The flag tells only whether a
    // command is queued as well; in states such as 7 or 23 the coach simply carries on.
    struct Case {
        int state;
        bool chooses;
    } cases[] = {{1, true}, {4, true}, {5, true}, {6, true}, {13, true}, {27, true}, {8, true}, {9, true},
                 {26, true}, {7, false}, {23, false}, {24, false}, {25, false}, {28, false}, {2, false},
                 {3, false}};
    for (const Case& k : cases) {
        std::unique_ptr<CCoach> c = SeatedCoach();
        // Writing the number directly selects the branch of the idle choice without starting the
        // state, so the seated clip and command 14 stay as they were.
        c->m_pState->m_nState = k.state;
        c->m_nIdleTimer = 300;
        // Keep the running command from completing in this update.
        c->m_nLoops = 0;
        Math::SeedRandom(even);
        c->Update();
        EXPECT_EQ(0u, c->m_nIdleTimer) << k.state;
        if (k.chooses) {
            const int p = c->GetPendingCommand();
            EXPECT_TRUE(p == 10 || p == 13 || p == 14 || p == 15) << k.state << " " << p;
        } else {
            EXPECT_EQ(0, c->GetPendingCommand()) << k.state;
        }
    }
    // States 1, 4, 5, 6, 13, 27 always stand up (command 15).
    std::unique_ptr<CCoach> c = SeatedCoach();
    c->m_pState->m_nState = 5;
    c->m_nIdleTimer = 300;
    Math::SeedRandom(even);
    c->Update();
    EXPECT_EQ(15, c->GetPendingCommand());
}

// Reset works in two parts: state 8 is entered at once, while command 14 is left in the pending
// slot for an update to take up.
TEST(CoachCommands, ResetQueuesAndStartsTheIdleCommand)
{
    std::unique_ptr<CCoach> c = SeatedCoach();
    c->SetCommand(20);
    c->Reset();
    EXPECT_FALSE(c->IsCommandComplete());
    EXPECT_EQ(14, c->GetPendingCommand());
    EXPECT_EQ(8, c->GetCurState());
}

TEST(CoachCommands, WalkOutHandshakeFollowsTheAttackingDirection)
{
    // The team manager keeps a raw pointer to the ball. Declared first, the ball is destroyed last
    // and outlives it. The pointer is set before SetupStatusAndInfo, after which the teams and
    // their coaches can be fetched.
    CFootBall ball;
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = &ball;
    tm->SetupStatusAndInfo();
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        ASSERT_TRUE(team && team->m_pCoach);
        CCoach* c = team->m_pCoach.get();
        c->SetOriginalPosition(kHome);
        c->SetPosition(kHome);
        c->SetCommand(20);
        EXPECT_EQ(28, c->GetCurState());
        EXPECT_EQ(16834, c->m_nRotation);
        EXPECT_EQ(kHome.z + 255, c->GetPosition().z);
        // The x is an absolute spot and not an offset from the bench: -1869 is replaced by -64 or
        // 64, while z is still the bench plus 255.
        if (team->m_bSide != 0) {
            EXPECT_EQ(-64, c->GetPosition().x);
            EXPECT_EQ(COACH_ACT_HANDCLASP_01, c->m_nAction);
        } else {
            EXPECT_EQ(64, c->GetPosition().x);
            EXPECT_EQ(COACH_ACT_HANDCLASP_02, c->m_nAction);
        }
    }
    // If both teams had the same side, one of the two branches above would go unchecked.
    EXPECT_NE(tm->GetTeam(0)->m_bSide, tm->GetTeam(1)->m_bSide);
}

TEST(CoachCommands, AwaitingTheDecisionRestartsInTheInteractionPanel)
{
    CFootBall ball;
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = &ball;
    tm->SetupStatusAndInfo();
    CCoach* c = tm->GetTeam(0)->m_pCoach.get();
    c->SetCommand(19);
    // The command is marked complete by hand, so the update has a finished 17 to restart instead
    // of one still running.
    c->CompleteCommand();
    tm->m_ShareStatus.m_ePlacementState = 7;
    // The idle tests already draw at 300, so 900 is overdue. Its return to 0, with nothing
    // pending, shows that no idle command took the place of 17.
    c->m_nIdleTimer = 900;
    c->Update();
    // Re-queued and started again in the same update.
    EXPECT_EQ(17, c->GetCurCommand());
    EXPECT_EQ(0, c->GetPendingCommand());
    EXPECT_EQ(26, c->GetCurState());
    EXPECT_EQ(0u, c->m_nIdleTimer);
    EXPECT_FALSE(c->IsCommandComplete());
}

}  // namespace
