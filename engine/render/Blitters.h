// Software blitters: region copies with palette, colour key, opacity, per-pixel
// alpha and tint, rectangle fills, Bresenham lines and texture-mapped rows.
//
// Names: Blit + D<destination format> + S<source format> + suffix letters
// (P palette, K colour key, O opacity, A per-pixel alpha, B tint toward white).
// Formats: 8 index, 12 = 0x0RGB, 16 = RGB565 (16 with A: RGBA4444 source),
// 24 = 0x00RRGGBB in 32 bits, 32 = 0xAARRGGBB.
#pragma once

#include <cstdint>

class CImage;

struct BlitParam {
    uint16_t width;       // source pixels per row
    uint16_t height;      // rows
    uint16_t opacity;     // 0-255 for the O members
    int16_t srcPitch;     // bytes from one source row to the next
    int16_t xStep;        // destination bytes from one source pixel to the next
    int16_t yStep;        // destination bytes from one row start to the next
    const void* palette;  // 256 colours in the destination format
    const uint8_t* mask;  // alpha plane at the region's first pixel (pitch = srcPitch)
    uint32_t colorKey;
    uint32_t tint;        // sixteenths: byte 0 red, byte 1 green, byte 2 blue
};

typedef void (*BlitFn)(void* dst, const void* src, BlitParam* param);

void BlitD8S8(void* dst, const void* src, BlitParam* p);
void BlitD8S8K(void* dst, const void* src, BlitParam* p);
void BlitD16S8P(void* dst, const void* src, BlitParam* p);
void BlitD24S8P(void* dst, const void* src, BlitParam* p);
void BlitD12S8PO(void* dst, const void* src, BlitParam* p);
void BlitD16S8PO(void* dst, const void* src, BlitParam* p);
void BlitD24S8PO(void* dst, const void* src, BlitParam* p);
void BlitD16S8PK(void* dst, const void* src, BlitParam* p);
void BlitD16S8PB(void* dst, const void* src, BlitParam* p);
void BlitD24S8PK(void* dst, const void* src, BlitParam* p);
void BlitD12S8PKO(void* dst, const void* src, BlitParam* p);
void BlitD24S8PKO(void* dst, const void* src, BlitParam* p);
void BlitD16S8PKO(void* dst, const void* src, BlitParam* p);
void BlitD16S8A(void* dst, const void* src, BlitParam* p);
void BlitD16S8AB(void* dst, const void* src, BlitParam* p);
void BlitD16S32A(void* dst, const void* src, BlitParam* p);
void BlitD24S32A(void* dst, const void* src, BlitParam* p);
void BlitD12S32A(void* dst, const void* src, BlitParam* p);
void BlitD12S32AO(void* dst, const void* src, BlitParam* p);
void BlitD16S32AO(void* dst, const void* src, BlitParam* p);
void BlitD24S32AO(void* dst, const void* src, BlitParam* p);
void BlitD16S16A(void* dst, const void* src, BlitParam* p);
void BlitD24S16A(void* dst, const void* src, BlitParam* p);
void BlitD16S16(void* dst, const void* src, BlitParam* p);
void BlitD16S16In2Byte(void* dst, const void* src, BlitParam* p);
void BlitD16S16In4Byte(void* dst, const void* src, BlitParam* p);
void BlitD24S24(void* dst, const void* src, BlitParam* p);
void BlitD16S16K(void* dst, const void* src, BlitParam* p);
void BlitD24S24K(void* dst, const void* src, BlitParam* p);
void BlitD12S12O(void* dst, const void* src, BlitParam* p);
void BlitD16S16O(void* dst, const void* src, BlitParam* p);
void BlitD24S24O(void* dst, const void* src, BlitParam* p);
void BlitD12S12KO(void* dst, const void* src, BlitParam* p);
void BlitD16S16KO(void* dst, const void* src, BlitParam* p);
void BlitD24S24KO(void* dst, const void* src, BlitParam* p);

void FillRect16(void* dst, int w, int h, int pitch, unsigned colour565);
void FillRect24(void* dst, int w, int h, int pitch, unsigned colour);
void FillRectARGB12(void* dst, int w, int h, int pitch, unsigned argb);
void FillRectARGB16(void* dst, int w, int h, int pitch, unsigned argb);
void FillRectARGB24(void* dst, int w, int h, int pitch, unsigned argb);

void DrawLine16(unsigned short* start, int dx, int dy, int pitch, unsigned colour565);
void DrawLine24(unsigned int* start, int dx, int dy, int pitch, unsigned colour);

// Texture-mapped rows: count pixels of `row` from pixel x; texel (u >> 12, v >> 12)
// of the image (20.12 fixed point), clamped to the image.
void FillHLineTD16S8PK(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette);
void FillHLineTD24S8PK(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette);
void FillHLineTD12S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity);
void FillHLineTD16S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity);
void FillHLineTD24S8PKO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity);
void FillHLineTD16S32A(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette);
void FillHLineTD16S32AO(int u, int du, int v, int dv, CImage* image, void* row, int x, int count, unsigned palette,
                        int opacity);

// Per-pixel helpers (exposed for tests and for the canvas).
uint16_t Blend565(uint16_t d, uint16_t s, int a);
uint16_t Tint565(uint16_t c, uint32_t tint);
