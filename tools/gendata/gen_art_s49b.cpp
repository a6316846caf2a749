#include "tools/gendata/gen_art_s49b.h"

#include <algorithm>

namespace gendata {

namespace {

// The home and away labels beside the statistics panel, one pair a language
// (English, French, German, Italian, Spanish; Arabic in its own two frames).
struct SideLabels {
    int left, right;
    const char* home;
    const char* away;
};
const SideLabels kLabels[] = {
    {51, 52, "HOME", "AWAY"}, {53, 54, "DOM.", "EXT."}, {59, 60, "HEIM", "GAST"},
    {55, 56, "CASA", "OSP."}, {57, 58, "LOC.", "VIS."}, {168, 169, "1", "2"},
};

// A narrow upright plate beside the panel, the letters stacked.
tools::RgbaImage Label(tools::TextRenderer& tr, const char* text, uint32_t accent)
{
    tools::RgbaImage img(26, 96, 0xC0101828);
    img.FillRect(0, 0, 3, 96, accent);
    int n = 0;
    while (text[n])
        ++n;
    const int step = n > 0 ? std::min(20, 90 / n) : 20;
    const int top = (96 - step * n) / 2 + step / 2;
    for (int i = 0; i < n; ++i) {
        const char c[2] = {text[i], 0};
        tr.Centred(img, c, 14, top + step * i, 14, 0xFFFFFFFF);
    }
    return img;
}

}  // namespace

bool AfterMatchInterfaceFrame(int frame, tools::TextRenderer& tr, tools::RgbaImage& art)
{
    for (const SideLabels& l : kLabels) {
        if (frame == l.left) {
            art = Label(tr, l.home, 0xFFD02020);
            return true;
        }
        if (frame == l.right) {
            art = Label(tr, l.away, 0xFF2060D0);
            return true;
        }
    }
    return false;
}

}  // namespace gendata
