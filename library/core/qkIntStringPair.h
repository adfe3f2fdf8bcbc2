// qkIntStringPair: a 32-bit key with a text, as the records of the stored files carry them.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A keyed text: the key, then the string in its stream form.
struct qkIntStringPair
{
    uint32_t m_Key = 0;
    qkString m_String;

    // Transfers the key and then the string; false when either does not move whole.
    bool Serialize(qkStreamIO& stream);
};
