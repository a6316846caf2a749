// Writers of the image files: ".gtx" (12-byte header + raw data in every pixel
// format the game reads) and ".pvr" (52-byte legacy header + PVRTC 2 or 4 bpp
// data from a simple encoder).
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// An RGBA picture, rows top-down, 4 bytes per pixel (R, G, B, A).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;

    RgbaImage() {}
    RgbaImage(int w, int h, uint32_t argb = 0) { Reset(w, h, argb); }
    void Reset(int w, int h, uint32_t argb = 0);
    uint32_t Get(int x, int y) const;  // 0xAARRGGBB
    void Set(int x, int y, uint32_t argb);
    // Alpha-blends argb over the pixel (clipped).
    void Blend(int x, int y, uint32_t argb);
    void FillRect(int x, int y, int w, int h, uint32_t argb);
    void Blit(const RgbaImage& src, int x, int y);
};

enum GtxFormat {
    kGtxAlpha8,     // GL_ALPHA / GL_UNSIGNED_BYTE, the alpha channel
    kGtxRgba8888,   // GL_RGBA / GL_UNSIGNED_BYTE
    kGtxRgb888,     // GL_RGB / GL_UNSIGNED_BYTE (3 bytes per pixel)
    kGtxRgb565,     // GL_RGB / GL_UNSIGNED_SHORT_5_6_5
    kGtxRgba4444,   // GL_RGBA / GL_UNSIGNED_SHORT_4_4_4_4
    kGtxPalette4,   // GL_PALETTE4_R5_G6_B5_OES: 16 RGB565 entries + 4-bit indices
    kGtxPalette8,   // GL_PALETTE8_R5_G6_B5_OES: 256 RGB565 entries + 8-bit indices
};

// Encodes `img` as a ".gtx" file. Rows are written in the order given, or
// bottom row first when `bottomUp` is set (the GL canvas samples a texture whose
// top row lies at v = 1). Paletted formats map pixels with alpha below 128 to
// the transparent entry 0xF81F and the others to the nearest of the most used
// colours.
std::vector<uint8_t> WriteGtx(const RgbaImage& img, GtxFormat format, bool bottomUp);
// A ".gtx" file from a header and data as they are.
std::vector<uint8_t> WriteGtxRaw(uint16_t format, uint16_t type, uint16_t width, uint16_t height,
                                 uint16_t paletteCount, const std::vector<uint8_t>& data);
// A ".gtx" indexed file (GL_PALETTE8_R5_G6_B5_OES) with several 256-entry
// palettes and raw index bytes (rows as given).
std::vector<uint8_t> WriteGtxIndexed(int width, int height, const std::vector<uint16_t>& palettes,
                                     const std::vector<uint8_t>& indices);

// PVRTC 1 encoding of level 0 (4 bpp: 4x4 blocks; 2 bpp: 8x4 blocks), blocks in
// twiddled order. Width and height must make a power-of-two block grid.
std::vector<uint8_t> EncodePvrtc(const RgbaImage& img, bool twoBpp);
// A ".pvr" file (legacy 52-byte header, one level) holding EncodePvrtc(img).
std::vector<uint8_t> WritePvr(const RgbaImage& img, bool twoBpp, bool alpha);

}  // namespace tools
