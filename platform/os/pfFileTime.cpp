// pfFileTime: the system clock and the calendar conversions of file times, in UTC and in local time.
#include "pfFileTime.h"

#include <ctime>

namespace {

// Converts between seconds since 1970 and calendar fields through the C library's struct tm. Both
// forward conversions share FromTm, which removes tm's offsets, and pfUtcToFileTime puts them
// back: tm_year 106 with tm_mon 0 is January 2006.
void FromTm(const struct tm& fields, pfCalendarTime* out)
{
    out->m_Year = fields.tm_year + 1900;
    out->m_Month = fields.tm_mon + 1;
    out->m_Day = fields.tm_mday;
    out->m_Hour = fields.tm_hour;
    out->m_Minute = fields.tm_min;
    out->m_Second = fields.tm_sec;
}

} // namespace

int64_t pfGetSystemTime()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

bool pfFileTimeToUtc(int64_t seconds, pfCalendarTime* out)
{
    const time_t value = static_cast<time_t>(seconds);
    struct tm fields;
    // A null out is refused before any conversion, and a failed conversion leaves *out unchanged.
    if (out == nullptr || ::gmtime_r(&value, &fields) == nullptr)
        return false;
    FromTm(fields, out);
    return true;
}

bool pfFileTimeToLocal(int64_t seconds, pfCalendarTime* out)
{
    const time_t value = static_cast<time_t>(seconds);
    struct tm fields;
    if (out == nullptr || ::localtime_r(&value, &fields) == nullptr)
        return false;
    FromTm(fields, out);
    return true;
}

int64_t pfUtcToFileTime(const pfCalendarTime& time)
{
    struct tm fields = {};
    fields.tm_year = time.m_Year - 1900;
    fields.tm_mon = time.m_Month - 1;
    fields.tm_mday = time.m_Day;
    fields.tm_hour = time.m_Hour;
    fields.tm_min = time.m_Minute;
    fields.tm_sec = time.m_Second;
    // timegm reads the fields as UTC whatever the process's time zone, where mktime would take
    // them as local time. 31 April comes out as 1 May.
    return static_cast<int64_t>(::timegm(&fields));
}
