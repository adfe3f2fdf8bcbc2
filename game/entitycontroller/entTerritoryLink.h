// entTerritoryLink: the entity controller's filling of the territory districts' hooks.
#pragma once

// The districts ask for the terrain's height and extent, the ground under the cursor, a unit's footprint, a road's
// points and whether a road overlaps a district, and start the drawing of new borders; the entity controller reaches
// the terrain, the entities, the roads and placement, so it fills those entries at its Ignite and empties them at its
// Shutdown. An entry already filled (a test's own) is kept.
class entTerritoryLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
