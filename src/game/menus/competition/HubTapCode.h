// The hidden tap code of the competition and career hubs: taps in a region
// at the top left (L) and one at the top middle (R) of the screen spell the
// developer code, which opens the career test menu (screen 120). The test
// menu is a developer door: it opens only when the environment value
// TOLVANE_DEVELOPER is 1; otherwise the code is still read but opens nothing.
#pragma once

#include <string>

// The eight-letter code, "LLLLRRRR".
extern const char* const g_cheat_mode;

// Whether the developer door (the career test menu) is open for this run.
bool DeveloperDoorOpen();

class CHubTapCode {
public:
    // `size`: the side of the two square tap regions; the L region starts at
    // (0, 0), the R region at (rightX, 0).
    CHubTapCode(int size, int rightX) : m_nSize(size), m_nRightX(rightX) {}

    void Clear() { m_sequence.clear(); }
    const std::string& Sequence() const { return m_sequence; }
    // Reads one lifted tap; true when the sequence now spells the whole code
    // (the sequence starts again empty; the caller opens the door). A tap
    // outside both regions clears the sequence, and so does a letter that
    // breaks the code.
    bool Tap(int x, int y);

private:
    int m_nSize;
    int m_nRightX;
    std::string m_sequence;
};
