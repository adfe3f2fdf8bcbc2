// entPosingCommand: the placement command (game command 3) and its record.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qkStreamIO;

// What a placement sends so that every machine creates the same entity at the same frame: the prototype's
// index in the prototype table, the new entity's transform, the owner, a float (0), the cost, the ground carpet
// made with the building (modes 2 and 10; local only, never written), its flag word, the initial state, a byte
// and a list of points.
class entPosingCommand
{
public:
    // The most points a record may carry; a longer list is refused when read.
    static constexpr uint32_t MAX_POINTS = 64;

    void Set(int32_t prototypeIndex, const qmMatrix& transform, int32_t owner, float value, const qkVector<P3f>& points,
             float cost);
    // The record, in the order prototype index, transform, owner, float, point list (u32 count, then three
    // floats each), cost, carpet flag word, state. Reading refuses (false, the command unchanged) a stream that
    // ends early or a list longer than MAX_POINTS.
    bool Serialize(qkStreamIO& stream);

    int32_t m_PrototypeIndex = -1;
    qmMatrix m_Transform{true};
    int32_t m_Owner = -1;
    float m_Value = 0.0f;
    float m_Cost = 0.0f;
    void* m_Carpet = nullptr;
    uint32_t m_CarpetFlag = 0;
    int32_t m_State = 0;
    uint8_t m_Byte = 0;
    qkVector<P3f> m_Points;
};
