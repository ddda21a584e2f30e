#pragma once

#include <cstdint>

namespace Tavo
{

// MT19937 with 31-bit output (the standard output with its top bit dropped). Recordings store the
// seed and replay the game from it, so the sequence must never change and every draw, whatever
// its form, consumes exactly one value.
class MersenneTwister
{
public:
    explicit MersenneTwister(uint32_t seed = 4357) { Seed(seed); }

    // A seed of 0 is taken as 4357.
    void Seed(uint32_t seed);
    // A value in 0 .. 2147483647.
    uint32_t Next();
    // Next() modulo range. A range of 0 still draws one value, so recordings stay in step, and
    // gives 0.
    uint32_t NextRange(uint32_t range);

private:
    static constexpr int kStateSize = 624;

    void Regenerate();

    uint32_t mState[kStateSize];
    int32_t mIndex = kStateSize;
};

} // namespace Tavo

// The game's one generator; seeded with 4357 before main runs.
extern Tavo::MersenneTwister gRandom;

void SeedRandom(uint32_t seed);
// n / 2147483647 * max for the next value n of gRandom: both 0 and max are reachable.
float RandomFloat(float max);
