// Bitmap fonts: drawing, measuring, page layout and number drawing.
#include "engine/render/Font.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "src/system/StringInGame.h"

// Glyph frame of every code point below 352 (frame 68 where there is no glyph).
const unsigned char caMap_Char[352] = {
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 0
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 16
     68,  66,  72,  75, 150,  74, 145,  73, 141, 142,  76, 144,  62,  69,  63,  70,  // 32
     52,  53,  54,  55,  56,  57,  58,  59,  60,  61, 143,  64,  68,  77,  71,  67,  // 48
     79,   0,   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  // 64
     15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25, 155, 163, 156, 159, 162,  // 80
     68,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  // 96
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 157, 164, 158, 165,  68,  // 112
    152,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 128
     68,  68,  68,  68,  68, 154,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 144
     68, 131,  68, 151,  68, 153,  68,  68, 166,  78, 166, 149,  68,  68,  68,  68,  // 160
    148,  68,  68,  68,  68,  68,  68,  68,  68,  68, 148,  68,  68,  68,  68, 132,  // 176
     80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  // 192
     68,  96,  97,  98,  99, 100, 101,  68,  68, 102, 103, 104, 105,  68,  68, 133,  // 208
    106, 107, 108, 109, 110,  68, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,  // 224
     68, 121, 122, 123, 124, 125, 126,  68,  68, 127, 128, 129, 130,  68,  68,  68,  // 240
     68,  68,  68,  68,  68,  68,  68, 147,  68,  68,  68,  68,  68,  68,  68,  68,  // 256
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68, 135, 138,  // 272
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 288
    136, 139,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 304
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  // 320
     68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68,  68, 137, 140,  // 336
};

namespace {

// A null text counts as empty, so the loops built on this length do not run for it.
int TextLength(const char* text) { return text ? (int)std::strlen(text) : 0; }

int DefaultLanguage() { return 0; }

// Draws the font's current page (its measured line breaks) line under line,
// the block placed by the anchor; drawLine(y) draws the selected sub-string.
template <class DrawLine>
void DrawPageLines(CFont* font, int y, int anchor, int lineHeight, DrawLine drawLine) {
    // The loop works on its own copy of the break offsets; the sub-string it sets on the font for
    // each line is shared state that the drawing code reads back.
    int breaks[CFont::kMaxLines];
    std::memcpy(breaks, font->GetLineBreaks(), sizeof(breaks));
    const int count = font->GetPageLines();
    // Keeps the count between 1 and kMaxLines, so the loop cannot index past the copied breaks and
    // an unmeasured page still draws one line.
    const int lines = count < 1 ? 1 : (count > CFont::kMaxLines ? CFont::kMaxLines : count);
    // Each line is later drawn with the same anchor, so only the block is moved here. With three
    // lines of height 20 and y = 100, a bottom anchor (0x20) starts at 60 and ends at 100; a
    // middle anchor (2) starts at 80 and ends at 120.
    if (anchor & 0x20)
        y += (1 - lines) * lineHeight;
    else if (anchor & 2)
        y -= ((lines - 1) * lineHeight) / 2;
    for (int i = 0; i < lines; ++i) {
        // A break is the offset of the space or separator that ends the line, so it is the
        // exclusive end of one line and the next line starts one past it. "AB CD" with breaks 2
        // and 5 gives the ranges 0-2 and 3-5.
        font->SetSubString(i == 0 ? 0 : breaks[i - 1] + 1, breaks[i]);
        drawLine(y);
        y += lineHeight;
    }
    // Negative bounds select the whole string again; without this, later measuring and drawing
    // with this font would be cut to the last line.
    font->SetSubString(-1, -1);
}

}  // namespace

CGLFontJP CFont::s_font_jp;
CGLFontKO CFont::s_font_ko;
CGLFontCS CFont::s_font_cs;
CGLFontAR CFont::s_font_ar;
int (*CFont::s_pfnGetLanguage)() = DefaultLanguage;

CFont::CFont() {}

CFont::~CFont() {
    // Load sets this flag, while InitFont does not touch it; without it the sprite and image
    // outlive the font.
    if (m_ownsSprite) {
        delete m_pSprite;
        delete m_pImage;
    }
}

