/*
 * Answers lookups about a player behaviour number and owns the table of its key frames. The clips
 * and mirror flags are compiled in, while the key-frame records come from a binary file:
 * LoadKeyFrameInfo reads the bytes, LoadKeyFrameInfoFromBuffer decodes them into g_KeyFrameInfo,
 * and GetPlayerKeyFrameInfo gives out copies. The clip stored in a loaded entry is taken from the
 * compiled table, not from the file. CheckKeyFrameInfo judges a buffer without touching the table,
 * and the loaders do not call it, so a caller that wants the strict test runs it separately.
 */
#include "src/game/scene/KeyframeInfoDefine.h"

#include <cstdio>
#include <vector>

#include "src/system/Stream.h"

namespace {

// Clip of behaviours 0-251.
const int32_t kBehaviorAction[kBehaviorActionCount] = {
    0,   1,   2,   3,   2,   3,   4,   5,   5,   6,   6,   7,    // 0-11
    7,   8,   9,   10,  11,  12,  13,  13,  14,  14,  15,  15,   // 12-23
    16,  16,  17,  17,  18,  19,  20,  23,  21,  21,  22,  23,   // 24-35
    24,  25,  26,  25,  26,  27,  27,  28,  30,  30,  28,  29,   // 36-47
    31,  32,  32,  34,  33,  35,  35,  36,  36,  37,  37,  38,   // 48-59
    38,  39,  39,  40,  40,  41,  41,  42,  42,  43,  43,  44,   // 60-71
    45,  46,  44,  45,  46,  47,  48,  48,  49,  49,  50,  50,   // 72-83
    51,  51,  52,  52,  53,  54,  54,  55,  55,  56,  57,  57,   // 84-95
    58,  59,  59,  60,  61,  62,  63,  63,  64,  64,  65,  65,   // 96-107
    66,  66,  67,  67,  68,  68,  69,  69,  70,  70,  71,  71,   // 108-119
    72,  72,  73,  73,  74,  75,  76,  76,  50,  87,  88,  88,   // 120-131
    51,  51,  77,  78,  79,  80,  81,  106, 82,  83,  83,  84,   // 132-143
    84,  85,  86,  87,  88,  88,  89,  90,  90,  91,  92,  93,   // 144-155
    93,  94,  94,  95,  95,  96,  97,  98,  99,  100, 101, 102,  // 156-167
    102, 103, 103, 104, 104, 105, 107, 108, 119, 119, 120, 120,  // 168-179
    121, 121, 122, 122, 123, 123, 90,  90,  95,  95,  0,   111,  // 180-191
    111, 112, 112, 110, 109, 113, 114, 115, 25,  26,  25,  26,   // 192-203
    116, 116, 117, 45,  46,  124, 125, 126, 118, 0,   127, 127,  // 204-215
    0,   0,   53,  53,  86,  53,  25,  26,  25,  26,  34,  33,   // 216-227
    29,  31,  21,  21,  22,  63,  63,  18,  19,  61,  62,  129,  // 228-239
    130, 131, 132, 133, 134, 135, 136, 139, 140, 141, 142, 143,  // 240-251
};

// Behaviours 7-238 whose clip is played mirrored.
constexpr int16_t kFlippedBehaviors[] = {
    7,   10,  11,  19,  20,  23,  25,  27,  42,  43,  44,  47,  48,  49,  53,  56,  58,  60,  61,  63,  65,
    67,  69,  78,  81,  82,  85,  87,  89,  91,  95,  97,  105, 107, 109, 110, 112, 114, 117, 119, 121, 123,
    127, 131, 133, 142, 144, 149, 151, 155, 157, 159, 168, 169, 171, 177, 178, 180, 182, 184, 192, 194, 204,
    211, 214, 218, 220, 221, 222, 223, 224, 225, 226, 227, 230, 231, 232, 233, 234, 235, 236, 237, 238,
};

// Spreads the list into one byte per behaviour at compile time, so a lookup needs no search. The
// index is the behaviour less 7: behaviour 10 sets flip[3].
struct FlipTable {
    int8_t flip[kFlipBehaviorLast - kFlipBehaviorFirst + 1] = {};
    constexpr FlipTable()
    {
        for (int16_t b : kFlippedBehaviors)
            flip[b - kFlipBehaviorFirst] = 1;
    }
};
// As this is a constexpr object, a listed behaviour outside 7-238 stops the build instead of
// writing outside the array.
constexpr FlipTable kFlip;

bool InRange(int b, int lo, int hi) { return b >= lo && b <= hi; }

// The key-frame table, one entry per behaviour; zeroed at start.
_PlayerKeyFrameInfo g_KeyFrameInfo[kBehaviorCount];

const char kKeyFrameFile[] = "KeyFrameInfo.dat";

}  // namespace

int GetPlayerActionFromBehavior(int b)
{
    return (b >= 0 && b < kBehaviorActionCount) ? kBehaviorAction[b] : 0;
}

int IsFlipBehavior(int b)
{
    return InRange(b, kFlipBehaviorFirst, kFlipBehaviorLast) ? kFlip.flip[b - kFlipBehaviorFirst] : 0;
}

// The different-origin set lies wholly inside this one: 154-160, 166, 180-185, 188 and 189 are in
// both, while 151, 165 and 186, for example, are only here.
int IsKickSaveBehavior(int b)
{
    return (b == 151 || b == 152 || InRange(b, 154, 160) || b == 165 || b == 166 || b == 173 || b == 176 ||
            b == 177 || InRange(b, 180, 189))
               ? 1
               : 0;
}

