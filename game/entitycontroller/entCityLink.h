// entCityLink: the entity controller's filling of the city entries the buildings call when they change.
#pragma once

// At the entity controller's Ignite: the simulation's side of the buildings' reach formula, their training flag
// word, the events started at them, the town services' recount, the population-changed flag, a new house's
// preferred culture and the news of a fire; and the maps' question of a building's first event. At its Shutdown
// it empties what it filled; an entry already filled (a test's small city) is kept.
class entCityLink
{
public:
    static void Fill();
    static void Empty();

    // What is left of a range value after an access road of that length: range - length x "TRAFIC/CoefTrafic" /
    // "TRAFIC/TMaxTrafic"; the range itself without parameters or with a divisor that is not above 0.
    static float ComputeReachLeft(float range, float length);

private:
    static void Link(bool fill);
};