void CFont::Load(const char* name, int imageCount, float scale) {
    m_ownsSprite = 1;
    delete m_pSprite;
    m_pSprite = new ASprite(name, scale, imageCount, false);
}

void CFont::InitFont(ASprite* sprite, CIndexedImage* image) {
    // Passing the pointer already held keeps that object alive; a different one replaces and
    // deletes it. The image follows the same rule.
    if (m_pSprite != sprite) delete m_pSprite;
    m_pSprite = sprite;
    if (m_pImage != image) delete m_pImage;
    m_pImage = image;
    if (m_pSprite) m_pSprite->SetImage(image, true);
}

CImage* CFont::GetImage() const { return m_pSprite ? m_pSprite->GetCurrentImage() : nullptr; }

int CFont::Module0Height() const { return m_pSprite ? m_pSprite->GetModuleHeight(0) : 0; }

void CFont::SetLineSpacingToDefault() { m_lineSpacing = Module0Height() / 2; }

// A stored width other than -1 overrides the table. The table serves font ids 0 to 6, and any
// other id gets 5.
int CFont::GetBlankWidth() const {
    if (m_blankWidth != -1) return m_blankWidth;
    static const int kBlank[7] = {5, 10, 10, 7, 8, 9, 9};
    return (m_fontId >= 0 && m_fontId <= 6) ? kBlank[m_fontId] : 5;
}

// The index is stored in every case because ApplyColour reads it at draw time. The sprite image
// changes only for 0 to 3, and only if that variant exists; otherwise the current image stays.
void CFont::SetFontColor(int c) {
    m_colourIndex = c;
    if (m_pSprite && c >= 0 && c <= 3 && m_pSprite->GetImageVariant(c)) m_pSprite->SetCurrentImage(m_pSprite->GetImageVariant(c));
}

void CFont::ApplyColour(CGraphics* g, bool withCyan) const {
    switch (m_colourIndex) {
    case 1: g->m_color = 0xFF101010u; break;
    case 2: g->m_color = 0xFFFF0000u; break;
    // Index 4 leaves the colour already set on the graphics object, so the caller can choose it
    // freely.
    case 4: break;
    case 5: g->m_color = withCyan ? 0xFF00F6FFu : 0xFFFFFFFFu; break;
    default: g->m_color = 0xFFFFFFFFu; break;
    }
}

int CFont::SizeClass() const {
    if (m_fontId == 5) return 2;
    if (m_fontId == 1 || m_fontId == 2) return 0;
    return 1;
}

// A null result is the signal, here and in the callers, to draw with sprite glyphs instead of a
// texture font.
CGLFont* CFont::TextureFontOf(int language) {
    switch (language) {
    case LANG_JAPANESE: return &s_font_jp;
    case LANG_CHINESE: return &s_font_cs;
    case LANG_KOREAN: return &s_font_ko;
    case LANG_ARABIC: return &s_font_ar;
    default: return nullptr;
    }
}

// Decodes one UTF-8 character and leaves position on its last byte, so the caller's own ++pos
// reaches the next character. The result stays below 352, which is what lets callers index
// caMap_Char without a check. Bytes E2 82 AC form 0x20AC, move position by 2 and return 213.
int CFont::GetChar(const char* text, int& position) {
    const unsigned char* t = (const unsigned char*)text;
    const unsigned c = t[position];
    unsigned cp = c;
    // The tests run left to right, so a terminator at the second byte stops the look-ahead before
    // the third is read. A byte that fails both sequence tests is used as the code itself.
    if ((c & 0xE0) == 0xE0 && (t[position + 1] & 0xC0) == 0x80 && (t[position + 2] & 0xC0) == 0x80) {
        cp = ((c & 0x0F) << 12) | ((t[position + 1] & 0x3F) << 6) | (t[position + 2] & 0x3F);
        position += 2;
    } else if ((c & 0xC0) == 0xC0 && (t[position + 1] & 0xC0) == 0x80) {
        const unsigned c2 = t[position + 1];
        // The lead byte supplies the high bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = ((c & 0x3F) << 6) | (c2 & 0x3F);
        position += 1;
        // In French, these accented capitals are folded to their plain letters, so C3 89 (0xC9)
        // becomes E. A no-break space becomes an ordinary space and so takes the blank width.
        if (s_pfnGetLanguage && s_pfnGetLanguage() == LANG_FRENCH) {
            switch (cp) {
            case 0xC0: case 0xC2: cp = 'A'; break;
            case 0xC8: case 0xC9: case 0xCA: case 0xCB: cp = 'E'; break;
            case 0xCE: case 0xCF: cp = 'I'; break;
            case 0xD4: cp = 'O'; break;
            case 0xD9: case 0xDB: cp = 'U'; break;
            case 0xC7: cp = 'C'; break;
            case 0xA0: cp = ' '; break;
            default: break;
            }
        }
    }
    if (cp < 352) return (int)cp;
    switch (cp) {
    case 0x2032: return 171;
    case 0x2019: return 39;
    case 0x2022: return 217;
    case 0x2103: return 168;
    case 0x2122: return 216;
    case 0x20AC: return 213;
    // Code 160 maps to frame 68, the entry for characters without a glyph.
    default: return 160;
    }
}

