// The developer's scripted taps: TOLVANE_DEBUG_TAPS="frame:x,y;frame:x,y;..."
// presses the screen at (x, y) in the given frame and lifts two frames later.
#pragma once

#include <string>
#include <vector>

struct DebugTap {
    long frame;
    int x, y;
};

enum : long {
    kDebugTapMaxFrame = 100000000,  // about five weeks of frames at 30 fps
    kDebugTapMaxCoordinate = 100000,
};

// Reads the taps of text in order. Every number must be a whole decimal
// number: a frame 0..kDebugTapMaxFrame and coordinates within
// +-kDebugTapMaxCoordinate. Parsing stops at the first item that is not one;
// the taps before it are kept and *error (when given) says which item and why.
// True when the whole text was read.
bool ParseDebugTaps(const char* text, std::vector<DebugTap>& taps, std::string* error);
