// ".gtx" and ".pvr" writers and a simple PVRTC encoder.
#include "tools/lib/ImageWriter.h"

#include <algorithm>
#include <map>

namespace tools {

namespace {

// Low byte first, the order of all multi-byte values in both file formats.
void Put16(std::vector<uint8_t>& o, unsigned v) {
    o.push_back((uint8_t)v);
    o.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha; 0xFFFF00FF becomes 0xF81F.
uint16_t To565(uint32_t c) {
    return (uint16_t)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
}

}  // namespace

// Colours are passed as ARGB words but stored as the bytes R, G, B, A, so every access has to
// reorder them. Earlier contents are discarded.
void RgbaImage::Reset(int w, int h, uint32_t argb) {
    width = w;
    height = h;
    px.assign((size_t)w * h * 4, 0);
    for (int i = 0; i < w * h; ++i) {
        px[(size_t)i * 4 + 0] = (uint8_t)(argb >> 16);
        px[(size_t)i * 4 + 1] = (uint8_t)(argb >> 8);
        px[(size_t)i * 4 + 2] = (uint8_t)argb;
        px[(size_t)i * 4 + 3] = (uint8_t)(argb >> 24);
    }
}

// A position outside the image reads as transparent black, and Set and Blend ignore such
// positions, so drawing code need not clip.
uint32_t RgbaImage::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &px[((size_t)y * width + x) * 4];
    return ((uint32_t)p[3] << 24) | ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
}

void RgbaImage::Set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &px[((size_t)y * width + x) * 4];
    p[0] = (uint8_t)(argb >> 16);
    p[1] = (uint8_t)(argb >> 8);
    p[2] = (uint8_t)argb;
    p[3] = (uint8_t)(argb >> 24);
}

// Source-over blending with colours that are not premultiplied, hence the division by the
// resulting alpha oa. White at alpha 128 over opaque black gives oa = 128 + 127 = 255 and channels
// of 255 * 128 / 255 = 128. Over a fully transparent pixel the source is taken unchanged.
void RgbaImage::Blend(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const unsigned a = argb >> 24;
    if (a == 0) return;
    const uint32_t d = Get(x, y);
    const unsigned da = d >> 24;
    const unsigned oa = a + da * (255 - a) / 255;
    auto ch = [&](int s) {
        const unsigned sc = (argb >> s) & 255, dc = (d >> s) & 255;
        if (oa == 0) return 0u;
        return (sc * a + dc * da * (255 - a) / 255) / oa;
    };
    Set(x, y, (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0));
}

// Goes through Blend, so a translucent colour mixes with what is there and a colour of alpha 0
// changes nothing; clearing an area needs Set or Reset.
void RgbaImage::FillRect(int x, int y, int w, int h, uint32_t argb) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, argb);
}

// Transparent source pixels leave the target as it is, and parts that fall outside it are dropped.
void RgbaImage::Blit(const RgbaImage& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) Blend(x + i, y + j, src.Get(i, j));
}

// The header is six 16-bit words, 12 bytes, followed by the data as given; nothing checks that the
// data fits the stated size.
std::vector<uint8_t> WriteGtxRaw(uint16_t format, uint16_t type, uint16_t width, uint16_t height,
                                 uint16_t paletteCount, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> o;
    Put16(o, format);
    Put16(o, type);
    Put16(o, width);
    Put16(o, height);
    Put16(o, paletteCount);
    Put16(o, 0);
    o.insert(o.end(), data.begin(), data.end());
    return o;
}

// Takes one or more palettes of 256 colours back to back, which the file holds before the indices.
// The count comes from the length, so 512 entries are stored as 2 palettes.
std::vector<uint8_t> WriteGtxIndexed(int width, int height, const std::vector<uint16_t>& palettes,
                                     const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> data;
    for (uint16_t c : palettes) Put16(data, c);
    data.insert(data.end(), indices.begin(), indices.end());
    return WriteGtxRaw(0x8B97, 0x1401, (uint16_t)width, (uint16_t)height, (uint16_t)(palettes.size() / 256), data);
}

