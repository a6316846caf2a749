// The stoppage-scene picker: found flags become scene conditions, the
// stoppage-scene option keeps the restart flags down, and the variants of a
// condition are handed out without repeat, cycle after cycle.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// Drives the scene picker by hand through its two halves: found flags are raised and turned into
// conditions, and each condition holds a list of variants from which picks are drawn and removed.
// Stoppage plays the caller that keeps a list filled, while Enabled runs the conversion and lists
// what came out. The picker belongs to the team manager, so changes of match state move its flags
// as well. Conversion has to run after the flags are raised, and a list has to be refilled once it
// reports that it is finished.
class PVManagerTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        pv = tm->GetPVManager();
        pv->CleanFoundConditon();
        Option(true);
        // A fixed seed makes the drawn orders the same on each run.
        Math::SeedRandom(7);
    }
    void Option(bool on) { device->GetMatchInfo()->m_bStoppageScenes = on ? 1 : 0; }
    // What the walk-back pool does at a stoppage of condition c: refill a
    // finished list, then pick.
    PV_RP_TYPE Stoppage(PV_CONDITION c, std::initializer_list<int> variants)
    {
        // Refilling before the list is finished would bring back variants already shown in this
        // cycle. A new condition starts out finished, so its first stoppage fills it too.
        if (pv->IsPVConditionFinish(c))
            for (int v : variants)
                pv->AddPV(c, v);
        return pv->SelectPV(c);
    }
    std::vector<int> Enabled()
    {
        pv->FoundConditionToCond();
        std::vector<int> out;
        // Conditions come out in rising order, so an expected list must be sorted as well.
        for (int c = 0; c < PV_CONDITION_COUNT; ++c)
            if (pv->IsPVConditionUsed((PV_CONDITION)c))
                out.push_back(c);
        return out;
    }
    CPVManager* pv = nullptr;
};

TEST(PVManagerFresh, EverySlotStartsFinishedEmptyAndOff)
{
    CPVManager pv;
    for (int c = 0; c < PV_CONDITION_COUNT; ++c) {
        EXPECT_TRUE(pv.IsPVConditionFinish((PV_CONDITION)c)) << c;
        EXPECT_FALSE(pv.IsPVConditionUsed((PV_CONDITION)c)) << c;
        EXPECT_EQ(0, pv.m_Condition[c].m_nCount) << c;
    }
    // Out of range: no condition, nothing picked.
    EXPECT_FALSE(pv.IsPVConditionUsed((PV_CONDITION)16));
    EXPECT_FALSE(pv.AddPV((PV_CONDITION)-1, 3));
    EXPECT_EQ(0, pv.SelectPV((PV_CONDITION)99));
}

TEST_F(PVManagerTest, SevenShotStoppagesShowVariants25To31OnceEachThenANewCycle)
{
    const std::initializer_list<int> shot = {25, 26, 27, 28, 29, 30, 31};
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::multiset<int> shown;
        for (int i = 0; i < 7; ++i) {
            shown.insert(Stoppage(PV_CONDITION_SHOT, shot));
            // The seventh pick takes the last variant and finishes the list at once, so the next
            // stoppage starts the new cycle.
            EXPECT_EQ(i == 6, pv->IsPVConditionFinish(PV_CONDITION_SHOT)) << cycle << " " << i;
        }
        EXPECT_EQ(std::multiset<int>(shot), shown) << "cycle " << cycle;
    }
}

