// entRoadQueries: the buildings' questions to the road network, answered by the road manager.
#pragma once

// Fills, at the entity controller's Ignite, the road entries of entInterfaceHooks (the segment nearest to a door,
// the re-evaluation of the roads around a building that goes) and the road manager's offer of each new segment to
// the buildings still without a road, the roads' entries that read the entities (the manager's lists, the
// identifier register, a house's culture, the cultures' relations) and the units' choice of the street furniture's
// decoration theme; empties them at its Shutdown. An entry filled first (a program's own road search) is left as it is.
void entFillRoadQueries();
void entClearRoadQueries();
