// Language-table writers: exact layout, round trip through the game's reader,
// and the character conversions used by the sample tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/StringInGame.h"
#include "tools/lib/GlyphSets.h"
#include "tools/lib/LangWriter.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<uint8_t> r;
    for (int b : v)
        r.push_back(static_cast<uint8_t>(b));
    return r;
}

TEST(LangWriter, EightBitLayoutPadsEachTextToFour)
{
    std::vector<uint8_t> img;
    ASSERT_TRUE(tools::BuildLang8({"a", "bcd", "efgh"}, &img));
    EXPECT_EQ(img, Bytes({3, 0, 0, 0, 'a', 0, 0, 0, 'b', 'c', 'd', 0, 'e', 'f', 'g', 'h', 0, 0, 0, 0}));
    EXPECT_EQ(img.size(), 20u);
}

TEST(LangWriter, SixteenBitLayout)
{
    std::vector<uint8_t> img;
    ASSERT_TRUE(tools::BuildLang16({{0x0102}, {0x0304, 0x0506}, {}}, &img));
    EXPECT_EQ(img, Bytes({3, 0, 0, 0,                    // count
                          0x02, 0x01, 0, 0,              // one unit: 4 bytes
                          0x04, 0x03, 0x06, 0x05, 0, 0, 0, 0,  // two units: 8 bytes
                          0, 0, 0, 0}));                 // empty text: 4 bytes
}

TEST(LangWriter, RefusesEmbeddedTerminators)
{
    std::vector<uint8_t> img;
    std::string err;
    EXPECT_FALSE(tools::BuildLang8({"ok", std::string("a\0b", 3)}, &img, &err));
    EXPECT_NE(err.find("text 1"), std::string::npos);
    EXPECT_FALSE(tools::BuildLang16({{5, 0, 6}}, &img, &err));
}

// Texts of every length 0..9 cover all four padding cases of both layouts.
TEST(LangWriter, RoundTripThroughGameReader)
{
    std::vector<std::string> t8;
    std::vector<std::vector<uint16_t>> t16;
    for (int n = 0; n < 10; ++n) {
        std::string s;
        std::vector<uint16_t> u;
        for (int k = 0; k < n; ++k) {
            s += static_cast<char>('A' + (n + k) % 26);
            s += k % 2 ? static_cast<char>(0xE9) : 'x';  // high bytes survive too
            u.push_back(static_cast<uint16_t>(0x100 * n + k + 2));
        }
        t8.push_back(s);
        t16.push_back(u);
    }

    std::vector<uint8_t> img8, img16;
    ASSERT_TRUE(tools::BuildLang8(t8, &img8));
    ASSERT_TRUE(tools::BuildLang16(t16, &img16));

    std::vector<char*> table(MAX_GAME_TEXTS, nullptr);
    int count = -1;
    char* end = StringInGame::Text_loadTextBlock(img8.data(), int(img8.size()), table.data(), count);
    ASSERT_EQ(count, int(t8.size()));
    EXPECT_EQ(end, reinterpret_cast<char*>(img8.data() + img8.size()));
    for (size_t i = 0; i < t8.size(); ++i) {
        EXPECT_EQ(std::string(table[i]), t8[i]) << i;
        EXPECT_EQ((table[i] - reinterpret_cast<char*>(img8.data())) % 4, 0) << i;
    }

    count = -1;
    end = StringInGame::Text_loadTextBlockSpec(img16.data(), int(img16.size()), table.data(), count);
    ASSERT_EQ(count, int(t16.size()));
    EXPECT_EQ(end, reinterpret_cast<char*>(img16.data() + img16.size()));
    for (size_t i = 0; i < t16.size(); ++i) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(table[i]);
        std::vector<uint16_t> got;
        for (; p[0] | p[1]; p += 2)
            got.push_back(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        EXPECT_EQ(got, t16[i]) << i;
    }
}

