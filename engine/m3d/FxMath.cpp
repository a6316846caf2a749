#include "engine/m3d/FxMath.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

// The results below depend on every float step being rounded to single
// precision; extended-precision evaluation (x87) would change them.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must evaluate in their own type");

namespace {

const float kInv4096 = 1.0f / 4096.0f;   // 2^-12, exact
const float kInv65536 = 1.0f / 65536.0f; // 2^-16, exact

inline float FxToFloat(int a) { return (float)a * kInv4096; }

}  // namespace

int32_t FxTruncate(float f) {
    if (f != f) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f < -2147483648.0f) return INT32_MIN;
    return (int32_t)f;
}

int32_t FxTruncate(double d) {
    if (d != d) return 0;
    if (d >= 2147483648.0) return INT32_MAX;
    if (d <= -2147483649.0) return INT32_MIN;
    return (int32_t)d;
}

// ---------------------------------------------------------------------------
// Scalars

int FX_MUL(int a, int b) {
    float p = FxToFloat(a) * FxToFloat(b);
    return FxTruncate(p * 4096.0f);
}

int FX_Div(int a, int b) {
    float q = FxToFloat(a) / FxToFloat(b);
    return FxTruncate(q * 4096.0f);
}

int FX_Inv(int a) {
    float r = 1.0f / FxToFloat(a);
    return FxTruncate(r * 4096.0f);
}

int FX_Sqrt(int a) {
    float r = sqrtf(FxToFloat(a));
    return FxTruncate(r * 4096.0f);
}

static inline float AngleIdxToRadians(int a) {
    float r = (float)a * 3.1415927f;
    r = r * 2.0f;
    return r * kInv65536;
}

int FX_SinIdx(int a) {
    int32_t v = FxTruncate(sinf(AngleIdxToRadians(a)) * 4096.0f);
    return (int16_t)(uint16_t)(uint32_t)v;
}

int FX_CosIdx(int a) {
    int32_t v = FxTruncate(cosf(AngleIdxToRadians(a)) * 4096.0f);
    return (int16_t)(uint16_t)(uint32_t)v;
}

namespace {

// atan(i / 256) for i = 0..256 (2 KB: it stays in the first-level cache).
struct AtanTable {
    double v[257];
    AtanTable() {
        for (int i = 0; i <= 256; ++i) v[i] = std::atan((double)i / 256.0);
    }
};

const AtanTable& Atans() {
    static const AtanTable t;
    return t;
}

// Within this many index steps of a step edge the fast angle cannot tell
// which side the library's angle falls on; those rare inputs take the
// library path. Far larger than the fast angle's error (a few 1e-11 steps).
const double kEdgeMargin = 1e-7;

// The angle index the library path gives: atan2 in double precision scaled
// by the single-precision turn and truncated toward zero.
int Atan2IdxLibrary(double y, double x) {
    double ang = atan2(y, x);
    double idx = ang * 65536.0 / 6.2831854820251465;
    return (int)((uint32_t)FxTruncate(idx) & 0xFFFFu);
}

}  // namespace

double FX_Atan2Fast(double y, double x) {
    const double ay = std::fabs(y), ax = std::fabs(x);
    if (ay == 0.0 && ax == 0.0) return 0.0;
    // The first octant: t = tan(a) in [0, 1].
    const bool steep = ay > ax;
    const double t = steep ? ax / ay : ay / ax;
    // a = atan(i/256) + atan(r), r = (t - i/256) / (1 + t i/256),
    // |r| <= 1/512, where the series to r^5 leaves less than 1e-19.
    const int i = (int)(t * 256.0 + 0.5);
    const double ti = (double)i * (1.0 / 256.0);
    const double r = (t - ti) / (1.0 + t * ti);
    const double r2 = r * r;
    const double s = r - r * r2 * (1.0 / 3.0 - r2 * (1.0 / 5.0));
    double a = Atans().v[i] + s;
    const double kHalfPi = 1.5707963267948966;
    const double kPi = 3.141592653589793;
    if (steep) a = kHalfPi - a;
    if (x < 0.0) a = kPi - a;
    return y < 0.0 ? -a : a;
}

int FX_Atan2Idx(int y, int x) {
    if (x == 0 && y == 0) return 0;
    const double fy = (double)(float)y, fx = (double)(float)x;
    const double idx = FX_Atan2Fast(fy, fx) * (65536.0 / 6.2831854820251465);
    // |idx| < 32768: truncation toward zero cannot overflow.
    const int32_t n = (int32_t)idx;
    const double f = std::fabs(idx - (double)n);
    if (f < kEdgeMargin || f > 1.0 - kEdgeMargin) return Atan2IdxLibrary(fy, fx);
    return (int)((uint32_t)n & 0xFFFFu);
}

int M3DXSinIdx(int a) { return FX_SinIdx(a & 0xFFFF); }
int M3DXCosIdx(int a) { return FX_CosIdx(a & 0xFFFF); }

// ---------------------------------------------------------------------------
// Vectors

int VEC_DotProduct(const VecFx32* a, const VecFx32* b) {
    float s = (float)a->y * (float)b->y;
    s = s + (float)a->x * (float)b->x;
    s = s + (float)a->z * (float)b->z;
    return FxTruncate(s * kInv4096);
}

void VEC_CrossProduct(const VecFx32* a, const VecFx32* b, VecFx32* out) {
    float ax = (float)a->x, ay = (float)a->y, az = (float)a->z;
    float bx = (float)b->x, by = (float)b->y, bz = (float)b->z;
    int32_t x = FxTruncate((ay * bz - az * by) * kInv4096);
    int32_t y = FxTruncate((az * bx - ax * bz) * kInv4096);
    int32_t z = FxTruncate((ax * by - ay * bx) * kInv4096);
    out->x = x;
    out->y = y;
    out->z = z;
}

