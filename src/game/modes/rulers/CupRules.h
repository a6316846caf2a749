// The single-match mechanics the cups share: the winner of a match, the table
// update of a round, the computer's result that is never level, the computer
// card step, the pairing of group winners and runners-up after a group stage,
// the advance of winners through a knockout bracket, and the settling of a
// level result the user recorded in a knockout match.
//
// A record with a 0xFFFF team id is an empty bracket slot: the table update,
// the computer results and the card step leave it alone.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/modes/rulers/MatchRulerBase.h"

namespace CupRules {

constexpr uint16_t kNoTeam = 0xFFFF;

// Both teams of the record are set.
bool HasTeams(const MatchResult& m);
// Both goal counts of the record are set.
bool HasResult(const MatchResult& m);

// The home team when its goals exceed the away goals, the away team when they
// are fewer, 0xFFFF when level or unplayed (goals compare as unsigned 16-bit).
uint16_t MatchWinner(const MatchResult& m);
// The other team of a decided match; 0xFFFF when nobody won.
uint16_t MatchLoser(const MatchResult& m);

// Adds one match to a table whose rows are found by team id: goals for and
// against both ways; a win 3 points, a win and a loss; a level result 1 point
// and a draw each when levelPoints holds, else only the goals. Records
// without both teams or without a result, and teams without a row, are
// skipped.
void AddMatchToTable(std::vector<TeamSortItem>& table, const MatchResult& m, bool levelPoints);

// Adds every match of a round to the ruler's table (a draw 1 point each).
void AddRoundToTable(CMatchRuler& r, int round);

// The computer's result of match `match` of round `round`: the random result
// weighted by the two abilities (home minus away); a level result gets one
// goal more for the home team when the difference is above 0, else for the
// away team. A record without both teams stays unset.
void SetRandomCupResult(CMatchRuler& r, int round, int match);

// The computer's cards of a round: the player list is sorted, then every
// match without the user's team (and with both teams set) draws a yellow
// count for each side, which the table rows and the players get, then a red
// count the same way.
void SetComputerCards(CMatchRuler& r, int round);

// The knockout pairs after a group stage of `groups` groups of four, from a
// table whose group g is rows 4g-4g+3 sorted within the group: for each block
// of four groups W, X, Y, Z the matches W1-X2, Y1-Z2, X1-W2, Z1-Y2 (1 = first
// row, 2 = second; home team first). Eight groups give the world cup's round
// of 16: A1-B2, C1-D2, B1-A2, D1-C2, E1-F2, G1-H2, F1-E2, H1-G2. Every record
// is unplayed.
std::vector<MatchResult> GroupStagePairs(const std::vector<TeamSortItem>& table, int groups);

// Moves the winner of every match i of round `round` into match i/2 of round
// round + 1, home when i is even, away when odd; a match without a winner
// leaves that slot 0xFFFF. Nothing happens for the last round.
void AdvanceWinners(CMatchRuler& r, int round);

// Settles every played level match of a round that has both teams: one goal
// more for penaltyWinner when it is one of the two teams, else for the home
// team. Answers how many matches it settled.
int SettleLevelMatches(CMatchRuler& r, int round, uint16_t penaltyWinner);

// The bracket bits of one round: bit 2i set when the home team of match i won
// (more home goals), bit 2i+1 its negation; all clear when `played` is false.
std::vector<uint16_t> RoundBits(const std::vector<MatchResult>& round, bool played);

}  // namespace CupRules
