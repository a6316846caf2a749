// The headless match runner: sets up a computer-against-computer match
// through the match object manager, steps logic frames at a fixed 33 ms and
// prints the match once per second of play (or only its events and the end
// state). No window, GL context or sound device is involved.
#pragma once

#include <cstdint>
#include <cstdio>

struct MatchRunnerOptions {
    int home = -1;          // team id of side 0; -1 lets the match choose
    int away = -1;          // team id of side 1
    uint32_t seed = 1;      // seed of the match's random numbers
    int frames = 900;       // logic frames to run
    int aiType = 0;         // kind of match (AI_TYPE)
    int length = 0;         // match-length setting: 0 = 5, 1 = 10, 2 = 15, 3 = 20 minutes, 4 the shortest
    bool toEnd = false;     // run until the match is over (frames is then only the limit)
    bool summary = false;   // print only events and the end state
    bool plays = false;     // print every pass, dribble and shot as it happens
};

// Reads the command line into options. Returns false (with a message on
// err) for an unknown option or a value that is not a number in range.
bool ParseMatchRunnerArgs(int argc, char** argv, MatchRunnerOptions& options, FILE* err);

class CTeamManager;

// What the match screens do between periods, which the runner has none of:
// the half-time highlights are skipped at once and the statistics screen is
// left at once, starting the next period. Returns true when the match is over
// (the break after the last period) and stopAtEnd is set.
bool StepMatchBreak(CTeamManager* tm, bool stopAtEnd);

// Runs the match and prints it to out. Returns the process exit code.
int RunMatch(const MatchRunnerOptions& options, FILE* out);
