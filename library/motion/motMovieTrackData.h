// motMovieTrackData: the track record of a film played with the motion: its text, frame count and rate.
#pragma once

#include "motTrackData.h"

#include <cstdint>

// The base section, "MOVI", a version word (100), the text, the frame count, the rate (film frames per 160
// ticks) and a flag.
class motMovieTrackData : public motTrackData
{
public:
    static constexpr uint32_t MAGIC = 0x49564F4D; // "MOVI"
    static constexpr uint32_t SMALLEST_SIZE = motTrackData::SMALLEST_SIZE + 4 + 4 + 4 + 4 + 4 + 1;

    bool Serialize(qkStreamIO& stream) override;

    qkString m_Text;
    uint32_t m_FrameCount = 0;
    float m_Rate = 0.0f;
    uint8_t m_Flag = 0;
};
