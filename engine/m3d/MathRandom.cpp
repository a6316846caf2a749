#include "engine/m3d/MathRandom.h"

namespace Math {

namespace {

// splitmix64: a full-period 64-bit generator whose output passes the usual
// statistical batteries; small, fast, and the same on every platform.
uint64_t g_state = 0x853C49E6748FEA9BULL;
// The presentation's stream: the same generator on a state of its own,
// started from the seed through other constants, which puts it at a point
// of the 2^64-long cycle unrelated to the rules' (no match draws enough
// numbers for the two to meet).
uint64_t g_presentationState = 0x6A09E667F3BCC909ULL;

uint64_t Next64(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 0 to n inclusive from state. A negative bound is outside the contract;
// answer 0 instead of a negative remainder or a division by zero. The 64-bit
// remainder keeps n == INT32_MAX well defined.
int Draw(uint64_t& state, int n)
{
    if (n < 0) return 0;
    return (int)((int64_t)(uint32_t)(Next64(state) >> 33) % ((int64_t)n + 1));
}

// a to b inclusive, the bounds in either order. hi - lo can exceed INT32_MAX
// only for bounds far beyond any caller's; the wrapped negative span then
// draws 0 and gives lo.
int Draw(uint64_t& state, int a, int b)
{
    if (a == b) return a;
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    int span = (int)((uint32_t)hi - (uint32_t)lo);
    return lo + Draw(state, span);
}

RandomSource g_source = nullptr;
void* g_sourceContext = nullptr;

// The rules' draw: the test source when one is set, else the generator.
int RulesDraw(int n)
{
    if (n < 0) return 0;
    if (g_source) {
        int64_t v = (int64_t)g_source(g_sourceContext, n) % ((int64_t)n + 1);
        return (int)(v < 0 ? v + (int64_t)n + 1 : v);
    }
    return Draw(g_state, n);
}

}  // namespace

void SetRandomSource(RandomSource source, void* context)
{
    g_source = source;
    g_sourceContext = context;
}

void SeedRandom(uint32_t seed)
{
    g_state = 0x853C49E6748FEA9BULL ^ ((uint64_t)seed * 0x9E3779B97F4A7C15ULL);
    g_presentationState = 0x6A09E667F3BCC909ULL ^ ((uint64_t)seed * 0xD1B54A32D192ED03ULL);
}
uint64_t GetRandomState() { return g_state; }
void SetRandomState(uint64_t state) { g_state = state; }
uint32_t NextRandom31() { return (uint32_t)(Next64(g_state) >> 33); }

int Random(int n) { return RulesDraw(n); }
int Random(int a, int b)
{
    if (!g_source)
        return Draw(g_state, a, b);
    if (a == b) return a;
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    return lo + RulesDraw((int)((uint32_t)hi - (uint32_t)lo));
}

int PresentationRandom(int n) { return Draw(g_presentationState, n); }
int PresentationRandom(int a, int b) { return Draw(g_presentationState, a, b); }
uint64_t GetPresentationRandomState() { return g_presentationState; }
void SetPresentationRandomState(uint64_t state) { g_presentationState = state; }

}  // namespace Math
