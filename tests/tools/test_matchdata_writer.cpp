// Writers of the match AI and formation files: the bytes they put at each
// offset of the three layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/MatchDataWriter.h"

namespace {

// Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more never shifts
// into the sign bit of an int. Bytes 00 05 FF F9 give 393209. Indexing is unchecked, so callers
// assert the image size first.
int32_t IntBE(const std::vector<uint8_t>& img, int at)
{
    return static_cast<int32_t>((static_cast<uint32_t>(img[at]) << 24) | (static_cast<uint32_t>(img[at + 1]) << 16) |
                                (static_cast<uint32_t>(img[at + 2]) << 8) | img[at + 3]);
}

// The cast restores the sign: a stored 0xFB reads as -5, not 251.
int8_t Byte(const std::vector<uint8_t>& img, int at)
{
    return static_cast<int8_t>(img[at]);
}

// Low byte first, the opposite order to IntBE: -202 is stored as 36 FF.
int16_t ShortLE(const std::vector<uint8_t>& img, int at)
{
    return static_cast<int16_t>(img[at] | (img[at + 1] << 8));
}

// Word w holds w - 60 (fits a signed byte for every byte word) except the
// integer words, which hold 0x10000 * w - 7 (needing all four bytes).
tools::AiWords DistinctWords()
{
    tools::AiWords w{};
    // Byte words stay within -100 to 99. An integer word such as 6 holds 393209, whose four bytes
    // are not all alike, so a wrong byte order or a shifted offset shows.
    for (int i = 0; i < tools::kAiWords; ++i)
        w[static_cast<size_t>(i)] = tools::AiWordIsByte(i) ? (i % 200) - 100 : 0x10000 * i - 7;
    return w;
}

TEST(MatchDataWriter, AiBinOffsets)
{
    std::vector<uint8_t> img;
    std::string err;
    const tools::AiWords w = DistinctWords();
    ASSERT_TRUE(tools::BuildAiBin(w, &img, &err)) << err;
    ASSERT_EQ(img.size(), 634u);
    struct Case {
        int offset;
        bool isByte;
        int word;
    };
    // The rows sit mostly at the edges of runs of equal width: words 6 to 13 are integers from
    // offset 6, so word 13 lies at 6 + 7 * 4 = 34. Integers are not aligned, and file order is not
    // word order: words 99 to 101 precede 97 and 98, and words 389 to 396 precede 377 to 388.
    const Case cases[] = {
        {0, true, 0},      {5, true, 5},      {6, false, 6},     {34, false, 13},  {38, true, 14},
        {51, true, 27},    {52, false, 28},   {120, false, 45},  {124, true, 46},  {137, true, 59},
        {138, false, 60},  {154, false, 64},  {158, true, 65},   {159, true, 66},  {160, false, 67},
        {180, false, 72},  {184, true, 73},   {190, true, 79},   {191, false, 80}, {235, false, 91},
        {239, true, 92},   {241, true, 94},   {242, false, 95},  {246, false, 96}, {250, false, 99},
        {254, true, 100},  {255, true, 101},  {256, false, 97},  {260, false, 98}, {264, false, 102},
        {552, false, 174}, {556, true, 175},  {558, true, 177},  {559, true, 322}, {613, true, 376},
        {614, true, 389},  {621, true, 396},  {622, true, 377},  {633, true, 388},
    };
    for (const Case& c : cases) {
        const int32_t got = c.isByte ? Byte(img, c.offset) : IntBE(img, c.offset);
        EXPECT_EQ(got, w[static_cast<size_t>(c.word)]) << "offset " << c.offset << " word " << c.word;
    }
}

TEST(MatchDataWriter, AiWordsInFile)
{
    int bytes = 0, ints = 0;
    for (int i = 0; i < tools::kAiWords; ++i) {
        if (!tools::AiWordInFile(i)) {
            EXPECT_TRUE(i >= 178 && i <= 321) << i;
            continue;
        }
        (tools::AiWordIsByte(i) ? bytes : ints)++;
    }
    // The counts agree with the image size: 126 + 127 * 4 = 634 bytes.
    EXPECT_EQ(bytes, 126);
    EXPECT_EQ(ints, 127);
}

TEST(MatchDataWriter, AiByteWordsMustFit)
{
    tools::AiWords w{};
    std::vector<uint8_t> img;
    std::string err;
    // One above the largest signed byte. The message must name the word's index, 100, which the
    // value 128 cannot supply by chance.
    w[100] = 128;
    EXPECT_FALSE(tools::BuildAiBin(w, &img, &err));
    EXPECT_NE(err.find("100"), std::string::npos);
    // The lowest signed byte is still accepted, which pins the other end of the range.
    w[100] = -128;
    w[99] = -2000000000;  // an integer word takes any value
    w[250] = 99999;       // not in the file
    EXPECT_TRUE(tools::BuildAiBin(w, &img, &err)) << err;
    EXPECT_EQ(Byte(img, 254), -128);
    EXPECT_EQ(IntBE(img, 250), -2000000000);
}

TEST(MatchDataWriter, FormBinLayout)
{
    tools::FormFile form;
    form.header[0] = 24;
    form.header[1] = -5;
    // Most of these lines lie outside a signed byte, so they need the two-byte fields read back by
    // ShortLE.
    const int16_t rows[4] = {-202, -67, 67, 202};
    const int16_t cols[4] = {-316, -106, 106, 316};
    for (int i = 0; i < 4; ++i) {
        form.rowLines[i] = rows[i];
        form.colLines[i] = cols[i];
    }
    form.formations.resize(24);
    for (int f = 0; f < 24; ++f) {
        tools::FormationRecord& r = form.formations[static_cast<size_t>(f)];
        r.digits[0] = '4';
        r.digits[1] = static_cast<char>('0' + f % 10);
        r.digits[2] = '2';
        r.extra[0] = 'B';
        for (int i = 0; i < 10; ++i)
            r.base[i] = {static_cast<int8_t>(-i), static_cast<int8_t>(f), 1, 2, 3, 4};
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k)
                    for (int i = 0; i < 10; ++i)
                        r.pos[c][q][k][i] = {static_cast<int8_t>(k - i), static_cast<int8_t>(q + c), static_cast<int8_t>(f),
                                             0, 0, static_cast<int8_t>(-c)};
    }
    std::vector<uint8_t> img;
    std::string err;
    ASSERT_TRUE(tools::BuildFormBin(form, &img, &err)) << err;
    // 20 bytes of header and lines, then 24 records of 3066 bytes: 20 + 73584 = 73604.
    ASSERT_EQ(img.size(), 73604u);
    EXPECT_EQ(img[0], 0);
    EXPECT_EQ(img[1], 0);
    EXPECT_EQ(Byte(img, 2), 24);
    EXPECT_EQ(Byte(img, 3), -5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShortLE(img, 4 + 2 * i), rows[i]);
        EXPECT_EQ(ShortLE(img, 12 + 2 * i), cols[i]);
    }
    for (int f = 0; f < 24; ++f) {
        const int rec = 20 + 3066 * f;
        EXPECT_EQ(img[rec], '4');
        EXPECT_EQ(img[rec + 1], '0' + f % 10);
        EXPECT_EQ(img[rec + 3], 'B');
        // i counts from 1 because the record's first six bytes hold the digits and extra; base
        // entry i - 1 therefore starts at rec + 6 * i.
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(Byte(img, rec + 6 * i), -(i - 1));
            EXPECT_EQ(Byte(img, rec + 6 * i + 1), f);
            EXPECT_EQ(Byte(img, rec + 6 * i + 5), 4);
        }
        for (int c = 0; c < 2; ++c)
            for (int q = 0; q < 5; ++q)
                for (int k = 0; k < 5; ++k)
                    for (int i = 1; i <= 10; ++i) {
                        // Strides build up from six-byte entries: 10 make 60, 5 of those 300, 5 of
                        // those 1500. The last entry (c 1, q 4, k 4, i 10) starts at 66 + 1500 +
                        // 1200 + 240 + 54 = 3060 and ends exactly at the record's 3066.
                        const int at = rec + 66 + 1500 * c + 300 * q + 60 * k + 6 * (i - 1);
                        ASSERT_EQ(Byte(img, at), k - (i - 1));
                        ASSERT_EQ(Byte(img, at + 1), q + c);
                        ASSERT_EQ(Byte(img, at + 2), f);
                        ASSERT_EQ(Byte(img, at + 5), -c);
                    }
    }
    // With 23 formations the builder must refuse instead of writing a shorter file.
    form.formations.pop_back();
    EXPECT_FALSE(tools::BuildFormBin(form, &img, &err));
}

TEST(MatchDataWriter, FormationTacticRows)
{
    // Values run from -6 to 115, so each fits its signed byte. Rows are stored one after another,
    // 7 bytes each: row 2, column 3 lies at offset 17 and holds 7.
    tools::TacticRows rows{};
    for (int f = 0; f < 24; ++f)
        for (int c = 0; c < 7; ++c)
            rows[static_cast<size_t>(f)][static_cast<size_t>(c)] = static_cast<int8_t>(f * 5 - c);
    const std::vector<uint8_t> img = tools::BuildFormationTacticBin(rows);
    ASSERT_EQ(img.size(), 168u);
    for (int f = 0; f < 24; ++f)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(Byte(img, 7 * f + c), f * 5 - c);
}

}  // namespace
