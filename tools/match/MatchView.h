// What the runner reads of a running match and how it prints it: a snapshot
// of the match state, the ball and the 22 players per frame, the events
// found between two snapshots, and the end state.
#pragma once

#include <cstdint>
#include <cstdio>

#include "src/game/ai/MatchFrameHash.h"

class CAIManager;

class CMatchView {
public:
    enum { kSides = 2, kFieldPlayers = 11 };

    // The logic's snapshot of a frame, the one the frame hash folds.
    using Person = MatchFrameHash::Person;
    using Snapshot = MatchFrameHash::Snapshot;

    explicit CMatchView(CAIManager* ai) : m_pAI(ai) {}

    // Writes a computer-against-computer set-up record and starts the match;
    // a cup match has extra time and a shoot-out when level. With humanSide
    // set the user plays the home side through pad 0 instead (the way a
    // friendly against the computer is set up). A formation of 0 or more
    // replaces a side's own, with that formation's default tactic, as the
    // tactics screen does before a match; -1 keeps the database's.
    void SetUpMatch(int home, int away, int aiType, int length = 0, bool cup = false, bool humanSide = false,
                    int homeFormation = -1, int awayFormation = -1);
    Snapshot Take() const;

    void PrintHeader(FILE* out) const;
    void PrintSecond(FILE* out, int second, const Snapshot& s) const;
    void PrintEvents(FILE* out, const char* clock, const Snapshot& before, const Snapshot& after) const;
    void PrintEnd(FILE* out, const Snapshot& s) const;

private:
    void PlaceOnFormationSpots();

    CAIManager* m_pAI;
    bool m_bRunnerPlacement = false;
};
