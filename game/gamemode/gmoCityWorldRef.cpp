// gmoCityWorldRef: the reference cities of the city panel (CityWorldRef.ini), the world rank and the neighbours.
#include "gmoCityWorldRef.h"

#include "qkINI.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Loads reference cities from INI text and places a town's population among them. Load reads a
// file and hands its text to Parse, which rebuilds the list; Localise then swaps the keys for
// display names and has to run again after each Parse. ComputeRank and ComputeStanding rely on the
// list being sorted largest first, and ComputeStanding also on the last-category count lying
// within the list; Parse settles both before it returns.
bool SameNameIgnoringCase(const qkUniString& a, const qkUniString& b)
{
    // The string's own comparison ignores the case of ASCII letters.
    return a == b;
}

} // namespace

void gmoCityWorldRef::Clear()
{
    m_Cities.clear();
    m_LastCategory = 0;
    m_RankLimit = 0;
    m_FavouredLimit = 0;
    m_Tolerance = 0.0f;
    m_Problems = 0;
}

bool gmoCityWorldRef::Load(const char* path)
{
    // Cleared before the file is opened, so a failed load leaves an empty list and not the old
    // one.
    Clear();
    std::ifstream file(path != nullptr ? path : "", std::ios::binary);
    if (!file)
        return false;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(qkString(text.c_str()));
}

bool gmoCityWorldRef::Parse(const qkString& text)
{
    Clear();
    qkINI ini;
    ini.Parse(text, false);
    m_LastCategory = ini.GetInt("CITY_INFO_GENERAL", "nb_last_city_category", 0);
    m_RankLimit = ini.GetInt("CITY_INFO_GENERAL", "display_rank_under", 0);
    m_FavouredLimit = ini.GetInt("CITY_INFO_GENERAL", "no_display_favored_under", 0);
    const float tolerance = ini.GetFloat("CITY_INFO_GENERAL", "same_size_tolerance", 0.0f) * 0.01f;
    // A setting of 25 becomes 0.25 and 150 is held to 1. Infinity is turned into 0 first, since
    // the clamp alone would make it 1.
    m_Tolerance = std::isfinite(tolerance) ? std::fmin(1.0f, std::fmax(0.0f, tolerance)) : 0.0f;
    // Numbering must have no gaps: with city0, city1 and city3, reading stops at the absent city2.
    for (int32_t i = 0; i < MAX_CITIES; ++i)
    {
        char section[16];
        std::snprintf(section, sizeof(section), "city%d", i);
        qkString name;
        if (!ini.GetValueIn(section, "name", name) || name.IsEmpty())
            break;
        gmoReferenceCity city;
        city.m_Key = name;
        city.m_Name = qkToWideString(name);
        city.m_Rank = ini.GetInt(section, "rank", 0);
        city.m_Population = ini.GetInt(section, "pop", 0);
        // The entry is counted as a problem but still joins the list.
        if (city.m_Population <= 0)
        {
            ++m_Problems;
            qkREPORT(wdMSG_WARNING, "CityWorldRef.ini: %s has a population of %d", section, city.m_Population);
        }
        m_Cities.push_back(city);
    }
    const auto larger = [](const gmoReferenceCity& a, const gmoReferenceCity& b) {
        return a.m_Population > b.m_Population;
    };
    if (!std::is_sorted(m_Cities.begin(), m_Cities.end(), larger))
    {
        ++m_Problems;
        qkREPORT(wdMSG_WARNING, "CityWorldRef.ini: the cities are not listed largest first; they are sorted");
        // The stable sort keeps cities of equal population in file order.
        std::stable_sort(m_Cities.begin(), m_Cities.end(), larger);
    }
    // Done after the loop because the limit is the final list size.
    m_LastCategory = std::clamp(m_LastCategory, 0, int32_t(m_Cities.size()));
    return !m_Cities.empty();
}

void gmoCityWorldRef::Localise(qkUniString (*lookup)(const char* key))
{
    if (lookup == nullptr)
        return;
    for (gmoReferenceCity& city : m_Cities)
    {
        const qkUniString name = lookup(city.m_Key.c_str());
        // Without a translation the name stays as it was, which after Parse is the key itself.
        if (!name.IsEmpty())
            city.m_Name = name;
    }
}

int32_t gmoCityWorldRef::ComputeRank(int32_t population) const
{
    const size_t count = m_Cities.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + 1 == count)
            return m_Cities[i].m_Rank;
        if (population >= m_Cities[i + 1].m_Population)
        {
            // With ranks 1 and 5 the town gets 3, shown if the limit is 3 or more. The sum is made
            // in 64 bits so that two large ranks cannot overflow.
            const int32_t between = int32_t((int64_t(m_Cities[i].m_Rank) + m_Cities[i + 1].m_Rank) / 2);
            return m_RankLimit < between ? 0 : between;
        }
    }
    return 0;
}

gmoCityWorldRef::Standing gmoCityWorldRef::ComputeStanding(int32_t population) const
{
    Standing standing;
    const int32_t count = int32_t(m_Cities.size());
    if (count == 0)
        return standing;
    const float p = float(population);
    // Among the last category (the smallest cities), the smallest one at least as large as the town.
    for (int32_t i = count - 1; i >= count - m_LastCategory && i >= 0; --i)
        if (m_Cities[size_t(i)].m_Population >= population)
        {
            standing.m_SameSize = i;
            return standing;
        }
    // The larger cities match within the tolerance: at 0.1, a city of 1000 covers 900 to 1100. The
    // first match, the largest city, ends the loop.
    for (int32_t i = 0; i < count - m_LastCategory && standing.m_SameSize < 0; ++i)
    {
        const float size = float(m_Cities[size_t(i)].m_Population);
        if (size * (1.0f - m_Tolerance) <= p && p <= size * (1.0f + m_Tolerance))
            standing.m_SameSize = i;
    }
    if (standing.m_SameSize >= 0)
    {
        standing.m_Above = standing.m_SameSize > 0 ? standing.m_SameSize - 1 : -1;
        standing.m_Below = standing.m_SameSize + 1 < count ? standing.m_SameSize + 1 : -1;
    }
    else if (population < m_Cities[0].m_Population)
    {
        // The branch condition makes city 0 larger than the town, so 0 is a valid start. With
        // 1000, 500 and 100, a town of 300 ends at index 1, with index 2 below it.
        int32_t above = 0;
        for (int32_t i = 0; i < count; ++i)
            if (m_Cities[size_t(i)].m_Population > population)
                above = i;
        // The largest city gets no name as the city above.
        standing.m_Above = above > 0 ? above : -1;
        // Uses the local index, which is still valid when m_Above has become -1.
        standing.m_Below = above + 1 < count ? above + 1 : -1;
    }
    else
        standing.m_Below = 0;
    // A neighbour with the same name as the matched city is dropped, not replaced by the next one
    // along.
    if (standing.m_SameSize >= 0)
    {
        const qkUniString& same = m_Cities[size_t(standing.m_SameSize)].m_Name;
        for (int32_t* neighbour : {&standing.m_Above, &standing.m_Below})
            if (*neighbour >= 0 && SameNameIgnoringCase(m_Cities[size_t(*neighbour)].m_Name, same))
                *neighbour = -1;
    }
    return standing;
}
