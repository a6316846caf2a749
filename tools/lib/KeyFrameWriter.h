// Writer of "KeyFrameInfo.dat", the key-frame table of the player behaviours:
// a little-endian int32 record count, then one 10-byte record per behaviour
// in behaviour order.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// One behaviour's record as stored (heights and distances in hundreds of
// match units).
struct KeyFrameRecord {
    int8_t keyFrame = 0;      // clip frame of the ball contact
    int8_t lastFrame = 0;     // last frame the contact may still happen
    int8_t geometry[5] = {};  // distance in front, clearance, reach, low height, high height (x100)
    uint8_t startFrame = 0;   // frame the approach starts
    int8_t contactDir = 0;    // sixteenths of a turn added to the facing
    int8_t refFrame = 0;      // frame the contact movement ends
};

enum { kKeyFrameRecordBytes = 10 };

// The file's bytes for these records; `claimed` overrides the count written
// (-1: the number of records), for files that claim more than they hold.
std::vector<uint8_t> WriteKeyFrameInfo(const std::vector<KeyFrameRecord>& records, int32_t claimed = -1);

// A value in match units as a stored byte (hundreds, rounded, clamped to int8).
int8_t KeyFrameHundreds(int units);

}  // namespace tools
