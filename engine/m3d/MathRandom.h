// Random numbers of the game, drawn from the C library's rand(). Nothing
// seeds the generator, so the same order of calls gives the same sequence
// on every run.
#pragma once

namespace Math {

// rand() % (n + 1): 0 to n inclusive. A negative n gives 0.
int Random(int n);
// An integer between a and b inclusive, the bounds in either order.
int Random(int a, int b);

}  // namespace Math
