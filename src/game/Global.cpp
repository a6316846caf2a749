#include "src/game/Global.h"

#include <cstdio>
#include <cstring>

#include "engine/m3d/FMath.h"
#include "engine/render/Font.h"
#include "engine/render/GLFont.h"
#include "src/game/Game.h"
#include "src/game/Profile.h"
#include "src/system/Stream.h"

namespace {

CGlobal* s_pGlobal = nullptr;

struct GlyphFont {
    const unsigned char* data;
    int size;
};
// Indexed by the slot of GlyphSlot().
GlyphFont s_glyphFonts[4] = {};

int GlyphSlot(int languageIndex)
{
    switch (languageIndex) {
    case 5: return 0;   // Arabic
    case 6: return 1;   // Chinese
    case 14: return 2;  // Japanese
    case 16: return 3;  // Korean
    default: return -1;
    }
}

bool IsFormatBuffer(const void* p)
{
    if (!s_pGlobal || !p)
        return false;
    const unsigned short* u = static_cast<const unsigned short*>(p);
    if (u >= s_pGlobal->m_formatBuffer && u < s_pGlobal->m_formatBuffer + CGlobal::kFormatBufferSize)
        return true;
    for (int i = 0; i < 4; ++i) {
        if (u >= s_pGlobal->m_languageNames[i] && u < s_pGlobal->m_languageNames[i] + CGlobal::kLanguageNameSize)
            return true;
    }
    return false;
}

// Output cursor over the format buffer that never writes past unit 510.
struct Out {
    unsigned short* buf;
    int pos;
    int limit;  // last writable unit + 1 (the terminator goes at most at limit)
    void Put(unsigned short u)
    {
        if (pos < limit)
            buf[pos++] = u;
    }
};

// The character table the formatting reads for a language: the one set with
// SetGlyphFontData when there is one, else the byte table of the language's
// texture font once the font is loaded (the small style's, or the first loaded
// one). Without either every character becomes a blank.
struct ByteTable {
    const unsigned char* entries;
    int count;
};

ByteTable TableFor(int language)
{
    int slot = GlyphSlot(language);
    if (slot < 0)
        return {nullptr, 0};
    const GlyphFont& set = s_glyphFonts[slot];
    if (set.data && set.size > CGlobal::kGlyphTableOffset)
        return {set.data + CGlobal::kGlyphTableOffset, set.size - CGlobal::kGlyphTableOffset};
    if (const CGLFont* font = CFont::TextureFontOf(language)) {
        for (int s = 0; s < 3; ++s) {
            if (font->GetStyle(s).glyphCount > 0)
                return {font->GetStyle(s).byteTable, 256};
        }
    }
    return {nullptr, 0};
}

unsigned short GlyphOf(const ByteTable& table, char ch)
{
    if (ch == ' ')
        return 1;
    int c = (signed char)ch;
    if (!table.entries || c < 0 || c >= table.count)
        return 1;
    return (unsigned short)(table.entries[c] + 2);
}

// Copies a game text (16-bit glyph units ending with 0) when it is one. Only
// a 16-bit table holds such texts: the texts of an 8-bit table end with a
// single 0 byte, and reading them in pairs could run past the table's image.
void PutText(Out& out, const char* text)
{
    if (!text || !StringInGame::IsWideLanguage(langIdx) || !StringInGame::IsGameString((void*)text))
        return;
    for (const char* p = text; out.pos < out.limit; p += 2) {
        unsigned short u;
        std::memcpy(&u, p, 2);
        if (u == 0)
            break;
        out.Put(u);
    }
}

}  // namespace

CGlobal* GetGlobal() { return s_pGlobal; }

void SetGlobal(CGlobal* global)
{
    s_pGlobal = global;
    StringInGame::SetGameStringCheck(global ? IsFormatBuffer : nullptr);
}

CGame* GameApp() { return s_pGlobal ? s_pGlobal->m_pGame : nullptr; }

CProfile* GetProfile() { return s_pGlobal ? s_pGlobal->m_pProfile : nullptr; }

