// The headless match runner: sets up a computer-against-computer match
// through the match object manager, steps logic frames at a fixed 33 ms and
// prints the match once per second of play (or only its events and the end
// state). No window, GL context or sound device is involved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/match/MatchMeasures.h"

struct MatchRunnerOptions {
    int home = -1;          // team id of side 0; -1 lets the match choose
    int away = -1;          // team id of side 1
    int formation[2] = {-1, -1};  // the formation each side plays; -1 its own
    uint32_t seed = 1;      // seed of the match's random numbers
    int frames = -1;        // logic frames to run; -1: the whole match (up to kWholeMatchFrames)
    int aiType = 0;         // kind of match (AI_TYPE)
    int length = 0;         // match-length setting: 0 = 5 (the game's default), 1 = 10, 2 = 15, 3 = 20 minutes, 4 the shortest
    bool toEnd = false;     // run until the match is over (frames is then only the limit)
    bool summary = false;   // print only events, the result and the statistics
    bool plays = false;     // print every pass, dribble and shot as it happens
    bool jumps = false;     // print every step over half a metre in one frame of open play, with who made it
    std::string jumpPrefix; // when set, those lines go to stderr led by it (the table's matches)
    bool cup = false;       // a cup match: level after 90 minutes, extra time, then a shoot-out
    int stallMs = 5 * 60 * 1000;  // give up after the ball stood still in open play, or out of play, this long
    // The checker over a table of matches (see MatchTable.h).
    bool table = false;
    int set = 0;            // which matches the table plays (TableSet)
    bool mixedLengths = false;  // each match of the table has a length 0-3 drawn from its seed
    int seeds = 20;         // seeds 1..seeds per pairing
    int pairs = 5;          // the first pairs pairings of the table
    int jobs = 1;           // matches played at once (worker processes)
    bool teams = false;     // list the database's teams with their strength
};

// The matches of a table: the fixed pairings; teams drawn from the whole
// database by seed; the strongest against the weakest; a team against
// itself; the last three together (one of each per seed); and two teams
// drawn by seed, each playing a formation the seed assigns.
enum TableSet { kTableFixed = 0, kTableRandom, kTableStrength, kTableSelf, kTableAll, kTableFormation, kTableSets };

// The frame limit of a whole match: far beyond any match length with extra
// time and a shoot-out (the 20-minute setting takes about 40,000 frames).
enum { kWholeMatchFrames = 200000 };
// A match whose open play has stood this long with the ball still, or whose
// ball has been out of play this long without a restart, is given up as
// stalled (it would never end); --stall-after sets a shorter limit.
enum { kStalledMatchMs = 5 * 60 * 1000 };

// What a played match gives the checker.
struct MatchOutcome {
    bool fullTime = false;
    bool stalled = false;           // given up: the ball stood still in open play, or a restart was never taken
    int goals[2] = {0, 0};          // in play, extra time included
    int shootOut[2] = {0, 0};       // shoot-out goals
    int winner = -1;                // 0, 1, -1 level
    int highestPeriod = 0;
    int frames = 0;
    int strength[2] = {0, 0};       // mean ability of the starting eleven (x100)
    int teamId[2] = {0, 0};
    std::string teamName[2];
    int passes[2] = {0, 0};
    int completed[2] = {0, 0};
    int shots[2] = {0, 0};
    int fouls[2] = {0, 0};
    int throwIns[2] = {0, 0};
    int corners[2] = {0, 0};
    int goalKicks[2] = {0, 0};
    int cards = 0;
    int outOfBoundsFrames = 0;
    std::string firstOutOfBounds;
    int longestStillMs = 0;
    std::string longestStillAt;
    uint64_t hash = 0;
    MatchMeasures measures;
};

// Reads the command line into options. Returns false (with a message on
// err) for an unknown option or a value that is not a number in range.
bool ParseMatchRunnerArgs(int argc, char** argv, MatchRunnerOptions& options, FILE* err);

class CAIManager;
class CTeamManager;

// The most frames one instant replay may show (its ring holds 150 samples);
// a replay still showing after that many is taken as stuck.
enum { kReplayFrameLimit = 1000 };

// One logic frame as the program plays it (CAIManager::StepFrame): an
// instant replay the logic has started is shown to its end first, the logic
// standing meanwhile, and the logic frame is recorded for the replays.
// Returns the replay frames shown before the logic frame, or -1 when none
// could be played (the match paused, or a replay that does not end).
int PlayLogicFrame(CAIManager* ai);

// What the match screens do between periods, which the runner has none of:
// the half-time highlights are skipped at once and the statistics screen,
// opened two logic frames into the break as in the program, is left at once,
// starting the next period. Returns true when the match is over
// (the break after the last period) and stopAtEnd is set.
bool StepMatchBreak(CTeamManager* tm, bool stopAtEnd);

// Runs the match and prints it to out; with outcome, fills it. Returns the
// process exit code: 0, or 1 when a match run to its end did not finish
// (stalled, or the frame limit came first).
int RunMatch(const MatchRunnerOptions& options, FILE* out, MatchOutcome* outcome = nullptr);

// The mean ability of the starting eleven of a side (x100), as the match
// loaded it.
int TeamStrength(CTeamManager* tm, int side);
