// The goal-net texture "pvr\Net.pvr": one cell of a hexagonal mesh, repeated
// once per cell of the net panels. White cords on a transparent ground; the
// cords running along the cell's edges meet those of the neighbouring cells.
#include <cmath>
#include <cstdio>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"

namespace {

const int kNetTextureSide = 64;
const float kCordHalfWidth = 2.5f;
const uint32_t kCord = 0xFFFFFFFFu;
// Transparent white, so that filtering toward a cord does not darken it.
const uint32_t kGround = 0x00FFFFFFu;

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

// One cell: a hexagon whose top and bottom cords lie on the cell's edges and
// whose side corners touch the neighbouring cells' hexagons.
tools::RgbaImage NetCellImage()
{
    const int n = kNetTextureSide;
    const float s = (float)n;
    const float hex[7][2] = {
        {s * 0.25f, 0.0f}, {s * 0.75f, 0.0f}, {s, s * 0.5f}, {s * 0.75f, s},
        {s * 0.25f, s},    {0.0f, s * 0.5f},  {s * 0.25f, 0.0f},
    };
    tools::RgbaImage img(n, n, kGround);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres, also tested one cell over so cords wrap.
            const float px = (float)x + 0.5f, py = (float)y + 0.5f;
            float best = 1e9f;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox)
                    for (int e = 0; e < 6; ++e) {
                        const float d = SegmentDistance(px + ox * s, py + oy * s, hex[e][0], hex[e][1],
                                                        hex[e + 1][0], hex[e + 1][1]);
                        if (d < best)
                            best = d;
                    }
            if (best <= kCordHalfWidth)
                img.Set(x, y, kCord);
        }
    return img;
}

bool GenNet(gendata::GenContext& ctx)
{
    const std::vector<uint8_t> pvr = tools::WritePvr(NetCellImage(), false, true);
    if (pvr.empty()) {
        std::printf("gen_net: cannot encode the net texture\n");
        return false;
    }
    ctx.res.Add("pvr\\Net.pvr", pvr);
    return true;
}

gendata::StepRegistrar reg("net", 310, GenNet);

}  // namespace
