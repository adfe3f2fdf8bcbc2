// motTrackData: the base of the motion file's track records: a name, a second name and a value.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// The fields every track record begins with, stored as a tagged section of version 101 (the second name
// only from 101 on). Records are plain values: read from a stream or copied, never shared.
class motTrackData
{
public:
    // The fewest bytes a base section takes on file (an untagged header, an empty name, the value).
    static constexpr uint32_t SMALLEST_SIZE = 12;

    motTrackData() = default;
    virtual ~motTrackData() = default;
    motTrackData(const motTrackData&) = default;
    motTrackData& operator=(const motTrackData&) = default;

    // Reads (mode 1) or writes the record; false when a field does not move whole.
    virtual bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    qkString m_SecondName;
    uint32_t m_Value = 0;
};
