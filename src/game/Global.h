// The global helper object: link to the application object, the timing
// profiler, the loaded game texts, shared match tables and the 16-bit text
// buffers used to draw texts of the glyph-font languages.
#pragma once

#include <cstdarg>

#include "engine/m3d/M3DXVector.h"
#include "src/system/StringInGame.h"

class CGame;
class CProfile;
class CFMath;
class CStream;
struct _FOOTBALL_CaptureInfo;
struct KeyFrameInfo;

class CGlobal {
public:
    enum {
        kFormatBufferSize = 512,   // units, terminator included
        kLanguageNameSize = 20,    // units, terminator included
        kCatSearchLimit = 254,
        kGlyphTableOffset = 12,    // byte entries start 12 bytes into the font data
    };

    explicit CGlobal(CGame* game);
    ~CGlobal();

    // Writes the glyph-code form of the format into the format buffer.
    // Conversions (each argument an int): %d a number, %s a text identifier
    // (its glyph text copied unchanged), %c a character; any other letter
    // consumes its argument and writes nothing. Literal text, also after the
    // last conversion, is converted character by character. Output stops at
    // 511 units plus the terminating 0.
    void FormatMultiLanguageStr(const char* format, ...);
    // The same, appended to the string already in the buffer (from its first
    // 0 among the first 254 units); also knows %m, an ordinary char string.
    void CatFormatMultiLanguageStr(const char* format, ...);
    // Loads the Arabic table and keeps texts 245 to 248 as language names.
    void InitMUILanguageStr();

    unsigned short* GetFormatBuffer() { return m_formatBuffer; }
    unsigned short* GetLanguageName(int i) { return m_languageNames[i]; }

    // Character tables of the glyph fonts (font data as loaded; entries from
    // byte 12). Installed by the font loader; null removes one.
    static void SetGlyphFontData(int languageIndex, const unsigned char* data, int size);

    CGame* m_pGame;
    CProfile* m_pProfile;
    SGameTextTable m_texts;
    M3DXVector3* m_pCornerFlags;
    int m_nDebugCounter;
    int m_nConfirmValue;
    _FOOTBALL_CaptureInfo* m_pCaptureInfo;
    CStream* m_pDBStreams[4];
    CFMath* m_pFMath;
    KeyFrameInfo* m_pKeyFrameInfo;
    unsigned short m_languageNames[4][kLanguageNameSize];
    unsigned short m_formatBuffer[kFormatBufferSize];

private:
    void Format(int start, bool allowString, const char* format, va_list args);
};

CGlobal* GetGlobal();
void SetGlobal(CGlobal* global);
CGame* GameApp();
CProfile* GetProfile();
