// Software blitters. Every blitter walks the source region row by row and moves
// the destination by the x and y steps of the parameter block, so the same inner
// loop serves the eight transforms.
#include "engine/render/Blitters.h"

#include <cstring>

#include "engine/render/Image.h"

namespace {

// Generic walk: op(D* dst, const S* src, int pixelIndexInRow, int row).
template <class D, class S, class Op>
inline void Walk(void* dst, const void* src, const BlitParam* p, Op op) {
    // Both steps count bytes, not pixels. For 16-bit pixels an xStep of 2 draws left to right,
    // while -2 mirrors the row, so dst must then point at the rightmost destination pixel. A
    // quarter turn puts the row pitch in xStep. Nothing is clipped here: the caller must keep each
    // reached address inside the target.
    uint8_t* drow = (uint8_t*)dst;
    const uint8_t* srow = (const uint8_t*)src;
    const int xs = p->xStep;
    for (int y = 0; y < p->height; ++y) {
        uint8_t* d = drow;
        const S* s = (const S*)srow;
        for (int x = 0; x < p->width; ++x) {
            op((D*)d, s[x], x, y);
            d += xs;
        }
        // srcPitch is in bytes and spans a whole image row, so the region may be narrower than the
        // image it is cut from.
        srow += p->srcPitch;
        drow += p->yStep;
    }
}

// Channel blends: d + floor(a * (s - d) / 256).
inline int Mix(int d, int s, int a) { return d + ((a * (s - d)) >> 8); }

// Channels are blended apart so that no borrow or carry reaches a neighbour, which holds for a
// from 0 to 256. Only 256 gives s exactly in both directions: at 255, going from 0 to 31 stops at
// 30 (7905 >> 8), while going from 31 to 0 does reach 0, because the shift rounds down.
inline uint16_t B565(uint16_t d, uint16_t s, int a) {
    int r = Mix(d >> 11, s >> 11, a);
    int g = Mix((d >> 5) & 63, (s >> 5) & 63, a);
    int b = Mix(d & 31, s & 31, a);
    return (uint16_t)((r << 11) | (g << 5) | b);
}
// The top four bits of both inputs are ignored and come out as zero.
inline uint16_t B444(uint16_t d, uint16_t s, int a) {
    int r = Mix((d >> 8) & 15, (s >> 8) & 15, a);
    int g = Mix((d >> 4) & 15, (s >> 4) & 15, a);
    int b = Mix(d & 15, s & 15, a);
    return (uint16_t)((r << 8) | (g << 4) | b);
}
// The top byte is dropped from both inputs and is zero in the result, so no alpha survives in the
// destination.
inline uint32_t B888(uint32_t d, uint32_t s, int a) {
    int r = Mix((d >> 16) & 255, (s >> 16) & 255, a);
    int g = Mix((d >> 8) & 255, (s >> 8) & 255, a);
    int b = Mix(d & 255, s & 255, a);
    return (uint32_t)((r << 16) | (g << 8) | b);
}
// Keeps the top 5, 6 and 5 bits of the channels; the masks cut off the alpha byte. For example
// 0xFF804020 becomes 0x8000 | 0x0200 | 0x0004 = 0x8204.
inline uint16_t Argb32To565(uint32_t c) {
    return (uint16_t)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
}
// The low bits freed by widening stay zero, so 0xFFFF becomes 0xF8FCF8 and not full white.
inline uint32_t Rgb565To888(uint16_t c) {
    return ((uint32_t)(c & 0xF800) << 8) | ((uint32_t)(c & 0x07E0) << 5) | ((uint32_t)(c & 0x1F) << 3);
}
// Keeps the top four bits of each channel: 0xFF804020 becomes 0x842.
inline uint16_t Argb32To444(uint32_t c) {
    return (uint16_t)(((c >> 12) & 0xF00) | ((c >> 8) & 0xF0) | ((c >> 4) & 0xF));
}

// The blitter, not the parameter block, decides how wide a palette entry is, so the caller must
// pair a palette with the right blitter. Indices are not range-checked: the palette needs an entry
// for each index the source region holds.
inline const uint16_t* Pal16(const BlitParam* p) { return (const uint16_t*)p->palette; }
inline const uint32_t* Pal32(const BlitParam* p) { return (const uint32_t*)p->palette; }

}  // namespace

