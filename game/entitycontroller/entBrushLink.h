// entBrushLink: what the entities give the terrain brushes: the stroke's world edit, the spot tests, the
// preview's ghost, the tree prototypes, and the brushes' side of the prototypes' and placement's tables.
#pragma once

// Fill and Empty are called by the entity controller's Ignite and Shutdown.
struct entBrushLink
{
    static void Fill();
    static void Empty();
};
