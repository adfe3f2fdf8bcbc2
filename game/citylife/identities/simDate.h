// simDate: a city date (day, month, year) as the history of a bookmarked citizen keeps it.
#pragma once

#include <cstdint>

class qkStreamIO;

// A date of the city's calendar: day 1 to 30, month 1 to 12, year counted from 0.
struct simDate
{
    int32_t m_Day = 1;
    int32_t m_Month = 1;
    int32_t m_Year = 0;

    // The city's date now; the first day of year 0 without a city.
    void SetToCityDate();
    // Day, month and year as three 32-bit values in this order; false when the year did not move whole.
    bool Serialize(qkStreamIO& stream);
};
