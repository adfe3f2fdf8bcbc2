// envClock: the environment clock: the half-days of a game year and the hour of the day.
#pragma once

#include <cstdint>

// A game year, shifted by 0.078125, holds eight half-days: the even ones daytime (6.0 to 18.0 on the hour scale),
// the odd ones night, so that a year holds four days.
constexpr double envYEAR_SHIFT = 0.078125;

// The half-day number (0 to 7) of a time in years.
int32_t envGetHalfDay(double years);
// Whether that half-day is daytime.
bool envIsDaytime(double years);
// The hour of the day (0 to 24) of a time in years.
float envGetHourOfDay(double years);
// The hour of the day of the city's time (simCity::GetTimeInYears); 13.5, the hour of year 0, without a city.
float GetHourOfDay();
