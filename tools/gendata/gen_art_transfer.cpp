// Sample data: the career transfer screens' money icon in the shared sheet
// "menu_2011\MenuBG_02" (slot 10), frame 50: a gold coin with a bar across
// it, drawn after each player's market value.
#include <cstdint>
#include <cstring>

#include "tools/lib/ImageWriter.h"

namespace gendata {
bool CareerTransferArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
}  // namespace gendata

namespace gendata {

bool CareerTransferArtFrame(const char* sheet, int frame, tools::RgbaImage& art)
{
    if (!sheet || std::strcmp(sheet, "menu_2011\\MenuBG_02") != 0 || frame != 50)
        return false;
    const int size = 20;
    art = tools::RgbaImage(size, size, 0);
    const int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
            const int d2 = dx * dx + dy * dy;
            if (d2 > size * size)
                continue;
            const bool rim = d2 > (size - 4) * (size - 4);
            art.Set(x, y, rim ? 0xFFB07810u : 0xFFF0C020u);
        }
    // The bar and the stroke of the currency mark.
    art.FillRect(c - 5, c - 1, 10, 2, 0xFF805008u);
    art.FillRect(c - 1, c - 6, 2, 12, 0xFF805008u);
    return true;
}

}  // namespace gendata
