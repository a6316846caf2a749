// Bitmap fonts over a sprite written by the project's writer, and texture fonts
// over glyph tables written by the project's writer. A recording canvas shows
// which glyph lands where.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GLFont.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace {

class RegionRecorder : public NullCanvas {
public:
    struct Call {
        int sx, sy, w, h, x, y;
        uint32_t colour;
    };
    std::vector<Call> calls;
    void DrawRegion(CImage*, int sx, int sy, int w, int h, int, int x, int y, unsigned) override {
        calls.push_back({sx, sy, w, h, x, y, m_color});
    }
};

int g_language = 0;
int Language() { return g_language; }

// Glyph sprite: frame i is module i, 8 + i % 3 pixels wide (frame rectangle one
// pixel wider than the module), 20 high; module i sits at x = 16 i in the image.
std::vector<uint8_t> GlyphSpriteBytes() {
    tools::SpriteLayout L;
    for (int i = 0; i < 167; ++i) {
        L.modules.push_back({i * 16, 0, 8 + i % 3, 20});
        tools::SpriteFrame f;
        f.fmodules.push_back({i, 0, 0, 0, false});
        f.rx = 0;
        f.ry = 0;
        f.rw = 9 + i % 3;
        f.rh = 20;
        L.frames.push_back(f);
    }
    return tools::WriteBsprite(L);
}

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_language = 0;
        CFont::s_pfnGetLanguage = Language;
        const std::vector<uint8_t> bytes = GlyphSpriteBytes();
        sprite = new ASprite((const char*)bytes.data(), bytes.size(), 0);
        font.InitFont(sprite, nullptr);
        sprite->SetCurrentImage(&image);
        font.SetFontId(3);
    }
    void TearDown() override { font.InitFont(nullptr, nullptr); }
    static int Frame(const RegionRecorder::Call& c) { return c.sx / 16; }
    static int W(int frame) { return 8 + frame % 3; }   // module width
    static int FW(int frame) { return 9 + frame % 3; }  // frame width

    CMutableImage image{4096, 32, 8};
    ASprite* sprite = nullptr;
    CFont font;
    RegionRecorder g;
};

TEST_F(FontFixture, EmptyStringAndMeasures) {
    char empty[] = "";
    font.DrawString(&g, empty, 10, 10, 1 | 2);
    EXPECT_TRUE(g.calls.empty());
    font.UpdateStringSizeEN(empty, true);
    EXPECT_EQ(font.GetMeasuredWidth(), 0);
    EXPECT_EQ(font.GetMeasuredHeight(), 20);
    font.UpdateStringSizeEN("ab", true);
    EXPECT_EQ(font.GetMeasuredWidth(), FW(26) + FW(27) + 2);
}

TEST_F(FontFixture, PipeAndNewlineBreaks) {
    font.DrawStringEN(&g, "ab|c", 100, 50, 0, false, true);
    ASSERT_EQ(g.calls.size(), 3u);
    EXPECT_EQ(Frame(g.calls[2]), 28);
    EXPECT_EQ(g.calls[2].x, 100);
    EXPECT_EQ(g.calls[2].y, 50 + 1 + 20);
    EXPECT_EQ(g.calls[1].x, 100 + 1 + W(26));
    g.calls.clear();
    font.DrawStringEN(&g, "ab|c", 100, 50, 0, false, false);
    ASSERT_EQ(g.calls.size(), 4u);
    EXPECT_EQ(Frame(g.calls[2]), 164);
    g.calls.clear();
    font.DrawStringEN(&g, "a\nb", 100, 50, 0, false, false);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[1].x, 100);
    font.UpdateStringSizeEN("a\nb", true);
    EXPECT_EQ(font.GetMeasuredWidth(), FW(26) + FW(68) + FW(27) + 3);
}

