#include "src/game/scene/KXCamera.h"

#include <cstdint>

namespace {

// Logic units to render units: a left shift by 4, kept defined for negative
// coordinates.
int32_t ToRender(int v) { return (int32_t)((uint32_t)v << 4); }

}  // namespace

CKXCamera::CKXCamera()
    : m_nCameraMode(0), m_nCameraPlayMode(0), m_nModeDepth(0), m_aModeStack{}, m_nOrbitDistance(0), m_nOrbitPitch(0), m_nOrbitYaw(0), m_nEyeX(0),
      m_nEyeY(0), m_nEyeZ(0), m_nLookAtX(0), m_nLookAtY(0), m_nLookAtZ(0)
{
}

CKXCamera::~CKXCamera() {}

GLTvec3D CKXCamera::GetEyePos() const
{
    GLTvec3D v;
    v.x = ToRender(m_nEyeX);
    v.y = ToRender(m_nEyeY);
    v.z = ToRender(m_nEyeZ);
    return v;
}

GLTvec3D CKXCamera::GetLookAtPos() const
{
    GLTvec3D v;
    v.x = ToRender(m_nLookAtX);
    v.y = ToRender(m_nLookAtY);
    v.z = ToRender(m_nLookAtZ);
    return v;
}

void CKXCamera::PushCameraMode(int mode)
{
    if (m_nModeDepth < 0)
        m_nModeDepth = 0;
    // A full stack replaces its top entry instead of writing past it.
    if (m_nModeDepth >= kModeStackSize)
        m_nModeDepth = kModeStackSize - 1;
    m_aModeStack[m_nModeDepth] = mode;
    SetCameraMode(mode);
    ++m_nModeDepth;
}

void CKXCamera::PopCameraMode()
{
    --m_nModeDepth;
    if (m_nModeDepth < 1) {
        SetCameraMode(kModeLive);
        m_nModeDepth = 0;
        return;
    }
    m_aModeStack[m_nModeDepth] = 0;
    SetCameraMode(m_aModeStack[m_nModeDepth - 1]);
}

void CKXCamera::ResetCameraModeStack(int)
{
    m_nModeDepth = 0;
    for (int& m : m_aModeStack)
        m = 0;
    PushCameraMode(kModeLive);
}

void CKXCamera::ResetStatus()
{
    m_nEyeX = m_nEyeY = m_nEyeZ = 0;
    m_nLookAtX = m_nLookAtY = m_nLookAtZ = 0;
}
