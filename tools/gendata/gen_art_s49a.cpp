#include "tools/gendata/gen_art_s49a.h"

#include <cstdlib>
#include <cstring>

namespace gendata {

namespace {

using tools::RgbaImage;

RgbaImage Plate(int w, int h, uint32_t fill, uint32_t border, int rim = 2)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
            if (corner)
                continue;
            const bool edge = x < rim || y < rim || x >= w - rim || y >= h - rim;
            img.Set(x, y, edge ? border : fill);
        }
    return img;
}

void Disc(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                img.Set(cx + x, cy + y, c);
}

void Ring(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d <= r * r && d >= (r - 2) * (r - 2))
                img.Set(cx + x, cy + y, c);
        }
}

void Outline(RgbaImage& img, int x, int y, int w, int h, uint32_t c)
{
    img.FillRect(x, y, w, 2, c);
    img.FillRect(x, y + h - 2, w, 2, c);
    img.FillRect(x, y, 2, h, c);
    img.FillRect(x + w - 2, y, 2, h, c);
}

// A pitch of w x h in stripes with its markings; `vertical` puts the goals
// at the top and bottom.
RgbaImage Pitch(int w, int h, bool vertical)
{
    RgbaImage img(w, h, 0);
    const int stripes = 10;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = vertical ? y * stripes / h : x * stripes / w;
            img.Set(x, y, (k % 2) ? 0xFF2E8B3E : 0xFF277A35);
        }
    const uint32_t line = 0xC0FFFFFF;
    Outline(img, 4, 4, w - 8, h - 8, line);
    if (vertical) {
        img.FillRect(4, h / 2 - 1, w - 8, 2, line);
        Ring(img, w / 2, h / 2, w / 6, line);
        const int bw = w * 3 / 5, bh = h / 7;
        Outline(img, (w - bw) / 2, 4, bw, bh, line);
        Outline(img, (w - bw) / 2, h - 4 - bh, bw, bh, line);
        Outline(img, (w - bw / 2) / 2, 4, bw / 2, bh / 2, line);
        Outline(img, (w - bw / 2) / 2, h - 4 - bh / 2, bw / 2, bh / 2, line);
    } else {
        img.FillRect(w / 2 - 1, 4, 2, h - 8, line);
        Ring(img, w / 2, h / 2, h / 6, line);
        const int bw = w / 7, bh = h * 3 / 5;
        Outline(img, 4, (h - bh) / 2, bw, bh, line);
        Outline(img, w - 4 - bw, (h - bh) / 2, bw, bh, line);
        Outline(img, 4, (h - bh / 2) / 2, bw / 2, bh / 2, line);
        Outline(img, w - 4 - bw / 2, (h - bh / 2) / 2, bw / 2, bh / 2, line);
    }
    return img;
}

// An arrow in a w x h box pointing up (dir 0), right (1), down (2) or left (3).
RgbaImage Arrow(int w, int h, int dir, uint32_t c)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Work in the arrow's own frame: u along it (0 tail .. 1 head), v across.
            float u = 0, v = 0;
            switch (dir) {
            case 0: u = 1.0f - (float)y / h; v = (float)x / w - 0.5f; break;
            case 1: u = (float)x / w; v = (float)y / h - 0.5f; break;
            case 2: u = (float)y / h; v = (float)x / w - 0.5f; break;
            default: u = 1.0f - (float)x / w; v = (float)y / h - 0.5f; break;
            }
            const float av = v < 0 ? -v : v;
            const bool head = u >= 0.5f && av <= (1.0f - u);
            const bool shaft = u < 0.5f && av <= 0.16f;
            if (head || shaft)
                img.Set(x, y, c);
        }
    return img;
}

RgbaImage Card(uint32_t c)
{
    RgbaImage img(14, 18, 0);
    img.FillRect(2, 0, 11, 17, 0x80000000);
    img.FillRect(1, 0, 11, 16, c);
    return img;
}

bool MenuBg02(int frame, RgbaImage& art, int& x, int& y)
{
    x = y = 0;
    switch (frame) {
    case 1:  // the selected main formation's row box
    case 2:  // the other rows
        art = Plate(276, 30, frame == 1 ? 0xFFF0C020 : 0xE0203A66, frame == 1 ? 0xFFFFF0A0 : 0xFF6A8AC0);
        return true;
    case 14:  // the squad screens' board
        art = Pitch(235, 346, true);
        return true;
    case 15: case 16: case 17: case 18: {  // markers by line: keeper, defence, midfield, attack
        static const uint32_t kLine[4] = {0xFFF0C020, 0xFF2060D0, 0xFF20A050, 0xFFD03030};
        art = RgbaImage(24, 24, 0);
        Disc(art, 12, 12, 11, 0xFF101010);
        Disc(art, 12, 12, 9, kLine[frame - 15]);
        Disc(art, 9, 9, 3, 0x60FFFFFF);
        return true;
    }
    case 22:  // the strategy screens' board
        art = Pitch(273, 346, true);
        return true;
    case 23: art = Arrow(18, 18, 0, 0xFF20D040); return true;   // top condition
    case 24: art = Arrow(18, 18, 1, 0xFF90D040); return true;   // good
    case 26: art = Arrow(18, 18, 1, 0xFFF09020); return true;   // poor (drawn level)
    case 28: case 29: case 30: case 31: case 32: {  // mentality 0 (defensive) .. 4 (attacking)
        static const uint32_t kMentality[5] = {0xFF3060E0, 0xFF40A0E0, 0xFFE0E0E0, 0xFFF0A030, 0xFFE03030};
        art = Arrow(28, 36, 0, kMentality[frame - 28]);
        return true;
    }
    case 39:  // the position tuning board (goals left and right)
        art = Pitch(447, 276, false);
        return true;
    case 40:  // this screen's tab
    case 41:  // the other tabs
        art = Plate(215, 40, frame == 40 ? 0xFFF0C020 : 0xE0203A66, frame == 40 ? 0xFFFFF0A0 : 0xFF6A8AC0);
        return true;
    case 58: art = Card(0xFFE02020); return true;  // red card
    case 59: art = Card(0xFFF0D020); return true;  // yellow card
    case 60: {  // injured: a white cross on red
        art = RgbaImage(18, 18, 0);
        Disc(art, 9, 9, 8, 0xFFD02020);
        art.FillRect(7, 3, 4, 12, 0xFFFFFFFF);
        art.FillRect(3, 7, 12, 4, 0xFFFFFFFF);
        return true;
    }
    default: return false;
    }
}

}  // namespace

bool MatchScreensArtFrame(const char* sheet, int frame, RgbaImage& art, int& x, int& y)
{
    x = y = 0;
    if (!sheet)
        return false;
    if (std::strcmp(sheet, "menu_2011\\MenuBG_02") == 0)
        return MenuBg02(frame, art, x, y);
    if (std::strcmp(sheet, "menu_2011\\MenuBG") == 0 && frame == 24) {
        // The tactics' step arrow (drawn mirrored for the left one).
        art = Arrow(26, 30, 1, 0xFFF0C020);
        return true;
    }
    if (std::strcmp(sheet, "menu_2011\\pause") == 0 && frame == 148) {
        // The pause score board: its picture starts 128 pixels right of the
        // point it is drawn at, so that it stands centred on the screen.
        art = Plate(340, 100, 0xD0102040, 0xFF6A8AC0, 3);
        art.FillRect(120, 8, 100, 26, 0xFF0A0A0A);
        x = 128;
        return true;
    }
    return false;
}

}  // namespace gendata
