// Glyph order of the texture fonts ("font_{jp,cn,ko,ar}_{small,middle,large}"),
// shared by the font generator and by whoever writes glyph-code texts: glyph 0
// is a box for missing characters, glyphs 1-94 the printable ASCII characters
// other than the space ('(' and ')' at 7 and 8, so that right-to-left drawing
// can exchange them), then in the Arabic font the Arabic-Indic digits U+0660 to
// U+0669, the presentation forms U+FE70 to U+FEFC, and the degree sign, the
// Arabic comma and question mark. A text's glyph code is
// the glyph index + 2; 1 is a blank.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// Code point of every glyph index (0 for the box).
std::vector<uint32_t> TextureFontGlyphs(bool arabic);
// Byte table: single-byte character -> glyph index (0 = none).
void TextureFontByteTable(uint8_t table[256]);
// Glyph code (index + 2) of a code point; 1 for a space, 0 when there is none.
int TextureFontCode(uint32_t codePoint, bool arabic);

}  // namespace tools
