// 16.16 fixed-point math matching the fixed-point GL ES 1.x entry points
// (glRotatex, glFrustumx, ...): the 4x4 matrix GLTmatrix, quaternions,
// vectors, the square root GLTSqrt and the quarter-wave sine table GLT_TSIN.
//
// 0x10000 = 1.0. The 16.16 product is the 64-bit product shifted right
// arithmetically by 16 and cut to 32 bits; the 16.16 reciprocal of d is
// 2^48 / d (64-bit, toward zero) shifted right by 16; sums of products wrap
// at 32 bits. Rotation setters take angle indexes of 4096 steps per turn.
#pragma once

#include <cstdint>

// Sine of the first quarter turn, 4096 steps per turn, scaled by 65536.
extern const int32_t GLT_TSIN[1025];

// Sine and cosine of an angle index (4096 steps per turn, low 12 bits count)
// through GLT_TSIN; cos a = sin(a + 1024).
int GLTSinIdx(int a);
int GLTCosIdx(int a);

// 16.16 product and reciprocal (d must not be 0).
inline int32_t GLTMul(int32_t a, int32_t b) {
    return (int32_t)(uint32_t)(uint64_t)(((int64_t)a * (int64_t)b) >> 16);
}
inline int32_t GLTInv(int32_t d) {
    return (int32_t)(uint32_t)(uint64_t)((((int64_t)1 << 48) / (int64_t)d) >> 16);
}

// 16.16 square root of a (read as unsigned); meaningful below 2^30.
int GLTSqrt(int a);

struct GLTvec3D {
    int32_t x;
    int32_t y;
    int32_t z;
};

struct GLTmatrix;

// 1.15 quaternion (32768 = 1.0).
struct GLTquat16 {
    int16_t x;
    int16_t y;
    int16_t z;
    int16_t w;
};

struct GLTquat {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;

    // Rotation into words 0-8 of m (three per column), words 9-11 = 0;
    // words 12-15 untouched.
    void Quat2Mat(GLTmatrix& m) const;
    // Normalised linear interpolation, t in 16.16 from 0 to 1.0.
    void SetInterpolFast(const GLTquat& q1, const GLTquat& q2, int t);
    void SetInterpolFast(const GLTquat16& q1, const GLTquat16& q2, int t);
};

// Four-vector used as a quaternion.
struct GLTvec4D : public GLTquat {};

// 16 int32 in OpenGL column-major order: entry (row r, column c) is
// m[4c + r]; m[12..14] the translation.
struct GLTmatrix {
    int32_t m[16];

    void SetIdentity();
    void SetRotateX(int a);
    void SetRotateY(int a);
    void SetRotateZ(int a);
    // this = this * rotation, full 4x4 products.
    void RotateX(int a);
    void RotateY(int a);
    void RotateZ(int a);
    // this = SetRotateX(a) * SetRotateY(b) * SetRotateZ(c).
    void SetRotate(int a, int b, int c);
    // Rotation by angle (16.16 degrees) about (x, y, z), as glRotatex.
    void SetRotate(int angle, int x, int y, int z);
    void SetFrustrum(int l, int r, int b, int t, int n, int f);
    void SetOrtho(int l, int r, int b, int t, int n, int f);
    void SetFromQuaternionAndPosition(const GLTvec4D& q, GLTvec3D& p);
    // this = a * b, full 4x4 16.16 product (this may be a or b).
    void SetProduct(const GLTmatrix& a, const GLTmatrix& b);
};
