/*
 * Carries out the integer and float arithmetic of vectors and quaternions. In the integer types
 * 4096 stands for 1.0, so products have to be brought back by 12 bits. Methods that still need an
 * argument after writing to this copy it first, so an object may be its own input. GetShadow and
 * GetReflexion build on GetProjection, which in turn relies on Normalize.
 */
#include "engine/m3d/M3DXVector.h"

#include <cmath>

namespace {

const float kInv1024 = 1.0f / 1024.0f;  // 2^-10, exact

// Integer division toward zero; INT32_MIN / -1 wraps instead of trapping.
inline int32_t DivTowardZero(int32_t a, int32_t d) {
    if (d == -1) return FxWrapNeg(a);
    return a / d;
}

}  // namespace

// ---------------------------------------------------------------------------
// M3DXVector2

void M3DXVector2::Normalize() {
    // FX_Sqrt returns 64 times the plain root of its integer argument, which is why the shift is
    // 18 (12 + 6). For (3, 4), l = 320, x = 786432 / 320 = 2457 and y = 3276.
    int32_t l = FX_Sqrt(FxWrapAdd(FxWrapMul(x, x), FxWrapMul(y, y)));
    x = DivTowardZero(FxWrapShl(x, 18), l);
    y = DivTowardZero(FxWrapShl(y, 18), l);
}

// ---------------------------------------------------------------------------
// M3DXVector3f

float M3DXVector3f::Length() const {
    float s = y * y;
    s = s + x * x;
    s = s + z * z;
    return sqrtf(s);
}

void M3DXVector3f::Normalize() {
    if (x == 0.0f && y == 0.0f && z == 0.0f) return;
    float len = Length();
    // Catches tiny non-zero vectors whose squares underflow to a length of 0, which the test above
    // lets through.
    if (len - 1e-7f < 0.0f) return;
    x = x / len;
    y = y / len;
    z = z / len;
}

M3DXVector3f& M3DXVector3f::fromFixedMeters(M3DXVector3 v) {
    x = (float)v.x / 2560.0f;
    y = (float)v.y / 2560.0f;
    z = (float)v.z / 2560.0f;
    return *this;
}

// ---------------------------------------------------------------------------
// M3DXVector3

M3DXVector3& M3DXVector3::operator=(const M3DXVector3f& f) {
    x = FxTruncate(4096.0f * f.x);
    y = FxTruncate(4096.0f * f.y);
    z = FxTruncate(4096.0f * f.z);
    return *this;
}

int M3DXVector3::Length() const { return VEC_Mag(this); }

// Wraps once the sum passes 2^31 - 1: a single component of 46341, about 18 metres at 2560 per
// metre, already gives a negative result. Length2f gives a rounded float instead.
int M3DXVector3::Length2() const {
    int32_t s = FxWrapMul(x, x);
    s = FxWrapAdd(s, FxWrapMul(y, y));
    return FxWrapAdd(s, FxWrapMul(z, z));
}

float M3DXVector3::Length2f() const {
    float fx = (float)x, fy = (float)y, fz = (float)z;
    float s = fy * fy;
    s = s + fx * fx;
    return s + fz * fz;
}

void M3DXVector3::Normalize() {
    if (x == 0 && y == 0 && z == 0) return;
    VEC_Normalize(this, this);
}

void M3DXVector3::ClampToFX10() {
    Normalize();
    int32_t* c[3] = {&x, &y, &z};
    for (int32_t* p : c) {
        if (*p < -4096) *p = -4096;
        if (*p > 4095) *p = 4095;
    }
}

void M3DXVector3::MinMax(const M3DXVector3& a, const M3DXVector3& b, M3DXVector3& min, M3DXVector3& max) {
    // The copies let min and max be the same objects as a and b; otherwise writing min.x could
    // change the input of max.x.
    const M3DXVector3 va = a, vb = b;
    min.x = va.x < vb.x ? va.x : vb.x;
    max.x = va.x < vb.x ? vb.x : va.x;
    min.y = va.y < vb.y ? va.y : vb.y;
    max.y = va.y < vb.y ? vb.y : va.y;
    min.z = va.z < vb.z ? va.z : vb.z;
    max.z = va.z < vb.z ? vb.z : va.z;
}

void M3DXVector3::GetRotationFromDirection(const M3DXVector3& d) {
    const M3DXVector3 dir = d;
    int32_t yaw = FX_Atan2Idx(dir.x, dir.z);
    // The shift by 6 removes the factor 64 of FX_Sqrt, so h has the scale of dir.y. For (300, 500,
    // 400), h = 32000 >> 6 = 500 and the pitch is an eighth of a turn.
    int32_t h = FX_Sqrt(FxWrapAdd(FxWrapMul(dir.x, dir.x), FxWrapMul(dir.z, dir.z))) >> 6;
    int32_t pitch = FX_Atan2Idx(dir.y, h);
    x = pitch;
    y = yaw;
    z = 0;
}

