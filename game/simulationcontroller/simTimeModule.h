// simTimeModule: the calendar of the simulation (slot 1 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class qkStreamIO;

// The calendar's state, in its order: milliseconds into the day, game seconds into the year, the year, the month
// (0 the first) and the whole days counted in the month. Made on the first day of the seventh month of 2005.
struct simCalendarState
{
    int64_t m_DayClock = 0;
    float m_SecondsIntoYear = 0.0f;
    int32_t m_Year = 2005;
    int32_t m_Month = 6;
    int32_t m_Day = 0;

    simCalendarState();
    // The calendar's record inside the city's block (tagged, version 0). Reading refuses, changing nothing, a
    // record cut short or damaged; a newer version reads nothing.
    bool Serialize(qkStreamIO& stream);
};

// Advances the game days from the game clock and runs the daily and monthly updates of the city; its day counting comes
// with the calendar rules. The one instance is published through a global pointer while it lives.
class simTimeModule : public wdModuleBase
{
public:
    explicit simTimeModule(wdControllerBase* controller);
    ~simTimeModule() override;

    // The published instance, or null.
    static simTimeModule* Get();

    const char* GetName() override { return "simTimeModule"; }

    // The calendar, which the city's block carries.
    simCalendarState m_Calendar;
};
