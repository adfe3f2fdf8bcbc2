// entPrototypeQueries: the entities' questions about a prototype's simulation records, answered by the records.
#pragma once

// Fills, at the entity controller's Ignite, the entries of entSimulationHooks that a prototype's own records
// answer (the service kinds its transmitters mark, its activity transmitter's flags, its event list and the city's
// event table, an event order appending its event to the entity's list) and the maps' question about an entity's
// first event, and empties them at its Shutdown. An entry another subsystem filled first is left as it is.
void entFillPrototypeQueries();
void entClearPrototypeQueries();
