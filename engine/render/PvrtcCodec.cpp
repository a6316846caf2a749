// PVRTC 1 decoding. Each 64-bit block holds a modulation word (first 32 bits)
// and a colour word: bit 0 modulation mode, bits 1-15 colour A (bit 15 set:
// opaque R5 G5 B4, else A3 R4 G4 B3), bits 16-31 colour B (bit 31 set: opaque
// R5 G5 B5, else A3 R4 G4 B4). Colours A and B are bilinearly upscaled between
// block centres (wrapping at the texture edges) and each pixel blends the two
// by its modulation weight in eighths.
#include "engine/render/PvrtcCodec.h"

namespace {

struct Rgba5 {
    int r, g, b, a;  // 5-bit colour, 4-bit alpha
};

uint32_t Rd32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

int Widen4To5(int v) { return (v << 1) | (v >> 3); }
int Widen3To5(int v) { return (v << 2) | (v >> 1); }

Rgba5 ColourA(uint32_t w) {
    uint32_t c = w & 0xFFFF;
    if (c & 0x8000) return {(int)((c >> 10) & 31), (int)((c >> 5) & 31), Widen4To5((c >> 1) & 15), 15};
    return {Widen4To5((c >> 8) & 15), Widen4To5((c >> 4) & 15), Widen3To5((c >> 1) & 7), (int)((c >> 12) & 7) << 1};
}

Rgba5 ColourB(uint32_t w) {
    uint32_t c = w >> 16;
    if (c & 0x8000) return {(int)((c >> 10) & 31), (int)((c >> 5) & 31), (int)(c & 31), 15};
    return {Widen4To5((c >> 8) & 15), Widen4To5((c >> 4) & 15), Widen4To5(c & 15), (int)((c >> 12) & 7) << 1};
}

}  // namespace

void PvrtcBlockGrid(int width, int height, bool twoBpp, int* blocksX, int* blocksY) {
    // Blocks cover the picture padded up to whole blocks.
    const int blockW = twoBpp ? 8 : 4;
    int bx = width > 0 ? (width + blockW - 1) / blockW : 0;
    int by = height > 0 ? (height + 3) / 4 : 0;
    *blocksX = bx < 2 ? 2 : bx;
    *blocksY = by < 2 ? 2 : by;
}

uint32_t PvrtcTwiddle(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY) {
    const uint32_t minDim = blocksX < blocksY ? blocksX : blocksY;
    uint32_t idx = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < minDim; bit <<= 1) {
        if (by & bit) idx |= 1u << shift;
        ++shift;
        if (bx & bit) idx |= 1u << shift;
        ++shift;
    }
    const uint32_t rest = blocksX > blocksY ? bx : by;
    uint32_t log2Min = 0;
    while ((1u << log2Min) < minDim) ++log2Min;
    idx |= (rest >> log2Min) << shift;
    return idx;
}

