// "CameraLayout_Entrance.bin": the sixteen fixed cameras of every stadium
// that film the walk-out, half time, the end of the match and the goal
// celebrations. One record of 192 bytes per stadium (0-15); a record holds
// cameras 0-15, each a position and a target of three int16 LE in render
// units (1/16 of a match unit).
//
// The cameras are placed around where the walk-out puts the people:
// the teams wait in the tunnel behind the touch line at z < 0 in two files
// (x = +-224, the file head at z = -8,736, a man every 480 further back),
// walk on at x = +-144 from z = -5,856 toward the centre line, and line up at
// z = -1,792 with x = +-(352 + 120 i), facing -z. Each camera frames the
// people of the steps that use it:
//   0, 1, 2   stadium views (opening steps, warm-up, half time, end)
//   3, 4, 15  the teams waiting in the tunnel
//   5         the close-up of the fans in the stand behind the tunnel
//   6-10      the walk onto the pitch
//   11, 12    the line-up
//   13, 14    wide views from the tunnel side
// Stadiums differ in the size of their bowl: the wide cameras stand further
// out and higher in the bigger ones; the tunnel and the pitch-side cameras
// stay where the walk-out is.
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/gendata/GenContext.h"

namespace {

const int kStadiums = 16;
const int kCameras = 16;
const int kRecordBytes = kCameras * 12;

struct FixedCamera {
    int pos[3];
    int target[3];
    bool wide;  // stands in the bowl: moved with the stadium's size
};

const FixedCamera kBaseCameras[kCameras] = {
    {{-7200, 2000, 7000}, {0, 0, -1200}, true},      // 0 stadium, from the far corner
    {{-10000, 1500, -1500}, {0, 100, 0}, true},      // 1 stadium, behind a goal
    {{2400, 2800, 7600}, {0, 0, -2400}, true},       // 2 stadium, over the far stand
    {{0, 240, -7700}, {0, 170, -9200}, false},       // 3 tunnel, facing the file heads
    {{1300, 230, -8000}, {0, 170, -9400}, false},    // 4 tunnel, along the files
    {{0, 420, -5900}, {0, 400, -6250}, false},       // 5 fans behind the tunnel
    {{0, 280, -3900}, {0, 150, -5900}, false},       // 6 walk, in front of the teams
    {{-1500, 320, -5000}, {0, 150, -5600}, false},   // 7 walk, from the side
    {{800, 160, -4700}, {0, 170, -5400}, false},     // 8 walk, low beside the path
    {{0, 1000, -7800}, {0, 100, -5000}, true},       // 9 walk, high behind the teams
    {{-2000, 1600, 5600}, {0, 100, -3600}, true},    // 10 walk, from the far stand
    {{1600, 230, -3000}, {1600, 170, -1200}, false}, // 11 line-up, along the line
    {{0, 1000, -5200}, {0, 150, -1792}, false},      // 12 line-up, high in front
    {{-3200, 700, -6400}, {0, 100, -1800}, true},    // 13 wide, tunnel side corner
    {{0, 1800, -7200}, {0, 0, 0}, true},             // 14 wide, over the tunnel
    {{500, 400, -7300}, {0, 160, -9000}, false},     // 15 tunnel mouth, from above
};

void PutI16(std::vector<uint8_t>& out, int v)
{
    const uint16_t u = (uint16_t)(int16_t)v;
    out.push_back((uint8_t)(u & 0xFF));
    out.push_back((uint8_t)(u >> 8));
}

bool GenCamera(gendata::GenContext& ctx)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(kStadiums * kRecordBytes);
    for (int s = 0; s < kStadiums; ++s) {
        // Bowl size: 100-116 % of the base distance, 0-120 higher.
        const int scale = 100 + 4 * (s % 5);
        const int lift = 60 * (s % 3);
        for (const FixedCamera& c : kBaseCameras) {
            int pos[3] = {c.pos[0], c.pos[1], c.pos[2]};
            if (c.wide) {
                pos[0] = pos[0] * scale / 100;
                pos[1] += lift;
                pos[2] = pos[2] * scale / 100;
            }
            for (int v : pos)
                PutI16(bytes, v);
            for (int v : c.target)
                PutI16(bytes, v);
        }
    }
    if (bytes.size() != (size_t)(kStadiums * kRecordBytes)) {
        std::fprintf(stderr, "gendata: camera layout has %zu bytes\n", bytes.size());
        return false;
    }
    ctx.res.Add("CameraLayout_Entrance.bin", std::move(bytes));
    return true;
}

gendata::StepRegistrar reg("camera", 330, GenCamera);

}  // namespace
