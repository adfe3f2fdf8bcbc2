// envWeatherType: the season types' name table.
#include "envWeatherType.h"

#include "qkEnum.h"
#include "qkString.h"

namespace {

// Keep the entries in the order of the enum in the header; the null closes the list.
const char* const s_WeatherTypeTable[] = {"eWEATHER_HIVER = 0", "eWEATHER_PRINTEMPS", "eWEATHER_ETE",
                                          "eWEATHER_AUTOMNE",   "eWEATHER_MAX",       nullptr};

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(envWeatherType, "eWEATHER_", s_WeatherTypeTable)

    const char* envWeatherTypeName(int32_t type)
{
    const qkEnum* descriptor = qkEnumOf<envWeatherType>();
    // Negative values are refused before the cast, which would turn -1 into 4294967295.
    const qkString* name = descriptor != nullptr && type >= 0 ? descriptor->GetName(uint32_t(type)) : nullptr;
    return name != nullptr ? name->c_str() : nullptr;
}
