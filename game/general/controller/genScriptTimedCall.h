// genScriptTimedCall: one pending timed call of the script module's list of timed script functions.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A script function due at a game time (once, or every period) or every so many frames; an empty name means
// stopped. The flag byte given at creation is not kept in situations.
class genScriptTimedCall
{
public:
    // Game milliseconds; 0 or less: finished.
    int64_t m_DueTime = 0;
    // Passes left before a frame-counted call runs.
    int32_t m_FrameCounter = 0;
    // Milliseconds added to the due time after each run; 0: once.
    int64_t m_Period = 0;
    // Above 0: the call counts frames instead of time, and the counter goes back to it after each run.
    int32_t m_FramePeriod = 0;
    qkString m_FunctionName;
    uint8_t m_Counting = 1;

    // Reads or writes the due time (8 bytes), the period (8), the frame counter (4), the frame period (4), then
    // the name; false when the stream ends first (a call read so is left as far as it came).
    bool Serialize(qkStreamIO& stream);
};
