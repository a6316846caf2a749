// Directions, angles and ground-plane vectors in the match's integer units.
// Two angle systems are used side by side: 16-way directions (0 toward -z,
// 4 toward +x, 8 toward +z, 12 toward -x) and 16-bit angles (65,536 per
// turn, same orientation; direction d is angle d * 4096). Unit vectors have
// length 4096. Every function is static and allocates nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/M3DXVector.h"

class CVectorHelper {
public:
    enum {
        kSin22_5 = 1567,   // sin 22.5 degrees, of 4096
        kSin45 = 2896,     // sin 45 degrees
        kCos22_5 = 3784,   // cos 22.5 degrees
        kTan11_25 = 816,   // sector thresholds: tangents of 11.25 ...
        kTan33_75 = 2738,  // ... 33.75 ...
        kTan56_25 = 6130,  // ... 56.25 ...
        kTan78_75 = 20592, // ... and 78.75 degrees
        kTan22_5 = 1696,   // rectangle exit factors: tangents of 22.5 ...
        kTan67_5 = 9888,   // ... and 67.5 degrees
        kNoIntersection = 0x7FFFFFFF,
    };

    // b - a wrapped into -7..8.
    static int DirDiff(int a, int b)
    {
        int d = b - a;
        if (d > 8)
            d -= 16;
        else if (d < -7)
            d += 16;
        return d;
    }
    // 1 when |DirDiff(a, b)| <= limit.
    static bool DirDiffAbsIn(int limit, int a, int b) { return std::abs(DirDiff(a, b)) <= limit; }
    // 1 when p lies in the x/z rectangle spanned by a and b.
    static bool DirDiffAbsIn(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b);
    // b - a wrapped into -32768..32768.
    static int DegreeDiff(int a, int b)
    {
        int d = b - a;
        if (d > 32768)
            d -= 65536;
        else if (d < -32768)
            d += 65536;
        return d;
    }
    static bool DegreeDiffAbsIn(int limit, int a, int b) { return std::abs(DegreeDiff(a, b)) <= limit; }
    static int DegreeFromDir(int d) { return (int)((unsigned)d << 12); }
    // The nearest direction of a 16-bit angle.
    static int DirFromDegree(int a) { return ((a + 2048) >> 12) & 15; }
    // The direction sector of the ground vector (dx, dz); 0 for (0, 0).
    static int DirFromCoordinate(int dx, int dz);
    // The 16-bit angle of the ground vector (dx, dz); 0 for (0, 0).
    static int DegreeFromCoordinate(int dx, int dz);
    // The same angle taken through the arctangent (the slow way).
    static int DegreeFromCoordinateByAtan(int dx, int dz);
    // Whether x lies on the arc from a to b: upward (increasing values) or,
    // without it, the shorter arc. The ends count.
    static bool DirBetween(int x, int a, int b, bool upward);
    static bool DegreeBetween(int x, int a, int b, bool upward);
    // 1 when x1 or x2 lies on the arc.
    static bool DegreeBetween(int x1, int x2, int a, int b, bool upward);
    // value clamped into the arc centre - range .. centre + range.
    static int LimitDegree(int centre, int range, int value);
    // The middle of the shorter arc between two angles.
    static int MidDegree(int a, int b);
    // Reflection of a direction on a normal direction.
    static int ReflectFromDirAndNormal(int d, int n);

    // Ground vectors of length len.
    static M3DXVector3 Vec3FromDirAndLen(int len, int d);
    static M3DXVector3 Vec3FromDegreeAndLen(int len, int a);
    static M3DXVector3 Vec3FromCoordinateAndLen(int len, int dx, int dz);
    // v turned by angle a about the vertical axis.
    static M3DXVector3 Vec3FromVecAndDegree(const M3DXVector3& v, int a);
    // Two-component forms (x, z).
    static M3DXVector2 VecFromDirAndLen(int len, int d);
    static M3DXVector2 VecFromDegreeAndLen(int len, int a);
    static M3DXVector2 VecFromCoordinateAndLen(int len, int dx, int dz);
    // Where a ray from the origin in direction d leaves the rectangle
    // -a <= x <= b, -c <= z <= d.
    static M3DXVector3 Vec3FromDirAndRectangle(int dir, int a, int b, int c, int d);