uint16_t Blend565(uint16_t d, uint16_t s, int a) { return B565(d, s, a); }

// Moves each channel towards full brightness by k/16 of the distance left, with red's k in the
// lowest byte of the tint. A red of 10 with k = 8 is widened to 20, gains (8 * 43) >> 4 = 21 and
// returns as 41 >> 1 = 20. With k = 0 the colour is unchanged and with k = 16 it reaches the
// maximum.
uint16_t Tint565(uint16_t c, uint32_t tint) {
    int kr = tint & 255, kg = (tint >> 8) & 255, kb = (tint >> 16) & 255;
    // Red and blue are doubled so that all three channels share the 0 to 63 scale; 31 becomes 62,
    // which keeps 63 - r positive.
    int r = (c >> 11) << 1, g = (c >> 5) & 63, b = (c & 31) << 1;
    // The products are never negative (c <= 63, k >= 0): the shift truncates
    // the division by 16.
    r += (kr * (63 - r)) >> 4;
    g += (kg * (63 - g)) >> 4;
    b += (kb * (63 - b)) >> 4;
    // A k above 16 overshoots: 255 on a channel of 0 gives 1004, which would spill into the other
    // fields when packed.
    if (r > 63) r = 63;
    if (g > 63) g = 63;
    if (b > 63) b = 63;
    if (r < 0) r = 0;
    if (g < 0) g = 0;
    if (b < 0) b = 0;
    return (uint16_t)(((r >> 1) << 11) | (g << 5) | (b >> 1));
}

