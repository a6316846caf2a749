// Table math of the 2D canvas and the game's random numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "engine/m3d/FMath.h"
#include "engine/m3d/MathRandom.h"

namespace {

// Checks integer table trigonometry, rotation, floor division, FastDiv and random draws against
// fixed values. Rows pair an expression's text with its actual and expected value, and one loop
// compares them. Rotated and FloorDiv turn functions that write through output arguments into ones
// that return a value, so that their results fit in rows. The Math functions draw from one shared
// generator, so a sequence can be compared only after seeding it.
struct IntCase {
    const char* what;
    long long got;
    long long want;
};

#define CASE(expr, want) IntCase{#expr, (long long)(expr), (long long)(want)}

CFMath::Point2D Rotated(int px, int py, int cx, int cy, int angle) {
    CFMath::Point2D out{0, 0};
    CFMath::Rotate(out, CFMath::Point2D{px, py}, CFMath::Point2D{cx, cy}, angle);
    return out;
}

struct DivMod {
    int q;
    int r;
};

// The 99s match no expected result, so an output that FloorDivMod failed to write shows up as a
// mismatch.
DivMod FloorDiv(int a, int b) {
    DivMod d{99, 99};
    CFMath::FloorDivMod(a, b, d.q, d.r);
    return d;
}

}  // namespace

// The documented edge values, one row each.
TEST(CFMath, DocumentedEdgeValues) {
    CFMath math;
    // A full turn is 4096 steps, so 1024 is a quarter turn and takes (4096, 0) to (0, 4096).
    const CFMath::Point2D rot = Rotated(4096, 0, 0, 0, 1024);
    // The quotient rounds down and the remainder stays non-negative: -7 = -3 * 3 + 2, where C++
    // division would give -2 and -1.
    const DivMod m73 = FloorDiv(-7, 3), m63 = FloorDiv(-6, 3), p73 = FloorDiv(7, 3);

    // Table entries are truncated, not rounded: entry 1009 is about 4094.9 and must read 4094.
    const IntCase cases[] = {
        CASE(CFMath::Sin(0), 0),
        CASE(CFMath::Sin(1024), 4096),
        CASE(CFMath::Sin(2048), 0),
        CASE(CFMath::Sin(3072), -4096),
        CASE(CFMath::Sin(4095), -6),
        CASE(CFMath::Sin(4096), CFMath::Sin(0)),
        CASE(CFMath::Sin(-1024), CFMath::Sin(3072)),
        CASE(CFMath::m_sinTable[512], 2896),
        CASE(CFMath::m_sinTable[1009], 4094),
        CASE(CFMath::m_sinTable[1010], 4095),
        CASE(CFMath::m_sinTable[1023], 4095),
        CASE(CFMath::m_sinTable[1024], 4096),
        CASE(rot.x, 0), CASE(rot.y, 4096),
        CASE(m73.q, -3), CASE(m73.r, 2),
        CASE(m63.q, -2), CASE(m63.r, 0),
        CASE(p73.q, 2), CASE(p73.r, 1),
        CASE(math.FastDiv(4096, 4096), 1),
        CASE(math.FastDiv(-4096, 4096), -1),
        CASE(math.FastDiv(123456789, 1), 123456789),
        CASE(math.FastDiv(-987654, 1), -987654),
        CASE(Math::Random(5, 5), 5),
        CASE(Math::Random(0), 0),
    };
    for (const IntCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CFMath, RotateAndFloorDivisionDetails) {
    // Arithmetic shift: a small negative offset floors to -1.
    CFMath::Point2D r = Rotated(1, 0, 0, 0, 2048);
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.y, 0);
    // The offset (10, 0) turns to (0, 10), and adding the centre back gives (100, 30).
    r = Rotated(110, 20, 100, 20, 1024);  // about a non-zero centre
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 30);
    // Output aliasing the input point.
    CFMath::Point2D p{110, 20};
    // Both source coordinates must be used before x is stored: a y computed from the new x of 100
    // would see offset 0 and give 20 instead of 30.
    CFMath::Rotate(p, p, CFMath::Point2D{100, 20}, 1024);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 30);

    // The exact quotient is -715827882.67, which floors to -715827883 and leaves remainder 1.
    DivMod d = FloorDiv(INT_MIN, 3);
    EXPECT_EQ(d.q, -715827883);
    EXPECT_EQ(d.r, 1);
    d = FloorDiv(-1, 4096);
    EXPECT_EQ(d.q, -1);
    EXPECT_EQ(d.r, 4095);
    int q = 0, rem = 0;
    EXPECT_EQ(CFMath::FloorDivMod(-9, 4, q, rem), -3);
}

