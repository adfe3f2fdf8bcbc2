// genRasterModule: the timer module's start, frame and shutdown.
#include "genRasterModule.h"

#include "qkClock.h"
#include "qkPerformanceClock.h"

#include <ctime>

namespace {

genRasterModule* s_Raster = nullptr;

std::unique_ptr<qkClock> MakePerformanceClock()
{
    return std::make_unique<qkPerformanceClock>();
}

void ReadLocalTime(int32_t& hours, int32_t& minutes, int32_t& seconds)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    hours = local.tm_hour;
    minutes = local.tm_min;
    seconds = local.tm_sec;
}

// Both pointers are never null, because SetTimeSources puts the defaults back for a null argument;
// Ignite calls them unchecked.
genRasterModule::ClockMaker s_MakeClock = MakePerformanceClock;
genRasterModule::LocalTime s_LocalTime = ReadLocalTime;

} // namespace

genRasterModule::genRasterModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Raster = this;
}

genRasterModule::~genRasterModule()
{
    // The table holds plain pointers into m_Owned, so it is emptied before the stopwatches are
    // freed.
    m_Named.clear();
    m_Owned.clear();
    if (s_Raster == this)
        s_Raster = nullptr;
}

genRasterModule* genRasterModule::Get()
{
    return s_Raster;
}

void genRasterModule::SetTimeSources(ClockMaker clock, LocalTime localTime)
{
    // Takes effect at the next Ignite; a clock already made keeps running.
    s_MakeClock = clock != nullptr ? clock : MakePerformanceClock;
    s_LocalTime = localTime != nullptr ? localTime : ReadLocalTime;
}

int64_t genRasterModule::Now() const
{
    return m_Clock ? static_cast<int64_t>(m_Clock->GetTime()) : 0;
}

bool genRasterModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // The clock must exist before Now is asked, since Now gives 0 without one.
    m_Clock = s_MakeClock();
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    s_LocalTime(hours, minutes, seconds);
    const int64_t now = Now();
    // The time of day counts from local midnight.
    const int64_t sinceMidnight = (int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * 1000;
    // At 01:02:03 the offset is 3723000 ms. With the clock at 5000 the start becomes -3718000, so
    // the counted time is 3723000. A stopwatch already running is left alone.
    if (m_TimeOfDay.m_State == genStopwatch::Stopped)
        m_TimeOfDay.Start(now, sinceMidnight);
    else if (m_TimeOfDay.m_State == genStopwatch::Paused)
        m_TimeOfDay.TogglePause(now);
    m_SinceStart.Start(now, 0);
    return true;
}

void genRasterModule::Process()
{
    // One reading serves all stopwatches, so they advance to the same instant.
    const int64_t now = Now();
    m_TimeOfDay.Update(now);
    m_SinceStart.Update(now);
    for (auto& [name, stopwatch] : m_Named)
        if (stopwatch->m_State >= genStopwatch::Stopped && stopwatch->m_State <= genStopwatch::Paused)
            stopwatch->Update(now);
    // A named stopwatch is updated once; the module keeps it until its shutdown.
    m_Named.clear();
}

genStopwatch* genRasterModule::AddStopwatch(const qkString& name)
{
    // Each stopwatch has its own allocation, so the returned pointer stays good while the vector
    // grows.
    m_Owned.push_back(std::make_unique<genStopwatch>());
    genStopwatch* stopwatch = m_Owned.back().get();
    // A name added twice before a Process points to the newer stopwatch; the older one stays owned
    // but is not updated.
    m_Named[name] = stopwatch;
    return stopwatch;
}

bool genRasterModule::Shutdown()
{
    // Read before the clock is released, as the final counts of both stopwatches depend on it.
    const int64_t now = Now();
    m_TimeOfDay.Stop(now);
    m_SinceStart.Stop(now);
    m_Named.clear();
    m_Owned.clear();
    m_Clock.reset();
    return wdModuleBase::Shutdown();
}
