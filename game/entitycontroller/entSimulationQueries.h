// entSimulationQueries: the entities' answers to the simulation's housing search, arrivals and layer computation.
#pragma once

// Fills (and empties) the entries of the citizen hooks through which the arrivals of citizens search the
// housings (room for a culture, capacity, owner, the candidate test, the entity of an identifier, the subject of
// the formulas, a building's ground position) and of the city hooks through which the layer computation finds
// the emitters of a layer and their transmitters. The entity controller calls them at its Ignite and Shutdown.
void entFillSimulationQueries();
void entClearSimulationQueries();