bool PvrtcDecode(const uint8_t* data, size_t size, int width, int height, bool twoBpp, std::vector<uint8_t>* rgba) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    int bw, bh;
    PvrtcBlockGrid(width, height, twoBpp, &bw, &bh);
    if (!IsPow2(bw) || !IsPow2(bh)) return false;
    const size_t blocks = (size_t)bw * bh;
    if (size < blocks * 8) return false;
    const int blockW = twoBpp ? 8 : 4;
    // The decoded area: the grid's padded size, of which the picture is the
    // top-left width x height part.
    const int fullW = bw * blockW, fullH = bh * 4;

    // Colours and words of every block in grid order.
    std::vector<Rgba5> ca(blocks), cb(blocks);
    std::vector<uint32_t> mod(blocks), mode(blocks);
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t* p = data + (size_t)PvrtcTwiddle((uint32_t)bx, (uint32_t)by, (uint32_t)bw, (uint32_t)bh) * 8;
            const uint32_t m = Rd32(p), c = Rd32(p + 4);
            const size_t i = (size_t)by * bw + bx;
            ca[i] = ColourA(c);
            cb[i] = ColourB(c);
            mod[i] = m;
            mode[i] = c & 1;
        }
    }

    // Modulation weight (eighths) and punch-through flag of every pixel.
    std::vector<uint8_t> weight((size_t)fullW * fullH), punch((size_t)fullW * fullH);
    static const uint8_t kW4[4] = {0, 3, 5, 8};
    // 2 bpp interpolated pixels need the stored values first: keep raw 2-bit values.
    std::vector<int8_t> raw;
    if (twoBpp) raw.assign((size_t)fullW * fullH, -1);
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const size_t i = (size_t)by * bw + bx;
            const uint32_t m = mod[i];
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < blockW; ++x) {
                    const size_t o = (size_t)(by * 4 + y) * fullW + bx * blockW + x;
                    if (!twoBpp) {
                        const int v = (m >> (2 * (y * 4 + x))) & 3;
                        if (mode[i]) {
                            weight[o] = (uint8_t)(v == 0 ? 0 : v == 3 ? 8 : 4);
                            punch[o] = v == 2;
                        } else {
                            weight[o] = kW4[v];
                        }
                    } else if (!mode[i]) {
                        weight[o] = ((m >> (y * 8 + x)) & 1) ? 8 : 0;
                    } else if (((x + y) & 1) == 0) {
                        // Stored pixels of the checkerboard, 2 bits each in row order.
                        const int k = (y * 8 + x) / 2;
                        int v = (m >> (2 * k)) & 3;
                        raw[o] = (int8_t)v;
                        weight[o] = kW4[v];
                    }
                }
            }
        }
    }
    if (twoBpp) {
        // Remaining pixels of blocks in checkerboard mode: average of the stored
        // neighbours, horizontally, vertically or all four as the block's flag bits
        // (bit 0 and bit 20 of its modulation word) select.
        for (int py = 0; py < fullH; ++py) {
            for (int px = 0; px < fullW; ++px) {
                const size_t i = (size_t)(py / 4) * bw + px / 8;
                if (!mode[i] || ((px + py) & 1) == 0) continue;
                auto at = [&](int x, int y) {
                    x = (x + fullW) % fullW;
                    y = (y + fullH) % fullH;
                    int v = raw[(size_t)y * fullW + x];
                    return v < 0 ? (int)weight[(size_t)y * fullW + x] : (int)kW4[v];
                };
                const uint32_t m = mod[i];
                int w;
                if ((m & 1) == 0)
                    w = (at(px - 1, py) + at(px + 1, py) + at(px, py - 1) + at(px, py + 1) + 2) / 4;
                else if (m & (1u << 20))
                    w = (at(px, py - 1) + at(px, py + 1) + 1) / 2;
                else
                    w = (at(px - 1, py) + at(px + 1, py) + 1) / 2;
                weight[(size_t)py * fullW + px] = (uint8_t)w;
            }
        }
    }

    rgba->assign((size_t)width * height * 4, 0);
    const int half = blockW / 2, area = blockW * 4;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const int gx = px - half, gy = py - 2;
            const int bx0 = (gx >= 0 ? gx / blockW : (gx - blockW + 1) / blockW);
            const int by0 = (gy >= 0 ? gy / 4 : (gy - 3) / 4);
            const int fx = gx - bx0 * blockW, fy = gy - by0 * 4;
            const int x0 = (bx0 + bw) % bw, x1 = (bx0 + 1) % bw, y0 = (by0 + bh) % bh, y1 = (by0 + 1) % bh;
            const int w00 = (blockW - fx) * (4 - fy), w10 = fx * (4 - fy), w01 = (blockW - fx) * fy, w11 = fx * fy;
            const size_t i00 = (size_t)y0 * bw + x0, i10 = (size_t)y0 * bw + x1, i01 = (size_t)y1 * bw + x0,
                         i11 = (size_t)y1 * bw + x1;
            auto lerp = [&](const std::vector<Rgba5>& c, int Rgba5::*f) {
                return c[i00].*f * w00 + c[i10].*f * w10 + c[i01].*f * w01 + c[i11].*f * w11;
            };
            const size_t o = (size_t)py * fullW + px;
            const int w = weight[o];
            int out[4];
            int Rgba5::*fields[4] = {&Rgba5::r, &Rgba5::g, &Rgba5::b, &Rgba5::a};
            for (int k = 0; k < 4; ++k) {
                const int a = lerp(ca, fields[k]), b = lerp(cb, fields[k]);
                // a, b are scaled by area; blend in eighths.
                const int v = (a * (8 - w) + b * w + area * 4) / (area * 8);
                out[k] = v;
            }
            uint8_t* d = &(*rgba)[((size_t)py * width + px) * 4];
            d[0] = (uint8_t)((out[0] << 3) | (out[0] >> 2));
            d[1] = (uint8_t)((out[1] << 3) | (out[1] >> 2));
            d[2] = (uint8_t)((out[2] << 3) | (out[2] >> 2));
            d[3] = punch[o] ? 0 : (uint8_t)((out[3] << 4) | out[3]);
        }
    }
    return true;
}
