// Fixture tables of the round-robin competitions: the pairings of every
// round as (home, away) pairs of positions 0 to n-1 in a team list (or of
// coded team ids, for the leagues' real-season lists).
//
// A double round robin over n teams (n even) has 2(n-1) rounds of n/2
// matches: every team plays once per round and every ordered pair of teams
// meets once. Round r + (n-1) is round r with home and away exchanged, so
// the first half is a single round robin that decides the whole table.
//
// The tables start with a few fixed rounds and are completed here: without
// fixed rounds, or with one, by the circle method (one team stays put, the
// others turn round it one place per round; with one fixed round the teams
// are labelled so that the circle's first round is that round); with more
// fixed rounds by a deterministic search that fills each further round so
// that no pair meets twice. The completion draws no game random numbers:
// the same input gives the same table in every run.
#pragma once

#include <cstdint>
#include <vector>

struct FixturePair {
    uint16_t home;
    uint16_t away;
};
typedef std::vector<FixturePair> FixtureRound;
typedef std::vector<FixtureRound> FixtureRounds;

namespace FixtureTable {

// The double round robin over positions 0..n-1 whose first rounds are
// firstRounds, as they stand. n must be even and at least 2, and the given
// rounds must each pair all n positions with no pair met twice; otherwise
// the answer is empty. At most n-1 rounds are taken from firstRounds.
FixtureRounds BuildDoubleRoundRobin(int n, const std::vector<FixtureRound>& firstRounds);

// The single round robin (n-1 rounds) of the circle method over 0..n-1:
// n-1 stays put and meets team k in round k; team k+i meets k-i (mod n-1).
FixtureRounds CircleRoundRobin(int n);

// Whether rounds form a double round robin over 0..n-1: 2(n-1) rounds, each
// pairing every position exactly once, each ordered pair met exactly once.
bool IsDoubleRoundRobin(int n, const FixtureRounds& rounds);

// Whether round r + R/2 is round r with home and away exchanged, pair by pair.
bool IsMirrored(const FixtureRounds& rounds);

}  // namespace FixtureTable
