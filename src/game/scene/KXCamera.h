// Match camera. This version holds the camera modes and the orbit fields
// (distance, pitch, yaw, eye and look-at position in logic units) that the
// stadium viewer drives; the camera modes' motion is added to it later.
#pragma once

#include "engine/m3d/FixedMatrix.h"

class CKXCamera {
public:
    CKXCamera();
    ~CKXCamera();

    // Eye and look-at position in render units (logic units x 16).
    GLTvec3D GetEyePos() const;
    GLTvec3D GetLookAtPos() const;

    int m_nCameraMode;
    int m_nCameraPlayMode;

    // Orbit: distance (logic units), pitch and yaw (16-bit angles, 65,536 a
    // turn), eye and look-at position (logic units).
    int m_nOrbitDistance;
    int m_nOrbitPitch;
    int m_nOrbitYaw;
    int m_nEyeX, m_nEyeY, m_nEyeZ;
    int m_nLookAtX, m_nLookAtY, m_nLookAtZ;
};