static inline float SquaredLengthYXZ(float x, float y, float z) {
    float s = y * y;
    s = s + x * x;
    return s + z * z;
}

int VEC_Mag(const VecFx32* v) {
    return FxTruncate(sqrtf(SquaredLengthYXZ((float)v->x, (float)v->y, (float)v->z)));
}

namespace {
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
}  // namespace

void VEC_Normalize(const VecFx32* in, VecFx32* out) {
    float x = (float)in->x, y = (float)in->y, z = (float)in->z;
    float len = sqrtf(SquaredLengthYXZ(x, y, z));
    if (len - 1e-7f < 0.0f) return;
    // The three quotients x * 4096 / len side by side: each lane rounds as
    // the single division does. No component is longer than the vector, so
    // each quotient lies within +-4097 and truncates without saturating.
    const Float4 scaled = {x * 4096.0f, y * 4096.0f, z * 4096.0f, 0.0f};
    const Float4 lens = {len, len, len, len};
    const Int4 q = __builtin_convertvector(scaled / lens, Int4);
    out->x = q[0];
    out->y = q[1];
    out->z = q[2];
}

int VEC_Fx16Mag(const VecFx16* v) {
    return FxTruncate(sqrtf(SquaredLengthYXZ((float)v->x, (float)v->y, (float)v->z)));
}

void VEC_Fx16Normalize(const VecFx16* in, VecFx16* out) {
    float x = (float)in->x, y = (float)in->y, z = (float)in->z;
    float len = sqrtf(SquaredLengthYXZ(x, y, z));
    if (len == 0.0f) return;
    out->x = (int16_t)(uint16_t)(uint32_t)FxTruncate(x * 4096.0f / len);
    out->y = (int16_t)(uint16_t)(uint32_t)FxTruncate(y * 4096.0f / len);
    out->z = (int16_t)(uint16_t)(uint32_t)FxTruncate(z * 4096.0f / len);
}

// ---------------------------------------------------------------------------
// Matrices

// m[t] + ((v.x*m[i0] + v.y*m[i1] + v.z*m[i2]) >> 12), wrapping.
static inline int32_t MultRow(const VecFx32* v, const int32_t* m, int i0, int i1, int i2, int t) {
    int32_t s = FxWrapMul(v->x, m[i0]);
    s = FxWrapAdd(s, FxWrapMul(v->y, m[i1]));
    s = FxWrapAdd(s, FxWrapMul(v->z, m[i2]));
    return FxWrapAdd(m[t], s >> 12);
}

void MTX_MultVec43(const VecFx32* v, const MtxFx43* m, VecFx32* out) {
    int32_t x = MultRow(v, m->m, 0, 3, 6, 9);
    int32_t y = MultRow(v, m->m, 1, 4, 7, 10);
    int32_t z = MultRow(v, m->m, 2, 5, 8, 11);
    out->x = x;
    out->y = y;
    out->z = z;
}

void MTX_MultVec44(const VecFx32* v, const MtxFx44* m, VecFx32* out) {
    int32_t x = MultRow(v, m->m, 0, 4, 8, 12);
    int32_t y = MultRow(v, m->m, 1, 5, 9, 13);
    int32_t z = MultRow(v, m->m, 2, 6, 10, 14);
    out->x = x;
    out->y = y;
    out->z = z;
}

int MTX_Inverse43(const MtxFx43*, MtxFx43*) { return 0; }
int MTX_Inverse44(const MtxFx44*, MtxFx44*) { return 0; }
void MTX_Perspective(int, int, int, int, int, MtxFx44*) {}
void TEXTOUT(const char*, ...) {}

void MTX_LookAt(const VecFx32* eye, const VecFx32* up, const VecFx32* target, M3DXMatrix* out) {
    M3DXVector3 zAxis(FxWrapSub(eye->x, target->x), FxWrapSub(eye->y, target->y),
                      FxWrapSub(eye->z, target->z));
    zAxis.Normalize();
    M3DXVector3 xAxis;
    VEC_CrossProduct(up, &zAxis, &xAxis);
    xAxis.Normalize();
    M3DXVector3 yAxis;
    VEC_CrossProduct(&zAxis, &xAxis, &yAxis);
    yAxis.Normalize();

    out->LoadIdentity();
    out->m0 = (float)xAxis.x;
    out->m4 = (float)xAxis.y;
    out->m8 = (float)xAxis.z;
    out->m1 = (float)yAxis.x;
    out->m5 = (float)yAxis.y;
    out->m9 = (float)yAxis.z;
    out->m2 = (float)zAxis.x;
    out->m6 = (float)zAxis.y;
    out->m10 = (float)zAxis.z;
    // Negated in float so that a saturated dot product cannot overflow.
    out->m12 = -(float)VEC_DotProduct(&xAxis, eye);
    out->m13 = -(float)VEC_DotProduct(&yAxis, eye);
    out->m14 = -(float)VEC_DotProduct(&zAxis, eye);
}

// ---------------------------------------------------------------------------
// Memory fills

void MI_CpuClearFast(void* buf, size_t size) { memset(buf, 0, size); }
void MI_CpuClear8(void* buf, size_t size) { memset(buf, 0, size); }
void MI_CpuClear16(void* buf, size_t size) { memset(buf, 0, size); }
void MI_CpuClear32(void* buf, size_t size) { memset(buf, 0, size); }
void MI_CpuFill8(void* buf, uint8_t value, size_t size) { memset(buf, value, size); }
void MI_CpuFill16(void* buf, uint16_t value, size_t size) { memset(buf, (uint8_t)value, size); }
