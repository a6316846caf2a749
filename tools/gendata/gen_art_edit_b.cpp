// Sample data: the art of the editor's name entry, strategy tabs, squad list
// and reset question in the shared menu sheets. "menu_2011\MenuBG_01"
// (slot 11): the question's header plate (20). "menu_2011\MenuBG_02" (slot
// 10): the name field (61), after the waiting spinner's frames. "menu_2011\Interface" (slot 12): the on-screen keyboard's
// backdrop (69) and keys (70-165, each key's pressed look one frame after
// it). "menu_2011\Interface_VKB" (slot 18): the shift key (68 off, 69 on) and
// the symbol keys (104-172). "menu_2011\MenuBG_Shared" (slot 21, loaded by
// the position board): the board (28), the hint panel (31), the strategy tab
// plate (32) and the player icons by position type (44 keeper, 45 defence, 46
// midfield, 47 attack). The image step asks for these frames while it builds
// the sheets.
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/lib/ImageWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {
// Frame counts the editor needs in the shared sheets.
extern const int kEditorBInterfaceFrames, kEditorBVkbFrames, kEditorBMenuBg02Frames, kEditorBSharedFrames;
bool EditorBArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, tools::RgbaImage& out);
}  // namespace gendata

namespace gendata {
const int kEditorBInterfaceFrames = 166, kEditorBVkbFrames = 174, kEditorBMenuBg02Frames = 62,
          kEditorBSharedFrames = 48;
}

namespace {

using tools::RgbaImage;

std::u32string U32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

bool InRounded(int x, int y, int w, int h, int r)
{
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

uint32_t Mix(uint32_t a, uint32_t b, int t)
{
    auto ch = [&](int s) { return (uint32_t)((((a >> s) & 255) * (255 - t) + ((b >> s) & 255) * t) / 255); };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

RgbaImage Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t edge, int radius, int border)
{
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h, radius))
                continue;
            const bool rim = !InRounded(x - border, y - border, w - 2 * border, h - 2 * border,
                                        radius > border ? radius - border : 1) ||
                             x < border || y < border || x >= w - border || y >= h - border;
            img.Set(x, y, rim ? edge : Mix(top, bottom, h > 1 ? y * 255 / (h - 1) : 0));
        }
    return img;
}

// A keyboard key with its label centred; pressed keys are lit.
RgbaImage Key(tools::TextRenderer& tr, int w, const std::string& label, bool pressed)
{
    RgbaImage k = Plate(w, 46, pressed ? 0xFFFFF0A0 : 0xFFF4F4F8, pressed ? 0xFFE0B030 : 0xFFB8BCC8,
                        pressed ? 0xFFFFFFFF : 0xFF505868, 8, 2);
    const int px = label.size() > 2 ? 16 : 24;
    tr.Draw(k, (w - tr.Width(U32(label), px)) / 2, 23 + px / 2 - 2, U32(label), px, 0xFF101828);
    return k;
}

// Label and width of a key frame of the Interface sheet (frame even).
bool InterfaceKey(int frame, std::string& label, int& w)
{
    static const char kRow1[] = "QWERTYUIOP", kRow2[] = "ASDFGHJKL", kRow3[] = "ZXCVBNM", kDigits[] = "1234567890";
    w = 56;
    if (frame >= 70 && frame <= 88) label = std::string(1, kRow1[(frame - 70) / 2]);
    else if (frame >= 90 && frame <= 106) label = std::string(1, kRow2[(frame - 90) / 2]);
    else if (frame >= 108 && frame <= 120) label = std::string(1, kRow3[(frame - 108) / 2]);
    else if (frame == 124) { label = "space"; w = 480; }
    else if (frame == 126) { label = "del"; w = 60; }
    else if (frame == 128) { label = "hide"; w = 60; }
    else if (frame >= 130 && frame <= 148) label = std::string(1, kDigits[(frame - 130) / 2]);
    else if (frame == 164) { label = "123"; w = 56; }
    else return false;
    return true;
}

// Label of a symbol key frame of the keyboard sheet (frame even).
bool VkbKey(int frame, std::string& label)
{
    struct K {
        int frame;
        const char* label;
    };
    static const K kKeys[] = {{104, "-"}, {150, "/"}, {162, ":"}, {160, ";"}, {158, "("}, {156, ")"}, {166, "$"},
                              {164, "&"}, {152, "@"}, {148, "."}, {172, ","}, {168, "?"}, {170, "!"}, {154, "'"},
                              {116, "["}, {118, "]"}};
    for (const K& k : kKeys)
        if (k.frame == frame) {
            label = k.label;
            return true;
        }
    return false;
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
    for (int a = 0; a < 360; ++a) {
        const double t = a * 3.14159265 / 180;
        img.Set(cx + (int)std::lround(r * std::cos(t)), cy + (int)std::lround(r * std::sin(t)), c);
    }
}

void Outline(RgbaImage& img, int x, int y, int w, int h, uint32_t c)
{
    img.FillRect(x, y, w, 2, c);
    img.FillRect(x, y + h - 2, w, 2, c);
    img.FillRect(x, y, 2, h, c);
    img.FillRect(x + w - 2, y, 2, h, c);
}

