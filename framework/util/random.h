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
    // constexpr so that gRandom is seeded at compile time, before any other global may draw from it.
    constexpr explicit MersenneTwister(uint32_t seed = 4357) { Seed(seed); }

    // A seed of 0 is taken as 4357.
    constexpr void Seed(uint32_t seed)
    {
        mState[0] = seed == 0 ? 4357u : seed;
        for (int i = 1; i < kStateSize; ++i)
            mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
        mIndex = kStateSize;
    }

    // A value in 0 .. 2147483647.
    uint32_t Next();
    // Next() modulo range. A range of 0 still draws one value, so recordings stay in step, and
    // gives 0.
    uint32_t NextRange(uint32_t range);

private:
    static constexpr int kStateSize = 624;

    void Regenerate();

    uint32_t mState[kStateSize] = {};
    int32_t mIndex = kStateSize;
};

} // namespace Tavo

// The game's one generator; seeded with 4357 before main runs.
extern Tavo::MersenneTwister gRandom;

void SeedRandom(uint32_t seed);
// n / 2147483647 * max for the next value n of gRandom: both 0 and max are reachable.
float RandomFloat(float max);
