// simPeriodCounter: a rolling counter of events over the last full game year, split into equal periods.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class simStateHash;

// Counts events over the last full cycle of the game year: the fire module counts burnt-out buildings with one, the
// helicopter module its police and firemen interventions with two. Each owner advances its counters with the city's
// time in years; whenever an advance moves into another period, the count of the period just ended is stored and
// the total becomes the sum of the last completed periods (with 12 periods, the last twelve months).
class simPeriodCounter
{
public:
    static constexpr uint32_t VERSION = 0;

    // The number of periods is fixed here (at least 1).
    explicit simPeriodCounter(uint32_t periods);

    void Add(int32_t count) { m_RunningCount += count; }
    // True when the time begins the counter or lies in another period than the previous advance; a negative time
    // changes nothing and gives false.
    bool Advance(float years);
    // Not started, every count 0; gives the number of periods.
    uint32_t Reset();

    // The tagged record of version 0: last time, running count, the periods (a count, then each), total. A record
    // of another version is opened and closed and leaves the counter as it was; so does a record that ends early,
    // which the stream reports. Stored periods beyond the counter's own are read and dropped, missing ones are 0.
    bool Serialize(qkStreamIO& stream);
    void AddToHash(simStateHash& hash) const;

    // The period of a time: trunc(frac(t) × P) mod P.
    uint32_t GetPeriodOf(float years) const;
    float GetLastTime() const { return m_LastTime; }
    int32_t GetRunningCount() const { return m_RunningCount; }
    int32_t GetTotal() const { return m_Total; }
    const qkVector<int32_t>& GetPeriods() const { return m_Periods; }

private:
    float m_LastTime = -1.0f;
    int32_t m_RunningCount = 0;
    qkVector<int32_t> m_Periods;
    int32_t m_Total = 0;
};
