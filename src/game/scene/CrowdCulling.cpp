#include "src/game/scene/CrowdCulling.h"

#include <cmath>
#include <cstring>

namespace crowdcull {

namespace {
bool g_enabled = true;
// The part of a point's distance (|w| and the coordinate) by which it must
// lie beyond a side to count as beyond it: far more than the rounding of
// the GL's own transform, far less than anything on the screen.
constexpr float kMargin = 1.0f / 1024.0f;
}  // namespace

bool Enabled() { return g_enabled; }
void SetEnabled(bool on) { g_enabled = on; }

void ClipCodes(const float m[16], const uint8_t* vertices, int stride, int count, uint8_t* codes)
{
    for (int i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, vertices + (size_t)i * stride, sizeof p);
        const float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
        const float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
        const float z = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
        const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
        const float aw = std::fabs(w);
        uint8_t c = 0;
        // A coordinate that is not a number is never beyond a side.
        if (x - w > kMargin * (std::fabs(x) + aw))
            c |= 1;
        if (-x - w > kMargin * (std::fabs(x) + aw))
            c |= 2;
        if (y - w > kMargin * (std::fabs(y) + aw))
            c |= 4;
        if (-y - w > kMargin * (std::fabs(y) + aw))
            c |= 8;
        if (z - w > kMargin * (std::fabs(z) + aw))
            c |= 16;
        if (-z - w > kMargin * (std::fabs(z) + aw))
            c |= 32;
        codes[i] = c;
    }
}

int KeepTrianglesInView(const uint8_t* codes, int count, const uint16_t* indices, int triangles, uint16_t* out)
{
    int kept = 0;
    for (int t = 0; t < triangles; ++t) {
        const uint16_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        if (a < count && b < count && c < count && (codes[a] & codes[b] & codes[c]) != 0)
            continue;
        out[3 * kept] = a;
        out[3 * kept + 1] = b;
        out[3 * kept + 2] = c;
        ++kept;
    }
    return kept;
}

}  // namespace crowdcull
