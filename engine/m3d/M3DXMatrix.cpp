/*
 * Builds, combines and applies the column-major 4x4 float matrices that place objects and cameras
 * and project them. The setters, look-at builders and perspective builders overwrite the matrix,
 * while Scale and the axis rotations fill a temporary through a setter and multiply it on the
 * right through Mult. That product treats both operands as affine and rewrites the bottom row, so
 * a projection or shadow matrix does not pass through it unchanged. Inverse works on the full 4x4
 * instead, and the quaternion extraction reverses MatrixFromQuaternion for a pure rotation, up to
 * the sign of the quaternion.
 */
#include "engine/m3d/M3DXMatrix.h"

#include <cmath>
#include <cstring>

namespace {

// Element (row r, column c) of a column-major matrix.
inline float At(const float* m, int r, int c) { return m[4 * c + r]; }

// out = a * b with both taken as affine (bottom row 0, 0, 0, 1). The column-1
// product comes first in every sum; the translation term is added last.
void AffineProduct(const float* a, const float* b, float* out) {
    // The result is collected in r and copied out at the end because Mult passes its own m as both
    // a and out; writing straight to out would change elements that later sums still read.
    float r[16];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float s = At(a, row, 1) * At(b, 1, col);
            s = s + At(a, row, 0) * At(b, 0, col);
            s = s + At(a, row, 2) * At(b, 2, col);
            r[4 * col + row] = s;
        }
        float t = At(a, row, 1) * At(b, 1, 3);
        t = t + At(a, row, 0) * At(b, 0, 3);
        t = t + At(a, row, 2) * At(b, 2, 3);
        r[12 + row] = t + At(a, row, 3);
    }
    // The bottom row is written as constants, not computed, so whatever the operands hold in m3,
    // m7, m11 and m15 is dropped. A perspective matrix would lose its m11 here.
    r[3] = 0.0f;
    r[7] = 0.0f;
    r[11] = 0.0f;
    r[15] = 1.0f;
    memcpy(out, r, sizeof(r));
}

// Normalises v in place unless it is all zero or shorter than 1e-7.
inline void NormalizeFloat(M3DXVector3f& v) { v.Normalize(); }

// a x b
inline M3DXVector3f Cross(const M3DXVector3f& a, const M3DXVector3f& b) {
    // The operand order fixes the handedness of the look-at axes: Y x Z gives X, as (0, 1, 0) x
    // (0, 0, 1) = (1, 0, 0).
    return M3DXVector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// a.y*b.y + a.x*b.x + a.z*b.z in that order.
inline float DotYXZ(const M3DXVector3f& a, const M3DXVector3f& b) {
    float s = a.y * b.y;
    s = s + a.x * b.x;
    return s + a.z * b.z;
}

}  // namespace

M3DXMatrix::M3DXMatrix() {
    for (float& v : m) v = 0.0f;
}

M3DXMatrix::~M3DXMatrix() {}

// ---------------------------------------------------------------------------
// Setters

void M3DXMatrix::LoadIdentity() {
    // Indices 0, 5, 10 and 15 are the diagonal, the multiples of 5 in a 4x4 array.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void M3DXMatrix::DefScale(const M3DXVector3f* s) {
    LoadIdentity();
    m0 = s->x;
    m5 = s->y;
    m10 = s->z;
}

void M3DXMatrix::DefScale(float s) {
    LoadIdentity();
    m0 = s;
    m5 = s;
    m10 = s;
}

void M3DXMatrix::DefTranslate(float x, float y, float z) {
    LoadIdentity();
    m12 = x;
    m13 = y;
    m14 = z;
}

// Column 1 becomes (0, c, s), the image of the Y axis, so a quarter turn takes +Y to +Z.
void M3DXMatrix::DefRotateX(float a) {
    float s = sinf(a), c = cosf(a);
    LoadIdentity();
    m5 = c;
    m6 = s;
    m9 = -s;
    m10 = c;
}

// The sine signs are the reverse of the X and Z cases in index order: column 2 becomes (s, 0, c),
// so a quarter turn takes +Z to +X.
void M3DXMatrix::DefRotateY(float a) {
    float s = sinf(a), c = cosf(a);
    LoadIdentity();
    m0 = c;
    m2 = -s;
    m8 = s;
    m10 = c;
}

// Column 0 becomes (c, s, 0), so a quarter turn takes +X to +Y.
void M3DXMatrix::DefRotateZ(float a) {
    float s = sinf(a), c = cosf(a);
    LoadIdentity();
    m0 = c;
    m1 = s;
    m4 = -s;
    m5 = c;
}

