// Texture fonts: glyph tables, drawing, measuring and page layout.
#include "engine/render/GLFont.h"

#include <cstring>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "src/system/Stream.h"

// Loads glyph textures and tables in three sizes, then measures, wraps and draws text with the
// size that m_sizeClass selects. Init of a language class loads the styles and derives the marker
// codes, so it has to run before any layout. InitPage fills m_lineBreaks and m_lineCount; DrawPage
// cuts the same text at those positions and hands each line to DrawString, so text, size and
// spacing should not change in between. Strings of 16-bit codes are shifted by 2 against the glyph
// index, while the char and wchar_t drawing loops work with unshifted indices. The canvas pointer
// is shared by all fonts and is told which textures come and go.
CGraphicsGL* CGLFont::s_pCanvas = nullptr;

// Writes to out after all checks have passed, so a false result leaves it as it was. Bytes beyond
// the needed size are ignored.
bool ParseGlyphTable(const uint8_t* data, size_t size, GlyphTable* out) {
    if (!data || size < 4) return false;
    // Little-endian: bytes 2C 01 give 300. A set top bit makes the count negative, which is
    // refused below.
    const int16_t g = (int16_t)(data[0] | (data[1] << 8));
    // Signed bytes, so a cell can be at most 127 pixels; 128 and above read as negative and are
    // refused.
    const int8_t cw = (int8_t)data[2], ch = (int8_t)data[3];
    if (g < 0 || cw <= 0 || ch <= 0) return false;
    // For 100 glyphs this is 4 + 200 + 256 = 460 bytes.
    const size_t need = 4 + (size_t)g * 2 + 256;
    if (size < need) return false;
    out->glyphCount = g;
    out->cellWidth = cw;
    out->cellHeight = ch;
    out->glyphs.assign((const int8_t*)data + 4, (const int8_t*)data + 4 + (size_t)g * 2);
    std::memcpy(out->byteTable, data + 4 + (size_t)g * 2, 256);
    return true;
}

// Needs a non-null, 0-terminated string; the callers here test for null first.
int short_strlen(const short* s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}
// The test comes after the copy, so the terminator is copied too and dst needs room for the length
// plus one.
short* short_strcpy(short* dst, const short* src) {
    int i = 0;
    do {
        dst[i] = src[i];
    } while (src[i++]);
    return dst;
}
// dst must already be terminated and have room for both lengths plus one.
short* short_strcat(short* dst, const short* src) {
    short_strcpy(dst + short_strlen(dst), src);
    return dst;
}

static void ReverseShorts(short* a, int n) {
    for (int i = 0; i < n / 2; ++i) {
        short t = a[i];
        a[i] = a[n - 1 - i];
        a[n - 1 - i] = t;
    }
}

