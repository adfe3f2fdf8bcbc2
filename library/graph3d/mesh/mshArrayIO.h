// mshArrayIO: the counted arrays and name lists of the mesh files, read without trusting their counts.
#pragma once

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

// Whether count records of at least bytesEach bytes fit in what the stream still holds; reported when not.
inline bool mshCountFits(qkStreamIO& stream, uint32_t count, uint32_t bytesEach, const char* what, const char* source)
{
    const uint32_t remaining = stream.GetRemaining();
    if (uint64_t(count) * bytesEach <= remaining)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "%s: %u %s need more than the %u bytes left", source, count, what, remaining);
    return false;
}

// A count, then count plain elements; reading resizes to a count that fits, and every element must arrive.
template <class T> bool mshSerializeArray(qkStreamIO& stream, qkVector<T>& array, const char* what, const char* source)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = uint32_t(array.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        if (!mshCountFits(stream, count, sizeof(T), what, source))
            return false;
        array.resize(count);
    }
    return count == 0 || stream.Serialize(array.data(), sizeof(T), count) == count;
}

// A list of strings (a count, then each string, at least five bytes each); reading checks the count first.
inline bool mshSerializeNames(qkStreamIO& stream, qkVString& names, const char* what, const char* source)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = uint32_t(names.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (reading)
    {
        if (!mshCountFits(stream, count, 5, what, source))
            return false;
        names.resize(count);
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!names[i].Serialize(stream))
            return false;
    return true;
}
