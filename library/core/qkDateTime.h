// qkDateTime: the date-time record of files and archive entries.
#pragma once

#include <cstdint>

// A calendar date and time of day with its day number and seconds of the day, which the comparisons use.
// The all-zero record stands for a missing time (a file whose time cannot be read).
class qkDateTime
{
public:
    // Fills every field; the day number counts 1 January 2000 as 1 (31 December 1999 is 0).
    void Set(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second);
    // The current time from the system clock, in UTC or in the local time zone.
    void NowUtc();
    void NowLocal();
    // The same day number and seconds of the day.
    bool IsEqual(const qkDateTime& other) const;
    // A lower day number, or the same day number and fewer seconds of the day (unsigned comparisons).
    bool IsEarlier(const qkDateTime& other) const;
    void Clear();

    // The day number of a date (the Julian day number less that of 31 December 1999).
    static uint32_t DayNumber(uint32_t year, uint32_t month, uint32_t day);

    uint32_t m_Year = 0;
    uint32_t m_Month = 0;
    uint32_t m_Day = 0;
    uint32_t m_Hour = 0;
    uint32_t m_Minute = 0;
    uint32_t m_Second = 0;
    uint32_t m_DayNumber = 0;
    uint32_t m_SecondsOfDay = 0;
};
