// The checker over a table of whole matches: seeds 1..N for each of up to
// five pairings of teams from the sample database (clear strength gaps and
// near-equal sides), each match played to full time, one row per match,
// then a verdict per criterion:
//   - every match ends at full time with a result (a cup match: a winner);
//   - the mean goals per match lies between 1.5 and 4.5;
//   - the stronger side (mean ability of its eleven) wins more than it loses;
//   - every match has passes, at least two thirds of them completed;
//   - both sides shoot in every match;
//   - every match has fouls, throw-ins, corners and goal kicks;
//   - nobody and no ball is ever outside the stadium (a position that is
//     not a number lands far outside it);
//   - open play never stands 60 seconds with the ball still;
//   - the same seed prints the same match byte for byte (the first seed of
//     each pairing is played again, in this process and in a fresh one).
// The table ends with its wall time and "result: NAME pass|fail" lines.
//   tolvane_match --table [--seeds N] [--pairs P] [--length L] [--cup] [--jobs J]
//   tolvane_match --teams      (the database's teams by strength)
#pragma once

#include <cstdio>

struct MatchRunnerOptions;

// Plays the table and prints it; returns 0 when every verdict passes, 1
// when one fails.
int RunMatchTable(const MatchRunnerOptions& options, const char* self, FILE* out);

// Lists every team of the database: id, name, rank, squad size and the
// mean ability of the eleven the match would field.
int ListTeams(FILE* out);

// The pairing p (0-4) of the table: home and away team ids.
void TablePairing(int p, int& home, int& away);
