// The random draws the competitions share: the result of a match the user
// does not play, weighted by the two teams' abilities; a percentage test; the
// shuffle of team lists and random picks from sets of ids; the weather and
// day/night of a competition's matches; and the morale levels of the user's
// squad.
//
// Every number comes from the game's seedable generator (Math::Random). The
// order and the number of draws are part of the behaviour: they decide which
// numbers every later draw receives, so a season replayed from the same seed
// gives the same results. None of these functions keeps state of its own.
#pragma once

#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include "engine/m3d/MathRandom.h"

// Weather of a match: 0 fine, 1 rain, 2 snow (the weather caster's kinds).
typedef int32_t WEATHERPARTIAL_TYPE;
// Time of a match: 0 day, 1 night.
typedef int32_t DAYNIGHT_TYPE;

// One entry of a morale list: the user's squad position i owns entry i, then
// fillers follow up to kMoraleListSize entries. Written to the save file byte
// for byte, so the size and field order are fixed.
#pragma pack(push, 1)
struct MoraleEnergy {
    uint16_t m_nPlayerID = 0xFFFF;  // 0xFFFF = filler
    uint8_t m_nMorale = 0;          // morale level, kMinMorale to kMaxMorale
    uint8_t m_nReserved = 0;        // not used by the competitions
    uint8_t m_nFatigue = 0;         // percent; the screens show 100 minus it as energy
};
#pragma pack(pop)
static_assert(sizeof(MoraleEnergy) == 5, "MoraleEnergy is a 5-byte record");

constexpr uint16_t kMoraleFillerID = 0xFFFF;
constexpr int kMoraleListSize = 30;  // a squad holds at most 30 players
constexpr int kMinMorale = 0;
constexpr int kMaxMorale = 4;

// --- Simulated results -----------------------------------------------------

// The outcome for a signed ability difference d (home minus away): 0 home win,
// 1 draw, 2 away win. Always exactly one draw, Math::Random(79), even when d
// decides the outcome alone.
int GetWinByDiff(signed char d);
// The goals of the losing side (of each side in a draw), 0-4; one draw,
// Math::Random(174).
int GetLoseGoal();
// The winner's margin, 1-8; one draw, Math::Random(199).
int GetAdditionScore();

// Random goals for an ability difference d: exactly three draws, in this
// order: GetWinByDiff(d), GetLoseGoal(), GetAdditionScore(). Both goals are
// overwritten: a draw ends l-l, a winner scores l + a against the loser's l.
void GetRandomResult(signed char d, uint16_t& homeGoals, uint16_t& awayGoals);

// The same for a match record with goals m_nGoals[0] (home) and m_nGoals[1]
// (away); the team ids are not touched.
template <class Record>
void GetRandomResult(signed char d, Record& record)
{
    GetRandomResult(d, record.m_nGoals[0], record.m_nGoals[1]);
}

// The ability difference a simulated match is weighted by: home minus away,
// truncated to a signed 8-bit value.
signed char AbilityDifference(int homeAbility, int awayAbility);

// Decides a match record the user does not play from the two teams'
// abilities (the database's team abilities): GetRandomResult with
// AbilityDifference(homeAbility, awayAbility).
template <class Record>
void SetRandomMatchResult(Record& record, int homeAbility, int awayAbility)
{
    GetRandomResult(AbilityDifference(homeAbility, awayAbility), record);
}

// --- Small shared draws ----------------------------------------------------

// True with percentage p: Math::Random(0, 100) (101 values) is at most p.
bool RandomSuccess(unsigned short p);

// Shuffles a list of team ids in place: for i from 1 to size - 1, j is drawn
// from 0..i and elements i and j swap. Lists of 0 or 1 elements draw nothing.
void ShuffleTeams(std::vector<uint16_t>& teams);

// 0 fine when u = Math::Random(99) is below a; else 1 rain when u - a is below
// b; else 2 snow. So a is the percentage of fine weather, b that of rain.
WEATHERPARTIAL_TYPE GetWeatherRandom(unsigned char a, unsigned char b);
// 0 day when Math::Random(99) is below p, else 1 night.
DAYNIGHT_TYPE GetDayNightRandom(unsigned char p);

// --- Random picks from sets of ids (sets in ascending order) ---------------

// A random element of s: draws Math::Random(count - 1) once and answers the
// element at that position. s is not changed. An empty set draws nothing and
// answers T().
template <class T>
T PickARandomElementOfSet(const std::set<T>& s)
{
    if (s.empty()) return T();
    auto it = s.begin();
    std::advance(it, Math::Random((int)s.size() - 1));
    return *it;
}

// Shrinks s to n elements by removing random picks one by one.
template <class T>
void SelectFixedElesSet(int n, std::set<T>& s)
{
    while ((int)s.size() > n) s.erase(PickARandomElementOfSet(s));
}

// Moves random picks of source into destination until destination holds n
// elements; stops early only when source runs out.
template <class T>
void SelectFixedElesFromSet(int n, std::set<T>& destination, std::set<T>& source)
{
    while ((int)destination.size() < n && !source.empty()) {
        T e = PickARandomElementOfSet(source);
        source.erase(e);
        destination.insert(e);
    }
}

// A new vector of s's elements in random order (one pick per element from a
// shrinking copy); s is not changed.
template <class T>
std::vector<T> GetShuffledVectorFromSet(const std::set<T>& s)
{
    std::set<T> rest(s);
    std::vector<T> out;
    out.reserve(s.size());
    while (!rest.empty()) {
        T e = PickARandomElementOfSet(rest);
        out.push_back(e);
        rest.erase(e);
    }
    return out;
}

// --- Morale of the user's squad --------------------------------------------

// A fresh morale level, Math::Random(0, 4): for every entry a morale list is
// built with, and for a newcomer after a transfer.
uint8_t GetRandomMorale();

// Builds the user's morale list from the squad's player ids in squad order:
// one entry per player, fillers up to kMoraleListSize entries, then every
// entry, fillers included and in order, draws its level. The card list that
// goes with it (same ids, same fillers) draws nothing and is built by the
// caller.
void InitMyTeamEnergy(const std::vector<uint16_t>& squadIds, std::vector<MoraleEnergy>& morale);

// The next morale level after a round with the user's result (0 won, 1 draw,
// 2 lost). One draw d = Math::Random(99) per call, with two percentages per
// result p1, p2 (won 30 and 40, draw 40 and 30, lost 30 and 30, any other
// value 0 and 0): d < p1 steps the level down, else d < p1 + p2 steps it up,
// else it stays. The result is kept within kMinMorale..kMaxMorale.
int GetMorale(int level, int result);

// Passes every level of a morale list, fillers included and in order,
// through GetMorale with the user's result of the previous round.
void UpdateMorale(std::vector<MoraleEnergy>& morale, int result);
