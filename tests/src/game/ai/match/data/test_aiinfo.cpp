// The AI parameter reader: the file's value runs land in the words of the
// block in the file's own order, bytes sign-extended and integers
// big-endian; words 178..321 hold the unset support links; files of the
// wrong length leave the block empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/game/ai/match/data/AIInfo.h"
#include "tests/src/game/ai/match/data/AiBinLayout.h"
#include "src/system/Stream.h"

namespace {

// A file image whose every value is recognisable: the signed byte at file
// offset o holds (o % 100) + 1 and a big-endian integer at offset o holds
// 0x01000000 + o (so a word read from the wrong offset or with the wrong
// byte order shows).
using aibin::FileRun;
using aibin::kLayout;

int ByteValue(int offset) { return offset % 100 + 1; }
int IntValue(int offset) { return 0x01000000 + offset; }

std::vector<uint8_t> MakeImage()
{
    std::vector<uint8_t> img(634, 0);
    for (const FileRun& r : kLayout) {
        for (int i = 0; i < r.count; ++i) {
            if (r.isByte) {
                const int o = r.fileOffset + i;
                img[o] = static_cast<uint8_t>(ByteValue(o));
            } else {
                const int o = r.fileOffset + 4 * i;
                const uint32_t v = static_cast<uint32_t>(IntValue(o));
                img[o] = static_cast<uint8_t>(v >> 24);
                img[o + 1] = static_cast<uint8_t>(v >> 16);
                img[o + 2] = static_cast<uint8_t>(v >> 8);
                img[o + 3] = static_cast<uint8_t>(v);
            }
        }
    }
    return img;
}

bool Read(CAIInfo& info, std::vector<uint8_t> img)
{
    CMemoryStream s(img.data(), static_cast<int>(img.size()));
    return info.Read(s);
}

void ExpectSupportLinksUnset(const CAIInfo& info)
{
    for (int k = 0; k < 72; ++k) {
        EXPECT_EQ(info.GetAIParam(178 + 2 * k), -528) << "link " << k;
        EXPECT_EQ(info.GetAIParam(179 + 2 * k), -336) << "link " << k;
    }
}

TEST(AIInfo, EveryRunLandsInItsWords)
{
    CAIInfo info;
    ASSERT_TRUE(Read(info, MakeImage()));
    int words = 0;
    for (const FileRun& r : kLayout) {
        for (int i = 0; i < r.count; ++i, ++words) {
            const int w = r.firstWord + i;
            const int expected = r.isByte ? ByteValue(r.fileOffset + i) : IntValue(r.fileOffset + 4 * i);
            EXPECT_EQ(info.GetAIParam(w), expected) << "word " << w;
        }
    }
    EXPECT_EQ(words, 253);
    ExpectSupportLinksUnset(info);
}

// Reads 98..102 fill words 99, 100, 101, 97, 98; the last twenty reads fill
// words 389..396 before 377..388.
TEST(AIInfo, OutOfOrderReads)
{
    struct Case {
        int word;
        int expected;
    };
    const Case cases[] = {
        {99, IntValue(250)},  {100, ByteValue(254)}, {101, ByteValue(255)},
        {97, IntValue(256)},  {98, IntValue(260)},   {102, IntValue(264)},
        {389, ByteValue(614)}, {396, ByteValue(621)}, {377, ByteValue(622)},
        {388, ByteValue(633)}, {322, ByteValue(559)}, {376, ByteValue(613)},
        {174, IntValue(552)}, {175, ByteValue(556)}, {177, ByteValue(558)},
    };
    CAIInfo info;
    ASSERT_TRUE(Read(info, MakeImage()));
    for (const Case& c : cases)
        EXPECT_EQ(info.GetAIParam(c.word), c.expected) << "word " << c.word;
}

TEST(AIInfo, HighBytesAreNegativeAndIntegersBigEndian)
{
    std::vector<uint8_t> img(634, 0);
    img[0] = 0x80;    // word 0
    img[5] = 0xFF;    // word 5
    img[254] = 0xC0;  // word 100
    img[6] = 0xFF;    // word 6 = 0xFFFFFFFE
    img[7] = 0xFF;
    img[8] = 0xFF;
    img[9] = 0xFE;
    img[250] = 0x00;  // word 99 = 0x00010203
    img[251] = 0x01;
    img[252] = 0x02;
    img[253] = 0x03;
    CAIInfo info;
    ASSERT_TRUE(Read(info, img));
    EXPECT_EQ(info.GetAIParam(0), -128);
    EXPECT_EQ(info.GetAIParam(5), -1);
    EXPECT_EQ(info.GetAIParam(100), -64);
    EXPECT_EQ(info.GetAIParam(6), -2);
    EXPECT_EQ(info.GetAIParam(99), 0x00010203);
}

// A file of any other length is refused as a whole: no word from the file,
// the support links unset, and nothing read beyond the data.
TEST(AIInfo, WrongLengthLeavesBlockEmpty)
{
    for (int length : {0, 1, 633, 635, 4096}) {
        std::vector<uint8_t> img = MakeImage();
        img.resize(static_cast<size_t>(length), 0x7F);
        CAIInfo info;
        ASSERT_TRUE(Read(info, MakeImage()));
        EXPECT_FALSE(Read(info, img)) << length;
        for (int w : {0, 6, 97, 99, 102, 174, 322, 389, 396})
            EXPECT_EQ(info.GetAIParam(w), 0) << "length " << length << " word " << w;
        ExpectSupportLinksUnset(info);
    }
}

TEST(AIInfo, OutsideTheBlockIsZero)
{
    CAIInfo info;
    ASSERT_TRUE(Read(info, MakeImage()));
    EXPECT_EQ(info.GetAIParam(-1), 0);
    EXPECT_EQ(info.GetAIParam(397), 0);
    EXPECT_EQ(info.GetAIParam(396), ByteValue(621));
}

}  // namespace
