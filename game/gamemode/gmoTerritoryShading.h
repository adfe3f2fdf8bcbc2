// gmoTerritoryShading: the simulation's territory cells handed to the terrain's territory shading.
#pragma once

struct tcTerritoryMap;

// The game mode links the simulation and the terrain: it fills the terrain's territory entry with the
// territory module's cells and its hidden entry with the simulation's suspend switch, and the territory
// module's redraw entries with the terrain's rebuilds.
namespace gmoTerritoryShading {

// The cells of the territory module in its order, each with its outline, bounds, whether the player owns it and
// the border segments it shares with a player cell; false without a territory module.
bool Collect(tcTerritoryMap& map);
// Whether the territory shading is suspended: the simulation's switch that suspends territories.
bool IsHidden();
void Connect();
void Disconnect();

} // namespace gmoTerritoryShading
