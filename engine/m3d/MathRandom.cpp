#include "engine/m3d/MathRandom.h"

namespace Math {

namespace {

// splitmix64: a full-period 64-bit generator whose output passes the usual
// statistical batteries; small, fast, and the same on every platform.
uint64_t g_state = 0x853C49E6748FEA9BULL;

uint64_t Next64()
{
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

RandomSource g_source = nullptr;
void* g_sourceContext = nullptr;

}  // namespace

void SetRandomSource(RandomSource source, void* context)
{
    g_source = source;
    g_sourceContext = context;
}

void SeedRandom(uint32_t seed) { g_state = 0x853C49E6748FEA9BULL ^ ((uint64_t)seed * 0x9E3779B97F4A7C15ULL); }
uint64_t GetRandomState() { return g_state; }
void SetRandomState(uint64_t state) { g_state = state; }
uint32_t NextRandom31() { return (uint32_t)(Next64() >> 33); }

int Random(int n) {
    // A negative bound is outside the contract; answer 0 instead of a
    // negative remainder or a division by zero. The 64-bit remainder keeps
    // n == INT32_MAX well defined.
    if (n < 0) return 0;
    if (g_source) {
        int64_t v = (int64_t)g_source(g_sourceContext, n) % ((int64_t)n + 1);
        return (int)(v < 0 ? v + (int64_t)n + 1 : v);
    }
    return (int)((int64_t)NextRandom31() % ((int64_t)n + 1));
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
