// qsSoundEngineParams: what the sound engine is started with.
#pragma once

#include "qkString.h"

#include <cstdint>

// Built with these defaults by the frame's start-up. The runtime folder names where a runtime looks for its
// providers; this runtime has none and keeps it for the record.
struct qsSoundEngineParams
{
    int32_t m_Channels = 2;
    int32_t m_Frequency = 22050;
    int32_t m_Bits = 16;
    qkString m_RuntimeFolder = "Miles";
    uint8_t m_Preference = 0;
};