// Rotation by a about an arbitrary axis. The axis is normalised in local copies, so the caller's
// vector is not changed. It must not be zero: with x = y = z = 0 the whole upper 3x3 comes out as
// 0.
void M3DXMatrix::DefRotateAxis(M3DXVector3f* axis, float a) {
    float x = axis->x, y = axis->y, z = axis->z;
    if (x != 0.0f || y != 0.0f || z != 0.0f) {
        float len = sqrtf(x * x + y * y + z * z);
        if (!(len - 1e-7f < 0.0f)) {
            x = x / len;
            y = y / len;
            z = z / len;
        }
    }
    float s = sinf(a), c = cosf(a);
    float u = 1.0f - c;
    float xx = x * x, yy = y * y, zz = z * z;
    float xy = x * y, yz = y * z, zx = z * x;
    // For a unit axis yy + zz equals 1 - xx, so this is the usual c + xx * (1 - c). The shortcut
    // depends on the normalisation above.
    m0 = xx + (yy + zz) * c;
    m5 = yy + (xx + zz) * c;
    m10 = zz + (xx + yy) * c;
    m1 = xy * u + s * z;
    m4 = xy * u - s * z;
    m6 = yz * u + s * x;
    m9 = yz * u - s * x;
    m2 = zx * u - s * y;
    m8 = zx * u + s * y;
    m3 = m7 = m11 = 0.0f;
    m12 = m13 = m14 = 0.0f;
    m15 = 1.0f;
}

// Expects a unit quaternion; nothing here normalises it, and another length would bring scale into
// the result. For example (0, 0, 1, 0), a half turn about Z, gives m0 = m5 = -1 and m10 = 1.
void M3DXMatrix::MatrixFromQuaternion(float x, float y, float z, float w) {
    m0 = 1.0f - 2.0f * (y * y + z * z);
    m5 = 1.0f - 2.0f * (x * x + z * z);
    m10 = 1.0f - 2.0f * (x * x + y * y);
    m1 = 2.0f * (x * y + w * z);
    m4 = 2.0f * (x * y - w * z);
    m2 = 2.0f * (x * z - w * y);
    m8 = 2.0f * (x * z + w * y);
    m6 = 2.0f * (y * z + w * x);
    m9 = 2.0f * (y * z - w * x);
    m3 = m7 = m11 = 0.0f;
    m12 = m13 = m14 = 0.0f;
    m15 = 1.0f;
}

void M3DXMatrix::MatrixFromQuaternion2(float x, float y, float z, float w) {
    m0 = 1.0f - 2.0f * (y * y + z * z);
    m5 = 1.0f - 2.0f * (x * x + z * z);
    m10 = 1.0f - 2.0f * (x * x + y * y);
    m1 = 2.0f * (x * y - z * w);
    m4 = 2.0f * (x * y + z * w);
    m2 = m8 = 2.0f * (y * w + x * z);
    m6 = m9 = 2.0f * (y * z - x * w);
    m3 = m7 = m11 = 0.0f;
    m12 = m13 = m14 = 0.0f;
    m15 = 1.0f;
}

// The camera looks along -Z and w' becomes -z through m11. Depth after the divide runs from 0 at z
// = -zn to 1 at z = -zf, not from -1 as with gluPerspective. zn and zf must differ and aspect must
// not be 0. A fovy of 90 degrees gives y = 1.
void M3DXMatrix::PerspectiveFovRH(float fovy, float aspect, float zn, float zf) {
    float y = (float)(1.0 / tan((double)(fovy * 0.5f)));
    for (float& v : m) v = 0.0f;
    m0 = (1.0f / aspect) * y;
    m5 = y;
    m10 = zf / (zn - zf);
    m11 = -1.0f;
    m14 = zn * zf / (zn - zf);
}

// Mirror of the right-handed form: the camera looks along +Z, w' is z itself, and depth runs from
// 0 at z = zn to 1 at z = zf.
void M3DXMatrix::PerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
    float y = (float)(1.0 / tan((double)(fovy * 0.5f)));
    for (float& v : m) v = 0.0f;
    m0 = (1.0f / aspect) * y;
    m5 = y;
    m10 = zf / (zf - zn);
    m11 = 1.0f;
    m14 = -(zn * zf) / (zf - zn);
}

