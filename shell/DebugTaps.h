// The developer's scripted taps: TOLVANE_DEBUG_TAPS="frame:x,y;frame:x,y;..."
// presses the screen at (x, y) in the given frame and lifts two frames later.
// In place of the frame, "moment+n" counts n frames from the frame in which
// the match reports that moment ("kickoff+30", "halftimestats+20"), or from
// the frame in which screen N first shows ("screenN+n"). A tap
// ending in "@N" is meant for screen N only: it is left out while another
// screen shows (a screen of a varying number of pages).
#pragma once

#include <string>
#include <vector>

struct DebugTap {
    long frame;  // -1 until the moment the tap waits for has come
    int x, y;
    std::string moment;  // empty for a tap at a frame number
    long offset = 0;     // frames after the moment
    int screen = -1;     // the only screen the tap is for; -1 any
};

// A reported moment places the taps that wait for it, counted from `frame`.
void PlaceMomentTaps(std::vector<DebugTap>& taps, const std::string& moment, long frame);

enum : long {
    kDebugTapMaxFrame = 100000000,  // about five weeks of frames at 30 fps
    kDebugTapMaxCoordinate = 100000,
    kDebugTapMaxScreen = 1000,
};

// Reads the taps of text in order. Every number must be a whole decimal
// number (a moment name is lower-case letters, then digits): a frame or offset 0..kDebugTapMaxFrame and coordinates within
// +-kDebugTapMaxCoordinate. Parsing stops at the first item that is not one;
// the taps before it are kept and *error (when given) says which item and why.
// True when the whole text was read.
bool ParseDebugTaps(const char* text, std::vector<DebugTap>& taps, std::string* error);
