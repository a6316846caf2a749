// The layout of "ai.bin" as the tests read it on their own: runs of values
// in file order, each a signed byte or a big-endian 32-bit integer, filling
// consecutive words of the AI parameter block from a first word.
#pragma once

#include <cstdint>
#include <vector>

namespace aibin {

struct FileRun {
    int fileOffset;
    int count;
    bool isByte;
    int firstWord;
};

const FileRun kLayout[] = {
    {0, 6, true, 0},      {6, 8, false, 6},     {38, 14, true, 14},   {52, 18, false, 28},
    {124, 14, true, 46},  {138, 5, false, 60},  {158, 2, true, 65},   {160, 6, false, 67},
    {184, 7, true, 73},   {191, 12, false, 80}, {239, 3, true, 92},   {242, 2, false, 95},
    {250, 1, false, 99},  {254, 2, true, 100},  {256, 2, false, 97},  {264, 73, false, 102},
    {556, 3, true, 175},  {559, 55, true, 322}, {614, 8, true, 389},  {622, 12, true, 377},
};

// The value of element i of a run in a file image.
inline int32_t ValueAt(const std::vector<uint8_t>& img, const FileRun& r, int i)
{
    if (r.isByte)
        return static_cast<int8_t>(img[static_cast<size_t>(r.fileOffset + i)]);
    const size_t o = static_cast<size_t>(r.fileOffset + 4 * i);
    return static_cast<int32_t>((static_cast<uint32_t>(img[o]) << 24) | (static_cast<uint32_t>(img[o + 1]) << 16) |
                                (static_cast<uint32_t>(img[o + 2]) << 8) | img[o + 3]);
}

}  // namespace aibin
