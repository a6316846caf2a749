// Glyph-code text formatting of the global helper object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/GLFont.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/Profile.h"
#include "src/system/StringInGame.h"

namespace {

typedef std::vector<unsigned short> Units;

// Character table of a fake glyph font: 12 header bytes, then one byte per
// character code 0..127; character c maps to entry c + 100 (mod 256).
std::vector<unsigned char> MakeFontData()
{
    std::vector<unsigned char> data(12 + 128, 0);
    for (int c = 0; c < 128; ++c)
        data[12 + c] = (unsigned char)(c + 100);
    return data;
}

unsigned short G(char c) { return c == ' ' ? 1 : (unsigned short)((unsigned char)(c + 100) + 2); }

// A 16-bit text table whose text i is kTexts[i].
const Units kTexts[] = {{500, 501}, {600}, {700, 701, 702}};

char* MakeTableImage(int& length)
{
    std::vector<unsigned char> img(4, 0);
    int count = (int)(sizeof(kTexts) / sizeof(kTexts[0]));
    std::memcpy(img.data(), &count, 4);
    for (const Units& t : kTexts) {
        for (unsigned short u : t) {
            img.push_back((unsigned char)(u & 0xFF));
            img.push_back((unsigned char)(u >> 8));
        }
        img.push_back(0);
        img.push_back(0);
        while (img.size() % 4)
            img.push_back(0);
    }
    length = (int)img.size();
    char* image = new char[img.size()];
    std::memcpy(image, img.data(), img.size());
    return image;
}

Units Buffer(CGlobal& g)
{
    Units out;
    for (int i = 0; i < CGlobal::kFormatBufferSize && g.m_formatBuffer[i]; ++i)
        out.push_back(g.m_formatBuffer[i]);
    return out;
}

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_font = MakeFontData();
        m_global = new CGlobal(&m_game);
        SetGlobal(m_global);
        m_game.SetLanguageIndex(5);
        CGlobal::SetGlyphFontData(5, m_font.data(), (int)m_font.size());
        int length = 0;
        char* image = MakeTableImage(length);
        StringInGame::LoadImage(image, length, 5);
    }
    void TearDown() override
    {
        StringInGame::Free();
        CGlobal::SetGlyphFontData(5, nullptr, 0);
        delete m_global;
    }
    CGame m_game;
    CGlobal* m_global = nullptr;
    std::vector<unsigned char> m_font;
};

TEST_F(FormatTest, ConversionsAndLiterals)
{
    const struct {
        const char* name;
        const char* format;
        int a, b;
        Units expected;
    } cases[] = {
        {"number space text", "%d %s", 12, 0, {G('1'), G('2'), 1, 500, 501}},
        {"text, char, trailing literal kept", "%s%c ", 1, 'A', {600, G('A'), 1}},
        {"literal only", "AB", 0, 0, {G('A'), G('B')}},
        {"negative number", "%d", -7, 0, {G('-'), G('7')}},
        {"unknown conversion consumes its argument", "%x%d", 5, 9, {G('9')}},
        {"text id out of range is empty", "<%s>", 99, 0, {G('<'), G('>')}},
        {"percent at the end stops", "A%", 0, 0, {G('A')}},
        {"empty format", "", 0, 0, {}},
    };
    for (const auto& c : cases) {
        m_global->FormatMultiLanguageStr(c.format, c.a, c.b);
        EXPECT_EQ(Buffer(*m_global), c.expected) << c.name;
    }
}

TEST_F(FormatTest, AppendStartsAtTheEndOfTheBufferedString)
{
    m_global->FormatMultiLanguageStr("%d", 5);
    m_global->CatFormatMultiLanguageStr("%m", "AB");
    EXPECT_EQ(Buffer(*m_global), Units({G('5'), G('A'), G('B')}));
    m_global->CatFormatMultiLanguageStr("%s", 2);
    EXPECT_EQ(Buffer(*m_global), Units({G('5'), G('A'), G('B'), 700, 701, 702}));

    // No terminator in the first 254 units: appending starts at unit 254.
    for (int i = 0; i < CGlobal::kFormatBufferSize; ++i)
        m_global->m_formatBuffer[i] = 9;
    m_global->CatFormatMultiLanguageStr("A");
    EXPECT_EQ(m_global->m_formatBuffer[254], G('A'));
    EXPECT_EQ(m_global->m_formatBuffer[255], 0);
}

