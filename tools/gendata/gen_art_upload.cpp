// Sample data: the replay upload form's text field, frame 5 of the sheet
// "menu_2011\MenuBG_01" (slot 11): a dark box with a light border behind
// each field's text, drawn at (169, 116 + 70k) for the field's text at
// (184, 112 + 70k), 440 x 40.
#include <cstdint>
#include <cstring>

#include "tools/lib/ImageWriter.h"

namespace gendata {
bool UploadFormArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
}  // namespace gendata

namespace gendata {

bool UploadFormArtFrame(const char* sheet, int frame, tools::RgbaImage& art)
{
    if (!sheet || std::strcmp(sheet, "menu_2011\\MenuBG_01") != 0 || frame != 5)
        return false;
    const int w = 470, h = 44;
    art = tools::RgbaImage(w, h, 0);
    art.FillRect(0, 0, w, h, 0xFF8FA8D8u);
    art.FillRect(2, 2, w - 4, h - 4, 0xE0101830u);
    return true;
}

}  // namespace gendata
