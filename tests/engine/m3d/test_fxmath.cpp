// 20.12 scalars, vectors and quaternions: bit-exact results.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "tests/engine/m3d/AngleSamples.h"

namespace {

// Pins the fixed-point scalars, vectors, matrices and quaternions to exact integers, where 4096
// stands for 1.0 and 65536 index steps make a full turn. Small helpers run the in-place operations
// on a fresh value and return it, so that results can be listed in tables which CheckTable
// compares row by row. Where a table is not enough, a slower reference computes the expected
// value: the library's atan2 for angles and a plain float formula for normalizing. Tolerances
// appear mainly in the interpolated quaternions and float results; elsewhere a difference of one
// unit fails.
struct IntCase {
    const char* what;
    long long got;
    long long want;
};

// Uses a non-fatal check, so one run reports each wrong row, named by the expression's text.
void CheckTable(const IntCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << cases[i].what;
}

// Widening both sides to long long lets INT_MIN and INT_MAX rows sit beside small values without
// conversion.
#define CASE(expr, want) IntCase{#expr, (long long)(expr), (long long)(want)}

M3DXVector3 Normalized(int x, int y, int z) {
    M3DXVector3 v(x, y, z);
    v.Normalize();
    return v;
}

M3DXVector3 Clamped(int x, int y, int z) {
    M3DXVector3 v(x, y, z);
    v.ClampToFX10();
    return v;
}

M3DXVector4 QuatNormalized(int x, int y, int z, int w) {
    M3DXVector4 q(x, y, z, w);
    q.QuaternionNormalize();
    return q;
}

// The weight t runs from 0, which gives a, to 1024, which gives b.
M3DXVector4 Slerped(const M3DXVector4& a, const M3DXVector4& b, int t) {
    M3DXVector4 q;
    q.Slerp(a, b, t);
    return q;
}

}  // namespace

// The documented edge values of the fixed-point layer, one row each.
TEST(FxMath, DocumentedEdgeValues) {
    // The length is 5, so the components are 2457.6 and 3276.8, truncated to 2457 and 3276.
    const M3DXVector3 n345 = Normalized(3, 4, 0);
    const M3DXVector3 n000 = Normalized(0, 0, 0);
    // The limits are not symmetric: 5 ends at 4095 but -5 at -4096.
    const M3DXVector3 clampPos = Clamped(5, 0, 0);
    const M3DXVector3 clampNeg = Clamped(-5, 0, 0);
    // A zero quaternion has no direction and becomes the identity, with w = 4096.
    const M3DXVector4 q0 = QuatNormalized(0, 0, 0, 0);
    const M3DXVector4 qa(2048, 2048, 2048, 2048);
    // Negating all four components describes the same rotation, so blending qa with it at any
    // weight should stay at qa, with qa's sign.
    const M3DXVector4 qaNeg(-2048, -2048, -2048, -2048);
    const M3DXVector4 sSame = Slerped(qa, qa, 300);
    const M3DXVector4 sOpp = Slerped(qa, qaNeg, 700);
    M3DXVector3 mn, mx;
    M3DXVector3::MinMax(M3DXVector3(7, 1, 5), M3DXVector3(7, 2, 4), mn, mx);

    // The atan2 rows end one short of the round index because the float value of a full turn is
    // slightly above 2 pi: a quarter turn comes to 16383.9995 and truncates to 16383. The negative
    // quarter truncates to -16383, which wraps to 49153. Division by zero saturates by the sign of
    // the numerator, and 0 / 0 gives 0.
    const IntCase cases[] = {
        CASE(FX_SinIdx(16384), 4096),
        CASE(FX_SinIdx(32768), 0),
        CASE(FX_SinIdx(49152), -4096),
        CASE(FX_SinIdx(4096), 1567),
        CASE(FX_CosIdx(0), 4096),
        CASE(FX_CosIdx(8192), 2896),
        CASE(FX_Atan2Idx(0, 1), 0),
        CASE(FX_Atan2Idx(1, 0), 16383),
        CASE(FX_Atan2Idx(1, 1), 8191),
        CASE(FX_Atan2Idx(0, -1), 32767),
        CASE(FX_Atan2Idx(-1, 0), 49153),
        CASE(FX_Atan2Idx(-1, -1), 40961),
        CASE(FX_Atan2Idx(0, 0), 0),
        CASE(FX_MUL(4096, 4096), 4096),
        CASE(FX_MUL(-1, 1), 0),
        CASE(n345.x, 2457), CASE(n345.y, 3276), CASE(n345.z, 0),
        CASE(n000.x, 0), CASE(n000.y, 0), CASE(n000.z, 0),
        CASE(clampPos.x, 4095),
        CASE(clampNeg.x, -4096),
        CASE(q0.x, 0), CASE(q0.y, 0), CASE(q0.z, 0), CASE(q0.w, 4096),
        CASE(sSame.x, 2048), CASE(sSame.y, 2048), CASE(sSame.z, 2048), CASE(sSame.w, 2048),
        CASE(sOpp.x, 2048), CASE(sOpp.y, 2048), CASE(sOpp.z, 2048), CASE(sOpp.w, 2048),
        // Equal components: b's value in min, a's in max (z differs the other way).
        CASE(mn.x, 7), CASE(mx.x, 7), CASE(mn.y, 1), CASE(mx.y, 2), CASE(mn.z, 4), CASE(mx.z, 5),
        CASE(FX_Inv(0), INT_MAX),
        CASE(FX_Div(4096, 0), INT_MAX),
        CASE(FX_Div(-4096, 0), INT_MIN),
        CASE(FX_Div(0, 0), 0),
        CASE(FX_Sqrt(-1), 0),
    };
    CheckTable(cases, sizeof(cases) / sizeof(cases[0]));
}