TEST_F(FormatTest, OutputStopsAt511Units)
{
    std::string longFormat(700, 'x');
    m_global->FormatMultiLanguageStr(longFormat.c_str());
    EXPECT_EQ(Buffer(*m_global).size(), 511u);
    EXPECT_EQ(m_global->m_formatBuffer[511], 0);

    std::string longString(700, 'y');
    m_global->FormatMultiLanguageStr("%d", 1);
    m_global->CatFormatMultiLanguageStr("%m", longString.c_str());
    EXPECT_EQ(Buffer(*m_global).size(), 511u);
}

TEST_F(FormatTest, FormatBufferCountsAsGameString)
{
    EXPECT_TRUE(StringInGame::IsGameString(m_global->m_formatBuffer));
    EXPECT_TRUE(StringInGame::IsGameString(m_global->m_languageNames[3]));
}

// An 8-bit table's texts are not 16-bit glyph texts: "%s" of one adds nothing
// and never reads past the table (its last text ends flush with the image).
TEST_F(FormatTest, TextOfAnEightBitTableAddsNothing)
{
    StringInGame::Free();
    static const unsigned char kTable[] = {1, 0, 0, 0, 'a', 'b', 'c', 0};
    char* image = new char[sizeof(kTable)];
    std::memcpy(image, kTable, sizeof(kTable));
    StringInGame::LoadImage(image, (int)sizeof(kTable), 0);
    ASSERT_STREQ((const char*)StringInGame::GetText(0), "abc");
    m_global->FormatMultiLanguageStr("<%s>", 0);
    EXPECT_EQ(Buffer(*m_global), (Units{G('<'), G('>')}));
}

// The game sets no table of its own: the formatting reads the character table
// of the language's texture font as soon as that font is loaded, so numbers
// and labels formatted for the Arabic screens name real glyphs.
TEST_F(FormatTest, WithoutASetTableTheLoadedTextureFontsTableIsRead)
{
    CGlobal::SetGlyphFontData(5, nullptr, 0);
    m_global->FormatMultiLanguageStr("%d", 12);
    EXPECT_EQ(Buffer(*m_global), Units({1, 1})) << "no font loaded: blanks";

    // A glyph table file: 40 glyphs in 8x10 cells, then the byte table, where
    // character c is glyph c - 20 (digits and capitals within the 40).
    std::vector<uint8_t> bin = {40, 0, 8, 10};
    for (int i = 0; i < 40; ++i) {
        bin.push_back(0);
        bin.push_back(8);
    }
    for (int c = 0; c < 256; ++c)
        bin.push_back(c >= 20 && c < 60 ? (uint8_t)(c - 20) : 0);
    CGLFont* font = CFont::TextureFontOf(5);
    ASSERT_NE(font, nullptr);
    font->LoadStyle(FONT_STYLE_SMALL, nullptr, 0, bin.data(), bin.size(), false);
    m_global->FormatMultiLanguageStr("%d:", 12);
    EXPECT_EQ(Buffer(*m_global), Units({'1' - 20 + 2, '2' - 20 + 2, ':' - 20 + 2}));

    // A table set for the language still comes first.
    CGlobal::SetGlyphFontData(5, m_font.data(), (int)m_font.size());
    m_global->FormatMultiLanguageStr("%d", 12);
    EXPECT_EQ(Buffer(*m_global), Units({G('1'), G('2')}));
    font->FreeStyles();
}

TEST(GlobalObject, ConstructionAndInstall)
{
    CGame game;
    CGlobal* global = new CGlobal(&game);
    SetGlobal(global);
    EXPECT_EQ(GetGlobal(), global);
    EXPECT_EQ(GameApp(), &game);
    EXPECT_EQ(GetProfile(), global->m_pProfile);
    EXPECT_NE(global->m_pFMath, nullptr);
    EXPECT_EQ(global->m_nDebugCounter, 5);
    EXPECT_EQ(global->m_nConfirmValue, 99);
    EXPECT_EQ(global->m_pCornerFlags[0].x, -8448);
    EXPECT_EQ(global->m_pCornerFlags[0].z, -5376);
    EXPECT_EQ(global->m_pCornerFlags[2].x, 8448);
    EXPECT_EQ(global->m_pCornerFlags[2].z, 5376);
    EXPECT_EQ(GetGameTextTable(), &global->m_texts);
    delete global;
    EXPECT_EQ(GetGlobal(), nullptr);
    EXPECT_EQ(GameApp(), nullptr);
}

}  // namespace
