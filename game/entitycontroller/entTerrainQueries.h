// entTerrainQueries: the entities' questions about the ground, answered by the terrain controller.
#pragma once

// Fills, at the entity controller's Ignite, the terrain entries of entInterfaceHooks (the height at a point and
// the reference level, the water level, the occupation marks under a footprint) and empties them at its Shutdown. An
// entry filled first is left as it is.
void entFillTerrainQueries();
void entClearTerrainQueries();
