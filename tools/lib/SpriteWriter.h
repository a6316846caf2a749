// Writers of ".bsprite" sprite layouts and of texture-font glyph tables (".bin").
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

struct SpriteModule {
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the image
};
struct SpriteFModule {
    int module = 0;        // module number (0..1023), or a frame number with placesFrame
    int x = 0, y = 0;      // offset
    int flags = 0;         // 1 flip x, 2 flip y, 4 rotate
    bool placesFrame = false;
};
struct SpriteFrame {
    std::vector<SpriteFModule> fmodules;
    int rx = 0, ry = 0, rw = 0, rh = 0;    // bounding rectangle
    int cl = 0, ct = 0, cr = 0, cb = 0;    // collision rectangle
};
struct SpriteAFrame {
    int frame = 0, time = 1, x = 0, y = 0, flags = 0;
};
struct SpriteAnim {
    std::vector<SpriteAFrame> aframes;
};
struct SpriteLayout {
    std::vector<SpriteModule> modules;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteAnim> anims;
    // Frame rectangles from the frame modules' module sizes where not set.
    void ComputeFrameRects();
};

struct BspriteOptions {
    bool compactVersion = false;   // version 0x03DF: 8-bit frame rectangles, no zero prefix byte
    bool sixByteFModules = true;   // flag 0x400; else 4-byte records (8-bit offsets)
    bool frameRects = true;        // clear to set flag 0x1000
    bool collisionRects = false;   // flag 0x2000
};

// Encodes a layout as a ".bsprite" file; module records carry position and
// size (flags 0x30). Outside the compact version every module record starts
// with a zero byte, so a record whose x begins with a zero byte reads right.
std::vector<uint8_t> WriteBsprite(const SpriteLayout& layout, const BspriteOptions& opt = BspriteOptions());

struct GlyphTableData {
    int cellWidth = 0, cellHeight = 0;
    std::vector<int8_t> xOffset, advance;  // per glyph
    uint8_t byteTable[256] = {};
};
std::vector<uint8_t> WriteGlyphTable(const GlyphTableData& t);

}  // namespace tools
