// Match camera. This version holds the camera modes with their stack and
// the orbit fields (distance, pitch, yaw, eye and look-at position in logic
// units) that the stadium viewer drives; the camera modes' motion is added
// to it later. Like every match object it carries the match link block.
#pragma once

#include "engine/m3d/FixedMatrix.h"
#include "src/game/ai/match/AIBase.h"
#include "src/game/scene/NearByPlayerSort.h"

class CKXCamera : public CAIBase {
public:
    enum { kModeStackSize = 8, kModeLive = 1 };

    CKXCamera();
    virtual ~CKXCamera();
    CKXCamera(const CKXCamera&) = delete;
    CKXCamera& operator=(const CKXCamera&) = delete;

    // Mode stack: the bottom is always the live play camera (mode 1).
    void SetCameraMode(int mode) { m_nCameraMode = mode; }
    int GetCameraMode() const { return m_nCameraMode; }
    void PushCameraMode(int mode);
    void PopCameraMode();
    void ResetCameraModeStack(int mode = kModeLive);
    // Clears the per-scene view state before a scene change.
    void ResetStatus();

    // Eye and look-at position in render units (logic units x 16).
    GLTvec3D GetEyePos() const;
    GLTvec3D GetLookAtPos() const;

    int m_nCameraMode;
    int m_nCameraPlayMode;
    int m_nModeDepth;
    int m_aModeStack[kModeStackSize];

    // Orbit: distance (logic units), pitch and yaw (16-bit angles, 65,536 a
    // turn), eye and look-at position (logic units).
    int m_nOrbitDistance;
    int m_nOrbitPitch;
    int m_nOrbitYaw;
    int m_nEyeX, m_nEyeY, m_nEyeZ;
    int m_nLookAtX, m_nLookAtY, m_nLookAtZ;

    // The receiver ranking the set-piece taker's state borrows.
    CNearByPlayerSort* GetNearBySort() { return &m_NearBySort; }
    CNearByPlayerSort m_NearBySort;
};
