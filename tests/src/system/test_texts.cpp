// Game texts: loading language tables from the archives and the data
// directory, lookups and fixed texts, the version patch, the 16-bit test of
// the fonts, hostile tables, and the UTF-8 conversion.
#include <gtest/gtest.h>
#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "tools/lib/LangWriter.h"
#include "tools/lib/PakWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<uint16_t>;

// Callback for nftw: returning the result of ::remove stops the walk at the first entry that
// cannot be removed.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// Overwrites four existing bytes in little-endian order without growing the vector, so at + 4 must
// not exceed its size. The tests use it at offset 0 to falsify a table's text count.
void PutI32(Bytes& b, size_t at, int32_t v)
{
    // Shifting the unsigned value gives the two's complement bytes of negative counts: -1 is
    // stored as four 0xFF bytes.
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// Units of a 16-bit text up to its terminator.
Units ReadUnits(const char* p)
{
    // Reads single bytes, so the text needs no 16-bit alignment. Only a unit with both bytes zero
    // ends it; 0x0100, whose low byte is zero, does not.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
    Units u;
    for (; b[0] | b[1]; b += 2)
        u.push_back(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return u;
}

// An 8-bit table of n texts "TEXT i" with the given replacements.
Bytes Table8(int n, const std::vector<std::pair<int, std::string>>& special = {})
{
    // The index of each replacement must be below n, because it overwrites an entry already made.
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back("TEXT " + std::to_string(i));
    for (const auto& s : special)
        texts[s.first] = s.second;
    Bytes img;
    // A nonfatal check, since the fatal macros cannot be used in a function that returns a value.
    EXPECT_TRUE(tools::BuildLang8(texts, &img));
    return img;
}

// A 16-bit table of n texts {i + 2, 7} (text i, then glyph 5).
Units Wide(int i)
{
    // Adding 2 keeps every unit nonzero, as a zero unit would end the text early: text 0 is {2,
    // 7}.
    return {static_cast<uint16_t>(i + 2), 7};
}

Bytes Table16(int n, const std::vector<std::pair<int, Units>>& special = {})
{
    std::vector<Units> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(Wide(i));
    for (const auto& s : special)
        texts[s.first] = s.second;
    Bytes img;
    EXPECT_TRUE(tools::BuildLang16(texts, &img));
    return img;
}

// Gives each test an empty data folder and no archives. Tables get in through InstallArchive or as
// plain files, and StringInGame then works on global state: the current table, langIdx, the
// registered check and the resource manager. TearDown has to reset all of these so that tests do
// not affect each other.
class GameTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TOLVANE_TEST_TMP");
        std::string templ = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/texts_XXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        // The trailing slash is needed because file names are appended directly to the root.
        m_dir = std::string(buf.data()) + "/";
        std::memcpy(m_savedRoot, g_moudlePath, sizeof m_savedRoot);
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", m_dir.c_str());
        m_savedManager = GetGameResourceManager();
        // Without a manager, a test that installs no archive reads from the data folder alone.
        SetGameResourceManager(nullptr);
    }

    void TearDown() override
    {
        // The order matters: the texts are released first, then the global manager pointer is
        // moved off m_manager, and the archive leaves m_manager before it is deleted, so no
        // registered pointer outlives its object.
        StringInGame::Free();
        StringInGame::SetGameStringCheck(nullptr);
        langIdx = 0;
        SetGameResourceManager(m_savedManager);
        if (m_archive) {
            m_manager.RemoveResFile(m_archive);
            delete m_archive;
        }
        std::memcpy(g_moudlePath, m_savedRoot, sizeof m_savedRoot);
        // Uses m_dir and not the current root, because SampleDataTables points the root at the
        // real data directory, which must not be deleted.
        nftw(m_dir.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }

    // Writes the tables into "res.pak" in the test folder and registers it as
    // archive slot 0 of the game's resource manager.
    void InstallArchive(const std::vector<std::pair<std::string, Bytes>>& files, int method = tools::kPakZlib)
    {
        tools::PakWriter pak;
        // The first member of each pair is the language suffix: "en" is stored as
        // "text\iPhone_euro_en.lang", the name under which Load looks for it.
        for (const auto& f : files)
            pak.Add("text\\iPhone_euro_" + f.first + ".lang", f.second);
        std::string err;
        ASSERT_TRUE(pak.Write(m_dir + "res.pak", method, &err)) << err;
        // Kept in the member before the assertion, so TearDown frees the archive even if Open
        // fails.
        m_archive = new CResFile;
        // The bare name is found because SetUp made the scratch folder the data root.
        ASSERT_EQ(m_archive->Open("res.pak"), 1);
        m_manager.AddResFile(m_archive, 1);
        SetGameResourceManager(&m_manager);
    }

    // The state expected after a failed load: no texts and no image, while lookups still return an
    // empty string rather than null. Index 261 is included because Load takes its version line
    // from there.
    void ExpectEmptyTable()
    {
        EXPECT_EQ(GetGameTextTable()->count, 0);
        EXPECT_EQ(GetGameTextTable()->image, nullptr);
        EXPECT_STREQ(StringInGame::GetText(0), "");
        EXPECT_STREQ(StringInGame::GetText(261), "");
        EXPECT_FALSE(StringInGame::IsGameString(GetGameTextTable()->texts[0]));
    }

    std::string m_dir;
    char m_savedRoot[512];
    CResourceManager* m_savedManager = nullptr;
    CResourceManager m_manager;
    // Owned by the fixture, which deletes it after taking it out of m_manager.
    CResFile* m_archive = nullptr;
};

TEST(TextBlock, EightBitOffsetsAndPadding)
{
    // a, bcd, efgh: offsets 4, 8, 12; 20 bytes in all.
    alignas(4) uint8_t img[20] = {3, 0, 0, 0, 'a', 0, 0, 0, 'b', 'c', 'd', 0, 'e', 'f', 'g', 'h', 0, 0, 0, 0};
    char* table[MAX_GAME_TEXTS] = {};
    // Starts at -1 so that the loader must be seen to set it.
    int count = -1;
    char* end = StringInGame::Text_loadTextBlock(img, sizeof img, table, count);
    ASSERT_EQ(count, 3);
    char* base = reinterpret_cast<char*>(img);
    // The entries point into the image itself and are not copies, so the image must live as long
    // as the table is used. With terminator and padding the texts take 4, 4 and 8 bytes after the
    // 4-byte count.
    EXPECT_EQ(table[0], base + 4);
    EXPECT_EQ(table[1], base + 8);
    EXPECT_EQ(table[2], base + 12);
    EXPECT_EQ(end, base + 20);
    EXPECT_STREQ(table[2], "efgh");

    // The padding of the last text may be missing: the text still ends inside.
    count = -1;
    // 17 bytes end right after the terminator of "efgh", at offset 16. The returned end is then
    // the end of the image, not the padded offset 20.
    end = StringInGame::Text_loadTextBlock(img, 17, table, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(end, base + 17);
}

TEST(TextBlock, SixteenBitSizes)
{
    // One unit takes 4 bytes, two units 8.
    alignas(4) uint8_t img[16] = {2, 0, 0, 0, 5, 0, 0, 0, 6, 1, 7, 1, 0, 0, 0, 0};
    // Text 0 is the unit 5 and its two-byte terminator. Text 1 has two units and a terminator, 6
    // bytes in all, padded to 8, so the image ends at 4 + 4 + 8 = 16.
    char* table[MAX_GAME_TEXTS] = {};
    int count = -1;
    char* end = StringInGame::Text_loadTextBlockSpec(img, sizeof img, table, count);
    ASSERT_EQ(count, 2);
    char* base = reinterpret_cast<char*>(img);
    EXPECT_EQ(table[0], base + 4);
    EXPECT_EQ(table[1], base + 8);
    EXPECT_EQ(end, base + 16);
    EXPECT_EQ(ReadUnits(table[1]), (Units{0x106, 0x107}));
}

TEST(TextBlock, RejectsHostileImages)
{
    struct Case {
        const char* what;
        Bytes image;
        bool wide;
    };
    Bytes unterminated = Table8(3);
    unterminated.resize(unterminated.size() - 4);  // drop "2"'s terminator and padding
    // The image now ends in a nonzero byte, so a search for the last terminator would run past it.
    unterminated.push_back('x');
    Bytes unterminated16 = Table16(3);
    unterminated16.resize(unterminated16.size() - 3);  // half of the terminator left
    Bytes truncated = Table8(5);
    truncated.resize(truncated.size() - 8);  // count says 5, 4 texts present
    // Only the count changes; the texts behind it stay well formed, so the count alone must cause
    // the rejection.
    Bytes tooMany = Table8(2);
    PutI32(tooMany, 0, MAX_GAME_TEXTS + 1);
    // Built with 8-bit texts but given to the 16-bit loader: the count has to be refused before
    // the width of the texts matters.
    Bytes huge = Table8(2);
    PutI32(huge, 0, 0x7FFFFFFF);
    Bytes negative = Table16(2);
    PutI32(negative, 0, -1);
    const Case cases[] = {
        {"unterminated last text", unterminated, false},
        {"unterminated last 16-bit text", unterminated16, true},
        {"truncated file", truncated, false},
        {"count above the table", tooMany, false},
        {"huge count", huge, true},
        {"negative count", negative, true},
        {"shorter than the count", Bytes{1, 0}, false},
    };
    for (const Case& c : cases) {
        // Fresh values for each case, so that nothing from the previous one can satisfy the
        // checks.
        char* table[MAX_GAME_TEXTS] = {};
        int count = -1;
        char* end = c.wide ? StringInGame::Text_loadTextBlockSpec(const_cast<uint8_t*>(c.image.data()),
                                                                  int(c.image.size()), table, count)
                           : StringInGame::Text_loadTextBlock(const_cast<uint8_t*>(c.image.data()),
                                                              int(c.image.size()), table, count);
        EXPECT_EQ(end, nullptr) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        // The truncated image does hold four readable texts, so this also shows that a rejected
        // image leaves no entry behind in the table.
        EXPECT_EQ(table[0], nullptr) << c.what;
    }
}

TEST_F(GameTexts, LooksUpTextsAndFixedOverrides)
{
    InstallArchive({{"en", Table8(700, {{261, "V 9.9.9-BUILD"}, {665, "Valencia"}})}});
    char* version = StringInGame::Load(0);
    // The digits go to positions 2, 4 and 6 and a space to position 7: "V 9.9.9-BUILD" becomes "V
    // 1.1.0 BUILD", with the rest of the line kept.
    EXPECT_STREQ(version, "V 1.1.0 BUILD");
    EXPECT_EQ(langIdx, 0);
    EXPECT_EQ(GetGameTextTable()->count, 700);
    EXPECT_STREQ(StringInGame::GetText(0), "TEXT 0");
    EXPECT_STREQ(StringInGame::GetText(699), "TEXT 699");
    EXPECT_STREQ(StringInGame::GetText(-1), "");
    EXPECT_STREQ(StringInGame::GetText(700), "");
    EXPECT_STREQ(StringInGame::GetText(5000), "");
    // The table holds "Valencia" here, but a fixed text takes precedence over the loaded one in
    // the 8-bit languages.
    EXPECT_STREQ(StringInGame::GetText(665), "Barcelona");
    EXPECT_STREQ(StringInGame::GetText(666), "Madrid");
    EXPECT_STREQ(StringInGame::GetText(35), StringInGame::GetText(1784));
    EXPECT_STRNE(StringInGame::GetText(35), "");
    EXPECT_STREQ(StringInGame::GetText(36), "CATALONIA");
    // 1785 is beyond the 700 loaded texts and still has a value, so the fixed texts are not
    // subject to the range check that empties 700 and 5000.
    EXPECT_STREQ(StringInGame::GetText(1785), "CATALONIA");

    StringInGame::Free();
    EXPECT_STREQ(StringInGame::GetText(0), "");
    // Fixed texts do not depend on a loaded table and survive Free.
    EXPECT_STREQ(StringInGame::GetText(665), "Barcelona");
}

TEST_F(GameTexts, VersionPatchedIntoText261)
{
    InstallArchive({{"de", Table8(300, {{261, "V x.x.x+DE"}})}, {"it", Table8(300, {{261, "Vx1.0"}})}});
    char* version = StringInGame::Load(2);
    EXPECT_EQ(langIdx, 2);
    // Compares pointers: Load returns the entry itself, patched in place, so GetText(261) shows
    // the same line.
    ASSERT_EQ(version, StringInGame::GetText(261));
    EXPECT_EQ(version[2], '1');
    EXPECT_EQ(version[4], '1');
    EXPECT_EQ(version[6], '0');
    EXPECT_EQ(version[7], ' ');
    EXPECT_STREQ(version, "V 1.1.0 DE");

    // A line shorter than 8 characters is returned untouched.
    EXPECT_STREQ(StringInGame::Load(3), "Vx1.0");
}

TEST_F(GameTexts, TableWithoutText261)
{
    // With only 100 texts there is no line to patch. Load then returns an empty string, yet the
    // table is loaded and usable.
    InstallArchive({{"fr", Table8(100)}});
    EXPECT_STREQ(StringInGame::Load(1), "");
    EXPECT_STREQ(StringInGame::GetText(99), "TEXT 99");
    EXPECT_STREQ(StringInGame::GetText(261), "");
}

TEST_F(GameTexts, ArabicTableIsSixteenBitWithoutOverrides)
{
    const Units ownBarcelona = {0x61, 0x62, 0x63, 0x64};
    // Stored with LZMA where the other tests use the zlib default, and filled to the last entry,
    // so this also covers the second packing method at full table size.
    InstallArchive({{"ar", Table16(MAX_GAME_TEXTS, {{665, ownBarcelona}})}}, tools::kPakLzma);
    StringInGame::Load(5);
    EXPECT_EQ(langIdx, 5);
    ASSERT_EQ(GetGameTextTable()->count, MAX_GAME_TEXTS);
    // For Arabic the table's own text is returned at 665, where the 8-bit languages give the fixed
    // one.
    EXPECT_EQ(ReadUnits(StringInGame::GetText(665)), ownBarcelona);
    EXPECT_EQ(ReadUnits(StringInGame::GetText(36)), Wide(36));
    EXPECT_EQ(ReadUnits(StringInGame::GetText(261)), Wide(261));  // glyph codes are not patched
    EXPECT_STREQ(StringInGame::GetText(-1), "");

    // The fonts' test: inside the table's texts, not a program literal.
    EXPECT_TRUE(StringInGame::IsGameString(StringInGame::GetText(665) + 2));
    EXPECT_TRUE(StringInGame::IsGameString(StringInGame::GetText(0)));
    EXPECT_TRUE(StringInGame::IsGameString(StringInGame::GetText(MAX_GAME_TEXTS - 1)));
    static const char literal[] = "GOAL";
    EXPECT_FALSE(StringInGame::IsGameString(const_cast<char*>(literal)));
    char local[8] = {};
    EXPECT_FALSE(StringInGame::IsGameString(local));

    // Buffers owned elsewhere count through the registered check.
    static short formatBuffer[512];
    // The lambda can use formatBuffer without capturing it because the buffer is static. The range
    // is half open: the address just past its 1024 bytes no longer counts.
    StringInGame::SetGameStringCheck([](const void* p) {
        const char* c = static_cast<const char*>(p);
        const char* b = reinterpret_cast<const char*>(formatBuffer);
        return c >= b && c < b + sizeof formatBuffer;
    });
    EXPECT_TRUE(StringInGame::IsGameString(formatBuffer + 3));
    // The registered check adds its own buffer only; other memory is still refused.
    EXPECT_FALSE(StringInGame::IsGameString(local));

    // With the table freed and the check removed, neither source can claim the buffer any more.
    StringInGame::Free();
    StringInGame::SetGameStringCheck(nullptr);
    EXPECT_FALSE(StringInGame::IsGameString(formatBuffer));
}

TEST_F(GameTexts, ReadsPlainFileWhenNoArchiveHoldsIt)
{
    // The name keeps its backslash under the data directory.
    Bytes img = Table8(3, {{1, "Bonjour"}});
    // On this platform a backslash is an ordinary character in a file name, so this is one file
    // directly in the folder and no "text" directory is needed.
    std::string path = m_dir + "text\\iPhone_euro_fr.lang";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(img.data(), 1, img.size(), f), img.size());
    std::fclose(f);
    StringInGame::Load(1);
    EXPECT_STREQ(StringInGame::GetText(1), "Bonjour");
}

TEST_F(GameTexts, BadTablesLeaveAnEmptyTable)
{
    Bytes huge = Table8(10);
    // Multiplied by 4, this count is 2^32, which would wrap to 0 in 32-bit arithmetic. It must be
    // refused as a count before any size is derived from it.
    PutI32(huge, 0, 0x40000000);
    Bytes tooMany = Table8(MAX_GAME_TEXTS + 1);  // well formed, one text too many
    Bytes unterminated = Table8(10);
    unterminated.resize(unterminated.size() - 4);
    unterminated.push_back('9');
    Bytes truncated = Table8(300);
    truncated.resize(truncated.size() / 2);
    Bytes negative16 = Table16(10);
    PutI32(negative16, 0, -5);
    // Each language gets a different kind of damage, so the loop below meets them all. "sp" is
    // shorter than the 4-byte count itself.
    InstallArchive({{"en", huge},
                    {"fr", tooMany},
                    {"de", unterminated},
                    {"it", truncated},
                    {"sp", Bytes{7, 0}},
                    {"ar", negative16}});

    for (int lang = 0; lang <= 5; ++lang) {
        SCOPED_TRACE(lang);
        EXPECT_STREQ(StringInGame::Load(lang), "");
        // The language index changes even though its table was refused.
        EXPECT_EQ(langIdx, lang);
        ExpectEmptyTable();
    }
}

TEST_F(GameTexts, MissingTablesAndUnknownLanguages)
{
    InstallArchive({{"en", Table8(5)}});
    StringInGame::Load(0);
    // Proves that a table was loaded, so the empty one after the next call shows a release and not
    // merely a missing load.
    ASSERT_STREQ(StringInGame::GetText(4), "TEXT 4");
    // No "de" table anywhere: the previous table is released all the same.
    EXPECT_STREQ(StringInGame::Load(2), "");
    ExpectEmptyTable();
    // Values without a table are stored in langIdx as they are, even -1 and 99, and leave the
    // table empty.
    for (int lang : {6, 7, 14, 16, -1, 99}) {
        SCOPED_TRACE(lang);
        EXPECT_STREQ(StringInGame::Load(lang), "");
        EXPECT_EQ(langIdx, lang);
        ExpectEmptyTable();
    }
    EXPECT_STREQ(StringInGame::GetFileName(4), "text\\iPhone_euro_sp.lang");
    EXPECT_EQ(StringInGame::GetFileName(7), nullptr);
}

TEST_F(GameTexts, ZeroCountAndFullTable)
{
    InstallArchive({{"en", Table8(0)}, {"fr", Table8(MAX_GAME_TEXTS)}});
    // A valid table with zero texts ends in the same state as a failed load, including the null
    // image.
    EXPECT_STREQ(StringInGame::Load(0), "");
    ExpectEmptyTable();
    StringInGame::Load(1);
    EXPECT_EQ(GetGameTextTable()->count, MAX_GAME_TEXTS);
    // The highest index is 2742, so a full table has 2743 texts.
    EXPECT_STREQ(StringInGame::GetText(MAX_GAME_TEXTS - 1), "TEXT 2742");
    EXPECT_STREQ(StringInGame::GetText(MAX_GAME_TEXTS), "");
}

TEST_F(GameTexts, LoadsIntoAnInstalledTable)
{
    InstallArchive({{"en", Table8(10)}});
    // Static, so the object still exists should a failure leave it installed after the test.
    static SGameTextTable own;
    SetGameTextTable(&own);
    StringInGame::Load(0);
    EXPECT_EQ(own.count, 10);
    EXPECT_STREQ(StringInGame::GetText(3), "TEXT 3");
    // Freed while still installed, since Free works on the current table; own.image would
    // otherwise keep its data after the switch.
    StringInGame::Free();
    EXPECT_EQ(own.image, nullptr);
    // Null does not leave the game without a table: GetGameTextTable then returns another one.
    SetGameTextTable(nullptr);
    EXPECT_NE(GetGameTextTable(), &own);
}

TEST(MapSpecialChars, ConvertsUtf8InPlace)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Each two-byte sequence becomes one byte or none, so the text never grows and can be
    // rewritten in its own buffer. For example C3 A9 gives A9 + 40 = E9 in hexadecimal.
    const Case cases[] = {
        {"PLAY 1", "PLAY 1"},
        {"\xC2\xA9 2011", "\xA9 2011"},            // C2 xx -> xx
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},        // C3 xx -> xx + 0x40
        {"\xC3\x41", "\x81"},                      // the addition wraps in 8 bits
        {"Vu\xC4\x87ic", "Vu\xAAic"},              // U+0107
        {"5\xE2\x80\xB2", "5\xAB"},                // U+2032
        {"a\xE2\x80\x99" "bc", "ac"},             // E2 80 dropped, then 99 'b' dropped
        {"a\xE2\x80" "bc", "abc"},                 // E2 80 dropped, the rest kept
        {"a\xC4\x88z", "az"},                      // other C4 pair dropped
        {"\xE2\x82\xAC!z", "z"},                  // E2 82 and AC ! dropped as pairs
        {"x\xC2", "x"},                            // lead byte at the end
        {"x\xE2\x80", "x"},                        // E2 80 at the end
        {"x\xF0", "x"},                            // any lead byte at the end
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string buf(c.in);
        // The conversion writes into its argument, so it gets a writable copy with its own
        // terminator.
        std::vector<char> s(buf.begin(), buf.end());
        s.push_back('\0');
        // The result is the length before the conversion: the input C3 A9 't' C3 A9 returns 5
        // although only 3 characters remain.
        EXPECT_EQ(StringInGame::MapSpecialChars(s.data()), int(buf.size())) << c.in;
        EXPECT_STREQ(s.data(), c.out) << c.in;
    }
    EXPECT_EQ(StringInGame::MapSpecialChars(nullptr), 0);
}

