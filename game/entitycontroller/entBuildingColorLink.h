// entBuildingColorLink: the entity controller's filling of the building colouring overlay's hooks.
#pragma once

// The overlay of the simulation tints the entities, reads their state and places its icons through its hooks;
// the entity controller sees the entities, the floating information display, the roads and the building
// carpets, so it fills those entries at its Ignite and empties them at its Shutdown. An entry already filled (a
// test's small town) is kept. The widget manager's icon names and the in-game screen are filled elsewhere.
class entBuildingColorLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