// The position board: a pitch of 364 x 238 pixels seen from above, the own
// goal at the left, with a faint dot at the centre of each of its 33 x 21
// cells so that a dragged player's landing cell can be seen.
RgbaImage BoardPitch()
{
    const int w = 364, h = 238;
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y, (x / 28) % 2 ? 0xFF2E8B3A : 0xFF34A043);
    const uint32_t line = 0xFFE8F0E8;
    Outline(img, 4, 4, w - 8, h - 8, line);
    img.FillRect(w / 2 - 1, 4, 2, h - 8, line);
    Ring(img, w / 2, h / 2, 30, line);
    Ring(img, w / 2, h / 2, 29, line);
    Disc(img, w / 2, h / 2, 3, line);
    Outline(img, 4, h / 2 - 60, 56, 120, line);
    Outline(img, w - 60, h / 2 - 60, 56, 120, line);
    Outline(img, 4, h / 2 - 28, 20, 56, line);
    Outline(img, w - 24, h / 2 - 28, 20, 56, line);
    img.FillRect(0, h / 2 - 18, 4, 36, 0xFFFFFFFF);
    img.FillRect(w - 4, h / 2 - 18, 4, 36, 0xFFFFFFFF);
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 33; ++c)
            img.Blend(c * w / 33 + w / 66, r * h / 21 + h / 42, 0x50FFFFFF);
    return img;
}

// A player icon of 30 x 30 pixels (the size of its touch box) in the colour
// of his position type.
RgbaImage PlayerIcon(uint32_t colour)
{
    RgbaImage img(30, 30, 0);
    Disc(img, 15, 15, 13, 0xFF101828);
    Disc(img, 15, 15, 11, colour);
    Disc(img, 11, 11, 3, 0x60FFFFFF);
    return img;
}

// The hint panel: a player being moved from one cell to another. It ends
// above the old-style command labels at y 282.
RgbaImage HintPanel()
{
    RgbaImage img = Plate(420, 140, 0xC0182840, 0xC00A1424, 0xFF533D85, 12, 2);
    RgbaImage from = PlayerIcon(0x80FFFFFF), to = PlayerIcon(0xFFF0C020);
    img.Blit(from, 110, 55);
    img.Blit(to, 280, 55);
    for (int x = 150; x < 266; x += 12)
        img.FillRect(x, 69, 7, 3, 0xFFF0C020);
    for (int k = 0; k < 8; ++k)
        img.FillRect(266 + k, 62 + k, 2, 17 - 2 * k, 0xFFF0C020);
    return img;
}

// The strategy tab's plate: a small board with an arrow back to it.
RgbaImage TabPlate()
{
    RgbaImage img = Plate(200, 50, 0xFF2A4E86, 0xFF142848, 0xFFFFFFFF, 10, 2);
    img.FillRect(130, 12, 50, 26, 0xFF34A043);
    Outline(img, 130, 12, 50, 26, 0xFFE8F0E8);
    img.FillRect(154, 12, 2, 26, 0xFFE8F0E8);
    for (int k = 0; k < 10; ++k)
        img.FillRect(20 + k, 25 - k, 2, 2 * k + 1, 0xFFFFFFFF);
    img.FillRect(30, 22, 80, 7, 0xFFFFFFFF);
    return img;
}

}  // namespace

namespace gendata {

bool EditorBArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, RgbaImage& out)
{
    const std::string s = sheet ? sheet : "";
    if (s == "menu_2011\\MenuBG_01") {
        if (frame != 20)
            return false;
        out = Plate(400, 60, 0xFF2A4E86, 0xFF142848, 0xFFFFD040, 10, 2);
        return true;
    }
    if (s == "menu_2011\\MenuBG_02") {
        if (frame == 61) {
            out = Plate(512, 42, 0xFF18284A, 0xFF0A1224, 0xFFB0B8D0, 8, 2);
            return true;
        }
        return false;
    }
    if (s == "menu_2011\\Interface") {
        if (frame == 69) {
            out = Plate(666, 216, 0xE0202838, 0xE0101420, 0xFF533D85, 12, 2);
            return true;
        }
        std::string label;
        int w = 0;
        if (frame >= 70 && frame <= 165 && InterfaceKey(frame & ~1, label, w)) {
            out = Key(tr, w, label, frame & 1);
            return true;
        }
        return false;
    }
    if (s == "menu_2011\\MenuBG_Shared") {
        switch (frame) {
        case 28: out = BoardPitch(); return true;
        case 31: out = HintPanel(); return true;
        case 32: out = TabPlate(); return true;
        case 44: out = PlayerIcon(0xFFF0C020); return true;
        case 45: out = PlayerIcon(0xFF2F6FE0); return true;
        case 46: out = PlayerIcon(0xFFF4F4F8); return true;
        case 47: out = PlayerIcon(0xFFD83030); return true;
        default: return false;
        }
    }
    if (s == "menu_2011\\Interface_VKB") {
        if (frame == 68 || frame == 69) {
            out = Key(tr, 54, frame == 69 ? "ABC" : "abc", frame == 69);
            return true;
        }
        std::string label;
        if (frame >= 104 && frame <= 173 && VkbKey(frame & ~1, label)) {
            out = Key(tr, 56, label, frame & 1);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace gendata
