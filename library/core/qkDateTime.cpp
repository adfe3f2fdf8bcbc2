// qkDateTime: day numbers, the system clock and the comparisons of the date-time record.
#include "qkDateTime.h"

#include "pfFileTime.h"

uint32_t qkDateTime::DayNumber(uint32_t year, uint32_t month, uint32_t day)
{
    // The Fliegel-Van Flandern formula in signed integer arithmetic, with the divisions truncating as the
    // formula expects for the years it is used on.
    const int64_t y = year;
    const int64_t m = month;
    const int64_t d = day;
    const int64_t a = y - (14 - m) / 12;
    const int64_t number =
        (1461 * a + 7012800) / 4 + (4404 - 367 * ((14 - m) % 12)) / 12 + d - 3 * ((a + 4900) / 100) / 4 - 2483619;
    return static_cast<uint32_t>(number);
}

void qkDateTime::Set(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second)
{
    m_Year = year;
    m_Month = month;
    m_Day = day;
    m_Hour = hour;
    m_Minute = minute;
    m_Second = second;
    m_DayNumber = DayNumber(year, month, day);
    m_SecondsOfDay = hour * 3600 + minute * 60 + second;
}

void qkDateTime::NowUtc()
{
    pfCalendarTime now;
    if (pfFileTimeToUtc(pfGetSystemTime(), &now))
        Set(now.m_Year, now.m_Month, now.m_Day, now.m_Hour, now.m_Minute, now.m_Second);
    else
        Clear();
}

void qkDateTime::NowLocal()
{
    pfCalendarTime now;
    if (pfFileTimeToLocal(pfGetSystemTime(), &now))
        Set(now.m_Year, now.m_Month, now.m_Day, now.m_Hour, now.m_Minute, now.m_Second);
    else
        Clear();
}

bool qkDateTime::IsEqual(const qkDateTime& other) const
{
    return m_DayNumber == other.m_DayNumber && m_SecondsOfDay == other.m_SecondsOfDay;
}

bool qkDateTime::IsEarlier(const qkDateTime& other) const
{
    return m_DayNumber < other.m_DayNumber ||
           (m_DayNumber == other.m_DayNumber && m_SecondsOfDay < other.m_SecondsOfDay);
}

void qkDateTime::Clear()
{
    *this = qkDateTime();
}