// Measures the selected byte range: m_width becomes the widest line, and m_height grows by one
// line for each pipe when pipeBreaks is set. "AB|C" is two module heights plus one line spacing
// high. Every character adds m_charSpacing, the last one included. Null text leaves width 0 and
// the height of one line.
void CFont::UpdateStringSizeEN(const char* text, bool pipeBreaks) {
    const int h0 = Module0Height();
    m_width = 0;
    m_height = h0;
    if (!text || !m_pSprite) return;
    const int len = TextLength(text);
    const int start = m_subStart < 0 ? 0 : m_subStart;
    const int end = (m_subEnd < 0 || m_subEnd > len) ? len : m_subEnd;
    int w = 0;
    for (int pos = start; pos < end; ++pos) {
        const int cp = GetChar(text, pos);
        if (cp == ' ') {
            w += m_charSpacing + GetBlankWidth();
        } else if (cp == '|' && pipeBreaks) {
            if (w > m_width) m_width = w;
            m_height += m_lineSpacing + h0;
            w = 0;
        } else {
            w += m_charSpacing + m_pSprite->GetFrameWidth(caMap_Char[cp]);
        }
    }
    // The last line has no pipe after it to trigger the comparison, so it is made once more here.
    if (w > m_width) m_width = w;
}

void CFont::DrawStringEN(CGraphics* g, const char* text, int x, int y, int anchor, bool, bool pipeBreaks) {
    if (!g || !text || !m_pSprite) return;
    // 0x2B joins the bits 0x20, 8, 2 and 1, the ones that need the text size. Other anchors skip
    // the measuring, and m_width and m_height then keep their earlier values.
    if (anchor & 0x2B) {
        UpdateStringSizeEN(text, pipeBreaks);
        // The whole block is shifted by its widest line, so after a pipe the shorter lines start
        // at the same left edge and are not aligned one by one.
        if (anchor & 8)
            x -= m_width;
        else if (anchor & 1)
            x -= m_width >> 1;
        if (anchor & 0x20)
            y -= m_height;
        else if (anchor & 2)
            y -= m_height >> 1;
    }
    if (g->WantsTextBoxes()) {
        // Measure without disturbing the size a caller may read afterwards.
        const int w0 = m_width, h0 = m_height;
        UpdateStringSizeEN(text, pipeBreaks);
        // By now x and y are the top left corner of the text, whatever the anchor was.
        g->NoteText(text, false, x, y, m_width, m_height, m_fontId);
        m_width = w0;
        m_height = h0;
    }
    const int palette = m_palette;
    const int len = TextLength(text);
    const int start = m_subStart < 0 ? 0 : m_subStart;
    const int end = (m_subEnd < 0 || m_subEnd > len) ? len : m_subEnd;
    const int x0 = x;
    for (int pos = start; pos < end; ++pos) {
        const int cp = GetChar(text, pos);
        if (cp == ' ') {
            x += m_charSpacing + GetBlankWidth();
        } else if ((cp == '|' && pipeBreaks) || cp == '\n') {
            // x0 is the left edge after anchoring, so each new line starts there.
            x = x0;
            y += m_lineSpacing + Module0Height();
        } else {
            const int frame = caMap_Char[cp];
            m_pSprite->PaintFrame(g, frame, x, y, 0, 0, 0);
            x += m_charSpacing + m_pSprite->GetFrameModuleWidth(frame, 0);
        }
    }
    m_palette = palette;
}

