/*
 * Checks a random number generator against fixed draws, against std::mt19937 and against itself
 * after reseeding. Most tests use a local MersenneTwister, so they share nothing. SeedRandom and
 * RandomFloat work on the global gRandom, so the tests that call them create a ScopedRandomState
 * first and seed before they draw.
 */
#include "framework/util/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/scoped_state.h"

using Tavo::MersenneTwister;

namespace
{

TEST(Random, KnownSequences)
{
    struct Case
    {
        uint32_t seed;
        std::vector<uint32_t> first;
    };
    // Seeds 0 and 4357 must give the same draws, so zero acts as a second name for 4357 and not as
    // a state of its own.
    const Case cases[] = {
        {4357, {2146374468, 699692587, 1213834231}},
        {0, {2146374468, 699692587, 1213834231}},
        {5489, {1351727964}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        MersenneTwister generator;
        generator.Seed(c.seed);
        for (uint32_t expected : c.first)
            EXPECT_EQ(generator.Next(), expected);
    }
}

TEST(Random, MatchesStandardGeneratorWithTopBitDropped)
{
    for (uint32_t seed : {1u, 4357u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(seed);
        MersenneTwister generator(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 1000000; ++i)
        {
            // The standard generator gives 32 bits and this one 31, so 0xFFFFFFFF from the
            // reference is expected here as 0x7FFFFFFF.
            const uint32_t expected = static_cast<uint32_t>(reference()) & 0x7FFFFFFFu;
            const uint32_t actual = generator.Next();
            // Stops at the first difference, since two sequences out of step would otherwise
            // report up to a million failures.
            if (actual != expected)
            {
                ADD_FAILURE() << "draw " << i << ": " << actual << " != " << expected;
                break;
            }
        }
    }
}

TEST(Random, EveryDrawFormConsumesExactlyOneValue)
{
    MersenneTwister reference(99);
    const uint32_t first = reference.Next();
    const uint32_t second = reference.Next();
    for (uint32_t range : {0u, 1u, 7u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(range);
        MersenneTwister generator(99);
        const uint32_t drawn = generator.NextRange(range);
        // A range of 0 gives 0 without a division by zero, yet it still uses up a draw, which the
        // next line proves.
        EXPECT_EQ(drawn, range == 0 ? 0u : first % range);
        EXPECT_EQ(generator.Next(), second);
    }
    TestSupport::ScopedRandomState restoreGlobal;
    SeedRandom(99);
    RandomFloat(1.0f);
    EXPECT_EQ(gRandom.Next(), second);
}

TEST(Random, ReseedingRestartsTheSequence)
{
    MersenneTwister generator(12);
    const uint32_t first = generator.Next();
    // The generator's state holds 624 words, so 700 draws force it to be refilled before the
    // reseed.
    for (int i = 0; i < 700; ++i)
        generator.Next();
    generator.Seed(12);
    EXPECT_EQ(generator.Next(), first);
}

// The formula is checked on a known first draw.
TEST(Random, RandomFloatScalesTheNextValue)
{
    TestSupport::ScopedRandomState restoreGlobal;
    for (float max : {0.0f, 1.0f, 640.0f, -3.5f})
    {
        SCOPED_TRACE(max);
        SeedRandom(4357);
        const float value = RandomFloat(max);
        // The product is worked out in double and narrowed once, which makes an exact comparison
        // possible. For 640 it is about 639.67.
        const float expected = static_cast<float>(2146374468.0 / 2147483647.0 * static_cast<double>(max));
        EXPECT_EQ(value, expected);
        // A negative limit mirrors the range: -3.5 gives about -3.498, between the limit and zero.
        if (max >= 0)
        {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, max);
        }
        else
        {
            EXPECT_LE(value, 0.0f);
            EXPECT_GE(value, max);
        }
    }
}

} // namespace
