// simActivity: one record of the city's table of the six citizen activities.
#pragma once

#include <cstdint>

// One of the six activities a citizen is in (indices 0 to 5 of the city's table). A record carries two
// durations in years: how long a citizen without a job stays in it, and, through a pointer, how long a working
// citizen stays in it, so that several records can share one working duration.
struct simActivity
{
    static constexpr int32_t COUNT = 6;

    int32_t m_Index = 0;
    float m_Duration = 1.0f;
    const float* m_WorkingDuration = nullptr;
};