TEST_F(FontFixture, CharacterDecoding) {
    struct Case {
        int language;
        const char* text;
        int frame;
    };
    const Case cases[] = {
        {1, "\xC3\x89", 4},         // French: É drawn as E
        {4, "\xC3\x89", 89},        // Spanish: its own glyph
        {0, "\xE2\x82\xAC", 100},   // euro sign
        {0, "\xC5\xA0", 68},        // U+0160: no glyph
        {0, "@", 79},
        {0, "~", 165},
    };
    for (const Case& c : cases) {
        g_language = c.language;
        g.calls.clear();
        font.DrawStringEN(&g, c.text, 0, 0, 0, false, true);
        ASSERT_EQ(g.calls.size(), 1u) << c.text;
        EXPECT_EQ(Frame(g.calls[0]), c.frame) << c.text;
    }
    g_language = 1;
    int pos = 0;
    EXPECT_EQ(CFont::GetChar("\xC2\xA0", pos), ' ');
    EXPECT_EQ(pos, 1);
}

TEST_F(FontFixture, BlankWidthsAndColours) {
    font.DrawStringEN(&g, "a b", 0, 0, 0, false, true);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[1].x, 1 + W(26) + 1 + 7);
    font.SetBlankWidth(4);
    g.calls.clear();
    font.DrawStringEN(&g, "a b", 0, 0, 0, false, true);
    EXPECT_EQ(g.calls[1].x, 1 + W(26) + 1 + 4);

    font.SetFontColor(2);
    g.calls.clear();
    char t[] = "a";
    font.DrawString(&g, t, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(g.calls[0].colour, 0xFFFF0000u);
    EXPECT_EQ(sprite->GetCurrentImage(), &image);  // no "_red" variant loaded
    font.SetFontColor(4);
    g.m_color = 0x12345678;
    font.DrawString(&g, t, 0, 0, 0);
    EXPECT_EQ(g.calls.back().colour, 0x12345678u);
}

TEST_F(FontFixture, NumbersRightAligned) {
    font.SetCharSpacing(1);
    font.DrawNumber(&g, -45, 200, 0, 8);
    ASSERT_EQ(g.calls.size(), 3u);
    const int f5 = 52 + 5, f4 = 52 + 4;
    EXPECT_EQ(Frame(g.calls[0]), f5);
    EXPECT_EQ(g.calls[0].x, 200 - FW(f5) - 1);
    EXPECT_EQ(g.calls[1].x, 200 - FW(f5) - 1 - FW(f4) - 1);
    EXPECT_EQ(Frame(g.calls[2]), 69);
    EXPECT_EQ(g.calls[2].x, g.calls[1].x - FW(69) - 1);
    font.UpdateStringSize(-45);
    EXPECT_EQ(font.GetMeasuredWidth(), 1 + FW(69) + FW(f4) + 1 + FW(f5) + 1);
}

TEST_F(FontFixture, PagesBreakAtSpacesAndAnchorLines) {
    // "aa aa aa": each "aa" is 2 x (1 + 9) = 20 wide; a space 1 + 7.
    font.InitPageEN("aa aa aa", 30);
    EXPECT_EQ(font.GetPageLines(), 3);
    font.DrawPageEN(&g, "aa aa aa", 10, 300, 0x20, 0);
    ASSERT_EQ(g.calls.size(), 6u);
    // Lines at 258, 279, 300, each anchored at its bottom (height 20).
    EXPECT_EQ(g.calls[0].y, 258 - 20);
    EXPECT_EQ(g.calls[2].y, 279 - 20);
    EXPECT_EQ(g.calls[4].y, 300 - 20);
    EXPECT_EQ(g.calls[2].x, 10);
    // Explicit breaks and the '^' escape.
    font.InitPage("ab|c^xd", 1000);
    EXPECT_EQ(font.GetPageLines(), 2);
    EXPECT_EQ(font.GetLineBreaks()[0], 2);
    EXPECT_EQ(font.GetLineBreaks()[1], 7);
    // More lines than the table holds stop at its limit.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "a|";
    font.InitPage(many.c_str(), 1000);
    EXPECT_EQ(font.GetPageLines(), CFont::kMaxLines);
}