// Fills the palette with the most frequent 565 colours of pixels whose alpha is at least 128, and
// pads it with 0 to exactly the requested number of entries. Rarer colours that do not fit are
// left for Nearest to approximate.
static std::vector<uint16_t> BuildPalette(const RgbaImage& img, int entries) {
    std::map<uint16_t, int> counts;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = img.Get(x, y);
            if ((c >> 24) >= 128) counts[To565(c)]++;
        }
    std::vector<std::pair<int, uint16_t>> byUse;
    // Counts are negated so that an ascending sort puts the most used colour first; equal counts
    // go by colour value. The key colour is left out because entry 0 already holds it.
    for (auto& kv : counts)
        if (kv.first != 0xF81F) byUse.push_back({-kv.second, kv.first});
    std::sort(byUse.begin(), byUse.end());
    std::vector<uint16_t> pal;
    pal.push_back(0xF81F);  // entry 0: transparent
    for (auto& e : byUse) {
        if ((int)pal.size() >= entries) break;
        pal.push_back(e.second);
    }
    while ((int)pal.size() < entries) pal.push_back(0);
    return pal;
}

// Uses the same alpha limit of 128 as BuildPalette. The search starts at entry 1, so a visible
// pixel never gets the transparent index, and on equal distance the lower index wins.
static int Nearest(const std::vector<uint16_t>& pal, uint32_t c) {
    if ((c >> 24) < 128) return 0;
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    int best = 1, bestD = 1 << 30;
    for (size_t i = 1; i < pal.size(); ++i) {
        const int pr = (pal[i] >> 11) << 3, pg = ((pal[i] >> 5) & 63) << 2, pb = (pal[i] & 31) << 3;
        const int d = (pr - r) * (pr - r) + (pg - g) * (pg - g) + (pb - b) * (pb - b);
        if (d < bestD) {
            bestD = d;
            best = (int)i;
        }
    }
    return best;
}

std::vector<uint8_t> WriteGtx(const RgbaImage& img, GtxFormat format, bool bottomUp) {
    std::vector<uint8_t> data;
    const int w = img.width, h = img.height;
    // Every format reads its rows through this, so bottomUp reverses the row order alone; with h =
    // 4, row 0 of the file is image row 3.
    auto row = [&](int i) { return bottomUp ? h - 1 - i : i; };
    uint16_t glFormat = 0, glType = 0x1401, palCount = 0;
    switch (format) {
    case kGtxAlpha8:
        glFormat = 0x1906;
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x) data.push_back((uint8_t)(img.Get(x, row(i)) >> 24));
        break;
    case kGtxRgba8888:
    case kGtxRgb888:
        glFormat = format == kGtxRgba8888 ? 0x1908 : 0x1907;
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = img.Get(x, row(i));
                data.push_back((uint8_t)(c >> 16));
                data.push_back((uint8_t)(c >> 8));
                data.push_back((uint8_t)c);
                if (format == kGtxRgba8888) data.push_back((uint8_t)(c >> 24));
            }
        break;
    case kGtxRgb565:
        glFormat = 0x1907;
        glType = 0x8363;
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x) Put16(data, To565(img.Get(x, row(i))));
        break;
    case kGtxRgba4444:
        glFormat = 0x1908;
        glType = 0x8033;
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = img.Get(x, row(i));
                // Red goes to the top four bits and alpha to the lowest: 0x80FF0000 becomes
                // 0xF008.
                Put16(data, (((c >> 20) & 15) << 12) | (((c >> 12) & 15) << 8) | (((c >> 4) & 15) << 4) | (c >> 28));
            }
        break;
    case kGtxPalette4:
    case kGtxPalette8: {
        const bool eight = format == kGtxPalette8;
        glFormat = eight ? 0x8B97 : 0x8B92;
        palCount = 1;
        const std::vector<uint16_t> pal = BuildPalette(img, eight ? 256 : 16);
        for (uint16_t c : pal) Put16(data, c);
        for (int i = 0; i < h; ++i) {
            for (int x = 0; x < w; ++x) {
                const int k = Nearest(pal, img.Get(x, row(i)));
                if (eight) {
                    data.push_back((uint8_t)k);
                } else if ((x & 1) == 0) {
                    // The even pixel opens a new byte with its index in the high half, and the odd
                    // one after it fills the low half. With an odd width the last low half stays 0
                    // and the next row starts on a fresh byte.
                    data.push_back((uint8_t)(k << 4));
                } else {
                    data.back() |= (uint8_t)k;
                }
            }
        }
        break;
    }
    }
    return WriteGtxRaw(glFormat, glType, (uint16_t)w, (uint16_t)h, palCount, data);
}

