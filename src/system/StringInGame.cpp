#include "src/system/StringInGame.h"

#include <cstdint>
#include <cstring>

#include "src/system/Stream.h"

int langIdx = 0;
char g_szVersion[] = "1.1.0";
char g_c4thVersionNumber = ' ';

namespace {

// Returned for unknown identifiers and empty tables. Four zero bytes, so it is
// also an empty 16-bit text.
alignas(4) char s_empty[4] = {0, 0, 0, 0};

// Fixed texts that replace table entries in every language drawn with the
// sprite fonts (they are not in the glyph sets of the other languages).
char s_textBarcelona[] = "Barcelona";
char s_textMadrid[] = "Madrid";
char s_textFirstName[] = "JORDI";
char s_textCatalonia[] = "CATALONIA";

SGameTextTable s_builtinTable;
SGameTextTable* s_table = &s_builtinTable;
StringInGame::GameStringCheck s_gameStringCheck = nullptr;

// Largest table image accepted; real tables are a few hundred kilobytes.
const int kMaxImageLength = 16 * 1024 * 1024;

// Text whose characters 2, 4, 6 and 7 receive the version.
const int kVersionTextId = 261;

int32_t ReadInt32LE(const unsigned char* p)
{
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    int32_t r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}

// Reads the count at the start of an image; -1 when the image cannot hold a
// table of that size.
int ReadTextCount(const unsigned char* image, int length)
{
    if (!image || length < 4)
        return -1;
    int32_t count = ReadInt32LE(image);
    if (count < 0 || count > MAX_GAME_TEXTS)
        return -1;
    return count;
}

// Fills `table` with the texts of an image: `textEnd(b, len, pos)` gives the
// offset just past the terminator of the text at pos, or 0 when that text does
// not end inside the image (which rejects the whole image).
template <class TextEnd>
char* LoadTextBlock(void* image, int length, char** table, int& count, TextEnd textEnd)
{
    count = 0;
    unsigned char* b = static_cast<unsigned char*>(image);
    int n = ReadTextCount(b, length);
    if (n < 0 || !table)
        return nullptr;
    const size_t len = size_t(length);
    size_t pos = 4;
    for (int i = 0; i < n; ++i) {
        const size_t end = textEnd(b, len, pos);
        if (end == 0) {
            std::memset(table, 0, sizeof(char*) * size_t(i));
            return nullptr;
        }
        table[i] = reinterpret_cast<char*>(b + pos);
        // The next text starts at the first multiple of 4 after the terminator.
        pos = (end + 3) & ~size_t(3);
    }
    count = n;
    return reinterpret_cast<char*>(b + (pos < len ? pos : len));
}

void ClearTable(SGameTextTable* t)
{
    std::memset(t->texts, 0, sizeof t->texts);
    t->count = 0;
}

}  // namespace

SGameTextTable* GetGameTextTable()
{
    return s_table;
}

void SetGameTextTable(SGameTextTable* table)
{
    s_table = table ? table : &s_builtinTable;
}

StringInGame::~StringInGame()
{
    Free();
}

bool StringInGame::IsWideLanguage(int languageIndex)
{
    return languageIndex == 5 || languageIndex == 6 || languageIndex == 14 || languageIndex == 16;
}

const char* StringInGame::GetFileName(int languageIndex)
{
    const char* code = nullptr;
    switch (languageIndex) {
    case 0: code = "en"; break;
    case 1: code = "fr"; break;
    case 2: code = "de"; break;
    case 3: code = "it"; break;
    case 4: code = "sp"; break;
    case 5: code = "ar"; break;
    // The other glyph-font languages have no table in the sample data; these
    // names let one be added without code changes.
    case 6: code = "cn"; break;
    case 14: code = "jp"; break;
    case 16: code = "ko"; break;
    default: return nullptr;
    }
    static char name[64];
    std::strcpy(name, "text\\iPhone_euro_");
    std::strcat(name, code);
    std::strcat(name, ".lang");
    return name;
}

char* StringInGame::Load(int languageIndex)
{
    langIdx = languageIndex;
    Free();

    const char* name = GetFileName(languageIndex);
    if (!name)
        return s_empty;

    CMemoryStream stream(name);
    int length = stream.GetLength();
    if (length < 4 || length > kMaxImageLength) {
        stream.Close();
        return s_empty;
    }
    char* image = new char[length];
    int got = stream.Read(image, length);
    stream.Close();
    if (got < length)
        length = got < 0 ? 0 : got;
    return LoadImage(image, length, languageIndex);
}