void BlitD8S8(void* dst, const void* src, BlitParam* p) {
    Walk<uint8_t, uint8_t>(dst, src, p, [](uint8_t* d, uint8_t s, int, int) { *d = s; });
}
void BlitD8S8K(void* dst, const void* src, BlitParam* p) {
    // The key is compared at 32 bits, so a value above 255 matches no index and the whole region
    // is copied.
    const uint32_t k = p->colorKey;
    Walk<uint8_t, uint8_t>(dst, src, p, [k](uint8_t* d, uint8_t s, int, int) {
        if (s != k) *d = s;
    });
}
void BlitD16S8P(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    Walk<uint16_t, uint8_t>(dst, src, p, [pal](uint16_t* d, uint8_t s, int, int) { *d = pal[s]; });
}
void BlitD24S8P(void* dst, const void* src, BlitParam* p) {
    const uint32_t* pal = Pal32(p);
    Walk<uint32_t, uint8_t>(dst, src, p, [pal](uint32_t* d, uint8_t s, int, int) { *d = pal[s]; });
}
// The palette entries must already be in 4-4-4 form, because they go into the blend unconverted.
void BlitD12S8PO(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const int a = p->opacity;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, a](uint16_t* d, uint8_t s, int, int) { *d = B444(*d, pal[s], a); });
}
void BlitD16S8PO(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const int a = p->opacity;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, a](uint16_t* d, uint8_t s, int, int) { *d = B565(*d, pal[s], a); });
}
void BlitD24S8PO(void* dst, const void* src, BlitParam* p) {
    const uint32_t* pal = Pal32(p);
    const int a = p->opacity;
    Walk<uint32_t, uint8_t>(dst, src, p, [pal, a](uint32_t* d, uint8_t s, int, int) { *d = B888(*d, pal[s], a); });
}
void BlitD16S8PK(void* dst, const void* src, BlitParam* p) {
    // A zero tint means no tint, which lets the plain loop skip the per-pixel arithmetic of
    // Tint565.
    if (p->tint != 0) {
        BlitD16S8PB(dst, src, p);
        return;
    }
    const uint16_t* pal = Pal16(p);
    const uint32_t k = p->colorKey;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, k](uint16_t* d, uint8_t s, int, int) {
        // The key here is a 16-bit colour, not a palette index: all indices that map to that
        // colour are transparent. The 12-bit and 24-bit palette blitters compare the index
        // instead, so a key cannot be passed from one depth to another unchanged.
        uint16_t c = pal[s];
        if (c != k) *d = c;
    });
}
void BlitD16S8PB(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const uint32_t k = p->colorKey, t = p->tint;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, k, t](uint16_t* d, uint8_t s, int, int) {
        uint16_t c = pal[s];
        // The key is tested on the untinted colour; after tinting, a transparent entry would no
        // longer equal the key.
        if (c != k) *d = Tint565(c, t);
    });
}
void BlitD24S8PK(void* dst, const void* src, BlitParam* p) {
    const uint32_t* pal = Pal32(p);
    const uint32_t k = p->colorKey;
    Walk<uint32_t, uint8_t>(dst, src, p, [pal, k](uint32_t* d, uint8_t s, int, int) {
        // The key is a palette index here, so two entries of the same colour can differ in
        // transparency.
        if (s != k) *d = pal[s];
    });
}
void BlitD12S8PKO(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const uint32_t k = p->colorKey;
    const int a = p->opacity;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, k, a](uint16_t* d, uint8_t s, int, int) {
        // As in the 24-bit version, the key is compared with the index and not with the looked-up
        // colour.
        if (s != k) *d = B444(*d, pal[s], a);
    });
}
void BlitD24S8PKO(void* dst, const void* src, BlitParam* p) {
    const uint32_t* pal = Pal32(p);
    const uint32_t k = p->colorKey;
    const int a = p->opacity;
    Walk<uint32_t, uint8_t>(dst, src, p, [pal, k, a](uint32_t* d, uint8_t s, int, int) {
        if (s != k) *d = B888(*d, pal[s], a);
    });
}
void BlitD16S8PKO(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const uint32_t k = p->colorKey;
    const int a = p->opacity;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, k, a](uint16_t* d, uint8_t s, int, int) {
        uint16_t c = pal[s];
        // The looked-up colour is compared with the key, as in BlitD16S8PK, and before blending,
        // so keyed pixels leave the destination untouched.
        if (c != k) *d = B565(*d, c, a);
    });
}
void BlitD16S8A(void* dst, const void* src, BlitParam* p) {
    if (p->tint != 0) {
        BlitD16S8AB(dst, src, p);
        return;
    }
    const uint16_t* pal = Pal16(p);
    const uint8_t* mask = p->mask;
    // The mask has one byte per source pixel and shares the source's pitch. It is indexed from the
    // region's first pixel, so p->mask must be moved to the same start as src. A mask byte of 255
    // blends at 255/256, not quite fully opaque.
    const int mp = p->srcPitch;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, mask, mp](uint16_t* d, uint8_t s, int x, int y) {
        *d = B565(*d, pal[s], mask[(ptrdiff_t)y * mp + x]);
    });
}
// The mask blend comes first and the tint is applied to its result, so the destination's share of
// the pixel is tinted too.
void BlitD16S8AB(void* dst, const void* src, BlitParam* p) {
    const uint16_t* pal = Pal16(p);
    const uint8_t* mask = p->mask;
    const int mp = p->srcPitch;
    const uint32_t t = p->tint;
    Walk<uint16_t, uint8_t>(dst, src, p, [pal, mask, mp, t](uint16_t* d, uint8_t s, int x, int y) {
        *d = Tint565(B565(*d, pal[s], mask[(ptrdiff_t)y * mp + x]), t);
    });
}
// The top byte of the source is the blend weight and its colours are not premultiplied: Mix does
// the weighting. Alpha 0 leaves the destination as it was.
void BlitD16S32A(void* dst, const void* src, BlitParam* p) {
    Walk<uint16_t, uint32_t>(dst, src, p, [](uint16_t* d, uint32_t s, int, int) {
        *d = B565(*d, Argb32To565(s), (int)(s >> 24));
    });
}
void BlitD24S32A(void* dst, const void* src, BlitParam* p) {
    Walk<uint32_t, uint32_t>(dst, src, p, [](uint32_t* d, uint32_t s, int, int) {
        *d = B888(*d, s & 0xFFFFFF, (int)(s >> 24));
    });
}
void BlitD12S32A(void* dst, const void* src, BlitParam* p) {
    Walk<uint16_t, uint32_t>(dst, src, p, [](uint16_t* d, uint32_t s, int, int) {
        *d = B444(*d, Argb32To444(s), (int)(s >> 24));
    });
}
// Opacity scales the pixel's own alpha before the blend. An opacity of 256 keeps it (256 * 255 >>
// 8 = 255), while 128 turns 255 into 127.
void BlitD12S32AO(void* dst, const void* src, BlitParam* p) {
    const int o = p->opacity;
    Walk<uint16_t, uint32_t>(dst, src, p, [o](uint16_t* d, uint32_t s, int, int) {
        *d = B444(*d, Argb32To444(s), (o * (int)(s >> 24)) >> 8);
    });
}
void BlitD16S32AO(void* dst, const void* src, BlitParam* p) {
    const int o = p->opacity;
    Walk<uint16_t, uint32_t>(dst, src, p, [o](uint16_t* d, uint32_t s, int, int) {
        *d = B565(*d, Argb32To565(s), (o * (int)(s >> 24)) >> 8);
    });
}
void BlitD24S32AO(void* dst, const void* src, BlitParam* p) {
    const int o = p->opacity;
    Walk<uint32_t, uint32_t>(dst, src, p, [o](uint32_t* d, uint32_t s, int, int) {
        *d = B888(*d, s & 0xFFFFFF, (o * (int)(s >> 24)) >> 8);
    });
}
// Source pixels hold red, green, blue and alpha in four bits each, alpha lowest. The tint is a
// multiplier in sixteenths here, unlike in Tint565: 16 keeps a channel, and 0 makes it black.
void BlitD16S16A(void* dst, const void* src, BlitParam* p) {
    const int kr = p->tint & 255, kg = (p->tint >> 8) & 255, kb = (p->tint >> 16) & 255;
    Walk<uint16_t, uint16_t>(dst, src, p, [kr, kg, kb](uint16_t* d, uint16_t s, int, int) {
        const int a = s & 15;
        // Each nibble is first widened to the destination's field size, then scaled. A red of 15
        // becomes 30, and with kr = 16 it stays 30.
        int sr = (((s >> 12) & 15) << 1) * kr >> 4;
        int sg = (((s >> 8) & 15) << 2) * kg >> 4;
        int sb = (((s >> 4) & 15) << 1) * kb >> 4;
        // Factors above 16 can pass the field size: 30 * 20 >> 4 = 37 is held to 31.
        if (sr > 31) sr = 31;
        if (sg > 63) sg = 63;
        if (sb > 31) sb = 31;
        const int dr = *d >> 11, dg = (*d >> 5) & 63, db = *d & 31;
        // Dividing by 15 makes alpha 15 give the source exactly, unlike the blends by 256. The
        // division truncates towards zero, so a partial step never passes the exact blend.
        const int r = dr + a * (sr - dr) / 15, g = dg + a * (sg - dg) / 15, b = db + a * (sb - db) / 15;
        *d = (uint16_t)((r << 11) | (g << 5) | b);
    });
}
void BlitD24S16A(void* dst, const void* src, BlitParam* p) {
    Walk<uint32_t, uint16_t>(dst, src, p, [](uint32_t* d, uint16_t s, int, int) {
        const int a = s & 15;
        // The nibbles move to the top of each byte with zeros below, so the brightest source
        // channel is 240. The tint is not read in this blitter.
        const int sr = ((s >> 12) & 15) << 4, sg = ((s >> 8) & 15) << 4, sb = ((s >> 4) & 15) << 4;
        const int dr = (*d >> 16) & 255, dg = (*d >> 8) & 255, db = *d & 255;
        const int r = dr + a * (sr - dr) / 15, g = dg + a * (sg - dg) / 15, b = db + a * (sb - db) / 15;
        *d = (uint32_t)((r << 16) | (g << 8) | b);
    });
}
void BlitD16S16(void* dst, const void* src, BlitParam* p) { BlitD16S16In2Byte(dst, src, p); }

