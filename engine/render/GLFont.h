// Texture fonts for Japanese, Chinese, Korean and Arabic: three styles (small,
// middle, large), each a glyph texture in a grid of equal cells plus a glyph
// table (".bin": advances and a byte-to-glyph table). Texts are 0-terminated
// strings of 16-bit glyph codes: 1 is a blank, c >= 2 is glyph c - 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CGraphics;
class CGraphicsGL;
class CGLImage;

enum FontStyle { FONT_STYLE_SMALL = 0, FONT_STYLE_MIDDLE = 1, FONT_STYLE_LARGE = 2 };

// A parsed ".bin" glyph table.
struct GlyphTable {
    int16_t glyphCount = 0;
    int8_t cellWidth = 0;
    int8_t cellHeight = 0;
    std::vector<int8_t> glyphs;  // x offset, advance per glyph
    uint8_t byteTable[256] = {};
};
// False unless the data holds the header, 2 x G glyph bytes and the 256-byte
// table, with G >= 0 and both cell sizes above 0.
bool ParseGlyphTable(const uint8_t* data, size_t size, GlyphTable* out);

int short_strlen(const short* s);
short* short_strcpy(short* dst, const short* src);
short* short_strcat(short* dst, const short* src);

// In-place right-to-left reordering of an Arabic glyph text (its own inverse).
void matchArabicChars(short* text);

class CGLFont {
public:
    enum { kMaxLines = 48 };

    struct Style {
        CGLImage* image = nullptr;
        int8_t* glyphs = nullptr;
        uint8_t byteTable[256] = {};
        int16_t cellWidth = 0;
        int16_t cellHeight = 0;
        int16_t cellWidthCopy = 0;
        int16_t drawHeight = 0;
        int16_t glyphCount = 0;
    };

    CGLFont();
    virtual ~CGLFont();

    virtual void Init() = 0;
    virtual void Free() = 0;
    virtual void DrawString(CGraphics* g, const wchar_t* text, int x, int y, int anchor);
    virtual void DrawString(CGraphics* g, const char* text, int x, int y, int anchor);
    virtual void DrawString(CGraphics* g, const short* text, int x, int y, int anchor);
    virtual void OffsetSrc(int glyph, int& srcX, int& srcY, int& width, int& height);
    virtual void OffsetFontY(int& y);
    virtual int GetStringWidth(const wchar_t* text);
    virtual int GetStringWidth(const char* text);
    virtual int GetStringWidth(const short* text);
    virtual void InitPage(const short* text, int width) = 0;
    virtual void DrawPage(CGraphics* g, const short* text, int x, int y, int anchor, int extraLineSpacing);
    virtual void LoadFont(const char* name, FontStyle style, bool flip);
    virtual int GetCharWidth(short code);
    virtual int GetBlankWidth();

    int GetFontHeigth() const;
    int GetChar(const char* text, int& position) const;
    // Loads a style from bytes in memory (texture optional: null data skips it).
    void LoadStyle(FontStyle style, const uint8_t* gtx, size_t gtxSize, const uint8_t* bin, size_t binSize,
                   bool flip);
    void FreeStyles();

    void SetSizeClass(int s) { m_sizeClass = s; }
    int GetSizeClass() const { return m_sizeClass; }
    void SetCharSpacing(int s) { m_charSpacing = s; }
    int GetCharSpacing() const { return m_charSpacing; }
    void SetLineSpacing(int s) { m_lineSpacing = s; }
    int GetLineCount() const { return m_lineCount; }
    const uint16_t* GetLineBreaks() const { return m_lineBreaks; }
    const Style& GetStyle(int i) const { return m_styles[i]; }
    int GetBarCode() const { return m_barCode; }

    // Canvas that keeps the set of font textures (the game's GL canvas).
    static CGraphicsGL* s_pCanvas;

    Style m_styles[3];
    uint16_t m_lineBreaks[kMaxLines] = {};
    int m_sizeClass = 1;
    int m_charSpacing = 0;
    int m_lineSpacing = 1;
    int m_lineCount = 0;
    int m_barCode = -1;
    int m_backslashCode = -1;
    int m_nCode = -1;

protected:
    const Style& Cur() const;
    void InitCommon(const char* const names[3], const int drawHeightCut[3]);
    void DeriveCodes();
    void DrawGlyphs(CGraphics* g, const short* text, int x, int y, bool arabic);
    int YAdjust(int table) const;
    // Adds a break at position pos; false when the table is full.
    bool AddBreak(int& k, int pos);
    virtual bool IsArabic() const { return false; }
    virtual int ExtraPageLineHeight() const { return 0; }
};

class CGLFontJP : public CGLFont {
public:
    void Init() override;
    void Free() override;
    void InitPage(const short* text, int width) override;
    int GetCharWidth(short code) override;
};

class CGLFontCS : public CGLFont {
public:
    void Init() override;
    void Free() override;
    void InitPage(const short* text, int width) override;
    void OffsetFontY(int& y) override;
    int GetBlankWidth() override;
};

class CGLFontKO : public CGLFont {
public:
    void Init() override;
    void Free() override;
    void InitPage(const short* text, int width) override;
    void OffsetFontY(int& y) override;
    int GetBlankWidth() override;
};

class CGLFontAR : public CGLFont {
public:
    void Init() override;
    void Free() override;
    void InitPage(const short* text, int width) override;
    void OffsetFontY(int& y) override;
    int GetBlankWidth() override;

protected:
    bool IsArabic() const override { return true; }
    int ExtraPageLineHeight() const override { return 5; }
};
