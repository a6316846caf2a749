#include "src/game/ai/team/VectorHelper.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Arithmetic shift right of a 64-bit product, taken back to 32 bits.
inline int32_t MulShr12(int64_t a, int64_t b) { return (int32_t)((a * b) >> 12); }

// Whether x lies on the arc from a to b of a circle of turn T (half H).
bool OnArc(int x, int a, int b, bool upward, int T, int H)
{
    x &= T - 1;
    a &= T - 1;
    b &= T - 1;
    if (x == a || x == b)
        return true;
    if (upward) {
        if (a > b) {
            b += T;
            if (x < a)
                x += T;
        }
    } else if (std::abs(b - a) <= H) {
        if (a > b) {
            int t = a;
            a = b;
            b = t;
        }
    } else if (a < b) {
        bool below = x < a;
        a += T;
        if (below)
            x += T;
    } else {
        bool below = x < b;
        b += T;
        if (below)
            x += T;
    }
    return (a < x && x < b) || (b < x && x < a);
}

// Within this many steps of a half step the fast angle cannot tell which
// way the library's index rounds (its error is a few 1e-11 steps).
const double kHalfStepMargin = 1e-7;

// The angle index from the library's atan2, rounded half away from zero.
int DegreeFromCoordinateLibrary(int dx, int dz)
{
    const double idx = std::atan2((double)dx, (double)dz) * 65536.0 / (2.0 * 3.14159265358979323846);
    const int rounded = (int)std::lround(idx);
    return (32768 - rounded) & 0xFFFF;
}

// The arctangent over the first octant in angle steps (65,536 a turn), as
// cubics about the ratios i / 256: for a ratio t with i = round(256 t) and
// e = 256 t - i (|e| <= 1/2), steps(t) = c0 + e c1 + e^2 (c2 + e c3).
// The first term left out is below 3e-12 radians (3e-8 steps).
struct OctantSteps {
    enum { kKnots = 256 };
    double c[kKnots + 1][4];
    OctantSteps()
    {
        const long double kStepsPerRadian = 65536.0L / 6.283185307179586476925286766559L;
        const long double h = 1.0L / kKnots;  // e's unit
        for (int i = 0; i <= kKnots; ++i) {
            const long double x = (long double)i / kKnots, q = 1.0L / (1.0L + x * x);
            c[i][0] = (double)(std::atan(x) * kStepsPerRadian);
            c[i][1] = (double)(q * h * kStepsPerRadian);
            c[i][2] = (double)(-x * q * q * h * h * kStepsPerRadian);
            c[i][3] = (double)((3.0L * x * x - 1.0L) / 3.0L * q * q * q * h * h * h * kStepsPerRadian);
        }
    }
};

// A table of the kind T, made on first use; later uses read it through a
// pointer, so that the functions reading it carry no set-up path of their
// own.
template <typename T>
std::atomic<const T*> g_table{nullptr};

template <typename T>
__attribute__((noinline, cold)) const T* MakeTable()
{
    static const T table;
    g_table<T>.store(&table, std::memory_order_release);
    return &table;
}

template <typename T>
inline const T& Table()
{
    const T* t = g_table<T>.load(std::memory_order_acquire);
    if (__builtin_expect(t == nullptr, 0))
        t = MakeTable<T>();
    return *t;
}

// The fixed-point sine and cosine of every angle step, as FX_SinIdx and
// FX_CosIdx give them (each its own library call on the step's radians):
// made once from those calls, so an entry is exactly the call's answer.
struct SineSteps {
    int16_t sin[65536];
    int16_t cos[65536];
    SineSteps()
    {
        for (int a = 0; a < 65536; ++a) {
            sin[a] = (int16_t)FX_SinIdx(a);
            cos[a] = (int16_t)FX_CosIdx(a);
        }
    }
};

inline uint64_t Bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 in size to
// the nearest whole number (ties to even), the whole number standing in the
// low bits of the sum.
const double kRoundingBias = 6755399441055744.0;

// An octant index this near a half step is left to the arctangent: far
// beyond the cubic's error and the rounding (together below 1e-7 steps).
const double kHalfStepGuard = 1e-6;

