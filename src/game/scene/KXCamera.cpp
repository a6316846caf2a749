#include "src/game/scene/KXCamera.h"

CKXCamera::CKXCamera() : m_nCameraMode(0), m_nCameraPlayMode(0) {}

CKXCamera::~CKXCamera() {}
