// genFuncScriptCity: the natives of the script functions that read the city's treasury and counts.
#pragma once

#include "qscTypes.h"

// GetTreasure() gives the scenario's player's money, truncated (0 without that player); SetTreasure(amount) and
// AddGold(amount) set it or add to it (the construction panel refreshes its availability). GetPopulation() gives
// the number of citizens of the city; GetNbProto(name) the number of entities of that prototype (0 for a name no
// prototype has). GetHpFirstProto and IsMaxHpFirstProto give 1, GetNbFields 0 and the difficulty getters 0.
// SetDistancePuppet(distance) sets "PUPPET/DistanceSkip". GetNbHouses() counts the houses, GetNbHousesDestroyed()
// those whose hit points are below 0.1, GetNbHousesByLevel(level) those of at least that level.
// GetNbHousesByLevelOnTerritory(level, cell) and GetNbProtoOnTerritory(name, cell) count the same on the territory
// cell of that name only (0 when no cell or no prototype has the name).
void genGetTreasureNative(qscStackEntry* P);
void genSetTreasureNative(qscStackEntry* P);
void genAddGoldNative(qscStackEntry* P);
void genGetPopulationNative(qscStackEntry* P);
void genGetNbProtoNative(qscStackEntry* P);
void genResultOneNative(qscStackEntry* P);
void genResultZeroNative(qscStackEntry* P);
void genResultZeroF32Native(qscStackEntry* P);
void genSetDistancePuppetNative(qscStackEntry* P);
void genGetNbHousesNative(qscStackEntry* P);
void genGetNbHousesDestroyedNative(qscStackEntry* P);
void genGetNbHousesByLevelNative(qscStackEntry* P);
void genGetNbHousesByLevelOnTerritoryNative(qscStackEntry* P);
void genGetNbProtoOnTerritoryNative(qscStackEntry* P);

// zebrocastil() unlocks every mission of the campaign's progression, marks the first one alone and saves the
// progression (the campaign board's; without the board, the one its file keeps, when that can be read).
void genZebrocastilNative(qscStackEntry* P);
