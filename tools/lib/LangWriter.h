// Writers of ".lang" language tables, and the character conversions the
// sample tables need.
//
// Table layout (little-endian): a signed 32-bit text count, then the texts in
// identifier order. 8-bit table: each text's bytes, a 0 byte, then 0 to 3
// padding bytes so that the next text starts at a file offset that is a
// multiple of 4. 16-bit table: each text's 16-bit units, a 16-bit 0, then 0 or
// 2 padding bytes to the next multiple of 4. Padding bytes are 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// 8-bit table from texts in the bitmap fonts' single-byte code. A text may not
// contain a 0 byte. False (with a reason in *err) when one does.
bool BuildLang8(const std::vector<std::string>& texts, std::vector<uint8_t>* out,
                std::string* err = nullptr);

// 16-bit table from texts of 16-bit glyph codes (0 ends a text, 1 is a blank,
// c >= 2 is glyph c - 2). A text may not contain a 0 unit.
bool BuildLang16(const std::vector<std::vector<uint16_t>>& texts, std::vector<uint8_t>* out,
                 std::string* err = nullptr);

// Converts UTF-8 to the bitmap fonts' single-byte code: printable ASCII as it
// is, U+00A0..U+00FF as the Latin-1 byte, U+0107 as 0xAA, U+2032 as 0xAB and
// U+2019 as an apostrophe. False for invalid UTF-8, control characters or a
// character without a single-byte form.
bool Utf8ToFontBytes(const std::string& utf8, std::string* out, std::string* err = nullptr);

// Glyph order of the sample Arabic texture font (the glyph-code texts of the
// Arabic table refer to it):
//   glyph 0          no glyph (an empty cell)
//   glyphs 1..94     ASCII '!' (0x21) .. '~' (0x7E)
//   glyphs 95..219   Arabic presentation forms U+FE80 .. U+FEFC (letters in
//                    their isolated, final, initial and medial forms, and the
//                    lam-alef ligatures)
//   glyph 220        U+00B0 degree sign
//   glyph 221        U+060C Arabic comma
//   glyph 222        U+061F Arabic question mark
// A text's glyph code is the glyph plus 2; a blank is code 1.
int ArabicGlyphCount();
// The glyph of a code point, -1 when the font has none.
int ArabicGlyphIndex(uint32_t codePoint);
// The code point a glyph shows, 0 for glyph 0 or a glyph out of range.
uint32_t ArabicGlyphCodePoint(int glyph);

// Converts UTF-8 text in logical order (Arabic letters U+0621..U+064A in their
// base form, ASCII, the degree sign and the Arabic comma and question mark) to
// glyph codes: each Arabic letter takes its contextual presentation form
// (lam followed by an alef becomes the ligature), spaces become 1. The result
// stays in logical order; the font reorders it when drawing. False for
// characters outside the font.
bool ArabicToGlyphCodes(const std::string& utf8, std::vector<uint16_t>* codes,
                        std::string* err = nullptr);

}  // namespace tools
