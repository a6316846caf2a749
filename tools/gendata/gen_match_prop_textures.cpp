// Textures the match queues with its props that no other step makes: the
// goal frame's ("pvr\Cage.pvr", found by the goal mesh's subset "Cage"), the
// six environment maps of the players' rim light ("pvr\RimLight00.pvr" to
// "05", one chosen by a tuning variable) and the spectators' sunglasses
// ("Glasses1.gtx").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"

namespace {

using tools::RgbaImage;

uint32_t Grey(int v, int alpha = 255)
{
    v = std::max(0, std::min(255, v));
    return (uint32_t)alpha << 24 | (uint32_t)v << 16 | (uint32_t)v << 8 | (uint32_t)v;
}

bool AddPvr(gendata::GenContext& ctx, const char* name, const RgbaImage& img)
{
    const std::vector<uint8_t> pvr = tools::WritePvr(img, false, false);
    if (pvr.empty()) {
        std::printf("gen_match_prop_textures: cannot encode %s\n", name);
        return false;
    }
    ctx.res.Add(name, pvr);
    return true;
}

bool GenMatchPropTextures(gendata::GenContext& ctx)
{
    // Goal frame: white paint, a little darker towards the edges of each
    // face so that the posts read as round.
    RgbaImage cage(64, 64, 0xFFF4F4F4u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::fabs((x + 0.5f) / 32.0f - 1.0f);
            cage.Set(x, y, Grey((int)(246.0f - 40.0f * d * d)));
        }
    if (!AddPvr(ctx, "pvr\\Cage.pvr", cage))
        return false;

    // Rim light: a sphere map, dark in the middle and bright towards the
    // rim, each of the six with its own tint and width of the rim.
    static const float kTint[6][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.85f}, {0.85f, 0.92f, 1.0f},
                                      {1.0f, 0.85f, 0.7f}, {0.75f, 0.85f, 1.0f}, {0.9f, 1.0f, 0.9f}};
    for (int i = 0; i < 6; ++i) {
        RgbaImage rim(64, 64, 0xFF000000u);
        const float power = 3.0f + i * 0.5f;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
                const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                const float light = 0.12f + 0.88f * std::pow(r, power);
                uint32_t c = 0xFF000000u;
                for (int k = 0; k < 3; ++k)
                    c |= (uint32_t)std::min(255.0f, 255.0f * light * kTint[i][k]) << (16 - 8 * k);
                rim.Set(x, y, c);
            }
        char name[32];
        std::snprintf(name, sizeof name, "pvr\\RimLight%02d.pvr", i);
        if (!AddPvr(ctx, name, rim))
            return false;
    }

    // Sunglasses: two dark lenses with a glint on a thin black frame, clear
    // around them.
    RgbaImage glasses(32, 16, 0x00000000u);
    glasses.FillRect(0, 4, 32, 2, 0xFF101010u);
    for (int lens = 0; lens < 2; ++lens) {
        const int x0 = 2 + lens * 16;
        glasses.FillRect(x0, 4, 12, 9, 0xFF101010u);
        glasses.FillRect(x0 + 1, 5, 10, 7, 0xE0202830u);
        glasses.FillRect(x0 + 2, 6, 3, 2, 0xC0A0B0C0u);
    }
    ctx.res.Add("Glasses1.gtx", tools::WriteGtx(glasses, tools::kGtxRgba8888, true));
    return true;
}

gendata::StepRegistrar reg("match prop textures", 326, GenMatchPropTextures);

}  // namespace
