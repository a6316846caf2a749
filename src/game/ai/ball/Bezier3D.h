// Cubic Bezier evaluator of the ball's curved long pass: the start point and
// the three control points' differences from it (scaled by 4), stepped by a
// 32-bit parameter. All arithmetic is integer.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CBezier3D {
public:
    CBezier3D() {}
    ~CBezier3D() {}

    // Stores P0 and the scaled differences of ctrl[1..3] from it; count is
    // the number of steps from P0 to P3 (at least 1).
    void InitializeBezier(const M3DXVector3 ctrl[4], int count);
    // Writes count + 1 points out[first] (exactly P0) .. out[first + count]
    // (exactly P3) and returns first + count; when first + count >= limit it
    // writes nothing and returns first.
    int ComputeBezierPoints(M3DXVector3* out, int first, int limit);
    // The point at parameter t (0 = P0, 2^32 = P3).
    M3DXVector3 PointAt(uint64_t t) const;

    M3DXVector3 m_P0;
    M3DXVector3 m_D1;  // 4 x (P1 - P0)
    M3DXVector3 m_D2;  // 4 x (P2 - P0)
    M3DXVector3 m_D3;  // 4 x (P3 - P0)
    uint32_t m_uStep = 0;   // parameter increment
    uint32_t m_uT = 0;      // parameter: 0 start, 2^32 end
    int32_t m_nIndex = 0;
    int32_t m_nCount = 0;
};
