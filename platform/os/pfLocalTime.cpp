// pfLocalTime: the current local time through clock_gettime and localtime_r.
#include "pfLocalTime.h"

#include <time.h>

// Takes one reading of the system clock and breaks it into local fields, so the milliseconds
// belong to the same second as the rest. If localtime_r fails, every field stays 0.
pfLocalTime pfGetLocalTime()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm fields;
    pfLocalTime result;
    if (localtime_r(&now.tv_sec, &fields) == nullptr)
        return result;
    result.m_Year = fields.tm_year + 1900;
    result.m_Month = fields.tm_mon + 1;
    result.m_Day = fields.tm_mday;
    result.m_DayOfWeek = fields.tm_wday;
    result.m_Hour = fields.tm_hour;
    result.m_Minute = fields.tm_min;
    result.m_Second = fields.tm_sec;
    // The division cuts and does not round, so 999999999 ns gives 999 and never 1000.
    result.m_Millisecond = static_cast<int>(now.tv_nsec / 1000000L);
    return result;
}
