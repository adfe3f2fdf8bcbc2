// envSchedule: the weather and day schedules over a year, and the season and day positions of a time in years.
#pragma once

#include "qkVector.h"

#include <cstdint>

// One entry: the weather or day-effect index in force from start to end (positions within a year, both ends
// inclusive), blending in from its predecessor over ramp years.
struct envScheduleEntry
{
    int32_t m_Index = 0;
    float m_Start = 0.0f;
    float m_End = 0.0f;
    float m_Ramp = 0.0f;
};

// What a lookup found: the current index, its predecessor's and the blend 0..1 between them.
struct envScheduleLookup
{
    bool m_Matched = false;
    int32_t m_Current = 0;
    int32_t m_Last = 0;
    float m_Blend = 1.0f;
};

using envSchedule = qkVector<envScheduleEntry>;

// The first entry holding the position; its predecessor is the entry before it (the last one for the first).
// Without a match both indices are 0 and the blend 1.
envScheduleLookup envLookUpSchedule(const envSchedule& schedule, float position);
// Four entries of preset 0: the first ramping over 0.00625, the others over a whole year.
void envBuildWeatherSchedule(envSchedule& schedule);
// Four days a year of dawn (an eighth), day (three eighths), twilight (an eighth) and night (three eighths),
// each phase ramping in over 0.00625.
void envBuildDaySchedule(envSchedule& schedule);
// fmod(years + 0.125, 1) and fmod(years + 0.078125, 1).
float envSeasonPosition(double years);
float envDayPosition(double years);
