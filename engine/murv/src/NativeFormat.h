// The tables of an interactive-music file ("MrvN") as the decoder keeps them,
// shared read-only by every cursor of one decoder once the first cursor has
// parsed the file.
//
// File layout (little-endian): "MrvN", header size H (16), 12 bytes not
// interpreted, the audio data offset D; then the chunk area (D - 16 - H
// bytes), 8 bytes not read, and the segment audio from D. A chunk is an id,
// a payload size S and the payload; table chunks hold a record count N and N
// records of (S - 4) / N bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/murv/src/NativePlaylist.h"

namespace murv {

enum NativeFormatTag { NATIVE_FORMAT_PCM = 1, NATIVE_FORMAT_IMA_ADPCM = 17 };

// Header and "Afmt" chunk; all zero before parsing.
struct NativeChunks {
    char magic[4] = {};
    uint32_t headerSize = 0;
    unsigned char headerPayload[12] = {};
    uint32_t audioDataOffset = 0;  // D
    char afmtId[4] = {};
    uint32_t afmtSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;  // always 16 once read
};

// A "Segm" record.
struct AudioSegment {
    uint32_t offset = 0;  // from D
    uint32_t size = 0;    // bytes
    uint32_t length = 0;  // frames
    unsigned char reserved[12] = {};
};

struct AudioSegments {
    int32_t count = 0;
    NativeVector<AudioSegment> segments;
};

// Per segment: 0, the entry cue, the exit cue, further cues, the last frame.
using CueList = NativeVector<int32_t>;
enum CueRole { CUE_START = 0, CUE_ENTRY = 1, CUE_EXIT = 2 };

using StateNameMap =
    std::map<std::string, int32_t, std::less<std::string>, SAllocator<std::pair<const std::string, int32_t>>>;

struct States {
    int32_t count = 0;
    NativeVector<int32_t> playlists;  // per state, -1 = none
    StateNameMap names;               // name -> state index
};

// A "Rule" record.
struct TransitionRule {
    int32_t kind = 0;
    int32_t sync = 0;
    int32_t preRoll = 0;
    int32_t tail = 0;
    float fadeIn = 0.0f;
    float fadeInEnd = 0.0f;
    float fadeOut = 0.0f;
    float fadeOutDelay = 0.0f;
};

struct TransitionRules {
    int32_t count = 0;
    NativeVector<TransitionRule> rules;
};

// One cell of the transition table (from the row's state to the cell's).
struct TransitionParams {
    int32_t rule = -1;
    uint8_t reset = 0;
};

using TransitionRow = NativeVector<TransitionParams>;
using TransitionTable = NativeVector<TransitionRow>;

}  // namespace murv
