// Float 4x4 matrix: GL storage, right-multiplication and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/m3d/M3DXMatrix.h"

namespace {

const float kHalfPi = 1.5707963f;

M3DXVector3f Apply(const M3DXMatrix& m, float x, float y, float z) {
    M3DXVector3f out;
    m.TransformVector(M3DXVector3f(x, y, z), out);
    return out;
}

void ExpectNear(const M3DXVector3f& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

void ExpectIdentity(const M3DXMatrix& m, float tol) {
    // The diagonal of a 4x4 matrix sits at entries 0, 5, 10 and 15, the multiples of 5. A
    // tolerance of 0 demands exact values.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f, tol) << "entry " << i;
}

}  // namespace

TEST(M3DXMatrix, DocumentedExamples) {
    M3DXMatrix m;
    m.DefRotateY(kHalfPi);
    // Pins the direction of rotation: a positive quarter turn about Y takes +X to -Z, and one
    // about Z takes +X to +Y.
    ExpectNear(Apply(m, 1, 0, 0), 0, 0, -1);
    m.DefRotateZ(kHalfPi);
    ExpectNear(Apply(m, 1, 0, 0), 0, 1, 0);

    // Translation times rotation: rotate first, then translate.
    M3DXMatrix rot;
    rot.DefRotateZ(kHalfPi);
    m.DefTranslate(10, 0, 0);
    m.Mult(&rot);
    ExpectNear(Apply(m, 1, 0, 0), 10, 1, 0);

    // In place equals out of place.
    M3DXMatrix t;
    M3DXVector3f axis(1, 2, 3);
    t.DefRotateAxis(&axis, 0.7f);
    M3DXVector3f in(0.3f, -1.7f, 2.9f), out, same = in;
    t.TransformVector(&in, &out);
    // Input and output are the same vector, so y and z must be computed from the old x, not from
    // the one just written.
    t.TransformVector(&same, &same);
    EXPECT_EQ(out.x, same.x);
    EXPECT_EQ(out.y, same.y);
    EXPECT_EQ(out.z, same.z);

    // 20.12 transform.
    M3DXMatrix id;
    id.LoadIdentity();
    M3DXVector3 fx(4096, 0, 0), fo;
    id.TransformVector(&fx, &fo);
    EXPECT_EQ(fo, M3DXVector3(4096, 0, 0));
    M3DXMatrix tr;
    tr.DefTranslate(1, 0, 0);
    tr.TransformVector(&fx, &fo);
    // The matrix stays in float units: a translation of 1.0 adds 4096, giving 4096 + 4096 = 8192.
    EXPECT_EQ(fo, M3DXVector3(8192, 0, 0));

    M3DXMatrix q;
    q.MatrixFromQuaternion(0, 0, 0, 1);
    ExpectIdentity(q, 0.0f);
    M3DXVector4f qi;
    M3DXMatrix_QuaternionFromMatrix(&id, &qi);
    EXPECT_EQ(qi.x, 0.0f);
    EXPECT_EQ(qi.y, 0.0f);
    EXPECT_EQ(qi.z, 0.0f);
    EXPECT_EQ(qi.w, 1.0f);

    // Eye on the target: Z has zero length and nothing is normalised.
    M3DXMatrix c;
    // Dividing by the zero length would fill the matrix with NaN. Leaving the axes as they are
    // gives zeros, in the translation too.
    c.CameraLookAtRH(M3DXVector3f(1, 2, 3), M3DXVector3f(1, 2, 3), M3DXVector3f(0, 5, 0));
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_EQ(c.m[i], 0.0f) << i;
    EXPECT_EQ(c.m15, 1.0f);
}

TEST(M3DXMatrix, ProductsAndAffineForm) {
    M3DXMatrix a, b, p;
    a.DefRotateX(0.3f);
    a.Translate(1, 2, 3);
    a.m3 = 5.0f;  // ignored: operands are taken as affine
    b.DefRotateY(-1.1f);
    b.Translate(-4, 0.5f, 7);
    p.GetProduct(&a, &b);
    // Mult works in place, so it runs on a copy and must match GetProduct to the last bit.
    M3DXMatrix m = a;
    m.Mult(&b);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.m[i], m.m[i]) << i;
    EXPECT_EQ(p.m3, 0.0f);
    EXPECT_EQ(p.m15, 1.0f);

