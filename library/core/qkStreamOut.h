// qkStreamOut: the writing side of the stream family.
#pragma once

#include "qkStream.h"

// The writing side of a stream. It derives virtually from qkStream, so that a stream with both sides still
// has a single root; on its own, Serialize writes.
class qkStreamOut : public virtual qkStream
{
public:
    // Writes count elements of elementSize bytes; the result counts the whole elements written.
    virtual uint32_t Write(const void* buffer, uint32_t elementSize, uint32_t count) = 0;

    uint32_t Serialize(void* buffer, uint32_t elementSize, uint32_t count) override
    {
        return Write(buffer, elementSize, count);
    }
};
