// The coach-interaction state: the singleton's life, the picture-in-picture
// and operation counters, the gesture window, the time-out that sends the
// user's coach back to standing, and a second interaction after a time-out.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachInteraction.h"

namespace {

// Gives a test its own seated coach without a team. The tests pass it to the manager's Update as a
// raw pointer and never update the coach again, so a command the manager queues stays in the
// pending slot where it can be read.
std::unique_ptr<CCoach> MakeCoach()
{
    auto c = std::make_unique<CCoach>(nullptr);
    c->Initialize();
    c->Update();  // seated, command 14 running
    return c;
}

TEST(CoachInteraction, SingletonLife)
{
    // Clears any instance left by an earlier test, so the null check does not depend on test
    // order. A second Initialize must keep the existing instance, because pointers already handed
    // out would otherwise dangle.
    CCoachInteractionManager::Destory();
    EXPECT_EQ(nullptr, CCoachInteractionManager::GetInstance());
    CCoachInteractionManager::Initialize();
    CCoachInteractionManager* first = CCoachInteractionManager::GetInstance();
    ASSERT_NE(nullptr, first);
    CCoachInteractionManager::Initialize();
    EXPECT_EQ(first, CCoachInteractionManager::GetInstance());
    EXPECT_EQ(INTERACTION_TYPE_NONE, first->GetInteractionUIType());
    EXPECT_EQ(INTERACTION_MODE_NONE, first->GetInteractionMode());
    // The picture counter starts at its end value of 90, so a new manager counts as timed out
    // until a mode is entered.
    EXPECT_EQ(90, first->m_nPIPTicks);
    EXPECT_EQ(0, first->m_nOperationTicks);
    CCoachInteractionManager::Destory();
    EXPECT_EQ(nullptr, CCoachInteractionManager::GetInstance());
}

TEST(CoachInteraction, UITypesAndHelpMode)
{
    // A manager built on the stack is independent of the singleton, so these tests need no
    // Initialize or Destory.
    CCoachInteractionManager m;
    const struct {
        INTERACTION_TYPE type;
        bool help;
    } cases[] = {{INTERACTION_TYPE_OPERATION, false}, {INTERACTION_TYPE_HELP_1, true}, {INTERACTION_TYPE_HELP_2, true},
                 {INTERACTION_TYPE_HELP_3, true},     {INTERACTION_TYPE_HELP_4, true}, {INTERACTION_TYPE_NONE, false}};
    for (const auto& k : cases) {
        m.SetInteractionUIType(k.type);
        EXPECT_EQ(k.help, m.IsInteractionUIHelpMode()) << k.type;
        EXPECT_TRUE(m.IsInteractionUIMode(k.type));
    }
    m.ExitInteractionUI();
    EXPECT_EQ(INTERACTION_TYPE_NONE, m.GetInteractionUIType());
}

// Twenty updates stay well below 149, the count at which the coach's command starts to matter, so
// a null coach will do here.
TEST(CoachInteraction, OperationTicksRunOnlyInTheOperationUI)
{
    for (INTERACTION_TYPE t : {INTERACTION_TYPE_NONE, INTERACTION_TYPE_HELP_1, INTERACTION_TYPE_HELP_4}) {
        CCoachInteractionManager m;
        m.SetInteractionUIType(t);
        for (int i = 0; i < 20; ++i)
            m.Update(nullptr);
        EXPECT_EQ(0, m.m_nOperationTicks) << t;
    }
    CCoachInteractionManager m;
    m.SetInteractionUIType(INTERACTION_TYPE_OPERATION);
    for (int i = 0; i < 20; ++i)
        m.Update(nullptr);
    EXPECT_EQ(20, m.m_nOperationTicks);
}

TEST(CoachInteraction, EnterUIAndThePictureInPictureTicks)
{
    // The manager writes through this pointer, so the flag is declared before it and outlives it.
    bool pip = false;
    CCoachInteractionManager m;
    m.SetPIPDrawFlag(&pip);
    // A count of 12 lies inside the window and differs from both 0 and 90, so a reset in either
    // direction would show. Entering the NONE type keeps it; entering a help type moves it to the
    // end.
    m.m_nPIPTicks = 12;
    m.EnterInteractionUI(INTERACTION_TYPE_NONE);
    EXPECT_EQ(12, m.m_nPIPTicks);
    EXPECT_TRUE(pip);
    m.EnterInteractionUI(INTERACTION_TYPE_HELP_2);
    EXPECT_EQ(90, m.m_nPIPTicks);
    EXPECT_TRUE(m.IsPIPTimeOut());  // 90 already counts as timed out
    // A mode restarts the window: the PIP is shown for ticks 1-90.
    m.EnterInteractionMode(INTERACTION_MODE_2);
    EXPECT_EQ(INTERACTION_MODE_2, m.GetInteractionMode());
    EXPECT_TRUE(m.IsInteractionMode());
    EXPECT_FALSE(m.IsNeedShowPIP());
    m.SetInteractionUIType(INTERACTION_TYPE_NONE);
    // Each tick with the picture showing adds 1. The loop runs ten updates past the end of the
    // window, so a sum of 90 checks that the picture appears and also that it goes away.
    int shown = 0;
    for (int i = 0; i < 100; ++i) {
        m.Update(nullptr);
        shown += m.IsNeedShowPIP();
    }
    EXPECT_EQ(90, shown);
    m.ExitInteractionMode();
    EXPECT_FALSE(m.IsInteractionMode());
    const int ticks = m.m_nPIPTicks;
    m.Update(nullptr);
    EXPECT_EQ(ticks, m.m_nPIPTicks);  // no mode: no counting
}

TEST(CoachInteraction, GestureWindowAndLapse)
{
    CCoachInteractionManager m;
    m.EnterInteractionMode(INTERACTION_MODE_0);
    m.EnterInteractionUI(INTERACTION_TYPE_OPERATION);
    // Gestures count from tick 11 to tick 149. Ticks up to 10 are too early without being a
    // time-out, and 150 is the time-out itself. The lapse is ticks divided by 150, so tick 11
    // gives about 0.073.
    const struct {
        int ticks;
        bool accepts, timedOut;
        float lapse;
    } cases[] = {{0, false, false, 0.0f},      {10, false, false, 10.0f / 150}, {11, true, false, 11.0f / 150},
                 {149, true, false, 149.0f / 150}, {150, false, true, 1.0f}};
    for (const auto& k : cases) {
        m.m_nOperationTicks = k.ticks;
        EXPECT_EQ(k.accepts, m.IsNeedUpdateInteractionOperation()) << k.ticks;
        EXPECT_EQ(k.timedOut, m.IsWaitingOperationTimeOut()) << k.ticks;
        EXPECT_FLOAT_EQ(k.lapse, m.GetOperationTimeLapsePercent()) << k.ticks;
    }
}

TEST(CoachInteraction, AReactionHoldsTheTimeOutUntilAnotherCommandRuns)
{
    std::unique_ptr<CCoach> coach = MakeCoach();
    CCoachInteractionManager m;
    m.EnterInteractionMode(INTERACTION_MODE_1);
    m.EnterInteractionUI(INTERACTION_TYPE_OPERATION);
    // Written directly, so the coach's state and clip stay as they are and just the number read by
    // the manager changes.
    coach->m_nCurCommand = 5;  // a reaction command runs
    for (int i = 0; i < 300; ++i)
        m.Update(coach.get());
    // While command 5 runs, the counter is held one short of the time-out, however many updates
    // follow.
    EXPECT_EQ(149, m.m_nOperationTicks);
    EXPECT_EQ(INTERACTION_TYPE_OPERATION, m.GetInteractionUIType());
    coach->m_nCurCommand = 14;
    m.Update(coach.get());
    // One update carries the counter from 149 past 150 to 151. In that same update the panel and
    // the mode close and the coach is told to stand with 15.
    EXPECT_EQ(151, m.m_nOperationTicks);
    EXPECT_EQ(INTERACTION_TYPE_NONE, m.GetInteractionUIType());
    EXPECT_EQ(INTERACTION_MODE_NONE, m.GetInteractionMode());
    EXPECT_EQ(15, coach->GetPendingCommand());
    // It fires once.
    coach->SetCommand(14);
    // The 14 queued above replaces the 15. If the time-out fired again, 15 would be back in the
    // slot.
    m.Update(coach.get());
    EXPECT_EQ(14, coach->GetPendingCommand());
}

TEST(CoachInteraction, ASecondInteractionAfterATimeOutStillAcceptsGestures)
{
    std::unique_ptr<CCoach> coach = MakeCoach();
    CCoachInteractionManager m;
    for (int round = 0; round < 2; ++round) {
        m.EnterInteractionMode(INTERACTION_MODE_3);
        for (int i = 0; i < 5; ++i)
            m.Update(coach.get());
        EXPECT_TRUE(m.IsNeedShowPIP()) << round;
        m.EnterInteractionUI(INTERACTION_TYPE_OPERATION);
        // The first round leaves the counter past 150. Opening the operation panel has to restart
        // it, or round two would begin already timed out.
        EXPECT_FALSE(m.IsWaitingOperationTimeOut()) << round;
        int accepted = 0;
        for (int i = 0; i < 200; ++i) {
            m.Update(coach.get());
            accepted += m.IsNeedUpdateInteractionOperation();
        }
        // Ticks 11 to 149 accept gestures, which makes 149 - 11 + 1 = 139. The time-out then
        // closes the panel, and the remaining updates add nothing.
        EXPECT_EQ(139, accepted) << round;
        EXPECT_EQ(INTERACTION_TYPE_NONE, m.GetInteractionUIType()) << round;
        EXPECT_EQ(15, coach->GetPendingCommand()) << round;
        // Empties the slot so that the 15 expected in round two must come from the second
        // time-out.
        coach->m_nPendingCommand = 0;
    }
}

}  // namespace