TEST(CFMath, FastDivIsExactForAllDivisors) {
    CFMath math;
    const int samples[] = {0, 1, -1, 4095, 4096, -4097, 65535, 1 << 20, -(1 << 24) - 3,
                           123456789, -987654321, INT_MAX, INT_MAX - 1, INT_MIN, INT_MIN + 1};
    for (int b = 1; b <= 4096; ++b) {
        for (int a : samples) {
            const long long want = (long long)a / b;
            ASSERT_EQ(math.FastDiv(a, b), want) << a << " / " << b;
        }
        for (int k = 0; k < 40; ++k) {
            // Unsigned products wrap by definition, which spreads the dividends over both signs
            // while keeping them the same in each run.
            const int a = (int)((uint32_t)(k * 2654435761u) ^ (uint32_t)(b * 40503u));
            ASSERT_EQ(math.FastDiv(a, b), (long long)a / b) << a << " / " << b;
        }
    }
}

TEST(CFMath, Generator48Bit) {
    // The published 48-bit generator: seed 0 and 42 give these first 32-bit draws.
    CFMath math;
    math.SetRandomSeed(0);
    EXPECT_EQ(math.NextRandom(32), -1155484576);
    math.SetRandomSeed(42);
    EXPECT_EQ(math.NextRandom(32), -1170105035);
    math.SetRandomSeed(42);
    const int bits1 = math.NextRandom(1);
    EXPECT_TRUE(bits1 == 0 || bits1 == 1);
}

TEST(MathRandom, FormulaAndRanges) {
    // Random(n) is the generator's next 31-bit value % (n + 1), and a seed
    // replays its sequence.
    Math::SeedRandom(12345);
    int expected[20];
    // Each Random call must use up exactly one draw, or the replay after reseeding would drift
    // from these values.
    for (int& e : expected) e = (int)(Math::NextRandom31() % 101);
    Math::SeedRandom(12345);
    for (int e : expected) EXPECT_EQ(Math::Random(100), e);
    Math::SeedRandom(12346);
    int same = 0;
    for (int e : expected) same += Math::Random(100) == e;
    // Unrelated sequences still agree by chance about once in 101 draws, so a few matches are
    // allowed.
    EXPECT_LT(same, 5);

    bool saw0 = false, saw854 = false;
    // Both bounds are inclusive. With 855 possible values, 50000 draws hit each end about 58 times
    // on average.
    for (int i = 0; i < 50000 && !(saw0 && saw854); ++i) {
        const int v = Math::Random(0, 854);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 854);
        saw0 |= v == 0;
        saw854 |= v == 854;
    }
    EXPECT_TRUE(saw0);
    EXPECT_TRUE(saw854);

    bool saw2 = false, saw10 = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = Math::Random(10, 2);  // bounds in either order
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 10);
        saw2 |= v == 2;
        saw10 |= v == 10;
    }
    EXPECT_TRUE(saw2);
    EXPECT_TRUE(saw10);

    for (int i = 0; i < 1000; ++i) {
        const int n = Math::Random(-7, -3);
        ASSERT_GE(n, -7);
        ASSERT_LE(n, -3);
        EXPECT_EQ(Math::Random(-5), 0);  // negative bound: 0
        const int big = Math::Random(INT_MAX);
        ASSERT_GE(big, 0);
        // This span holds 2^32 values, more than an int can count.
        const int wide = Math::Random(INT_MIN, INT_MAX);
        (void)wide;  // defined, no overflow
    }
}
