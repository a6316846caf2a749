// 4x4 single-precision matrix of the 3D engine.
//
// Storage is OpenGL's: 16 floats m0..m15 in column-major order, element
// (row r, column c) is m[4c + r], m12..m14 the translation. Points are column
// vectors (p' = M * p) and products put new transforms on the right
// (A.Mult(B) makes A = A * B, so B acts on a point first). Angles are radians.
// Every sum and product is a single-precision step in the stated order.
#pragma once

#include "engine/m3d/M3DXVector.h"

class M3DXMatrix {
public:
    // Zero matrix; every user starts with LoadIdentity or a Def* setter.
    M3DXMatrix();
    M3DXMatrix(const M3DXMatrix& o) = default;
    M3DXMatrix& operator=(const M3DXMatrix& o) = default;
    virtual ~M3DXMatrix();

    // Pointer to the 16 floats in GL order (for glLoadMatrixf and friends).
    float* GetData() { return m; }
    const float* GetData() const { return m; }

    // Setters (overwrite the whole matrix).
    void LoadIdentity();
    void DefScale(const M3DXVector3f* s);
    void DefScale(const M3DXVector3f& s) { DefScale(&s); }
    void DefScale(float s);
    void DefTranslate(float x, float y, float z);
    void DefRotateX(float a);
    void DefRotateY(float a);
    void DefRotateZ(float a);
    void DefRotateAxis(M3DXVector3f* axis, float a);
    void MatrixFromQuaternion(float x, float y, float z, float w);
    void MatrixFromQuaternion(const M3DXVector4f& q) { MatrixFromQuaternion(q.x, q.y, q.z, q.w); }
    void MatrixFromQuaternion2(float x, float y, float z, float w);
    void PerspectiveFovRH(float fovy, float aspect, float zn, float zf);
    void PerspectiveFovLH(float fovy, float aspect, float zn, float zf);
    void CameraLookAtRH(M3DXVector3f eye, M3DXVector3f target, M3DXVector3f up);
    void CameraLookAtLH(M3DXVector3f eye, M3DXVector3f target, M3DXVector3f up);
    void ObjectLookAtRH(M3DXVector3f pos, M3DXVector3f target, M3DXVector3f up);
    void ObjectLookAtLH(M3DXVector3f pos, M3DXVector3f target, M3DXVector3f up);
    void DefShadow(M3DXVector3f* light, M3DXVector4* plane);
    void DefTextureTransform(float angle, const M3DXVector2* p, const M3DXVector2* t, const M3DXVector2* s);

    // Combinations (change this matrix). Mult and GetProduct treat both
    // operands as affine (bottom row 0, 0, 0, 1).
    void Mult(const M3DXMatrix* b);                 // this = this * b; b must not be this
    void Mult(const M3DXMatrix& b) { Mult(&b); }
    void GetProduct(const M3DXMatrix* a, const M3DXMatrix* b);  // this = a * b; this distinct from a, b
    void GetProduct(const M3DXMatrix& a, const M3DXMatrix& b) { GetProduct(&a, &b); }
    void Translate(float x, float y, float z);
    void Translate2(float x, float y, float z);     // stores x, y, z in m3, m7, m11
    void Scale(const M3DXVector3f* s);
    void Scale(float s);
    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    void Transpose();
    static void Inverse(M3DXMatrix* src, M3DXMatrix* dst);

    // Transforms (this unchanged); in and out may be the same vector.
    void TransformVector(const M3DXVector3f* in, M3DXVector3f* out) const;
    void TransformVector(const M3DXVector3f& in, M3DXVector3f& out) const { TransformVector(&in, &out); }
    void TransformVector3x3(const M3DXVector3f* in, M3DXVector3f* out) const;
    void TransformVector3x3(const M3DXVector3f& in, M3DXVector3f& out) const { TransformVector3x3(&in, &out); }
    // 20.12 form: components scaled by 2^-12, transformed, truncate(4096 * r).
    void TransformVector(const M3DXVector3* in, M3DXVector3* out) const;
    void TransformVector(const M3DXVector3& in, M3DXVector3& out) const { TransformVector(&in, &out); }

    union {
        struct {
            float m0, m1, m2, m3;
            float m4, m5, m6, m7;
            float m8, m9, m10, m11;
            float m12, m13, m14, m15;
        };
        float m[16];
    };
};

// Quaternion (x, y, z, w) of the rotation part of m.
void M3DXMatrix_QuaternionFromMatrix(M3DXMatrix* m, M3DXVector4f* q);
