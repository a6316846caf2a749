// The order of a competition table's rows and how a played match adds to
// them, shared by every ruler that keeps a table.
#pragma once

#include <cstdint>

#include "src/game/modes/rulers/RulerRecords.h"

namespace TableOrder {

// Rows by team id, ascending (the order before anything is played).
inline bool IdBefore(const TeamSortItem& a, const TeamSortItem& b) { return a.teamId < b.teamId; }

// The ranking order: more points, a larger goal difference (as signed
// 16-bit), more goals for, more wins, more draws, then fewer losses.
inline bool RanksBefore(const TeamSortItem& a, const TeamSortItem& b)
{
    if (a.points != b.points)
        return a.points > b.points;
    const int16_t da = (int16_t)(uint16_t)(a.goalsFor - a.goalsAgainst);
    const int16_t db = (int16_t)(uint16_t)(b.goalsFor - b.goalsAgainst);
    if (da != db)
        return da > db;
    if (a.goalsFor != b.goalsFor)
        return a.goalsFor > b.goalsFor;
    if (a.wins != b.wins)
        return a.wins > b.wins;
    if (a.draws != b.draws)
        return a.draws > b.draws;
    return a.losses < b.losses;
}

// Adds one result to the rows of its two teams: goals for and against both
// ways; a win 3 points, a win and a loss; a level result 1 point and a draw
// each when levelPoints holds, else only the goals. The caller finds the
// rows (both may be the same row) and decides which records count.
inline void AddResult(TeamSortItem& home, TeamSortItem& away, uint16_t homeGoals, uint16_t awayGoals, bool levelPoints)
{
    home.goalsFor = (uint16_t)(home.goalsFor + homeGoals);
    home.goalsAgainst = (uint16_t)(home.goalsAgainst + awayGoals);
    away.goalsFor = (uint16_t)(away.goalsFor + awayGoals);
    away.goalsAgainst = (uint16_t)(away.goalsAgainst + homeGoals);
    if (homeGoals > awayGoals) {
        home.points += 3;
        ++home.wins;
        ++away.losses;
    } else if (homeGoals < awayGoals) {
        away.points += 3;
        ++away.wins;
        ++home.losses;
    } else if (levelPoints) {
        home.points += 1;
        away.points += 1;
        ++home.draws;
        ++away.draws;
    }
}

}  // namespace TableOrder
