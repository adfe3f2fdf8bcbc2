// genFuncScriptBuildings: the natives of the script functions that shape what the player may build and the city hall.
#pragma once

#include "qscTypes.h"

// AddForbiddenProto(name) forbids the prototype of that name, lower-cased, to be built. BlockPosingCell(cell) and
// UnblockPosingCell(cell) set and clear the placement-blocked flag of the territory cell of that name (nothing for
// a name no cell has). ForceCityHallConstruction(unused) hides the in-game screen's main interface and its toggle
// button "BUT_NP_TOGGLEMAININTERFACE", makes the city hall module's city hall prototype (the building marked as the
// city hall, "city_hall" in the bundled data) the script module's pending prototype (the construction panel starts
// placing it on the next frame) and makes the technology tree forget what it found unlocked. SetCityHallState(central,
// wing1, wing2, culture, obelisk) builds the city hall's look from those numbers (obelisk not 0: shown).
void genAddForbiddenProtoNative(qscStackEntry* P);
void genBlockPosingCellNative(qscStackEntry* P);
void genUnblockPosingCellNative(qscStackEntry* P);
void genForceCityHallConstructionNative(qscStackEntry* P);
void genSetCityHallStateNative(qscStackEntry* P);