void M3DXVector3::GetProjection(const M3DXVector3& v, const M3DXVector3& n) {
    const M3DXVector3 vv = v;
    *this = n;
    Normalize();
    int32_t d = VEC_DotProduct(&vv, this);
    // Adding 2047 rounds to nearest, an exact half going down; a bare shift would round toward
    // minus infinity. The sum stays within 32 bits while |d| is below 524288. A zero n gives a
    // zero projection.
    x = FxWrapAdd(FxWrapMul(x, d), 2047) >> 12;
    y = FxWrapAdd(FxWrapMul(y, d), 2047) >> 12;
    z = FxWrapAdd(FxWrapMul(z, d), 2047) >> 12;
}

void M3DXVector3::GetShadow(const M3DXVector3& v, const M3DXVector3& n) {
    const M3DXVector3 vv = v;
    GetProjection(vv, n);
    *this = vv - *this;
}

// For v = (3, 4, 0) and n along y the projection is (0, 4, 0), so the result is (-3, 4, 0): the
// part along n stays and the rest changes sign.
void M3DXVector3::GetReflexion(const M3DXVector3& v, const M3DXVector3& n) {
    const M3DXVector3 vv = v;
    GetProjection(vv, n);
    *this = *this * 2 - vv;
}

M3DXVector3 M3DXVector3::operator/(int d) const {
    return M3DXVector3(DivTowardZero(x, d), DivTowardZero(y, d), DivTowardZero(z, d));
}

M3DXVector3& M3DXVector3::operator/=(int d) {
    *this = *this / d;
    return *this;
}

// ---------------------------------------------------------------------------
// M3DXVector4 (20.12 quaternion)

void M3DXVector4::QuaternionNormalize() {
    int32_t s = FxWrapMul(x, x);
    s = FxWrapAdd(s, FxWrapMul(y, y));
    s = FxWrapAdd(s, FxWrapMul(w, w));
    s = FxWrapAdd(s, FxWrapMul(z, z));
    // Covers a square sum below 4096 and one that wrapped negative; both end as the identity
    // rotation, since neither has a usable inverse root.
    if ((s >> 12) <= 0) {
        x = 0;
        y = 0;
        z = 0;
        w = 4096;
        return;
    }
    int32_t k = FX_Inv(FX_Sqrt(s >> 12));
    x = FX_MUL(x, k);
    y = FX_MUL(y, k);
    z = FX_MUL(z, k);
    w = FX_MUL(w, k);
}

void M3DXVector4::BuildFromAxis(M3DXVector3* axis, int angle) {
    // The unsigned shift and the mask keep negative angles right: -16384, a quarter turn back,
    // gives 57344, the same index as -8192.
    int h = (int)(((uint32_t)angle >> 1) & 0xFFFFu);
    int32_t s = FX_SinIdx(h);
    x = FxWrapMul(axis->x, s) >> 12;
    y = FxWrapMul(axis->y, s) >> 12;
    z = FxWrapMul(axis->z, s) >> 12;
    w = FX_CosIdx(h);
}

void M3DXVector4::SlerpFast(const M3DXVector4& q1, const M3DXVector4& q2, int t) {
    const M3DXVector4 a = q1, b = q2;
    int32_t w1 = FxWrapMul(FxWrapSub(1024, t), 4);
    int32_t w2 = FxWrapMul(t, 4);
    auto blend = [&](int32_t c1, int32_t c2) {
        return c1 == c2 ? c1 : FxWrapAdd(FX_MUL(w1, c1), FX_MUL(w2, c2));
    };
    x = blend(a.x, b.x);
    y = blend(a.y, b.y);
    z = blend(a.z, b.z);
    w = blend(a.w, b.w);
}

