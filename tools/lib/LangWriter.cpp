/*
 * Packs texts into 8-bit or 16-bit language tables and converts UTF-8 into the codes such tables
 * hold. Both converters first run the strict decoder and then map one code point after another.
 * The Arabic one also looks at the neighbouring letters to choose a joined form, then searches the
 * font's glyph list for it. Failures come back as false with an optional message; the table
 * builders also empty their output then.
 */
#include "tools/lib/LangWriter.h"

#include "tools/lib/GlyphSets.h"

#include <cstdio>

namespace tools {

namespace {

void SetErr(std::string* err, const std::string& msg)
{
    // The message is optional, so a null pointer just drops it.
    if (err)
        *err = msg;
}

void PutInt32LE(std::vector<uint8_t>* out, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PadTo4(std::vector<uint8_t>* out)
{
    // Alignment is measured from the start of the buffer, so it equals the file offset only while
    // the buffer holds the whole table from its count onwards.
    while (out->size() % 4 != 0)
        out->push_back(0);
}

// Strict UTF-8 decoder; false on malformed input.
bool DecodeUtf8(const std::string& s, std::vector<uint32_t>* cps, std::string* err)
{
    cps->clear();
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            SetErr(err, "invalid UTF-8 lead byte in \"" + s + "\"");
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // string never reads past it.
        if (i + n > s.size()) {
            SetErr(err, "truncated UTF-8 sequence in \"" + s + "\"");
            return false;
        }
        for (size_t k = 1; k < n; ++k) {
            const uint8_t cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                SetErr(err, "invalid UTF-8 continuation in \"" + s + "\"");
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed for each sequence length, which rejects overlong forms: the
        // bytes C0 80 decode to 0 with length 2, below 0x80. Surrogates and values above 0x10FFFF
        // are refused too.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            SetErr(err, "invalid UTF-8 code point in \"" + s + "\"");
            return false;
        }
        cps->push_back(cp);
        i += n;
    }
    return true;
}

std::string Hex(uint32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Arabic letters U+0621..U+063A and U+0641..U+064A, in code point order, map in
// the same order onto the presentation forms from U+FE80; each letter has 1,
// 2 (right-joining: isolated, final) or 4 forms (dual-joining: isolated,
// final, initial, medial).
const uint8_t kArabicFormCount[36] = {
    1, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4,  // 0621..063A
    4, 4, 4, 4, 4, 4, 4, 2, 2, 4,                                                  // 0641..064A
};

// Numbers the two letter blocks without a gap: the first holds 26 letters (0 to 25), so U+0641
// becomes 26 and U+064A becomes 35. Anything else gives -1, which must not be used to index the
// form table.
int ArabicLetterIndex(uint32_t cp)
{
    if (cp >= 0x0621 && cp <= 0x063A)
        return int(cp - 0x0621);
    if (cp >= 0x0641 && cp <= 0x064A)
        return 26 + int(cp - 0x0641);
    return -1;
}

// Adds up the forms of all earlier letters to find this letter's isolated form. For U+0628, index
// 7, the counts 1+2+2+2+2+4+2 make 15, giving 0xFE8F.
uint32_t ArabicFormBase(int letter)
{
    uint32_t base = 0xFE80;
    for (int i = 0; i < letter; ++i)
        base += kArabicFormCount[i];
    return base;
}

bool IsDualJoining(uint32_t cp)
{
    int l = ArabicLetterIndex(cp);
    return l >= 0 && kArabicFormCount[l] == 4;
}

// Lam-alef ligature base (isolated form; final is +1), 0 when `alef` is not an alef.
uint32_t LamAlefBase(uint32_t alef)
{
    switch (alef) {
    case 0x0622: return 0xFEF5;
    case 0x0623: return 0xFEF7;
    case 0x0625: return 0xFEF9;
    case 0x0627: return 0xFEFB;
    default: return 0;
    }
}

}  // namespace

bool BuildLang8(const std::vector<std::string>& texts, std::vector<uint8_t>* out, std::string* err)
{
    out->clear();
    PutInt32LE(out, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        // A 0 byte inside a text would end it early and shift every later text. An empty text is
        // allowed and takes four bytes, its terminator and three of padding.
        if (t.find('\0') != std::string::npos) {
            SetErr(err, "text " + std::to_string(i) + " contains a 0 byte");
            out->clear();
            return false;
        }
        out->insert(out->end(), t.begin(), t.end());
        out->push_back(0);
        PadTo4(out);
    }
    return true;
}

bool BuildLang16(const std::vector<std::vector<uint16_t>>& texts, std::vector<uint8_t>* out,
                 std::string* err)
{
    out->clear();
    PutInt32LE(out, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        // Units are checked while being written, so a bad one is found with part of the table
        // already built, and the output is cleared. A text of one unit fills four bytes with its
        // terminator and needs no padding.
        for (uint16_t u : texts[i]) {
            if (u == 0) {
                SetErr(err, "text " + std::to_string(i) + " contains a 0 unit");
                out->clear();
                return false;
            }
            out->push_back(static_cast<uint8_t>(u & 0xFF));
            out->push_back(static_cast<uint8_t>(u >> 8));
        }
        out->push_back(0);
        out->push_back(0);
        PadTo4(out);
    }
    return true;
}

bool Utf8ToFontBytes(const std::string& utf8, std::string* out, std::string* err)
{
    std::vector<uint32_t> cps;
    if (!DecodeUtf8(utf8, &cps, err))
        return false;
    // The result is collected locally and handed over only at the end, so a failed conversion
    // leaves the caller's string unchanged.
    std::string r;
    for (uint32_t cp : cps) {
        if (cp >= 0x20 && cp <= 0x7E)
            r += static_cast<char>(cp);
        else if (cp >= 0xA0 && cp <= 0xFF)
            r += static_cast<char>(cp);
        else if (cp == 0x0107)
            r += static_cast<char>(0xAA);
        else if (cp == 0x2032)
            r += static_cast<char>(0xAB);
        else if (cp == 0x2019)
            r += '\'';
        else {
            SetErr(err, "no single-byte form for " + Hex(cp) + " in \"" + utf8 + "\"");
            return false;
        }
    }
    *out = r;
    return true;
}

// The Arabic font's glyphs in the order the font generator draws them
// (GlyphSets.h): text glyph codes index this table, so both must agree.
int ArabicGlyphCount()
{
    // Built once on first use; the count includes the empty glyph 0.
    static const int count = (int)TextureFontGlyphs(true).size();
    return count;
}

int ArabicGlyphIndex(uint32_t cp)
{
    // The search starts at 1 because entry 0 is the empty cell, so a returned glyph is at least 1.
    static const std::vector<uint32_t> glyphs = TextureFontGlyphs(true);
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i] == cp)
            return (int)i;
    return -1;
}

