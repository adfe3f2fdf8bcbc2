// entDamageRecord: the decay of a closed building, advanced by the construction manager.
#pragma once

#include <cstdint>

class entBase;
class qkStreamIO;

// A closed building loses its rate in hit points once per second of simulated time; the half flag is set once
// the elapsed time reached the half time.
struct entDamageRecord
{
    static constexpr uint32_t RECORD_VERSION = 1;

    float m_Cycle = 0.0f;
    float m_Elapsed = 0.0f;
    entBase* m_Entity = nullptr;
    float m_Rate = 0.0f;
    uint32_t m_HalfFlag = 0;
    float m_HalfTime = 0.0f;
    // The cycle and the elapsed time in whole milliseconds, from which the two floats above are taken, so that
    // the record advances alike however the simulation's time is cut into calls.
    uint64_t m_CycleMilliseconds = 0;
    uint64_t m_ElapsedMilliseconds = 0;

    // A tagged block of version 1: half time, elapsed and half flag (version 1 only), cycle, rate, and the
    // entity reference that the link pass resolves.
    bool Serialize(qkStreamIO& stream);
};
