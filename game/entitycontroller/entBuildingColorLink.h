// entBuildingColorLink: the entity controller's filling of the building colouring overlay's hooks.
#pragma once

// The overlay of the simulation tints the entities, reads their state and places its icons through its hooks;
// the entity controller sees the entities, the roads and the building carpets, so it fills those entries at its
// Ignite and empties them at its Shutdown. An entry already filled (a test's small town) is kept. The icons and
// labels of the information display are filled by the unit controller (uniBuildingColorLink), the widget
// manager's icon names and the in-game screen elsewhere. The selection and the placement switch the overlay and
// colour by a service kind through their own tables, filled here too.
class entBuildingColorLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
