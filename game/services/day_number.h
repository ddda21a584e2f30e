#pragma once

#include <cstdint>

// Days since the year 2000 of a calendar time (seconds since 1970): 1 January 2000 is day 1,
// 1 January 2001 day 366. The day is the player's local one; while input is recorded or played back
// it is the recording's (universal time shifted by the recorded local offset), so that a replay meets
// the same day. A time that does not convert gives day 0.
int GetDayNumber(int64_t time);
