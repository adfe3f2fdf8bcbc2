// qkMultimediaClock: the archive packer's clock on the system's millisecond timer.
#pragma once

#include "qkClock.h"

#include <cstdint>

// A clock on the 32-bit millisecond timer of the system (the monotonic clock in milliseconds). All such
// clocks count from the timer's value at the first construction in the process. The timer is part of the
// system, so there is no library to load or free and nothing that could fail to be found.
class qkMultimediaClock : public qkClock
{
public:
    qkMultimediaClock();
    ~qkMultimediaClock() override;

    // Milliseconds since the first construction; the 32-bit timer's wrap after 49.7 days is absorbed by
    // the unsigned subtraction.
    uint64_t GetTime() override;

private:
    static bool s_Initialised;
    static uint32_t s_StartMs;
};
