// A goalkeeper's handling: a x 3/5 + b x 2/5 rounded to the nearest whole,
// as his ability record and his catch choice use it.
#include <gtest/gtest.h>

#include <cstring>

#include "src/game/ai/Team.h"
#include "src/game/modes/DataBase.h"

namespace {

TEST(GoalHandling, WeightedSumRoundedAsAWhole)
{
    struct Case {
        int a, b, expect;
    } cases[] = {
        {75, 62, 70},  // 69.8: truncating both parts would give 69
        {80, 70, 76},  // exact
        {1, 0, 1},     // 0.6
        {0, 1, 0},     // 0.4
        {1, 1, 1},     // 1.0
        {2, 1, 2},     // 1.6: truncating would give 1
        {74, 62, 69},  // 69.2
        {0, 0, 0},
        {99, 99, 99},
        {255, 255, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, CTeam::CalculateGoalHandlingStat(c.a, c.b)) << c.a << ", " << c.b;
}

// Ability D19 of a keeper is his handling; a field player keeps half the
// weighted sum.
TEST(GoalHandling, KeeperAbilityNineteen)
{
    _PlayerDataBase rec;
    std::memset(&rec, 0, sizeof rec);
    rec.data[_PlayerDataBase::kAbilities + 1] = 75;
    rec.data[_PlayerDataBase::kAbilities + 6] = 62;
    int d[22];
    DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, 0x0001);
    CTeam::CalculatePlayerAllAbility(&rec, &d, nullptr);
    EXPECT_EQ(70, d[19]);
    DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, 0x0008);
    CTeam::CalculatePlayerAllAbility(&rec, &d, nullptr);
    EXPECT_EQ(35, d[19]);
}

}  // namespace
