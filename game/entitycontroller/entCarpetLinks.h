// entCarpetLinks: what the ground carpets ask of the entities, filled into their table by the entity controller.
#pragma once

// The building carpets are made and released through the entities' own table, and the carpets reach the
// entities through theirs; placement names, finds, lays and attaches carpets through its own: the entity
// controller fills them at Ignite and empties them at Shutdown.
void entFillCarpetLinks();
void entClearCarpetLinks();
