// wdSituation: the program-wide values of situation blocks.
#include "wdSituation.h"

#include "qkClock.h"
#include "qkGlobals.h"
#include "qkString.h"

namespace {

// Starts at the current version (38), so a comparison made before any block is read takes the
// present layout.
uint32_t s_LoadedVersion = wdDATA_VERSION;
bool s_ShowLoadingTime = false;
uint64_t s_LastLoadingSample = 0;

} // namespace

uint32_t wdGetLoadedVersion()
{
    return s_LoadedVersion;
}

void wdSetLoadedVersion(uint32_t version)
{
    s_LoadedVersion = version;
}

bool wdIsShowLoadingTime()
{
    return s_ShowLoadingTime;
}

void wdSetShowLoadingTime(bool on)
{
    s_ShowLoadingTime = on;
}

uint64_t wdGetLastLoadingSample()
{
    return s_LastLoadingSample;
}

void wdTakeLoadingSample()
{
    // Comes before GetClock so that a clock can exist; if there is still none, the previous sample
    // is kept.
    qkGlobals::InitClock();
    if (qkClock* clock = qkGlobals::GetClock())
        s_LastLoadingSample = clock->GetTime();
}

void wdGetSituationBlockName(qkString& out, const char* moduleName)
{
    // A module named "roads" gets "roads.situation.auto".
    out.Assign(moduleName);
    out.Append(".situation.auto");
}
