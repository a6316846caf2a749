// Sample data: the art of the editor's name entry, strategy tabs, squad list
// and reset question in the shared menu sheets. "menu_2011\MenuBG_01"
// (slot 11): the question's header plate (20). "menu_2011\MenuBG_02" (slot
// 10): the name field (61), after the waiting spinner's frames. "menu_2011\Interface" (slot 12): the on-screen keyboard's
// backdrop (69) and keys (70-165, each key's pressed look one frame after
// it). "menu_2011\Interface_VKB" (slot 18): the shift key (68 off, 69 on) and
// the symbol keys (104-172). The image step asks for these frames while it
// builds the sheets.
#include <cstdint>
#include <string>

#include "tools/lib/ImageWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {
// Frame counts the editor needs in the shared sheets.
extern const int kEditorBInterfaceFrames, kEditorBVkbFrames, kEditorBMenuBg02Frames;
bool EditorBArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, tools::RgbaImage& out);
}  // namespace gendata

namespace gendata {
const int kEditorBInterfaceFrames = 166, kEditorBVkbFrames = 174, kEditorBMenuBg02Frames = 62;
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
