// The engine's vector and quaternion value types:
//   M3DXVector2   20.12 2D vector
//   M3DXVector3   20.12 3D vector (position, velocity and direction of all match code)
//   M3DXVector3f  float 3D vector
//   M3DXVector4   20.12 quaternion (w = scalar part)
//   M3DXVector4f  float quaternion (w = scalar part)
// All are plain values of 8 to 16 bytes, copied freely. Default construction
// gives zero components. Integer arithmetic wraps at 32 bits.
#pragma once

#include <type_traits>

#include "engine/m3d/FxMath.h"

struct M3DXVector3;

struct M3DXVector2 {
    int32_t x;
    int32_t y;

    M3DXVector2() : x(0), y(0) {}
    M3DXVector2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    // Scales to length 4096: l = FX_Sqrt(x*x + y*y), x = (x << 18) / l, ...
    // Needs a non-zero vector with components within +-8191.
    void Normalize();
};

struct M3DXVector3f {
    float x;
    float y;
    float z;

    M3DXVector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    M3DXVector3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // sqrtf(y*y + x*x + z*z)
    float Length() const;
    // Divides by the length; a zero or near-zero vector is unchanged.
    void Normalize();
    // Match units (2560 per metre) to metres: each component = float(n) / 2560.
    M3DXVector3f& fromFixedMeters(M3DXVector3 v);
};

struct M3DXVector3 : public VecFx32 {
    M3DXVector3() : VecFx32{0, 0, 0} {}
    M3DXVector3(int32_t ax, int32_t ay, int32_t az) : VecFx32{ax, ay, az} {}
    M3DXVector3(const VecFx32& v) : VecFx32(v) {}

    // Each component = truncate(4096.0f * f).
    M3DXVector3& operator=(const M3DXVector3f& f);

    int Length() const;        // VEC_Mag
    int Length2() const;       // x*x + y*y + z*z, wrapping 32-bit
    float Length2f() const;    // y*y + x*x + z*z in single precision
    void Normalize();          // to length 4096; zero vector unchanged
    void ClampToFX10();        // Normalize, then clamp components to -4096..4095

    static void MinMax(const M3DXVector3& a, const M3DXVector3& b, M3DXVector3& min, M3DXVector3& max);

    // this = (pitch, yaw, 0) in angle indexes for direction d.
    void GetRotationFromDirection(const M3DXVector3& d);
    // this = projection of v on the direction of n.
    void GetProjection(const M3DXVector3& v, const M3DXVector3& n);
    // this = v - projection of v on n.
    void GetShadow(const M3DXVector3& v, const M3DXVector3& n);
    // this = 2 * projection of v on n - v.
    void GetReflexion(const M3DXVector3& v, const M3DXVector3& n);

    // Component-wise integer division toward zero; d must not be 0.
    M3DXVector3 operator/(int d) const;
    M3DXVector3& operator/=(int d);

    // Component-wise wrapping arithmetic.
    M3DXVector3 operator+(const M3DXVector3& v) const {
        return M3DXVector3(FxWrapAdd(x, v.x), FxWrapAdd(y, v.y), FxWrapAdd(z, v.z));
    }
    M3DXVector3 operator-(const M3DXVector3& v) const {
        return M3DXVector3(FxWrapSub(x, v.x), FxWrapSub(y, v.y), FxWrapSub(z, v.z));
    }
    M3DXVector3 operator-() const { return M3DXVector3(FxWrapNeg(x), FxWrapNeg(y), FxWrapNeg(z)); }
    M3DXVector3 operator*(int k) const {
        return M3DXVector3(FxWrapMul(x, k), FxWrapMul(y, k), FxWrapMul(z, k));
    }
    M3DXVector3& operator+=(const M3DXVector3& v) { return *this = *this + v; }
    M3DXVector3& operator-=(const M3DXVector3& v) { return *this = *this - v; }
    M3DXVector3& operator*=(int k) { return *this = *this * k; }
    bool operator==(const M3DXVector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const M3DXVector3& v) const { return !(*this == v); }
};

struct M3DXVector4 {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;

    M3DXVector4() : x(0), y(0), z(0), w(0) {}
    M3DXVector4(int32_t ax, int32_t ay, int32_t az, int32_t aw) : x(ax), y(ay), z(az), w(aw) {}

    void QuaternionNormalize();
    // axis: 20.12 unit vector; angle: index of 65536 steps per turn.
    void BuildFromAxis(M3DXVector3* axis, int angle);
    // t from 0 to 1024 (t / 1024).
    void SlerpFast(const M3DXVector4& q1, const M3DXVector4& q2, int t);
    void Slerp(const M3DXVector4& q1, const M3DXVector4& q2, int t);
};

struct M3DXVector4f {
    float x;
    float y;
    float z;
    float w;

    M3DXVector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    M3DXVector4f(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    // Divides by the squared length (a unit quaternion is unchanged).
    void QuaternionNormalize();
    void BuildFromAxis(M3DXVector3f* axis, float radians);
    // t from 0 to 1024 (t / 1024).
    void SlerpFast(const M3DXVector4f& q1, const M3DXVector4f& q2, int t);
    void Slerp(const M3DXVector4f& q1, const M3DXVector4f& q2, int t);
};

static_assert(sizeof(M3DXVector3) == 12 && sizeof(M3DXVector4) == 16 && sizeof(M3DXVector4f) == 16,
              "vector types are plain 12- or 16-byte values");
static_assert(std::is_trivially_copyable<M3DXVector3>::value && std::is_trivially_copyable<M3DXVector3f>::value,
              "vector types are copied freely");
