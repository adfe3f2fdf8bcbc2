// envSchedule: schedule lookups and the two schedules the weather module builds.
#include "envSchedule.h"

#include <algorithm>
#include <cmath>

// Turns a time in years into a position within the year, then finds the schedule entry that holds
// it, the entry before that one and how far the change between them has gone. The two builders
// fill the lists, which the lookup scans in order, so the first match wins where entries overlap
// or share an end.
envScheduleLookup envLookUpSchedule(const envSchedule& schedule, float position)
{
    envScheduleLookup found;
    const uint32_t count = uint32_t(schedule.size());
    for (uint32_t i = 0; i < count; ++i)
    {
        const envScheduleEntry& entry = schedule[i];
        if (!(entry.m_Start <= position && position <= entry.m_End))
            continue;
        found.m_Matched = true;
        found.m_Current = entry.m_Index;
        found.m_Last = schedule[i == 0 ? count - 1 : i - 1].m_Index;
        // At 0.034375 the second day entry (start 0.03125, ramp 0.00625) gives 0.5. A zero ramp
        // skips the division and counts as fully blended.
        const float blend = entry.m_Ramp > 0.0f ? (position - entry.m_Start) / entry.m_Ramp : 1.0f;
        found.m_Blend = std::clamp(blend, 0.0f, 1.0f);
        return found;
    }
    return found;
}

void envBuildWeatherSchedule(envSchedule& schedule)
{
    schedule.clear();
    schedule.push_back({0, 0.0f, 1.0f, 0.00625f});
    for (int32_t i = 1; i < 4; ++i)
        schedule.push_back({0, 0.0f, 1.0f, 1.0f});
}

void envBuildDaySchedule(envSchedule& schedule)
{
    schedule.clear();
    for (int32_t c = 0; c < 4; ++c)
    {
        const float s = 0.25f * float(c);
        schedule.push_back({0, s, s + 0.03125f, 0.00625f});
        schedule.push_back({1, s + 0.03125f, s + 0.125f, 0.00625f});
        schedule.push_back({2, s + 0.125f, s + 0.15625f, 0.00625f});
        schedule.push_back({3, s + 0.15625f, s + 0.25f, 0.00625f});
    }
}

float envSeasonPosition(double years)
{
    return float(std::fmod(years + 0.125, 1.0));
}

float envDayPosition(double years)
{
    return float(std::fmod(years + 0.078125, 1.0));
}
