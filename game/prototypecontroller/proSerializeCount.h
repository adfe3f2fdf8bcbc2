// proSerializeCount: the element count of a cache list, bounded when it is read.
#pragma once

#include <cstdint>

class qkStreamIO;

// Writes the count, or reads it and accepts it only when it is at most the largest count the list can hold
// and when that many elements of at least the given size still fit in the bytes left of the stream. A
// refused count is reported under the list's name and gives false, so that a damaged cache never makes a
// reader allocate or loop beyond its data.
bool proSerializeCount(qkStreamIO& stream, uint32_t& count, uint32_t minimumElementBytes, uint32_t maximumCount,
                       const char* what);
