// Sample data of the menu framework: the touch layout of every screen
// ("touch_320_480.db", matching what the screens draw) and the reference
// points of every screen ("MenuLayout_480_320.bin", "MenuLayout_480_360.bin").
// The menu sprite sheets, the flag atlases and the splash and logo pictures
// are written by the image step.
#include <cstdio>
#include <vector>

#include "src/game/menus/ScreenNumberMenu.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "tools/gendata/GenContext.h"

namespace {

using TouchLayoutFile::Rect;

// Landscape screen and command-bar buttons (back at the left, next at the
// right edge, both 122 x 44 above the bottom edge).
const int kScreenW = 854, kScreenH = 480;
const Rect kBackButton = {0, (int16_t)(kScreenH - 47), 122, 44, 6, 0};
const Rect kNextButton = {(int16_t)(kScreenW - 122), (int16_t)(kScreenH - 47), 122, 44, 5, 0};

bool HasScreen(int id) { return id >= 0 && id <= 135 && id != 42 && id != 82 && id != 87; }

// The stand-in screen: its two items, then the two command buttons.
std::vector<Rect> NumberScreenRects()
{
    std::vector<Rect> r;
    for (int i = 0; i < CScreenNumberMenu::kItemCount; ++i)
        r.push_back({(int16_t)CScreenNumberMenu::kItemX,
                     (int16_t)(CScreenNumberMenu::kItemY + i * CScreenNumberMenu::kItemStep),
                     (int16_t)CScreenNumberMenu::kItemW, (int16_t)CScreenNumberMenu::kItemH, 0, (int16_t)i});
    r.push_back(kBackButton);
    r.push_back(kNextButton);
    return r;
}

    FrontScreens(t);
    MediaScreens(t);
    return TouchLayoutFile::Write(t);
}

// Ten reference points a screen: title, the centre of each item, the two
// command buttons, the rest at the screen centre.
std::vector<uint8_t> LayoutFile(int height)
{
    std::vector<uint8_t> out;
    for (int s = 0; s < 137; ++s) {
        for (int p = 0; p < 10; ++p) {
            int x = kScreenW / 2, y = height / 2;
            if (FrontPoint(s, p, x, y)) {
            } else if (p == 0) {
                x = 19;
                y = 8;
            } else if (p <= CScreenNumberMenu::kItemCount) {
                x = CScreenNumberMenu::kItemX + CScreenNumberMenu::kItemW / 2;
                y = CScreenNumberMenu::kItemY + (p - 1) * CScreenNumberMenu::kItemStep + CScreenNumberMenu::kItemH / 2;
            } else if (p == 3) {
                x = 55;
                y = height - 23;
            } else if (p == 4) {
                x = kScreenW - 62;
                y = height - 23;
            }
            TouchLayoutFile::PutI16(out, (int16_t)x);
            TouchLayoutFile::PutI16(out, (int16_t)y);
        }
    }
    return out;
}

bool GenMenus(gendata::GenContext& ctx)
{
    if (!ctx.WriteFile("touch_320_480.db", TouchFile()) ||
        !ctx.WriteFile("MenuLayout_480_320.bin", LayoutFile(kScreenH)) ||
        !ctx.WriteFile("MenuLayout_480_360.bin", LayoutFile(kScreenH))) {
        printf("menus: cannot write the touch and layout files\n");
        return false;
    }
    return true;
}

static gendata::StepRegistrar reg("menus", 400, GenMenus);

}  // namespace
