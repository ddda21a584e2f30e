#pragma once

// Board benchmarks that time each update alone: the iterations of a run are its updates, each timed
// by itself with the allocations it makes, and the run reports the p50 and p99 of the update times
// against the 10 ms of one update. Included by one source per benchmark program (it brings the
// allocation counter).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "bench/allocation_counter.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"

inline constexpr double kUpdateBudgetMs = 10.0;

struct UpdateTimes
{
    std::vector<double> ms;
    int64_t allocations = 0;
};

// Each iteration: step (tick) timed, then after (tick) outside the time; ticks count from 0.
template <typename Step, typename After>
UpdateTimes TimeEachUpdate(benchmark::State& state, int64_t updates, Step step, After after)
{
    UpdateTimes times;
    times.ms.reserve(size_t(updates));
    int64_t tick = 0;
    for (auto _ : state)
    {
        const int64_t before = gAllocations.load();
        const auto start = std::chrono::steady_clock::now();
        step(tick);
        const auto end = std::chrono::steady_clock::now();
        times.allocations += gAllocations.load() - before;
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        times.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        after(tick);
        ++tick;
    }
    return times;
}

// The p50 and p99 of the updates, against the 10 ms of one update and, when given, against the
// share of it the measured work may take; the allocations an update makes.
inline void ReportUpdateTimes(benchmark::State& state, UpdateTimes& times, double shareMs = 0.0)
{
    std::vector<double>& ms = times.ms;
    std::sort(ms.begin(), ms.end());
    const double p50 = ms.empty() ? 0.0 : ms[ms.size() / 2];
    const double p99 = ms.empty() ? 0.0 : ms[ms.size() * 99 / 100];
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["p50_of_10ms"] = p50 / kUpdateBudgetMs;
    state.counters["p99_of_10ms"] = p99 / kUpdateBudgetMs;
    if (shareMs > 0.0)
    {
        state.counters[fmt::format("p50_of_{}ms", shareMs)] = p50 / shareMs;
        state.counters[fmt::format("p99_of_{}ms", shareMs)] = p99 / shareMs;
    }
    state.counters["allocations_per_update"] = ms.empty() ? 0.0 : double(times.allocations) / double(ms.size());
}

// The reference work of an update on a board: the animations alone, without the board's rules:
// every body of a zombie or plant advanced, then the effect system's own update.
inline void UpdateAnimationsOnly(Board& board, EffectSystem& effects)
{
    effects.ProcessDeletes();
    for (Zombie& zombie : board.mZombies)
    {
        if (Reanimation* body = zombie.BodyReanim())
            body->Update();
    }
    for (Plant& plant : board.mPlants)
    {
        if (Reanimation* body = plant.BodyReanim())
            body->Update();
    }
    effects.Update();
}
