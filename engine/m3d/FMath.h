// Integer math object of the 2D canvas: quarter-wave sine table (4096 steps
// per turn, scaled by 4096), point rotation, floor division, division by a
// reciprocal table, and a 48-bit linear congruential generator.
#pragma once

#include <cstdint>

class CFMath {
public:
    struct Point2D {
        int32_t x;
        int32_t y;
    };

    CFMath();
    virtual ~CFMath();

    // floor(4096 * sin(2 pi i / 4096)) for i = 0..1024.
    static const uint16_t m_sinTable[1025];

    // Sine of a (4096 steps per turn), -4096..4096.
    static int Sin(int a);
    // out = p rotated about center by angle; out may alias p or center.
    static void Rotate(Point2D& out, const Point2D& p, const Point2D& center, int angle);
    // Floor division for b > 0: q = floor(a / b), r = a - q * b. Returns q.
    static int FloorDivMod(int a, int b, int& q, int& r);
    // a / b truncated toward zero via the reciprocal table; b from 1 to 4096.
    int FastDiv(int a, int b) const;

    void SetRandomSeed(uint64_t seed);
    // Next value of 1 to 32 random bits.
    int NextRandom(int bits);

private:
    uint32_t m_reciprocal[4097];
    uint64_t m_randomState;
};