// ---------------------------------------------------------------------------
// PVRTC encoder: per block two end colours (means of the darker and brighter
// halves of the block), then per pixel the modulation weight that best matches
// the colour rebuilt from the bilinearly upscaled end colours.

namespace {

struct Col {
    int r, g, b, a;  // 5-bit colour, 4-bit alpha
};

// Gives a block's place in the file by interleaving the bits of y and x, y lowest, for as many
// bits as the shorter side has; the rest of the longer side's coordinate goes on top. For x = 5, y
// = 2 in 8 by 4 blocks the interleaved part is 6 and x >> 2 adds 16, giving 22. Block counts are
// expected to be powers of two, so that each block gets its own place.
uint32_t TwiddleBlock(uint32_t x, uint32_t y, uint32_t bw, uint32_t bh) {
    const uint32_t m = std::min(bw, bh);
    uint32_t out = 0, bits = 0;
    for (uint32_t b = 1; b < m; b <<= 1) {
        if (y & b) out |= 1u << bits;
        bits++;
        if (x & b) out |= 1u << bits;
        bits++;
    }
    uint32_t shift = 0;
    while ((1u << shift) < m) ++shift;
    out |= ((bw > bh ? x : y) >> shift) << bits;
    return out;
}

// Quantised end colours as stored, and as the decoder widens them.
uint16_t PackA(const Col& c, bool opaque) {
    // The lowest bit must stay clear because it becomes the mode bit of the block's colour word,
    // which costs this colour one bit of blue.
    if (opaque) return (uint16_t)(0x8000 | (c.r << 10) | (c.g << 5) | ((c.b >> 1) << 1));
    // With the top bit clear, three bits go to alpha and each colour channel loses precision: red
    // and green keep four bits, blue three.
    return (uint16_t)(((c.a >> 1) << 12) | ((c.r >> 1) << 8) | ((c.g >> 1) << 4) | ((c.b >> 2) << 1));
}
uint16_t PackB(const Col& c, bool opaque) {
    // The second colour shares no bit with the mode flag, so its blue keeps full width.
    if (opaque) return (uint16_t)(0x8000 | (c.r << 10) | (c.g << 5) | c.b);
    return (uint16_t)(((c.a >> 1) << 12) | ((c.r >> 1) << 8) | ((c.g >> 1) << 4) | (c.b >> 1));
}
Col UnpackA(uint16_t v) {
    if (v & 0x8000) {
        const int b4 = (v >> 1) & 15;
        // The top bit is repeated at the bottom so that the largest stored value widens to the
        // full 31: 15 gives 30 | 1.
        return {(v >> 10) & 31, (v >> 5) & 31, (b4 << 1) | (b4 >> 3), 15};
    }
    const int r = (v >> 8) & 15, g = (v >> 4) & 15, b = (v >> 1) & 7;
    // Alpha is only shifted, so its largest value is 14 here; 15 comes from the opaque form alone.
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 2) | (b >> 1), ((v >> 12) & 7) << 1};
}
Col UnpackB(uint16_t v) {
    if (v & 0x8000) return {(v >> 10) & 31, (v >> 5) & 31, v & 31, 15};
    const int r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 1) | (b >> 3), ((v >> 12) & 7) << 1};
}

}  // namespace

