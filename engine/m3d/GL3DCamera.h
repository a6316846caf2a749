// Projection camera: position, three rotation angles, field of view and
// near/far planes turned into the GL projection and modelview matrices, in
// 16.16 fixed point throughout (angles in 16.16 degrees).
#pragma once

#include <cstdint>

#include "engine/m3d/FixedMatrix.h"

class CGame;
class CZorvu;

#include "engine/m3d/ScreenGeometry.h"

// Arcsine in 16.16 degrees of i / 1023, i = 0..1023.
extern const int32_t kASinTable[1024];

class GL3DCamera {
public:
    explicit GL3DCamera(bool = false);
    virtual ~GL3DCamera() {}
    virtual void Update(int) {}

    void Init(CGame*, bool);
    void Init(CZorvu*, bool);
    void InvertAspect(CGame* g, bool b) { Init(g, b); }
    void InvertAspect(CZorvu* z, bool b) { Init(z, b); }

    void Set(const GLTvec3D& pos, const GLTvec3D& rot);
    void SetLookAt(const GLTvec3D& eye, const GLTvec3D& target);
    void SetFov(int a);
    void SetNearFarPlane(int n, int f);

    void ComputeMatrix() const;
    GLTmatrix GetMatrix() const;
    const GLTmatrix* GetInvMatrixNoTrans() const;
    void ApplyTransform() const;
    void ComputeFrustrumBTLR(int right, int top, int n, int f) const;
    int GetFocalLength() const;
    GLTvec3D GetScreenPosition(const GLTvec3D& p) const;
    void GetScreenPosition(int n, const GLTvec3D* in, GLTvec3D* out) const;
    int ScreenPositionToWorld(const GLTvec3D& s, GLTvec3D& w);
    void GetDirectionFromRot(GLTvec3D& d);
    static int GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to);
    int GetRotationYToAllignToCamera(const GLTvec3D& p) const { return GetAlignmentRotation(position, p); }
    static int ASin(int v);
    int TestVisibility(const GLTvec3D&) const { return 0; }

    // Fields, in order.
    GLTvec3D position;
    int32_t rotation[3];  // pitch (X), yaw (Y), roll (Z)
    int32_t fov;          // half of the vertical field of view
    int32_t unused;
    int32_t nearPlane;
    int32_t farPlane;
    int32_t viewport[4];  // centre x, y, width, height
    mutable bool dirty;
    mutable GLTmatrix viewMatrix;
    mutable GLTmatrix rotationMatrix;
    mutable GLTvec3D frustumNormals[4];  // bottom, top, left, right
    GLTvec3D lookAtTarget;
    GLTvec3D lookAtEye;
    GLTvec3D lookAtDirection;
};
