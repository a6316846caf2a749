#include "engine/m3d/MathRandom.h"

#include <cstdint>
#include <cstdlib>

namespace Math {

int Random(int n) {
    // A negative bound is outside the contract; answer 0 instead of a
    // negative remainder or a division by zero. The 64-bit remainder keeps
    // n == INT32_MAX well defined.
    if (n < 0) return 0;
    return (int)((int64_t)rand() % ((int64_t)n + 1));
}

int Random(int a, int b) {
    if (a == b) return a;
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    // hi - lo can exceed INT32_MAX only for bounds far beyond any caller's;
    // the wrapped negative span then draws 0 and gives lo.
    int span = (int)((uint32_t)hi - (uint32_t)lo);
    return lo + Random(span);
}

}  // namespace Math
