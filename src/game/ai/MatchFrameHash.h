// The logic's frame hash: a snapshot of what the rules decide each logic
// frame (match and placement state, period, clock, score, the ball and the
// 22 players' logic positions, states and commands) folded into one FNV-1a
// hash. Two runs with equal hashes played the same match frame for frame;
// the match runner prints it, and the program prints it at full time under
// TOLVANE_MATCH_HASH, so a seed played headless and on the screen can be
// compared. Nothing drawn or heard enters it.
#pragma once

#include <cstdint>

class CAIManager;

namespace MatchFrameHash {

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

// The hash before any frame.
constexpr uint64_t kStart = 14695981039346656037ull;

Snapshot Take(const CAIManager* ai);
// Folds one frame's snapshot into h.
void Add(uint64_t& h, const Snapshot& s);

// Debug aid, off by default: with TOLVANE_FRAME_TRACE="FROM-TO" set, prints
// for each logic frame from FROM to TO the rules' random state, the ball and
// every player's move and action record (one line each) to standard error,
// so two runs of one seed can be compared line by line.
void Trace(int frame, const CAIManager* ai);

// Debug aid, off by default: with TOLVANE_MATCH_SETUP_OUT naming a file,
// writes the match's set-up record as the logic starts its first frame, so
// that the match runner can start the same match from it
// (TOLVANE_MATCH_SETUP_IN).
void SaveSetUp(const CAIManager* ai);

// A running hash over a match's logic frames.
class CRunning {
public:
    void Reset() { m_hash = kStart; m_frames = 0; }
    // Starts over from the match as it stands before its first logic frame.
    void Start(const CAIManager* ai) { Reset(); Add(m_hash, Take(ai)); }
    // Adds the frame the logic has just played.
    void Frame(const CAIManager* ai) { Add(m_hash, Take(ai)); ++m_frames; }
    uint64_t Hash() const { return m_hash; }
    int Frames() const { return m_frames; }

private:
    uint64_t m_hash = kStart;
    int m_frames = 0;
};

}  // namespace MatchFrameHash
