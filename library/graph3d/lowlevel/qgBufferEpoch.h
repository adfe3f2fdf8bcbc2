// qgBufferEpoch: a count that changes whenever a device buffer held by a vertex or index buffer may be gone.
#pragma once

#include <cstdint>

// Drawers that keep the device buffers of their last draw (so that the next draw binds them without asking
// the buffer objects again) keep them only while this count is the one they read: every release or loss of a
// vertex or index buffer's device buffer, and every end of a device, changes it.
class qgBufferEpoch
{
public:
    static uint64_t Get() { return s_Value; }
    static void Change() { ++s_Value; }

private:
    static inline uint64_t s_Value = 1;
};
