// genRasterModule: the timer module: the time of day, the time since start and named stopwatches, every frame.
#pragma once

#include "genStopwatch.h"
#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class qkClock;

// A module of the general controller that keeps running clocks: a time-of-day stopwatch (its counted time is
// the milliseconds since local midnight), a stopwatch running since the module's Ignite, and a table of named
// stopwatches that a caller adds between frames. Each Process advances them all and remembers the time between
// the last two frames. It draws nothing and saves nothing. The clock that drives the stopwatches is made at
// Ignite and shared through Get's module while it lives.
class genRasterModule : public wdModuleBase
{
public:
    explicit genRasterModule(wdControllerBase* controller);
    ~genRasterModule() override;

    // The program's timer module, or null.
    static genRasterModule* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Process() override;
    const char* GetName() override { return "genRasterModule"; }

    // The clock that drives the stopwatches (null outside Ignite and Shutdown).
    qkClock* GetClock() const { return m_Clock.get(); }
    const genStopwatch& GetTimeOfDay() const { return m_TimeOfDay; }
    const genStopwatch& GetSinceStart() const { return m_SinceStart; }
    genStopwatch& GetSinceStart() { return m_SinceStart; }
    // A stopwatch updated by the next Process and then taken off the table; the module keeps it until its
    // Shutdown, so the caller may read it after that frame.
    genStopwatch* AddStopwatch(const qkString& name);
    size_t GetStopwatchCount() const { return m_Named.size(); }

    // What Ignite reads: the clock it makes and the local time of day. Tests and tools give their own.
    using ClockMaker = std::unique_ptr<qkClock> (*)();
    using LocalTime = void (*)(int32_t& hours, int32_t& minutes, int32_t& seconds);
    static void SetTimeSources(ClockMaker clock, LocalTime localTime);

private:
    int64_t Now() const;

    std::map<qkString, genStopwatch*> m_Named;
    std::vector<std::unique_ptr<genStopwatch>> m_Owned;
    genStopwatch m_Spare;
    genStopwatch m_TimeOfDay;
    genStopwatch m_SinceStart;
    std::unique_ptr<qkClock> m_Clock;
};
