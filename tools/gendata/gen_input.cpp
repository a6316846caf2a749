// Direction map of the match stick: "DirMap.gtx" in res.pak.
//
// A square paletted image, 147 pixels a side with its centre at (73, 73).
// Every pixel holds the direction the stick gives when the knob lies there,
// seen from the centre with up at the top of the image:
//   0 up-left, 1 up, 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left,
//   7 left (the order of the touch controls' key table),
//   8 on the thin borders between two directions (the stick keeps its
//     current direction there),
//   9 in the small dead zone around the centre (no direction).
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"

namespace {

const int kSide = 147;
const int kCentre = 73;
const int kDeadRadius = 8;      // pixels around the centre without direction
const double kBorderDeg = 2.0;  // half width of a border band, in degrees

uint8_t DirectionAt(int col, int row)
{
    const int dx = col - kCentre;
    const int dy = row - kCentre;  // downwards
    if (dx * dx + dy * dy < kDeadRadius * kDeadRadius)
        return 9;
    // Clockwise angle from up, 0..360.
    double a = std::atan2(static_cast<double>(dx), static_cast<double>(-dy)) * 180.0 / 3.14159265358979323846;
    if (a < 0)
        a += 360.0;
    // Direction i covers the 45 degrees around -45 + 45 i.
    double shifted = std::fmod(a + 67.5, 360.0);
    int index = static_cast<int>(shifted / 45.0) % 8;
    double offset = std::fmod(shifted, 45.0);
    if (offset < kBorderDeg || offset > 45.0 - kBorderDeg)
        return 8;
    return static_cast<uint8_t>(index);
}

bool GenInput(gendata::GenContext& ctx)
{
    std::vector<uint8_t> indices(static_cast<size_t>(kSide) * kSide);
    for (int row = 0; row < kSide; ++row)
        for (int col = 0; col < kSide; ++col)
            indices[static_cast<size_t>(row) * kSide + col] = DirectionAt(col, row);

    // A palette that shows the sectors when the map is viewed as a picture.
    std::vector<uint16_t> palette(256, 0);
    const uint16_t kColours[10] = {0xF800, 0xFBE0, 0xFFE0, 0x07E0, 0x07FF, 0x001F, 0x781F, 0xF81F, 0x8410, 0x0000};
    for (int i = 0; i < 10; ++i)
        palette[i] = kColours[i];

    ctx.res.Add("DirMap.gtx", tools::WriteGtxIndexed(kSide, kSide, palette, indices));
    return true;
}

gendata::StepRegistrar reg("input", 250, GenInput);

}  // namespace
