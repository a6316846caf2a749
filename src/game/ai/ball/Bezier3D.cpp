#include "src/game/ai/ball/Bezier3D.h"

void CBezier3D::InitializeBezier(const M3DXVector3 ctrl[4], int count)
{
    // A curve of no steps would divide by zero: it is one step long.
    if (count < 1)
        count = 1;
    m_P0 = ctrl[0];
    m_D1 = (ctrl[1] - ctrl[0]) * 4;
    m_D2 = (ctrl[2] - ctrl[0]) * 4;
    m_D3 = (ctrl[3] - ctrl[0]) * 4;
    m_nCount = count;
    m_nIndex = 0;
    m_uT = 0;
    m_uStep = (uint32_t)(2147483647 / count) * 2u;
}

M3DXVector3 CBezier3D::PointAt(uint64_t t) const
{
    // u and 1 - u in 16 bits; the three weights come out in 1/1024.
    const int64_t u = (int64_t)(t >> 16) > 65536 ? 65536 : (int64_t)(t >> 16);
    const int64_t v = 65536 - u;
    const int64_t u2 = u * u;
    const int64_t v2 = v * v;
    const int64_t w1 = (3 * u * (v2 >> 18)) >> 20;
    const int64_t w2 = (3 * (u2 >> 18) * v) >> 20;
    const int64_t w3 = (u * (u2 >> 16)) >> 22;
    auto comp = [&](int32_t d1, int32_t d2, int32_t d3) {
        return (int32_t)((w1 * d1 + w2 * d2 + w3 * d3) >> 12);
    };
    return M3DXVector3(m_P0.x + comp(m_D1.x, m_D2.x, m_D3.x), m_P0.y + comp(m_D1.y, m_D2.y, m_D3.y),
                       m_P0.z + comp(m_D1.z, m_D2.z, m_D3.z));
}

int CBezier3D::ComputeBezierPoints(M3DXVector3* out, int first, int limit)
{
    if (m_nCount < 1 || first < 0 || first + m_nCount >= limit)
        return first;
    const M3DXVector3 p3(m_P0.x + m_D3.x / 4, m_P0.y + m_D3.y / 4, m_P0.z + m_D3.z / 4);
    // From both ends toward the middle, so that both ends are exact.
    int lo = 0, hi = m_nCount;
    while (lo <= hi) {
        out[first + lo] = lo == 0 ? m_P0 : PointAt((uint64_t)lo * m_uStep);
        if (hi != lo)
            out[first + hi] = hi == m_nCount ? p3 : PointAt((1ull << 32) - (uint64_t)(m_nCount - hi) * m_uStep);
        ++lo;
        --hi;
    }
    m_nIndex = m_nCount;
    m_uT = 0;
    return first + m_nCount;
}
