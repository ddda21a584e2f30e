/*
 * Times one draw from Tavo::MersenneTwister, whole and ranged, and from RandomFloat, beside
 * std::mt19937, all seeded with 4357. Seeding comes before each timed loop, so it is not measured.
 * The reference keeps the low 31 bits of each standard draw.
 */
#include "framework/util/random.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

void BM_MersenneTwisterNext(benchmark::State& state)
{
    Tavo::MersenneTwister generator(4357);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(BM_MersenneTwisterNext);

void BM_MersenneTwisterNextRange(benchmark::State& state)
{
    Tavo::MersenneTwister generator(4357);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.NextRange(100));
}
BENCHMARK(BM_MersenneTwisterNextRange);

void BM_StdMt19937(benchmark::State& state)
{
    std::mt19937 generator(4357);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator() & 0x7FFFFFFFu);
}
BENCHMARK(BM_StdMt19937);

void BM_RandomFloat(benchmark::State& state)
{
    SeedRandom(4357);
    for (auto _ : state)
        benchmark::DoNotOptimize(RandomFloat(640.0f));
}
BENCHMARK(BM_RandomFloat);

} // namespace
