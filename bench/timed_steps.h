#pragma once

// Benchmarks that time one step of a scene at a time: each iteration's step timed alone, the
// scene's untimed upkeep after it, and the percentiles of the steps against a time budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Runs the iterations: `step` (given the iteration's number) timed alone, then `upkeep` untimed.
// `counter` is read before and after each step (an allocation count, say) and the sum of its
// differences is added to `counted`. Gives each step's milliseconds.
template <typename Step, typename Upkeep, typename Counter>
std::vector<double> TimeEachStep(benchmark::State& state, Step step, Upkeep upkeep, Counter counter,
                                 int64_t& counted)
{
    std::vector<double> stepMs;
    stepMs.reserve(size_t(state.max_iterations));
    int64_t tick = 0;
    for (auto _ : state)
    {
        const int64_t before = counter();
        const auto start = std::chrono::steady_clock::now();
        step(tick);
        const auto end = std::chrono::steady_clock::now();
        counted += counter() - before;
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        stepMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        upkeep();
        ++tick;
    }
    return stepMs;
}

// The steps' p50 and p99 in milliseconds and as shares of each budget (counters "p50_of_<name>").
inline void ReportPercentiles(benchmark::State& state, std::vector<double> stepMs,
                              const std::vector<std::pair<std::string, double>>& budgetsMs)
{
    std::sort(stepMs.begin(), stepMs.end());
    const double p50 = stepMs.empty() ? 0.0 : stepMs[stepMs.size() / 2];
    const double p99 = stepMs.empty() ? 0.0 : stepMs[stepMs.size() * 99 / 100];
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    for (const auto& [name, budget] : budgetsMs)
    {
        state.counters["p50_of_" + name] = p50 / budget;
        state.counters["p99_of_" + name] = p99 / budget;
    }
}