int IsDifferentOrigBehavior(int b)
{
    return (InRange(b, 154, 160) || b == 166 || InRange(b, 180, 185) || b == 188 || b == 189) ? 1 : 0;
}

int GetPlayerKeyFrameInfo(int b, _PlayerKeyFrameInfo* out)
{
    if (!out)
        return 0;
    // The record is zeroed as well, so a caller that ignores the result does not go on with the
    // entry of an earlier call.
    if (b < 0 || b >= kBehaviorCount) {
        *out = _PlayerKeyFrameInfo();
        return 0;
    }
    *out = g_KeyFrameInfo[b];
    return 1;
}

void ClearKeyFrameInfo()
{
    for (_PlayerKeyFrameInfo& k : g_KeyFrameInfo)
        k = _PlayerKeyFrameInfo();
}

// The data is a 4-byte little-endian count followed by 10-byte records. A record carries no
// behaviour number; its position is the number. Entries beyond the last record read keep their old
// contents.
int LoadKeyFrameInfoFromBuffer(const uint8_t* data, size_t size)
{
    if (!data || size < 4)
        return 0;
    const int32_t count = (int32_t)((uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
                                    (uint32_t)data[3] << 24);
    // A count of 0 succeeds and leaves the table alone; one with the top bit set is negative here
    // and fails.
    if (count <= 0)
        return count == 0 ? 1 : 0;
    // Only the records the file holds, and only as many as the table has.
    const size_t held = (size - 4) / kKeyFrameRecordSize;
    size_t n = (size_t)count;
    // Decided before n is cut to the table size, so surplus records are no failure. A 104-byte
    // buffer holds (104 - 4) / 10 = 10 records; with a count of 12, ten are loaded and the result
    // is 0.
    const bool complete = n <= held;
    if (n > held)
        n = held;
    if (n > (size_t)kBehaviorCount)
        n = kBehaviorCount;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* r = data + 4 + i * kKeyFrameRecordSize;
        _PlayerKeyFrameInfo& k = g_KeyFrameInfo[i];
        k.m_nKeyFrame = (int8_t)r[0];
        k.m_nLastFrame = (int8_t)r[1];
        // Distances and heights are stored as signed bytes in hundreds: 250 reads as -6 and
        // becomes -600. The extremes, -12800 and 12700, still fit int16_t.
        k.m_nContactDist = (int16_t)((int8_t)r[2] * 100);
        k.m_nClearance = (int16_t)((int8_t)r[3] * 100);
        k.m_nReach = (int16_t)((int8_t)r[4] * 100);
        k.m_nLowHeight = (int16_t)((int8_t)r[5] * 100);
        k.m_nHighHeight = (int16_t)((int8_t)r[6] * 100);
        k.m_nLeadFrames = r[7];
        k.m_nContactDir = (int8_t)r[8];
        k.m_nSecondFrame = (int8_t)r[9];
        k.m_nAction = (int16_t)GetPlayerActionFromBehavior((int)i);
        k.m_nBehavior = (int32_t)i;
    }
    return complete ? 1 : 0;
}

int LoadKeyFrameInfo()
{
    CMemoryStream stream(kKeyFrameFile);
    const int length = stream.GetLength();
    if (length <= 0) {
        printf("%s: missing\n", kKeyFrameFile);
        return 0;
    }
    std::vector<uint8_t> bytes((size_t)length);
    const int got = stream.Read(bytes.data(), length);
    // Without this cut the zero bytes the vector was filled with would be decoded as records after
    // a short read.
    if (got < length)
        bytes.resize(got > 0 ? (size_t)got : 0);
    const int ok = LoadKeyFrameInfoFromBuffer(bytes.data(), bytes.size());
    if (!ok)
        printf("%s: shorter than its record count\n", kKeyFrameFile);
    return ok;
}

std::string CheckKeyFrameInfo(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return "is empty";
    if (size < 4)
        return "is cut short: no record count";
    const uint32_t count = (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
                           (uint32_t)data[3] << 24;
    if (count != (uint32_t)kBehaviorCount)
        return "holds " + std::to_string((int32_t)count) + " records instead of " + std::to_string(kBehaviorCount);
    // 4 + 346 * 10 = 3464 bytes exactly; trailing bytes are refused here although the loader
    // ignores them.
    const size_t want = 4 + (size_t)kBehaviorCount * kKeyFrameRecordSize;
    if (size != want)
        return "is " + std::to_string(size) + " bytes instead of " + std::to_string(want);
    for (int i = 0; i < kBehaviorCount; ++i) {
        const uint8_t* r = data + 4 + (size_t)i * kKeyFrameRecordSize;
        const int key = (int8_t)r[0], last = (int8_t)r[1];
        const int reach = (int8_t)r[4], low = (int8_t)r[5], high = (int8_t)r[6];
        const int lead = r[7];
        const char* what = nullptr;
        // The chain names only the first fault of a record. The entry frame is unsigned and the
        // last frame is at most 127, so an entry of 128 or more is always refused.
        if (key < 0 || last < 0)
            what = "a negative frame";
        else if (key > last)
            what = "its contact after its last frame";
        else if (lead > last)
            what = "its entry after its last frame";
        else if (reach < 0)
            what = "a negative reach";
        else if (low < 0 || low > high)
            what = "a height range out of order";
        if (what)
            return "is damaged: behaviour " + std::to_string(i) + " has " + what;
    }
    return std::string();
}