// Reverses the whole text, then turns each run of low codes back so that it still reads in its
// first order. Codes 100 20 21 become 21 20 100 and then 20 21 100.
void matchArabicChars(short* text) {
    const int n = short_strlen(text);
    ReverseShorts(text, n);
    int i = 0;
    while (i < n) {
        // Codes 9 and 10 are left out, so they end a run; they are glyphs 7 and 8, the pair
        // DrawGlyphs swaps for Arabic.
        auto low = [](short c) { return c != 0 && c != 9 && c != 10 && c <= 96; };
        if (!low(text[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && low(text[j])) ++j;
        if (j - i >= 2) ReverseShorts(text + i, j - i);
        i = j;
    }
}

// ---------------------------------------------------------------------------

CGLFont::CGLFont() {}

// Fonts with static storage reach this at program exit. If styles are still loaded then, s_pCanvas
// must be null or point to a living canvas.
CGLFont::~CGLFont() { FreeStyles(); }

void CGLFont::FreeStyles() {
    for (Style& s : m_styles) {
        if (s.image) {
            // The texture id is read from the image, so this has to come before the delete.
            if (s_pCanvas) s_pCanvas->RemoveFontImages((int)s.image->GetTexture());
            delete s.image;
        }
        delete[] s.glyphs;
        // Clears the pointers, so a second call, for example Free() followed by the destructor,
        // finds nothing to delete.
        s = Style();
    }
}

const CGLFont::Style& CGLFont::Cur() const {
    // A size class outside 0 to 2 falls back to the middle style; the height and blank width
    // lookups use the middle values likewise.
    const int i = (m_sizeClass >= 0 && m_sizeClass <= 2) ? m_sizeClass : 1;
    return m_styles[i];
}

int CGLFont::GetFontHeigth() const {
    // Nominal heights used for anchoring and line steps; they do not depend on the cell size in
    // the loaded table.
    static const int kH[3] = {10, 12, 20};
    return (m_sizeClass >= 0 && m_sizeClass <= 2) ? kH[m_sizeClass] : 12;
}

int CGLFont::GetBlankWidth() {
    static const int kB[3] = {5, 7, 10};
    return (m_sizeClass >= 0 && m_sizeClass <= 2) ? kB[m_sizeClass] : 7;
}

int CGLFont::YAdjust(int table) const {
    // Rows are picked by the language's OffsetFontY and columns by size class; table must be 0 to
    // 2 and is not checked. Negative values move the text up.
    static const int kAdj[3][3] = {{-3, -4, -5}, {-4, -4, -6}, {-5, -5, -7}};
    return (m_sizeClass >= 0 && m_sizeClass <= 2) ? kAdj[table][m_sizeClass] : 0;
}

void CGLFont::OffsetFontY(int& y) { y += YAdjust(0); }

// Gives the advance without character spacing, which callers add. Code 5 is glyph 3, whose advance
// is byte 7 of the pairs; a code past the table gives 0.
int CGLFont::GetCharWidth(short code) {
    if (code == 0) return 0;
    if (code == 1) return GetBlankWidth();
    const Style& s = Cur();
    const int d = code - 2;
    if (code >= 2 && d < s.glyphCount && s.glyphs) return s.glyphs[d * 2 + 1];
    return 0;
}

void CGLFont::OffsetSrc(int glyph, int& /*srcX*/, int& srcY, int& /*width*/, int& height) {
    // The range comes from the small style's table whatever size is drawn, so the three sizes must
    // share the glyph order.
    const Style& s = m_styles[0];
    if (glyph >= s.byteTable[(unsigned char)'0'] && glyph <= s.byteTable[(unsigned char)'z']) {
        // Starts one pixel higher and grows by two, so the cut takes in one more row above and one
        // below.
        srcY -= 1;
        height += 2;
    }
}

// Leaves position on the last byte used, so the caller's own ++ moves to the next character. Bytes
// C3 A9 give (3 << 6) | 41 = 233, looked up in the byte table. Code points from 256 up give 0, and
// a byte without its continuation is looked up by its own value.
int CGLFont::GetChar(const char* text, int& position) const {
    const unsigned char* t = (const unsigned char*)text;
    const unsigned c = t[position];
    unsigned cp = c;
    // The tests stop at the first mismatch, and a terminator is no continuation byte, so nothing
    // past the end of the string is read.
    if ((c & 0xE0) == 0xE0 && (t[position + 1] & 0xC0) == 0x80 && (t[position + 2] & 0xC0) == 0x80) {
        cp = ((c & 0x0F) << 12) | ((t[position + 1] & 0x3F) << 6) | (t[position + 2] & 0x3F);
        position += 2;
    } else if ((c & 0xC0) == 0xC0 && (t[position + 1] & 0xC0) == 0x80) {
        cp = ((c & 0x3F) << 6) | (t[position + 1] & 0x3F);
        position += 1;
    }
    return cp < 256 ? Cur().byteTable[cp] : 0;
}

void CGLFont::DrawGlyphs(CGraphics* g, const short* text, int x, int y, bool arabic) {
    const Style& s = Cur();
    if (!s.image || s.cellWidth <= 0) return;
    // One pixel is taken off the width first: 256 pixels with 16-pixel cells give 15 columns,
    // while 257 give 16. The other drawing loops must use the same formula to hit the same cells.
    const int cols = (s.image->GetWidth() - 1) / s.cellWidth;
    if (cols <= 0) return;
    for (int i = 0; text[i]; ++i) {
        const short c = text[i];
        if (c == 1) {
            x += GetBlankWidth();
            continue;
        }
        // The bar marks a line break for the layout and leaves no trace on screen.
        if (c == m_barCode) continue;
        // A backslash followed by n is a written line break, so both codes are skipped. Reading i
        // + 1 is valid because the terminator is there at the latest.
        if (c == m_backslashCode && text[i + 1] == m_nCode) {
            ++i;
            continue;
        }
        // Catches negative codes, which would give a negative glyph index; 0 has ended the loop
        // and 1 was handled above.
        if (c < 2) continue;
        int d = c - 2;
        if (arabic) {
            if (d == 7)
                d = 8;
            else if (d == 8)
                d = 7;
            else if (d == 104)
                d = 103;
        }
        // glyphCount stays 0 when no table was loaded, so this also keeps a null glyphs pointer
        // from being read.
        if (d >= s.glyphCount) continue;
        // With 15 columns of 16 x 16 cells, glyph 32 lies in column 2 and row 2: x is 32 plus the
        // glyph's own offset, y is 32 + 3 = 35.
        int srcX = (d % cols) * s.cellWidth + s.glyphs[d * 2];
        int srcY = (d / cols) * s.cellHeight + 3;
        int w = s.glyphs[d * 2 + 1];
        // May be smaller than the cell height, since InitCommon trims it; the row step above still
        // uses the full cell.
        int h = s.drawHeight;
        OffsetSrc(d, srcX, srcY, w, h);
        g->DrawRegion(s.image, srcX, srcY, w, h, 0, x, y, 0);
        x += m_charSpacing + GetCharWidth(c);
    }
}

void CGLFont::DrawString(CGraphics* g, const short* text, int x, int y, int anchor) {
    if (!g || !text) return;
    // Virtual, so each language applies its own vertical shift before anchoring.
    OffsetFontY(y);
    // Bit 8 moves x left by the full width and bit 1 by half; 0x20 and 2 do the same for y with
    // the height. The full shift wins if both bits are set. With anchor 0 the text is not measured
    // at all.
    if (anchor) {
        const int w = GetStringWidth(text);
        if (anchor & 8)
            x -= w;
        else if (anchor & 1)
            x -= w / 2;
        if (anchor & 0x20)
            y -= GetFontHeigth();
        else if (anchor & 2)
            y -= GetFontHeigth() / 2;
    }
    if (IsArabic()) {
        // Reorder a copy: the caller's text stays as it is.
        std::basic_string<short> copy(text, (size_t)short_strlen(text));
        matchArabicChars(&copy[0]);
        DrawGlyphs(g, copy.c_str(), x, y, true);
    } else {
        DrawGlyphs(g, text, x, y, false);
    }
}

void CGLFont::DrawString(CGraphics* g, const char* text, int x, int y, int anchor) {
    if (!g || !text) return;
    OffsetFontY(y);
    if (anchor) {
        const int w = GetStringWidth(text);
        if (anchor & 8)
            x -= w;
        else if (anchor & 1)
            x -= w / 2;
        if (anchor & 0x20)
            y -= GetFontHeigth();
        else if (anchor & 2)
            y -= GetFontHeigth() / 2;
    }
    const Style& s = Cur();
    if (!s.image || s.cellWidth <= 0) return;
    const int cols = (s.image->GetWidth() - 1) / s.cellWidth;
    if (cols <= 0) return;
    for (int pos = 0; text[pos]; ++pos) {
        // Moves pos to the last byte of the character, so the ++ of the loop lands on the next
        // one.
        const int gi = GetChar(text, pos);
        // Comparing the last byte with ASCII marks is sound, since continuation bytes are 0x80 or
        // above and cannot equal them.
        const char last = text[pos];
        if (last == ' ') {
            x += GetBlankWidth();
        } else if (last == '|') {
        } else if (last == '\\' && text[pos + 1] == 'n') {
            ++pos;
        } else if (gi != 0 && gi < s.glyphCount) {
            // gi is an unshifted index, so there is no - 2 here. Index 0 stands for no glyph in
            // GetChar and is therefore not drawn.
            int srcX = (gi % cols) * s.cellWidth + s.glyphs[gi * 2];
            int srcY = (gi / cols) * s.cellHeight + 3;
            int w = s.glyphs[gi * 2 + 1];
            int h = s.drawHeight;
            OffsetSrc(gi, srcX, srcY, w, h);
            g->DrawRegion(s.image, srcX, srcY, w, h, 0, x, y, 0);
            x += m_charSpacing + s.glyphs[gi * 2 + 1];
        }
    }
}

void CGLFont::DrawString(CGraphics* g, const wchar_t* text, int x, int y, int anchor) {
    if (!g || !text) return;
    OffsetFontY(y);
    if (anchor) {
        const int w = GetStringWidth(text);
        if (anchor & 8)
            x -= w;
        else if (anchor & 1)
            x -= w / 2;
        if (anchor & 0x20)
            y -= GetFontHeigth();
        else if (anchor & 2)
            y -= GetFontHeigth() / 2;
    }
    const Style& s = Cur();
    if (!s.image || s.cellWidth <= 0) return;
    const int cols = (s.image->GetWidth() - 1) / s.cellWidth;
    if (cols <= 0) return;
    for (int i = 0; text[i]; ++i) {
        // The value itself is the glyph index, with neither the byte table nor the shift by 2
        // applied.
        const long v = (long)text[i];
        if (v == '|') continue;
        if (v == ' ') {
            x += GetBlankWidth();
            continue;
        }
        if (v == '\\' && text[i + 1] == L'n') {
            ++i;
            continue;
        }
        if (v < 0 || v >= s.glyphCount) continue;
        const int d = (int)v;
        int srcX = (d % cols) * s.cellWidth + s.glyphs[d * 2];
        int srcY = (d / cols) * s.cellHeight + 3;
        int w = s.glyphs[d * 2 + 1];
        int h = s.drawHeight;
        OffsetSrc(d, srcX, srcY, w, h);
        g->DrawRegion(s.image, srcX, srcY, w, h, 0, x, y, 0);
        x += m_charSpacing + s.glyphs[d * 2 + 1];
    }
}

// Each counted code adds the character spacing, the last one included: advances 6 and 7 with
// spacing 1 give 15.
int CGLFont::GetStringWidth(const short* text) {
    if (!text) return 0;
    int w = 0;
    for (int i = 0; text[i]; ++i) {
        const short c = text[i];
        if (c == 1) {
            w += m_charSpacing + GetBlankWidth();
        } else if (c == m_backslashCode && text[i + 1] == m_nCode) {
            ++i;
        } else if (c >= 2) {
            // GetCharWidth is virtual, so a Japanese bar adds just the spacing.
            w += m_charSpacing + GetCharWidth(c);
        }
    }
    return w;
}

int CGLFont::GetStringWidth(const char* text) {
    if (!text) return 0;
    int w = 0;
    // GetChar returns an index and GetCharWidth expects a code, so the + 2 cancels the - 2 done
    // there.
    for (int pos = 0; text[pos]; ++pos) w += m_charSpacing + GetCharWidth((short)(GetChar(text, pos) + 2));
    return w;
}

int CGLFont::GetStringWidth(const wchar_t* text) {
    if (!text) return 0;
    int w = 0;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == 1)
            w += m_charSpacing + GetBlankWidth();
        else
            w += m_charSpacing + GetCharWidth((short)text[i]);
    }
    return w;
}

