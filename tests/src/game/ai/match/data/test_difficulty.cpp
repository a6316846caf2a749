// The difficulty table and its operations on the tuning variables.
#include <gtest/gtest.h>

#include "src/game/ai/match/data/DifficultySetting.h"
#include "src/system/VarsManager.h"

namespace {

class Difficulty : public ::testing::Test {
protected:
    void SetUp() override { VarsManager::createAllVars(); }
    void TearDown() override { VarsManager::createAllVars(); }
};

TEST_F(Difficulty, TableRowsAreTheVariablesInOrder)
{
    for (int row = 0; row < kDifficultyRows; ++row)
        EXPECT_EQ(DIFFICULTY_SETTING[row][0], 372 + row);
}

// Rows of the table at each level, spot-checked across the table.
TEST_F(Difficulty, LevelsWriteTheirValues)
{
    struct Case {
        int var;
        const char* name;
        int values[6];
    };
    const Case cases[] = {
        {372, "Tackle Range", {6, 6, 6, 6, 6, 6}},
        {373, "DEF Press Delay", {40, 35, 20, 10, 0, 0}},
        {379, "CPU Speed(%)", {90, 98, 100, 100, 100, 100}},
        {386, "Stagger Value", {30, 30, 30, 30, 30, 5}},
        {395, "Long Pass(%)", {30, 60, 80, 95, 100, 100}},
        {410, "Safe Pass(%)", {80, 60, 55, 75, 90, 100}},
        {415, "Dribble Delay", {30, 10, 5, 2, 0, 3}},
        {417, "Pass Delay (ms)", {750, 750, 750, 750, 750, 750}},
        {418, "PassSafeScoreAdd", {-8, -6, -5, -5, -4, -4}},
        {423, "Ball Hit Direction(%)", {90, 80, 60, 40, 10, 0}},
        {435, "ReflectRate at min", {45, 45, 45, 45, 45, 25}},
        {443, "Player Shooting Accuracy(%)", {100, 90, 80, 70, 60, 100}},
        {446, "User Defense", {1, 1, 1, 1, 1, 1}},
    };
    for (int level = 0; level < 6; ++level) {
        MatchDifficulty::setAllDifficultySetting(level);
        for (const Case& c : cases) {
            EXPECT_STREQ(VarsManager::m_Vars[c.var].name, c.name);
            EXPECT_EQ(VarsManager::getVar(c.var), c.values[level]) << c.name << " level " << level;
        }
    }
}

// Every variable of the table is written, 372 to 446.
TEST_F(Difficulty, SetAllTouchesEveryRowAndNothingElse)
{
    VarsManager::m_Vars[371].value = 12345;
    VarsManager::m_Vars[447].value = 12345;
    for (int var = 372; var <= 446; ++var)
        VarsManager::m_Vars[var].value = VarsManager::m_Vars[var].min - 1;
    MatchDifficulty::setAllDifficultySetting(2);
    for (int var = 372; var <= 446; ++var)
        EXPECT_EQ(VarsManager::getVar(var), DIFFICULTY_SETTING[var - 372][3]) << var;
    EXPECT_EQ(VarsManager::getVar(371), 12345);
    EXPECT_EQ(VarsManager::getVar(447), 12345);
}

// A table value outside the variable's range is stored as the nearer bound.
TEST_F(Difficulty, ValuesAreClampedToTheVariableRange)
{
    VarsManager::m_Vars[379].max = 95;   // "CPU Speed(%)": 90 .. 100 in the table
    VarsManager::m_Vars[418].min = -5;   // "PassSafeScoreAdd": -8 at level 0
    MatchDifficulty::setDifficultySetting(379, 0);
    EXPECT_EQ(VarsManager::getVar(379), 90);
    MatchDifficulty::setDifficultySetting(379, 5);
    EXPECT_EQ(VarsManager::getVar(379), 95);
    MatchDifficulty::setDifficultySetting(418, 0);
    EXPECT_EQ(VarsManager::getVar(418), -5);
    MatchDifficulty::setDifficultySetting(418, 5);
    EXPECT_EQ(VarsManager::getVar(418), -4);
}

TEST_F(Difficulty, GetAnswersLiveValueOrTable)
{
    MatchDifficulty::setAllDifficultySetting(0);
    VarsManager::m_Vars[379].value = 77;  // edited live
    struct Case {
        int level;
        int matchDifficulty;
        int controlMode;
        int expected;
    };
    const Case cases[] = {
        {-1, 0, 0, 77},   // live value
        {-1, 3, 2, 77},   // live value whatever the mode
        {3, 3, 0, 77},    // the match's own level, user controls a side
        {3, 3, 1, 100},   // own level but another control mode: the table
        {3, 3, 2, 100},
        {0, 3, 0, 90},    // another level: the table
        {1, 3, 0, 98},
        {5, 5, 2, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchDifficulty::getDifficultySetting(379, c.level, c.matchDifficulty, c.controlMode), c.expected)
            << "level " << c.level << " difficulty " << c.matchDifficulty << " mode " << c.controlMode;
}

// After setAll the live value answers level -1 (it is the level's value now).
TEST_F(Difficulty, LiveValueFollowsSetAll)
{
    MatchDifficulty::setAllDifficultySetting(5);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(418, -1, 0, 0), -4);
    MatchDifficulty::setAllDifficultySetting(0);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(418, -1, 0, 0), -8);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(418, 5, 0, 0), -4);
}

// Indices outside the table never read past it.
TEST_F(Difficulty, OutsideTheTable)
{
    VarsManager::m_Vars[300].value = 1;
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(300, 2, 0, 0), 1);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(5000, 2, 0, 0), 0);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(-3, 2, 0, 0), 0);
    VarsManager::m_Vars[379].value = 61;
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(379, 6, 0, 0), 61);
    EXPECT_EQ(MatchDifficulty::getDifficultySetting(379, -2, 0, 0), 61);
    MatchDifficulty::setDifficultySetting(379, 6);
    MatchDifficulty::setDifficultySetting(379, -1);
    MatchDifficulty::setDifficultySetting(447, 0);
    EXPECT_EQ(VarsManager::getVar(379), 61);
}

}  // namespace
