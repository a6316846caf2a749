// Textures of the weather particles and the walk-out fireworks: a soft white
// flake (also stretched into rain streaks), a piece of white paper that the
// confetti tints with its vertex colours, and a glowing spark.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"

namespace {

uint32_t Argb(int a, int r, int g, int b)
{
    auto c = [](int v) { return (uint32_t)(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A round white blob whose alpha falls off from the centre; the particle
// quads use texture coordinates up to 31/32, so the blob is centred on the
// part they show.
tools::RgbaImage Flake()
{
    const int n = 32;
    tools::RgbaImage img(n, n, 0);
    const float c = 15.5f, radius = 15.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / radius;
            const float a = d >= 1.0f ? 0.0f : (1.0f - d * d);
            img.Set(x, y, Argb((int)(a * 255.0f), 255, 255, 255));
        }
    return img;
}

// A sheet of paper: opaque white with a slightly darker fold across it and
// a soft edge, so the tint of each piece shows with a little shading.
tools::RgbaImage Paper()
{
    const int n = 32;
    tools::RgbaImage img(n, n, 0);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x) {
            const bool edge = x == 0 || y == 0 || x == 30 || y == 30;
            const int shade = (x + y) / 2 > 15 ? 210 : 255;
            img.Set(x, y, Argb(edge ? 160 : 255, shade, shade, shade));
        }
    return img;
}

// A spark: a hot white core fading out to a transparent glow.
tools::RgbaImage Spark()
{
    const int n = 32;
    tools::RgbaImage img(n, n, 0);
    const float c = 15.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / 16.0f;
            const float glow = d >= 1.0f ? 0.0f : std::pow(1.0f - d, 1.5f);
            const float core = d >= 0.35f ? 0.0f : 1.0f - d * d / (0.35f * 0.35f);
            const int a = (int)(255.0f * (glow > core ? glow : core));
            img.Set(x, y, Argb(a, 255, 255, 255));
        }
    return img;
}

bool GenWeather(gendata::GenContext& ctx)
{
    struct Tex {
        const char* name;
        tools::RgbaImage img;
    };
    const Tex textures[] = {
        {"pvr\\snow.pvr", Flake()},
        {"pvr\\confetti.pvr", Paper()},
        {"pvr\\firework.pvr", Spark()},
    };
    for (const Tex& t : textures) {
        const std::vector<uint8_t> bytes = tools::WritePvr(t.img, false, true);
        if (bytes.empty()) {
            std::printf("gen_weather: cannot encode %s\n", t.name);
            return false;
        }
        ctx.res.Add(t.name, bytes);
    }
    return true;
}

gendata::StepRegistrar reg("weather", 340, GenWeather);

}  // namespace
