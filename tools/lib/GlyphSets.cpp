/*
 * Keeps the glyph order in one list and derives the byte table and the text codes from it, so all
 * three change together.
 */
#include "tools/lib/GlyphSets.h"

#include <cstddef>

namespace tools {

std::vector<uint32_t> TextureFontGlyphs(bool arabic) {
    std::vector<uint32_t> g;
    g.push_back(0);
    // The apostrophe comes last, at 9, so that '*' starts at 10 and '~' lands on 94.
    for (uint32_t c : {'!', '"', '#', '$', '%', '&', '(', ')', '\''}) g.push_back(c);
    for (uint32_t c = '*'; c <= '~'; ++c) g.push_back(c);
    if (arabic) {
        for (uint32_t c = 0x0660; c <= 0x0669; ++c) g.push_back(c);
        for (uint32_t c = 0xFE70; c <= 0xFEFC; ++c) g.push_back(c);
        // Marks the Arabic texts use: degree, Arabic comma, Arabic question mark.
        for (uint32_t c : {0x00B0u, 0x060Cu, 0x061Fu}) g.push_back(c);
    }
    return g;
}

void TextureFontByteTable(uint8_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = 0;
    const std::vector<uint32_t> g = TextureFontGlyphs(false);
    for (size_t i = 1; i < g.size(); ++i) table[g[i]] = (uint8_t)i;
}

int TextureFontCode(uint32_t codePoint, bool arabic) {
    if (codePoint == ' ') return 1;
    const std::vector<uint32_t> g = TextureFontGlyphs(arabic);
    // Index 0 is skipped because the box is not a character. 'A' is glyph 33 and gives code 35.
    for (size_t i = 1; i < g.size(); ++i)
        if (g[i] == codePoint) return (int)i + 2;
    return 0;
}

}  // namespace tools
