// entCarpetLinks: what the ground carpets ask of the entities, filled into their table by the entity controller.
#pragma once

// The building carpets are made and released through the entities' own table, and the carpets reach the
// entities through theirs: the entity controller fills both at Ignite and empties them at Shutdown.
void entFillCarpetLinks();
void entClearCarpetLinks();
