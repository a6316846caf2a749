// Integer points for checking angle functions over the whole turn: points on
// rays half a step apart at lengths from 2^16 to 2^30 (which come within a
// hair of every step edge), every small point, random points with components
// from 1 to 2^31, and the extreme values.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace angle_samples {

struct Point {
    int a;  // first argument (the sine side)
    int b;  // second argument (the cosine side)
};

inline std::vector<Point> Make() {
    std::vector<Point> pts;
    // Both turns in use: the exact one and the single-precision one.
    const double turns[] = {6.283185307179586, 6.2831854820251465};
    const double radii[] = {65553.0, 16777216.0, 1073741824.0};
    for (double turn : turns) {
        for (int q = 0; q < 65536 * 2; ++q) {
            const double t = q * turn / (65536.0 * 2.0);
            for (double r : radii) pts.push_back({(int)std::lround(r * std::sin(t)), (int)std::lround(r * std::cos(t))});
        }
    }
    for (int a = -40; a <= 40; ++a)
        for (int b = -40; b <= 40; ++b) pts.push_back({a, b});
    std::mt19937 rng(20111);
    for (int i = 0; i < 50000; ++i) {
        int c[2];
        for (int& v : c) {
            const int bits = (int)(rng() % 31);
            const int64_t m = (int64_t)(rng() & ((1u << bits) - 1u)) | ((int64_t)1 << bits);
            v = (int)((rng() & 1) ? -m : m);
        }
        pts.push_back({c[0], c[1]});
    }
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    for (int a : extremes)
        for (int b : extremes) pts.push_back({a, b});
    return pts;
}

}  // namespace angle_samples