TEST_F(FontFixture, TextureLanguagesTakeByteStringsSafely) {
    // In Arabic a string that is not a game text is handled as bytes: an odd
    // length must not be read in 16-bit pairs past its end.
    g_language = CFont::LANG_ARABIC;
    char text[] = "abc";
    font.DrawString(&g, text, 10, 10, 1);
    font.UpdateStringSize(text, true);
    EXPECT_EQ(font.GetMeasuredWidth(), 0);  // the texture font has no glyphs loaded
    font.InitPage(text, 100);
    EXPECT_EQ(font.GetPageLines(), 1);
    font.DrawPage(&g, text, 0, 0, 0, 0);
    font.DrawNumber(&g, -12, 0, 0, 0);
    EXPECT_TRUE(g.calls.empty());
}

// --- Texture fonts -------------------------------------------------------------

struct TestGLFontCS : public CGLFontCS {
    void Init() override {}
};
struct TestGLFontAR : public CGLFontAR {
    void Init() override {}
};
struct TestGLFontJP : public CGLFontJP {
    void Init() override {}
};

// Glyph table: 40 glyphs, cells 16 x 16, glyph i advances 5 + i % 4 with x offset 1;
// the byte table maps 'a'..'z' to 1..26, '|' to 30, '\' to 31, '0' to 32.
std::vector<uint8_t> GlyphTableBytes() {
    tools::GlyphTableData t;
    t.cellWidth = 16;
    t.cellHeight = 16;
    for (int i = 0; i < 40; ++i) {
        t.xOffset.push_back(1);
        t.advance.push_back((int8_t)(5 + i % 4));
    }
    for (int c = 'a'; c <= 'z'; ++c) t.byteTable[c] = (uint8_t)(1 + c - 'a');
    t.byteTable[(int)'|'] = 30;
    t.byteTable[(int)'\\'] = 31;
    t.byteTable[(int)'0'] = 32;
    return tools::WriteGlyphTable(t);
}

template <class F>
void SetUpFont(F& f, CGLImage& tex) {
    const std::vector<uint8_t> bin = GlyphTableBytes();
    for (int s = 0; s < 3; ++s) f.LoadStyle((FontStyle)s, nullptr, 0, bin.data(), bin.size(), false);
    for (int s = 0; s < 3; ++s) f.m_styles[s].image = &tex;
    f.m_barCode = 30 + 2;
    f.m_backslashCode = 31 + 2;
    f.m_nCode = ('n' - 'a' + 1) + 2;
}

template <class F>
void Detach(F& f) {
    for (int s = 0; s < 3; ++s) f.m_styles[s].image = nullptr;
}

TEST(TextureFonts, GlyphTableParsing) {
    const std::vector<uint8_t> bin = GlyphTableBytes();
    GlyphTable t;
    ASSERT_TRUE(ParseGlyphTable(bin.data(), bin.size(), &t));
    EXPECT_EQ(t.glyphCount, 40);
    EXPECT_EQ(t.byteTable[(int)'b'], 2);
    EXPECT_FALSE(ParseGlyphTable(bin.data(), bin.size() - 1, &t));
    std::vector<uint8_t> bad = bin;
    bad[2] = 0;  // cell width 0
    EXPECT_FALSE(ParseGlyphTable(bad.data(), bad.size(), &t));
    bad = bin;
    bad[1] = 0x80;  // negative glyph count
    EXPECT_FALSE(ParseGlyphTable(bad.data(), bad.size(), &t));
}

TEST(TextureFonts, GridPositionsBlanksAndSizes) {
    CGLImage tex;
    tex.SetSize(256, 256, 1024);
    TestGLFontCS f;
    SetUpFont(f, tex);
    EXPECT_EQ(f.m_styles[1].glyphCount, 40);
    RegionRecorder g;
    const short text[] = {22, 1, 3, 0};  // glyph 20, blank, glyph 1
    f.SetSizeClass(1);
    f.DrawString(&g, text, 100, 50, 0);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].sx, 5 * 16 + 1);  // 15 columns: glyph 20 in column 5 of row 1
    EXPECT_EQ(g.calls[0].sy, 16 + 3);
    EXPECT_EQ(g.calls[0].y, 50 - 4);
    EXPECT_EQ(g.calls[1].x, 100 + (5 + 20 % 4) + 7);  // blank: width 7, no spacing
    EXPECT_EQ(f.GetStringWidth(text), (5 + 0) + 7 + (5 + 1));
    f.SetCharSpacing(2);
    EXPECT_EQ(f.GetStringWidth(text), (5 + 0) + 2 + 7 + 2 + (5 + 1) + 2);
    f.SetSizeClass(7);
    EXPECT_EQ(f.GetFontHeigth(), 12);
    EXPECT_EQ(f.GetBlankWidth(), 7);
    Detach(f);
}

