/*
 * Checks the function that turns a time in seconds since 1970 into a day number, with 1 January
 * 2000 as day 1. Which day a moment falls on depends on the process time zone or, while a
 * recording is made or played, on the offset held by the application object. Each case therefore
 * sets up the zone first, then the application, and only then asks for the number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "framework/app/tavo_app_base.h"
#include "game/services/day_number.h"
#include "tests/support/temp_folder.h"

namespace
{

// Sets the process time zone for the guard's lifetime and puts the earlier one back.
class ScopedTimeZone
{
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer from
    // getenv. The tzset call makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            mPrevious = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // can mean different zones.
    ~ScopedTimeZone()
    {
        if (mPrevious)
            setenv("TZ", mPrevious->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly over a newer guard.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> mPrevious;
};

// Lengths and moments are in seconds; the dates below are midnight UTC.
constexpr int64_t kDay = 86400;
constexpr int64_t kJan2000 = 946684800;
constexpr int64_t kJan2001 = 978307200;
constexpr int64_t kJan2005 = 1104537600;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct DayCase
{
    const char* name;
    // POSIX form, where the number is what must be added to local time to reach UTC: "EST5" is
    // five hours behind and "CET-1" one hour ahead.
    const char* zone;
    // None, recording or playing back.
    char demo;
    // Seconds added to the time while recording or playing back.
    int32_t offset;
    int64_t time;
    int expected;
};

TEST(DayNumber, CountsDaysSince2000InTheDayTheRunSees)
{
    // One hour into 2000 in UTC is 20:00 on 31 December under "EST5", hence 0. Half an hour before
    // 2000 is 00:30 on 1 January under "CET-1", hence 1. With a recorded offset, 50 - 100 is
    // negative and is counted as time 0, the same day as 1 January 1970. Day 0 is both 31 December
    // 1999 and the answer to a failed conversion.
    const DayCase cases[] = {
        {"1 January 2000", "UTC0", ' ', 0, kJan2000, 1},
        {"its last second", "UTC0", ' ', 0, kJan2000 + kDay - 1, 1},
        {"2 January 2000", "UTC0", ' ', 0, kJan2000 + kDay, 2},
        {"1 January 2001 after a leap year", "UTC0", ' ', 0, kJan2001, 366},
        {"1 January 2005", "UTC0", ' ', 0, kJan2005, 1827},
        {"31 December 1999", "UTC0", ' ', 0, kJan2000 - 1, 0},
        {"1 January 1970", "UTC0", ' ', 0, 0, -10956},
        {"before 1970", "UTC0", ' ', 0, -5, -10958},
        {"local time five hours behind", "EST5", ' ', 0, kJan2000 + 3600, 0},
        {"local time an hour ahead", "CET-1", ' ', 0, kJan2000 - 1800, 1},
        // While a recording runs the local zone is not asked: the recorded offset shifts UTC.
        {"recording ignores the zone", "EST5", 'r', 0, kJan2000 + 3600, 1},
        {"recorded offset behind", "UTC0", 'r', -7200, kJan2000 + 3600, 0},
        {"recorded offset ahead", "UTC0", 'p', 3600, kJan2000 - 1800, 1},
        {"playback of 2005", "EST5", 'p', 0, kJan2005, 1827},
        {"negative sum is time 0", "UTC0", 'p', -100, 50, -10956},
        {"negative time is time 0", "UTC0", 'r', 0, -5, -10956},
        // Conversions that fail.
        {"year beyond the broken-down range", "UTC0", ' ', 0, kMax, 0},
        {"offset overflows the time", "UTC0", 'r', 1, kMax, 0},
        {"recorded year beyond the range", "UTC0", 'p', 0, kMax - 10, 0},
    };
    for (const DayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTimeZone zone(c.zone);
        // A recording application writes its recording when it goes: into the test's own folder.
        const TestSupport::TempFolder demos;
        Tavo::TavoAppBase app;
        // The folder is declared before the application, so it still exists when the application
        // is destroyed.
        app.demoFolder = demos.Path();
        app.demoRecording = c.demo == 'r';
        app.demoPlaying = c.demo == 'p';
        app.demoTimeOffset = c.offset;
        EXPECT_EQ(GetDayNumber(c.time), c.expected);
    }
}

TEST(DayNumber, WithoutAnApplicationUsesLocalTime)
{
    // An application left over from elsewhere would change which rule applies, so its absence is a
    // precondition.
    ASSERT_EQ(gTavoAppBase, nullptr);
    ScopedTimeZone zone("EST5");
    EXPECT_EQ(GetDayNumber(kJan2000 + 3600), 0);
    // Six hours into the UTC day is 01:00 local time, already 1 January; the line above is still
    // at 20:00 the evening before.
    EXPECT_EQ(GetDayNumber(kJan2000 + 6 * 3600), 1);
}

TEST(DayNumber, YearsPastTheDayRangeGiveDayZero)
{
    ScopedTimeZone zone("UTC0");
    // About year 5,900,000: the broken-down time exists but the day count is beyond an int.
    const int64_t farFuture = int64_t(5'900'000 - 1970) * 365 * kDay;
    // The time is 5,898,030 * 365 = 2,152,780,950 days after 1970, and taking off the 10,957 days
    // up to 2000 still leaves more than the int limit of 2,147,483,647.
    EXPECT_EQ(GetDayNumber(farFuture), 0);
    // Year 100,000 still counts.
    const int64_t year100k = int64_t(100'000 - 1970) * 36524 * kDay / 100;
    // 98,030 years of 365.24 days are about 35,804,000 days after 1970, or some 35,793,000 after
    // 2000, just above the bound.
    EXPECT_GT(GetDayNumber(year100k), 35'000'000);
}

} // namespace