void BlitD16S16In2Byte(void* dst, const void* src, BlitParam* p) {
    // A step of 2 means the pixels lie side by side from left to right, so whole rows can be
    // copied. yStep may still be negative, which covers a vertical flip. The rows must not overlap
    // and the width must not be negative, since it is cast to size_t.
    if (p->xStep == 2) {
        uint8_t* d = (uint8_t*)dst;
        const uint8_t* s = (const uint8_t*)src;
        for (int y = 0; y < p->height; ++y) {
            std::memcpy(d, s, (size_t)p->width * 2);
            d += p->yStep;
            s += p->srcPitch;
        }
        return;
    }
    // Any other step (mirror, quarter turns): pixel by pixel.
    Walk<uint16_t, uint16_t>(dst, src, p, [](uint16_t* d, uint16_t s, int, int) { *d = s; });
}
void BlitD16S16In4Byte(void* dst, const void* src, BlitParam* p) { BlitD16S16In2Byte(dst, src, p); }

void BlitD24S24(void* dst, const void* src, BlitParam* p) {
    // The same row shortcut for 4-byte pixels; both paths copy the top byte along with the colour.
    if (p->xStep == 4) {
        uint8_t* d = (uint8_t*)dst;
        const uint8_t* s = (const uint8_t*)src;
        for (int y = 0; y < p->height; ++y) {
            std::memcpy(d, s, (size_t)p->width * 4);
            d += p->yStep;
            s += p->srcPitch;
        }
        return;
    }
    Walk<uint32_t, uint32_t>(dst, src, p, [](uint32_t* d, uint32_t s, int, int) { *d = s; });
}
void BlitD16S16K(void* dst, const void* src, BlitParam* p) {
    const uint32_t k = p->colorKey;
    Walk<uint16_t, uint16_t>(dst, src, p, [k](uint16_t* d, uint16_t s, int, int) {
        if (s != k) *d = s;
    });
}
// All 32 bits are compared, so the key must carry the same top byte as the source pixels it is
// meant to hide.
void BlitD24S24K(void* dst, const void* src, BlitParam* p) {
    const uint32_t k = p->colorKey;
    Walk<uint32_t, uint32_t>(dst, src, p, [k](uint32_t* d, uint32_t s, int, int) {
        if (s != k) *d = s;
    });
}
void BlitD12S12O(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    Walk<uint16_t, uint16_t>(dst, src, p, [a](uint16_t* d, uint16_t s, int, int) { *d = B444(*d, s, a); });
}
void BlitD16S16O(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    Walk<uint16_t, uint16_t>(dst, src, p, [a](uint16_t* d, uint16_t s, int, int) { *d = B565(*d, s, a); });
}
void BlitD24S24O(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    Walk<uint32_t, uint32_t>(dst, src, p, [a](uint32_t* d, uint32_t s, int, int) { *d = B888(*d, s, a); });
}
// The raw source pixel is compared with the key, all 16 bits of it, before the blend. Keyed pixels
// are therefore skipped at any opacity.
void BlitD12S12KO(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    const uint32_t k = p->colorKey;
    Walk<uint16_t, uint16_t>(dst, src, p, [a, k](uint16_t* d, uint16_t s, int, int) {
        if (s != k) *d = B444(*d, s, a);
    });
}
void BlitD16S16KO(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    const uint32_t k = p->colorKey;
    Walk<uint16_t, uint16_t>(dst, src, p, [a, k](uint16_t* d, uint16_t s, int, int) {
        if (s != k) *d = B565(*d, s, a);
    });
}
void BlitD24S24KO(void* dst, const void* src, BlitParam* p) {
    const int a = p->opacity;
    const uint32_t k = p->colorKey;
    Walk<uint32_t, uint32_t>(dst, src, p, [a, k](uint32_t* d, uint32_t s, int, int) {
        if (s != k) *d = B888(*d, s, a);
    });
}

