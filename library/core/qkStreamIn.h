// qkStreamIn: the reading side of the stream family.
#pragma once

#include "qkStream.h"

// The reading side of a stream. It derives virtually from qkStream, so that a stream with both sides still
// has a single root; on its own, Serialize reads.
class qkStreamIn : public virtual qkStream
{
public:
    // Reads count elements of elementSize bytes; the result counts the whole elements read.
    virtual uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) = 0;

    uint32_t Serialize(void* buffer, uint32_t elementSize, uint32_t count) override
    {
        return Read(buffer, elementSize, count);
    }
};