TEST(LangWriter, Utf8ToFontBytes)
{
    struct Case {
        const char* utf8;
        const char* bytes;  // expected, null when refused
    };
    const Case cases[] = {
        {"GOAL 1-0!", "GOAL 1-0!"},
        {"Équipe", "\xC9quipe"},
        {"ZURÜCK", "ZUR\xDC" "CK"},
        {"¿Sí?", "\xBFS\xED?"},
        {"°C", "\xB0" "C"},
        {"ć", "\xAA"},
        {"5′", "5\xAB"},
        {"l’été", "l'\xE9t\xE9"},
        {"tab\there", nullptr},
        {"€", nullptr},
        {"\xC3", nullptr},  // truncated sequence
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = tools::Utf8ToFontBytes(c.utf8, &out);
        if (!c.bytes) {
            EXPECT_FALSE(ok) << c.utf8;
        } else {
            EXPECT_TRUE(ok) << c.utf8;
            EXPECT_EQ(out, c.bytes) << c.utf8;
        }
    }
}

// Glyph code of a presentation form in the sample Arabic font.
uint16_t ArCode(uint32_t form)
{
    return static_cast<uint16_t>(tools::ArabicGlyphIndex(form) + 2);
}

TEST(LangWriter, ArabicGlyphCodes)
{
    std::vector<uint16_t> codes;
    // Beh twice: initial then final form.
    ASSERT_TRUE(tools::ArabicToGlyphCodes("بب", &codes));
    EXPECT_EQ(codes, (std::vector<uint16_t>{ArCode(0xFE91), ArCode(0xFE90)}));
    // Lam-alef ligature ("no"), isolated.
    ASSERT_TRUE(tools::ArabicToGlyphCodes("لا", &codes));
    EXPECT_EQ(codes, (std::vector<uint16_t>{ArCode(0xFEFB)}));
    // Beh, space, dal after beh (final), then alef after dal (isolated: dal
    // does not join forward); digits keep their ASCII glyphs.
    ASSERT_TRUE(tools::ArabicToGlyphCodes("ب بدا 12", &codes));
    EXPECT_EQ(codes, (std::vector<uint16_t>{ArCode(0xFE8F), 1, ArCode(0xFE91), ArCode(0xFEAA),
                                            ArCode(0xFE8D), 1, ArCode('1'), ArCode('2')}));
    // Medial form between two joining letters: seen in "بسب".
    ASSERT_TRUE(tools::ArabicToGlyphCodes("بسب", &codes));
    EXPECT_EQ(codes[1], ArCode(0xFEB4));
    EXPECT_FALSE(tools::ArabicToGlyphCodes("中", &codes));

    // Glyph numbering is a bijection over the font's glyphs.
    for (int g = 1; g < tools::ArabicGlyphCount(); ++g)
        EXPECT_EQ(tools::ArabicGlyphIndex(tools::ArabicGlyphCodePoint(g)), g) << g;
    EXPECT_EQ(tools::ArabicGlyphCodePoint(0), 0u);
    EXPECT_EQ(tools::ArabicGlyphIndex(' '), -1);
}

// The codes of an Arabic text name the glyphs the font generator draws for
// its characters (letters in their joined forms, Latin marks, brackets that
// right-to-left drawing swaps, Arabic punctuation).
TEST(LangWriter, ArabicGlyphCodesNameTheFontsGlyphs)
{
    struct Case {
        const char* utf8;
        std::vector<uint32_t> shown;  // the code points the font must draw
    };
    const Case cases[] = {
        {"بب", {0xFE91, 0xFE90}},
        {"لا", {0xFEFB}},
        {"(A') 9", {'(', 'A', '\'', ')', ' ', '9'}},
        {"؟،°", {0x061F, 0x060C, 0x00B0}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> codes;
        ASSERT_TRUE(tools::ArabicToGlyphCodes(c.utf8, &codes)) << c.utf8;
        std::vector<uint16_t> want;
        for (uint32_t cp : c.shown)
            want.push_back((uint16_t)tools::TextureFontCode(cp, true));
        EXPECT_EQ(codes, want) << c.utf8;
    }
}

}  // namespace
