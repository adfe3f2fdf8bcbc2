// motNamedFrameData: one named frame of a frame list track: a word and three groups of floats.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// An element of a frame list track. The two trailing texts are copied with the element but never stored.
struct motNamedFrameData
{
    // On file: an empty name, the word and ten floats.
    static constexpr uint32_t SMALLEST_SIZE = 4 + 4 + 40;

    bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    uint32_t m_Word = 0;
    float m_First[3] = {};
    float m_Second[4] = {};
    float m_Third[3] = {};
    qkString m_Extra1;
    qkString m_Extra2;
};