TEST(TextureFonts, ArabicDrawsReorderedCopy) {
    CGLImage tex;
    tex.SetSize(1024, 256, 1024);
    TestGLFontAR f;
    SetUpFont(f, tex);
    f.m_styles[1].glyphCount = 255;  // let high codes draw
    delete[] f.m_styles[1].glyphs;
    f.m_styles[1].glyphs = new int8_t[255 * 2];
    for (int i = 0; i < 255; ++i) {
        f.m_styles[1].glyphs[i * 2] = 0;
        f.m_styles[1].glyphs[i * 2 + 1] = 6;
    }
    f.m_barCode = -1;
    f.m_backslashCode = -1;
    RegionRecorder g;
    const short text[] = {200, 201, 50, 51, 202, 0};
    f.DrawString(&g, text, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 5u);
    const int cols = (1024 - 1) / 16;
    const int order[5] = {202, 50, 51, 201, 200};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.calls[i].sx, ((order[i] - 2) % cols) * 16) << i;
    const short expect[] = {200, 201, 50, 51, 202, 0};
    EXPECT_EQ(std::memcmp(text, expect, sizeof(expect)), 0);
    g.calls.clear();
    const short swaps[] = {9, 10, 0};
    f.DrawString(&g, swaps, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 2u);
    // Reordered to 10, 9 (a run of low codes keeps its order... but 9 and 10 end runs).
    EXPECT_EQ(g.calls[0].sx, 7 * 16);  // code 10 -> glyph 8 -> drawn as 7
    EXPECT_EQ(g.calls[1].sx, 8 * 16);  // code 9 -> glyph 7 -> drawn as 8
    short roundTrip[] = {200, 30, 31, 9, 32, 201, 0};
    const short before[] = {200, 30, 31, 9, 32, 201, 0};
    matchArabicChars(roundTrip);
    matchArabicChars(roundTrip);
    EXPECT_EQ(std::memcmp(roundTrip, before, sizeof(before)), 0);
    Detach(f);
}

TEST(TextureFonts, PageLayout) {
    CGLImage tex;
    tex.SetSize(256, 256, 1024);
    // Chinese: break before the glyph that would pass the width.
    TestGLFontCS cs;
    SetUpFont(cs, tex);
    cs.SetCharSpacing(0);
    const short text[] = {2, 2, 2, 2, 2, 0};  // five glyph 0, 5 wide each
    cs.InitPage(text, 17);
    EXPECT_EQ(cs.GetLineCount(), 2);
    EXPECT_EQ(cs.GetLineBreaks()[0], 3);
    RegionRecorder g;
    cs.DrawPage(&g, text, 0, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 5u);
    EXPECT_EQ(g.calls[3].x, 0);
    EXPECT_EQ(g.calls[3].y, g.calls[0].y + 12 + 1);
    Detach(cs);

    // Japanese: "\n" as backslash code + n code starts a new line and draws nothing.
    TestGLFontJP jp;
    SetUpFont(jp, tex);
    const short nl = (short)jp.m_nCode;
    const short jtext[] = {3, 3, 33, nl, 4, 0};
    jp.InitPage(jtext, 1000);
    EXPECT_EQ(jp.GetLineCount(), 2);
    g.calls.clear();
    jp.DrawPage(&g, jtext, 0, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 3u);
    EXPECT_EQ(g.calls[2].x, 0);
    EXPECT_EQ(jp.GetCharWidth(32), 0);  // the bar code has no width in Japanese
    // The 48-entry break table is never overrun.
    std::vector<short> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(32);
        many.push_back(1);
    }
    many.push_back(0);
    jp.InitPage(many.data(), 1000);
    EXPECT_EQ(jp.GetLineCount(), CGLFont::kMaxLines);
    Detach(jp);
}

}  // namespace
