// The checker over a table of whole matches, each played to full time, one
// row per match, then a verdict per criterion, and then the football
// measures of the whole table, each beside its target with PASS or FAIL
// ("----" where the table's matches cannot judge it).
//
// Which matches (--set):
//   fixed     seeds 1..N for each of up to five pairings of teams from the
//             sample database (clear strength gaps and near-equal sides);
//   random    seed s: two different teams drawn from the whole database by s;
//   strength  seed s: one of the 20 strongest teams (by the strength --teams
//             prints) against one of the 20 weakest, at home on odd seeds;
//   self      seed s: a team drawn by s against itself;
//   all       random, strength and self for every seed;
//   formation seed s: two different teams drawn by s, each playing a
//             formation s assigns instead of its own (every pair of the 24
//             formations once in 576 seeds); what a formation is worth is
//             then measured on these matches alone.
// --length mixed draws each match's length (0 to 3) from its seed.
//
// Verdicts per match:
//   - every match ends at full time with a result (a cup match: a winner);
//   - the mean goals per match lies between 1.5 and 4.5;
//   - the stronger side (mean ability of its eleven) wins more than it loses;
//   - every match has passes, at least two thirds of them completed;
//   - both sides shoot in every match;
//   - every match has fouls, throw-ins, corners and goal kicks;
//   - nobody and no ball is ever outside the stadium (a position that is
//     not a number lands far outside it);
//   - open play never stands 60 seconds with the ball still, and no restart
//     waits 60 seconds to be taken;
//   - the same seed prints the same match byte for byte (the first match of
//     each pairing or set is played again, in this process and in a fresh one).
//   - no outfield player stands beyond a goal line when a restart is taken;
//   - the statistics mean what they say: a side's saves are at most the
//     opponent's shots that the keeper stopped, and the players' score
//     sheets count the shots the runner saw struck.
// The measures: kick-offs followed by a shot within 5 s; shooting distances,
// passes per shot and how shots end; goals per match and goalless draws;
// the strong against the weak, the correlation of goal difference and rank
// gap, and what a formation is worth against the rank range; the shape of
// the side without the ball; sprint and mean speeds; side balance; pass
// completion and possession.
// The table ends with its wall time and "result: NAME pass|fail|none" lines.
//   tolvane_match --table [--set S] [--seeds N] [--pairs P] [--length L|mixed] [--cup] [--jobs J]
//   tolvane_match --teams      (the database's teams with their strength)
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct MatchRunnerOptions;

// Plays the table and prints it; returns 0 when every verdict passes, 1
// when one fails.
int RunMatchTable(const MatchRunnerOptions& options, const char* self, FILE* out);

// Lists every team of the database: id, rank, strength (the mean ability of
// the eleven the match fields, x100, as the runner's "strength" line), its
// place by strength (1 the strongest), formation, squad size and name.
int ListTeams(FILE* out);

// The pairing p (0-4) of the table: home and away team ids.
void TablePairing(int p, int& home, int& away);

// One team of the database as a match loads it.
struct TableTeam {
    int id = 0;
    int rank = 0;        // the database's rank
    int strength = 0;    // the mean ability of the eleven, x100
    int formation = 0;
    int players = 0;
    std::string name;
};

// Every team of the database with players, in id order.
std::vector<TableTeam> LoadTableTeams();
