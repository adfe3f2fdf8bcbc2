// genEQuality: the graphics quality levels, and their names.
#pragma once

#include <cstdint>

class qkEnum;

// The levels of the graphics options, highest first. Water and shadows are drawn only at HIGH; DISABLED says
// the device cannot draw them at all. MAX counts the levels.
enum genEQuality : int32_t
{
    genEQuality_HIGH = 0,
    genEQuality_MEDIUM = 1,
    genEQuality_LOW = 2,
    genEQuality_DISABLED = 3,
    genEQuality_MAX = 4,
};
// The descriptor: HIGH, MEDIUM, LOW, DISABLED and MAX (the prefix "genEQuality_" removed), made on first use.
qkEnum* qkGetEnumDescriptor(const genEQuality*);
