// The crowd tiers hold some thousands of triangles all round the stadium,
// of which a close camera sees few. The triangles that lie wholly beyond one
// side of the view volume cannot give a single fragment: they are left out of
// the draw before the GL transforms, clips and bins them, and the ones that
// remain keep their order, so that the picture is the same.
#pragma once

#include <cstdint>

namespace crowdcull {

// For each of `count` vertices (`stride` bytes apart, three floats of
// position first) the sides of the view volume of `mvp` (column-major,
// projection times model-view) it lies beyond: bit 0 x > w, 1 x < -w,
// 2 y > w, 3 y < -w, 4 z > w, 5 z < -w. A point close to a side (within a
// small part of its distance from the eye, more than the rounding of any
// transform) counts as inside, so that no visible triangle is lost.
void ClipCodes(const float mvp[16], const uint8_t* vertices, int stride, int count, uint8_t* codes);

// Copies to `out` the triangles of `indices` (`triangles` of three) that
// can reach the view volume by their corners' codes, in their order, and
// returns how many there are. An index beyond `count` keeps its triangle.
int KeepTrianglesInView(const uint8_t* codes, int count, const uint16_t* indices, int triangles, uint16_t* out);

// Whether the crowd draw leaves out the triangles out of view (on unless a
// test or tool turns it off to draw every triangle).
bool Enabled();
void SetEnabled(bool on);

}  // namespace crowdcull
