// qkStream: the abstract root of every stream of the library.
#pragma once

#include <cstdint>

// Seek origins of every stream: from the start, from the current position, from the end.
enum : int32_t
{
    qkSEEK_SET = 0,
    qkSEEK_CUR = 1,
    qkSEEK_END = 2,
};

// The root of the stream family: a stream transfers whole elements in the direction it stands for and can
// be positioned. It holds no data, so that the reading and the writing side share this one part.
class qkStream
{
public:
    virtual ~qkStream() = default;

    // Transfers count elements of elementSize bytes; the result counts the whole elements transferred.
    virtual uint32_t Serialize(void* buffer, uint32_t elementSize, uint32_t count) = 0;
    // Moves the position; 0 on success, non-zero when the position cannot be reached.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;

    // One 32-bit value through Serialize.
    uint32_t Serialize32(void* value) { return Serialize(value, 4, 1); }
};
