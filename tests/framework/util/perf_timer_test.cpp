#include "framework/util/perf_timer.h"

#include <gtest/gtest.h>

namespace
{

TEST(PerfTimer, StoppedTimerKeepsItsDurationAndResumeCountsElapsed)
{
    Tavo::PerfTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetDuration(), 0.0);

    timer.StartWithElapsed(1500.9);
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop();
    const double stopped = timer.GetDuration();
    EXPECT_GE(stopped, 1500.0);
    EXPECT_EQ(timer.GetDuration(), stopped);

    timer.Start();
    EXPECT_GE(timer.GetDuration(), 0.0);
    EXPECT_LT(timer.GetDuration(), 1500.0);

    // A negative start counts from zero; a huge one is held at a billion milliseconds instead of
    // overflowing the tick arithmetic. The upper bounds leave the same slack as above for the time
    // that really passes between two calls.
    struct Case
    {
        double elapsed;
        double expectedAtLeast;
    };
    for (const Case c : {Case{-5.0, 0.0}, Case{1e300, 1e9}})
    {
        SCOPED_TRACE(c.elapsed);
        timer.StartWithElapsed(c.elapsed);
        const double duration = timer.GetDuration();
        EXPECT_GE(duration, c.expectedAtLeast);
        EXPECT_LT(duration, c.expectedAtLeast + 1500.0);
    }
}

} // namespace
