// pfDebugOutput: the debugger output channel on the error output, with a switch and a sink for tests.
#include "pfDebugOutput.h"

#include "pfSettings.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::atomic<pfDebugOutputMode> s_Mode{pfDebugOutputMode::FromSetting};
// The sink and its user pointer change together, so they are read and written under one mutex.
std::mutex s_SinkMutex;
pfDebugOutputSink s_Sink = nullptr;
void* s_SinkUser = nullptr;

} // namespace

bool pfIsDebugOutputOn()
{
    switch (s_Mode.load())
    {
    case pfDebugOutputMode::ForcedOn:
        return true;
    case pfDebugOutputMode::ForcedOff:
        return false;
    case pfDebugOutputMode::FromSetting:
        break;
    }
    const char* setting = pfGetSetting("VH_DEBUG_OUTPUT");
    return setting != nullptr && std::strcmp(setting, "1") == 0;
}

void pfDebugOutput(const char* text)
{
    if (text == nullptr || !pfIsDebugOutputOn())
        return;
    std::lock_guard<std::mutex> guard(s_SinkMutex);
    if (s_Sink != nullptr)
    {
        s_Sink(text, s_SinkUser);
        return;
    }
    std::fputs(text, stderr);
}

pfDebugOutputMode pfSetDebugOutputMode(pfDebugOutputMode mode)
{
    return s_Mode.exchange(mode);
}

pfDebugOutputSink pfSetDebugOutputSink(pfDebugOutputSink sink, void* user)
{
    std::lock_guard<std::mutex> guard(s_SinkMutex);
    pfDebugOutputSink previous = s_Sink;
    s_Sink = sink;
    s_SinkUser = user;
    return previous;
}