char* StringInGame::LoadImage(char* image, int length, int languageIndex)
{
    langIdx = languageIndex;
    Free();
    SGameTextTable* t = GetGameTextTable();
    if (!image)
        return s_empty;

    int count = 0;
    char* end = IsWideLanguage(languageIndex)
                    ? Text_loadTextBlockSpec(image, length, t->texts, count)
                    : Text_loadTextBlock(image, length, t->texts, count);
    if (!end || count < 1) {
        delete[] image;
        ClearTable(t);
        return s_empty;
    }
    t->image = image;
    t->count = count;

    if (count <= kVersionTextId)
        return s_empty;
    char* version = t->texts[kVersionTextId];
    // The version digits are single-byte characters; a glyph-code table keeps
    // its own version line. A line shorter than 8 characters is left alone.
    if (!IsWideLanguage(languageIndex) && std::strlen(version) >= 8) {
        version[2] = g_szVersion[0];
        version[4] = g_szVersion[2];
        version[6] = g_szVersion[4];
        version[7] = g_c4thVersionNumber;
    }
    return version;
}

char* StringInGame::GetText(int id)
{
    if (langIdx != 5) {
        switch (id) {
        case 665: return s_textBarcelona;
        case 666: return s_textMadrid;
        case 35:
        case 1784: return s_textFirstName;
        case 36:
        case 1785: return s_textCatalonia;
        default: break;
        }
    }
    if (id < 0)
        return s_empty;
    const SGameTextTable* t = GetGameTextTable();
    if (id >= t->count || !t->texts[id])
        return s_empty;
    return t->texts[id];
}

void StringInGame::Free()
{
    SGameTextTable* t = GetGameTextTable();
    delete[] t->image;
    t->image = nullptr;
    ClearTable(t);
}

bool StringInGame::IsGameString(void* p)
{
    const SGameTextTable* t = GetGameTextTable();
    if (p && t->count > 0) {
        uintptr_t a = reinterpret_cast<uintptr_t>(p);
        uintptr_t first = reinterpret_cast<uintptr_t>(t->texts[0]);
        uintptr_t last = reinterpret_cast<uintptr_t>(t->texts[t->count - 1]);
        if (a >= first && a <= last)
            return true;
    }
    return s_gameStringCheck && s_gameStringCheck(p);
}

void StringInGame::SetGameStringCheck(GameStringCheck check)
{
    s_gameStringCheck = check;
}

char* StringInGame::Text_loadTextBlock(void* image, int length, char** table, int& count)
{
    // 8-bit texts end with a 0 byte.
    return LoadTextBlock(image, length, table, count, [](const unsigned char* b, size_t len, size_t pos) -> size_t {
        const void* zero = pos < len ? std::memchr(b + pos, 0, len - pos) : nullptr;
        return zero ? size_t(static_cast<const unsigned char*>(zero) - b) + 1 : 0;
    });
}

char* StringInGame::Text_loadTextBlockSpec(void* image, int length, char** table, int& count)
{
    // 16-bit texts end with a 0 unit; units stay aligned to the text start.
    return LoadTextBlock(image, length, table, count, [](const unsigned char* b, size_t len, size_t pos) -> size_t {
        size_t q = pos;
        while (q + 1 < len && (b[q] | b[q + 1]) != 0)
            q += 2;
        return q + 1 < len ? q + 2 : 0;
    });
}

int StringInGame::MapSpecialChars(char* s)
{
    if (!s)
        return 0;
    const int length = int(std::strlen(s));
    unsigned char* r = reinterpret_cast<unsigned char*>(s);
    unsigned char* w = r;
    size_t i = 0;
    while (r[i] != 0) {
        const unsigned c = r[i];
        if (c < 0x80) {
            *w++ = static_cast<unsigned char>(c);
            ++i;
            continue;
        }
        // r[i] is not the terminator, so r[i + 1] is inside the string or is it.
        const unsigned c1 = r[i + 1];
        if (c == 0xC2 && c1 != 0) {
            *w++ = static_cast<unsigned char>(c1);
            i += 2;
        } else if (c == 0xC3 && c1 != 0) {
            *w++ = static_cast<unsigned char>(c1 + 0x40);  // the Latin-1 letter
            i += 2;
        } else if (c == 0xC4 && c1 == 0x87) {
            *w++ = 0xAA;  // U+0107
            i += 2;
        } else if (c == 0xE2 && c1 == 0x80) {
            if (r[i + 2] == 0xB2) {
                *w++ = 0xAB;  // U+2032
                i += 3;
            } else {
                i += 2;  // other U+20xx punctuation: the lead pair is dropped
            }
        } else {
            // Any other byte from 0x80 goes with the byte after it.
            if (c1 == 0)
                break;
            i += 2;
        }
    }
    *w = 0;
    return length;
}