// k is the caller's count of breaks so far. With 48 entries, breaks can fill 0 to 46, which leaves
// 47 for the closing text length.
bool CGLFont::AddBreak(int& k, int pos) {
    if (k >= kMaxLines - 1) return false;  // the last entry holds the text length
    m_lineBreaks[k] = (uint16_t)pos;
    ++k;
    return true;
}

void CGLFont::DrawPage(CGraphics* g, const short* text, int x, int y, int anchor, int extraLineSpacing) {
    if (!g || !text) return;
    // In the large Arabic style with default line spacing and nothing extra, this is 20 + 1 + 0 +
    // 5 = 26.
    const int lh = GetFontHeigth() + m_lineSpacing + extraLineSpacing + ExtraPageLineHeight();
    // m_lineCount is 0 until InitPage has run; the clamp keeps the index into m_lineBreaks valid
    // in any case.
    const int lines = m_lineCount < 1 ? 1 : (m_lineCount > kMaxLines ? kMaxLines : m_lineCount);
    if (anchor & 0x20)
        y += (1 - lines) * lh;
    else if (anchor & 2)
        y -= ((lines - 1) * lh) / 2;
    // Lines are cut from a copy: the caller's text is left untouched.
    const int len = short_strlen(text);
    std::basic_string<short> copy(text, (size_t)len);
    int start = 0;
    for (int k = 0; k < lines; ++k) {
        // Entry k is the end of line k and the start of line k + 1: entries 5 and 12 give 0 to 5
        // and 5 to 12. The code at a break therefore opens the next line.
        if (k > 0) start = m_lineBreaks[k - 1];
        int end = m_lineBreaks[k];
        // If the text is shorter than the one laid out, old breaks can lie past its end. The two
        // clamps then give empty lines instead of an out-of-range substr.
        if (end > len) end = len;
        if (start > end) start = end;
        std::basic_string<short> line = copy.substr((size_t)start, (size_t)(end - start));
        DrawString(g, line.c_str(), x, y, anchor);
        y += lh;
    }
}

