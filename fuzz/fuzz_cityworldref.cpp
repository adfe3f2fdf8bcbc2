// Fuzz target of the city panel's reference cities (CityWorldRef.ini): the bytes are read as the file's text;
// the list comes out largest first with its last category within it, and the rank and the neighbours of any
// population name no city outside the list.
#include "gmoCityWorldRef.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    gmoCityWorldRef cities;
    cities.Parse(qkString(text.c_str()));
    const auto& list = cities.GetCities();
    const int32_t count = int32_t(list.size());
    if (count > gmoCityWorldRef::MAX_CITIES || cities.GetLastCategoryCount() < 0 ||
        cities.GetLastCategoryCount() > count)
        std::abort();
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i - 1].m_Population < list[i].m_Population)
            std::abort();
    const int32_t populations[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1, 999, 150000, 2000000,
                                   std::numeric_limits<int32_t>::max()};
    for (int32_t population : populations)
    {
        cities.ComputeRank(population);
        const gmoCityWorldRef::Standing standing = cities.ComputeStanding(population);
        for (int32_t index : {standing.m_SameSize, standing.m_Above, standing.m_Below})
            if (index < -1 || index >= count)
                std::abort();
    }
    for (const gmoReferenceCity& city : list)
    {
        cities.ComputeRank(city.m_Population);
        const gmoCityWorldRef::Standing standing = cities.ComputeStanding(city.m_Population);
        for (int32_t index : {standing.m_SameSize, standing.m_Above, standing.m_Below})
            if (index < -1 || index >= count)
                std::abort();
    }
    return 0;
}
