// pfSoundPcm: decoded sound as the runtime plays it: interleaved 8-bit unsigned or 16-bit signed samples.
#pragma once

#include <cstdint>
#include <vector>

// Whole decoded sound data of a sample: one or two channels of 8 or 16 bits at a rate of 4 to 96 kHz.
struct pfSoundPcm
{
    uint32_t m_Channels = 0;
    uint32_t m_Bits = 0;
    uint32_t m_Rate = 0;
    std::vector<uint8_t> m_Data;

    uint32_t GetFrameBytes() const { return m_Channels * m_Bits / 8; }
    uint64_t GetFrameCount() const { return m_Channels == 0 || m_Bits == 0 ? 0 : m_Data.size() / GetFrameBytes(); }
    // The length in milliseconds, rounded down.
    uint64_t GetLengthMs() const { return m_Rate == 0 ? 0 : GetFrameCount() * 1000 / m_Rate; }
};
