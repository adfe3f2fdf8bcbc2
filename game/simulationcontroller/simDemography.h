// simDemography: the demography of the city: births, deaths and ages, so far its place among the city's objects.
#pragma once

#include <cstdint>

class qkStreamIO;

// The demography of the city, the first object the city makes; the parameters take it at their construction. Its
// figures come with the demography parameters. The one instance is published through a global pointer while it lives.
class simDemography
{
public:
    simDemography();
    ~simDemography();
    simDemography(const simDemography&) = delete;
    simDemography& operator=(const simDemography&) = delete;

    // The published instance, or null.
    static simDemography* Get();

    // Whether the immigration of each culture has started (set by the citizen manager once a culture's count
    // reaches its start threshold, never cleared), saved inside the citizen manager's block.
    bool m_ImmigrationStarted[6] = {};
    // The start thresholds by culture (m_ImmigrationStartThresholdSuit ... in culture order).
    int32_t m_ImmigrationStartThreshold[6] = {20, 20, 0, 0, 0, 20};
    // The flags' block: a tagged section of version 0 with the six flags; false when a read found it damaged.
    bool Serialize(qkStreamIO& stream) { return SerializeFlags(stream, m_ImmigrationStarted); }
    // The same block over any six flags (the citizen manager's block without a city has its own).
    static bool SerializeFlags(qkStreamIO& stream, bool (&started)[6]);
};
