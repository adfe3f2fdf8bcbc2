// simTimeModule: the game calendar: days, 30-day months and 12-month years (slot 1 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class qkStreamIO;
class qscFunctionCtrl;

// Turns simulated milliseconds into days of "SIM/TimeMonth" / 30 seconds, months of 30 days and years of 12
// months, starting in month 6 (the seventh) of 2005, and runs the daily city work on each new day. The calendar
// advances inside the city's step by the step's simulated milliseconds, so that every machine of a network game
// counts the same days; the module's per-frame Process has nothing of its own to do. Its record is written by the
// city inside the city record. The one instance is published through a global pointer while it lives.
class simTimeModule : public wdModuleBase
{
public:
    explicit simTimeModule(wdControllerBase* controller);
    ~simTimeModule() override;

    // The published instance, or null.
    static simTimeModule* Get();

    const char* GetName() override { return "simTimeModule"; }

    // One step of that many simulated milliseconds at the step clock's time now: at most one day passes.
    // dayMilliseconds and monthSeconds are the calendar lengths of the city parameters.
    void Advance(int64_t elapsed, int64_t now, float dayMilliseconds, float monthSeconds);
    // The same with the lengths of the city parameters.
    void Advance(int64_t elapsed, int64_t now);

    // The calendar's record; false when the stream ended inside it.
    bool SerializeRecord(qkStreamIO& stream);
    // The same record over the given fields: the city writes and reads it so when no calendar module runs.
    static bool SerializeRecord(qkStreamIO& stream, int64_t& dayClock, float& secondsIntoYear, int32_t& year,
                                int32_t& month, int32_t& day);

    // "SetMonthYear": the month counts from 1; outside 1 to 12 the first month is taken.
    void SetMonthYear(int32_t month, int32_t year);
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);

    int32_t GetYear() const { return m_Year; }
    int32_t GetMonth() const { return m_Month; }
    int32_t GetDay() const { return m_Day; }
    int64_t GetDayClock() const { return m_DayClock; }
    float GetSecondsIntoYear() const { return m_SecondsIntoYear; }

    int64_t m_DayClock = 0;
    float m_SecondsIntoYear = 0.0f;
    int32_t m_Year = 2005;
    int32_t m_Month = 6;
    int32_t m_Day = 0;

private:
    // The work of a new day, the day already counted.
    void DailyUpdate();
};
