// simPeriodCounter: a rolling counter of events over the last full game year, split into equal periods.
#include "simPeriodCounter.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simStateHash.h"

#include <cmath>

simPeriodCounter::simPeriodCounter(uint32_t periods)
{
    m_Periods.assign(periods > 0 ? periods : 1u, 0);
}

uint32_t simPeriodCounter::GetPeriodOf(float years) const
{
    const uint32_t count = static_cast<uint32_t>(m_Periods.size());
    const float scaled = std::trunc(std::fmod(years, 1.0f) * static_cast<float>(count));
    // A time read from a save may be anything: what is not a period of the cycle counts as period 0.
    if (!(scaled >= 0.0f && scaled < 4294967296.0f))
        return 0;
    return static_cast<uint32_t>(scaled) % count;
}

bool simPeriodCounter::Advance(float years)
{
    if (years < 0.0f)
        return false;
    bool changed = false;
    if (m_LastTime < 0.0f)
    {
        m_LastTime = years;
        changed = true;
    }
    const uint32_t count = static_cast<uint32_t>(m_Periods.size());
    const uint32_t from = GetPeriodOf(m_LastTime);
    const uint32_t to = GetPeriodOf(years);
    if (from != to)
    {
        m_Periods[from] = m_RunningCount;
        // The periods skipped over had no event; the new period keeps last cycle's count until it ends.
        const uint32_t steps = (to + count - from) % count;
        for (uint32_t i = 1; i < steps; ++i)
            m_Periods[(from + i) % count] = 0;
        m_RunningCount = 0;
        int64_t total = 0;
        for (int32_t value : m_Periods)
            total += value;
        m_Total = static_cast<int32_t>(total < INT32_MIN ? INT32_MIN : total > INT32_MAX ? INT32_MAX : total);
        changed = true;
    }
    m_LastTime = years;
    return changed;
}

uint32_t simPeriodCounter::Reset()
{
    m_LastTime = -1.0f;
    m_RunningCount = 0;
    m_Total = 0;
    for (int32_t& value : m_Periods)
        value = 0;
    return static_cast<uint32_t>(m_Periods.size());
}

bool simPeriodCounter::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    bool ok = true;
    if (tag.GetVersion() == VERSION)
    {
        float lastTime = m_LastTime;
        int32_t running = m_RunningCount;
        qkVector<int32_t> periods = m_Periods;
        int32_t total = m_Total;
        uint32_t stored = static_cast<uint32_t>(periods.size());
        ok = stream.Serialize(&lastTime, 4, 1) == 1 && stream.Serialize32(&running) == 1 &&
             stream.Serialize32(&stored) == 1;
        // The stored periods are taken one at a time, so a count larger than the data stops at its end.
        for (uint32_t i = 0; ok && i < stored; ++i)
        {
            int32_t value = i < periods.size() ? periods[i] : 0;
            ok = stream.Serialize32(&value) == 1;
            if (ok && reading && i < periods.size())
                periods[i] = value;
        }
        if (reading)
            for (uint32_t i = stored; i < periods.size(); ++i)
                periods[i] = 0;
        ok = ok && stream.Serialize32(&total) == 1;
        if (reading && !ok)
            qkREPORT(qkERR_CORRUPT_DATA, "[simPeriodCounter] the counter's record ends early");
        if (reading && ok)
        {
            if (stored > periods.size())
                qkREPORT(qkERR_CORRUPT_DATA, "[simPeriodCounter] %u periods stored, %u kept", stored,
                         static_cast<uint32_t>(periods.size()));
            m_LastTime = lastTime;
            m_RunningCount = running;
            m_Periods = periods;
            m_Total = total;
        }
    }
    const bool closed = tag.CheckSectionTag();
    return ok && closed && !(reading && stream.HasDataError());
}

void simPeriodCounter::AddToHash(simStateHash& hash) const
{
    hash.AddValue(m_LastTime);
    hash.AddValue(m_RunningCount);
    hash.AddValue(static_cast<uint32_t>(m_Periods.size()));
    if (!m_Periods.empty())
        hash.Add(m_Periods.data(), m_Periods.size() * sizeof(int32_t));
    hash.AddValue(m_Total);
}