// The generated sample tables: complete, readable and carrying the texts the
// game names by identifier.
TEST_F(GameTexts, SampleDataTables)
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    if (!data || !data[0])
        GTEST_SKIP() << "TOLVANE_DATA_DIR not set";
    // The slash is added only if missing. Looking at the last character is valid because an empty
    // value was skipped above.
    std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s%s", data,
                  data[std::strlen(data) - 1] == '/' ? "" : "/");
    m_archive = new CResFile;
    if (!m_archive->Open("res.pak"))
        GTEST_SKIP() << "no sample res.pak";
    m_manager.AddResFile(m_archive, 1);
    SetGameResourceManager(&m_manager);

    // Texts the game refers to by number. None may still start with "TEXT ", the form of an
    // unnamed filler entry.
    static const int kNamed[] = {
        3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,   16,   17,   18,   19,
        20,   21,   32,   33,   34,   37,   38,   39,   40,   41,   42,   43,   44,   46,   98,   128,  129,
        146,  164,  170,  171,  178,  179,  185,  186,  190,  193,  194,  195,  196,  197,  199,  206,  207,
        237,  238,  245,  246,  247,  248,  261,  1343, 1344, 1345, 1346, 1347, 1348, 1349, 1350, 1351, 1352,
        1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1362, 1363, 1364, 1365, 1371, 1372, 1452, 1498,
        1499, 1504, 1510, 1527, 1542, 1543, 1592, 1709, 1710, 1813, 1814, 1850, 1851, 1852, 1853, 1854, 1855,
        1856, 1857, 1920, 1924, 1936, 1938, 2097, 2119, 2121, 2122, 2123, 2124, 2125, 2246, 2248, 2249, 2269,
        2274, 2275, 2276, 2320, 2321, 2322, 2370, 2409, 2420, 2421, 2422,
    };
    for (int lang = 0; lang <= 5; ++lang) {
        SCOPED_TRACE(lang);
        char* version = StringInGame::Load(lang);
        ASSERT_EQ(GetGameTextTable()->count, MAX_GAME_TEXTS);
        for (int id = 0; id < MAX_GAME_TEXTS; ++id) {
            const char* t = StringInGame::GetText(id);
            // A 16-bit text is empty only if both bytes of its first unit are zero. Testing the
            // first byte alone would wrongly report a unit such as 0x0100, stored as 00 01.
            ASSERT_TRUE(lang == 5 ? (t[0] | t[1]) != 0 : t[0] != 0) << "empty text " << id;
        }
        if (lang == 5) {
            for (int id = 245; id <= 248; ++id)
                EXPECT_LE(ReadUnits(StringInGame::GetText(id)).size(), 19u) << id;
            // The remaining checks compare 8-bit characters and cannot be applied to glyph codes.
            continue;
        }
        // Must come before the next line, which copies eight characters without looking for a
        // terminator.
        ASSERT_GE(std::strlen(version), 8u);
        EXPECT_EQ(std::string(version, 8), "V 1.1.0 ");
        // rfind with position 0 tests only the start of the text, so "TEXT " further inside would
        // be accepted.
        for (int id : kNamed)
            EXPECT_EQ(std::string(StringInGame::GetText(id)).rfind("TEXT ", 0), std::string::npos) << id;
    }

    // Titles every language has in its own words, not the English text the
    // generator falls back on: NOTICE (the popups' plate), ROSTER UPDATE and
    // the question on leaving a match.
    static const int kTranslated[] = {1580, 2293, 2612};
    // Copies are needed because each later Load releases the English table that the pointers refer
    // to.
    std::vector<std::string> english;
    StringInGame::Load(0);
    for (int id : kTranslated)
        english.push_back(StringInGame::GetText(id));
    for (int lang = 1; lang <= 5; ++lang) {
        StringInGame::Load(lang);
        for (size_t i = 0; i < english.size(); ++i) {
            const char* t = StringInGame::GetText(kTranslated[i]);
            if (lang == 5) {
                // The Arabic table holds glyph codes: English in them is the fallback.
                Units fallback;
                // Converts the English text the same way as the table, so both sides of the
                // comparison are glyph codes.
                ASSERT_TRUE(tools::ArabicToGlyphCodes(english[i], &fallback, nullptr));
                EXPECT_NE(ReadUnits(t), fallback) << "text " << kTranslated[i] << " in language " << lang;
            } else {
                EXPECT_NE(std::string(t), english[i]) << "text " << kTranslated[i] << " in language " << lang;
            }
        }
    }

    StringInGame::Load(0);
    EXPECT_STREQ(StringInGame::GetText(1372), "BACK");
    EXPECT_STREQ(StringInGame::GetText(238), "NEXT");
    EXPECT_STREQ(StringInGame::GetText(1542), "HALF TIME");
    EXPECT_STREQ(StringInGame::GetText(3), "GK");
    StringInGame::Load(2);
    // The literal is split because a hex escape takes every hex digit that follows, and the C of
    // "CK" would become part of it. The umlaut is the single byte 0xDC, not a UTF-8 pair.
    EXPECT_STREQ(StringInGame::GetText(1372), "ZUR\xDC" "CK");
}

}  // namespace