M3DXVector3 Unit(const M3DXVector3& v)
{
    M3DXVector3 u = v;
    u.Normalize();
    return u;
}

}  // namespace

bool CVectorHelper::DirDiffAbsIn(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    int x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    int z0 = a.z < b.z ? a.z : b.z, z1 = a.z < b.z ? b.z : a.z;
    return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1;
}

int CVectorHelper::DirFromCoordinate(int dx, int dz)
{
    if (dx == 0)
        return dz <= 0 ? 0 : 8;
    if (dz == 0)
        return dx < 0 ? 12 : 4;
    const int diagonal = dx > 0 ? (dz < 0 ? 2 : 6) : (dz > 0 ? 10 : 14);
    if (std::abs(dx) == std::abs(dz))
        return diagonal;
    const int t = std::abs(FX_Div(FxWrapShl(dz, 12), FxWrapShl(dx, 12)));
    if (t < kTan11_25)
        return dx > 0 ? 4 : 12;
    if (t < kTan33_75)
        return dx > 0 ? (dz < 0 ? 3 : 5) : (dz < 0 ? 13 : 11);
    if (t <= kTan56_25)
        return diagonal;
    if (t <= kTan78_75)
        return dx > 0 ? (dz < 0 ? 1 : 7) : (dz < 0 ? 15 : 9);
    return dz < 0 ? 0 : 8;
}

int CVectorHelper::DegreeFromCoordinate(int dx, int dz)
{
    // The index within the octant comes from the ratio of the shorter to
    // the longer side, the octant and the signs place it in the turn. An
    // index within a hair of a half step goes the arctangent's way, so that
    // every input gives what DegreeFromCoordinateByAtan gives.
    if (dx == 0 && dz == 0)
        return 0;
    const double ax = std::fabs((double)dx), az = std::fabs((double)dz);
    const bool alongZ = az >= ax;
    const double t = alongZ ? ax / az : az / ax;  // 0..1
    const double u = t * OctantSteps::kKnots;
    const double ub = u + kRoundingBias;
    const double e = u - (ub - kRoundingBias);  // exact, -1/2..1/2
    const double* c = Table<OctantSteps>().c[(uint32_t)Bits(ub)];
    const double steps = c[0] + e * c[1] + (e * e) * (c[2] + e * c[3]);  // 0..8192
    const double sb = steps + kRoundingBias;
    if (std::fabs(steps - (sb - kRoundingBias)) > 0.5 - kHalfStepGuard)
        return DegreeFromCoordinateByAtan(dx, dz);
    const int j = (int)(uint32_t)Bits(sb);
    // The index of atan2(dx, dz), 65,536 steps a turn.
    int idx;
    if (alongZ) {
        if (dz > 0)
            idx = dx < 0 ? -j : j;
        else
            idx = dx < 0 ? j - 32768 : 32768 - j;
    } else {
        const int side = dz < 0 ? -j : j;
        idx = dx > 0 ? 16384 - side : side - 16384;
    }
    return (32768 - idx) & 0xFFFF;
}

int CVectorHelper::DegreeFromCoordinateByAtan(int dx, int dz)
{
    if (dx == 0 && dz == 0)
        return 0;
    // 32768 minus the angle index of (dz, dx). The index is taken with the
    // exact turn and rounded, so that the axis directions come out exact
    // (the single-precision turn of FX_Atan2Idx makes them one unit short).
    // The fast angle decides the rounding unless the index lies within a
    // hair of a half step; there the library angle does.
    const double kStepsPerRadian = 65536.0 / (2.0 * 3.14159265358979323846);
    const double idx = FX_Atan2Fast((double)dx, (double)dz) * kStepsPerRadian;
    // Rounded half away from zero, as lround; |idx| <= 32768.
    const double mag = std::fabs(idx);
    const int whole = (int)mag;
    const double frac = mag - (double)whole;
    if (std::fabs(frac - 0.5) < kHalfStepMargin)
        return DegreeFromCoordinateLibrary(dx, dz);
    const int away = whole + (frac > 0.5 ? 1 : 0);
    const int rounded = idx < 0.0 ? -away : away;
    return (32768 - rounded) & 0xFFFF;
}

