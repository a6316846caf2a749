// Bit-packed message fields: the wire bytes of the field types, out-of-range
// values, unaligned wide fields and the OR-ing into the buffer.
#include <gtest/gtest.h>

#include "src/Wireless/BitPack.h"

using namespace BitPack;

namespace {

// Checks the packing of integer fields into a bit stream against bytes worked out by hand. A field
// stores its value minus its minimum in as many bits as its range needs, highest bit first, and
// the next field follows without a gap. PackAll turns a list of fields into the message bytes, and
// the tests then compare those bytes or unpack them into fresh fields.
std::vector<unsigned char> PackAll(std::initializer_list<Packable*> fields)
{
    std::vector<Packable*> v(fields);
    return PackMessage(v.data(), (int)v.size());
}

}  // namespace

TEST(BitPack, GoldenBytesOfTheFieldExamples)
{
    PkUintRange<unsigned char, 0u, 31u> a;
    PkInt<int, -256, 255> b;
    PkUintRange<unsigned short, 0u, 1u> c;
    a.m_Value = 24;
    b.m_Value = -1;
    c.m_Value = 1;
    // 24 is 11000, -1 is stored as -1 + 256 = 255 in nine bits, 011111111, and 1 is one bit.
    // Joined they give 11000011 1111111, and the unused last bit is zero: C3 FE.
    EXPECT_EQ(PackAll({&a, &b, &c}), (std::vector<unsigned char>{0xC3, 0xFE}));

    PkUintRange<unsigned int, 0u, 1440000u> d;
    d.m_Value = 1440000;
    // 1440000 lies between 2^20 and 2^21, so it takes 21 bits. Behind the five bits of a that
    // makes 26 bits, hence four bytes.
    EXPECT_EQ(d.GetBits(), 21);
    EXPECT_EQ(PackAll({&a, &d}), (std::vector<unsigned char>{0xC5, 0x7E, 0x40, 0x00}));
}

TEST(BitPack, BitCountsAndRangesOfTheFieldTypes)
{
    struct Case {
        Packable* f;
        int bits, min, max;
    };
    // The width follows from the range and not from the C++ type: 0 to 22 needs five bits, and
    // -16384 to 16383 has 32768 values and needs fifteen.
    PkUintRange<unsigned char, 0u, 31u> u5;
    PkUintRange<unsigned short, 0u, 1u> u1;
    PkUintRange<unsigned short, 0u, 22u> u22;
    PkUintRange<unsigned short, 0u, 63u> u63;
    PkUintRange<unsigned short, 0u, 511u> u511;
    PkUint<unsigned short, 6> p6;
    PkUint<unsigned short, 16> p16;
    PkUint<unsigned int, 32> p32;
    PkInt<short, -16384, 16383> s15;
    PkInt<short, -32768, 32767> s16;
    PkInt<int, -256, 255> i9;
    PkInt<int, -8192, 8191> i14;
    PkInt<int, -16384, 16383> i15;
    const Case cases[] = {
        {&u5, 5, 0, 31},           {&u1, 1, 0, 1},      {&u22, 5, 0, 22},
        {&u63, 6, 0, 63},          {&u511, 9, 0, 511},  {&p6, 6, 0, 63},
        {&p16, 16, 0, 65535},      {&p32, 32, 0, (int)0xFFFFFFFF},
        {&s15, 15, -16384, 16383}, {&s16, 16, -32768, 32767},
        {&i9, 9, -256, 255},       {&i14, 14, -8192, 8191}, {&i15, 15, -16384, 16383},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.f->GetBits(), c.bits);
        EXPECT_EQ(c.f->GetMin(), c.min);
        EXPECT_EQ(c.f->GetMax(), c.max);
    }
}