// View matrix from the eye and an already normalised Z axis.
static void CameraLookAt(M3DXMatrix& mat, const M3DXVector3f& eye, M3DXVector3f zAxis, M3DXVector3f up) {
    NormalizeFloat(zAxis);
    // up must not be parallel to the Z axis, or this cross product is zero, normalising leaves it
    // zero, and the X and Y rows of the view vanish.
    M3DXVector3f xAxis = Cross(up, zAxis);
    NormalizeFloat(xAxis);
    M3DXVector3f yAxis = Cross(zAxis, xAxis);
    NormalizeFloat(yAxis);
    mat.LoadIdentity();
    // The axes go into the rows, the transpose of what ObjectLookAt stores, because a view matrix
    // is the inverse of a placement and a rotation's inverse is its transpose.
    mat.m0 = xAxis.x;
    mat.m4 = xAxis.y;
    mat.m8 = xAxis.z;
    mat.m1 = yAxis.x;
    mat.m5 = yAxis.y;
    mat.m9 = yAxis.z;
    mat.m2 = zAxis.x;
    mat.m6 = zAxis.y;
    mat.m10 = zAxis.z;
    // Translating by the negated projections of the eye on the axes makes the eye land on the
    // origin.
    mat.m12 = -DotYXZ(xAxis, eye);
    mat.m13 = -DotYXZ(yAxis, eye);
    mat.m14 = -DotYXZ(zAxis, eye);
}

