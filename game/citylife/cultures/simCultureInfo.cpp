// simCultureInfo: the definition of one culture of citizens as cultures.ini gives it.
#include "simCultureInfo.h"

#include "qkRandom.h"
#include "simCity.h"

// Draws building prototypes of a culture at random. GetRandomPrototype picks the list and hands it
// to simDrawPrototype, which takes one number from the city's stream, or from the current one
// without a city; an empty list takes none.
proPrototype* simDrawPrototype(const qkVector<proPrototype*>& list)
{
    if (list.empty())
        return nullptr;
    simCity* city = simCity::Get();
    qkRandom& random = city != nullptr ? city->GetRandom() : qkGetCurrentRandom();
    return list[size_t(random.Next()) % list.size()];
}

proPrototype* simCultureInfo::GetRandomPrototype(int32_t level, bool alternative) const
{
    if (level < 0 || level > 2)
        return nullptr;
    if (alternative && !levelsAlt[level].empty())
        return simDrawPrototype(levelsAlt[level]);
    return simDrawPrototype(levels[level]);
}
