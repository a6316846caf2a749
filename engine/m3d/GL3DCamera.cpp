/*
 * Turns a position, three angles and a half field of view into GL matrices, and maps points
 * between world and screen. Setters store their values and raise dirty; the next reader that calls
 * ComputeMatrix rebuilds the view matrix and its inverse rotation, so const readers share one
 * cache. ApplyTransform derives the projection afresh each time. Init has to run before drawing,
 * as the constructor leaves the planes and viewport at zero. Code writing the public position or
 * rotation directly must raise dirty itself.
 */
#include "engine/m3d/GL3DCamera.h"

#include <cmath>

#include "engine/m3d/M3DGL.h"
#include "src/system/VarsManager.h"

using namespace m3dgl;

namespace {

const int kOne = 0x10000;
const int kVarCamFov = 353;



// Read on each use, so a change takes effect without raising dirty. One unit adds 1024/65536, or
// 1/64 degree, to the half angle.
int CamFov() { return VarsManager::m_Vars[kVarCamFov].value; }

// (a << 32) / b >> 16, the 16.16 quotient a / b in 64-bit arithmetic.
int32_t Div16(int64_t a, int64_t b) { return b == 0 ? 0 : (int32_t)((a * 4294967296LL / b) >> 16); }

// 16.16 degrees to the 4096-step index, as GLTmatrix::SetRotate does.
int AngleIndex(int a) { return (int)(((int64_t)a * 745654) >> 32) & 0xFFF; }

int AsinDegrees(int s) {
    double a = std::asin((double)((float)s * (1.0f / 65536.0f)));
    return (int)(a * 180.0 / 3.1415926535798 * 65536.0);
}

// Truncated square roots can push a quotient just past 1.0, where asin would give NaN.
int Clamp1(int v) { return v > kOne ? kOne : (v < -kOne ? -kOne : v); }

}  // namespace


GL3DCamera::GL3DCamera(bool) : position{0, 0, 0}, rotation{0, 0, 0}, fov(0x50000), unused(0), nearPlane(0),
                               farPlane(0), viewport{0, 0, 0, 0}, dirty(true), viewMatrix(), rotationMatrix(),
                               frustumNormals(), lookAtTarget{0, 0, 0}, lookAtEye{0, 0, 0},
                               lookAtDirection{0, 0, 0} {
    viewMatrix.SetIdentity();
    rotationMatrix.SetIdentity();
}

void GL3DCamera::Init(CGame*, bool) {
    viewMatrix.SetIdentity();
    rotationMatrix.SetIdentity();
    unused = kOne;
    nearPlane = 1024;
    farPlane = 2560000;
    dirty = true;
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = GL_VIEWPORT_HEIGHT;
    viewport[3] = GL_VIEWPORT_WIDTH;
    fov = 720896;
}

// The other Init never reads its pointer, so null will do. The viewport sides are then swapped and
// the half angle becomes 21.0 degrees instead of 11.0.
void GL3DCamera::Init(CZorvu*, bool) {
    Init((CGame*)nullptr, false);
    viewport[2] = GL_VIEWPORT_WIDTH;
    viewport[3] = GL_VIEWPORT_HEIGHT;
    fov = 1376256;
}

void GL3DCamera::Set(const GLTvec3D& pos, const GLTvec3D& rot) {
    position = pos;
    rotation[0] = rot.x;
    rotation[1] = rot.y;
    rotation[2] = rot.z;
    dirty = true;
}