void CGlobal::SetGlyphFontData(int languageIndex, const unsigned char* data, int size)
{
    int slot = GlyphSlot(languageIndex);
    if (slot < 0)
        return;
    s_glyphFonts[slot].data = data;
    s_glyphFonts[slot].size = data ? size : 0;
}

CGlobal::CGlobal(CGame* game)
    : m_pGame(game), m_pProfile(nullptr), m_pCornerFlags(nullptr), m_nDebugCounter(0), m_nConfirmValue(0),
      m_pCaptureInfo(nullptr), m_pDBStreams{}, m_pFMath(nullptr), m_pKeyFrameInfo(nullptr)
{
    std::memset(&m_texts, 0, sizeof(m_texts));
    std::memset(m_languageNames, 0, sizeof(m_languageNames));
    std::memset(m_formatBuffer, 0, sizeof(m_formatBuffer));
    SetGameTextTable(&m_texts);
    m_pProfile = new CProfile();
    m_pFMath = new CFMath();
    m_pCornerFlags = new M3DXVector3[4];
    m_pCornerFlags[0] = M3DXVector3(-8448, 0, -5376);
    m_pCornerFlags[1] = M3DXVector3(-8448, 0, 5376);
    m_pCornerFlags[2] = M3DXVector3(8448, 0, 5376);
    m_pCornerFlags[3] = M3DXVector3(8448, 0, -5376);
    m_nDebugCounter = 5;
    m_nConfirmValue = 99;
    // The ball-capture information and the key-frame table are created by
    // the ball and presentation code that use them.
}

CGlobal::~CGlobal()
{
    if (GetGameTextTable() == &m_texts)
        SetGameTextTable(nullptr);
    delete[] m_pCornerFlags;
    for (CStream*& s : m_pDBStreams) {
        delete s;
        s = nullptr;
    }
    delete m_pProfile;
    delete m_pFMath;
    if (s_pGlobal == this)
        SetGlobal(nullptr);
}

void CGlobal::Format(int start, bool allowString, const char* format, va_list args)
{
    int language = m_pGame ? m_pGame->GetLanguageIndex() : -1;
    const ByteTable font = TableFor(language);

    Out out{m_formatBuffer, start, kFormatBufferSize - 1};
    const char* p = format ? format : "";
    while (*p) {
        if (*p != '%') {
            out.Put(GlyphOf(font, *p++));
            continue;
        }
        char conv = p[1];
        if (conv == '\0')
            break;
        p += 2;
        if (conv == 'm' && allowString) {
            const char* s = va_arg(args, const char*);
            for (; s && *s; ++s)
                out.Put(GlyphOf(font, *s));
            continue;
        }
        int arg = va_arg(args, int);
        if (conv == 'd') {
            char digits[16];
            std::snprintf(digits, sizeof(digits), "%d", arg);
            for (const char* d = digits; *d; ++d)
                out.Put(GlyphOf(font, *d));
        } else if (conv == 's') {
            PutText(out, StringInGame::GetText(arg));
        } else if (conv == 'c') {
            out.Put(GlyphOf(font, (char)arg));
        }
    }
    m_formatBuffer[out.pos] = 0;
}

void CGlobal::FormatMultiLanguageStr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Format(0, false, format, args);
    va_end(args);
}

void CGlobal::CatFormatMultiLanguageStr(const char* format, ...)
{
    int start = kCatSearchLimit;
    for (int i = 0; i < kCatSearchLimit; ++i) {
        if (m_formatBuffer[i] == 0) {
            start = i;
            break;
        }
    }
    va_list args;
    va_start(args, format);
    Format(start, true, format, args);
    va_end(args);
}

void CGlobal::InitMUILanguageStr()
{
    if (m_pGame)
        m_pGame->SetLanguageIndex(5);
    StringInGame::Load(5);
    for (int i = 0; i < 4; ++i) {
        unsigned short* dst = m_languageNames[i];
        int n = 0;
        const char* text = StringInGame::GetText(245 + i);
        if (text && StringInGame::IsGameString((void*)text)) {
            for (const char* p = text; n < kLanguageNameSize - 1; p += 2) {
                unsigned short u;
                std::memcpy(&u, p, 2);
                if (u == 0)
                    break;
                dst[n++] = u;
            }
        }
        dst[n] = 0;
    }
}
