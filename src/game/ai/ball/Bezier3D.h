// Cubic Bezier evaluator of the ball's curved long pass: the start point and
// the three control points' differences from it (scaled by 4), stepped by a
// 32-bit parameter.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CBezier3D {
public:
    CBezier3D() {}
    ~CBezier3D() {}

    M3DXVector3 m_P0;
    M3DXVector3 m_D1;  // 4 x (P1 - P0)
    M3DXVector3 m_D2;  // 4 x (P2 - P0)
    M3DXVector3 m_D3;  // 4 x (P3 - P0)
    uint32_t m_uStep = 0;   // parameter increment
    uint32_t m_uT = 0;      // parameter: 0 start, 2^32 end
    int32_t m_nIndex = 0;
    int32_t m_nCount = 0;
};