// Truncation toward zero, saturation and NaN handling of the float-based scalars.
// The angle index as it was first written: the library's double-precision
// atan2 scaled by the single-precision turn, truncated toward zero.
int Atan2IdxWithLibrary(int y, int x) {
    if (x == 0 && y == 0) return 0;
    // The operands are rounded to float before the double-precision call, so large integers lose
    // the same low bits as in the fixed-point function.
    double ang = atan2((double)(float)y, (double)(float)x);
    double idx = ang * 65536.0 / 6.2831854820251465;
    // Truncation comes before the mask, so negative angles move toward zero and then wrap: -16383
    // becomes 49153.
    return (int)((uint32_t)FxTruncate(idx) & 0xFFFFu);
}

// The table-and-series angle gives the library's index for every point of
// the whole turn (rays a quarter step apart at lengths up to 2^30, small and
// random points, extremes), and its angle stays within its stated error.
TEST(FxMath, Atan2IndexAgreesWithTheLibraryOverTheWholeTurn) {
    int differences = 0;
    double worst = 0.0;
    std::ostringstream listed;
    for (const angle_samples::Point& p : angle_samples::Make()) {
        const int got = FX_Atan2Idx(p.a, p.b), want = Atan2IdxWithLibrary(p.a, p.b);
        // The counter rises for each mismatch, but only the first 20 are listed, which keeps the
        // message readable if much of the turn is off.
        if (got != want && ++differences <= 20)
            listed << " (" << p.a << "," << p.b << "): " << got << " vs " << want;
        const double fy = (float)p.a, fx = (float)p.b;
        // The origin has no angle to measure an error against, so it is left out here and checked
        // separately below.
        if (fy != 0.0 || fx != 0.0) worst = std::max(worst, std::fabs(FX_Atan2Fast(fy, fx) - std::atan2(fy, fx)));
    }
    EXPECT_EQ(0, differences) << listed.str();
    EXPECT_LE(worst, kFxAtan2MaxError);
    EXPECT_EQ(0.0, FX_Atan2Fast(0.0, 0.0));
}

