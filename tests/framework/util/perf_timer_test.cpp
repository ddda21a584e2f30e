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

    for (double odd : {-5.0, 1e300})
    {
        timer.StartWithElapsed(odd);
        EXPECT_GE(timer.GetDuration(), 0.0);
    }
}

} // namespace