bool CVectorHelper::DirBetween(int x, int a, int b, bool upward) { return OnArc(x, a, b, upward, 16, 8); }

bool CVectorHelper::DegreeBetween(int x, int a, int b, bool upward) { return OnArc(x, a, b, upward, 65536, 32768); }

bool CVectorHelper::DegreeBetween(int x1, int x2, int a, int b, bool upward)
{
    return DegreeBetween(x1, a, b, upward) || DegreeBetween(x2, a, b, upward);
}

int CVectorHelper::LimitDegree(int centre, int range, int value)
{
    const int hi = centre + range;
    const int lo = centre - range;
    if (value - hi > 32768)
        value -= 65536;
    if (value < lo) {
        if (lo - value <= 32768)
            return lo & 0xFFFF;
        value += 65536;
        if (value < lo)
            return lo & 0xFFFF;
    }
    return (hi < value ? hi : value) & 0xFFFF;
}

int CVectorHelper::MidDegree(int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    const int diff = hi - lo;
    if (diff <= 32768)
        return (lo + diff / 2) & 0xFFFF;
    return (hi + (65536 - diff) / 2) & 0xFFFF;
}

int CVectorHelper::ReflectFromDirAndNormal(int d, int n) { return (n + DirDiff(d, n)) & 15; }

M3DXVector3 CVectorHelper::Vec3FromDirAndLen(int len, int d)
{
    const int k = MulShr12(len, kSin45);
    int x = 0, z = 0;
    switch (d & 15) {
    case 0: z = -len; break;
    case 1: x = MulShr12(len, kSin22_5); z = MulShr12(len, -kCos22_5); break;
    case 2: x = k; z = -k; break;
    case 3: x = MulShr12(len, kCos22_5); z = MulShr12(len, -kSin22_5); break;
    case 4: x = len; break;
    case 5: x = MulShr12(len, kCos22_5); z = MulShr12(len, kSin22_5); break;
    case 6: x = k; z = k; break;
    case 7: x = MulShr12(len, kSin22_5); z = MulShr12(len, kCos22_5); break;
    case 8: z = len; break;
    case 9: x = MulShr12(len, -kSin22_5); z = MulShr12(len, kCos22_5); break;
    case 10: x = -k; z = k; break;
    case 11: x = MulShr12(len, -kCos22_5); z = MulShr12(len, kSin22_5); break;
    case 12: x = -len; break;
    case 13: x = MulShr12(len, -kCos22_5); z = MulShr12(len, -kSin22_5); break;
    case 14: x = MulShr12(len, -kSin45); z = MulShr12(len, -kSin45); break;
    default: x = MulShr12(len, -kSin22_5); z = MulShr12(len, -kCos22_5); break;
    }
    return M3DXVector3(x, 0, z);
}

M3DXVector3 CVectorHelper::Vec3FromDegreeAndLen(int len, int a)
{
    const SineSteps& t = Table<SineSteps>();
    const int s = t.sin[a & 0xFFFF];
    const int c = t.cos[a & 0xFFFF];
    return M3DXVector3(MulShr12(len, s), 0, MulShr12(-(int64_t)len, c));
}

namespace {

// The unit vectors of the last pairs asked, one entry per slot of a small
// table the calling thread owns, by a hash of (dx, dz). A player who runs on
// asks for the same one frame after frame (his velocity taken back to his
// speed), and so do the steps of a frame that look at the same pair. An
// entry holds what the normalising gave, so a hit gives exactly what the
// call would, without its square root and divisions.
enum { kUnitMemoSlots = 1024 };

inline uint32_t UnitMemoSlot(int dx, int dz)
{
    return (((uint32_t)dx * 0x9E3779B1u) ^ ((uint32_t)dz * 0x85EBCA77u)) >> 22;  // 10 bits
}

struct UnitMemo {
    int32_t dx, dz, nx, nz;  // (0, 0) never reaches the table
};
thread_local UnitMemo t_unitMemo[kUnitMemoSlots];

}  // namespace