// Uses the sprite glyphs in any language and the colour already set on g, unlike the DrawString
// overload for a text id, which applies the font colour and picks the font by language.
void CFont::DrawStringEN(CGraphics* g, int textId, int x, int y, int anchor) {
    DrawStringEN(g, StringInGame::GetText(textId), x, y, anchor, false, true);
}

void CFont::DrawTextureText(CGraphics* g, CGLFont* f, const char* text, int x, int y, int anchor) {
    // The texture fonts are static and shared by all CFont objects, so the size class must be set
    // before each use; another font may have changed it.
    f->SetSizeClass(SizeClass());
    if (g->WantsTextBoxes()) {
        const bool wide = StringInGame::IsGameString((void*)text);
        const int w = wide ? f->GetStringWidth((const short*)text) : f->GetStringWidth(text);
        const int h = f->GetFontHeigth();
        // This shifted position serves only the reported box. The texture font's DrawString below
        // receives the original x, y and anchor.
        int bx = x, by = y;
        if (anchor & 8)
            bx -= w;
        else if (anchor & 1)
            bx -= w >> 1;
        if (anchor & 0x20)
            by -= h;
        else if (anchor & 2)
            by -= h >> 1;
        g->NoteText(text, wide, bx, by, w, h, m_fontId);
    }
    // The pointer type says nothing about the encoding: IsGameString decides whether the text is
    // read as 16-bit glyph codes or as bytes.
    if (StringInGame::IsGameString((void*)text))
        f->DrawString(g, (const short*)text, x, y, anchor);
    else
        f->DrawString(g, text, x, y, anchor);
}

// The cast to char only fits the shared parameter type; DrawTextureText casts back for game
// strings. This method and its three siblings use their named font whatever the current language
// is.
void CFont::DrawStringJP(CGraphics* g, const short* text, int x, int y, int anchor) {
    DrawTextureText(g, &s_font_jp, (const char*)text, x, y, anchor);
}
void CFont::DrawStringCS(CGraphics* g, const short* text, int x, int y, int anchor) {
    DrawTextureText(g, &s_font_cs, (const char*)text, x, y, anchor);
}
void CFont::DrawStringKO(CGraphics* g, const short* text, int x, int y, int anchor) {
    DrawTextureText(g, &s_font_ko, (const char*)text, x, y, anchor);
}
void CFont::DrawStringAR(CGraphics* g, const short* text, int x, int y, int anchor) {
    DrawTextureText(g, &s_font_ar, (const char*)text, x, y, anchor);
}

void CFont::DrawString(CGraphics* g, char* text, int x, int y, int anchor) {
    if (!g || !text) return;
    ApplyColour(g, true);
    CGLFont* f = TextureFontOf(Language());
    if (f)
        DrawTextureText(g, f, text, x, y, anchor);
    else
        DrawStringEN(g, text, x, y, anchor, false, true);
}

void CFont::DrawString(CGraphics* g, int textId, int x, int y, int anchor) {
    DrawString(g, StringInGame::GetText(textId), x, y, anchor);
}

void CFont::UpdateStringSize(const char* text, bool useTextureFont) {
    CGLFont* f = TextureFontOf(Language());
    if (f && useTextureFont) {
        f->SetSizeClass(SizeClass());
        // Only game texts are 16-bit glyph codes; other strings are measured as
        // bytes rather than read past their end in pairs.
        m_width = StringInGame::IsGameString((void*)text) ? f->GetStringWidth((const short*)text)
                                                          : f->GetStringWidth(text);
        return;
    }
    UpdateStringSizeEN(text, true);
}

// Measures a number as DrawNumber draws it: one frame width plus m_charSpacing per digit, with
// frame 69, the minus sign, added for negative values.
void CFont::UpdateStringSize(int n) {
    m_height = Module0Height();
    m_width = 0;
    if (!m_pSprite) return;
    if (n < 0) m_width += m_charSpacing + m_pSprite->GetFrameWidth(69);
    // Negating as unsigned avoids signed overflow for the smallest int, whose magnitude does not
    // fit in an int.
    unsigned v = n < 0 ? 0u - (unsigned)n : (unsigned)n;
    // The body runs before the test so that 0 still counts one digit.
    do {
        m_width += m_pSprite->GetFrameWidth(caMap_Char['0' + v % 10]) + m_charSpacing;
        v /= 10;
    } while (v);
}

