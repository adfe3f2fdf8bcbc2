// envWeatherType: the four season types of the weather presets, and their names.
#pragma once

#include <cstdint>

class qkEnum;

// Each type names its preset file, "<name>.wthr"; MAX counts them and has no preset.
enum envWeatherType : int32_t
{
    eWEATHER_HIVER = 0,
    eWEATHER_PRINTEMPS,
    eWEATHER_ETE,
    eWEATHER_AUTOMNE,
    eWEATHER_MAX,
};
// The descriptor: names HIVER, PRINTEMPS, ETE, AUTOMNE and MAX (the prefix "eWEATHER_" removed).
qkEnum* qkGetEnumDescriptor(const envWeatherType*);

// The name of a type, or null for a value without one.
const char* envWeatherTypeName(int32_t type);
