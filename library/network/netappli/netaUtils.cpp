// netaUtils: the network's utilities: its controller, the last player name joined or left, the session seed and
// the statistics log.
#include "netaUtils.h"

#include "netaStatsLog.h"
#include "qkClock.h"
#include "qkGlobals.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {
// The one state behind all the static methods. A null m_Log means the utilities are not started.
struct Utils
{
    netaNetworkController* m_Controller = nullptr;
    std::unique_ptr<netaStatsLog> m_Log;
    uint32_t m_Seed = 0;
    qkUniString m_LastName;
};

Utils& Get()
{
    // Built on the first call, so it does not depend on the order in which other files' statics
    // are constructed.
    static Utils s_Utils;
    return s_Utils;
}
} // namespace

void netaUtils::Start(netaNetworkController* controller, const char* path, uint32_t seed)
{
    Utils& u = Get();
    u.m_Controller = controller;
    u.m_Seed = seed;
    u.m_LastName = qkUniString();
    // The clock is looked up for each stamp, so one that appears later is picked up; until then
    // stamps read 0. Its time is divided by 1000, so 1500 becomes 1.5. An earlier log is freed by
    // this assignment, and its destructor flushes it before Start empties the file.
    u.m_Log = std::make_unique<netaStatsLog>(path, [] {
        qkClock* clock = qkGlobals::GetClock();
        return clock != nullptr ? static_cast<double>(clock->GetTime()) / 1000.0 : 0.0;
    });
    u.m_Log->Start();
}

void netaUtils::Shutdown()
{
    Utils& u = Get();
    if (u.m_Log)
        u.m_Log->Shutdown();
    u.m_Log.reset();
    u.m_Controller = nullptr;
    u.m_Seed = 0;
    u.m_LastName = qkUniString();
}

bool netaUtils::IsStarted()
{
    return Get().m_Log != nullptr;
}

netaNetworkController* netaUtils::GetController()
{
    return Get().m_Controller;
}

// The log stays owned here: the pointer is null before Start and dangles once Shutdown has run.
netaStatsLog* netaUtils::GetStatsLog()
{
    return Get().m_Log.get();
}

uint32_t netaUtils::GetSessionSeed()
{
    return Get().m_Seed;
}

void netaUtils::SetSessionSeed(uint32_t seed)
{
    Get().m_Seed = seed;
}

// The reference is to the shared name itself, so the next SetLastPlayerName or Shutdown changes
// what the caller sees.
const qkUniString& netaUtils::GetLastPlayerName()
{
    return Get().m_LastName;
}

void netaUtils::SetLastPlayerName(const qkUniString& name)
{
    Get().m_LastName = name;
}

void netaUtils::AddLine(const char* text, bool toDebugger, bool stamped)
{
    if (Get().m_Log)
        Get().m_Log->AddLine(text, toDebugger, stamped);
}

void netaUtils::AddLineFormat(const char* format, ...)
{
    if (!Get().m_Log)
        return;
    // Longer text is cut to 511 characters and the terminator.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    Get().m_Log->AddLine(line, true, true);
}