void CFont::DrawNumber(CGraphics* g, int n, int x, int y, int anchor) {
    if (!g) return;
    CGLFont* f = TextureFontOf(Language());
    if (f) {
        // The number as glyph codes of the texture font ("%d" through its byte table).
        char digits[16];
        // The longest result, "-2147483648", takes 11 characters and a terminator, so 16 bytes are
        // enough.
        std::snprintf(digits, sizeof(digits), "%d", n);
        f->SetSizeClass(SizeClass());
        // The zero fill together with the k < 15 limit keeps a zero code after the last glyph.
        short glyphs[16] = {};
        int k = 0;
        for (int i = 0; digits[i] && k < 15; ++i) {
            // A size class outside 0 to 2 falls back to style 1, so the lookup stays within the
            // known styles.
            const int entry = f->GetStyle(f->GetSizeClass() >= 0 && f->GetSizeClass() <= 2 ? f->GetSizeClass() : 1)
                                  .byteTable[(unsigned char)digits[i]];
            glyphs[k++] = (short)(entry + 2);
        }
        f->DrawString(g, glyphs, x, y, anchor);
        return;
    }
    if (!m_pSprite) return;
    const bool negative = n < 0;
    unsigned v = negative ? 0u - (unsigned)n : (unsigned)n;
    // The sign is left out of the measured width: -42 is anchored exactly like 42, and the minus
    // then hangs to the left of the digits.
    UpdateStringSize((int)(v & 0x7FFFFFFF));
    if (anchor & 8)
        x -= m_width;
    else if (anchor & 1)
        x -= m_width >> 1;
    if (anchor & 0x20)
        y -= m_height;
    else if (anchor & 2)
        y -= m_height >> 1;
    // Division by 10 yields the last digit first, so drawing starts at the right edge and moves
    // left. For 42 the 2 is painted first, then the 4, and x ends at the left edge because each
    // step matches the measured one.
    x += m_width;
    do {
        const int frame = caMap_Char['0' + v % 10];
        x -= m_pSprite->GetFrameWidth(frame) + m_charSpacing;
        m_pSprite->PaintFModule(g, 0, frame, x, y, 0, 0, 0);
        v /= 10;
    } while (v);
    if (negative) {
        x -= m_pSprite->GetFrameWidth(69) + m_charSpacing;
        m_pSprite->PaintFModule(g, 0, 69, x, y, 0, 0, 0);
    }
}

// Word wrap in one pass: k is the current line, c its width so far and d its width before the
// latest space. Each space overwrites m_lineBreaks[k], so that entry holds the best place to break
// if a later glyph overflows. With 10 per glyph, 5 per blank, no spacing and width 50, "AAA BBB"
// reaches c = 55 at the second B. The break stays at offset 3, the next line carries on with c =
// 25, blank included, and the ranges are 0-3 and 4-7.
void CFont::Layout(const char* text, int width, bool decode) {
    int k = 0, c = 0, d = 0;
    const int len = TextLength(text);
    for (int pos = 0; pos < len; ++pos) {
        const int at = pos;
        // Without decoding, each byte is one character; its value is at most 255, inside the 352
        // entries of caMap_Char.
        const int cp = decode ? GetChar(text, pos) : (unsigned char)text[pos];
        if (cp == ' ') {
            m_lineBreaks[k] = at;
            d = c;
            c += m_charSpacing + GetBlankWidth();
        } else if (cp == '|' || cp == '\n') {
            // The last slot is reserved for the end of the text. Once it is the current line, the
            // scan stops and all remaining text falls into that line.
            if (k >= kMaxLines - 1) break;
            m_lineBreaks[k++] = at;
            c = 0;
            d = 0;
        } else if (cp == '^') {
            // The caret and the byte after it add no width.
            ++pos;
        } else {
            c += m_charSpacing + (m_pSprite ? m_pSprite->GetFrameWidth(caMap_Char[cp]) : 0);
            m_width = c;
            // d is 0 until a space follows some text on this line, so a single word wider than the
            // limit is not split and runs over.
            if (d != 0 && c > width) {
                if (k >= kMaxLines - 1) break;
                ++k;
                m_width = d;
                c -= d + m_charSpacing;
                d = 0;
            }
        }
    }
    // The final line ends at the text length, so empty or null text still gives one line, with the
    // range 0-0.
    m_lineCount = k + 1;
    m_lineBreaks[k] = len;
}

