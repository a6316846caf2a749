// Appending little-endian numbers to a byte image (the sound writers).
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

inline void PutLE16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)((v >> 8) & 0xFF));
}

inline void PutLE32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

}  // namespace tools
