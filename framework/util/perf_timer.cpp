/*
 * Measures elapsed milliseconds with SDL's performance counter. Starting records a tick, and
 * GetDuration refreshes the stored duration only while the timer runs.
 */
#include "framework/util/perf_timer.h"

#include <SDL3/SDL_timer.h>

namespace Tavo
{

void PerfTimer::Start()
{
    mRunning = true;
    mStart = static_cast<int64_t>(SDL_GetPerformanceCounter());
}

void PerfTimer::StartWithElapsed(double elapsedMs)
{
    // Beyond about eleven days the tick arithmetic below and in GetDuration would overflow.
    constexpr double kMaxElapsedMs = 1e9;
    // Negative values and NaN fail the first comparison and become 0.
    const double clamped = elapsedMs > 0 ? (elapsedMs < kMaxElapsedMs ? elapsedMs : kMaxElapsedMs) : 0;
    const uint64_t elapsedTicks =
        static_cast<uint64_t>(static_cast<int64_t>(clamped)) * SDL_GetPerformanceFrequency() / 1000u;
    mRunning = true;
    // Backdating the start counts the time as already passed: 1500 ms at 1000000 ticks per second
    // moves it back 1500000 ticks.
    mStart = static_cast<int64_t>(SDL_GetPerformanceCounter() - elapsedTicks);
}

void PerfTimer::Stop()
{
    // Must come before mRunning is cleared, or the final reading would not be stored.
    GetDuration();
    mRunning = false;
}

double PerfTimer::GetDuration()
{
    if (mRunning)
    {
        const int64_t now = static_cast<int64_t>(SDL_GetPerformanceCounter());
        const int64_t scaled = (now - mStart) * 1000;
        mDuration = static_cast<double>(scaled) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    return mDuration;
}

} // namespace Tavo