TEST(FxMath, ScalarTruncationAndSaturation) {
    // Converting an out-of-range or NaN float to int is undefined in C++, so FxTruncate has to
    // settle those cases itself: NaN gives 0 and the rest saturate. FX_Inv(3) shows the plain
    // path: 4096 * 4096 / 3 = 5592405.33, truncated to 5592405.
    const IntCase cases[] = {
        CASE(FX_MUL(-4096, 6144), -6144),
        CASE(FX_MUL(3, -2048), -1),                 // -1.5 truncates to -1, not -2
        CASE(FX_MUL(INT_MAX, INT_MAX), INT_MAX),
        CASE(FX_MUL(INT_MIN, INT_MAX), INT_MIN),
        CASE(FX_MUL(INT_MIN, INT_MIN), INT_MAX),
        CASE(FX_MUL(16777217, 4096), 16777216),     // operand rounded to float first
        CASE(FX_Div(-1, 8192), 0),                  // -0.5 truncates to 0
        CASE(FX_Div(-12288, 8192), -6144),
        CASE(FX_Div(INT_MAX, 1), INT_MAX),
        CASE(FX_Div(INT_MIN, 1), INT_MIN),
        CASE(FX_Inv(-8192), -2048),
        CASE(FX_Inv(3), 5592405),
        CASE(FX_Inv(1), 16777216),
        CASE(FX_Sqrt(4096), 4096),
        CASE(FX_Sqrt(16384), 8192),
        CASE(FX_Sqrt(8192), 5792),
        CASE(FX_Sqrt(0), 0),
        CASE(FxTruncate(std::numeric_limits<float>::quiet_NaN()), 0),
        CASE(FxTruncate(std::numeric_limits<double>::quiet_NaN()), 0),
        CASE(FxTruncate(-std::numeric_limits<float>::infinity()), INT_MIN),
        CASE(FxTruncate(2147483648.0f), INT_MAX),
        CASE(FxTruncate(-2147483648.0f), INT_MIN),
        CASE(FxTruncate(-2147483648.9), INT_MIN),
        CASE(FxTruncate(2147483647.9), INT_MAX),
        CASE(FxTruncate(-0.99f), 0),
        CASE(M3DXSinIdx(16384 + 65536), 4096),
        CASE(M3DXCosIdx(-65536), 4096),
        CASE(FX_SinIdx(-16384), -4096),
    };
    CheckTable(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(FxMath, SineAndCosineStayInRange) {
    // The range runs past a full turn of 65536 on both sides, so negative and wrapped indices are
    // covered as well.
    for (int a = -70000; a <= 70000; ++a) {
        int s = FX_SinIdx(a), c = FX_CosIdx(a);
        ASSERT_GE(s, -4096) << a;
        ASSERT_LE(s, 4096) << a;
        ASSERT_GE(c, -4096) << a;
        ASSERT_LE(c, 4096) << a;
    }
}

TEST(FxMath, VectorFunctions) {
    VecFx32 ex{4096, 0, 0}, ey{0, 4096, 0}, out{0, 0, 0};
    // Products are scaled back by 4096, so two unit axes give a unit axis: 4096 * 4096 / 4096 =
    // 4096.
    VEC_CrossProduct(&ex, &ey, &out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.z, 4096);

    // -1/4096 truncates toward zero.
    VecFx32 a{1, 0, 0}, b{0, -1, 0};
    VEC_CrossProduct(&a, &b, &out);
    EXPECT_EQ(out.z, 0);

    // Sum order y, x, then z in single precision: 2^36 + 4096 rounds to 2^36
    // before -2^36 cancels it, so the exact answer 1 is not reached.
    VecFx32 p{64, 262144, 262144}, q{64, 262144, -262144};
    EXPECT_EQ(VEC_DotProduct(&p, &q), 0);
    // Components are rounded to float before multiplying.
    VecFx32 big{16777217, 0, 0};
    EXPECT_EQ(VEC_DotProduct(&big, &ex), 16777216);

    VecFx32 v{3, 4, 0};
    EXPECT_EQ(VEC_Mag(&v), 5);
    VecFx32 zero{0, 0, 0}, untouched{11, 22, 33};
    // A zero vector leaves the output untouched, so a caller who needs a defined result must set
    // it beforehand.
    VEC_Normalize(&zero, &untouched);
    EXPECT_EQ(untouched.x, 11);
    EXPECT_EQ(untouched.z, 33);
    // With input and output the same, the length must be taken before the first component is
    // overwritten.
    VEC_Normalize(&v, &v);  // in place
    EXPECT_EQ(v.x, 2457);
    EXPECT_EQ(v.y, 3276);

    VecFx16 h{-3, 4, 0}, hout{7, 7, 7};
    EXPECT_EQ(VEC_Fx16Mag(&h), 5);
    VEC_Fx16Normalize(&h, &hout);
    EXPECT_EQ(hout.x, -2457);
    EXPECT_EQ(hout.y, 3276);
    EXPECT_EQ(hout.z, 0);
    VecFx16 h0{0, 0, 0};
    // The output still holds the previous result, which shows that the zero vector wrote nothing.
    VEC_Fx16Normalize(&h0, &hout);
    EXPECT_EQ(hout.x, -2457);

    // Wrapping products, arithmetic shift (floor), translation added last.
    MtxFx43 m43 = {{1, 0, 0, 0, 4096, 0, 0, 0, 4096, 10, 20, 30}};
    VecFx32 w{-1, 5, 4096};
    // For x, -1 * 1 shifted right by 12 floors to -1, and adding 10 gives 9; truncation toward
    // zero would give 10.
    MTX_MultVec43(&w, &m43, &out);
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(out.y, 25);
    EXPECT_EQ(out.z, 4126);
    // The same transform with four values to a row, so the translation moves to elements 12 to 14
    // and the result must match the 4x3 case.
    MtxFx44 m44 = {{1, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 4096, 0, 10, 20, 30, 4096}};
    MTX_MultVec44(&w, &m44, &out);
    EXPECT_EQ(out.x, 9);
    EXPECT_EQ(out.y, 25);
    EXPECT_EQ(out.z, 4126);
    EXPECT_EQ(MTX_Inverse43(&m43, &m43), 0);
    EXPECT_EQ(MTX_Inverse44(&m44, &m44), 0);
}

TEST(FxMath, LookAtMatrix) {
    VecFx32 eye{0, 0, 4096}, up{0, 4096, 0}, target{0, 0, 0};
    M3DXMatrix m;
    // The eye looks down -z with y up, so the rotation part is the identity scaled by 4096, and
    // the eye's distance appears as -4096 in m14. The corner m15 stays at 1, not 4096.
    MTX_LookAt(&eye, &up, &target, &m);
    EXPECT_EQ(m.m0, 4096.0f);
    EXPECT_EQ(m.m5, 4096.0f);
    EXPECT_EQ(m.m10, 4096.0f);
    EXPECT_EQ(m.m4, 0.0f);
    EXPECT_EQ(m.m12, 0.0f);
    EXPECT_EQ(m.m13, 0.0f);
    EXPECT_EQ(m.m14, -4096.0f);
    EXPECT_EQ(m.m15, 1.0f);
}

TEST(FxMath, MemoryFills) {
    unsigned char buf[8];
    // The size counts bytes, and each byte receives the low half of the value, so the buffer reads
    // 0x34 throughout and not 0x34, 0x12 in turn.
    MI_CpuFill16(buf, 0x1234, sizeof(buf));
    for (unsigned char c : buf) EXPECT_EQ(c, 0x34);
    MI_CpuFill8(buf, 0xAB, 4);
    EXPECT_EQ(buf[3], 0xAB);
    EXPECT_EQ(buf[4], 0x34);
    // The count is in bytes here too: 2 clears buf[0] and buf[1] and leaves buf[2] alone.
    MI_CpuClear32(buf, 2);
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(buf[2], 0xAB);
}

TEST(M3DXVector3, ConversionsAndIntegerRules) {
    M3DXVector3 v;
    // Floats are scaled by 4096 and truncated: 1.5 becomes 6144, -0.04 becomes 0, and 1e10
    // saturates.
    v = M3DXVector3f(1.5f, -0.00001f, 1e10f);
    EXPECT_EQ(v, M3DXVector3(6144, 0, INT_MAX));
    v = M3DXVector3f(std::nanf(""), -1e10f, -0.75f);
    EXPECT_EQ(v, M3DXVector3(0, INT_MIN, -3072));

    EXPECT_EQ(M3DXVector3(-7, 7, -1) / 2, M3DXVector3(-3, 3, 0));
    M3DXVector3 d(INT_MIN, 9, -9);
    // INT_MIN / -1 does not fit in an int and is undefined in plain C++; the operator must wrap it
    // back to INT_MIN.
    d /= -1;
    EXPECT_EQ(d, M3DXVector3(INT_MIN, -9, 9));

    EXPECT_EQ(M3DXVector3(65536, 0, 0).Length2(), 0);  // wraps at 32 bits
    EXPECT_EQ(M3DXVector3(3, 4, 12).Length2(), 169);
    EXPECT_EQ(M3DXVector3(3, 4, 12).Length(), 13);
    // y*y + x*x first, then z*z: 2^48 + 1 rounds away before z is added.
    EXPECT_EQ(M3DXVector3(1, 16777216, 0).Length2f(), 281474976710656.0f);

    M3DXVector2 v2(3, 4);
    v2.Normalize();
    EXPECT_EQ(v2.x, 2457);
    EXPECT_EQ(v2.y, 3276);

    M3DXVector3f m;
    // One metre is 2560 fixed units, so -1280 becomes -0.5.
    m.fromFixedMeters(M3DXVector3(2560, -1280, 0));
    EXPECT_EQ(m.x, 1.0f);
    EXPECT_EQ(m.y, -0.5f);
    EXPECT_EQ(m.z, 0.0f);
}

TEST(M3DXVector3, ProjectionShadowReflexion) {
    M3DXVector3 p;
    // The direction is first normalized to (2457, 3276, 0). The dot product 100 * 2457 / 4096
    // truncates to 59, and (59 * 2457 + 2047) >> 12 gives 35, with 47 for y in the same way.
    p.GetProjection(M3DXVector3(100, 0, 0), M3DXVector3(3, 4, 0));
    EXPECT_EQ(p, M3DXVector3(35, 47, 0));
    M3DXVector3 s;
    // The shadow is what the projection leaves over: 100 - 35 = 65 and 0 - 47 = -47.
    s.GetShadow(M3DXVector3(100, 0, 0), M3DXVector3(3, 4, 0));
    EXPECT_EQ(s, M3DXVector3(65, -47, 0));
    M3DXVector3 r;
    // Twice the projection minus the vector: 70 - 100 = -30 and 94 - 0 = 94.
    r.GetReflexion(M3DXVector3(100, 0, 0), M3DXVector3(3, 4, 0));
    EXPECT_EQ(r, M3DXVector3(-30, 94, 0));

    // (c*d + 2047) >> 12 floors: -999.5 becomes -1000.
    p.GetProjection(M3DXVector3(-1000, 500, 0), M3DXVector3(8192, 0, 0));
    EXPECT_EQ(p, M3DXVector3(-1000, 0, 0));
    // The positive counterpart, 1000.5, floors to 1000, so both signs come back with their full
    // magnitude.
    p.GetProjection(M3DXVector3(1000, 500, 0), M3DXVector3(8192, 0, 0));
    EXPECT_EQ(p, M3DXVector3(1000, 0, 0));

    M3DXVector3 rot;
    // Yaw is measured from +z toward +x, so +x is a quarter turn, one short after truncation.
    rot.GetRotationFromDirection(M3DXVector3(4096, 0, 0));
    EXPECT_EQ(rot, M3DXVector3(0, 16383, 0));
    rot.GetRotationFromDirection(M3DXVector3(0, 4096, 0));
    EXPECT_EQ(rot, M3DXVector3(16383, 0, 0));
    // Pitch is the height against the horizontal distance: an eighth turn down truncates to -8191
    // and wraps to 57345.
    rot.GetRotationFromDirection(M3DXVector3(0, -4096, 4096));
    EXPECT_EQ(rot, M3DXVector3(57345, 0, 0));
}

TEST(M3DXVector4, FixedQuaternions) {
    M3DXVector4 q = QuatNormalized(0, 0, 0, 8192);
    EXPECT_EQ(q.w, 4096);
    EXPECT_EQ(q.x, 0);

    M3DXVector3 axis(0, 4096, 0);
    q.BuildFromAxis(&axis, 32768);  // half turn about y
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 4096);
    EXPECT_EQ(q.z, 0);
    EXPECT_EQ(q.w, 0);
    // The opposite half turn is the same rotation, but the sign of the axis part is kept and not
    // normalized away.
    q.BuildFromAxis(&axis, -32768);
    EXPECT_EQ(q.y, -4096);

    // SlerpFast keeps equal components untouched and blends the others.
    M3DXVector4 f;
    // A weight of 256 out of 1024 takes a quarter of the second operand: 4096 * 3/4 = 3072 and
    // 4096 / 4 = 1024.
    f.SlerpFast(M3DXVector4(4096, 5, 0, 100), M3DXVector4(0, 5, 4096, 100), 256);
    EXPECT_EQ(f.x, 3072);
    EXPECT_EQ(f.y, 5);
    EXPECT_EQ(f.z, 1024);
    EXPECT_EQ(f.w, 100);

    // Identity to a quarter turn about z: half way is an eighth turn.
    const M3DXVector4 id(0, 0, 0, 4096), quarter(0, 0, 2896, 2896);
    // The expected values are 4096 times the sine and cosine of 22.5 degrees, half of the
    // rotation's half angle.
    M3DXVector4 h = Slerped(id, quarter, 512);
    EXPECT_EQ(h.x, 0);
    EXPECT_NEAR(h.z, 1567, 8);
    EXPECT_NEAR(h.w, 3784, 8);
    // Ends of the range.
    M3DXVector4 e0 = Slerped(id, quarter, 0);
    EXPECT_NEAR(e0.w, 4096, 2);
    EXPECT_NEAR(e0.z, 0, 2);
    M3DXVector4 e1 = Slerped(id, quarter, 1024);
    EXPECT_NEAR(e1.z, 2896, 2);
    EXPECT_NEAR(e1.w, 2896, 2);
    // Shortest path: the negated target gives the same result.
    M3DXVector4 hn = Slerped(id, M3DXVector4(0, 0, -2896, -2896), 512);
    EXPECT_EQ(hn.z, h.z);
    EXPECT_EQ(hn.w, h.w);
}

TEST(M3DXVector4f, FloatQuaternions) {
    M3DXVector4f q(0.0f, 0.0f, 0.0f, 2.0f);
    q.QuaternionNormalize();  // divides by the squared length
    // 2 / 4 = 0.5, so the result has unit length only if the input already had it.
    EXPECT_EQ(q.w, 0.5f);
    M3DXVector4f z(0.0f, 0.0f, 0.0f, 0.0f);
    z.QuaternionNormalize();
    EXPECT_EQ(z.w, 1.0f);
    EXPECT_EQ(z.x, 0.0f);

    M3DXVector3f axis(0.0f, 0.0f, 1.0f);
    M3DXVector4f r;
    r.BuildFromAxis(&axis, 3.14159265f);
    // The float version takes its angle in radians, not in index steps.
    EXPECT_FLOAT_EQ(r.z, 1.0f);
    EXPECT_NEAR(r.w, 0.0f, 1e-6f);

    M3DXVector4f f;
    f.SlerpFast(M3DXVector4f(1.0f, 0.0f, 0.3f, 0.0f), M3DXVector4f(0.0f, 1.0f, 0.3f, 0.0f), 256);
    EXPECT_EQ(f.x, 0.75f);
    EXPECT_EQ(f.y, 0.25f);
    // Exact equality holds because equal components are copied; blending 0.3 with itself could
    // round differently.
    EXPECT_EQ(f.z, 0.3f);

    const M3DXVector4f id(0, 0, 0, 1), quarter(0, 0, 0.70710678f, 0.70710678f);
    M3DXVector4f s;
    s.Slerp(id, quarter, 512);
    EXPECT_NEAR(s.z, 0.38268343f, 1e-6f);
    EXPECT_NEAR(s.w, 0.92387953f, 1e-6f);
    s.Slerp(id, M3DXVector4f(0, 0, -0.70710678f, -0.70710678f), 1024);
    EXPECT_NEAR(s.z, 0.70710678f, 1e-6f);
    s.Slerp(id, id, 700);  // coinciding: linear weights
    EXPECT_FLOAT_EQ(s.w, 1.0f);

    M3DXVector3f v(3.0f, 4.0f, 0.0f);
    EXPECT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    // A length of 1e-8 counts as zero, so the vector is left as it was.
    M3DXVector3f tiny(1e-8f, 0.0f, 0.0f);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 1e-8f);
}