void FillRect16(void* dst, int w, int h, int pitch, unsigned colour565) {
    uint8_t* row = (uint8_t*)dst;
    const uint16_t c = (uint16_t)colour565;
    // Both halves are equal, so a 32-bit store writes the same two pixels on either byte order.
    const uint32_t pair = c | ((uint32_t)c << 16);
    for (int y = 0; y < h; ++y) {
        uint16_t* d = (uint16_t*)row;
        int n = w;
        // One single pixel brings d to a 4-byte boundary before the paired stores. This is checked
        // on each row, because the pitch need not be a multiple of 4. A width of 6 starting off
        // the boundary becomes one pixel, two pairs and one last pixel.
        if (n > 0 && ((uintptr_t)d & 2)) {
            *d++ = c;
            --n;
        }
        uint32_t* d32 = (uint32_t*)d;
        for (; n >= 2; n -= 2) *d32++ = pair;
        if (n) *(uint16_t*)d32 = c;
        row += pitch;
    }
}
void FillRect24(void* dst, int w, int h, int pitch, unsigned colour) {
    uint8_t* row = (uint8_t*)dst;
    for (int y = 0; y < h; ++y) {
        uint32_t* d = (uint32_t*)row;
        for (int x = 0; x < w; ++x) d[x] = colour;
        row += pitch;
    }
}
void FillRectARGB16(void* dst, int w, int h, int pitch, unsigned argb) {
    const unsigned a = argb >> 24, R = (argb >> 16) & 255, G = (argb >> 8) & 255, B = argb & 255;
    // The source share is the same for the whole rectangle, so it is weighted and packed once. The
    // product a * R has 16 bits and its top five already sit in red's place; green and blue are
    // shifted down to six and five bits. With a = 128 and R = 255 the product is 0x7F80, which
    // gives a red of 15.
    const unsigned src = ((a * R) & 0xF800) | (((a * G) / 1024) << 5) | ((a * B) >> 11);
    // Counting from 256 leaves the destination unchanged at alpha 0, where the source share is 0
    // too. At alpha 255 the weight is 1, and each destination channel rounds down to 0.
    const unsigned inv = 256 - a;
    uint8_t* row = (uint8_t*)dst;
    for (int y = 0; y < h; ++y) {
        uint16_t* d = (uint16_t*)row;
        for (int x = 0; x < w; ++x) {
            const unsigned v = d[x];
            const unsigned r = ((v >> 11) * inv) >> 8, g = (((v >> 5) & 63) * inv) >> 8, b = ((v & 31) * inv) >> 8;
            // Plain addition is enough: the two weights total 256 and both shares round down, so
            // no channel passes its maximum. Half-alpha white over white gives a red of 15 + 15 =
            // 30.
            d[x] = (uint16_t)(src + ((r << 11) | (g << 5) | b));
        }
        row += pitch;
    }
}
void FillRectARGB12(void* dst, int w, int h, int pitch, unsigned argb) {
    const unsigned a = argb >> 24, R = (argb >> 16) & 255, G = (argb >> 8) & 255, B = argb & 255;
    // Each product is cut to its top four bits, so 255 * 255 gives 15 and the sum below stays
    // within a nibble. The destination's top four bits end up zero.
    const unsigned src = (((a * R) >> 12) << 8) | (((a * G) >> 12) << 4) | ((a * B) >> 12);
    const unsigned inv = 256 - a;
    uint8_t* row = (uint8_t*)dst;
    for (int y = 0; y < h; ++y) {
        uint16_t* d = (uint16_t*)row;
        for (int x = 0; x < w; ++x) {
            const unsigned v = d[x];
            const unsigned r = (((v >> 8) & 15) * inv) >> 8, g = (((v >> 4) & 15) * inv) >> 8, b = ((v & 15) * inv) >> 8;
            d[x] = (uint16_t)(src + ((r << 8) | (g << 4) | b));
        }
        row += pitch;
    }
}
void FillRectARGB24(void* dst, int w, int h, int pitch, unsigned argb) {
    const unsigned a = argb >> 24, R = (argb >> 16) & 255, G = (argb >> 8) & 255, B = argb & 255;
    // The shift divides by 256 and not by 255, so opaque white is stored as 0xFEFEFE. The top byte
    // of the destination is cleared, even at alpha 0.
    const unsigned src = (((a * R) >> 8) << 16) | (((a * G) >> 8) << 8) | ((a * B) >> 8);
    const unsigned inv = 256 - a;
    uint8_t* row = (uint8_t*)dst;
    for (int y = 0; y < h; ++y) {
        uint32_t* d = (uint32_t*)row;
        for (int x = 0; x < w; ++x) {
            const unsigned v = d[x];
            const unsigned r = (((v >> 16) & 255) * inv) >> 8, g = (((v >> 8) & 255) * inv) >> 8,
                           b = ((v & 255) * inv) >> 8;
            d[x] = src + ((r << 16) | (g << 8) | b);
        }
        row += pitch;
    }
}