// Must run before DrawPage with the same text, since the breaks are byte offsets into it. With a
// texture font, that font keeps the breaks of a game string itself and only the line count is
// copied back.
void CFont::InitPage(const char* text, int width) {
    CGLFont* f = TextureFontOf(Language());
    if (f) {
        f->SetSizeClass(SizeClass());
        if (StringInGame::IsGameString((void*)text)) {
            f->InitPage((const short*)text, width);
            m_lineCount = f->GetLineCount();
        } else {
            m_lineCount = 1;  // a byte string is drawn as one line
        }
        return;
    }
    Layout(text, width, true);
}

void CFont::InitPageEN(const char* text, int width) { Layout(text, width, false); }

void CFont::DrawPage(CGraphics* g, char* text, int x, int y, int anchor, int extraLineSpacing) {
    if (!g || !text) return;
    ApplyColour(g, true);
    CGLFont* f = TextureFontOf(Language());
    if (f) {
        f->SetSizeClass(SizeClass());
        if (StringInGame::IsGameString((void*)text))
            f->DrawPage(g, (const short*)text, x, y, anchor, extraLineSpacing);
        else
            f->DrawString(g, (const char*)text, x, y, anchor);
        return;
    }
    // Has to match the advance between lines that DrawPageLines uses to place the block, so extra
    // spacing also shifts bottom and middle anchored pages.
    const int lh = m_lineSpacing + extraLineSpacing + Module0Height();
    // Measuring respects the selected sub-string, so every line is aligned by its own width,
    // unlike lines split by a pipe inside one DrawStringEN call.
    DrawPageLines(this, y, anchor, lh, [&](int ly) { DrawString(g, text, x, ly, anchor); });
}

// Draws with sprite glyphs in any language, using the breaks from InitPageEN. Passing false to
// ApplyColour makes colour index 5 white here instead of 0xFF00F6FF.
void CFont::DrawPageEN(CGraphics* g, const char* text, int x, int y, int anchor, int extraLineSpacing) {
    if (!g || !text) return;
    ApplyColour(g, false);
    const int lh = m_lineSpacing + extraLineSpacing + Module0Height();
    DrawPageLines(this, y, anchor, lh, [&](int ly) { DrawStringEN(g, text, x, ly, anchor, false, true); });
}

// These calls load and free the static fonts, so freeing one affects every CFont, not just the
// object it was called on.
void CFont::LoadFontJP() { s_font_jp.Init(); }
void CFont::LoadFontCS() { s_font_cs.Init(); }
void CFont::LoadFontKO() { s_font_ko.Init(); }
void CFont::LoadFontAR() { s_font_ar.Init(); }
void CFont::FreeFontJP() { s_font_jp.Free(); }
void CFont::FreeFontCS() { s_font_cs.Free(); }
void CFont::FreeFontKO() { s_font_ko.Free(); }
void CFont::FreeFontAR() { s_font_ar.Free(); }
// The size is stored in the shared font, so the latest call wins, and DrawTextureText sets it
// again before it measures or draws.
void CFont::SetJPFontSize() { s_font_jp.SetSizeClass(SizeClass()); }
void CFont::SetCSFontSize() { s_font_cs.SetSizeClass(SizeClass()); }
void CFont::SetKOFontSize() { s_font_ko.SetSizeClass(SizeClass()); }
void CFont::SetARFontSize() { s_font_ar.SetSizeClass(SizeClass()); }

// Changes the shared font of the current language for all CFont objects, and does nothing when
// that language has no texture font. Sprite text uses m_charSpacing instead.
void CFont::SetMultiLangCharSpacing(int spacing) {
    CGLFont* f = TextureFontOf(s_pfnGetLanguage ? s_pfnGetLanguage() : 0);
    if (f) f->SetCharSpacing(spacing);
}
