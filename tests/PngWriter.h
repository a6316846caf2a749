// Writes test pictures (screens read back from GL, composed textures) as
// 8-bit PNG files, kept as artifacts of the test run. Programs that include
// it link zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testpng {

// Writes w x h pixels of `channels` bytes each (3 RGB, 4 RGBA); rows are
// stored top row first, or bottom row first (as GL reads them) when
// `bottomUp`. False when the picture is short or the file cannot be written.
inline bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int w, int h, int channels,
                     bool bottomUp)
{
    const size_t row = (size_t)w * channels;
    if ((channels != 3 && channels != 4) || w <= 0 || h <= 0 || pixels.size() < row * h)
        return false;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * h);
    for (int i = 0; i < h; ++i) {
        const int y = bottomUp ? h - 1 - i : i;
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels.begin() + (long)(y * row), pixels.begin() + (long)((y + 1) * row));
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), (uLong)raw.size()) != Z_OK)
        return false;
    packed.resize(packedSize);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 3; i >= 0; --i)
            out.push_back((uint8_t)(v >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> c;
        be32(c, (uint32_t)data.size());
        c.insert(c.end(), type, type + 4);
        c.insert(c.end(), data.begin(), data.end());
        be32(c, (uint32_t)crc32(0, c.data() + 4, (uInt)(c.size() - 4)));
        std::fwrite(c.data(), 1, c.size(), f);
    };
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, 8, f);
    std::vector<uint8_t> ihdr;
    be32(ihdr, (uint32_t)w);
    be32(ihdr, (uint32_t)h);
    ihdr.insert(ihdr.end(), {8, (uint8_t)(channels == 4 ? 6 : 2), 0, 0, 0});  // 8 bits, RGB(A), no interlace
    chunk("IHDR", ihdr);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return std::fclose(f) == 0;
}

}  // namespace testpng
