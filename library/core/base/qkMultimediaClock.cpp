// qkMultimediaClock: milliseconds of the system's millisecond timer since the first construction.
#include "qkMultimediaClock.h"

#include "pfPerformanceCounter.h"

bool qkMultimediaClock::s_Initialised = false;
uint32_t qkMultimediaClock::s_StartMs = 0;

qkMultimediaClock::qkMultimediaClock()
{
    if (s_Initialised)
        return;
    s_Initialised = true;
    s_StartMs = pfMonotonicMs();
}

qkMultimediaClock::~qkMultimediaClock() = default;

uint64_t qkMultimediaClock::GetTime()
{
    const uint32_t now = pfMonotonicMs();
    m_LastCount = now;
    return static_cast<uint32_t>(now - s_StartMs);
}