M3DXVector3 CVectorHelper::Vec3FromCoordinateAndLen(int len, int dx, int dz)
{
    // A whole-unit vector other than zero is at least 1 long.
    if (dx == 0 && dz == 0)
        return M3DXVector3();
    UnitMemo& memo = t_unitMemo[UnitMemoSlot(dx, dz)];
    if (memo.dx != dx || memo.dz != dz) {
        M3DXVector3 unit(dx, 0, dz);
        unit.Normalize();
        memo.dx = dx;
        memo.dz = dz;
        memo.nx = unit.x;
        memo.nz = unit.z;
    }
    const M3DXVector3 n(memo.nx, 0, memo.nz);
    return M3DXVector3((int32_t)((int64_t)len * n.x / 4096), 0, (int32_t)((int64_t)len * n.z / 4096));
}

M3DXVector3 CVectorHelper::Vec3FromVecAndDegree(const M3DXVector3& v, int a)
{
    const int64_t c = FX_CosIdx(a & 0xFFFF) >> 4;
    const int64_t s = FX_SinIdx(a & 0xFFFF) >> 4;
    return M3DXVector3((int32_t)((v.x * c - v.z * s) >> 8), v.y, (int32_t)((v.x * s + v.z * c) >> 8));
}

M3DXVector2 CVectorHelper::VecFromDirAndLen(int len, int d)
{
    if (d < 0 || d > 15)
        return M3DXVector2();
    const M3DXVector3 v = Vec3FromDirAndLen(len, d);
    return M3DXVector2(v.x, v.z);
}

M3DXVector2 CVectorHelper::VecFromDegreeAndLen(int len, int a)
{
    const M3DXVector3 v = Vec3FromDegreeAndLen(len, a);
    return M3DXVector2(v.x, v.z);
}

M3DXVector2 CVectorHelper::VecFromCoordinateAndLen(int len, int dx, int dz)
{
    const int d = Distance(dx, dz);
    if (d == 0)
        return M3DXVector2();
    return M3DXVector2((int32_t)((int64_t)len * dx / d), (int32_t)((int64_t)len * dz / d));
}

M3DXVector3 CVectorHelper::Vec3FromDirAndRectangle(int dir, int a, int b, int c, int d)
{
    // Sectors away from the z axis give the ray's x per unit of z (of 4096).
    static const int kRatio[4] = {0, kTan22_5, 4096, kTan67_5};
    dir &= 15;
    const int xsign = (dir > 0 && dir < 8) ? 1 : (dir > 8 ? -1 : 0);
    const int zsign = (dir > 4 && dir < 12) ? 1 : ((dir < 4 || dir > 12) ? -1 : 0);
    const int xlimit = xsign > 0 ? b : a;
    const int zlimit = zsign > 0 ? d : c;
    if (zsign == 0)
        return M3DXVector3(xsign * xlimit, 0, 0);
    int m = dir % 8;  // sectors from the z axis
    if (m > 4)
        m = 8 - m;
    if (m == 0)
        return M3DXVector3(0, 0, zsign * zlimit);
    const int x = (int)(((int64_t)zlimit * kRatio[m]) >> 12);
    if (x <= xlimit)
        return M3DXVector3(xsign * x, 0, zsign * zlimit);
    const int z = (int)((int64_t)xlimit * 4096 / kRatio[m]);
    return M3DXVector3(xsign * xlimit, 0, zsign * z);
}

int CVectorHelper::Sqrt(int n)
{
    if (n < 0)
        return 0;
    return (int)std::sqrt((double)n);
}

int CVectorHelper::CalculateIntersectXByLine(int x1, int z1, int x2, int z2, int z0)
{
    const int64_t f = (int64_t)(z0 >> 8) - (z2 >> 8);
    const int64_t g = (int64_t)(z0 >> 8) - (z1 >> 8);
    if (f == g)
        return kNoIntersection;
    return (int32_t)(((f * (x1 >> 8) - g * (x2 >> 8)) / (f - g)) * 256);
}

