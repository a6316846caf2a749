/*
 * Turns 4-bit codes into 16-bit samples by adding a signed, step-sized difference to the previous
 * sample. Each call reads and rewrites the state, so a channel's codes must be decoded in order,
 * with a state of their own.
 */
#include "engine/murv/src/AdpcmDecoder.h"

namespace murv {

const int8_t AdpcmDecoder::cAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const int16_t AdpcmDecoder::cAdpcmStepSizeTable[kStepCount] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

uint8_t AdpcmDecoder::ClampStepIndex(int index)
{
    if (index < 0) return 0;
    if (index > kMaxStepIndex) return kMaxStepIndex;
    return (uint8_t)index;
}

int16_t AdpcmDecoder::DecodeNibble(AdpcmState& state, unsigned nibble)
{
    nibble &= 0xF;
    uint8_t index = ClampStepIndex(state.stepIndex);
    int step = cAdpcmStepSizeTable[index];
    // The eighth of a step is added even for code 0. With step 16 and nibble 5, diff = 2 + 16 + 4
    // = 22.
    int diff = step >> 3;
    if (nibble & 4) diff += step;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 1) diff += step >> 2;
    int predictor = state.predictor;
    if (nibble & 8) predictor -= diff;
    else predictor += diff;
    if (predictor < -32768) predictor = -32768;
    if (predictor > 32767) predictor = 32767;
    state.predictor = (int16_t)predictor;
    // Sets the step for the next code: nibble 5 raises index 8 to 12, so the step grows from 16 to
    // 23.
    state.stepIndex = ClampStepIndex(index + cAdpcmIndexTable[nibble]);
    return state.predictor;
}

}  // namespace murv
