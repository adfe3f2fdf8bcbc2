// motSequenceData: one sequence of a sequence track: a name and its keyed texts.
#pragma once

#include "qkIntStringPair.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// An element of a sequence track, offered to the sequence factory of its name when a motion loads.
struct motSequenceData
{
    // On file: the version word, an empty name and the entry count.
    static constexpr uint32_t SMALLEST_SIZE = 4 + 4 + 4;
    // One entry on file: the key and an empty text.
    static constexpr uint32_t SMALLEST_ENTRY_SIZE = 4 + 4;

    bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    qkVector<qkIntStringPair> m_Entries;
};
