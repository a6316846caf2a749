// IMA ADPCM: the published index and step tables and the decoding of one
// 4-bit code.
#pragma once

#include <cstdint>

namespace murv {

// One channel's decoder state, laid out like the channel's block header
// (predictor, step index, one reserved byte).
struct AdpcmState {
    int16_t predictor = -1;
    uint8_t stepIndex = 0;
    uint8_t reserved = 0;
};

class AdpcmDecoder {
public:
    enum { kStepCount = 89, kMaxStepIndex = 88 };

    static const int8_t cAdpcmIndexTable[16];
    static const int16_t cAdpcmStepSizeTable[kStepCount];

    // Decodes one code into the state and returns the new sample. A step
    // index outside the table is taken as its nearest end.
    static int16_t DecodeNibble(AdpcmState& state, unsigned nibble);
    // A step index from a block header, clamped to the table.
    static uint8_t ClampStepIndex(int index);
};

}  // namespace murv
