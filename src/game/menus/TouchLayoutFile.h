// The touch-layout file "touch_320_480.db": for each of the 141 list ids and
// each of its three variants, an int32 count n followed by n records of six
// little-endian int16 (x, y, width, height, type, value). Header-only so the
// data tools read and write the same format as the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TouchLayoutFile {

enum { kLists = 141, kVariants = 3, kMaxRects = 80, kRecordSize = 12 };

struct Rect {
    int16_t x, y, width, height, type, value;
};

// lists[id * kVariants + variant]
typedef std::vector<std::vector<Rect>> Table;

inline int16_t I16(const uint8_t* p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }
inline int32_t I32(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

// Reads the file image. A file that ends between two lists leaves the later
// lists empty. A count outside 0..80, or records cut short, mark the file as
// corrupt: false, and every list is empty.
inline bool Read(const uint8_t* data, size_t size, Table& out)
{
    out.assign(kLists * kVariants, std::vector<Rect>());
    size_t pos = 0;
    for (int l = 0; l < kLists * kVariants; ++l) {
        if (!data || pos + 4 > size)
            return true;
        const int32_t n = I32(data + pos);
        pos += 4;
        if (n == 0)
            continue;
        if (n < 0 || n > kMaxRects || (size - pos) / kRecordSize < (size_t)n) {
            out.assign(kLists * kVariants, std::vector<Rect>());
            return false;
        }
        std::vector<Rect>& list = out[l];
        list.resize((size_t)n);
        for (int i = 0; i < n; ++i, pos += kRecordSize) {
            const uint8_t* p = data + pos;
            list[i] = Rect{I16(p), I16(p + 2), I16(p + 4), I16(p + 6), I16(p + 8), I16(p + 10)};
        }
    }
    return true;
}

inline void PutI16(std::vector<uint8_t>& out, int16_t v)
{
    out.push_back((uint8_t)((uint16_t)v & 0xFF));
    out.push_back((uint8_t)((uint16_t)v >> 8));
}

inline void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)(((uint32_t)v >> (8 * i)) & 0xFF));
}

// The file image of a table (lists beyond 80 records are cut to 80).
inline std::vector<uint8_t> Write(const Table& table)
{
    std::vector<uint8_t> out;
    for (int l = 0; l < kLists * kVariants; ++l) {
        const std::vector<Rect>* list = (size_t)l < table.size() ? &table[l] : nullptr;
        const size_t cap = (size_t)kMaxRects;
        const int n = list ? (int)(list->size() > cap ? cap : list->size()) : 0;
        PutI32(out, n);
        for (int i = 0; i < n; ++i) {
            const Rect& r = (*list)[i];
            for (int16_t w : {r.x, r.y, r.width, r.height, r.type, r.value})
                PutI16(out, w);
        }
    }
    return out;
}

}  // namespace TouchLayoutFile
