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
    bool summary = false;   // print only events and the end state
};

// Reads the command line into options. Returns false (with a message on
// err) for an unknown option or a value that is not a number in range.
bool ParseMatchRunnerArgs(int argc, char** argv, MatchRunnerOptions& options, FILE* err);

// Runs the match and prints it to out. Returns the process exit code.
int RunMatch(const MatchRunnerOptions& options, FILE* out);