// Z points from the target back to the eye, so the target lies on -Z in view space. With the eye
// at (0, 0, 5), the target at the origin and up +Y, m14 is -5 and the target maps to (0, 0, -5).
void M3DXMatrix::CameraLookAtRH(M3DXVector3f eye, M3DXVector3f target, M3DXVector3f up) {
    NormalizeFloat(up);
    M3DXVector3f z(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    CameraLookAt(*this, eye, z, up);
}

// Z points from the eye to the target, so the target ends up on +Z in view space.
void M3DXMatrix::CameraLookAtLH(M3DXVector3f eye, M3DXVector3f target, M3DXVector3f up) {
    NormalizeFloat(up);
    M3DXVector3f z(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    CameraLookAt(*this, eye, z, up);
}

// Object-to-world placement at pos with the given Z axis (not yet normalised).
static void ObjectLookAt(M3DXMatrix& mat, const M3DXVector3f& pos, M3DXVector3f zAxis, const M3DXVector3f& up) {
    NormalizeFloat(zAxis);
    M3DXVector3f xAxis = Cross(up, zAxis);
    // Normalising X here also removes the length of up, which is why the callers pass up as it
    // came. As in the camera form, up must not be parallel to Z.
    NormalizeFloat(xAxis);
    M3DXVector3f yAxis = Cross(zAxis, xAxis);
    NormalizeFloat(yAxis);
    mat.LoadIdentity();
    // The axes go into the columns, so local X, Y and Z map to these world directions and the
    // local origin maps to pos.
    mat.m0 = xAxis.x;
    mat.m1 = xAxis.y;
    mat.m2 = xAxis.z;
    mat.m4 = yAxis.x;
    mat.m5 = yAxis.y;
    mat.m6 = yAxis.z;
    mat.m8 = zAxis.x;
    mat.m9 = zAxis.y;
    mat.m10 = zAxis.z;
    mat.m12 = pos.x;
    mat.m13 = pos.y;
    mat.m14 = pos.z;
}

// The object's +Z points away from the target; in the left-handed form it points at it.
void M3DXMatrix::ObjectLookAtRH(M3DXVector3f pos, M3DXVector3f target, M3DXVector3f up) {
    M3DXVector3f z(pos.x - target.x, pos.y - target.y, pos.z - target.z);
    ObjectLookAt(*this, pos, z, up);
}

void M3DXMatrix::ObjectLookAtLH(M3DXVector3f pos, M3DXVector3f target, M3DXVector3f up) {
    M3DXVector3f z(target.x - pos.x, target.y - pos.y, target.z - pos.z);
    ObjectLookAt(*this, pos, z, up);
}

// Flattens points onto the plane along a directional light: each element is dot on the diagonal
// minus a light component times a plane component. For plane (0, 1, 0, 0) and light (1, 1, 0), dot
// is 1 and the point (0, 2, 0) lands on (-2, 0, 0).
void M3DXMatrix::DefShadow(M3DXVector3f* light, M3DXVector4* plane) {
    float a = (float)plane->x, b = (float)plane->y, c = (float)plane->z, d = (float)plane->w;
    float lx = light->x, ly = light->y, lz = light->z;
    float dot = b * ly;
    dot = dot + lx * a;
    dot = dot + c * lz;
    m0 = dot - a * lx;
    m1 = -a * ly;
    m2 = -a * lz;
    m3 = 0.0f;
    m4 = -b * lx;
    m5 = dot - b * ly;
    m6 = -b * lz;
    m7 = 0.0f;
    m8 = -c * lx;
    m9 = -c * ly;
    m10 = dot - c * lz;
    m11 = 0.0f;
    m12 = -d * lx;
    m13 = -d * ly;
    m14 = -d * lz;
    // w' is dot, so the result needs the homogeneous divide that GL performs; TransformVector does
    // not divide. A light parallel to the plane makes dot 0 and has no projection.
    m15 = dot;
}

void M3DXMatrix::DefTextureTransform(float angle, const M3DXVector2* p, const M3DXVector2* t,
                                     const M3DXVector2* s) {
    float sn = sinf(angle), cs = cosf(angle);
    float px = (float)p->x, py = (float)p->y;
    float tx = (float)t->x, ty = (float)t->y;
    float sx = (float)s->x, sy = (float)s->y;
    for (float& v : m) v = 0.0f;
    m0 = sx * cs;
    m1 = sy * sn;
    m4 = -sn * sx;
    m5 = sy * cs;
    // The offset sits in the third column, not in m12 and m13, so it takes effect on coordinates
    // given as (u, v, 1).
    m8 = (-sn * py + sx * cs * px) + tx;
    m9 = (py * cs + sy * sn * px) + ty;
    m10 = 1.0f;
    m15 = 1.0f;
}

// ---------------------------------------------------------------------------
// Combinations

void M3DXMatrix::Mult(const M3DXMatrix* b) { AffineProduct(m, b->m, m); }

void M3DXMatrix::GetProduct(const M3DXMatrix* a, const M3DXMatrix* b) { AffineProduct(a->m, b->m, m); }

// Same effect as multiplying by a translation on the right: the offset goes through the upper 3x3
// before it is added. After DefScale(2), Translate(1, 0, 0) therefore raises m12 by 2.
void M3DXMatrix::Translate(float x, float y, float z) {
    float tx = y * m4;
    tx = tx + x * m0;
    tx = tx + z * m8;
    float ty = y * m5;
    ty = ty + x * m1;
    ty = ty + z * m9;
    float tz = y * m6;
    tz = tz + x * m2;
    tz = tz + z * m10;
    m12 = m12 + tx;
    m13 = m13 + ty;
    m14 = m14 + tz;
    m3 = m7 = m11 = 0.0f;
    m15 = 1.0f;
}

// Touches only the bottom row, and a later Mult or Translate sets these three back to 0.
void M3DXMatrix::Translate2(float x, float y, float z) {
    m3 = x;
    m7 = y;
    m11 = z;
}

// The scale goes on the right, so it acts on a point before the transforms already held; the
// rotations below work the same way.
void M3DXMatrix::Scale(const M3DXVector3f* s) {
    M3DXMatrix t;
    t.DefScale(s);
    Mult(&t);
}

void M3DXMatrix::Scale(float s) {
    M3DXMatrix t;
    t.DefScale(s);
    Mult(&t);
}

void M3DXMatrix::RotateX(float a) {
    M3DXMatrix t;
    t.DefRotateX(a);
    Mult(&t);
}

void M3DXMatrix::RotateY(float a) {
    M3DXMatrix t;
    t.DefRotateY(a);
    Mult(&t);
}

void M3DXMatrix::RotateZ(float a) {
    M3DXMatrix t;
    t.DefRotateZ(a);
    Mult(&t);
}

void M3DXMatrix::Transpose() {
    // Each off-diagonal pair is listed once, since swapping a pair twice would undo it.
    static const int kPairs[6][2] = {{1, 4}, {2, 8}, {3, 12}, {6, 9}, {7, 13}, {11, 14}};
    for (const auto& p : kPairs) {
        float t = m[p[0]];
        m[p[0]] = m[p[1]];
        m[p[1]] = t;
    }
}

// Full 4x4 inverse by 2x2 minors, so projection matrices work too. src and dst may be the same
// matrix. The identity is caught first by exact comparison and just copied.
void M3DXMatrix::Inverse(M3DXMatrix* src, M3DXMatrix* dst) {
    const float* s = src->m;
    bool identity = true;
    for (int i = 0; i < 16; ++i) {
        if (s[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) {
            identity = false;
            break;
        }
    }
    if (identity) {
        // memcpy onto itself is undefined, hence the test.
        if (dst != src) memcpy(dst->m, s, sizeof(dst->m));
        return;
    }

    // a[r][c] as element (row r, column c).
    float a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = At(s, r, c);

    // 2x2 minors of the upper (rows 0, 1) and lower (rows 2, 3) row pairs.
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Each upper minor is paired with the lower minor of the two other columns. For diag(2, 4, 1,
    // 1), s0 = 8 and c5 = 1 give det = 8, and b[0][0] = 4 * 1 / 8 = 0.5.
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A singular matrix leaves dst as it was, and the caller gets no signal. Only an exact 0
    // counts as singular.
    if (det == 0.0f) return;
    float k = 1.0f / det;

    float b[4][4];
    b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) dst->m[4 * c + r] = b[r][c];
}

// ---------------------------------------------------------------------------
// Transforms

void M3DXMatrix::TransformVector(const M3DXVector3f* in, M3DXVector3f* out) const {
    // The input is read completely before out is written, which lets in and out be the same
    // vector. w is taken as 1 and the bottom row is ignored.
    const float x = in->x, y = in->y, z = in->z;
    float ox = ((y * m4 + x * m0) + z * m8) + m12;
    float oy = ((y * m5 + x * m1) + z * m9) + m13;
    float oz = ((y * m6 + x * m2) + z * m10) + m14;
    out->x = ox;
    out->y = oy;
    out->z = oz;
}

// Leaves out the translation, which suits directions; any scale in the matrix still applies.
void M3DXMatrix::TransformVector3x3(const M3DXVector3f* in, M3DXVector3f* out) const {
    const float x = in->x, y = in->y, z = in->z;
    float ox = (y * m4 + x * m0) + z * m8;
    float oy = (y * m5 + x * m1) + z * m9;
    float oz = (y * m6 + x * m2) + z * m10;
    out->x = ox;
    out->y = oy;
    out->z = oz;
}

void M3DXMatrix::TransformVector(const M3DXVector3* in, M3DXVector3* out) const {
    // 4096 is a power of two, so scaling in either direction adds no rounding of its own. An input
    // of 4096 is 1.0, and a scale of 1.5 returns it as 6144.
    const float k = 1.0f / 4096.0f;
    M3DXVector3f v((float)in->x * k, (float)in->y * k, (float)in->z * k);
    TransformVector(&v, &v);
    out->x = FxTruncate(4096.0f * v.x);
    out->y = FxTruncate(4096.0f * v.y);
    out->z = FxTruncate(4096.0f * v.z);
}

// ---------------------------------------------------------------------------

void M3DXMatrix_QuaternionFromMatrix(M3DXMatrix* mat, M3DXVector4f* q) {
    const M3DXMatrix& m = *mat;
    // For a pure rotation t is 4 * w * w. Scale in the matrix would spoil this, so it has to be
    // removed before the call.
    float t = ((m.m0 + 1.0f) + m.m5) + m.m10;
    if (t >= 1.0f) {
        float s = 2.0f * sqrtf(t);
        q->x = (m.m6 - m.m9) / s;
        q->y = (m.m8 - m.m2) / s;
        q->z = (m.m1 - m.m4) / s;
        q->w = 0.25f * s;
    } else if (m.m0 > m.m5 && m.m0 > m.m10) {
        float s = 2.0f * sqrtf(((m.m0 + 1.0f) - m.m5) - m.m10);
        q->x = 0.25f * s;
        q->y = (m.m1 + m.m4) / s;
        q->z = (m.m8 + m.m2) / s;
        q->w = (m.m6 - m.m9) / s;
    } else if (m.m5 > m.m10) {
        float s = 2.0f * sqrtf(((m.m5 + 1.0f) - m.m0) - m.m10);
        q->x = (m.m1 + m.m4) / s;
        q->y = 0.25f * s;
        q->z = (m.m6 + m.m9) / s;
        q->w = (m.m8 - m.m2) / s;
    } else {
        float s = 2.0f * sqrtf(((m.m10 + 1.0f) - m.m0) - m.m5);
        q->x = (m.m8 + m.m2) / s;
        q->y = (m.m6 + m.m9) / s;
        q->z = 0.25f * s;
        q->w = (m.m1 - m.m4) / s;
    }
}
