// 20.12 fixed-point scalar and vector helpers in the style of the handheld SDK
// (FX_, VEC_, MTX_ and MI_Cpu functions). 4096 stands for 1.0; angle indexes
// run 65536 steps per turn.
//
// Every function is bit-exact: the float-based ones compute each step in
// single precision and truncate toward zero with saturation (NaN gives 0);
// the integer ones wrap at 32 bits and shift right arithmetically.
#pragma once

#include <cstddef>
#include <cstdint>

class M3DXMatrix;

// 20.12 vector.
struct VecFx32 {
    int32_t x;
    int32_t y;
    int32_t z;
};

// 4.12 vector.
struct VecFx16 {
    int16_t x;
    int16_t y;
    int16_t z;
};

// 20.12 affine matrix, row-vector convention: entries 0-8 are the three rows
// of the rotation-scale part, entries 9-11 the translation.
struct MtxFx43 {
    int32_t m[12];
};

// 20.12 4x4 matrix, row-vector convention: entries 0-2, 4-6, 8-10 the
// rotation-scale part, 12-14 the translation.
struct MtxFx44 {
    int32_t m[16];
};

// ---------------------------------------------------------------------------
// Conversion helpers shared by the math layer.

// float/double -> int32 rounding toward zero; values beyond the int32 range
// saturate, NaN gives 0.
int32_t FxTruncate(float f);
int32_t FxTruncate(double d);

// Wrapping 32-bit integer arithmetic (no signed-overflow traps).
inline int32_t FxWrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t FxWrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t FxWrapMul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
inline int32_t FxWrapNeg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }
inline int32_t FxWrapShl(int32_t a, int s) { return (int32_t)((uint32_t)a << s); }

// ---------------------------------------------------------------------------
// Scalars (int32 in and out).

int FX_MUL(int a, int b);          // 20.12 product
int FX_Div(int a, int b);          // 20.12 quotient; b == 0 saturates
int FX_Inv(int a);                 // 20.12 reciprocal; 0 gives INT32_MAX
int FX_Sqrt(int a);                // 20.12 square root; negative gives 0
int FX_SinIdx(int a);              // sine of angle index, -4096..4096
int FX_CosIdx(int a);              // cosine of angle index, -4096..4096
int FX_Atan2Idx(int y, int x);     // angle index 0..65535 of (x, y); 0 for (0, 0)
int M3DXSinIdx(int a);             // FX_SinIdx(a & 0xFFFF)
int M3DXCosIdx(int a);             // FX_CosIdx(a & 0xFFFF)

// atan2(y, x) in radians (-pi..pi) from a table and a short series, without
// the library call and its rounding-mode switches. Within kFxAtan2MaxError of
// the exact angle; (0, 0) gives 0.
double FX_Atan2Fast(double y, double x);
constexpr double kFxAtan2MaxError = 4e-15;

// ---------------------------------------------------------------------------
// Vectors.

int VEC_DotProduct(const VecFx32* a, const VecFx32* b);
void VEC_CrossProduct(const VecFx32* a, const VecFx32* b, VecFx32* out);
int VEC_Mag(const VecFx32* v);
void VEC_Normalize(const VecFx32* in, VecFx32* out);
int VEC_Fx16Mag(const VecFx16* v);
void VEC_Fx16Normalize(const VecFx16* in, VecFx16* out);

// ---------------------------------------------------------------------------
// Matrices.

void MTX_MultVec43(const VecFx32* v, const MtxFx43* m, VecFx32* out);
void MTX_MultVec44(const VecFx32* v, const MtxFx44* m, VecFx32* out);
int MTX_Inverse43(const MtxFx43* src, MtxFx43* dst);   // no-op, returns 0
int MTX_Inverse44(const MtxFx44* src, MtxFx44* dst);   // no-op, returns 0
void MTX_Perspective(int fovySin, int fovyCos, int aspect, int n, int f, MtxFx44* mtx);  // no-op
void TEXTOUT(const char* fmt, ...);                    // no-op
// View matrix (float, rotation entries scaled by 4096) from eye, up, target.
void MTX_LookAt(const VecFx32* eye, const VecFx32* up, const VecFx32* target, M3DXMatrix* out);

// ---------------------------------------------------------------------------
// Memory fills (byte counts).

void MI_CpuClearFast(void* buf, size_t size);
void MI_CpuClear8(void* buf, size_t size);
void MI_CpuClear16(void* buf, size_t size);
void MI_CpuClear32(void* buf, size_t size);
void MI_CpuFill8(void* buf, uint8_t value, size_t size);
void MI_CpuFill16(void* buf, uint16_t value, size_t size);  // fills bytes with the low byte of value