namespace {
// Draws both end points, so major + 1 pixels in all, and a single pixel when dx and dy are both 0.
// dx and dy are offsets to the end point, not lengths. The pitch is in bytes, and nothing is
// clipped: the caller must clip the line first.
template <class T>
void Bresenham(T* start, int dx, int dy, int pitch, T colour) {
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const ptrdiff_t stepX = sx * (ptrdiff_t)sizeof(T), stepY = sy * (ptrdiff_t)pitch;
    ptrdiff_t majorStep = stepX, minorStep = stepY;
    int major = adx, minor = ady;
    // The longer side becomes the major axis, so that each pass moves one pixel along it and the
    // line has no gaps. Equal sides keep x as the major axis.
    if (ady > adx) {
        majorStep = stepY;
        minorStep = stepX;
        major = ady;
        minor = adx;
    }
    uint8_t* p = (uint8_t*)start;
    // dec tells when the line has drifted far enough to step sideways; doubling avoids fractions.
    // With dx = 4 and dy = 2 it starts at 0, then alternates between -4 and 0, which draws (0,0),
    // (1,1), (2,1), (3,2) and (4,2).
    int dec = 2 * minor - major;
    for (int i = 0; i <= major; ++i) {
        *(T*)p = colour;
        p += majorStep;
        if (dec >= 0) {
            p += minorStep;
            dec -= 2 * major;
        }
        dec += 2 * minor;
    }
}

inline int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// Steps through the texture in fixed point with 12 fraction bits: 4096 is one texel. op receives
// the pixel's number in the row and a texel position that lies inside the image.
template <class Op>
void TexRow(int u, int du, int v, int dv, CImage* img, int count, Op op) {
    // An image with no width or height has no texel to clamp to, as the upper limit would be -1.
    if (!img || !img->m_pixels || img->m_width == 0 || img->m_height == 0) return;
    const int mw = img->m_width - 1, mh = img->m_height - 1;
    for (int i = 0; i < count; ++i) {
        // Coordinates beyond the image repeat the edge texel and do not wrap. In an image 3 wide,
        // u = 6144 with du = 4096 reads columns 1, 2 and 2.
        op(i, Clamp(u >> 12, mw), Clamp(v >> 12, mh));
        u += du;
        v += dv;
    }
}

// A row of colour-keyed palette texels: `put(dst, colour565)` writes each
// texel that is not the image's key, through palette `palette` of the image.
template <class D, class Put>
void KeyedPaletteRow(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                     Put put) {
    // The cast is unchecked: callers must pass an image that really is a CIndexedImage.
    CIndexedImage* img = (CIndexedImage*)image;
    // With no palettes, or a palette number out of range, the row is left as it was.
    if (!img->m_palettes || palette >= img->m_paletteCount) return;
    // Palettes lie one after another with 256 entries of 16 bits each, so palette 2 starts at
    // entry 512.
    const uint16_t* pal = img->m_palettes + (size_t)palette * 256;
    // x counts destination pixels, so its byte offset depends on D.
    D* d = (D*)row + x;
    const uint32_t key = img->m_colorKey;
    TexRow(u, du, v, dv, img, count, [&](int i, int tu, int tv) {
        uint8_t s = img->m_pixels[(size_t)tv * img->m_pitch + tu];
        // The key is compared with the texel's index, unlike in the 16-bit keyed palette blitters
        // above, which compare the colour.
        if (s != key) put(d[i], pal[s]);
    });
}
}  // namespace