// A unit vector's components are each x * 4096 / |v| in single precision,
// truncated: the same numbers for every kind of vector, in place or not,
// from axis directions to components at the ends of the int range.
TEST(FxVector, NormalizeGivesEachComponentsOwnTruncatedQuotient) {
    auto reference = [](const VecFx32& in, VecFx32 out) {
        float x = (float)in.x, y = (float)in.y, z = (float)in.z;
        // The order y, x, z is part of the expected result, since single-precision sums depend on
        // it.
        float s = y * y;
        s = s + x * x;
        s = s + z * z;
        const float len = sqrtf(s);
        // Integer components give a length of 0 or at least 1, so this catches only the zero
        // vector, whose output stays unchanged.
        if (len - 1e-7f < 0.0f) return out;
        // Each component is multiplied and then divided on its own; a shared factor of 4096 / len
        // would round differently and could shift a truncated result by one.
        out.x = FxTruncate(x * 4096.0f / len);
        out.y = FxTruncate(y * 4096.0f / len);
        out.z = FxTruncate(z * 4096.0f / len);
        return out;
    };
    std::vector<VecFx32> cases = {
        {0, 0, 0},          {1, 0, 0},          {0, -1, 0},        {0, 0, 7},
        {3, 4, 0},          {-3, -4, 12},       {1, 1, 1},         {INT_MAX, 0, 0},
        {INT_MIN, 0, 0},    {INT_MIN, INT_MIN, INT_MIN},           {INT_MAX, INT_MIN, 1},
        {16777217, 1, -1},  {4096, 4096, 0},    {-92160, 0, 50432}, {135168, 0, -86016},
    };
    // Pitch-sized and tiny vectors of every direction, from a fixed sequence.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        // Shifting by 0 to 30 bits spreads the magnitudes from the full int range down to one or
        // two units.
        const int shift = (int)(next() % 31);
        const int x = (int32_t)next() >> shift, y = (i % 3 == 0) ? 0 : (int32_t)next() >> shift;
        cases.push_back({x, y, (int32_t)next() >> shift});
    }
    for (const VecFx32& v : cases) {
        // Recognizable starting values reveal whether a zero vector's output was written.
        const VecFx32 before{-5, 6, -7};
        const VecFx32 want = reference(v, before);
        VecFx32 got = before;
        VEC_Normalize(&v, &got);
        VecFx32 inPlace = v;
        VEC_Normalize(&inPlace, &inPlace);
        // In place, the untouched output is the input itself, so v also serves as the fallback.
        const VecFx32 wantInPlace = reference(v, v);
        ASSERT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
            << v.x << "," << v.y << "," << v.z << " gives " << got.x << "," << got.y << "," << got.z;
        ASSERT_TRUE(inPlace.x == wantInPlace.x && inPlace.y == wantInPlace.y && inPlace.z == wantInPlace.z)
            << v.x << "," << v.y << "," << v.z;
    }
}