TEST(BitPack, ValuesOutsideTheRangeKeepTheirLowBits)
{
    PkInt<int, -256, 255> f, back;
    f.m_Value = 300;  // 556 mod 512 = 44
    const auto bytes = PackAll({&f});
    int pos = 0;
    back.Unpack(bytes.data(), &pos);
    // The 44 left in the nine bits is read back with the minimum added: 44 - 256 = -212. Packing
    // neither clamps nor reports the value.
    EXPECT_EQ(back.m_Value, -212);

    // 23 to 31 fit the five bits of a 0..22 field and come back unchanged.
    for (unsigned short v = 23; v <= 31; ++v) {
        PkUintRange<unsigned short, 0u, 22u> g, r;
        g.m_Value = v;
        const auto b = PackAll({&g});
        int p = 0;
        r.Unpack(b.data(), &p);
        EXPECT_EQ(r.m_Value, v);
    }
}

TEST(BitPack, MinIsAllZerosAndAPowerOfTwoMaxIsAllOnes)
{
    PkInt<int, -256, 255> lo;
    lo.m_Value = -256;
    EXPECT_EQ(PackAll({&lo}), (std::vector<unsigned char>{0x00, 0x00}));
    PkUintRange<unsigned short, 0u, 511u> hi;
    hi.m_Value = 511;
    // 511 is nine ones: eight fill the first byte and the ninth is the top bit of the second.
    EXPECT_EQ(PackAll({&hi}), (std::vector<unsigned char>{0xFF, 0x80}));
}

TEST(BitPack, AThirtyTwoBitFieldAtBitFiveSpansFiveBytesAndRoundTrips)
{
    for (uint32_t v : {0xFFFFFFFFu, 0x80000001u, 0x12345678u, 0u}) {
        PkUintRange<unsigned char, 0u, 31u> five;
        PkUint<unsigned int, 32> wide, wideBack;
        five.m_Value = 0x15;
        wide.m_Value = v;
        const auto bytes = PackAll({&five, &wide});
        // 5 + 32 = 37 bits, so the wide field starts inside the first byte and ends inside the
        // fifth.
        ASSERT_EQ(bytes.size(), 5u);
        PkUintRange<unsigned char, 0u, 31u> fiveBack;
        std::vector<Packable*> back{&fiveBack, &wideBack};
        ASSERT_TRUE(UnpackMessage(back.data(), 2, bytes.data(), bytes.size()));
        EXPECT_EQ(wideBack.m_Value, v);
        // 0x15 is 10101, so a wide field that spilled into its neighbour's bits would show here.
        EXPECT_EQ(fiveBack.m_Value, 0x15);
    }
}

TEST(BitPack, PackingOrsIntoTheBufferAndUnpackingIgnoresTheNeighbours)
{
    unsigned char buf[2] = {0x0F, 0x00};
    PkUint<unsigned short, 6> f;
    f.m_Value = 0x30;  // 110000
    int pos = 2;
    f.Pack(buf, &pos);
    EXPECT_EQ(pos, 8);
    // 110000 at bits 2 to 7 is 0x30, and 0x30 | 0x0F = 0x3F. A buffer therefore has to start out
    // zeroed where the fields alone should decide the bytes.
    EXPECT_EQ(buf[0], 0x3F) << "the old bits stay set";

    // A field read between two fields of all ones gives its own bits only.
    const unsigned char mixed[2] = {0xE0 | 0x0A, 0xFF};  // bits 0-2 ones, bits 3-7 the field 01010
    // Filled beforehand, so that bits left over from the old value would show in the result.
    unsigned int u = 0xDEADBEEF;
    Unpack<unsigned int>(&u, 5, mixed, 3);
    EXPECT_EQ(u, 0x0Au);
}

TEST(BitPack, UnpackingAShortBufferIsRefused)
{
    PkUintRange<unsigned int, 0u, 1440000u> d;
    PkUintRange<unsigned char, 0u, 31u> a;
    std::vector<Packable*> f{&a, &d};
    const unsigned char three[3] = {1, 2, 3};
    // The two fields need 5 + 21 = 26 bits, two more than three bytes hold.
    EXPECT_FALSE(UnpackMessage(f.data(), 2, three, 3));
    EXPECT_EQ(PackedBytes(f.data(), 2), 4);
}
