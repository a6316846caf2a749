// Random numbers of the game, drawn from seedable generators of ours (not
// the C library's rand()), so that a match played again from the same seed
// and inputs draws the same numbers.
//
// Two streams: Random draws for the rules (players, ball, officials, set
// pieces, anything whose result changes what the match logic does);
// PresentationRandom draws for what is only seen and heard (sound and
// commentary variants, crowd, music, kits, replay pictures, weather
// particles, confetti, fireworks). One seed starts both, yet they are
// independent: a comment line, a whistle or a drawn frame more or less
// leaves the rules' numbers, and so the match, as they were.
#pragma once

#include <cstdint>

namespace Math {

// An integer from 0 to n inclusive. A negative n gives 0.
int Random(int n);
// An integer between a and b inclusive, the bounds in either order.
int Random(int a, int b);

// Restarts both generators from seed; the same seed gives the same sequences.
void SeedRandom(uint32_t seed);
// The generator's state, to save and restore a sequence (tests, replays).
uint64_t GetRandomState();
void SetRandomState(uint64_t state);
// The next raw 31-bit value (0 to 0x7FFFFFFF).
uint32_t NextRandom31();

// Test hook: while a source is set, Random(n) (and so Random(a, b)) answers
// source(context, n) reduced to 0..n instead of drawing from the generator,
// and the generator's state is left alone. Tests use it to script the numbers
// a piece of logic receives and to record the bounds it asks for. Pass
// nullptr to go back to the generator.
typedef int (*RandomSource)(void* context, int n);
void SetRandomSource(RandomSource source, void* context);

// The presentation's stream, with the same ranges as Random.
int PresentationRandom(int n);
int PresentationRandom(int a, int b);
uint64_t GetPresentationRandomState();
void SetPresentationRandomState(uint64_t state);

}  // namespace Math
