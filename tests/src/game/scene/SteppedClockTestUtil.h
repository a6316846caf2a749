// The whole-match scene tests: a game clock that the test moves on frame by
// frame, and a logic position projected through a camera's view and the GL
// projection the frame is drawn with.
#pragma once

#include <cmath>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "src/game/ShellGlobals.h"

namespace matchtest {

// The game's millisecond clock while a test drives it.
inline int s_now = 1000;
inline int SteppedClock() { return s_now; }

// The stepped clock as the game's tick source while this lives.
class SteppedClockScope {
public:
    SteppedClockScope() { OS_SetTickSource(SteppedClock); }
    ~SteppedClockScope() { OS_SetTickSource(nullptr); }
    SteppedClockScope(const SteppedClockScope&) = delete;
    SteppedClockScope& operator=(const SteppedClockScope&) = delete;
};

struct Projected {
    bool inFront = false;
    double x = 0, y = 0;  // normalised device coordinates, y up
    bool InPicture() const { return inFront && std::fabs(x) <= 1.0 && std::fabs(y) <= 1.0; }
};

// A point in logic units through the camera's view (scene units, 1/65,536
// of a logic unit) and a GL projection matrix (column-major).
inline Projected ProjectPoint(const M3DXMatrix& view, const float* projection, const M3DXVector3& pos)
{
    const double p[4] = {pos.x / 65536.0, pos.y / 65536.0, pos.z / 65536.0, 1.0};
    double e[4], c[4];
    for (int r = 0; r < 4; ++r)
        e[r] = view.m[r] * p[0] + view.m[4 + r] * p[1] + view.m[8 + r] * p[2] + view.m[12 + r] * p[3];
    for (int r = 0; r < 4; ++r)
        c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] + projection[12 + r] * e[3];
    Projected out;
    if (c[3] <= 1e-9)
        return out;
    out.inFront = true;
    out.x = c[0] / c[3];
    out.y = c[1] / c[3];
    return out;
}

}  // namespace matchtest
