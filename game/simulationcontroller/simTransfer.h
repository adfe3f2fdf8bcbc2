// simTransfer: one plain value read from or written to a saved block, whole or not at all.
#pragma once

#include "qkStreamIO.h"

// Reads or writes (as the stream's direction says) the bytes of value; true when all of them passed.
template <class T> bool simTransfer(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}
