// entCityWorkLink: the entity side of the city's monthly and five-daily work, and the placement's city entries.
#pragma once

#include <cstdint>

class entBase;

// At the entity controller's Ignite: the city's workplace list, a workplace's demolition and the city level of
// the standing houses; the scaffolding counter reset of a city block; a building's refresh after its residents
// or workers changed; the carpets' entity value; and the placement's entries into the city (a district sale's
// income, the map marks, the layers of a placed prototype). At its Shutdown it empties what it filled; an entry
// already filled (a test's small city) is kept.
class entCityWorkLink
{
public:
    static void Fill();
    static void Empty();

    // A building after a change of its residents or workers: its empty-since time follows its workers, on the
    // step clock. The information view is left to the display, which reads the building when it draws.
    static void RefreshAppearance(entBase* building);
    // The level that the standing houses reach at the kept percentage (every house of the city counts for
    // every player, as the houses are the city's).
    static int32_t ComputeCityLevel(uint32_t player, float percent);

private:
    static void Link(bool fill);
};
