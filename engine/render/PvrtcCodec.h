// PVRTC 1 decoder (2 and 4 bits per pixel) for GL implementations without the
// PVRTC extension: expands level 0 to RGBA8888 on the CPU before upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Block grid of a PVRTC texture: blocks of 8x4 (2 bpp) or 4x4 (4 bpp) covering
// the picture (a side that is not a whole number of blocks is padded up to
// one), at least 2 x 2 blocks. Both counts must be powers of two for the
// twiddled block order.
void PvrtcBlockGrid(int width, int height, bool twoBpp, int* blocksX, int* blocksY);
// Position of block (bx, by) in the twiddled (Morton) block order: y bits in
// the even places, x bits in the odd ones, the surplus bits of the longer side
// above them.
uint32_t PvrtcTwiddle(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY);

// Decodes width x height pixels (rows top-down, 4 bytes R, G, B, A per pixel):
// the top-left part of the padded block grid. False when the data is shorter
// than the level-0 size or the block grid is not a power of two.
bool PvrtcDecode(const uint8_t* data, size_t size, int width, int height, bool twoBpp, std::vector<uint8_t>* rgba);
