#include "src/game/ai/match/data/DifficultySetting.h"

#include "src/system/VarsManager.h"

const int DIFFICULTY_SETTING[kDifficultyRows][kDifficultyColumns] = {
    {372, 6, 6, 6, 6, 6, 6},  // "Tackle Range": 0.6 m, within a leg's reach of the ball
    {373, 40, 35, 20, 10, 0, 0},  // "DEF Press Delay"
    {374, 50, 45, 30, 15, 3, 3},  // "MID Press Delay"
    {375, 60, 55, 40, 20, 5, 5},  // "ATT Press Delay"
    {376, 70, 45, 18, 6, 0, 0},  // "DEF first Position"
    {377, 80, 45, 10, 5, 0, 0},  // "MID first Position"
    {378, 90, 55, 30, 15, 5, 5},  // "ATT first Position"
    {379, 90, 98, 100, 100, 100, 100},  // "CPU Speed(%)"
    {380, 40, 30, 10, 5, 2, 0},  // "CPU direction Delay"
    {381, 25, 15, 10, 10, 4, 4},  // "Player Acc Delay"
    {382, 0, 1, 1, 1, 1, 1},  // "CPU Face Pressing"
    {383, 22, 22, 22, 22, 22, 22},  // "Presssing Distance"
    {384, 80, 95, 100, 100, 100, 100},  // "CPU Strength(%)"
    {385, 2, 2, 2, 2, 2, 2},  // "Speed Down(%)"
    {386, 30, 30, 30, 30, 30, 5},  // "Stagger Value"
    {387, 99, 99, 99, 99, 99, 35},  // "Stagger Delay"
    {388, 31, 31, 31, 31, 31, 31},  // "CPU Mark Radius"
    {389, 40, 30, 27, 23, 23, 23},  // "CPU Getball Delay(short pass)"
    {390, 50, 40, 35, 27, 23, 23},  // "CPU Getball Delay(long pass)"
    {391, 40, 35, 30, 27, 23, 23},  // "CPU Getball Delay(corss pass)"
    {392, 23, 23, 15, 5, 0, 0},  // "CPU Getball Delay(corner pass)"
    {393, 25, 25, 22, 20, 10, 10},  // "CPU Getball Delay(through pass)"
    {394, 35, 35, 30, 25, 25, 5},  // "CPU Getball Delay(other)"
    {395, 30, 60, 80, 95, 100, 100},  // "Long Pass(%)"
    {396, 6, 6, 6, 6, 6, 5},  // "Fool Dely"
    {397, 20, 20, 20, 8, 4, 4},  // "Tackle Dely"
    {398, 1000, 1000, 1000, 1000, 1000, 1000},  // "TackleMinDist"
    {399, 4770, 4770, 4770, 4770, 4770, 4770},  // "TackleMaxDist"
    {400, 6, 6, 6, 6, 6, 6},  // "TackleMaxDirDiff"
    {401, 100, 100, 100, 100, 100, 100},  // "TackleLess"
    {402, 100, 100, 100, 100, 100, 100},  // "TackleNormal"
    {403, 100, 100, 100, 100, 100, 100},  // "TackleMuch"
    {404, 1, 1, 0, 0, 0, 0},  // "CPU Run Formation"
    {405, 75, 75, 75, 75, 75, 75},  // "Width(%)"
    {406, 2, 0, 0, 0, 0, 0},  // "Distance(Grid)"
    {407, 0, 0, 0, 1, 1, 1},  // "CPU Ass Def"
    {408, 20, 20, 15, 5, 0, 0},  // "Supporter Delay(Basic)"
    {409, 10, 5, 5, 5, 5, 5},  // "Supporter Delay(Add Grade)"
    {410, 80, 60, 55, 75, 90, 100},  // "Safe Pass(%)"
    {411, 80, 60, 40, 40, 40, 40},  // "Safe Dribble(%)"
    {412, 0, 30, 50, 55, 60, 60},  // "Through Pass(%)"
    {413, 0, 0, 0, 0, 0, 0},  // "Long shoot Rate(%)"
    {414, 30, 60, 70, 95, 100, 100},  // "Shoot Accuracy(ontarget %)"
    {415, 30, 10, 5, 2, 0, 3},  // "Dribble Delay"
    {416, 20, 0, 0, 0, 0, 0},  // "Control Delay"
    {417, 750, 750, 750, 750, 750, 750},  // "Pass Delay (ms)"
    {418, -8, -6, -5, -5, -4, -4},  // "PassSafeScoreAdd"
    {419, 30, 40, 65, 65, 55, 60},  // "Forward Run(%)"
    {420, 20, 10, 5, 3, 0, 0},  // "Mental Delay"
    {421, 15, 10, 7, 5, 0, 0},  // "GK Shooting Delay"
    {422, 100, 100, 100, 100, 100, 100},  // "obsolete"
    {423, 90, 80, 60, 40, 10, 0},  // "Ball Hit Direction(%)"
    {424, 100, 100, 100, 100, 100, 100},  // "GK Rush Out(%)"
    {425, 800, 800, 800, 800, 800, 800},  // "GK Can Catch Ballspeed"
    {426, 1500, 1500, 1500, 1500, 1500, 1500},  // "GK Can Catch Range"
    {427, 4, 3, 2, 1, 1, 0},  // "Obsolete"
    {428, 0, 0, 0, 0, 0, 0},  // "GK Force catchType"
    {429, 700, 700, 700, 700, 700, 700},  // "HandFault maxSpeed"
    {430, 60, 60, 60, 60, 60, 60},  // "Handling Min"
    {431, 100, 100, 100, 100, 100, 100},  // "Handling Max"
    {432, 7, 7, 7, 7, 7, 7},  // "HandfaultRate at min"
    {433, 99, 99, 99, 99, 99, 99},  // "Defense Min"
    {434, 100, 100, 100, 100, 100, 100},  // "Defense Max"
    {435, 45, 45, 45, 45, 45, 25},  // "ReflectRate at min"
    {436, 375, 375, 375, 375, 375, 375},  // "WardReflectForce"
    {437, 0, 0, 0, 0, 0, 0},  // "SpeedUpIfFar"
    {438, 0, 0, 0, 0, 0, 0},  // "SpeedUpIfShoot"
    {439, 40, 60, 70, 85, 90, 90},  // "LatSpeedCoef"
    {440, 950, 950, 950, 950, 950, 950},  // "MaxFlyTimeForReflectMs"
    {441, 0, 0, 0, 0, 0, 0},  // "DelayForSave"
    {442, 0, 0, 0, 0, 0, 0},  // "DelayForMove"
    {443, 100, 90, 80, 70, 60, 100},  // "Player Shooting Accuracy(%)"
    {444, 10, 10, 10, 10, 10, 10},  // "Release B Delay Frame"
    {445, 90, 90, 90, 90, 90, 90},  // "Hold Dir Delay"
    {446, 1, 1, 1, 1, 1, 1},  // "User Defense"
};

namespace MatchDifficulty {

namespace {

bool InTable(int var)
{
    return var >= kDifficultyFirstVar && var <= kDifficultyLastVar;
}

int LiveValue(int var)
{
    return var >= 0 && var < kNbVars ? VarsManager::getVar(var) : 0;
}

}  // namespace

int getDifficultySetting(int var, int level, int matchDifficulty, int controlMode)
{
    if (!InTable(var) || level < kDifficultyLive || level >= kDifficultyLevels)
        return LiveValue(var);
    if (level == kDifficultyLive || (level == matchDifficulty && controlMode == 0))
        return VarsManager::getVar(var);
    return DIFFICULTY_SETTING[var - kDifficultyFirstVar][level + 1];
}

void setDifficultySetting(int var, int level)
{
    if (!InTable(var) || level < 0 || level >= kDifficultyLevels)
        return;
    VarsManager::setVarClamped(var, DIFFICULTY_SETTING[var - kDifficultyFirstVar][level + 1]);
}

void setAllDifficultySetting(int level)
{
    for (int var = kDifficultyFirstVar; var <= kDifficultyLastVar; ++var)
        setDifficultySetting(var, level);
}

}  // namespace MatchDifficulty
