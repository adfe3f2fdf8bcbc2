// qkPerformanceClock: milliseconds from the monotonic performance counter, counted from one start instant.
#include "qkPerformanceClock.h"

#include "pfPerformanceCounter.h"
#include "qkReportError.h"

// Turns performance counter ticks into milliseconds since a start count shared by all instances.
// The first constructor stores the factor and then the start count; GetTime subtracts that start
// and scales the difference by the stored factor.
bool qkPerformanceClock::s_Initialised = false;
double qkPerformanceClock::s_MsPerTick = 0.0;
uint64_t qkPerformanceClock::s_StartCount = 0;
qkPerformanceClock::FrequencyQuery qkPerformanceClock::s_Query = nullptr;

double qkPerformanceClock::GetMsPerTick()
{
    if (s_MsPerTick != 0.0)
        return s_MsPerTick;
    uint64_t frequency = 0;
    const FrequencyQuery query = s_Query != nullptr ? s_Query : &pfQueryPerformanceFrequency;
    if (!query(&frequency) || frequency == 0)
    {
        qkREPORT(qkERR_PERFORMANCE_FREQUENCY, "Query Performance frequency failed");
        return 0.0;
    }
    s_MsPerTick = 1000.0 / static_cast<double>(frequency);
    return s_MsPerTick;
}

float qkGetMsPerTick()
{
    return static_cast<float>(qkPerformanceClock::GetMsPerTick());
}

qkPerformanceClock::FrequencyQuery qkPerformanceClock::SetFrequencyQuery(FrequencyQuery query)
{
    const FrequencyQuery previous = s_Query;
    s_Query = query;
    // Zero marks the factor as unknown. GetTime does not query it, so clocks read 0 until
    // GetMsPerTick succeeds again.
    s_MsPerTick = 0.0;
    return previous;
}

uint64_t qkPerformanceClock::TicksToMs(uint64_t ticks, double msPerTick)
{
    // At 0.000001 ms per tick, 2500000 ticks make 2.5 and give 2.
    return static_cast<uint64_t>(static_cast<double>(ticks) * msPerTick);
}

qkPerformanceClock::qkPerformanceClock()
{
    if (s_Initialised)
        return;
    s_Initialised = true;
    const double msPerTick = GetMsPerTick();
    qkREPORT(qkERR_TRACE, "QueryPerformanceCounter : frequency in ms found %f",
             msPerTick > 0.0 ? 1.0 / msPerTick : 0.0);
    // Read last, so that the time spent on the query and the trace is not counted.
    pfQueryPerformanceCounter(&s_StartCount);
}

qkPerformanceClock::~qkPerformanceClock() = default;

uint64_t qkPerformanceClock::GetTime()
{
    // Starts from the previous reading, which stands if the counter call stores nothing.
    uint64_t now = m_LastCount;
    pfQueryPerformanceCounter(&now);
    m_LastCount = now;
    // Without a known frequency the clock stands at 0, as it does when the frequency could not be read.
    if (s_MsPerTick == 0.0 || now < s_StartCount)
        return 0;
    // The test above keeps this unsigned difference from wrapping.
    return TicksToMs(now - s_StartCount, s_MsPerTick);
}
