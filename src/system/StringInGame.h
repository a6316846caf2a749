// Game texts: the language table of the current language, loaded from
// "text\iPhone_euro_<code>.lang" and looked up by numeric text identifier.
//
// Table file (little-endian): a signed 32-bit text count C, then C texts one
// after another. 8-bit tables: each text's bytes, a 0 byte, then padding so the
// next text starts at a multiple of 4. 16-bit tables (the glyph-font languages
// 5, 6, 14, 16): 16-bit units, a 16-bit 0, then padding to a multiple of 4.
#pragma once

// Language of the last StringInGame::Load (0 en, 1 fr, 2 de, 3 it, 4 sp, 5 ar).
extern int langIdx;
// Version patched into text 261 by Load: characters 0, 2 and 4 of g_szVersion
// go to positions 2, 4 and 6, g_c4thVersionNumber to position 7.
extern char g_szVersion[];
extern char g_c4thVersionNumber;

// Largest number of texts a table may hold.
enum { MAX_GAME_TEXTS = 2743 };

// The loaded table: text pointers into one file image, and the text count.
// The global helper object owns the game's table; until it installs its own
// with SetGameTextTable, a built-in instance serves.
struct SGameTextTable {
    char* texts[MAX_GAME_TEXTS];  // texts[i] points into image; null when not loaded
    int count;                    // texts loaded, 0..MAX_GAME_TEXTS
    char* image;                  // the file image (new[]), null when none is held
};

// The table StringInGame fills and reads.
SGameTextTable* GetGameTextTable();
// Installs another table (null reinstalls the built-in one). Call it before the
// first Load: a table loaded into the previous instance is not moved.
void SetGameTextTable(SGameTextTable* table);

class StringInGame {
public:
    virtual ~StringInGame();

    // Loads the table of a language and returns text 261 (the version line),
    // "" when the table is empty. A missing or malformed file leaves an empty table.
    static char* Load(int languageIndex);
    // Text of an identifier (8-bit or 16-bit according to the table); "" for a
    // negative identifier or one at or above the loaded count.
    static char* GetText(int id);
    // Releases the loaded table; GetText then returns "" (except the fixed texts).
    static void Free();
    // Whether p points at a 16-bit game text: inside the loaded table (from the
    // first text to the start of the last), or accepted by the registered hook.
    static bool IsGameString(void* p);

    // Hook for text buffers owned elsewhere that also count as game strings
    // (the global helper's formatting buffers). Null removes it.
    typedef bool (*GameStringCheck)(const void* p);
    static void SetGameStringCheck(GameStringCheck check);

    // Fill `table` (room for MAX_GAME_TEXTS pointers) from an image of `length`
    // bytes, 8-bit or 16-bit texts. They return the address after the last text
    // (its padding included when present). A count below 0 or above
    // MAX_GAME_TEXTS, or a text that does not end inside the image, rejects the
    // image: count becomes 0 and null is returned.
    static char* Text_loadTextBlock(void* image, int length, char** table, int& count);
    static char* Text_loadTextBlockSpec(void* image, int length, char** table, int& count);

    // Takes over an image allocated with new[] (length bytes) as the table of
    // a language: steps 4 to 6 of Load. Returns text 261 like Load.
    static char* LoadImage(char* image, int length, int languageIndex);

    // Converts UTF-8 in place to the fonts' single-byte code and returns the
    // length of s before conversion.
    static int MapSpecialChars(char* s);

    // Whether a language index uses the 16-bit reader.
    static bool IsWideLanguage(int languageIndex);
    // Archive name of a language's table, null for an index without a table.
    // The buffer is static.
    static const char* GetFileName(int languageIndex);
};
