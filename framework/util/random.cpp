#include "framework/util/random.h"

constinit Tavo::MersenneTwister gRandom(4357);

namespace Tavo
{

void MersenneTwister::Regenerate()
{
    // In place and in increasing order: the last words read the already updated first ones.
    for (int i = 0; i < kStateSize; ++i)
    {
        const uint32_t y = (mState[i] & 0x80000000u) | (mState[(i + 1) % kStateSize] & 0x7FFFFFFFu);
        mState[i] = mState[(i + 397) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    mIndex = 0;
}

uint32_t MersenneTwister::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & 0x7FFFFFFFu;
}

uint32_t MersenneTwister::NextRange(uint32_t range)
{
    const uint32_t value = Next();
    return range == 0 ? 0 : value % range;
}

} // namespace Tavo

void SeedRandom(uint32_t seed)
{
    gRandom.Seed(seed);
}

float RandomFloat(float max)
{
    const double fraction = static_cast<double>(gRandom.Next()) / 2147483647.0;
    return static_cast<float>(fraction * static_cast<double>(max));
}