// Squared distances must stay below 2^30 for GLTSqrt, so the target has to be nearer than 128.0.
void GL3DCamera::SetLookAt(const GLTvec3D& eye, const GLTvec3D& target) {
    lookAtTarget = target;
    lookAtEye = eye;
    lookAtDirection = GLTvec3D{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const int dx = lookAtDirection.x, dy = lookAtDirection.y, dz = lookAtDirection.z;
    const int h2 = GLTMul(dx, dx) + GLTMul(dz, dz);
    const int h = GLTSqrt(h2);
    // Straight above or below the eye there is no yaw to derive: position and rotation keep their
    // old values, though the lookAt fields have changed.
    if (h == 0) return;
    const int sx = Clamp1(Div16(dx, h));
    const int a = AsinDegrees(sx);
    const int l = GLTSqrt(h2 + GLTMul(dy, dy));
    const int sy = Clamp1(Div16(dy, l));
    const int pitch = AsinDegrees(sy);
    const int yaw = dz > 0 ? a + 11796480 : -a;
    Set(eye, GLTvec3D{pitch, yaw, 0});
}

// For example, 30.0 is stored as a half angle of 20.0.
void GL3DCamera::SetFov(int a) {
    fov = (int)((float)a / 1.5f);
    dirty = true;
}

void GL3DCamera::SetNearFarPlane(int n, int f) {
    nearPlane = n;
    farPlane = f;
    dirty = true;
}

void GL3DCamera::ComputeMatrix() const {
    if (!dirty) return;
    GLTmatrix m, r, t;
    // The view undoes roll, pitch, yaw and position with negated angles; rotationMatrix applies
    // the positive angles in reverse order, which makes it the inverse rotation.
    m.SetIdentity();
    r.SetRotate(-rotation[2], 0, 0, kOne);
    m.SetProduct(m, r);
    r.SetRotate(-rotation[0], kOne, 0, 0);
    m.SetProduct(m, r);
    r.SetRotate(-rotation[1], 0, kOne, 0);
    m.SetProduct(m, r);
    t.SetIdentity();
    t.m[12] = -position.x;
    t.m[13] = -position.y;
    t.m[14] = -position.z;
    viewMatrix.SetProduct(m, t);
    rotationMatrix.SetIdentity();
    rotationMatrix.RotateY(AngleIndex(rotation[1]));
    rotationMatrix.RotateX(AngleIndex(rotation[0]));
    rotationMatrix.RotateZ(AngleIndex(rotation[2]));
    dirty = false;
}

GLTmatrix GL3DCamera::GetMatrix() const {
    ComputeMatrix();
    return viewMatrix;
}

// The pointer refers to the cache, so its contents change at a later rebuild.
const GLTmatrix* GL3DCamera::GetInvMatrixNoTrans() const {
    ComputeMatrix();
    return &rotationMatrix;
}

void GL3DCamera::ApplyTransform() const {
    // 5760 is one index step in 16.16 degrees: 21.0 degrees, 1376256, gives index 238.
    const int i = ((fov + CamFov() * 1024) / 5760) & 0xFFF;
    const int s = GLTSinIdx(i), c = GLTCosIdx(i);
    const int tanv = Div16(s, c);
    const int aspect = Div16(viewport[2], viewport[3]);
    const int top = GLTMul(nearPlane, tanv);
    const int right = GLTMul(top, aspect);
    gl().MatrixMode(PROJECTION);
    gl().LoadIdentity();
    gl().Frustumx(-right, right, -top, top, nearPlane, farPlane);
    ComputeMatrix();
    ComputeFrustrumBTLR(right, top, nearPlane, farPlane);
    gl().MatrixMode(MODELVIEW);
    gl().LoadIdentity();
    gl().Rotatex(-rotation[2], 0, 0, kOne);
    gl().Rotatex(-rotation[0], kOne, 0, 0);
    gl().Rotatex(-rotation[1], 0, kOne, 0);
    gl().Translatex(-position.x, -position.y, -position.z);
}

void GL3DCamera::ComputeFrustrumBTLR(int right, int top, int, int) const {
    const int N = nearPlane;
    auto normals = [N](int side, int* a, int* b) {
        // The squares are plain integers, so GLTSqrt returns 256 times the length; the final shift
        // by 8 makes up for it. N = 3 and side = 4 give d = 1280 and a = 39168, about 0.6.
        int d = GLTSqrt((int)((unsigned)N * (unsigned)N + (unsigned)side * (unsigned)side));
        if (d == 0) {
            *a = *b = 0;
            return;
        }
        *a = (int)((((int64_t)N << 16) / d) << 8);
        *b = (int)((((int64_t)side << 16) / d) << 8);
    };
    int a, b;
    normals(right, &a, &b);
    // In eye space these normals point out of the view volume.
    frustumNormals[2] = GLTvec3D{-a, 0, b};
    frustumNormals[3] = GLTvec3D{a, 0, b};
    normals(top, &a, &b);
    frustumNormals[0] = GLTvec3D{0, -a, b};
    frustumNormals[1] = GLTvec3D{0, a, b};
}

int GL3DCamera::GetFocalLength() const {
    const int i = (int)(((int64_t)(fov + CamFov() * 1024) * 745654) >> 32) & 0xFFF;
    const int s = GLTSinIdx(i), c = GLTCosIdx(i);
    // Cotangent of the half angle times 240, so a point at that angle lands 240.0 from the centre;
    // a zero sine gives 0.
    return Div16((int64_t)240 * c, s);
}

GLTvec3D GL3DCamera::GetScreenPosition(const GLTvec3D& p) const {
    ComputeMatrix();
    const int32_t* M = viewMatrix.m;
    const int ex = GLTMul(p.x, M[0]) + GLTMul(p.y, M[4]) + M[12] + GLTMul(p.z, M[8]);
    const int ey = GLTMul(p.x, M[1]) + GLTMul(p.y, M[5]) + M[13] + GLTMul(p.z, M[9]);
    const int ez = GLTMul(p.x, M[2]) + GLTMul(p.y, M[6]) + M[14] + GLTMul(p.z, M[10]);
    // Points ahead have negative z. Nearer than 1.0 or behind, x and y come back unprojected with
    // z = 0, which marks the case.
    if (ez < -kOne) {
        const int k = Div16(GetFocalLength(), ez);
        return GLTvec3D{viewport[0] - GLTMul(ex, k), viewport[1] + GLTMul(ey, k), ez};
    }
    return GLTvec3D{ex, ey, 0};
}

void GL3DCamera::GetScreenPosition(int n, const GLTvec3D* in, GLTvec3D* out) const {
    for (int i = 0; i < n; ++i) out[i] = GetScreenPosition(in[i]);
}

// Gives the point one focal length ahead on the ray through the pixel; s.z is ignored.
int GL3DCamera::ScreenPositionToWorld(const GLTvec3D& s, GLTvec3D& w) {
    ComputeMatrix();
    const int sx = s.x - viewport[0], sy = viewport[1] - s.y, f = -GetFocalLength();
    const int32_t* N = rotationMatrix.m;
    w.x = position.x + (GLTMul(sx, N[0]) + GLTMul(sy, N[4]) + N[12] + GLTMul(f, N[8]));
    w.y = position.y + (GLTMul(sx, N[1]) + GLTMul(sy, N[5]) + N[13] + GLTMul(f, N[9]));
    w.z = position.z + (GLTMul(sx, N[2]) + GLTMul(sy, N[6]) + N[14] + GLTMul(f, N[10]));
    return 1;
}

void GL3DCamera::GetDirectionFromRot(GLTvec3D& d) {
    GLTmatrix q;
    q.SetIdentity();
    q.RotateX(AngleIndex(rotation[0]));
    q.RotateY(AngleIndex(rotation[1]));
    // Forward is minus the third column. Roll is left out because turning about Z does not move
    // that axis.
    d = GLTvec3D{q.m[12] - q.m[8], q.m[13] - q.m[9], q.m[14] - q.m[10]};
}

int GL3DCamera::GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to) {
    const int dx = to.x - from.x, dz = to.z - from.z;
    const int s2 = GLTMul(dx, dx) + GLTMul(dz, dz);
    if (s2 == 0) return 0;
    const int l = GLTSqrt(s2);
    if (l == 0) return 0;
    const int r = ASin(Div16(dx, l));
    // Yaw 0 faces -Z, hence the half turn for positive dz: offsets (1, -1) give about -45 degrees,
    // (1, 1) about 225.
    return dz > 0 ? r + 11796480 : -r;
}

int GL3DCamera::ASin(int v) {
    if (v >= kOne) return kASinTable[1023];
    if (v <= -kOne) return -kASinTable[1023];
    if (v >= 0) return kASinTable[v >> 6];
    // Negating before the shift keeps the result symmetric about zero; inputs below 1.0 reach
    // index 1023 at most.
    return -kASinTable[(-v) >> 6];
}
