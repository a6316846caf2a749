// ".bsprite" and glyph-table writers.
#include "tools/lib/SpriteWriter.h"

#include <algorithm>

namespace tools {

namespace {
void Put8(std::vector<uint8_t>& o, int v) { o.push_back((uint8_t)v); }
// Low byte first. The cast to unsigned makes the shift a plain bit move for negative offsets: -2
// goes out as FE FF. Bits above the low 16 are dropped without a check.
void Put16(std::vector<uint8_t>& o, int v) {
    o.push_back((uint8_t)v);
    o.push_back((uint8_t)((unsigned)v >> 8));
}
}  // namespace

void SpriteLayout::ComputeFrameRects() {
    for (SpriteFrame& f : frames) {
        // A frame that already has a width or height keeps its rectangle, so sizes set by the
        // caller survive.
        if (f.rw || f.rh || f.fmodules.empty()) continue;
        // The limits start inside out, so the first module counted replaces all four, and r < l
        // afterwards still means that none was counted.
        int l = 1 << 30, t = 1 << 30, r = -(1 << 30), b = -(1 << 30);
        for (const SpriteFModule& fm : f.fmodules) {
            if (fm.placesFrame || fm.module < 0 || fm.module >= (int)modules.size()) continue;
            const SpriteModule& m = modules[fm.module];
            const bool rot = (fm.flags & 4) != 0;
            // A quarter turn swaps the sides: a 10 x 4 module at (2, 3) with flag 4 gives the
            // rectangle x 2, y 3, width 4, height 10.
            const int w = rot ? m.h : m.w, h = rot ? m.w : m.h;
            l = std::min(l, fm.x);
            t = std::min(t, fm.y);
            r = std::max(r, fm.x + w);
            b = std::max(b, fm.y + h);
        }
        if (r < l) continue;
        f.rx = l;
        f.ry = t;
        f.rw = r - l;
        f.rh = b - t;
    }
}

// The frame modules of all frames form one flat table, and so do the animation frames. The frame
// and animation records that follow find their part by a count and a first index, so both passes
// must walk the layout in the same order.
std::vector<uint8_t> WriteBsprite(const SpriteLayout& L, const BspriteOptions& opt) {
    std::vector<uint8_t> o;
    uint32_t flags = 0x30;
    if (opt.sixByteFModules) flags |= 0x400;
    if (!opt.frameRects) flags |= 0x1000;
    if (opt.collisionRects) flags |= 0x2000;
    Put16(o, opt.compactVersion ? 0x03DF : 0x03DE);
    Put16(o, (int)(flags & 0xFFFF));
    Put16(o, (int)(flags >> 16));
    Put16(o, (int)L.modules.size());
    for (const SpriteModule& m : L.modules) {
        if (!opt.compactVersion) Put8(o, 0);
        Put16(o, m.x);
        Put16(o, m.y);
        Put16(o, m.w);
        Put16(o, m.h);
    }
    int fmTotal = 0;
    for (const SpriteFrame& f : L.frames) fmTotal += (int)f.fmodules.size();
    Put16(o, fmTotal);
    for (const SpriteFrame& f : L.frames) {
        for (const SpriteFModule& fm : f.fmodules) {
            // Bits 6-7 take bits 8-9 of the number, whose low byte is written apart. Module 600
            // (0x258) becomes byte 0x58 and 0x80 in the flags.
            const int fl = (fm.flags & 0xF) | (fm.placesFrame ? 0x10 : 0) | (((fm.module >> 8) & 3) << 6);
            if (opt.sixByteFModules) {
                Put8(o, fm.module & 0xFF);
                Put16(o, fm.x);
                Put16(o, fm.y);
                Put8(o, fl);
            } else {
                Put8(o, fm.module & 0xFF);
                // Only the low 8 bits of an offset fit here, so 200 and -56 give the same byte.
                Put8(o, fm.x);
                Put8(o, fm.y);
                Put8(o, fl);
            }
        }
    }
    Put16(o, (int)L.frames.size());
    int first = 0;
    for (const SpriteFrame& f : L.frames) {
        Put8(o, (int)f.fmodules.size());
        Put8(o, 0);
        // Frames with 3, 2 and 4 modules get the first indexes 0, 3 and 5.
        Put16(o, first);
        first += (int)f.fmodules.size();
    }
    if (opt.frameRects) {
        for (const SpriteFrame& f : L.frames) {
            const int v[4] = {f.rx, f.ry, f.rw, f.rh};
            for (int k = 0; k < 4; ++k) {
                if (opt.compactVersion)
                    Put8(o, v[k]);
                else
                    Put16(o, v[k]);
            }
        }
    }
    if (opt.collisionRects) {
        for (const SpriteFrame& f : L.frames) {
            Put8(o, f.cl);
            Put8(o, f.ct);
            Put8(o, f.cr);
            Put8(o, f.cb);
        }
    }
    int afTotal = 0;
    for (const SpriteAnim& a : L.anims) afTotal += (int)a.aframes.size();
    Put16(o, afTotal);
    for (const SpriteAnim& a : L.anims)
        for (const SpriteAFrame& af : a.aframes) {
            Put8(o, af.frame);
            Put8(o, af.time);
            Put16(o, af.x);
            Put16(o, af.y);
            Put8(o, af.flags);
        }
    Put16(o, (int)L.anims.size());
    // Restarts at 0 because these indexes count in the animation frame table.
    first = 0;
    for (const SpriteAnim& a : L.anims) {
        Put8(o, (int)a.aframes.size());
        Put8(o, 0);
        Put16(o, first);
        first += (int)a.aframes.size();
    }
    return o;
}

std::vector<uint8_t> WriteGlyphTable(const GlyphTableData& t) {
    std::vector<uint8_t> o;
    // The shorter array sets the glyph count, so the loop never reads past either one.
    const int g = (int)std::min(t.xOffset.size(), t.advance.size());
    Put16(o, g);
    Put8(o, t.cellWidth);
    Put8(o, t.cellHeight);
    for (int i = 0; i < g; ++i) {
        Put8(o, t.xOffset[i]);
        Put8(o, t.advance[i]);
    }
    o.insert(o.end(), t.byteTable, t.byteTable + 256);
    return o;
}

}  // namespace tools