    // Composition acts like applying b, then a.
    M3DXVector3f v(0.25f, -2, 1), vb, vab;
    b.TransformVector(&v, &vb);
    a.TransformVector(&vb, &vab);
    M3DXVector3f direct = Apply(p, v.x, v.y, v.z);
    EXPECT_NEAR(direct.x, vab.x, 1e-5f);
    EXPECT_NEAR(direct.y, vab.y, 1e-5f);
    EXPECT_NEAR(direct.z, vab.z, 1e-5f);

    // Translate composes on the right.
    M3DXMatrix t;
    t.DefRotateZ(kHalfPi);
    t.Translate(1, 0, 0);
    // The origin moves to (1, 0, 0) first and the quarter turn then takes it to (0, 1, 0).
    // Composing on the left would give (1, 0, 0).
    ExpectNear(Apply(t, 0, 0, 0), 0, 1, 0);

    // The translation is added after the three products: 2^24 + 0 - 2^24 + 1.
    M3DXMatrix s;
    s.LoadIdentity();
    s.m12 = 1.0f;
    s.m8 = -1.0f;
    // Floats have 24 significant bits, so 2^24 + 1 rounds back to 2^24. Adding the translation
    // before the other products would lose the 1 and give 0.
    M3DXVector3f big = Apply(s, 16777216.0f, 0, 16777216.0f);
    EXPECT_EQ(big.x, 1.0f);

    M3DXMatrix sc;
    sc.DefTranslate(1, 2, 3);
    // Scaling also composes on the right, so the point is doubled and the translation is not: 2 +
    // (1, 2, 3) = (3, 4, 5).
    sc.Scale(2.0f);
    ExpectNear(Apply(sc, 1, 1, 1), 3, 4, 5);

    M3DXMatrix tp;
    tp.DefTranslate(7, 8, 9);
    tp.Transpose();
    EXPECT_EQ(tp.m3, 7.0f);
    EXPECT_EQ(tp.m11, 9.0f);
    EXPECT_EQ(tp.m12, 0.0f);
    // Writes the translation in its transposed place and replaces what was there: m7 held 8 and
    // now reads 2.
    tp.Translate2(1, 2, 3);
    EXPECT_EQ(tp.m7, 2.0f);
}

TEST(M3DXMatrix, InverseAndQuaternionRoundTrip) {
    M3DXMatrix m, inv, prod;
    M3DXVector3f axis(1, 1, 0);
    m.DefRotateAxis(&axis, 0.9f);
    EXPECT_EQ(axis.x, 1.0f);  // the caller's axis is not normalised
    m.Translate(3, -2, 5);
    M3DXMatrix::Inverse(&m, &inv);
    prod.GetProduct(&m, &inv);
    ExpectIdentity(prod, 1e-5f);

    M3DXMatrix id, dst;
    id.LoadIdentity();
    // The destination starts with other values, so entries that Inverse failed to write would show
    // up.
    dst.DefTranslate(1, 1, 1);
    M3DXMatrix::Inverse(&id, &dst);
    ExpectIdentity(dst, 0.0f);

    // Singular: destination untouched.
    M3DXMatrix sing;
    // A y scale of 0 makes the determinant 0, so there is no inverse. The caller gets no new
    // matrix and must not expect one.
    sing.DefScale(M3DXVector3f(1, 0, 1));
    dst.DefTranslate(4, 5, 6);
    M3DXMatrix::Inverse(&sing, &dst);
    EXPECT_EQ(dst.m12, 4.0f);
    EXPECT_EQ(dst.m0, 1.0f);

    // Every branch of the matrix-to-quaternion conversion.
    const M3DXVector4f quats[] = {
        M3DXVector4f(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f),  // trace branch
        M3DXVector4f(1, 0, 0, 0),                                       // m0 largest
        M3DXVector4f(0, 1, 0, 0),                                       // m5 largest
        M3DXVector4f(0, 0, 1, 0),                                       // m10 largest
    };
    // The first quaternion has trace 4 * w * w - 1, about 1.13, and is solved from the trace. The
    // three half turns have trace -1, so the largest diagonal entry decides. q and -q describe the
    // same rotation, so the comparison also fixes the sign that comes back.
    for (const M3DXVector4f& q : quats) {
        M3DXMatrix r;
        r.MatrixFromQuaternion(q);
        M3DXVector4f back;
        M3DXMatrix_QuaternionFromMatrix(&r, &back);
        EXPECT_NEAR(back.x, q.x, 1e-5f);
        EXPECT_NEAR(back.y, q.y, 1e-5f);
        EXPECT_NEAR(back.z, q.z, 1e-5f);
        EXPECT_NEAR(back.w, q.w, 1e-5f);
    }
}