void DrawLine16(unsigned short* start, int dx, int dy, int pitch, unsigned colour565) {
    Bresenham<unsigned short>(start, dx, dy, pitch, (unsigned short)colour565);
}
void DrawLine24(unsigned int* start, int dx, int dy, int pitch, unsigned colour) {
    Bresenham<unsigned int>(start, dx, dy, pitch, colour);
}

void FillHLineTD16S8PK(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette) {
    KeyedPaletteRow<uint16_t>(u, du, v, dv, image, row, x, count, palette, [&](uint16_t& d, uint16_t c) { d = c; });
}
// Image palettes hold 16-bit entries for this depth too, so each colour is widened as it is
// written. BlitD24S8PK, in contrast, reads 32-bit entries.
void FillHLineTD24S8PK(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette) {
    KeyedPaletteRow<uint32_t>(u, du, v, dv, image, row, x, count, palette, [&](uint32_t& d, uint16_t c) { d = Rgb565To888(c); });
}
void FillHLineTD12S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity) {
    // Only the low 24 bits of the opacity count; the value left should be 0 to 256 for the
    // channels to stay in range.
    const int a = opacity & 0xFFFFFF;
    KeyedPaletteRow<uint16_t>(u, du, v, dv, image, row, x, count, palette, [&](uint16_t& d, uint16_t c) { d = B444(d, c, a); });
}
void FillHLineTD16S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity) {
    const int a = opacity & 0xFFFFFF;
    KeyedPaletteRow<uint16_t>(u, du, v, dv, image, row, x, count, palette, [&](uint16_t& d, uint16_t c) { d = B565(d, c, a); });
}
void FillHLineTD24S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity) {
    const int a = opacity & 0xFFFFFF;
    // The colour is widened before the blend, so that both sides have 8-bit channels.
    KeyedPaletteRow<uint32_t>(u, du, v, dv, image, row, x, count, palette, [&](uint32_t& d, uint16_t c) { d = B888(d, Rgb565To888(c), a); });
}
void FillHLineTD16S32A(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned) {
    uint16_t* d = (uint16_t*)row + x;
    // The lambda reads image only after TexRow has checked it, so a null image draws nothing.
    TexRow(u, du, v, dv, image, count, [&](int i, int tu, int tv) {
        uint32_t s;
        // tu * 4 turns the column into bytes, and memcpy allows a texel address that is not 4-byte
        // aligned.
        std::memcpy(&s, image->m_pixels + (size_t)tv * image->m_pitch + (size_t)tu * 4, 4);
        d[i] = B565(d[i], Argb32To565(s), (int)(s >> 24));
    });
}
void FillHLineTD16S32AO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned,
                        int opacity) {
    uint16_t* d = (uint16_t*)row + x;
    const int o = opacity & 0xFFFFFF;
    TexRow(u, du, v, dv, image, count, [&](int i, int tu, int tv) {
        uint32_t s;
        std::memcpy(&s, image->m_pixels + (size_t)tv * image->m_pitch + (size_t)tu * 4, 4);
        // The opacity scales the texel's alpha, as in BlitD16S32AO: 128 with alpha 255 blends at
        // 127.
        d[i] = B565(d[i], Argb32To565(s), (o * (int)(s >> 24)) >> 8);
    });
}
