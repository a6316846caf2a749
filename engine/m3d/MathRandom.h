// Random numbers of the game, drawn from one seedable generator of ours
// (not the C library's rand()), so that a match played again from the same
// seed and inputs draws the same numbers.
#pragma once

#include <cstdint>

namespace Math {

// An integer from 0 to n inclusive. A negative n gives 0.
int Random(int n);
// An integer between a and b inclusive, the bounds in either order.
int Random(int a, int b);

// Restarts the generator from seed; the same seed gives the same sequence.
void SeedRandom(uint32_t seed);
// The generator's state, to save and restore a sequence (tests, replays).
uint64_t GetRandomState();
void SetRandomState(uint64_t state);
// The next raw 31-bit value (0 to 0x7FFFFFFF).
uint32_t NextRandom31();

}  // namespace Math
