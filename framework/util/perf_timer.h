#pragma once

#include <cstdint>

namespace Tavo
{

// A stopwatch on the performance counter, in milliseconds.
class PerfTimer
{
public:
    void Start();
    // Continues as if elapsedMs milliseconds had already passed (whole milliseconds count).
    void StartWithElapsed(double elapsedMs);
    // Freezes the duration at the time of the call.
    void Stop();
    // While running, the time since the start (also stored); otherwise the stored duration.
    double GetDuration();
    bool IsRunning() const { return mRunning; }

private:
    int64_t mStart = 0;
    double mDuration = 0;
    bool mRunning = false;
};

} // namespace Tavo
