// entMarkerPoint: a marker point of an entity, and the list of them that the entity's record carries.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A marker point: its first position, a flag byte and a second position. Records of version 0 carry no
// second position and leave the flag at 1.
class entMarkerPoint
{
public:
    static constexpr uint32_t VERSION = 1;

    // A section of version 1: the second position (version 1 only, first), the first position, the flag.
    bool Serialize(qkStreamIO& stream);
    // A debug sphere of radius 50: green at the first position when the flag is set, else red 10 above it.
    void Draw() const;

    P3f m_Position;
    uint8_t m_Flag = 1;
    P3f m_SecondPosition;
};

// The marker points of an entity, made by the entity's save code when it has some.
class entMarkerPointList
{
public:
    static constexpr uint32_t VERSION = 0;
    // The least bytes a saved point takes: its section header, tags, first position and flag.
    static constexpr uint32_t MIN_POINT_BYTES = 4 + 2 + 12 + 1 + 2;

    // A section of version 0: the count, then every point. Loading empties the list first; a count that the
    // bytes left cannot hold fails the record before anything is made.
    bool Serialize(qkStreamIO& stream);
    // Every point's sphere; the entity's display writes the count ("%d") as its label.
    void Draw() const;

    qkVector<entMarkerPoint> m_Points;
};
