// 16.16 fixed-point matrices and quaternions: bit-exact results.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/m3d/FixedMatrix.h"

namespace {

struct IntCase {
    const char* what;
    long long got;
    long long want;
};

#define CASE(expr, want) IntCase{#expr, (long long)(expr), (long long)(want)}

const int kOne = 0x10000;

GLTmatrix RotX(int a) {
    GLTmatrix m;
    m.SetRotateX(a);
    return m;
}

GLTmatrix AxisRotation(int angle, int x, int y, int z) {
    GLTmatrix m;
    m.SetRotate(angle, x, y, z);
    return m;
}

GLTmatrix Frustum(int l, int r, int b, int t, int n, int f) {
    GLTmatrix m;
    m.SetFrustrum(l, r, b, t, n, f);
    return m;
}

void ExpectSameMatrix(const GLTmatrix& a, const GLTmatrix& b) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "word " << i;
}

}  // namespace

// The documented edge values, one row each.
TEST(GLTMath, DocumentedEdgeValues) {
    const GLTmatrix rx = RotX(256);
    const GLTmatrix fr = Frustum(kOne, kOne, -kOne, kOne, kOne, 10 * kOne);
    GLTquat q1{3, -5, 7, 9}, q2{kOne, 0, 0, 0}, qi{1, 1, 1, 1};
    qi.SetInterpolFast(q1, q2, 0);

    const IntCase cases[] = {
        CASE(GLTSinIdx(1024), 65536),
        CASE(GLTSinIdx(2048), 0),
        CASE(GLTSinIdx(3072), -65536),
        CASE(GLTSinIdx(4095), -101),
        CASE(GLTSinIdx(4094), -201),
        CASE(GLTSinIdx(4096), GLTSinIdx(0)),
        CASE(GLT_TSIN[0], 0),
        CASE(GLT_TSIN[1], 101),
        CASE(GLT_TSIN[474], 43563),
        CASE(GLT_TSIN[512], 46341),
        CASE(GLT_TSIN[1020], 65535),
        CASE(GLT_TSIN[1021], 65535),
        CASE(GLT_TSIN[1022], 65536),
        CASE(GLT_TSIN[1024], 65536),
        CASE(rx.m[5], 60547),
        CASE(rx.m[10], 60547),
        CASE(rx.m[6], 25080),
        CASE(rx.m[9], -25080),
        CASE(fr.m[0], 0),
        CASE(fr.m[8], 0),
        CASE(GLTSqrt(0), 0),
        CASE(GLTSqrt(1), 256),
        CASE(GLTSqrt(0x10000), 0x10000),
        CASE(GLTSqrt(0x40000), 0x20000),
        CASE(GLTSqrt(0x20000), 92680),
        CASE(qi.x, 3), CASE(qi.y, -5), CASE(qi.z, 7), CASE(qi.w, 9),
    };
    for (const IntCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // 30 degrees about y is index 341.
    GLTmatrix ry;
    ry.SetRotateY(341);
    ExpectSameMatrix(AxisRotation(30 * kOne, 0, kOne, 0), ry);
    // An axis of length 1.0 or 0 is used as it is.
    ExpectSameMatrix(AxisRotation(30 * kOne, kOne, 0, 0), RotX(341));
    const GLTmatrix zeroAxis = AxisRotation(30 * kOne, 0, 0, 0);
    EXPECT_EQ(zeroAxis.m[0], GLTCosIdx(341));
    EXPECT_EQ(zeroAxis.m[1], 0);
    EXPECT_EQ(zeroAxis.m[15], kOne);
}

// Rounding of the 16.16 helpers and the square root's precision.
TEST(GLTMath, ProductRoundingAndSquareRoot) {
    const IntCase cases[] = {
        CASE(GLTMul(-1, 1), -1),                  // floors, unlike the 20.12 product
        CASE(GLTMul(kOne, -12345), -12345),
        CASE(GLTMul(0x7FFFFFFF, 2 * kOne), -2),   // cut to 32 bits
        CASE(GLTInv(0x20000), 0x8000),
        CASE(GLTInv(-kOne), -kOne),
        CASE(GLTInv(3 * kOne), 21845),
        CASE(GLTCosIdx(0), 65536),
        CASE(GLTCosIdx(-1024), 0),
        CASE(GLTSinIdx(-1), -101),
        CASE(GLTSinIdx(INT_MAX), -101),
    };
    for (const IntCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    for (int64_t a = 0; a < (1ll << 30); a += 9973) {
        const int r = GLTSqrt((int)a);
        const long long exact = (long long)std::floor(std::sqrt((double)a * 65536.0));
        ASSERT_TRUE(r == exact || r == exact - 1) << a << " -> " << r << " vs " << exact;
    }
}

TEST(GLTMath, RotationComposition) {
    // SetRotate(a, b, c) equals the identity rotated by X, then Y, then Z.
    GLTmatrix m;
    m.SetRotate(300, 1500, -77);
    GLTmatrix r;
    r.SetIdentity();
    r.RotateX(300);
    r.RotateY(1500);
    r.RotateZ(-77);
    ExpectSameMatrix(m, r);

    // Non-unit axis: normalised first; length 2.0 normalises exactly.
    GLTmatrix ry;
    ry.SetRotateY(341);
    ExpectSameMatrix(AxisRotation(30 * kOne, 0, 2 * kOne, 0), ry);

    // Negative angles floor to the index below.
    EXPECT_EQ(AxisRotation(-30 * kOne, 0, kOne, 0).m[8], GLTSinIdx(-342));

    // Columns of a rotation about a diagonal axis stay close to unit length.
    GLTmatrix d = AxisRotation(77 * kOne, kOne, kOne, kOne);
    for (int c = 0; c < 3; ++c) {
        int64_t s = 0;
        for (int row = 0; row < 3; ++row) s += (int64_t)d.m[4 * c + row] * d.m[4 * c + row];
        EXPECT_NEAR(std::sqrt((double)s), 65536.0, 64.0) << c;
    }
}

TEST(GLTMath, ProjectionMatrices) {
    // glFrustumx(-1, 1, -1, 1, 1, 10).
    GLTmatrix f = Frustum(-kOne, kOne, -kOne, kOne, kOne, 10 * kOne);
    EXPECT_EQ(f.m[0], kOne);
    EXPECT_EQ(f.m[5], kOne);
    EXPECT_EQ(f.m[8], 0);
    EXPECT_EQ(f.m[11], -kOne);
    EXPECT_EQ(f.m[15], 0);
    // inv(9.0) = 7281 (truncated), so -11/9 and -20/9 come out a little small.
    EXPECT_EQ(f.m[10], -80091);
    EXPECT_EQ(f.m[14], -145620);

    GLTmatrix o;
    o.SetOrtho(-kOne, 3 * kOne, -kOne, kOne, -kOne, kOne);
    EXPECT_EQ(o.m[0], kOne / 2);
    EXPECT_EQ(o.m[12], -kOne / 2);
    EXPECT_EQ(o.m[5], kOne);
    EXPECT_EQ(o.m[13], 0);
    EXPECT_EQ(o.m[10], -kOne);
    EXPECT_EQ(o.m[14], 0);
    EXPECT_EQ(o.m[15], kOne);
    GLTmatrix flat;
    flat.SetOrtho(kOne, kOne, 0, kOne, 0, kOne);
    EXPECT_EQ(flat.m[0], 0);
    EXPECT_EQ(flat.m[12], 0);
}

TEST(GLTMath, Quaternions) {
    // Identity quaternion: words 0, 4, 8 = 1.0 (three per column), 9-11 cleared,
    // 12-15 untouched.
    GLTmatrix m;
    for (int32_t& w : m.m) w = 77;
    GLTquat id{0, 0, 0, kOne};
    id.Quat2Mat(m);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.m[i], (i % 4 == 0 && i < 9) ? kOne : 0) << i;
    for (int i = 12; i < 16; ++i) EXPECT_EQ(m.m[i], 77) << i;

    GLTvec4D q;
    q.x = 0;
    q.y = 0;
    q.z = 0;
    q.w = kOne;
    GLTvec3D p{5, 6, 7};
    m.SetFromQuaternionAndPosition(q, p);
    EXPECT_EQ(m.m[12], 5);
    EXPECT_EQ(m.m[14], 7);
    EXPECT_EQ(m.m[15], 77);

    // Half way from the identity to a quarter turn about z, renormalised.
    const GLTquat quarter{0, 0, 46341, 46341};
    GLTquat h;
    h.SetInterpolFast(id, quarter, kOne / 2);
    EXPECT_EQ(h.x, 0);
    EXPECT_NEAR(h.z, 0.38268343 * kOne, 4);
    EXPECT_NEAR(h.w, 0.92387953 * kOne, 4);
    // The negated target takes the short way round to the same result.
    GLTquat hn;
    hn.SetInterpolFast(id, GLTquat{0, 0, -46341, -46341}, kOne / 2);
    EXPECT_EQ(hn.z, h.z);
    EXPECT_EQ(hn.w, h.w);
    GLTquat e;
    e.SetInterpolFast(id, quarter, kOne);
    EXPECT_EQ(e.z, 46341);

    // 1.15 inputs: the ends double the components.
    const GLTquat16 a16{0, 0, 0, 32767}, b16{0, 0, 23170, 23170};
    GLTquat r;
    r.SetInterpolFast(a16, b16, 0);
    EXPECT_EQ(r.w, 65534);
    r.SetInterpolFast(a16, b16, kOne);
    EXPECT_EQ(r.z, 46340);
    r.SetInterpolFast(a16, b16, kOne / 2);
    EXPECT_NEAR(r.z, 0.38268343 * kOne, 4);
    EXPECT_NEAR(r.w, 0.92387953 * kOne, 4);
    const GLTquat16 nb16{0, 0, -23170, -23170};
    GLTquat rn;
    rn.SetInterpolFast(a16, nb16, kOne / 2);
    EXPECT_EQ(rn.z, r.z);
    EXPECT_EQ(rn.w, r.w);
}
