// Match camera. This version only exists so that the game object can own
// one; the camera modes and their motion are added to it later.
#pragma once

class CKXCamera {
public:
    CKXCamera();
    ~CKXCamera();

    int m_nCameraMode;
    int m_nCameraPlayMode;
};