int CVectorHelper::CalculateIntersectYByLine(int x1, int z1, int x2, int z2, int x0)
{
    const int64_t f = (int64_t)(x0 >> 8) - (x2 >> 8);
    const int64_t g = (int64_t)(x0 >> 8) - (x1 >> 8);
    if (f == g)
        return kNoIntersection;
    return (int32_t)(((f * (z1 >> 8) - g * (z2 >> 8)) / (f - g)) * 256);
}

M3DXVector3 CVectorHelper::CalculateShadowPoint(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p)
{
    const M3DXVector3 u = Unit(b - a);
    const M3DXVector3 ap = p - a;
    const int64_t t = VEC_DotProduct(&u, &ap);
    return M3DXVector3(a.x + (int32_t)(t * u.x / 4096), a.y + (int32_t)(t * u.y / 4096), a.z + (int32_t)(t * u.z / 4096));
}

int CVectorHelper::CalculateShadowPointSideInfo(M3DXVector3& a, M3DXVector3& b, const M3DXVector3& p)
{
    const int quick = ShadowPointSideByAngles(a, b, p);
    if (quick != kSideUndecided)
        return quick;
    const M3DXVector3 u = Unit(b - a);
    const M3DXVector3 pa = Unit(a - p);
    const int v = VEC_DotProduct(&pa, &u);
    if (v > 0)
        return -1;
    // Only a point not past a needs the direction to b.
    const M3DXVector3 pb = Unit(b - p);
    const int w = VEC_DotProduct(&pb, &u);
    return w < 0 ? 1 : 0;
}

int CVectorHelper::CalculateShadowPointSideInfo(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p)
{
    M3DXVector3 ca = a, cb = b;
    return CalculateShadowPointSideInfo(ca, cb, p);
}

bool CVectorHelper::IsPointBetweenTwoPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    const M3DXVector3 pa = a - p, pb = b - p;
    return VEC_DotProduct(&pa, &pb) < 1;
}

bool CVectorHelper::IsPointOnLine(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p, int n)
{
    M3DXVector3 u = b - a;
    u.y = 0;
    u.Normalize();
    M3DXVector3 w = p - a;
    w.y = 0;
    return VEC_DotProduct(&u, &w) <= n;
}

bool CVectorHelper::IsBetweenPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b)
{
    const int ab = (b - a).Length();
    return (p - a).Length() <= ab && (p - b).Length() <= ab;
}

bool CVectorHelper::GetIntersectionWithLine(const M3DXVector3& p0, const M3DXVector3& d, const M3DXVector3& n,
                                            const M3DXVector3& q, M3DXVector3* out)
{
    const int dn = VEC_DotProduct(&n, &d);
    if (dn == 0)
        return false;
    const float t = (float)(VEC_DotProduct(&n, &q) - VEC_DotProduct(&n, &p0)) / (float)dn;
    if (out)
        *out = M3DXVector3(p0.x + FxTruncate((float)d.x * t), p0.y + FxTruncate((float)d.y * t),
                           p0.z + FxTruncate((float)d.z * t));
    return true;
}

bool CVectorHelper::GetIntersectionWithLimitedLine(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& n,
                                                   const M3DXVector3& q, M3DXVector3* out)
{
    M3DXVector3 hit;
    if (!GetIntersectionWithLine(a, b - a, n, q, &hit))
        return false;
    if (out)
        *out = hit;
    return IsBetweenPoints(hit, a, b);
}

int CVectorHelper::GetCosineBetweenVectors(const M3DXVector3& u, const M3DXVector3& v)
{
    if ((u.x == 0 && u.y == 0 && u.z == 0) || (v.x == 0 && v.y == 0 && v.z == 0))
        return 4096;
    const M3DXVector3 nu = Unit(u), nv = Unit(v);
    return VEC_DotProduct(&nu, &nv);
}

void CVectorHelper::Swap(M3DXVector3& u, M3DXVector3& v)
{
    const M3DXVector3 t = u;
    u = v;
    v = t;
}

void CVectorHelper::Swap(int& a, int& b)
{
    const int t = a;
    a = b;
    b = t;
}
