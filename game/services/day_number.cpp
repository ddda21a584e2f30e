#include "game/services/day_number.h"

#include <climits>
#include <ctime>

#include "framework/app/tavo_app_base.h"

namespace
{
// The broken-down time that the day is counted in; false when it does not convert.
bool BreakDown(int64_t time, std::tm& broken)
{
    const Tavo::TavoAppBase* app = gTavoAppBase;
    if (app != nullptr && (app->demoRecording || app->demoPlaying))
    {
        int64_t shifted = 0;
        if (__builtin_add_overflow(time, int64_t(app->demoTimeOffset), &shifted))
            return false;
        const std::time_t recorded = shifted < 0 ? 0 : static_cast<std::time_t>(shifted);
        return gmtime_r(&recorded, &broken) != nullptr;
    }
    const std::time_t local = static_cast<std::time_t>(time);
    return localtime_r(&local, &broken) != nullptr;
}
} // namespace

int GetDayNumber(int64_t time)
{
    std::tm broken{};
    if (!BreakDown(time, broken))
        return 0;
    const int64_t years = broken.tm_year;
    const int64_t c = years - 101;
    const int64_t day = 365 * years + c / 4 - c / 100 + c / 400 + broken.tm_yday - 36499;
    // Only years far beyond any real clock get here.
    if (day < INT_MIN || day > INT_MAX)
        return 0;
    return static_cast<int>(day);
}
