// qkPerformanceClock: milliseconds from the monotonic performance counter, counted from one start instant.
#include "qkPerformanceClock.h"

#include "pfPerformanceCounter.h"
#include "qkReportError.h"

bool qkPerformanceClock::s_Initialised = false;
uint64_t qkPerformanceClock::s_Frequency = 0;
double qkPerformanceClock::s_MsPerTick = 0.0;
uint64_t qkPerformanceClock::s_StartCount = 0;

bool qkPerformanceClock::EnsureFrequency()
{
    if (s_Frequency != 0)
        return true;
    uint64_t frequency = 0;
    if (!pfQueryPerformanceFrequency(&frequency) || frequency == 0)
    {
        qkREPORT(qkERR_PERFORMANCE_FREQUENCY, "Query Performance frequency failed");
        return false;
    }
    s_Frequency = frequency;
    s_MsPerTick = 1000.0 / static_cast<double>(frequency);
    return true;
}

double qkPerformanceClock::GetMsPerTick()
{
    return EnsureFrequency() ? s_MsPerTick : 0.0;
}

float qkGetMsPerTick()
{
    return static_cast<float>(qkPerformanceClock::GetMsPerTick());
}

uint64_t qkPerformanceClock::TicksToMs(uint64_t ticks, uint64_t frequency)
{
    if (frequency == 0)
        return 0;
    // Multiplying by a rounded reciprocal can fall just short of a whole millisecond (1000 / 3,579,545 times
    // 3,579,545 gives 999.99999...), so whole seconds and the remainder are divided exactly instead; the
    // remainder is below the frequency, so its product with 1000 is exact in 128 bits.
    const uint64_t seconds = ticks / frequency;
    const uint64_t remainder = ticks % frequency;
    return seconds * 1000u + static_cast<uint64_t>((static_cast<unsigned __int128>(remainder) * 1000u) / frequency);
}

qkPerformanceClock::qkPerformanceClock()
{
    if (s_Initialised)
        return;
    s_Initialised = true;
    const double msPerTick = GetMsPerTick();
    qkREPORT(qkERR_TRACE, "QueryPerformanceCounter : frequency in ms found %f", msPerTick > 0.0 ? 1.0 / msPerTick : 0.0);
    pfQueryPerformanceCounter(&s_StartCount);
}

qkPerformanceClock::~qkPerformanceClock() = default;

uint64_t qkPerformanceClock::GetTime()
{
    uint64_t now = 0;
    if (!pfQueryPerformanceCounter(&now))
        now = m_LastCount;
    m_LastCount = now;
    // With no frequency known the clock stands at 0, as it did when the frequency could not be read.
    if (s_Frequency == 0 || now < s_StartCount)
        return 0;
    return TicksToMs(now - s_StartCount, s_Frequency);
}
