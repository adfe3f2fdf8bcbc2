// simTourismRecord: what the tourism and hotel emitters share: their design keys and their 24-byte record.
#pragma once

#include "qkStreamIO.h"

#include <cstdint>

// A design key of the sections "TOURISM" and "HOTEL" and the culture it fills, in reading order.
struct simTourismKey
{
    const char* m_Key;
    uint32_t m_Culture;
};
inline constexpr simTourismKey simTourismKeys[6] = {{"Bobos", 5},   {"Suits", 0},  {"AllAm", 2},
                                                    {"LowLife", 3}, {"Fringe", 4}, {"Preppy", 1}};

// The record of six 4-byte little-endian values in culture order, no header and no count, read or written by the
// stream's mode; false when the stream did not move all 24 bytes (a read then leaves the values as they were).
template <class T> bool simSerializeTourismRecord(qkStreamIO& stream, T (&values)[6])
{
    static_assert(sizeof(T) == 4, "the record holds 4-byte values");
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return stream.Write(values, 4, 6) == 6;
    T read[6];
    if (stream.Read(read, 4, 6) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        values[i] = read[i];
    return true;
}
