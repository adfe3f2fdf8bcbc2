// gmoCityWorldRef: the reference cities of the city panel (CityWorldRef.ini), the world rank and the neighbours.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>
#include <vector>

// One real city: its name's localisation key, the name shown, its world rank and its population.
struct gmoReferenceCity
{
    qkString m_Key;
    qkUniString m_Name;
    int32_t m_Rank = 0;
    int32_t m_Population = 0;
};

// The cities a town is compared with. "CityWorldRef.ini": section "CITY_INFO_GENERAL" with "nb_last_city_category"
// (how many of the smallest cities form the last category), "display_rank_under" (a rank is shown only up to it),
// "no_display_favored_under" (the population below which no favoured culture is shown) and "same_size_tolerance"
// (percent); then sections "city0" to "city999" with "name" (a localisation key), "rank" and "pop", read up to the
// first section without a name. The list is kept largest population first: a list out of that order, or a city of
// population 0 or less, is reported and the list sorted. The last-category count is held to the list.
class gmoCityWorldRef
{
public:
    static constexpr int32_t MAX_CITIES = 1000;

    // Where a town stands among the cities: the same-size city and the cities just above and below it (indices
    // into the list, -1 for none).
    struct Standing
    {
        int32_t m_SameSize = -1;
        int32_t m_Above = -1;
        int32_t m_Below = -1;
    };

    // Reads the file's text; the problems found are reported. False when the text holds no city.
    bool Parse(const qkString& text);
    bool Load(const char* path);
    void Clear();
    // Each city's name from its key (through the function, e.g. the widget manager's text table).
    void Localise(qkUniString (*lookup)(const char* key));

    // The world rank of a town of that population: between the ranks of the two cities it falls between, the
    // rank of the last city below them all; 0 when that rank is above the display limit or there is no city.
    int32_t ComputeRank(int32_t population) const;
    Standing ComputeStanding(int32_t population) const;

    const std::vector<gmoReferenceCity>& GetCities() const { return m_Cities; }
    int32_t GetLastCategoryCount() const { return m_LastCategory; }
    int32_t GetRankLimit() const { return m_RankLimit; }
    int32_t GetFavouredLimit() const { return m_FavouredLimit; }
    float GetTolerance() const { return m_Tolerance; }
    // Problems reported by the last Parse (a population of 0, an unsorted list).
    uint32_t GetProblemCount() const { return m_Problems; }

private:
    std::vector<gmoReferenceCity> m_Cities;
    int32_t m_LastCategory = 0;
    int32_t m_RankLimit = 0;
    int32_t m_FavouredLimit = 0;
    float m_Tolerance = 0.0f;
    uint32_t m_Problems = 0;
};
