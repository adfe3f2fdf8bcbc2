// pfLocalTime: the current local date and time.
#pragma once

// The local wall-clock time, broken into its fields.
struct pfLocalTime
{
    int m_Year = 0;        // e.g. 2006
    int m_Month = 0;       // 1 to 12
    int m_Day = 0;         // 1 to 31
    int m_DayOfWeek = 0;   // 0 (Sunday) to 6
    int m_Hour = 0;        // 0 to 23
    int m_Minute = 0;      // 0 to 59
    int m_Second = 0;      // 0 to 60 (a leap second)
    int m_Millisecond = 0; // 0 to 999
};

// The current local time in the time zone of the process.
pfLocalTime pfGetLocalTime();
