// pfFileTime: the system clock and the conversions between file times and calendar dates.
#pragma once

#include <cstdint>

// A calendar date and time of day.
struct pfCalendarTime
{
    int m_Year = 0;   // e.g. 2006
    int m_Month = 0;  // 1 to 12
    int m_Day = 0;    // 1 to 31
    int m_Hour = 0;   // 0 to 23
    int m_Minute = 0; // 0 to 59
    int m_Second = 0; // 0 to 60 (a leap second)
};

// The current time in seconds since 1 January 1970, UTC.
int64_t pfGetSystemTime();
// A time in seconds since 1970 as a UTC date or as a date in the local time zone; false when it is out of
// the calendar's range.
bool pfFileTimeToUtc(int64_t seconds, pfCalendarTime* out);
bool pfFileTimeToLocal(int64_t seconds, pfCalendarTime* out);
// A UTC date as seconds since 1970 (fields out of range are carried over, as the C run-time does).
int64_t pfUtcToFileTime(const pfCalendarTime& time);
