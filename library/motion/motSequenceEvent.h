// motSequenceEvent: one event of a sequence item, made by a sequence factory from a keyed text.
#pragma once

#include <cstdint>

// What an event does is its factory's; the manager gives it the key of its entry.
class motSequenceEvent
{
public:
    virtual ~motSequenceEvent() = default;

    uint32_t m_Key = 0;
};