    // Length of the ground vector (dx, dz).
    // The length of (dx, 0, dz) exactly as M3DXVector3::Length takes it (the
    // sum 0 + x*x + z*z in single precision, its root truncated with
    // saturation), without the two calls.
    static int Distance(int dx, int dz)
    {
        const float x = (float)dx, z = (float)dz;
        const float len = std::sqrt(x * x + z * z);
        return len >= 2147483648.0f ? INT32_MAX : (int)len;
    }
    // Square root in double precision, truncated; 0 for a negative n.
    static int Sqrt(int n);

    // x where the line through (x1, z1) and (x2, z2) meets z = z0
    // (kNoIntersection when parallel); computed in units of 256.
    static int CalculateIntersectXByLine(int x1, int z1, int x2, int z2, int z0);
    // z where the same line meets x = x0.
    static int CalculateIntersectYByLine(int x1, int z1, int x2, int z2, int x0);
    // The projection of p on the line a-b.
    static M3DXVector3 CalculateShadowPoint(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p);
    // Where the projection of p falls: -1 before a, 0 on the segment, 1 beyond b.
    static int CalculateShadowPointSideInfo(M3DXVector3& a, M3DXVector3& b, const M3DXVector3& p);
    // The same answer where the angles at a and b decide it without the
    // unit vectors (the first steps of CalculateShadowPointSideInfo, cheap
    // enough for a walk along a path); kSideUndecided where they do not.
    enum { kSideUndecided = 2 };
    static int ShadowPointSideByAngles(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p)
    {
        // A product of the unit vectors of at least one whole unit is
        // positive, and one of at most minus one is negative.
        const M3DXVector3 ab = b - a;
        const int first = ClearDotSign(a - p, ab);
        if (first > 0)
            return -1;
        if (first < 0) {
            const int second = ClearDotSign(b - p, ab);
            if (second != 0)
                return second < 0 ? 1 : 0;
        }
        return kSideUndecided;
    }
    // The sign the dot product of the unit vectors along d and e (each
    // scaled to 4096 and truncated, the product truncated to whole units)
    // takes when the angle between d and e decides it: 1 when its cosine is
    // above 1/100, -1 when below -1/100, 0 near a right angle or for a zero
    // vector. The truncations and roundings move the product by less than
    // 15,000 of the 4096^2 a cosine of 1 gives, far below the 167,772 a
    // cosine of 1/100 gives.
    static int ClearDotSign(const M3DXVector3& d, const M3DXVector3& e)
    {
        const double dd = (double)d.x * d.x + (double)d.y * d.y + (double)d.z * d.z;
        const double ee = (double)e.x * e.x + (double)e.y * e.y + (double)e.z * e.z;
        const double de = (double)d.x * e.x + (double)d.y * e.y + (double)d.z * e.z;
        if (dd == 0.0 || ee == 0.0 || de * de <= 1e-4 * dd * ee)
            return 0;
        return de > 0.0 ? 1 : -1;
    }
    static int CalculateShadowPointSideInfo(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p);
    static bool IsPointBetweenTwoPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b);
    // The component of p - a along the ground direction a -> b is at most n.
    static bool IsPointOnLine(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& p, int n);
    // p is no farther from a and from b than b is from a.
    static bool IsBetweenPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b);
    // Intersection of the line p0 + t d with the plane through q with normal n.
    static bool GetIntersectionWithLine(const M3DXVector3& p0, const M3DXVector3& d, const M3DXVector3& n,
                                        const M3DXVector3& q, M3DXVector3* out);
    // The same for the segment a-b.
    static bool GetIntersectionWithLimitedLine(const M3DXVector3& a, const M3DXVector3& b, const M3DXVector3& n,
                                               const M3DXVector3& q, M3DXVector3* out);
    // Dot product of the two normalised vectors; 4096 when either is zero.
    static int GetCosineBetweenVectors(const M3DXVector3& u, const M3DXVector3& v);

    static void Swap(M3DXVector3& u, M3DXVector3& v);
    static void Swap(int& a, int& b);
};