TEST(M3DXMatrix, ViewAndProjection) {
    // Camera at (0, 0, 5) looking at the origin: points move 5 units away.
    M3DXMatrix v;
    // The up vector has length 3, so the result is right only if the axes are normalised.
    v.CameraLookAtRH(M3DXVector3f(0, 0, 5), M3DXVector3f(0, 0, 0), M3DXVector3f(0, 3, 0));
    ExpectNear(Apply(v, 0, 0, 0), 0, 0, -5);
    ExpectNear(Apply(v, 1, 0, 0), 1, 0, -5);
    M3DXMatrix vl;
    vl.CameraLookAtLH(M3DXVector3f(0, 0, 5), M3DXVector3f(0, 0, 0), M3DXVector3f(0, 1, 0));
    // The left-handed view looks along +Z, so the same point lies at +5 instead of -5.
    ExpectNear(Apply(vl, 0, 0, 0), 0, 0, 5);

    // The object placement is the inverse of the camera matrix.
    M3DXMatrix o, prod;
    o.ObjectLookAtRH(M3DXVector3f(0, 0, 5), M3DXVector3f(0, 0, 0), M3DXVector3f(0, 1, 0));
    prod.GetProduct(&v, &o);
    ExpectIdentity(prod, 1e-6f);

    M3DXMatrix p;
    // With near 1 and far 3, m10 = 3 / (1 - 3) = -1.5 and m14 = 1 * 3 / (1 - 3) = -1.5. Depth runs
    // from 0 to 1: z = -1 gives 1.5 - 1.5 = 0, and z = -3 gives (4.5 - 1.5) / 3 = 1.
    p.PerspectiveFovRH(kHalfPi, 2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(p.m5, 1.0f, 1e-6f);
    EXPECT_NEAR(p.m0, 0.5f, 1e-6f);
    EXPECT_EQ(p.m10, -1.5f);
    EXPECT_EQ(p.m11, -1.0f);
    EXPECT_EQ(p.m14, -1.5f);
    EXPECT_EQ(p.m15, 0.0f);
    p.PerspectiveFovLH(kHalfPi, 2.0f, 1.0f, 3.0f);
    EXPECT_EQ(p.m10, 1.5f);
    // Here w is taken from +z instead of -z, which flips the signs of m10 and m11 and leaves m14
    // as it was.
    EXPECT_EQ(p.m11, 1.0f);
    EXPECT_EQ(p.m14, -1.5f);

    // Shadow on the ground plane y = 0 along a vertical light: y collapses.
    M3DXMatrix sh;
    M3DXVector3f light(0, 1, 0);
    M3DXVector4 plane(0, 1, 0, 0);
    sh.DefShadow(&light, &plane);
    M3DXVector3f s = Apply(sh, 2, 7, -3);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(s.x, 2.0f);
    // With m15 at 1 the projected point needs no division by w in this case.
    EXPECT_EQ(sh.m15, 1.0f);

    M3DXMatrix tt;
    M3DXVector2 pv(0, 0), tv(3, 4), sv(2, 2);
    tt.DefTextureTransform(0.0f, &pv, &tv, &sv);
    EXPECT_EQ(tt.m0, 2.0f);
    EXPECT_EQ(tt.m5, 2.0f);
    // A texture transform is a 3x3 matrix inside the 4x4, so its translation sits in the third
    // column, m8 and m9, and not in m12 and m13.
    EXPECT_EQ(tt.m8, 3.0f);
    EXPECT_EQ(tt.m9, 4.0f);
    EXPECT_EQ(tt.m10, 1.0f);
}