void M3DXVector4::Slerp(const M3DXVector4& q1, const M3DXVector4& q2, int t) {
    const M3DXVector4 a = q1;
    M3DXVector4 b = q2;
    int32_t dot = FxWrapMul(a.x, b.x);
    dot = FxWrapAdd(dot, FxWrapMul(a.y, b.y));
    dot = FxWrapAdd(dot, FxWrapMul(a.w, b.w));
    dot = FxWrapAdd(dot, FxWrapMul(a.z, b.z));
    int32_t c = dot >> 12;
    // q and -q are the same rotation, so flipping b on a negative dot product takes the shorter
    // arc.
    if (c < 0) {
        c = FxWrapNeg(c);
        b.x = FxWrapNeg(b.x);
        b.y = FxWrapNeg(b.y);
        b.z = FxWrapNeg(b.z);
        b.w = FxWrapNeg(b.w);
    }
    int32_t w1, w2;
    if (FxWrapSub(4096, c) <= 0) {
        w1 = FxWrapMul(FxWrapSub(1024, t), 4);
        w2 = FxWrapMul(t, 4);
    } else {
        // This is 1 - cos^2 in 20.12. With c = 2048 and t = 512, theta is about 10922 (60
        // degrees), both part angles are 5461, and each weight is about 2048 * 4730 >> 12 = 2365.
        int32_t sinTheta = FX_Sqrt(FxWrapSub(16777216, FxWrapMul(c, c)) >> 12);
        int32_t theta = FX_Atan2Idx(sinTheta, c);
        int32_t k = FX_Inv(FX_SinIdx(theta & 0xFFFF));
        uint32_t a1 = (uint32_t)FxWrapMul(FxWrapSub(1024, t), theta) >> 10;
        uint32_t a2 = (uint32_t)FxWrapMul(t, theta) >> 10;
        w1 = FX_MUL(FX_SinIdx((int)(a1 & 0xFFFFu)), k);
        w2 = FX_MUL(FX_SinIdx((int)(a2 & 0xFFFFu)), k);
    }
    x = FxWrapAdd(FX_MUL(w1, a.x), FX_MUL(w2, b.x));
    y = FxWrapAdd(FX_MUL(w1, a.y), FX_MUL(w2, b.y));
    z = FxWrapAdd(FX_MUL(w1, a.z), FX_MUL(w2, b.z));
    w = FxWrapAdd(FX_MUL(w1, a.w), FX_MUL(w2, b.w));
}

// ---------------------------------------------------------------------------
// M3DXVector4f (float quaternion)

void M3DXVector4f::QuaternionNormalize() {
    float s = y * y;
    s = s + x * x;
    s = s + z * z;
    s = s + w * w;
    // Written as a negation so that a NaN sum also ends as the identity.
    if (!(s > 0.0f)) {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        w = 1.0f;
        return;
    }
    x = x / s;
    y = y / s;
    z = z / s;
    w = w / s;
}

void M3DXVector4f::BuildFromAxis(M3DXVector3f* axis, float radians) {
    float half = radians * 0.5f;
    float s = sinf(half);
    float c = cosf(half);
    x = axis->x * s;
    y = axis->y * s;
    z = axis->z * s;
    w = c;
}

void M3DXVector4f::SlerpFast(const M3DXVector4f& q1, const M3DXVector4f& q2, int t) {
    const M3DXVector4f p = q1, q = q2;
    float a = (float)t * kInv1024;
    float b = (float)FxWrapSub(1024, t) * kInv1024;
    auto blend = [&](float c1, float c2) { return c1 == c2 ? c1 : a * c2 + b * c1; };
    x = blend(p.x, q.x);
    y = blend(p.y, q.y);
    z = blend(p.z, q.z);
    w = blend(p.w, q.w);
}

void M3DXVector4f::Slerp(const M3DXVector4f& q1, const M3DXVector4f& q2, int t) {
    const M3DXVector4f p = q1;
    M3DXVector4f q = q2;
    float cosTheta = q.y * p.y;
    cosTheta = cosTheta + p.x * q.x;
    cosTheta = cosTheta + q.z * p.z;
    cosTheta = cosTheta + q.w * p.w;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        q.x = -q.x;
        q.y = -q.y;
        q.z = -q.z;
        q.w = -q.w;
    }
    float w1, w2;
    // Rounding can push cosTheta past 1, where the square root below would be NaN; such cases get
    // linear weights, as does an angle of zero, whose sine has no inverse.
    if (!(1.0f - cosTheta > 0.0f)) {
        w1 = (float)FxWrapSub(1024, t) * kInv1024;
        w2 = (float)t * kInv1024;
    } else {
        float cos2 = cosTheta * cosTheta;
        double sinTheta = sqrt(1.0 - (double)cos2);
        float theta = (float)atan2(sinTheta, (double)cosTheta);
        if (theta < 0.0f) theta = theta + 3.1415927f;
        float k = (float)(1.0 / sin((double)theta));
        float arg1 = ((float)FxWrapSub(1024, t) * kInv1024) * theta;
        float arg2 = ((float)t * kInv1024) * theta;
        w1 = (float)(sin((double)arg1) * (double)k);
        w2 = (float)(sin((double)arg2) * (double)k);
    }
    x = w2 * q.x + w1 * p.x;
    y = w2 * q.y + w1 * p.y;
    z = w2 * q.z + w1 * p.z;
    w = w2 * q.w + w1 * p.w;
}