TEST_F(PVManagerTest, TheOrderOfACycleIsDrawnAtRandom)
{
    const std::initializer_list<int> shot = {25, 26, 27, 28, 29, 30, 31};
    std::set<std::vector<int>> orders;
    for (int cycle = 0; cycle < 6; ++cycle) {
        std::vector<int> order;
        for (int i = 0; i < 7; ++i)
            order.push_back(Stoppage(PV_CONDITION_SHOT, shot));
        orders.insert(order);
    }
    // Seven variants have 5040 orders, so one single order in all six cycles would point to a
    // fixed sequence.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(PVManagerTest, AMatchSetUpStartsTheCyclesAfresh)
{
    const std::initializer_list<int> shot = {25, 26, 27, 28, 29, 30, 31};
    for (int i = 0; i < 3; ++i)
        Stoppage(PV_CONDITION_SHOT, shot);
    // Each pick leaves the list: 7 variants less 3 picks is 4.
    ASSERT_EQ(4, pv->m_Condition[PV_CONDITION_SHOT].m_nCount);
    pv->SetPVFoundCondition(PV_FOUND_GOAL, true);
    tm->ClearAll();
    EXPECT_TRUE(pv->IsPVConditionFinish(PV_CONDITION_SHOT));
    EXPECT_EQ(0, pv->m_Condition[PV_CONDITION_SHOT].m_nCount);
    EXPECT_EQ(0, pv->m_bFound[PV_FOUND_GOAL]);
    // The reset clears lists and flags but must keep the link to the manager that holds the
    // picker.
    EXPECT_EQ(tm.get(), pv->m_pTeamManager);
}

TEST_F(PVManagerTest, AnEmptyListGivesNoScene)
{
    EXPECT_EQ(0, pv->SelectPV(PV_CONDITION_GOAL));
    EXPECT_TRUE(pv->IsPVConditionFinish(PV_CONDITION_GOAL));
    EXPECT_EQ(0, pv->m_Condition[PV_CONDITION_GOAL].m_nCount);
    // A list used up is empty too.
    Stoppage(PV_CONDITION_OUT_FROM_AREA_3, {1});
    pv->m_Condition[PV_CONDITION_OUT_FROM_AREA_3].m_bFinished = 0;  // a caller that forgets to refill
    // With no entry left the pick has to answer 0, even though the flag says there is more to
    // show.
    EXPECT_EQ(0, pv->SelectPV(PV_CONDITION_OUT_FROM_AREA_3));
}

TEST_F(PVManagerTest, AVariantIsListedOnceAndAListHoldsAtMostTwenty)
{
    EXPECT_TRUE(pv->AddPV(PV_CONDITION_GOAL, 35));
    EXPECT_FALSE(pv->AddPV(PV_CONDITION_GOAL, 35));
    EXPECT_EQ(1, pv->m_Condition[PV_CONDITION_GOAL].m_nCount);
    // 35 is in already, so the 19 values 100 to 118 bring the list to its limit of 20.
    for (int v = 100; v < 119; ++v)
        EXPECT_TRUE(pv->AddPV(PV_CONDITION_GOAL, v)) << v;
    EXPECT_EQ(20, pv->m_Condition[PV_CONDITION_GOAL].m_nCount);
    EXPECT_FALSE(pv->AddPV(PV_CONDITION_GOAL, 500));
    EXPECT_EQ(20, pv->m_Condition[PV_CONDITION_GOAL].m_nCount);
    for (int v : pv->m_Condition[PV_CONDITION_GOAL].m_Variants)
        EXPECT_NE(500, v);
}

TEST_F(PVManagerTest, DeleteMovesTheLaterEntriesDownAndClearsTheLastOne)
{
    for (int v : {3, 4, 5, 6, 7})
        pv->AddPV(PV_CONDITION_KICK_OUT, v);
    pv->DeletePV(PV_CONDITION_KICK_OUT, 5);
    const _PVConditionSlot& slot = pv->m_Condition[PV_CONDITION_KICK_OUT];
    ASSERT_EQ(4, slot.m_nCount);
    // Taking out 5 shifts 6 and 7 one place down and writes 0 into the place left over, so no
    // stale copy of 7 remains.
    EXPECT_EQ(std::vector<int>({3, 4, 6, 7, 0}), std::vector<int>(slot.m_Variants, slot.m_Variants + 5));
    pv->DeletePV(PV_CONDITION_KICK_OUT, 42);  // absent: nothing
    EXPECT_EQ(4, slot.m_nCount);
}

TEST_F(PVManagerTest, FoundFlagsBecomeConditions)
{
    // Flags work together: 9 alone gives nothing, with 17 it gives condition 9 and with 16
    // condition 15; 13 alone gives two conditions; 6 cancels what 2 or 5 would give. In the last
    // row 2 gives 0, 4 with 8 gives 1, 0 gives 3 and 10 gives 10.
    const struct {
        std::vector<int> flags;
        std::vector<int> conditions;
    } cases[] = {
        {{}, {}},
        {{2}, {0}},
        {{2, 6}, {}},                       // a shot, then a goal restart
        {{3, 7}, {1}},
        {{4, 8}, {1}},
        {{4}, {}},
        {{5}, {2}},
        {{5, 6}, {}},
        {{0}, {3}},
        {{9}, {}},
        {{9, 17}, {9}},
        {{10}, {10}},
        {{11}, {11}},
        {{12}, {7}},
        {{13}, {8, 12}},
        {{14}, {13}},
        {{15}, {14}},
        {{16}, {}},
        {{16, 9}, {15}},
        {{2, 0, 10, 4, 8}, {0, 1, 3, 10}},
    };
    for (const auto& c : cases) {
        // Flags stay up until they are cleared, so without this one row would leak into the next.
        pv->CleanFoundConditon();
        for (int f : c.flags)
            pv->SetPVFoundCondition((PV_FOUND_CONDITION)f, true);
        EXPECT_EQ(c.conditions, Enabled()) << ::testing::PrintToString(c.flags);
    }
}

TEST_F(PVManagerTest, CornersGoalKicksAndThrowInsNeverHaveAScene)
{
    for (int f = 0; f < PV_FOUND_COUNT; ++f)
        pv->SetPVFoundCondition((PV_FOUND_CONDITION)f, true);
    pv->FoundConditionToCond();
    for (PV_CONDITION c : {PV_CONDITION_CORNER, PV_CONDITION_GOAL_KICK, PV_CONDITION_THROW_IN})
        EXPECT_FALSE(pv->IsPVConditionUsed(c)) << c;
}

TEST_F(PVManagerTest, WithTheOptionOffTheRestartFlagsStayFalse)
{
    // flag, stored while the option is off
    const struct {
        int flag;
        bool stored;
    } flags[] = {{0, true},  {2, true},   {3, true},   {4, true},   {5, true},   {6, true},
                 {7, true},  {8, true},   {9, false},  {10, false}, {11, false}, {12, false},
                 {13, false}, {14, true}, {15, false}, {16, true},  {17, true}};
    for (bool on : {false, true}) {
        Option(on);
        pv->CleanFoundConditon();
        for (const auto& f : flags) {
            pv->SetPVFoundCondition((PV_FOUND_CONDITION)f.flag, true);
            // With the option on each flag is stored, whatever the table says; with it off, 9 to
            // 13 and 15 are refused.
            EXPECT_EQ(on || f.stored, pv->m_bFound[f.flag] != 0) << "option " << on << " flag " << f.flag;
        }
        pv->FoundConditionToCond();
        for (PV_CONDITION c : {PV_CONDITION_KICK_OFF, PV_CONDITION_FREE_KICK, PV_CONDITION_CORNER_CAMERA,
                               PV_CONDITION_GOAL_KICK_CAMERA, PV_CONDITION_THROW_IN_CAMERA,
                               PV_CONDITION_FREE_KICK_CAMERA, PV_CONDITION_KEEPER_CATCH})
            EXPECT_EQ(on, pv->IsPVConditionUsed(c)) << "option " << on << " condition " << c;
        // A goal's flag is stored either way, so its scene does not depend on the option.
        EXPECT_TRUE(pv->IsPVConditionUsed(PV_CONDITION_GOAL));
    }
    // Lowering a flag works with the option off too.
    Option(false);
    pv->SetPVFoundCondition(PV_FOUND_OUT_CORNER, false);
    EXPECT_EQ(0, pv->m_bFound[PV_FOUND_OUT_CORNER]);
}

TEST_F(PVManagerTest, WithTheOptionOffAKickOffIsStagedWithoutItsScene)
{
    for (bool on : {false, true}) {
        Option(on);
        pv->CleanFoundConditon();
        // Puts the match back in play so that the second pass enters the kick-off anew.
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        tm->SetMatchState(MATCH_STATE_KICK_OFF, t0, 0, 0);
        EXPECT_EQ(on, pv->m_bFound[PV_FOUND_KICK_OFF] != 0);
        // Setting the match state raises the kick-off flag itself; when the option refuses it, the
        // placement goes straight to pending.
        EXPECT_EQ(on ? PLACEMENT_STATE_STOPPAGE_SCENE : PLACEMENT_STATE_PENDING, share->m_ePlacementState);
    }
}

TEST_F(PVManagerTest, TheBallStateSetsOneKickKind)
{
    const struct {
        int ballState;
        int flag;  // -1 none
    } cases[] = {{0, -1}, {1, -1}, {2, 2}, {3, 2}, {4, 4}, {5, 3}, {6, 4}, {7, 3},
                 {8, 4},  {9, 3},  {10, 4}, {11, 4}, {12, -1}, {13, -1}, {-5, -1}};
    for (const auto& c : cases) {
        // All three are raised first, so the call must also lower the kinds that do not match.
        // State 5 leaves just flag 3, and state 12 or -5 leaves none.
        for (int f : {2, 3, 4})
            pv->SetPVFoundCondition((PV_FOUND_CONDITION)f, true);
        pv->SetPVFoundConditionByBallState(c.ballState);
        for (int f : {2, 3, 4})
            EXPECT_EQ(f == c.flag, pv->m_bFound[f] != 0) << c.ballState << " flag " << f;
    }
}

TEST_F(PVManagerTest, ReturningToOpenPlayClearsTheFlags)
{
    pv->SetPVFoundCondition(PV_FOUND_SHOT, true);
    pv->SetPVFoundCondition(PV_FOUND_OUT_THROW_IN, true);
    // The flags clear on the change into open play, so the match has to start from a stoppage.
    share->m_eMatchState = MATCH_STATE_THROW_IN;
    tm->SetMatchState(MATCH_STATE_NORMAL, nullptr, 0, 0);
    for (int f = 0; f < PV_FOUND_COUNT; ++f)
        EXPECT_EQ(0, pv->m_bFound[f]) << f;
}

}  // namespace
