// Bitmap font: glyphs are frames of a sprite sheet chosen through the fixed
// character table caMap_Char; 8-bit UTF-8 text. In Japanese, Chinese, Korean
// and Arabic the calls go to the matching texture font instead.
#pragma once

#include <cstdint>

#include "engine/render/GLFont.h"

// Keeps the settings and layout results for drawing text, and declares both the sprite route and
// the texture route to the screen. Palette, spacing, blank width, substring range, measured size
// and line breaks belong to each object, while the four texture fonts are static and shared by all
// objects. The language is not stored: Language() asks a callback each time it is called, so a
// switch of language needs no update of existing fonts. The size, line count and break getters
// return stored members and measure nothing themselves.
class ASprite;
class CGraphics;
class CIndexedImage;
class CImage;

extern const unsigned char caMap_Char[352];

class CFont {
public:
    // Length of m_lineBreaks. The texture fonts have a table of their own with a lower limit,
    // CGLFont::kMaxLines (48), so the two limits are not interchangeable.
    enum { kMaxLines = 200 };
    // Compared with the language index; 0, which Language() gives when no callback is set, matches
    // none of these.
    enum { LANG_FRENCH = 1, LANG_SPANISH = 4, LANG_ARABIC = 5, LANG_CHINESE = 6, LANG_JAPANESE = 14,
           LANG_KOREAN = 16 };

    CFont();
    ~CFont();

    void Load(const char* name, int imageCount, float scale);
    void InitFont(ASprite* sprite, CIndexedImage* image);

    CImage* GetImage() const;
    ASprite* GetSprite() const { return m_pSprite; }
    void SetCurrentPalette(int p) { m_palette = p; }
    int GetCurrentPalette() const { return m_palette; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(int s) { m_lineSpacing = s; }
    void SetLineSpacingToDefault();
    void SetCharSpacing(int s) { m_charSpacing = s; }
    int GetCharSpacing() const { return m_charSpacing; }
    void SetBlankWidth(int w) { m_blankWidth = w; }
    int GetBlankWidth() const;
    // Stores both ends as given, without checking their order or the text length. Until the first
    // call both are -1.
    void SetSubString(int start, int end) {
        m_subStart = start;
        m_subEnd = end;
    }
    int GetPageLines() const { return m_lineCount; }
    void SetFontColor(int c);
    void SetColor(int) {}
    void SetFontId(int id) { m_fontId = id; }
    int GetFontId() const { return m_fontId; }
    int GetMeasuredWidth() const { return m_width; }
    int GetMeasuredHeight() const { return m_height; }
    // Points into this object's own array, so it is valid as long as the font lives and shows the
    // current contents, not a snapshot.
    const int* GetLineBreaks() const { return m_lineBreaks; }

    void DrawString(CGraphics* g, char* text, int x, int y, int anchor);
    void DrawString(CGraphics* g, int textId, int x, int y, int anchor);
    void DrawStringEN(CGraphics* g, const char* text, int x, int y, int anchor, bool unused, bool pipeBreaks);
    void DrawStringEN(CGraphics* g, int textId, int x, int y, int anchor);
    void DrawStringJP(CGraphics* g, const short* text, int x, int y, int anchor);
    void DrawStringCS(CGraphics* g, const short* text, int x, int y, int anchor);
    void DrawStringKO(CGraphics* g, const short* text, int x, int y, int anchor);
    void DrawStringAR(CGraphics* g, const short* text, int x, int y, int anchor);
    void DrawNumber(CGraphics* g, int n, int x, int y, int anchor);
    void InitPage(const char* text, int width);
    void InitPageEN(const char* text, int width);
    void DrawPage(CGraphics* g, char* text, int x, int y, int anchor, int extraLineSpacing);
    void DrawPageEN(CGraphics* g, const char* text, int x, int y, int anchor, int extraLineSpacing);

    void UpdateStringSizeEN(const char* text, bool pipeBreaks);
    void UpdateStringSize(const char* text, bool useTextureFont);
    void UpdateStringSize(int n);

    // Decodes one UTF-8 character at `position` (left on its last byte).
    static int GetChar(const char* text, int& position);

    static void LoadFontJP();
    static void LoadFontCS();
    static void LoadFontKO();
    static void LoadFontAR();
    static void FreeFontJP();
    static void FreeFontCS();
    static void FreeFontKO();
    static void FreeFontAR();
    void SetJPFontSize();
    void SetCSFontSize();
    void SetKOFontSize();
    void SetARFontSize();
    static void SetMultiLangCharSpacing(int spacing);

    // Texture font of a language, null for the sprite-font languages.
    static CGLFont* TextureFontOf(int language);
    int SizeClass() const;

    // Shared state: a size class or character spacing set on one of these applies to all CFont
    // objects that use it.
    static CGLFontJP s_font_jp;
    static CGLFontKO s_font_ko;
    static CGLFontCS s_font_cs;
    static CGLFontAR s_font_ar;

    // The current language index (the application installs its own).
    static int (*s_pfnGetLanguage)();

    // A memberwise copy would duplicate the raw m_pSprite pointer together with its m_ownsSprite
    // flag, so copying is ruled out.
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

private:
    // Falls back to index 0 without a callback, so it can be called before the application
    // installs one.
    int Language() const { return s_pfnGetLanguage ? s_pfnGetLanguage() : 0; }
    void ApplyColour(CGraphics* g, bool withCyan) const;
    int Module0Height() const;
    void Layout(const char* text, int width, bool decode);
    void DrawTextureText(CGraphics* g, CGLFont* f, const char* text, int x, int y, int anchor);

    int m_fontId = 0;
    int m_palette = 0;
    CIndexedImage* m_pImage = nullptr;
    ASprite* m_pSprite = nullptr;
    int m_lineSpacing = 1;
    int m_charSpacing = 1;
    uint8_t m_ownsSprite = 0;
    int m_blankWidth = -1;
    int m_lineBreaks[kMaxLines] = {};
    int m_lineCount = 0;
    int m_subStart = -1;
    int m_subEnd = -1;
    int m_width = 0;
    int m_height = 0;
    int m_colourIndex = 0;
};