// Works in three passes: pick and pack two end colours per block, unpack them again, then choose
// each pixel's weight against the unpacked values, so that the choice allows for what packing
// lost. The image must not be empty, since src takes remainders by its width and height.
std::vector<uint8_t> EncodePvrtc(const RgbaImage& img, bool twoBpp) {
    const int blockW = twoBpp ? 8 : 4;
    // There are at least two blocks each way, so a 4 by 4 image at four bits per pixel still
    // yields 2 by 2 blocks, or 32 bytes, with the picture repeated by src.
    const int bw = std::max(2, img.width / blockW), bh = std::max(2, img.height / 4);
    const int fullW = bw * blockW, fullH = bh * 4;
    auto src = [&](int x, int y) {
        // C++ remainders keep the sign of the dividend, so the width is added and the remainder
        // taken again: -2 in a width of 32 becomes 30.
        return img.Get(((x % img.width) + img.width) % img.width, ((y % img.height) + img.height) % img.height);
    };
    std::vector<uint16_t> wa((size_t)bw * bh), wb((size_t)bw * bh);
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            // Split the block's pixels at their mean brightness.
            long sum = 0;
            int minA = 255;
            // The end colours of a block reach the pixels up to the next block
            // centres, so they are taken from a window twice the block's size.
            const int x0 = bx * blockW - blockW / 2, y0 = by * 4 - 2, ww = blockW * 2, wh = 8;
            for (int y = 0; y < wh; ++y)
                for (int x = 0; x < ww; ++x) {
                    const uint32_t c = src(x0 + x, y0 + y);
                    sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) + (c >> 24);
                    minA = std::min(minA, (int)(c >> 24));
                }
            const long mean = sum / (ww * wh);
            long acc[2][4] = {};
            int n[2] = {0, 0};
            for (int y = 0; y < wh; ++y)
                for (int x = 0; x < ww; ++x) {
                    const uint32_t c = src(x0 + x, y0 + y);
                    const long l = ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) + (c >> 24);
                    // Alpha counts towards brightness here, so a change in transparency alone can
                    // also split the window.
                    const int s = l > mean ? 1 : 0;
                    acc[s][0] += (c >> 16) & 255;
                    acc[s][1] += (c >> 8) & 255;
                    acc[s][2] += c & 255;
                    acc[s][3] += c >> 24;
                    n[s]++;
                }
            Col end[2];
            for (int s = 0; s < 2; ++s) {
                // In a window of one even colour no pixel exceeds the mean and the brighter half
                // is empty. It then borrows the other half, which avoids a division by zero and
                // makes both end colours start alike.
                const int k = n[s] ? s : 1 - s;
                const int cnt = n[k];
                end[s] = {(int)(acc[k][0] / cnt) >> 3, (int)(acc[k][1] / cnt) >> 3, (int)(acc[k][2] / cnt) >> 3,
                          (int)(acc[k][3] / cnt) >> 4};
            }
            // Judged over the whole window, so an opaque block next to translucent pixels is
            // stored with alpha too.
            const bool opaque = minA >= 250;
            wa[(size_t)by * bw + bx] = PackA(end[0], opaque);
            wb[(size_t)by * bw + bx] = PackB(end[1], opaque);
        }
    }
    std::vector<Col> ca(wa.size()), cb(wb.size());
    for (size_t i = 0; i < wa.size(); ++i) {
        ca[i] = UnpackA(wa[i]);
        cb[i] = UnpackB(wb[i]);
    }
    std::vector<uint32_t> mod((size_t)bw * bh, 0);
    // Share of the second colour in eighths for each two-bit code.
    static const int kWeights4[4] = {0, 3, 5, 8};
    for (int py = 0; py < fullH; ++py) {
        for (int px = 0; px < fullW; ++px) {
            // End colours at this pixel: bilinear between block centres, wrapping.
            const int gx = px - blockW / 2, gy = py - 2;
            // Integer division rounds towards zero, so pixels left of or above the first block
            // centre get -1 by hand. With blocks 4 wide, px = 0 gives gx = -2, bx0 = -1 and fx =
            // 2, halfway between the last column and the first.
            const int bx0 = gx >= 0 ? gx / blockW : -1, by0 = gy >= 0 ? gy / 4 : -1;
            const int fx = gx - bx0 * blockW, fy = gy - by0 * 4;
            const int x0 = (bx0 + bw) % bw, x1 = (bx0 + 1) % bw, y0 = (by0 + bh) % bh, y1 = (by0 + 1) % bh;
            // The four weights add up to area, and the sums stay undivided until the rounding
            // below. With 4 by 4 blocks, fx = 1 and fy = 0 they are 12, 4, 0 and 0.
            const int w00 = (blockW - fx) * (4 - fy), w10 = fx * (4 - fy), w01 = (blockW - fx) * fy, w11 = fx * fy;
            const int area = blockW * 4;
            int A[4], B[4];
            // The neighbours must stand in the same order as wts: across the upper row, then the
            // lower.
            const Col* a4[4] = {&ca[(size_t)y0 * bw + x0], &ca[(size_t)y0 * bw + x1], &ca[(size_t)y1 * bw + x0],
                                &ca[(size_t)y1 * bw + x1]};
            const Col* b4[4] = {&cb[(size_t)y0 * bw + x0], &cb[(size_t)y0 * bw + x1], &cb[(size_t)y1 * bw + x0],
                                &cb[(size_t)y1 * bw + x1]};
            const int wts[4] = {w00, w10, w01, w11};
            for (int k = 0; k < 4; ++k) {
                A[k] = B[k] = 0;
                for (int j = 0; j < 4; ++j) {
                    const int va = k == 0 ? a4[j]->r : k == 1 ? a4[j]->g : k == 2 ? a4[j]->b : a4[j]->a;
                    const int vb = k == 0 ? b4[j]->r : k == 1 ? b4[j]->g : k == 2 ? b4[j]->b : b4[j]->a;
                    A[k] += va * wts[j];
                    B[k] += vb * wts[j];
                }
            }
            const uint32_t c = src(px, py);
            const int want[4] = {(int)((c >> 16) & 255), (int)((c >> 8) & 255), (int)(c & 255), (int)(c >> 24)};
            int best = 0;
            // A negative value means that nothing has been tried yet; on a tie the earlier code
            // stays.
            long bestErr = -1;
            // Two bits per pixel leave room for all four weights, one bit only for either end
            // colour.
            const int choices = twoBpp ? 2 : 4;
            for (int m = 0; m < choices; ++m) {
                const int w = twoBpp ? (m ? 8 : 0) : kWeights4[m];
                long err = 0;
                for (int k = 0; k < 4; ++k) {
                    // Mixes in eighths and divides once, with half the divisor added to round. For
                    // area 16, A = 160, B = 320 and w = 3 this is (800 + 960 + 64) / 128 = 14.
                    const int v = (A[k] * (8 - w) + B[k] * w + area * 4) / (area * 8);
                    // Widens to 8 bits by repeating high bits, so 31 and alpha 15 both become 255
                    // and compare fairly with the source.
                    const int v8 = k < 3 ? ((v << 3) | (v >> 2)) : ((v << 4) | v);
                    err += (long)(v8 - want[k]) * (v8 - want[k]);
                }
                if (bestErr < 0 || err < bestErr) {
                    bestErr = err;
                    best = m;
                }
            }
            const size_t bi = (size_t)(py / 4) * bw + px / blockW;
            // Both layouts fill exactly 32 bits, row by row from the lowest: 8 by 4 pixels of one
            // bit, or 4 by 4 of two. Pixel (1, 2) of a 4 by 4 block takes bits 18 and 19.
            const int lx = px % blockW, ly = py % 4;
            if (twoBpp)
                mod[bi] |= (uint32_t)best << (ly * 8 + lx);
            else
                mod[bi] |= (uint32_t)best << (2 * (ly * 4 + lx));
        }
    }
    std::vector<uint8_t> out((size_t)bw * bh * 8);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const size_t i = (size_t)by * bw + bx;
            // The working arrays are in plain row order; only here do blocks move to their
            // interleaved places. Each takes 8 bytes, weights first and then the two colours.
            uint8_t* p = &out[(size_t)TwiddleBlock((uint32_t)bx, (uint32_t)by, (uint32_t)bw, (uint32_t)bh) * 8];
            const uint32_t colour = (uint32_t)wa[i] | ((uint32_t)wb[i] << 16);  // bit 0 (mode) stays 0
            for (int k = 0; k < 4; ++k) {
                p[k] = (uint8_t)(mod[i] >> (8 * k));
                p[4 + k] = (uint8_t)(colour >> (8 * k));
            }
        }
    return out;
}

// Puts 13 words, 52 bytes, before the encoded blocks, with height ahead of width. The alpha flag
// only marks the header; whether a block stores alpha is decided in EncodePvrtc from its pixels.
std::vector<uint8_t> WritePvr(const RgbaImage& img, bool twoBpp, bool alpha) {
    const std::vector<uint8_t> data = EncodePvrtc(img, twoBpp);
    std::vector<uint8_t> o;
    Put32(o, 52);
    Put32(o, (uint32_t)img.height);
    Put32(o, (uint32_t)img.width);
    Put32(o, 0);
    // The low byte names the pixel format and 0x8000 marks alpha, so four bits per pixel with
    // alpha gives 0x8019.
    Put32(o, (twoBpp ? 24u : 25u) | (alpha ? 0x8000u : 0u));
    Put32(o, (uint32_t)data.size());
    Put32(o, twoBpp ? 2 : 4);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, alpha ? 1 : 0);
    // Written low byte first, so the characters appear in reading order in the file.
    Put32(o, 0x21525650);  // "PVR!"
    Put32(o, 1);
    o.insert(o.end(), data.begin(), data.end());
    return o;
}

}  // namespace tools
