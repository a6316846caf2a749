// Integer direction geometry: directions, angles, ground vectors and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/m3d/FxMath.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/engine/m3d/AngleSamples.h"

namespace {

using VH = CVectorHelper;

struct Int2Case {
    int a, b, expected;
};

TEST(VectorHelper, DirDiffWrapsIntoMinus7To8)
{
    const Int2Case cases[] = {{15, 0, 1}, {0, 8, 8}, {0, 9, -7}, {3, 3, 0}, {0, 15, -1}, {8, 0, 8}, {9, 0, 7}, {4, 12, 8}};
    for (const Int2Case& c : cases)
        EXPECT_EQ(c.expected, VH::DirDiff(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_TRUE(VH::DirDiffAbsIn(1, 15, 0));
    EXPECT_FALSE(VH::DirDiffAbsIn(6, 0, 9));
}

TEST(VectorHelper, DegreeDiffWrapsIntoHalfTurns)
{
    const Int2Case cases[] = {{0, 0x8000, 32768}, {0, 0x8001, -32767}, {0x8000, 0, -32768},
                              {65535, 0, 1},      {0, 65535, -1},      {0x1000, 0x3000, 0x2000}};
    for (const Int2Case& c : cases)
        EXPECT_EQ(c.expected, VH::DegreeDiff(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_TRUE(VH::DegreeDiffAbsIn(2, 65535, 1));
    EXPECT_FALSE(VH::DegreeDiffAbsIn(1, 65535, 1));
}

TEST(VectorHelper, DirectionsAndAnglesConvert)
{
    const Int2Case toDir[] = {{0xF800, 0, 0}, {0x07FF, 0, 0}, {0x0800, 0, 1}, {0x4000, 0, 4}, {0xC000, 0, 12}, {0xF7FF, 0, 15}};
    for (const Int2Case& c : toDir)
        EXPECT_EQ(c.expected, VH::DirFromDegree(c.a)) << std::hex << c.a;
    EXPECT_EQ(0x4000, VH::DegreeFromDir(4));
    EXPECT_EQ(0xF000, VH::DegreeFromDir(15));
}

TEST(VectorHelper, DirFromCoordinatePicksTheSector)
{
    const struct {
        int dx, dz, dir;
    } cases[] = {
        {0, 0, 0},       {1, 0, 4},        {-5, 5, 10},     {0, -3, 0},      {0, 3, 8},      {-1, 0, 12},
        {5, -5, 2},      {5, 5, 6},        {-5, -5, 14},    {100, -10, 4},   {-100, 10, 12}, {100, -30, 3},
        {100, 30, 5},    {-100, 30, 11},   {-100, -30, 13}, {100, -120, 2},  {-100, 120, 10}, {100, -200, 1},
        {100, 200, 7},   {-100, -200, 15}, {-100, 200, 9},  {10, -1000, 0},  {10, 1000, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dir, VH::DirFromCoordinate(c.dx, c.dz)) << c.dx << "," << c.dz;
}

TEST(VectorHelper, DegreeFromCoordinateStartsAtMinusZ)
{
    const struct {
        int dx, dz, angle;
    } cases[] = {{0, -1, 0}, {1, 0, 0x4000}, {0, 1, 0x8000}, {-1, 0, 0xC000}, {0, 0, 0}, {100, -100, 0x2000}, {-100, 100, 0xA000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.angle, VH::DegreeFromCoordinate(c.dx, c.dz)) << c.dx << "," << c.dz;
}

// The angle as it was first written: the library's atan2 with the exact
// turn, rounded half away from zero.
int DegreeWithLibrary(int dx, int dz)
{
    if (dx == 0 && dz == 0)
        return 0;
    const double idx = std::atan2((double)dx, (double)dz) * 65536.0 / (2.0 * 3.14159265358979323846);
    return (32768 - (int)std::lround(idx)) & 0xFFFF;
}

TEST(VectorHelper, DegreeAndDistanceAgreeWithTheLibraryOverTheWholeTurn)
{
    int differences = 0;
    std::ostringstream listed;
    for (const angle_samples::Point& p : angle_samples::Make()) {
        const int got = VH::DegreeFromCoordinate(p.a, p.b), want = DegreeWithLibrary(p.a, p.b);
        if (got != want && ++differences <= 20)
            listed << " (" << p.a << "," << p.b << "): " << got << " vs " << want;
        // The ground distance is the vector length, to the bit.
        EXPECT_EQ(M3DXVector3(p.a, 0, p.b).Length(), VH::Distance(p.a, p.b)) << p.a << "," << p.b;
    }
    EXPECT_EQ(0, differences) << listed.str();
}

// The table-driven angle gives what the arctangent gives: every point of a
// square around the origin, every point near each half-step ray at pitch
// distances, and points over the whole integer range.
TEST(VectorHelper, DegreeFromTheTableMatchesTheArctangentEverywhere)
{
    int differences = 0;
    std::ostringstream listed;
    auto check = [&](int dx, int dz) {
        const int got = VH::DegreeFromCoordinate(dx, dz), want = VH::DegreeFromCoordinateByAtan(dx, dz);
        if (got != want && ++differences <= 20)
            listed << " (" << dx << "," << dz << "): " << got << " vs " << want;
    };
    enum { kSquare = 600 };
    for (int dx = -kSquare; dx <= kSquare; ++dx)
        for (int dz = -kSquare; dz <= kSquare; ++dz)
            check(dx, dz);
    // Rays at every half step, at lengths from a few units to beyond the
    // pitch, and their integer neighbours.
    const double radii[] = {3000.0, 47000.0, 180000.0, 420000.0, 5.0e6};
    for (int h = 0; h < 65536; ++h) {
        const double t = (h + 0.5) * (2.0 * 3.14159265358979323846) / 65536.0;
        for (double r : radii) {
            const int x = (int)std::lround(r * std::sin(t)), z = (int)std::lround(r * std::cos(t));
            for (int ex = -1; ex <= 1; ++ex)
                for (int ez = -1; ez <= 1; ++ez)
                    check(x + ex, z + ez);
        }
    }
    for (const angle_samples::Point& p : angle_samples::Make())
        check(p.a, p.b);
    EXPECT_EQ(0, differences) << listed.str();
}

// The ground vector keeps the unit vectors of its last pairs by a hash of
// the pair: asked again, in any order and with many pairs sharing a slot,
// each pair gets its own answer, as worked out afresh (the angle of each
// pair is checked alongside).
TEST(VectorHelper, RepeatedAndCollidingPairsGetTheirOwnAnswers)
{
    enum { kPairs = 6000 };  // several pairs for every slot of the tables
    struct Pair {
        int dx, dz, len;
    };
    std::vector<Pair> pairs;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return (int)((seed >> 8) % (uint32_t)(2 * range + 1)) - range;
    };
    for (int i = 0; i < kPairs; ++i) {
        // Small and pitch-sized pairs, axes and mirrored pairs among them.
        const int range = i % 3 == 0 ? 40 : 140000;
        int dx = next(range), dz = next(range);
        if (i % 7 == 0)
            dz = 0;
        if (i % 11 == 0)
            dx = -dz;
        pairs.push_back({dx, dz, 1 + (int)((uint32_t)next(5000) % 5000u)});
    }
    auto freshVector = [](const Pair& p) {
        if (p.dx == 0 && p.dz == 0)
            return M3DXVector3();
        M3DXVector3 n(p.dx, 0, p.dz);
        n.Normalize();
        return M3DXVector3((int32_t)((int64_t)p.len * n.x / 4096), 0, (int32_t)((int64_t)p.len * n.z / 4096));
    };
    int wrong = 0;
    std::ostringstream listed;
    auto check = [&](const Pair& p) {
        const int degree = VH::DegreeFromCoordinate(p.dx, p.dz), wantDegree = VH::DegreeFromCoordinateByAtan(p.dx, p.dz);
        const M3DXVector3 v = VH::Vec3FromCoordinateAndLen(p.len, p.dx, p.dz), wantV = freshVector(p);
        if ((degree != wantDegree || !(v == wantV)) && ++wrong <= 10)
            listed << " (" << p.dx << "," << p.dz << "," << p.len << ")";
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (const Pair& p : pairs)  // forward, each asked twice in a row
            for (int again = 0; again < 2; ++again)
                check(p);
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)  // backward
            check(*it);
        for (size_t i = 0; i < pairs.size(); ++i)  // interleaved from both ends
            check(pairs[i % 2 ? pairs.size() - 1 - i / 2 : i / 2]);
    }
    EXPECT_EQ(0, wrong) << listed.str();
}

TEST(VectorHelper, ArcsUpwardAndShorter)
{
    const struct {
        int x, a, b;
        bool upward, on;
    } dirs[] = {
        {15, 14, 0, true, true}, {0, 15, 3, true, true},  {5, 14, 0, true, false}, {14, 14, 0, true, true},
        {1, 15, 3, false, true}, {8, 15, 3, false, false}, {5, 3, 7, false, true},  {5, 7, 3, false, true},
        {5, 7, 3, true, false},  {0, 7, 3, true, true},
    };
    for (const auto& c : dirs)
        EXPECT_EQ(c.on, VH::DirBetween(c.x, c.a, c.b, c.upward)) << c.x << " " << c.a << " " << c.b << " " << c.upward;
    EXPECT_TRUE(VH::DegreeBetween(65535, 0, 40000, false));
    EXPECT_FALSE(VH::DegreeBetween(20000, 0, 40000, false));
    EXPECT_TRUE(VH::DegreeBetween(20000, 0, 40000, true));
    EXPECT_TRUE(VH::DegreeBetween(20000, 0, 30000, false));
    EXPECT_TRUE(VH::DegreeBetween(50000, 20000, 0, 30000, false));
    EXPECT_FALSE(VH::DegreeBetween(50000, 40000, 0, 30000, false));
}

TEST(VectorHelper, LimitDegreeClampsIntoTheArc)
{
    const struct {
        int centre, range, value, expected;
    } cases[] = {
        {0x4000, 0x1000, 0x6000, 0x5000}, {0x4000, 0x1000, 0x2000, 0x3000}, {0x4000, 0x1000, 0x4800, 0x4800},
        {0, 0x1000, 0xF000, 0xF000},      {0, 0x1000, 0x8000, 0x1000},      {0, 0x1000, 0xE000, 0xF000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, VH::LimitDegree(c.centre, c.range, c.value)) << std::hex << c.value;
}

TEST(VectorHelper, Vec3FromDirAndLenRoundsWithArithmeticShifts)
{
    const struct {
        int len, d, x, z;
    } cases[] = {
        {1000, 0, 0, -1000},  {1000, 1, 382, -924},  {1000, 2, 707, -707},  {1000, 3, 923, -383},
        {1000, 4, 1000, 0},   {1000, 5, 923, 382},   {1000, 6, 707, 707},   {1000, 7, 382, 923},
        {1000, 8, 0, 1000},   {1000, 9, -383, 923},  {1000, 10, -707, 707}, {1000, 11, -924, 382},
        {1000, 12, -1000, 0}, {1000, 13, -924, -383}, {1000, 14, -708, -708}, {1000, 15, -383, -924},
        {1000, 16, 0, -1000}, {1000, -12, 1000, 0},
    };
    for (const auto& c : cases) {
        const M3DXVector3 v = VH::Vec3FromDirAndLen(c.len, c.d);
        EXPECT_EQ(c.x, v.x) << c.d;
        EXPECT_EQ(0, v.y) << c.d;
        EXPECT_EQ(c.z, v.z) << c.d;
    }
    EXPECT_EQ(0, VH::VecFromDirAndLen(1000, 16).x);
    EXPECT_EQ(0, VH::VecFromDirAndLen(1000, 16).y);
}

TEST(VectorHelper, VectorsFromAnglesAndCoordinates)
{
    EXPECT_EQ(M3DXVector3(0, 0, 0), VH::Vec3FromCoordinateAndLen(1000, 0, 0));
    EXPECT_EQ(M3DXVector3(1000, 0, 0), VH::Vec3FromCoordinateAndLen(1000, 3000, 0));
    EXPECT_EQ(M3DXVector3(0, 0, -1000), VH::Vec3FromCoordinateAndLen(1000, 0, -7));
    EXPECT_EQ(M3DXVector3(1000, 0, 0), VH::Vec3FromDegreeAndLen(1000, 0x4000));
    EXPECT_EQ(M3DXVector3(0, 0, -1000), VH::Vec3FromDegreeAndLen(1000, 0));
    EXPECT_EQ(M3DXVector3(0, 0, 1000), VH::Vec3FromDegreeAndLen(1000, 0x8000));
    // +x turned a quarter turn is +z (direction 4 to direction 8).
    EXPECT_EQ(M3DXVector3(0, 7, 4096), VH::Vec3FromVecAndDegree(M3DXVector3(4096, 7, 0), 0x4000));
    EXPECT_EQ(5000, VH::Distance(3000, -4000));
    EXPECT_EQ(0, VH::Sqrt(-5));
    EXPECT_EQ(3, VH::Sqrt(15));
    EXPECT_EQ(4, VH::Sqrt(16));
    EXPECT_EQ(0, VH::MidDegree(0xF000, 0x1000));
    EXPECT_EQ(0x2000, VH::MidDegree(0x1000, 0x3000));
    EXPECT_EQ(13, VH::ReflectFromDirAndNormal(3, 0));
    EXPECT_EQ(4096, VH::GetCosineBetweenVectors(M3DXVector3(), M3DXVector3(1, 0, 0)));
    EXPECT_EQ(0, VH::GetCosineBetweenVectors(M3DXVector3(0, 0, 50), M3DXVector3(70, 0, 0)));
}

// The ground vector of an angle reads the sine and cosine from a table made
// from FX_SinIdx and FX_CosIdx: for every angle step and lengths of either
// sign it is what those calls give.
TEST(VectorHelper, VectorFromAnAngleIsTheFixedPointSineAndCosineForEveryStep)
{
    for (int len : {0, 1, 300, 4096, 65536, -2500, 1 << 20}) {
        for (int a = 0; a < 65536; ++a) {
            const int64_t s = (int16_t)FX_SinIdx(a), c = (int16_t)FX_CosIdx(a);
            const M3DXVector3 want((int32_t)((len * s) >> 12), 0, (int32_t)((-(int64_t)len * c) >> 12));
            ASSERT_EQ(want, VH::Vec3FromDegreeAndLen(len, a)) << "length " << len << " angle " << a;
        }
        // Angles outside 0..65535 wrap.
        EXPECT_EQ(VH::Vec3FromDegreeAndLen(len, 1234), VH::Vec3FromDegreeAndLen(len, 1234 + 65536));
        EXPECT_EQ(VH::Vec3FromDegreeAndLen(len, 65535), VH::Vec3FromDegreeAndLen(len, -1));
    }
}

TEST(VectorHelper, LineIntersectionsWorkIn256Units)
{
    // Parallel to the wanted line (both ends in one 256-unit band).
    EXPECT_EQ(0x7FFFFFFF, VH::CalculateIntersectXByLine(0, 100, 1000, 200, 5000));
    EXPECT_EQ(0x7FFFFFFF, VH::CalculateIntersectYByLine(300, 0, 400, 9000, 5000));
    EXPECT_EQ(12800, VH::CalculateIntersectXByLine(0, 0, 25600, 25600, 12800));
    EXPECT_EQ(25600, VH::CalculateIntersectYByLine(0, 0, 25600, 51200, 12800));
    // Below 256 units the coordinates vanish.
    EXPECT_EQ(0, VH::CalculateIntersectXByLine(0, 0, 25600, 25600, 255));
}

// Which side of the segment a-b a point's shadow falls on is what the unit
// vectors' truncated dot products give, for segments and points in every
// direction and height, at pitch and tiny sizes, and near the right angles
// where the products are about zero.
TEST(VectorHelper, ShadowSideIsTheUnitVectorsDotProductsSide)
{
    auto unit = [](const M3DXVector3& v) {
        M3DXVector3 u = v;
        u.Normalize();
        return u;
    };
    auto bySide = [&unit](const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p) {
        const M3DXVector3 u = unit(b - a);
        const M3DXVector3 pa = unit(a - p);
        if (VEC_DotProduct(&pa, &u) > 0)
            return -1;
        const M3DXVector3 pb = unit(b - p);
        return VEC_DotProduct(&pb, &u) < 0 ? 1 : 0;
    };
    uint32_t seed = 777;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return (int)((seed >> 4) % (uint32_t)(2 * range + 1)) - range;
    };
    int sides[3] = {0, 0, 0};
    int undecided = 0;
    for (int i = 0; i < 300000; ++i) {
        const int r = (i % 4 == 0) ? 40 : (i % 4 == 1) ? 3000 : 140000;
        const int h = (i % 3 == 0) ? 0 : r / 4;
        const M3DXVector3 a(next(r), next(h), next(r)), b(next(r), next(h), next(r));
        M3DXVector3 p(next(r), next(h), next(r));
        if (i % 2 == 0) {
            // Near the line through a or b across the segment.
            const M3DXVector3 ab = b - a;
            const M3DXVector3& end = (i % 4 == 0) ? a : b;
            const int s = next(40);
            p = M3DXVector3(end.x - ab.z / 8 + s, end.y + next(3), end.z + ab.x / 8 + next(40));
        }
        M3DXVector3 ca = a, cb = b;
        const int want = bySide(a, b, p);
        ASSERT_EQ(want, VH::CalculateShadowPointSideInfo(ca, cb, p))
            << a.x << "," << a.y << "," << a.z << " " << b.x << "," << b.y << "," << b.z << " p " << p.x << ","
            << p.y << "," << p.z;
        ++sides[want + 1];
        // The shortcut by the angles alone gives the same side wherever it
        // decides.
        const int quick = VH::ShadowPointSideByAngles(a, b, p);
        if (quick != VH::kSideUndecided) {
            ASSERT_EQ(want, quick) << a.x << "," << a.y << "," << a.z << " " << b.x << "," << b.y << "," << b.z
                                   << " p " << p.x << "," << p.y << "," << p.z;
        } else {
            ++undecided;
        }
    }
    // Half the points lie near the perpendicular at a or b on purpose, where
    // the shortcut leaves the answer to the unit vectors; it still decides
    // most of them.
    EXPECT_LT(undecided, 300000 / 3);
    // Zero segments and points on an end.
    const M3DXVector3 o(5, 6, 7), q(100, 0, -40);
    for (const auto& t : {std::make_pair(o, o), std::make_pair(o, q), std::make_pair(q, o)}) {
        for (const M3DXVector3& p : {o, q, M3DXVector3()}) {
            M3DXVector3 ca = t.first, cb = t.second;
            EXPECT_EQ(bySide(t.first, t.second, p), VH::CalculateShadowPointSideInfo(ca, cb, p));
            const int quick = VH::ShadowPointSideByAngles(t.first, t.second, p);
            if (quick != VH::kSideUndecided) {
                EXPECT_EQ(bySide(t.first, t.second, p), quick);
            }
        }
    }
    EXPECT_GT(sides[0], 10000);
    EXPECT_GT(sides[1], 10000);
    EXPECT_GT(sides[2], 10000);
}

TEST(VectorHelper, ShadowPointsAndSegments)
{
    const M3DXVector3 a(0, 0, 0), b(10000, 0, 0);
    EXPECT_EQ(M3DXVector3(3000, 0, 0), VH::CalculateShadowPoint(a, b, M3DXVector3(3000, 0, 5000)));
    const struct {
        int x, side;
    } sides[] = {{-1000, -1}, {5000, 0}, {12000, 1}, {0, 0}};
    for (const auto& c : sides)
        EXPECT_EQ(c.side, VH::CalculateShadowPointSideInfo(a, b, M3DXVector3(c.x, 0, 100))) << c.x;
    EXPECT_TRUE(VH::IsPointBetweenTwoPoints(M3DXVector3(5000, 0, 0), a, b));
    EXPECT_FALSE(VH::IsPointBetweenTwoPoints(M3DXVector3(20000, 0, 0), a, b));
    EXPECT_TRUE(VH::IsBetweenPoints(M3DXVector3(5000, 0, 0), a, b));
    EXPECT_FALSE(VH::IsBetweenPoints(M3DXVector3(5000, 0, 9000), a, b));
    EXPECT_TRUE(VH::IsPointOnLine(a, b, M3DXVector3(3000, 500, 4000), 3000));
    EXPECT_FALSE(VH::IsPointOnLine(a, b, M3DXVector3(3001, 0, 0), 3000));
}

TEST(VectorHelper, LineMeetsPlane)
{
    M3DXVector3 out(1, 1, 1);
    EXPECT_TRUE(VH::GetIntersectionWithLine(M3DXVector3(0, 1000, 0), M3DXVector3(0, -100, 0), M3DXVector3(0, 4096, 0),
                                            M3DXVector3(), &out));
    EXPECT_EQ(M3DXVector3(0, 0, 0), out);
    EXPECT_FALSE(VH::GetIntersectionWithLine(M3DXVector3(0, 1000, 0), M3DXVector3(100, 0, 0), M3DXVector3(0, 4096, 0),
                                             M3DXVector3(), &out));
    // The segment from y = 1000 to y = 500 never reaches the ground.
    EXPECT_FALSE(VH::GetIntersectionWithLimitedLine(M3DXVector3(0, 1000, 0), M3DXVector3(0, 500, 0),
                                                    M3DXVector3(0, 4096, 0), M3DXVector3(), &out));
    EXPECT_TRUE(VH::GetIntersectionWithLimitedLine(M3DXVector3(0, 1000, 0), M3DXVector3(0, -500, 0),
                                                   M3DXVector3(0, 4096, 0), M3DXVector3(), &out));
}

}  // namespace
