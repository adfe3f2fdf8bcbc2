// uniBuildingColorLink: the information display's entries of the building colouring overlay's hooks.
#pragma once

// The overlay of the simulation places its icons and labels over the buildings, and clears them, through its
// hooks; the information display holds them, so the unit controller fills those entries at its Ignite and empties
// them at its Shutdown. An entry already filled (a test's own) is kept.
class uniBuildingColorLink
{
public:
    static void Fill();
    static void Empty();

private:
    static void Link(bool fill);
};
