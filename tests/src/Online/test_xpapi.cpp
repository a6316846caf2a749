// The online library's portability layer: the log formatter, the integer
// formatter, field extraction, trimming, the UTF-8 conversions and the
// file-handle table.
#include "src/Online/XPApi.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the portability helpers one by one against fixed texts, buffers and files. The text
// helpers are tried with small buffers to pin down where they cut and what they return. The
// conversions run in a chain, 16-bit units to UTF-8 and back and then through wide characters, so
// each result feeds the next call. The file test fills the handle table, so it needs the table to
// be empty when it starts.
TEST(XPDebugOut, ExpandsOnlyDecimalAndTextAndDropsOtherPairs)
{
    testing::internal::CaptureStdout();
    XP_DEBUG_OUT("a%db%sc%x", 12, "Q");
    XP_DEBUG_OUT("[%s]%%[%d]", nullptr, -7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a12bQc[][-7]");
}

TEST(XPDebugOut, CutsTextsLongerThanItsArea)
{
    const std::string big(XP_DEBUG_OUT_LIMIT * 2, 'x');
    testing::internal::CaptureStdout();
    XP_DEBUG_OUT("%s%s", big.c_str(), big.c_str());
    // One place of the area goes to the terminating zero. The first text alone is twice the limit,
    // so the second adds nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), (size_t)XP_DEBUG_OUT_LIMIT - 1);
    char small[8];
    // Eight bytes hold seven characters and the zero: the six digits and the "a". The result is
    // the count written, not the nine characters the full text would need, as snprintf would
    // report.
    EXPECT_EQ(XP_DEBUG_FORMAT(small, (int)sizeof small, "%d%s", 123456, "abc"), 7);
    EXPECT_STREQ(small, "123456a");
}

TEST(XPApiItoa, WritesEveryBaseWithSignAndMagnitude)
{
    struct Case { int value, base; const char* text; } cases[] = {
        {-255, 16, "-FF"}, {0, 2, "0"}, {255, 2, "11111111"}, {35, 36, "Z"}, {-5, 2, "-101"},
        {-2147483647 - 1, 16, "-80000000"}, {2147483647, 10, "2147483647"},
    };
    for (const Case& c : cases) {
        // A negative value is written as a minus sign and its magnitude, so -255 in base 16 is
        // "-FF" and not a two's complement pattern. The lowest int is the hard case, because its
        // magnitude 80000000 does not fit an int. The longest possible text is a sign, 32 binary
        // digits and the zero, well inside 40.
        char out[40];
        EXPECT_STREQ(XP_API_ITOA(c.value, out, c.base), c.text) << c.value << " base " << c.base;
    }
}

TEST(XPApiParseData, CopiesFieldNAndReturnsWhereItBegins)
{
    struct Case { const char* text; int n; const char* field; int at; } cases[] = {
        {"a//b/c", 2, "b", 3}, {"a//b/c", 4, "", -1}, {"a//b/c", 1, "", -1}, {"a//b/c", 0, "a", 0},
        {"a//b/c", 3, "c", 5}, {"abc", 0, "abc", 0}, {"", 0, "", -1},
    };
    for (const Case& c : cases) {
        // The old content shows that the output is emptied when no field is found. In "a//b/c"
        // field 1 is empty and field 4 does not exist; both give -1, so the result cannot tell
        // them apart.
        char out[32] = "junk";
        EXPECT_EQ(XP_API_PARSE_DATA(c.text, out, c.n, '/'), c.at) << c.text << " " << c.n;
        EXPECT_STREQ(out, c.field) << c.text << " " << c.n;
    }
    char small[3];
    // The field is cut to two characters to leave room for the zero, while the result is still the
    // offset where the field begins.
    EXPECT_EQ(XP_API_PARSE_DATA_N("x|abcdef|y", small, (int)sizeof small, 1, '|'), 2);
    EXPECT_STREQ(small, "ab");
}

TEST(XPApiText, TrimLowerAndFind)
{
    char t[] = "  a b ";
    // Leading blanks go, but the trailing one stays.
    EXPECT_STREQ(XP_API_STRTRIM(t), "a b ");
    char lower[16];
    XP_API_TOLOWER("AbC-9Z", lower);
    EXPECT_STREQ(lower, "abc-9z");
    char f[] = "a.b.c";
    // The count starts at 1 and the result points just behind that separator: after the second dot
    // comes "c", and there is no third.
    EXPECT_STREQ(XP_API_STRCHRFIND(f, '.', 2), "c");
    EXPECT_EQ(XP_API_STRCHRFIND(f, '.', 3), nullptr);
    char ip[20];
    EXPECT_STREQ(XP_API_IP_INT2STR(XP_API_IP_STR2INT("1.2.3.4"), ip), "1.2.3.4");
    // The first number of the address sits in the lowest byte.
    EXPECT_EQ(XP_API_IP_STR2INT("1.2.3.4"), 0x04030201u);
}

TEST(XPApiUtf8, RoundTripsTheSixteenBitRange)
{
    const unsigned short euro = 0x20AC;
    char out[8];
    // 0x20AC splits into 2, 2 and 0x2C, which with the UTF-8 marker bits give E2 82 AC.
    EXPECT_EQ(ConvertUnicodeToUTF8(out, &euro, 1), 3);
    EXPECT_EQ((unsigned char)out[0], 0xE2);
    EXPECT_EQ((unsigned char)out[1], 0x82);
    EXPECT_EQ((unsigned char)out[2], 0xAC);
    unsigned short back[4];
    EXPECT_EQ(ConvertUTF8ToUnicode(back, out, 3), 1);
    EXPECT_EQ(back[0], 0x20AC);

    // Every unit of the range (without surrogates) survives both ways, also
    // through the allocating forms.
    std::vector<unsigned short> units;
    // Steps of 7 keep the run short, still reach the one-, two- and three-byte forms and end
    // exactly on 0xFFFF. Zero is left out because it ends a text.
    for (unsigned u = 1; u < 0x10000; u += 7)
        if (u < 0xD800 || u > 0xDFFF)
            units.push_back((unsigned short)u);
    char* utf8 = nullptr;
    const int bytes = TranslateUnicode2Utf8(&utf8, units.data(), (int)units.size(), 1);
    ASSERT_NE(utf8, nullptr);
    unsigned short* decoded = nullptr;
    ASSERT_EQ(TranslateUtf82Unicode(&decoded, utf8, bytes, 1), (int)units.size());
    EXPECT_EQ(std::vector<unsigned short>(decoded, decoded + units.size()), units);
    wchar_t* wide = nullptr;
    ASSERT_EQ(TranslateUtf82WChar(&wide, utf8, bytes, 1), (int)units.size());
    char* again = nullptr;
    EXPECT_EQ(TranslateWChar2Utf8(&again, wide, (int)units.size(), 1), bytes);
    // Both texts are built with an explicit length, so the comparison does not depend on a
    // terminating zero.
    EXPECT_EQ(std::string(again, (size_t)bytes), std::string(utf8, (size_t)bytes));
    EXPECT_EQ(ConvertUnicodeToUTF8_Old(nullptr, units.data()), bytes + 1);
    XP_API_FREE(utf8);
    XP_API_FREE(decoded);
    XP_API_FREE(wide);
    XP_API_FREE(again);
}

TEST(XPApiFile, TheNinthOpenFindsNoSlot)
{
    const std::string dir = testsupport::MakeTempDir("xpapi_files");
    ASSERT_FALSE(dir.empty());
    std::vector<int> handles;
    for (int i = 0; i < 8; ++i) {
        const int h = XP_API_FILE_OPEN((dir + "f" + std::to_string(i)).c_str(), "wb");
        // Handles count from 1, which leaves 0 free to mean failure.
        EXPECT_EQ(h, i + 1);
        handles.push_back(h);
    }
    EXPECT_EQ(XP_API_FILE_OPEN((dir + "ninth").c_str(), "wb"), 0);
    EXPECT_EQ(XP_API_FILE_WRITE("abcd", 1, 4, handles[3]), 4);
    XP_API_FILE_CLOSE(handles[3]);
    const int h = XP_API_FILE_OPEN((dir + "f3").c_str(), "rb");
    // Closing handle 4 frees its slot, and the next open receives that same number.
    EXPECT_EQ(h, 4);
    EXPECT_EQ(XP_API_FILE_GET_LENGTH(h), 4);
    char buf[4];
    EXPECT_EQ(XP_API_FILE_READ(buf, 1, 4, h), 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    for (int i = 0; i < 8; ++i)
        XP_API_FILE_CLOSE(i + 1);
    // The slots are free again here, so this 0 comes from the missing folder and not from a full
    // table.
    EXPECT_EQ(XP_API_FILE_OPEN((dir + "missing/x").c_str(), "rb"), 0);
}