uint32_t ArabicGlyphCodePoint(int glyph)
{
    static const std::vector<uint32_t> glyphs = TextureFontGlyphs(true);
    return glyph >= 1 && glyph < (int)glyphs.size() ? glyphs[(size_t)glyph] : 0;
}

bool ArabicToGlyphCodes(const std::string& utf8, std::vector<uint16_t>* codes, std::string* err)
{
    std::vector<uint32_t> cps;
    if (!DecodeUtf8(utf8, &cps, err))
        return false;
    // Cleared only after decoding succeeds. A character without a glyph stops the loop with the
    // earlier codes still in the vector, so its contents count only when the result is true.
    codes->clear();
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = cps[i];
        uint32_t shown = cp;
        const int letter = ArabicLetterIndex(cp);
        if (cp == ' ') {
            codes->push_back(1);
            continue;
        }
        if (letter >= 0) {
            // Joined to the previous letter when that one joins on both sides.
            const bool joinsPrev = i > 0 && IsDualJoining(cps[i - 1]);
            // The ligature is tried before the single forms because it consumes two code points.
            // The next letter then sees the alef as its predecessor, which joins on one side only,
            // so it starts unjoined.
            const uint32_t lamAlef = (cp == 0x0644 && i + 1 < cps.size()) ? LamAlefBase(cps[i + 1]) : 0;
            if (lamAlef) {
                shown = lamAlef + (joinsPrev ? 1 : 0);
                ++i;  // the alef is part of the ligature
            } else {
                // Joined to the next letter when this one joins on both sides and
                // a letter other than the hamza (index 0, never joined) follows.
                const bool dual = kArabicFormCount[letter] == 4;
                const bool joinsNext = dual && i + 1 < cps.size() && ArabicLetterIndex(cps[i + 1]) > 0;
                // Offset from the isolated form: 0 isolated, 1 final, 2 initial, 3 medial. U+0628
                // between two others of its kind gets 3, so 0xFE8F becomes 0xFE92. Right-joining
                // letters never join forwards and stop at 1, and the hamza with its single form
                // stays at 0.
                int form = 0;
                if (kArabicFormCount[letter] > 1)
                    form = (joinsPrev ? 1 : 0) + (joinsNext ? 2 : 0);
                shown = ArabicFormBase(letter) + uint32_t(form);
            }
        }
        const int g = ArabicGlyphIndex(shown);
        if (g < 0) {
            SetErr(err, "no Arabic font glyph for " + Hex(cp) + " in \"" + utf8 + "\"");
            return false;
        }
        // Codes 0 and 1 are taken by the terminator and the blank, so '!' as glyph 1 is stored as
        // 3.
        codes->push_back(static_cast<uint16_t>(g + 2));
    }
    return true;
}

}  // namespace tools
