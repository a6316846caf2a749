// Sample data: the competition hub's buttons in the shared sheet
// "menu_2011\MenuBG_02" (slot 10): frame 4 a button at rest, frame 3 the
// same button pressed. The image step asks for these frames while it builds
// the sheet.
#include <cstdint>
#include <cstring>

#include "tools/lib/ImageWriter.h"

namespace gendata {
bool CompetitionHubArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
}  // namespace gendata

namespace {

using tools::RgbaImage;

// A rounded plate with a vertical gradient and a rim.
RgbaImage Button(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim)
{
    RgbaImage img(w, h, 0);
    auto mix = [](uint32_t a, uint32_t b, int t, int n) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) {
            const int ca = (int)((a >> s) & 0xFF), cb = (int)((b >> s) & 0xFF);
            out |= (uint32_t)(ca + (cb - ca) * t / (n > 0 ? n : 1)) << s;
        }
        return out;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
            if (corner)
                continue;
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            img.Set(x, y, edge ? rim : mix(top, bottom, y, h - 1));
        }
    return img;
}

}  // namespace

namespace gendata {

bool CompetitionHubArtFrame(const char* sheet, int frame, RgbaImage& art)
{
    if (!sheet || std::strcmp(sheet, "menu_2011\\MenuBG_02") != 0)
        return false;
    if (frame == 4) {
        art = Button(276, 32, 0xE0284A80, 0xE0102448, 0xFF6A8AC0);
        return true;
    }
    if (frame == 3) {
        art = Button(276, 32, 0xFFFFE070, 0xFFE0A020, 0xFFFFF0C0);
        return true;
    }
    return false;
}

}  // namespace gendata