void CGLFont::LoadStyle(FontStyle style, const uint8_t* gtx, size_t gtxSize, const uint8_t* bin, size_t binSize,
                        bool flip) {
    if ((int)style < 0 || (int)style > 2) return;
    Style& s = m_styles[style];
    // Loading over an existing style releases the old texture and table first, so a style can be
    // reloaded without a prior Free().
    if (s.image) {
        if (s_pCanvas) s_pCanvas->RemoveFontImages((int)s.image->GetTexture());
        delete s.image;
    }
    delete[] s.glyphs;
    s = Style();
    if (gtx) {
        s.image = new CGLImage(gtx, gtxSize, flip, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
        // An image that reports itself null is kept in the style, but its texture is not
        // registered with the canvas.
        if (s_pCanvas && !s.image->IsNull()) s_pCanvas->AddFontImages((int)s.image->GetTexture());
    }
    GlyphTable t;
    // The reset above has left cellWidth at 0, so the drawing functions return early for such a
    // style.
    if (!ParseGlyphTable(bin, binSize, &t)) return;  // a font without glyphs
    s.glyphCount = t.glyphCount;
    s.cellWidth = t.cellWidth;
    s.cellHeight = t.cellHeight;
    s.cellWidthCopy = t.cellWidth;
    s.drawHeight = t.cellHeight;
    // The extra byte keeps the allocation from being empty when the table has 0 glyphs.
    s.glyphs = new int8_t[t.glyphs.size() + 1];
    if (!t.glyphs.empty()) std::memcpy(s.glyphs, t.glyphs.data(), t.glyphs.size());
    std::memcpy(s.byteTable, t.byteTable, 256);
}

void CGLFont::LoadFont(const char* name, FontStyle style, bool flip) {
    std::string base = name ? name : "";
    std::vector<uint8_t> gtx, bin;
    {
        CMemoryStream s((base + ".gtx").c_str());
        ReadWholeStream(s, &gtx);
    }
    {
        CMemoryStream s((base + ".bin").c_str());
        ReadWholeStream(s, &bin, 1u << 20);
    }
    LoadStyle(style, gtx.data(), gtx.size(), bin.data(), bin.size(), flip);
}

// Adds 2 because texts hold codes, not indices: if the table maps the bar to glyph 60, its code is
// 62. One set of codes serves all sizes, taken from the small style.
void CGLFont::DeriveCodes() {
    const Style& s = m_styles[0];
    m_barCode = s.byteTable[(unsigned char)'|'] + 2;
    m_backslashCode = s.byteTable[(unsigned char)'\\'] + 2;
    m_nCode = s.byteTable[(unsigned char)'n'] + 2;
}

void CGLFont::InitCommon(const char* const names[3], const int cut[3]) {
    for (int i = 0; i < 3; ++i) {
        LoadFont(names[i], (FontStyle)i, false);
        // Must follow LoadFont, which sets drawHeight back to the cell height. A cell height of 20
        // with a cut of 2 draws 18 rows; a height not above the cut stays as it is.
        if (m_styles[i].drawHeight > cut[i]) m_styles[i].drawHeight = (int16_t)(m_styles[i].drawHeight - cut[i]);
    }
    // Reads the byte table of style 0, so the styles must be loaded by now.
    DeriveCodes();
}

// --- Japanese: word wrap at blanks -------------------------------------------

void CGLFontJP::Init() {
    static const char* const kNames[3] = {"font_jp_small", "font_jp_middle", "font_jp_large"};
    // No trimming: glyphs are drawn at the full cell height.
    static const int kCut[3] = {0, 0, 0};
    InitCommon(kNames, kCut);
}
void CGLFontJP::Free() { FreeStyles(); }

int CGLFontJP::GetCharWidth(short code) {
    // A lone bar is a possible break in Japanese text, so it must not take up glyph width.
    if (code == m_barCode) return 0;
    return CGLFont::GetCharWidth(code);
}

void CGLFontJP::InitPage(const short* text, int width) {
    // k is the current line, w its width so far, and d the width before its latest possible break,
    // with 0 meaning there is none yet.
    int k = 0, w = 0, d = 0;
    const int len = text ? short_strlen(text) : 0;
    for (int i = 0; i < len; ++i) {
        const short c = text[i];
        // A bar followed by a blank forces a break; both codes are passed over and the new line
        // counts from 0.
        if (c == m_barCode && text[i + 1] == 1) {
            if (!AddBreak(k, i)) break;
            ++i;
            w = 0;
            d = 0;
        } else if (c == 1 || c == m_barCode) {
            // Notes a possible break without moving k, so a later blank on the same line
            // overwrites it. It becomes final when a following word runs over the width.
            m_lineBreaks[k] = (uint16_t)i;
            d = w;
            w += m_charSpacing + GetCharWidth(c);
        } else if (c == m_backslashCode && text[i + 1] == m_nCode) {
            if (!AddBreak(k, i)) break;
            ++i;
            w = 0;
            d = 0;
        } else {
            w += m_charSpacing + GetCharWidth(c);
            // With d at 0 there is nowhere to break, so a word wider than the line is left whole.
            if (d != 0 && w > width) {
                if (k >= kMaxLines - 1) break;
                ++k;
                // The new line keeps what follows the break. With spacing 0, glyphs of 10, a blank
                // of 5 and width 50, three glyphs, a blank and two glyphs reach 55; d is 30, so 25
                // carries over.
                w -= d + m_charSpacing;
                d = 0;
            }
        }
    }
    m_lineCount = k + 1;
    // Replaces a possible break that was never needed. Null or empty text ends up as one line of
    // length 0.
    m_lineBreaks[k] = (uint16_t)len;
}

// --- Chinese, Korean, Arabic: break before any glyph -------------------------

static void BreakAnywhere(CGLFont* f, const short* text, int width, int barCode, int spacing, uint16_t* breaks,
                          int* lineCount) {
    // Fills a line until the next glyph would pass the width, then breaks in front of it. With
    // spacing 1, advances of 15 and width 50, three glyphs take 48 and the first break falls at
    // index 3. A bar breaks at once, whatever the width.
    int k = 0, w = 0;
    const int len = text ? short_strlen(text) : 0;
    for (int i = 0; i < len; ++i) {
        const int cw = spacing + f->GetCharWidth(text[i]);
        if (text[i] == barCode || w + cw > width) {
            // When the table is full, the rest of the text stays on the last line, since its end
            // is set to the text length below.
            if (k >= CGLFont::kMaxLines - 1) break;
            breaks[k++] = (uint16_t)i;
            w = 0;
        } else {
            w += cw;
        }
    }
    *lineCount = k + 1;
    breaks[k] = (uint16_t)len;
}

void CGLFontCS::Init() {
    static const char* const kNames[3] = {"font_cn_small", "font_cn_middle", "font_cn_large"};
    // Indexed by style: the middle size loses two pixel rows, the others one.
    static const int kCut[3] = {1, 2, 1};
    InitCommon(kNames, kCut);
}
void CGLFontCS::Free() { FreeStyles(); }
void CGLFontCS::InitPage(const short* text, int width) {
    BreakAnywhere(this, text, width, m_barCode, m_charSpacing, m_lineBreaks, &m_lineCount);
}
// Second row of the shift table: -4, -4, -6.
void CGLFontCS::OffsetFontY(int& y) { y += YAdjust(1); }
int CGLFontCS::GetBlankWidth() { return CGLFont::GetBlankWidth(); }

void CGLFontKO::Init() {
    static const char* const kNames[3] = {"font_ko_small", "font_ko_middle", "font_ko_large"};
    static const int kCut[3] = {1, 2, 1};
    InitCommon(kNames, kCut);
}
void CGLFontKO::Free() { FreeStyles(); }
void CGLFontKO::InitPage(const short* text, int width) {
    BreakAnywhere(this, text, width, m_barCode, m_charSpacing, m_lineBreaks, &m_lineCount);
}
// Third row, one pixel higher than Chinese and Arabic at each size.
void CGLFontKO::OffsetFontY(int& y) { y += YAdjust(2); }
int CGLFontKO::GetBlankWidth() { return CGLFont::GetBlankWidth(); }

void CGLFontAR::Init() {
    static const char* const kNames[3] = {"font_ar_small", "font_ar_middle", "font_ar_large"};
    static const int kCut[3] = {1, 2, 1};
    InitCommon(kNames, kCut);
}
void CGLFontAR::Free() { FreeStyles(); }
// Breaks are found in the caller's order, and DrawString reorders each line after DrawPage has cut
// it. Reordering the whole text first would put its beginning on the last line.
void CGLFontAR::InitPage(const short* text, int width) {
    BreakAnywhere(this, text, width, m_barCode, m_charSpacing, m_lineBreaks, &m_lineCount);
}
// Uses the same row of shifts as Chinese.
void CGLFontAR::OffsetFontY(int& y) { y += YAdjust(1); }
int CGLFontAR::GetBlankWidth() { return CGLFont::GetBlankWidth(); }
