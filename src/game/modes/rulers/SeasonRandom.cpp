/*
 * Turns uniform draws into weighted outcomes by comparing each with rising thresholds, so an
 * outcome's share is the width of its band. A simulated score chains three draws: outcome, loser's
 * goals, margin. Morale lives in a list the caller owns, filled by InitMyTeamEnergy and later
 * stepped by UpdateMorale.
 */
#include "src/game/modes/rulers/SeasonRandom.h"

#include <algorithm>
#include <utility>

int GetWinByDiff(signed char d)
{
    // The draw comes first and always happens, so the numbers later draws
    // receive do not depend on the two teams.
    int u = Math::Random(79);
    int diff = d;
    if (diff > 16) return 0;
    if (diff < -16) return 2;
    if (diff > 10) return u < 3 * diff + 30 ? 0 : 1;
    if (diff < -10) return u < 3 * diff + 50 ? 1 : 2;
    // Home wins take 3 * diff + 30 of the 80 values, draws the next 20, away wins the rest: 30, 20
    // and 30 at 0, but 60, 20 and none at 10.
    if (u < 3 * diff + 30) return 0;
    if (u < 3 * diff + 50) return 1;
    return 2;
}

int GetLoseGoal()
{
    int u = Math::Random(174);
    if (u < 80) return 0;
    if (u < 160) return 1;
    if (u < 170) return 2;
    if (u < 174) return 3;
    return 4;
}

int GetAdditionScore()
{
    int u = Math::Random(199);
    if (u < 80) return 1;
    if (u < 160) return 2;
    if (u < 180) return 3;
    if (u < 190) return 4;
    if (u < 194) return 5;
    if (u < 197) return 6;
    if (u < 199) return 7;
    return 8;
}

void GetRandomResult(signed char d, uint16_t& homeGoals, uint16_t& awayGoals)
{
    int w = GetWinByDiff(d);
    int l = GetLoseGoal();
    // Drawn even for a level result, which ignores it, to keep the count at three.
    int a = GetAdditionScore();
    homeGoals = (uint16_t)l;
    awayGoals = (uint16_t)l;
    if (w == 0) homeGoals = (uint16_t)(l + a);
    else if (w == 2) awayGoals = (uint16_t)(l + a);
}

signed char AbilityDifference(int homeAbility, int awayAbility)
{
    return (signed char)(int8_t)(uint8_t)(unsigned)(homeAbility - awayAbility);
}

bool RandomSuccess(unsigned short p)
{
    return Math::Random(0, 100) <= (int)p;
}

void ShuffleTeams(std::vector<uint16_t>& teams)
{
    for (size_t i = 1; i < teams.size(); ++i) {
        // j may equal i, which leaves the element in place; without that some orders could never
        // come up.
        size_t j = (size_t)Math::Random((int)i);
        std::swap(teams[i], teams[j]);
    }
}

WEATHERPARTIAL_TYPE GetWeatherRandom(unsigned char a, unsigned char b)
{
    int u = Math::Random(99);
    if (u < a) return 0;
    if (u - a < b) return 1;
    return 2;
}

DAYNIGHT_TYPE GetDayNightRandom(unsigned char p)
{
    return Math::Random(99) < p ? 0 : 1;
}

uint8_t GetRandomMorale()
{
    return (uint8_t)Math::Random(kMinMorale, kMaxMorale);
}

void InitMyTeamEnergy(const std::vector<uint16_t>& squadIds, std::vector<MoraleEnergy>& morale)
{
    morale.clear();
    for (uint16_t id : squadIds) {
        MoraleEnergy e;
        e.m_nPlayerID = id;
        morale.push_back(e);
    }
    while ((int)morale.size() < kMoraleListSize) morale.push_back(MoraleEnergy());
    // Fillers draw too, so squads of 18 and 25 both use 30 draws and later numbers do not shift.
    for (MoraleEnergy& e : morale) e.m_nMorale = GetRandomMorale();
}

int GetMorale(int level, int result)
{
    int down = 0;  // percentage of a step down
    int up = 0;    // percentage of a step up
    switch (result) {
    case 0: down = 30; up = 40; break;
    case 1: down = 40; up = 30; break;
    case 2: down = 30; up = 30; break;
    default: break;
    }
    int d = Math::Random(99);
    if (d < down) --level;
    else if (d < down + up) ++level;
    // A step past either end is absorbed: level 4 after a win stays 4 for d from 30 to 99.
    return std::min(std::max(level, kMinMorale), kMaxMorale);
}

void UpdateMorale(std::vector<MoraleEnergy>& morale, int result)
{
    for (MoraleEnergy& e : morale) e.m_nMorale = (uint8_t)GetMorale(e.m_nMorale, result);
}
