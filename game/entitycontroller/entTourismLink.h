// entTourismLink: the entity controller's filling of the hooks of the tourists, media buildings, gang lords and
// media report requests.
#pragma once

// The tourists, the media buildings, the gang lords and the media report requests are simulation modules that
// read buildings, hotels, fires, houses' conflicts, roads and prototypes; the entities call back into the
// requests when a house's conflict rises, a building catches fire, the city hall grows or a building is placed,
// and into the gang lords when an entity goes or a SWAT helicopter hits a gang lord; the helicopters start and
// stop street scenes at the buildings they act at. At its Ignite the entity
// controller fills these entries; at its Shutdown it empties what it filled. An entry already filled (a test's
// small city) is kept. The helicopters' street scenes go to the street scene manager, when one lives.
class entTourismLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
