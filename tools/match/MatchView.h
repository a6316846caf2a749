// What the runner reads of a running match and how it prints it: a snapshot
// of the match state, the ball and the 22 players per frame, the events
// found between two snapshots, and the end state.
#pragma once

#include <cstdint>
#include <cstdio>

class CAIManager;

class CMatchView {
public:
    enum { kSides = 2, kFieldPlayers = 11 };

    struct Person {
        int32_t x = 0, y = 0, z = 0;
        int32_t state = -1;      // player state number, -1 unknown
        int32_t command = -1;    // player command number, -1 unknown
        int32_t available = 0;
    };
    struct Snapshot {
        int32_t matchState = 0;
        int32_t placementState = 0;
        int32_t period = 0;
        int32_t clock = 0;       // match clock units (12,000 a minute)
        int32_t score[kSides] = {0, 0};
        int32_t ballX = 0, ballY = 0, ballZ = 0;
        int32_t ballState = 0;
        int32_t holderSide = -1, holderSlot = -1;
        int32_t ownerSide = -1, ownerSlot = -1;
        Person players[kSides][kFieldPlayers];
    };

    // Whole 32-bit words only, so that a snapshot hashes without padding.
    static_assert(sizeof(Person) == 6 * 4, "snapshot person is six words");
    static_assert(sizeof(Snapshot) == 14 * 4 + kSides * kFieldPlayers * sizeof(Person), "snapshot has no padding");

    explicit CMatchView(CAIManager* ai) : m_pAI(ai) {}

    // Writes a computer-against-computer set-up record and starts the match;
    // a cup match has extra time and a shoot-out when level. With humanSide
    // set the user plays the home side through pad 0 instead (the way a
    // friendly against the computer is set up).
    void SetUpMatch(int home, int away, int aiType, int length = 0, bool cup = false, bool humanSide = false);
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
